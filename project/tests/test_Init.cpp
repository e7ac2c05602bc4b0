/*
 * Feeds small XML sections to Init and compares the resulting settings, warnings and error chains
 * with what is expected. Reading and checking are separate stages: readXML refuses what it cannot
 * parse, while checkParameters judges whether the values fit together, so a section may read well
 * and still be refused afterwards. The SolverSettings tests go further down and ask directly for a
 * problem text, where an empty string means that nothing is wrong. Values are stored in base units
 * such as seconds, radians and fractions, and the unit of the file is kept beside them for
 * messages.
 */
#include <limits>

#include <gtest/gtest.h>

#include <ZEK/Unit.h>

#include <KORVINA/Init.h>
#include <KORVINA/KeywordList.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KorvinaTest::MessageRecorder;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;
using Chain = std::vector<std::string>;

namespace {

// An error chain lists the innermost cause first, so this text stands last for anything that fails
// inside SimulationParameter.
const char * const INIT_WRAP_SIM = "Invalid format of xml element 'SimulationParameter' in section 'Init'";

// Wraps the children in an Init section and reads them into a fresh object, so settings the
// children leave out keep their defaults. Exceptions pass through to the caller, which the tests
// of refused names rely on.
Init readInit(const std::string & children) {
	XmlFixture f("<Init>" + children + "</Init>");
	Init init;
	init.readXML(f.root());
	return init;
}

Init readSimulationParameters(const std::string & children) {
	return readInit("<SimulationParameter>" + children + "</SimulationParameter>");
}

} // namespace


TEST(Init, DefaultsOfAnEmptySection) {
	const Init init = readInit("");
	EXPECT_EQ(init.m_balanceEquationModule, "BEHeat");
	EXPECT_TRUE(init.m_fluxModules.empty());
	EXPECT_EQ(init.m_interval.m_para[Interval::IP_START].value, 0);
	// The value is held in seconds, while the IO unit checked next only says how it is shown, here
	// as 5 d.
	EXPECT_EQ(init.m_interval.m_para[Interval::IP_DURATION].value, 5 * 86400);
	EXPECT_EQ(init.m_interval.m_para[Interval::IP_DURATION].IO_unit.name(), "d");
	// An empty name marks a parameter as not set. End must be unset by default, because it may not
	// stand next to Duration.
	EXPECT_TRUE(init.m_interval.m_para[Interval::IP_END].name.empty());
	EXPECT_TRUE(init.m_interval.m_para[Interval::IP_STEPSIZE].name.empty());
	EXPECT_DOUBLE_EQ(init.m_para[Init::P_IsothermalTRef].value, 293.15);
	EXPECT_EQ(init.m_para[Init::P_IsothermalTRef].name, "IsothermalTRef");
	EXPECT_TRUE(init.m_para[Init::P_Longitude].name.empty());
	EXPECT_DOUBLE_EQ(init.m_para[Init::P_Albedo].value, 0.2);
	EXPECT_EQ(init.m_intpara[Init::IP_StartYear].value, 2007);
	EXPECT_EQ(init.m_intpara[Init::IP_StartYear].name, "StartYear");
	EXPECT_TRUE(init.m_intpara[Init::IP_TimeZone].name.empty());

	// The state and whether a flag is set are separate: flags 1 and 2 are set to false, flags 4
	// and 5 are not set at all. A new flag needs an entry in both arrays, as a missing entry
	// counts as false without a compiler error.
	const bool FLAG_STATE[Init::NUM_F] = { true, false, false, true, false, false, true, true };
	const bool FLAG_SET[Init::NUM_F] = { true, true, true, true, false, false, true, true };
	for (int f = 0; f < Init::NUM_F; ++f) {
		SCOPED_TRACE(f);
		EXPECT_EQ(init.m_flags[f].state, FLAG_STATE[f]);
		EXPECT_EQ(!init.m_flags[f].name.empty(), FLAG_SET[f]);
	}
	EXPECT_DOUBLE_EQ(init.m_defaultInitialCondition[Init::DIC_DefaultTemperature].value, 293.15);
	// Read through the percent unit, since the stored value is the fraction 0.8.
	EXPECT_DOUBLE_EQ(init.m_defaultInitialCondition[Init::DIC_DefaultRelativeHumidity].get_value(ZEK::Unit("%")), 80);
	EXPECT_EQ(init.m_lambdaSelection, Init::LS_LambdaMoistureDependent);
	EXPECT_FALSE(init.m_climateDataFilePath.isValid());

	const SolverSettings & s = init.m_solverSettings;
	// 1800 s is shown as 30 min, the text that the messages about step limits quote further down.
	EXPECT_DOUBLE_EQ(s.m_para[SolverSettings::P_MaxTimeStep].value, 1800);
	EXPECT_EQ(s.m_para[SolverSettings::P_MaxTimeStep].IO_unit.name(), "min");
	EXPECT_DOUBLE_EQ(s.m_para[SolverSettings::P_MinTimeStep].value, 1e-10);
	EXPECT_DOUBLE_EQ(s.m_para[SolverSettings::P_RelTol].value, 1e-5);
	EXPECT_DOUBLE_EQ(s.m_para[SolverSettings::P_AbsTolSalt].value, 1e-12);
	EXPECT_DOUBLE_EQ(s.m_para[SolverSettings::P_IterativeSolverConvCoeff].value, 0.08);
	EXPECT_DOUBLE_EQ(s.m_para[SolverSettings::P_MaxKrylovDim].value, 10);
	// These parameters have no default, and their empty names let the solver tell "not given" from
	// a given number.
	for (SolverSettings::para_t p : { SolverSettings::P_NonlinSolverConvCoeff, SolverSettings::P_LESBandWidth,
									  SolverSettings::P_PreBandWidth, SolverSettings::P_PreILUWidth })
		EXPECT_TRUE(s.m_para[p].name.empty());
	EXPECT_TRUE(s.m_flags[SolverSettings::F_UseStabilityLimitDetection].state);
	EXPECT_EQ(s.m_flags[SolverSettings::F_EnableAutoIntegratorReinitHeuristic].name, "EnableAutoIntegratorReinitHeuristic");
	EXPECT_EQ(s.m_integrator, SolverSettings::I_Auto);
	EXPECT_EQ(s.m_lesSolver, SolverSettings::LES_Auto);
	EXPECT_EQ(s.m_preconditioner, 8);

	// The defaults alone must form a valid set, or a project with an empty section could not run.
	EXPECT_NO_THROW(init.checkParameters());
}


