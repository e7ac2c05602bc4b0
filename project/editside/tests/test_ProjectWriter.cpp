// Project file writer: document frame, project information, placeholders, failures and the
// read -> write -> read -> write round trip of a project holding every section.

#include <KORVINA/Project.h>

#include <iterator>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/Unit.h>

#include <KORVINA/ProjectFileWriter.h>

#include "EditSideTestSupport.h"
#include "ProjectComparison.h"
#include "WriterTestSupport.h"

using namespace KORVINA;
using writertest::assignment;
using writertest::materialRef;

namespace {

/*! Restores TinyXML's white-space mode; the programs switch condensing off at start-up. */
class KeepWhiteSpace {
public:
	// The initializer reads the mode before the body changes it. The mode is shared by all TinyXML
	// documents, and with condensing on, a line break inside element text would be read back as a
	// blank.
	KeepWhiteSpace() : m_old(TiXmlBase::IsWhiteSpaceCondensed()) { TiXmlBase::SetCondenseWhiteSpace(false); }
	~KeepWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(m_old); }
private:
	bool m_old;
};

/*! A project with every section, every kind of condition and several kinds of interface. */
Project richProject() {
	// Conditions, materials, outputs and assignments refer to one another by name, so a renamed
	// item has to be changed wherever it is used. The result must also pass GUISanityChecks and
	// come back unchanged from a save, which several tests rely on.
	Project p;
	p.m_created = "Mon Dec 14 09:00:00 2026";
	p.m_lastEdited = "Tue Dec 15 10:00:00 2026";
	p.m_comment = "Wall with\ninterior insulation";
	p.m_projectName = "Wall";
	p.m_constructionID = "W-1";
	p.m_userName = "someone";
	p.m_company = "ACME";
	p.m_description = "test";
	p.m_location = "Dresden";
	// Needed for the variant description below to be saved, as the writer leaves it out without a
	// base project.
	p.m_variantBaseProject = "base.k6p";
	p.m_variantDescription = "thicker insulation";
	// Both placeholders are used by files further down. An unused one would not be written, and
	// the project read back would lack it.
	p.m_placeholders["Material Database"] = ZEK::Path("/opt/korvina/materials");
	p.m_placeholders["Climate Database"] = ZEK::Path("/opt/korvina/climate");

	Init & init = p.m_init;
	init.m_balanceEquationModule = "BEHeatMoisture";
	init.m_interval.setStartAndDuration(1, 730, ZEK::Unit("d"));
	init.m_para[Init::P_Latitude].set("Latitude", 51.05, ZEK::Unit("Deg"));
	init.m_intpara[Init::IP_TimeZone].set("TimeZone", 1);
	init.m_flags[Init::F_UseIce].set("UseIce", true);
	init.m_defaultInitialCondition[Init::DIC_DefaultTemperature].set("DefaultTemperature", 15, ZEK::Unit("C"));
	init.m_climateDataFilePath = ZEK::Path("${Climate Database}/Dresden.c6b");
	init.m_solverSettings.m_integrator = SolverSettings::I_CVODE;
	init.m_solverSettings.m_lesSolver = SolverSettings::LES_GMRES;	// preconditioner left at "Auto"
	init.m_modelSettingsSalt.m_saltSpeciesIDs = "NaCl";
	init.m_modelSettingsVOC.m_vocID = "Toluene";

	// The material assignments near the end use the names "Brick" and "Insulation".
	p.m_materials.m_materials.push_back(materialRef("Brick", "${Material Database}/brick.m6"));
	p.m_materials.m_materials.push_back(materialRef("Insulation", "${Project Directory}/ins.m6"));
	p.m_materials.m_materials.back().m_color = ZEK::Color(200, 220, 0, 255);
	p.m_materials.m_materials.back().m_hatchCode = 5;

	// Five columns and two rows, so element indices run from 0 to 4 in x and from 0 to 1 in y. The
	// assignments below have to stay within these ranges.
	p.m_disc.XSteps.m_data = {0.01, 0.1, 0.24, 0.1, 0.01};
	p.m_disc.YSteps.m_data = {0.5, 0.5};

	Conditions & c = p.m_conditions;
	Interface outside;
	outside.m_name = "Outside";
	outside.m_type = Interface::IT_Detailed;
	outside.m_para[Interface::IP_Orientation].set("Orientation", 180, ZEK::Unit("Deg"));
	// A detailed interface lists its conditions itself; both are defined further down.
	outside.m_bcReferences = { "HeatOut", "VapOut" };
	Interface inside;
	inside.m_name = "Inside";
	inside.m_type = Interface::IT_EngineeringIndoor;
	inside.m_climateTypeIndoor = Interface::CTI_IndoorDIN4108_2014;
	inside.m_fmuInterfaceType = Interface::FMU_Hygrothermal;
	inside.m_otherSideType = Interface::OST_SideIndoor;
	Interface ground;
	ground.m_name = "Ground";
	ground.m_type = Interface::IT_GroundContact;
	ground.m_climateTypeGround = Interface::CTG_GroundDIN4108_3_Critical;
	ground.m_flag[Interface::IF_UseGroundLiquidTransport].set("UseGroundLiquidTransport", true);
	// what the reader derives for interfaces is held as well: the other side from the type and
	// the names of the conditions an engineering interface generates
	outside.m_otherSideType = Interface::OST_SideOther;
	// Each derived name is the interface name, a colon and the generated condition. Without these
	// entries the first comparison after reading would report a difference.
	inside.m_bcReferences = { "Inside:IndoorHeatConduction", "Inside:IndoorVaporDiffusion" };
	ground.m_otherSideType = Interface::OST_SideGround;
	ground.m_bcReferences = { "Ground:GroundHeatConduction", "Ground:GroundVaporDiffusion", "Ground:GroundWaterContact" };
	// The list takes copies, so everything about the three interfaces has to be set before this
	// line. "Outside" at index 0 is the one that a later test makes invalid.
	c.m_interfaces = { outside, inside, ground };

	Schedule s;
	s.m_name = "Heating";
	Interval si;
	si.setStartAndDuration(0, 120, ZEK::Unit("d"));
	s.m_intervals.push_back(si);
	c.m_schedules.push_back(s);

	ClimateCond t;
	t.m_name = "T out";
	t.m_type = ClimateCond::CT_Temperature;
	t.m_kind = ClimateCond::CK_Sinus;
	// A sinus condition takes its course from parameters: mean, amplitude and period. The
	// tabulated one below takes it from a file instead.
	t.m_para[ClimateCond::CP_MeanValue].set("MeanValue", 8, ZEK::Unit("C"));
	t.m_para[ClimateCond::CP_Amplitude1].set("Amplitude1", 10, ZEK::Unit("K"));
	t.m_para[ClimateCond::CP_OscPeriod1].set("OscPeriod1", 365, ZEK::Unit("d"));
	c.m_climateConditions.push_back(t);
	ClimateCond rh;
	rh.m_name = "RH out";
	rh.m_type = ClimateCond::CT_RelativeHumidity;
	rh.m_kind = ClimateCond::CK_TabulatedData;
	rh.m_filename = ZEK::Path("${Climate Database}/rh.ccd");
	rh.m_flag[ClimateCond::CF_UseInterpolation].set("UseInterpolation", false);
	c.m_climateConditions.push_back(rh);

	BoundaryCond heat;
	heat.m_name = "HeatOut";
	heat.m_type = BoundaryCond::BT_HeatConduction;
	heat.m_kind = BoundaryCond::BK_Exchange;
	heat.m_para[BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 25, ZEK::Unit("W/m2K"));
	// References are indexed by the type of climate condition and hold its name. Vapor diffusion
	// below needs two, temperature and relative humidity.
	heat.m_ccReferences[ClimateCond::CT_Temperature] = "T out";
	c.m_boundaryConditions.push_back(heat);
	BoundaryCond vap;
	vap.m_name = "VapOut";
	vap.m_type = BoundaryCond::BT_VaporDiffusion;
	vap.m_kind = BoundaryCond::BK_Exchange;
	vap.m_para[BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 3e-7, ZEK::Unit("s/m"));
	vap.m_ccReferences[ClimateCond::CT_Temperature] = "T out";
	vap.m_ccReferences[ClimateCond::CT_RelativeHumidity] = "RH out";
	// Schedule and contact condition are linked by name as well; "Foil" is added only later, which
	// does no harm as nothing is looked up here.
	vap.m_scheduleName = "Heating";
	vap.m_contactConditionName = "Foil";
	c.m_boundaryConditions.push_back(vap);

	InitialCond ic;
	ic.m_name = "Dry";
	ic.m_type = InitialCond::IT_RelativeHumidity;
	ic.m_value.set("Value", 50, ZEK::Unit("%"));
	c.m_initialConditions.push_back(ic);

	FieldCond fc;
	fc.m_name = "Heater";
	fc.m_type = FieldCond::FT_EnergySource;
	fc.m_scheduleName = "Heating";
	// The reference holds a constant with its unit in place of a name; no climate condition is
	// called "100 W/m3".
	fc.m_ccReferences[ClimateCond::CT_EnergySource] = "100 W/m3";
	c.m_fieldConditions.push_back(fc);

	ContactCond ct;
	ct.m_name = "Foil";
	ct.m_type = ContactCond::CT_Foil;
	ct.m_para[ContactCond::CP_VaporDiffusionSD].set("VaporDiffusionSD", 100, ZEK::Unit("m"));
	ct.m_foilName = "PE";
	c.m_contactConditions.push_back(ct);

	OutputGrid hourly;
	hourly.m_name = "hourly";
	Interval oi;
	oi.setStartAndDuration(0, 730, ZEK::Unit("d"));
	oi.m_para[Interval::IP_STEPSIZE].set("StepSize", 1, ZEK::Unit("h"));
	// Also a copy, so the step size had to be set first.
	hourly.m_intervals.push_back(oi);
	p.m_outputs.m_grids.push_back(hourly);
	OutputFile of;
	of.m_name = "Temperature profile";
	of.m_quantity = "Temperature";
	of.m_unit = "C";
	of.m_timeType = OutputFile::OTT_MEAN;
	of.m_spaceType = OutputFile::OST_SINGLE;
	// Has to match the name of the grid added just above.
	of.m_gridName = "hourly";
	p.m_outputs.m_outputFiles.push_back(of);
	p.m_outputs.m_binaryFormat.set("BinaryFormat", true);

	Assignments & a = p.m_assignments;
	// The four numbers are the first column and row, then the last column and row, both ends
	// included. Brick fills columns 0 to 2 and Insulation 3 to 4, so together they cover the grid
	// without overlap.
	a.m_assignments.push_back(assignment(Assignment::AT_Material, Assignment::AL_Element, "Brick", 0, 0, 2, 1));
	a.m_assignments.push_back(assignment(Assignment::AT_Material, Assignment::AL_Element, "Insulation", 3, 0, 4, 1));
	// back() is the Insulation assignment only as long as this line directly follows its
	// insertion.
	a.m_assignments.back().m_anisotropyInitType = Assignment::VUW;
	a.m_assignments.push_back(assignment(Assignment::AT_Interface, Assignment::AL_Left, "Outside", 0, 0, 0, 1));
	a.m_assignments.push_back(assignment(Assignment::AT_Interface, Assignment::AL_Right, "Inside", 4, 0, 4, 1));
	// The bottom edge needs row 0 alone, over all five columns, whereas the left and right edges
	// need one column over both rows.
	a.m_assignments.push_back(assignment(Assignment::AT_Interface, Assignment::AL_Bottom, "Ground", 0, 0, 4, 0));
	a.m_assignments.push_back(assignment(Assignment::AT_InitialCondition, Assignment::AL_Element, "Dry", 0, 0, 4, 1));
	a.m_assignments.push_back(assignment(Assignment::AT_FieldCondition, Assignment::AL_Element, "Heater", 3, 0, 3, 1));
	// The right side of column 2 is the joint between Brick and Insulation.
	a.m_assignments.push_back(assignment(Assignment::AT_ContactCondition, Assignment::AL_Right, "Foil", 2, 0, 2, 1));
	a.m_assignments.push_back(assignment(Assignment::AT_Output, Assignment::AL_Element, "Temperature profile", 0, 0, 4, 1));
	// A coordinate assignment is located by m_x and m_y, so its index range stays 0. It uses the
	// same output file as the range above, which may therefore be assigned more than once.
	Assignment point = assignment(Assignment::AT_Output, Assignment::AL_Coordinate, "Temperature profile", 0, 0, 0, 0);
	point.m_x = 0.2;
	point.m_y = 0.5;
	a.m_assignments.push_back(point);

	p.m_assessment.m_selectedTypes = { Assessment::AT_MoldGrowth, Assessment::AT_MoistureAccumulation };
	return p;
}

} // namespace


