/*
 * Loads a material description from a text file into a Material and then derives what a simulation
 * needs from it. read() empties the object, tells the file format from the first bytes and passes
 * the lines to readASCII(), which brings the old section layout into the current one. From there
 * the base parameter lines go through readASCIIParameterFromLine(), where unit and range are
 * checked before a value is stored. prepareCalculation() belongs after reading: it prepares
 * storage before transport, because moisture transport works with the moisture storage, and it
 * ends by setting the parametrization flags. Failures travel as exceptions that gain context on
 * their way up.
 */
#include <PORA/Material.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include <ZEK/Exception.h>
#include <ZEK/FileReader.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Unit.h>

#include <PORA/KeywordList.h>

namespace PORA {

namespace {

/*! The quantity of a base parameter: a unit of it and, where the files give the quantity in units
	of two groups, a unit of the other ("1e-5 1/K" and "0.01 mm/mK" are both thermal expansions).
	The unit "-" marks a dimensionless parameter (a factor such as MEW). */
struct Quantity {
	const char * unit;
	// Null when one unit is enough. The units are compared through their base ids, so a unit
	// listed here stands for all units that share its base.
	const char * otherUnit;
	/*! The smallest and the largest value the quantity takes, in its base unit. */
	double minimum;
	// Both bounds are inclusive: checkMagnitude() rejects a value only when it lies below the
	// minimum or above the maximum.
	double maximum;
};

// Used as a bound that no finite double can exceed, so a quantity with LARGEST is open on that
// side. Infinity is caught by a separate test in checkMagnitude().
const double LARGEST = std::numeric_limits<double>::max();

// checkQuantity() recognises a dimensionless quantity by comparing its unit text with the one
// here, so no other quantity may use "-" as its unit.
const Quantity DIMENSIONLESS		= { "-", nullptr, 0, LARGEST };
const Quantity VOLUME_FRACTION		= { "m3/m3", nullptr, 0, 1 };
// far above the best conductor (diamond, about 2000 W/mK)
const Quantity THERMAL_CONDUCTIVITY	= { "W/mK", nullptr, 0, 1e4 };
const Quantity WATER_UPTAKE			= { "kg/m2s05", nullptr, 0, LARGEST };
const Quantity LENGTH				= { "m", nullptr, 0, LARGEST };
const Quantity TIME					= { "s", nullptr, 0, LARGEST };
const Quantity DIFFUSIVITY			= { "m2/s", nullptr, 0, LARGEST };
// Unlike the other quantities, the two expansions may be negative, hence the lower bound of
// -LARGEST.
const Quantity THERMAL_EXPANSION	= { "1/K", "mm/mK", -LARGEST, LARGEST };
const Quantity HYGRIC_EXPANSION		= { "m3m/m3m", nullptr, -LARGEST, LARGEST };
// above the densest element (about 22600 kg/m3) and the largest heat capacity (hydrogen, 14300 J/kgK)
const Quantity DENSITY				= { "kg/m3", nullptr, 0, 1e5 };
const Quantity HEAT_CAPACITY		= { "J/kgK", nullptr, 0, 1e5 };

/*! Quantities of the storage parameters, in the order of Material::ParaStorage. */
const Quantity STORAGE_QUANTITIES[] = {
	DENSITY, HEAT_CAPACITY, VOLUME_FRACTION, VOLUME_FRACTION, VOLUME_FRACTION, VOLUME_FRACTION,
	VOLUME_FRACTION,
};

/*! Quantities of the transport parameters, in the order of Material::ParaTransport (three
	directions of LAMBDA, AW, MEW, SD, KLEFF, DLEFF, KG, then LAMBDA_DESIGN). */
const Quantity TRANSPORT_QUANTITIES[] = {
	THERMAL_CONDUCTIVITY, WATER_UPTAKE, DIMENSIONLESS, LENGTH, TIME, DIFFUSIVITY, TIME,
	THERMAL_CONDUCTIVITY, WATER_UPTAKE, DIMENSIONLESS, LENGTH, TIME, DIFFUSIVITY, TIME,
	THERMAL_CONDUCTIVITY, WATER_UPTAKE, DIMENSIONLESS, LENGTH, TIME, DIFFUSIVITY, TIME,
	THERMAL_CONDUCTIVITY,
};

/*! Quantities of the mechanical parameters, in the order of Material::ParaMechanical. */
const Quantity MECHANICAL_QUANTITIES[] = {
	THERMAL_EXPANSION, HYGRIC_EXPANSION, VOLUME_FRACTION, THERMAL_EXPANSION, HYGRIC_EXPANSION, THERMAL_EXPANSION,
	HYGRIC_EXPANSION,
};

// The tables are indexed with the enum values of Material, and their size follows from their
// initialisers. These asserts catch a missing or surplus entry, but not two entries in the wrong
// order: a new enum value needs its quantity at the same position.
static_assert(sizeof(STORAGE_QUANTITIES)/sizeof(STORAGE_QUANTITIES[0]) == Material::NUM_ParaStorage,
			  "every storage parameter needs its quantity");
static_assert(sizeof(TRANSPORT_QUANTITIES)/sizeof(TRANSPORT_QUANTITIES[0]) == Material::NUM_ParaTransport,
			  "every transport parameter needs its quantity");
static_assert(sizeof(MECHANICAL_QUANTITIES)/sizeof(MECHANICAL_QUANTITIES[0]) == Material::NUM_ParaMechanical,
			  "every mechanical parameter needs its quantity");

/*! Throws unless the parameter read for keyword is given in a unit of quantity q. A value without
	a unit of its own ("undefined", "-" or "---") is taken in the base unit, as always; a
	dimensionless parameter takes nothing else (no "%", no unit of another quantity). */
void checkQuantity(const Quantity & q, const ZEK::Parameter & p, const std::string & keyword) {
	// The message carries the name of the calling method, not of this helper, so that unit errors
	// and format errors of a line appear under the same origin.
	const char * const FUNC_ID = "[Material::readASCIIParameterFromLine]";
	const std::string & given = p.IO_unit.name();
	// These spellings count as "no unit given" and are accepted for every quantity, so they have
	// to be let through before the dimensionless case below rejects whatever is left.
	if (given.empty() || given == "-" || given == "---" || given == "undefined")
		return;
	if (std::string(q.unit) == DIMENSIONLESS.unit)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid unit '%1' of parameter '%2': the parameter is dimensionless "
												   "('-' or '---' is expected).").arg(given).arg(keyword), FUNC_ID);
	// Comparing base ids instead of names accepts any unit convertible to the expected one. For a
	// thermal expansion, "1/K" and "mm/mK" are both tried, because they belong to different unit
	// groups.
	const unsigned int base = p.IO_unit.baseId();
	if (ZEK::Unit(q.unit).baseId() == base || (q.otherUnit != nullptr && ZEK::Unit(q.otherUnit).baseId() == base))
		return;
	// Lists the accepted units for the message, for example "'1/K' or 'mm/mK'" for a thermal
	// expansion and "'kg/m3'" for a density.
	const std::string expected = q.otherUnit != nullptr ? std::string("'") + q.unit + "' or '" + q.otherUnit + "'"
														: std::string("'") + q.unit + "'";
	throw ZEK::Exception(ZEK::MessageFormatter("Invalid unit '%1' of parameter '%2': not a unit of its quantity "
											   "(a unit convertible to %3 is expected).")
						 .arg(given).arg(keyword).arg(expected), FUNC_ID);
}

