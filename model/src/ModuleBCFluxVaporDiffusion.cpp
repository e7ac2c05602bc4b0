/*
 * Computes the vapour diffusion flux between the ambient air and a boundary element as a vapour
 * pressure difference times an exchange coefficient. updateFlux first obtains the ambient
 * pressure, either directly or from temperature and relative humidity, then the surface
 * coefficient, which may depend on wind. An sd value or a foil is added to that coefficient as a
 * resistance in series, and inflow may be clipped at the end. prepareCalculations walks through
 * the same cases, so a climate value newly read in updateFlux needs a matching check there.
 */
#include <KORVINA_MODEL/ModuleBCFluxVaporDiffusion.h>

#include <algorithm>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MoisturePhysics.h>

#include <KORVINA/ContactCond.h>
#include <KORVINA/KeywordList.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleContactResistance.h>
#include <KORVINA_MODEL/ModuleOverfillingClip.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;
typedef KORVINA::ContactCond Contact;

/*! Vapour permeability of still air in s that turns an sd value in m into a resistance. */
const double STILL_AIR_DELTA = 1.9659822516484094e-10;

} // namespace


void ModuleBCFluxVaporDiffusion::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxVaporDiffusion", BE_MOISTURE));
}


void ModuleBCFluxVaporDiffusion::resolveQuantityIndices() {
	m_fluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxVaporDiffusion");
	m_vaporPressureIndex = quantityIndex(ZEK::Quantity::STATE, "VaporPressure");
	m_relativeHumidityIndex = quantityIndex(ZEK::Quantity::STATE, "RelativeHumidity");
	m_liquidContentIndex = quantityIndex(ZEK::Quantity::STATE, "LiquidContent");
}


void ModuleBCFluxVaporDiffusion::prepareCalculations(unsigned int side) {
	const char * const FUNC_ID = "[ModuleBCFluxVaporDiffusion::prepareCalculations]";
	const Side & s = currentModel()->m_sides[side];
	if (s.m_interface == nullptr)
		return;
	for (const BC * bc : s.m_interface->m_assignedBoundaryConds[BC::BT_VaporDiffusion]) {
		// The flag selects where the ambient vapour pressure comes from, and with it which climate
		// data are mandatory: the pressure itself, or temperature together with relative humidity.
		if (bc->flagOn(BC::BF_UseVaporPressure)) {
			if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_VaporPressure))
				raiseInvalidClimateReference(FUNC_ID, CC::CT_VaporPressure, *bc);
			// an adaptive foil evaluates its sd value at the ambient relative humidity p_a / psat(T_a)
			if (bc->m_contactCond != nullptr && bc->m_contactCond->m_type == Contact::CT_FoilAdaptive &&
				BoundaryFluxTools::paraValue(*bc, BC::BP_SDValue) == 0 &&
				!BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature))
			{
				// The temperature is demanded only when the sd value is 0, since a non-zero sd
				// value makes updateFlux ignore the foil and never evaluate psat.
				raiseInvalidClimateReference(FUNC_ID, CC::CT_Temperature, *bc);
			}
		}
		else {
			if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature))
				raiseInvalidClimateReference(FUNC_ID, CC::CT_Temperature, *bc);
			if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_RelativeHumidity))
				raiseInvalidClimateReference(FUNC_ID, CC::CT_RelativeHumidity, *bc);
		}
		switch (bc->m_kind) {
			case BC::BK_Exchange :
				checkBoundaryCondParameter(FUNC_ID, *bc, BC::BP_ExchangeCoefficient);
				break;
			case BC::BK_ExchangeVelocity :
				// All three parameters enter the wind law coefficient + slope * v^exponent, so
				// none of them may be missing.
				checkBoundaryCondParameter(FUNC_ID, *bc, BC::BP_ExchangeCoefficient);
				checkBoundaryCondParameter(FUNC_ID, *bc, BC::BP_ExchangeSlope);
				checkBoundaryCondParameter(FUNC_ID, *bc, BC::BP_ExchangeExponent);
				if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_WindVelocity))
					raiseInvalidClimateReference(FUNC_ID, CC::CT_WindVelocity, *bc);
				break;
			default :
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid kind type of the boundary condition '%1' with "
														   "type '%2'.").arg(bc->m_name)
									 .arg(KORVINA::KeywordList::Description("BoundaryCond::condition_t", bc->m_type)),
									 FUNC_ID);
		}
	}
}