TEST(Init, ReadsSimulationParameters) {
	const Init init = readSimulationParameters(
		"<BalanceEquationModule>BEHeatMoisture</BalanceEquationModule>"
		"<FluxModules><Module overrides=\"a\">FluxX</Module><Module>FluxY</Module>"
		"<Module overrides=\"b\">FluxX</Module></FluxModules>"
		"<SourceModules><Module>SrcA</Module></SourceModules>"
		"<Interval><ZEK:Parameter name=\"Start\" unit=\"d\">1</ZEK:Parameter>"
		"<ZEK:Parameter name=\"End\" unit=\"d\">3</ZEK:Parameter></Interval>"
		"<ClimateDataFilePath>${Project Directory}/climate/Potsdam.c6b</ClimateDataFilePath>"
		"<ZEK:Parameter name=\"Longitude\" unit=\"Deg\">13</ZEK:Parameter>"
		"<ZEK:Flag name=\"UseIce\">true</ZEK:Flag>"
		"<DefaultInitialCondition name=\"DefaultRelativeHumidity\" unit=\"%\">60</DefaultInitialCondition>"
		"<LambdaSelection>LambdaDry</LambdaSelection>"
		"<StartYear>1990</StartYear><TimeZone> -2 h</TimeZone>");
	EXPECT_EQ(init.m_balanceEquationModule, "BEHeatMoisture");
	// The modules are a map from name to override. FluxX appears twice and the later entry wins,
	// so "b" replaces "a", and a module without the attribute gets an empty override.
	EXPECT_EQ(init.m_fluxModules, (std::map<std::string, std::string>{{"FluxX", "b"}, {"FluxY", ""}}));
	EXPECT_EQ(init.m_sourceModules, (std::map<std::string, std::string>{{"SrcA", ""}}));
	// the interval of the file replaces the default: no Duration left next to End
	EXPECT_TRUE(init.m_interval.m_para[Interval::IP_DURATION].name.empty());
	EXPECT_EQ(init.m_interval.m_para[Interval::IP_START].value, 86400);
	// End is an absolute time, so Start at 1 d and End at 3 d give an end time of 3 d, not a
	// duration of 3 d.
	EXPECT_EQ(init.m_interval.endTime(), 3 * 86400);
	EXPECT_NO_THROW(init.checkParameters());
	// The placeholder for the project directory is kept as written. Reading does not replace it.
	EXPECT_EQ(init.m_climateDataFilePath.str(), "${Project Directory}/climate/Potsdam.c6b");
	EXPECT_EQ(init.m_para[Init::P_Longitude].name, "Longitude");
	// 13 degrees are stored in radians: 13 * PI / 180 = 0.226893.
	EXPECT_NEAR(init.m_para[Init::P_Longitude].value, 0.226893, 1e-6);
	EXPECT_TRUE(init.m_flags[Init::F_UseIce].state);
	// 60 % is stored as 0.6. The parameter was already set by default, so this also shows that the
	// file's value replaces the default.
	EXPECT_DOUBLE_EQ(init.m_defaultInitialCondition[Init::DIC_DefaultRelativeHumidity].value, 0.6);
	EXPECT_EQ(init.m_lambdaSelection, Init::LS_LambdaDry);
	EXPECT_EQ(init.m_intpara[Init::IP_StartYear].value, 1990);
	// The blank before the number and the unit after it are accepted, and the sign is kept.
	EXPECT_EQ(init.m_intpara[Init::IP_TimeZone].value, -2);
}


