#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/Conditions.h>
#include <KORVINA/FileNameCheck.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceModelBase.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;

namespace {

/*! The characters the generated climate file names replace by "_". */
const std::string REPLACED = "\\/:&?*";

const std::string REPLACE = ": the one written last would replace the other. Give one of them another name.";

/*! The name as an attribute value of the project file. */
std::string attribute(const std::string & name) {
	std::string text;
	for (char c : name)
		text += c == '&' ? std::string("&amp;") : std::string(1, c);
	return text;
}

/*! An interface of the given model, as the project file holds it. */
std::string interfaceXml(const std::string & name, const std::string & model) {
	const bool ground = model.compare(0, 6, "Ground") == 0;
	std::string xml = "<Interface name=\"" + attribute(name) + "\" type=\"" + (ground ? "GroundContact" : "EngineeringIndoor") + "\">";
	xml += ground ? "<ClimateTypeGround>" + model + "</ClimateTypeGround>"
				  : "<ClimateTypeIndoor>" + model + "</ClimateTypeIndoor>";
	if (model == "IndoorWTA")
		xml += "<IndoorWTAType>IndoorWTANormalLoad</IndoorWTAType>";
	return xml + "</Interface>";
}

/*! The conditions section with the interfaces (name, model). */
std::string conditionsXml(const std::vector<std::pair<std::string, std::string> > & interfaces) {
	std::string xml = "<Conditions><Interfaces>";
	for (const auto & i : interfaces)
		xml += interfaceXml(i.first, i.second);
	return xml + "</Interfaces></Conditions>";
}

/*! The last message of what reading the section throws; empty when it reads. */
std::string readError(const std::string & xml) {
	XmlFixture fx(xml);
	Conditions c;
	try {
		c.readXML(fx.root());
	}
	catch (ZEK::Exception &) {
		const std::vector<std::string> chain = thrownChain([&]() { Conditions again; again.readXML(fx.root()); });
		return chain.empty() ? std::string() : chain.front();
	}
	return std::string();
}

} // namespace


// every replaced character makes the name one with "_" and with every other replaced character;
// a character that is kept (or the name in other case) gives a file of its own
TEST(GeneratedClimateFiles, FileNamesFollowTheReplacedCharacters) {
	auto fileOf = [](const std::string & name, const std::string & model) {
		XmlFixture fx(interfaceXml(name, model));
		Interface iface;
		iface.readXML(fx.root());
		return iface.interfaceModel()->climateModelData()->generatedClimateFileName(ClimateCond::CT_Temperature);
	};
	EXPECT_EQ(fileOf("A:B", "IndoorWTA"), "A_B_IndoorTemperatureWTA.ccd");
	EXPECT_EQ(fileOf("A_B", "GroundWTA_6_2_2025"), "A_B_GroundTemperatureWTA2025.ccd");
	for (char c : REPLACED) {
		const std::string name = std::string("A") + c + "B";
		SCOPED_TRACE(name);
		EXPECT_EQ(fileOf(name, "IndoorWTA2025"), fileOf("A_B", "IndoorWTA2025"));
		for (char d : REPLACED)
			EXPECT_EQ(fileOf(name, "IndoorASHRAE160Simplified"),
					  fileOf(std::string("A") + d + "B", "IndoorASHRAE160Simplified"));
	}
	for (const char * kept : { "A-B", "A.B", "A B", "A;B", "A|B", "a_b", "A__B", "AB" })
		EXPECT_NE(fileOf(kept, "IndoorWTA"), fileOf("A_B", "IndoorWTA")) << kept;
}