/*! Throws unless the parameter's value (in the base unit) lies within its quantity's range: a
	density of 1e308 kg/m3 passed the start and ended every run at t = 0, a negative water uptake
	coefficient would be squared on its way through the square-root unit. */
void checkMagnitude(const Quantity & q, const ZEK::Parameter & p, const std::string & keyword) {
	const char * const FUNC_ID = "[Material::readASCIIParameterFromLine]";
	const double v = p.value;
	std::string problem;
	// The finiteness test comes first because NaN compares false with both bounds and would
	// otherwise slip through as valid. A volume fraction of 1.2 m3/m3 is finite and ends in the
	// "above" branch, as its maximum is 1.
	if (!std::isfinite(v))
		problem = "not a finite number";
	else if (v < q.minimum)
		problem = q.minimum == 0 ? std::string("negative, which it cannot be")
				: ZEK::MessageFormatter("below %1 %2").arg(q.minimum).arg(ZEK::Unit(p.IO_unit.baseId()).name()).str();
	else if (v > q.maximum)
		problem = ZEK::MessageFormatter("above %1 %2").arg(q.maximum).arg(ZEK::Unit(p.IO_unit.baseId()).name()).str();
	// An empty text means that no test objected. The bounds are named with the base unit, whereas
	// the rejected value is followed by the unit of the input.
	if (!problem.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid value %1 %2 of parameter '%3': %4.")
							 .arg(p.valueText(6)).arg(p.IO_unit.name()).arg(keyword).arg(problem), FUNC_ID);
}

