// Init section writer: what is left out at the defaults, the complete-project form and read-back.

#include <KORVINA/Init.h>

#include <ZEK/Unit.h>

#include "WriterTestSupport.h"

using namespace KORVINA;
using writertest::Root;
using writertest::compact;

TEST(InitWriter, DefaultInitWritesNothingEvenWhenComplete) {
	for (bool complete : {false, true}) {
		Root root;
		Init().writeXML(root(), complete);
		EXPECT_EQ(root()->FirstChild(), nullptr) << "complete=" << complete;
	}
}

TEST(InitWriter, ChangedDefaultTemperatureOnly) {
	Init init;
	// One changed value brings in the surrounding elements: SimulationParameter is written with
	// its balance equation module, although the module was not touched. The default humidity stays
	// out.
	init.m_defaultInitialCondition[Init::DIC_DefaultTemperature].set("DefaultTemperature", 15, ZEK::Unit("C"));
	Root root;
	init.writeXML(root(), false);
	const TiXmlElement * e = root.child("Init");
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(compact(e),
		"<Init><SimulationParameter><BalanceEquationModule>BEHeat</BalanceEquationModule>"
		"<DefaultInitialCondition name=\"DefaultTemperature\" unit=\"C\">15</DefaultInitialCondition>"
		"</SimulationParameter></Init>");
	// comment before, separator after
	ASSERT_NE(e->PreviousSibling(), nullptr);
	EXPECT_EQ(std::string(e->PreviousSibling()->Value()), "Model data, solver settings, general parameters");
	ASSERT_NE(e->NextSibling(), nullptr);
	EXPECT_EQ(e->NextSibling()->Type(), TiXmlNode::TINYXML_COMMENT);
}

TEST(InitWriter, DefaultConditionValueTextReadsBackExactly) {
	struct Case { double value; const char * unit; const char * text; };
	// The usual six digits of a stream would turn 293.1512345 into 293.151. The large value is
	// expected in exponent form, which reads back just as well.
	const Case cases[] = {
		{ 293.15, "K", "293.15" },
		{ 293.1512345, "K", "293.1512345" },	// every digit: the value must read back as it is
		{ 1.5e6, "K", "1.5e+06" },
	};
	for (const Case & c : cases) {
		Init init;
		init.m_defaultInitialCondition[Init::DIC_DefaultTemperature].set("DefaultTemperature", c.value, ZEK::Unit(c.unit));
		Root root;
		init.writeXML(root(), false);
		const TiXmlElement * d = root.child("Init")->FirstChildElement("SimulationParameter")
			->FirstChildElement("DefaultInitialCondition");
		ASSERT_NE(d, nullptr);
		EXPECT_EQ(std::string(d->Attribute("unit")), c.unit);
		EXPECT_EQ(std::string(d->GetText()), c.text);
	}
}

TEST(InitWriter, CompleteProjectWritesAllFlagsAndDefaults) {
	Init init;
	// Assigns just the value; the element must still come out under the name StartYear.
	init.m_intpara[Init::IP_StartYear].value = 2010;
	Root root;
	init.writeXML(root(), true);
	const TiXmlElement * sim = root.child("Init")->FirstChildElement("SimulationParameter");
	ASSERT_NE(sim, nullptr);
	// Untouched solver settings stay out even in the complete form.
	EXPECT_EQ(root.child("Init")->FirstChildElement("SolverParameter"), nullptr);
	EXPECT_NE(sim->FirstChildElement("Interval"), nullptr);
	EXPECT_EQ(std::string(sim->FirstChildElement("StartYear")->GetText()), "2010");
	int flags = 0;
	// Collected in file order, so the comparison below checks the order of the two flags as well
	// as their values.
	std::string unnamed;
	for (const TiXmlElement * f = sim->FirstChildElement("ZEK:Flag"); f; f = f->NextSiblingElement("ZEK:Flag")) {
		++flags;
		if (std::string(f->Attribute("name")) == "UseIce" || std::string(f->Attribute("name")) == "UseCustomLocation")
			unnamed += std::string(f->Attribute("name")) + "=" + f->GetText() + ";";
	}
	// A plain count: adding a flag to the complete form means raising this number, and the same
	// goes for the default conditions below.
	EXPECT_EQ(flags, 8);
	EXPECT_EQ(unnamed, "UseIce=false;UseCustomLocation=false;");
	int dics = 0;
	for (const TiXmlElement * d = sim->FirstChildElement("DefaultInitialCondition"); d; d = d->NextSiblingElement("DefaultInitialCondition"))
		++dics;
	EXPECT_EQ(dics, 2);
	ASSERT_NE(sim->FirstChildElement("LambdaSelection"), nullptr);
	EXPECT_EQ(std::string(sim->FirstChildElement("LambdaSelection")->GetText()), "LambdaMoistureDependent");
	// without the flag only the start year shows
	Root plain;
	// The same settings written again, so the difference between the two texts comes from the
	// second argument alone.
	init.writeXML(plain(), false);
	EXPECT_EQ(compact(plain.child("Init")),
		"<Init><SimulationParameter><BalanceEquationModule>BEHeat</BalanceEquationModule>"
		"<StartYear>2010</StartYear></SimulationParameter></Init>");
}

