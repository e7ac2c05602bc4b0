/*
 * Computes the liquid water flux across one inner side of a grid whose materials conduct
 * differently along each axis. resolveQuantityIndices() caches the state and flux slots and the
 * project flags, so it has to run before updateFlux(). For each side, updateFlux() picks the slot
 * that matches the side's direction, then uses either the permeability and pressure difference or
 * the Kirchhoff potential difference. The result may be damped when the receiving element is
 * nearly full. A positive flux runs from the left to the right element.
 */
#include <KORVINA_MODEL/ModuleFluxLiquidConvectionAnisotropic.h>

#include <KORVINA/ContactCond.h>
#include <KORVINA/Init.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBEMoisture.h>
#include <KORVINA_MODEL/ModuleFluxLiquidConvection.h>
#include <KORVINA_MODEL/ModuleGridAccess.h>
#include <KORVINA_MODEL/ModuleOverfillingClip.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

void ModuleFluxLiquidConvectionAnisotropic::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxLiquidConvection", BE_MOISTURE));
}


void ModuleFluxLiquidConvectionAnisotropic::resolveQuantityIndices() {
	m_idxFlux = quantityIndex(ZEK::Quantity::FLUX, "FluxLiquidConvection");
	const char * const suffixes[3] = { "", "_Y", "_Z" };
	// The index k matches the direction stored in a side: 0 has no suffix, 1 is "_Y" and 2 is
	// "_Z". updateFlux() relies on this order.
	for (int k = 0; k < 3; ++k) {
		m_idxKirchhoffXYZ[k] = quantityIndex(ZEK::Quantity::STATE, std::string("KirchhoffPotentialLiquidFlux") + suffixes[k]);
		m_idxLiquidPermeabilityXYZ[k] = readQuantityIndex(ZEK::Quantity::STATE, std::string("LiquidPermeability") + suffixes[k]);
	}
	m_idxTotalLiquidPressurePotential = quantityIndex(ZEK::Quantity::STATE, "TotalLiquidPressurePotential");
	m_idxLiquidContent = quantityIndex(ZEK::Quantity::STATE, "LiquidContent");
	m_useKirchhoffPotential = ModuleProjectSettings::initFlag(KORVINA::Init::F_UseKirchhoffPotential);
	m_preventOverfilling = ModuleProjectSettings::initFlag(KORVINA::Init::F_PreventOverfilling);
	// The temperature slot is only resolved with an energy balance, so each read of
	// m_idxTemperature must stay behind m_haveTemperature.
	m_haveTemperature = (currentModel()->m_balanceFlags & BE_ENERGY) != 0;
	if (m_haveTemperature)
		m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
}


void ModuleFluxLiquidConvectionAnisotropic::updateFlux(unsigned int side) {
	const ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double & flux = model.m_sideFluxes[side][m_idxFlux];
	// Set first, because flux refers directly into the side flux array and the early returns below
	// would otherwise leave the value of the previous evaluation.
	flux = 0;
	const unsigned int L = static_cast<unsigned int>(s.m_leftElement);
	const unsigned int R = static_cast<unsigned int>(s.m_rightElement);
	const Element & eL = model.m_elements[L];
	const Element & eR = model.m_elements[R];
	const PORA::Material & mL = *eL.m_material;
	const PORA::Material & mR = *eR.m_material;
	const unsigned int WATER_TIGHT = PORA::MaterialIdentification::WATER_TIGHT;
	if (ModuleProjectSettings::materialFlag(mL, WATER_TIGHT) || ModuleProjectSettings::materialFlag(mR, WATER_TIGHT))
		return;
	const KORVINA::ContactCond * contact = ModuleGridAccess::contactCond(s);
	double b = 0;
	if (contact != nullptr) {
		if (contact->blocksFlux(KORVINA::ContactCond::FK_LiquidWater))
			return;
		b = contact->m_resistances[KORVINA::ContactCond::R_WaterConduction];
	}
	// A direction outside 0 to 2 falls back to slot 0, which keeps the index within the
	// three-element arrays.
	const int direction = s.m_direction >= 0 && s.m_direction < 3 ? s.m_direction : 0;
	const double * statesL = model.m_elementStates[L].data();
	const double * statesR = model.m_elementStates[R].data();
	// an element without liquid pressure (an air layer) holds no water that could be conducted
	if (ModuleBEMoisture::isUndefined(statesL[m_idxTotalLiquidPressurePotential]) ||
		ModuleBEMoisture::isUndefined(statesR[m_idxTotalLiquidPressurePotential]))
		return;
	const double wL = ModuleGridAccess::weightLeft(s);
	const double wR = ModuleGridAccess::weightRight(s);
	const double d = s.m_distance;

	double q = 0;
	// The Kirchhoff form has no term for a contact resistance, so a side with b > 0 uses the
	// permeability form even when the Kirchhoff flag is set.
	if (!m_useKirchhoffPotential || b > 0) {
		const unsigned int K_SLOT = m_idxLiquidPermeabilityXYZ[direction];
		double K = statesR[K_SLOT] * wR + statesL[K_SLOT] * wL;
		// Puts the contact resistance in series with the material: K / d becomes 1 / (d / K + b).
		// With K = 2, d = 0.1 and b = 0.05 the divisor is 2, so K drops to 1 and K / d from 20 to
		// 10.
		if (b > 0)
			K = K / (K * b / d + 1);
		q = (statesL[m_idxTotalLiquidPressurePotential] - statesR[m_idxTotalLiquidPressurePotential]) * K / d;
	}
	else {
		double c = 0;
		// Each material has its own Kirchhoff potential function, so values from two materials
		// can't be subtracted directly. The offset c is the difference of both functions at one
		// common interface pressure and temperature. With potentials 5 and 3 and an offset of 2,
		// the flux is 0. Sides within one material object need no offset.
		if (&mL != &mR) {
			const double Pi = wL * statesL[m_idxTotalLiquidPressurePotential] + wR * statesR[m_idxTotalLiquidPressurePotential];
			// Without an energy balance there is no temperature state, and both elements use the
			// isothermal reference temperature.
			double TL = ModuleProjectSettings::initPara(KORVINA::Init::P_IsothermalTRef);
			double TR = TL;
			if (m_haveTemperature) {
				TL = statesL[m_idxTemperature];
				TR = statesR[m_idxTemperature];
			}
			const double Ti = wL * TL + wR * TR;
			c = directionalLiquidPotential(mL, eL, direction, ModuleFluxLiquidConvection::waterContentAt(mL, Pi, Ti)) -
				directionalLiquidPotential(mR, eR, direction, ModuleFluxLiquidConvection::waterContentAt(mR, Pi, Ti));
		}
		const unsigned int PSI_SLOT = m_idxKirchhoffXYZ[direction];
		q = (statesL[PSI_SLOT] - statesR[PSI_SLOT] - c) / d;
	}

	if (m_preventOverfilling) {
		// The element that receives water is the one that can overfill: R for a positive flux,
		// otherwise L. For q = 0 the choice doesn't matter, since the factor scales zero.
		const unsigned int target = q > 0 ? R : L;
		q *= ModuleOverfillingClip::factor(model.m_elementStates[target][m_idxLiquidContent],
										   ModuleProjectSettings::thetaEff(*model.m_elements[target].m_material), 1e-4,
										   "Applying clipping to liquid conduction flux due to overfilling of target "
										   "element. ThetaL = %1  m3/m3, ThetaEff = %2 m3/m3",
										   "[ModuleFluxLiquidConvectionAnisotropic::updateFlux]");
	}
	flux = q;
}

} // namespace KORVINA_MODEL