TEST(Init, SolverAndModelSettings) {
	// This TinyXML setting is static and stays in force for the tests that run later in the same
	// process. With condensing on, the outer blanks of the salt species text below would not
	// survive.
	TiXmlBase::SetCondenseWhiteSpace(false); // as the programs do at start-up
	// The recorder must exist before the section is read, as the warnings are issued during
	// reading.
	MessageRecorder rec;
	const Init init = readInit(
		"<SolverParameter><Integrator>ImplicitEuler</Integrator><LESSolver> KLU\t</LESSolver>"
		"<Preconditioner>\n  ILU\n</Preconditioner><Tolerance>1</Tolerance>"
		"<ZEK:Parameter name=\"MaxTimeStep\" unit=\"h\">2</ZEK:Parameter>"
		"<ZEK:Flag name=\"UseStabilityLimitDetection\">0</ZEK:Flag></SolverParameter>"
		"<ModelSettingsSalt><SaltDatabase>salts.sdb</SaltDatabase>"
		"<SaltSpeciesIDs> Na+, Cl- ; SO4-- </SaltSpeciesIDs><Other/></ModelSettingsSalt>"
		"<ModelSettingsVOC><VOCDatabase>voc.vdb</VOCDatabase><VOCID>Toluene</VOCID>"
		"<MaterialMapping>a == b</MaterialMapping><MaterialMapping>a==c</MaterialMapping>"
		"<MaterialMapping>k===v</MaterialMapping><MaterialMapping>\tkey 2 ==\r</MaterialMapping></ModelSettingsVOC>"
		"<Extra/>");
	const SolverSettings & s = init.m_solverSettings;
	EXPECT_EQ(s.m_integrator, SolverSettings::I_ImplicitEuler);
	// Blanks, tabs and line ends around a keyword are dropped before it is looked up, so " KLU\t"
	// is found.
	EXPECT_EQ(s.m_lesSolver, SolverSettings::LES_KLU);
	EXPECT_EQ(s.m_preconditioner, SolverSettings::PC_ILU);
	EXPECT_DOUBLE_EQ(s.m_para[SolverSettings::P_MaxTimeStep].value, 7200);
	// A flag accepts 0 for false as well as the word. The default is true, so this proves that the
	// file's value was taken.
	EXPECT_FALSE(s.m_flags[SolverSettings::F_UseStabilityLimitDetection].state);
	EXPECT_EQ(init.m_modelSettingsSalt.m_saltDatabase.str(), "salts.sdb");
	// Unlike keywords, the species list is kept exactly as written, with its blanks and mixed
	// separators. Splitting it is left to whoever uses it.
	EXPECT_EQ(init.m_modelSettingsSalt.m_saltSpeciesIDs, " Na+, Cl- ; SO4-- ");
	EXPECT_EQ(init.m_modelSettingsVOC.m_vocDatabase.str(), "voc.vdb");
	EXPECT_EQ(init.m_modelSettingsVOC.m_vocID, "Toluene");
	// Each mapping is split at the first "==", so "k===v" gives the key "k" and the value "=v".
	// Both sides are trimmed, blanks inside a key stay, an empty value is allowed, and a repeated
	// key takes the later value.
	EXPECT_EQ(init.m_modelSettingsVOC.m_materialMapping,
			  (std::map<std::string, std::string>{{"a", "c"}, {"k", "=v"}, {"key 2", ""}}));

	// unknown children of these sections are warnings
	Chain warnings;
	// The messages are collected first and compared as one list, which checks their number and
	// order as well as their text.
	for (const auto & e : rec.m_entries) {
		warnings.push_back(e.msg);
		EXPECT_EQ(e.type, ZEK::MessageType::Warning);
		EXPECT_EQ(e.verbose, -1);
		EXPECT_EQ(e.fid, "");
	}
	// The order is that of the document. The same kind of mistake inside SimulationParameter is an
	// error instead, as the first case of the ReadErrors test shows.
	EXPECT_EQ(warnings, (Chain{"Unknown element 'Tolerance' in 'SolverParameter' section.",
							   "Unknown element 'Other' in 'ModelSettingsSalt' section.",
							   "Unknown element 'Extra' in 'Init' section."}));
}


