/*
 * Computes two rain fluxes for a boundary side: the load that hits the surface and the part the
 * boundary element absorbs. rainLoadNormal derives the load from climate data, either imposed
 * directly or through one of two wind-driven rain models. updateFlux then estimates how much the
 * material can take up and stores the smaller of both values as absorbed rain. prepareCalculations
 * checks climate references and interface angles beforehand. The rain enthalpy module reads both
 * slots and treats their difference as run-off, so this module has to be updated first.
 */
#include <KORVINA_MODEL/ModuleBCFluxRain.h>

#include <algorithm>
#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleOverfillingClip.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

const double PI = 3.14159265358979323846;

// An unset parameter counts as 0. An interface without inclination is therefore handled as a
// horizontal roof by the standard rain model.
double interfacePara(const KORVINA::Interface & iface, KORVINA::Interface::para_t p) {
	return iface.paraSet(p) ? iface.m_para[p].value : 0.0;
}

} // namespace


// Returns the load as a gain of the surface, not yet converted to the stored form of a side. The
// climate data needed depend on the kind, so the references must have been checked for that kind.
double ModuleBCFluxRain::rainLoadNormal(const KORVINA::Interface & iface, const BC & bc) {
	switch (bc.m_kind) {
		case BC::BK_ImposedFlux :
			return BoundaryFluxTools::climateValue(bc, CC::CT_RainFluxNormal);

		case BC::BK_StandardRainModel : {
			const double rh = BoundaryFluxTools::climateValue(bc, CC::CT_RainFluxHorizontal);
			if (rh == 0)
				return 0;
			// a roof takes the horizontal rain as it falls
			if (interfacePara(iface, KORVINA::Interface::IP_Inclination) <= PI * 45 / 180)
				return rh;
			// Cosine of the angle between wind direction and surface orientation: 1 for wind
			// straight onto the wall, 0.5 at 60 degrees. Zero or less means the wall is parallel
			// to the wind or faces away from it and gets no rain.
			const double c = std::cos(BoundaryFluxTools::climateValue(bc, CC::CT_WindDirection) -
									  interfacePara(iface, KORVINA::Interface::IP_Orientation));
			if (c <= 0)
				return 0;
			const double v = BoundaryFluxTools::climateValue(bc, CC::CT_WindVelocity);
			// The power law works on hourly rain, hence the factor 3600 inside and its inverse
			// outside; since the exponent is not 1, the two do not cancel. Negative rain is cut to
			// 0 before the fractional power. Example: rh = 1/3600 kg/(m2 s), v = 4.5 m/s, c = 1
			// and exposure 1 give 0.32224 / 3600, about 8.95e-5 kg/(m2 s).
			return v * 2.0 / 9.0 * ZEK::f_pow(3600 * std::max(rh, 0.0), 8.0 / 9.0) * c * 0.32224 * (1.0 / 3600) *
				   BoundaryFluxTools::paraValue(bc, BC::BP_ExposureCoefficient);
		}

		case BC::BK_ASHRAE160RainModel : {
			const double rh = BoundaryFluxTools::climateValue(bc, CC::CT_RainFluxHorizontal);
			if (rh == 0)
				return 0;
			const double c = std::cos(BoundaryFluxTools::climateValue(bc, CC::CT_WindDirection) -
									  interfacePara(iface, KORVINA::Interface::IP_Orientation));
			if (c <= 0)
				return 0;
			const double v = BoundaryFluxTools::climateValue(bc, CC::CT_WindVelocity);
			// Linear in the rain, so the two factors of 3600 cancel. There is no separate roof
			// case as in the standard model: inclination has no influence here. With rh = 1e-3, v
			// = 5, c = 1 and both factors 1 the load is 1e-3.
			return BoundaryFluxTools::paraValue(bc, BC::BP_RainDepositionFactor) *
				   BoundaryFluxTools::paraValue(bc, BC::BP_RainExposureFactor) * 0.2 * v * c * (3600 * rh) / 3600;
		}

		default :
			throw ZEK::Exception(ZEK::MessageFormatter("Unsupported rain model kind '%1'.")
								 .arg(static_cast<int>(bc.m_kind)), "[rainLoadNormal]");
	}
}


