/*
 * Computes the liquid water flux between two elements, positive from left to right. It works
 * either from the pressure difference and a mean permeability or from the difference of Kirchhoff
 * potentials, with a correction where two materials meet; a contact resistance to water forces the
 * pressure form. The result can then be limited so that the receiving element is not overfilled.
 * Settings and indices are resolved first, prepareCalculations() then registers the extra
 * permeability read where a contact needs it, and updateFlux() relies on current element states.
 */
#include <KORVINA_MODEL/ModuleFluxLiquidConvection.h>

#include <algorithm>
#include <cmath>

#include <KORVINA/ContactCond.h>
#include <KORVINA/Init.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBEMoisture.h>
#include <KORVINA_MODEL/ModuleGridAccess.h>
#include <KORVINA_MODEL/ModuleOverfillingClip.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

double ModuleFluxLiquidConvection::waterContentAt(const PORA::Material & m, double pl, double T) {
	// Materials without a storage function hold no water at any pressure, and the function is not
	// evaluated for them.
	if (m.m_moistureStorage.m_functionType == PORA::MoistureStorage::NONE)
		return 0;
	return m.m_moistureStorage.Thetal_pl(pl, T);
}


void ModuleFluxLiquidConvection::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxLiquidConvection", BE_MOISTURE));
}


void ModuleFluxLiquidConvection::resolveQuantityIndices() {
	// the settings are fixed for the run: read once here, not per side and evaluation
	m_useKirchhoffPotential = ModuleProjectSettings::initFlag(KORVINA::Init::F_UseKirchhoffPotential);
	m_preventOverfilling = ModuleProjectSettings::initFlag(KORVINA::Init::F_PreventOverfilling);
	// Stands in for the element temperatures when no energy balance is solved, as no temperature
	// index is resolved then.
	m_isothermalTRef = ModuleProjectSettings::initPara(KORVINA::Init::P_IsothermalTRef);
	m_idxFlux = quantityIndex(ZEK::Quantity::FLUX, "FluxLiquidConvection");
	m_idxKirchhoffPotential = quantityIndex(ZEK::Quantity::STATE, "KirchhoffPotentialLiquidFlux");
	// the pressure form reads the liquid permeability at every side, the Kirchhoff form only
	// across a contact resistance to water (recorded when such a side is prepared)
	m_idxLiquidPermeability = m_useKirchhoffPotential ?
				quantityIndex(ZEK::Quantity::STATE, "LiquidPermeability") :
				readQuantityIndex(ZEK::Quantity::STATE, "LiquidPermeability");
	m_idxTotalLiquidPressurePotential = quantityIndex(ZEK::Quantity::STATE, "TotalLiquidPressurePotential");
	m_idxLiquidContent = quantityIndex(ZEK::Quantity::STATE, "LiquidContent");
	m_haveTemperature = (currentModel()->m_balanceFlags & BE_ENERGY) != 0;
	if (m_haveTemperature)
		m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
}


// Has to follow resolveQuantityIndices(), whose permeability index it uses. The condition matches
// the b > 0 case in liquidFlux(); if one changes, the other has to change with it.
void ModuleFluxLiquidConvection::prepareCalculations(unsigned int side) {
	const KORVINA::ContactCond * contact = ModuleGridAccess::contactCond(currentModel()->m_sides[side]);
	if (contact != nullptr && !contact->blocksFlux(KORVINA::ContactCond::FK_LiquidWater) &&
		contact->m_resistances[KORVINA::ContactCond::R_WaterConduction] > 0)
		currentModel()->recordStateRead(m_idxLiquidPermeability);
}


void ModuleFluxLiquidConvection::updateFlux(unsigned int side) {
	const ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	model.m_sideFluxes[side][m_idxFlux] = liquidFlux(model, s, ModuleGridAccess::contactCond(s));
}


double ModuleFluxLiquidConvection::liquidFlux(const Side & side, const KORVINA::ContactCond * contact) const {
	return liquidFlux(*currentModel(), side, contact);
}


