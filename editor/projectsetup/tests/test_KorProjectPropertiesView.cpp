#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTextDocument>

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QToolBox>

#include <KORVINA/Init.h>
#include <KORVINA/Project.h>
#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/Dialogs.h>
#include <Panelo/RichTextEditWidget.h>
#include <Panelo/SignalingTextEdit.h>
#include <Panelo/ValueInputComboBox.h>
#include <WTXGUI/ClimateLocationWidget.h>
#include <ZEK/Flag.h>
#include <ZEK/IntParameter.h>
#include <ZEK/Parameter.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "core/tests/EditorTestAppInterface.h"
#include "EditorTestPaths.h"
#include "KorClimateCatalogueSettings.h"
#include "KorProjectHandler.h"
#include "KorProjectPropertiesView.h"
#include "KorSettings.h"
#include "test_KorNewProjectWizardFixtures.h"

using namespace WizardTest;

namespace {

/*! Settings whose climate databases lie in the scratch directory, an open project with a location,
	the undo stand-in and the view. */
class PropertiesViewTest : public ::testing::Test {
protected:
	// The steps build on each other: settings first, then a project, then the view, then a notice
	// for everything. That last notice makes the form show the project, so the tests can expect
	// "0.3" and the resolved std/DE/a.epw without any further call.
	PropertiesViewTest() :
		m_settings(new KorSettings("KorvinaTest", "EditorProjectsetupTests")),
		m_handler(new KorProjectHandler)
	{
		m_settings->setDefaults();
		// Set after setDefaults(), so that the defaults cannot replace them. The placeholders
		// "${Climate Database}" and "${User Climate Database}" thereby lead to std and user in the
		// scratch directory, and the tests never depend on installed databases.
		m_settings->m_directories[KorSettings::ClimateDatabase] = QString::fromStdString(m_dir.path("std"));
		m_settings->m_directories[KorSettings::UserClimateDatabase] = QString::fromStdString(m_dir.path("user"));
		// Fills the new project in place of a wizard dialog and returns true, as an accepted
		// wizard would. These values are the baseline of the tests: latitude 52.4, longitude 13.1,
		// time zone 1 and albedo 0.3 are what an undo has to bring back.
		m_handler->setNewProjectWizard([](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
			KORVINA::Init & init = p.m_init;
			init.m_climateDataFilePath = ZEK::Path("${Climate Database}/DE/a.epw");
			init.m_flags[KORVINA::Init::F_UseCustomLocation].set("UseCustomLocation", true);
			init.m_para[KORVINA::Init::P_Latitude] = ZEK::Parameter("Latitude", 52.4, "Deg");
			init.m_para[KORVINA::Init::P_Longitude] = ZEK::Parameter("Longitude", 13.1, "Deg");
			init.m_intpara[KORVINA::Init::IP_TimeZone].set("TimeZone", 1);
			init.m_para[KORVINA::Init::P_Albedo] = ZEK::Parameter("Albedo", 0.3, "---");
			p.m_comment = "<p>first</p>";
			return true;
		});
		m_handler->newProject(nullptr);
		m_view.reset(new KorProjectPropertiesView(nullptr));
		m_handler->setModified(KorProjectHandler::AllModified, nullptr);
	}
	// The hooks set by a test capture its local variables by reference, and those are gone once
	// the body has returned. The view is destroyed first, then the defaults come back, so that no
	// later dialog call reaches a dangling lambda.
	~PropertiesViewTest() override {
		m_view.reset();
		Panelo::Dialogs::restoreDefaults();
	}

	KORVINA::Project & project() { return m_handler->project(); }
	KORVINA::Init & init() { return project().m_init; }
	QUndoStack & undoStack() { return m_app.m_undoStack; }
	WTXGUI::ClimateLocationWidget * form() {
		return child<WTXGUI::ClimateLocationWidget>(*m_view, "widgetClimateLocation");
	}
	// Read from the widget and not from the project, so that a test can tell a stale form from a
	// changed project.
	QString shownFile() { return form()->ui().lineEditClimateDataFilePath->filename(); }
	QString shownAlbedo() { return form()->ui().comboBoxAlbedo->currentText(); }
	// Plain text without the markup: a stored "<p>first</p>" reads as "first" here.
	QString shownDescription() {
		return child<Panelo::RichTextEditWidget>(*m_view, "widgetRichTextEdit")->textEdit()->toPlainText();
	}

