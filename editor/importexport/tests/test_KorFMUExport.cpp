// The FMU archive: the model description written from the template, and the export steps with
// their failures (the project collection is the real one, the library a stand-in file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <quazip/JlCompress.h>

#include <KORVINA/Interval.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/Project.h>

#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>

#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include <KorvinaTest/RunningSolver.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "EditorTestPaths.h"
#include "KorFMUExport.h"
#include "KorProjectHandler.h"
#include "KorProjectPackage.h"
#include "KorSettings.h"
#include "core/tests/EditorTestAppInterface.h"

namespace {

typedef KorFMUExport::FMIVariable Var;

QString q(const std::string & s) { return QString::fromStdString(s); }

/*! Puts the temporary folder of the environment back as it was. */
void restoreTmpDir(bool wasSet, const QByteArray & value) {
	if (wasSet)
		qputenv("TMPDIR", value);
	else
		qunsetenv("TMPDIR");
}

std::string fileContents(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

Var var(bool input, const QString & name, const QString & unit) {
	Var v;
	v.m_isInput = input;
	v.m_varName = name;
	v.m_unit = unit;
	v.m_keyword = "Temperature";
	return v;
}

/*! The template of the program's resources. */
QString templateText() {
	QFile f(KorFMUExport::TEMPLATE_RESOURCE);
	EXPECT_TRUE(f.open(QIODevice::ReadOnly));
	return QString::fromUtf8(f.readAll());
}

QString description(const std::vector<Var> & vars, double simEnd = 172800) {
	return KorFMUExport("Wall_A", "/x/Wall_A.fmu", vars).modelDescription(templateText(), "2026-03-02T09:05:07", simEnd);
}

/*! The elements of that tag name, in document order. */
std::vector<QDomElement> elements(const QDomDocument & doc, const QString & tag) {
	std::vector<QDomElement> list;
	const QDomNodeList nodes = doc.elementsByTagName(tag);
	for (int i = 0; i < nodes.count(); ++i)
		list.push_back(nodes.at(i).toElement());
	return list;
}

/*! The indices (from 1) of the Unknown elements of a ModelStructure part, in document order. */
std::vector<int> unknownIndices(const QDomDocument & doc, const QString & part) {
	std::vector<int> list;
	for (const QDomElement & e : elements(doc, part))
		for (QDomElement u = e.firstChildElement("Unknown"); !u.isNull(); u = u.nextSiblingElement("Unknown"))
			list.push_back(u.attribute("index").toInt());
	return list;
}

/*! The rules of FMI 2.0 for ModelStructure, units and start values, as the standard states them:
	Outputs lists every variable of causality "output", once each, in ascending order of index;
	InitialUnknowns lists exactly the outputs whose initial is "approx" or "calculated" (the default
	of an output) and the calculated parameters with such an initial, in ascending order (in
	co-simulation without states and derivatives); neither element is present without an Unknown;
	an input has a start value; and (with requireOutputUnits) every output names the unit its
	values are given in. */
void checkModelStructure(const QDomDocument & doc, const std::vector<QDomElement> & variables,
						 bool requireOutputUnits = true)
{
	std::vector<int> outputs, initialUnknowns;
	for (std::size_t i = 0; i < variables.size(); ++i) {
		const QDomElement & v = variables[i];
		const QString causality = v.attribute("causality", "local");
		const QString initial = v.attribute("initial", causality == "output" || causality == "calculatedParameter"
			? "calculated" : "");
		const QDomElement real = v.firstChildElement("Real");
		if (causality == "output") {
			outputs.push_back(static_cast<int>(i + 1));
			EXPECT_FALSE(real.hasAttribute("start") && initial == "calculated") << "a calculated output has no start";
			if (requireOutputUnits) {
				EXPECT_FALSE(real.attribute("unit").isEmpty()) << "output without unit: " << v.attribute("name").toStdString();
			}
		}
		if ((causality == "output" || causality == "calculatedParameter") && (initial == "approx" || initial == "calculated"))
			initialUnknowns.push_back(static_cast<int>(i + 1));
		if (causality == "input") {
			EXPECT_TRUE(v.firstChildElement().hasAttribute("start")) << "input without start: " << v.attribute("name").toStdString();
		}
	}
	EXPECT_EQ(unknownIndices(doc, "Outputs"), outputs);
	EXPECT_EQ(unknownIndices(doc, "InitialUnknowns"), initialUnknowns);
	EXPECT_TRUE(unknownIndices(doc, "Derivatives").empty());
	for (const char * part : { "Outputs", "Derivatives", "InitialUnknowns" })
		for (const QDomElement & e : elements(doc, part))
			EXPECT_FALSE(e.firstChildElement("Unknown").isNull()) << "empty " << part;
	EXPECT_LE(elements(doc, "ModelStructure").size(), 1u);
}

/*! Checks what every description must satisfy and returns the parsed document: well-formed, valid
	for xmllint, unique names and value references, every Real unit defined, every Unknown an output. */
QDomDocument checkedDescription(const QString & text, const std::string & file, bool requireOutputUnits = true) {
	QDomDocument doc;
	QString error;
	int line = 0;
	EXPECT_TRUE(doc.setContent(text, &error, &line)) << error.toStdString() << " line " << line;
	{
		std::ofstream out(file, std::ios::binary);
		out << text.toStdString();
	}
	QProcess xmllint;
	xmllint.start("xmllint", { "--noout", "--nonet", q(file) });
	EXPECT_TRUE(xmllint.waitForFinished(60000));
	EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();

	std::set<QString> names, refs, units;
	for (const QDomElement & u : elements(doc, "Unit"))
		units.insert(u.attribute("name"));
	const std::vector<QDomElement> variables = elements(doc, "ScalarVariable");
	for (const QDomElement & v : variables) {
		EXPECT_TRUE(names.insert(v.attribute("name")).second) << v.attribute("name").toStdString();
		EXPECT_TRUE(refs.insert(v.attribute("valueReference")).second) << v.attribute("valueReference").toStdString();
		const QDomElement real = v.firstChildElement("Real");
		// a unit attribute names a defined unit, and is never empty
		if (!real.isNull() && real.hasAttribute("unit")) {
			EXPECT_FALSE(real.attribute("unit").isEmpty());
			EXPECT_EQ(units.count(real.attribute("unit")), 1u) << real.attribute("unit").toStdString();
		}
	}
	for (const QDomElement & u : elements(doc, "Unknown")) {
		const int index = u.attribute("index").toInt();
		const bool inRange = index >= 1 && index <= static_cast<int>(variables.size());
		EXPECT_TRUE(inRange) << index;
		if (inRange) {
			EXPECT_EQ(variables[index - 1].attribute("causality"), "output");
		}
	}
	checkModelStructure(doc, variables, requireOutputUnits);
	return doc;
}

/*! value reference, causality, start and unit of every variable: "101 input 23 C". */
QStringList variableSummary(const QDomDocument & doc) {
	QStringList list;
	for (const QDomElement & v : elements(doc, "ScalarVariable")) {
		const QDomElement value = v.firstChildElement();
		list << QString("%1 %2 %3 %4").arg(v.attribute("valueReference"), v.attribute("causality"),
			value.attribute("start", "-"), value.attribute("unit", "-")).trimmed();
	}
	return list;
}

} // namespace


TEST(KorFMUDescription, VariablesUnitsAndOutputsFromTheList) {
	KorvinaTest::ScratchDir dir;
	const QString text = description({ var(true, "ClimateCond.Outdoor", "C"), var(true, "ClimateCond.RH", "%"),
									   var(false, "Surface_T", "C") });
	const QDomDocument doc = checkedDescription(text, dir.path("modelDescription.xml"));

	EXPECT_EQ(variableSummary(doc), QStringList({ "101 input 23 C", "102 input 50 %", "103 output - C",
												  "42 parameter  -" }));
	const std::vector<QDomElement> vars = elements(doc, "ScalarVariable");
	EXPECT_EQ(vars[0].attribute("name"), "ClimateCond.Outdoor");
	EXPECT_EQ(vars[0].attribute("variability"), "continuous");
	EXPECT_EQ(vars[2].attribute("initial"), "calculated");
	EXPECT_EQ(vars[3].attribute("name"), "ResultsRootDir");
	// the output once among the outputs and once among the initial unknowns
	EXPECT_EQ(elements(doc, "Unknown").size(), 2u);
	EXPECT_EQ(unknownIndices(doc, "Outputs"), std::vector<int>{ 3 });
	EXPECT_EQ(unknownIndices(doc, "InitialUnknowns"), std::vector<int>{ 3 });
	EXPECT_TRUE(text.contains(" \t\t\t<Unknown index=\"3\"/>\n"));
	EXPECT_EQ(elements(doc, "Unit").size(), 2u);
	EXPECT_TRUE(text.contains("\t\t<!-- Index of variable = \"2\" -->\n\t\t<ScalarVariable\n\t\t\tname=\"ClimateCond.RH\"\n"));

	const QDomElement root = doc.documentElement();
	EXPECT_EQ(root.attribute("fmiVersion"), "2.0");
	EXPECT_EQ(root.attribute("modelName"), "Wall_A");
	EXPECT_EQ(root.attribute("version"), "6.1.8");
	EXPECT_EQ(root.attribute("generationDateAndTime"), "2026-03-02T09:05:07");
	EXPECT_EQ(root.attribute("guid").size(), 38);
	EXPECT_EQ(root.firstChildElement("CoSimulation").attribute("modelIdentifier"), "Wall_A");
	EXPECT_EQ(root.firstChildElement("DefaultExperiment").attribute("stopTime"), "172800");
	EXPECT_FALSE(text.contains("${"));
}


TEST(KorFMUDescription, NoVariablesLeaveOnlyTheResultsDirectory) {
	KorvinaTest::ScratchDir dir;
	const QString text = description({});
	const QDomDocument doc = checkedDescription(text, dir.path("modelDescription.xml"));
	EXPECT_EQ(variableSummary(doc), QStringList({ "42 parameter  -" }));
	EXPECT_TRUE(elements(doc, "UnitDefinitions").empty());
	// FMI 2.0 wants at least one Unknown in Outputs: without outputs the element goes
	EXPECT_TRUE(elements(doc, "Outputs").empty());
	EXPECT_EQ(elements(doc, "ModelStructure").size(), 1u);

	// inputs only: units, still no Outputs
	const QDomDocument inputsOnly = checkedDescription(description({ var(true, "a", "C") }), dir.path("inputs.xml"));
	EXPECT_EQ(elements(inputsOnly, "Unit").size(), 1u);
	EXPECT_TRUE(elements(inputsOnly, "Outputs").empty());
}


TEST(KorFMUDescription, ProjectStartValuesCapabilitiesAndMissingUnits) {
	KorvinaTest::ScratchDir dir;
	Var outdoor = var(true, "ClimateCond.Outdoor", "C");
	outdoor.m_start = "-7.25";
	const QString text = description({ outdoor, var(true, "ClimateCond.RH", "%"), var(false, "Odd", "") });
	// an output of a quantity no list knows: the only one without a unit
	const QDomDocument doc = checkedDescription(text, dir.path("modelDescription.xml"), false);
	// the project's value, else the fallback by unit; no unit attribute where none is known
	EXPECT_EQ(variableSummary(doc), QStringList({ "101 input -7.25 C", "102 input 50 %", "103 output - -",
												  "42 parameter  -" }));
	EXPECT_EQ(elements(doc, "Unit").size(), 2u);
	const QDomElement coSimulation = doc.documentElement().firstChildElement("CoSimulation");
	EXPECT_EQ(coSimulation.attribute("canGetAndSetFMUstate"), "true");
	EXPECT_EQ(coSimulation.attribute("canSerializeFMUstate"), "true");
}


// the host learns the limits the co-simulation library holds each input to, in the input's unit
TEST(KorFMUDescription, InputsDeclareThePhysicalRangeOfTheirQuantity) {
	KorvinaTest::ScratchDir dir;
	struct Case { const char * keyword; const char * unit; const char * min; const char * max; };
	const Case cases[] = {
		{ "Temperature", "C", "-273.15", "200" },
		{ "Temperature", "K", "0", "473.15" },
		{ "SkyTemperature", "C", "-273.15", "200" },
		{ "RelativeHumidity", "%", "0", "100" },
		{ "RelativeHumidity", "---", "0", "1" },
		{ "CloudCoverage", "%", "0", "100" },
		{ "WindVelocity", "m/s", "0", "150" },
		{ "GasPressure", "Pa", "0", "1e+07" },
		{ "SWRadiationDirect", "W/m2", "0", "5000" },
		// no range rule, a unit of another quantity, no unit: no limits
		{ "HeatFlux", "W/m2", nullptr, nullptr },
		{ "Temperature", "%", nullptr, nullptr },
		{ "Temperature", "", nullptr, nullptr },
	};
	std::vector<Var> vars;
	for (const Case & c : cases) {
		Var v = var(true, QString("ClimateCond.In%1").arg(vars.size()), c.unit);
		v.m_keyword = c.keyword;
		vars.push_back(v);
	}
	vars.push_back(var(false, "Surface_T", "C"));
	const QDomDocument doc = checkedDescription(description(vars), dir.path("modelDescription.xml"), false);
	const std::vector<QDomElement> read = elements(doc, "ScalarVariable");
	ASSERT_EQ(read.size(), vars.size() + 1);
	for (std::size_t i = 0; i < std::size(cases); ++i) {
		const Case & c = cases[i];
		const QDomElement real = read[i].firstChildElement("Real");
		SCOPED_TRACE(std::string(c.keyword) + " in '" + c.unit + "'");
		EXPECT_EQ(real.attribute("min", "-"), c.min == nullptr ? "-" : c.min);
		EXPECT_EQ(real.attribute("max", "-"), c.max == nullptr ? "-" : c.max);
		if (c.min != nullptr) {
			const double start = real.attribute("start").toDouble();
			EXPECT_TRUE(start >= real.attribute("min").toDouble() && start <= real.attribute("max").toDouble());
		}
	}
	// an output is what the model computes: no limits
	const QDomElement output = read[std::size(cases)].firstChildElement("Real");
	EXPECT_FALSE(output.hasAttribute("min") || output.hasAttribute("max"));
}


TEST(KorFMUDescription, StartValuesByUnit) {
	struct Case { QString unit; QString start; };
	const Case cases[] = { { "C", "23" }, { "%", "50" }, { "Pa", "2000" }, { "K", "293.15" }, { "m/s", "0" },
						   { "c", "0" }, { "", "0" } };
	for (const Case & c : cases)
		EXPECT_EQ(KorFMUExport::startValue(c.unit), c.start) << c.unit.toStdString();
}


TEST(KorFMUDescription, StopTimeIsTheEndOfTheSimulationInterval) {
	struct Case { const char * tag; double start, duration, end; const char * unit; QString stopTime; };
	const Case cases[] = {
		{ "one year", 0, 31536000, -1, "s", "3.1536e+07" },
		{ "end only", 0, -1, 86400, "s", "86400" },
		{ "start plus duration in days", 1, 2, -1, "d", "259200" },
		// more digits than six: the FMU's default run must end where the project's does
		{ "a year and half a second", 0, 31536000.5, -1, "s", "31536000.5" },
		{ "seven digits", 0, 1234567, -1, "s", "1234567" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.tag);
		KORVINA::Interval interval;
		interval.m_para[KORVINA::Interval::IP_START].set("Start", c.start, ZEK::Unit(c.unit));
		if (c.duration >= 0)
			interval.m_para[KORVINA::Interval::IP_DURATION].set("Duration", c.duration, ZEK::Unit(c.unit));
		if (c.end >= 0)
			interval.m_para[KORVINA::Interval::IP_END].set("End", c.end, ZEK::Unit(c.unit));
		QDomDocument doc;
		ASSERT_TRUE(doc.setContent(description({}, interval.endTime())));
		EXPECT_EQ(doc.documentElement().firstChildElement("DefaultExperiment").attribute("stopTime"), c.stopTime);
	}
}


TEST(KorFMUDescription, NamesAndUnitsAreEscaped) {
	KorvinaTest::ScratchDir dir;
	const QDomDocument doc = checkedDescription(description({ var(true, "ClimateCond.a&b<\"c\">", "C"),
		var(false, "x'y", "kg/m3&"), var(false, "${UNIT_DEFINITIONS}", "${MODELNAME}") }), dir.path("escaped.xml"));
	const std::vector<QDomElement> vars = elements(doc, "ScalarVariable");
	EXPECT_EQ(vars[0].attribute("name"), "ClimateCond.a&b<\"c\">");
	EXPECT_EQ(vars[1].attribute("name"), "x'y");
	EXPECT_EQ(vars[1].firstChildElement("Real").attribute("unit"), "kg/m3&");
	// texts that look like placeholders are not replaced again
	EXPECT_EQ(vars[2].attribute("name"), "${UNIT_DEFINITIONS}");
	EXPECT_EQ(vars[2].firstChildElement("Real").attribute("unit"), "${MODELNAME}");
	EXPECT_EQ(elements(doc, "UnitDefinitions").size(), 1u);
}


TEST(KorFMUDescription, TemplateIsTheFmi2DescriptionWithWindowsLineEnds) {
	const QString text = templateText();
	EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
	EXPECT_EQ(text.count("\r\n"), text.count("\n"));
	for (const char * line : { "\r\n${UNIT_DEFINITIONS}\r\n", "\r\n${MODELVARIABLES}\r\n", "\r\n${MODEL_STRUCTURE_OUTPUTS}\r\n" })
		EXPECT_TRUE(text.contains(line)) << line;
	EXPECT_EQ(text.count("${MODELNAME}"), 2);
	EXPECT_TRUE(text.contains("\tdescription=\"A KORVINA Simulation Model\"\r\n"));
	EXPECT_TRUE(text.contains("<DefaultExperiment startTime=\"0.0\" stopTime=\"${SIMDURATION}\" tolerance=\"1e-06\"/>"));
	EXPECT_TRUE(text.contains("canHandleVariableCommunicationStepSize=\"true\""));
}


namespace {

/*! Collects the project files the way the main window does, for the handler's project. */
class CollectingAppInterface : public EditorTest::TestAppInterface {
public:
	bool collectProjectFiles(const QString & targetDir, const KORVINA::Project & project) override {
		++m_collections;
		if (m_duringCollection)
			m_duringCollection();
		return KorProjectPackage::collectProjectFiles(nullptr, *m_handler, targetDir, project);
	}
	KorProjectHandler *		m_handler = nullptr;
	int						m_collections = 0;
	/*! Called while the export runs (a solver started meanwhile). */
	std::function<void()>	m_duringCollection;
};

/*! The open project "Wall A.k6p" (the pipe wall with its material in a database folder), a
	stand-in library beside a stand-in program, the user's temporary folder in the scratch folder
	and recorded boxes. */
class KorFMUExportTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_hadTmp = qEnvironmentVariableIsSet("TMPDIR");
		m_oldTmp = qgetenv("TMPDIR");
		qputenv("TMPDIR", m_dir.path("tmp").c_str());
		QDir().mkpath(q(m_dir.path("tmp")));
		m_settings.reset(new KorSettings("KorvinaTest", "EditorImportexportTests"));
		m_settings->m_directories[KorSettings::MaterialDatabase] = q(m_dir.path("db"));
		m_dir.write("db/Masonry.m6", fileContents(KORVINA_EDITOR_TEST_DATA_DIR "/fmu/Masonry.m6"));
		m_dir.write("project/Wall A.k6p", fileContents(KORVINA_EDITOR_TEST_DATA_DIR "/fmu/PipeWall.k6p"));
		m_dir.write("project/thumb.png", "png");
		m_dir.write("install/KorvinaSolverFMI.so", "linux library");
		m_handler.reset(new KorProjectHandler);
		m_handler->loadProject(nullptr, q(m_dir.path("project/Wall A.k6p")), true);
		ASSERT_TRUE(m_handler->isValid());
		m_app.m_handler = m_handler.get();

