/*
 * Computes the vapour carried over a boundary side by convective air flow, from the ratio of
 * vapour to gas pressure times the air flux. prepareCalculations checks the climate references
 * that the inflow case reads. updateFlux then takes both pressures from the climate on inflow and
 * from the boundary element on outflow, and needs FluxAirConvection to be set for the side
 * beforehand.
 */
#include <KORVINA_MODEL/ModuleBCFluxAirConvectionMoisture.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

} // namespace


void ModuleBCFluxAirConvectionMoisture::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxVaporConvection", BE_MOISTURE));
}


void ModuleBCFluxAirConvectionMoisture::resolveQuantityIndices() {
	m_fluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxVaporConvection");
	m_temperatureIndex = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_vaporPressureIndex = quantityIndex(ZEK::Quantity::STATE, "VaporPressure");
	m_gasPressureIndex = quantityIndex(ZEK::Quantity::STATE, "GasPressure");
	m_airFluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxAirConvection");
}


void ModuleBCFluxAirConvectionMoisture::prepareCalculations(unsigned int side) {
	const char * const FUNC_ID = "[ModuleBCFluxAirConvectionMoisture::prepareCalculations]";
	const ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	if (s.m_interface == nullptr)
		return;
	if (BoundaryFluxTools::airTightElement(s))
		return;
	// All assigned conditions are checked, not just the active one, since updateFlux asks for the
	// active one anew at each call.
	for (const BC * bc : s.m_interface->m_assignedBoundaryConds[BC::BT_AirConvection]) {
		if (bc->flagOn(BC::BF_UseVaporPressure)) {
			if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_VaporPressure))
				raiseInvalidClimateReference(FUNC_ID, CC::CT_VaporPressure, *bc);
		}
		else {
			// Without a given vapour pressure, updateFlux derives it from temperature and relative
			// humidity, so both are needed.
			if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature))
				raiseInvalidClimateReference(FUNC_ID, CC::CT_Temperature, *bc);
			if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_RelativeHumidity))
				raiseInvalidClimateReference(FUNC_ID, CC::CT_RelativeHumidity, *bc);
		}
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_GasPressure))
			raiseInvalidClimateReference(FUNC_ID, CC::CT_GasPressure, *bc);
	}
}


void ModuleBCFluxAirConvectionMoisture::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	fluxes[m_fluxIndex] = 0;
	const BC * bc = activeBoundaryCond(s, BC::BT_AirConvection);
	if (bc == nullptr)
		return;
	const double x = fluxes[m_airFluxIndex];
	if (x == 0)
		return;
	double pv = 0;
	double pg = 0;
	// The side is needed along with the flux, as stored values count along the increasing
	// coordinate and their sign alone does not tell inflow.
	if (BoundaryFluxTools::isInflow(s, x)) {
		if (bc->flagOn(BC::BF_UseVaporPressure))
			pv = BoundaryFluxTools::climateValue(*bc, CC::CT_VaporPressure);
		else
			pv = ZEK::saturationVaporPressure(BoundaryFluxTools::climateValue(*bc, CC::CT_Temperature)) *
				 BoundaryFluxTools::climateValue(*bc, CC::CT_RelativeHumidity);
		pg = BoundaryFluxTools::climateValue(*bc, CC::CT_GasPressure);
	}
	else {
		const std::vector<double> & states = model.m_elementStates[BoundaryFluxTools::boundaryElement(s)];
		pv = states[m_vaporPressureIndex];
		pg = states[m_gasPressureIndex];
	}
	if (pg == 0)
		return; // no gas, no air to carry vapour (never divide by zero)
	// With pv = 1000 and pg = 100000 the factor is about 0.00622, so x = 0.01 gives about
	// 0.0000622; the sign of x carries over.
	fluxes[m_fluxIndex] = pv / 461.89 * 287.1 / pg * x;
}

} // namespace KORVINA_MODEL
