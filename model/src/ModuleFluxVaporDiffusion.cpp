/*
 * Computes the vapor flux across one side from the vapor pressure difference, the weighted
 * permeability and an optional contact condition. updateFlux() stores the value, while both
 * vaporFlux() overloads only return it. The permeability slot is a member that a derived class can
 * redirect, which changes the material data used without changing the calculation.
 * resolveQuantityIndices() has to run first.
 */
#include <KORVINA_MODEL/ModuleFluxVaporDiffusion.h>

#include <KORVINA/ContactCond.h>
#include <KORVINA/Init.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleGridAccess.h>
#include <KORVINA_MODEL/ModuleOverfillingClip.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

void ModuleFluxVaporDiffusion::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxVaporDiffusion", BE_MOISTURE));
}


void ModuleFluxVaporDiffusion::resolveQuantityIndices() {
	m_idxFlux = quantityIndex(ZEK::Quantity::FLUX, "FluxVaporDiffusion");
	m_idxVaporPressure = quantityIndex(ZEK::Quantity::STATE, "VaporPressure");
	m_idxRelativeHumidity = quantityIndex(ZEK::Quantity::STATE, "RelativeHumidity");
	m_idxVaporPermeability = quantityIndex(ZEK::Quantity::STATE, "VaporPermeability");
	m_idxLiquidContent = quantityIndex(ZEK::Quantity::STATE, "LiquidContent");
	m_airSlots = ModuleContactResistance::resolveAirFlowSlots();
	// fixed for the run: read once here, not per side and evaluation
	m_preventOverfilling = ModuleProjectSettings::initFlag(KORVINA::Init::F_PreventOverfilling);
}


void ModuleFluxVaporDiffusion::updateFlux(unsigned int side) {
	const ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	model.m_sideFluxes[side][m_idxFlux] = vaporFlux(model, s, ModuleGridAccess::contactCond(s));
}


// Lets a caller evaluate the flux of a side with a contact condition of its choice, without
// writing to the side flux array.
double ModuleFluxVaporDiffusion::vaporFlux(const Side & side, const KORVINA::ContactCond * contact) const {
	return vaporFlux(*currentModel(), side, contact);
}


// Shared calculation behind updateFlux() and the other overload. Both elements must have a
// material, as both are dereferenced without a check, whereas contact may be null.
double ModuleFluxVaporDiffusion::vaporFlux(const ModelImpl & model, const Side & side,
										   const KORVINA::ContactCond * contact) const
{
	const unsigned int L = static_cast<unsigned int>(side.m_leftElement);
	const unsigned int R = static_cast<unsigned int>(side.m_rightElement);
	const unsigned int VAPOR_TIGHT = PORA::MaterialIdentification::VAPOR_TIGHT;
	if (ModuleProjectSettings::materialFlag(*model.m_elements[L].m_material, VAPOR_TIGHT) ||
		ModuleProjectSettings::materialFlag(*model.m_elements[R].m_material, VAPOR_TIGHT))
		return 0;
	// Tested before any state is read: a contact that blocks vapor gives exactly zero, whatever
	// the pressures are.
	if (contact != nullptr && ModuleContactResistance::blocks(side, *contact, KORVINA::ContactCond::FK_Vapor, m_airSlots))
		return 0;
	const double * statesL = model.m_elementStates[L].data();
	const double * statesR = model.m_elementStates[R].data();
	const double dp = statesL[m_idxVaporPressure] - statesR[m_idxVaporPressure];
	double delta = statesR[m_idxVaporPermeability] * ModuleGridAccess::weightRight(side) +
				   statesL[m_idxVaporPermeability] * ModuleGridAccess::weightLeft(side);
	// without contact condition there is no contact resistance (no call per side and evaluation)
	if (contact != nullptr) {
		// vaporResistance() also receives beta by reference, so it must be called before beta is
		// used for the air exchange below.
		double beta = 0;
		const double Zc = ModuleContactResistance::vaporResistance(side, contact, m_airSlots,
																   statesL[m_idxRelativeHumidity],
																   statesR[m_idxRelativeHumidity], beta);
		// Between air and a material the exchange coefficient replaces the permeability path. This
		// return also bypasses the overfilling clip at the end.
		if (ModuleContactResistance::isAirMaterialExchange(side, *contact))
			return beta * dp;
		// Contact and material act in series. With delta = 4, a distance of 0.2 and Zc = 0.15 the
		// divisor is 4, so delta becomes 1 and delta / distance falls from 20 to 5. This form also
		// gives zero for delta = 0 without dividing by it.
		delta = delta / (Zc * delta / side.m_distance + 1);
	}
	double flux = dp * delta / side.m_distance;

	if (m_preventOverfilling) {
		// Only the receiving element can overfill: the right one for a positive flux, otherwise
		// the left.
		const unsigned int target = flux > 0 ? R : L;
		const Element & t = model.m_elements[target];
		flux *= ModuleOverfillingClip::factor((target == R ? statesR : statesL)[m_idxLiquidContent],
											  ModuleProjectSettings::thetaEff(*t.m_material), t.m_number, 1e-4,
			"Applying clipping to vapor diffusion flux due to overfilling of target element #%3. "
			"ThetaL = %1  m3/m3, ThetaEff = %2 m3/m3", m_clippingLocation);
	}
	return flux;
}

} // namespace KORVINA_MODEL