void ModuleBCFluxVaporDiffusion::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	// Written before any exit, so that an inactive condition or a vapour tight material reports 0
	// and not a stale flux.
	fluxes[m_fluxIndex] = 0;

	const BC * bc = activeBoundaryCond(s, BC::BT_VaporDiffusion);
	if (bc == nullptr)
		return;
	const unsigned int e = BoundaryFluxTools::boundaryElement(s);
	const Element & element = model.m_elements[e];
	const PORA::Material * material = element.m_material;
	// An element without material is not skipped here; it still exchanges vapour through its
	// states, but clipping further down is left out for it.
	if (material != nullptr && material->m_identification.hasFlag(PORA::MaterialIdentification::VAPOR_TIGHT))
		return;
	const std::vector<double> & states = model.m_elementStates[e];
	const double p = states[m_vaporPressureIndex];
	const double phi = states[m_relativeHumidityIndex];

	// ambient vapour pressure and the relative humidity an adaptive foil sees
	double pa = 0;
	// With a given vapour pressure this stays 0 until the adaptive foil branch needs it, which
	// avoids reading a temperature that other setups need not supply.
	double phia = 0;
	const bool useVaporPressure = bc->flagOn(BC::BF_UseVaporPressure);
	if (useVaporPressure) {
		pa = BoundaryFluxTools::climateValue(*bc, CC::CT_VaporPressure);
	}
	else {
		const double Ta = BoundaryFluxTools::climateValue(*bc, CC::CT_Temperature);
		phia = BoundaryFluxTools::climateValue(*bc, CC::CT_RelativeHumidity);
		// Relative humidity is a fraction here: if psat is 2000 Pa, a value of 0.5 gives pa = 1000
		// Pa.
		pa = ZEK::saturationVaporPressure(Ta) * phia;
	}

	double beta = 0;
	if (bc->m_kind == BC::BK_Exchange)
		beta = BoundaryFluxTools::paraValue(*bc, BC::BP_ExchangeCoefficient);
	else if (bc->m_kind == BC::BK_ExchangeVelocity) {
		const double v = BoundaryFluxTools::climateValue(*bc, CC::CT_WindVelocity);
		// Negative wind velocities count as calm, which keeps the base of the power from being
		// negative. A coefficient of 1e-8, a slope of 2e-8, an exponent of 1 and v = 3 give 7e-8.
		beta = BoundaryFluxTools::paraValue(*bc, BC::BP_ExchangeCoefficient) +
			   BoundaryFluxTools::paraValue(*bc, BC::BP_ExchangeSlope) *
			   ZEK::f_pow(std::max(v, 0.0), BoundaryFluxTools::paraValue(*bc, BC::BP_ExchangeExponent));
	}
	// Written as a negation so that NaN is caught too. It also protects the divisions 1 / beta
	// below.
	if (!(beta > 0))
		return; // no exchange: with any surface resistance in series the flux stays 0

	const double sd = BoundaryFluxTools::paraValue(*bc, BC::BP_SDValue);
	// The sd value takes precedence over a contact condition; the two are not added up.
	if (sd != 0) {
		// Resistances in series add up. With beta = 2.5e-8 and sd = 0.1 the sum is 4e7 + 5.09e8 =
		// 5.49e8, so beta drops to about 1.8e-9.
		beta = 1 / (1 / beta + sd / STILL_AIR_DELTA);
	}
	else if (bc->m_contactCond != nullptr) {
		const Contact & contact = *bc->m_contactCond;
		// Z stays 0 for contact types other than the two foils, which leaves the surface
		// coefficient unchanged.
		double Z = 0;
		if (contact.m_type == Contact::CT_Foil)
			Z = contact.m_resistances[Contact::R_VaporDiffusion];
		else if (contact.m_type == Contact::CT_FoilAdaptive) {
			if (useVaporPressure) {
				const double psat = ZEK::saturationVaporPressure(BoundaryFluxTools::climateValue(*bc, CC::CT_Temperature));
				// The guard avoids a division by zero; the foil then sees dry ambient air.
				phia = psat > 0 ? pa / psat : 0;
			}
			// humidities in geometric order: the ambient lies beyond the element's boundary face
			if (BoundaryFluxTools::elementIsLeft(s))
				Z = ModuleContactResistance::adaptiveFoilVaporResistance(s.m_direction, contact, phi, phia);
			else
				Z = ModuleContactResistance::adaptiveFoilVaporResistance(s.m_direction, contact, phia, phi);
		}
		if (Z > 0)
			beta = 1 / (1 / beta + Z);
	}

	double q = (pa - p) * beta;
	// As beta is positive here, p < pa means the same as q > 0, so only vapour entering the
	// element is clipped. The material is needed for the effective saturation content.
	if (p < pa && ModuleProjectSettings::initFlag(KORVINA::Init::F_PreventOverfilling) && material != nullptr) {
		q *= ModuleOverfillingClip::factor(states[m_liquidContentIndex],
				material->m_paraStorage[PORA::Material::MP_THETA_EFF].value, 1e-4,
				"Applying clipping to vapor diffusion flux due to overfilling of boundary element. "
				"ThetaL = %1  m3/m3, ThetaEff = %2 m3/m3", "[ModuleBCFluxVaporDiffusion::updateFlux]");
	}
	fluxes[m_fluxIndex] = BoundaryFluxTools::storedValue(s, q);
}


} // namespace KORVINA_MODEL
