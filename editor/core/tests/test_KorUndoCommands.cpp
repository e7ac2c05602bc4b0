/*
 * Pushes the editor's undo commands against a scratch copy of an example project and checks the
 * changed data, the reported modification and the return to the earlier state. The fixture records
 * what the project handler signals, and project states are compared as the XML text the project
 * writes. A table describes one case per command with its preparation, push, expected reports and
 * check. Two tests walk through that table, first with strict checks and then with a receiver that
 * throws. The other tests cover references that follow a rename, the question before a removal,
 * index checks and the texts on the undo stack.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <QSignalSpy>

#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/InterfaceModelKey.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "CoreTestEnvironment.h"
#include "EditorTestPaths.h"
#include "KorProjectHandler.h"
#include "KorUndoAddContactCond.h"
#include "KorUndoAddFieldCond.h"
#include "KorUndoAddInitialCond.h"
#include "KorUndoAddInterface.h"
#include "KorUndoAddListItem.h"
#include "KorUndoAddMaterial.h"
#include "KorUndoAddOutput.h"
#include "KorUndoAssessmentSettings.h"
#include "KorUndoAssignments.h"
#include "KorUndoCellDimension.h"
#include "KorUndoInit.h"
#include "KorUndoLocationParameter.h"
#include "KorUndoModifyBoundaryCond.h"
#include "KorUndoModifyClimateCond.h"
#include "KorUndoModifyContactCond.h"
#include "KorUndoModifyFieldCond.h"
#include "KorUndoModifyGrid.h"
#include "KorUndoModifyInitialCond.h"
#include "KorUndoModifyInterface.h"
#include "KorUndoModifyMaterial.h"
#include "KorUndoModifyOutput.h"
#include "KorUndoModifyOutputGrid.h"
#include "KorUndoModifySchedule.h"
#include "KorUndoOutputs.h"
#include "KorUndoProject.h"
#include "KorUndoProjectDescription.h"
#include "KorUndoProjectInformation.h"
#include "KorUndoRemoveBoundaryCond.h"
#include "KorUndoRemoveClimateCond.h"
#include "KorUndoRemoveDefinition.h"
#include "KorUndoRemoveInterface.h"
#include "KorUndoRemoveMaterial.h"
#include "KorUndoRemoveOutputGrid.h"
#include "KorUndoRemoveSchedule.h"
#include "KorUndoSolverSettings.h"

namespace fs = std::filesystem;

namespace {

using KORVINA::Project;

/*! The modification a receiver of modified() sees; data as the pointer's numeric value, or for
	cell dimensions the column and row read through the pointer during the signal. */
struct Report {
	int			type;
	intptr_t	data;
	// EXPECT_EQ compares reports through this operator.
	bool operator==(const Report & other) const { return type == other.type && data == other.data; }
};

// GoogleTest prints a report with this operator when a comparison fails. It has to stay in the
// namespace of Report to be found.
std::ostream & operator<<(std::ostream & out, const Report & r) {
	return out << "(" << r.type << ", " << r.data << ")";
}

/*! The cell (column 2, row 0) sent by the cell dimension command, coded as one number. */
const intptr_t CELL_2_0 = 2000;

/*! The example project open in the handler, an undo stack and a recorder of the reports. */
class KorUndoCommandTest : public ::testing::Test {
protected:
	// Works on a copy, so the example in the source tree stays untouched. A failed ASSERT here
	// keeps the test body from running.
	void SetUp() override {
		const fs::path file = fs::path(m_dir.str()) / "Wall1D.k6p";
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		handler().loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(handler().isValid());
		// Connected after loading, so the reports of the first load are not recorded.
		QObject::connect(&handler(), &KorProjectHandler::modified, [this](int type, void * data) {
			// For most types the pointer is no address but carries a small number, such as the
			// kind of definition, and must not be dereferenced.
			intptr_t value = reinterpret_cast<intptr_t>(data);
			if (type == KorProjectHandler::CellDimensionModified) {
				const unsigned int * cell = static_cast<const unsigned int *>(data);
				// The cell is read while the signal is being handled, as the pointer need not stay
				// valid afterwards. Column 2 and row 0 give 2 * 1000 + 0 = 2000, the value of
				// CELL_2_0.
				value = cell[0] * 1000 + cell[1];
			}
			m_reports.push_back(Report{type, value});
		});
	}

	KorProjectHandler & handler() { return *m_objects.m_handler; }
	Project & project() { return handler().project(); }

	/*! The project as the writer stores it. */
	std::string projectXML() {
		// The same file is overwritten on each call, so an earlier state survives only in the
		// string returned for it.
		const std::string path = m_dir.path("snapshot.k6p");
		project().writeXML(path, false);
		std::ifstream in(path, std::ios::binary);
		std::stringstream s;
		s << in.rdbuf();
		return s.str();
	}

	// Members are destroyed in reverse order, so m_app with its undo stack goes before m_objects,
	// whose project the commands work on.
	CoreTest::EditorObjects		m_objects;
	CoreTest::TestAppInterface	m_app;
	KorvinaTest::ScratchDir		m_dir;
	std::vector<Report>			m_reports;
};

