#ifndef ZEK_QuantityH
#define ZEK_QuantityH

#include <string>

#include <ZEK/Color.h>
#include <ZEK/Unit.h>

namespace ZEK {

/*! Definition of a named physical quantity that the simulation computes, exchanges or writes:
	type, ID name, description, default unit and display colour.
*/
class Quantity {
public:
	/*! Kinds of quantities. */
	enum type_t {
		STATE,			///< Keyword: STATE
		FLUX,			///< Keyword: FLUX
		BCFLUX,			///< Keyword: BCFLUX
		SOURCE,			///< Keyword: SOURCE
		INTERFACE,		///< Keyword: INTERFACE
		LOAD,			///< Keyword: LOAD
		NUM_TYPES
	};

	/*! An undefined quantity (type NUM_TYPES, no name, undefined unit, empty colour). */
	Quantity();
	/*! Quantity with all fields. */
	Quantity(type_t type, const std::string & name, const std::string & description, Unit defaultUnit, const Color & color);
	/*! Quantity with type and name; empty description, undefined unit, empty colour. */
	Quantity(type_t type, const std::string & name);

	/*! Keyword of a type; throws for a value outside 0..5. */
	static const char * type2string(int type);
	/*! Type of a keyword (exact case); throws for any other text. */
	static type_t string2type(const std::string & str);

	/*! Reads one definition line of a quantity list:
		type, blank, ID name, then "[unit]", "{#RRGGBB}" and "'description'" (tab-separated).
		Fills all fields that the line gives; throws for malformed lines.
	*/
	void read(const std::string & line);

	/*! Order by ID name (byte-wise), then by type. */
	bool operator<(const Quantity & other) const;

	/*! ID name, case-sensitive. */
	std::string		m_name;
	/*! Kind of quantity. */
	type_t			m_type;
	/*! Human-readable description (UTF-8). */
	std::string		m_description;
	/*! Unit in which values are given by default. */
	Unit			m_defaultUnit;
	/*! Display colour. */
	Color			m_color;
};

} // namespace ZEK

#endif // ZEK_QuantityH
