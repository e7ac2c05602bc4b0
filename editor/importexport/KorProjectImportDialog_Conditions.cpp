// The CONDITIONS section of a version-5 project, and the interfaces made from the places its
// boundary conditions were assigned to.
#include "KorProjectImportDialog.h"

#include <algorithm>
#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/StringUtils.h>

#include <KORVINA/KeywordList.h>

#include "KorDockListUtils.h"
#include "KorProjectImportRecords.h"

namespace {

// Converts the conditions of an old project into the new project's data, one subsection after
// another, and then builds interfaces from the surfaces that boundary conditions were assigned to.
// The text is cut into parts, and these enumerators index them, so their order must stay that of
// the keyword list given to explode_sections. Importing the boundary conditions fills a map from
// condition name to wall name, which interface generation then reads together with the raw wall
// and boundary blocks. Surfaces whose conditions and parameters agree share one interface, and
// each accepted surface adds an assignment that refers to its interface by name.
enum ConditionSection {
	CS_Walls,
	CS_Climate,
	CS_Boundary,
	CS_Initial,
	CS_Contact,
	CS_Default,
	CS_Field
};

/*! True when both interfaces list the same boundary conditions in the same order and hold the
	same parameters (names, units and values up to a relative 1e-8). */
bool equalInterfaces(const KORVINA::Interface & a, const KORVINA::Interface & b) {
	// The order counts: the lists A, B and B, A make two different interfaces.
	if (a.m_bcReferences != b.m_bcReferences)
		return false;
	for (int i = 0; i < KORVINA::Interface::NUM_IP; ++i) {
		const ZEK::Parameter & pa = a.m_para[i];
		const ZEK::Parameter & pb = b.m_para[i];
		if (pa.name != pb.name || pa.IO_unit != pb.IO_unit)
			return false;
		// The tolerance scales with the larger magnitude: 90 and 90.0000001 differ by 1e-7, less
		// than 9e-7, and count as equal. Two zeros pass because the comparison is strict, while 0
		// against any other finite value differs, however small that value is.
		if (std::fabs(pa.value - pb.value) > std::max(std::fabs(pa.value) * 1e-8, std::fabs(pb.value) * 1e-8))
			return false;
	}
	return true;
}

/*! The first block whose NAME is the name, or nullptr. */
const std::vector<std::string> * blockNamed(const std::vector<std::vector<std::string> > & blocks,
	const std::string & name)
{
	// The result points into blocks, so it is valid only as long as that vector lives and is not
	// changed.
	for (const std::vector<std::string> & block : blocks)
		if (keywordValue(block, "NAME") == name)
			return &block;
	return nullptr;
}

} // namespace


