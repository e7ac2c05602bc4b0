#include <ZEK/UnitVector.h>

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/UnitList.h>

namespace ZEK {

namespace {

// names of the special units (conversion fixed by the name)
const char * const LOG_KG_M3  = "log(kg/m3)";
const char * const LOG_G_M3   = "log(g/m3)";
const char * const LOG_MG_M3  = "log(mg/m3)";
const char * const LOG_UG_M3  = "log(\xC2\xB5g/m3)";	// µg
const char * const SQRT_S     = "sqrt(s)";
const char * const SQRT_H     = "sqrt(h)";

/*! Divisor that turns a concentration of a logarithmic unit into kg/m3, or 0 for other units. */
double logUnitScale(const std::string & name) {
	if (name == LOG_KG_M3)	return 1;
	if (name == LOG_G_M3)	return 1e3;
	if (name == LOG_MG_M3)	return 1e6;
	if (name == LOG_UG_M3)	return 1e9;
	return 0;
}

/*! True for the words a reader may take for a number that is none a vector can hold ("nan", "-inf"). */
bool isNonFiniteWord(std::string word) {
	if (!word.empty() && (word[0] == '+' || word[0] == '-'))
		word.erase(0, 1);
	for (char & c : word)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return word == "nan" || word == "inf" || word == "infinity";
}

/*! The whitespace-separated word of text that holds position pos. */
std::string wordAt(const std::string & text, std::string::size_type pos) {
	const char * const SPACE = " \t\r\n\v\f";
	std::string::size_type first = text.find_last_of(SPACE, pos);
	first = (first == std::string::npos) ? 0 : first + 1;
	return text.substr(first, text.find_first_of(SPACE, pos) - first);
}

/*! Throws the reason when the number text of [start, end) cannot be held by a double (end -1: the
	end of the text). */
void checkNumberRange(const std::string & text, std::streampos start, std::streampos end, const char * funcId) {
	if (start == std::streampos(-1))
		return;
	const std::string::size_type first = static_cast<std::string::size_type>(start);
	const std::string::size_type last = end == std::streampos(-1) ? text.size()
																  : static_cast<std::string::size_type>(end);
	if (first >= last)
		return;
	const std::string problem = numberRangeProblem(text.data() + first, text.data() + last);
	if (!problem.empty())
		throw Exception(problem, funcId);
}

} // namespace


void UnitVector::convert(const Unit & target) {
	if (target == m_unit)
		return;
	double factor = 1;
	unsigned int operation = 0;
	m_unit.relate_to(target, factor, operation);
	switch (operation) {
		case 1 :
			for (double & v : m_data)
				v = factor + v;
			break;
		case 3 :
			for (double & v : m_data)
				v = factor*v;
			break;
		case 5 :
			for (double & v : m_data)
				convert_special(target, v);
			break;
		default : ;
	}
	m_unit = target;
}


void UnitVector::convert_special(const Unit & target, double & value) const {
	const char * const FUNC_ID = "[UnitVector::convert_special]";
	const Unit base(m_unit.baseId());

	// from the vector's unit to its base unit
	double w = value;
	const std::string & sourceName = m_unit.name();
	const double sourceScale = logUnitScale(sourceName);
	if (sourceScale != 0) {
		// very small concentrations are clipped, the clipped value is not scaled
		if (value <= -50)
			w = 1e-50;
		else
			w = f_pow10(value)/sourceScale;
	}
	else if (sourceName == SQRT_S)
		w = value*value;
	else if (sourceName == SQRT_H)
		w = value*value*3600;
	else
		UnitList::instance().convert(m_unit.id(), base.id(), w);

	// from the base unit to the target unit
	const std::string & targetName = target.name();
	const double targetScale = logUnitScale(targetName);
	if (targetScale != 0) {
		if (w <= 1e-50)
			value = -50;
		else
			value = f_log10(w*targetScale);
	}
	else if (targetName == SQRT_S || targetName == SQRT_H) {
		if (w < 0)
			throw Exception("Conversion error (square-root of negative number)!", FUNC_ID);
		value = (targetName == SQRT_S) ? std::sqrt(w) : std::sqrt(w/3600);
	}
	else {
		UnitList::instance().convert(base.id(), target.id(), w);
		value = w;
	}
}


void UnitVector::read(const std::string & text, bool convertToBaseUnit) {
	const char * const FUNC_ID = "[UnitVector::read]";
	m_data.clear();
	std::istringstream in(text);
	in.imbue(std::locale::classic());
	double v;
	for (;;) {
		in >> std::ws;
		const std::streampos start = in.tellg();
		if (!(in >> v)) {
			// a number beyond the range of a double stops the stream as well; it is named, not taken
			// for the unit
			in.clear();
			checkNumberRange(text, start, in.tellg(), FUNC_ID);
			break;
		}
		checkNumberRange(text, start, in.tellg(), FUNC_ID);
		m_data.push_back(v);
	}
	in.clear();
	// where the numbers end: the unit (or whatever else stopped the reading) starts there
	const std::string::size_type stop = in.tellg() == std::streampos(-1) ? text.size()
																	   : static_cast<std::string::size_type>(in.tellg());
	std::string unitName;
	const bool hasRest = static_cast<bool>(in >> unitName);
	if (hasRest) {
		// a sign the failed reading took belongs to the word ("-inf")
		const std::string word = (stop > 0 && (text[stop - 1] == '-' || text[stop - 1] == '+'))
				? text.substr(stop - 1, 1) + unitName : unitName;
		if (isNonFiniteWord(word))
			throw Exception(MessageFormatter("'%1' is not a finite number.").arg(word), FUNC_ID);
	}
	if (m_data.empty())
		throw Exception("Error reading vector data. String was empty or did not contain any values (started with string or similar)!", FUNC_ID);
	if (!hasRest)
		return; // no unit given, keep the current one
	// a decimal comma would read as a number and a unit named ",0003"
	if (unitName[0] == ',') {
		std::istringstream words(text);
		std::string word;
		while (words >> word && word.find(',') == std::string::npos) {}
		throw Exception(MessageFormatter("'%1' is not one number (with '.' as decimal point).").arg(word), FUNC_ID);
	}
	// text glued to the last number ("1;2", "0x1") is part of a word that is no number, unless it
	// is a unit ("20C")
	if (stop > 0 && !std::isspace(static_cast<unsigned char>(text[stop - 1]))
		&& !std::isspace(static_cast<unsigned char>(text[stop])))
	{
		bool isUnit = true;
		try {
			Unit u(unitName);
		}
		catch (Exception &) {
			isUnit = false;
		}
		if (!isUnit)
			throw Exception(MessageFormatter("'%1' is not one number (with '.' as decimal point).")
							.arg(wordAt(text, stop - 1)), FUNC_ID);
	}
	if (!convertToBaseUnit) {
		m_unit = Unit(0u);
		return;
	}
	Unit unit;
	try {
		unit = Unit(unitName);
	}
	catch (Exception &) {
		throw Exception(MessageFormatter("Invalid vector unit '%1'!").arg(unitName), FUNC_ID);
	}
	m_unit = unit;
	convert(Unit(m_unit.baseId()));
}

} // namespace ZEK
