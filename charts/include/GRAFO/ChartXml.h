#ifndef GRAFO_ChartXmlH
#define GRAFO_ChartXmlH

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>

#include <string>

class TiXmlElement;

namespace GRAFO {

/*! Value encodings of the chart-model XML form: writers append a child element holding the encoded
	value as its text, readers decode the text of an element (surrounding blanks trimmed).
	Readers throw ZEK::Exception for texts that are no value of the kind.
*/
class ChartXml {
public:
	/*! The first child element with that name, or null. */
	static const TiXmlElement * child(const TiXmlElement * parent, const char * name);
	/*! The element's text (UTF-8), empty for an element without text. */
	static std::string text(const TiXmlElement * element);

	static TiXmlElement * appendText(TiXmlElement * parent, const char * name, const std::string & text);
	static void appendQString(TiXmlElement * parent, const char * name, const QString & text);
	static void appendBool(TiXmlElement * parent, const char * name, bool value);
	static void appendInt(TiXmlElement * parent, const char * name, int value);
	static void appendInt64(TiXmlElement * parent, const char * name, qint64 value);
	/*! Six significant digits. */
	static void appendDouble6(TiXmlElement * parent, const char * name, double value);
	/*! Seventeen significant digits, so that the value reads back exactly; NaN as "1.#QNAN". */
	static void appendDouble17(TiXmlElement * parent, const char * name, double value);
	static void appendFont(TiXmlElement * parent, const char * name, const QFont & font);
	static void appendColor(TiXmlElement * parent, const char * name, const QColor & color);

	static std::string boolText(bool value) { return value ? "true" : "false"; }

	static bool toBool(const std::string & text);
	static int toInt(const std::string & text);
	/*! A 64-bit integer; throws "Could not convert '%1' into value." for other texts. */
	static qint64 toInt64(const std::string & text);
	static double toDouble(const std::string & text);
	static QString toQString(const std::string & text);
	static QFont toFont(const std::string & text);
	static QColor toColor(const std::string & text);
};

} // namespace GRAFO

#endif // GRAFO_ChartXmlH