// Expects bcAssignments to be filled already from the SELECTION blocks, since the interfaces are
// made from it. Problems with single values are logged and the import goes on; an exception while
// the default conditions are converted is passed on with added context.
void KorProjectImportDialog::importConditions(BCAssignmentMap & bcAssignments) {
	const std::vector<std::string> & lines = m_sections[S_Conditions];
	std::vector<std::vector<std::string> > parts;
	ZEK::explode_sections(lines, { "WALLS", "CLIMATE_CONDITIONS", "BOUNDARY_CONDITIONS", "INITIAL_CONDITIONS",
		"CONTACT_CONDITIONS", "DEFAULT_CONDITIONS", "FIELD_CONDITIONS" }, parts, "#;");

	appendInfo(tr("Importing CLIMATE_CONDITIONS section..."));
	importClimateConditions(parts[CS_Climate]);
	// Has to be filled by importBoundaryConditions before generateInterfaces looks up the wall of
	// each condition.
	WallMap walls;
	appendInfo(tr("Importing BOUNDARY_CONDITIONS section..."));
	importBoundaryConditions(parts[CS_Boundary], walls);
	appendInfo(tr("Generating INTERFACES..."));
	generateInterfaces(parts[CS_Walls], parts[CS_Boundary], bcAssignments, walls);
	appendInfo(tr("Importing FIELD_CONDITIONS section..."));
	importFieldConditions(parts[CS_Field]);
	appendInfo(tr("Importing CONTACT_CONDITIONS section..."));
	importContactConditions(parts[CS_Contact]);
	appendInfo(tr("Importing INITIAL_CONDITIONS section..."));
	importInitialConditions(parts[CS_Initial]);

	appendInfo(tr("Importing DEFAULT_CONDITIONS section..."));
	try {
		const char * const DEFAULTS = "Init::defaultInitialCondition_t";
		ZEK::Parameter * defaults = m_project.m_init.m_defaultInitialCondition;
		// Copied before anything is converted, because the range check further down runs only
		// after the new value has replaced the default.
		const std::vector<ZEK::Parameter> before(defaults, defaults + KORVINA::Init::NUM_DIC);
		// a value that is not taken keeps the default, with a red line
		std::vector<RejectedParameter> rejected;
		// Searched in the lines of the whole section. An empty text leaves the default untouched
		// and gives no message.
		const std::string temperature = lineValue(findKeywordLine(lines, "DEFAULT_TEMPERATURE"));
		if (!temperature.empty() && !setFiniteParameter(defaults[KORVINA::Init::DIC_DefaultTemperature],
				KORVINA::KeywordList::Keyword(DEFAULTS, KORVINA::Init::DIC_DefaultTemperature), temperature))
			rejected.push_back(RejectedParameter{ "DEFAULT_TEMPERATURE", temperature });
		const std::string relHum = lineValue(findKeywordLine(lines, "DEFAULT_RELHUM"));
		if (!relHum.empty() && !setFiniteParameter(defaults[KORVINA::Init::DIC_DefaultRelativeHumidity],
				KORVINA::KeywordList::Keyword(DEFAULTS, KORVINA::Init::DIC_DefaultRelativeHumidity), relHum))
			rejected.push_back(RejectedParameter{ "DEFAULT_RELHUM", relHum });
		for (const RejectedParameter & r : rejected)
			appendError(tr("Invalid value '%2' of default condition '%1', default kept")
				.arg(html(r.m_keyword), html(r.m_value)));
		// values the solver cannot start from
		struct { KORVINA::Init::defaultInitialCondition_t index; const char * keyword; std::string text;
			KORVINA::PhysicalRange::Quantity quantity; } const checks[] = {
			{ KORVINA::Init::DIC_DefaultTemperature, "DEFAULT_TEMPERATURE", temperature, KORVINA::PhysicalRange::Temperature },
			{ KORVINA::Init::DIC_DefaultRelativeHumidity, "DEFAULT_RELHUM", relHum,
				KORVINA::PhysicalRange::RelativeHumidity },
		};
		for (const auto & check : checks) {
			const std::string problem = check.text.empty() || defaults[check.index].name.empty() ? std::string()
				: physicalRangeProblem(check.quantity, defaults[check.index]);
			if (problem.empty())
				continue;
			appendError(tr("Invalid value '%2' of default condition '%1', default kept").arg(check.keyword,
				html(check.text)) + ": " + tr("the value is %1").arg(html(problem)));
			// The value was a finite number and is already stored, so the default has to be put
			// back from the copy.
			defaults[check.index] = before[check.index];
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error converting default initial conditions.",
			"[KorProjectImportDialog::importConditions]");
	}
}


