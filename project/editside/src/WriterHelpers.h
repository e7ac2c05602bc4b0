#ifndef KORVINA_WriterHelpersH
#define KORVINA_WriterHelpersH

// Shared element forms and comparisons of the project file section writers.

#include <string>

class TiXmlElement;

namespace ZEK {
class Flag;
class IntParameter;
class Parameter;
}

namespace KORVINA {
namespace writer {

/*! True when two parameters differ: another IO unit, another name, or values (base unit) that are
	not exactly equal (not-a-number always differs). */
bool differ(const ZEK::Parameter & a, const ZEK::Parameter & b);

/*! True when name or state differ. */
bool differ(const ZEK::Flag & a, const ZEK::Flag & b);

/*! True when name or value differ. */
bool differ(const ZEK::IntParameter & a, const ZEK::IntParameter & b);

/*! The parameter's value converted into its IO unit (the stored value for the undefined unit). */
double valueInIOUnit(const ZEK::Parameter & p);

/*! Appends ZEK:Parameter (name, unit, value in the IO unit); nothing for an unset parameter. */
void writeParameter(TiXmlElement * parent, const ZEK::Parameter & p);

/*! Appends ZEK:Flag with name and "true"/"false"; nothing for an unnamed flag. */
void writeFlag(TiXmlElement * parent, const ZEK::Flag & f);

/*! Appends the keyword form of an integer parameter; nothing for an unnamed one. */
void writeIntParameter(TiXmlElement * parent, const ZEK::IntParameter & p);

/*! Appends an element with the text (an empty text gives an empty element) and returns it. */
TiXmlElement * appendTextElement(TiXmlElement * parent, const std::string & name, const std::string & text);

/*! The keyword of value in the enumeration enumType; throws for a value without keyword. */
std::string keyword(const char * enumType, int value);

} // namespace writer
} // namespace KORVINA

#endif // KORVINA_WriterHelpersH
