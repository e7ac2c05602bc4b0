/*
 * Builds a table of measuring units from text and converts values between units of the same group.
 * read() turns each line into a base unit and its derived units, whose ids double as positions in
 * the list; find() goes from name to entry and retrieve() from id to entry. relate_units() reduces
 * a pair of units to one factor and one operation, which convert() applies to the value, handing
 * square-root and logarithm units to convert_special(). integralQuantity() works on unit names
 * instead, cutting the area, volume or time part off the base unit's name and looking up what
 * remains.
 */
#include <ZEK/UnitList.h>

#include <locale>
#include <set>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>

namespace ZEK {

namespace {

/*! The built-in unit table: one group per line, base unit first, then triples of
	sign, factor and name. Ids are given in reading order ("undefined" is 0).
	Note: 1 kg/m3 = 0.001 kg/L = 1000 mg/L.
*/
const char * const BUILT_IN_UNITS =
	"undefined\n"
	"m * 1e+03 mm * 1e+02 cm * 1e+01 dm\n"
	"m2 * 1e+06 mm2 * 1e+04 cm2 * 1e+02 dm2\n"
	"m3 * 1e+09 mm3 * 1e+06 cm3 * 1e+03 dm3 * 1e+03 L\n"
	"s / 60 min / 3600 h / 86400 d / 3.1536e+07 a % 0 sqrt(s) % 0 sqrt(h) * 1000 ms\n"
	"s/s / 60 min/s / 3600 h/s / 86400 d/s / 3.1536e+07 a/s\n"
	"m/s * 100 cm/s * 360000 cm/h * 8.64e+06 cm/d\n"
	"m2/s * 10000 cm2/s * 3600 m2/h * 3.6e+07 cm2/h\n"
	"m/s2\n"
	"s/m * 1 kg/m2sPa\n"
	"s2/m2\n"
	"kg * 1000 g * 1e+06 mg / 1000 t\n"
	"kg/ms\n"
	"kg/s * 3600 kg/h * 86400 kg/d * 1000 g/s * 3.6e6 g/h * 8.64e+07 g/d * 31536e6 g/a * 1e6 mg/s * 1e9 µg/s\n"
	"kg/m2 / 100 kg/dm2 * 10 g/dm2 / 10 g/cm2 * 1e6 mg/m2\n"
	"kg/m2s * 1000 g/m2s * 3.6e+06 g/m2h * 86.4e+06 g/m2d * 3600 kg/m2h * 1e6 mg/m2s * 1e9 µg/m2s * 3.6e9 mg/m2h * 3.6e12 µg/m2h\n"
	"kg/m3 / 1000 kg/dm3 * 1 g/dm3 / 1000 g/cm3 * 1000 g/m3 * 1e6 mg/m3 / 1000 kg/L * 1 g/L * 1000 mg/L * 1e9 µg/m3 % 0 log(kg/m3) % 0 log(g/m3) % 0 log(mg/m3) % 0 log(µg/m3)\n"
	"kg/m3s * 1000 g/m3s * 3.6e+06 g/m3h * 3600 kg/m3h * 1e6 mg/m3s * 1e9 µg/m3s * 3.6e9 mg/m3h * 3.6e12 µg/m3h\n"
	"kg/m * 1000 g/m * 1 g/mm / 1000 kg/mm\n"
	"kg/kg * 1000 g/kg * 1e6 mg/kg\n"
	"kg/m2s05 * 60 kg/m2h05\n"
	"J / 1000 kJ / 1e+06 MJ / 3.6e+09 MWh / 3.6e+06 kWh / 3600 Wh\n"
	"J/m2 / 1000 kJ/m2 / 1e+06 MJ/m2 / 1e+09 GJ/m2 / 1e+02 J/dm2 / 1e+04 J/cm2 / 3.6e+06 kWh/m2\n"
	"J/m3 * 1 Ws/m3 / 1000 kJ/m3 / 1e+06 MJ/m3 / 1e+09 GJ/m3 / 1e+03 J/dm3 / 1e+06 J/cm3 / 3.6e+06 kWh/m3\n"
	"J/m3s / 1000 kJ/m3s / 1e+06 MJ/m3s / 1000 J/dm3s / 1e+06 J/cm3s * 3600 J/m3h * 1 W/m3 / 1000 kW/m3 / 1e+06 MW/m3 / 1000 W/dm3 / 1e+06 W/cm3 / 1e+09 W/mm3\n"
	"J/m3K / 1000 kJ/m3K\n"
	"J/s * 3600 J/h * 86400 J/d * 86.4 kJ/d * 1 W / 1000 kW / 1e+06 MW * 1 Nm/s\n"
	"J/kg / 1000 kJ/kg\n"
	"J/kgK / 1000 kJ/kgK * 1 Ws/kgK / 1000 J/gK / 1000 Ws/gK\n"
	"J/K / 1000 kJ/K\n"
	"J/m2s * 1 W/m2 / 1000 kW/m2 / 1e+06 MW/m2 / 100 W/dm2 / 10000 W/cm2\n"
	"W/mK / 1000 kW/mK\n"
	"W/m2K\n"
	"W/m2K2\n"
	"W/mK2\n"
	"L/m2s * 3600 L/m2h * 86400 L/m2d * 86400 mm/d * 3600 mm/h\n"
	"L/m3s * 3600 L/m3h\n"
	"m3/m2s * 3600 m3/m2h * 1000 dm3/m2s * 3.6e+06 dm3/m2h\n"
	"m3/m2sPa * 3600 m3/m2hPa\n"
	"m3/s * 3600 m3/h * 1000 dm3/s * 3.6e+06 dm3/h\n"
	"m3/m3 * 100 Vol%\n"
	"m3/m3d * 100 Vol%/d\n"
	"--- * 100 % * 1 1 * 10 1/10 * 8 1/8\n"
	"---/d * 100 %/d\n"
	"K - 273.15 C\n"
	"1/K\n"
	"K/m\n"
	"m2s/kg\n"
	"Pa / 100 hPa / 1000 kPa * 1e-02 mbar * 1e-02 mBar * 1e-05 bar * 1e-05 Bar * 0.000145038 PSI * 0.00750062 Torr\n"
	"1/Pa\n"
	"Pa/m / 1000 kPa/m\n"
	"Lux / 1000 kLux\n"
	"Rad * 57.2958 Deg\n"
	"m2/kg\n"
	"m2K/W\n"
	"1/m / 100 1/cm\n"
	"logcm\n"
	"logm\n"
	"logPa\n"
	"K/Pa\n"
	"mol/kg / 1000 mol/g\n"
	"kg/mol * 1000 g/mol\n"
	"J/mol / 1000 kJ/mol\n"
	"1/logcm\n"
	"mol/m3 / 1000 mol/L / 1000 mol/dm3 / 1e+06 mol/cm3 / 1 mmol/L / 1 mM\n"
	"mol * 1e+03 mmol\n"
	"-\n"
	"mm/mK / 1000 m/mK\n"
	"m3m/m3m * 1000 m3mm/m3m * 1 m/m * 1000 mm/m\n"
	"kg/m3sK * 1000 g/m3sK * 3.6e+06 g/m3hK * 3600 kg/m3hK * 1e6 mg/m3sK * 1e9 µg/m3sK * 3.6e9 mg/m3hK * 3.6e12 µg/m3hK\n"
	"1/s * 60 1/min * 3600 1/h\n"
	"W/m2s * 3600.0000000 W/m2h / 1000.0000000 kW/m2s / 1.000000e+06 MW/m2s / 100.0000000 W/dm2s / 10000.0000000 W/cm2s\n"
	"Person/m2\n"
	"m2/Person\n"
	"W/Person / 1000 kW/Person\n"
	"W/K\n"
	"kWh/m2a\n"
	"kWh/a\n"
	"m2/m3\n"
	"Kh\n"
	;

// The callers pass a minLength one above the tail's length, so that something is left in front of
// the tail: "/s" with 3 accepts "m/s" but not a bare "/s".
bool endsWith(const std::string & text, const char * tail, std::size_t minLength) {
	const std::string t(tail);
	return text.size() >= minLength && text.size() >= t.size()
		&& text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// The head must end with an opening bracket and the tail must start with the closing one, because
// only the two names and the text between them are added here.
[[noreturn]] void throwRelate(const char * head, const UnitData & s, const UnitData & t, const char * tail) {
	throw Exception(std::string(head) + s.m_name + "] to [" + t.m_name + tail, "[UnitList::relate_units]");
}

[[noreturn]] void throwDivByZero(const UnitData & s, const UnitData & t) {
	throwRelate("Div by zero! (tried to convert [", s, t, "] )!");
}

} // namespace


// A duplicate name in the table makes read() throw, so no list object comes into being then.
UnitList::UnitList(const char * table) {
	std::istringstream in(table);
	read(in, true);
	// Aliases are kept apart from the unit entries: they take no id, and a later read() does not
	// drop them.
	m_aliases.clear();
	m_aliases["l/m2s"] = "L/m2s";
	m_aliases["l/m2h"] = "L/m2h";
	m_aliases["l/m2d"] = "L/m2d";
	m_aliases["l/m3s"] = "L/m3s";
	m_aliases["l/m3h"] = "L/m3h";
}


UnitList::~UnitList() = default;


UnitList & UnitList::instance() {
	// Built on the first call and shared from then on; the language guarantees that concurrent
	// first calls construct it once.
	static UnitList list(BUILT_IN_UNITS);
	return list;
}


// The id must equal the list size before the call, because find() and retrieve() use it as a
// position. The base unit is passed as an id too, and a base unit names itself.
void UnitList::append(unsigned int id, const std::string & name, unsigned int baseUnit,
					  double factor, unsigned int operation)
{
	add(new UnitData(id, name, baseUnit, factor, operation));
	// emplace keeps an existing entry, so a name that is already indexed goes on pointing to its
	// first id.
	m_nameIndex.emplace(name, id);
}


bool UnitList::read(std::istream & in, bool overwrite) {
	// A filled list counts as success and the stream is not touched.
	if (!overwrite && !empty())
		return true;
	// Tested before clearing, so an unusable stream leaves the present units in place.
	if (!in)
		return false;
	if (overwrite) {
		clear();
		// The index holds positions in the list and has to be emptied together with it.
		m_nameIndex.clear();
	}

	std::set<std::string> names;
	auto checkName = [&names](const std::string & name) {
		if (!names.insert(name).second)
			throw Exception(MessageFormatter("Duplicate unit '%1' defined.").arg(name), "[UnitList::read]");
	};

	// The list is empty at this point, so numbering starts at 0 and runs on across lines:
	// "undefined" is 0, m is 1, mm, cm and dm are 2 to 4, and m2 is 5.
	unsigned int id = static_cast<unsigned int>(size());
	std::string line;
	while (std::getline(in, line)) {
		std::istringstream lineStrm(line);
		// Factors need a decimal point whatever the global locale is.
		lineStrm.imbue(std::locale::classic());
		std::string baseName;
		if (!(lineStrm >> baseName))
			continue; // blank line
		checkName(baseName);
		const unsigned int baseId = id;
		append(id, baseName, baseId, 1, UnitData::OP_BASE);

		char sign;
		double factor;
		std::string name;
		// Stops at the first incomplete triple or unreadable factor; the rest of that line is then
		// ignored without an error.
		while (lineStrm >> sign >> factor >> name) {
			checkName(name);
			++id;
			unsigned int op;
			switch (sign) {
				case '%': op = UnitData::OP_SPECIAL; break;
				case '*': op = UnitData::OP_MUL; break;
				case '+': op = UnitData::OP_ADD; break;
				case '-': op = UnitData::OP_SUB; break;
				case '/': op = UnitData::OP_DIV; break;
				default : op = UnitData::OP_BASE;
			}
			append(id, name, baseId, factor, op);
		}
		// Inside the loop the id is raised before each use, so here it still belongs to the last
		// unit of the line and must move on for the next base unit.
		++id;
	}
	return !empty();
}


// Gives a null pointer for an unknown name. Aliases are resolved first, so an alias wins over a
// unit with the same spelling.
const UnitData * UnitList::find(const std::string & name) const {
	const auto alias = m_aliases.find(name);
	const std::string & key = (alias == m_aliases.end()) ? name : alias->second;
	const auto it = m_nameIndex.find(key);
	if (it != m_nameIndex.end() && it->second < size() && (*this)[it->second]->m_name == key)
		return (*this)[it->second];
	// index out of step with the entries (list changed through the base class): scan
	for (const UnitData * u : *this)
		if (u->m_name == key)
			return u;
	return nullptr;
}


const UnitData & UnitList::retrieve(unsigned int id) const {
	if (id >= size()) {
		std::ostringstream strm;
		strm.imbue(std::locale::classic());
		// an empty list shows the range as 0..-1
		strm << "[UnitList::retrieve]  Unit index " << id << " out of range 0.."
			 << static_cast<long long>(size()) - 1 << "!";
		throw Exception(strm.str(), "[UnitList::retrieve]");
	}
	return *(*this)[id];
}


// Chains two steps, from s back to the base unit and from there to t, into one. Subtraction
// becomes adding a negative number and division becomes multiplying by the reciprocal, so callers
// meet only OP_ADD, OP_MUL, OP_SPECIAL or OP_BASE, the last meaning that the value stays as it is.
void UnitList::relate_units(const UnitData & s, const UnitData & t, double & factor, unsigned int & operation) const {
	operation = UnitData::OP_BASE;
	// Equal units report OP_BASE here, whereas Unit::relate_to answers OP_MUL with factor 1 for
	// them.
	if (s.m_id == t.m_id) {
		factor = 1;
		return;
	}
	if (s.m_baseUnit != t.m_baseUnit)
		throwRelate("Can't relate unit [", s, t, "]!");
	// No single factor describes a root or a logarithm; the 1 is only a filler and the caller has
	// to act on OP_SPECIAL.
	if (s.m_operation == UnitData::OP_SPECIAL || t.m_operation == UnitData::OP_SPECIAL) {
		factor = 1;
		operation = UnitData::OP_SPECIAL;
		return;
	}

	const double fs = s.m_factor;
	const double ft = t.m_factor;
	switch (s.m_operation) {
		case UnitData::OP_BASE :
			switch (t.m_operation) {
				case UnitData::OP_ADD : factor = ft;  operation = UnitData::OP_ADD; break;
				// K to C with offset 273.15 gives -273.15 as an addition, so 293.15 K becomes 20
				// C.
				case UnitData::OP_SUB : factor = -ft; operation = UnitData::OP_ADD; break;
				case UnitData::OP_MUL : factor = ft;  operation = UnitData::OP_MUL; break;
				case UnitData::OP_DIV :
					if (ft == 0)
						throwDivByZero(s, t);
					factor = 1 / ft;
					operation = UnitData::OP_MUL;
					break;
				default : factor = 1; operation = UnitData::OP_BASE;
			}
			break;

		case UnitData::OP_ADD :
		case UnitData::OP_SUB : {
			// offset that takes a value in s back to the base unit
			const double d = (s.m_operation == UnitData::OP_ADD) ? -fs : fs;
			// C to K has d = 273.15 and a base unit as target, so the default branch applies and
			// 20 C becomes 293.15 K.
			switch (t.m_operation) {
				case UnitData::OP_ADD : factor = d + ft; break;
				case UnitData::OP_SUB : factor = d - ft; break;
				// A scale and an offset together cannot be expressed by one factor and one
				// operation.
				case UnitData::OP_MUL :
				case UnitData::OP_DIV :
					throwRelate("* and / operations not allowed when using + and - operations! (tried to convert [",
								s, t, "] )!");
				default : factor = d;
			}
			operation = UnitData::OP_ADD;
		} break;

		case UnitData::OP_MUL :
		case UnitData::OP_DIV : {
			// factor that takes a value in s back to the base unit
			double c;
			if (s.m_operation == UnitData::OP_MUL) {
				if (fs == 0)
					throwDivByZero(s, t);
				c = 1 / fs;
			}
			else
				c = fs;
			// From h to min, c is 3600 and the result 3600 / 60 = 60; from mm to cm, c is 1/1000
			// and the result 0.001 * 100 = 0.1.
			switch (t.m_operation) {
				case UnitData::OP_MUL : factor = c * ft; break;
				case UnitData::OP_DIV :
					if (ft == 0)
						throwDivByZero(s, t);
					factor = c / ft;
					break;
				case UnitData::OP_ADD :
				case UnitData::OP_SUB :
					throwRelate("+ and - operations not allowed when using * and / operations! (tried to convert [",
								s, t, "] )!");
				default : factor = c;
			}
			operation = UnitData::OP_MUL;
		} break;

		default :
			// unknown sign in the table: treated as a base unit would be, nothing to do
			factor = 1;
	}
}


// Changes the value in place and returns the operation used. If relate_units() throws, the value
// has not been touched.
unsigned int UnitList::convert(const UnitData & source, const UnitData & target, double & value) const {
	double factor;
	unsigned int operation;
	relate_units(source, target, factor, operation);
	switch (operation) {
		case UnitData::OP_ADD		: value = factor + value; break;
		case UnitData::OP_MUL		: value = factor * value; break;
		case UnitData::OP_SPECIAL	: convert_special(source, target, value); break;
		default : ;
	}
	return operation;
}


// Throws for an id outside the list before any conversion starts.
unsigned int UnitList::convert(unsigned int sourceId, unsigned int targetId, double & value) const {
	return convert(retrieve(sourceId), retrieve(targetId), value);
}


// Goes through the base unit in two steps. Both units must share that base unit, which
// relate_units() has checked by the time convert() gets here. The calls back to convert() pair the
// base unit with a unit that is not special, so they cannot lead here again.
void UnitList::convert_special(const UnitData & source, const UnitData & target, double & value) const {
	const UnitData & base = retrieve(source.m_baseUnit);
	// work on a copy: a failed conversion leaves the caller's value untouched
	double v = value;

	// source unit -> base unit
	if (source.m_operation == UnitData::OP_SPECIAL) {
		const std::string & n = source.m_name;
		// squaring would turn a negative number into a positive time: -10 sqrt(h) is no 100 h
		if ((n == "sqrt(s)" || n == "sqrt(h)") && v < 0)
			throw Exception(MessageFormatter("A negative value cannot be given in the square-root unit '%1'.").arg(n),
							"[UnitList::convert_special]");
		// For example, 2 sqrt(h) gives 2 * 2 * 3600 = 14400 s, and 2 log(g/m3) gives 100 / 1000 =
		// 0.1 kg/m3.
		if (n == "sqrt(s)")
			v = v * v;
		else if (n == "sqrt(h)")
			v = v * v * 3600;
		else if (n == "log(kg/m3)")
			v = f_pow10(v);
		else if (n == "log(g/m3)")
			v = f_pow10(v) / 1000;
		else if (n == "log(mg/m3)")
			v = f_pow10(v) / 1e6;
		else if (n == "log(\xC2\xB5g/m3)")
			v = f_pow10(v) / 1e9;
	}
	else
		convert(source, base, v);

	// base unit -> target unit
	if (target.m_operation == UnitData::OP_SPECIAL) {
		const std::string & n = target.m_name;
		const bool isSqrt = (n == "sqrt(s)" || n == "sqrt(h)");
		if (isSqrt) {
			if (v < 0)
				throw Exception("Trying to take square root of negative number!", "[UnitList::convert_special]");
			// The division by 3600 turns seconds into hours before the root is taken: 14400 s
			// gives 2 sqrt(h).
			value = (n == "sqrt(s)") ? std::sqrt(v) : std::sqrt(v / 3600);
			return;
		}
		double scale;
		if (n == "log(kg/m3)")
			scale = 1;
		else if (n == "log(g/m3)")
			scale = 1000;
		else if (n == "log(mg/m3)")
			scale = 1e6;
		else if (n == "log(\xC2\xB5g/m3)")
			scale = 1e9;
		else {
			value = v; // special unit without a known rule: the value stays in the base unit
			return;
		}
		// Must come before the logarithm, which has no finite value at zero and none below it.
		if (v <= 0)
			throw Exception("Trying to take logarithm of zero or negative number!", "[UnitList::convert_special]");
		// Scaling happens inside the logarithm: 0.1 kg/m3 * 1000 = 100 g/m3, whose logarithm is 2.
		value = f_log10(v * scale);
	}
	else {
		convert(base, target, v);
		value = v;
	}
}


// With neither flag set the unit comes back unchanged. Otherwise the result is built from the base
// unit, so the scale of the given unit is lost: g/m2h integrated over time gives kg/m2, not g/m2.
Unit UnitList::integralQuantity(const Unit & unit, bool spaceIntegral, bool timeIntegral) const {
	if (!spaceIntegral && !timeIntegral)
		return unit;

	const std::string & n = retrieve(unit.baseId()).m_name;
	std::string result;
	bool found = true;
	if (timeIntegral && !spaceIntegral) {
		// Only the trailing "s" goes, so J/m3s becomes J/m3; for a plain "/s" the slash goes with
		// it and J/s becomes J.
		if (endsWith(n, "/m2s", 5) || endsWith(n, "/m3s", 5))
			result = n.substr(0, n.size() - 1);
		else if (endsWith(n, "/ms", 4))
			result = n.substr(0, n.size() - 1);
		else if (endsWith(n, "/s", 3))
			result = n.substr(0, n.size() - 2);
		else if (n == "---")
			result = "s";
		else
			found = false;
	}
	else if (timeIntegral && spaceIntegral) {
		// Removes the area or volume and the time together: kg/m2s becomes kg.
		if (endsWith(n, "/m3s", 5) || endsWith(n, "/m2s", 5))
			result = n.substr(0, n.size() - 4);
		else if (endsWith(n, "/ms", 4))
			result = n.substr(0, n.size() - 3);
		else
			found = false;
	}
	else {
		// The time part has to survive here, so it is cut off with the area or volume and put
		// back: J/m2s becomes J/s, while J/m3 simply becomes J.
		if (endsWith(n, "/m3s", 5) || endsWith(n, "/m2s", 5))
			result = n.substr(0, n.size() - 4) + "/s";
		else if (endsWith(n, "/ms", 4))
			result = n.substr(0, n.size() - 3) + "/s";
		else if (endsWith(n, "/m3", 4) || endsWith(n, "/m2", 4))
			result = n.substr(0, n.size() - 3);
		else if (n == "m")
			result = "m";
		else
			found = false;
	}
	if (!found)
		throw Exception(MessageFormatter("Cannot obtain integral unit for base unit %1.").arg(n),
						"[UnitList::integralQuantity]");
	// The lookup by name throws as well if the shortened name is not a unit in the list.
	return Unit(result);
}

} // namespace ZEK
