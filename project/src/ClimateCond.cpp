/*
 * Holds one climate quantity over time, as a constant, a single or double sine wave or a table,
 * and gives its value for a point in simulation time. The definition comes in through readXML, and
 * a tabulated condition also needs setData, which keeps the raw table in base units.
 * prepareCalculation must follow: it checks the parameters for the chosen kind and derives what
 * calcCurrentValue reads, namely the angular frequencies, the shifted and clipped table or the
 * fixed current value. Validation methods report a problem as text, with an empty text meaning the
 * value is acceptable, and their callers decide whether to throw. writeCCDFile exports the raw
 * table, not the prepared one.
 */
#include <KORVINA/ClimateCond.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <locale>

#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/Parameter.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Time.h>
#include <ZEK/UnitList.h>
#include <ZEK/UnitVector.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/FileNameCheck.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>

#include "SectionReading.h"

#include <WTX/ClimateDataLoader.h>

#include "XmlTextHelpers.h"

namespace KORVINA {

// 365 days of 86400 s, so leap days are not counted in cyclic folding or in the offset between
// years.
const double ClimateCond::SECONDS_PER_YEAR = 31536000.0;
// A fraction, not percent: readings above 1 and up to 1.03 count as saturation in
// measuredValueProblem.
const double ClimateCond::MEASURED_RH_TOLERANCE = 0.03;

namespace {

const double PI = 3.14159265358979323846;

/*! The keyword of a quantity, or the empty text for an undefined one. */
std::string quantityKeyword(ClimateCond::condition_t q) {
	if (q < 0 || q >= ClimateCond::NUM_CT)
		return std::string();
	return KeywordList::Keyword("ClimateCond::condition_t", q);
}

} // namespace


// Both flags start switched on, and readXML replaces only the flags that are named. A definition
// without flags is therefore cyclic and interpolated.
ClimateCond::ClimateCond() {
	m_flag[CF_UseInterpolation].set(KeywordList::Keyword("ClimateCond::flag_t", CF_UseInterpolation), true);
	m_flag[CF_Cyclic].set(KeywordList::Keyword("ClimateCond::flag_t", CF_Cyclic), true);
}


ClimateCond::ClimateCond(condition_t q) :
	m_type(q),
	m_name(locationDataName(q)),
	m_kind(CK_WTX)
{
	// A quantity without location data has no name here, so its kind becomes NUM_CK, which
	// prepareCalculation rejects in its default branch.
	if (m_name.empty())
		m_kind = NUM_CK;
}


// Only the listed quantities get a name, made of the location prefix and the keyword. The empty
// text for the others is what the constructor tests to decide whether the kind can be CK_WTX.
std::string ClimateCond::locationDataName(condition_t q) {
	switch (q) {
		case CT_Temperature :
		case CT_RelativeHumidity :
		case CT_GasPressure :
		case CT_RainFluxHorizontal :
		case CT_WindDirection :
		case CT_WindVelocity :
		case CT_SWRadiationDirect :
		case CT_SWRadiationDiffuse :
		case CT_LWRadiationSkyEmission :
			return std::string("[current location]::") + KeywordList::Keyword("ClimateCond::condition_t", q);
		default :
			return std::string();
	}
}


// Reads the attributes first and the child elements afterwards. Parameters and flags that do not
// occur in the element keep the values they had.
void ClimateCond::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[ClimateCond::readXML]";

	const char * attrib = element->Attribute("name");
	if (attrib == nullptr)
		throw ZEK::Exception("Expected 'name' attribute in ClimateCondition.", FUNC_ID);
	m_name = attrib;
	// tabulated climate data may be written to a file named after the condition
	checkSafeFileName(m_name, "climate condition", FUNC_ID);

	attrib = element->Attribute("type");
	if (attrib == nullptr)
		throw ZEK::Exception("Expected 'type' attribute in ClimateCondition.", FUNC_ID);
	// The type has to be known before the children are read, because the unit check on parameters
	// looks up the unit that belongs to m_type.
	m_type = static_cast<condition_t>(SectionReading::keyword(attrib, "type", "ClimateCond::condition_t"));

	attrib = element->Attribute("kind");
	if (attrib == nullptr)
		throw ZEK::Exception("Expected 'kind' attribute in ClimateCondition.", FUNC_ID);
	m_kind = static_cast<kind_t>(SectionReading::keyword(attrib, "kind", "ClimateCond::kind_t"));