		m_sources.m_projectFile = q(m_dir.path("project/Wall A.k6p"));
		m_sources.m_thumbnail = q(m_dir.path("project/thumb.png"));
		m_sources.m_installDir = q(m_dir.path("install"));

		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		h.critical = [this](QWidget *, const QString & title, const QString & text) { m_boxes << title + "|" + text; };
		h.information = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << "info:" + title + "|" + text;
		};
	}
	void TearDown() override {
		m_handler.reset();
		m_settings.reset();
		restoreTmpDir(m_hadTmp, m_oldTmp);
	}

	bool run(const QString & target, const QString & modelName = "Wall_A") {
		KORVINA::Project project = m_handler->project();
		project.clean();
		const std::vector<Var> vars = { var(true, "ClimateCond.Outdoor_T", "C"), var(false, "Surface_T", "C") };
		return KorFMUExport(modelName, target, vars).run(nullptr, m_sources, project);
	}
	QString path(const std::string & name) const { return q(m_dir.path(name)); }
	/*! Entries of an archive (files only), sorted. */
	static QStringList entries(const QString & archive) {
		QStringList names = JlCompress::getFileList(archive).filter(QRegExp("[^/]$"));
		names.sort();
		return names;
	}
	/*! What is left in the user's temporary folder. */
	QStringList tmpEntries() const {
		return QDir(Panelo::Directories::tmpDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
	}

	KorvinaTest::ScratchDir				m_dir;
	bool								m_hadTmp = false;
	QByteArray							m_oldTmp;
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorProjectHandler>	m_handler;
	CollectingAppInterface				m_app;
	KorFMUExport::Sources				m_sources;
	QStringList							m_boxes;
};

} // namespace