/*! One command: how to push it, what redo and undo report and what must hold afterwards. */
struct CommandCase {
	const char *						name;
	std::function<void(Project &)>		prepare;	// done directly on the project before
	std::function<void(Project &)>		push;
	// Expected on the push as well as on a later redo, because pushing a command onto the stack
	// executes it through redo().
	Report								redo;
	Report								undo;
	// Runs once, after the push. Later redos are checked by comparing the XML with the text
	// written after the push.
	std::function<void(Project &)>		checkDone;
};

KORVINA::Schedule schedule(const std::string & name) {
	KORVINA::Schedule s;
	s.m_name = name;
	return s;
}

// Fills only the first climate reference; the other slots keep their defaults.
// ClimateRenameFollowsAllSlotsBothWays fills the rest itself.
KORVINA::FieldCond fieldCond(const std::string & name, const std::string & climate) {
	KORVINA::FieldCond fc;
	fc.m_name = name;
	fc.m_type = KORVINA::FieldCond::FT_EnergySource;
	fc.m_ccReferences[0] = climate;
	return fc;
}

// Takes a copy because the item passed in is often an element of the project, which only the
// command itself may change.
template <typename T>
T named(const T & item, const std::string & name) {
	T copy(item);
	copy.m_name = name;
	return copy;
}

