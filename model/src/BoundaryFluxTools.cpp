/*
 * Small checks and lookups that the boundary flux modules share, working on the current model.
 */
#include <KORVINA_MODEL/BoundaryFluxTools.h>

#include <KORVINA/Interface.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/AbstractModule.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/QuantityKey.h>

namespace KORVINA_MODEL {

// Looks at the single element of a boundary side and needs a current model. An element without a
// material is not air-tight.
bool BoundaryFluxTools::airTightElement(const Side & side) {
	const PORA::Material * material = currentModel()->m_elements[boundaryElement(side)].m_material;
	return material != nullptr && material->m_identification.hasFlag(PORA::MaterialIdentification::AIR_TIGHT);
}


// Checks every assigned air convection condition, whatever its schedule, so a missing temperature
// is reported even if the condition is not active yet.
void BoundaryFluxTools::checkCrossingAirTemperature(const Side & side, const char * location) {
	if (side.m_interface == nullptr || airTightElement(side))
		return;
	const KORVINA::Interface & iface = *side.m_interface;
	for (const KORVINA::BoundaryCond * bc : iface.m_assignedBoundaryConds[KORVINA::BoundaryCond::BT_AirConvection])
		if (!hasClimate(*bc, KORVINA::ClimateCond::CT_Temperature))
			AbstractModule::raiseInvalidClimateReference(location, KORVINA::ClimateCond::CT_Temperature, *bc);
}


// Returns the first match or null. The pointer refers into the given vector and is valid only
// while that is not changed.
const KORVINA::Interface * BoundaryFluxTools::interfaceNamed(const std::string & name,
															 const std::vector<KORVINA::Interface> & interfaces)
{
	for (const KORVINA::Interface & iface : interfaces)
		if (iface.m_name == name)
			return &iface;
	return nullptr;
}


// Without a current model the answer is false.
bool BoundaryFluxTools::energyBalance() {
	const ModelImpl * model = currentModel();
	return model != nullptr && (model->m_balanceFlags & BE_ENERGY) != 0;
}

} // namespace KORVINA_MODEL
