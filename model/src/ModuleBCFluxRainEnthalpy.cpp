/*
 * Computes the heat that rain brings to a boundary side, split into the enthalpy of the absorbed
 * water and the heat exchanged with water running off. Both start from the absorbed rain and the
 * rain load that the rain module left in the side's flux array, so that module must run first. The
 * rain temperature is derived from air temperature and relative humidity.
 */
#include <KORVINA_MODEL/ModuleBCFluxRainEnthalpy.h>

#include <algorithm>
#include <cmath>

#include <ZEK/MathFunctions.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

/*! Specific heat capacity of liquid water in J/(kg K). */
const double C_WATER = 4180;
/*! Heat exchange coefficient between running-off water and the surface in W/(m2 K). */
const double RUNOFF_EXCHANGE = 200;

} // namespace


// Uses separate coefficients below and above freezing. phi is a fraction: at 1 the result equals
// Ta, in drier air it is lower, for example about 273.2 K for Ta = 283.15 and phi = 0.5. Negative
// phi is cut to 0 before the fractional power.
double ModuleBCFluxRainEnthalpy::rainTemperature(double Ta, double phi) {
	phi = std::max(phi, 0.0);
	if (Ta < 273.15)
		return ZEK::f_pow(phi, 1 / 12.3) * (Ta - 124.55) + 124.55;
	return ZEK::f_pow(phi, 1 / 8.02) * (Ta - 163.35) + 163.35;
}


void ModuleBCFluxRainEnthalpy::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxEnthalpyRain", BE_ENERGY));
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxRainRunoffCooling", BE_ENERGY));
}


void ModuleBCFluxRainEnthalpy::resolveQuantityIndices() {
	m_enthalpyIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxEnthalpyRain");
	m_runoffIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxRainRunoffCooling");
	m_temperatureIndex = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	// Both rain fluxes are mandatory here; a failed lookup is not caught.
	m_rainIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxRain");
	m_rainNormalIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxRainNormal");
}


void ModuleBCFluxRainEnthalpy::prepareCalculations(unsigned int side) {
	const char * const FUNC_ID = "[ModuleBCFluxRainEnthalpy::prepareCalculations]";
	const Side & s = currentModel()->m_sides[side];
	if (s.m_interface == nullptr)
		return;
	for (const BC * bc : s.m_interface->m_assignedBoundaryConds[BC::BT_WindDrivenRain]) {
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature))
			raiseInvalidClimateReference(FUNC_ID, CC::CT_Temperature, *bc);
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_RelativeHumidity))
			raiseInvalidClimateReference(FUNC_ID, CC::CT_RelativeHumidity, *bc);
	}
}


void ModuleBCFluxRainEnthalpy::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	fluxes[m_enthalpyIndex] = 0;
	fluxes[m_runoffIndex] = 0;

	const BC * bc = activeBoundaryCond(s, BC::BT_WindDrivenRain);
	if (bc == nullptr)
		return;
	// gainOf undoes the stored form of the side, so that the difference below is a true run-off
	// amount.
	const double ra = BoundaryFluxTools::gainOf(s, fluxes[m_rainIndex]);
	const double rn = BoundaryFluxTools::gainOf(s, fluxes[m_rainNormalIndex]);
	const double runoff = rn - ra;
	const double Tr = rainTemperature(BoundaryFluxTools::climateValue(*bc, CC::CT_Temperature),
									  BoundaryFluxTools::climateValue(*bc, CC::CT_RelativeHumidity));

	const double enthalpy = ra * C_WATER * Tr;
	double cooling = 0;
	// Also keeps the exponent below from dividing by zero when all rain is absorbed.
	if (runoff > 0) {
		// the running-off water approaches the surface temperature
		const double Ts = model.m_elementStates[BoundaryFluxTools::boundaryElement(s)][m_temperatureIndex];
		const double e = std::exp(-RUNOFF_EXCHANGE / (runoff * C_WATER));
		// Heat given up by the run-off, negative if the surface warms it. For runoff = 0.001, e is
		// practically 0 and the water leaves at Ts: Tr = 283.15 and Ts = 293.15 give 4.18 * -10 =
		// -41.8 W/m2.
		cooling = runoff * C_WATER * (Tr - (e * (Tr - Ts) + Ts));
	}
	fluxes[m_enthalpyIndex] = BoundaryFluxTools::storedValue(s, enthalpy);
	fluxes[m_runoffIndex] = BoundaryFluxTools::storedValue(s, cooling);
}

} // namespace KORVINA_MODEL
