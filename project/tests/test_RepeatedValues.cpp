#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Conditions.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/Disc.h>
#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Interval.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Materials.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/Outputs.h>
#include <KORVINA/SolverSettings.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;

namespace {

template <typename T>
std::function<void()> reader(const std::string & xml) {
	return [xml]() {
		XmlFixture f(xml);
		T t;
		t.readXML(f.root());
	};
}

std::string param(const char * name, const char * unit, const char * value) {
	return std::string("<ZEK:Parameter name=\"") + name + "\" unit=\"" + unit + "\">" + value + "</ZEK:Parameter>";
}

std::string flag(const char * name, const char * state) {
	return std::string("<ZEK:Flag name=\"") + name + "\">" + state + "</ZEK:Flag>";
}

} // namespace


// a value given twice in one element is refused in every section: before, the last one was taken
// without a word and saving the project dropped the first
TEST(RepeatedValues, RefusedInEverySection) {
	struct Case { const char * section; std::function<void()> read; std::string message; };
	const std::string SIM = "<Init><SimulationParameter>";
	const std::string SIM_END = "</SimulationParameter></Init>";
	const Case cases[] = {
		{ "default initial condition", reader<Init>(SIM
			+ "<DefaultInitialCondition name=\"DefaultTemperature\" unit=\"C\">20</DefaultInitialCondition>"
			+ "<DefaultInitialCondition name=\"DefaultTemperature\" unit=\"C\">-10</DefaultInitialCondition>" + SIM_END),
		  "'DefaultTemperature' is given twice in 'SimulationParameter'." },
		{ "start year", reader<Init>(SIM + "<StartYear>2020</StartYear><StartYear> 2021 </StartYear>" + SIM_END),
		  "'StartYear' is given twice in 'SimulationParameter'." },
		{ "time zone", reader<Init>(SIM + "<TimeZone>1</TimeZone><TimeZone>2</TimeZone>" + SIM_END),
		  "'TimeZone' is given twice in 'SimulationParameter'." },
		{ "init flag", reader<Init>(SIM + flag("UseKirchhoffPotential", "1") + flag("UseKirchhoffPotential ", "0")
									 + SIM_END),
		  "'UseKirchhoffPotential' is given twice in 'SimulationParameter'." },
		{ "interval of the run", reader<Init>(SIM + "<Interval>" + param("End", "d", "2") + "</Interval>"
											   + "<Interval>" + param("End", "d", "3") + "</Interval>" + SIM_END),
		  "'Interval' is given twice in 'SimulationParameter'." },
		{ "solver parameter", reader<SolverSettings>("<SolverParameter>" + param("MaxTimeStep", "min", "30")
			+ param("MaxTimeStep", "min", "60") + "</SolverParameter>"),
		  "'MaxTimeStep' is given twice in 'SolverParameter'." },
		{ "solver flag", reader<SolverSettings>("<SolverParameter>" + flag("UseStabilityLimitDetection", "1")
			+ flag("UseStabilityLimitDetection", "0") + "</SolverParameter>"),
		  "'UseStabilityLimitDetection' is given twice in 'SolverParameter'." },
		{ "solver choice", reader<SolverSettings>("<SolverParameter><LESSolver>Dense</LESSolver>"
			"<LESSolver>BTridiag</LESSolver></SolverParameter>"),
		  "'LESSolver' is given twice in 'SolverParameter'." },
		{ "interval", reader<Interval>("<Interval>" + param("StepSize", "h", "1") + param("StepSize", "h", "2")
									   + "</Interval>"),
		  "'StepSize' is given twice in 'Interval'." },
		{ "climate constant", reader<ClimateCond>("<ClimateCondition name=\"c\" type=\"Temperature\" kind=\"Constant\">"
			+ param("ConstantValue", "C", "20") + param("ConstantValue", "C", "-5") + "</ClimateCondition>"),
		  "'ConstantValue' is given twice in ClimateCondition 'c'." },
		{ "interface parameter", reader<Interface>("<Interface name=\"In\" type=\"Detailed\"><BCReference>A</BCReference>"
			+ param("Orientation", "Deg", "0") + param("Orientation", "Deg", "90") + "</Interface>"),
		  "'Orientation' is given twice in Interface 'In'." },
		{ "interface flag", reader<Interface>("<Interface name=\"In\" type=\"Detailed\"><BCReference>A</BCReference>"
			+ flag("UseHeatCond", "1") + flag("UseHeatCond", "0") + "</Interface>"),
		  "'UseHeatCond' is given twice in Interface 'In'." },
		{ "contact parameter", reader<ContactCond>("<ContactCondition name=\"cc\" type=\"AdditionalResistance\">"
			+ param("HeatConductionResistance", "m2K/W", "0.1") + param("HeatConductionResistance", "m2K/W", "0.2")
			+ "</ContactCondition>"),
		  "'HeatConductionResistance' is given twice in ContactCondition 'cc'." },
		{ "initial value", reader<InitialCond>("<InitialCondition name=\"ic\" type=\"Temperature\">"
			+ param("Value", "C", "20") + param("Value", "C", "5") + "</InitialCondition>"),
		  "'Value' is given twice in InitialCondition 'ic'." },
		{ "salt settings", reader<Init>("<Init><ModelSettingsSalt><SaltDatabase>a</SaltDatabase>"
			"<SaltDatabase>b</SaltDatabase></ModelSettingsSalt></Init>"),
		  "'SaltDatabase' is given twice in 'ModelSettingsSalt'." },
		{ "VOC settings", reader<Init>("<Init><ModelSettingsVOC><VOCID>1</VOCID><VOCID>2</VOCID></ModelSettingsVOC></Init>"),
		  "'VOCID' is given twice in 'ModelSettingsVOC'." },
		{ "output quantity", reader<OutputFile>("<OutputFile name=\"f\"><Quantity>Temperature</Quantity>"
			"<Quantity>MoistureMassDensity</Quantity><TimeType>None</TimeType><SpaceType>Mean</SpaceType>"
			"<OutputGrid>G</OutputGrid></OutputFile>"),
		  "'Quantity' is given twice in OutputFile 'f'." },
		{ "grid parameter", reader<Disc>("<Discretization><XSteps unit=\"m\">0.1</XSteps>"
			+ param("ThetaZ", "Deg", "90") + param("ThetaZ", "Deg", "45") + "</Discretization>"),
		  "'ThetaZ' is given twice in 'Discretization'." },
		// a second step vector or assignment target was taken in place of the first, and saving dropped it
		{ "step widths", reader<Disc>("<Discretization><XSteps unit=\"m\">1 2 3</XSteps>"
			"<XSteps unit=\"m\">4</XSteps></Discretization>"),
		  "'XSteps' is given twice in 'Discretization'." },
		{ "z step widths", reader<Disc>("<Discretization><XSteps unit=\"m\">1</XSteps><ZSteps unit=\"m\">1</ZSteps>"
			"<ZSteps unit=\"m\">2</ZSteps></Discretization>"),
		  "'ZSteps' is given twice in 'Discretization'." },
		{ "assigned reference", reader<Assignment>("<Assignment type=\"Material\" location=\"Element\"><Reference>Brick</Reference>"
			"<Range>0 0 1 1</Range><Reference>Plaster</Reference></Assignment>"),
		  "'Reference' is given twice in 'Assignment'." },
		{ "assigned range", reader<Assignment>("<Assignment type=\"Material\" location=\"Element\"><Reference>Brick</Reference>"
			"<Range>0 0 1 1</Range><Range>2 0 3 1</Range></Assignment>"),
		  "'Range' is given twice in 'Assignment'." },
		{ "assigned point", reader<Assignment>("<Assignment type=\"Output\" location=\"Coordinate\">"
			"<Reference>o</Reference><ZEK:Point3D>0.1 0.1 0</ZEK:Point3D><ZEK:Point3D>0.2 0.1 0</ZEK:Point3D>"
			"</Assignment>"),
		  "'ZEK:Point3D' is given twice in 'Assignment'." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.section);
		const std::vector<std::string> chain = thrownChain(c.read);
		ASSERT_FALSE(chain.empty());
		EXPECT_EQ(chain.front(), c.message);
	}
}


