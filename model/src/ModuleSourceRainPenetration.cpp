/*
 * Feeds part of the wind-driven rain on a referenced interface into the elements of a rain-source
 * field condition, as moisture and as enthalpy. prepareCalculations validates the interface and
 * its rain conditions and stores which interface belongs to which field condition; updateSources
 * looks the pair up, takes the rain condition active at that moment and computes the load. Indices
 * from resolveQuantityIndices must be set before the first update. Both source entries are zeroed
 * at the start of an update, so the early returns all mean "no penetration".
 */
#include <KORVINA_MODEL/ModuleSourceRainPenetration.h>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/ActiveFieldCond.h>
#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBCFluxRain.h>

namespace KORVINA_MODEL {

namespace {

/*! Width of the moisture-content band over which the source fades out, m3/m3. */
const double RAMP_WIDTH = 1e-6;

// Shared by prepareCalculations and updateSources, so an unresolved reference gives the same
// message at the start and during the run; only the location differs.
[[noreturn]] void raiseMissingInterface(const KORVINA::FieldCond & fc, const char * location) {
	throw ZEK::Exception(ZEK::MessageFormatter("Missing interface reference in field condition '%1' with type '%2'.\n"
											   "Interface %3 needs to be specified completely.")
						 .arg(fc.m_name)
						 .arg(KORVINA::KeywordList::Description("FieldCond::condition_t", fc.m_type))
						 .arg(fc.m_otherInterfaceReference), location);
}

} // namespace


const char * ModuleSourceRainPenetration::description() const {
	return "Source of rain water which penetrates through a cladding.";
}


void ModuleSourceRainPenetration::prepareCalculations(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceRainPenetration::prepareCalculations]";
	using CC = KORVINA::ClimateCond;
	const ModelImpl & model = *currentModel();
	const KORVINA::FieldCond * fc = activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_RainSource);
	if (fc == nullptr)
		return;
	const KORVINA::Interface * iface = BoundaryFluxTools::interfaceNamed(fc->m_otherInterfaceReference,
																		 model.m_project.m_conditions.m_interfaces);
	if (iface == nullptr)
		raiseMissingInterface(*fc, FUNC_ID);
	// This method is called per element and several elements can share one condition, so a pair is
	// stored just once. m_interfaces holds plain pointers: the conditions and interfaces must stay
	// at their addresses for as long as the list is used.
	bool known = false;
	for (const auto & entry : m_interfaces)
		known = known || entry.first == fc;
	if (!known)
		m_interfaces.emplace_back(fc, iface);

	const auto require = [&](const KORVINA::BoundaryCond & bc, CC::condition_t type) {
		if (bc.m_climateConds[type] == nullptr)
			raiseInvalidClimateReference(FUNC_ID, type, bc);
	};
	// Inputs that both rain models need. BK_StandardRainModel also needs the inclination, which is
	// checked separately before this is called.
	const auto rainModelChecks = [&](const KORVINA::BoundaryCond & bc) {
		if (iface->m_para[KORVINA::Interface::IP_Orientation].name.empty())
			raiseMissingInterfaceParameter(FUNC_ID, iface->m_name, KORVINA::Interface::IP_Orientation);
		require(bc, CC::CT_RainFluxHorizontal);
		require(bc, CC::CT_WindDirection);
		require(bc, CC::CT_WindVelocity);
	};
	// Goes through the whole list of assigned conditions, not just the active one, because
	// updateSources picks the active condition anew each time and may meet a different one later.
	for (const KORVINA::BoundaryCond * bc : iface->m_assignedBoundaryConds[KORVINA::BoundaryCond::BT_WindDrivenRain]) {
		require(*bc, CC::CT_Temperature);
		switch (bc->m_kind) {
			case KORVINA::BoundaryCond::BK_ImposedFlux :
				require(*bc, CC::CT_RainFluxNormal);
				break;
			case KORVINA::BoundaryCond::BK_StandardRainModel :
				if (iface->m_para[KORVINA::Interface::IP_Inclination].name.empty())
					raiseMissingInterfaceParameter(FUNC_ID, iface->m_name, KORVINA::Interface::IP_Inclination);
				rainModelChecks(*bc);
				break;
			case KORVINA::BoundaryCond::BK_ASHRAE160RainModel :
				rainModelChecks(*bc);
				break;
			default :
				throw ZEK::Exception(ZEK::MessageFormatter(" Invalid kind type of the boundary condition '%1'!")
									 .arg(bc->m_name), FUNC_ID);
		}
	}
}


