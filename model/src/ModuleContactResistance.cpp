/*
 * Turns the contact condition between two elements into resistances against heat and vapour flux.
 * An exchange coefficient is either constant or a base value plus a term in the air speed, and the
 * resistance is its reciprocal; other contact types use stored resistances or, for adaptive foils,
 * a humidity-dependent function. The air speed comes from the air fluxes around the adjoining air
 * element, so a flux module gets its slots from resolveAirFlowSlots() first and passes them to the
 * later calls. blocks() tells whether a contact stops a flux altogether.
 */
#include <KORVINA_MODEL/ModuleContactResistance.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <ZEK/MathFunctions.h>

#include <KORVINA/ContactCond.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/AbstractModule.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

namespace {

using CC = KORVINA::ContactCond;

// A negative number means there is no element on that side, which counts as not air.
bool isAirElement(const ModelImpl & model, int element) {
	if (element < 0)
		return false;
	const PORA::Material * m = model.m_elements[static_cast<unsigned int>(element)].m_material;
	return m != nullptr && ModuleProjectSettings::materialFlag(*m, PORA::MaterialIdentification::AIR);
}

/*! coefficient + slope v^n, with v^n = v for n = 1. */
double velocityCoefficient(double coefficient, double slope, double exponent, double v) {
	const double vn = exponent == 1 ? v : ZEK::f_pow(v, exponent);
	return coefficient + slope * vn;
}

} // namespace


ModuleContactResistance::AirFlowSlots ModuleContactResistance::resolveAirFlowSlots() {
	AirFlowSlots slots;
	// Air flow quantities are looked up only if the lowest flag bit is set. Otherwise the slots go
	// back as constructed, and airVelocity() answers 0 for slots not marked valid.
	if ((currentModel()->m_contactCondFlags & 1u) == 0)
		return slots;
	slots.m_temperature = AbstractModule::quantityIndex(ZEK::Quantity::STATE, "Temperature");
	slots.m_gasPressure = AbstractModule::quantityIndex(ZEK::Quantity::STATE, "GasPressure");
	slots.m_airFlux = AbstractModule::quantityIndex(ZEK::Quantity::FLUX, "FluxAirConvection");
	slots.m_valid = true;
	return slots;
}


double ModuleContactResistance::airVelocity(const Side & side, const AirFlowSlots & slots) {
	if (!slots.m_valid)
		return 0;
	const ModelImpl & model = *currentModel();
	// The left element wins when both are air; when it is not air, the right one is taken without
	// a further test.
	const int airElement = isAirElement(model, side.m_leftElement) ? side.m_leftElement : side.m_rightElement;
	if (airElement < 0)
		return 0;
	const Element & e = model.m_elements[static_cast<unsigned int>(airElement)];
	double g2 = 0;
	// Only the two directions along the contact side count. Each contributes the mean flux of the
	// element's two opposite sides, and the means combine as a vector: 0.3 and 0.4 give 0.5. A
	// skipped side still counts as zero in its mean, so 0.4 next to a boundary gives 0.2.
	for (int d = 0; d < 3; ++d) {
		if (d == side.m_direction)
			continue;
		double sum = 0;
		for (int k = 0; k < 2; ++k) {
			const int s = e.m_sides[2 * d + k];
			// boundary sides hold boundary fluxes in their rows: they count as no air flow here
			if (s < 0 || model.m_sides[static_cast<unsigned int>(s)].m_interface != nullptr)
				continue;
			sum += model.m_sideFluxes[static_cast<unsigned int>(s)][slots.m_airFlux];
		}
		const double g = std::fabs(0.5 * sum);
		g2 += g * g;
	}
	const double * states = model.m_elementStates[e.m_number].data();
	// Air density from the ideal gas law. The negated test below also catches NaN, so zero
	// pressure or an undefined value ends in zero speed and not in a bad division.
	const double rho = states[slots.m_gasPressure] / (287.1 * states[slots.m_temperature]);
	if (!(rho > 0) || side.m_area <= 0)
		return 0;
	return std::sqrt(g2) / (rho * side.m_area);
}


// Holds only for an air-material contact between two different materials, at least one of them
// air. The heat flux then uses the exchange resistance alone and leaves out conduction inside the
// elements.
bool ModuleContactResistance::isAirMaterialExchange(const Side & side, const KORVINA::ContactCond & contact) {
	if (contact.m_type != CC::CT_AirMaterialBoundary || side.m_leftElement < 0 || side.m_rightElement < 0)
		return false;
	const ModelImpl & model = *currentModel();
	const PORA::Material * mL = model.m_elements[static_cast<unsigned int>(side.m_leftElement)].m_material;
	const PORA::Material * mR = model.m_elements[static_cast<unsigned int>(side.m_rightElement)].m_material;
	if (mL == mR)
		return false;
	return isAirElement(model, side.m_leftElement) || isAirElement(model, side.m_rightElement);
}


double ModuleContactResistance::heatExchangeCoefficient(const Side & side, const KORVINA::ContactCond & contact,
														const AirFlowSlots & slots)
{
	if (contact.m_kind == CC::CK_Exchange)
		return contact.m_para[CC::CP_HeatExchangeCoefficient].value;
	// A base value of 5, slope 4 and exponent 1 give 5 + 4 * 2 = 13 at an air speed of 2.
	return velocityCoefficient(contact.m_para[CC::CP_HeatExchangeCoefficient].value,
							   contact.m_para[CC::CP_HeatExchangeSlope].value,
							   contact.m_para[CC::CP_HeatExchangeExponent].value, airVelocity(side, slots));
}