/*! The check of checkStorageParameter() and checkTransportParameter(). */
bool checkParameter(const ZEK::Parameter & p, const char * keyword, const std::string & group,
					const std::string & location, double minimum, double maximum)
{
	// An empty name marks a parameter that was not given; its value must not be judged then. Like
	// the other failures here, this posts a warning and returns false instead of throwing, so the
	// caller decides what follows.
	if (p.name.empty()) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Parameter %1 missing for %2.").arg(keyword).arg(group),
								  ZEK::MessageType::Warning, location, 3);
		return false;
	}
	if (p.value < minimum) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Parameter %1 (=%2) should be >= %3.")
								  .arg(keyword).arg(p.value).arg(minimum), ZEK::MessageType::Warning, location, 3);
		return false;
	}
	if (p.value > maximum) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Parameter %1 (=%2) should be <= %3.")
								  .arg(keyword).arg(p.value).arg(maximum), ZEK::MessageType::Warning, location, 3);
		return false;
	}
	// a NaN value passes neither bound
	if (!(p.value >= minimum && p.value <= maximum)) {
		// Both comparisons above are false for NaN, so such a value gets this far. It is reported
		// with the wording of the lower bound.
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Parameter %1 (=%2) should be >= %3.")
								  .arg(keyword).arg(p.value).arg(minimum), ZEK::MessageType::Warning, location, 3);
		return false;
	}
	return true;
}

} // namespace


// Shares its starting state with clear(), so a new object and one emptied for another file do not
// differ.
Material::Material() {
	clear();
}


Material::~Material() = default;


// read() calls this first, so that parameters missing in the new file do not keep values of the
// previous one. A member added to the class needs its reset here as well.
void Material::clear() {
	m_filename.clear();
	// The value 3 lies outside the range 0 to 2 that names directions: prepareCalculation() then
	// prepares direction 0 alone, and computeParametrizationFlags() examines no direction.
	m_anisotropy = 3;
	m_ID = 0;
	m_identification.clear();
	for (ZEK::Parameter & p : m_paraStorage)
		p.clear();
	for (ZEK::Parameter & p : m_paraTransport)
		p.clear();
	for (ZEK::Parameter & p : m_paraMechanical)
		p.clear();
	m_thermalStorage.clear();
	m_moistureStorage.clear();
	for (int d = 0; d < 3; ++d) {
		m_moistureTransport[d].clear();
		m_thermalTransport[d].clear();
		m_airTransport[d].clear();
	}
	m_measuredData[0].clear();
	m_measuredData[1].clear();
	m_vaporContactResistance.clear();
	m_majorVersion = 0;
	m_minorVersion = 0;
	// -1 stands for "not computed yet". It has all bits set, so it must be told apart from a real
	// result before single flags are tested.
	m_parametrizationFlags = -1;
}


// The index is a Material::ParaStorage value and picks both the parameter and its keyword; it has
// to be within that enum. The bounds are compared with the stored value and therefore have to be
// in the base unit.
bool checkStorageParameter(const Material & m, int index, const std::string & group,
						   const std::string & location, double minimum, double maximum)
{
	return checkParameter(m.m_paraStorage[index], KeywordList::Keyword("Material::ParaStorage", index),
						  group, location, minimum, maximum);
}