// Default values are not written in the short form, so a new project gives the same text as a bare
// document frame.
TEST(ProjectWriter, NewProjectWritesOnlyTheRoot) {
	KorvinaTest::ScratchDir dir;
	const std::string file = dir.path("new.k6p");
	Project().writeXML(file, false);
	EXPECT_EQ(edittest::readFile(file),
		std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KorvinaProject xmlns=\"") +
		ProjectFileWriter::NAMESPACE_URI + "\" fileVersion=\"6.1\" />\n");
}

// One changed value brings in its own section and nothing else; the solver parameters and project
// information, still at their defaults, must stay absent.
TEST(ProjectWriter, OnlyDefaultTemperatureChanged) {
	KorvinaTest::ScratchDir dir;
	Project p;
	p.m_init.m_defaultInitialCondition[Init::DIC_DefaultTemperature].set("DefaultTemperature", 15, ZEK::Unit("C"));
	const std::string file = dir.path("t.k6p");
	p.writeXML(file, false);
	const std::string text = edittest::readFile(file);
	// The line break right after the tag shows that the element was opened without attributes and
	// has children.
	EXPECT_NE(text.find("<SimulationParameter>\n"), std::string::npos);
	EXPECT_NE(text.find("<DefaultInitialCondition name=\"DefaultTemperature\" unit=\"C\">15</DefaultInitialCondition>"),
		std::string::npos);
	EXPECT_EQ(text.find("SolverParameter"), std::string::npos);
	EXPECT_EQ(text.find("ProjectInfo"), std::string::npos);
}

