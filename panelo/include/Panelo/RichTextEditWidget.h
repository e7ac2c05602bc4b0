#ifndef Panelo_RichTextEditWidgetH
#define Panelo_RichTextEditWidgetH

#include <QWidget>

class QAction;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QVBoxLayout;

namespace Panelo {

class SignalingTextEdit;

/*! A small word-processor field: a rich-text edit with tool bars for undo, redo and the
	clipboard, character format, alignment and colour, list style, font family and size. The
	owner exchanges the text as HTML body content. */
class RichTextEditWidget : public QWidget {
	Q_OBJECT
public:
	explicit RichTextEditWidget(QWidget * parent = nullptr);

	SignalingTextEdit * textEdit() const { return m_textEdit; }
	/*! The document as HTML, only the content of the body element. */
	QString htmlBody() const;

	QAction * actionTextBold() const { return m_actionTextBold; }
	QAction * actionTextColor() const { return m_actionTextColor; }
	QAction * actionAlignCenter() const { return m_actionAlignCenter; }
	QComboBox * comboStyle() const { return m_comboStyle; }
	QComboBox * comboSize() const { return m_comboSize; }

signals:
	void editingFinished();

public slots:
	void textBold();
	void textUnderline();
	void textItalic();
	void textFamily(const QString & f);
	void textSize(const QString & p);
	void textStyle(int styleIndex);
	void textColor();
	void textAlign(QAction * a);
	void currentCharFormatChanged(const QTextCharFormat & format);
	void cursorPositionChanged();
	void clipboardDataChanged();
	void undo();
	void redo();
	void cut();
	void copy();
	void paste();

private:
	void setupEditActions();
	void setupTextActions();
	/*! Inserts a tool bar above the text edit, below the tool bars added before. */
	void addToolBarAboveEdit(QWidget * toolBar);
	/*! Merges the format into the selection (else the word under the cursor) and the current format. */
	void mergeFormatOnWordOrSelection(const QTextCharFormat & format);
	void fontChanged(const QFont & f);
	void colorChanged(const QColor & c);
	void alignmentChanged(Qt::Alignment a);

	QVBoxLayout *		m_layout;
	SignalingTextEdit *	m_textEdit;
	QAction *			m_actionTextBold;
	QAction *			m_actionTextUnderline;
	QAction *			m_actionTextItalic;
	QAction *			m_actionTextColor;
	QAction *			m_actionAlignLeft;
	QAction *			m_actionAlignCenter;
	QAction *			m_actionAlignRight;
	QAction *			m_actionAlignJustify;
	QAction *			m_actionUndo;
	QAction *			m_actionRedo;
	QAction *			m_actionCut;
	QAction *			m_actionCopy;
	QAction *			m_actionPaste;
	QComboBox *			m_comboStyle;
	QFontComboBox *		m_comboFont;
	QComboBox *			m_comboSize;
};

} // namespace Panelo

#endif // Panelo_RichTextEditWidgetH