bool checkTransportParameter(const Material & m, int index, const std::string & group,
							 const std::string & location, double minimum, double maximum)
{
	return checkParameter(m.m_paraTransport[index], KeywordList::Keyword("Material::ParaTransport", index),
						  group, location, minimum, maximum);
}


// Returns the reason why a parameter cannot be used, or an empty string when it can; nothing is
// thrown or posted. The minimum is in the base unit. With a minimum of 0.1, a value of 0 "must be
// greater than 0", 0.05 "is too small" and 0.1 is accepted.
std::string requiredParameterProblem(const ZEK::Parameter & p, const std::string & keyword,
									 const std::string & purpose, double minimum)
{
	if (p.name.empty())
		return ZEK::MessageFormatter("%1 is necessary for %2.").arg(keyword).arg(purpose).str();
	const std::string given = p.valueText(6) + " " + p.IO_unit.name();
	// Has to precede the comparisons, since NaN would pass both of them and be taken as usable.
	if (!std::isfinite(p.value))
		return ZEK::MessageFormatter("%1 is not a finite number: a value greater than 0 is necessary for %2.")
				.arg(keyword).arg(purpose).str();
	if (p.value <= 0)
		return ZEK::MessageFormatter("%1 (%2) must be greater than 0 for %3.").arg(keyword).arg(given).arg(purpose).str();
	if (p.value < minimum)
		return ZEK::MessageFormatter("%1 (%2) is too small for %3: it must be at least %4 %5.").arg(keyword)
				.arg(given).arg(purpose).arg(minimum).arg(ZEK::Unit(p.IO_unit.baseId()).name()).str();
	return std::string();
}


std::string switchParameterProblem(const ZEK::Parameter & p, const std::string & keyword,
								   const std::string & purpose, double minimum, double maximum)
{
	if (p.name.empty() || p.value == 0 || (p.value >= minimum && p.value <= maximum))
		return std::string();
	// Infinity is above the maximum too, but is left to the call below, which reports it as not
	// finite.
	if (p.value > maximum && std::isfinite(p.value))
		return ZEK::MessageFormatter("%1 (%2 %3) is too large for %4: it must be at most %5 %6.").arg(keyword)
				.arg(p.valueText(6)).arg(p.IO_unit.name()).arg(purpose).arg(maximum)
				.arg(ZEK::Unit(p.IO_unit.baseId()).name()).str();
	// Reached by values below the minimum and by those that are not finite. The missing case was
	// settled above, so the message about a necessary parameter does not arise here.
	return requiredParameterProblem(p, keyword, purpose, minimum);
}

// ---- reading -----------------------------------------------------------------------------------