// names that differ, and elements that may come more than once, stay as they were
TEST(RepeatedValues, DistinctNamesAndListsTaken) {
	const std::function<void()> reads[] = {
		reader<Init>("<Init><SimulationParameter>"
			"<DefaultInitialCondition name=\"DefaultTemperature\" unit=\"C\">20</DefaultInitialCondition>"
			"<DefaultInitialCondition name=\"DefaultRelativeHumidity\" unit=\"%\">60</DefaultInitialCondition>"
			"<StartYear>2021</StartYear><TimeZone>1</TimeZone></SimulationParameter></Init>"),
		reader<Interface>("<Interface name=\"In\" type=\"Detailed\"><BCReference>A</BCReference><BCReference>B</BCReference>"
			+ param("Orientation", "Deg", "0") + param("Inclination", "Deg", "90") + "</Interface>"),
		reader<Interval>("<Interval>" + param("Start", "d", "1") + param("End", "d", "2") + "</Interval>"),
	};
	for (const auto & read : reads)
		EXPECT_NO_THROW(read());
}


// conditions and grids are referenced by name: a second one of a name was kept without a word and
// the reference took whichever came first
TEST(RepeatedValues, NameGivenTwiceInListRefused) {
	struct Case { const char * list; std::function<void()> read; std::string message; };
	const Case cases[] = {
		{ "climate conditions", reader<Conditions>("<Conditions><ClimateConditions>"
			"<ClimateCondition name=\"RoomTemperature\" type=\"Temperature\" kind=\"Constant\"/>"
			"<ClimateCondition name=\"Outdoor\" type=\"Temperature\" kind=\"Constant\"/>"
			"<ClimateCondition name=\"RoomTemperature\" type=\"RelativeHumidity\" kind=\"Constant\"/>"
			"</ClimateConditions></Conditions>"),
		  "'RoomTemperature' is given twice in ClimateConditions." },
		{ "boundary conditions", reader<Conditions>("<Conditions><BoundaryConditions>"
			"<BoundaryCondition name=\"Heat\" type=\"HeatConduction\"/>"
			"<BoundaryCondition name=\"Heat\" type=\"HeatConduction\"/></BoundaryConditions></Conditions>"),
		  "'Heat' is given twice in BoundaryConditions." },
		{ "schedules", reader<Conditions>("<Conditions><Schedules><Schedule name=\"Week\"/><Schedule name=\"Week\"/>"
			"</Schedules></Conditions>"),
		  "'Week' is given twice in Schedules." },
		{ "output grids", reader<Outputs>("<Outputs><OutputGrids><OutputGrid name=\"Surface\"/>"
			"<OutputGrid name=\"Surface\"/></OutputGrids></Outputs>"),
		  "'Surface' is given twice in OutputGrids." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.list);
		const std::vector<std::string> chain = thrownChain(c.read);
		ASSERT_FALSE(chain.empty());
		EXPECT_EQ(chain.front(), c.message);
	}
	// distinct names are taken
	XmlFixture f("<Conditions><ClimateConditions>"
				 "<ClimateCondition name=\"In\" type=\"Temperature\" kind=\"Constant\">"
				 + param("ConstantValue", "C", "20") + "</ClimateCondition>"
				 "<ClimateCondition name=\"Out\" type=\"Temperature\" kind=\"Constant\">"
				 + param("ConstantValue", "C", "5") + "</ClimateCondition></ClimateConditions></Conditions>");
	Conditions conditions;
	conditions.readXML(f.root());
	EXPECT_EQ(conditions.m_climateConditions.size(), 2u);
}


