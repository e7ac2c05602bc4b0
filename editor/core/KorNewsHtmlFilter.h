#ifndef KorNewsHtmlFilterH
#define KorNewsHtmlFilterH

#include <QString>
#include <QStringList>

#include <vector>

/*! Cuts HTML from outside (downloaded news, project descriptions) down to formatting, lists,
	tables and web links. Everything else is dropped: scripts, style sheets and other embedded content together with their content, other
	elements (images, forms, frames ...) without it, every attribute but a few harmless layout
	attributes, and every link whose target is not an http or https address. Closing tags close
	only what the text opened itself, and everything open is closed at the end, so the text cannot
	break out of the page cell it is placed in.
*/
class KorNewsHtmlFilter {
public:
	QString filter(const QString & html);

private:
	struct Attribute {
		QString name;
		QString value;
	};

	void appendText(const QStringRef & text);
	void openElement(const QString & name, const std::vector<Attribute> & attributes);
	void closeElement(const QString & name);
	/*! The position after the closing tag of a dropped element with content. */
	static int skipContent(const QString & html, int pos, const QString & name);
	/*! The attribute value with the common character references resolved. */
	static QString decodeReferences(const QString & value);

	QString			m_result;
	QStringList		m_open;
};

#endif // KorNewsHtmlFilterH