TEST(Init, NamesThatPickAParameterAreTrimmed) {
	// blanks, tabs and line ends around a name attribute are no part of the name
	const Init init = readSimulationParameters(
		"<ZEK:Parameter name=\" Longitude\t\" unit=\"Deg\">13</ZEK:Parameter>"
		"<ZEK:Flag name=\"\nUseIce \">true</ZEK:Flag>"
		"<DefaultInitialCondition name=\" DefaultRelativeHumidity \" unit=\"%\">60</DefaultInitialCondition>"
		"<Interval><ZEK:Parameter name=\" End \" unit=\"d\">3</ZEK:Parameter></Interval>");
	EXPECT_EQ(init.m_para[Init::P_Longitude].name, "Longitude");
	EXPECT_NEAR(init.m_para[Init::P_Longitude].value, 0.226893, 1e-6);
	EXPECT_TRUE(init.m_flags[Init::F_UseIce].state);
	// The stored name is the trimmed one. Keeping the blanks would put them into messages and
	// break comparisons with the keyword.
	EXPECT_EQ(init.m_flags[Init::F_UseIce].name, "UseIce");
	EXPECT_EQ(init.m_defaultInitialCondition[Init::DIC_DefaultRelativeHumidity].name, "DefaultRelativeHumidity");
	EXPECT_DOUBLE_EQ(init.m_defaultInitialCondition[Init::DIC_DefaultRelativeHumidity].value, 0.6);
	EXPECT_EQ(init.m_interval.m_para[Interval::IP_END].name, "End");
	// End is found in spite of its blanks and becomes 3 d in seconds. The interval is read by its
	// own code, so it needs its own check.
	EXPECT_EQ(init.m_interval.endTime(), 3 * 86400);

	// an unknown name is refused naming the attribute and the names allowed
	for (const char * child : { "<ZEK:Flag name=\"useice\">true</ZEK:Flag>",
								"<DefaultInitialCondition name=\"RH\" unit=\"%\">60</DefaultInitialCondition>" }) {
		// Only outer white space is forgiven. "useice" differs from the keyword in case alone and
		// is still refused.
		SCOPED_TRACE(child);
		const Chain chain = thrownChain([&]() { readSimulationParameters(child); });
		ASSERT_FALSE(chain.empty());
		// rfind with position 0 tests whether the text starts with the given words, without
		// searching further on. Only the fixed parts are compared, so adding a keyword does not
		// break this test.
		EXPECT_EQ(chain[0].rfind("Invalid value '", 0), 0u) << chain[0];
		EXPECT_NE(chain[0].find("' of 'name': allowed are '"), std::string::npos) << chain[0];
	}
}


