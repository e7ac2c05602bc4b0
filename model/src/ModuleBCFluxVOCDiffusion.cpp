/*
 * Computes the diffusive exchange of a volatile pollutant between the ambient air and a boundary
 * element. The ambient value is given as a density and the element state as a partial pressure, so
 * updateFlux compares both as pressures and converts the difference back to a density before
 * applying the exchange coefficient. prepareCalculations checks beforehand that the density, the
 * kind and the coefficient are usable.
 */
#include <KORVINA_MODEL/ModuleBCFluxVOCDiffusion.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA/KeywordList.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBEPollutant.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

} // namespace


void ModuleBCFluxVOCDiffusion::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxVOCDiffusion", BE_POLLUTANT));
}


void ModuleBCFluxVOCDiffusion::resolveQuantityIndices() {
	m_idxFlux = quantityIndex(ZEK::Quantity::BCFLUX, "FluxVOCDiffusion");
	m_idxPartialPressureVOC = quantityIndex(ZEK::Quantity::STATE, "PartialPressureVOC");
}


void ModuleBCFluxVOCDiffusion::prepareCalculations(unsigned int side) {
	const char * const FUNC_ID = "[ModuleBCFluxVOCDiffusion::prepareCalculations]";
	const Side & s = currentModel()->m_sides[side];
	if (s.m_interface == nullptr)
		return;
	for (const BC * bc : s.m_interface->m_assignedBoundaryConds[BC::BT_VOCDiffusion]) {
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_VOCDensity))
			raiseInvalidClimateReference(FUNC_ID, CC::CT_VOCDensity, *bc);
		// A missing temperature is only worth a warning, because updateFlux then falls back to
		// T_REF.
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature))
			ZEK::postMessage("Temperature not specified for VOC diffusion boundary condition, assuming reference "
							 "temperature of 23 C.", ZEK::MessageType::Warning, FUNC_ID, 1);
		if (bc->m_kind != BC::BK_Exchange)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid kind type of the boundary condition '%1' with type '%2'.")
								 .arg(bc->m_name)
								 .arg(KORVINA::KeywordList::Description("BoundaryCond::condition_t", bc->m_type)),
								 FUNC_ID);
		checkBoundaryCondParameter(FUNC_ID, *bc, BC::BP_ExchangeCoefficient);
	}
}


void ModuleBCFluxVOCDiffusion::updateFlux(unsigned int side) {
	const ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double & flux = model.m_sideFluxes[side][m_idxFlux];
	// Resetting first means that each early return below leaves a flux of 0 instead of the value
	// of the previous evaluation.
	flux = 0;
	const BC * bc = activeBoundaryCond(s, BC::BT_VOCDiffusion);
	if (bc == nullptr)
		return;
	const unsigned int e = BoundaryFluxTools::boundaryElement(s);
	// A negative index means that the element's material has no pollutant dataset, so nothing is
	// exchanged with it.
	if (model.m_pollutants.datasetIndex(model.m_elements[e].m_material) < 0)
		return;
	const double pe = model.m_elementStates[e][m_idxPartialPressureVOC];
	const double T = BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature)
					 ? BoundaryFluxTools::climateValue(*bc, CC::CT_Temperature) : ModuleBEPollutant::T_REF;
	const double rhoA = BoundaryFluxTools::climateValue(*bc, CC::CT_VOCDensity);
	const double R = model.m_pollutants.pollutantModule.RVOC(0);
	const double beta = bc->m_kind == BC::BK_Exchange ? BoundaryFluxTools::paraValue(*bc, BC::BP_ExchangeCoefficient)
													   : 0.0;
	// R * rhoA * T is the ambient partial pressure by the ideal gas law, and dividing by R * T_REF
	// turns the difference into a density. At T = T_REF with rhoA = 3e-6, an element pressure
	// equivalent to 1e-6 and beta = 0.002, the gain is 2e-6 * 0.002 = 4e-9 into the element.
	const double gain = (R * rhoA * T - pe) * beta / (R * ModuleBEPollutant::T_REF);
	flux = BoundaryFluxTools::storedValue(s, gain);
}

} // namespace KORVINA_MODEL
