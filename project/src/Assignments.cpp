/*
 * Reads the list of assignments and checks them in order; the first failure ends the check and is
 * rethrown with the section's text on top.
 */
#include <KORVINA/Assignments.h>

#include <KORVINA/read_range_XML.h>

namespace KORVINA {

void Assignments::readXML(const TiXmlElement * element) {
	read_range_XML(element->FirstChildElement(), m_assignments);
}


void Assignments::checkParameters(const Disc & disc) const {
	try {
		for (const Assignment & a : m_assignments)
			a.checkParameters(disc);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Assignments have invalid parameters.", "[Assignments::checkParameters]");
	}
}

} // namespace KORVINA
