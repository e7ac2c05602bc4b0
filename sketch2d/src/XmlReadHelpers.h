#ifndef PLANO_XmlReadHelpersH
#define PLANO_XmlReadHelpersH

#include <exception>
#include <string>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace PLANO {

/*! The text of an element's first child when that is a text node, else "". */
inline std::string elementText(const TiXmlElement * element) {
	const TiXmlNode * child = element->FirstChild();
	if (child == nullptr || child->ToText() == nullptr)
		return std::string();
	return child->ValueStr();
}

/*! Rethrows the exception being handled as an error about the child element name of an XML
	section, keeping the original message. Call it only from a handler of std::exception. */
[[noreturn]] inline void rethrowInvalidElement(const std::string & name, const char * section, const char * funcId) {
	try {
		throw;
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter(
			std::string("Invalid format of xml element '%1' in section '") + section + "'").arg(name), funcId);
	}
	catch (std::exception & ex) {
		throw ZEK::Exception(ZEK::MessageFormatter(
			std::string("%1\nInvalid format of xml element '%2' in section '") + section + "'")
			.arg(ex.what()).arg(name), funcId);
	}
}

} // namespace PLANO

#endif // PLANO_XmlReadHelpersH