TEST(Init, ReadErrors) {
	MessageRecorder quiet;
	// The chain holds the messages from the cause outwards. Each reader that catches an error adds
	// the element it was reading and throws on.
	struct Case {
		std::string		children;
		Chain			chain;
	};
	// The same wrapper text applies to each faulty ZEK:Parameter placed directly in
	// SimulationParameter. Parameters of the solver name their own section instead.
	const std::string WRAP_PARAMETER = "Invalid format of xml element 'ZEK:Parameter' in section 'Init'";
	const Case CASES[] = {
		{ "<SimulationParameter><Duration>1</Duration></SimulationParameter>",
		  {"Unknown element 'Duration' in 'Init' section.", "Invalid format of xml element 'Duration' in section 'Init'",
		   INIT_WRAP_SIM} },
		{ "<SimulationParameter><StartYear>abc</StartYear></SimulationParameter>",
		  {"Invalid value 'abc' of 'StartYear': a whole number in the range -9999..9999 is expected.",
		   "Invalid format of xml element 'StartYear' in section 'Init'", INIT_WRAP_SIM} },
		{ "<SimulationParameter><ZEK:Parameter name=\"MaxTimeStep\" unit=\"h\">1</ZEK:Parameter></SimulationParameter>",
		  {"Invalid value 'MaxTimeStep' of 'name': allowed are 'IsothermalTRef', 'Longitude', 'Latitude', 'Height', 'Albedo'.",
		   WRAP_PARAMETER, INIT_WRAP_SIM} },
		{ "<SimulationParameter>\n<ZEK:Parameter name=\"Longitude\">1</ZEK:Parameter></SimulationParameter>",
		  {"Error in XML file, line 2: Missing 'unit' attribute in ZEK:Parameter element.\n" + WRAP_PARAMETER,
		   INIT_WRAP_SIM} },
		{ "<SimulationParameter><LambdaSelection>LambdaWet</LambdaSelection></SimulationParameter>",
		  {"Invalid value 'LambdaWet' of 'LambdaSelection': allowed are 'LambdaDry', 'LambdaDesign', 'LambdaMoistureDependent'.",
		   "Invalid parameter value for LambdaSelection property.",
		   "Invalid format of xml element 'LambdaSelection' in section 'Init'", INIT_WRAP_SIM} },
		{ "<SimulationParameter><FluxModules><Mod>x</Mod></FluxModules></SimulationParameter>",
		  {"Expected child element 'Module' in element 'FluxModules'.",
		   "Invalid format of xml element 'FluxModules' in section 'Init'", INIT_WRAP_SIM} },
		{ "<SimulationParameter><SourceModules><Mod>x</Mod></SourceModules></SimulationParameter>",
		  {"Expected child element 'Module' in element 'SourceModules'.",
		   "Invalid format of xml element 'SourceModules' in section 'Init'", INIT_WRAP_SIM} },
		{ "<SimulationParameter><ZEK:Flag name=\"UseIce\">maybe</ZEK:Flag></SimulationParameter>",
		  {"Invalid value 'maybe' for flag 'UseIce'!", "Invalid format of xml element 'ZEK:Flag' in section 'Init'",
		   INIT_WRAP_SIM} },
		{ "<SolverParameter><Preconditioner>GMRES</Preconditioner></SolverParameter>",
		  {"Invalid value 'GMRES' of 'Preconditioner': allowed are 'BTridiag', 'Band', 'ILU', 'ADI', 'ADIBoth', 'ADISparse', 'None', 'NoneWithJac', 'Auto'.",
		   "Invalid keyword for Preconditioner attribute",
		   "Invalid format of xml element 'Preconditioner' in section 'SolverParameter'",
		   "Invalid format of xml element 'SolverParameter' in section 'Init'"} },
		// keywords are read as written, the refusal lists what is allowed
		{ "<SolverParameter><LESSolver>btridiag</LESSolver></SolverParameter>",
		  {"Invalid value 'btridiag' of 'LESSolver': allowed are 'BTridiag', 'Band', 'Dense', 'KLU', 'GMRES', "
		   "'BiCGStab', 'Auto'.",
		   "Invalid keyword for LESSolver attribute",
		   "Invalid format of xml element 'LESSolver' in section 'SolverParameter'",
		   "Invalid format of xml element 'SolverParameter' in section 'Init'"} },
		{ "<SolverParameter><Integrator>Euler</Integrator></SolverParameter>",
		  {"Invalid value 'Euler' of 'Integrator': allowed are 'CVODE', 'ExplicitEuler', 'ImplicitEuler', 'ADI', 'RK', 'Auto'.",
		   "Invalid keyword for Integrator attribute",
		   "Invalid format of xml element 'Integrator' in section 'SolverParameter'",
		   "Invalid format of xml element 'SolverParameter' in section 'Init'"} },
		// a unit of another quantity, and a negative value in a root unit, name the parameter and why
		{ "<SolverParameter><ZEK:Parameter name=\"InitialTimeStep\" unit=\"C\">10</ZEK:Parameter></SolverParameter>",
		  {"Invalid unit 'C' of parameter 'InitialTimeStep': not a unit of its quantity (a unit convertible to 's' is "
		   "expected).",
		   "Invalid format of xml element 'ZEK:Parameter' in section 'SolverParameter'",
		   "Invalid format of xml element 'SolverParameter' in section 'Init'"} },
		{ "<SolverParameter><ZEK:Parameter name=\"MinTimeStep\" unit=\"sqrt(s)\">-4</ZEK:Parameter></SolverParameter>",
		  {"Invalid value -4 sqrt(s) of parameter 'MinTimeStep': negative, which a value in a square-root unit cannot be.",
		   "Invalid format of xml element 'ZEK:Parameter' in section 'SolverParameter'",
		   "Invalid format of xml element 'SolverParameter' in section 'Init'"} },
		{ "<SimulationParameter><ZEK:Parameter name=\"Height\" unit=\"s\">10</ZEK:Parameter></SimulationParameter>",
		  {"Invalid unit 's' of parameter 'Height': not a unit of its quantity (a unit convertible to 'm' is expected).",
		   WRAP_PARAMETER, INIT_WRAP_SIM} },
		{ "<ModelSettingsVOC><MaterialMapping>a=b</MaterialMapping></ModelSettingsVOC>",
		  {"Invalid format of value'a=b' for 'MaterialMapping' parameter, expected == separator.",
		   "Invalid format of xml element 'MaterialMapping' in section 'ModelSettingsVOC'",
		   "Invalid format of xml element 'ModelSettingsVOC' in section 'Init'"} },
		{ "<ModelSettingsVOC><MaterialMapping>=</MaterialMapping></ModelSettingsVOC>",
		  {"Invalid format of value'=' for 'MaterialMapping' parameter, expected == separator.",
		   "Invalid format of xml element 'MaterialMapping' in section 'ModelSettingsVOC'",
		   "Invalid format of xml element 'ModelSettingsVOC' in section 'Init'"} },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(c.children);
		XmlFixture f("<Init>" + c.children + "</Init>");
		// A new Init for each case keeps a partly read section from affecting the next one.
		// Comparing the whole chain means that an added, lost or reordered wrapper is noticed.
		Init init;
		EXPECT_EQ(thrownChain([&]() { init.readXML(f.root()); }), c.chain);
	}
	// locations name the reader of each level
	XmlFixture f("<Init><SimulationParameter><StartYear>abc</StartYear></SimulationParameter></Init>");
	Init init;
	// The bad value and the wrapper for its element are both raised in readGeneralParametersXML,
	// which is why it appears twice. The section wrapper comes from readXML.
	EXPECT_EQ(KORVINA_TEST::thrownLocations([&]() { init.readXML(f.root()); }),
			  (Chain{"[Init::readGeneralParametersXML]", "[Init::readGeneralParametersXML]", "[Init::readXML]"}));
}


