/*
 * Describes a typed, named quantity with a description, default unit and colour, and reads it from
 * one line of text. The reader locates the quoted, braced and bracketed parts by their delimiters,
 * then takes the type keyword and name from the words before the unit. Keywords and type numbers
 * are translated through one shared table.
 */
#include <ZEK/Quantity.h>

#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace ZEK {

namespace {
// Indexed by type_t, so the order must match the enum values.
const char * const TYPE_KEYWORDS[Quantity::NUM_TYPES] = {
	"STATE", "FLUX", "BCFLUX", "SOURCE", "INTERFACE", "LOAD"
};
}


// NUM_TYPES stands for "no type yet"; type2string() throws for it.
Quantity::Quantity() :
	m_type(NUM_TYPES),
	m_color(0, 0, 0, 0)
{
}


Quantity::Quantity(type_t type, const std::string & name, const std::string & description, Unit defaultUnit, const Color & color) :
	m_name(name),
	m_type(type),
	m_description(description),
	m_defaultUnit(defaultUnit),
	m_color(color)
{
}


Quantity::Quantity(type_t type, const std::string & name) :
	m_name(name),
	m_type(type),
	m_color(0, 0, 0, 0)
{
}


const char * Quantity::type2string(int type) {
	if (type < 0 || type >= NUM_TYPES)
		throw Exception(MessageFormatter("Invalid quantity type index %1.").arg(type), "[Quantity::type2string]");
	return TYPE_KEYWORDS[type];
}


// The match is exact, including upper case.
Quantity::type_t Quantity::string2type(const std::string & str) {
	for (int i = 0; i < NUM_TYPES; ++i) {
		if (str == TYPE_KEYWORDS[i])
			return static_cast<type_t>(i);
	}
	throw Exception(MessageFormatter("Cannot convert quantity string '%1' to type.").arg(str), "[Quantity::string2type]");
}


// Everything is parsed into local variables first, so an exception leaves the object unchanged. A
// missing description or colour keeps the present one, while the unit, keyword and name are
// required.
void Quantity::read(const std::string & line) {
	const char * const FUNC_ID = "[QuantityData::read]";
	const std::size_t npos = std::string::npos;

	// description in single quotes
	std::string description = m_description;
	std::size_t quote = line.find('\'');
	if (quote != npos) {
		std::size_t lastQuote = line.rfind('\'');
		if (lastQuote == quote)
			throw Exception(MessageFormatter("Mismatching format in line '%1', only found a single '.").arg(line), FUNC_ID);
		// Empty quotes '' also keep the present description.
		if (lastQuote > quote + 1)
			description = line.substr(quote + 1, lastQuote - quote - 1);
	}

	// colour in braces
	Color color = m_color;
	std::size_t colorStart = line.find("{#");
	if (colorStart != npos) {
		std::size_t colorEnd = line.rfind('}');
		if (colorEnd == npos || colorEnd < colorStart)
			throw Exception(MessageFormatter("Mismatching format in line '%1', only found opening brace {, but not closing brace }.").arg(line), FUNC_ID);
		// The "#" stays in the text: "{#ff0000}" passes "#ff0000" on.
		if (colorEnd > colorStart + 1)
			color = Color::fromHtml(line.substr(colorStart + 1, colorEnd - colorStart - 1));
	}

	// default unit in brackets, before the colour
	std::size_t unitStart = line.find('[');
	// Searching backwards from the colour skips brackets behind it; without a colour, colorStart
	// is npos and the whole line is searched.
	std::size_t unitEnd = line.rfind(']', colorStart);
	// The last condition also refuses empty brackets "[]".
	if (unitStart == npos || unitEnd == npos || unitEnd <= unitStart + 1)
		throw Exception("Missing or invalid default unit.", FUNC_ID);
	Unit unit(line.substr(unitStart + 1, unitEnd - unitStart - 1));

	// type keyword and ID name; further words are ignored
	std::istringstream words(line.substr(0, unitStart));
	std::string keyword, name;
	if (!(words >> keyword >> name))
		throw Exception("Mismatching format, expected type keyword followed by identification name.", FUNC_ID);
	type_t type = string2type(keyword);

	m_name = name;
	m_type = type;
	m_description = description;
	m_defaultUnit = unit;
	m_color = color;
}


// Sorts by name, then by type. Quantities that differ only in description, unit or colour count as
// equivalent in sorted containers.
bool Quantity::operator<(const Quantity & other) const {
	if (m_name != other.m_name)
		return m_name < other.m_name;
	return m_type < other.m_type;
}

} // namespace ZEK
