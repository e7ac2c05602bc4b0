/*
 * Builds named boundary conditions, and a pressure head climate condition, for an interface from
 * plain numbers and reference texts. The boundary builders share one path: newBC() sets name, type
 * and kind, setPara() stores the coefficients with their units, and the climate references are
 * entered in m_ccReferences under the quantity they stand for. References are just stored as text
 * and not looked up here, so the climate conditions they name need not exist yet.
 */
#include <KORVINA/ConditionBuilders.h>

#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/KeywordList.h>

namespace KORVINA {

namespace {

/*! Name of a generated boundary condition: interface name + location prefix + stem. */
std::string bcName(const std::string & interfaceName, int location, const char * stem) {
	// The numbers are those of m_type in InterfaceModelKey, as used by generatedClimateCondName().
	// "Wall", 0 and "HeatConduction" give "Wall:IndoorHeatConduction"; any other number gives the
	// interface name without prefix and stem.
	switch (location) {
		case 0 : return interfaceName + ":Indoor" + stem;
		case 1 : return interfaceName + ":Outdoor" + stem;
		case 3 : return interfaceName + ":Ground" + stem;
		default : return interfaceName;
	}
}

/*! A boundary condition with name, type and kind set. */
BoundaryCond newBC(BoundaryCond::condition_t type, BoundaryCond::kind_t kind, const std::string & interfaceName,
				   int location, const char * stem)
{
	// Parameters and references are left for the calling builder to fill in.
	BoundaryCond bc;
	bc.m_name = bcName(interfaceName, location, stem);
	bc.m_type = type;
	bc.m_kind = kind;
	return bc;
}

// The parameter's name is looked up from p, so it cannot differ from the slot it is stored in.
void setPara(BoundaryCond & bc, BoundaryCond::para_t p, double value, const char * unit) {
	bc.m_para[p] = ZEK::Parameter(KeywordList::Keyword("BoundaryCond::para_t", p), value, unit);
}

// Shared by both rain models, which need the same climate quantities. All arguments are strings,
// so a swapped pair still compiles: the order is rain, wind direction, wind velocity, relative
// humidity, temperature.
void setRainReferences(BoundaryCond & bc, const std::string & rainRef, const std::string & windDirectionRef,
					   const std::string & windVelocityRef, const std::string & relHumRef, const std::string & temperatureRef)
{
	bc.m_ccReferences[ClimateCond::CT_RainFluxHorizontal] = rainRef;
	bc.m_ccReferences[ClimateCond::CT_WindDirection] = windDirectionRef;
	bc.m_ccReferences[ClimateCond::CT_WindVelocity] = windVelocityRef;
	bc.m_ccReferences[ClimateCond::CT_RelativeHumidity] = relHumRef;
	bc.m_ccReferences[ClimateCond::CT_Temperature] = temperatureRef;
}

} // namespace


BoundaryCond createHeatConductionBC(double exchangeCoefficient, const std::string & temperatureRef,
									const std::string & interfaceName, int location)
{
	BoundaryCond bc = newBC(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_Exchange, interfaceName, location, "HeatConduction");
	// The number is taken as W/m2K without conversion, so the caller has to pass it in that unit.
	setPara(bc, BoundaryCond::BP_ExchangeCoefficient, exchangeCoefficient, "W/m2K");
	bc.m_ccReferences[ClimateCond::CT_Temperature] = temperatureRef;
	return bc;
}


// Needs temperature as well as relative humidity, because the vapour pressure of the air follows
// from both together.
BoundaryCond createVaporDiffusionBC(double exchangeCoefficient, double sdValue, const std::string & temperatureRef,
									const std::string & relHumRef, const std::string & interfaceName, int location)
{
	BoundaryCond bc = newBC(BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange, interfaceName, location, "VaporDiffusion");
	// s/m is the unit of a mass flux in kg/m2s per Pa of vapour pressure difference.
	setPara(bc, BoundaryCond::BP_ExchangeCoefficient, exchangeCoefficient, "s/m");
	setPara(bc, BoundaryCond::BP_SDValue, sdValue, "m");
	bc.m_ccReferences[ClimateCond::CT_Temperature] = temperatureRef;
	bc.m_ccReferences[ClimateCond::CT_RelativeHumidity] = relHumRef;
	return bc;
}


// Fixes the values at the surface instead of exchanging with the air, so no coefficient is set.
// The pressure head reference can be the name of a condition made by
// createPressureHeadClimateCond().
BoundaryCond createWaterContactBC(const std::string & temperatureRef, const std::string & pressureHeadRef,
								  const std::string & interfaceName, int location)
{
	BoundaryCond bc = newBC(BoundaryCond::BT_WaterContact, BoundaryCond::BK_SurfaceValue, interfaceName, location, "WaterContact");
	bc.m_ccReferences[ClimateCond::CT_Temperature] = temperatureRef;
	bc.m_ccReferences[ClimateCond::CT_PressureHead] = pressureHeadRef;
	return bc;
}


BoundaryCond createStandardRainBC(double exposureCoefficient, double minRainTemperature,
								  const std::string & rainRef, const std::string & windDirectionRef,
								  const std::string & windVelocityRef, const std::string & relHumRef,
								  const std::string & temperatureRef, const std::string & interfaceName, int location)
{
	BoundaryCond bc = newBC(BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_StandardRainModel, interfaceName, location, "WindDrivenRain");
	// The exposure coefficient is a plain factor, whereas the temperature limit is an absolute
	// temperature in C.
	setPara(bc, BoundaryCond::BP_ExposureCoefficient, exposureCoefficient, "-");
	setPara(bc, BoundaryCond::BP_MinRainTemperature, minRainTemperature, "C");
	setRainReferences(bc, rainRef, windDirectionRef, windVelocityRef, relHumRef, temperatureRef);
	return bc;
}


// Uses the same name stem as createStandardRainBC(), so for one interface and location both
// builders give the same name and m_kind tells the models apart.
BoundaryCond createASHRAE160RainBC(double rainExposureFactor, double rainDepositionFactor, double minRainTemperature,
								   const std::string & rainRef, const std::string & windDirectionRef,
								   const std::string & windVelocityRef, const std::string & relHumRef,
								   const std::string & temperatureRef, const std::string & interfaceName, int location)
{
	BoundaryCond bc = newBC(BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_ASHRAE160RainModel, interfaceName, location, "WindDrivenRain");
	setPara(bc, BoundaryCond::BP_RainExposureFactor, rainExposureFactor, "-");
	setPara(bc, BoundaryCond::BP_RainDepositionFactor, rainDepositionFactor, "-");
	setPara(bc, BoundaryCond::BP_MinRainTemperature, minRainTemperature, "C");
	setRainReferences(bc, rainRef, windDirectionRef, windVelocityRef, relHumRef, temperatureRef);
	return bc;
}


BoundaryCond createLongWaveRadiationBC(double emissionCoefficient, const std::string & skyEmissionRef,
									   const std::string & interfaceName, int location)
{
	// This kind gets the sky emission as its only climate reference here; an air temperature is
	// not entered.
	BoundaryCond bc = newBC(BoundaryCond::BT_LongWaveRadiation, BoundaryCond::BK_LongWaveComponents, interfaceName, location, "LongWaveRadiation");
	setPara(bc, BoundaryCond::BP_SurfaceEmissionCoefficient, emissionCoefficient, "-");
	bc.m_ccReferences[ClimateCond::CT_LWRadiationSkyEmission] = skyEmissionRef;
	return bc;
}


BoundaryCond createShortWaveRadiationBC(double absorptionCoefficient, const std::string & directRadiationRef,
										const std::string & diffuseRadiationRef, const std::string & interfaceName,
										int location)
{
	BoundaryCond bc = newBC(BoundaryCond::BT_ShortWaveRadiation, BoundaryCond::BK_StandardRadiationModel, interfaceName, location, "ShortWaveRadiation");
	// One absorption coefficient serves direct and diffuse radiation, which are kept as separate
	// references.
	setPara(bc, BoundaryCond::BP_SurfaceAbsorptionCoefficient, absorptionCoefficient, "-");
	bc.m_ccReferences[ClimateCond::CT_SWRadiationDirect] = directRadiationRef;
	bc.m_ccReferences[ClimateCond::CT_SWRadiationDiffuse] = diffuseRadiationRef;
	return bc;
}


// Returns a constant condition whose name follows generatedClimateCondName(). For a key unknown to
// that method the name is empty, and the condition could not be referenced by name.
ClimateCond createPressureHeadClimateCond(double capillaryPressure, const InterfaceModelKey & key,
										  const std::string & interfaceName)
{
	ClimateCond cc(ClimateCond::CT_PressureHead);
	cc.m_name = ClimateModelDataBase::generatedClimateCondName(ClimateCond::CT_PressureHead, key, interfaceName);
	cc.m_kind = ClimateCond::CK_Constant;
	// Converts a pressure in Pa to metres of water column by dividing by density times gravity,
	// 1000 * 9.807 = 9807. So 9807 Pa give 1 m and 98070 Pa give 10 m; the sign is kept.
	cc.m_para[ClimateCond::CP_ConstantValue] = ZEK::Parameter(KeywordList::Keyword("ClimateCond::para_t", ClimateCond::CP_ConstantValue),
															 capillaryPressure / (1000.0 * 9.807), "m");
	return cc;
}

} // namespace KORVINA
