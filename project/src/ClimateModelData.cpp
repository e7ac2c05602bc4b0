/*
 * Supplies the climate conditions that belong to the climate model of an interface. Constant and
 * sinusoidal models fill m_climateConditions completely in setupClimateConditions(), while the
 * computed indoor and ground models take their settings from the interface data in the constructor
 * and do the work in generate(). There they hand a lambda to generateByComputation(), which finds
 * the temperature and humidity targets in the caller's list, runs the lambda on them and writes
 * the results. Names come from generatedClimateCondName(), so that a condition can be found again
 * by type and name.
 */
#include <KORVINA/ClimateModelData.h>

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>

#include <ZEK/Parameter.h>

#include <KORVINA/GeneratedClimates.h>
#include <KORVINA/KeywordList.h>

namespace KORVINA {

namespace {

/*! Value in fixed notation with one decimal (20 gives "20.0"), independent of the locale. */
std::string valueToFixedString(double v) {
	std::ostringstream strm;
	// The text becomes part of condition names, so a decimal comma from a user's locale would give
	// names that match no longer. With one decimal, 20.04 and 20.0 both give "20.0".
	strm.imbue(std::locale::classic());
	strm << std::fixed << std::setprecision(1) << v;
	return strm.str();
}

// Stores the keyword of p as the parameter's name, so that the name and the slot in m_para belong
// together.
void setPara(ClimateCond & cc, ClimateCond::para_t p, double value, const char * unit) {
	cc.m_para[p] = ZEK::Parameter(KeywordList::Keyword("ClimateCond::para_t", p), value, unit);
}

// generateByComputation() replaces %1 by the interface name in its sanitized form.
const char * const INDOOR_COMMENT = "Indoor climate data generated for interface '%1'";
const char * const GROUND_COMMENT = "Ground climate data generated for interface '%1'";

} // namespace


// hasConditions() looks for each of these quantities in a climate list, so adding one here also
// makes it a requirement there.
std::set<int> ClimateModelDataLocationData::providedQuantities() const {
	return {ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity, ClimateCond::CT_RainFluxHorizontal,
			ClimateCond::CT_WindDirection, ClimateCond::CT_WindVelocity, ClimateCond::CT_SWRadiationDirect,
			ClimateCond::CT_SWRadiationDiffuse, ClimateCond::CT_LWRadiationSkyEmission};
}


bool ClimateModelDataConstantTemperatureRH::setupClimateConditions() {
	// This is the combination for which generatedClimateCondName() uses the suffix "User". The
	// value is appended to the name only here: at 20 C the temperature name ends in "User_20.0",
	// so different user values lead to different names.
	const bool userData = (m_key.m_type == 0 && m_key.m_climateTypeIndoor == 7);

	// operator[] creates the entry on the first call and returns the existing one later. Name,
	// type and kind are assigned anew, so a repeated call does not append the value twice.
	ClimateCond & t = m_climateConditions[ClimateCond::CT_Temperature];
	t.m_name = generatedClimateCondName(ClimateCond::CT_Temperature, m_key, m_interfaceName);
	if (userData)
		t.m_name += "_" + valueToFixedString(m_temperature);
	t.m_type = ClimateCond::CT_Temperature;
	t.m_kind = ClimateCond::CK_Constant;
	setPara(t, ClimateCond::CP_ConstantValue, m_temperature, "C");

	ClimateCond & rh = m_climateConditions[ClimateCond::CT_RelativeHumidity];
	rh.m_name = generatedClimateCondName(ClimateCond::CT_RelativeHumidity, m_key, m_interfaceName);
	if (userData)
		rh.m_name += "_" + valueToFixedString(m_relativeHumidity);
	rh.m_type = ClimateCond::CT_RelativeHumidity;
	rh.m_kind = ClimateCond::CK_Constant;
	setPara(rh, ClimateCond::CP_ConstantValue, m_relativeHumidity, "%");
	return true;
}


bool ClimateModelDataDIN4108CriticalGround::setupClimateConditions() {
	// 365 days of 86400 s.
	const double year = 31536000.0;

	ClimateCond & t = m_climateConditions[ClimateCond::CT_Temperature];
	t.m_name = generatedClimateCondName(ClimateCond::CT_Temperature, m_key, m_interfaceName);
	t.m_type = ClimateCond::CT_Temperature;
	t.m_kind = ClimateCond::CK_Sinus;
	// Mean 9 and amplitude 8 let the temperature swing between 1 and 17 C. The amplitude is a
	// temperature difference and therefore given in K, not as an absolute value in C.
	setPara(t, ClimateCond::CP_MeanValue, 9, "C");
	setPara(t, ClimateCond::CP_Amplitude1, 8, "K");
	setPara(t, ClimateCond::CP_OscPeriod1, year, "s");
	// A quarter year is 7884000 s and 32 days are 2764800 s, so the shift is -10648800 s, or
	// -123.25 days.
	setPara(t, ClimateCond::CP_PhaseShift1, -(0.25 * year + 32 * 86400.0), "s");

	ClimateCond & rh = m_climateConditions[ClimateCond::CT_RelativeHumidity];
	rh.m_name = generatedClimateCondName(ClimateCond::CT_RelativeHumidity, m_key, m_interfaceName);
	rh.m_type = ClimateCond::CT_RelativeHumidity;
	rh.m_kind = ClimateCond::CK_Constant;
	// Limits the humidity to the range 0 to 100 %: 120 becomes 100, -5 becomes 0 and 80 stays 80.
	setPara(rh, ClimateCond::CP_ConstantValue, std::max(std::min(m_relativeHumidity, 100.0), 0.0), "%");
	return true;
}


// computeWTA2014Indoor() receives this object as its last argument, so a new setting has to be
// taken over here before the computation can use it.
ClimateModelDataWTA2014Indoor::ClimateModelDataWTA2014Indoor(const InterfaceModelKey & key, const std::string & interfaceName,
															 const InterfaceDataIndoorWTA2014 & data) :
	ClimateModelDataGeneratedPair(key, interfaceName),
	m_temperatureHigh(data.m_temperatureHigh),
	m_temperatureLow(data.m_temperatureLow),
	m_relativeHumidityHigh(data.m_relativeHumidityHigh),
	m_relativeHumidityLow(data.m_relativeHumidityLow)
{
}


bool ClimateModelDataWTA2014Indoor::generate(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
											 const ClimateDataFileOptions & options)
{
	// The lambda captures this, which is fine because generateByComputation() calls it before
	// returning and does not keep it. The loader arrives as a reference since a null pointer has
	// been turned away by then.
	return generateByComputation(climateConds, climateData, options,
		[this](ClimateCond & t, ClimateCond & rh, const WTX::ClimateDataLoader & data) {
			return computeWTA2014Indoor(t, rh, &data, *this);
		}, INDOOR_COMMENT);
}


ClimateModelDataWTA2025Indoor::ClimateModelDataWTA2025Indoor(const InterfaceModelKey & key, const std::string & interfaceName,
															 const InterfaceDataIndoorWTA2025 & data) :
	ClimateModelDataGeneratedPair(key, interfaceName),
	m_indoorTemperatureHigh(data.m_indoorTemperatureHigh),
	m_indoorTemperatureLow(data.m_indoorTemperatureLow),
	m_outdoorTemperatureHigh(data.m_outdoorTemperatureHigh),
	m_outdoorTemperatureLow(data.m_outdoorTemperatureLow),
	m_moistureOutdoorTemperatureHigh(data.m_moistureOutdoorTemperatureHigh),
	m_moistureOutdoorTemperatureLow(data.m_moistureOutdoorTemperatureLow),
	m_moistureExcessLow(data.m_moistureExcessLow),
	m_moistureExcessHigh(data.m_moistureExcessHigh),
	m_useIndoorCooling(data.m_useIndoorCooling)
{
}


bool ClimateModelDataWTA2025Indoor::generate(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
											 const ClimateDataFileOptions & options)
{
	// A false result means that a target condition or the climate data was absent, or that the
	// computation itself failed; no file is written in these cases.
	return generateByComputation(climateConds, climateData, options,
		[this](ClimateCond & t, ClimateCond & rh, const WTX::ClimateDataLoader & data) {
			return computeWTA2025Indoor(t, rh, &data, *this);
		}, INDOOR_COMMENT);
}


// The humidity comes from m_relativeHumidityWTA, so the names on the two sides differ for this
// member alone.
ClimateModelDataWTA2025Ground::ClimateModelDataWTA2025Ground(const InterfaceModelKey & key, const std::string & interfaceName,
															 const InterfaceDataGround & data) :
	ClimateModelDataGeneratedPair(key, interfaceName),
	m_depth(data.m_depth),
	m_diffusivity(data.m_diffusivity),
	m_phaseShift(data.m_phaseShift),
	m_relativeHumidity(data.m_relativeHumidityWTA)
{
}


bool ClimateModelDataWTA2025Ground::generate(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
											 const ClimateDataFileOptions & options)
{
	// Takes the same path as the indoor models, but passes the ground text for the file comment.
	return generateByComputation(climateConds, climateData, options,
		[this](ClimateCond & t, ClimateCond & rh, const WTX::ClimateDataLoader & data) {
			return computeWTA2025Ground(t, rh, &data, *this);
		}, GROUND_COMMENT);
}


ClimateModelDataASHRAE160SimplifiedIndoor::ClimateModelDataASHRAE160SimplifiedIndoor(
		const InterfaceModelKey & key, const std::string & interfaceName, const InterfaceDataIndoorASHRAE160Simplified & data) :
	ClimateModelDataGeneratedPair(key, interfaceName),
	m_useIndoorCooling(data.m_useIndoorCooling)
{
}


bool ClimateModelDataASHRAE160SimplifiedIndoor::generate(std::vector<ClimateCond> & climateConds,
														 const WTX::ClimateDataLoader * climateData,
														 const ClimateDataFileOptions & options)
{
	// The interface data contribute just the cooling switch here; the rest of the input comes from
	// the climate loader and the two conditions.
	return generateByComputation(climateConds, climateData, options,
		[this](ClimateCond & t, ClimateCond & rh, const WTX::ClimateDataLoader & data) {
			return computeASHRAE160SimplifiedIndoor(t, rh, &data, *this);
		}, INDOOR_COMMENT);
}


// Members are initialised in the order of their declaration in the class, not in the order written
// here. As each one reads from data and none from another member, that order has no effect.
ClimateModelDataASHRAE160IntermediateIndoor::ClimateModelDataASHRAE160IntermediateIndoor(
		const InterfaceModelKey & key, const std::string & interfaceName, const InterfaceDataIndoorASHRAE160Intermediate & data) :
	ClimateModelDataGeneratedPair(key, interfaceName),
	m_occupancy(data.m_occupancy),
	m_ventilation(data.m_ventilation),
	m_useIndoorCooling(data.m_useIndoorCooling),
	m_dehumidify(data.m_dehumidify),
	m_bedrooms(data.m_bedrooms),
	m_jettedTub(data.m_jettedTub),
	m_moistureGenerationRate(data.m_moistureGenerationRate),
	m_buildingVolume(data.m_buildingVolume),
	m_airChangeRate(data.m_airChangeRate),
	m_humiditySetpoint(data.m_humiditySetpoint)
{
}


bool ClimateModelDataASHRAE160IntermediateIndoor::generate(std::vector<ClimateCond> & climateConds,
														   const WTX::ClimateDataLoader * climateData,
														   const ClimateDataFileOptions & options)
{
	// The computation changes the entries of climateConds in place, not those in
	// m_climateConditions. The caller's list must therefore already hold both conditions under
	// their generated names.
	return generateByComputation(climateConds, climateData, options,
		[this](ClimateCond & t, ClimateCond & rh, const WTX::ClimateDataLoader & data) {
			return computeASHRAE160IntermediateIndoor(t, rh, &data, *this);
		}, INDOOR_COMMENT);
}

} // namespace KORVINA
