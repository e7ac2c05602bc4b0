/*
 * Computes the volumetric loads that an air exchange at rate n puts on an element: heat, vapour
 * mass, vapour enthalpy and VOC mass. The balance flags of the current model decide which loads
 * exist, and providedQuantities, resolveQuantityIndices and updateSources test the same flags, so
 * an index is used only where it was resolved. prepareCalculations checks the climate references
 * that updateSources later reads, and the indices must be resolved before the first update. Each
 * load is the difference between the outside and the element value times n, so a positive load
 * means gain for the element.
 */
#include <KORVINA_MODEL/ModuleSourceAirChange.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA/FieldCond.h>
#include <KORVINA/Init.h>

#include <KORVINA_MODEL/ActiveFieldCond.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

/*! Gas constant of water vapour in J/(kg K). */
const double R_VAPOR = 461.89;
/*! Volumetric heat capacity of dry air, 1.205 kg/m3 x 1006 J/(kg K). */
const double RHO_C_AIR = 1.205*1006;

const char * const MODEL_NAME = "AirChange";

bool hasBalance(unsigned int code) {
	return (currentModel()->m_balanceFlags & code) != 0;
}

} // namespace


// Indices start as UNSET because resolveQuantityIndices fills only those of the enabled balances;
// the others keep this marker.
ModuleSourceAirChange::ModuleSourceAirChange() :
	m_idxThermalLoad(UNSET),
	m_idxMoistureEnthalpy(UNSET),
	m_idxMoistureLoad(UNSET),
	m_idxVOCLoad(UNSET),
	m_idxTemperature(UNSET),
	m_idxVaporPressure(UNSET),
	m_idxVOCDensity(UNSET)
{
}


const char * ModuleSourceAirChange::description() const {
	return "Air exchange between an air filled cavity and outside air";
}


void ModuleSourceAirChange::prepareCalculations(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceAirChange::prepareCalculations]";
	const KORVINA::FieldCond * fc = activeFieldCond(currentModel()->m_elements[element], KORVINA::FieldCond::FT_AirChange);
	if (fc == nullptr)
		return;
	// Reports a climate reference of the given type if the field condition has none, naming the
	// type and the condition.
	const auto require = [&](KORVINA::ClimateCond::condition_t type) {
		if (fc->m_climateConds[type] == nullptr)
			raiseMissingClimateReference(FUNC_ID, type, *fc);
	};
	if (hasBalance(BE_ENERGY))
		require(KORVINA::ClimateCond::CT_Temperature);
	// The outside vapour density is derived from relative humidity and temperature, so the
	// moisture balance needs the temperature reference even when no energy balance is solved.
	if (hasBalance(BE_MOISTURE)) {
		require(KORVINA::ClimateCond::CT_Temperature);
		require(KORVINA::ClimateCond::CT_RelativeHumidity);
	}
	// Only the one climate condition that yields n in updateSources is demanded; the flag has to
	// be tested the same way in both places.
	require(fc->flagOn(KORVINA::FieldCond::FF_UseFlowRate) ? KORVINA::ClimateCond::CT_FluidFlowRate :
															KORVINA::ClimateCond::CT_FluidChangeRate);
}


void ModuleSourceAirChange::providedQuantities(std::set<QuantityKey> & keys) const {
	// The names inserted here must match the ones looked up in resolveQuantityIndices, and under
	// the same flags.
	if (hasBalance(BE_ENERGY)) {
		keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "ThermalLoadAirChange", BE_ENERGY));
		keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "MoistureEnthalpyAirChange", BE_ENERGY));
	}
	if (hasBalance(BE_MOISTURE))
		keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "MoistureLoadAirChange", BE_MOISTURE));
	if (hasBalance(BE_POLLUTANT))
		keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "VOCLoadAirChange", BE_POLLUTANT));
}