// Builds the table anew on each call. The lambdas capture nothing and get the project passed in,
// so a case holds no reference to a project that a reload has replaced.
std::vector<CommandCase> commandCases() {
	// The data of the definition reports is the kind of definition: 1 interface, 2 initial
	// condition, 3 field condition, 4 contact condition, 5 output. The same numbers are the first
	// argument of KorUndoRemoveDefinition::createRemoveDefinitionAction().
	const int DEF_ADDED = KorProjectHandler::DefinitionAdded;
	const int DEF_REMOVED = KorProjectHandler::DefinitionRemoved;
	const int DEF_MODIFIED = KorProjectHandler::DefinitionModified;
	// The data of the list item reports is the kind of list: 0 climate conditions, 1 boundary
	// conditions, 2 schedules, 3 output grids.
	const int ITEM_MODIFIED = KorProjectHandler::ListItemModified;
	const int ITEM_REMOVED = KorProjectHandler::ListItemRemoved;
	auto nothing = [](Project &) {};
	// The example has no schedule and no contact condition, so cases that rename or remove one at
	// index 0 need it added first. This is done directly on the project and leaves nothing on the
	// undo stack.
	auto withScheduleAndFieldCond = [](Project & p) {
		p.m_conditions.m_schedules.push_back(schedule("Weekdays"));
		// Only boundary condition 0 uses the schedule. Number 1 keeps its empty name, which lets
		// the rename case check that an unset reference is not filled in.
		p.m_conditions.m_boundaryConditions[0].m_scheduleName = "Weekdays";
		// The climate name has to be that of climate condition 0, since the cases that rename or
		// remove this condition expect the field condition to follow.
		p.m_conditions.m_fieldConditions.push_back(fieldCond("Source", "OutsideTemperature"));
		p.m_conditions.m_fieldConditions.back().m_scheduleName = "Weekdays";
		KORVINA::ContactCond cc;
		cc.m_name = "Joint";
		cc.m_type = KORVINA::ContactCond::CT_AdditionalResistance;
		cc.m_kind = KORVINA::ContactCond::CK_DirectionIndependent;
		p.m_conditions.m_contactConditions.push_back(cc);
	};

	// Indices and names below rely on the example project, which has two interfaces, two boundary
	// conditions and three materials. A change of that file can break cases here without any
	// change in a command.
	return {
		{ "add interface", nothing,
		  [](Project & p) { KorUndoCommandBase::push(new KorUndoAddInterface("add", named(p.m_conditions.m_interfaces[0], "New"))); },
		  { DEF_ADDED, 1 }, { DEF_REMOVED, 1 },
		  [](Project & p) { EXPECT_EQ("New", p.m_conditions.m_interfaces.back().m_name); } },
		{ "add initial condition", nothing,
		  [](Project & p) { KorUndoCommandBase::push(new KorUndoAddInitialCond("add", named(p.m_conditions.m_initialConditions[0], "Warm"))); },
		  { DEF_ADDED, 2 }, { DEF_REMOVED, 2 }, nothing },
		{ "add field condition", nothing,
		  [](Project &) { KorUndoCommandBase::push(new KorUndoAddFieldCond("add", fieldCond("Rain", ""))); },
		  { DEF_ADDED, 3 }, { DEF_REMOVED, 3 }, nothing },
		{ "add contact condition", nothing,
		  [](Project &) { KORVINA::ContactCond c; c.m_name = "Gap";
			c.m_type = KORVINA::ContactCond::CT_AdditionalResistance; c.m_kind = KORVINA::ContactCond::CK_DirectionIndependent;
			KorUndoCommandBase::push(new KorUndoAddContactCond("add", c)); },
		  { DEF_ADDED, 4 }, { DEF_REMOVED, 4 }, nothing },
		{ "add output", nothing,
		  [](Project & p) { KorUndoCommandBase::push(new KorUndoAddOutput("add", named(p.m_outputs.m_outputFiles[0], "Flux2"))); },
		  { DEF_ADDED, 5 }, { DEF_REMOVED, 5 }, nothing },
		{ "add climate condition", nothing,
		  [](Project & p) { KorUndoCommandBase::push(new KorUndoAddListItem("add", named(p.m_conditions.m_climateConditions[0], "Cold"))); },
		  { KorProjectHandler::ListItemAdded, 0 }, { ITEM_REMOVED, 0 }, nothing },
		{ "add boundary condition", nothing,
		  [](Project & p) { KorUndoCommandBase::push(new KorUndoAddListItem("add", named(p.m_conditions.m_boundaryConditions[0], "Cold"))); },
		  { KorProjectHandler::ListItemAdded, 1 }, { ITEM_REMOVED, 1 }, nothing },
		{ "add schedule", nothing,
		  [](Project &) { KorUndoCommandBase::push(new KorUndoAddListItem("add", schedule("Nights"))); },
		  { KorProjectHandler::ListItemAdded, 2 }, { ITEM_REMOVED, 2 },
		  [](Project & p) { EXPECT_EQ("Nights", p.m_conditions.m_schedules.back().m_name); } },
		{ "add output grid", nothing,
		  [](Project & p) { KorUndoCommandBase::push(new KorUndoAddListItem("add", named(p.m_outputs.m_grids[0], "Weekly"))); },
		  { KorProjectHandler::ListItemAdded, 3 }, { ITEM_REMOVED, 3 }, nothing },
		{ "add material", nothing,
		  [](Project & p) {
			  // Undo is expected to report MaterialAdded again and not MaterialRemoved, so a
			  // receiver has to read the material list to learn the direction. With three
			  // materials in the example, the list has four after the push.
			  KORVINA::MaterialReference m = p.m_materials.m_materials[0];
			  m.m_displayName = "Plaster";
			  KorUndoAddMaterial::createUndoAction(m);
		  },
		  { KorProjectHandler::MaterialAdded, 0 }, { KorProjectHandler::MaterialAdded, 0 },
		  [](Project & p) { EXPECT_EQ(4u, p.m_materials.m_materials.size()); } },

		{ "rename boundary condition", nothing,
		  [](Project & p) { KorUndoModifyBoundaryCond::createUndoAction(0, named(p.m_conditions.m_boundaryConditions[0], "OutsideExchange")); },
		  { ITEM_MODIFIED, 1 }, { ITEM_MODIFIED, 1 },
		  [](Project & p) { EXPECT_EQ("OutsideExchange", p.m_conditions.m_interfaces[0].m_bcReferences[0]); } },
		{ "rename climate condition", withScheduleAndFieldCond,
		  [](Project & p) { KorUndoModifyClimateCond::createUndoAction(0, named(p.m_conditions.m_climateConditions[0], "Winter")); },
		  { ITEM_MODIFIED, 0 }, { ITEM_MODIFIED, 0 },
		  [](Project & p) {
			  // Conditions refer to a climate condition by name, not by index. A rename that left
			  // these strings alone would leave both pointing to a name that no longer exists.
			  EXPECT_EQ("Winter", p.m_conditions.m_boundaryConditions[0].m_ccReferences[0]);
			  EXPECT_EQ("Winter", p.m_conditions.m_fieldConditions[0].m_ccReferences[0]);
		  } },
		{ "rename schedule", withScheduleAndFieldCond,
		  [](Project &) { KorUndoModifySchedule::createUndoAction(0, schedule("Weekends")); },
		  { ITEM_MODIFIED, 2 }, { ITEM_MODIFIED, 2 },
		  [](Project & p) {
			  EXPECT_EQ("Weekends", p.m_conditions.m_boundaryConditions[0].m_scheduleName);
			  EXPECT_EQ("Weekends", p.m_conditions.m_fieldConditions[0].m_scheduleName);
			  EXPECT_EQ("", p.m_conditions.m_boundaryConditions[1].m_scheduleName);
		  } },
		{ "rename output grid", nothing,
		  [](Project & p) { KorUndoModifyOutputGrid::createUndoAction(0, named(p.m_outputs.m_grids[0], "EveryHour")); },
		  { ITEM_MODIFIED, 3 }, { ITEM_MODIFIED, 3 },
		  [](Project & p) { EXPECT_EQ("EveryHour", p.m_outputs.m_outputFiles[0].m_gridName); } },
		{ "rename material", nothing,
		  [](Project & p) {
			  // Assignments refer to a material by its display name, so changing that name has to
			  // rewrite them too.
			  KORVINA::MaterialReference m = p.m_materials.m_materials[1];
			  m.m_displayName = "Brick";
			  KorUndoModifyMaterial::createUndoAction(1, m);
		  },
		  { KorProjectHandler::MaterialModified, 0 }, { KorProjectHandler::MaterialModified, 0 },
		  [](Project & p) {
			  // Each matching assignment adds one. The check asks for at least one and does not
			  // depend on how often the example uses the material.
			  int brick = 0;
			  for (const KORVINA::Assignment & a : p.m_assignments.m_assignments)
				  brick += (a.m_reference == "Brick");
			  EXPECT_GT(brick, 0);
		  } },
		{ "rename interface", nothing,
		  [](Project & p) { KorUndoModifyInterface::createUndoAction(1, named(p.m_conditions.m_interfaces[1], "Room")); },
		  { DEF_MODIFIED, 1 }, { DEF_MODIFIED, 1 }, nothing },
		{ "rename initial condition", nothing,
		  [](Project & p) { KorUndoModifyInitialCond::createUndoAction(0, named(p.m_conditions.m_initialConditions[0], "Start")); },
		  { DEF_MODIFIED, 2 }, { DEF_MODIFIED, 2 }, nothing },
		{ "rename field condition", withScheduleAndFieldCond,
		  [](Project &) { KorUndoModifyFieldCond::createUndoAction(0, fieldCond("Leak", "RoomTemperature")); },
		  { DEF_MODIFIED, 3 }, { DEF_MODIFIED, 3 }, nothing },
		{ "rename contact condition", withScheduleAndFieldCond,
		  [](Project & p) { KorUndoModifyContactCond::createUndoAction(0, named(p.m_conditions.m_contactConditions[0], "Seam")); },
		  { DEF_MODIFIED, 4 }, { DEF_MODIFIED, 4 }, nothing },
		{ "rename output", nothing,
		  [](Project & p) { KorUndoModifyOutput::createUndoAction(0, named(p.m_outputs.m_outputFiles[0], "Flux")); },
		  { DEF_MODIFIED, 5 }, { DEF_MODIFIED, 5 }, nothing },

		{ "assignments", nothing,
		  [](Project & p) {
			  // Dropping the last assignment is enough to make the XML differ. The example must
			  // have at least one, as pop_back() on an empty vector is undefined.
			  std::vector<KORVINA::Assignment> a = p.m_assignments.m_assignments;
			  a.pop_back();
			  KorUndoCommandBase::push(new KorUndoAssignments("assign", a));
		  },
		  { KorProjectHandler::AssignmentsModified, 0 }, { KorProjectHandler::AssignmentsModified, 0 }, nothing },
		{ "cell dimension", nothing,
		  [](Project & p) { KorUndoCommandBase::push(new KorUndoCellDimension("cell", 0.125, 0.5, 2, 0, p.m_assignments.m_assignments)); },
		  { KorProjectHandler::CellDimensionModified, CELL_2_0 }, { KorProjectHandler::CellDimensionModified, CELL_2_0 },
		  [](Project & p) { EXPECT_DOUBLE_EQ(0.125, p.m_disc.XSteps.m_data[2]); } },
		{ "grid", nothing,
		  [](Project & p) {
			  // Adds a column of 0.01 at the end. The command takes grid and assignments together,
			  // and the assignments are passed unchanged, so the difference lies in the grid
			  // alone.
			  KORVINA::Disc d = p.m_disc;
			  d.XSteps.m_data.push_back(0.01);
			  KorUndoCommandBase::push(new KorUndoModifyGrid("grid", d, p.m_assignments.m_assignments));
		  },
		  { KorProjectHandler::GridModified, 0 }, { KorProjectHandler::GridModified, 0 }, nothing },
		{ "init", nothing,
		  [](Project & p) {
			  KORVINA::Init init = p.m_init;
			  // The year must differ from the one in the example, otherwise the comparison of the
			  // XML before and after finds no change.
			  init.m_intpara[KORVINA::Init::IP_StartYear].value = 2021;
			  KorUndoInit::createUndoAction("init", init);
		  },
		  { KorProjectHandler::ProjectSettingsModified, 0 }, { KorProjectHandler::ProjectSettingsModified, 0 }, nothing },
		{ "location", nothing,
		  [](Project & p) {
			  // Path, flag, coordinates and time zone are handed back as they are, so only the
			  // albedo makes the difference.
			  const KORVINA::Init & i = p.m_init;
			  ZEK::Parameter albedo("Albedo", 0.3, "---");
			  KorUndoCommandBase::push(new KorUndoLocationParameter(i.m_climateDataFilePath, i.m_flags[KORVINA::Init::F_UseCustomLocation],
				  i.m_para[KORVINA::Init::P_Latitude], i.m_para[KORVINA::Init::P_Longitude], i.m_intpara[KORVINA::Init::IP_TimeZone], albedo));
		  },
		  { KorProjectHandler::ClimateLocationModified, 0 }, { KorProjectHandler::ClimateLocationModified, 0 }, nothing },
		{ "outputs", nothing,
		  [](Project & p) {
			  // One command covers the flag, the time unit, the humidity limit and the last
			  // number. The limit is passed unchanged.
			  ZEK::Flag binary;
			  binary.name = "BinaryFormat";
			  binary.state = true;
			  KorUndoCommandBase::push(new KorUndoOutputs("outputs", binary, ZEK::Unit("d"),
				  p.m_outputs.m_para[KORVINA::Outputs::P_MaximumHygricRH], 7));
		  },
		  { KorProjectHandler::OutputsModified, 0 }, { KorProjectHandler::OutputsModified, 0 }, nothing },
		{ "assessments", nothing,
		  [](Project &) {
			  // The source project is gone when this lambda returns, while undo and redo run
			  // later. The command therefore has to hold its own copy of what it needs.
			  Project source;
			  source.m_assessment.m_selectedTypes.insert(static_cast<KORVINA::Assessment::AssessmentType>(0));
			  KorUndoCommandBase::push(new KorUndoAssessmentSettings(source));
		  },
		  { KorProjectHandler::ProjectSettingsModified, 0 }, { KorProjectHandler::ProjectSettingsModified, 0 }, nothing },

		{ "remove boundary condition", nothing,
		  [](Project &) { KorUndoRemoveBoundaryCond::createUndoAction(1); },
		  { ITEM_REMOVED, 1 }, { ITEM_REMOVED, 1 },
		  [](Project & p) { EXPECT_TRUE(p.m_conditions.m_interfaces[1].m_bcReferences.empty()); } },
		{ "remove climate condition", withScheduleAndFieldCond,
		  [](Project &) { KorUndoRemoveClimateCond::createUndoAction(0); },
		  { ITEM_REMOVED, 0 }, { ITEM_REMOVED, 0 },
		  [](Project & p) {
			  // The removed name is blanked and its slot stays. A removed boundary condition, by
			  // contrast, has its entry erased from the interface's list, as the case above
			  // expects.
			  EXPECT_EQ("", p.m_conditions.m_boundaryConditions[0].m_ccReferences[0]);
			  EXPECT_EQ("", p.m_conditions.m_fieldConditions[0].m_ccReferences[0]);
		  } },
		{ "remove schedule", withScheduleAndFieldCond,
		  [](Project &) { KorUndoRemoveSchedule::createUndoAction(0); },
		  { ITEM_REMOVED, 2 }, { ITEM_REMOVED, 2 },
		  [](Project & p) { EXPECT_EQ("", p.m_conditions.m_fieldConditions[0].m_scheduleName); } },
		{ "remove output grid", nothing,
		  [](Project &) { KorUndoRemoveOutputGrid::createUndoAction(0); },
		  { ITEM_REMOVED, 3 }, { ITEM_REMOVED, 3 },
		  [](Project & p) { EXPECT_EQ("", p.m_outputs.m_outputFiles[0].m_gridName); } },
		{ "remove material", nothing,
		  [](Project &) { KorUndoRemoveMaterial::createUndoAction(0); },
		  { KorProjectHandler::MaterialRemoved, 0 }, { KorProjectHandler::MaterialRemoved, 0 },
		  [](Project & p) {
			  // Checks only that no assignment still names the removed material, whether the
			  // assignment was dropped or cleared.
			  for (const KORVINA::Assignment & a : p.m_assignments.m_assignments)
				  EXPECT_NE("Render [2001]", a.m_reference);
		  } },
		{ "remove interface", nothing,
		  [](Project &) { KorUndoRemoveInterface::createRemoveDefinitionAction(0); },
		  { DEF_REMOVED, 1 }, { DEF_ADDED, 1 },
		  [](Project & p) { EXPECT_EQ(1u, p.m_conditions.m_interfaces.size()); } },
		{ "remove initial condition", nothing,
		  [](Project &) { KorUndoRemoveDefinition::createRemoveDefinitionAction(2, 0); },
		  { DEF_REMOVED, 2 }, { DEF_ADDED, 2 }, nothing },
		{ "remove output", nothing,
		  [](Project &) { KorUndoRemoveDefinition::createRemoveDefinitionAction(5, 1); },
		  { DEF_REMOVED, 5 }, { DEF_ADDED, 5 }, nothing },

		{ "whole project", nothing,
		  [](Project & p) {
			  // Changes a full copy and hands it over as the new project. The initial conditions
			  // are cleared only to get a visible difference.
			  Project cleaned = p;
			  cleaned.m_conditions.m_initialConditions.clear();
			  KorUndoCommandBase::push(new KorUndoProject("Removed unused definitions", cleaned));
		  },
		  { KorProjectHandler::AllModified, 0 }, { KorProjectHandler::AllModified, 0 }, nothing },
		{ "description", nothing,
		  [](Project &) { KorUndoCommandBase::push(new KorUndoProjectDescription("  A new description\n")); },
		  { KorProjectHandler::ProjectSettingsModified, 0 }, { KorProjectHandler::ProjectSettingsModified, 0 },
		  [](Project & p) { EXPECT_EQ("A new description", p.m_comment); } },
		{ "information", nothing,
		  [](Project &) {
			  Project source;
			  source.m_projectName = " \tWall 2\r";
			  source.m_location = "\nTown\n ";
			  KorUndoCommandBase::push(new KorUndoProjectInformation(source));
		  },
		  { KorProjectHandler::ProjectSettingsModified, 0 }, { KorProjectHandler::ProjectSettingsModified, 0 },
		  [](Project & p) {
			  // The leading blank and tab and the trailing carriage return are dropped. For the
			  // location only the last blank goes, since trimming stops at a line feed, whereas
			  // the description case above loses its line feed too.
			  EXPECT_EQ("Wall 2", p.m_projectName);
			  EXPECT_EQ("\nTown\n", p.m_location);
			  // The source leaves the user name unset, and this empty value is taken over like the
			  // others.
			  EXPECT_EQ("", p.m_userName);
		  } },
		{ "solver settings", nothing,
		  [](Project & p) {
			  KORVINA::SolverSettings s = p.m_init.m_solverSettings;
			  // An unnamed parameter gets a name here, so the value is not set on a parameter
			  // without one. A name already present is kept.
			  s.m_para[0].set(s.m_para[0].name.empty() ? std::string("MaxTimeStep") : s.m_para[0].name, 7, ZEK::Unit("min"));
			  KorUndoCommandBase::push(new KorUndoSolverSettings("Solver parameter changed", s));
		  },
		  { KorProjectHandler::SolverSettingsModified, 0 }, { KorProjectHandler::SolverSettingsModified, 0 }, nothing },
	};
}

} // namespace


