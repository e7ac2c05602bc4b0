#ifndef KORVINA_XmlTextHelpersH
#define KORVINA_XmlTextHelpersH

#include <string>

class TiXmlElement;

namespace ZEK {
	class IntParameter;
}

namespace KORVINA {

/*! Text of an element, the empty text when it has none. */
std::string elementText(const TiXmlElement * element);

/*! Reads a flag element (the ZEK:Flag form): its "name" attribute, which must be there, and its
	text with the surrounding blanks, tabs and line breaks removed (" false " reads as "false").
*/
void readFlagElement(const TiXmlElement * element, std::string & name, std::string & state);

/*! Reads the element's text as one whole number (ParameterRules::readInteger()) into the parameter,
	named after the element. Throws "Invalid value '1.5' of '<name>': a whole number is expected."
	(at funcId) otherwise; the parameter is then left unchanged.
*/
void readIntParameterElement(const TiXmlElement * element, ZEK::IntParameter & para, const char * funcId);

} // namespace KORVINA

#endif // KORVINA_XmlTextHelpersH