TEST(Init, CheckParameters) {
	Init init;
	// The default interval already holds a Duration of 5 d, so setting End directly leaves both in
	// place. Reading an interval from a file avoids this conflict, because it replaces the default
	// as a whole.
	init.m_interval.m_para[Interval::IP_END].set("End", "3 d");
	EXPECT_EQ(thrownChain([&]() { init.checkParameters(); }),
			  (Chain{"Interval defines both END and DURATION parameter, only one is allowed.", "Init has invalid parameters."}));
}


// A duration or start that the run cannot reach its end with is refused naming the value as
// written; the file's own unit is kept in the text.
TEST(Init, SimulationDurationsTheRunCanEnd) {
	// A null refusal means that the interval must pass, otherwise the text must match exactly.
	struct Case { const char * interval; const char * refusal; };
	// Both limits are inclusive: 1000 a and 1 s pass. A year counts 365 days, so End at 2000 a is
	// 2000 * 365 * 86400 = 6.3072e10 s. That duration is quoted in seconds because it is computed
	// from Start and End and has no unit of its own in the file. 5e-324 is the smallest positive
	// double, which prints as 4.94066e-324.
	const Case cases[] = {
		{ "<ZEK:Parameter name=\"Duration\" unit=\"a\">1000</ZEK:Parameter>", nullptr },
		{ "<ZEK:Parameter name=\"Duration\" unit=\"s\">1</ZEK:Parameter>", nullptr },
		{ "<ZEK:Parameter name=\"Start\" unit=\"d\">364</ZEK:Parameter>"
		  "<ZEK:Parameter name=\"End\" unit=\"d\">730</ZEK:Parameter>", nullptr },
		// 1e308 a is infinite in seconds, as the stored inf is
		{ "<ZEK:Parameter name=\"Duration\" unit=\"a\">1e308</ZEK:Parameter>",
		  "Invalid simulation duration inf a: not a finite number." },
		{ "<ZEK:Parameter name=\"Duration\" unit=\"a\">inf</ZEK:Parameter>",
		  "Invalid simulation duration inf a: not a finite number." },
		{ "<ZEK:Parameter name=\"Duration\" unit=\"a\">3e10</ZEK:Parameter>",
		  "Invalid simulation duration 3e+10 a: above 1000 a." },
		{ "<ZEK:Parameter name=\"Duration\" unit=\"s\">1e20</ZEK:Parameter>",
		  "Invalid simulation duration 1e+20 s: above 1000 a." },
		{ "<ZEK:Parameter name=\"Duration\" unit=\"s\">1e-9</ZEK:Parameter>",
		  "Invalid simulation duration 1e-09 s: below 1 s." },
		{ "<ZEK:Parameter name=\"Duration\" unit=\"s\">5e-324</ZEK:Parameter>",
		  "Invalid simulation duration 4.94066e-324 s: below 1 s." },
		{ "<ZEK:Parameter name=\"End\" unit=\"a\">2000</ZEK:Parameter>",
		  "Invalid simulation duration 6.3072e+10 s from Start to End: above 1000 a." },
		{ "<ZEK:Parameter name=\"Start\" unit=\"s\">1e20</ZEK:Parameter>"
		  "<ZEK:Parameter name=\"Duration\" unit=\"d\">1</ZEK:Parameter>",
		  "Invalid simulation start 1e+20 s: more than 1000 a after the start of the start year." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.interval);
		// Reading must succeed even for the refused values, infinity included. The refusal belongs
		// to checkParameters, so a throw at this point would fail the test.
		const Init init = readSimulationParameters(std::string("<Interval>") + c.interval + "</Interval>");
		if (c.refusal == nullptr)
			EXPECT_NO_THROW(init.checkParameters());
		else
			EXPECT_EQ(thrownChain([&]() { init.checkParameters(); }), (Chain{ c.refusal, "Init has invalid parameters." }));
	}
}


