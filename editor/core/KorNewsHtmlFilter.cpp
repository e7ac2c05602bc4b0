/*
 * Rewrites HTML into a small set of elements and attributes with balanced tags. filter() walks the
 * text once from left to right and hands text to appendText() and tags to openElement(),
 * closeElement() or skipContent(). They share m_result, the output so far, and m_open, the
 * elements written but not yet closed, innermost last; filter() resets both, so an object can be
 * used again.
 */
#include "KorNewsHtmlFilter.h"

#include <QSet>
#include <QUrl>

namespace {

// An element missing here loses only its tags; the text inside it stays.
const QSet<QString> ALLOWED_ELEMENTS = {
	"a", "b", "i", "u", "s", "em", "strong", "strike", "sub", "sup", "small", "big", "tt", "code", "pre",
	"font", "span", "p", "br", "hr", "div", "blockquote", "center", "h1", "h2", "h3", "h4", "h5", "h6",
	"ul", "ol", "li", "dl", "dt", "dd",
	"table", "thead", "tbody", "tfoot", "tr", "td", "th", "caption"
};
const QSet<QString> EMPTY_ELEMENTS = { "br", "hr" };
const QSet<QString> TABLE_PARTS = { "thead", "tbody", "tfoot", "tr", "td", "th", "caption" };
// Here the content goes too, since it is code or data rather than text to read.
const QSet<QString> DROPPED_WITH_CONTENT = {
	"script", "style", "head", "title", "iframe", "frameset", "object", "embed", "applet", "noscript",
	"template", "textarea", "select", "svg", "math"
};
// "href" is left out on purpose: openElement() takes it for "a" alone and checks its address.
const QSet<QString> ALLOWED_ATTRIBUTES = {
	"align", "valign", "width", "colspan", "rowspan", "border", "cellspacing", "cellpadding",
	"bgcolor", "color", "size", "face", "type", "start"
};

} // namespace


QString KorNewsHtmlFilter::filter(const QString & html) {
	m_result.clear();
	m_open.clear();
	const int n = html.size();
	int pos = 0;
	while (pos < n) {
		const int lt = html.indexOf('<', pos);
		if (lt < 0) {
			appendText(html.midRef(pos));
			break;
		}
		appendText(html.midRef(pos, lt - pos));
		// comments, declarations and processing instructions
		if (html.midRef(lt, 4) == QLatin1String("<!--")) {
			const int end = html.indexOf("-->", lt + 4);
			// A comment without an end swallows the rest of the text.
			pos = end < 0 ? n : end + 3;
			continue;
		}
		if (lt + 1 < n && (html[lt + 1] == '!' || html[lt + 1] == '?')) {
			const int end = html.indexOf('>', lt);
			pos = end < 0 ? n : end + 1;
			continue;
		}

		int i = lt + 1;
		const bool closing = i < n && html[i] == '/';
		if (closing)
			++i;
		const int nameStart = i;
		// A name is ASCII letters and digits, so "<o:p>" has the name "o" and ":p" is read as an
		// attribute.
		while (i < n && html[i].unicode() < 128 && html[i].isLetterOrNumber())
			++i;
		// In "a < b" no name follows, so "<" is written as "&lt;" and scanning goes on right
		// behind it.
		if (i == nameStart || !html[nameStart].isLetter()) {
			// a "<" that starts no tag is text
			m_result += "&lt;";
			pos = lt + 1;
			continue;
		}
		const QString name = html.mid(nameStart, i - nameStart).toLower();

		std::vector<Attribute> attributes;
		bool complete = false;
		bool selfClosing = false;
		while (i < n) {
			const QChar c = html[i];
			if (c.isSpace()) {
				++i;
				continue;
			}
			if (c == '>') {
				++i;
				complete = true;
				break;
			}
			if (c == '/') {
				selfClosing = true;
				++i;
				continue;
			}
			const int attrStart = i;
			while (i < n && !html[i].isSpace() && html[i] != '=' && html[i] != '>' && html[i] != '/')
				++i;
			if (i == attrStart) {
				++i;	// a stray "=" without a name
				continue;
			}
			Attribute attribute;
			attribute.name = html.mid(attrStart, i - attrStart).toLower();
			while (i < n && html[i].isSpace())
				++i;
			if (i < n && html[i] == '=') {
				++i;
				while (i < n && html[i].isSpace())
					++i;
				if (i < n && (html[i] == '"' || html[i] == '\'')) {
					const QChar quote = html[i];
					const int end = html.indexOf(quote, i + 1);
					// An unclosed quote runs to the end of the text: complete stays false and the
					// tag is dropped.
					if (end < 0) {
						i = n;
						break;
					}
					attribute.value = html.mid(i + 1, end - i - 1);
					i = end + 1;
				}
				else {
					const int valueStart = i;
					// "/" does not end an unquoted value, so an address written without quotes
					// stays whole.
					while (i < n && !html[i].isSpace() && html[i] != '>')
						++i;
					attribute.value = html.mid(valueStart, i - valueStart);
				}
			}
			attributes.push_back(attribute);
		}
		if (!complete)
			break;	// a tag cut off at the end of the text is dropped
		pos = i;

		if (closing)
			closeElement(name);
		else if (DROPPED_WITH_CONTENT.contains(name)) {
			// A self-closed element has no content to skip; searching for its end tag would eat
			// the text behind it.
			if (!selfClosing)
				pos = skipContent(html, pos, name);
		}
		else
			openElement(name, attributes);
	}
	// What is still open is closed from the inside out: "ul", "li" gives "</li></ul>".
	for (int k = m_open.size() - 1; k >= 0; --k)
		m_result += "</" + m_open[k] + ">";
	m_open.clear();
	return m_result;
}