// Each case sets a single text through a pointer to member. That is enough to write all seven
// elements, including those still empty; a variant base project adds two more, which makes nine.
TEST(ProjectWriter, ProjectInfoWhenAnyTextIsSet) {
	struct Case { std::string Project::* member; bool variant; };
	const Case cases[] = {
		{ &Project::m_projectName, false }, { &Project::m_location, false }, { &Project::m_comment, false },
		{ &Project::m_created, false }, { &Project::m_variantBaseProject, true },
	};
	for (const Case & c : cases) {
		Project p;
		p.*(c.member) = "x";
		TiXmlDocument doc;
		TiXmlElement * root = ProjectFileWriter::createDocument(doc);
		p.writeProjectInfoXML(root);
		const TiXmlElement * info = root->FirstChildElement("ProjectInfo");
		ASSERT_NE(info, nullptr);
		int children = 0;
		for (const TiXmlElement * e = info->FirstChildElement(); e; e = e->NextSiblingElement())
			++children;
		EXPECT_EQ(children, c.variant ? 9 : 7);
		// The project information must be followed by a comment.
		EXPECT_EQ(info->NextSibling()->Type(), TiXmlNode::TINYXML_COMMENT);
	}
	Project none;
	none.m_variantDescription = "only a description";
	TiXmlDocument doc;
	TiXmlElement * root = ProjectFileWriter::createDocument(doc);
	none.writeProjectInfoXML(root);
	// A variant description alone is not written, since the two variant elements depend on the
	// base project.
	EXPECT_EQ(root->FirstChildElement("ProjectInfo")->FirstChildElement("VariantDescription"), nullptr);
}

