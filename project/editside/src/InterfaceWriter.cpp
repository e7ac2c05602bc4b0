// Writer of the Interface element of the Conditions section.

#include <KORVINA/Interface.h>

#include <tinyxml.h>

#include <ZEK/XmlElementWriters.h>

#include "WriterHelpers.h"

namespace KORVINA {

namespace {

/*! Appends an element holding the keyword of value unless value is the one a new interface holds. */
void writeChoice(TiXmlElement * parent, const char * elementName, const char * enumType, int value, int newValue) {
	// A left-out element has to read back as newValue, so the initial value of a new interface
	// cannot change without changing what existing files mean.
	if (value != newValue)
		writer::appendTextElement(parent, elementName, writer::keyword(enumType, value));
}

} // namespace


void Interface::writeXML(TiXmlElement * parent) const {
	// Looked up before the element is appended, so that an exception here would leave parent
	// untouched.
	const std::string typeKw = writer::keyword("Interface::type_t", m_type);
	TiXmlElement * e = writer::appendTextElement(parent, "Interface", std::string());
	e->SetAttribute("name", m_name);
	e->SetAttribute("type", typeKw);

	// orientation and inclination are left out where they hold what a missing element means
	const ZEK::Parameter defaultOrientation("Orientation", 0, "Deg");
	const ZEK::Parameter defaultInclination("Inclination", 90, "Deg");
	// A parameter with an empty name counts as not set and gets no element. An inclination of 90
	// Deg is skipped as well, while one of 45 Deg is written.
	for (int i = 0; i < NUM_IP; ++i) {
		if (m_para[i].name.empty())
			continue;
		if (i == IP_Orientation && !writer::differ(m_para[i], defaultOrientation))
			continue;
		if (i == IP_Inclination && !writer::differ(m_para[i], defaultInclination))
			continue;
		writer::writeParameter(e, m_para[i]);
	}
	for (const ZEK::Flag & f : m_flag)
		writer::writeFlag(e, f);
	for (const std::string & bc : m_bcReferences)
		writer::appendTextElement(e, "BCReference", bc);

	// A default-constructed interface supplies the comparison values, so the writer follows the
	// initial values of the class without keeping a second list of them. Each call must pass the
	// same member of both objects, or a choice would be compared with the wrong initial value.
	const Interface fresh;
	writeChoice(e, "ClimateTypeIndoor", "Interface::climateTypeIndoor_t", m_climateTypeIndoor, fresh.m_climateTypeIndoor);
	writeChoice(e, "IndoorWTAType", "Interface::indoorWTAType_t", m_indoorWTAType, fresh.m_indoorWTAType);
	writeChoice(e, "IndoorASHRAE160OccupancyType", "Interface::indoorASHRAE160Occupancy_t",
		m_indoorASHRAE160OccupancyType, fresh.m_indoorASHRAE160OccupancyType);
	writeChoice(e, "IndoorASHRAE160VentilationType", "Interface::indoorASHRAE160Ventilation_t",
		m_indoorASHRAE160VentilationType, fresh.m_indoorASHRAE160VentilationType);
	writeChoice(e, "ClimateTypeOutdoor", "Interface::climateTypeOutdoor_t", m_climateTypeOutdoor, fresh.m_climateTypeOutdoor);
	writeChoice(e, "ClimateTypeGround", "Interface::climateTypeGround_t", m_climateTypeGround, fresh.m_climateTypeGround);
	writeChoice(e, "FMUInterfaceType", "Interface::fmuInterface_t", m_fmuInterfaceType, fresh.m_fmuInterfaceType);
	writeChoice(e, "OtherSideType", "Interface::otherSideType_t", m_otherSideType, fresh.m_otherSideType);
}

} // namespace KORVINA
