/*
 * Copies an interface's type and three climate type selections, then decides from the copy alone
 * whether the chosen model needs the location climate.
 */
#include <KORVINA/InterfaceModelKey.h>

#include <KORVINA/Interface.h>

namespace KORVINA {

InterfaceModelKey::InterfaceModelKey(const Interface & iface) :
	m_type(iface.m_type),
	m_climateTypeIndoor(iface.m_climateTypeIndoor),
	m_climateTypeOutdoor(iface.m_climateTypeOutdoor),
	m_climateTypeGround(iface.m_climateTypeGround)
{
}


bool InterfaceModelKey::needsLocationClimate() const {
	// The interface type picks which climate type counts; an EngineeringIndoor key ignores its
	// outdoor and ground selections.
	switch (m_type) {
		case Interface::IT_EngineeringIndoor :
			return m_climateTypeIndoor == Interface::CTI_IndoorWTA
				|| m_climateTypeIndoor == Interface::CTI_IndoorWTA2025
				|| m_climateTypeIndoor == Interface::CTI_IndoorASHRAE160Simplified
				|| m_climateTypeIndoor == Interface::CTI_IndoorASHRAE160Intermediate;
		case Interface::IT_EngineeringOutdoor :
			return m_climateTypeOutdoor == Interface::CTO_OutdoorUserData
				|| m_climateTypeOutdoor == Interface::CTO_OutdoorASHRAE160;
		case Interface::IT_GroundContact :
			return m_climateTypeGround == Interface::CTG_GroundDIN4108_3_L1M
				|| m_climateTypeGround == Interface::CTG_GroundWTA_6_2_2025;
		// Interface types without a case answer false, whatever climate types were copied.
		default :
			return false;
	}
}

} // namespace KORVINA