void Material::read(const ZEK::Path & filename) {
	const char * const FUNC_ID = "[Material::read]";
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Reading material file '%1'.\n").arg(filename.filename()),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::MessageIndentor indent;

	// Done before the file is opened, so a failed read leaves no data of an earlier material. If
	// parsing fails later, the object may be partly filled and should not be used.
	clear();

	// only a regular file is read: opening a pipe or a device would wait for a writer
	std::error_code ec;
	// A file that does not exist passes this test on purpose and gets the plain "Cannot open file"
	// message below. The error code overload keeps the status query from throwing a filesystem
	// exception.
	if (std::filesystem::exists(std::filesystem::status(filename.str(), ec))
		&& !std::filesystem::is_regular_file(std::filesystem::status(filename.str(), ec)))
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot open file: '%1' (it is not a regular file)").arg(filename),
							 FUNC_ID);
	ZEK::FileReader reader(filename, 4096);
	if (!reader.valid())
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot open file: '%1'").arg(filename), FUNC_ID);

	m_filename = filename;
	// The ID comes from the file name, not from the content. An ID of 0 causes a warning unless
	// the extension is "mat"; reading goes on in either case.
	m_ID = filename.trailingNumber();
	if (m_ID == 0 && filename.extension() != "mat")
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Invalid format for material file, '<name>_xxx.m6' expected, "
			"with xxx as ID number. Filename was '%1'.").arg(filename), ZEK::MessageType::Warning, FUNC_ID, 2);

	try {
		// Layout of the header: bytes 0 to 3 hold the format tag, 4 to 7 the second tag, 9 to 11
		// the major and 13 to 15 the minor version. Files of the old format have no such header,
		// and their first bytes are already content.
		const std::vector<char> header = reader.firstBytes(16);
		const std::string tag(header.data(), 4);
		bool preV6 = true;
		unsigned int skipBytes = 0;
		if (tag == "K6MB") {
			// the binary form has no reader
			throw ZEK::Exception(ZEK::MessageFormatter("Cannot open file: '%1'").arg(filename), FUNC_ID);
		}
		else if (tag == "K6MA") {
			if (std::string(header.data() + 4, 4) != "PQX!")
				throw ZEK::Exception("Wrong second magic number in V6 - ASCII material file!", FUNC_ID);
			// Three decimal digits make up the number: "006" gives 0*100 + 0*10 + 6 = 6, and "012"
			// gives 12. Bytes 8 and 12 are passed over.
			m_majorVersion = (header[9] - '0')*100 + (header[10] - '0')*10 + (header[11] - '0');
			m_minorVersion = (header[13] - '0')*100 + (header[14] - '0')*10 + (header[15] - '0');
			preV6 = false;
			skipBytes = 16;
		}
		else {
			// Without a known tag the file counts as version 5.6, and preV6 stays true, which
			// selects the old section names and the header clean-up below.
			m_majorVersion = 5;
			m_minorVersion = 6;
		}

		try {
			// Skipping 16 bytes keeps the header out of the lines. For the old format nothing is
			// skipped, or the start of its content would be lost.
			reader.readFirst(0, skipBytes);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error opening material file (again) in ASCII mode.", FUNC_ID);
		}
		// A reference, so the clean-up below works on the reader's own lines without a copy; the
		// reader has to live as long as they are used.
		std::vector<std::string> & lines = reader.m_lines;

		if (preV6) {
			// skip leading comment and blank lines and an opening "[MATERIAL]" line
			std::size_t first = 0;
			// Stops at the first line with content. For "; note", an empty line, "[MATERIAL]" and
			// a section line, first becomes 2, then 3 after the test below, and three lines are
			// removed. If the loop runs to the end, the file holds nothing but comments and
			// blanks.
			for (; first < lines.size(); ++first) {
				const std::string line = ZEK::trimmed(lines[first], ZEK::BLANKS);
				if (!line.empty() && line[0] != ';')
					break;
			}
			if (first == lines.size())
				throw ZEK::Exception("Bad header in material file.", FUNC_ID);
			if (lines[first].find("[MATERIAL]") != std::string::npos)
				++first;
			lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
		}

		readASCII(lines, preV6);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading material from file '%1'.").arg(filename), FUNC_ID);
	}
}


