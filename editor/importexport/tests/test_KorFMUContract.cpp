// An exported FMU loaded like an FMI host loads it: the co-simulation library inside must number
// its variables exactly as the model description says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

#include <quazip/JlCompress.h>

#include <KORVINA/Project.h>

#include <Panelo/Dialogs.h>

#include <ZEK/QuantityManager.h>

#include <KORVINA_FMI/Fmi2Api.h>

#include <KorvinaTest/FmuHostLog.h>
#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorFMIExportDialog.h"
#include "KorFMUExport.h"
#include "KorProjectHandler.h"
#include "KorProjectPackage.h"
#include "KorSettings.h"
#include "core/tests/EditorTestAppInterface.h"

namespace {

QString q(const std::string & s) { return QString::fromStdString(s); }

/*! Puts the temporary folder of the environment back as it was. */
void restoreTmpDir(bool wasSet, const QByteArray & value) {
	// The flag is needed because qgetenv returns an empty array both for an unset variable and for
	// an empty one. With wasSet false the variable is removed instead of being left behind empty.
	if (wasSet)
		qputenv("TMPDIR", value);
	else
		qunsetenv("TMPDIR");
}

// Reads in binary mode, so the thumbnail passes through byte for byte like the text files. A file
// that cannot be opened gives an empty string, not an error.
std::string fileContents(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

using KorvinaTest::FmuHostLog;

/*! The built-in quantity list without the temperature of the states: outputs of temperatures are
	then unknown to the editor, but the library still numbers them. */
std::string quantityListWithoutTemperature() {
	std::istringstream in(ZEK::QuantityManager::builtInQuantityList());
	std::string text, line;
	while (std::getline(in, line)) {
		// Only the first two words of a line decide: "STATE Temperature ..." is dropped, while a
		// line with another first word and the name Temperature stays. Blank lines leave both
		// words empty and are kept.
		std::istringstream words(line);
		std::string type, name;
		words >> type >> name;
		if (type == "STATE" && name == "Temperature")
			continue;
		text += line + "\n";
	}
	return text;
}

// Hands the collecting of project files to KorProjectPackage with the handler of the test.
// m_handler is dereferenced without a check, so it must be set before an export runs. It is not
// owned here.
class CollectingAppInterface : public EditorTest::TestAppInterface {
public:
	bool collectProjectFiles(const QString & targetDir, const KORVINA::Project & project) override {
		return KorProjectPackage::collectProjectFiles(nullptr, *m_handler, targetDir, project);
	}
	KorProjectHandler *	m_handler = nullptr;
};

/*! The FMI functions the test calls. */
struct Library {
	// RTLD_NOW resolves the library's undefined functions at once, so a missing dependency fails
	// here and not in the middle of a step. RTLD_LOCAL keeps its symbols from serving libraries
	// loaded later. If loading fails, all pointers stay null and the caller has to check m_handle.
	explicit Library(const std::string & file) {
		m_handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
		if (m_handle == nullptr)
			return;
		instantiate = reinterpret_cast<fmi2InstantiateTYPE *>(::dlsym(m_handle, "fmi2Instantiate"));
		freeInstance = reinterpret_cast<fmi2FreeInstanceTYPE *>(::dlsym(m_handle, "fmi2FreeInstance"));
		setString = reinterpret_cast<fmi2SetStringTYPE *>(::dlsym(m_handle, "fmi2SetString"));
		setupExperiment = reinterpret_cast<fmi2SetupExperimentTYPE *>(::dlsym(m_handle, "fmi2SetupExperiment"));
		enterInit = reinterpret_cast<fmi2EnterInitializationModeTYPE *>(::dlsym(m_handle, "fmi2EnterInitializationMode"));
		exitInit = reinterpret_cast<fmi2ExitInitializationModeTYPE *>(::dlsym(m_handle, "fmi2ExitInitializationMode"));
		doStep = reinterpret_cast<fmi2DoStepTYPE *>(::dlsym(m_handle, "fmi2DoStep"));
		getReal = reinterpret_cast<fmi2GetRealTYPE *>(::dlsym(m_handle, "fmi2GetReal"));
		setReal = reinterpret_cast<fmi2SetRealTYPE *>(::dlsym(m_handle, "fmi2SetReal"));
	}
	// Closing the library makes the function pointers invalid, so instances have to be freed
	// before this object goes out of scope.
	~Library() {
		if (m_handle != nullptr)
			::dlclose(m_handle);
	}
	// dlsym gives null for a name the library does not export, so one missing function makes this
	// false before any call goes through a null pointer.
	bool complete() const {
		return instantiate && freeInstance && setString && setupExperiment && enterInit && exitInit && doStep
			&& getReal && setReal;
	}

	void *								m_handle = nullptr;
	fmi2InstantiateTYPE *				instantiate = nullptr;
	fmi2FreeInstanceTYPE *				freeInstance = nullptr;
	fmi2SetStringTYPE *					setString = nullptr;
	fmi2SetupExperimentTYPE *			setupExperiment = nullptr;
	fmi2EnterInitializationModeTYPE *	enterInit = nullptr;
	fmi2ExitInitializationModeTYPE *	exitInit = nullptr;
	fmi2DoStepTYPE *					doStep = nullptr;
	fmi2GetRealTYPE *					getReal = nullptr;
	fmi2SetRealTYPE *					setReal = nullptr;
};

} // namespace


// Exports the project through the dialog, unpacks the result and holds three things against each
// other: the variables in modelDescription.xml, the values and ranges the loaded library accepts
// and returns, and the numbering the library writes to its log.
TEST(KorFMUContract, LibraryInsideTheFmuNumbersVariablesAsTheDescriptionSays) {
	KorvinaTest::ScratchDir dir;
	const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
	const QByteArray oldTmp = qgetenv("TMPDIR");
	// Qt takes its temporary path from TMPDIR on Unix, so temporary files go to the scratch
	// folder. The folder has to exist, hence the mkpath that follows.
	qputenv("TMPDIR", dir.path("tmp").c_str());
	QDir().mkpath(q(dir.path("tmp")));

	KorSettings settings("KorvinaTest", "EditorImportexportTests");
	settings.m_quantityManager.read(quantityListWithoutTemperature());
	settings.m_directories[KorSettings::MaterialDatabase] = q(dir.path("db"));
	dir.write("db/Masonry.m6", fileContents(KORVINA_EDITOR_TEST_DATA_DIR "/fmu/Masonry.m6"));
	const std::string projectFile = dir.write("project/PipeWall.k6p",
		fileContents(KORVINA_EDITOR_TEST_DATA_DIR "/fmu/PipeWall.k6p"));
	dir.write("project/thumb.png", fileContents(KORVINA_EDITOR_TEST_DATA_DIR "/fmu/model.png"));
	KorProjectHandler handler;
	handler.loadProject(nullptr, q(projectFile), true);
	ASSERT_TRUE(handler.isValid());
	CollectingAppInterface app;
	app.m_handler = &handler;

	// the dialog as the user accepts its proposals
	KorFMIExportDialog dialog(nullptr);
	Panelo::Dialogs::hooks().exec = [](QDialog & d) {
		// The result starts as Rejected, so a missing or disabled button, or a click that does not
		// accept, shows up as a failed assertion on dialog.edit. The button is found by its exact
		// text.
		d.setResult(QDialog::Rejected);
		for (QAbstractButton * b : d.findChild<QDialogButtonBox *>("buttonBox")->buttons())
			if (b->text() == "Generate FMU")
				b->click();
		return d.result();
	};
	// Message boxes are collected as "title|text" instead of being shown, and serve as the failure
	// text if the export does not succeed.
	QStringList boxes;
	Panelo::Dialogs::hooks().information = [&](QWidget *, const QString & title, const QString & text) {
		boxes << title + "|" + text; };
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		boxes << title + "|" + text; };
	// A Project object of its own, so that clean() does not alter the one the handler holds.
	KORVINA::Project project = handler.project();
	project.clean();
	ASSERT_EQ(dialog.edit(ZEK::Path(projectFile), project), QDialog::Accepted);
	ASSERT_EQ(dialog.m_modelName, "PipeWall");
	KorFMUExport::Sources sources;
	sources.m_projectFile = q(projectFile);
	sources.m_thumbnail = q(dir.path("project/thumb.png"));
	sources.m_installDir = KORVINA_FMI_LIBRARY_DIR;
	const bool written = KorFMUExport(dialog.m_modelName, dialog.m_fmuFilePath, dialog.m_variables)
		.run(nullptr, sources, project);
	// Put back before the result is asserted, because a failing ASSERT leaves the test at once.
	restoreTmpDir(hadTmp, oldTmp);
	ASSERT_TRUE(written) << boxes.join("\n").toStdString();
	const QString fmu = q(dir.path("project/PipeWall.fmu"));
	ASSERT_EQ(dialog.m_fmuFilePath, fmu);