// Follows the placeholders through a complete save: names are collected from the material files,
// matched with the defined ones, and only the overlap is written.
TEST(ProjectWriter, UndefinedPlaceholderWarns) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder messages;
	Project p;
	p.m_materials.m_materials.push_back(materialRef("A", "${Material Database}/a.m6"));
	p.m_materials.m_materials.push_back(materialRef("B", "${User Material Database}/b.m6"));
	p.m_placeholders["Material Database"] = ZEK::Path("/db");
	p.m_placeholders["Not used"] = ZEK::Path("/nowhere");
	const std::string file = dir.path("p.k6p");
	p.writeXML(file, false);
	const std::string text = edittest::readFile(file);
	EXPECT_NE(text.find("<Placeholder name=\"Material Database\">/db</Placeholder>"), std::string::npos);
	EXPECT_EQ(text.find("Not used"), std::string::npos);
	// The closing quote and bracket limit the search to a Placeholder element. The name by itself
	// does occur in the file, within the reference to b.m6.
	EXPECT_EQ(text.find("User Material Database\">"), std::string::npos);
	int warnings = 0;
	for (const auto & m : messages.m_entries) {
		// Messages of other types are allowed and skipped; only the number of warnings is fixed.
		if (m.type != ZEK::MessageType::Warning)
			continue;
		++warnings;
		EXPECT_EQ(m.msg, "Placeholder 'User Material Database' is being used in one or more referenced files, "
			"but not defined within the placeholder section");
	}
	EXPECT_EQ(warnings, 1);
}

