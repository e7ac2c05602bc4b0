#ifndef ZEK_QuantityManagerH
#define ZEK_QuantityManagerH

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <ZEK/Quantity.h>

namespace ZEK {

class Path;

/*! The list of quantity definitions with a lookup by (type, ID name).
	The same ID name may occur with different types. Entries are never removed; references
	returned by quantity() and firstQuantityWithName() stay valid until the next addition.
*/
class QuantityManager {
public:
	/*! Empty list. */
	QuantityManager() {}

	/*! The built-in quantity list text (111 definitions), to be passed to read(). */
	static const std::string & builtInQuantityList();

	/*! Appends a quantity; throws when its (type, name) is already present. */
	void addQuantity(const Quantity & quantity);
	/*! Position of the entry with the quantity's (type, name); unsigned -1 when absent. */
	unsigned int index(const Quantity & quantity) const;
	/*! Entry of that (type, name). \throw Exception naming the quantity when there is none. */
	Quantity & quantity(Quantity::type_t type, const std::string & name);
	/*! Entry of that (type, name). \throw Exception naming the quantity when there is none. */
	const Quantity & quantity(Quantity::type_t type, const std::string & name) const;
	/*! Copies of all entries with that ID name, whatever their type. */
	std::set<Quantity> quantitiesWithName(const std::string & name) const;
	/*! First entry in list order with that ID name; throws when there is none. */
	const Quantity & firstQuantityWithName(const std::string & name) const;

	/*! Adds the definitions of a quantity-list text; a definition of an existing
		(type, name) replaces that entry (with a progress message).
	*/
	void read(const std::string & text);
	/*! Reads a quantity-list file. */
	void readFromFile(const Path & path);

	/*! All definitions, in the order they were first added. */
	const std::vector<Quantity> & quantities() const { return m_quantities; }

private:
	typedef std::pair<int, std::string> Key;

	/*! Definitions in the order they were first added. */
	std::vector<Quantity>			m_quantities;
	/*! (type, name) to the position in m_quantities. */
	std::map<Key, unsigned int>		m_index;
};

} // namespace ZEK

#endif // ZEK_QuantityManagerH
