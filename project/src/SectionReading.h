#ifndef KORVINA_SectionReadingH
#define KORVINA_SectionReadingH

#include <exception>
#include <initializer_list>
#include <set>
#include <string>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace ZEK {
class Flag;
class Parameter;
}

namespace KORVINA {

/*! Helpers shared by the readers of the settings sections (Init, SolverParameter,
	ModelSettingsSalt, ModelSettingsVOC, Discretization). Internal to the library.
*/
namespace SectionReading {

/*! Runs read() for the child element c of a section. A ZEK::Exception is rethrown with
	"Invalid format of xml element '<child>' in section '<section>'" on top; any other standard
	exception becomes a new ZEK::Exception whose text is its text, a line break and that message.
*/
template <typename F>
void readChild(const TiXmlElement * c, const char * section, const char * funcId, F read) {
	try {
		read();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Invalid format of xml element '%1' in section '%2'")
							 .arg(c->ValueStr()).arg(section), funcId);
	}
	catch (std::exception & ex) {
		throw ZEK::Exception(ZEK::MessageFormatter("%1\nInvalid format of xml element '%2' in section '%3'")
							 .arg(ex.what()).arg(c->ValueStr()).arg(section), funcId);
	}
}

/*! The element's text, empty when it has none. */
std::string text(const TiXmlElement * e);

/*! The value of enumType the element's text names (blanks, tabs and line ends around it ignored).
	Throws "Invalid value 'Sparse' of 'LESSolver': allowed are 'Dense', 'BTridiag', ...." when
	the text names none.
*/
int readKeyword(const TiXmlElement * e, const char * enumType);

/*! The value of enumType that value names (blanks, tabs and line ends around it ignored); name is
	the element or attribute the value comes from. Throws "Invalid value 'Detaled' of 'type': allowed
	are 'Detailed', 'Simple', ...." when the text names none.
*/
int keyword(const std::string & value, const std::string & name, const char * enumType);

/*! The value of enumType that the name attribute of a parameter or flag names: name is trimmed in place
	(blanks, tabs and line ends) and throws keyword()'s error, naming the attribute 'name', when it names none.
*/
int keywordName(std::string & name, const char * enumType);

/*! Reads a parameter element (ZEK:Parameter form) into paras[index of its name in enumType],
	the value converted into the base unit. Unknown names throw keywordName()'s error. isCount,
	when given, tells the parameters that count something: they take no percent (see
	checkDimensionlessUnit()).
*/
void readParameter(const TiXmlElement * e, const char * enumType, ZEK::Parameter * paras,
				  bool (*isCount)(int idx) = nullptr);

/*! Throws unless unitName is a unit of the quantity of parameter idx of enumType (see
	checkUnitOfQuantity() with the unit the keyword list gives it, "10 C" is no time); parameters the
	list gives no unit take any unit, and so does every parameter when enumType is null. Negative
	values in a square-root unit are refused with their name too. */
void checkParameterUnit(const char * enumType, int idx, const std::string & name, const std::string & unitName,
						double value);

/*! Throws unless unitName is a unit of the quantity whose unit is expectedUnit (convertible to it).
	An empty expectedUnit takes any unit; a dimensionless one ("---" for a ratio, "-" for a plain
	number) takes the units checkDimensionlessUnit() takes. Any quantity takes "undefined" (a value
	written without a unit of its own), read in the base unit. */
void checkUnitOfQuantity(const std::string & name, const std::string & unitName, const std::string & expectedUnit);

/*! Throws unless unitName is a unit of a dimensionless value: "undefined", "-" or "---" (all
	meaning the plain number; an empty name too), and "%" where the value is a ratio
	(percentAllowed). A unit of any other quantity ("1e-5 m", "5 s") is refused, naming the
	parameter and the unit. */
void checkDimensionlessUnit(const std::string & name, const std::string & unitName, bool percentAllowed);

/*! Reads a ZEK:Flag element into flags[index of its name in enumType]. */
void readFlag(const TiXmlElement * e, const char * enumType, ZEK::Flag * flags);

/*! Throws "'ExchangeCoefficient' is given twice in BoundaryCondition 'Outside'." (or "... in
	'Outputs'." for an element without a name) when a child of element sets a value another child
	sets already: parameters, flags, units, integer parameters, splines, default initial conditions
	and outputs of the same (trimmed) name, climate references of the same type, elements named
	after a keyword of intParaEnumType (when given) and the elements singleTags names. Call before
	the children are read, so that no value is taken silently in place of another.
*/
void refuseRepeated(const TiXmlElement * element, const char * intParaEnumType = nullptr,
					std::initializer_list<const char *> singleTags = {});

/*! How the reader of a list keeps the names of its entries: as given, or without the blanks, tabs and
	line ends around them. The references to the entries are read the same way.
*/
enum NameRule {
	NR_AsGiven,		// the conditions, materials, output files and directory placeholders
	NR_Trimmed		// the output grids
};

/*! The name as the reader of a list with the given rule keeps it. */
std::string keptName(const std::string & name, NameRule rule);

/*! Throws "'RoomTemperature' is given twice in ClimateConditions." when a child of the named list
	element carries a name attribute that another child of it, or of a list of the same kind read
	before, carries already: a reference by name could not tell them apart. Names are compared as
	the list's reader keeps them (rule), so that " Hourly" and "Hourly" are one output grid; given
	collects the names of the lists of one kind and is updated. Every list of named entries calls it
	before its entries are read (the condition lists, materials, output grids and files, directory
	placeholders).
*/
void refuseRepeatedNames(const TiXmlElement * list, std::set<std::string> & given, NameRule rule = NR_AsGiven);

/*! As above, for a list that is the only one of its kind. */
void refuseRepeatedNames(const TiXmlElement * list, NameRule rule = NR_AsGiven);

} // namespace SectionReading

} // namespace KORVINA

#endif // KORVINA_SectionReadingH