	/*! Saves the project as dir/name, so that it has a file name. */
	QString saveProject(const std::string & name) {
		// The parent directory is made first, since names such as "proj/p.k6p" lie in a directory
		// that need not exist yet.
		const QString file = QString::fromStdString(m_dir.path(name));
		std::filesystem::create_directories(std::filesystem::path(m_dir.path(name)).parent_path());
		EXPECT_EQ(m_handler->saveProject(nullptr, file, false), 0);
		return file;
	}

	// The order of the members matters, as they are destroyed in reverse: the scratch directory is
	// made first and outlives the settings, the handler and the view that work with paths in it.
	KorvinaTest::ScratchDir					m_dir;
	std::unique_ptr<KorSettings>			m_settings;
	std::unique_ptr<KorProjectHandler>		m_handler;
	EditorTest::TestAppInterface			m_app;
	std::unique_ptr<KorProjectPropertiesView>	m_view;
};


TEST_F(PropertiesViewTest, ReferenceKindsAndWhatTheFormShows) {
	struct Case {
		std::string	m_path;
		// 0 stands for the climate database, 1 for the user database, 3 for the project directory
		// and 2 for any other path of the table. The empty path also yields 2, so the kind alone
		// does not tell "no file" from an absolute path; the radio button does.
		int			m_kind;
		const char *m_checked;		// radio button of the form that shows the kind (a file is chosen, how it is referred to)
		std::string	m_shown;		// file path field
	};
	const std::string projectDir = m_dir.path("proj");
	const Case cases[] = {
		{ "${Climate Database}/a.epw", 0, "radioButtonSelectClimate", m_dir.path("std/a.epw") },
		{ "${User Climate Database}/b.epw", 1, "radioButtonSelectClimate", m_dir.path("user/b.epw") },
		{ "${Project Directory}/c.csv", 3, "radioButtonRelativeFilePathProjectDir", projectDir + "/c.csv" },
		{ "/x/d.epw", 2, "radioButtonAbsoluteFilePath", "/x/d.epw" },
		{ "/x/y/../d.epw", 2, "radioButtonAbsoluteFilePath", "/x/d.epw" },
		{ "", 2, "radioButtonNoClimateData", "" },
	};
	// "${Project Directory}" gets its value from the place of the project file, so the project
	// must be saved before the third case: with proj/p.k6p the reference to c.csv is shown as
	// proj/c.csv below the scratch directory.
	saveProject("proj/p.k6p");
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_path);
		EXPECT_EQ(KorProjectPropertiesView::referenceKind(c.m_path), c.m_kind);
		// The path goes straight into the project and the notice follows, which is the direction
		// from project to form. The field shows the resolved and normalised path: "/x/y/../d.epw"
		// appears as "/x/d.epw".
		init().m_climateDataFilePath = ZEK::Path(c.m_path);
		m_handler->setModified(KorProjectHandler::ClimateLocationModified, nullptr);
		EXPECT_TRUE(child<QRadioButton>(*form(), c.m_checked)->isChecked());
		EXPECT_EQ(shownFile().toStdString(), c.m_shown);
	}
	// Filling the widgets from the project must not be taken for a user's choice. Otherwise each
	// of the six notices could push a command that writes the shown value back.
	EXPECT_EQ(undoStack().count(), 0);
}