double ModuleContactResistance::vaporExchangeCoefficient(const Side & side, const KORVINA::ContactCond & contact,
														 const AirFlowSlots & slots)
{
	if (contact.m_kind == CC::CK_Exchange)
		return contact.m_para[CC::CP_VaporExchangeCoefficient].value;
	return velocityCoefficient(contact.m_para[CC::CP_VaporExchangeCoefficient].value,
							   contact.m_para[CC::CP_VaporExchangeSlope].value,
							   contact.m_para[CC::CP_VaporExchangeExponent].value, airVelocity(side, slots));
}


bool ModuleContactResistance::blocks(const Side & side, const KORVINA::ContactCond & contact, int fluxKind,
									 const AirFlowSlots & slots)
{
	// For these kinds the coefficient follows the present air flow, so it has to be computed at
	// each evaluation, and the same side can block at one time and conduct at another. Fluxes
	// other than heat and vapour pass.
	if (contact.m_type == CC::CT_AirMaterialBoundary && contact.m_kind != CC::CK_Exchange) {
		if (fluxKind == CC::FK_Heat)
			return heatExchangeCoefficient(side, contact, slots) == 0;
		if (fluxKind == CC::FK_Vapor)
			return vaporExchangeCoefficient(side, contact, slots) == 0;
		return false;
	}
	return contact.blocksFlux(fluxKind);
}


double ModuleContactResistance::heatResistance(const Side & side, const KORVINA::ContactCond * contact,
											   const AirFlowSlots & slots)
{
	if (contact == nullptr)
		return 0;
	switch (contact->m_type) {
		case CC::CT_AirMaterialBoundary : {
			const double h = heatExchangeCoefficient(side, *contact, slots);
			// The largest double stands for a closed contact: dividing by it leaves practically no
			// flux, and 1 / h is not formed for a zero coefficient here.
			if (contact->m_kind != CC::CK_Exchange && h == 0)
				return std::numeric_limits<double>::max();
			return 1 / h;
		}
		case CC::CT_AdditionalResistance :
			return contact->m_resistances[CC::R_HeatConduction];
		default :
			return 0;
	}
}


double ModuleContactResistance::vaporResistance(const Side & side, const KORVINA::ContactCond * contact,
												const AirFlowSlots & slots, double phiL, double phiR, double & beta)
{
	// Only air-material contacts report a coefficient back through beta; the other types leave it
	// at 0.
	beta = 0;
	if (contact == nullptr)
		return 0;
	switch (contact->m_type) {
		case CC::CT_AirMaterialBoundary :
			beta = vaporExchangeCoefficient(side, *contact, slots);
			if (contact->m_kind != CC::CK_Exchange && beta == 0)
				return std::numeric_limits<double>::max();
			return 1 / beta;
		case CC::CT_Foil :
		case CC::CT_AdditionalResistance :
			return contact->m_resistances[CC::R_VaporDiffusion];
		case CC::CT_FoilAdaptive :
			return adaptiveFoilVaporResistance(side.m_direction, *contact, phiL, phiR);
		default :
			return 0;
	}
}


// Reads sd from a spline at a humidity between those of the two sides, scales it and converts it
// to a resistance. Weight 1 takes the higher humidity and weight 0 the lower; 0.5 and 0.8 with
// weight 0.5 give 0.65. Direction-independent foils keep the positive function and a scaling of 1.
double ModuleContactResistance::adaptiveFoilVaporResistance(int direction, const KORVINA::ContactCond & contact,
															double phiL, double phiR)
{
	const double lo = std::min(phiL, phiR);
	const double hi = std::max(phiL, phiR);
	double w = contact.paraSet(CC::CP_WEIGHT_FACTOR_POS) ? contact.m_para[CC::CP_WEIGHT_FACTOR_POS].value : 1.0;
	double g = 1;
	const ZEK::LinearSpline * F = &contact.m_sdFunctions[CC::FT_SdPositive];
	if (contact.m_kind != CC::CK_DirectionIndependent) {
		const double dphi = std::fabs(phiL - phiR) * 100;
		// Direction 1 turns the comparison round: there a higher humidity on the right counts as
		// positive, and so do equal humidities, which in other directions do not.
		const bool positiveFlow = direction == 1 ? phiL <= phiR : phiL > phiR;
		const bool sdPositive = !contact.m_flag[CC::CF_SDPositiveDirection].name.empty() &&
								contact.m_flag[CC::CF_SDPositiveDirection].state;
		// dphi is in percent: humidities 0.8 and 0.5 give 30, so a = 0, b = 0.01 and c = 0 scale
		// sd by 1.3. Unset parameters count as 0.
		const auto scaling = [&](int a, int b, int c) {
			const auto p = [&](int k) { return contact.paraSet(static_cast<CC::para_t>(k)) ? contact.m_para[k].value : 0.0; };
			return 1 + p(a) + p(b) * dphi + p(c) * dphi * dphi;
		};
		if (positiveFlow == sdPositive) {
			if (contact.paraSet(CC::CP_WEIGHT_FACTOR_POS))
				g = scaling(CC::CP_SCALING_A_POS, CC::CP_SCALING_B_POS, CC::CP_SCALING_C_POS);
		}
		else {
			F = &contact.m_sdFunctions[CC::FT_SdNegative];
			w = contact.paraSet(CC::CP_WEIGHT_FACTOR_NEG) ? contact.m_para[CC::CP_WEIGHT_FACTOR_NEG].value : 1.0;
			if (contact.paraSet(CC::CP_WEIGHT_FACTOR_NEG))
				g = scaling(CC::CP_SCALING_A_NEG, CC::CP_SCALING_B_NEG, CC::CP_SCALING_C_NEG);
		}
	}
	const double sd = F->value((1 - w) * lo + w * hi) * g;
	// The fixed factor comes to about 5.09e9 per unit of sd.
	return sd * 293.15 * 461.89 / 2.662e-5;
}

} // namespace KORVINA_MODEL