	SectionReading::refuseRepeated(element, nullptr, { "Filename" });
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string & cName = c->ValueStr();
		try {
			if (cName == "ZEK:Parameter") {
				std::string name, unit;
				double value = 0;
				ZEK::readParameterElement(c, name, unit, value);
				int idx = SectionReading::keywordName(name, "ClimateCond::para_t");
				SectionReading::checkParameterUnit("ClimateCond::para_t", idx, name, unit, value);
				// periods and shifts are times, every other value one of the condition's quantity
				const bool time = idx == CP_OscPeriod1 || idx == CP_OscPeriod2 || idx == CP_PhaseShift1
						|| idx == CP_PhaseShift2;
				SectionReading::checkUnitOfQuantity(name, unit, time ? "s"
													: KeywordList::Unit("ClimateCond::condition_t", m_type));
				// amplitudes and shifts are differences: one in C is the same number in K (no 273.15 added)
				const bool difference = idx == CP_Amplitude1 || idx == CP_Amplitude2 || idx == CP_ShiftValue;
				// With a mean of 20 C and an amplitude of 5 C, the stored values are 293.15 K and
				// 5 K, so the wave runs from 288.15 K to 298.15 K. Storing the amplitude as C
				// would make it 278.15 K.
				if (difference && unit == "C")
					m_para[idx].set(name, value, ZEK::Unit("K"));
				else
					m_para[idx].set(name, value, ZEK::Unit(unit));
			}
			else if (cName == "ZEK:Flag") {
				std::string name, text;
				readFlagElement(c, name, text);
				int idx = SectionReading::keywordName(name, "ClimateCond::flag_t");
				m_flag[idx].set(name, text);
			}
			else if (cName == "Filename") {
				// GetText returns null for an element without text, and the path must not be built
				// from a null pointer. An empty tag gives an empty path.
				const char * text = c->GetText();
				m_filename = ZEK::Path(text != nullptr ? text : "");
			}
			else if (cName == "Species") {
				const char * text = c->GetText();
				m_species = text != nullptr ? text : "";
			}
			else {
				// Thrown inside the try block, so the handler below still adds the name of the
				// element to this message.
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown XML tag with name '%1' in ClimateCondition element.")
									 .arg(cName), FUNC_ID);
			}
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading element '%1' in ClimateCondition element.")
								 .arg(cName), FUNC_ID);
		}
		catch (std::exception & ex) {
			// the text has no closing quote after the element name
			throw ZEK::Exception(ZEK::MessageFormatter("%1\nError reading element '%2 in ClimateCondition element.")
								 .arg(ex.what()).arg(cName), FUNC_ID);
		}
	}
}


// Checks the table and stores it in base units. The prepared table is not touched here, so
// prepareCalculation has to run again before calcCurrentValue sees new data. A negative start year
// is accepted at this point, but prepareCalculation refuses it for non-cyclic use.
void ClimateCond::setData(int dataStartYear, const std::vector<double> & timePoints, const std::vector<double> & values,
						  const std::string & quantityKeyword_, const ZEK::Unit & unit)
{
	const char * const FUNC_ID = "[ClimateCond::setData]";
	m_dataStartYear = dataStartYear;

	const std::string ownKeyword = quantityKeyword(m_type);
	// A different quantity only gives a warning, and the data are still taken over.
	if (quantityKeyword_ != ownKeyword) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Quantity of climate data file '%1' does not match requested "
														"quantity '%2' of climate condition definition.")
								  .arg(quantityKeyword_).arg(ownKeyword), ZEK::MessageType::Warning, FUNC_ID, 1);
	}

	// Two points are the least that span an interval, and the check also guarantees that front()
	// and back() below have an element to return.
	if (timePoints.size() < 2)
		throw ZEK::Exception("Missing data in climate data file.", FUNC_ID);
	if (values.size() != timePoints.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Number of values (%1) does not match number of time points (%2) "
												   "in climate data file.").arg(values.size()).arg(timePoints.size()), FUNC_ID);

	std::vector<double> x = timePoints;
	ZEK::UnitVector y;
	y.m_unit = unit;
	y.m_data = values;

	if (flagOn(CF_Cyclic)) {
		if (x.back() > SECONDS_PER_YEAR)
			throw ZEK::Exception(ZEK::MessageFormatter("Last time point (=%1 s) in climate data file is larger than "
													   "365 days (= 1 year), which is the maximum allowed time point for "
													   "cyclic climate data usage.").arg(x.back()), FUNC_ID);
		// For hourly data stamped 3600, 7200, ... 31536000, the last value moves to time 0. The
		// table then runs from 0 to 31532400 with the same number of points. If a point at 0
		// existed already, the move would create two points at the same time, hence the exception.
		if (x.back() == SECONDS_PER_YEAR) {
			if (x.front() == 0)
				throw ZEK::Exception("Climate data file contains time point 0 and 365 d at the same time which is not "
									 "allowed in cyclic climate data usage.", FUNC_ID);
			// the end of the year is the start of the next cycle
			double lastValue = y.m_data.back();
			// Times and values are shifted in step so that index i still pairs them. The last
			// value was copied beforehand because pop_back removes it.
			x.pop_back();
			y.m_data.pop_back();
			x.insert(x.begin(), 0.0);
			y.m_data.insert(y.m_data.begin(), lastValue);
		}
	}

	// Parameter values are held in base units too, so prepareCalculation can add the shift and
	// compare with the clipping limits without further conversion.
	y.convert(ZEK::Unit(unit.baseId()));

	try {
		m_data.setValues(x, y.m_data);
		std::string errmsg;
		// A table that fails validation is turned into an exception here, so it takes the same
		// path as an error from setValues and gets the same outer message.
		if (!m_data.validateAndComputeSlopes(errmsg))
			throw ZEK::Exception(errmsg, FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error creating linear spline for climate data interpolation.", FUNC_ID);
	}
}


