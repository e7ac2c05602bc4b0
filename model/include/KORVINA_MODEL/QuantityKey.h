#ifndef KORVINA_MODEL_QuantityKeyH
#define KORVINA_MODEL_QuantityKeyH

#include <string>

#include <ZEK/Quantity.h>

namespace KORVINA_MODEL {

/*! Identifies a quantity that a module provides or uses: its kind, its ID name and the
	balance-equation code it feeds (0x01000000 for the state quantities of balance modules).
	Keys are ordered by name, then kind; the balance code takes no part in the order, so a
	name/kind pair occurs at most once in a set of keys.
*/
struct QuantityKey {
	QuantityKey() = default;
	QuantityKey(ZEK::Quantity::type_t type, const std::string & name, unsigned int balanceCode = 0) :
		m_type(type), m_name(name), m_balanceCode(balanceCode)
	{}

	bool operator<(const QuantityKey & other) const {
		if (m_name != other.m_name)
			return m_name < other.m_name;
		return m_type < other.m_type;
	}
	bool operator==(const QuantityKey & other) const {
		return m_type == other.m_type && m_name == other.m_name && m_balanceCode == other.m_balanceCode;
	}

	/*! Kind of quantity (STATE, FLUX, BCFLUX, SOURCE). */
	ZEK::Quantity::type_t	m_type = ZEK::Quantity::NUM_TYPES;
	/*! ID name, e.g. "Temperature". */
	std::string				m_name;
	/*! Balance-equation code the quantity feeds. */
	unsigned int			m_balanceCode = 0;
};

/*! Balance-equation type codes. */
enum BalanceEquationCode : unsigned int {
	BE_ENERGY		= 0x80000000u,
	BE_MOISTURE		= 0x40000000u,
	BE_POLLUTANT	= 0x20000000u,
	BE_AIR			= 0x10000000u,
	BE_SALT			= 0x08000000u,
	BE_STATE		= 0x01000000u
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_QuantityKeyH