void KorNewsHtmlFilter::appendText(const QStringRef & text) {
	// text between tags holds no "<"; character references stay as they are
	m_result += text;
}


void KorNewsHtmlFilter::openElement(const QString & name, const std::vector<Attribute> & attributes) {
	if (!ALLOWED_ELEMENTS.contains(name))
		return;
	// cells and rows only inside a table of the news, never in the table of the page
	if (TABLE_PARTS.contains(name) && !m_open.contains("table"))
		return;
	QString tag = "<" + name;
	for (const Attribute & attribute : attributes) {
		QString value;
		if (attribute.name == "href" && name == "a") {
			// References are decoded first, so that the scheme is judged on the real text and
			// "&amp;" is not escaped twice below.
			const QUrl url(decodeReferences(attribute.value).trimmed());
			const QString scheme = url.scheme().toLower();
			// Relative addresses and those without a host are refused too; the "a" itself stays,
			// without its href.
			if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
				continue;
			value = url.toString(QUrl::FullyEncoded);
		}
		else if (ALLOWED_ATTRIBUTES.contains(attribute.name))
			value = decodeReferences(attribute.value);
		else
			continue;
		// Escaping covers the double quote, so a value cannot end its attribute early.
		tag += " " + attribute.name + "=\"" + value.toHtmlEscaped() + "\"";
	}
	tag += ">";
	m_result += tag;
	if (!EMPTY_ELEMENTS.contains(name))
		m_open.append(name);
}


void KorNewsHtmlFilter::closeElement(const QString & name) {
	// Closes the innermost element of that name and everything opened inside it. With "b", "i"
	// open, "</b>" writes "</i></b>"; a later "</i>" finds nothing and is ignored.
	const int index = m_open.lastIndexOf(name);
	if (index < 0)
		return;
	while (m_open.size() > index) {
		m_result += "</" + m_open.last() + ">";
		m_open.removeLast();
	}
}


// Returns the position behind the first matching end tag, or the end of the text when there is
// none. Nesting is not counted.
int KorNewsHtmlFilter::skipContent(const QString & html, int pos, const QString & name) {
	const QString closingTag = "</" + name;
	while (true) {
		const int start = html.indexOf(closingTag, pos, Qt::CaseInsensitive);
		if (start < 0)
			return html.size();
		const int after = start + closingTag.size();
		// "</scripts>" does not close "<script>"
		if (after < html.size() && html[after].isLetterOrNumber()) {
			pos = after;
			continue;
		}
		const int end = html.indexOf('>', after);
		return end < 0 ? html.size() : end + 1;
	}
}


// Decodes in a single pass, so "&amp;lt;" becomes "&lt;" and not "<". References it does not know
// are kept as written.
QString KorNewsHtmlFilter::decodeReferences(const QString & value) {
	QString result;
	result.reserve(value.size());
	int pos = 0;
	while (pos < value.size()) {
		const int amp = value.indexOf('&', pos);
		if (amp < 0) {
			result += value.midRef(pos);
			break;
		}
		result += value.midRef(pos, amp - pos);
		const int semicolon = value.indexOf(';', amp + 1);
		// A reference may have up to 9 characters between "&" and ";", enough for "#x10FFFF" with
		// its 8. Otherwise the "&" stands for itself.
		if (semicolon < 0 || semicolon - amp > 10) {
			result += '&';
			pos = amp + 1;
			continue;
		}
		const QString ref = value.mid(amp + 1, semicolon - amp - 1);
		QString replacement;
		if (ref == "amp")
			replacement = "&";
		else if (ref == "lt")
			replacement = "<";
		else if (ref == "gt")
			replacement = ">";
		else if (ref == "quot")
			replacement = "\"";
		else if (ref == "apos")
			replacement = "'";
		else if (ref.startsWith('#')) {
			bool ok = false;
			const uint code = ref.startsWith("#x", Qt::CaseInsensitive) ? ref.mid(2).toUInt(&ok, 16)
																		: ref.mid(1).toUInt(&ok, 10);
			// Zero, surrogates and codes above 0x10FFFF are no characters; replacement then stays
			// empty and the source text is kept. "&#38;" and "&#x26;" both give "&".
			if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
				replacement = QString::fromUcs4(&code, 1);
		}
		result += replacement.isEmpty() ? value.mid(amp, semicolon + 1 - amp) : replacement;
		pos = semicolon + 1;
	}
	return result;
}
