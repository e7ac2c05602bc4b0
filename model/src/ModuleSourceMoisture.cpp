/*
 * Turns a water-source field condition into a moisture source and its enthalpy for one element.
 * prepareCalculations checks the climate reference that updateSources reads later, and
 * resolveQuantityIndices has to run before updateSources, which addresses states and sources by
 * the stored indices. Each update zeroes both entries first, so an element without an active
 * condition contributes nothing. Near the content limits the source is scaled down before the
 * enthalpy is derived from it.
 */
#include <KORVINA_MODEL/ModuleSourceMoisture.h>

#include <algorithm>

#include <ZEK/MathFunctions.h>

#include <KORVINA/FieldCond.h>
#include <KORVINA/Init.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/ActiveFieldCond.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

/*! Width of the moisture-content band over which the source fades out, m3/m3. */
const double RAMP_WIDTH = 1e-6;

} // namespace


const char * ModuleSourceMoisture::description() const {
	return "Simple predefined moisture source (ZEK)";
}


void ModuleSourceMoisture::prepareCalculations(unsigned int element) {
	const KORVINA::FieldCond * fc = activeFieldCond(currentModel()->m_elements[element],
													KORVINA::FieldCond::FT_WaterSource);
	if (fc == nullptr)
		return;
	// FF_UseSource selects a total flow for the region, otherwise the value is already a source
	// density. updateSources makes the same choice, so the two must change together.
	const KORVINA::ClimateCond::condition_t required = fc->flagOn(KORVINA::FieldCond::FF_UseSource) ?
				KORVINA::ClimateCond::CT_MassFlowRate : KORVINA::ClimateCond::CT_WaterSource;
	if (fc->m_climateConds[required] == nullptr)
		raiseMissingClimateReference("[ModuleSourceMoisture::prepareCalculations]", required, *fc);
}


void ModuleSourceMoisture::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "MoistureLoad", BE_MOISTURE));
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "MoistureLoadEnthalpy", BE_ENERGY));
}


void ModuleSourceMoisture::resolveQuantityIndices() {
	m_idxMoistureLoad = quantityIndex(ZEK::Quantity::SOURCE, "MoistureLoad");
	m_idxMoistureLoadEnthalpy = quantityIndex(ZEK::Quantity::SOURCE, "MoistureLoadEnthalpy");
	// Temperature is only looked up when the energy balance is there; otherwise updateSources
	// falls back to P_IsothermalTRef.
	m_haveTemperature = (currentModel()->m_balanceFlags & BE_ENERGY) != 0;
	if (m_haveTemperature)
		m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_idxLiquidContent = quantityIndex(ZEK::Quantity::STATE, "LiquidContent");
}


void ModuleSourceMoisture::updateSources(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceMoisture::updateSources]";
	ModelImpl & model = *currentModel();
	std::vector<double> & sources = model.m_elementSources[element];
	sources[m_idxMoistureLoad] = 0;
	sources[m_idxMoistureLoadEnthalpy] = 0;
	const Element & elem = model.m_elements[element];
	const KORVINA::FieldCond * fc = activeFieldCond(elem, KORVINA::FieldCond::FT_WaterSource);
	if (fc == nullptr)
		return;

	const double thetaEff = elem.m_material->m_paraStorage[PORA::Material::MP_THETA_EFF].value;
	// The optional limit can only narrow the range: with thetaEff = 0.3, a maximum of 0.25 gives
	// thetaMax = 0.25, while 0.4 gives 0.3.
	double thetaMax = thetaEff;
	if (fc->paraSet(KORVINA::FieldCond::FP_MaxWaterContent))
		thetaMax = std::min(thetaEff, fc->m_para[KORVINA::FieldCond::FP_MaxWaterContent].value);
	double thetaMin = 0;
	if (fc->paraSet(KORVINA::FieldCond::FP_MinWaterContent))
		thetaMin = std::max(0.0, fc->m_para[KORVINA::FieldCond::FP_MinWaterContent].value);

	double m;
	// A total flow is spread evenly over the region's volume: 0.002 in a volume of 0.5 gives
	// 0.004.
	if (fc->flagOn(KORVINA::FieldCond::FF_UseSource))
		m = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_MassFlowRate, "moisture", FUNC_ID) /
			model.m_sourceElementSets.region(*fc).m_volume;
	else
		m = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_WaterSource, "moisture", FUNC_ID);

	const std::vector<double> & states = model.m_elementStates[element];
	const double thetaL = states[m_idxLiquidContent];
	// The sign of m picks the limit: a sink is tested against thetaMin, a source against thetaMax,
	// so an element at one limit can still move away from it.
	if (m < 0 && thetaL < thetaMin + RAMP_WIDTH) {
		// a sink fades out towards the lower limit
		m *= ZEK::smoothStep(thetaL - thetaMin, RAMP_WIDTH);
	}
	else if (m > 0 && thetaL > thetaMax - RAMP_WIDTH) {
		// a source fades out towards the upper limit
		if (thetaL >= thetaEff)
			m = 0;
		else
			m *= ZEK::smoothStep(thetaMax - thetaL, RAMP_WIDTH);
	}
	sources[m_idxMoistureLoad] = m;
	// the added water has the element's temperature
	const double T = m_haveTemperature ? states[m_idxTemperature] :
										 model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef].value;
	// A negative m also takes enthalpy out, in step with the faded amount of water.
	sources[m_idxMoistureLoadEnthalpy] = m*4180*T;
}

} // namespace KORVINA_MODEL