// one rule for the step parameters, applied by the solver's set-up and the editor's pages
TEST(SolverSettings, TimeStepsTheIntegratorsCanTake) {
	// NaN needs its own cases, because comparisons with it are false and a plain range check would
	// let it through.
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	struct Case {
		SolverSettings::para_t para; double value; const char * unit; const char * problem;
	};
	// Each case changes one parameter and leaves the others at their defaults, so MinTimeStep is
	// judged against a MaxTimeStep of 30 min. Zero is accepted for the initial step but not for
	// the largest one. An initial step of 1e-12 s passes although it lies below the default
	// MinTimeStep of 1e-10 s, since only its own lower limit counts here.
	const Case cases[] = {
		{ SolverSettings::P_InitialTimeStep, 0.01, "s", "" },				// the default
		{ SolverSettings::P_InitialTimeStep, 0, "s", "" },					// the integrator chooses
		{ SolverSettings::P_InitialTimeStep, 1e-12, "s", "" },
		{ SolverSettings::P_InitialTimeStep, 5e-324, "s",
		  "SolverParameter 'InitialTimeStep' 4.94066e-324 s is below the smallest initial step of 1e-12 s." },
		{ SolverSettings::P_InitialTimeStep, inf, "s", "SolverParameter 'InitialTimeStep' inf s is not a finite number." },
		{ SolverSettings::P_InitialTimeStep, NaN, "s", "SolverParameter 'InitialTimeStep' is not a number." },
		{ SolverSettings::P_InitialTimeStep, -1, "s", "SolverParameter 'InitialTimeStep' -1 s is negative." },
		{ SolverSettings::P_InitialTimeStep, 1, "a", "" },					// the integrators lower it to MaxTimeStep
		{ SolverSettings::P_MinTimeStep, NaN, "s", "SolverParameter 'MinTimeStep' is not a number." },
		{ SolverSettings::P_MinTimeStep, -1, "s", "SolverParameter 'MinTimeStep' -1 s is negative." },
		{ SolverSettings::P_MinTimeStep, inf, "s", "SolverParameter 'MinTimeStep' inf s is not a finite number." },
		{ SolverSettings::P_MinTimeStep, 30, "min", "" },					// equal to MaxTimeStep
		{ SolverSettings::P_MinTimeStep, 0.5, "h", "" },
		{ SolverSettings::P_MinTimeStep, 1800.01, "s", "MinTimeStep 1800.01 s is larger than MaxTimeStep 30 min." },
		{ SolverSettings::P_MaxTimeStep, 0, "min", "SolverParameter 'MaxTimeStep' is smaller than/ equal to zero." },
		{ SolverSettings::P_MaxTimeStep, NaN, "min", "SolverParameter 'MaxTimeStep' is not a number." },
		{ SolverSettings::P_MaxTimeStep, inf, "min", "SolverParameter 'MaxTimeStep' inf min is not a finite number." },
	};
	for (const Case & c : cases) {
		// The keyword list supplies the parameter's name from the enum value, so the trace and the
		// name in the message come from one source.
		SCOPED_TRACE(std::string(KeywordList::Keyword("SolverSettings::para_t", c.para)) + " " + c.unit);
		SolverSettings s;
		s.m_para[c.para] = ZEK::Parameter(KeywordList::Keyword("SolverSettings::para_t", c.para), c.value, c.unit);
		// The function returns a text and does not throw. The expected strings are compared in
		// full, so they also fix the unit in which a value is quoted.
		EXPECT_EQ(s.timeStepsProblem(), c.problem);
	}

	// equal limits given in units that do not convert back exactly are equal
	struct Limits { double minValue; const char * minUnit; double maxValue; const char * maxUnit; };
	// Conversions such as 0.011 h to 39.6 s need not give the same double on both sides. A strict
	// comparison could then call MinTimeStep larger than an equal MaxTimeStep, so the check has to
	// tolerate rounding.
	const Limits equal[] = { { 39.6, "s", 0.011, "h" }, { 1.0/24, "d", 60, "min" }, { 1, "h", 1.0/24, "d" } };
	for (const Limits & l : equal) {
		SolverSettings s;
		s.m_para[SolverSettings::P_MinTimeStep] = ZEK::Parameter("MinTimeStep", l.minValue, l.minUnit);
		s.m_para[SolverSettings::P_MaxTimeStep] = ZEK::Parameter("MaxTimeStep", l.maxValue, l.maxUnit);
		EXPECT_EQ(s.timeStepsProblem(), "") << l.minValue << " " << l.minUnit;
	}
}


