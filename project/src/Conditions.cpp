#include <KORVINA/Conditions.h>

#include <set>
#include <string>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/read_range_XML.h>

#include "SectionReading.h"

namespace KORVINA {

void Conditions::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[Conditions::readXML]";
	// a list may come more than once, its entries appended to those of the first: the names of
	// all lists of a kind are one set
	std::set<std::string> given[NUM_CL];
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string & cName = c->ValueStr();
		int list;
		try {
			list = KeywordList::Enumeration("Conditions::conditionList_t", cName);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Unknown XML tag '%1' in 'Conditions' section.").arg(cName), FUNC_ID);
		}
		try {
			const TiXmlElement * first = c->FirstChildElement();
			// the entries of every list are referenced by name (by the assignments, the interfaces and
			// the other conditions)
			SectionReading::refuseRepeatedNames(c, given[list]);
			switch (list) {
				case CL_Schedules :				read_range_XML(first, m_schedules); break;
				case CL_ClimateConditions :		read_range_XML(first, m_climateConditions); break;
				case CL_BoundaryConditions :	read_range_XML(first, m_boundaryConditions); break;
				case CL_InitialConditions :		read_range_XML(first, m_initialConditions); break;
				case CL_FieldConditions :		read_range_XML(first, m_fieldConditions); break;
				case CL_ContactConditions :		read_range_XML(first, m_contactConditions); break;
				case CL_Interfaces :			read_range_XML(first, m_interfaces); break;
				default : break; // SolutionDefinitions: accepted, not read
			}
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading elements in section '%1'.").arg(cName), FUNC_ID);
		}
	}
	// "A:B" and "A?B" write one generated climate file: the later would replace the data of the
	// other, so the project is refused before any file is written
	const std::string clash = ClimateModelDataBase::generatedClimateFileClash(m_interfaces);
	if (!clash.empty())
		throw ZEK::Exception(ZEK::Exception(clash, FUNC_ID), "Error reading interfaces.", FUNC_ID);
}


void Conditions::checkParameters() const {
	try {
		for (const ContactCond & c : m_contactConditions)
			c.checkParameters();
		for (const FieldCond & c : m_fieldConditions)
			c.checkParameters();
		for (const InitialCond & c : m_initialConditions)
			c.checkParameters();
		for (const BoundaryCond & c : m_boundaryConditions)
			c.checkParameters();
		for (const Interface & c : m_interfaces)
			c.checkParameters();
		for (const SolutionDefinition & s : m_solutionDefinitions)
			s.checkParameters();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Conditions have invalid parameters.", "[Conditions::checkParameters]");
	}
}

} // namespace KORVINA