// every list of the Conditions section holds entries that other entries and the assignments name:
// a second entry of a name was read and kept, and a reference took whichever came first. The
// lists are the section's own keywords, so that a list added later is swept too.
TEST(RepeatedValues, NameGivenTwiceInEveryConditionListRefused) {
	const char * const LISTS = "Conditions::conditionList_t";
	ASSERT_GE(KeywordList::MaxIndex(LISTS), Conditions::CL_ContactConditions);
	for (int i = 0; i <= KeywordList::MaxIndex(LISTS); ++i) {
		const std::string list = KeywordList::Keyword(LISTS, i);
		const std::string entry = list.substr(0, list.size() - 1); // ClimateConditions holds ClimateCondition
		SCOPED_TRACE(list);
		const std::string named = "<" + entry + " name=\"Wall\"/>";
		const std::vector<std::string> chain = thrownChain(reader<Conditions>("<Conditions><" + list + ">" + named
			+ "<" + entry + " name=\"Other\"/>" + named + "</" + list + "></Conditions>"));
		ASSERT_FALSE(chain.empty());
		EXPECT_EQ(chain.front(), "'Wall' is given twice in " + list + ".");
	}
}


// the named lists outside the Conditions section: material references (named by the material
// assignments), output files (named by the output assignments, and each one a file of its name)
TEST(RepeatedValues, NameGivenTwiceInMaterialsAndOutputFilesRefused) {
	struct Case { const char * list; std::function<void()> read; std::string message; };
	const Case cases[] = {
		{ "materials", reader<Materials>("<Materials><MaterialReference name=\"Brick\">a.m6</MaterialReference>"
			"<MaterialReference name=\"Plaster\">b.m6</MaterialReference>"
			"<MaterialReference name=\"Brick\">c.m6</MaterialReference></Materials>"),
		  "'Brick' is given twice in Materials." },
		{ "output files", reader<Outputs>("<Outputs><OutputFiles><OutputFile name=\"T\"/><OutputFile name=\"T\"/>"
			"</OutputFiles></Outputs>"),
		  "'T' is given twice in OutputFiles." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.list);
		const std::vector<std::string> chain = thrownChain(c.read);
		ASSERT_FALSE(chain.empty());
		EXPECT_EQ(chain.front(), c.message);
	}
	// distinct names are taken
	XmlFixture f("<Materials><MaterialReference name=\"Brick\">a.m6</MaterialReference>"
				 "<MaterialReference name=\"Plaster\">b.m6</MaterialReference></Materials>");
	Materials materials;
	materials.readXML(f.root());
	EXPECT_EQ(materials.m_materials.size(), 2u);
}