// Selects the range that physicalRangeProblem applies. Quantities that end in the default branch,
// such as wind direction, have no range of their own and are only tested for being finite.
PhysicalRange::Quantity ClimateCond::physicalRangeQuantity() const {
	switch (m_type) {
		case CT_Temperature :
		case CT_SkyTemperature :				return PhysicalRange::Temperature;
		case CT_RelativeHumidity :				return PhysicalRange::RelativeHumidity;
		case CT_CloudCoverage :					return PhysicalRange::CloudCover;
		case CT_VaporPressure :					return PhysicalRange::VaporPressure;
		case CT_GasPressure :					return PhysicalRange::GasPressure;
		case CT_WindVelocity :					return PhysicalRange::WindVelocity;
		case CT_RainFluxNormal :
		case CT_RainFluxHorizontal :			return PhysicalRange::RainFlux;
		case CT_SWRadiationImposed :
		case CT_SWRadiationDirect :
		case CT_SWRadiationDiffuse :			return PhysicalRange::ShortWaveRadiation;
		case CT_LWRadiationSkyEmission :
		case CT_LWRadiationGroundEmission :		return PhysicalRange::LongWaveRadiation;
		case CT_HeatTransferCoefficient :		return PhysicalRange::HeatTransferCoefficient;
		case CT_MassFlowRate :					return PhysicalRange::MassFlow;
		default :								return PhysicalRange::NUM_Quantity;
	}
}


// Expects the value in the base unit and returns an empty text if it is acceptable, otherwise the
// text that callers append to their own message.
std::string ClimateCond::physicalRangeProblem(double baseValue) const {
	const PhysicalRange::Quantity q = physicalRangeQuantity();
	// fluxes, sources and the like may take either sign; a value is still a number
	if (q == PhysicalRange::NUM_Quantity)
		return std::isfinite(baseValue) ? std::string() : std::string("not a finite number.");
	return PhysicalRange::problem(q, baseValue);
}


// Formats a base value for messages in the unit the user knows: a temperature of 293.15 K is shown
// as 20 C if parameter p was entered in C. If p is not set, the unit of the quantity is used.
std::string ClimateCond::valueText(double baseValue, para_t p) const {
	// the unit the parameter is entered in, else the quantity's own
	const ZEK::Unit quantityUnit(KeywordList::Unit("ClimateCond::condition_t", m_type));
	// Comparing the base units keeps out a parameter of another dimension, for example a period in
	// seconds, whose unit could not express the quantity.
	const ZEK::Unit unit = !m_para[p].name.empty() && m_para[p].IO_unit.baseId() == quantityUnit.baseId()
			? m_para[p].IO_unit : quantityUnit;
	// Infinity and NaN skip the unit conversion and are printed as they are, followed by the unit
	// name.
	if (!std::isfinite(baseValue))
		return ZEK::roundTripText(baseValue) + " " + unit.name();
	return ZEK::valueTextInUnit(baseValue, unit, 6) + " " + unit.name();
}


