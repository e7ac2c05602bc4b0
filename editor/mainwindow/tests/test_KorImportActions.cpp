/*
 * Drives the main window's import actions for K5, TREVO and Calidor files without a user: file
 * choice, questions, message boxes, the K5 conversion and the new-project wizard are replaced by
 * callbacks that answer from fixture members and record what they were asked. A test prepares
 * files in a scratch folder, sets the answers, triggers an action by its object name and then
 * compares the records with the state of the project handler. The window is made on the first call
 * of window(), so settings that it should find must be set before that. Importer doubles go into a
 * global registry and are taken out again in TearDown, as are the conversion callback and the
 * stored settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <QAction>
#include <QDir>
#include <QSettings>
#include <QUndoStack>
#include <QUndoCommand>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "IKorVersionedCalidorProjectReader.h"
#include "IKorVersionedTrevoProjectImporter.h"
#include "KorCalidorConstructionSelectionDialog.h"
#include "KorCalidorProject.h"
#include "KorMainWindow.h"
#include "KorProjectImportDialog.h"
#include "KorProjectImportRegistry.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "KorWelcomeScreen.h"
#include "KorWizardSeed.h"
#include "MainWindowTestEnvironment.h"

namespace {

// These names select the settings store of these tests. The other main window tests use a
// different application name, so neither clears or reads the other's values.
const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMainwindowImportTests";

QString q(const std::string & s) { return QString::fromStdString(s); }

// What a message box would have shown. The parent widget is not kept, so the tests compare title
// and text alone.
struct Box {
	QString	title;
	QString	text;
};

using MainWindowTest::TouchCommand;

/*! A TREVO importer that takes every TREVO file and does what the test tells it. */
class TrevoImporterDouble : public IKorVersionedTrevoProjectImporter {
public:
	using Import = std::function<bool(KorWizardSeed &, QVector<KorImportMessage> &, QString &)>;
	// The callable decides the whole outcome of an import. It must not be empty, because calling
	// an empty std::function throws.
	explicit TrevoImporterDouble(Import import) : m_import(std::move(import)) {}
	QString description() const override { return "double"; }
	// Looks at the kind alone and not at the version, so a test with this double does not depend
	// on the version range of the real importer.
	bool supports(const KorImportFormatInfo & info) const override { return info.m_kind == 1; }
	QString supportMessage(const KorImportFormatInfo &) const override { return QString(); }
	// The file name is ignored: seed, messages, error text and result all come from the callable,
	// whatever the file holds.
	bool importProject(const QString &, KorWizardSeed & seed, QVector<KorImportMessage> & messages,
		QString & errorText) override
	{
		return m_import(seed, messages, errorText);
	}
private:
	Import m_import;
};

/*! A Calidor reader that reads every Calidor file as a project with one room construction. */
class CalidorReaderDouble : public IKorVersionedCalidorProjectReader {
public:
	QString description() const override { return "double"; }
	bool supports(const KorImportFormatInfo & info) const override { return info.m_kind == 2; }
	QString supportMessage(const KorImportFormatInfo &) const override { return QString(); }
	// Adds one default-made construction and no construction type. That is enough to reach the
	// selection dialog, but the construction then refers to a type that the project does not have,
	// which the second half of the Calidor test relies on.
	bool readProject(const QString &, KorCalidorProject & project, QVector<KorImportMessage> &, QString &) override {
		project.m_roomConstructions.resize(1);
		return true;
	}
};

// The hook callbacks installed here capture this fixture and write into its members, so they are
// valid only while the fixture lives.
class KorImportActionsTest : public ::testing::Test {
protected:
	static void SetUpTestSuite() { KorResources::init(); }