// Takes each command through push, undo, redo and a second round, comparing the reports and the
// whole project text. Comparing the text also catches side effects in parts of the project that
// checkDone does not look at.
TEST_F(KorUndoCommandTest, EveryCommandChangesReportsAndRestoresTheProject) {
	int questions = 0;
	// Removing an item that is in use asks first. Without a yes the command would not be pushed,
	// and the case would end at the missing report.
	Panelo::Dialogs::hooks().question = [&](QWidget *, const QString &, const QString &) { ++questions; return true; };

	for (const CommandCase & c : commandCases()) {
		SCOPED_TRACE(c.name);
		// every case starts from the example as loaded
		m_app.m_undoStack.clear();
		// The undo stack is cleared before this, because its commands belong to the project state
		// that is now replaced. The copy on disk is not saved to, so it still has the original
		// content.
		handler().reloadProject(nullptr);
		ASSERT_TRUE(handler().isValid());
		c.prepare(project());
		// Taken after prepare(), so undo has to lead back to the prepared project and not to the
		// file's content.
		const std::string before = projectXML();
		// The list still holds the reports of the previous case, and the counts below start from
		// zero.
		m_reports.clear();

		c.push(project());
		// Has to be an ASSERT, as the next line reads the first element.
		ASSERT_EQ(1u, m_reports.size()) << "push reports once, before it returns";
		EXPECT_EQ(c.redo, m_reports[0]);
		EXPECT_TRUE(handler().isModified());
		c.checkDone(project());
		const std::string after = projectXML();
		// Without a real change the comparison after undo would succeed for a command that does
		// nothing.
		EXPECT_NE(before, after);

		m_app.m_undoStack.undo();
		ASSERT_EQ(2u, m_reports.size());
		EXPECT_EQ(c.undo, m_reports[1]);
		EXPECT_EQ(before, projectXML());

		m_app.m_undoStack.redo();
		ASSERT_EQ(3u, m_reports.size());
		EXPECT_EQ(c.redo, m_reports[2]);
		EXPECT_EQ(after, projectXML());
		// A second round shows that a command keeps both states intact. One that spent its stored
		// data on the first undo or redo would fail here.
		m_app.m_undoStack.undo();
		m_app.m_undoStack.redo();
		m_app.m_undoStack.undo();
		EXPECT_EQ(before, projectXML());
		// Going back does not clear the modified flag, even though the project text is the same as
		// before.
		EXPECT_TRUE(handler().isModified());
	}
	// Makes sure that at least one removal went through the question hook.
	EXPECT_GT(questions, 0);
}