TEST_F(KorFMUExportTest, ArchiveHoldsDescriptionProjectFilesAndLibraries) {
	struct Case { const char * tag; std::vector<const char *> extraLibraries; QStringList binaries; };
	const Case cases[] = {
		{ "Linux only", {}, { "binaries/linux64/Wall_A.so" } },
		{ "all three", { "KorvinaSolverFMI.dll", "libKorvinaSolverFMI.dylib" },
		  { "binaries/darwin64/Wall_A.dylib", "binaries/linux64/Wall_A.so", "binaries/win64/Wall_A.dll" } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.tag);
		m_boxes.clear();
		for (const char * lib : c.extraLibraries)
			m_dir.write(std::string("install/") + lib, lib);
		const QString target = path("out/sub/Wall_A.fmu");
		ASSERT_TRUE(run(target));
		EXPECT_EQ(m_boxes, QStringList("info:FMU Export complete|FMU '" + target + "' created."));
		EXPECT_EQ(entries(target), c.binaries + QStringList({ "model.png", "modelDescription.xml",
			"resources/Project.k6p", "resources/materials/Masonry.m6" }));
		EXPECT_TRUE(tmpEntries().isEmpty()) << tmpEntries().join(",").toStdString();

		const QString look = path(std::string("look/") + c.tag);
		ASSERT_FALSE(JlCompress::extractDir(target, look).isEmpty());
		EXPECT_EQ(fileContents((look + "/binaries/linux64/Wall_A.so").toStdString()), "linux library");
		EXPECT_EQ(fileContents((look + "/model.png").toStdString()), "png");
		// the copied project reads its material from beside itself
		KORVINA::Project packed;
		packed.readXML((look + "/resources/Project.k6p").toStdString());
		ASSERT_EQ(packed.m_materials.m_materials.size(), 1u);
		EXPECT_EQ(packed.m_materials.m_materials[0].m_filename.str(), "${Project Directory}/materials/Masonry.m6");
		// the cleaned project: the unused condition is gone
		EXPECT_EQ(packed.m_conditions.m_climateConditions.size(), 4u);
		QFile xml(look + "/modelDescription.xml");
		ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
		QDomDocument doc;
		ASSERT_TRUE(doc.setContent(&xml));
		EXPECT_EQ(variableSummary(doc), QStringList({ "101 input 23 C", "102 output - C", "42 parameter  -" }));
		EXPECT_EQ(doc.documentElement().firstChildElement("DefaultExperiment").attribute("stopTime"), "172800");
	}
	// the open project and its file stay as they were
	EXPECT_FALSE(m_handler->isModified());
	EXPECT_EQ(m_handler->project().m_conditions.m_climateConditions.size(), 5u);
}