TEST_F(PropertiesViewTest, ClimateFileChoicesBecomeOneUndoableCommand) {
	EXPECT_EQ(shownFile().toStdString(), m_dir.path("std/DE/a.epw"));
	EXPECT_EQ(shownAlbedo(), "0.3");

	// the same reference again: nothing to do
	emit form()->climateDataPathChanged("${Climate Database}/DE/a.epw");
	EXPECT_EQ(undoStack().count(), 0);

	// Emitting the signal stands in for a choice in the form. The view has to turn it into a
	// command, and the command has to change the project and refresh the form.
	emit form()->climateDataPathChanged("${User Climate Database}/b.epw");
	ASSERT_EQ(undoStack().count(), 1);
	EXPECT_EQ(undoStack().command(0)->text(), "Climate location changed");
	EXPECT_EQ(init().m_climateDataFilePath.str(), "${User Climate Database}/b.epw");
	EXPECT_EQ(shownFile().toStdString(), m_dir.path("user/b.epw"));

	// the restored location is the one before, the albedo included
	init().m_para[KORVINA::Init::P_Albedo] = ZEK::Parameter("Albedo", 0.5, "---");
	// These writes bypass the undo stack, so the project now differs from both states the command
	// knows. Undo can return 52.4, 13.1, time zone 1 and albedo 0.3 only from a copy of the whole
	// location taken before the change; putting back just the path would leave 10, 20, 5 and 0.5.
	init().m_flags[KORVINA::Init::F_UseCustomLocation].set("UseCustomLocation", false);
	init().m_para[KORVINA::Init::P_Latitude] = ZEK::Parameter("Latitude", 10, "Deg");
	init().m_para[KORVINA::Init::P_Longitude] = ZEK::Parameter("Longitude", 20, "Deg");
	init().m_intpara[KORVINA::Init::IP_TimeZone].set("TimeZone", 5);
	undoStack().undo();
	EXPECT_EQ(init().m_climateDataFilePath.str(), "${Climate Database}/DE/a.epw");
	EXPECT_TRUE(init().m_flags[KORVINA::Init::F_UseCustomLocation].state);
	EXPECT_DOUBLE_EQ(init().m_para[KORVINA::Init::P_Latitude].get_value(ZEK::Unit("Deg")), 52.4);
	EXPECT_DOUBLE_EQ(init().m_para[KORVINA::Init::P_Longitude].get_value(ZEK::Unit("Deg")), 13.1);
	EXPECT_EQ(init().m_intpara[KORVINA::Init::IP_TimeZone].value, 1);
	EXPECT_DOUBLE_EQ(init().m_para[KORVINA::Init::P_Albedo].get_value(ZEK::Unit("---")), 0.3);
	// No notice is sent by hand after the undo, so the form can show the old file only because the
	// command itself announces the change.
	EXPECT_EQ(shownFile().toStdString(), m_dir.path("std/DE/a.epw"));
	EXPECT_EQ(shownAlbedo(), "0.3");
}


TEST_F(PropertiesViewTest, EveryAlbedoSignalThatChangesTheValueIsACommand) {
	// the stored 0.3 again is no step
	for (double albedo : { 0.3, 0.3, 0.45 })
		emit form()->albedoChanged(albedo);
	// Traced through the loop: 0.3 equals the stored value twice and pushes nothing, 0.45 differs
	// and pushes the single command.
	EXPECT_EQ(undoStack().count(), 1);
	EXPECT_DOUBLE_EQ(init().m_para[KORVINA::Init::P_Albedo].get_value(ZEK::Unit("---")), 0.45);
	EXPECT_EQ(init().m_para[KORVINA::Init::P_Albedo].name, "Albedo");
	// An albedo command leaves the climate file reference as it was.
	EXPECT_EQ(init().m_climateDataFilePath.str(), "${Climate Database}/DE/a.epw");
	undoStack().undo();
	EXPECT_EQ(shownAlbedo(), "0.3");
}


TEST_F(PropertiesViewTest, OnlyLocationAndProjectNoticesRefreshTheForm) {
	// All three values change without a notice. The three notices then follow one at a time, so
	// each block shows which widgets a notice reaches.
	init().m_climateDataFilePath = ZEK::Path("/x/other.epw");
	init().m_para[KORVINA::Init::P_Albedo] = ZEK::Parameter("Albedo", 0.6, "---");
	project().m_comment = "<p>second</p>";
	// A notice about the grid concerns none of the shown values, so the form keeps the old ones
	// although the project already holds others.
	m_handler->setModified(KorProjectHandler::GridModified, nullptr);
	EXPECT_EQ(shownFile().toStdString(), m_dir.path("std/DE/a.epw"));
	EXPECT_EQ(shownAlbedo(), "0.3");
	EXPECT_EQ(shownDescription(), "first");

	// The location notice refreshes file and albedo, but not the description. The editor still
	// shows "first" until the project settings notice arrives.
	m_handler->setModified(KorProjectHandler::ClimateLocationModified, nullptr);
	EXPECT_EQ(shownFile(), "/x/other.epw");
	EXPECT_EQ(shownAlbedo(), "0.6");
	EXPECT_EQ(shownDescription(), "first");

	m_handler->setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
	EXPECT_EQ(shownDescription(), "second");
}