void Material::readASCII(const std::vector<std::string> & lines, bool preV6) {
	const char * const FUNC_ID = "[Material::readASCII]";
	const char * const sectionEnum = preV6 ? "Material::SectionsPreV6" : "Material::Sections";
	std::vector<std::string> sectionNames;
	// The names are collected in enum order, and MaxIndex is included, so that the sections can be
	// addressed with the enum values of the chosen format.
	for (int i = 0; i <= KeywordList::MaxIndex(sectionEnum); ++i)
		sectionNames.push_back(KeywordList::Keyword(sectionEnum, i));

	try {
		std::vector<std::vector<std::string> > sections;
		ZEK::explode_sections(lines, sectionNames, sections, ";#");

		if (preV6) {
			// Moves the old sections to the places of the current layout, so the steps after this
			// branch need not know the format. Sections without an old counterpart, such as the
			// transport base parameters, stay empty and are passed over in the loop below.
			std::vector<std::vector<std::string> > converted(NUM_Sections);
			converted[MS_IDENTIFICATION]		= sections[MSPreV6_IDENTIFICATION];
			// The two old sections are not merged: as soon as the general one has a line, the
			// parameter section is ignored.
			converted[MS_STORAGE_BASE_PARAMETERS] = sections[MSPreV6_GENERAL].empty() ?
						sections[MSPreV6_PARAMETER] : sections[MSPreV6_GENERAL];
			converted[MS_MOISTURE_STORAGE]		= sections[MSPreV6_MRC];
			converted[MS_MOISTURE_TRANSPORT]	= sections[MSPreV6_MOISTTRANS];
			converted[MS_HEAT_TRANSPORT]		= sections[MSPreV6_HEATTRANS];
			converted[MS_AIR_TRANSPORT]			= sections[MSPreV6_AIRTRANS];
			converted[MS_THERMAL_STORAGE]		= sections[MSPreV6_PCMMATERIAL];
			sections.swap(converted);
			// Must follow the swap, because the callee expects the current layout, with the
			// identification in front.
			readASCIIPreV6Parameters(sections);
		}
		else {
			m_identification.read(sections);
		}

		for (int s : { MS_TRANSPORT_BASE_PARAMETERS, MS_STORAGE_BASE_PARAMETERS, MS_MECHANICAL_BASE_PARAMETERS })
			for (const std::string & line : sections[static_cast<std::size_t>(s)])
				readASCIIParameterFromLine(line);

		// the effective saturation is a part of the pore volume
		const ZEK::Parameter & por = m_paraStorage[MP_THETA_POR];
		const ZEK::Parameter & eff = m_paraStorage[MP_THETA_EFF];
		if (!por.name.empty() && !eff.name.empty() && eff.value > por.value)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid value %1 %2 of parameter 'THETA_EFF': larger than the "
													   "pore volume THETA_POR %3 %4.").arg(eff.valueText(6))
								 .arg(eff.IO_unit.name()).arg(por.valueText(6)).arg(por.IO_unit.name()), FUNC_ID);

		readFunctionGroups(sections, FUNC_ID);
		// measured data are kept by the editor's database only
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading material file '%1'.").arg(m_filename), FUNC_ID);
	}
}


void Material::readASCIIParameterFromLine(const std::string & line) {
	const char * const FUNC_ID = "[Material::readASCIIParameterFromLine]";
	try {
		std::string keyword, value;
		if (!ZEK::splitKeyValue(line, keyword, value))
			throw ZEK::Exception(ZEK::MessageFormatter("Expected keyword, got '%1'!").arg(line), FUNC_ID);
		if (value.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Missing value to parameter %1.").arg(keyword), FUNC_ID);

		// NAME and FLAGS belong to the identification and carry text, so they leave before the
		// parameter lists are searched and no unit or range check applies to them.
		if (keyword == "NAME") {
			m_identification.m_name.setString(value, "en");
			return;
		}
		if (keyword == "FLAGS") {
			m_identification.setFlagsPreV6(value);
			return;
		}

		// Ties together a keyword list, the array it fills and the quantity table. One index is
		// used for all three, so they must keep the same order.
		struct ParaGroup {
			const char *		enumType;
			ZEK::Parameter *	para;
			const Quantity *	quantities;
		};
		const ParaGroup groups[3] = {
			{ "Material::ParaTransport", m_paraTransport, TRANSPORT_QUANTITIES },
			{ "Material::ParaStorage", m_paraStorage, STORAGE_QUANTITIES },
			{ "Material::ParaMechanical", m_paraMechanical, MECHANICAL_QUANTITIES }
		};
		// The groups are searched regardless of the section the line came from. This is what lets
		// the single parameter section of an old file fill the transport and mechanical arrays
		// too. The first group that knows the keyword takes the line.
		for (const ParaGroup & g : groups) {
			if (!KeywordList::KeywordExists(g.enumType, keyword))
				continue;
			bool deprecated = false;
			// A deprecated keyword still yields its index. The parameter is then stored under the
			// current keyword, and the old one appears just in messages.
			const unsigned int index = KeywordList::Enumeration(g.enumType, keyword, &deprecated);
			const std::string currentKeyword = KeywordList::Keyword(g.enumType, static_cast<int>(index));
			if (deprecated)
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Keyword '%1' is deprecated (new -> '%2').")
					.arg(keyword).arg(currentKeyword), ZEK::MessageType::Warning, FUNC_ID, 2);
			// Parsed into a local parameter first, so that a line rejected by the format, unit or
			// range check leaves the array entry as it was.
			std::string errmsg;
			ZEK::Parameter read;
			if (!read.set(currentKeyword, value, &errmsg)) {
				// the reader's own reason when it has one in the user's words (a decimal comma)
				const std::string reason = errmsg.find("decimal point") != std::string::npos ? ": " + errmsg
																							  : std::string(".");
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid format of argument '%2' to keyword '%1'%3")
									 .arg(keyword).arg(value).arg(reason), FUNC_ID);
			}
			// a unit of another quantity would be converted silently ("1700 mm" taken as 1.7 kg/m3)
			checkQuantity(g.quantities[index], read, keyword);
			// Meaningful only after the unit check, since the bounds are in the base unit of the
			// expected quantity.
			checkMagnitude(g.quantities[index], read, keyword);
			// A keyword that occurs twice overwrites the earlier value, so the last line counts.
			g.para[index] = read;
			return;
		}
		// An unknown keyword costs a warning and not the whole file, in contrast to a malformed
		// line or a bad value, which throw.
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Invalid or deprecated keyword '%1'.").arg(keyword),
								  ZEK::MessageType::Warning, FUNC_ID, 3);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading material base parameter section!", FUNC_ID);
	}
}