// two interfaces that would write one generated climate file are refused when the project is
// read, with both names and the file; the same names on models that generate nothing, or on
// models whose files differ, read as before
TEST(GeneratedClimateFiles, InterfacesWritingOneFileAreRefusedOnReading) {
	for (char c : REPLACED) {
		const std::string name = std::string("A") + c + "B";
		// only the name with "_" clashes: a kept character or another letter gives a file of its own
		for (const std::string & other : { std::string("A_B"), std::string("A-B"), std::string("A") + c + "C" }) {
			SCOPED_TRACE(name + " / " + other);
			const std::string error = readError(conditionsXml({ { name, "IndoorWTA" }, { "Wall", "IndoorWTA" },
																{ other, "IndoorWTA" } }));
			EXPECT_EQ(error, other == "A_B" ? "Interfaces '" + name + "' and 'A_B' would both write the generated "
						 "climate file 'A_B_IndoorTemperatureWTA.ccd'" + REPLACE : std::string());
		}
	}
	struct Case { const char * first; const char * firstModel; const char * second; const char * secondModel; std::string error; };
	const Case cases[] = {
		{ "Room:1", "IndoorWTA2025", "Room?1", "IndoorWTA2025", "Interfaces 'Room:1' and 'Room?1' would both write the "
		  "generated climate file 'Room_1_IndoorTemperatureWTA2025.ccd'" + REPLACE },
		{ "Cellar*", "GroundWTA_6_2_2025", "Cellar&", "GroundWTA_6_2_2025", "Interfaces 'Cellar*' and 'Cellar&' would both "
		  "write the generated climate file 'Cellar__GroundTemperatureWTA2025.ccd'" + REPLACE },
		{ "R/1", "IndoorASHRAE160Intermediate", "R\\1", "IndoorASHRAE160Intermediate", "Interfaces 'R/1' and 'R\\1' would "
		  "both write the generated climate file 'R_1_IndoorTemperatureASHRAE160Intermediate.ccd'" + REPLACE },
		// the models write files of other names
		{ "Room:1", "IndoorWTA", "Room?1", "IndoorWTA2025", "" },
		{ "Room:1", "IndoorASHRAE160Simplified", "Room?1", "IndoorASHRAE160Intermediate", "" },
		{ "Room:1", "IndoorWTA2025", "Room?1", "GroundWTA_6_2_2025", "" },
		// one of them or both generate no file
		{ "Room:1", "IndoorDIN4108_2014", "Room?1", "IndoorDIN4108_2014", "" },
		{ "Room:1", "IndoorWTA", "Room?1", "IndoorDIN4108_2014", "" },
		{ "Cellar:", "GroundDIN4108_3_Critical", "Cellar?", "GroundDIN4108_3_Critical", "" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.first) + " " + c.firstModel + " / " + c.second + " " + c.secondModel);
		EXPECT_EQ(readError(conditionsXml({ { c.first, c.firstModel }, { c.second, c.secondModel } })), c.error);
	}
}


// the check compares the bytes after the mapping and tells the first interface of the list that
// clashes, with the first one that clashes with it
TEST(GeneratedClimateFiles, ClashOfListedFiles) {
	typedef std::vector<std::pair<std::string, std::string> > Files;
	EXPECT_EQ(generatedClimateFileClash(Files()), "");
	EXPECT_EQ(generatedClimateFileClash(Files{ { "A", "A_T.ccd" }, { "A", "A_RH.ccd" }, { "B", "a_T.ccd" },
											   { "C", "A_T.ccd " } }), "");
	EXPECT_EQ(generatedClimateFileClash(Files{ { "A", "A_T.ccd" }, { "B", "B_T.ccd" }, { "C", "C.ccd" },
											   { "D", "B_T.ccd" }, { "E", "A_T.ccd" } }),
			  "Interfaces 'A' and 'E' would both write the generated climate file 'A_T.ccd'" + REPLACE);
	EXPECT_EQ(generatedClimateFileClash(Files{ { "A\tB", "A_T.ccd" }, { "A?B", "A_T.ccd" } }),
			  "Interfaces 'A?B' and 'A?B' would both write the generated climate file 'A_T.ccd'" + REPLACE);
}