	// for a person to look at
	const QString exports = KORVINA_EXPORT_DIR "/fmu";
	QDir().mkpath(exports);
	// QFile::copy does not overwrite, so a file left from an earlier run would make the copy fail.
	QFile::remove(exports + "/PipeWall.fmu");
	EXPECT_TRUE(QFile::copy(fmu, exports + "/PipeWall.fmu"));

	// unpacked like a host does
	const QString unpacked = q(dir.path("unpacked"));
	// An FMU is a zip archive. extractDir returns the extracted files, and an empty list means
	// failure.
	ASSERT_FALSE(JlCompress::extractDir(fmu, unpacked).isEmpty());
	QFile xml(unpacked + "/modelDescription.xml");
	ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
	QDomDocument doc;
	ASSERT_TRUE(doc.setContent(&xml));
	const QDomElement root = doc.documentElement();
	const std::string guid = root.attribute("guid").toStdString();
	const std::string modelIdentifier = root.firstChildElement("CoSimulation").attribute("modelIdentifier").toStdString();
	// a host that honours the description rolls back: the library can
	const QDomElement coSimulation = root.firstChildElement("CoSimulation");
	EXPECT_EQ(coSimulation.attribute("canGetAndSetFMUstate"), "true");
	EXPECT_EQ(coSimulation.attribute("canSerializeFMUstate"), "true");
	// The three lists are filled in document order. An entry of described and the one of realRefs
	// at the same index belong to the same variable, which the checks after the step rely on.
	QStringList described;
	std::vector<fmi2ValueReference> realRefs;
	std::vector<std::pair<fmi2ValueReference, double> > starts;
	const QDomNodeList vars = doc.elementsByTagName("ScalarVariable");
	for (int i = 0; i < vars.count(); ++i) {
		const QDomElement v = vars.at(i).toElement();
		const QDomElement real = v.firstChildElement("Real");
		// Variables of other types have no Real element and take no part in the comparison.
		if (real.isNull())
			continue;
		described << QString("%1 %2 %3").arg(v.attribute("valueReference"), v.attribute("causality"), real.attribute("unit"));
		realRefs.push_back(v.attribute("valueReference").toUInt());
		if (v.attribute("causality") == "input")
			starts.emplace_back(v.attribute("valueReference").toUInt(), real.attribute("start").toDouble());
	}
	// two inputs, three scalar outputs (two of a quantity the editor does not list), the pipe
	// outputs of "Pipe B" before "Pipe A": with one connection the engine keeps the list order
	EXPECT_EQ(described, QStringList({ "101 input C", "102 input C", "103 output C", "104 output W/m2", "105 output C",
									   "106 output C", "107 output C", "108 output C", "109 output W" }));