void Material::readASCIIPreV6Parameters(const std::vector<std::vector<std::string> > & sections) {
	if (!sections.empty()) {
		try {
			// Takes the first section as the identification, which holds as long as
			// MS_IDENTIFICATION is the first value of the section enum.
			for (const std::string & line : sections.front())
				m_identification.readLinePreV6(line);
		}
		catch (ZEK::Exception & ex) {
			std::string allLines;
			for (const std::string & line : sections.front())
				allLines += line;
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading basic parameters from string:\n-----\n%1\n-----\n")
								 .arg(allLines), "[Material::readASCIIPreV6Parameters]");
		}
	}
	// Set after the lines are read, because the default hatching depends on the category that they
	// may have changed.
	m_identification.m_hatching = m_identification.m_category.defaultHatchingType();
}


// ---- preparation -------------------------------------------------------------------------------

void Material::prepareCalculation(bool moistureBalance) {
	const char * const FUNC_ID = "[Material::prepareCalculation]";
	const std::string name = m_identification.m_name.string("en", false);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Preparing material '%1' ID: %2 for calculation.\n")
							  .arg(name).arg(m_ID), ZEK::MessageType::Progress, FUNC_ID, 2);
	ZEK::MessageIndentor indent;

	// Reset before anything can throw, so that a failed preparation does not leave flags from an
	// earlier one.
	m_parametrizationFlags = -1;
	// Storage has to be ready before the rest: THETA_80 below is taken from the moisture storage
	// function, and the moisture transport groups receive the same object.
	m_thermalStorage.prepareCalculation(*this);
	m_moistureStorage.prepareCalculation(*this, moistureBalance);

	// The moisture storage of an air material is never prepared, so its THETA_80 is derived
	// whether or not the storage group holds a function.
	const bool air = m_identification.hasFlag(MaterialIdentification::AIR);
	// A THETA_80 given in the file takes precedence and is not recalculated. Without a storage
	// function, and unless the material is air, it stays missing.
	if (m_paraStorage[MP_THETA_80].name.empty() && (air || m_moistureStorage.m_functionType != MoistureStorage::NONE)) {
		double theta80;
		// For air the quotient is 1869.69 / (461.89 * 293.15) = about 0.0138 kg/m3 of vapour,
		// which divided by 1000 gives about 1.38e-5 m3/m3.
		if (air) {
			// vapour density at 1869.69 Pa (80 % RH at 20 C) over the density of water
			theta80 = 1869.692449511245 / (461.89 * 293.15) / 1000;
		}
		else {
			// Kelvin equation for 80 % relative humidity at 293.15 K: with the natural logarithm,
			// -0.2231 * 1000 * 461.89 * 293.15 is about -3.02e7 Pa. The storage function turns
			// this liquid pressure into a water content.
			const double pl80 = ZEK::f_log(0.8) * 1000 * 461.89 * 293.15;
			theta80 = m_moistureStorage.Thetal_pl(pl80, 293.15);
		}
		m_paraStorage[MP_THETA_80].set(KeywordList::Keyword("Material::ParaStorage", MP_THETA_80), theta80,
									   ZEK::Unit("m3/m3"));
	}

	try {
		// Direction 0 is prepared for every material. An anisotropy of 1 adds direction 1, a value
		// of 2 adds directions 1 and 2, and other values add nothing. Without a moisture balance
		// the moisture transport groups are left unprepared.
		m_thermalTransport[0].prepareCalculation(*this, 0);
		m_airTransport[0].prepareCalculation(*this, 0);
		if (moistureBalance)
			m_moistureTransport[0].prepareCalculation(*this, 0, m_moistureStorage);
		if (m_anisotropy == 1) {
			m_thermalTransport[1].prepareCalculation(*this, 1);
			m_airTransport[1].prepareCalculation(*this, 1);
			if (moistureBalance)
				m_moistureTransport[1].prepareCalculation(*this, 1, m_moistureStorage);
		}
		else if (m_anisotropy == 2) {
			m_thermalTransport[1].prepareCalculation(*this, 1);
			m_thermalTransport[2].prepareCalculation(*this, 2);
			m_airTransport[1].prepareCalculation(*this, 1);
			m_airTransport[2].prepareCalculation(*this, 2);
			if (moistureBalance) {
				m_moistureTransport[1].prepareCalculation(*this, 1, m_moistureStorage);
				m_moistureTransport[2].prepareCalculation(*this, 2, m_moistureStorage);
			}
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error initializing material '%1'.").arg(name), FUNC_ID);
	}

	// Comes last because it reads the model types of the transport groups, which should be in
	// their prepared state by then.
	m_parametrizationFlags = computeParametrizationFlags();
}