// A fixed-step integrator whose step count over the run would never end is refused, naming
// step, duration and count; other integrators and counts within the limit pass.
TEST(SolverSettings, FixedStepCountProblem) {
	const double DAY = 86400;
	// The problem text is only a part of the message, which lets a case test the wording that
	// matters to it.
	struct Case {
		SolverSettings::integrator_t integrator;
		double initial;			// s, 0 leaves it unset
		double minStep;			// s, negative keeps the default
		double duration;		// s
		const char * problem;	// part of the text, "" for none
	};
	// The step is InitialTimeStep raised to MinTimeStep and then lowered to MaxTimeStep, and the
	// count is duration / step: 172800 / 1e-12 = 1.728e17. The limit is inclusive, as 5e8 / 0.5 =
	// 1e9 passes and 5.0001e8 / 0.5 = 1.00002e9 does not. The last case needs 1e297 steps, far
	// beyond any integer type, so the count must be handled as a floating-point number.
	const Case CASES[] = {
		{ SolverSettings::I_ExplicitEuler, 1e-12, 0, 2*DAY, "fixed step of 1e-12 s (from 'InitialTimeStep' 1e-12 s) needs 1.728e+17 steps for the simulation duration of 172800 s" },
		{ SolverSettings::I_ExplicitEuler, 1e-12, -1, 2*DAY, "fixed step of 1e-10 s (from 'MinTimeStep' 1e-10 s, which raises 'InitialTimeStep' 1e-12 s) needs" },	// raised to the default MinTimeStep
		{ SolverSettings::I_ExplicitEuler, 1e-12, 1e-3, 2*DAY, "" },		// raised to MinTimeStep: 1.7e8 steps
		{ SolverSettings::I_ExplicitEuler, 0.5, 0, 5e8, "" },				// exactly 1e9 steps
		{ SolverSettings::I_ExplicitEuler, 0.5, 0, 5.0001e8, "more than the 1e+09 steps allowed" },
		{ SolverSettings::I_ExplicitEuler, 1e-12, 0, 0, "" },				// no run
		{ SolverSettings::I_ExplicitEuler, 0, 0, 2*DAY, "" },				// the integrator refuses a first step of 0
		{ SolverSettings::I_CVODE, 1e-12, 0, 2*DAY, "" },
		{ SolverSettings::I_ImplicitEuler, 1e-12, 0, 2*DAY, "" },
		{ SolverSettings::I_ExplicitEuler, 1e3, 0, 1e300, "needs 1e+297 steps" },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(std::to_string(c.initial) + " s over " + std::to_string(c.duration) + " s");
		SolverSettings s;
		s.m_integrator = c.integrator;
		s.m_para[SolverSettings::P_InitialTimeStep] = ZEK::Parameter("InitialTimeStep", c.initial, "s");
		// A negative entry leaves the default of 1e-10 s in force, which the second case needs to
		// show that this default raises the first step.
		if (c.minStep >= 0)
			s.m_para[SolverSettings::P_MinTimeStep] = ZEK::Parameter("MinTimeStep", c.minStep, "s");
		const std::string problem = s.fixedStepCountProblem(c.duration);
		// The empty case needs its own comparison: searching for an empty string succeeds in any
		// text, so find would accept a refusal where none is expected.
		if (*c.problem == 0) {
			EXPECT_EQ(problem, "");
		}
		else {
			EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
		}
	}
	// a first step above MaxTimeStep is lowered to it
	SolverSettings s;
	s.m_integrator = SolverSettings::I_ExplicitEuler;
	s.m_para[SolverSettings::P_InitialTimeStep] = ZEK::Parameter("InitialTimeStep", 1, "d");
	s.m_para[SolverSettings::P_MaxTimeStep] = ZEK::Parameter("MaxTimeStep", 1e-6, "s");
	// 1e4 s / 1e-6 s = 1e10 steps. The message quotes both limits in their own units, 1e-06 s and
	// 1 d, as the user entered them.
	EXPECT_NE(s.fixedStepCountProblem(1e4).find("fixed step of 1e-06 s (from 'MaxTimeStep' 1e-06 s, which lowers "
												"'InitialTimeStep' 1 d) needs 1e+10 steps"), std::string::npos)
		<< s.fixedStepCountProblem(1e4);
}


// The refusal names the limit the fixed step comes from and the remedy for that limit: a larger
// first step does not help when MaxTimeStep lowers it.
TEST(SolverSettings, FixedStepCountNamesTheLimitThatApplies) {
	// maxStep is in minutes while the other two are in seconds, so 1e-8 stands for 6e-7 s.
	struct Case {
		double initial;			// s
		double minStep;			// s
		double maxStep;			// min
		const char * remedy;
		const char * notSaid;
	};
	// Over 1e6 s each case exceeds 1e9 steps, so a refusal is certain and only its advice varies.
	// In the last case MinTimeStep raises the step from 1e-9 s to 1 s, then MaxTimeStep cuts it to
	// 6e-7 s. The upper limit is applied last and is therefore the one to change.
	const Case CASES[] = {
		{ 1e-6, 0, 30, "choose a larger InitialTimeStep or another integrator", "MinTimeStep" },
		{ 1e-9, 1e-6, 30, "choose a larger MinTimeStep or another integrator", "MaxTimeStep" },
		{ 60, 0, 1e-8, "choose a larger MaxTimeStep or another integrator", "larger InitialTimeStep" },
		// MinTimeStep above MaxTimeStep: the step is MaxTimeStep
		{ 1e-9, 1, 1e-8, "choose a larger MaxTimeStep or another integrator", "larger MinTimeStep" },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(std::to_string(c.initial) + " " + std::to_string(c.minStep) + " " + std::to_string(c.maxStep));
		SolverSettings s;
		// The explicit Euler integrator is set because the count applies to its fixed step. CVODE
		// and implicit Euler return no problem text in the test above.
		s.m_integrator = SolverSettings::I_ExplicitEuler;
		s.m_para[SolverSettings::P_InitialTimeStep] = ZEK::Parameter("InitialTimeStep", c.initial, "s");
		s.m_para[SolverSettings::P_MinTimeStep] = ZEK::Parameter("MinTimeStep", c.minStep, "s");
		s.m_para[SolverSettings::P_MaxTimeStep] = ZEK::Parameter("MaxTimeStep", c.maxStep, "min");
		const std::string problem = s.fixedStepCountProblem(1e6);
		EXPECT_NE(problem.find(c.remedy), std::string::npos) << problem;
		// Where a limit overrides InitialTimeStep, the message may still mention that parameter as
		// the one lowered. The unwanted text is then the whole phrase "larger InitialTimeStep",
		// the wrong advice, and not the bare name.
		EXPECT_EQ(problem.find(c.notSaid), std::string::npos) << problem;
	}
}
