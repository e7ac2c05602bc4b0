#ifndef ZEK_UnitListH
#define ZEK_UnitListH

#include <iosfwd>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <ZEK/ptr_list.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitData.h>

namespace ZEK {

/*! The list of all units, grouped around base units.
	The process-wide list (instance()) is built on first use from the built-in
	unit table and never changes afterwards. The entry at position i has id i.
	Values are converted between units of the same group via the base unit.
*/
class UnitList : public ptr_list<UnitData> {
public:
	/*! An empty list; the program uses instance(). */
	UnitList() = default;
	~UnitList() override;

	/*! The process-wide unit list, built from the built-in table on the first call
		(thread-safe); later calls return the same object.
	*/
	static UnitList & instance();

	/*! Reads a unit table: one group per line, the base unit name followed by
		triples of sign (+ - * / %), factor and name.
		Without overwrite a list that holds units is left alone.
		Returns true when the list holds at least one unit afterwards.
		Throws for a name defined twice.
	*/
	bool read(std::istream & in, bool overwrite);

	/*! Entry with this name (passed through the alias table first), or nullptr. */
	const UnitData * find(const std::string & name) const;

	/*! Entry with this id; throws for an id outside the list. */
	const UnitData & retrieve(unsigned int id) const;

	/*! How a value in the source unit becomes a value in the target unit:
		operation 0 (nothing), 1 (add factor), 3 (multiply by factor) or
		5 (special conversion). Throws for unrelated units and forbidden combinations.
	*/
	void relate_units(const UnitData & source, const UnitData & target,
					  double & factor, unsigned int & operation) const;

	/*! Converts the value in place from the source into the target unit;
		returns the operation code used.
	*/
	unsigned int convert(const UnitData & source, const UnitData & target, double & value) const;

	/*! Converts the value in place between the units with these ids. */
	unsigned int convert(unsigned int sourceId, unsigned int targetId, double & value) const;

	/*! Conversion when at least one side is a special unit (square root or
		logarithmic units); goes through the base unit.
	*/
	void convert_special(const UnitData & source, const UnitData & target, double & value) const;

	/*! Unit of the integral of a quantity in the given unit over space, time or both.
		With neither flag the unit itself is returned.
	*/
	Unit integralQuantity(const Unit & unit, bool spaceIntegral, bool timeIntegral) const;

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! Fills units (emptied first) with every unit of the given unit's group, in list order,
		without the unit itself when excludeSelf is set. Returns true when the list is not empty. */
	bool convertibleUnits(std::vector<Unit> & units, const Unit & unit, bool excludeSelf) const;

private:
	/*! Builds the list from the built-in table and fills the alias table. */
	explicit UnitList(const char * table);

	/*! Appends an entry and indexes its name. */
	void append(unsigned int id, const std::string & name, unsigned int baseUnit,
				double factor, unsigned int operation);

	/*! Lower-case spellings accepted for a few units. */
	std::map<std::string, std::string>				m_aliases;
	/*! Name -> id index for find(); names are unique. */
	std::unordered_map<std::string, unsigned int>	m_nameIndex;
};

} // namespace ZEK

#endif // ZEK_UnitListH
