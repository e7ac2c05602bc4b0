/*
 * Converts the vapour and liquid mass fluxes of a boundary side into the enthalpy fluxes they
 * carry. The mass fluxes are read from the same side flux array that receives the results, so they
 * must be updated before this module runs. Incoming moisture carries the climate temperature of
 * its boundary condition, outgoing moisture the temperature of the boundary element. Either mass
 * flux may be absent, but not both.
 */
#include <KORVINA_MODEL/ModuleBCFluxMoistureEnthalpy.h>

#include <ZEK/Exception.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

// Turns the exception of a failed lookup into UNSET, which makes the quantity optional for the
// caller.
unsigned int optionalIndex(ZEK::Quantity::type_t type, const char * name) {
	try {
		return AbstractModule::quantityIndex(type, name);
	}
	catch (ZEK::Exception &) {
		return ModuleBCFluxMoistureEnthalpy::UNSET;
	}
}

} // namespace


void ModuleBCFluxMoistureEnthalpy::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxEnthalpyVaporDiffusion", BE_ENERGY));
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxEnthalpyLiquidConvection", BE_ENERGY));
}


void ModuleBCFluxMoistureEnthalpy::resolveQuantityIndices() {
	m_vaporEnthalpyIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxEnthalpyVaporDiffusion");
	m_liquidEnthalpyIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxEnthalpyLiquidConvection");
	// Without an energy balance no temperature state is looked up; UNSET makes updateFlux fall
	// back to the isothermal reference temperature.
	m_temperatureIndex = BoundaryFluxTools::energyBalance() ? quantityIndex(ZEK::Quantity::STATE, "Temperature") : UNSET;
	m_liquidFluxIndex = optionalIndex(ZEK::Quantity::BCFLUX, "FluxLiquidConvection");
	m_vaporFluxIndex = optionalIndex(ZEK::Quantity::BCFLUX, "FluxVaporDiffusion");
	if (m_liquidFluxIndex == UNSET && m_vaporFluxIndex == UNSET)
		throw ZEK::Exception("Boundary flux module 'BCFluxMoistureEnthalpy' expects quantities 'FluxWaterContact' "
							 "and/or 'FluxVaporDiffusion' to be computed.",
							 "[ModuleBCFluxMoistureEnthalpy::resolveQuantityIndices]");
}


void ModuleBCFluxMoistureEnthalpy::prepareCalculations(unsigned int side) {
	const char * const FUNC_ID = "[ModuleBCFluxMoistureEnthalpy::prepareCalculations]";
	const Side & s = currentModel()->m_sides[side];
	if (s.m_interface == nullptr)
		return;
	// Conditions are checked only for a mass flux that is computed, since updateFlux skips the
	// other branch altogether.
	if (m_vaporFluxIndex != UNSET)
		for (const BC * bc : s.m_interface->m_assignedBoundaryConds[BC::BT_VaporDiffusion])
			if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature))
				raiseInvalidClimateReference(FUNC_ID, CC::CT_Temperature, *bc);
	if (m_liquidFluxIndex != UNSET)
		for (const BC * bc : s.m_interface->m_assignedBoundaryConds[BC::BT_WaterContact])
			if (!BoundaryFluxTools::hasClimate(*bc, CC::CT_Temperature))
				raiseInvalidClimateReference(FUNC_ID, CC::CT_Temperature, *bc);
}


void ModuleBCFluxMoistureEnthalpy::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	fluxes[m_vaporEnthalpyIndex] = 0;
	fluxes[m_liquidEnthalpyIndex] = 0;

	const unsigned int e = BoundaryFluxTools::boundaryElement(s);
	const double Te = m_temperatureIndex != UNSET ? model.m_elementStates[e][m_temperatureIndex]
												  : ModuleProjectSettings::initPara(KORVINA::Init::P_IsothermalTRef);

	if (m_vaporFluxIndex != UNSET) {
		// g is already in the stored form of this side. The enthalpy flux is a multiple of it and
		// so needs no conversion through storedValue.
		const double g = fluxes[m_vaporFluxIndex];
		if (g != 0) {
			double T = Te;
			bool known = true;
			if (BoundaryFluxTools::isInflow(s, g)) {
				const BC * bc = activeBoundaryCond(s, BC::BT_VaporDiffusion);
				known = bc != nullptr;
				if (known)
					T = BoundaryFluxTools::climateValue(*bc, CC::CT_Temperature);
			}
			// Inflow without an active condition has no known source temperature and leaves the
			// flux at zero. For T = 293.15 the bracket is 3680957.5 J/kg, so g = 1e-6 kg/(m2 s)
			// carries about 3.68 W/m2.
			if (known)
				fluxes[m_vaporEnthalpyIndex] = (2050 * T + 3080000) * g;
		}
	}

	if (m_liquidFluxIndex != UNSET) {
		const double w = fluxes[m_liquidFluxIndex];
		const BC * bc = activeBoundaryCond(s, BC::BT_WaterContact);
		// Unlike the vapour branch, this one needs an active condition for outflow as well.
		if (bc != nullptr && w != 0) {
			const double T = BoundaryFluxTools::isInflow(s, w) ? BoundaryFluxTools::climateValue(*bc, CC::CT_Temperature)
															   : Te;
			fluxes[m_liquidEnthalpyIndex] = 4180 * T * w;
		}
	}
}

} // namespace KORVINA_MODEL
