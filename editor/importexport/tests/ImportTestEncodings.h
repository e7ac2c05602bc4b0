#ifndef ImportTestEncodingsH
#define ImportTestEncodingsH

#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

namespace ImportTest {

/*! One way to store an XML text: its encoding and its line ends. */
struct Encoding {
	const char *	label;
	const char *	declared;	// the encoding the declaration names
	const char *	bom;		// byte order mark, may be empty
	int				utf16;		// 0: UTF-8, 1: UTF-16 little endian, 2: UTF-16 big endian
	const char *	lineEnd;
};

/*! Every encoding an XML reader must take (UTF-8 with and without byte order mark, UTF-16 of both
	byte orders) with every line end. */
inline std::vector<Encoding> encodings() {
	std::vector<Encoding> all;
	struct Kind { const char * label; const char * declared; const char * bom; int utf16; };
	const Kind kinds[] = { { "UTF-8", "UTF-8", "", 0 }, { "UTF-8 with BOM", "UTF-8", "\xEF\xBB\xBF", 0 },
		{ "UTF-16LE", "UTF-16", "\xFF\xFE", 1 }, { "UTF-16BE", "UTF-16", "\xFE\xFF", 2 } };
	const std::pair<const char *, const char *> lineEnds[] = { { "LF", "\n" }, { "CRLF", "\r\n" }, { "CR", "\r" } };
	for (const Kind & k : kinds)
		for (const auto & e : lineEnds)
			all.push_back({ k.label, k.declared, k.bom, k.utf16, e.second });
	return all;
}

inline std::string lineEndLabel(const Encoding & e) {
	return std::string(e.label) + (std::string(e.lineEnd) == "\n" ? ", LF" : std::string(e.lineEnd) == "\r\n" ? ", CRLF" : ", CR");
}

/*! The UTF-8 text with a declaration naming UTF-8, stored as the encoding says. */
inline QByteArray encoded(const std::string & utf8Text, const Encoding & e) {
	QString text = QString::fromStdString(utf8Text);
	text.replace("encoding=\"UTF-8\"", QString("encoding=\"%1\"").arg(e.declared));
	text.replace("\n", e.lineEnd);
	QByteArray bytes(e.bom);
	if (e.utf16 == 0)
		return bytes + text.toUtf8();
	for (const QChar c : text) {
		const char low = char(c.unicode() & 0xFF);
		const char high = char(c.unicode() >> 8);
		bytes.append(e.utf16 == 1 ? low : high);
		bytes.append(e.utf16 == 1 ? high : low);
	}
	return bytes;
}

} // namespace ImportTest

#endif // ImportTestEncodingsH
