#include <KORVINA_MODEL/ModuleBCFluxAirConvectionEnthalpy.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

} // namespace


void ModuleBCFluxAirConvectionEnthalpy::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxEnthalpyAirConvection", BE_ENERGY));
}


void ModuleBCFluxAirConvectionEnthalpy::resolveQuantityIndices() {
	m_fluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxEnthalpyAirConvection");
	m_temperatureIndex = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_airFluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxAirConvection");
}


void ModuleBCFluxAirConvectionEnthalpy::prepareCalculations(unsigned int side) {
	const ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	if (s.m_interface == nullptr || BoundaryFluxTools::airTightElement(s))
		return;
	for (const BC * bc : s.m_interface->m_assignedBoundaryConds[BC::BT_AirConvection])
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature))
			raiseInvalidClimateReference("[ModuleBCFluxAirConvectionEnthalpy::prepareCalculations]",
										 CC::CT_Temperature, *bc);
}


void ModuleBCFluxAirConvectionEnthalpy::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	fluxes[m_fluxIndex] = 0;
	const BC * bc = activeBoundaryCond(s, BC::BT_AirConvection);
	if (bc == nullptr)
		return;
	const double x = fluxes[m_airFluxIndex];
	if (BoundaryFluxTools::airTightElement(s))
		return;
	const double T = BoundaryFluxTools::crossingAirTemperature(
				s, *bc, x, model.m_elementStates[BoundaryFluxTools::boundaryElement(s)][m_temperatureIndex]);
	fluxes[m_fluxIndex] = 1006 * T * x;
}

} // namespace KORVINA_MODEL