namespace {

/*! A named list of the project file: the section element it sits in, the list element (the
	section itself for the materials), a readable entry whose name attribute is "%", and the names
	the section's reader keeps for that list.
*/
struct NamedList {
	std::string section;
	std::string list;
	std::string entry;
	std::function<std::vector<std::string>(const TiXmlElement *)> keptNames;
};

template <typename T>
std::vector<std::string> namesOf(const std::vector<T> & records) {
	std::vector<std::string> names;
	for (const T & r : records)
		names.push_back(r.m_name);
	return names;
}

std::vector<std::string> conditionNames(const TiXmlElement * e, int list) {
	Conditions c;
	c.readXML(e);
	switch (list) {
		case Conditions::CL_Schedules :				return namesOf(c.m_schedules);
		case Conditions::CL_Interfaces :			return namesOf(c.m_interfaces);
		case Conditions::CL_ClimateConditions :		return namesOf(c.m_climateConditions);
		case Conditions::CL_BoundaryConditions :	return namesOf(c.m_boundaryConditions);
		case Conditions::CL_InitialConditions :		return namesOf(c.m_initialConditions);
		case Conditions::CL_FieldConditions :		return namesOf(c.m_fieldConditions);
		case Conditions::CL_ContactConditions :		return namesOf(c.m_contactConditions);
		default : return {};
	}
}

/*! Every named list whose entries are read: the condition lists from the section's own keywords
	(SolutionDefinitions are not read), then the materials, output grids and output files. A
	condition list without a sample entry here fails the test, so that a list added later is swept.
*/
std::vector<NamedList> namedLists() {
	const std::string END = "<ZEK:Parameter name=\"End\" unit=\"d\">1</ZEK:Parameter>";
	const std::map<std::string, std::string> conditionEntries = {
		{ "Schedules", "<Schedule name=\"%\" enabled=\"true\"><Interval>" + END + "</Interval></Schedule>" },
		{ "Interfaces", "<Interface name=\"%\" type=\"Detailed\"><BCReference>A</BCReference></Interface>" },
		{ "ClimateConditions", "<ClimateCondition name=\"%\" type=\"Temperature\" kind=\"Constant\">"
			"<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">20</ZEK:Parameter></ClimateCondition>" },
		{ "BoundaryConditions", "<BoundaryCondition name=\"%\" type=\"HeatConduction\" kind=\"Exchange\"/>" },
		{ "InitialConditions", "<InitialCondition name=\"%\" type=\"Temperature\">"
			"<ZEK:Parameter name=\"Value\" unit=\"C\">20</ZEK:Parameter></InitialCondition>" },
		{ "FieldConditions", "<FieldCondition name=\"%\" type=\"EnergySource\"/>" },
		{ "ContactConditions", "<ContactCondition name=\"%\" type=\"AdditionalResistance\"/>" },
	};
	std::vector<NamedList> lists;
	const char * const LISTS = "Conditions::conditionList_t";
	for (int i = 0; i <= KeywordList::MaxIndex(LISTS); ++i) {
		if (i == Conditions::CL_SolutionDefinitions)
			continue;
		const std::string list = KeywordList::Keyword(LISTS, i);
		const auto it = conditionEntries.find(list);
		if (it == conditionEntries.end()) {
			ADD_FAILURE() << "no sample entry for the condition list " << list;
			continue;
		}
		lists.push_back({ "Conditions", list, it->second,
						  [i](const TiXmlElement * e) { return conditionNames(e, i); } });
	}
	lists.push_back({ "", "Materials", "<MaterialReference name=\"%\">a.m6</MaterialReference>",
					  [](const TiXmlElement * e) { Materials m; m.readXML(e); std::vector<std::string> n;
						  for (const MaterialReference & r : m.m_materials) n.push_back(r.m_displayName);
						  return n; } });
	lists.push_back({ "Outputs", "OutputGrids", "<OutputGrid name=\"%\"><Interval>"
						  "<ZEK:Parameter name=\"StepSize\" unit=\"h\">1</ZEK:Parameter></Interval></OutputGrid>",
					  [](const TiXmlElement * e) { Outputs o; o.readXML(e); return namesOf(o.m_grids); } });
	lists.push_back({ "Outputs", "OutputFiles", "<OutputFile name=\"%\"><Quantity>Temperature</Quantity>"
						  "<TimeType>None</TimeType><SpaceType>Mean</SpaceType><OutputGrid>G</OutputGrid></OutputFile>",
					  [](const TiXmlElement * e) { Outputs o; o.readXML(e); return namesOf(o.m_outputFiles); } });
	return lists;
}

std::string entryNamed(const NamedList & l, const std::string & name) {
	std::string e = l.entry;
	return e.replace(e.find('%'), 1, name);
}

/*! The section with one list element per group of names (the materials take one group only). */
std::string sectionXml(const NamedList & l, const std::vector<std::vector<std::string> > & groups) {
	std::string xml;
	for (const auto & group : groups) {
		xml += "<" + l.list + ">";
		for (const std::string & name : group)
			xml += entryNamed(l, name);
		xml += "</" + l.list + ">";
	}
	return l.section.empty() ? xml : "<" + l.section + ">" + xml + "</" + l.section + ">";
}

/*! The names kept from reading the given section, or the first message of the error. */
std::vector<std::string> readNames(const NamedList & l, const std::vector<std::vector<std::string> > & groups,
								   std::string & error)
{
	XmlFixture f(sectionXml(l, groups));
	try {
		return l.keptNames(f.root());
	}
	catch (ZEK::Exception & ex) {
		error = KorvinaTest::messages(ex).front();
	}
	return {};
}

} // namespace


// the check of a list compares its names as the list's reader keeps them: the output grid reader
// trims " Hourly " to "Hourly", which the check let pass next to "Hourly", and an output file meant
// for the one grid was linked to the other; a reader that keeps the blanks keeps both
TEST(RepeatedValues, NamesComparedAsTheReaderKeepsThem) {
	const std::string PADDED = " Wall  ";
	for (const NamedList & l : namedLists()) {
		SCOPED_TRACE(l.list);
		std::string error;
		const std::vector<std::string> alone = readNames(l, { { PADDED } }, error);
		ASSERT_EQ(error, "");
		ASSERT_EQ(alone.size(), 1u);
		const bool sameName = alone.front() == "Wall";
		std::vector<std::vector<std::vector<std::string> > > layouts = { { { "Wall", PADDED } },
																		{ { PADDED, "Other", "Wall" } } };
		if (l.list != "Materials") // the only list of its section
			layouts.push_back({ { "Wall" }, { PADDED } });
		for (const auto & groups : layouts) {
			error.clear();
			const std::vector<std::string> names = readNames(l, groups, error);
			if (sameName)
				EXPECT_EQ(error, "'Wall' is given twice in " + l.list + ".");
			else {
				EXPECT_EQ(error, "");
				EXPECT_EQ(std::count(names.begin(), names.end(), "Wall"), 1);
			}
		}
	}
}


// a list may come more than once in its section, its entries appended to the first one's; a name
// of the first list given again in the second was kept twice without a word (two 'RoomTemperature'
// of 20 C and -10 C, the first taken), and the editor's save then merged them into a file it
// refused to open
TEST(RepeatedValues, NameGivenInTwoListsOfOneKindRefused) {
	for (const NamedList & l : namedLists()) {
		if (l.list == "Materials")
			continue;
		SCOPED_TRACE(l.list);
		std::string error;
		readNames(l, { { "Wall", "Other" }, { "Third", "Wall" } }, error);
		EXPECT_EQ(error, "'Wall' is given twice in " + l.list + ".");
		// distinct names in two lists are one list in file order
		error.clear();
		const std::vector<std::string> names = readNames(l, { { "Wall", "Other" }, { "Third" } }, error);
		EXPECT_EQ(error, "");
		EXPECT_EQ(names, (std::vector<std::string>{ "Wall", "Other", "Third" }));
	}
	// the lists that are not read are checked alike, and a second list is no error by itself
	std::string error;
	const NamedList definitions = { "Conditions", "SolutionDefinitions", "<SolutionDefinition name=\"%\"/>",
									[](const TiXmlElement * e) { return conditionNames(e, Conditions::CL_SolutionDefinitions); } };
	readNames(definitions, { { "Wall" }, { "Wall" } }, error);
	EXPECT_EQ(error, "'Wall' is given twice in SolutionDefinitions.");
	error.clear();
	readNames(definitions, { { "Wall" }, { "Other" } }, error);
	EXPECT_EQ(error, "");
}