TEST(InitWriter, SolverSettingsIntegratorOnly) {
	SolverSettings s;
	s.m_integrator = SolverSettings::I_ImplicitEuler;
	Root root;
	s.writeXML(root(), false);
	EXPECT_EQ(compact(root.child("SolverParameter")),
		"<SolverParameter><Integrator>ImplicitEuler</Integrator></SolverParameter>");

	Root complete;
	s.writeXML(complete(), true);
	const TiXmlElement * e = complete.child("SolverParameter");
	// the complete form writes the preconditioner the settings hold, also "Auto"
	EXPECT_EQ(std::string(e->FirstChildElement("Preconditioner")->GetText()), "Auto");
	// The complete form does not invent a linear solver that was not chosen, while the
	// preconditioner above is written.
	EXPECT_EQ(e->FirstChildElement("LESSolver"), nullptr);
	int paras = 0;
	for (const TiXmlElement * p = e->FirstChildElement("ZEK:Parameter"); p; p = p->NextSiblingElement("ZEK:Parameter"))
		++paras;
	int set = 0;
	// The expected number is counted from the parameters that have a name instead of being fixed,
	// so the test stays valid if the set of default parameters changes.
	for (const ZEK::Parameter & p : s.m_para)
		set += p.name.empty() ? 0 : 1;
	EXPECT_EQ(paras, set);

	Root none;
	// Asking for the complete form is not enough by itself: naming an integrator above is what
	// brought the section out.
	SolverSettings().writeXML(none(), true);
	EXPECT_EQ(none()->FirstChild(), nullptr);
}

TEST(InitWriter, ModulesSaltAndVOC) {
	Init init;
	// The map key becomes the text of the Module element and the mapped value its overrides
	// attribute. The source modules stay empty, so no element is expected for them.
	init.m_fluxModules["FluxA"] = "FluxB";
	init.m_modelSettingsVOC.m_materialMapping["a"] = "b";
	init.m_modelSettingsSalt.m_saltSpeciesIDs = "Na+ Cl-";
	Root root;
	init.writeXML(root(), false);
	const TiXmlElement * e = root.child("Init");
	EXPECT_EQ(compact(e->FirstChildElement("SimulationParameter")->FirstChildElement("FluxModules")),
		"<FluxModules><Module overrides=\"FluxB\">FluxA</Module></FluxModules>");
	EXPECT_EQ(e->FirstChildElement("SimulationParameter")->FirstChildElement("SourceModules"), nullptr);
	EXPECT_EQ(compact(e->FirstChildElement("ModelSettingsVOC")),
		"<ModelSettingsVOC><MaterialMapping>a == b</MaterialMapping></ModelSettingsVOC>");
	EXPECT_EQ(compact(e->FirstChildElement("ModelSettingsSalt")),
		"<ModelSettingsSalt><SaltSpeciesIDs>Na+ Cl-</SaltSpeciesIDs></ModelSettingsSalt>");
}

