/*
 * Computes what a boundary in contact with a salt solution passes to its element: liquid water,
 * the enthalpy it carries, and salt moved by convection and diffusion. prepareCalculations checks
 * the kind and climate data of the assigned conditions, and resolveQuantityIndices looks up the
 * slots that updateFlux works on. In updateFlux the liquid flux q is settled first, clipping
 * included, because enthalpy and convected salt are both derived from it. The liquid and enthalpy
 * slots are shared with the water contact, so on each side that module has to run before this one.
 */
#include <KORVINA_MODEL/ModuleBCFluxSolutionContact.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/KeywordList.h>

#include <PORA/Material.h>

#include <HALITE/Species.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBEMoisture.h>
#include <KORVINA_MODEL/ModuleFluxSaltTransport.h>
#include <KORVINA_MODEL/ModuleOverfillingClip.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

/*! Weight of a water column of 1 m in Pa. */
const double WATER_COLUMN_PRESSURE = 1000 * 9.81;
/*! Temperature of the storage function at the boundary, K. */
const double BOUNDARY_STORAGE_T = 293.15;
const double CP_WATER = 4180;

} // namespace


// The FluxLiquidConvection key equals the one announced by ModuleBCFluxWaterContact, so both
// modules resolve to the same slot and their contributions meet there.
void ModuleBCFluxSolutionContact::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxLiquidConvection", BE_MOISTURE));
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxSaltConvection", BE_SALT));
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxSaltDiffusion", BE_SALT));
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxEnthalpyLiquidConvection", BE_ENERGY));
}


void ModuleBCFluxSolutionContact::resolveQuantityIndices() {
	const Salts & salts = currentModel()->m_salts;
	m_liquidFluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxLiquidConvection");
	m_saltConvectionIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxSaltConvection");
	m_saltDiffusionIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxSaltDiffusion");
	m_enthalpyIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxEnthalpyLiquidConvection");
	m_totalPressureIndex = quantityIndex(ZEK::Quantity::STATE, "TotalLiquidPressurePotential");
	// updateFlux does not read this potential, so its index is not kept.
	quantityIndex(ZEK::Quantity::STATE, "KirchhoffPotentialLiquidFlux");
	m_liquidPermeabilityIndex = readQuantityIndex(ZEK::Quantity::STATE, "LiquidPermeability");
	m_molalityIndex = quantityIndex(ZEK::Quantity::STATE, "Molality");
	m_liquidContentIndex = quantityIndex(ZEK::Quantity::STATE, "LiquidContent");
	m_temperatureIndex = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_moistureIndex = quantityIndex(ZEK::Quantity::STATE, "MoistureMassDensity");
	// Only the first species is tracked. The empty check keeps [0] from being applied to an empty
	// list.
	m_saltIndex = quantityIndex(ZEK::Quantity::STATE,
								"SaltMassDensity_" + (salts.m_species.empty() ? std::string() : salts.m_species[0]->m_name));
	m_diffusionCoefficientIndex = quantityIndex(ZEK::Quantity::STATE, "SaltDiffusionCoefficient");
	m_molarMass = salts.molarMass();
}


void ModuleBCFluxSolutionContact::prepareCalculations(unsigned int side) {
	const char * const FUNC_ID = "[ModuleBCFluxSolutionContact::prepareCalculations]";
	const Side & s = currentModel()->m_sides[side];
	if (s.m_interface == nullptr)
		return;
	// Each assigned condition is checked, not just the one that activeBoundaryCond picks later
	// during an evaluation.
	for (const BC * bc : s.m_interface->m_assignedBoundaryConds[BC::BT_SolutionContact]) {
		switch (bc->m_kind) {
			case BC::BK_SurfaceValue :
			case BC::BK_HydrostaticProfile :
				if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_PressureHead))
					raiseInvalidClimateReference(FUNC_ID, CC::CT_PressureHead, *bc);
				break;
			case BC::BK_ImposedFlux :
				if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_WaterFlux))
					raiseInvalidClimateReference(FUNC_ID, CC::CT_WaterFlux, *bc);
				break;
			default :
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid kind type of the boundary condition '%1' with "
														   "type '%2'.").arg(bc->m_name)
									 .arg(KORVINA::KeywordList::Description("BoundaryCond::condition_t", bc->m_type)),
									 FUNC_ID);
		}
		// These two are needed whatever the kind: inflow carries the solution's temperature and
		// concentration, and the concentration also drives diffusion when no liquid moves.
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature))
			raiseInvalidClimateReference(FUNC_ID, CC::CT_Temperature, *bc);
		if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_SolutionConcentration))
			raiseInvalidClimateReference(FUNC_ID, CC::CT_SolutionConcentration, *bc);
	}
}


