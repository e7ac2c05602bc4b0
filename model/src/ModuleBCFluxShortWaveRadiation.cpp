#include <KORVINA_MODEL/ModuleBCFluxShortWaveRadiation.h>

#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>

#include <WTX/ClimateDataLoader.h>
#include <WTX/SolarRadiationModel.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;
typedef WTX::ClimateDataLoader Loader;

/*! True when the series holds at least one value that is not the missing-value marker. */
bool holdsValues(const std::vector<double> & series) {
	for (double v : series)
		if (!WTX::isMissingClimateValue(v))
			return true;
	return false;
}

/*! True when the location climate carries both direct and diffuse short-wave radiation. */
bool hasSolarRadiationData(const Loader & loader) {
	return holdsValues(loader.m_data[Loader::DirectRadiationNormal]) &&
		   holdsValues(loader.m_data[Loader::DiffuseRadiationHorizontal]);
}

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
				// the radiation model computes direct and diffuse radiation on the surface from the
				// location climate: without these columns it has nothing to work with
				if (!hasSolarRadiationData(currentModel()->m_solarRadiationModel.m_climateDataLoader))
					throw ZEK::Exception(ZEK::MessageFormatter("Missing short wave solar radiation data in WTX for "
															   "condition '%1' with type '%2'.")
										 .arg(bc->m_name).arg(typeText), FUNC_ID);
				// only interfaces with an orientation have a surface of their own in the radiation
				// model; any other would silently receive the radiation on the horizontal plane
				if (s.m_interface->m_radiationSurfaceId < 0)
					throw ZEK::Exception(ZEK::MessageFormatter("Boundary condition '%1' uses the standard radiation "
															   "model on interface '%2', which has no orientation: "
															   "only interfaces of type Detailed or EngineeringOutdoor "
															   "have one.").arg(bc->m_name).arg(s.m_interface->m_name),
										 FUNC_ID);
				break;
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
	if (bc->m_kind == BC::BK_ImposedFlux) {
		direct = a * BoundaryFluxTools::climateValue(*bc, CC::CT_SWRadiationImposed);
	}
	else if (bc->m_kind == BC::BK_StandardRadiationModel) {
		// values of the surface that the climate set-up registered for the interface, at the
		// model time (the incidence angle is not needed here)
		double qDirect = 0;
		double qDiffuse = 0;
		double incidence = 0;
		model.m_solarRadiationModel.radiationLoad(static_cast<unsigned int>(s.m_interface->m_radiationSurfaceId),
												  qDirect, qDiffuse, incidence);
		direct = a * qDirect;
		diffuse = a * qDiffuse;
	}
	fluxes[m_directIndex] = BoundaryFluxTools::storedValue(s, direct);
	fluxes[m_diffuseIndex] = BoundaryFluxTools::storedValue(s, diffuse);
	fluxes[m_globalIndex] = BoundaryFluxTools::storedValue(s, direct + diffuse);
}

} // namespace KORVINA_MODEL
