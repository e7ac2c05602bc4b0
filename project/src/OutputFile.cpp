/*
 * Reads one output definition from XML, links it to its output grid and tells whether it yields
 * scalar values. Reading keeps the grid only as a name; assignGrid has to run afterwards to turn
 * that name into a pointer. Assignments are tied to the output by its name too, so the scalar test
 * needs the definition to be read but not the grid to be linked.
 */
#include <KORVINA/OutputFile.h>

#include "SectionReading.h"

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Unit.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/FileNameCheck.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputGrid.h>

namespace KORVINA {

void OutputFile::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[OutputFile::readXML]";
	const char * attrib = element->Attribute("name");
	if (attrib == nullptr)
		throw ZEK::Exception("Missing name attribute in OutputFile definition.", FUNC_ID);
	// Set before the try block because the messages below quote it.
	m_name = attrib;
	try {
		// the result file is named after the output
		checkSafeFileName(m_name, "output file", FUNC_ID);
		// an empty name is refused when the files are set up; ".k6o" alone would name a file beside
		// the results directory
		std::string reason;
		if (!m_name.empty() && !isSafeOutputFileName(m_name, &reason))
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid name '%1' of output file: %2, which is not allowed in "
				"a name that is used as file name.").arg(m_name).arg(reason), FUNC_ID);
		SectionReading::refuseRepeated(element, nullptr, { "Quantity", "TimeType", "SpaceType", "OutputGrid" });
		for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
			const std::string & cName = c->ValueStr();
			const char * t = c->GetText();
			const std::string text = t != nullptr ? t : "";
			if (cName == "Quantity") {
				// the quantity is a name: blanks, tabs and line ends around it are no part of it
				m_quantity = ZEK::trimmed(text, " \t\r\n");
				// Compared after trimming, so the old name is also found with blanks around it;
				// from here on only the new name is stored.
				if (m_quantity == "ThermalLoadMediaFlow") {
					ZEK::postMessage("Renaming output quantity 'ThermalLoadMediaFlow' -> 'ThermalLoadGroundWaterFlow'.\n",
									 ZEK::MessageType::Warning, FUNC_ID, 1);
					m_quantity = "ThermalLoadGroundWaterFlow";
				}
				const char * unit = c->Attribute("unit");
				if (unit != nullptr) {
					m_unit = ZEK::trimmed(unit, " \t\r\n");
					// an empty unit asks for the quantity's own unit; any other must be a known unit name
					if (!m_unit.empty()) {
						try {
							// Built only for the exception it throws on an unknown unit; m_unit
							// keeps the text.
							const ZEK::Unit checked(m_unit);
						}
						catch (ZEK::Exception & ex) {
							throw ZEK::Exception(ex, ZEK::MessageFormatter("Invalid unit '%1' of output file '%2'.")
												 .arg(m_unit).arg(m_name), FUNC_ID);
						}
					}
				}
			}
			else if (cName == "TimeType")
				m_timeType = static_cast<time_type_t>(SectionReading::readKeyword(c, "OutputFile::time_type_t"));
			else if (cName == "SpaceType")
				m_spaceType = static_cast<space_type_t>(SectionReading::readKeyword(c, "OutputFile::space_type_t"));
			else if (cName == "OutputGrid")
				m_gridName = SectionReading::keptName(text, SectionReading::NR_Trimmed); // read as the grid's name
			else
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown XML tag with name '%1' in OutputFile.").arg(cName), FUNC_ID);
		}
		// The NUM_ values mean that no such element was read. TimeType, SpaceType and OutputGrid
		// are mandatory, whereas a missing Quantity or unit is not reported here.
		if (m_timeType == NUM_OTT)
			throw ZEK::Exception(ZEK::MessageFormatter("Missing TimeType element in output definition '%1'.").arg(m_name), FUNC_ID);
		if (m_spaceType == NUM_OST)
			throw ZEK::Exception(ZEK::MessageFormatter("Missing SpaceType element in output definition '%1'.").arg(m_name), FUNC_ID);
		if (m_gridName.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Missing OutputGrid element in output definition '%1'.").arg(m_name), FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading OutputFile data.", FUNC_ID);
	}
}


void OutputFile::assignGrid(const std::vector<OutputGrid> & grids) {
	for (const OutputGrid & g : grids) {
		if (g.m_name == m_gridName) {
			// Points into the caller's vector, so that vector must outlive this link and must not
			// reallocate. Copying an Outputs object moves the link to the copied grid at the same
			// index.
			m_grid = &g;
			return;
		}
	}
	throw ZEK::Exception(ZEK::MessageFormatter("Output grid '%1' referenced from output file '%2' is not defined.")
						 .arg(m_gridName).arg(m_name), "[OutputFile::assignGrid]");
}


// Without an assignment that references this output the answer is false, whatever the space type.
bool OutputFile::yieldsScalarValue(const std::vector<Assignment> & assignments) const {
	const Assignment * only = nullptr;
	std::size_t count = 0;
	for (const Assignment & a : assignments) {
		if (a.m_reference != m_name)
			continue;
		// Keeps the first match; the pointer is used only once count is known to be exactly 1.
		if (++count == 1)
			only = &a;
	}
	if (count == 0)
		return false;
	// Any space type other than OST_SINGLE passes with one or more assignments, whatever their
	// location or range.
	if (m_spaceType != OST_SINGLE)
		return true;
	if (count != 1)
		return false;
	// A range counts as scalar when it covers one element: left = right = 3 with bottom = top = 5
	// gives true, left 3 with right 4 gives false. A coordinate passes without a look at its
	// range.
	return only->m_location == Assignment::AL_Coordinate
		|| (only->m_range.m_left == only->m_range.m_right && only->m_range.m_bottom == only->m_range.m_top);
}

} // namespace KORVINA