std::string ClimateCond::clippingProblem() const {
	if (!paraSet(CP_MinClippingValue) || !paraSet(CP_MaxClippingValue))
		return std::string();
	const double lower = m_para[CP_MinClippingValue].value;
	const double upper = m_para[CP_MaxClippingValue].value;
	// Equal limits are allowed and pin the condition to that one value.
	if (!(lower > upper))
		return std::string();
	return ZEK::MessageFormatter("The lower clipping value (MinClippingValue) %1 is above the upper clipping value "
								 "(MaxClippingValue) %2.")
		.arg(valueText(lower, CP_MinClippingValue)).arg(valueText(upper, CP_MaxClippingValue)).str();
}


// Needs a positive amplitude, which prepareCalculation verifies first, and expects the sum of both
// amplitudes for a double sine. Clipping is included because calcCurrentValue limits the wave as
// well: mean 0.8 and amplitude 0.3 span 0.5 to 1.1, but with an upper limit of 1 only 0.5 to 1 is
// checked.
void ClimateCond::checkGeneratedExtremes(double amplitude, const char * funcId) const {
	// the extremes the wave reaches, after the clipping
	double lowest = m_para[CP_MeanValue].value - amplitude;
	double highest = m_para[CP_MeanValue].value + amplitude;
	// Both extremes are limited, since the whole wave can lie beyond one limit. With mean 10,
	// amplitude 2 and an upper limit of 5, the extremes 8 and 12 both become 5.
	if (paraSet(CP_MaxClippingValue)) {
		lowest = std::min(lowest, m_para[CP_MaxClippingValue].value);
		highest = std::min(highest, m_para[CP_MaxClippingValue].value);
	}
	if (paraSet(CP_MinClippingValue)) {
		lowest = std::max(lowest, m_para[CP_MinClippingValue].value);
		highest = std::max(highest, m_para[CP_MinClippingValue].value);
	}
	for (double extreme : { lowest, highest }) {
		const std::string problem = physicalRangeProblem(extreme);
		if (!problem.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Climate condition '%1' reaches the value %2: %3")
								 .arg(m_name).arg(valueText(extreme, CP_MeanValue)).arg(problem), funcId);
	}
}


// May change its argument: a relative humidity of 1.02 becomes 1, while 1.04 is passed on
// unchanged to the range check. Callers keep a copy of the value and compare it afterwards to find
// out whether it was corrected.
std::string ClimateCond::measuredValueProblem(double & baseValue) const {
	// humidity sensors read a little above saturation within their accuracy
	if (m_type == CT_RelativeHumidity && baseValue > 1 && baseValue <= 1 + MEASURED_RH_TOLERANCE)
		baseValue = 1;
	return physicalRangeProblem(baseValue);
}


// Judges one reading in the unit of the loader. It is converted with factor and offset to the base
// unit and checked through a temporary condition of the matching type. A humidity of 102 becomes
// 1.02, is set to 1 and is returned to the caller as 100.
std::string ClimateCond::locationValueProblem(unsigned int component, double & value) {
	typedef WTX::ClimateDataLoader L;
	condition_t type = NUM_CT;
	double factor = 1;
	double offset = 0;
	switch (component) {
		case L::Temperature :					type = CT_Temperature; offset = 273.15; break;
		case L::RelativeHumidity :				type = CT_RelativeHumidity; factor = 0.01; break;
		case L::DirectRadiationNormal :			type = CT_SWRadiationDirect; break;
		case L::DiffuseRadiationHorizontal :	type = CT_SWRadiationDiffuse; break;
		case L::WindDirection :					type = CT_WindDirection; break;
		case L::WindVelocity :					type = CT_WindVelocity; break;
		case L::LongWaveCounterRadiation :		type = CT_LWRadiationSkyEmission; break;
		case L::AirPressure :					type = CT_GasPressure; break;
		// One millimetre of rain on one square metre weighs 1 kg, so dividing by 3600 gives
		// kg/m2s: 3.6 mm/h is 0.001 kg/m2s.
		case L::Rain :							type = CT_RainFluxHorizontal; factor = 1.0/3600; break;	// mm/h = kg/m2h
		default :
			return std::isfinite(value) ? std::string() : std::string("not a finite number.");
	}
	ClimateCond cc;
	cc.m_type = type;
	double base = value*factor + offset;
	const double read = base;
	const std::string problem = cc.measuredValueProblem(base);
	// The value is written back only if it was corrected. Converting the others there and back
	// could alter their last digits.
	if (problem.empty() && !(base == read))
		value = (base - offset)/factor;
	return problem;
}