TEST_F(KorFMUExportTest, ExistingTargetIsReplacedAndAWorkingFolderOfTheSameNameIsNotTouched) {
	m_dir.write("out/Wall_A.fmu", "old archive");
	// a folder of the target's base name in the temporary folder belongs to someone else
	m_dir.write(std::string("tmp/") + QFileInfo(Panelo::Directories::tmpDir()).fileName().toStdString()
				+ "/Wall_A/keep.txt", "mine");
	ASSERT_TRUE(run(path("out/Wall_A.fmu")));
	EXPECT_TRUE(entries(path("out/Wall_A.fmu")).contains("modelDescription.xml"));
	EXPECT_EQ(tmpEntries(), QStringList("Wall_A"));
	EXPECT_EQ(fileContents(m_dir.path("tmp/" + QFileInfo(Panelo::Directories::tmpDir()).fileName().toStdString()
										+ "/Wall_A/keep.txt")), "mine");
}


TEST_F(KorFMUExportTest, TargetWithoutBaseNameKeepsTheTemporaryFolder) {
	const std::string tmpName = QFileInfo(Panelo::Directories::tmpDir()).fileName().toStdString();
	m_dir.write("tmp/" + tmpName + "/other.txt", "mine");
	ASSERT_TRUE(run(path("out/.fmu")));
	EXPECT_TRUE(entries(path("out/.fmu")).contains("binaries/linux64/Wall_A.so"));
	EXPECT_EQ(tmpEntries(), QStringList("other.txt"));
}


