#ifndef PLANO_XmlReadHelpersH
#define PLANO_XmlReadHelpersH

#include <string>

#include <tinyxml.h>

namespace PLANO {

/*! The text of an element's first child when that is a text node, else "". */
inline std::string elementText(const TiXmlElement * element) {
	const TiXmlNode * child = element->FirstChild();
	if (child == nullptr || child->ToText() == nullptr)
		return std::string();
	return child->ValueStr();
}

} // namespace PLANO

#endif // PLANO_XmlReadHelpersH