// Runs the same table with a receiver of modified() that throws. The change must be complete and
// undoable all the same, and the exception must end as an error message and not leave push, undo
// or redo.
TEST_F(KorUndoCommandTest, AViewThatThrowsOnTheChangeNeverBreaksTheCommand) {
	Panelo::Dialogs::hooks().question = [](QWidget *, const QString &, const QString &) { return true; };
	for (const CommandCase & c : commandCases()) {
		SCOPED_TRACE(c.name);
		m_app.m_undoStack.clear();
		handler().reloadProject(nullptr);
		ASSERT_TRUE(handler().isValid());
		c.prepare(project());
		const std::string before = projectXML();
		// a view that throws on the change, as the properties view did on a placeholder it
		// could not resolve
		const QMetaObject::Connection throwing = QObject::connect(&handler(), &KorProjectHandler::modified, [](int, void *) {
			throw ZEK::Exception("Unknown or undefined path placeholder '${Project Directory}'.", "[ThrowingView::onModified]");
		});
		// Created anew for each case, so an error from an earlier command cannot satisfy the count
		// below.
		KorvinaTest::MessageRecorder log;
		EXPECT_NO_THROW(c.push(project()));
		// the step exists and takes the change back
		EXPECT_EQ(m_app.m_undoStack.count(), 1);
		// A lower bound, as the number of messages per change is not what matters here.
		EXPECT_GE(log.count(ZEK::MessageType::Error, "Unknown or undefined path placeholder"), 1);
		EXPECT_NO_THROW(m_app.m_undoStack.undo());
		EXPECT_EQ(before, projectXML());
		EXPECT_NO_THROW(m_app.m_undoStack.redo());
		// Otherwise the receiver would stay connected during the next reload, and one more would
		// be added with each case.
		QObject::disconnect(throwing);
	}
}


