/*
 * Reads the list of material references from XML and checks them in order, where the first failing
 * one ends the check with an exception that names the section.
 */
#include <KORVINA/Materials.h>

#include <KORVINA/read_range_XML.h>

#include "SectionReading.h"

namespace KORVINA {

void Materials::readXML(const TiXmlElement * element) {
	// Reading replaces the list, so a second call does not append to the first.
	m_materials.clear();
	SectionReading::refuseRepeatedNames(element); // the material assignments name their reference
	read_range_XML(element->FirstChildElement(), m_materials);
}


void Materials::checkParameters() const {
	try {
		for (const MaterialReference & m : m_materials)
			m.checkParameters();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Materials have invalid parameters.", "[Materials::checkParameters]");
	}
}

} // namespace KORVINA