double ModuleBCFluxRain::rainLoadNormal(const Side & side, const BC & bc) {
	if (side.m_interface == nullptr)
		return 0;
	return rainLoadNormal(*side.m_interface, bc);
}


void ModuleBCFluxRain::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxRain", BE_MOISTURE));
	// Carries no balance flag, unlike FluxRain, because the load includes water that runs off and
	// never enters the element.
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxRainNormal", 0));
}


void ModuleBCFluxRain::resolveQuantityIndices() {
	m_rainIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxRain");
	m_rainNormalIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxRainNormal");
	m_liquidContentIndex = quantityIndex(ZEK::Quantity::STATE, "LiquidContent");
	m_liquidPressureIndex = quantityIndex(ZEK::Quantity::STATE, "LiquidPressure");
}


void ModuleBCFluxRain::prepareCalculations(unsigned int side) {
	const char * const FUNC_ID = "[ModuleBCFluxRain::prepareCalculations]";
	const ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	if (s.m_interface == nullptr)
		return;
	const KORVINA::Interface & iface = *s.m_interface;
	const std::vector<const BC*> & conds = iface.m_assignedBoundaryConds[BC::BT_WindDrivenRain];
	for (const BC * bc : conds) {
		// Needed for each kind, even imposed flux, because updateFlux compares the air temperature
		// with the minimum rain temperature.
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature))
			raiseInvalidClimateReference(FUNC_ID, CC::CT_Temperature, *bc);
		switch (bc->m_kind) {
			case BC::BK_ImposedFlux :
				if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_RainFluxNormal))
					raiseInvalidClimateReference(FUNC_ID, CC::CT_RainFluxNormal, *bc);
				break;
			case BC::BK_StandardRainModel :
			case BC::BK_ASHRAE160RainModel : {
				if (!iface.paraSet(KORVINA::Interface::IP_Inclination))
					raiseMissingInterfaceParameter(FUNC_ID, iface.m_name, KORVINA::Interface::IP_Inclination);
				if (!iface.paraSet(KORVINA::Interface::IP_Orientation))
					raiseMissingInterfaceParameter(FUNC_ID, iface.m_name, KORVINA::Interface::IP_Orientation);
				const CC::condition_t required[] = { CC::CT_RainFluxHorizontal, CC::CT_WindDirection, CC::CT_WindVelocity };
				for (CC::condition_t type : required)
					if (!BoundaryFluxTools::hasClimate(*bc, type))
						raiseInvalidClimateReference(FUNC_ID, type, *bc);
			} break;
			default :
				throw ZEK::Exception(ZEK::MessageFormatter(" Invalid kind type of the boundary condition '%1'!")
									 .arg(bc->m_name), FUNC_ID);
		}
	}
	// the pressure form of the absorption needs the liquid conductivity (a water-tight surface
	// absorbs nothing and never evaluates it)
	if (conds.empty() || ModuleProjectSettings::initFlag(KORVINA::Init::F_UseKirchhoffPotential))
		return;
	const PORA::Material * material = model.m_elements[BoundaryFluxTools::boundaryElement(s)].m_material;
	if (material == nullptr || material->m_identification.hasFlag(PORA::MaterialIdentification::WATER_TIGHT))
		return;
	if (material->m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal].empty())
		throw ZEK::Exception("Kl(Thetal) function not available!", FUNC_ID);
}