// Fills every climate slot of a boundary condition and of a field condition with one name and
// renames it. The table cases look at slot 0 only, so a rename that missed later slots would pass
// there.
TEST_F(KorUndoCommandTest, ClimateRenameFollowsAllSlotsBothWays) {
	Project & p = project();
	KORVINA::ClimateCond a = p.m_conditions.m_climateConditions[0];
	a.m_name = "A";
	// Renamed directly and without a command, so the step pushed below is the only one on the
	// stack.
	p.m_conditions.m_climateConditions[0] = a;
	KORVINA::FieldCond fc = fieldCond("Source", "");
	for (std::string & ref : p.m_conditions.m_boundaryConditions[0].m_ccReferences)
		ref = "A";
	for (std::string & ref : fc.m_ccReferences)
		ref = "A";
	p.m_conditions.m_fieldConditions.push_back(fc);
	// Boundary condition 1 is not pointed to 'A' and must come through the rename as it was.
	const std::string unrelated = p.m_conditions.m_boundaryConditions[1].m_ccReferences[0];

	KorUndoModifyClimateCond::createUndoAction(0, named(a, "B"));
	// Reads through project() on each call, so it sees the state after the latest push, undo or
	// redo. All slots must read 'B', then 'A' after undo and 'B' again after redo.
	auto allAre = [&](const std::string & name) {
		for (const std::string & ref : project().m_conditions.m_boundaryConditions[0].m_ccReferences)
			if (ref != name) return false;
		for (const std::string & ref : project().m_conditions.m_fieldConditions[0].m_ccReferences)
			if (ref != name) return false;
		return true;
	};
	EXPECT_TRUE(allAre("B"));
	EXPECT_EQ(unrelated, project().m_conditions.m_boundaryConditions[1].m_ccReferences[0]);
	m_app.m_undoStack.undo();
	EXPECT_TRUE(allAre("A"));
	m_app.m_undoStack.redo();
	EXPECT_TRUE(allAre("B"));
}