TEST_F(PropertiesViewTest, DescriptionEditsAreUndoneInTheEditor) {
	Panelo::RichTextEditWidget * rich = child<Panelo::RichTextEditWidget>(*m_view, "widgetRichTextEdit");
	rich->textEdit()->setPlainText("changed");
	// Text set by program leaves the document marked as unmodified, so the flag is set by hand
	// before the signal that ends the edit.
	rich->textEdit()->document()->setModified(true);	// as typing does
	emit rich->editingFinished();
	ASSERT_EQ(undoStack().count(), 1);
	EXPECT_EQ(undoStack().command(0)->text(), "Project description modified");
	EXPECT_EQ(shownDescription(), "changed");
	undoStack().undo();
	// The project gets its stored markup back character for character, while the editor shows the
	// plain text of it.
	EXPECT_EQ(project().m_comment, "<p>first</p>");
	EXPECT_EQ(shownDescription(), "first");
	undoStack().redo();
	EXPECT_EQ(shownDescription(), "changed");
}


TEST_F(PropertiesViewTest, CopyingAStationIntoTheProject) {
	const std::string source = m_dir.path("download/Station.epw");
	std::filesystem::create_directories(m_dir.path("download"));
	std::ofstream(source) << "LOCATION,x\n";
	WTXGUI::StationInformation station;
	station.m_fileInfo = QFileInfo(QString::fromStdString(source));
	station.m_filename = "Station.epw";

	// never saved: a hint instead of a copy
	std::vector<QString> informations;
	// Message boxes are recorded as "title|text" instead of being opened, so the test cannot block
	// and can compare the whole message.
	Panelo::Dialogs::hooks().information = [&](QWidget *, const QString & title, const QString & text) {
		informations.push_back(title + "|" + text);
	};
	emit form()->copyClimateToLocation(station);
	EXPECT_EQ(informations, std::vector<QString>({ "Copy climate file|Please save the project first." }));

	saveProject("proj/p.k6p");
	struct Case {
		QString		m_catalogueName;
		std::string	m_proposed;
	};
	// The proposal is the climate directory beside the project file plus the last part of the
	// catalogue name. An empty catalogue name falls back to the name of the source file, which is
	// why the third case yields Station.epw again.
	const Case cases[] = {
		{ "Station.epw", "proj/climate/Station.epw" },
		{ "../../evil.epw", "proj/climate/evil.epw" },
		{ "", "proj/climate/Station.epw" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_catalogueName.toStdString());
		// Each case starts without the climate directory, so the copy succeeds only if the
		// directory is made on the way. It also removes the file of the case before, which could
		// otherwise satisfy the check on its own.
		std::filesystem::remove_all(m_dir.path("proj/climate"));
		station.m_filename = c.m_catalogueName;
		QString proposal;
		// Returning the proposed path is what a user does who accepts the dialog unchanged. The
		// proposal is kept so that it can be compared after the signal.
		Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString & caption, const QString & dir,
			const QString & filter, QFileDialog::Options)
		{
			EXPECT_EQ(caption, "Copy climate file to");
			EXPECT_EQ(filter, "Climate data files (*.ccd *.tsv *.csv);;All files (*.*)");
			proposal = dir;
			return dir;
		};
		emit form()->copyClimateToLocation(station);
		EXPECT_EQ(proposal.toStdString(), m_dir.path(c.m_proposed));
		EXPECT_TRUE(std::filesystem::is_regular_file(m_dir.path(c.m_proposed)));
	}
	// Joined unshortened, "proj/climate/../../evil.epw" would end up here, beside the project
	// directory.
	EXPECT_FALSE(std::filesystem::exists(m_dir.path("evil.epw")));

	// a failed copy is reported
	std::vector<QString> criticals;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		criticals.push_back(title + "|" + text);
	};
	// The directory missing/dir does not exist and is not created for a target the user chose, so
	// the copy fails and the message names both paths.
	const QString badTarget = QString::fromStdString(m_dir.path("missing/dir/x.epw"));
	Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return badTarget; };
	emit form()->copyClimateToLocation(station);
	EXPECT_EQ(criticals, std::vector<QString>({ "Copy climate file|Cannot copy climate file '"
		+ QString::fromStdString(source) + "' to '" + badTarget + "'." }));

	// a station whose file is gone: nothing happens
	station.m_fileInfo = QFileInfo(QString::fromStdString(m_dir.path("gone.epw")));
	Panelo::Dialogs::hooks().getSaveFileName = [](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { ADD_FAILURE() << "no file dialog expected"; return QString(); };
	emit form()->copyClimateToLocation(station);
	// Both counts are still those of the steps before: one hint for the unsaved project and one
	// failed copy. The missing source is skipped without a message.
	EXPECT_EQ(informations.size(), 1u);
	EXPECT_EQ(criticals.size(), 1u);

	// a full disk: a file of that name stays as it was, and the failure is reported
	const std::string big = m_dir.path("download/Big.epw");
	// Larger than both limits used below, 64 and 1000 bytes, so the copy cannot be completed in
	// either round.
	std::ofstream(big) << std::string(5000, 'b');
	station.m_fileInfo = QFileInfo(QString::fromStdString(big));
	const std::string kept = m_dir.path("proj/climate/Kept.epw");
	std::ofstream(kept) << "kept";
	Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return QString::fromStdString(kept); };
	for (const rlim_t limit : { rlim_t(64), rlim_t(1000) }) {
		{
			// The inner block ends the limit before the kept file is read back, so that it affects
			// the copy alone.
			KorvinaTest::FullDisk disk(limit);
			emit form()->copyClimateToLocation(station);
		}
		std::ifstream in(kept);
		EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept") << limit;
	}
	// One failure from the missing directory and one from each of the two limits.
	EXPECT_EQ(criticals.size(), 3u);
}