	// FMI 2 prescribes this place: the folder named after the platform, and the file named after
	// the modelIdentifier of the description.
	Library lib((unpacked + "/binaries/linux64/").toStdString() + modelIdentifier + ".so");
	ASSERT_NE(lib.m_handle, nullptr) << ::dlerror();
	ASSERT_TRUE(lib.complete());
	// fmi2Instantiate expects the resource location as a URI, not as a plain path.
	const std::string resources = "file://" + (unpacked + "/resources").toStdString();
	FmuHostLog::clear();
	// The guid has to be the one of the description, as the library may refuse another. The last
	// two arguments turn visibility off and logging on.
	fmi2Component c = lib.instantiate("contract", fmi2CoSimulation, guid.c_str(), resources.c_str(),
									  &FmuHostLog::callbacks(), fmi2False, fmi2True);
	ASSERT_NE(c, nullptr) << FmuHostLog::text();
	const std::string outputRoot = dir.path("results");
	const fmi2ValueReference rootRef = 42;
	const fmi2String rootValue = outputRoot.c_str();
	// Set before initialization. The log compared at the end is read from below this folder.
	EXPECT_EQ(lib.setString(c, &rootRef, 1, &rootValue), fmi2OK) << FmuHostLog::text();
	// No tolerance and no stop time are defined; the experiment starts at 0.
	EXPECT_EQ(lib.setupExperiment(c, fmi2False, 0, 0, fmi2False, 0), fmi2OK) << FmuHostLog::text();
	ASSERT_EQ(lib.enterInit(c), fmi2OK) << FmuHostLog::text();
	ASSERT_EQ(lib.exitInit(c), fmi2OK) << FmuHostLog::text();
	// the start values described are those the library starts from
	ASSERT_FALSE(starts.empty());
	for (const std::pair<fmi2ValueReference, double> & start : starts) {
		// A value no start has, so a call that writes nothing cannot pass. The loop must run
		// before the supply input is set, or 102 would read 35 instead of its start value.
		fmi2Real value = -1e30;
		EXPECT_EQ(lib.getReal(c, &start.first, 1, &value), fmi2OK) << FmuHostLog::text();
		EXPECT_DOUBLE_EQ(value, start.second) << "start of " << start.first;
	}
	const fmi2ValueReference supply = 102;
	const fmi2Real supplyT = 35;
	EXPECT_EQ(lib.setReal(c, &supply, 1, &supplyT), fmi2OK) << FmuHostLog::text();
	// One step of 3600 s from time 0.
	EXPECT_EQ(lib.doStep(c, 0, 3600, fmi2True), fmi2OK) << FmuHostLog::text();
	std::vector<fmi2Real> values(realRefs.size(), 0);
	EXPECT_EQ(lib.getReal(c, realRefs.data(), realRefs.size(), values.data()), fmi2OK) << FmuHostLog::text();
	// Index 1 is reference 102, the second variable described, so the input reads back as it was
	// set after the step.
	EXPECT_DOUBLE_EQ(values[1], 35);
	lib.freeInstance(c);

