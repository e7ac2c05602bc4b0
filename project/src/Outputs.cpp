#include <KORVINA/Outputs.h>

#include <set>
#include <string>
#include <vector>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/FileNameCheck.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/read_range_XML.h>

#include <KORVINA/ParameterRules.h>

#include "SectionReading.h"

namespace KORVINA {

namespace {

/*! Checks lower <= p <= upper (both inclusive, bounds in unit); p must be set. */
void checkRange(const ZEK::Parameter & p, double lower, double upper, const char * unit) {
	p.checkIfValueIsUpperBound(ZEK::Parameter(p.name, lower, unit), true);
	p.checkIfValueIsLowerBound(ZEK::Parameter(p.name, upper, unit), true);
}

} // namespace


Outputs::Outputs() :
	m_timeUnit("h")
{
	m_para[P_MaximumHygricRH] = ZEK::Parameter(KeywordList::Keyword("Outputs::para_t", P_MaximumHygricRH), 95, "%");
	m_intpara[IP_AsciiPrecision].set(KeywordList::Keyword("Outputs::intpara_t", IP_AsciiPrecision), -1);
}


Outputs::Outputs(const Outputs & other) :
	m_grids(other.m_grids),
	m_outputFiles(other.m_outputFiles),
	m_timeUnit(other.m_timeUnit),
	m_binaryFormat(other.m_binaryFormat)
{
	for (int i = 0; i < NUM_P; ++i)
		m_para[i] = other.m_para[i];
	for (int i = 0; i < NUM_IP; ++i)
		m_intpara[i] = other.m_intpara[i];
	relinkGrids(other);
}


Outputs & Outputs::operator=(const Outputs & other) {
	if (this != &other) {
		m_grids = other.m_grids;
		m_outputFiles = other.m_outputFiles;
		for (int i = 0; i < NUM_P; ++i)
			m_para[i] = other.m_para[i];
		for (int i = 0; i < NUM_IP; ++i)
			m_intpara[i] = other.m_intpara[i];
		m_timeUnit = other.m_timeUnit;
		m_binaryFormat = other.m_binaryFormat;
		relinkGrids(other);
	}
	return *this;
}


void Outputs::relinkGrids(const Outputs & other) {
	// a file linked to a grid of the source is linked to the grid at the same index here; only
	// equality is asked of the pointers (ordering pointers into different arrays is undefined)
	for (OutputFile & f : m_outputFiles) {
		if (f.m_grid == nullptr)
			continue;
		for (std::size_t i = 0; i < other.m_grids.size() && i < m_grids.size(); ++i) {
			if (f.m_grid == &other.m_grids[i]) {
				f.m_grid = &m_grids[i];
				break;
			}
		}
	}
}


void Outputs::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[Outputs::readXML]";
	SectionReading::refuseRepeated(element, "Outputs::intpara_t");
	// grid and file lists may come more than once and grow: the names of all lists of a kind are one set
	std::set<std::string> gridNames, fileNames;
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string & cName = c->ValueStr();
		try {
			if (cName == "OutputGrids") {
				try {
					// output files name their grid, trimmed as the grid's own name
					SectionReading::refuseRepeatedNames(c, gridNames, SectionReading::NR_Trimmed);
					read_range_XML(c->FirstChildElement(), m_grids);
				}
				catch (ZEK::Exception & ex) {
					throw ZEK::Exception(ex, "Error reading output grids.", FUNC_ID);
				}
			}
			else if (cName == "OutputFiles") {
				try {
					// each is a result file of its name
					SectionReading::refuseRepeatedNames(c, fileNames);
					read_range_XML(c->FirstChildElement(), m_outputFiles);
				}
				catch (ZEK::Exception & ex) {
					throw ZEK::Exception(ex, "Error reading output files.", FUNC_ID);
				}
			}
			else if (cName == "ZEK:Parameter") {
				std::string name, unit;
				double value = 0;
				ZEK::readParameterElement(c, name, unit, value);
				int idx;
				try {
					idx = SectionReading::keywordName(name, "Outputs::para_t");
				}
				catch (ZEK::Exception & ex) {
					throw ZEK::Exception(ex, ZEK::MessageFormatter("Unknown ZEK Parameter tag with name '%1' in Outputs element.")
										 .arg(name), FUNC_ID);
				}
				if (!unit.empty()) {
					SectionReading::checkParameterUnit("Outputs::para_t", idx, name, unit, value);
					m_para[idx] = ZEK::Parameter(name, value, unit);
				}
				else
					m_para[idx].set(name, value);
			}
			else if (cName == "ZEK:Unit") {
				std::string name, text;
				ZEK::readElementTextAndAttribute(c, "name", name, text, false);
				name = ZEK::trimmed(name, " \t\r\n");
				if (name != "TimeUnit")
					throw ZEK::Exception(ZEK::MessageFormatter("Invalid value '%1' of 'name': allowed are 'TimeUnit'.")
										 .arg(name), FUNC_ID);
				const ZEK::Unit u(ZEK::trimmed(text, " \t\r\n"));
				if (u.baseId() != ZEK::Unit("s").baseId())
					throw ZEK::Exception(ZEK::MessageFormatter("Unit '%1' in 'Outputs' section is not a time unit.")
										 .arg(text), FUNC_ID);
				m_timeUnit = u;
			}
			else if (cName == "ZEK:Flag") {
				std::string name, text;
				ZEK::readElementTextAndAttribute(c, "name", name, text, false);
				name = ZEK::trimmed(name, " \t\r\n");
				if (name != "BinaryFormat")
					throw ZEK::Exception(ZEK::MessageFormatter("Invalid value '%1' of 'name': allowed are 'BinaryFormat'.")
										 .arg(name), FUNC_ID);
				m_binaryFormat.set(name, ZEK::trimmed(text, " \t\r\n"));
			}
			else if (KeywordList::IsValidKeyword("Outputs::intpara_t", cName)) {
				m_intpara[KeywordList::Enumeration("Outputs::intpara_t", cName)].set(cName,
																					  ParameterRules::readInteger(c, FUNC_ID));
			}
			// other elements are skipped silently
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error reading Outputs element.", FUNC_ID);
		}
	}
	// "Flux" and "Flux.k6o" write one result file: the later would replace the results of the
	// other, so the project is refused before any file is written
	std::vector<std::string> names;
	for (const OutputFile & f : m_outputFiles)
		names.push_back(f.m_name);
	const std::string clash = resultFileClash(names, !m_binaryFormat.name.empty() && m_binaryFormat.state);
	if (!clash.empty())
		throw ZEK::Exception(ZEK::Exception(clash, FUNC_ID), "Error reading output files.", FUNC_ID);
}


void Outputs::checkParameters() const {
	const char * const FUNC_ID = "[Outputs::checkParameters]";
	try {
		if (!m_para[P_MaximumHygricRH].name.empty())
			checkRange(m_para[P_MaximumHygricRH], 0, 100, "%");
		if (!m_para[P_HygricExpansionRHRef].name.empty())
			checkRange(m_para[P_HygricExpansionRHRef], 0, 100, "%");
		// reference temperature of thermal expansion: -50 C to 100 C, the range of building physics
		if (!m_para[P_ThermalExpansionTRef].name.empty())
			checkRange(m_para[P_ThermalExpansionTRef], 223.15, 373.15, "K");
		for (const OutputGrid & g : m_grids)
			g.checkParameters();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Outputs have invalid parameters.", FUNC_ID);
	}
}

} // namespace KORVINA