// Starts a flag as set and clears it when one of the examined directions has no model. With
// anisotropy 1, a conductivity model in direction 0 but none in direction 1 clears
// PF_HEAT_CONDUCTION.
int Material::computeParametrizationFlags() const {
	int directions = 0;
	// Anisotropy 0, 1 and 2 mean one, two and three directions. For other values the loops below
	// do not run, and the flags depend on the material's identification and storage alone.
	if (m_anisotropy >= 0 && m_anisotropy <= 2)
		directions = m_anisotropy + 1;

	int flags = PF_HEAT_CONDUCTION;
	for (int d = 0; d < directions; ++d)
		if (m_thermalTransport[d].m_modelType == ThermalTransport::MT_NONE)
			flags &= ~PF_HEAT_CONDUCTION;

	// An air-tight material does not get the flag even if it has an air transport model; the
	// water-tight and vapour-tight cases below work alike.
	if (!m_identification.hasFlag(MaterialIdentification::AIR_TIGHT)) {
		flags |= PF_AIR_TRANSPORT;
		for (int d = 0; d < directions; ++d)
			if (m_airTransport[d].m_modelType == AirTransport::MT_NONE)
				flags &= ~PF_AIR_TRANSPORT;
	}

	const bool air = m_identification.hasFlag(MaterialIdentification::AIR);
	// Without a moisture storage function neither liquid nor vapour transport is reported. Air is
	// exempt, since its moisture storage is not prepared and says nothing about vapour diffusion.
	if (m_moistureStorage.m_functionType == MoistureStorage::NONE && !air)
		return flags;

	// Air is left out here but not in the vapour test below, so it can carry vapour diffusion but
	// no liquid transport.
	if (!air && !m_identification.hasFlag(MaterialIdentification::WATER_TIGHT)) {
		flags |= PF_LIQUID_TRANSPORT;
		for (int d = 0; d < directions; ++d)
			if (m_moistureTransport[d].m_liquidModel == MoistureTransport::LiquidModel::NONE)
				flags &= ~PF_LIQUID_TRANSPORT;
	}
	if (!m_identification.hasFlag(MaterialIdentification::VAPOR_TIGHT)) {
		flags |= PF_VAPOR_DIFFUSION;
		for (int d = 0; d < directions; ++d)
			if (m_moistureTransport[d].m_vaporModel == MoistureTransport::VaporModel::NONE)
				flags &= ~PF_VAPOR_DIFFUSION;
	}
	return flags;
}

} // namespace PORA