TEST_F(KorFMUExportTest, FailuresWriteNoArchiveAndLeaveNoWorkingFolder) {
	struct Case {
		const char *	tag;
		std::function<void()> prepare;
		QString			target;
		QStringList		boxes;		// %1: the scratch folder
		int				collections;
		rlim_t			fileSizeLimit = 0;	// a full disk while the export runs
	};
	const std::string material = m_dir.path("db/Masonry.m6");
	const Case cases[] = {
		{ "library missing", [&]() { QFile::remove(path("install/KorvinaSolverFMI.so")); }, path("out/Wall_A.fmu"),
		  { "FMU Export Error|Error copying KORVINA FMI library '%1/install/KorvinaSolverFMI.so' into FMU directory "
			"structure (file missing?)." }, 1 },
		{ "other libraries do not replace it", [&]() {
			QFile::remove(path("install/KorvinaSolverFMI.so"));
			m_dir.write("install/KorvinaSolverFMI.dll", "dll");
			m_dir.write("install/libKorvinaSolverFMI.dylib", "dylib");
		  }, path("out/Wall_A.fmu"),
		  { "FMU Export Error|Error copying KORVINA FMI library '%1/install/KorvinaSolverFMI.so' into FMU directory "
			"structure (file missing?)." }, 1 },
		{ "material missing", [&]() { QFile::remove(q(material)); }, path("out/Wall_A.fmu"),
		  { "Export error|Cannot open/access referenced material file '%1/db/Masonry.m6' [${Material Database}/Masonry.m6].",
			"FMU Export Error|Error while exporting project to FMU directory." }, 1 },
		{ "target below a file", [&]() { m_dir.write("out/blocker", "file"); }, path("out/blocker/Wall_A.fmu"),
		  { "FMU Export Error|Error compressing the FMU archive (maybe invalid target path or invalid characters used?)." }, 1 },
		// the only file too large for the disk is the thumbnail
		{ "thumbnail cut", [&]() { m_dir.write("project/thumb.png", std::string(400000, 'p')); }, path("out/Wall_A.fmu"),
		  { "FMU Export Error|Error while exporting project to FMU directory." }, 1, 300000 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.tag);
		m_boxes.clear();
		m_app.m_collections = 0;
		m_dir.write("install/KorvinaSolverFMI.so", "linux library");
		m_dir.write("db/Masonry.m6", fileContents(KORVINA_EDITOR_TEST_DATA_DIR "/fmu/Masonry.m6"));
		m_dir.write("project/thumb.png", "png");
		c.prepare();
		{
			std::unique_ptr<KorvinaTest::FullDisk> disk;
			if (c.fileSizeLimit > 0)
				disk.reset(new KorvinaTest::FullDisk(c.fileSizeLimit));
			EXPECT_FALSE(run(c.target));
		}
		QStringList boxes;
		for (const QString & b : c.boxes)
			boxes << QString(b).replace("%1", q(m_dir.str()));
		EXPECT_EQ(m_boxes, boxes);
		EXPECT_EQ(m_app.m_collections, c.collections);
		EXPECT_FALSE(QFileInfo::exists(c.target));
		EXPECT_TRUE(tmpEntries().isEmpty()) << tmpEntries().join(",").toStdString();
		QFile::remove(path("install/KorvinaSolverFMI.dll"));
		QFile::remove(path("install/libKorvinaSolverFMI.dylib"));
	}
}