void ModuleSourceAirChange::resolveQuantityIndices() {
	if (hasBalance(BE_ENERGY)) {
		m_idxThermalLoad = quantityIndex(ZEK::Quantity::SOURCE, "ThermalLoadAirChange");
		m_idxMoistureEnthalpy = quantityIndex(ZEK::Quantity::SOURCE, "MoistureEnthalpyAirChange");
		m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	}
	if (hasBalance(BE_MOISTURE)) {
		// the cavity temperature is a state of the energy balance only (IsothermalTRef without it)
		m_idxMoistureLoad = quantityIndex(ZEK::Quantity::SOURCE, "MoistureLoadAirChange");
		m_idxVaporPressure = quantityIndex(ZEK::Quantity::STATE, "VaporPressure");
	}
	if (hasBalance(BE_POLLUTANT)) {
		m_idxVOCLoad = quantityIndex(ZEK::Quantity::SOURCE, "VOCLoadAirChange");
		m_idxVOCDensity = quantityIndex(ZEK::Quantity::STATE, "IntrinsicVOCDensity");
	}
}


void ModuleSourceAirChange::updateSources(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceAirChange::updateSources]";
	ModelImpl & model = *currentModel();
	const bool energy = (model.m_balanceFlags & BE_ENERGY) != 0;
	const bool moisture = (model.m_balanceFlags & BE_MOISTURE) != 0;
	const bool pollutant = (model.m_balanceFlags & BE_POLLUTANT) != 0;
	std::vector<double> & sources = model.m_elementSources[element];
	// The loads are zeroed before the field condition is looked up, so an element without an
	// active one does not keep loads from an earlier call. The enthalpy load also stays 0 when
	// only the energy balance is on, since it is computed inside the moisture branch.
	if (energy)
		sources[m_idxThermalLoad] = sources[m_idxMoistureEnthalpy] = 0;
	if (moisture)
		sources[m_idxMoistureLoad] = 0;
	if (pollutant)
		sources[m_idxVOCLoad] = 0;
	const KORVINA::FieldCond * fc = activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_AirChange);
	if (fc == nullptr)
		return;

	double n;
	// A flow rate is turned into a change rate by dividing by the volume of the whole region, not
	// of the element: 0.01 m3/s into 50 m3 gives n = 0.0002 1/s, the same for each element of the
	// region.
	if (fc->flagOn(KORVINA::FieldCond::FF_UseFlowRate))
		n = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_FluidFlowRate, MODEL_NAME, FUNC_ID) /
			model.m_sourceElementSets.region(*fc).m_volume;
	else
		n = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_FluidChangeRate, MODEL_NAME, FUNC_ID);

	const std::vector<double> & states = model.m_elementStates[element];
	if (energy || moisture) {
		const double To = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_Temperature, MODEL_NAME, FUNC_ID);
		// Without an energy balance m_idxTemperature is UNSET and must not be used as an index,
		// hence the fixed reference temperature.
		const double Te = energy ? states[m_idxTemperature] :
								   model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef].value;
		if (energy)
			sources[m_idxThermalLoad] = (To - Te)*RHO_C_AIR*n;
		if (moisture) {
			const double RH = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_RelativeHumidity, MODEL_NAME, FUNC_ID);
			// Ideal gas law, rho = p/(R*T), with temperatures in K and RH used as a fraction. For
			// the cavity, 1000 Pa at 293.15 K give about 0.0074 kg/m3.
			const double rhoO = ZEK::saturationVaporPressure(To)*RH/(R_VAPOR*To);
			const double rhoE = states[m_idxVaporPressure]/(R_VAPOR*Te);
			sources[m_idxMoistureLoad] = (rhoO - rhoE)*n;
			// entering vapour at the outside temperature, leaving vapour at the cavity's
			if (energy)
				sources[m_idxMoistureEnthalpy] = ((2050*To + 3080000)*rhoO - (2050*Te + 3080000)*rhoE)*n;
		}
	}
	if (pollutant) {
		// without a VOCDensity reference the outside air is clean
		const KORVINA::ClimateCond * voc = fc->m_climateConds[KORVINA::ClimateCond::CT_VOCDensity];
		const double co = voc != nullptr ? voc->m_currentValue : 0;
		// Uses the same n as the heat and vapour loads; the load is negative while the element
		// holds more VOC than the outside air.
		sources[m_idxVOCLoad] = (co - states[m_idxVOCDensity])*n;
	}
}

} // namespace KORVINA_MODEL
