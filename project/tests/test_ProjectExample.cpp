/*
 * Runs Project on complete project files: the Wall1D fixture of the tests and the examples bundled
 * with the program. The first three tests read the fixture, clean and check it, and turn one of
 * its engineering interfaces into a detailed one. Their names and counts are written out here, so
 * a change to the fixture has to be followed in this code. The last two make sure that the
 * projects find their material files and that names are read as written. All paths start from
 * KORVINA_TEST_DATA_DIR, with the examples reached relative to it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/Project.h>

#include <tinyxml.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KorvinaTest::MessageRecorder;

namespace {

template <typename T>
std::vector<std::string> names(const std::vector<T> & list) {
	std::vector<std::string> n;
	for (const T & d : list)
		n.push_back(d.m_name);
	return n;
}

ZEK::Path exampleFile() {
	return ZEK::Path(std::string(KORVINA_TEST_DATA_DIR) + "/Wall1D.k6p");
}

} // namespace


TEST(ProjectExample, ReadsWithAllSections) {
	MessageRecorder rec;
	Project p;
	// Set before reading, as a program does. Together with "Material Database" from the file it
	// makes up the two placeholders counted below.
	p.m_placeholders["Project Directory"] = ZEK::Path(KORVINA_TEST_DATA_DIR);
	p.readXML(exampleFile());
	for (const auto & e : rec.m_entries)
		EXPECT_NE(e.type, ZEK::MessageType::Warning) << e.msg;

	EXPECT_EQ(p.m_fileVersionMajor, 6u);
	EXPECT_EQ(p.m_fileVersionMinor, 1u);
	EXPECT_EQ(p.m_projectName, "Wall1D");
	EXPECT_EQ(p.m_placeholders.size(), 2u);
	// A placeholder inside another one's value is kept as text while reading and is not replaced.
	EXPECT_EQ(p.m_placeholders["Material Database"].str(), "${Project Directory}/materials");
	EXPECT_EQ(p.m_init.m_balanceEquationModule, "BEHeatMoisture");
	EXPECT_EQ(p.m_materials.m_materials.size(), 3u);
	EXPECT_EQ(p.m_disc.XSteps.m_data.size(), 14u);
	EXPECT_EQ(names(p.m_conditions.m_interfaces), (std::vector<std::string>{"Facade", "Inside", "Room", "OutsideDetailed"}));
	EXPECT_EQ(p.m_outputs.m_grids.size(), 3u);
	EXPECT_EQ(p.m_outputs.m_outputFiles.size(), 4u);
	EXPECT_EQ(p.m_assignments.m_assignments.size(), 9u);
	EXPECT_EQ(p.m_assessment.m_selectedTypes.size(), 2u);

	// engineering interfaces hold the names of their generated conditions, detailed ones what they were read with
	const auto & ifaces = p.m_conditions.m_interfaces;
	// The indices follow the order of the names compared above, from 0 for "Facade" to 3 for
	// "OutsideDetailed". A generated name is the interface name, a colon and the name of the
	// condition.
	EXPECT_EQ(ifaces[0].m_bcReferences, (std::vector<std::string>{"Facade:OutdoorHeatConduction", "Facade:OutdoorVaporDiffusion"}));
	EXPECT_EQ(ifaces[0].m_otherSideType, Interface::OST_SideOutdoor);
	EXPECT_EQ(ifaces[1].m_bcReferences, (std::vector<std::string>{"InsideVapour", "InsideHeat"}));
	EXPECT_EQ(ifaces[1].m_otherSideType, Interface::OST_SideOther);
	EXPECT_EQ(ifaces[2].m_bcReferences, (std::vector<std::string>{"Room:IndoorHeatConduction", "Room:IndoorVaporDiffusion"}));
	for (const Interface & i : ifaces)
		EXPECT_NE(i.interfaceModel(), nullptr);
}


TEST(ProjectExample, CleansAndChecks) {
	Project p;
	p.readXML(exampleFile());
	MessageRecorder rec;
	p.clean();
	std::vector<std::string> mats;
	for (const auto & m : p.m_materials.m_materials)
		mats.push_back(m.m_displayName);
	EXPECT_EQ(mats, (std::vector<std::string>{"Render [2001]", "Masonry [2002]"}));
	EXPECT_EQ(names(p.m_conditions.m_interfaces), (std::vector<std::string>{"Facade", "Inside"}));
	EXPECT_EQ(names(p.m_conditions.m_initialConditions), (std::vector<std::string>{"WarmStart", "MoistStart"}));
	// The generated names of "Facade" have no definitions and add nothing, so just the two
	// conditions of "Inside" remain. They are now sorted by name, although the interface lists the
	// vapour condition first.
	EXPECT_EQ(names(p.m_conditions.m_boundaryConditions), (std::vector<std::string>{"InsideHeat", "InsideVapour"}));
	EXPECT_EQ(names(p.m_conditions.m_climateConditions), (std::vector<std::string>{"RoomTemperature", "RoomHumidity"}));
	EXPECT_EQ(names(p.m_outputs.m_outputFiles),
			  (std::vector<std::string>{"TemperatureProfile", "MoistureMassWall", "RelativeHumidityInside"}));
	EXPECT_EQ(names(p.m_outputs.m_grids), (std::vector<std::string>{"Daily", "Hourly"}));
	EXPECT_FALSE(p.m_init.m_climateDataFilePath.isValid());

	// the generated conditions of the engineering interfaces need no definitions: no warnings
	for (const auto & e : rec.m_entries) {
		EXPECT_NE(e.type, ZEK::MessageType::Warning) << e.msg;
		EXPECT_NE(e.type, ZEK::MessageType::Error) << e.msg;
	}

	EXPECT_NO_THROW(p.checkParameters());
	// The assessment check is given the module and the grids that clean() left, not those of the
	// file.
	EXPECT_NO_THROW(p.m_assessment.checkParameters(p.m_init.m_balanceEquationModule, p.m_outputs.m_grids));
}


TEST(ProjectExample, EngineeringInterfaceBecomesDetailed) {
	Project p;
	p.readXML(exampleFile());
	// Refers into the list of p, so that list must not change while facade is in use.
	const Interface & facade = p.m_conditions.m_interfaces[0];
	Interface detailed;
	std::vector<BoundaryCond> bcs;
	std::vector<ClimateCond> ccs;
	// Fills an interface, its boundary conditions and their climate conditions. They are linked by
	// name only: detailed names the entries of bcs, and those name the entries of ccs, so all
	// three results belong together.
	facade.generateDetailedInterface(detailed, bcs, ccs);
	EXPECT_EQ(detailed.m_type, Interface::IT_Detailed);
	EXPECT_EQ(detailed.m_name, "Facade");
	EXPECT_EQ(detailed.m_bcReferences, (std::vector<std::string>{"Facade:OutdoorHeatConduction", "Facade:OutdoorVaporDiffusion"}));
	EXPECT_EQ(names(bcs), detailed.m_bcReferences);
	EXPECT_EQ(names(ccs), (std::vector<std::string>{"Facade:OutdoorTemperatureDIN4108", "Facade:OutdoorRelativeHumidityDIN4108"}));
	ASSERT_EQ(bcs.size(), 2u);
	EXPECT_NEAR(bcs[0].m_para[BoundaryCond::BP_ExchangeCoefficient].value, 25, 1e-12);
	EXPECT_EQ(bcs[0].m_ccReferences[ClimateCond::CT_Temperature], "Facade:OutdoorTemperatureDIN4108");
	EXPECT_NEAR(detailed.m_para[Interface::IP_Orientation].get_value(ZEK::Unit("Deg")), 180, 1e-9);
	EXPECT_NE(detailed.interfaceModel(), facade.interfaceModel());	// a fresh model
}


TEST(ProjectExample, BundledExamplesAndTheFixtureFindTheirMaterials) {
	// the fixture is this library's own richer copy of a wall project; the bundled examples are
	// what users run first, so each of them must read and find every material file it names
	const std::string examplesDir = std::string(KORVINA_TEST_DATA_DIR) + "/../../../examples";
	const std::vector<std::string> projects = {
		examplesDir + "/Wall1D/Wall1D.k6p",
		examplesDir + "/WallHM/WallHM.k6p",
		exampleFile().str()
	};
	for (const std::string & file : projects) {
		const ZEK::Path path(file);
		ASSERT_TRUE(path.isFile()) << file;
		Project p;
		// The project's own folder, needed below to turn the material paths into real files.
		p.m_placeholders["Project Directory"] = path.parentPath();
		p.readXML(path);
		MessageRecorder rec;
		p.clean();
		// After clean() the list holds the materials in use, and their files are looked up.
		// Without this check an empty list would let the loop below pass without testing anything.
		EXPECT_FALSE(p.m_materials.m_materials.empty()) << file;
		const ZEK::Path::PlaceholderMap & placeholders = p.m_placeholders;
		for (const MaterialReference & m : p.m_materials.m_materials)
			EXPECT_TRUE(m.m_filename.withReplacedPlaceholders(placeholders).isFile()) << file << ": " << m.m_filename.str();
	}
}


// every program reads names and references alike: the editor and the co-simulation library kept
// TinyXML's default of condensing blanks, so a reference "Out  side" (or "Outside " of an older
// file) no longer matched its interface after the editor had opened and saved the project
TEST(ProjectExample, NamesAndReferencesReadAsWrittenWhateverTheParsersSetting) {
	const std::string examplesDir = std::string(KORVINA_TEST_DATA_DIR) + "/../../../examples";
	std::ifstream in(examplesDir + "/Wall1D/Wall1D.k6p", std::ios::binary);
	// The extra brackets around the first iterator keep the line from being read as a function
	// declaration.
	const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// Two blanks, a blank at the end, one at the start and a tab: forms that condensing blanks
	// would alter.
	const std::string names[] = { "Out  side", "Outside ", " Outside", "Out\tside" };
	// The setting is global to TinyXML, so the value found here is put back at the end for the
	// tests that follow.
	const bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
	for (bool condense : { true, false }) {
		for (const std::string & name : names) {
			SCOPED_TRACE(name + (condense ? ", condensing" : ", not condensing"));
			std::string text = original;
			for (const char * written : { "<Interface name=\"Outside\"", "<Reference>Outside</Reference>" }) {
				const std::string from(written);
				const std::size_t at = text.find(from);
				ASSERT_NE(at, std::string::npos);
				std::string to = from;
				// 7 is the length of "Outside". The word is replaced only inside the fragment
				// found, so other places in the file keep it. Definition and reference get the
				// same name; both are compared with it later, as two names altered alike would
				// still match each other.
				to.replace(to.find("Outside"), 7, name);
				text.replace(at, from.size(), to);
			}
			const std::string file = ::testing::TempDir() + "/names_as_written.k6p";
			// The temporary stream is closed at the end of this statement, so the file is complete
			// before it is read.
			std::ofstream(file, std::ios::binary) << text;
			TiXmlBase::SetCondenseWhiteSpace(condense);
			Project p;
			p.readXML(ZEK::Path(file));
			EXPECT_EQ(TiXmlBase::IsWhiteSpaceCondensed(), condense);	// the caller's setting is left as it was
			bool found = false;
			for (const Interface & i : p.m_conditions.m_interfaces)
				found = found || i.m_name == name;
			EXPECT_TRUE(found);
			found = false;
			for (const Assignment & a : p.m_assignments.m_assignments)
				found = found || (a.m_type == Assignment::AT_Interface && a.m_reference == name);
			EXPECT_TRUE(found);
		}
	}
	TiXmlBase::SetCondenseWhiteSpace(condensed);
}