// Checks the values in order and corrects them in place, in their own unit. On a problem, index
// names the offending entry, and corrections made before it remain in the vector. Without a
// problem, index ends up equal to the number of values.
std::string ClimateCond::tabulatedValueProblem(std::vector<double> & values, const ZEK::Unit & unit,
											   std::size_t & index) const
{
	const char * const FUNC_ID = "[ClimateCond::tabulatedValueProblem]";
	std::size_t clipped = 0;
	for (index = 0; index < values.size(); ++index) {
		double v = values[index];
		// Non-finite entries go to the check unconverted, where they are judged as they were read.
		if (std::isfinite(v))
			ZEK::UnitList::instance().convert(unit.id(), unit.baseId(), v);
		const double read = v;
		const std::string problem = measuredValueProblem(v);
		if (!problem.empty())
			return problem;
		// Only corrected entries are converted back and stored: 102 % is read as 1.02, set to 1
		// and stored as 100 %. The rest keep their exact numbers.
		if (!(v == read)) {
			ZEK::UnitList::instance().convert(unit.baseId(), unit.id(), v);
			values[index] = v;
			++clipped;
		}
	}
	// One message with the count stands for all corrections, so a long series does not flood the
	// log.
	if (clipped > 0)
		ZEK::postFormattedMessage(ZEK::MessageFormatter("%1 value(s) of climate condition '%2' lay within the measuring "
														"tolerance above 100 % and were clipped to 100 %.")
								  .arg(clipped).arg(m_name), ZEK::MessageType::Warning, FUNC_ID, 1);
	return std::string();
}