// While a solver runs in its output root, no FMU is written where it keeps its files, whether the
// target is named inside the root or leads there through a link (a folder link on the way, the
// file name a link to a file not there yet): one box names the folder and the process, nothing is
// collected or written. A run that starts while the export runs is seen before the archive is
// written. Once the run has ended the same export goes in.
TEST_F(KorFMUExportTest, NoArchiveIsWrittenWhereARunningSolverKeepsItsFiles) {
	m_dir.write("w/Wall1D/results/GeometryInfo.txt", "the run's geometry");
	QDir().mkpath(path("out"));
	std::filesystem::create_symlink(m_dir.path("w/Wall1D/results"), m_dir.path("out/lnk"));
	std::filesystem::create_symlink(m_dir.path("w/Wall1D/results/Wall3.fmu"), m_dir.path("out/Wall3.fmu"));
	const auto before = [this]() {
		return QDir(path("w/Wall1D/results")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
	};
	const QStringList runFiles = before();
	struct Case {
		const char *	tag;
		QString			target;
	};
	const Case cases[] = {
		{ "inside the output folder", path("w/Wall1D/results/Wall1D.fmu") },
		{ "through a folder link", path("out/lnk/Wall2.fmu") },
		{ "the name a link into the output folder", path("out/Wall3.fmu") },
	};
	for (const bool startedDuringExport : { false, true }) {
		for (const Case & c : cases) {
			SCOPED_TRACE(std::string(c.tag) + (startedDuringExport ? " (run started during the export)" : ""));
			m_boxes.clear();
			m_app.m_collections = 0;
			std::unique_ptr<KorvinaTest::RunningSolver> solver;
			if (startedDuringExport)
				m_app.m_duringCollection = [&]() { solver.reset(new KorvinaTest::RunningSolver(m_dir.path("w/Wall1D"))); };
			else
				solver.reset(new KorvinaTest::RunningSolver(m_dir.path("w/Wall1D")));
			EXPECT_FALSE(run(c.target));
			m_app.m_duringCollection = nullptr;
			ASSERT_TRUE(solver != nullptr && solver->held());
			ASSERT_EQ(m_boxes.size(), 1) << m_boxes.join("\n").toStdString();
			EXPECT_TRUE(m_boxes.front().startsWith("FMU Export Error|")) << m_boxes.front().toStdString();
			EXPECT_TRUE(m_boxes.front().contains("/w/Wall1D' is the output folder of a running solver"))
				<< m_boxes.front().toStdString();
			EXPECT_TRUE(m_boxes.front().contains(QString("process %1").arg(solver->pid()))) << m_boxes.front().toStdString();
			EXPECT_EQ(m_app.m_collections, startedDuringExport ? 1 : 0);
			EXPECT_EQ(before(), runFiles);
			EXPECT_TRUE(tmpEntries().isEmpty()) << tmpEntries().join(",").toStdString();
		}
	}
	m_boxes.clear();
	ASSERT_TRUE(run(path("out/lnk/Wall2.fmu"))) << m_boxes.join("\n").toStdString();
	EXPECT_TRUE(entries(path("w/Wall1D/results/Wall2.fmu")).contains("modelDescription.xml"));
}


TEST(KorFMUDescription, EveryExampleProjectMeetsTheRulesWithEveryOutputsUnit) {
	// each example as shipped and with its outputs' own units removed, under every time type:
	// the description meets the ModelStructure rules, and every output names the unit the
	// library gives it in (the quantity's, integrated as the output asks)
	typedef KORVINA::OutputFile OF;
	KorvinaTest::ScratchDir dir;
	// the editor's quantity list stays empty: the units are those of the library's list, whatever
	// the editor has read
	KorSettings settings("KorvinaTest", "EditorImportexportTests");
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	const Panelo::Dialogs::Hooks previous = h;
	h.exec = [](QDialog &) { return 0; };
	std::vector<std::string> projects;
	for (const QFileInfo & folder : QDir(KORVINA_SOURCE_DIR "/examples").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
		for (const QFileInfo & file : QDir(folder.filePath()).entryInfoList({ "*.k6p" }, QDir::Files))
			projects.push_back(file.filePath().toStdString());
	ASSERT_GE(projects.size(), 2u);
	int outputsChecked = 0;
	int heatFluxesChecked = 0;
	for (const std::string & projectFile : projects) {
		KORVINA::Project shipped;
		shipped.readXML(projectFile);
		shipped.clean();
		struct Variant { std::string tag; bool ownUnits; OF::time_type_t timeType; };
		std::vector<Variant> variants = { { "as shipped", true, OF::OTT_NONE } };
		for (const OF::time_type_t t : { OF::OTT_NONE, OF::OTT_MEAN, OF::OTT_INTEGRAL, OF::OTT_MIN, OF::OTT_MAX })
			variants.push_back({ "without own units, time type " + std::to_string(t), false, t });
		for (const Variant & variant : variants) {
			SCOPED_TRACE(projectFile + ", " + variant.tag);
			KORVINA::Project project = shipped;
			if (!variant.ownUnits) {
				for (OF & of : project.m_outputs.m_outputFiles) {
					of.m_unit.clear();
					// (a quantity without an integral, a temperature, is refused by the solver when integrated)
					if (variant.timeType != OF::OTT_INTEGRAL || of.m_quantity.find("Flux") != std::string::npos)
						of.m_timeType = variant.timeType;
				}
			}
			KorFMIExportDialog dialog(nullptr);
			dialog.edit(ZEK::Path(projectFile), project);
			ASSERT_FALSE(dialog.m_variables.empty());
			const QDomDocument doc = checkedDescription(description(dialog.m_variables), dir.path("example.xml"));
			for (const Var & v : dialog.m_variables) {
				if (v.m_isInput)
					continue;
				++outputsChecked;
				EXPECT_NE(ZEK::UnitList::instance().find(v.m_unit.toStdString()), nullptr) << v.m_unit.toStdString();
				if (!variant.ownUnits && v.m_keyword == "FluxHeatConduction") {
					++heatFluxesChecked;
					EXPECT_EQ(v.m_unit, variant.timeType == OF::OTT_INTEGRAL ? "J/m2" : "W/m2") << v.m_varName.toStdString();
				}
			}
		}
	}
	h = previous;
	EXPECT_GT(outputsChecked, 0);
	EXPECT_GT(heatFluxesChecked, 0) << "the examples hold heat-flux outputs";
}
