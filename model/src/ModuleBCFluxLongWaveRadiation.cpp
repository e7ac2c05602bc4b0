/*
 * Computes the net long-wave radiation heat flux on one boundary side: absorbed incoming radiation
 * minus the emission of the boundary element at its current temperature. prepareCalculations
 * checks the assigned conditions up front, so updateFlux can read climate values and parameters
 * without testing for them again. updateFlux writes one slot of the side's flux array, and that
 * slot stays zero when no condition is active.
 */
#include <KORVINA_MODEL/ModuleBCFluxLongWaveRadiation.h>

#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/KeywordList.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

const double STEFAN_BOLTZMANN = 5.67e-8;

} // namespace


void ModuleBCFluxLongWaveRadiation::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxLongWaveRadiation", BE_ENERGY));
}


void ModuleBCFluxLongWaveRadiation::resolveQuantityIndices() {
	m_fluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxLongWaveRadiation");
	m_temperatureIndex = quantityIndex(ZEK::Quantity::STATE, "Temperature");
}


// Checks each condition assigned to the interface, not just the one active at the moment, because
// another one may become active later.
void ModuleBCFluxLongWaveRadiation::prepareCalculations(unsigned int side) {
	const char * const FUNC_ID = "[ModuleBCFluxLongWaveRadiation::prepareCalculations]";
	const Side & s = currentModel()->m_sides[side];
	if (s.m_interface == nullptr)
		return;
	const KORVINA::Interface & iface = *s.m_interface;
	const std::vector<const BC*> & conds = iface.m_assignedBoundaryConds[BC::BT_LongWaveRadiation];
	if (!conds.empty() && !iface.paraSet(KORVINA::Interface::IP_Inclination))
		raiseMissingInterfaceParameter(FUNC_ID, iface.m_name, KORVINA::Interface::IP_Inclination);
	for (const BC * bc : conds) {
		checkBoundaryCondParameter(FUNC_ID, *bc, BC::BP_SurfaceEmissionCoefficient);
		switch (bc->m_kind) {
			case BC::BK_ImposedFlux :
				if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_LWRadiationFlux))
					raiseInvalidClimateReference(FUNC_ID, CC::CT_LWRadiationFlux, *bc);
				break;
			case BC::BK_LongWaveComponents :
				if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_LWRadiationSkyEmission))
					raiseInvalidClimateReference(FUNC_ID, CC::CT_LWRadiationSkyEmission, *bc);
				// Ground emission is required only with the flag set, matching the one case in
				// which updateFlux reads it.
				if (bc->flagOn(BC::BF_IncludeGround) && !BoundaryFluxTools::hasClimate(*bc, CC::CT_LWRadiationGroundEmission))
					raiseInvalidClimateReference(FUNC_ID, CC::CT_LWRadiationGroundEmission, *bc);
				break;
			default :
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid kind type of the boundary condition '%1' with "
														   "type '%2'.").arg(bc->m_name)
									 .arg(KORVINA::KeywordList::Description("BoundaryCond::condition_t", bc->m_type)),
									 FUNC_ID);
		}
	}
}


void ModuleBCFluxLongWaveRadiation::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	// Cleared first, so that the early returns below leave zero instead of the value from the
	// previous update.
	fluxes[m_fluxIndex] = 0;
	const BC * bc = activeBoundaryCond(s, BC::BT_LongWaveRadiation);
	if (bc == nullptr)
		return;
	const double eps = BoundaryFluxTools::paraValue(*bc, BC::BP_SurfaceEmissionCoefficient);
	if (eps == 0)
		return;
	const double T = model.m_elementStates[BoundaryFluxTools::boundaryElement(s)][m_temperatureIndex];
	const double T2 = T * T;
	// T must be absolute. With eps = 0.9 and T = 293.15 K this gives about 377 W/m2.
	const double emission = eps * STEFAN_BOLTZMANN * T2 * T2;
	double gain = 0;
	if (bc->m_kind == BC::BK_ImposedFlux) {
		// One coefficient serves for absorption and emission. A negative gain means that the
		// surface loses heat.
		gain = eps * BoundaryFluxTools::climateValue(*bc, CC::CT_LWRadiationFlux) - emission;
	}
	else if (bc->m_kind == BC::BK_LongWaveComponents) {
		// view factors of a surface tilted by beta: sky cos^2(beta/2), ground sin^2(beta/2)
		const double halfBeta = s.m_interface->m_para[KORVINA::Interface::IP_Inclination].value / 2;
		const double c = std::cos(halfBeta);
		// Emission is weighted with the same view factor as the incoming part. A horizontal roof
		// has c * c = 1; a wall with beta = pi/2 has 0.5, so without the ground flag just half of
		// its emission counts.
		gain = (eps * BoundaryFluxTools::climateValue(*bc, CC::CT_LWRadiationSkyEmission) - emission) * c * c;
		if (bc->flagOn(BC::BF_IncludeGround)) {
			const double sn = std::sin(halfBeta);
			gain += (eps * BoundaryFluxTools::climateValue(*bc, CC::CT_LWRadiationGroundEmission) - emission) * sn * sn;
		}
	}
	fluxes[m_fluxIndex] = BoundaryFluxTools::storedValue(s, gain);
}

} // namespace KORVINA_MODEL
