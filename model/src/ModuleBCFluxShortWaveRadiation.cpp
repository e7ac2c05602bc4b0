#include <KORVINA_MODEL/ModuleBCFluxShortWaveRadiation.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/KeywordList.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

} // namespace


void ModuleBCFluxShortWaveRadiation::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxShortWaveRadiationDirect", 0));
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxShortWaveRadiationDiffuse", 0));
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxShortWaveRadiationGlobal", BE_ENERGY));
}


void ModuleBCFluxShortWaveRadiation::resolveQuantityIndices() {
	m_directIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxShortWaveRadiationDirect");
	m_diffuseIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxShortWaveRadiationDiffuse");
	m_globalIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxShortWaveRadiationGlobal");
}


void ModuleBCFluxShortWaveRadiation::prepareCalculations(unsigned int side) {
	const char * const FUNC_ID = "[ModuleBCFluxShortWaveRadiation::prepareCalculations]";
	const Side & s = currentModel()->m_sides[side];
	if (s.m_interface == nullptr)
		return;
	for (const BC * bc : s.m_interface->m_assignedBoundaryConds[BC::BT_ShortWaveRadiation]) {
		checkBoundaryCondParameter(FUNC_ID, *bc, BC::BP_SurfaceAbsorptionCoefficient);
		const std::string typeText = KORVINA::KeywordList::Description("BoundaryCond::condition_t", bc->m_type);
		switch (bc->m_kind) {
			case BC::BK_ImposedFlux :
				if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_SWRadiationImposed))
					raiseInvalidClimateReference(FUNC_ID, CC::CT_SWRadiationImposed, *bc);
				break;
			case BC::BK_StandardRadiationModel :
				// the model holds no location solar radiation data (yet): the radiation model
				// cannot deliver direct and diffuse radiation on the surface
				throw ZEK::Exception(ZEK::MessageFormatter("Missing short wave solar radiation data in WTX for "
														   "condition '%1' with type '%2'.")
									 .arg(bc->m_name).arg(typeText), FUNC_ID);
			default :
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid kind type of the boundary condition '%1' with "
														   "type '%2'.").arg(bc->m_name).arg(typeText), FUNC_ID);
		}
	}
}


void ModuleBCFluxShortWaveRadiation::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	fluxes[m_directIndex] = 0;
	fluxes[m_diffuseIndex] = 0;
	fluxes[m_globalIndex] = 0;
	const BC * bc = activeBoundaryCond(s, BC::BT_ShortWaveRadiation);
	if (bc == nullptr)
		return;
	const double a = BoundaryFluxTools::paraValue(*bc, BC::BP_SurfaceAbsorptionCoefficient);
	if (a == 0)
		return;
	double direct = 0;
	double diffuse = 0;
	if (bc->m_kind == BC::BK_ImposedFlux)
		direct = a * BoundaryFluxTools::climateValue(*bc, CC::CT_SWRadiationImposed);
	fluxes[m_directIndex] = BoundaryFluxTools::storedValue(s, direct);
	fluxes[m_diffuseIndex] = BoundaryFluxTools::storedValue(s, diffuse);
	fluxes[m_globalIndex] = BoundaryFluxTools::storedValue(s, direct + diffuse);
}

} // namespace KORVINA_MODEL