void ModuleBCFluxRain::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	fluxes[m_rainIndex] = 0;
	fluxes[m_rainNormalIndex] = 0;

	const BC * bc = activeBoundaryCond(s, BC::BT_WindDrivenRain);
	if (bc == nullptr)
		return;
	// no rain below the minimum rain temperature
	if (BoundaryFluxTools::paraValue(*bc, BC::BP_MinRainTemperature) >=
		BoundaryFluxTools::climateValue(*bc, CC::CT_Temperature))
	{
		// Equality counts as too cold: at a minimum of 273.15 and air at 273.15 both fluxes stay
		// zero.
		return;
	}
	const double c = rainLoadNormal(s, *bc);
	if (c == 0)
		return;

	const unsigned int e = BoundaryFluxTools::boundaryElement(s);
	const Element & element = model.m_elements[e];
	const PORA::Material * material = element.m_material;
	const std::vector<double> & states = model.m_elementStates[e];

	// Stays 0 for a side without material or with a water-tight one, so the whole load becomes
	// run-off.
	double a = 0;
	if (material != nullptr && !material->m_identification.hasFlag(PORA::MaterialIdentification::WATER_TIGHT)) {
		const double thetaEff = material->m_paraStorage[PORA::Material::MP_THETA_EFF].value;
		const double thetaL = states[m_liquidContentIndex];
		// An empty name marks the parameter as not given.
		const bool fractionSet = !bc->m_para[BC::BP_SurfaceLiquidFraction].name.empty();
		const double b = fractionSet ? std::max(1.0, bc->m_para[BC::BP_SurfaceLiquidFraction].value) : 1.0;
		// The tolerance treats b = 1 as not reduced, which keeps such a condition on the Kirchhoff
		// form when that is enabled.
		const bool reduced = fractionSet && std::fabs(b - 1) > 1e-10;
		const PORA::MoistureTransport & transport = material->m_moistureTransport[0];
		if (ModuleProjectSettings::initFlag(KORVINA::Init::F_UseKirchhoffPotential) && !reduced) {
			// Uptake driven by the potential difference between effective saturation at the
			// surface and the present content, across half of m_distance, hence the factor 2. A
			// wetter element would give a negative value, which is cut to 0 so that rain never
			// draws water out.
			a = std::max(0.0, 2 * (transport.Psi_Thetal(thetaEff) - transport.Psi_Thetal(thetaL)) / s.m_distance);
		}
		else {
			double K = transport.Kl_Thetal(thetaEff);
			if (reduced)
				K /= b;
			// The surface is taken as wetted at liquid pressure 0, with the conductivity at
			// effective saturation. A pressure of -1e5 Pa, K = 1e-9 and a distance of 0.01 m give
			// 2 * 1e5 * 1e-9 / 0.01 = 0.02 kg/(m2 s).
			a = std::max(0.0, 2 * (0 - states[m_liquidPressureIndex]) * K / s.m_distance);
			// Upper limit: the water that fills the effective pore volume, per second and area.
			// For thetaEff = 0.3, 0.001 m3 and 1 m2 this is 0.3 kg/(m2 s).
			a = std::min(a, thetaEff * 1000 * element.m_volume / (1.0 * s.m_area));
		}
		// Scales the uptake alone; the load c is untouched, so clipped water shows up as run-off.
		if (ModuleProjectSettings::initFlag(KORVINA::Init::F_PreventOverfilling))
			a *= ModuleOverfillingClip::factor(thetaL, thetaEff, 2e-4,
					"Applying clipping to rain flux due to overfilling of boundary element. "
					"ThetaL = %1  m3/m3, ThetaEff = %2 m3/m3", "[ModuleBCFluxRain::updateFlux]");
	}
	// The minimum is taken on gains, before conversion to the stored form, where a changed sign
	// would reverse the comparison. With a = 2e-5 and c = 5e-5, 2e-5 is absorbed and 3e-5 runs
	// off.
	fluxes[m_rainIndex] = BoundaryFluxTools::storedValue(s, std::min(a, c));
	fluxes[m_rainNormalIndex] = BoundaryFluxTools::storedValue(s, c);
}

} // namespace KORVINA_MODEL
