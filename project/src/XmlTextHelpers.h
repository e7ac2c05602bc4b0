#ifndef KORVINA_XmlTextHelpersH
#define KORVINA_XmlTextHelpersH

#include <string>

class TiXmlElement;

namespace KORVINA {

/*! Text of an element, the empty text when it has none. */
std::string elementText(const TiXmlElement * element);

/*! Reads a decimal integer from the start of text: leading blanks (and tabs, line breaks) are
	skipped, an optional sign is accepted, reading stops at the first character that does not
	belong to the number. Returns false when no integer can be read or it does not fit into int.
*/
bool readLeadingInteger(const std::string & text, int & value);

} // namespace KORVINA

#endif // KORVINA_XmlTextHelpersH
