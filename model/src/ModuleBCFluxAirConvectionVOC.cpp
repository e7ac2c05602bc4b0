/*
 * Computes the pollutant flux that convective air flow carries over a boundary side, as a density
 * times the air flux. Inflow takes the VOC density of the climate, outflow the IntrinsicVOCDensity
 * of the boundary element. prepareCalculations checks which climate references are given, and
 * updateFlux relies on FluxAirConvection being computed before it for the same side.
 */
#include <KORVINA_MODEL/ModuleBCFluxAirConvectionVOC.h>

#include <ZEK/MessageRouter.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

} // namespace


void ModuleBCFluxAirConvectionVOC::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxVOCConvection", BE_POLLUTANT));
}


void ModuleBCFluxAirConvectionVOC::resolveQuantityIndices() {
	m_idxFlux = quantityIndex(ZEK::Quantity::BCFLUX, "FluxVOCConvection");
	m_idxAirFlux = quantityIndex(ZEK::Quantity::BCFLUX, "FluxAirConvection");
	m_idxIntrinsicVOCDensity = quantityIndex(ZEK::Quantity::STATE, "IntrinsicVOCDensity");
}


void ModuleBCFluxAirConvectionVOC::prepareCalculations(unsigned int side) {
	const char * const FUNC_ID = "[ModuleBCFluxAirConvectionVOC::prepareCalculations]";
	const Side & s = currentModel()->m_sides[side];
	if (s.m_interface == nullptr || BoundaryFluxTools::airTightElement(s))
		return;
	for (const BC * bc : s.m_interface->m_assignedBoundaryConds[BC::BT_AirConvection]) {
		// Only a lacking gas pressure is raised as an invalid reference; the two checks below post
		// warnings and preparation goes on.
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_GasPressure))
			raiseInvalidClimateReference(FUNC_ID, CC::CT_GasPressure, *bc);
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature))
			ZEK::postMessage("Temperature not specified for VOC diffusion boundary condition, assuming reference "
							 "temperature of 23 C.", ZEK::MessageType::Warning, FUNC_ID, 1);
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_VOCDensity))
			ZEK::postMessage("Outside pollutant concentration not specified for VOC diffusion boundary condition, "
							 "assuming clean air (0 mg/m3).", ZEK::MessageType::Warning, FUNC_ID, 1);
	}
}


void ModuleBCFluxAirConvectionVOC::updateFlux(unsigned int side) {
	const ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	fluxes[m_idxFlux] = 0;
	const BC * bc = activeBoundaryCond(s, BC::BT_AirConvection);
	if (bc == nullptr)
		return;
	const double x = fluxes[m_idxAirFlux];
	// Air that does not move carries nothing, and a zero flux has no direction to choose a source
	// by.
	if (x == 0)
		return;
	const unsigned int e = BoundaryFluxTools::boundaryElement(s);
	// A negative dataset index marks a material without pollutant data; its side keeps the zero
	// set above, on inflow as well as on outflow.
	if (model.m_pollutants.datasetIndex(model.m_elements[e].m_material) < 0)
		return;
	// the air flux is stored direction-signed already, so the product needs no sign rule
	if (BoundaryFluxTools::isInflow(s, x))
		fluxes[m_idxFlux] = BoundaryFluxTools::climateValue(*bc, CC::CT_VOCDensity) * x;
	else
		fluxes[m_idxFlux] = model.m_elementStates[e][m_idxIntrinsicVOCDensity] * x;
}

} // namespace KORVINA_MODEL
