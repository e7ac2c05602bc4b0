/*
 * Couples a region to a fluid of given temperature: the heat flow follows from the difference
 * between the fluid and the mean region temperature and is spread evenly over the region volume.
 * Elements of one region thus receive the same load, whatever their own temperature. The mean is
 * formed anew in each updateSources call, so the temperatures of all region elements must be
 * current by then.
 */
#include <KORVINA_MODEL/ModuleSourceHeatExchanger.h>

#include <KORVINA/FieldCond.h>

#include <KORVINA_MODEL/ActiveFieldCond.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

const char * ModuleSourceHeatExchanger::description() const {
	return "Simple predefined energy source (ZEK)";
}


void ModuleSourceHeatExchanger::prepareCalculations(unsigned int element) {
	const KORVINA::FieldCond * fc = activeFieldCond(currentModel()->m_elements[element],
													KORVINA::FieldCond::FT_HeatExchanger);
	if (fc != nullptr && fc->m_climateConds[KORVINA::ClimateCond::CT_Temperature] == nullptr)
		raiseMissingClimateReference("[ModuleSourceHeatExchanger::prepareCalculations]",
									 KORVINA::ClimateCond::CT_Temperature, *fc);
}


void ModuleSourceHeatExchanger::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "ThermalLoad", BE_ENERGY));
}


void ModuleSourceHeatExchanger::resolveQuantityIndices() {
	m_idxThermalLoad = quantityIndex(ZEK::Quantity::SOURCE, "ThermalLoad");
	m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
}


void ModuleSourceHeatExchanger::updateSources(unsigned int element) {
	ModelImpl & model = *currentModel();
	double & load = model.m_elementSources[element][m_idxThermalLoad];
	load = 0;
	const KORVINA::FieldCond * fc = activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_HeatExchanger);
	if (fc == nullptr)
		return;
	const double Tf = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_Temperature, "energy",
											"[ModuleSourceHeatExchanger::updateSources]");
	// the exchanger acts on the volume-weighted mean temperature of its region
	double sumVT = 0;
	double sumV = 0;
	// Large elements count more: 1 m3 at 290 K and 3 m3 at 294 K give a mean of 293 K.
	for (unsigned int i : fc->m_elementIndices) {
		const double V = model.m_elements[i].m_volume;
		sumVT += V*model.m_elementStates[i][m_idxTemperature];
		sumV += V;
	}
	// A region without elements or volume keeps the load 0 and avoids the division by zero.
	if (sumV <= 0)
		return;
	const double Tm = sumVT/sumV;
	// With Tf - Tm = 20 K, a coefficient of 50 and a region volume of 4 the load is 20*50/4 = 250.
	// Summed over the region volume this gives back the total of 1000.
	load = (Tf - Tm)*fc->m_para[KORVINA::FieldCond::FP_HeatTransferCoefficient].value /
		   model.m_sourceElementSets.region(*fc).m_volume;
}

} // namespace KORVINA_MODEL