	// each input declares the range the library holds it to, from the instantiation on
	int ranged = 0;
	for (int i = 0; i < vars.count(); ++i) {
		const QDomElement v = vars.at(i).toElement();
		const QDomElement real = v.firstChildElement("Real");
		if (v.attribute("causality") != "input")
			continue;
		SCOPED_TRACE(v.attribute("name").toStdString());
		// Without this check a missing attribute would be read as 0 and the tries would test a
		// range nobody declared.
		ASSERT_TRUE(real.hasAttribute("min") && real.hasAttribute("max"));
		const fmi2ValueReference ref = v.attribute("valueReference").toUInt();
		// Both limits belong to the range. For a range of 0 to 100 the tries would be 0 and 100,
		// accepted, then -0.01 and 100.01, refused. The accepted values come first, so an earlier
		// error cannot influence them.
		const struct { double value; fmi2Status status; } tries[] = {
			{ real.attribute("min").toDouble(), fmi2OK }, { real.attribute("max").toDouble(), fmi2OK },
			{ real.attribute("min").toDouble() - 0.01, fmi2Error }, { real.attribute("max").toDouble() + 0.01, fmi2Error },
		};
		// A fresh instance for each input keeps the errors provoked for one from reaching the
		// next. It is never initialized, so the limits must hold right after instantiation.
		fmi2Component r = lib.instantiate("range", fmi2CoSimulation, guid.c_str(), resources.c_str(),
										  &FmuHostLog::callbacks(), fmi2False, fmi2True);
		ASSERT_NE(r, nullptr) << FmuHostLog::text();
		for (const auto & t : tries)
			EXPECT_EQ(lib.setReal(r, &ref, 1, &t.value), t.status) << t.value << "\n" << FmuHostLog::text();
		lib.freeInstance(r);
		++ranged;
	}
	// Guards against a loop that found no inputs and so checked nothing.
	EXPECT_EQ(ranged, 2);

	// the library's own account of its numbering
	const std::string screenlog = fileContents(outputRoot + "/log/screenlog.txt");
	// Captures number, direction and unit. A line "VarRef[104] -> Output: 'x' [W/m2]" becomes "104
	// output W/m2", the form used in described; the direction is lowered to match the causality
	// attribute.
	const QRegularExpression varRef("VarRef\\[(\\d+)\\] -> (Input|Output): '[^']*' \\[([^\\]]*)\\]");
	QStringList logged;
	QRegularExpressionMatchIterator it = varRef.globalMatch(q(screenlog));
	while (it.hasNext()) {
		const QRegularExpressionMatch m = it.next();
		logged << QString("%1 %2 %3").arg(m.captured(1), m.captured(2).toLower(), m.captured(3));
	}
	// Compares the lists in order, so a variable that is missing, logged twice or in another place
	// fails as well as a wrong number or unit.
	EXPECT_EQ(logged, described) << screenlog;
}