double ModuleFluxLiquidConvection::liquidFlux(const ModelImpl & model, const Side & side,
											  const KORVINA::ContactCond * contact) const
{
	const unsigned int L = static_cast<unsigned int>(side.m_leftElement);
	const unsigned int R = static_cast<unsigned int>(side.m_rightElement);
	const PORA::Material & mL = *model.m_elements[L].m_material;
	const PORA::Material & mR = *model.m_elements[R].m_material;
	const unsigned int WATER_TIGHT = PORA::MaterialIdentification::WATER_TIGHT;
	// Left out before any state is read, because the anisotropic moisture balance stores UNDEFINED
	// as potential and permeability of such materials.
	if (ModuleProjectSettings::materialFlag(mL, WATER_TIGHT) || ModuleProjectSettings::materialFlag(mR, WATER_TIGHT))
		return 0;
	double b = 0;
	if (contact != nullptr) {
		if (contact->blocksFlux(KORVINA::ContactCond::FK_LiquidWater))
			return 0;
		b = contact->m_resistances[KORVINA::ContactCond::R_WaterConduction];
	}
	const double * statesL = model.m_elementStates[L].data();
	const double * statesR = model.m_elementStates[R].data();
	// an element without liquid pressure (an air layer) holds no water that could be conducted
	if (ModuleBEMoisture::isUndefined(statesL[m_idxTotalLiquidPressurePotential]) ||
		ModuleBEMoisture::isUndefined(statesR[m_idxTotalLiquidPressurePotential]))
		return 0;
	const double wL = ModuleGridAccess::weightLeft(side);
	const double wR = ModuleGridAccess::weightRight(side);
	const double d = side.m_distance;

	double flux = 0;
	// The Kirchhoff potential has no place for a resistance between the elements, so a contact
	// with b > 0 takes the pressure form even when the Kirchhoff setting is on.
	if (!m_useKirchhoffPotential || b > 0) {
		double K = statesR[m_idxLiquidPermeability] * wR + statesL[m_idxLiquidPermeability] * wL;
		// Puts the contact in series with the elements, since K / d then equals 1 / (d / K + b).
		// With K = 2, b = 0.5 and d = 1 the result is 2 / (2 * 0.5 / 1 + 1) = 1.
		if (b > 0)
			K = K / (K * b / d + 1);
		flux = (statesL[m_idxTotalLiquidPressurePotential] - statesR[m_idxTotalLiquidPressurePotential]) * K / d;
	}
	else {
		double c = 0;
		// Compares material objects by address. Two materials have different Kirchhoff potentials
		// at the same liquid pressure, so the plain difference would drive a flux even in
		// equilibrium. c is that jump, taken at a common pressure and temperature weighted from
		// both elements; subtracting it removes the false part.
		if (&mL != &mR) {
			const double Pi = wL * statesL[m_idxTotalLiquidPressurePotential] + wR * statesR[m_idxTotalLiquidPressurePotential];
			double TL = m_isothermalTRef;
			double TR = TL;
			if (m_haveTemperature) {
				TL = statesL[m_idxTemperature];
				TR = statesR[m_idxTemperature];
			}
			const double Ti = wL * TL + wR * TR;
			c = mL.m_moistureTransport[0].Psi_Thetal(waterContentAt(mL, Pi, Ti)) -
				mR.m_moistureTransport[0].Psi_Thetal(waterContentAt(mR, Pi, Ti));
		}
		flux = (statesL[m_idxKirchhoffPotential] - statesR[m_idxKirchhoffPotential] - c) / d;
	}

	if (m_preventOverfilling) {
		// The receiving element is the right one for a positive flux, else the left one; only its
		// free capacity matters.
		const unsigned int target = flux > 0 ? R : L;
		const Element & t = model.m_elements[target];
		const double thetaL = (target == R ? statesR : statesL)[m_idxLiquidContent];
		const double thetaEff = ModuleProjectSettings::thetaEff(*t.m_material);
		const double f = ModuleOverfillingClip::factor(thetaL, thetaEff, t.m_number, 1e-4,
			"Applying clipping to liquid conduction flux due to overfilling of target element #%3. "
			"ThetaL = %1  m3/m3, ThetaEff = %2 m3/m3", "[ModuleFluxLiquidConvection::updateFlux]");
		// The flux may not exceed what the free pore space allows: contents of 0.3 and 0.25,
		// volume 0.01 and area 1 give 0.05 * 1000 * 0.01 = 0.5. A full element gives a cap of 0
		// and stops the inflow. The limit acts on the magnitude, and the sign is put back
		// afterwards.
		const double cap = std::max(thetaEff - thetaL, 0.0) * 1000 * t.m_volume / (1.0 * side.m_area);
		const double s = flux < 0 ? -1.0 : 1.0;
		flux = s * std::min(cap, std::fabs(flux * f));
	}
	return flux;
}

} // namespace KORVINA_MODEL