// Checks everything the chosen kind needs and computes the derived values, so that
// calcCurrentValue can use them without testing the parameters again. It may be called repeatedly,
// and must be called again after parameters or data change.
void ClimateCond::prepareCalculation() {
	const char * const FUNC_ID = "[ClimateCond::prepareCalculation]";

	auto requireSet = [&](std::initializer_list<para_t> paras) {
		for (para_t p : paras)
			if (!paraSet(p))
				throw ZEK::Exception(ZEK::MessageFormatter("Missing parameter '%1' in climate condition '%2'!")
									 .arg(KeywordList::Keyword("ClimateCond::para_t", p)).arg(m_name), FUNC_ID);
	};
	auto requirePositive = [&](para_t p) {
		// Written as a negated comparison so that NaN is rejected along with zero and negative
		// values.
		if (!(m_para[p].value > 0))
			throw ZEK::Exception(ZEK::MessageFormatter("Parameter '%1' in climate condition '%2' must not be negative or zero!")
								 .arg(KeywordList::Keyword("ClimateCond::para_t", p)).arg(m_name), FUNC_ID);
	};
	// a period below a second cannot be followed by any time step (5e-324 s ends the run at t = 0)
	auto requirePeriod = [&](para_t p) {
		if (!(m_para[p].value >= 1 && std::isfinite(m_para[p].value)))
			throw ZEK::Exception(ZEK::MessageFormatter("Parameter '%1' (%2 s) in climate condition '%3' must be a finite "
													   "period of at least 1 s!")
								 .arg(KeywordList::Keyword("ClimateCond::para_t", p))
								 .arg(ZEK::valueTextInUnit(m_para[p].value, ZEK::Unit("s"), 6)).arg(m_name), FUNC_ID);
	};

	// Checked for all kinds, because calcCurrentValue applies the limits to all of them. With
	// crossed limits the lower one would win, as it is applied last.
	const std::string clipping = clippingProblem();
	if (!clipping.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Climate condition '%1': %2").arg(m_name).arg(clipping), FUNC_ID);

	switch (m_kind) {
		case CK_Constant :
		case CK_External : {
			// Both kinds start from ConstantValue, and calcCurrentValue leaves that value alone
			// apart from clipping. The range check looks at the value as entered, before any
			// clipping.
			requireSet({CP_ConstantValue});
			const std::string problem = physicalRangeProblem(m_para[CP_ConstantValue].value);
			if (!problem.empty())
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid constant value %1 %2 of climate condition '%3': %4")
									 .arg(m_para[CP_ConstantValue].valueText(6))
									 .arg(m_para[CP_ConstantValue].IO_unit.name()).arg(m_name).arg(problem), FUNC_ID);
			m_currentValue = m_para[CP_ConstantValue].value;
		} break;

		case CK_Sinus :
			requireSet({CP_MeanValue, CP_Amplitude1, CP_OscPeriod1, CP_PhaseShift1});
			// Must precede the division below, which relies on a finite period that is not zero.
			requirePeriod(CP_OscPeriod1);
			requirePositive(CP_Amplitude1);
			// A period of one day, 86400 s, gives about 7.27e-5 rad/s.
			m_angularFrequency1 = 2 * PI / m_para[CP_OscPeriod1].value;
			checkGeneratedExtremes(m_para[CP_Amplitude1].value, FUNC_ID);
			break;

		case CK_DoubleSinus :
			requireSet({CP_MeanValue, CP_Amplitude1, CP_OscPeriod1, CP_PhaseShift1,
						CP_Amplitude2, CP_OscPeriod2, CP_PhaseShift2});
			requirePeriod(CP_OscPeriod1);
			requirePeriod(CP_OscPeriod2);
			requirePositive(CP_Amplitude1);
			requirePositive(CP_Amplitude2);
			m_angularFrequency1 = 2 * PI / m_para[CP_OscPeriod1].value;
			m_angularFrequency2 = 2 * PI / m_para[CP_OscPeriod2].value;
			// The sum of the amplitudes bounds the combined wave. It is a cautious bound, since
			// two waves with different periods or shifts need not peak together.
			checkGeneratedExtremes(m_para[CP_Amplitude1].value + m_para[CP_Amplitude2].value, FUNC_ID);
			break;

		case CK_TabulatedData : {
			if (m_data.empty())
				throw ZEK::Exception("Climate data not loaded. Call setData() before prepareCalculation()!", FUNC_ID);
			// The start year is used only to offset the time in non-cyclic mode, so a cyclic table
			// can do without one.
			if (m_dataStartYear < 0 && !flagOn(CF_Cyclic))
				throw ZEK::Exception("Missing start year for continuous (non-cyclic) calculation mode. "
									 "Call setData() with valid start year before prepareCalculation()!", FUNC_ID);
			// the prepared data are always derived from the raw data, so shift and clipping
			// are applied exactly once however often the condition is prepared
			std::string errmsg;
			m_preparedData = m_data;
			// Times outside the table take the value at its nearer end. calcCurrentValue relies on
			// this for cyclic data and for CF_ExtendData.
			m_preparedData.setExtrapolationMethod(ZEK::LinearSpline::EM_Constant);
			if (paraSet(CP_ShiftValue) || paraSet(CP_MaxClippingValue) || paraSet(CP_MinClippingValue)) {
				const double shift = paraSet(CP_ShiftValue) ? m_para[CP_ShiftValue].value : 0;
				std::vector<double> y = m_data.y();
				for (double & v : y) {
					// The shift comes first, so the limits hold for the shifted value: 300 K
					// shifted by 2 K with an upper limit of 301 K gives 301 K.
					v += shift;
					if (paraSet(CP_MaxClippingValue))
						v = std::min(v, m_para[CP_MaxClippingValue].value);
					if (paraSet(CP_MinClippingValue))
						v = std::max(v, m_para[CP_MinClippingValue].value);
				}
				try {
					m_preparedData.setValues(m_data.x(), y);
				}
				catch (ZEK::Exception & ex) {
					// Kept as text so that a failure here and a failed validation below share one
					// cleanup and one exception.
					errmsg = ex.what();
				}
			}
			if (errmsg.empty())
				m_preparedData.validateAndComputeSlopes(errmsg);
			if (!errmsg.empty() || !m_preparedData.valid()) {
				// An emptied table makes calcCurrentValue refuse to run, so a failed preparation
				// cannot leave a half-prepared table in use.
				m_preparedData.clear();
				throw ZEK::Exception(ZEK::MessageFormatter("Initializing of climate data in climate condition '%1' for "
														   "calculation failed with error message: %2")
									 .arg(m_name).arg(errmsg), FUNC_ID);
			}
			// the values the calculation uses, after shift and clipping, keep to the range of the
			// quantity as the values read did (generated tables are checked here only)
			const std::vector<double> & py = m_preparedData.y();
			for (std::size_t i = 0; i < py.size(); ++i) {
				const std::string problem = physicalRangeProblem(py[i]);
				if (problem.empty())
					continue;
				const bool changed = paraSet(CP_ShiftValue) || paraSet(CP_MaxClippingValue) || paraSet(CP_MinClippingValue);
				const std::string file = m_filename.str().empty() ? std::string()
						: ZEK::MessageFormatter(" (data of file '%1')").arg(m_filename).str();
				// The shift's unit is preferred if a shift is set. Otherwise valueText uses the
				// unit of ConstantValue if that was entered, or else the unit of the quantity.
				const std::string value = valueText(py[i], changed && paraSet(CP_ShiftValue) ? CP_ShiftValue : CP_ConstantValue);
				const std::string time = ZEK::roundTripText(m_preparedData.x()[i]);
				// The value and time texts are built before this call because they are read from
				// the prepared table that is emptied here.
				m_preparedData.clear();
				throw ZEK::Exception(ZEK::MessageFormatter(changed
						? "Climate condition '%1'%2 reaches the value %3 at time %4 s after its shift and clipping: %5"
						: "Climate condition '%1'%2 reaches the value %3 at time %4 s: %5")
									 .arg(m_name).arg(file).arg(value).arg(time).arg(problem), FUNC_ID);
			}
		} break;

		case CK_WTX :
			break;

		default :
			throw ZEK::Exception(ZEK::MessageFormatter("Missing kind type in climate condition '%1'!").arg(m_name), FUNC_ID);
	}
}