// Makes one candidate interface per entry of bcAssignments, collecting the adsorption coefficient
// from its short-wave conditions and the orientation and inclination from the walls they name. A
// candidate equal to an existing interface is dropped in favour of that one.
void KorProjectImportDialog::generateInterfaces(const std::vector<std::string> & wallLines,
	const std::vector<std::string> & bcLines, const BCAssignmentMap & bcAssignments, const WallMap & walls)
{
	std::vector<std::vector<std::string> > wallBlocks;
	explodeBlocks(wallLines, "WALL_DATA", wallBlocks);
	std::vector<std::vector<std::string> > bcBlocks;
	explodeBlocks(bcLines, "BOUND_COND", bcBlocks);

	const std::string ADSORPTION = KORVINA::KeywordList::Keyword("Interface::para_t",
		KORVINA::Interface::IP_OutdoorAdsorptionCoefficient);
	const std::string ORIENTATION = KORVINA::KeywordList::Keyword("Interface::para_t", KORVINA::Interface::IP_Orientation);
	const std::string INCLINATION = KORVINA::KeywordList::Keyword("Interface::para_t", KORVINA::Interface::IP_Inclination);
	std::vector<KORVINA::Interface> & interfaces = m_project.m_conditions.m_interfaces;

	for (const auto & surface : bcAssignments) {
		KORVINA::Interface iface;
		iface.m_type = KORVINA::Interface::IT_Detailed;
		iface.m_bcReferences = surface.second;
		std::string wallName;
		for (const std::string & bcName : surface.second) {
			const std::vector<std::string> * bc = blockNamed(bcBlocks, bcName);
			if (bc == nullptr)
				appendError("Reference error (bc references from interface not in bc list)");
			else if (keywordValue(*bc, "TYPE") == "SHWRAD") {
				ZEK::Parameter adsorption;
				// An empty name means that no coefficient has been set for this surface yet. The
				// first valid one wins: after 0.6, a second condition with 0.7 is reported and 0.6
				// stays.
				ZEK::Parameter & current = iface.m_para[KORVINA::Interface::IP_OutdoorAdsorptionCoefficient];
				if (!setFiniteParameter(adsorption, ADSORPTION, keywordValue(*bc, "SURABSOR")))
					appendError(tr("Invalid parameter 'SURABSOR' in BC '%1'").arg(html(bcName)));
				else if (!current.name.empty() && current.value != adsorption.value)
					appendError(tr("Parameter 'SURABSOR' in BC '%1' differs from previously defined adsorption "
						"coefficient for same surface/interface, skipped.").arg(html(bcName)));
				else
					current = adsorption;
			}

			const auto wall = walls.find(bcName);
			// A condition without a wall contributes no orientation or inclination.
			if (wall == walls.end())
				continue;
			const std::vector<std::string> * wallBlock = blockNamed(wallBlocks, wall->second);
			if (wallBlock == nullptr) {
				appendError(tr("Unknown wall reference with name '%1' referenced from BC '%2'")
					.arg(html(wall->second), html(bcName)));
				continue;
			}
			// Set before the angles are read, so a wall with invalid angles still names the
			// interface. With several walls on one surface, the last one found gives the name.
			wallName = wall->second;
			ZEK::Parameter orientation, inclination;
			if (setFiniteParameter(orientation, ORIENTATION, keywordValue(*wallBlock, "ORIENTATION"))
				&& setFiniteParameter(inclination, INCLINATION, keywordValue(*wallBlock, "INCLINATION")))
			{
				// Stored only as a pair, so an interface never combines the orientation of one
				// wall with the inclination of another.
				iface.m_para[KORVINA::Interface::IP_Orientation] = orientation;
				iface.m_para[KORVINA::Interface::IP_Inclination] = inclination;
			}
			else
				appendError(tr("Invalid/missing INCLINATION or ORIENTATION parameter in wall definition '%1'")
					.arg(html(wall->second)));
		}

		KORVINA::Assignment assignment;
		assignment.m_type = KORVINA::Assignment::AT_Interface;
		assignment.m_location = static_cast<KORVINA::Assignment::location_t>(surface.first.m_location);
		assignment.m_range = surface.first.m_range;
		// the solver refuses interfaces on the rotation axis of a rotation symmetric geometry
		if (KorDockListUtils::isInterfaceOnRotationAxis(assignment, m_project.m_disc)) {
			appendError(tr("The interface at %1 is not assigned: %2")
				.arg(html(assignment.rangeAndLocationString()), KorDockListUtils::rotationAxisInterfaceReason().toHtmlEscaped()));
			continue;
		}

		// The name is not compared, and iface has none yet. Two walls with equal angles and the
		// same conditions therefore end up sharing the interface that was named first.
		const auto same = std::find_if(interfaces.begin(), interfaces.end(),
			[&iface](const KORVINA::Interface & other) { return equalInterfaces(iface, other); });
		if (same != interfaces.end())
			assignment.m_reference = same->m_name;
		else {
			const std::string base = wallName.empty() ? assignment.rangeAndLocationString() : wallName;
			auto taken = [&interfaces](const std::string & name) {
				return std::any_of(interfaces.begin(), interfaces.end(),
					[&name](const KORVINA::Interface & i) { return i.m_name == name; });
			};
			std::string name = base;
			// Assignments find their interface by name, so it must be unique. If "South" is taken,
			// "South_1" is tried, then "South_2", until one is free.
			for (unsigned int n = 1; taken(name); ++n)
				name = base + "_" + std::to_string(n);
			iface.m_name = name;
			interfaces.push_back(iface);
			assignment.m_reference = name;
		}
		m_project.m_assignments.m_assignments.push_back(assignment);
	}
}