	// Makes the settings but no window, which leaves a test free to change settings or install
	// doubles before the window exists.
	void SetUp() override {
		m_settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		// Both database directories lie in the scratch folder, so materials written by a test as
		// "db/..." or "userdb/..." are the ones found there.
		m_settings->m_directories[0] = q(m_dir.path("db"));
		m_settings->m_directories[1] = q(m_dir.path("userdb"));
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & t, const QString & x) {
			m_critical.push_back(Box{ t, x }); };
		Panelo::Dialogs::hooks().information = [this](QWidget *, const QString & t, const QString & x) {
			m_information.push_back(Box{ t, x }); };
		// Stands in for the K5 conversion. The name comes by reference: the chosen file is
		// recorded first, and only then is the name replaced by the project that the conversion is
		// said to have written. Swapping these steps would record the result instead of the input.
		KorProjectImportDialog::setConversion([this](QString & fileName) {
			m_converted << fileName;
			if (!m_convertedProject.isEmpty())
				fileName = m_convertedProject;
			return m_conversionResult;
		});
		// the fixtures' single-element outputs are not upgraded on loading
		MainWindowTest::declineDataUpgrade();
	}
	// The window goes first, while the settings and the callbacks still exist. The registry
	// outlives the test, so doubles left in it would reach the next test, with callables that may
	// refer to local variables of this one.
	void TearDown() override {
		m_window.reset();
		m_settings.reset();
		KorProjectImportDialog::setConversion(KorProjectImportDialog::Conversion());
		KorProjectImportRegistry::instance().setTrevoImporter(nullptr);
		KorProjectImportRegistry::instance().setCalidorReader(nullptr);
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	// Makes the window on the first call and returns the same one afterwards. The wizard callback
	// is installed at the same time, so an import cannot open the real wizard.
	KorMainWindow & window() {
		if (!m_window) {
			m_window.reset(new KorMainWindow);
			m_window->show();
			m_window->projectHandler().setNewProjectWizard([this](QWidget *, KORVINA::Project & p,
				const KorWizardSeed * seed)
			{
				// "(none)" tells a wizard call without a seed from one whose seed has an empty
				// description. The list gets one entry per call, so its size also counts the
				// calls.
				m_wizardSeeds << (seed != nullptr ? seed->m_description : QString("(none)"));
				// The seed is copied so that a test can look at it after the import has returned.
				if (seed != nullptr)
					m_lastSeed = *seed;
				// Gives the project a grid of 10 x 1 x 1 steps. This happens even when the answer
				// is false, so a cancelled wizard leaves a filled project that the caller has to
				// drop.
				p.m_disc.XSteps.m_data.assign(10, 0.01);
				p.m_disc.YSteps.m_data.assign(1, 0.01);
				p.m_disc.ZSteps.m_data.assign(1, 0.01);
				return m_wizardAnswer;
			});
		}
		return *m_window;
	}
	/*! The file dialog chooses the file. */
	void choose(const QString & fileName) {
		// The name is captured by value, so the callback stays usable after choose() returns and
		// answers each later file choice until choose() is called again. An empty name stands for
		// a cancelled dialog.
		Panelo::Dialogs::hooks().getOpenFileName = [this, fileName](QWidget *, const QString & caption,
			const QString & dir, const QString & filter, QFileDialog::Options)
		{
			// Joins the three texts so that one comparison covers them. With no start directory
			// two bars follow each other, as in "Import TREVO project||TREVO project files
			// (*.tvp);;All files (*.*)".
			m_asked << caption + "|" + dir + "|" + filter;
			return fileName;
		};
	}
	/*! Opens a copy of the example Wall1D with an unsaved change. */
	QString openModifiedWall1D() {
		// Works on a copy so that the example in the source tree stays as it is. The copy does not
		// overwrite, so a second call in the same test would throw because the files exist
		// already.
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", m_dir.path("Wall1D"),
			std::filesystem::copy_options::recursive);
		const QString file = q(m_dir.path("Wall1D/Wall1D.k6p"));
		window().projectHandler().loadProject(&window(), file, false);
		EXPECT_TRUE(window().projectHandler().isValid());
		// Without this change the project would count as unmodified and closing it would not bring
		// up the save question.
		window().addUndoCommand(new TouchCommand(window().projectHandler()));
		return file;
	}
	/*! The save question is answered with the button. */
	void answerSaveQuestion(QMessageBox::StandardButton answer) {
		// The answer holds until it is set again. Titles are collected in m_questions across
		// calls, so a test that wants to see that nothing was asked has to clear the list first.
		Panelo::Dialogs::hooks().questionWithButtons = [this, answer](QWidget *, const QString & title,
			const QString &, QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			m_questions << title;
			return answer;
		};
	}
	// Reads the settings object in memory and not the store. If no directory was remembered, the
	// value is invalid and its text is empty.
	QVariant lastImportDirectory() const {
		return m_settings->m_propertyMap.value(KorSettings::PT_LastImportDirectory);
	}
	// The assertion leaves only this helper: with an unknown name nothing is triggered, but the
	// calling test goes on to its own checks.
	void trigger(const char * name) {
		QAction * a = window().findChild<QAction*>(name);
		ASSERT_NE(a, nullptr) << name;
		a->trigger();
	}

	// Declared first and so destroyed last, after the members that may still use files in it.
	KorvinaTest::ScratchDir				m_dir;
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorMainWindow>		m_window;
	std::vector<Box>					m_critical;
	std::vector<Box>					m_information;
	QStringList							m_asked;
	QStringList							m_questions;
	// The file names as they were handed to the conversion, before any replacement.
	QStringList							m_converted;
	QStringList							m_wizardSeeds;
	// While this is empty, the conversion leaves the file name as it was.
	QString								m_convertedProject;
	// With 0 the import opens nothing; with 1 the file name left by the conversion is opened as a
	// project.
	int									m_conversionResult = 0;
	/*! What the wizard stand-in answers, and the seed it got last. */
	bool								m_wizardAnswer = true;
	KorWizardSeed						m_lastSeed;
};

