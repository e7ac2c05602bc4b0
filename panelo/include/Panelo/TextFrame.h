#ifndef Panelo_TextFrameH
#define Panelo_TextFrameH

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QString>

class QFont;
class QPaintDevice;
class QPainter;
class QPointF;
class QTextDocument;

namespace Panelo {

/*! A block of HTML text that measures itself for a width and draws itself with a background
	and a text colour.

	The document serves as scratch layout: every measurement and every drawing first replaces its
	content with the frame's text, so several frames may share one document (the report's).
*/
class TextFrame : public QObject {
	Q_OBJECT
public:
	/*! A null document makes the frame create (and own) a document of its own. */
	explicit TextFrame(QTextDocument * textDocument = nullptr, QObject * parent = nullptr);
	~TextFrame() override;

	TextFrame(const TextFrame &) = delete;
	TextFrame & operator=(const TextFrame &) = delete;

	/*! Stores the HTML text and emits changed(). */
	void setText(const QString & html);
	const QString & text() const { return m_text; }

	void setBackgroundColor(const QColor & color) { m_backgroundColor = color; }
	void setTextColor(const QColor & color) { m_textColor = color; }

	/*! Sets the default font of the document. */
	void setDefaultFont(const QFont & font);
	/*! Font of the character format of the document's first block. */
	QFont documentFont() const;

	/*! Rectangle (0, 0, ideal width, height) of the text laid out on the device for the given width
		(0 or less: the device width); an empty rectangle without device or text. */
	QRectF frameRect(QPaintDevice * device, double width) const;

	/*! Draws the text with its top left corner at position; nothing without a paint device. */
	void draw(QPainter * painter, const QPointF & position, double width) const;

signals:
	void changed();

private:
	QTextDocument *	m_textDocument;
	bool			m_ownsDocument;
	QString			m_text;
	QColor			m_backgroundColor = Qt::transparent;
	QColor			m_textColor = Qt::black;
};

} // namespace Panelo

#endif // Panelo_TextFrameH
