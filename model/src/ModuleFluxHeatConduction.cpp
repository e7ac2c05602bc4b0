/*
 * Computes heat conduction across a side as temperature difference over resistance, positive from
 * left to right. The resistance adds up a possible contact and the share of each neighbouring
 * element. Indices and air flow slots are resolved once and reused for each side, and temperatures
 * and conductivities have to be current in the state rows.
 */
#include <KORVINA_MODEL/ModuleFluxHeatConduction.h>

#include <KORVINA/ContactCond.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleGridAccess.h>

namespace KORVINA_MODEL {

void ModuleFluxHeatConduction::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxHeatConduction", BE_ENERGY));
}


void ModuleFluxHeatConduction::resolveQuantityIndices() {
	m_idxFlux = quantityIndex(ZEK::Quantity::FLUX, "FluxHeatConduction");
	m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_idxThermalConductivity = quantityIndex(ZEK::Quantity::STATE, "ThermalConductivity");
	m_airSlots = ModuleContactResistance::resolveAirFlowSlots();
}


void ModuleFluxHeatConduction::updateFlux(unsigned int side) {
	const ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	model.m_sideFluxes[side][m_idxFlux] = heatFlux(s, ModuleGridAccess::contactCond(s));
}


double ModuleFluxHeatConduction::heatFlux(const Side & side, const KORVINA::ContactCond * contact) const {
	// Tested before a resistance is asked for, so a blocked contact gives exactly zero.
	if (contact != nullptr && ModuleContactResistance::blocks(side, *contact, KORVINA::ContactCond::FK_Heat, m_airSlots))
		return 0;
	const ModelImpl & model = *currentModel();
	const double * statesL = model.m_elementStates[static_cast<unsigned int>(side.m_leftElement)].data();
	const double * statesR = model.m_elementStates[static_cast<unsigned int>(side.m_rightElement)].data();
	const double dT = statesL[m_idxTemperature] - statesR[m_idxTemperature];
	// without contact condition there is no contact resistance (no call per side and evaluation)
	double Rc = 0;
	if (contact != nullptr) {
		Rc = ModuleContactResistance::heatResistance(side, contact, m_airSlots);
		if (ModuleContactResistance::isAirMaterialExchange(side, *contact))
			return dT / Rc;
	}
	const double wL = ModuleGridAccess::weightLeft(side);
	const double wR = ModuleGridAccess::weightRight(side);
	// Resistances in series: conductivities 1 and 0.5 with weights 0.5 and a distance of 0.1 give
	// (1 + 0.5) * 0.1 = 0.15 without contact, so 10 K drive a flux of about 66.7.
	const double R = Rc + (wR / statesR[m_idxThermalConductivity] + wL / statesL[m_idxThermalConductivity]) * side.m_distance;
	return dT / R;
}

} // namespace KORVINA_MODEL
