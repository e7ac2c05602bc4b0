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

/*! Reads a decimal integer from the start of text: leading blanks (and tabs, line breaks) are
	skipped, an optional sign is accepted, reading stops at the first character that does not
	belong to the number. Returns false when no integer can be read or it does not fit into int.
*/
bool readLeadingInteger(const std::string & text, int & value);

/*! Reads the element's text as an integer (as readLeadingInteger does) into the parameter, named
	after the element. Throws "Invalid parameter value for '<name>' property." (at funcId) when the
	text holds no integer; the parameter is then left unchanged.
*/
void readIntParameterElement(const TiXmlElement * element, ZEK::IntParameter & para, const char * funcId);

} // namespace KORVINA

#endif // KORVINA_XmlTextHelpersH