// Just enough for the format detection, which reports the root element and the version. The room
// is empty, so this text suits tests that stop at detection or use the reader double.
const char * const CALIDOR_FILE = "<?xml version='1.0'?>\n<RoomModelProject version='3.5'><Room/></RoomModelProject>\n";

} // namespace


TEST_F(KorImportActionsTest, K5PackageBesideItsFolderIsRefusedBeforeExtraction) {
	// The package name without its suffix gives the target folder: "walls/wall.kpp" would be
	// unpacked to "walls/wall", which the next lines create.
	const QString package = q(m_dir.write("walls/wall.kpp", "PK\x03\x04"));
	QDir().mkpath(q(m_dir.path("walls/wall")));
	// A file in the folder shows later that the refusal left the folder's content alone.
	m_dir.write("walls/wall/keep.txt", "x");
	choose(package);
	// the welcome page's import button runs the same import
	emit window().welcomeScreen()->importK5ProjectClicked();

	ASSERT_EQ(m_critical.size(), 1u);
	EXPECT_EQ(m_critical[0].title, QString("Import KORVINA 5 project"));
	EXPECT_EQ(m_critical[0].text, QString("Target directory '%1' exists already. Please remove this directory first "
		"before attempting conversion.").arg(q(m_dir.path("walls/wall"))));
	// The refusal comes before the conversion, so the callback was not reached.
	EXPECT_TRUE(m_converted.isEmpty());
	EXPECT_EQ(QDir(q(m_dir.path("walls/wall"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
		QStringList({ "keep.txt" }));
	EXPECT_EQ(m_asked, QStringList({ "Import KORVINA 5 project||KORVINA 5 project files and packages (*.kpj *.kpp)" }));
	// The directory of the chosen file is remembered even though the import was refused.
	EXPECT_EQ(lastImportDirectory().toString(), q(m_dir.path("walls")));
}


TEST_F(KorImportActionsTest, K5FileGoesToTheConversionAndItsResultIsOpened) {
	// a project file in upper case goes to the conversion, even with a folder of its name beside it
	// (a package, ".kpp" in any case, is unpacked first)
	const QString upper = q(m_dir.write("WALL.KPJ", "x"));
	QDir().mkpath(q(m_dir.path("WALL")));
	// A directory that need not exist: the test only checks that the remembered text is passed on
	// to the file dialog.
	m_settings->m_propertyMap[KorSettings::PT_LastImportDirectory] = "/nowhere";
	choose(upper);
	trigger("actionFileImportK5Project");
	EXPECT_TRUE(m_critical.empty());
	EXPECT_EQ(m_converted, QStringList({ upper }));
	EXPECT_TRUE(m_asked.front().startsWith("Import KORVINA 5 project|/nowhere|"));
	// The conversion result is still 0 here, so no project is opened although the conversion ran.
	EXPECT_FALSE(window().projectHandler().isValid());

	// a conversion that wrote a project: the open project is closed first, Cancel keeps it
	std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", m_dir.path("converted"),
		std::filesystem::copy_options::recursive);
	m_convertedProject = q(m_dir.path("converted/Wall1D.k6p"));
	m_conversionResult = 1;
	const QString open = openModifiedWall1D();
	choose(q(m_dir.write("old.kpj", "x")));
	// Cancel must stop the import after the conversion but before the open project is touched:
	// file name and modified state stay as they were.
	answerSaveQuestion(QMessageBox::Cancel);
	trigger("actionFileImportK5Project");
	EXPECT_EQ(m_questions, QStringList({ "Save project before closing" }));
	EXPECT_EQ(window().projectHandler().projectFile(), open);
	EXPECT_TRUE(window().projectHandler().isModified());

	// The same file is imported again with only the answer changed, so the different outcome is
	// due to that answer.
	answerSaveQuestion(QMessageBox::Discard);
	trigger("actionFileImportK5Project");
	EXPECT_EQ(window().projectHandler().projectFile(), m_convertedProject);
	EXPECT_TRUE(QFile::exists(KorMainWindow::thumbnailPath(m_convertedProject)));
	// Removed so that an image left behind cannot satisfy the check above in a later run.
	QFile::remove(KorMainWindow::thumbnailPath(m_convertedProject));
}


TEST_F(KorImportActionsTest, TrevoImportShowsWhyAFileIsNotImported) {
	window();
	// a Calidor file: detected, but the TREVO importer does not take it
	choose(q(m_dir.write("room.rmxml", CALIDOR_FILE)));
	trigger("actionFileImportTrevoProject");
	ASSERT_EQ(m_critical.size(), 1u);
	// The text is expected twice: as the reason at the top of the box and again as the last entry
	// of the message list below it.
	const QString support =
		"This Korvina build supports Calidor project versions 3.4 to 3.5. Detected project version is '3.5'.";
	EXPECT_EQ(m_critical[0].title, QString("Import TREVO project"));
	EXPECT_EQ(m_critical[0].text, support + "\n\nInfo: Detected import format 'Calidor', root 'RoomModelProject', "
		"version '3.5'.\nInfo: " + support);
	EXPECT_EQ(m_asked, QStringList({ "Import TREVO project||TREVO project files (*.tvp);;All files (*.*)" }));

	// no known root: the detection's text alone
	m_critical.clear();
	// The suffix is that of a TREVO file, but the root element decides. Detection fails before any
	// message is added, so no list follows the text.
	choose(q(m_dir.write("k.tvp", "<KorvinaProject/>")));
	trigger("actionFileImportTrevoProject");
	ASSERT_EQ(m_critical.size(), 1u);
	EXPECT_EQ(m_critical[0].text, QString("Unsupported project root element 'KorvinaProject'."));

	// the importer fails: its error text and all messages so far
	m_critical.clear();
	// Replaces the importer only now, because the cases above are to run with the one that is
	// registered by default.
	KorProjectImportRegistry::instance().setTrevoImporter(std::unique_ptr<IKorVersionedTrevoProjectImporter>(
		new TrevoImporterDouble([](KorWizardSeed &, QVector<KorImportMessage> & messages, QString & errorText) {
			KorImportMessage::addError(messages, "no layers");
			errorText = "Broken file.";
			return false;
		})));
	choose(q(m_dir.write("a.tvp", "<TrevoProject version='2.0'/>")));
	trigger("actionFileImportTrevoProject");
	ASSERT_EQ(m_critical.size(), 1u);
	// The error text comes first, then a blank line, then the messages in the order they were
	// added, each with its severity in front. The detection's entry therefore stands before the
	// importer's "no layers".
	EXPECT_EQ(m_critical[0].text, QString("Broken file.\n\nInfo: Detected import format 'TREVO', root 'TrevoProject', "
		"version '2.0'.\nError: no layers"));
	EXPECT_TRUE(m_information.empty());
	EXPECT_TRUE(m_wizardSeeds.isEmpty());
	EXPECT_FALSE(window().projectHandler().isValid());
}


TEST_F(KorImportActionsTest, TrevoImportFillsTheWizardAfterTheOpenProjectIsClosed) {
	// Captured by reference, so the same double warns in the first run and stays quiet in the
	// second. The double must not be called after the test body, when this variable is gone.
	bool warn = true;
	KorProjectImportRegistry::instance().setTrevoImporter(std::unique_ptr<IKorVersionedTrevoProjectImporter>(
		new TrevoImporterDouble([&warn](KorWizardSeed & seed, QVector<KorImportMessage> & messages, QString &) {
			if (warn)
				KorImportMessage::addWarning(messages, "Unknown material 7 replaced.");
			// An error message does not make the import fail: the returned true decides, and the
			// wizard still runs.
			KorImportMessage::addError(messages, "Layer 3 ignored.");
			seed.m_description = "Imported wall";
			return true;
		})));
	const QString file = q(m_dir.write("in/a.tvp", "<TrevoProject version='2.0'/>"));
	choose(file);

	// Cancel on closing the current project discards the project the wizard made
	const QString open = openModifiedWall1D();
	answerSaveQuestion(QMessageBox::Cancel);
	trigger("actionFileImportTrevoProject");
	EXPECT_EQ(m_questions, QStringList({ "Save project before closing" }));
	// The wizard ran although the import was cancelled in the end, so the save question comes
	// after the wizard and not before it.
	EXPECT_EQ(m_wizardSeeds, QStringList({ "Imported wall" }));
	EXPECT_EQ(window().projectHandler().projectFile(), open);
	EXPECT_TRUE(window().projectHandler().isModified());
	// The one entry is the change made by openModifiedWall1D(), so the undo history survived as
	// well.
	EXPECT_EQ(window().undoStack()->count(), 1);
	// Emptied so that the second run is counted from zero.
	m_wizardSeeds.clear();
	// the warnings were shown before the project was to be closed
	ASSERT_EQ(m_information.size(), 1u);
	EXPECT_EQ(m_information[0].title, QString("Import TREVO project"));
	// A warning opens the box, but the box then lists all messages, including the information and
	// the error.
	EXPECT_EQ(m_information[0].text, QString("Info: Detected import format 'TREVO', root 'TrevoProject', version '2.0'.\n"
		"Warning: Unknown material 7 replaced.\nError: Layer 3 ignored."));

	// errors alone show nothing; the wizard gets the seed
	warn = false;
	m_information.clear();
	answerSaveQuestion(QMessageBox::Discard);
	trigger("actionFileImportTrevoProject");
	EXPECT_TRUE(m_information.empty());
	EXPECT_EQ(m_wizardSeeds, QStringList({ "Imported wall" }));
	EXPECT_TRUE(window().projectHandler().isValid());
	// An imported project is new and unsaved, so it has no file name, unlike the result of a K5
	// conversion.
	EXPECT_TRUE(window().projectHandler().projectFile().isEmpty());
	EXPECT_EQ(lastImportDirectory().toString(), q(m_dir.path("in")));
	EXPECT_TRUE(m_critical.empty());
}


TEST_F(KorImportActionsTest, CalidorImportEndsSilentlyWhenNoConstructionIsChosen) {
	window();
	KorProjectImportRegistry::instance().setCalidorReader(
		std::unique_ptr<IKorVersionedCalidorProjectReader>(new CalidorReaderDouble));
	choose(q(m_dir.write("rooms/house.xml", CALIDOR_FILE)));
	QStringList dialogs;
	// Takes the place of running a dialog modally: the test notes which dialog was to be run and
	// returns its result at once.
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		dialogs << d.objectName();
		EXPECT_EQ(d.parentWidget(), &window());
		return int(QDialog::Rejected);
	};
	trigger("actionFileImportCalidorProject");
	EXPECT_EQ(dialogs, QStringList({ "KorCalidorConstructionSelectionDialog" }));
	EXPECT_TRUE(m_critical.empty());
	EXPECT_TRUE(m_information.empty());
	EXPECT_TRUE(m_wizardSeeds.isEmpty());
	// Remembered although the user chose no construction: picking the file is enough.
	EXPECT_EQ(lastImportDirectory().toString(), q(m_dir.path("rooms")));
	EXPECT_EQ(m_asked, QStringList({ "Import Calidor project||Calidor project files (*.rmxml *.xml);;All files (*.*)" }));

	// accepted with the one construction, whose type the project lacks: the seed cannot be built
	Panelo::Dialogs::hooks().exec = [](QDialog &) { return int(QDialog::Accepted); };
	// The file choice set above still applies, so the same file is read again and now gets past
	// the dialog.
	trigger("actionFileImportCalidorProject");
	ASSERT_EQ(m_critical.size(), 1u);
	EXPECT_EQ(m_critical[0].title, QString("Import Calidor project"));
	// The double's construction has type id 0 and its project has no types, so the lookup fails.
	// Below the reason only the detection's entry is listed, because the double adds no messages.
	EXPECT_EQ(m_critical[0].text, QString("Selected Calidor construction references unknown construction type id 0.\n\n"
		"Info: Detected import format 'Calidor', root 'RoomModelProject', version '3.5'."));
	EXPECT_TRUE(m_wizardSeeds.isEmpty());
}


TEST_F(KorImportActionsTest, CancelledFileChoiceChangesNothing) {
	m_settings->m_propertyMap[KorSettings::PT_LastImportDirectory] = "/kept";
	// The start value makes a change visible: an action that stored the empty choice would
	// overwrite "/kept".
	choose(QString());
	for (const char * name : { "actionFileImportK5Project", "actionFileImportTrevoProject",
		"actionFileImportCalidorProject" })
	{
		trigger(name);
	}
	// One question per action proves that all of them got as far as the file dialog, so the
	// unchanged state below is not due to a disabled action.
	EXPECT_EQ(m_asked.size(), 3);
	EXPECT_EQ(lastImportDirectory().toString(), QString("/kept"));
	EXPECT_TRUE(m_converted.isEmpty());
	EXPECT_TRUE(m_critical.empty());
}


namespace {

/*! A tiny material file with that English name. */
void writeMaterial(const KorvinaTest::ScratchDir & dir, const std::string & file, const std::string & name) {
	// The content holds no id: the number at the end of the file name, such as 12 in
	// "Plaster_12.m6", is what links the file to a material of an imported project.
	dir.write(file, "K6MAPQX! 006.002\n[IDENTIFICATION]\n  NAME = en:" + name
		+ "\n[STORAGE_BASE_PARAMETERS]\n  RHO = 1800 kg/m3\n");
}

// Two layers of 0.02 and 0.3 with the material ids 12 and 20. The names differ from those in the
// material files, so a test can tell which source a name was taken from.
const char * const TREVO_WALL = "<?xml version='1.0'?>\n<TrevoProject version='2.0'><InputData><Construction>"
	"<Layer d='0.02'><Material materialId='12' name='Plaster'/></Layer>"
	"<Layer d='0.3'><Material materialId='20' name='Brick'/></Layer>"
	"</Construction></InputData></TrevoProject>\n";

// Version "3.4.2" has three parts and lies within the supported range 3.4 to 3.5. The construction
// refers to type 1, whose single layer refers to material 12, so the references resolve within the
// file.
const char * const CALIDOR_ROOM = "<?xml version='1.0'?>\n<RoomModelProject version='3.4.2'><Room><Geometry>"
	"<Constructions><RoomConstruction><constructionId>1</constructionId><inclination>0</inclination>"
	"</RoomConstruction></Constructions></Geometry></Room><EmbeddedDataBase>"
	"<Materials><Material id='12' name='de:Putz|en:Plaster'/></Materials>"
	"<ConstructionTypes><ConstructionType id='1' name='Roof'><Layers><Layer materialId='12' d='0.05'/></Layers>"
	"</ConstructionType></ConstructionTypes></EmbeddedDataBase></RoomModelProject>\n";

} // namespace


TEST_F(KorImportActionsTest, CalidorActionRefusesATrevoFileWithTheTrevoSupportMessage) {
	window();
	// The schema version 2.0 is one that the TREVO import accepts, so the refusal is due to the
	// chosen action and not to the file's version.
	choose(q(m_dir.write("wall.tvp", TREVO_WALL)));
	trigger("actionFileImportCalidorProject");
	ASSERT_EQ(m_critical.size(), 1u);
	const QString support = "This Korvina build supports TREVO program versions 2.3 to 2.4. The readable project "
		"schema currently accepted is 'TrevoProject' version '2.0'. TREVO project files do not expose the program "
		"version directly, so support is validated via the file schema.";
	// The title names the action that was triggered, while the text explains the format that was
	// found.
	EXPECT_EQ(m_critical[0].title, QString("Import Calidor project"));
	EXPECT_EQ(m_critical[0].text, support + "\n\nInfo: Detected import format 'TREVO', root 'TrevoProject', "
		"version '2.0'.\nInfo: " + support);
	EXPECT_TRUE(m_wizardSeeds.isEmpty());
}


TEST_F(KorImportActionsTest, RealImportsReachTheWizardAndWarnOnlyWhenNeeded) {
	// Must be written before the first import, because the TREVO importer scans the databases once
	// and keeps the result.
	writeMaterial(m_dir, "db/Plaster_12.m6", "Lime plaster");
	writeMaterial(m_dir, "db/Brick_20.m6", "Solid brick");
	// An empty project name gives the thumbnail path of an unsaved project. An old image is
	// removed first, so that finding one later proves that the import made it.
	const QString thumbnail = KorMainWindow::thumbnailPath(QString());
	QFile::remove(thumbnail);

	// information only: no box, the wizard gets the seed and the thumbnail is made
	choose(q(m_dir.write("in/wall.tvp", TREVO_WALL)));
	trigger("actionFileImportTrevoProject");
	EXPECT_TRUE(m_critical.empty());
	EXPECT_TRUE(m_information.empty());
	ASSERT_EQ(m_wizardSeeds.size(), 1);
	EXPECT_EQ(m_lastSeed.m_description, QString("Imported from TREVO project 'wall.tvp'."));
	ASSERT_EQ(m_lastSeed.m_layers.size(), 2u);
	// The name from the material file, not the "Brick" of the imported file, which shows that id
	// 20 was matched.
	EXPECT_EQ(m_lastSeed.m_layers[1].m_materialName, "Solid brick");
	ASSERT_EQ(m_lastSeed.m_materials.size(), 2u);
	// The reference keeps a placeholder for the database directory in place of the scratch
	// folder's absolute path.
	EXPECT_EQ(m_lastSeed.m_materials[0].m_reference.m_filename.str(), "${Material Database}/Plaster_12.m6");
	EXPECT_TRUE(window().projectHandler().isValid());
	EXPECT_TRUE(QFile::exists(thumbnail));
	QFile::remove(thumbnail);

	// a second file of id 12: the TREVO importer scanned once and does not see it ...
	writeMaterial(m_dir, "userdb/Other_plaster_12.m6", "Other plaster");
	// The project of the first import is open and unsaved, so this import and the next one meet
	// the save question.
	answerSaveQuestion(QMessageBox::Discard);
	trigger("actionFileImportTrevoProject");
	EXPECT_TRUE(m_information.empty());
	EXPECT_EQ(m_wizardSeeds.size(), 2);

	// ... every Calidor import scans afresh and warns once, before the wizard
	choose(q(m_dir.write("in/room.rmxml", CALIDOR_ROOM)));
	int execs = 0;
	Panelo::Dialogs::hooks().exec = [&execs](QDialog &) { ++execs; return int(QDialog::Accepted); };
	trigger("actionFileImportCalidorProject");
	EXPECT_EQ(execs, 1);
	EXPECT_TRUE(m_critical.empty());
	ASSERT_EQ(m_information.size(), 1u);
	EXPECT_EQ(m_information[0].title, QString("Import Calidor project"));
	// One warning is enough to show the complete list in order. Both files with id 12 match, and
	// the one from "db" is used rather than the one from "userdb". The material
	// "de:Putz|en:Plaster" appears under its English name.
	EXPECT_EQ(m_information[0].text, QString(
		"Info: Detected import format 'Calidor', root 'RoomModelProject', version '3.4.2'.\n"
		"Info: This Korvina build supports Calidor project versions 3.4 to 3.5. Detected project version is '3.4.2'.\n"
		"Info: Using Calidor reader v3.4-3.5.\n"
		"Info: Read Calidor project 'room.rmxml' with 1 room constructions, 1 construction types and 1 materials.\n"
		"Warning: Multiple Korvina materials with id 12 were found for 'Plaster'. Using 'Lime plaster'.\n"
		"Info: Mapped Calidor material 'Plaster' (id 12) to Korvina material 'Lime plaster' from material database.\n"
		"Info: Prepared wizard seed for Calidor construction 'Roof' with 1 layers."));
	ASSERT_EQ(m_wizardSeeds.size(), 3);
	EXPECT_EQ(m_lastSeed.m_geometryType, 1u);
	EXPECT_EQ(lastImportDirectory().toString(), q(m_dir.path("in")));

	// a cancelled wizard keeps the open project, asks nothing and makes no thumbnail
	EXPECT_TRUE(QFile::remove(thumbnail));
	m_wizardAnswer = false;
	m_questions.clear();
	answerSaveQuestion(QMessageBox::Discard);
	// The file was written earlier in this test, so only its path is needed.
	choose(q(m_dir.path("in/wall.tvp")));
	trigger("actionFileImportTrevoProject");
	// The fourth call shows that the wizard was reached, so the missing question and thumbnail
	// below follow from its answer.
	EXPECT_EQ(m_wizardSeeds.size(), 4);
	EXPECT_TRUE(m_questions.isEmpty());
	EXPECT_TRUE(window().projectHandler().isValid());
	EXPECT_FALSE(QFile::exists(thumbnail));
}