TEST_F(PropertiesViewTest, ClimateReportOpensWithItsInputPage) {
	int runs = 0;
	// Runs in place of the modal loop, so the dialog can be examined while it exists and the test
	// does not wait for input.
	Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
		++runs;
		EXPECT_EQ(dialog.windowTitle(), "Location climate report");
		EXPECT_EQ(dialog.parentWidget(), m_view.get());
		QToolBox * pages = dialog.findChild<QToolBox *>();
		EXPECT_NE(pages, nullptr);
		// EXPECT_NE lets the lambda go on after a failure, and ASSERT_NE cannot be used in a
		// function that returns a value. The check keeps a missing tool box from being
		// dereferenced.
		if (pages != nullptr) {
			// after the preview's own appearance page
			EXPECT_EQ(pages->count(), 2);
			EXPECT_EQ(pages->itemText(pages->count() - 1), "Input data");
		}
		return int(QDialog::Rejected);
	};
	emit form()->showClimateReport();
	// Without this count the test would pass if the report never opened, because the expectations
	// inside the hook would not run.
	EXPECT_EQ(runs, 1);
}


TEST(ClimateCatalogueSettings, AccessDataComeFromTheSettingsAndAnOwnerOnlyPasswordFile) {
	KorvinaTest::ScratchDir dir;
	// Applies to QSettings objects created afterwards, so it has to come before the first one.
	// From here on the user's real configuration is neither read nor written.
	QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.str()));
	const QString org = "KorvinaTestCatalogue";
	const QString app = "Editor";
	{
		// The block destroys the object, which writes its entries to the file before apply() reads
		// them through another one.
		QSettings s(org, app);
		s.setValue(KorClimateCatalogueSettings::ADDRESS_KEY, "https://climate.example/files");
		s.setValue(KorClimateCatalogueSettings::USER_NAME_KEY, "abc12345678");
	}
	const QString credentials = KorClimateCatalogueSettings::credentialsFile(org, app);
	EXPECT_TRUE(credentials.startsWith(QString::fromStdString(dir.str())));

	// A password counts only if its file exists and nobody but the owner may read it. A single
	// additional read permission, for the group or for others, gives an empty password, while
	// address and user name are still taken.
	struct Case {
		bool					m_fileWritten;
		QFileDevice::Permissions	m_permissions;
		QString					m_password;
	};
	const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
	const Case cases[] = {
		{ false, ownerOnly, "" },
		{ true, ownerOnly, "s3cret42" },
		{ true, ownerOnly | QFileDevice::ReadGroup, "" },
		{ true, ownerOnly | QFileDevice::ReadOther, "" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(int(c.m_permissions));
		// Neither content nor permissions of the previous case may carry over; the first case
		// needs the file to be absent.
		QFile::remove(credentials);
		if (c.m_fileWritten) {
			{
				QSettings s(credentials, QSettings::IniFormat);
				s.setValue(KorClimateCatalogueSettings::PASSWORD_KEY, "s3cret42");
			}
			// Set after the block above has closed the settings object, since the file has to be
			// written before its permissions can be fixed for the case.
			ASSERT_TRUE(QFile::setPermissions(credentials, c.m_permissions));
		}
		WTXGUI::ClimateGuiSettings record;
		// A value from before, which apply() must overwrite. In the cases without a usable file it
		// has to become empty and not simply stay.
		record.m_remotePassword = "stale";
		KorClimateCatalogueSettings::apply(record, org, app);
		EXPECT_EQ(record.m_remoteServerUrl, "https://climate.example/files");
		EXPECT_EQ(record.m_remoteUserName, "abc12345678");
		EXPECT_EQ(record.m_remotePassword, c.m_password);
	}

	// without entries there is no catalogue at all
	WTXGUI::ClimateGuiSettings record;
	KorClimateCatalogueSettings::apply(record, "KorvinaTestNoCatalogue", app);
	EXPECT_TRUE(record.m_remoteServerUrl.isEmpty());
	EXPECT_TRUE(record.m_remoteUserName.isEmpty());
	EXPECT_TRUE(record.m_remotePassword.isEmpty());
	// The path is set for the whole process, so it is put back for the tests that follow; the
	// scratch directory disappears at the end of this one.
	QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
		QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}


