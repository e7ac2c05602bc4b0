#ifndef KORVINA_InterfaceModelKeyH
#define KORVINA_InterfaceModelKeyH

#include <cstdint>

namespace KORVINA {

class Interface;

/*! Selects the standard model of an interface: the interface type and the indoor, outdoor and
	ground climate selectors. A selector that is not set holds its enumeration's count; only the
	selector of the type's family carries meaning.
*/
class InterfaceModelKey {
public:
	/*! Type and all selectors not set: {5, 8, 3, 4}. */
	InterfaceModelKey() = default;
	/*! The four values in this order. */
	InterfaceModelKey(std::int32_t type, std::int32_t climateTypeIndoor, std::int32_t climateTypeOutdoor,
					  std::int32_t climateTypeGround) :
		m_type(type), m_climateTypeIndoor(climateTypeIndoor), m_climateTypeOutdoor(climateTypeOutdoor),
		m_climateTypeGround(climateTypeGround)
	{}
	/*! The key of an interface: copies of its type and its three climate selectors. */
	explicit InterfaceModelKey(const Interface & iface);

	/*! True when the selected standard model uses the location's climate data. */
	bool needsLocationClimate() const;

	// ---- Editor additions that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! True when the key's standard model is a constant temperature and humidity: the DIN 4108
		and user-data indoor climates, the DIN 4108 outdoor climate and the two constant DIN 4108
		ground climates. */
	bool isConstantTemperatureRH() const;

	bool operator==(const InterfaceModelKey & other) const {
		return m_type == other.m_type && m_climateTypeIndoor == other.m_climateTypeIndoor
				&& m_climateTypeOutdoor == other.m_climateTypeOutdoor && m_climateTypeGround == other.m_climateTypeGround;
	}
	bool operator!=(const InterfaceModelKey & other) const { return !(*this == other); }

	/*! Interface::type_t; 5 = not set. */
	std::int32_t	m_type = 5;
	/*! Interface::climateTypeIndoor_t; 8 = not set. */
	std::int32_t	m_climateTypeIndoor = 8;
	/*! Interface::climateTypeOutdoor_t; 3 = not set. */
	std::int32_t	m_climateTypeOutdoor = 3;
	/*! Interface::climateTypeGround_t; 4 = not set. */
	std::int32_t	m_climateTypeGround = 4;
};

} // namespace KORVINA

#endif // KORVINA_InterfaceModelKeyH