void ModuleSourceRainPenetration::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "MoistureLoadRainPenetration", BE_MOISTURE));
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "MoistureLoadEnthalpyRainPenetration", BE_ENERGY));
}


void ModuleSourceRainPenetration::resolveQuantityIndices() {
	m_idxMoistureLoad = quantityIndex(ZEK::Quantity::SOURCE, "MoistureLoadRainPenetration");
	m_idxMoistureEnthalpy = quantityIndex(ZEK::Quantity::SOURCE, "MoistureLoadEnthalpyRainPenetration");
	// states only of the balances that are there: the rain water brings its own temperature,
	// and without the moisture balance there is no liquid content to limit the source
	const unsigned int balances = currentModel()->m_balanceFlags;
	m_haveLiquidContent = (balances & BE_MOISTURE) != 0;
	if (m_haveLiquidContent)
		m_idxLiquidContent = quantityIndex(ZEK::Quantity::STATE, "LiquidContent");
	if ((balances & BE_ENERGY) != 0)
		m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
}


void ModuleSourceRainPenetration::updateSources(unsigned int element) {
	ModelImpl & model = *currentModel();
	std::vector<double> & sources = model.m_elementSources[element];
	sources[m_idxMoistureLoad] = 0;
	sources[m_idxMoistureEnthalpy] = 0;
	const Element & elem = model.m_elements[element];
	const KORVINA::FieldCond * fc = activeFieldCond(elem, KORVINA::FieldCond::FT_RainSource);
	if (fc == nullptr)
		return;
	// Searches the pairs stored by prepareCalculations; a condition occurs there at most once, so
	// the loop needs no early exit to be unambiguous.
	const KORVINA::Interface * iface = nullptr;
	for (const auto & entry : m_interfaces)
		if (entry.first == fc)
			iface = entry.second;
	if (iface == nullptr) {
		// a condition that came into force after the start was not prepared
		iface = BoundaryFluxTools::interfaceNamed(fc->m_otherInterfaceReference,
												  model.m_project.m_conditions.m_interfaces);
		if (iface == nullptr)
			raiseMissingInterface(*fc, "[ModuleSourceRainPenetration::updateSources]");
	}
	// Having no active rain condition is a regular state, not an error: both sources keep the
	// zeros set above.
	const KORVINA::BoundaryCond * rain = activeInterfaceBoundaryCond(*iface, KORVINA::BoundaryCond::BT_WindDrivenRain);
	if (rain == nullptr)
		return;

	const double Tr = BoundaryFluxTools::climateValue(*rain, KORVINA::ClimateCond::CT_Temperature);
	// The limit itself counts as too cold: with a minimum of 273.15, rain at 273.15 ends here,
	// while rain at 274 goes on.
	if (rain->m_para[KORVINA::BoundaryCond::BP_MinRainTemperature].value >= Tr)
		return;	// no liquid rain
	const double r = ModuleBCFluxRain::rainLoadNormal(*iface, *rain);
	if (r == 0)
		return;

	// the penetrating fraction is spread over the region's thickness
	double m = r/model.m_sourceElementSets.region(*fc).m_thickness *
			   fc->m_para[KORVINA::FieldCond::FP_RainFraction].value;
	// Ends here for a zero fraction too. As an example, r = 0.001, a thickness of 0.02 and a
	// fraction of 0.01 give m = 0.001/0.02*0.01 = 0.0005.
	if (m <= 0)
		return;
	// m is positive from here on, so just the upper limit matters. With thetaEff = 0.3 the fading
	// starts above 0.299999, and from 0.3 on m is exactly 0. Without the moisture balance m passes
	// unlimited.
	if (m_haveLiquidContent) {
		const double thetaEff = elem.m_material->m_paraStorage[PORA::Material::MP_THETA_EFF].value;
		const double thetaL = model.m_elementStates[element][m_idxLiquidContent];
		if (thetaL > thetaEff - RAMP_WIDTH)
			m = thetaL >= thetaEff ? 0 : m*ZEK::smoothStep(thetaEff - thetaL, RAMP_WIDTH);
	}
	sources[m_idxMoistureLoad] = m;
	// the rain water brings its own temperature
	sources[m_idxMoistureEnthalpy] = Tr*m*4180;
}

} // namespace KORVINA_MODEL