// Here t counts seconds from the start of simulationStartYear. The time is first mapped to the
// time axis of the data, then the value is evaluated by kind, and finally the limits are applied.
// The result is left in m_currentValue.
void ClimateCond::calcCurrentValue(unsigned int simulationStartYear, double t) {
	const char * const FUNC_ID = "[ClimateCond::calcCurrentValue]";

	double x = t;
	if (flagOn(CF_Cyclic)) {
		// fold into (0, 1 year]: exactly one year stays one year, negative times stay unchanged
		if (x > SECONDS_PER_YEAR) {
			// One and a half years, 47304000 s, fold to 15768000 s. Exactly two years give a
			// remainder of 0, which is set back to one full year.
			x = std::fmod(x, SECONDS_PER_YEAR);
			if (x == 0)
				x = SECONDS_PER_YEAR;
		}
	}
	else {
		// The unsigned start year is widened to a signed type before subtracting, so a simulation
		// in 2009 with data from 2010 gives -1 instead of wrapping around. A simulation in 2012
		// with the same data adds two years to t.
		const std::int64_t yearDiff = static_cast<std::int64_t>(simulationStartYear) - m_dataStartYear;
		x = t + static_cast<double>(yearDiff) * SECONDS_PER_YEAR;
	}

	switch (m_kind) {
		case CK_Sinus :
			// The phase shift is a time, added before the multiplication by the frequency. With a
			// period of 86400 s and a shift of 21600 s, the wave starts at its maximum, mean plus
			// amplitude.
			m_currentValue = std::sin((x + m_para[CP_PhaseShift1].value) * m_angularFrequency1) * m_para[CP_Amplitude1].value
					+ m_para[CP_MeanValue].value;
			break;

		case CK_DoubleSinus :
			m_currentValue = std::sin((x + m_para[CP_PhaseShift1].value) * m_angularFrequency1) * m_para[CP_Amplitude1].value
					+ m_para[CP_MeanValue].value
					+ std::sin((x + m_para[CP_PhaseShift2].value) * m_angularFrequency2) * m_para[CP_Amplitude2].value;
			break;

		case CK_TabulatedData : {
			if (m_preparedData.empty() || !m_preparedData.valid())
				throw ZEK::Exception(ZEK::MessageFormatter("Climate data of climate condition '%1' are not prepared. "
														   "Call prepareCalculation() before calcCurrentValue()!")
									 .arg(m_name), FUNC_ID);
			const double xFirst = m_preparedData.x().front();
			const double xLast = m_preparedData.x().back();
			// Without cyclic use or CF_ExtendData, a time outside the table is an error rather
			// than a silently held end value. Both end points still belong to the table.
			if (flagOn(CF_Cyclic) || flagOn(CF_ExtendData) || (x >= xFirst && x <= xLast)) {
				if (flagOn(CF_UseInterpolation))
					m_currentValue = m_preparedData.value(x);
				else
					m_currentValue = m_preparedData.stepValue(x);
			}
			else {
				throw ZEK::Exception(ZEK::MessageFormatter("Time point %1 s out of range %2..%3 s of climatic data for "
														   "climate condition '%4'.")
									 .arg(x, 0, 'f', 6).arg(xFirst, 0, 'f', 6).arg(xLast, 0, 'f', 6).arg(m_name), FUNC_ID);
			}
		} break;

		default : ; // Constant, External and WTX keep their value
	}

	// Applies to kinds that keep their value as well. Prepared tables were already limited, in the
	// same order of upper and then lower limit.
	if (paraSet(CP_MaxClippingValue) && m_currentValue > m_para[CP_MaxClippingValue].value)
		m_currentValue = m_para[CP_MaxClippingValue].value;
	if (paraSet(CP_MinClippingValue) && m_para[CP_MinClippingValue].value > m_currentValue)
		m_currentValue = m_para[CP_MinClippingValue].value;
}


