/*
 * Converts chart settings to and from the text of XML elements. The append functions turn a value
 * into text and pass it to appendText, which adds a named child to the parent. The to functions go
 * the other way, and all but toQString trim blanks first. Doubles are formatted here on writing
 * and 64-bit integers are parsed here on reading; other numbers rely on the ZEK conversions.
 */
#include "GRAFO/ChartXml.h"

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/XmlElementWriters.h>

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace GRAFO {

namespace {

std::string trimmed(const std::string & text) {
	const std::string blanks = " \t\r\n";
	const std::size_t first = text.find_first_not_of(blanks);
	if (first == std::string::npos)
		return std::string();
	const std::size_t last = text.find_last_not_of(blanks);
	return text.substr(first, last - first + 1);
}

std::string doubleText(double value, int digits) {
	// NaN gets a fixed text because streams print it differently from platform to platform.
	if (std::isnan(value))
		return ZEK::QUIET_NAN_TEXT;
	std::ostringstream strm;
	// The classic locale keeps the decimal point a dot, whatever the global locale is.
	strm.imbue(std::locale::classic());
	// Precision counts significant digits here: with 6, 1234.5678 becomes 1234.57. With 17, a
	// double survives the round trip unchanged.
	strm.precision(digits);
	strm << value;
	return strm.str();
}

} // namespace


const TiXmlElement * ChartXml::child(const TiXmlElement * parent, const char * name) {
	return parent == nullptr ? nullptr : parent->FirstChildElement(name);
}


std::string ChartXml::text(const TiXmlElement * element) {
	// GetText() is null for an element without text, and a std::string must not be built from
	// null.
	if (element == nullptr || element->GetText() == nullptr)
		return std::string();
	return element->GetText();
}


TiXmlElement * ChartXml::appendText(TiXmlElement * parent, const char * name, const std::string & text) {
	return ZEK::appendElementWithAttribute(parent, name, std::string(), std::string(), text);
}


void ChartXml::appendQString(TiXmlElement * parent, const char * name, const QString & text) {
	appendText(parent, name, text.toStdString());
}


void ChartXml::appendBool(TiXmlElement * parent, const char * name, bool value) {
	appendText(parent, name, boolText(value));
}


void ChartXml::appendInt(TiXmlElement * parent, const char * name, int value) {
	appendText(parent, name, ZEK::valueToString(value));
}


void ChartXml::appendInt64(TiXmlElement * parent, const char * name, qint64 value) {
	appendText(parent, name, ZEK::valueToString(static_cast<long long>(value)));
}


void ChartXml::appendDouble6(TiXmlElement * parent, const char * name, double value) {
	appendText(parent, name, doubleText(value, 6));
}


void ChartXml::appendDouble17(TiXmlElement * parent, const char * name, double value) {
	appendText(parent, name, doubleText(value, 17));
}


void ChartXml::appendFont(TiXmlElement * parent, const char * name, const QFont & font) {
	appendQString(parent, name, font.toString());
}


void ChartXml::appendColor(TiXmlElement * parent, const char * name, const QColor & color) {
	appendQString(parent, name, color.name());
}


bool ChartXml::toBool(const std::string & text) {
	return ZEK::string2val<bool>(trimmed(text));
}


int ChartXml::toInt(const std::string & text) {
	return ZEK::string2val<int>(trimmed(text));
}


qint64 ChartXml::toInt64(const std::string & text) {
	const std::string t = trimmed(text);
	if (!t.empty()) {
		// strtoll reports overflow through errno, which it does not clear on success, so an old
		// error would reject a good number. The test of end rejects text without digits and
		// trailing characters, as in "12abc".
		errno = 0;
		char * end = nullptr;
		const long long v = std::strtoll(t.c_str(), &end, 10);
		if (errno == 0 && end != t.c_str() && *end == '\0')
			return static_cast<qint64>(v);
	}
	throw ZEK::Exception(ZEK::MessageFormatter("Could not convert '%1' into value.").arg(text), "[string2val]");
}


double ChartXml::toDouble(const std::string & text) {
	return ZEK::string2val<double>(trimmed(text));
}


QString ChartXml::toQString(const std::string & text) {
	// Blanks at both ends are kept, as they can be part of a title.
	return QString::fromStdString(text);
}


QFont ChartXml::toFont(const std::string & text) {
	QFont font;
	font.fromString(QString::fromStdString(trimmed(text)));
	return font;
}


QColor ChartXml::toColor(const std::string & text) {
	QColor color;
	color.setNamedColor(QString::fromStdString(trimmed(text)));
	// an invalid colour would be kept and written back as black
	if (!color.isValid())
		throw ZEK::Exception(ZEK::MessageFormatter("Could not convert '%1' into color.").arg(text),
							 "[ChartXml::toColor]");
	return color;
}

} // namespace GRAFO