void ModuleBCFluxSolutionContact::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	// the salt slots are this module's own
	fluxes[m_saltConvectionIndex] = 0;
	fluxes[m_saltDiffusionIndex] = 0;

	const BC * bc = activeBoundaryCond(s, BC::BT_SolutionContact);
	if (bc == nullptr)
		return;
	// The liquid flux and its enthalpy share their slots with the water contact. Where a water
	// contact is in force, its flux (and the enthalpy written for it) are already there for this
	// evaluation and the solution adds to them; elsewhere the slots are this module's to write.
	const bool waterContact = activeBoundaryCond(s, BC::BT_WaterContact) != nullptr;
	// Clearing the slots while a water contact is active would discard its flux. In the reverse
	// order, the water contact's own reset to 0 would discard the solution's share.
	if (!waterContact) {
		fluxes[m_liquidFluxIndex] = 0;
		fluxes[m_enthalpyIndex] = 0;
	}

	const unsigned int e = BoundaryFluxTools::boundaryElement(s);
	const PORA::Material * material = model.m_elements[e].m_material;
	// The salt slots are already 0 here, and the shared slots hold either 0 or the water contact's
	// values, so leaving early adds nothing.
	if (material == nullptr || material->m_identification.hasFlag(PORA::MaterialIdentification::WATER_TIGHT))
		return;
	const double * states = model.m_elementStates[e].data();

	double q = 0;
	switch (bc->m_kind) {
		case BC::BK_SurfaceValue : {
			// The head in metres becomes a pressure in Pa: 0.01 m gives 9810 * 0.01 = 98.1 Pa.
			const double pb = WATER_COLUMN_PRESSURE * BoundaryFluxTools::climateValue(*bc, CC::CT_PressureHead);
			const double thetaB = material->m_moistureStorage.Thetal_pl(pb, BOUNDARY_STORAGE_T);
			const double Kb = material->m_moistureTransport[0].Kl_Thetal(thetaB);
			// a material without conductivity function has no defined element conductivity
			double Ke = states[m_liquidPermeabilityIndex];
			if (Ke == ModuleBEMoisture::UNDEFINED)
				Ke = 0;
			// Uses the arithmetic mean of both conductivities over half of m_distance; a positive
			// q enters the element. With a pressure difference of 100 Pa, Ke = 0, Kb = 2e-9 and a
			// distance of 0.02, q = 100 * 1e-9 / 0.01 = 1e-5.
			q = (pb - states[m_totalPressureIndex]) * (Ke + Kb) * 0.5 / s.m_distance * 2;
		} break;
		case BC::BK_ImposedFlux :
			q = BoundaryFluxTools::climateValue(*bc, CC::CT_WaterFlux);
			break;
		default :
			break;
	}

	// Only inflow can overfill the element, so outflow is not scaled. This has to come before the
	// enthalpy and salt terms, which must follow the clipped q.
	if (q > 0) {
		q *= ModuleOverfillingClip::factor(states[m_liquidContentIndex],
				material->m_paraStorage[PORA::Material::MP_THETA_EFF].value, 1e-4,
				"Applying clipping to solution flux due to overfilling of boundary element. "
				"ThetaL = %1  m3/m3, ThetaEff = %2 m3/m3", "[ModuleBCFluxSolutionContact::updateFlux]");
	}

	const double concentration = BoundaryFluxTools::climateValue(*bc, CC::CT_SolutionConcentration);
	double enthalpy = 0;
	double saltConvection = 0;
	// Upwind choice: inflow brings the temperature and concentration of the solution, outflow
	// takes those of the element. For a concentration of 2, a molar mass of 0.05 and q = 0.001,
	// the convected salt is 2 * 0.05 * 0.001 = 1e-4. With q = 0 both terms stay 0.
	if (q > 0) {
		enthalpy = CP_WATER * BoundaryFluxTools::climateValue(*bc, CC::CT_Temperature) * q;
		saltConvection = concentration * m_molarMass * q;
	}
	else if (q < 0) {
		enthalpy = CP_WATER * states[m_temperatureIndex] * q;
		saltConvection = ModuleFluxSaltTransport::saltPerMoisture(states[m_saltIndex], states[m_moistureIndex]) * q;
	}
	// Diffusion does not depend on the direction of q and remains when q is 0. It is positive,
	// into the element, while the solution is more concentrated than the pore liquid, and again
	// acts over half of m_distance.
	const double diffusion = states[m_diffusionCoefficientIndex] * m_molarMass *
							 (concentration - states[m_molalityIndex]) / s.m_distance * 2;

	// The shared slots are added to, while the salt slots are simply assigned. Repeated calls
	// therefore accumulate unless the shared slots are reset or rewritten before each evaluation.
	fluxes[m_liquidFluxIndex] += BoundaryFluxTools::storedValue(s, q);
	fluxes[m_enthalpyIndex] += BoundaryFluxTools::storedValue(s, enthalpy);
	fluxes[m_saltConvectionIndex] = BoundaryFluxTools::storedValue(s, saltConvection);
	fluxes[m_saltDiffusionIndex] = BoundaryFluxTools::storedValue(s, diffusion);
}

} // namespace KORVINA_MODEL