// Writes m_data, so shift and clipping do not appear in the file. The layout is the commented
// header, a line with keyword and unit, and then one row per point with day, time of day and
// value.
void ClimateCond::writeCCDFile(const ZEK::Path & fname, const std::string & header, bool convertToDefaultUnit) const {
	const char * const FUNC_ID = "[ClimateCond::writeCCDFile]";

	const std::string keyword = KeywordList::Keyword("ClimateCond::condition_t", m_type);
	const ZEK::Unit defaultUnit(KeywordList::Unit("ClimateCond::condition_t", m_type));
	const ZEK::Unit baseUnit(defaultUnit.baseId());
	const ZEK::Unit & targetUnit = convertToDefaultUnit ? defaultUnit : baseUnit;

	// the new content goes to a temporary file that replaces the old one only when complete: a
	// full disk leaves the old file as it was
	ZEK::SafeFileReplacement replacement(fname);
	// (the replacement's stream is in the classic locale; a failed write stops the writing, and
	// the commit names the file with the system's reason)
	std::ostream * stream = nullptr;
	try {
		// The stream is kept as a pointer because it is obtained in this try block, which has its
		// own error message, but used in the next one.
		stream = &replacement.open(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Cannot open climate data file '%1' for writing.")
							 .arg(fname.str()), FUNC_ID);
	}
	try {
		std::ostream & out = *stream;
		auto checked = [&]() {
			if (!out)
				replacement.commit(FUNC_ID);
		};

		std::vector<std::string> lines;
		ZEK::explode(header, lines, '\n', true);
		bool anyComment = false;
		for (const std::string & line : lines) {
			// Empty header lines are dropped, and the blank separator line follows only if at
			// least one comment line was written.
			if (line.empty())
				continue;
			out << "# " << line << '\n';
			anyComment = true;
		}
		if (anyComment)
			out << '\n';

		// the unit as the quantity names it (l/m2s, not the unit list's spelling of it)
		const std::string unitName = convertToDefaultUnit ? std::string(KeywordList::Unit("ClimateCond::condition_t", m_type))
														  : targetUnit.name();
		out << keyword << ' ' << unitName << '\n';
		checked();

		const std::vector<double> & x = m_data.x();
		const std::vector<double> & y = m_data.y();
		for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
			// whole seconds as day and time of day, a fraction of a second with the digits it needs
			const double whole = std::floor(x[i]);
			const double fraction = x[i] - whole;
			const std::int64_t seconds = static_cast<std::int64_t>(whole);
			// Days count from 0: 129600.5 s splits into 129600 and 0.5, which gives day 1, time
			// 12:00:00 and the tail .5, written as 1 12:00:00.5.
			const std::int64_t day = seconds / 86400;
			std::string timeOfDay = ZEK::Time(2011, whole).timeOfDayString();
			if (fraction > 0) {
				// the fewest decimals that read back as the time held (43200.5 as 12:00:00.5)
				char digits[32] = "";
				for (int decimals = 1; decimals <= 17; ++decimals) {
					std::snprintf(digits, sizeof(digits), "%.*f", decimals, fraction);
					double back = 0;
					std::sscanf(digits, "%lf", &back);
					// A fraction of 0.25 fails with one decimal and matches with two. The test for
					// a leading 0 rejects a fraction rounded up to 1.0, because only the part from
					// the point onwards is appended and the carry into the seconds would be lost.
					if (whole + back == x[i] && digits[0] == '0')
						break;
				}
				const char * point = std::strchr(digits, '.');
				if (point != nullptr)
					timeOfDay += point;
			}
			// the value reads back (in the unit written) as the one held
			const std::string value = convertToDefaultUnit ? ZEK::valueTextInUnit(y[i], defaultUnit, 6)
				: ZEK::roundTripText(y[i]);
			out << day << ' ' << timeOfDay << ' ' << value << '\n';
			checked();
		}
		// Reached only after all rows are written. An exception before this point leaves the
		// existing file in place.
		replacement.commit(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error writing climate data file '%1'.").arg(fname.str()), FUNC_ID);
	}
}

} // namespace KORVINA