TEST(InitWriter, IntervalStartAndDuration) {
	Interval zero;
	// A start of 0 is left out and the duration alone is written; the second interval, starting at
	// 1, has both.
	zero.setStartAndDuration(0, 3, ZEK::Unit("d"));
	Root a;
	zero.writeXML(a());
	EXPECT_EQ(compact(a.child("Interval")),
		"<Interval><ZEK:Parameter name=\"Duration\" unit=\"d\">3</ZEK:Parameter></Interval>");
	Interval one;
	one.setStartAndDuration(1, 3, ZEK::Unit("d"));
	Root b;
	one.writeXML(b());
	EXPECT_EQ(compact(b.child("Interval")),
		"<Interval><ZEK:Parameter name=\"Start\" unit=\"d\">1</ZEK:Parameter>"
		"<ZEK:Parameter name=\"Duration\" unit=\"d\">3</ZEK:Parameter></Interval>");
	// The result is in seconds whatever the unit of the parameter: 3 * 86400 = 259200.
	EXPECT_DOUBLE_EQ(one.duration(), 3 * 86400.0);
	Interval endOnly;
	// No duration is set here, so it has to follow from the bounds: 4 d - 1 d = 3 d.
	endOnly.m_para[Interval::IP_START].set("Start", 1, ZEK::Unit("d"));
	endOnly.m_para[Interval::IP_END].set("End", 4, ZEK::Unit("d"));
	EXPECT_DOUBLE_EQ(endOnly.duration(), 3 * 86400.0);
	// The two intervals differ in their start alone, so the start must take part in the
	// comparison.
	EXPECT_TRUE(one != zero);
	EXPECT_FALSE(zero != zero);
}

TEST(InitWriter, RichInitReadsBackAndWritesIdentically) {
	// The round trip covers the members set here. A new setting should be added with a value other
	// than its default, since the writer may leave a default out and the test would then show
	// nothing.
	Init init;
	init.m_balanceEquationModule = "BEHeatMoisture";
	init.m_fluxModules["FluxA"] = "Over1";
	init.m_sourceModules["SourceB"] = "Over2";
	init.m_interval.setStartAndDuration(2, 365, ZEK::Unit("d"));
	init.m_para[Init::P_Longitude].set("Longitude", 13.7, ZEK::Unit("Deg"));
	init.m_para[Init::P_Albedo].set("Albedo", 0.35, ZEK::Unit("---"));
	init.m_intpara[Init::IP_TimeZone].set("TimeZone", 1);
	init.m_flags[Init::F_UseIce].set("UseIce", true);
	// Explicitly set to false, which is not the same as left alone: the flag has to survive
	// writing and reading with that value.
	init.m_flags[Init::F_UseKirchhoffPotential].set("UseKirchhoffPotential", false);
	init.m_defaultInitialCondition[Init::DIC_DefaultRelativeHumidity].set("DefaultRelativeHumidity", 55, ZEK::Unit("%"));
	init.m_climateDataFilePath = ZEK::Path("${Climate Database}/Potsdam.c6b");
	init.m_lambdaSelection = Init::LS_LambdaDry;
	init.m_solverSettings.m_integrator = SolverSettings::I_CVODE;
	init.m_solverSettings.m_lesSolver = SolverSettings::LES_GMRES;
	init.m_solverSettings.m_preconditioner = SolverSettings::PC_Band;
	init.m_solverSettings.m_para[SolverSettings::P_RelTol].set("RelTol", 1e-6, ZEK::Unit("---"));
	init.m_solverSettings.m_flags[SolverSettings::F_UseStabilityLimitDetection].set("UseStabilityLimitDetection", false);
	init.m_modelSettingsSalt.m_saltDatabase = ZEK::Path("${Salt Database}/salts.xml");
	init.m_modelSettingsSalt.m_saltSpeciesIDs = "NaCl";
	init.m_modelSettingsVOC.m_vocDatabase = ZEK::Path("voc/db.xml");
	init.m_modelSettingsVOC.m_vocID = "Toluene";
	init.m_modelSettingsVOC.m_materialMapping["Brick"] = "M1";
	for (bool complete : {false, true}) {
		Root first;
		init.writeXML(first(), complete);
		Init read;
		read.readXML(first.child("Init"));
		// the complete form names the unnamed flags, so only the plain form reads back equal
		if (!complete) {
			EXPECT_FALSE(read != init);
		}
		Root second;
		read.writeXML(second(), complete);
		// Both texts use the same form, so a difference points to a value lost or changed in
		// reading.
		EXPECT_EQ(second.text(), first.text()) << "complete=" << complete;
		// The second round must be stable in the complete form too: read already holds the names
		// taken from the first file, so reading its output again has to give an equal object.
		Init reread;
		reread.readXML(second.child("Init"));
		EXPECT_FALSE(reread != read);
	}
}