TEST_F(PropertiesViewTest, FormSettingsComeFromTheEditorSettings) {
	// The view hands its form a record of its own, filled from the editor settings. The
	// directories must be the scratch ones the fixture set.
	const WTXGUI::ClimateGuiSettings & s = m_view->climateGuiSettings();
	EXPECT_EQ(s.m_langId, m_settings->m_langId);
	EXPECT_EQ(s.m_climateDatabaseDir.toStdString(), m_dir.path("std"));
	EXPECT_EQ(s.m_userClimateDatabaseDir.toStdString(), m_dir.path("user"));
	EXPECT_TRUE(s.m_dontUseNativeDialogs);
	EXPECT_EQ(s.m_quantityColors[0], QColor("#e00000"));
	EXPECT_EQ(s.m_quantityColors[4], QColor("#3bd700"));
}

TEST_F(PropertiesViewTest, PathsTheProjectCannotResolveNeitherThrowNorChangeIt) {
	// the project was never saved: "${Project Directory}" has no value yet
	ASSERT_TRUE(m_handler->projectFile().isEmpty());
	QStringList boxes;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		boxes << title + "|" + text;
	};

	// a stored path: the notices are taken, the form shows the path as stored, the log says why
	const std::string stored = "${Project Directory}/climate/x.wac";
	init().m_climateDataFilePath = ZEK::Path(stored);
	for (int notice : { int(KorProjectHandler::AllModified), int(KorProjectHandler::ClimateLocationModified) }) {
		SCOPED_TRACE(notice);
		// A new recorder for each round, so that the count of 1 means one log entry per notice and
		// not a sum over both.
		KorvinaTest::MessageRecorder log;
		EXPECT_NO_THROW(m_handler->setModified(notice, nullptr));
		EXPECT_EQ(log.count(ZEK::MessageType::Error, "Unknown or undefined path placeholder '${Project Directory}'"), 1);
		EXPECT_EQ(shownFile().toStdString(), stored);
	}
	EXPECT_TRUE(boxes.isEmpty());

	// a newly chosen path: refused with the message before the project changes
	init().m_climateDataFilePath = ZEK::Path("${Climate Database}/DE/a.epw");
	m_handler->setModified(KorProjectHandler::ClimateLocationModified, nullptr);
	KorvinaTest::MessageRecorder log;
	// Stored and chosen paths are treated differently. A stored path that cannot be resolved is
	// only logged, whereas a choice is answered with a message box and dropped, so the stack stays
	// empty and the old reference remains.
	EXPECT_NO_THROW(emit form()->climateDataPathChanged("${Project Directory}/x.wac"));
	ASSERT_EQ(boxes.size(), 1);
	EXPECT_TRUE(boxes[0].startsWith("Climate data file|Unknown or undefined path placeholder '${Project Directory}'"))
		<< boxes[0].toStdString();
	EXPECT_EQ(undoStack().count(), 0);
	EXPECT_EQ(init().m_climateDataFilePath.str(), "${Climate Database}/DE/a.epw");
	EXPECT_EQ(shownFile().toStdString(), m_dir.path("std/DE/a.epw"));
}