// An interface of this type has climate conditions whose names are generated from the interface
// itself. Renaming it changes these names, and the boundary condition it uses has to follow in the
// same undo step.
TEST_F(KorUndoCommandTest, InterfaceRenameCarriesItsGeneratedClimateNames) {
	Project & p = project();
	KORVINA::Interface room = p.m_conditions.m_interfaces[1];
	room.m_type = KORVINA::Interface::IT_EngineeringIndoor;
	room.m_climateTypeIndoor = KORVINA::Interface::CTI_IndoorDIN4108_2014;
	// Written back before the command is built, so that the command finds the interface with the
	// indoor type as its old state.
	p.m_conditions.m_interfaces[1] = room;
	// The key is the slot in m_ccReferences, the value the name generated for it.
	const std::map<int, std::string> oldNames =
		KORVINA::ClimateModelDataBase::generatedClimateCondNames(KORVINA::InterfaceModelKey(room), room);
	// With an empty map the loops below would check nothing and still pass.
	ASSERT_FALSE(oldNames.empty());
	// Boundary condition 1 is the one interface 1 refers to, which is why the rename has to reach
	// it.
	KORVINA::BoundaryCond & bc = p.m_conditions.m_boundaryConditions[1];
	for (const auto & n : oldNames)
		bc.m_ccReferences[n.first] = n.second;
	// Read after the generated names are filled in, so the later comparison shows that the rename
	// leaves this slot alone.
	const std::string emptySlot = bc.m_ccReferences[5];

	KORVINA::Interface renamed = named(room, "Living room");
	// The expected names come from the same generator, so the test does not depend on how they are
	// put together.
	const std::map<int, std::string> newNames =
		KORVINA::ClimateModelDataBase::generatedClimateCondNames(KORVINA::InterfaceModelKey(renamed), renamed);
	KorUndoModifyInterface::createUndoAction(1, renamed);
	for (const auto & n : newNames)
		EXPECT_EQ(n.second, project().m_conditions.m_boundaryConditions[1].m_ccReferences[n.first]);
	EXPECT_EQ(emptySlot, project().m_conditions.m_boundaryConditions[1].m_ccReferences[5]);

	m_app.m_undoStack.undo();
	for (const auto & n : oldNames)
		EXPECT_EQ(n.second, project().m_conditions.m_boundaryConditions[1].m_ccReferences[n.first]);
	// Undo has to restore the interface's own name together with the references.
	EXPECT_EQ("Inside", project().m_conditions.m_interfaces[1].m_name);
}


// Answering no must leave the project text, the undo stack and the reports as they were.
TEST_F(KorUndoCommandTest, RemovingAUsedItemAsksAndNoChangesNothing) {
	const std::string before = projectXML();
	QStringList asked;
	Panelo::Dialogs::hooks().question = [&](QWidget * parent, const QString & title, const QString & text) {
		// The builders are called without a window, so the dialog gets no parent.
		EXPECT_EQ(nullptr, parent);
		// Title and text are joined with a bar, so one comparison covers both.
		asked << title + "|" + text;
		return false;
	};
	KorUndoRemoveClimateCond::createUndoAction(0);
	// The text names the user of the climate condition, here the boundary condition OutsideHeat.
	EXPECT_EQ(QStringList() << "Removing used definition|The definition is still being used by the following "
		"conditions: OutsideHeat. Should it be deleted anyway?", asked);
	EXPECT_EQ(0, m_app.m_undoStack.count());
	EXPECT_TRUE(m_reports.empty());
	EXPECT_EQ(before, projectXML());

	// nobody uses the removed condition: no question
	KorUndoRemoveBoundaryCond::createUndoAction(0);
	// The list is not emptied in between, so two entries mean that this second call asked once as
	// well. It was also answered with no and pushed nothing.
	EXPECT_EQ(2, asked.size()) << "interface 'Outside' lists the boundary condition";
	EXPECT_EQ(0, m_app.m_undoStack.count());
}


