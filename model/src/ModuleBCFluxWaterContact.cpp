/*
 * Computes the liquid water flux through a boundary in contact with water, from a pressure at the
 * surface or as an imposed flux. updateFlux converts the head to a pressure, takes the moisture
 * content the material would have at that pressure, and asks liquidConductivity for the
 * conductivity belonging to it. That method is separate so that the anisotropic variant can supply
 * a directional value while the rest of the calculation stays shared. The slot is overwritten on
 * each call, so contributions of other modules can only be added afterwards.
 */
#include <KORVINA_MODEL/ModuleBCFluxWaterContact.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/KeywordList.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleGridAccess.h>
#include <KORVINA_MODEL/ModuleOverfillingClip.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::BoundaryCond BC;
typedef KORVINA::ClimateCond CC;

/*! Weight of a water column of 1 m in Pa. */
const double WATER_COLUMN_PRESSURE = 1000 * 9.81;

} // namespace


void ModuleBCFluxWaterContact::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxLiquidConvection", BE_MOISTURE));
}


void ModuleBCFluxWaterContact::resolveQuantityIndices() {
	m_fluxIndex = quantityIndex(ZEK::Quantity::BCFLUX, "FluxLiquidConvection");
	m_totalPressureIndex = quantityIndex(ZEK::Quantity::STATE, "TotalLiquidPressurePotential");
	quantityIndex(ZEK::Quantity::STATE, "KirchhoffPotentialLiquidFlux");
	quantityIndex(ZEK::Quantity::STATE, "LiquidPermeability");
	m_liquidContentIndex = quantityIndex(ZEK::Quantity::STATE, "LiquidContent");
	// Without an energy balance -1 marks the missing temperature state, which is why the index is
	// signed. updateFlux then uses the isothermal reference temperature.
	m_temperatureIndex = BoundaryFluxTools::energyBalance() ?
				static_cast<int>(quantityIndex(ZEK::Quantity::STATE, "Temperature")) : -1;
}


void ModuleBCFluxWaterContact::prepareCalculations(unsigned int side) {
	const char * const FUNC_ID = "[ModuleBCFluxWaterContact::prepareCalculations]";
	const Side & s = currentModel()->m_sides[side];
	if (s.m_interface == nullptr)
		return;
	// All assigned conditions are checked up front, as the active one is only determined in
	// updateFlux.
	for (const BC * bc : s.m_interface->m_assignedBoundaryConds[BC::BT_WaterContact]) {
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
	}
}


// Evaluated at the boundary moisture content alone; element state and direction play no part. The
// caller must have ruled out a null material, as updateFlux does before its switch.
double ModuleBCFluxWaterContact::liquidConductivity(const Element & element, int, double thetaBoundary) const {
	return element.m_material->m_moistureTransport[0].Kl_Thetal(thetaBoundary);
}


void ModuleBCFluxWaterContact::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	// Every return below relies on this reset to mean no flux.
	fluxes[m_fluxIndex] = 0;

	const BC * bc = activeBoundaryCond(s, BC::BT_WaterContact);
	if (bc == nullptr)
		return;
	const unsigned int e = BoundaryFluxTools::boundaryElement(s);
	const Element & element = model.m_elements[e];
	const PORA::Material * material = element.m_material;
	if (material == nullptr || material->m_identification.hasFlag(PORA::MaterialIdentification::WATER_TIGHT))
		return;
	const std::vector<double> & states = model.m_elementStates[e];

	double q = 0;
	switch (bc->m_kind) {
		case BC::BK_SurfaceValue :
		case BC::BK_HydrostaticProfile : {
			double pb = WATER_COLUMN_PRESSURE * BoundaryFluxTools::climateValue(*bc, CC::CT_PressureHead);
			if (bc->m_kind == BC::BK_HydrostaticProfile) {
				// The profile lowers the pressure by the water column over the width that
				// elementWidth returns for direction 1. A head of 0.5 m and a width of 0.2 m give
				// 4905 - 1962 = 2943 Pa. With a head of 0.1 m the result is negative, so the water
				// does not reach the element and the flux stays 0.
				pb -= WATER_COLUMN_PRESSURE * ModuleGridAccess::elementWidth(element, 1);
				if (pb < 0)
					return;
			}
			const double T = m_temperatureIndex >= 0 ? states[static_cast<unsigned int>(m_temperatureIndex)]
													 : ModuleProjectSettings::initPara(KORVINA::Init::P_IsothermalTRef);
			const double thetaB = material->m_moistureStorage.Thetal_pl(pb, T);
			const double K = liquidConductivity(element, s.m_direction, thetaB);
			// Positive when the boundary pressure exceeds that of the element, so water enters.
			// Dividing by m_distance and doubling takes the gradient over half that distance: 0.02
			// acts as 0.01.
			q = (pb - states[m_totalPressureIndex]) * K / s.m_distance * 2;
		} break;
		case BC::BK_ImposedFlux :
			q = BoundaryFluxTools::climateValue(*bc, CC::CT_WaterFlux);
			break;
		default :
			return;
	}

	// Clipping is tied to the project flag and to inflow; water leaving the element cannot
	// overfill it.
	if (q > 0 && ModuleProjectSettings::initFlag(KORVINA::Init::F_PreventOverfilling)) {
		q *= ModuleOverfillingClip::factor(states[m_liquidContentIndex],
				material->m_paraStorage[PORA::Material::MP_THETA_EFF].value, 1e-4,
				"Applying clipping to liquid water flux due to overfilling of boundary element. "
				"ThetaL = %1  m3/m3, ThetaEff = %2 m3/m3", updateLocation());
	}
	fluxes[m_fluxIndex] = BoundaryFluxTools::storedValue(s, q);
}

} // namespace KORVINA_MODEL