TEST_F(PropertiesViewTest, LeavingTheFieldsWithoutTypingChangesNothing) {
	namespace fs = std::filesystem;
	const fs::path sample = fs::path(KORVINA_SOURCE_DIR) / "examples/WallHM/climate/SampleTown.wac";
	for (const char * d : { "std/DE", "user", "own", "proj/climate" })
		fs::create_directories(m_dir.path(d));
	// the database files lie beside the stations the form's trees know, not among them
	for (const char * f : { "std/DE/b.wac", "own/SampleTown.wac", "proj/climate/SampleTown.wac", "user/u.wac" })
		fs::copy_file(sample, m_dir.path(f));
	saveProject("proj/p.k6p");
	// A placeholder of the project itself, beside the database and project directories. A file
	// reached through it must keep that spelling and must not turn into an absolute path when the
	// field loses focus.
	project().m_placeholders["Own Stuff"] = ZEK::Path(m_dir.path("own"));

	// The albedos have more digits than a short text in a field would keep: 0.30000000000000004 is
	// the neighbour of 0.3 among the doubles. Writing the shown text back would change them. The
	// fifth case has no albedo parameter, and none may appear; the last one refers to a file that
	// does not exist.
	const struct {
		const char *	reference;
		bool			hasAlbedo;
		double			albedo;
	} cases[] = {
		{ "${Own Stuff}/SampleTown.wac", true, 0.123456789 },
		{ "${Climate Database}/DE/b.wac", true, 0.30000000000000004 },
		{ "${User Climate Database}/u.wac", true, 1e-9 },
		{ "${Project Directory}/climate/SampleTown.wac", true, 0.7777777777777777 },
		{ "${Own Stuff}/SampleTown.wac", false, 0 },
		{ "${Climate Database}/DE/missing.wac", true, 0.3 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.reference);
		init().m_climateDataFilePath = ZEK::Path(c.reference);
		init().m_para[KORVINA::Init::P_Albedo] = c.hasAlbedo ? ZEK::Parameter("Albedo", c.albedo, "---") : ZEK::Parameter();
		m_handler->setModified(KorProjectHandler::AllModified, nullptr);
		// The loop below skips invisible fields, so the view has to be shown.
		m_view->show();
		QApplication::processEvents();
		const KORVINA::Init before = init();
		int fields = 0;
		for (QLineEdit * edit : form()->findChildren<QLineEdit *>()) {
			if (!edit->isVisible() || edit->isReadOnly())
				continue;
			// The events are sent straight to the field, so the test does not depend on the window
			// being active. Losing the focus makes a QLineEdit report the end of editing even if
			// nothing was typed, which is the situation under test.
			QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
			QApplication::sendEvent(edit, &in);
			QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
			QApplication::sendEvent(edit, &out);
			QApplication::processEvents();
			++fields;
		}
		// Guards the loop itself: if it skipped each field, the checks below would hold without
		// having tested anything.
		EXPECT_EQ(fields, 2) << "the file chooser and the albedo";
		EXPECT_EQ(init().m_climateDataFilePath.str(), c.reference);
		const ZEK::Parameter & albedo = init().m_para[KORVINA::Init::P_Albedo];
		EXPECT_EQ(albedo.name, before.m_para[KORVINA::Init::P_Albedo].name);
		// Compared exactly on purpose. EXPECT_DOUBLE_EQ tolerates four units in the last place and
		// would accept 0.3 for 0.30000000000000004.
		EXPECT_EQ(albedo.value, before.m_para[KORVINA::Init::P_Albedo].value);
		EXPECT_EQ(undoStack().count(), 0);
	}
}

} // namespace