TEST(ProjectWriter, FailuresLeaveTheOldFile) {
	KorvinaTest::ScratchDir dir;
	const std::string file = dir.write("p.k6p", "old content");
	Project p = richProject();
	p.m_conditions.m_interfaces[0].m_type = Interface::NUM_IT;	// no keyword: the document cannot be built
	// The exception comes while the document is being built, before the target file is touched.
	EXPECT_THROW(p.writeXML(file, false), ZEK::Exception);
	EXPECT_EQ(edittest::readFile(file), "old content");
	EXPECT_THROW(richProject().writeXML(dir.path("missing/dir/p.k6p"), false), ZEK::Exception);
}

TEST(ProjectWriter, SanityCheckWrapsAssignmentErrors) {
	Project p = richProject();
	// Column 9 lies outside the grid, whose last column has index 4.
	p.m_assignments.m_assignments.push_back(
		assignment(Assignment::AT_Material, Assignment::AL_Element, "Brick", 0, 0, 9, 1));	// beyond the grid
	try {
		p.GUISanityChecks();
		ADD_FAILURE() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Project has invalid/missing parameters.");
		EXPECT_EQ(ex.messageStack().back().m_location, "[Project::GUISanityChecks]");
		// The entry before the last is read next, so the stack must hold at least two.
		ASSERT_GE(ex.messageStack().size(), 2u);
		// The last entry belongs to the outermost caller, and the one before it tells which part
		// of the project was at fault.
		EXPECT_EQ(std::prev(ex.messageStack().end(), 2)->m_message, "Assignments have invalid parameters.");
	}
	// The unchanged project passes, so the error above stems from the added assignment alone.
	EXPECT_NO_THROW(richProject().GUISanityChecks());
}

// Three files in a row: original to first, first read and written to second, second read and
// written to third. Comparing projects shows whether a value got lost, and comparing the last two
// files shows whether the written text has settled.
TEST(ProjectWriter, RichProjectRoundTrip) {
	// Has to live through every read below, as the project comment contains a line break.
	KeepWhiteSpace keep;
	KorvinaTest::ScratchDir dir;
	for (bool complete : {false, true}) {
		SCOPED_TRACE(complete ? "complete form" : "short form");
		const std::string first = dir.path("first.k6p");
		const std::string second = dir.path("second.k6p");
		const std::string third = dir.path("third.k6p");
		const Project original = richProject();
		original.writeXML(first, complete);
		Project read1;
		read1.readXML(ZEK::Path(first));
		read1.writeXML(second, complete);
		Project read2;
		read2.readXML(ZEK::Path(second));
		read2.writeXML(third, complete);
		// A save never changes what the project holds: the first read gives the project back,
		// and the second read gives the first, field by field. Only the complete form names the Init flags that were
		// not set, as "false".
		edittest::ProjectComparison(complete).compare(original, read1);
		// Runs without the allowance for the complete form: by now both projects come from files,
		// so they must agree in the Init flags too.
		edittest::ProjectComparison().compare(read1, read2);
		EXPECT_EQ(edittest::readFile(third), edittest::readFile(second));
	}
}


// The file read first was not produced by the writer, so its text is not compared. Only what the
// writer makes of it must be stable from the second file on.
TEST(ProjectWriter, HandWrittenProjectRoundTrip) {
	KeepWhiteSpace keep;
	KorvinaTest::ScratchDir dir;
	Project read1;
	read1.readXML(ZEK::Path(std::string(KORVINA_TEST_DATA_DIR) + "/Wall1D.k6p"));
	const std::string second = dir.path("second.k6p");
	const std::string third = dir.path("third.k6p");
	read1.writeXML(second, false);
	Project read2;
	read2.readXML(ZEK::Path(second));
	read2.writeXML(third, false);
	EXPECT_EQ(edittest::readFile(third), edittest::readFile(second));
	// Equal files alone would not reveal a value that the first save dropped, because both would
	// lack it. These checks therefore look at the content itself, mostly against the project read
	// first.
	EXPECT_EQ(read2.m_projectName, "Wall1D");
	EXPECT_EQ(read2.m_materials.m_materials.size(), read1.m_materials.m_materials.size());
	// The writer keeps only placeholders that are used, so this one must be both defined and
	// referenced in the data file.
	EXPECT_EQ(read2.m_placeholders.count("Material Database"), 1u);
	EXPECT_FALSE(read2.m_init != read1.m_init);
	EXPECT_TRUE(read2.m_outputs == read1.m_outputs);
}