// The builders must check the index before they read the item, ask or push. The error has to state
// the index and the function that refused it.
TEST_F(KorUndoCommandTest, RemoveBuildersRefuseAnIndexOutOfRange) {
	struct Case {
		std::function<void()>	build;
		// Message and origin of the exception, joined with a bar as thrownMessage() returns them.
		const char *			expected;
	};
	// Most indices lie just past the end of their list: 2 for two interfaces, 3 for three
	// materials, 0 for schedules and contact conditions, which the example lacks. The cast of -1
	// gives 4294967295, the largest 32-bit value, and shows that a 'nothing selected' index is
	// refused too.
	const Case cases[] = {
		{ []() { KorUndoRemoveClimateCond::createUndoAction(static_cast<unsigned int>(-1)); },
		  "Condition index 4294967295 out of range.|[KorUndoRemoveClimateCond::createUndoAction]" },
		{ []() { KorUndoRemoveBoundaryCond::createUndoAction(2); },
		  "Condition index 2 out of range.|[KorUndoRemoveBoundaryCond::createUndoAction]" },
		{ []() { KorUndoRemoveSchedule::createUndoAction(0); },
		  "Definition index 0 out of range.|[KorUndoRemoveSchedule::createUndoAction]" },
		{ []() { KorUndoRemoveOutputGrid::createUndoAction(2); },
		  "Definition index 2 out of range.|[KorUndoRemoveOutputGrid::createUndoAction]" },
		{ []() { KorUndoRemoveMaterial::createUndoAction(3); },
		  "Material index 3 out of range.|[KorUndoRemoveMaterial::createUndoAction]" },
		{ []() { KorUndoRemoveInterface::createRemoveDefinitionAction(2); },
		  "Interface index 2 out of range.|[KorUndoRemoveInterface::createRemoveDefinitionAction]" },
		{ []() { KorUndoRemoveDefinition::createRemoveDefinitionAction(4, 0); },
		  "Contact condition index 0 out of range.|[KorUndoRemoveDefinition::createRemoveDefinitionAction]" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(c.expected, KorvinaTest::thrownMessage(c.build));
	EXPECT_EQ(0, m_app.m_undoStack.count());
	EXPECT_TRUE(m_reports.empty());
}


// An interface may list the same boundary condition more than once. Removing the condition takes
// out one entry, and the others keep their order.
TEST_F(KorUndoCommandTest, BoundaryConditionNamedTwiceLosesOnlyTheFirstEntry) {
	Project & p = project();
	p.m_conditions.m_interfaces[1].m_bcReferences = { "InsideHeat", "Other", "InsideHeat" };
	QStringList asked;
	Panelo::Dialogs::hooks().question = [&](QWidget *, const QString &, const QString & text) {
		asked << text;
		return true;
	};
	KorUndoRemoveBoundaryCond::createUndoAction(1);
	// One question is asked, and it names the interface once although two of its entries match.
	EXPECT_EQ(QStringList() << "The definition is still being used by the following conditions: Inside. "
		"Should it be deleted anyway?", asked);
	// The outer parentheses keep the commas in the braces from splitting the macro's arguments. Of
	// InsideHeat, Other, InsideHeat the first entry is gone.
	EXPECT_EQ((std::vector<std::string>{ "Other", "InsideHeat" }), project().m_conditions.m_interfaces[1].m_bcReferences);
	EXPECT_EQ("Removed boundary condition 'InsideHeat'", m_app.m_undoStack.text(0));
}


// Pushes four commands of different kinds and compares the texts that the undo stack holds for
// them.
TEST_F(KorUndoCommandTest, CommandTextsNameTheirItems) {
	KORVINA::MaterialReference m = project().m_materials.m_materials[0];
	// The two escaped bytes are one letter in UTF-8, so the test does not depend on the encoding
	// of the source file. The command has to decode the name as UTF-8 to give the expected text.
	m.m_displayName = "Kalkputz \xc3\xa4";
	KorUndoAddMaterial::createUndoAction(m);
	m.m_displayName = "Lehm";
	// Index 3 is the material added just before, since the example brings three. The text uses the
	// new name, not the old one.
	KorUndoModifyMaterial::createUndoAction(3, m);
	KorUndoRemoveDefinition::createRemoveDefinitionAction(2, 0);
	// Set before the interface is removed, so that a question about its use does not hold the
	// command back.
	Panelo::Dialogs::hooks().question = [](QWidget *, const QString &, const QString &) { return true; };
	KorUndoRemoveInterface::createRemoveDefinitionAction(1);
	// Positions 0 to 3 follow the order of the calls, so this also shows that each call made one
	// step and none were merged.
	EXPECT_EQ(QString::fromUtf8("Adding material 'Kalkputz \xc3\xa4'"), m_app.m_undoStack.text(0));
	EXPECT_EQ("Modify material reference 'Lehm'", m_app.m_undoStack.text(1));
	EXPECT_EQ("Removed definition 'RoomStart' of type 'Initial Condition'", m_app.m_undoStack.text(2));
	EXPECT_EQ("Removed definition 'Inside' of type 'Surface/Boundary'", m_app.m_undoStack.text(3));
}
