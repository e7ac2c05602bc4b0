// The DISCRETISATION and ASSIGNMENTS sections of a version-5 project. Version 5 counted the rows
// from the top, this version counts them from the bottom.
#include "KorProjectImportDialog.h"

#include <algorithm>
#include <map>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>

#include <KORVINA/KeywordList.h>

#include "KorProjectImportRecords.h"

namespace {

/*! Version-5 assignment types; -1 marks boundary conditions, which go into the map. */
const std::map<std::string, int> & assignmentTypes() {
	static const std::map<std::string, int> TYPES = {
		{ "MATERIAL", KORVINA::Assignment::AT_Material },
		{ "INITIALCOND", KORVINA::Assignment::AT_InitialCondition },
		{ "FIELDCOND", KORVINA::Assignment::AT_FieldCondition },
		{ "CONTACTCOND", KORVINA::Assignment::AT_ContactCondition },
		{ "FIELDOUTPUT", KORVINA::Assignment::AT_Output },
		{ "FLUXOUTPUT", KORVINA::Assignment::AT_Output },
		{ "OUTPUT", KORVINA::Assignment::AT_Output },
	};
	return TYPES;
}

const std::map<std::string, KORVINA::Assignment::location_t> & locations() {
	static const std::map<std::string, KORVINA::Assignment::location_t> LOCATIONS = {
		{ "ELEMENT", KORVINA::Assignment::AL_Element },
		{ "LEFT", KORVINA::Assignment::AL_Left },
		{ "RIGHT", KORVINA::Assignment::AL_Right },
		{ "BOTTOM", KORVINA::Assignment::AL_Bottom },
		{ "TOP", KORVINA::Assignment::AL_Top },
	};
	return LOCATIONS;
}

} // namespace


void KorProjectImportDialog::importDisc(BCAssignmentMap & bcAssignments) {
	const std::vector<std::string> & disc = m_sections[S_Discretisation];
	const std::string thetaZ = keywordValue(disc, "THETA_Z");
	KORVINA::Disc & grid = m_project.m_disc;
	grid.XSteps.read(keywordValue(disc, "X_STEPS"), true);
	grid.YSteps.read(keywordValue(disc, "Y_STEPS"), true);
	grid.ZSteps.read(keywordValue(disc, "Z_STEPS"), true);
	appendInfo(tr("Grid: %1/%2/%3").arg(grid.XSteps.m_data.size()).arg(grid.YSteps.m_data.size())
		.arg(grid.ZSteps.m_data.size()));
	if (!thetaZ.empty())
		grid.ThetaZ.set("ThetaZ", ZEK::string2val<double>(thetaZ), ZEK::Unit("Deg"));
	std::reverse(grid.YSteps.m_data.begin(), grid.YSteps.m_data.end());

	appendInfo(tr("Assignments:"));
	std::vector<std::vector<std::string> > blocks;
	explodeBlocks(m_sections[S_Assignments], "SELECTION", blocks);
	const unsigned int rows = std::max<unsigned int>(1, static_cast<unsigned int>(grid.YSteps.m_data.size()));
	for (const std::vector<std::string> & block : blocks) {
		KORVINA::Assignment a;
		a.m_reference = keywordValue(block, "NAME");
		a.m_range = KORVINA::Range::fromString(keywordValue(block, "RANGE"));
		const std::string type = keywordValue(block, "TYPE");
		const bool boundaryCondition = type == "BOUNDARYCOND";
		if (!boundaryCondition) {
			const auto it = assignmentTypes().find(type);
			if (it == assignmentTypes().end()) {
				appendWarning(tr("Unknown assignment type '%1'.").arg(html(type)));
				continue;
			}
			a.m_type = static_cast<KORVINA::Assignment::type_t>(it->second);
		}

		const unsigned int oldBottom = a.m_range.m_bottom;
		a.m_range.m_bottom = rows - 1 - a.m_range.m_top;
		a.m_range.m_top = rows - 1 - oldBottom;

		if (a.m_type == KORVINA::Assignment::AT_Output) {
			const std::size_t dot = a.m_reference.rfind('.');
			if (dot != std::string::npos)
				a.m_reference.erase(dot);
		}

		std::vector<std::string> tokens;
		ZEK::explodeWithFlags(keywordValue(block, "LOCATION"), tokens, ZEK::BLANKS, 0);
		if (tokens.empty())
			tokens.emplace_back();
		for (const std::string & token : tokens) {
			const auto loc = locations().find(token);
			if (loc == locations().end())
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown location type '%1'").arg(token),
					"[KorProjectImportDialog::importDisc]");
			if (boundaryCondition) {
				bcAssignments[BCAssignmentKey(loc->second, a.m_range)].push_back(a.m_reference);
				continue;
			}
			a.m_location = loc->second;
			m_project.m_assignments.m_assignments.push_back(a);
			appendInfo(tr("&nbsp;&nbsp;%1 : %2 : %3").arg(html(a.m_reference),
				html(a.m_range.formattedString()),
				QString(KORVINA::KeywordList::Keyword("Assignment::location_t", loc->second))));
		}
	}
}
