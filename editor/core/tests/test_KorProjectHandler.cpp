#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>
#include <Panelo/FileReplacement.h>
#include <Panelo/ScreenFit.h>
#include <PORA/Material.h>
#include <ZEK/Exception.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>
#include <ZEK/SafeFileReplacement.h>

#include "CoreTestEnvironment.h"
#include "KorFileCopy.h"
#include "KorHeldFolder.h"
#include "EditorTestPaths.h"
#include "FolderStepShims.h"
#include "KorLogFileDialog.h"
#include "KorProjectHandler.h"
#include "KorReasonDialog.h"
#include "KorReportSettings.h"
#include "KorSettings.h"

namespace fs = std::filesystem;

using namespace FolderStepShims;

namespace {

const char * const EXAMPLE_DIR = KORVINA_SOURCE_DIR "/examples/Wall1D";

std::string fileContents(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

QString q(const std::string & s) { return QString::fromStdString(s); }

/*! Sorted names of the entries of a directory. */
std::vector<std::string> entriesOf(const std::string & dir) {
	std::vector<std::string> names;
	for (const fs::directory_entry & e : fs::directory_iterator(dir))
		names.push_back(e.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

/*! The project text with a second definition of the interface 'Outside'. */
std::string withInterfaceNamedTwice(const std::string & project) {
	const std::size_t start = project.find("<Interface name=\"Outside\"");
	const std::size_t end = project.find("</Interface>", start) + std::string("</Interface>").size();
	std::string text = project;
	text.insert(end, project.substr(start, end - start));
	return text;
}

/*! Shows the box on the screen the platform reports: it keeps to the screen, is readable (not a
	strip), has its OK button in view, holds the part of the text asked for and wraps it within its
	field (no sideways scrolling). The picture is saved to be looked at. */
void expectFitsTheScreen(QDialog & dlg, const QString & part, const char * picture) {
	dlg.show();
	QCoreApplication::processEvents();
	const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
	EXPECT_LE(dlg.frameGeometry().width(), screen.width());
	EXPECT_LE(dlg.frameGeometry().height(), screen.height());
	EXPECT_GE(dlg.width(), 400);
	EXPECT_GE(dlg.height(), 200);
	QDialogButtonBox * buttons = dlg.findChild<QDialogButtonBox *>();
	ASSERT_NE(buttons, nullptr);
	QAbstractButton * ok = buttons->button(QDialogButtonBox::Ok);
	ASSERT_NE(ok, nullptr);
	EXPECT_TRUE(ok->isVisible());
	EXPECT_TRUE(dlg.rect().contains(QRect(ok->mapTo(&dlg, QPoint(0, 0)), ok->size())));
	QPlainTextEdit * field = dlg.findChild<QPlainTextEdit *>("plainTextEditReason");
	ASSERT_NE(field, nullptr);
	EXPECT_NE(field->toPlainText().indexOf(part), -1);
	EXPECT_FALSE(field->horizontalScrollBar()->isVisible());
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(dlg.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + picture + ".png"));
}


/*! What a test saw of the boxes and the log file dialog. */
struct Boxes {
	QStringList	critical;			// "title|text"
	QStringList	logDialogs;			// text of the error label, empty in viewer mode
	QStringList	information;		// "title|text"
	QStringList	warnings;			// "title|text" of the box naming an unreadable sketch settings file
};

/*! A project handler with settings, fixed clock and recorded boxes. */
class KorProjectHandlerTest : public ::testing::Test {
protected:
	void SetUp() override {
		handler().setClock([]() { return QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7)); });
		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		h.critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes.critical << title + "|" + text;
		};
		h.information = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes.information << title + "|" + text;
		};
		h.exec = [this](QDialog & dlg) {
			KorReasonDialog * box = dynamic_cast<KorReasonDialog *>(&dlg);
			if (box != nullptr && box->objectName() == "SetupProblemsDialog") {
				m_boxes.information << box->windowTitle() + "|" + box->intro() + "\n\n" + box->text();
				if (m_onSetupProblems)
					m_onSetupProblems(dlg);
				return 0;
			}
			if (box != nullptr && box->objectName() == "SketchSettingsDialog") {
				m_boxes.warnings << box->windowTitle() + "|" + box->text();
				if (m_onSketchWarning)
					m_onSketchWarning(dlg);
				return 0;
			}
			if (box != nullptr && box->objectName() == "LoadErrorDialog") {
				EXPECT_TRUE(box->intro().isEmpty());
				m_boxes.critical << box->windowTitle() + "|" + box->text();
				if (m_onLoadError)
					m_onLoadError(dlg);
				return 0;
			}
			KorLogFileDialog * logDlg = dynamic_cast<KorLogFileDialog *>(&dlg);
			EXPECT_NE(nullptr, logDlg);
			if (logDlg != nullptr) {
				QLabel * label = logDlg->findChild<QLabel *>("labelOpenFileError");
				m_boxes.logDialogs << (label->isVisibleTo(logDlg) ? label->text() : QString());
			}
			if (m_onLogDialog)
				m_onLogDialog(dlg);
			return 0;
		};
	}

	KorProjectHandler & handler() { return *m_objects.m_handler; }
	KorSettings & settings() { return *m_objects.m_settings; }

	/*! The example project (without its materials unless asked) copied into the scratch folder. */
	std::string copyExample(const std::string & subDir, bool withMaterials = false) {
		const fs::path target = fs::path(m_dir.str()) / subDir;
		fs::create_directories(target);
		fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", target / "Wall1D.k6p");
		if (withMaterials)
			fs::copy(fs::path(EXAMPLE_DIR) / "materials", target / "materials");
		return (target / "Wall1D.k6p").string();
	}

	CoreTest::EditorObjects			m_objects;
	KorvinaTest::ScratchDir			m_dir;
	Boxes							m_boxes;
	std::function<void(QDialog &)>	m_onLogDialog;
	std::function<void(QDialog &)>	m_onSetupProblems;
	std::function<void(QDialog &)>	m_onLoadError;
	std::function<void(QDialog &)>	m_onSketchWarning;
};


/*! The bytes of a sketch settings file that holds one 2D sketch of the given frame. */
std::string sketchFileBytes(int frame) {
	KorvinaTest::ScratchDir scratch;
	KorReportSettings good;
	good.setSketch2D(frame, 0, PLANO::ConstructionViewSettings());
	if (!good.writeSketch2D(QString::fromStdString(scratch.path("good.rps"))))
		return std::string();
	return fileContents(scratch.path("good.rps"));
}

/*! The ways a file may be one file with its own backup "<name>.bak" beside it. */
enum class OwnBackupKind { LinkToBackup, AbsoluteLinkToBackup, LinkToBackupThatIsALink, HardLinkOfBackup };

const struct {
	const char *	name;
	OwnBackupKind	kind;
} OWN_BACKUP_CASES[] = {
	{ "a link to the backup", OwnBackupKind::LinkToBackup },
	{ "a link by its full path to the backup", OwnBackupKind::AbsoluteLinkToBackup },
	{ "a link to the backup, itself a link to a user's copy", OwnBackupKind::LinkToBackupThatIsALink },
	{ "another name of the backup", OwnBackupKind::HardLinkOfBackup },
};

/*! Makes folder/fileName one file with folder/fileName.bak as kind says, holding contents; the
	user's copy "mine/copy<ext>" is the end of the links for LinkToBackupThatIsALink. Returns the
	user's copy. */
fs::path makeOwnBackup(const fs::path & folder, const std::string & fileName, OwnBackupKind kind,
	const std::string & contents)
{
	fs::create_directories(folder / "mine");
	const fs::path file = folder / fileName;
	const fs::path backup = folder / (fileName + ".bak");
	const fs::path userCopy = folder / "mine" / ("copy" + fs::path(fileName).extension().string());
	std::ofstream((kind == OwnBackupKind::LinkToBackupThatIsALink ? userCopy : backup).string(), std::ios::binary) << contents;
	switch (kind) {
		case OwnBackupKind::LinkToBackup				: fs::create_symlink(backup.filename(), file); break;
		case OwnBackupKind::AbsoluteLinkToBackup		: fs::create_symlink(backup, file); break;
		case OwnBackupKind::LinkToBackupThatIsALink	:
			fs::create_symlink(fs::path("mine") / userCopy.filename(), backup);
			fs::create_symlink(backup.filename(), file);
			break;
		case OwnBackupKind::HardLinkOfBackup			: fs::create_hard_link(backup, file); break;
	}
	return userCopy;
}

} // namespace


TEST_F(KorProjectHandlerTest, SaveLoadSaveIsByteIdentical) {
	const std::string exampleBefore = fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p");
	const std::string file = copyExample("a");
	KorvinaTest::MessageRecorder recorder;
	QSignalSpy modifiedSpy(&handler(), &KorProjectHandler::modified);
	QSignalSpy fixSpy(&handler(), &KorProjectHandler::fixProjectAfterRead);

	handler().loadProject(nullptr, q(file), false);
	ASSERT_TRUE(handler().isValid());
	// every reference has its colour: no material file is read (the materials are not there)
	EXPECT_EQ(0, recorder.count(ZEK::MessageType::Error));
	EXPECT_FALSE(handler().isModified());
	ASSERT_EQ(1, modifiedSpy.count());
	EXPECT_EQ(16711681, modifiedSpy.at(0).at(0).toInt());
	EXPECT_EQ(1, fixSpy.count());
	EXPECT_EQ(QStringList() << QFileInfo(q(file)).absoluteFilePath(), settings().m_recentProjects);

	// month and day names of the stored stamps are English whatever the user's locale
	const QLocale previous;
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	ASSERT_EQ(0, handler().saveProject(nullptr, q(file), true));
	QLocale::setDefault(previous);
	const std::string first = fileContents(file);
	EXPECT_NE(std::string::npos, first.find("lastEdited=\"Mon Mar 2 09:05:07 2026\"")) << first.substr(0, 300);
	EXPECT_NE(std::string::npos, first.find("created=\"Mon Mar 02 09:00:00 2026\""));

	handler().reloadProject(nullptr);
	ASSERT_TRUE(handler().isValid());
	ASSERT_EQ(0, handler().saveProject(nullptr, q(file), true));
	EXPECT_EQ(first, fileContents(file));

	EXPECT_EQ((std::vector<std::string>{ "Wall1D.k6p" }), entriesOf(fs::path(file).parent_path().string()));
	EXPECT_EQ(exampleBefore, fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p"));
	EXPECT_TRUE(m_boxes.critical.isEmpty());
}


/*! A project opened from a file whose name lacks the project suffix is saved into that very file:
	a file of the name with the suffix beside it (another version, the user's notes) is not written. */
TEST_F(KorProjectHandlerTest, APlainSaveWritesTheFileOpenedWhateverItsSuffix) {
	for (const char * opened : { "Wall1D", "Wall1D.K6P", "Wall1D.xml", "Wall1D.k6p.orig" }) {
		SCOPED_TRACE(opened);
		const std::string example = copyExample(std::string("s_") + opened);
		const fs::path folder = fs::path(example).parent_path();
		const std::string file = (folder / opened).string();
		fs::rename(example, file);
		const std::string beside = (folder / "Wall1D.k6p").string();
		std::ofstream(beside, std::ios::binary) << "the user's notes\n";

		handler().loadProject(nullptr, q(file), false);
		ASSERT_TRUE(handler().isValid());
		const std::string read = fileContents(file);
		ASSERT_EQ(0, handler().saveProject(nullptr, QString(handler().projectFile()), true));
		EXPECT_EQ("the user's notes\n", fileContents(beside));
		EXPECT_NE(read, fileContents(file)) << "the file opened is not written";
		EXPECT_EQ(QFileInfo(q(file)).absoluteFilePath(), QFileInfo(handler().projectFile()).absoluteFilePath());
		EXPECT_TRUE(m_boxes.critical.isEmpty());
		handler().closeProject(nullptr);
	}
}


namespace {

/*! Every entry of the folder but the one named: its name with its bytes (a link with its target). */
std::map<std::string, std::string> folderBesides(const fs::path & folder, const std::string & except) {
	std::map<std::string, std::string> state;
	for (const fs::directory_entry & e : fs::directory_iterator(folder)) {
		const std::string name = e.path().filename().string();
		if (name == except)
			continue;
		if (fs::is_symlink(e.symlink_status()))
			state[name] = "link to " + fs::read_symlink(e.path()).string();
		else if (fs::is_directory(e.symlink_status()))
			state[name] = "folder";
		else
			state[name] = fileContents(e.path().string());
	}
	return state;
}

} // namespace


/*! A plain save (and the close road answering Save) writes the file opened and nothing else of the
	folder: a file at the name of its transient backup (the user's copy, a project saved under that
	name) keeps its bytes on success and on failure, and the sketch settings file of another project
	file beside (the one with the suffix) is neither read nor written for a project without it. The
	project's own sketch settings file is written with its kept backup at a free name (a user's file
	at "<name>.rps.bak" stays), and the user's files named like the temporary files of a killed save
	stay too. */
TEST_F(KorProjectHandlerTest, APlainSaveLeavesEveryOtherFileOfTheFolderAsItIs) {
	const std::string example = fileContents((fs::path(EXAMPLE_DIR) / "Wall1D.k6p").string());
	const std::string otherSketch = sketchFileBytes(7);
	ASSERT_FALSE(otherSketch.empty());
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	const std::string deadPid = std::to_string(dead);
	const struct {
		const char *	name;
		const char *	opened;
		std::vector<std::pair<std::string, std::string>> beside;
		bool			sketchChanged;	// a sketch setting of the open project changed before saving
		bool			fullDisk;		// room for the backup, not for the new file
		const char *	box;			// part of the box the save shows, none when empty
		const char *	leftBackup;		// the backup a failed save leaves with the old bytes, none when empty
		const char *	linkTo;			// the opened name is a link to this file of the folder, none when empty
		const char *	sketchKeptAt = "";	// the project's own sketch file (beside) is written, the old one kept there
	} cases[] = {
		{ "the user's copy at the backup name", "Wall1D", { { "Wall1D.bak", "my older version, kept by hand\n" } },
			false, false, "", "", "" },
		{ "a project saved at the backup name", "a.k6p", { { "a.k6p.bak", example + "<!-- saved as a.k6p.bak -->\n" } },
			false, false, "", "", "" },
		{ "the user's copy and the next free name taken", "Wall1D",
			{ { "Wall1D.bak", "mine\n" }, { "Wall1D.bak.1", "mine too\n" } }, false, false, "", "", "" },
		{ "the user's copy at the backup name, a full disk", "Wall1D", { { "Wall1D.bak", "my older version, kept by hand\n" } },
			false, true, "File too large", "", "" },
		{ "no file beside, a full disk", "Wall1D", {}, false, true, "File too large", "", "" },
		{ "the sketch file of the project with the suffix, unchanged", "Wall1D",
			{ { "Wall1D.k6p", example }, { "Wall1D.rps", otherSketch } }, false, false, "", "", "" },
		{ "the sketch file of the project with the suffix, a sketch changed", "Wall1D",
			{ { "Wall1D.k6p", example }, { "Wall1D.rps", otherSketch } }, true, false,
			"belongs to the project file '", "", "" },
		{ "a link to the backup name", "Wall1D", {}, false, false, "", "", "Wall1D.bak" },
		{ "a link to the backup name, a full disk", "Wall1D", {}, false, true, "File too large", "", "Wall1D.bak" },
		{ "the user's files named like temporaries of a killed save", "Wall1D",
			{ { "Wall1D.bak.tmp" + deadPid, "my notes\n" }, { "Wall1D.tmp" + deadPid, "mine\n" } }, false, false, "", "", "" },
		{ "the user's copy at the sketch backup name", "Wall1D.k6p",
			{ { "Wall1D.rps", otherSketch }, { "Wall1D.rps.bak", "my sketch settings, kept by hand\n" } }, true, false,
			"", "", "", "Wall1D.rps.bak.1" },
		{ "the user's files named like temporaries of the sketch file", "Wall1D.k6p",
			{ { "Wall1D.rps", otherSketch }, { "Wall1D.rps.tmp" + deadPid, "my notes\n" },
			  { "Wall1D.rps.bak.tmp" + deadPid, "mine\n" }, { "Wall1D.k6p.bak.tmp" + deadPid, "mine too\n" } },
			true, false, "", "", "", "Wall1D.rps.bak" },
	};
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Save; };
	for (const bool closing : { false, true }) {
		for (const auto & c : cases) {
			SCOPED_TRACE(std::string(c.name) + (closing ? ", closing" : ", Save"));
			const fs::path folder = fs::path(m_dir.str()) / (std::string(closing ? "close " : "save ") + c.name);
			fs::create_directories(folder);
			const std::string file = (folder / c.opened).string();
			if (*c.linkTo != '\0') {
				std::ofstream((folder / c.linkTo).string(), std::ios::binary) << example;
				fs::create_symlink(c.linkTo, file);
			}
			else
				std::ofstream(file, std::ios::binary) << example;
			for (const auto & b : c.beside)
				std::ofstream((folder / b.first).string(), std::ios::binary) << b.second;
			const std::map<std::string, std::string> before = folderBesides(folder, c.opened);

			handler().loadProject(nullptr, q(file), false);
			ASSERT_TRUE(handler().isValid());
			const bool ownSketch = *c.sketchKeptAt != '\0';
			EXPECT_EQ(ownSketch, !settings().m_reportSettings->m_sketchSettings2D.empty())
				<< "another project's sketch settings were read, or the project's own not";
			if (c.sketchChanged)
				settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
			// longer than the file read: the backup fits below the size limit, the new file does not
			handler().project().m_projectName = std::string(4000, 'n');
			handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
			m_boxes = Boxes();
			bool saved = false;
			{
				std::unique_ptr<KorvinaTest::FullDisk> full;
				if (c.fullDisk)
					full.reset(new KorvinaTest::FullDisk(example.size() + 512));
				saved = closing ? handler().closeProject(nullptr)
								: handler().saveProject(nullptr, QString(handler().projectFile()), true) == 0;
			}

			std::map<std::string, std::string> expected = before;
			if (*c.leftBackup != '\0')
				expected[c.leftBackup] = example;
			if (ownSketch) {
				const std::string sketch = KorReportSettings::sketchFileName(q(c.opened)).toStdString();
				expected[c.sketchKeptAt] = before.at(sketch);
				expected[sketch] = fileContents((folder / sketch).string());
				EXPECT_NE(before.at(sketch), expected[sketch]);
			}
			if (*c.linkTo != '\0') {
				// written through: the link stays, the file it names holds the project
				EXPECT_TRUE(fs::is_symlink(file));
				expected[c.linkTo] = fileContents(file);
			}
			EXPECT_EQ(expected, folderBesides(folder, c.opened));
			if (*c.box == '\0') {
				EXPECT_TRUE(saved);
				EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();
				EXPECT_NE(example, fileContents(file));
			}
			else {
				EXPECT_FALSE(saved);
				ASSERT_EQ(1, m_boxes.critical.size());
				EXPECT_TRUE(m_boxes.critical[0].contains(c.box)) << m_boxes.critical[0].toStdString();
			}
			if (c.fullDisk) {
				EXPECT_EQ(example, fileContents(file));
			}
			Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
				QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
			handler().closeProject(nullptr);
			Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
				QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Save; };
		}
	}
}


/*! Save As keeping the project's own file in the dialog writes that very file, whatever its
	suffix (of any case): no file of another name is written, nor asked about. */
TEST_F(KorProjectHandlerTest, SaveAsKeepingTheOwnFileWritesItAsNamed) {
	const std::string example = fileContents((fs::path(EXAMPLE_DIR) / "Wall1D.k6p").string());
	for (const char * opened : { "Wall1D", "Wall1D.K6P" }) {
		SCOPED_TRACE(opened);
		const fs::path folder = fs::path(m_dir.str()) / (std::string("as_") + opened);
		fs::create_directories(folder);
		const std::string file = (folder / opened).string();
		std::ofstream(file, std::ios::binary) << example;
		std::ofstream((folder / "Wall1D.k6p").string(), std::ios::binary) << "the user's notes\n";
		handler().loadProject(nullptr, q(file), false);
		ASSERT_TRUE(handler().isValid());
		QString offered;
		Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString & start,
			const QString &, QFileDialog::Options) { offered = start; return start; };
		int questions = 0;
		Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { ++questions; return QMessageBox::No; };
		handler().project().m_projectName = "saved as";
		m_boxes = Boxes();

		EXPECT_EQ(0, handler().saveProjectAs(nullptr));
		EXPECT_EQ(q(file), offered);
		EXPECT_EQ(0, questions);
		EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();
		EXPECT_NE(std::string::npos, fileContents(file).find("saved as"));
		EXPECT_EQ("the user's notes\n", fileContents((folder / "Wall1D.k6p").string()));
		EXPECT_EQ((std::vector<std::string>{ opened, "Wall1D.k6p" }), entriesOf(folder.string()));
		EXPECT_EQ(QFileInfo(q(file)).absoluteFilePath(), QFileInfo(handler().projectFile()).absoluteFilePath());
		handler().closeProject(nullptr);
	}
}


TEST_F(KorProjectHandlerTest, FailedReadLeavesNoProjectAndTouchesNothing) {
	const std::string good = fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p");
	struct Case {
		const char *	name;
		std::string		projectBytes;	// empty: no project file
		std::string		sketchBytes;	// empty: no sketch file
		const char *	logged;
		const char *	reason;			// the reader's own, named in the box (%1: the file)
	};
	const Case cases[] = {
		{ "missing file", std::string(), std::string(), "does not exist or permissions are missing",
		  "File '%1' does not exist or permissions are missing for accessing the file." },
		{ "truncated XML", good.substr(0, good.size() / 2), std::string(), "",
		  "Error in line 70 of project file:\nError parsing Element." },
		{ "another root", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<OtherRoot/>\n", std::string(), "",
		  "Expected KorvinaProject as root node in XML file." },
		// a reference by name could not tell the two apart: the solver's reader refuses the file
		{ "interface name given twice", withInterfaceNamedTwice(good), std::string(),
		  "'Outside' is given twice in Interfaces.", "'Outside' is given twice in Interfaces." },
	};
	settings().m_recentProjects = QStringList() << "/somewhere/else.k6p";
	const std::string logFile = Panelo::Directories::globalLogFile().toStdString();
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		const std::string file = dir.path("wall.k6p");
		if (!c.projectBytes.empty())
			dir.write("wall.k6p", c.projectBytes);
		if (!c.sketchBytes.empty())
			dir.write("wall.rps", c.sketchBytes);
		const std::vector<std::string> before = entriesOf(dir.str());
		const QDateTime time = QFileInfo(q(file)).lastModified();
		m_boxes = Boxes();
		KorvinaTest::MessageRecorder recorder;

		handler().loadProject(nullptr, q(file), false);

		EXPECT_FALSE(handler().isValid());
		EXPECT_TRUE(handler().projectFile().isEmpty());
		const std::string reason = q(c.reason).arg(q(file)).toStdString();
		EXPECT_EQ("Error loading project|Error loading project file '" + file + "':\n" + reason
			+ "\n\nSee error log file '" + logFile + "' for details.", m_boxes.critical.join("/").toStdString());
		EXPECT_EQ(QStringList() << "Error opening file '" + q(file) + "'.", m_boxes.logDialogs);
		EXPECT_GE(recorder.count(ZEK::MessageType::Error), 2);
		EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Error, c.logged));
		EXPECT_EQ(before, entriesOf(dir.str()));
		if (!c.projectBytes.empty()) {
			EXPECT_EQ(c.projectBytes, fileContents(file));
			EXPECT_EQ(time, QFileInfo(q(file)).lastModified());
		}
		EXPECT_EQ(QStringList() << "/somewhere/else.k6p", settings().m_recentProjects);
	}
}


// a project the solver reads but refuses at its set-up opens to be mended, and says why at once
// with the solver's text, not only when a run fails
TEST_F(KorProjectHandlerTest, WhatTheSolverRefusesAtSetUpIsNamedAtOpening) {
	const std::string good = fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p");
	const std::string second = "<Assignment type=\"Interface\" location=\"Left\">\n\t\t\t<Reference>Inside</Reference>\n"
							   "\t\t\t<Range>0 0 0 0</Range>\n\t\t</Assignment>\n\t\t";
	std::string twoOnOneSide = good;
	twoOnOneSide.insert(twoOnOneSide.find("<Assignment type=\"InitialCondition\""), second);
	const std::string problem = "The left side of cell [0, 0, 0] has two interfaces: 'Outside' and 'Inside'.";
	KorvinaTest::ScratchDir dir;
	const std::string file = dir.path("wall.k6p");
	for (bool silent : { false, true }) {
		SCOPED_TRACE(silent);
		dir.write("wall.k6p", twoOnOneSide);
		m_boxes = Boxes();
		KorvinaTest::MessageRecorder recorder;
		handler().loadProject(nullptr, q(file), silent);
		ASSERT_TRUE(handler().isValid()) << "the user must be able to mend the project";
		EXPECT_EQ(1, recorder.count(ZEK::MessageType::Warning, problem));
		EXPECT_EQ(silent ? std::string() : "Project cannot be run|The solver refuses this project until these problems "
				  "are mended:\n\n" + problem, m_boxes.information.join("/").toStdString());
		EXPECT_TRUE(m_boxes.critical.isEmpty());
		EXPECT_EQ(twoOnOneSide, fileContents(file));
	}
	// the example as it is says nothing
	dir.write("wall.k6p", good);
	m_boxes = Boxes();
	KorvinaTest::MessageRecorder recorder;
	handler().loadProject(nullptr, q(file), false);
	ASSERT_TRUE(handler().isValid());
	EXPECT_TRUE(m_boxes.information.isEmpty());
	EXPECT_EQ(0, recorder.count(ZEK::MessageType::Warning, "has two interfaces"));
}


/*! The box of what the solver refuses stays on the screen with names of hundreds of characters,
	with or without blanks: the list wraps and scrolls, OK stays in view (the picture is saved to
	be looked at). */
TEST_F(KorProjectHandlerTest, SetUpProblemsWithLongNamesStayOnTheScreen) {
	Panelo::installScreenFit(QCoreApplication::instance());
	const std::string good = fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p");
	const struct { const char * picture; std::string name; unsigned int rows; } cases[] = {
		{ "SetUpProblems_one306", std::string(306, 'W'), 1 },
		{ "SetUpProblems_blanks260", [] { std::string n = "Outer"; while (n.size() < 260) n += " wall"; return n; }(), 10 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.picture);
		std::string project = good;
		for (const std::string from : { "name=\"Outside\"", "<Reference>Outside</Reference>" }) {
			const std::size_t at = project.find(from);
			ASSERT_NE(at, std::string::npos);
			project.replace(at + from.find("Outside"), 7, c.name);
		}
		// the inside interface on the left sides of as many cells as asked
		for (unsigned int i = 0; i < c.rows; ++i)
			project.insert(project.find("<Assignment type=\"InitialCondition\""),
				"<Assignment type=\"Interface\" location=\"Left\">\n\t\t\t<Reference>Inside</Reference>\n"
				"\t\t\t<Range>0 0 0 0</Range>\n\t\t</Assignment>\n\t\t");
		KorvinaTest::ScratchDir dir;
		dir.write("wall.k6p", project);
		m_boxes = Boxes();
		bool shown = false;
		m_onSetupProblems = [&](QDialog & dlg) {
			shown = true;
			expectFitsTheScreen(dlg, QString::fromStdString(c.name), c.picture);
		};
		handler().loadProject(nullptr, q(dir.path("wall.k6p")), false);
		m_onSetupProblems = nullptr;
		EXPECT_TRUE(shown);
		EXPECT_TRUE(handler().isValid());
	}
}


// a project the solver's set-up refuses for a record (a coefficient that is not a number, a
// climate value out of range) opens to be mended and names each refusal with the solver's text,
// before the sides the records are assigned to
TEST_F(KorProjectHandlerTest, RecordsTheSolverRefusesAreNamedAtOpening) {
	std::string project = fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p");
	for (const auto & edit : std::vector<std::pair<std::string, std::string> >{
			{ "<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">25<", "<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">nan<" },
			{ "<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">20<", "<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">1e308<" },
			{ "<Assignment type=\"InitialCondition\"", "<Assignment type=\"Interface\" location=\"Left\">\n\t\t\t<Reference>Inside"
			  "</Reference>\n\t\t\t<Range>0 0 0 0</Range>\n\t\t</Assignment>\n\t\t<Assignment type=\"InitialCondition\"" } })
	{
		const std::size_t at = project.find(edit.first);
		ASSERT_NE(at, std::string::npos) << edit.first;
		project.replace(at, edit.first.size(), edit.second);
	}
	KorvinaTest::ScratchDir dir;
	dir.write("wall.k6p", project);
	KorvinaTest::MessageRecorder recorder;
	handler().loadProject(nullptr, q(dir.path("wall.k6p")), false);
	ASSERT_TRUE(handler().isValid()) << "the user must be able to mend the project";
	EXPECT_TRUE(m_boxes.critical.isEmpty());
	ASSERT_EQ(1, m_boxes.information.size());
	const QStringList problems = m_boxes.information[0].split("\n\n");
	ASSERT_EQ(4, problems.size()) << m_boxes.information[0].toStdString();
	EXPECT_EQ("Project cannot be run|The solver refuses this project until these problems are mended:", problems[0]);
	EXPECT_TRUE(problems[1].contains("is not a finite number. Error in boundary condition 'OutsideHeat'")) << problems[1].toStdString();
	EXPECT_TRUE(problems[2].startsWith("Invalid constant value ") && problems[2].contains(" C of climate condition "
		"'RoomTemperature': ")) << problems[2].toStdString();
	EXPECT_EQ("The left side of cell [0, 0, 0] has two interfaces: 'Outside' and 'Inside'.", problems[3]);
	for (int i = 1; i < problems.size(); ++i)
		EXPECT_EQ(1, recorder.count(ZEK::MessageType::Warning, problems[i].toStdString()));
	EXPECT_EQ(project, fileContents(dir.path("wall.k6p")));
}


/*! The box of a refused project file holds the reader's reason however long it is: a short
	one whole, a line of 600 characters (a name given twice) wrapped, 200 lines scrolled; the box
	keeps to the screen, OK in view (the pictures are saved to be looked at). */
TEST_F(KorProjectHandlerTest, LoadErrorBoxKeepsLongReasonsOnTheScreen) {
	Panelo::installScreenFit(QCoreApplication::instance());
	// the interface 'Outside' given twice, under a name of 600 characters
	std::string longName = withInterfaceNamedTwice(fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p"));
	const std::string name(600, 'N');
	for (const std::string from : { "<Interface name=\"Outside\"", "<Reference>Outside</Reference>" })
		for (std::size_t at = longName.find(from); at != std::string::npos; at = longName.find(from, at + 1))
			longName.replace(at + from.find("Outside"), 7, name);
	QString lines;
	for (int i = 1; i <= 200; ++i)
		lines += QString("Line %1 of a reason that does not end soon.\n").arg(i);
	// scrolls: 0 never, 1 always, -1 as the screen's height asks
	const struct { const char * picture; std::string projectBytes; QString part; int scrolls; } cases[] = {
		{ "LoadError_short", std::string(), "does not exist or permissions are missing", 0 },
		{ "LoadError_line600", longName, QString::fromStdString("'" + name + "' is given twice in Interfaces."), -1 },
		{ "LoadError_lines200", std::string(), "Line 200 of a reason", 1 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.picture);
		KorvinaTest::ScratchDir dir;
		if (!c.projectBytes.empty())
			dir.write("wall.k6p", c.projectBytes);
		m_boxes = Boxes();
		bool shown = false;
		m_onLoadError = [&](QDialog & dlg) {
			shown = true;
			expectFitsTheScreen(dlg, c.part, c.picture);
			QPlainTextEdit * field = dlg.findChild<QPlainTextEdit *>("plainTextEditReason");
			ASSERT_NE(field, nullptr);
			if (c.scrolls >= 0) {
				EXPECT_EQ(c.scrolls == 1, field->verticalScrollBar()->maximum() > 0);
			}
		};
		if (c.scrolls == 1)
			KorReasonDialog::critical(nullptr, "LoadErrorDialog", "Error loading project", lines);
		else
			handler().loadProject(nullptr, q(dir.path("wall.k6p")), false);
		m_onLoadError = nullptr;
		EXPECT_TRUE(shown);
		EXPECT_FALSE(handler().isValid());
	}
}


TEST_F(KorProjectHandlerTest, ReloadButtonOfTheLogDialogReadsTheFileAgain) {
	KorvinaTest::ScratchDir dir;
	const std::string file = dir.path("wall.k6p");
	int shown = 0;
	m_onLogDialog = [&](QDialog &) {
		++shown;
		if (shown == 1) {
			// the user mends the file and asks for a reload
			fs::copy_file(std::string(EXAMPLE_DIR) + "/Wall1D.k6p", file);
			handler().m_reloadRequested = true;
		}
	};
	KorvinaTest::MessageRecorder recorder;
	handler().loadProject(nullptr, q(file), false);
	EXPECT_EQ(1, shown);
	EXPECT_TRUE(handler().isValid());
	EXPECT_EQ(q(file), handler().projectFile());
}


/*! The backup of the project file that cannot be written on a full disk is named with the
	system's reason, and the old backup and the project file keep their bytes (the new backup takes
	the next free name: the old one is never replaced). */
TEST_F(KorProjectHandlerTest, BackupOnAFullDiskNamesTheReason) {
	const std::string source = copyExample("fullbackup");
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
	handler().loadProject(nullptr, q(source), false);
	ASSERT_TRUE(handler().isValid());
	std::ofstream(source + ".bak", std::ios::binary) << "old backup";
	const std::string before = fileContents(source);
	handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
	m_boxes = Boxes();
	KorvinaTest::MessageRecorder recorder;
	{
		// room for a few bytes only: the copy of the project file fails as on a full disk
		KorvinaTest::FullDisk full(16);
		EXPECT_EQ(1, handler().saveProject(nullptr, q(source), true));
	}
	EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Error, "Cannot create backup file '" + source
		+ ".bak.1': File too large."));
	EXPECT_FALSE(fs::exists(source + ".bak.1"));
	EXPECT_EQ("old backup", fileContents(source + ".bak"));
	EXPECT_EQ(before, fileContents(source));
}


TEST_F(KorProjectHandlerTest, FailedSaveKeepsTheOldFileAndTheModifiedMark) {
	struct Case {
		const char *	name;
		bool			targetIsDirectory;
		bool			readOnlyFile;
		bool			readOnlyDirectory;
		const char *	reason;		// the box names why
	};
	const Case cases[] = {
		{ "read-only file", false, true, false, "Reason: the file is write-protected." },
		{ "read-only directory", false, false, true, "' is write-protected." },
		{ "a directory in its place", true, false, false, "Reason: it is no file." },
	};
	const std::string source = copyExample("source");
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		handler().loadProject(nullptr, q(source), false);
		ASSERT_TRUE(handler().isValid());
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);

		const fs::path target = fs::path(m_dir.str()) / c.name / "wall.k6p";
		fs::create_directories(target.parent_path());
		if (c.targetIsDirectory)
			fs::create_directories(target);
		else
			std::ofstream(target, std::ios::binary) << "old contents";
		if (c.readOnlyFile)
			fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
		if (c.readOnlyDirectory)
			fs::permissions(target.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
		m_boxes = Boxes();
		KorvinaTest::MessageRecorder recorder;

		EXPECT_EQ(1, handler().saveProject(nullptr, q(target.string()), true));

		EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Error, "Cannot create/write file '" + target.string()
			+ "' (path does not exist or missing permissions)."));
		ASSERT_EQ(1, m_boxes.critical.size());
		EXPECT_TRUE(m_boxes.critical[0].startsWith("Saving failed|Error while saving project file, see error log file '"));
		EXPECT_TRUE(m_boxes.critical[0].endsWith(c.reason)) << m_boxes.critical[0].toStdString();
		EXPECT_TRUE(handler().isModified());
		EXPECT_EQ(q(source), handler().projectFile());
		if (!c.targetIsDirectory) {
			EXPECT_EQ("old contents", fileContents(target.string()));
		}
		std::vector<std::string> expected = { "wall.k6p" };
		EXPECT_EQ(expected, entriesOf(target.parent_path().string()));

		fs::permissions(target.parent_path(), fs::perms::owner_all);
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


TEST_F(KorProjectHandlerTest, ReferenceWithoutColourGetsTheMaterialsColour) {
	const std::string file = copyExample("a", true);
	std::string text = fileContents(file);
	const std::string attribute = " color=\"#b04020\"";
	text.erase(text.find(attribute), attribute.size());
	std::ofstream(file, std::ios::binary) << text;
	// the material database of this machine holds the example's materials
	settings().m_directories[KorSettings::MaterialDatabase] = q(m_dir.path("a/materials"));

	KorvinaTest::MessageRecorder recorder;
	handler().loadProject(nullptr, q(file), false);
	ASSERT_TRUE(handler().isValid());
	EXPECT_TRUE(handler().isModified());
	EXPECT_EQ(0, recorder.count(ZEK::MessageType::Error));
	const ZEK::Color & c = handler().project().m_materials.m_materials[1].m_color;
	EXPECT_EQ(0xb0, c.m_red);
	EXPECT_EQ(0x40, c.m_green);
	EXPECT_EQ(0x20, c.m_blue);
	EXPECT_EQ(255, c.m_alpha);

	ASSERT_EQ(0, handler().saveProject(nullptr, q(file), false));
	// the next save stores the colour
	const std::string saved = fileContents(file);
	const std::string::size_type pos = saved.find("name=\"Masonry [2002]\" color=\"#");
	ASSERT_NE(std::string::npos, pos);
	EXPECT_NE(std::string::npos, saved.substr(pos, 60).find("b04020\""));
}


TEST_F(KorProjectHandlerTest, SaveNamesTheProjectAndSketchFiles) {
	const std::string file = copyExample("a");
	handler().loadProject(nullptr, q(file), false);
	ASSERT_TRUE(handler().isValid());
	settings().m_reportSettings->m_sketchSettings2D[KorReportSettings::SketchKey(16, 0)] = PLANO::ConstructionViewSettings();
	QSignalSpy nameSpy(&handler(), &KorProjectHandler::projectFileNameChanged);

	ASSERT_EQ(0, handler().saveProject(nullptr, q(m_dir.path("wall")), true));
	ASSERT_EQ(0, handler().saveProject(nullptr, q(m_dir.path("wall.K6P")), true));

	const std::vector<std::string> expected = { "a", "wall.K6P.k6p", "wall.K6P.rps", "wall.k6p", "wall.rps" };
	EXPECT_EQ(expected, entriesOf(m_dir.str()));
	ASSERT_EQ(2, nameSpy.count());
	EXPECT_EQ(q(m_dir.path("wall.K6P.k6p")), nameSpy.at(1).at(0).toString());
	EXPECT_EQ(q(m_dir.path("wall.K6P.k6p")), handler().projectFile());
	EXPECT_EQ(QFileInfo(q(m_dir.path("wall.K6P.k6p"))).absoluteFilePath(), settings().m_recentProjects.front());

	// the sketch settings belong to the project: reading another project forgets them
	handler().closeProject(nullptr);
	EXPECT_TRUE(settings().m_reportSettings->m_sketchSettings2D.empty());
	handler().loadProject(nullptr, q(m_dir.path("wall.K6P.k6p")), false);
	EXPECT_TRUE(settings().m_reportSettings->hasSketch2D(16, 0));
}


TEST_F(KorProjectHandlerTest, SaveAsKeepsProjectRelativeReferencesPointingToTheSameFiles) {
	const std::string fileA = copyExample("A");
	fs::create_directories(m_dir.path("B"));
	handler().loadProject(nullptr, q(fileA), false);
	ASSERT_TRUE(handler().isValid());
	std::vector<KORVINA::MaterialReference> & refs = handler().project().m_materials.m_materials;
	refs[0].m_filename = ZEK::Path("${Project Directory}/materials/x.m6");
	refs[1].m_filename = ZEK::Path("${Material Database}/y.m6");

	Panelo::Dialogs::hooks().getSaveFileName = [this](QWidget *, const QString & caption, const QString &,
		const QString & filter, QFileDialog::Options)
	{
		EXPECT_EQ("Specify Korvina project file", caption);
		EXPECT_EQ("Korvina project files (*.k6p);;All files (*.*)", filter);
		return q(m_dir.path("B/wall.k6p"));
	};
	ASSERT_EQ(0, handler().saveProjectAs(nullptr));

	EXPECT_EQ("${Material Database}/y.m6", refs[1].m_filename.str());
	EXPECT_EQ("${Project Directory}/../A/materials/x.m6", refs[0].m_filename.str());
	const fs::path resolved(handler().replacePathPlaceholders(refs[0].m_filename).str());
	EXPECT_EQ(fs::path(m_dir.path("A/materials/x.m6")), resolved.lexically_normal());
}


TEST_F(KorProjectHandlerTest, NewProjectReferencesStayWhenNothingRelatesThem) {
	handler().setNewProjectWizard([](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
		KORVINA::MaterialReference ref;
		ref.m_displayName = "Brick";
		ref.m_filename = ZEK::Path("${Project Directory}/materials/x.m6");
		p.m_materials.m_materials.push_back(ref);
		return true;
	});
	ASSERT_TRUE(handler().newProject(nullptr));
	EXPECT_TRUE(handler().isModified());
	EXPECT_TRUE(handler().projectFile().isEmpty());
	ASSERT_EQ(0, handler().saveProject(nullptr, q(m_dir.path("new")), false));
	EXPECT_EQ("${Project Directory}/materials/x.m6", handler().project().m_materials.m_materials[0].m_filename.str());
	EXPECT_NE(std::string::npos, fileContents(m_dir.path("new.k6p")).find("created=\"Mon Mar 2 09:05:07 2026\""));
}


TEST_F(KorProjectHandlerTest, ClosingAModifiedProjectAsks) {
	const std::string file = copyExample("a");
	const std::string before = fileContents(file);
	handler().loadProject(nullptr, q(file), false);
	handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);

	QMessageBox::StandardButton answer = QMessageBox::Cancel;
	int asked = 0;
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString & text,
		QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
	{
		++asked;
		EXPECT_EQ("Save project before closing", title);
		EXPECT_EQ("Would you like to save the project before closing it?", text);
		EXPECT_EQ(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, buttons);
		EXPECT_EQ(QMessageBox::NoButton, defaultButton);
		return answer;
	};
	EXPECT_FALSE(handler().closeProject(nullptr));
	EXPECT_TRUE(handler().isValid());
	EXPECT_TRUE(handler().isModified());

	answer = QMessageBox::Discard;
	EXPECT_TRUE(handler().closeProject(nullptr));
	EXPECT_FALSE(handler().isValid());
	EXPECT_EQ(2, asked);
	EXPECT_EQ(before, fileContents(file));
	EXPECT_EQ((std::vector<std::string>{ "Wall1D.k6p" }), entriesOf(m_dir.path("a")));
	EXPECT_EQ("Must not call project() on invalid ProjectHandler.|[KorProjectHandler::project]",
		KorvinaTest::thrownMessage([&]() { handler().project(); }));
}


TEST_F(KorProjectHandlerTest, RecentProjectsKeepTheNewestFirst) {
	const std::string file = copyExample("a");
	QStringList older;
	for (int i = 0; i < 10; ++i)
		older << QString("/projects/p%1.k6p").arg(i);
	settings().m_recentProjects = older;
	const QString path = QFileInfo(q(file)).absoluteFilePath();

	handler().loadProject(nullptr, q(file), false);
	ASSERT_EQ(10, settings().m_recentProjects.size());
	EXPECT_EQ(path, settings().m_recentProjects.front());
	EXPECT_EQ("/projects/p8.k6p", settings().m_recentProjects.back());

	settings().m_recentProjects.move(0, 5);
	handler().reloadProject(nullptr);
	EXPECT_EQ(10, settings().m_recentProjects.size());
	EXPECT_EQ(path, settings().m_recentProjects.front());
}


TEST_F(KorProjectHandlerTest, FailingWriterKeepsFileBackupAndReferences) {
	const std::string fileA = copyExample("A");
	const std::string before = fileContents(fileA);
	handler().loadProject(nullptr, q(fileA), false);
	ASSERT_TRUE(handler().isValid());
	handler().project().m_materials.m_materials[0].m_filename = ZEK::Path("${Project Directory}/materials/x.m6");
	// a field condition without type cannot be written
	KORVINA::FieldCond broken;
	broken.m_name = "Broken";
	handler().project().m_conditions.m_fieldConditions.push_back(broken);
	handler().setModified(KorProjectHandler::DefinitionAdded, nullptr);
	KorvinaTest::MessageRecorder recorder;

	// into another directory: the references stay relative to the project's own file
	fs::create_directories(m_dir.path("B"));
	EXPECT_EQ(1, handler().saveProject(nullptr, q(m_dir.path("B/wall.k6p")), true));
	EXPECT_EQ("${Project Directory}/materials/x.m6", handler().project().m_materials.m_materials[0].m_filename.str());
	EXPECT_TRUE(entriesOf(m_dir.path("B")).empty());

	// over the project file: the old file stays, the backup made for the save goes again
	EXPECT_EQ(1, handler().saveProject(nullptr, q(fileA), true));
	EXPECT_EQ(before, fileContents(fileA));
	EXPECT_EQ((std::vector<std::string>{ "Wall1D.k6p" }), entriesOf(m_dir.path("A")));

	EXPECT_EQ(2, m_boxes.critical.size());
	EXPECT_TRUE(handler().isModified());
	EXPECT_EQ(q(fileA), handler().projectFile());
	EXPECT_GE(recorder.count(ZEK::MessageType::Error), 2);
}


TEST_F(KorProjectHandlerTest, PlaceholdersTheProjectDefinesWinOverTheSettingsOnLoadAndSave) {
	const std::string fileA = copyExample("A", true);	// defines "Material Database" = ${Project Directory}/materials
	settings().m_directories[KorSettings::MaterialDatabase] = q(m_dir.path("db/materials"));
	settings().m_directories[KorSettings::UserMaterialDatabase] = q(m_dir.path("user/materials"));
	settings().m_directories[KorSettings::InstallDirectory] = q(m_dir.path("bin"));
	handler().loadProject(nullptr, q(fileA), false);
	ASSERT_TRUE(handler().isValid());
	KORVINA::Project & p = handler().project();
	p.m_materials.m_materials[1].m_filename = ZEK::Path("${User Material Database}/Brick.m6");
	p.m_materials.m_materials[2].m_filename = ZEK::Path("${Own Folder}/Insulation_2003.m6");
	p.m_placeholders["Own Folder"] = ZEK::Path("${Project Directory}");

	struct Case { const char * path; std::string resolved; };
	const Case cases[] = {
		{ "${Material Database}/Render_2001.m6", m_dir.path("A/materials/Render_2001.m6") },	// the project's own
		{ "${User Material Database}/Brick.m6", m_dir.path("user/materials/Brick.m6") },		// left open: settings
		{ "${Project Directory}/climate/x.ccd", m_dir.path("A/climate/x.ccd") },
		{ "${Install Directory}/DB/x.m6", m_dir.path("bin/DB/x.m6") },
		{ "/abs/x.m6", "/abs/x.m6" },
		{ "${Own Folder}/Insulation_2003.m6", m_dir.path("A/Insulation_2003.m6") },
	};
	auto expectResolved = [&](const char * when) {
		for (const Case & c : cases)
			EXPECT_EQ(c.resolved, fs::path(handler().replacePathPlaceholders(ZEK::Path(c.path)).str()).lexically_normal().string())
				<< when << ": " << c.path;
	};
	expectResolved("after loading");

	ASSERT_EQ(0, handler().saveProject(nullptr, q(fileA), true));
	const std::string saved = fileContents(fileA);
	EXPECT_NE(std::string::npos, saved.find("<Placeholder name=\"Material Database\">${Project Directory}/materials</Placeholder>"))
		<< saved;
	EXPECT_NE(std::string::npos, saved.find("<Placeholder name=\"User Material Database\">" + m_dir.path("user/materials")))
		<< "the settings fill in what the project left open";
	expectResolved("after saving");
	handler().reloadProject(nullptr);
	ASSERT_TRUE(handler().isValid());
	expectResolved("after reading the saved file");

	// saved elsewhere, the project's own directory still names the same folder
	fs::create_directories(m_dir.path("B"));
	ASSERT_EQ(0, handler().saveProject(nullptr, q(m_dir.path("B/wall.k6p")), true));
	EXPECT_EQ("${Project Directory}/../A/materials", handler().project().m_placeholders["Material Database"].str());
	EXPECT_EQ("${Project Directory}/../A", handler().project().m_placeholders["Own Folder"].str());
	EXPECT_EQ(m_dir.path("A/materials/Render_2001.m6"),
		fs::path(handler().replacePathPlaceholders(ZEK::Path(cases[0].path)).str()).lexically_normal().string());
	EXPECT_TRUE(m_boxes.critical.isEmpty());
}


/*! "Install Directory" stands for the directory of the solver the editor starts, which is where the
	solver resolves it: from the defaults on, whatever the project file says, and without settings
	the running program's directory. */
TEST_F(KorProjectHandlerTest, InstallDirectoryIsThatOfTheSolverTheEditorStarts) {
	settings().setDefaults();
	EXPECT_EQ(settings().m_directories[KorSettings::InstallDirectory], settings().m_installDir);
	EXPECT_EQ(settings().m_installDir, QCoreApplication::applicationDirPath());
	KORVINA::Project project;
	project.m_placeholders["Install Directory"] = ZEK::Path("/elsewhere");	// never the project's to define
	auto resolved = [&project](const QString & projectFile) {
		return KorProjectHandler::resolvePath(ZEK::Path("${Install Directory}/mat/Render_4001.m6"), project, projectFile).str();
	};
	const std::string expected = QCoreApplication::applicationDirPath().toStdString() + "/mat/Render_4001.m6";
	EXPECT_EQ(resolved(QString()), expected);
	EXPECT_EQ(resolved(q(m_dir.path("A/wall.k6p"))), expected);
	// a table without the entry: the settings' install directory, where the solver is started from
	settings().m_directories.erase(KorSettings::InstallDirectory);
	settings().m_installDir = q(m_dir.path("bin"));
	EXPECT_EQ(resolved(QString()), m_dir.path("bin") + "/mat/Render_4001.m6");
	EXPECT_EQ(KorProjectHandler::placeholders(project, QString()).count("Install Directory"), 1u);
}


TEST_F(KorProjectHandlerTest, PlaceholdersNamingMissingDirectoriesGiveWayToTheSettings) {
	const std::string fileA = copyExample("A", true);	// defines "Material Database" = ${Project Directory}/materials
	fs::create_directories(m_dir.path("shared/materials"));
	settings().m_directories[KorSettings::MaterialDatabase] = q(m_dir.path("db/materials"));
	settings().m_directories[KorSettings::UserMaterialDatabase] = q(m_dir.path("user/materials"));
	settings().m_directories[KorSettings::ClimateDatabase] = q(m_dir.path("db/climate"));
	settings().m_directories[KorSettings::UserClimateDatabase] = q(m_dir.path("user/climate"));
	handler().loadProject(nullptr, q(fileA), false);
	ASSERT_TRUE(handler().isValid());
	// as saved on another machine, or before the program moved
	KORVINA::Project & p = handler().project();
	p.m_placeholders["User Material Database"] = ZEK::Path(m_dir.path("shared/materials"));
	p.m_placeholders["Climate Database"] = ZEK::Path("/machine-A/korvina/DB_climate");
	p.m_placeholders["User Climate Database"] = ZEK::Path("${Project Directory}/gone");
	p.m_placeholders["Own Folder"] = ZEK::Path("/machine-A/own");

	struct Case { const char * placeholder; std::string resolved; std::string saved; };
	const Case cases[] = {
		// an existing directory: the project's own, also relative to the project file
		{ "Material Database", m_dir.path("A/materials"), "${Project Directory}/materials" },
		{ "User Material Database", m_dir.path("shared/materials"), m_dir.path("shared/materials") },
		// a missing one: the settings' directory stands in while the project is open, the file
		// keeps the project's own definition (carried back, the project finds its folder again)
		{ "Climate Database", m_dir.path("db/climate"), "/machine-A/korvina/DB_climate" },
		{ "User Climate Database", m_dir.path("user/climate"), "${Project Directory}/gone" },
		// missing, but the settings know no better
		{ "Own Folder", "/machine-A/own", "/machine-A/own" },
	};
	std::vector<std::string> materialFiles;
	for (const KORVINA::MaterialReference & ref : p.m_materials.m_materials) {
		materialFiles.push_back(handler().replacePathPlaceholders(ref.m_filename).str());
		ASSERT_TRUE(fs::exists(materialFiles.back())) << materialFiles.back();
	}
	// the file keeps the placeholders its references use
	for (const Case & c : cases) {
		KORVINA::MaterialReference ref = p.m_materials.m_materials.front();
		ref.m_displayName = std::string("Probe of ") + c.placeholder;
		ref.m_filename = ZEK::Path(std::string("${") + c.placeholder + "}/x.dat");
		p.m_materials.m_materials.push_back(ref);
	}
	auto expectResolved = [&](const char * when) {
		for (const Case & c : cases) {
			const std::string path = std::string("${") + c.placeholder + "}/x.dat";
			EXPECT_EQ(c.resolved + "/x.dat",
				fs::path(handler().replacePathPlaceholders(ZEK::Path(path)).str()).lexically_normal().string())
				<< when << ": " << c.placeholder;
		}
		// a reference that names an existing file never changes
		const std::vector<KORVINA::MaterialReference> & refs = handler().project().m_materials.m_materials;
		ASSERT_EQ(materialFiles.size() + std::size(cases), refs.size());
		for (std::size_t i = 0; i < materialFiles.size(); ++i)
			EXPECT_EQ(materialFiles[i], handler().replacePathPlaceholders(refs[i].m_filename).str()) << when;
	};
	expectResolved("before saving");

	ASSERT_EQ(0, handler().saveProject(nullptr, q(fileA), true));
	const std::string saved = fileContents(fileA);
	for (const Case & c : cases)
		EXPECT_NE(std::string::npos, saved.find(std::string("<Placeholder name=\"") + c.placeholder + "\">" + c.saved
			+ "</Placeholder>")) << c.placeholder << "\n" << saved;
	expectResolved("after saving");
	KorvinaTest::MessageRecorder recorder;
	handler().reloadProject(nullptr);
	ASSERT_TRUE(handler().isValid());
	expectResolved("after reading the saved file");
	EXPECT_TRUE(m_boxes.critical.isEmpty());
	// loading names each missing folder once, with the folder that stands in for it
	EXPECT_EQ(1, recorder.count(ZEK::MessageType::Warning, "'/machine-A/korvina/DB_climate' of placeholder '${Climate Database}'"));
	EXPECT_EQ(1, recorder.count(ZEK::MessageType::Warning, "folder '" + m_dir.path("db/climate") + "' of the settings"));
	EXPECT_EQ(1, recorder.count(ZEK::MessageType::Warning, "of placeholder '${User Climate Database}'"));
	EXPECT_EQ(0, recorder.count(ZEK::MessageType::Warning, "of placeholder '${Own Folder}'"));
	EXPECT_EQ(0, recorder.count(ZEK::MessageType::Warning, "of placeholder '${Material Database}'"));

	// carried back where its folder exists, the file's own definition holds again
	fs::create_directories(m_dir.path("A/gone"));
	handler().reloadProject(nullptr);
	ASSERT_TRUE(handler().isValid());
	EXPECT_EQ(m_dir.path("A/gone") + "/x.dat",
		fs::path(handler().replacePathPlaceholders(ZEK::Path("${User Climate Database}/x.dat")).str()).lexically_normal().string());
}


/*! Every writer that replaces a file through a temporary one meets targets that are not plain
	files of their own: a symbolic link (a project in a synchronised folder), a link to a link, a
	link whose file is not there yet, a file with a second hard link and a file marked read-only.
	A link stays a link and the linked file gets the new content (a project saved under a new name
	replaces the link by its own file instead: the linked file is not the project's); a hard-linked
	or read-only file keeps its bytes and its links, and the writer reports the failure. */
TEST_F(KorProjectHandlerTest, SavingThroughLinksAndOntoProtectedFiles) {
	enum Kind { Symlink, SymlinkToSymlink, DanglingSymlink, HardLink, WriteProtected };
	const struct { const char * name; Kind kind; } targets[] = {
		{ "link", Symlink }, { "link to a link", SymlinkToSymlink }, { "dangling link", DanglingSymlink },
		{ "hard link", HardLink }, { "write-protected", WriteProtected },
	};
	const std::string source = copyExample("source", true);
	PORA::Material material;
	material.read(ZEK::Path(m_dir.path("source/materials/Masonry_2002.m6")));
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };

	// each writer writes the target and says whether it reported a failure; one that saves under a
	// new name replaces a link there by a file of its own and leaves the file it names as it was
	const struct {
		const char *	name;
		const char *	extension;
		std::function<bool(const std::string &)>	write;
		bool			replacesLinks = false;
	} writers[] = {
		{ "project save under a new name", ".k6p", [&](const std::string & target) {
			handler().loadProject(nullptr, q(source), false);
			handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
			m_boxes = Boxes();
			const bool failed = handler().saveProject(nullptr, q(target), false) != 0;
			EXPECT_EQ(failed ? 1 : 0, m_boxes.critical.size());
			if (failed) {
				const QString box = m_boxes.critical.value(0);
				EXPECT_TRUE(box.startsWith("Saving failed|"));
				// the box names the file and why, not only the log
				EXPECT_TRUE(box.contains(q("'" + target + "'"))) << box.toStdString();
				EXPECT_TRUE(box.contains("other hard links") || box.contains("write-protected")) << box.toStdString();
			}
			EXPECT_TRUE(handler().closeProject(nullptr));
			return failed;
		}, true },
		{ "material", ".m6", [&](const std::string & target) {
			try {
				material.write(ZEK::Path(target), false, false);
			}
			catch (ZEK::Exception & ex) {
				std::string text;
				for (const std::string & m : KorvinaTest::messages(ex))
					text += m + "\n";
				EXPECT_NE(std::string::npos, text.find(target)) << text;
				return true;
			}
			return false;
		} },
		{ "sketch export", ".svg", [&](const std::string & target) {
			const QString error = Panelo::replaceFile(q(target), "<svg/>");
			EXPECT_TRUE(error.isEmpty() || error.contains(q(target))) << error.toStdString();
			return !error.isEmpty();
		} },
	};
	for (const auto & w : writers) {
		for (const auto & t : targets) {
			SCOPED_TRACE(std::string(w.name) + ", " + t.name);
			const fs::path folder = fs::path(m_dir.str()) / w.name / t.name;
			const fs::path linked = folder / "synced" / (std::string("file") + w.extension);
			const fs::path target = folder / "proj" / (std::string("file") + w.extension);
			fs::create_directories(linked.parent_path());
			fs::create_directories(target.parent_path());
			if (t.kind != DanglingSymlink)
				std::ofstream(linked, std::ios::binary) << "old contents";
			switch (t.kind) {
				case Symlink :
				case DanglingSymlink :
					fs::create_symlink(fs::path("..") / "synced" / linked.filename(), target); break;
				case SymlinkToSymlink :
					fs::create_symlink(fs::path("..") / "synced" / linked.filename(), folder / "proj" / "middle");
					fs::create_symlink("middle", target); break;
				case HardLink :
					fs::create_hard_link(linked, target); break;
				case WriteProtected :
					std::ofstream(target, std::ios::binary) << "old contents";
					fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
					break;
			}
			KorvinaTest::MessageRecorder recorder;
			const bool failed = w.write(target.string());
			if (t.kind == HardLink || t.kind == WriteProtected) {
				EXPECT_TRUE(failed);
				EXPECT_EQ("old contents", fileContents(target.string()));
				EXPECT_EQ(t.kind == HardLink ? 2u : 1u, fs::hard_link_count(target));
				if (t.kind == WriteProtected) {
					EXPECT_EQ(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
						fs::status(target).permissions());
				}
			}
			else if (w.replacesLinks) {
				EXPECT_FALSE(failed);
				EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
				EXPECT_EQ(t.kind != DanglingSymlink, fs::exists(linked));
				if (t.kind != DanglingSymlink) {
					EXPECT_EQ("old contents", fileContents(linked.string()));
				}
				EXPECT_NE(std::string::npos, fileContents(target.string()).find("<KorvinaProject"));
			}
			else {
				EXPECT_FALSE(failed);
				EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
				const std::string written = fileContents(linked.string());
				EXPECT_NE("old contents", written);
				EXPECT_FALSE(written.empty());
				EXPECT_EQ(written, fileContents(target.string()));
			}
		}
	}
}


/*! The project file is saved but its report sketch settings cannot be: the user is told which file
	and why, the project stays modified, the old sketch file and its backup keep their bytes. */
TEST_F(KorProjectHandlerTest, SketchSettingsThatCannotBeWrittenKeepTheProjectModified) {
	enum Blocker { ProtectedFile };
	const struct {
		const char *	name;
		Blocker			blocker;
		const char *	blocked;	// the file named in the box
		const char *	reason;
	} cases[] = {
		{ "write-protected sketch file", ProtectedFile, "wall.rps", "write-protected" },
	};
	const std::string source = copyExample("source");
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
	const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path folder = fs::path(m_dir.str()) / c.name;
		fs::create_directories(folder);
		const std::string project = (folder / "wall.k6p").string();
		const std::string sketch = (folder / "wall.rps").string();
		handler().loadProject(nullptr, q(source), false);
		ASSERT_TRUE(handler().isValid());
		settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
		ASSERT_EQ(0, handler().saveProject(nullptr, q(project), true));
		const std::string oldSketch = fileContents(sketch);
		ASSERT_FALSE(oldSketch.empty());
		std::ofstream((folder / "wall.rps.bak").string(), std::ios::binary) << "old backup";
		if (c.blocker == ProtectedFile)
			fs::permissions(sketch, readOnly);

		PLANO::ConstructionViewSettings changed;
		changed.m_measurementChains.resize(1);
		settings().m_reportSettings->setSketch2D(4, 1, changed);
		ASSERT_TRUE(handler().isModified());
		m_boxes = Boxes();
		KorvinaTest::MessageRecorder recorder;
		QSignalSpy actions(&handler(), &KorProjectHandler::updateActions);

		EXPECT_EQ(1, handler().saveProject(nullptr, q(project), true));

		ASSERT_EQ(1, m_boxes.critical.size());
		const QString box = m_boxes.critical[0];
		EXPECT_TRUE(box.startsWith("Saving failed|The project file '" + q(project) + "' was saved, but not its report "
			"sketch settings")) << box.toStdString();
		EXPECT_TRUE(box.contains("'" + q((folder / c.blocked).string()) + "'")) << box.toStdString();
		EXPECT_TRUE(box.contains(c.reason)) << box.toStdString();
		EXPECT_TRUE(handler().isModified());
		EXPECT_GE(actions.count(), 1);
		EXPECT_GE(recorder.count(ZEK::MessageType::Error), 1);
		EXPECT_EQ(q(project), handler().projectFile());
		EXPECT_EQ(oldSketch, fileContents(sketch));
		EXPECT_EQ("old backup", fileContents((folder / "wall.rps.bak").string()));
		EXPECT_EQ((std::vector<std::string>{ "wall.k6p", "wall.rps", "wall.rps.bak" }), entriesOf(folder.string()));
		EXPECT_TRUE(settings().m_reportSettings->hasSketch2D(4, 1));

		// closing asks again and may still discard the changes
		EXPECT_TRUE(handler().closeProject(nullptr));
		fs::permissions(folder, fs::perms::owner_all);
	}
}


/*! An unreadable sketch settings file keeps no project from opening: the defaults are used, the
	user is told the file and the line, and the file is never replaced unseen. */
TEST_F(KorProjectHandlerTest, DamagedSketchFileOpensWithDefaultsAndIsKept) {
	const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
	const struct {
		const char *	name;
		std::string		bytes;
		const char *	reason;
	} cases[] = {
		{ "cut inside an element", header + "<KorvinaProjectReportSketchSettings fileVersion=\"6.1\">\n"
			"\t<SketchSetting FrameType=\"1\" NumberInFrame=\"0\">\n\t\t<View", "Error in line 4 of report sketch file" },
		{ "cut element name", header + "<KorvinaProjectReportSketchSettings>\n<Sketch",
		  "Error in line 3 of report sketch file:\nFailed to read Element name" },
		{ "another root", header + "<Other/>\n", "Expected KorvinaProjectReportSketchSettings as root node" },
		{ "a frame type that is no number", header + "<KorvinaProjectReportSketchSettings>\n"
			"<SketchSetting FrameType=\"1\" NumberInFrame=\"0\"/>\n<SketchSetting FrameType=\"zz\" NumberInFrame=\"0\"/>\n"
			"</KorvinaProjectReportSketchSettings>\n",
		  "Error in line 4 of report sketch file:\nAttribute 'FrameType' of 'SketchSetting' is no whole number: 'zz'." },
	};
	const std::string good = fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p");
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		const std::string project = dir.path("wall.k6p");
		const std::string sketch = dir.path("wall.rps");
		dir.write("wall.k6p", good);
		dir.write("wall.rps", c.bytes);
		// the backup of the last good sketch settings
		dir.write("wall.rps.bak", "good backup");
		settings().m_reportSettings->m_sketchSettings2D[KorReportSettings::SketchKey(9, 9)] = PLANO::ConstructionViewSettings();
		m_boxes = Boxes();
		KorvinaTest::MessageRecorder recorder;

		handler().loadProject(nullptr, q(project), false);

		ASSERT_TRUE(handler().isValid());
		EXPECT_FALSE(handler().isModified());
		EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();
		EXPECT_TRUE(settings().m_reportSettings->m_sketchSettings2D.empty());
		ASSERT_EQ(1, m_boxes.warnings.size());
		const QString box = m_boxes.warnings[0];
		EXPECT_TRUE(box.startsWith("Report sketch settings not read|The report sketch settings file '" + q(sketch)
			+ "' cannot be read:\n")) << box.toStdString();
		EXPECT_TRUE(box.contains(c.reason)) << box.toStdString();
		EXPECT_TRUE(box.contains("'" + q(sketch) + ".damaged'")) << box.toStdString();
		EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Warning, sketch));

		// saved without sketch changes, the file stays as it is
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
		ASSERT_EQ(0, handler().saveProject(nullptr, q(project), true));
		EXPECT_EQ(c.bytes, fileContents(sketch));
		EXPECT_EQ((std::vector<std::string>{ "wall.k6p", "wall.rps", "wall.rps.bak" }), entriesOf(dir.str()));

		// saved with them, the damaged file is kept once and later saves leave that copy alone
		settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
		ASSERT_EQ(0, handler().saveProject(nullptr, q(project), true));
		// the damaged bytes never take the place of the good backup
		EXPECT_EQ("good backup", fileContents(sketch + ".bak"));
		const std::string firstSaved = fileContents(sketch);
		settings().m_reportSettings->setSketch2D(4, 1, PLANO::ConstructionViewSettings());
		ASSERT_EQ(0, handler().saveProject(nullptr, q(project), true));
		EXPECT_EQ(c.bytes, fileContents(sketch + ".damaged"));
		// the backup written by hand is no backup of the program's: it stays, the program keeps its own beside
		EXPECT_EQ("good backup", fileContents(sketch + ".bak"));
		EXPECT_EQ(firstSaved, fileContents(sketch + ".bak.1"));
		EXPECT_FALSE(handler().isModified());
		EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();

		// the new file reads: opened again, nothing is named
		m_boxes = Boxes();
		handler().reloadProject(nullptr);
		ASSERT_TRUE(handler().isValid());
		EXPECT_TRUE(m_boxes.warnings.isEmpty());
		EXPECT_TRUE(settings().m_reportSettings->hasSketch2D(4, 1));

		// a silent load only logs
		dir.write("wall.rps", c.bytes);
		m_boxes = Boxes();
		KorvinaTest::MessageRecorder silentRecorder;
		handler().loadProject(nullptr, q(project), true);
		EXPECT_TRUE(handler().isValid());
		EXPECT_TRUE(m_boxes.warnings.isEmpty());
		EXPECT_NE(nullptr, silentRecorder.find(ZEK::MessageType::Warning, sketch));
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! A copy of damaged sketch settings from an earlier time is never replaced: the new damaged file is
	kept beside it under the next free name, which the warning names; the same bytes are kept once. */
TEST_F(KorProjectHandlerTest, EarlierDamagedCopiesStay) {
	const struct {
		const char *				name;
		std::vector<std::string>	earlier;	// bytes of .damaged, .damaged.1, ...
		const char *				kept;		// where the new damaged bytes go
	} cases[] = {
		{ "an older copy with other bytes", { "older damage" }, "wall.rps.damaged.1" },
		{ "two older copies", { "older damage", "oldest damage" }, "wall.rps.damaged.2" },
		{ "the same bytes kept before", { "<KorvinaProjectReportSketchSettings>\n<Sk" }, "wall.rps.damaged" },
	};
	const std::string damaged = "<KorvinaProjectReportSketchSettings>\n<Sk";
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		dir.write("wall.k6p", fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p"));
		dir.write("wall.rps", damaged);
		for (std::size_t i = 0; i < c.earlier.size(); ++i)
			dir.write("wall.rps.damaged" + (i == 0 ? std::string() : "." + std::to_string(i)), c.earlier[i]);
		m_boxes = Boxes();
		handler().loadProject(nullptr, q(dir.path("wall.k6p")), false);
		ASSERT_TRUE(handler().isValid());
		ASSERT_EQ(1, m_boxes.warnings.size());
		EXPECT_TRUE(m_boxes.warnings[0].contains("'" + q(dir.path(c.kept)) + "'")) << m_boxes.warnings[0].toStdString();

		settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
		ASSERT_EQ(0, handler().saveProject(nullptr, q(dir.path("wall.k6p")), true));
		EXPECT_EQ(damaged, fileContents(dir.path(c.kept)));
		for (std::size_t i = 0; i < c.earlier.size(); ++i)
			EXPECT_EQ(c.earlier[i], fileContents(dir.path("wall.rps.damaged" + (i == 0 ? std::string() : "." + std::to_string(i)))));
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! The temporary files a save killed before its end left beside the project file and its backup (a
	cut project text, a cut copy of the file) go at the next save; those of a running process and a
	user's file of such a name stay. */
TEST_F(KorProjectHandlerTest, SaveRemovesLeftoversOfKilledSaves) {
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	const std::string deadPid = std::to_string(dead);
	const std::string livePid = std::to_string(static_cast<long>(::getppid()));
	const std::string example = fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p");
	// a cut copy of the file is told by its bytes; a cut project text only by its beginning
	const struct {
		const char *	name;
		std::string		bytes;
		bool			goneAsText;	// left for the project file
		bool			goneAsCopy;	// left for its backup
	} leftovers[] = {
		{ "a cut project text", example.substr(0, 300), true, true },
		{ "a complete copy", example, true, true },
		{ "an empty file", std::string(), true, true },
		{ "the user's notes", "cut", false, false },
		{ "the user's other project", example.substr(0, 60) + "<!-- changed -->", true, false },
	};
	// this process's own number: a leftover of an earlier process that had it (every start gets the
	// same number in a container); the save's backup is made all the same
	const std::string ownPid = std::to_string(static_cast<long>(::getpid()));
	// (a user's file at the writer's own temporary name stays: the writer takes another name)
	for (const std::string & pid : { deadPid, ownPid })
	for (const std::string name : { "wall.k6p.tmp", "wall.k6p.bak.tmp" }) {
		for (const auto & l : leftovers) {
			SCOPED_TRACE(name + pid + ": " + l.name);
			const bool gone = name == "wall.k6p.tmp" ? l.goneAsText : l.goneAsCopy;
			KorvinaTest::ScratchDir dir;
			dir.write("wall.k6p", example);
			dir.write(name + pid, l.bytes);
			dir.write(name + livePid, "kept");
			handler().loadProject(nullptr, q(dir.path("wall.k6p")), false);
			ASSERT_TRUE(handler().isValid());
			handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
			KorvinaTest::MessageRecorder recorder;
			ASSERT_EQ(0, handler().saveProject(nullptr, q(dir.path("wall.k6p")), true));
			std::vector<std::string> expected = { "wall.k6p", name + livePid };
			if (!gone)
				expected.push_back(name + pid);
			std::sort(expected.begin(), expected.end());
			EXPECT_EQ(expected, entriesOf(dir.str()));
			EXPECT_EQ("kept", fileContents(dir.path(name + livePid)));
			if (!gone) {
				EXPECT_EQ(l.bytes, fileContents(dir.path(name + pid)));
			}
			// a backup was made (and removed again), unless a user's file is in the way of its copy
			const bool backupBlocked = !gone && name == "wall.k6p.bak.tmp" && pid == ownPid;
			EXPECT_EQ(backupBlocked, recorder.find(ZEK::MessageType::Error, "Cannot create backup file") != nullptr);
			if (backupBlocked) {
				EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Error, "is in the way"));
			}
			EXPECT_TRUE(handler().closeProject(nullptr));
		}
	}
}


/*! The warning about an unreadable sketch settings file with a long path keeps to the screen. */
TEST_F(KorProjectHandlerTest, DamagedSketchFileWarningStaysOnTheScreen) {
	KorvinaTest::ScratchDir dir;
	const std::string folder = std::string(120, 'f');
	fs::create_directories(fs::path(dir.str()) / folder);
	dir.write(folder + "/wall.k6p", fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p"));
	dir.write(folder + "/wall.rps", "<?xml version=\"1.0\" ?>\n<KorvinaProjectReportSketchSettings>\n<Sk");
	bool shown = false;
	m_onSketchWarning = [&](QDialog & dlg) {
		shown = true;
		expectFitsTheScreen(dlg, "Error in line 3", "KorProjectHandler_DamagedSketchFileWarning");
	};
	handler().loadProject(nullptr, q(dir.path(folder + "/wall.k6p")), false);
	EXPECT_TRUE(handler().isValid());
	EXPECT_TRUE(shown);
}


/*! What the user put at the names of the backups beside the project file and its sketch settings
	(a link to another file, a dangling link, a hard link, a folder, a FIFO, a write-protected file)
	is never written into and stays as it is: the project's transient backup and the sketch
	settings' kept backup take a free name of their own. */
TEST_F(KorProjectHandlerTest, BackupNamesTakenByOtherThingsAreNeverWrittenInto) {
	enum Kind { LinkToFile, DanglingLink, HardLink, Folder, Fifo, WriteProtected };
	const struct { const char * name; Kind kind; } kinds[] = {
		{ "link to a file", LinkToFile }, { "dangling link", DanglingLink }, { "hard link", HardLink },
		{ "folder", Folder }, { "FIFO", Fifo }, { "write-protected file", WriteProtected },
	};
	const struct { const char * name; const char * backup; bool sketch; } backups[] = {
		{ "project backup", "wall.k6p.bak", false }, { "sketch backup", "wall.rps.bak", true },
	};
	const std::string source = copyExample("source");
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
	const std::string userBytes = "another file of the user";
	for (const auto & b : backups) {
		for (const auto & k : kinds) {
			SCOPED_TRACE(std::string(b.name) + ", " + k.name);
			const fs::path folder = fs::path(m_dir.str()) / b.name / k.name;
			const fs::path other = folder / "other";
			fs::create_directories(other);
			const std::string project = (folder / "wall.k6p").string();
			const std::string sketch = (folder / "wall.rps").string();
			const fs::path backup = folder / b.backup;
			handler().loadProject(nullptr, q(source), false);
			ASSERT_TRUE(handler().isValid());
			settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
			ASSERT_EQ(0, handler().saveProject(nullptr, q(project), true));
			fs::remove(folder / "wall.rps.bak");
			const std::string oldProject = fileContents(project);
			const std::string oldSketch = fileContents(sketch);

			std::ofstream((other / "keep.txt").string(), std::ios::binary) << userBytes;
			switch (k.kind) {
				case LinkToFile : fs::create_symlink(fs::path("other") / "keep.txt", backup); break;
				case DanglingLink : fs::create_symlink(fs::path("other") / "created.txt", backup); break;
				case HardLink : fs::create_hard_link(other / "keep.txt", backup); break;
				case Folder :
					fs::create_directories(backup);
					std::ofstream((backup / "inside").string(), std::ios::binary) << "inside";
					break;
				case Fifo : ASSERT_EQ(0, ::mkfifo(backup.c_str(), 0644)); break;
				case WriteProtected :
					std::ofstream(backup.string(), std::ios::binary) << userBytes;
					fs::permissions(backup, fs::perms::owner_read | fs::perms::group_read);
					break;
			}
			PLANO::ConstructionViewSettings changed;
			changed.m_measurementChains.resize(1);
			settings().m_reportSettings->setSketch2D(4, 1, changed);
			m_boxes = Boxes();
			KorvinaTest::MessageRecorder recorder;

			const int result = handler().saveProject(nullptr, q(project), true);

			// nothing of the user's is touched, whatever the save did
			EXPECT_EQ(userBytes, fileContents((other / "keep.txt").string()));
			EXPECT_FALSE(fs::exists(other / "created.txt"));
			if (k.kind == Folder) {
				EXPECT_EQ("inside", fileContents((backup / "inside").string()));
			}
			if (k.kind == Fifo) {
				EXPECT_TRUE(fs::is_fifo(fs::symlink_status(backup)));
			}
			if (k.kind == LinkToFile || k.kind == DanglingLink) {
				EXPECT_TRUE(fs::is_symlink(fs::symlink_status(backup)));
			}
			if (k.kind == HardLink) {
				EXPECT_EQ(2u, fs::hard_link_count(backup));
			}
			if (k.kind == WriteProtected) {
				EXPECT_EQ(userBytes, fileContents(backup.string()));
			}
			EXPECT_EQ(0, result);
			EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();
			if (!b.sketch) {
				// the project is saved, its backup made at a free name goes with the successful save
				EXPECT_EQ(oldProject, fileContents(project));
				EXPECT_FALSE(fs::exists(fs::symlink_status(backup.string() + ".1")));
			}
			else {
				// the old sketch settings are kept at the next free name, a file of the program's own
				const fs::path kept = backup.string() + ".1";
				EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kept)));
				std::error_code error;
				EXPECT_EQ(1u, fs::hard_link_count(kept, error));
				EXPECT_EQ(oldSketch, fileContents(kept.string()));
				EXPECT_NE(oldSketch, fileContents(sketch));
			}
			EXPECT_TRUE(handler().closeProject(nullptr));
		}
	}
}


/*! Saved under a new name, the project takes the sketch settings file of that name. One there that
	belongs to no project file of the folder (a file, or a link) is replaced only when the user agrees;
	No keeps every file as it is. */
TEST_F(KorProjectHandlerTest, SavingUnderANewNameAsksBeforeReplacingAForeignSketchFile) {
	enum Thing { ForeignFile, DanglingLink };
	const struct {
		const char *	name;
		Thing			thing;
		bool			withProject;	// X.k6p is there too: the file dialog asked about it
		bool			saveAs;			// through the file dialog, else a direct save (a new variant)
		QMessageBox::StandardButton	answer;
	} cases[] = {
		{ "foreign file, No", ForeignFile, false, true, QMessageBox::No },
		{ "foreign file, Yes", ForeignFile, false, true, QMessageBox::Yes },
		{ "dangling link, No", DanglingLink, false, true, QMessageBox::No },
		{ "foreign file, direct save, No", ForeignFile, false, false, QMessageBox::No },
		{ "the sketch file of the project replaced", ForeignFile, true, true, QMessageBox::Yes },
	};
	const std::string source = copyExample("source");
	const std::string foreign = "foreign sketch settings";
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path folder = fs::path(m_dir.str()) / c.name;
		fs::create_directories(folder / "other");
		const fs::path project = folder / "X.k6p";
		const fs::path sketch = folder / "X.rps";
		if (c.thing == ForeignFile)
			std::ofstream(sketch.string(), std::ios::binary) << foreign;
		else
			fs::create_symlink(fs::path("other") / "created.rps", sketch);
		if (c.withProject)
			fs::copy_file(source, project);
		const std::string projectBefore = c.withProject ? fileContents(project.string()) : std::string();

		handler().loadProject(nullptr, q(source), false);
		ASSERT_TRUE(handler().isValid());
		settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
		QStringList questions;
		Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString & text,
			QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
		{
			if (title == "Save project before closing")
				return QMessageBox::Discard;
			EXPECT_EQ(QMessageBox::Yes | QMessageBox::No, buttons);
			EXPECT_EQ(QMessageBox::No, defaultButton);
			questions << title + "|" + text;
			return c.answer;
		};
		Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
			QFileDialog::Options) { return q(project.string()); };
		m_boxes = Boxes();

		const int result = c.saveAs ? handler().saveProjectAs(nullptr)
									: handler().saveProject(nullptr, q(project.string()), true);

		EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();
		if (c.withProject) {
			// the file dialog asked about the project file; its sketch file goes with it
			EXPECT_TRUE(questions.isEmpty()) << questions.join("/").toStdString();
			EXPECT_EQ(0, result);
			EXPECT_NE(projectBefore, fileContents(project.string()));
			EXPECT_EQ(foreign, fileContents(sketch.string() + ".bak"));
			EXPECT_TRUE(handler().closeProject(nullptr));
			continue;
		}
		ASSERT_EQ(1, questions.size());
		EXPECT_TRUE(questions[0].startsWith("Save project|")) << questions[0].toStdString();
		EXPECT_TRUE(questions[0].contains("'" + q(sketch.string()) + "'")) << questions[0].toStdString();
		if (c.answer == QMessageBox::No) {
			EXPECT_EQ(2, result);
			EXPECT_FALSE(fs::exists(fs::symlink_status(project)));
			EXPECT_FALSE(fs::exists(folder / "other" / "created.rps"));
			if (c.thing == ForeignFile) {
				EXPECT_EQ(foreign, fileContents(sketch.string()));
			}
			else {
				EXPECT_TRUE(fs::is_symlink(fs::symlink_status(sketch)));
			}
			EXPECT_FALSE(fs::exists(fs::symlink_status(sketch.string() + ".bak")));
			EXPECT_EQ(q(source), handler().projectFile());
			EXPECT_TRUE(handler().isModified());
		}
		else {
			EXPECT_EQ(0, result);
			EXPECT_EQ(q(project.string()), handler().projectFile());
			EXPECT_TRUE(settings().m_reportSettings->readSketch2D(q(sketch.string())));
			EXPECT_TRUE(settings().m_reportSettings->hasSketch2D(4, 0));
			EXPECT_EQ(foreign, fileContents(sketch.string() + ".bak"));
		}
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! Save As onto another project's file (the user agreed to replace it) by a project without sketch
	settings: that project's sketch settings go with its file and are never read as the new
	project's; a link there goes (what it names stays), a file there that holds no sketch settings
	and every other file of the folder stay. */
TEST_F(KorProjectHandlerTest, SaveAsOntoAnotherProjectTakesItsSketchSettingsAway) {
	enum Thing { SketchFile, LinkToSketchFile, UsersText };
	const struct {
		const char *	name;
		Thing			thing;
	} cases[] = {
		{ "its sketch settings file", SketchFile },
		{ "a link to a sketch settings file elsewhere", LinkToSketchFile },
		{ "a user's text at the sketch file name", UsersText },
	};
	// (before the scratch folder is filled: the sketch file is made in a scratch folder of that name)
	const std::string otherSketch = sketchFileBytes(7);
	ASSERT_FALSE(otherSketch.empty());
	const std::string source = copyExample("source");
	const std::string text = "my notes on the other project\n";
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path folder = fs::path(m_dir.str()) / c.name;
		fs::create_directories(folder / "elsewhere");
		const fs::path project = folder / "Other.k6p";
		const fs::path sketch = folder / "Other.rps";
		fs::copy_file(source, project);
		std::ofstream((folder / "Other.rps.bak").string(), std::ios::binary) << "its older sketch settings\n";
		std::ofstream((folder / "Other.k6p.bak").string(), std::ios::binary) << "the user's copy\n";
		switch (c.thing) {
			case SketchFile : std::ofstream(sketch.string(), std::ios::binary) << otherSketch; break;
			case LinkToSketchFile :
				std::ofstream((folder / "elsewhere" / "Other.rps").string(), std::ios::binary) << otherSketch;
				fs::create_symlink(fs::path("elsewhere") / "Other.rps", sketch);
				break;
			case UsersText : std::ofstream(sketch.string(), std::ios::binary) << text; break;
		}
		std::map<std::string, std::string> expected = folderBesides(folder, "Other.k6p");
		if (c.thing != UsersText)
			expected.erase("Other.rps");

		handler().loadProject(nullptr, q(source), false);
		ASSERT_TRUE(handler().isValid());
		ASSERT_TRUE(settings().m_reportSettings->m_sketchSettings2D.empty());
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
		Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
			QFileDialog::Options) { return q(project.string()); };
		m_boxes = Boxes();

		EXPECT_EQ(0, handler().saveProjectAs(nullptr));

		EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();
		EXPECT_FALSE(handler().isModified());
		EXPECT_EQ(expected, folderBesides(folder, "Other.k6p"));
		if (c.thing == LinkToSketchFile) {
			EXPECT_EQ(otherSketch, fileContents((folder / "elsewhere" / "Other.rps").string()));
		}
		EXPECT_TRUE(handler().closeProject(nullptr));

		// opened again, the project shows none of the replaced project's sketches
		settings().m_reportSettings->m_sketchSettings2D.clear();
		m_boxes = Boxes();
		handler().loadProject(nullptr, q(project.string()), false);
		ASSERT_TRUE(handler().isValid());
		EXPECT_FALSE(settings().m_reportSettings->hasSketch2D(7, 0));
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! What stands at the name of the kept damaged copy counts as that copy only when it is a file of its
	own with the damaged bytes: a link (to the damaged file or to a copy elsewhere), another name of
	the damaged file itself or a second name of a user's file of the same bytes goes with it; the bytes
	are kept under the next name, the link and what it names stay as they were, and the save goes on. */
TEST_F(KorProjectHandlerTest, OnlyAFileOfItsOwnCountsAsTheKeptDamagedCopy) {
	enum Thing { LinkToTheDamagedFile, LinkToACopy, HardLinkOfTheDamagedFile, HardLinkOfAUsersCopy };
	const struct {
		const char *	name;
		Thing			thing;
	} cases[] = {
		{ "a link to the damaged file itself", LinkToTheDamagedFile },
		{ "a link to a user's copy of the same bytes", LinkToACopy },
		{ "a second name of the damaged file", HardLinkOfTheDamagedFile },
		{ "a second name of a user's copy of the same bytes", HardLinkOfAUsersCopy },
	};
	const std::string damaged = "<KorvinaProjectReportSketchSettings>\n<Sk";
	// should a save fail, closing the still modified project discards
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		dir.write("wall.k6p", fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p"));
		dir.write("wall.rps", damaged);
		const fs::path kept = dir.path("wall.rps.damaged");
		switch (c.thing) {
			case LinkToTheDamagedFile : fs::create_symlink("wall.rps", kept); break;
			case LinkToACopy :
				dir.write("mycopy.rps", damaged);
				fs::create_symlink("mycopy.rps", kept);
				break;
			case HardLinkOfTheDamagedFile : fs::create_hard_link(dir.path("wall.rps"), kept); break;
			case HardLinkOfAUsersCopy :
				dir.write("mine/mycopy.rps", damaged);
				fs::create_hard_link(dir.path("mine/mycopy.rps"), kept);
				break;
		}
		m_boxes = Boxes();
		handler().loadProject(nullptr, q(dir.path("wall.k6p")), false);
		ASSERT_TRUE(handler().isValid());
		ASSERT_EQ(1, m_boxes.warnings.size());
		EXPECT_TRUE(m_boxes.warnings[0].contains("'" + q(dir.path("wall.rps.damaged.1")) + "'"))
			<< m_boxes.warnings[0].toStdString();

		settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
		EXPECT_EQ(0, handler().saveProject(nullptr, q(dir.path("wall.k6p")), true));
		EXPECT_FALSE(handler().isModified());
		EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();

		const fs::path copy = dir.path("wall.rps.damaged.1");
		EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy)));
		std::error_code error;
		EXPECT_EQ(1u, fs::hard_link_count(copy, error));
		EXPECT_EQ(damaged, fileContents(copy.string()));
		switch (c.thing) {
			case LinkToTheDamagedFile :
				EXPECT_TRUE(fs::is_symlink(fs::symlink_status(kept)));
				break;
			case LinkToACopy :
				EXPECT_TRUE(fs::is_symlink(fs::symlink_status(kept)));
				EXPECT_EQ(damaged, fileContents(dir.path("mycopy.rps")));
				break;
			case HardLinkOfTheDamagedFile :
				// the other name keeps the damaged bytes: the new settings are never written into it
				EXPECT_FALSE(fs::equivalent(copy, kept));
				EXPECT_FALSE(fs::equivalent(dir.path("wall.rps"), kept));
				EXPECT_EQ(damaged, fileContents(kept.string()));
				break;
			case HardLinkOfAUsersCopy :
				EXPECT_TRUE(fs::equivalent(dir.path("mine/mycopy.rps"), kept));
				EXPECT_EQ(damaged, fileContents(dir.path("mine/mycopy.rps")));
				break;
		}
		// the new settings are the program's own file, and they read
		EXPECT_EQ(1u, fs::hard_link_count(dir.path("wall.rps")));
		KorReportSettings reread;
		bool read = false;
		EXPECT_NO_THROW(read = reread.readSketch2D(q(dir.path("wall.rps"))));
		EXPECT_TRUE(read && reread.hasSketch2D(4, 0));
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! A damaged sketch settings file that has other names (hard links) refuses no save: once its bytes
	are kept, the new settings take its name as a file of their own, and the other names keep the
	damaged bytes; later saves go on without keeping them again. */
TEST_F(KorProjectHandlerTest, DamagedSketchFileWithOtherNamesGivesWayToTheNewSettings) {
	const struct {
		const char *	name;
		const char *	otherName;	// the damaged file's second name
		const char *	kept;		// where its bytes are kept
	} cases[] = {
		{ "a user's second name in another folder", "mine/wall.rps", "wall.rps.damaged" },
		{ "a second name at the kept copy's name", "wall.rps.damaged", "wall.rps.damaged.1" },
	};
	const std::string damaged = "<KorvinaProjectReportSketchSettings>\n<Sk";
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		dir.write("wall.k6p", fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p"));
		const std::string sketch = dir.write("wall.rps", damaged);
		fs::create_directories(dir.path("mine"));
		fs::create_hard_link(sketch, dir.path(c.otherName));
		m_boxes = Boxes();
		handler().loadProject(nullptr, q(dir.path("wall.k6p")), false);
		ASSERT_TRUE(handler().isValid());
		ASSERT_EQ(1, m_boxes.warnings.size());

		settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
		EXPECT_EQ(0, handler().saveProject(nullptr, q(dir.path("wall.k6p")), true));
		EXPECT_FALSE(handler().isModified());
		EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();
		EXPECT_EQ(damaged, fileContents(dir.path(c.kept)));
		EXPECT_EQ(damaged, fileContents(dir.path(c.otherName)));
		EXPECT_FALSE(fs::equivalent(sketch, dir.path(c.otherName)));
		EXPECT_EQ(1u, fs::hard_link_count(sketch));
		const std::string firstSaved = fileContents(sketch);
		EXPECT_NE(damaged, firstSaved);

		// the next save is an ordinary one: the good settings go to the backup, nothing is kept again
		const std::vector<std::string> before = entriesOf(dir.str());
		settings().m_reportSettings->setSketch2D(4, 1, PLANO::ConstructionViewSettings());
		EXPECT_EQ(0, handler().saveProject(nullptr, q(dir.path("wall.k6p")), true));
		EXPECT_FALSE(handler().isModified());
		EXPECT_EQ(firstSaved, fileContents(sketch + ".bak"));
		EXPECT_EQ(damaged, fileContents(dir.path(c.kept)));
		EXPECT_EQ(damaged, fileContents(dir.path(c.otherName)));
		std::vector<std::string> after = entriesOf(dir.str());
		after.erase(std::remove(after.begin(), after.end(), "wall.rps.bak"), after.end());
		EXPECT_EQ(before, after);
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! A link at the project file's name that names no file is no project file: the sketch settings file
	beside it belongs to none, and saving there asks first. */
TEST_F(KorProjectHandlerTest, ADanglingLinkAtTheProjectNameIsNoProjectFile) {
	const std::string source = copyExample("source");
	const fs::path folder = fs::path(m_dir.str()) / "target";
	fs::create_directories(folder);
	const fs::path project = folder / "X.k6p";
	const fs::path sketch = folder / "X.rps";
	const std::string foreign = "foreign sketch settings";
	std::ofstream(sketch.string(), std::ios::binary) << foreign;
	fs::create_symlink("gone/X.k6p", project);

	handler().loadProject(nullptr, q(source), false);
	ASSERT_TRUE(handler().isValid());
	settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
	QStringList questions;
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString & text,
		QMessageBox::StandardButtons, QMessageBox::StandardButton)
	{
		if (title == "Save project before closing")
			return QMessageBox::Discard;
		questions << title + "|" + text;
		return QMessageBox::No;
	};

	EXPECT_EQ(2, handler().saveProject(nullptr, q(project.string()), true));
	ASSERT_EQ(1, questions.size());
	EXPECT_TRUE(questions[0].contains("'" + q(sketch.string()) + "'")) << questions[0].toStdString();
	EXPECT_EQ(foreign, fileContents(sketch.string()));
	EXPECT_TRUE(fs::is_symlink(fs::symlink_status(project)));
	EXPECT_TRUE(handler().closeProject(nullptr));
}


/*! A link at the sketch settings file's name to a user's file that holds no sketch settings: saving
	(asked first under a new name; after a damaged open, with the unreadable bytes kept) replaces the
	link by the program's own file, and the user's file stays as it is. A link to a sketch settings
	file is followed. The question and the warning name the file the link names. */
TEST_F(KorProjectHandlerTest, ALinkToAUsersFileAtTheSketchNameNeverWritesIntoThatFile) {
	enum Road { SaveAsANewName, SaveAfterADamagedOpen };
	const struct {
		const char *	name;
		Road			road;
		std::string		target;			// what the link names
		bool			followed;		// the link stays and its file holds the new settings
		const char *	ownerProject = nullptr;	// the link names this project's own sketch file, beside it
	} cases[] = {
		{ "a user's text, saved under a new name", SaveAsANewName, "My thesis notes\nline 2\n", false },
		{ "a user's text, read as damaged", SaveAfterADamagedOpen, "My thesis notes\nline 2\n", false },
		{ "sketch settings of another project", SaveAsANewName, "", true },
		{ "cut sketch settings, read as damaged", SaveAfterADamagedOpen,
		  "<?xml version=\"1.0\"?>\n<KorvinaProjectReportSketchSettings fileVersion=\"6.1\">\n<SketchSetting FrameType=\"x\"",
		  true },
		{ "the sketch settings of another project, beside its project file", SaveAsANewName, "", false, "proj2" },
		{ "the sketch settings of another project, opened and saved", SaveAfterADamagedOpen, "", false, "proj2" },
	};
	const std::string goodSketch = sketchFileBytes(7);
	ASSERT_FALSE(goodSketch.empty());
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path folder = fs::path(m_dir.str()) / c.name;
		fs::create_directories(folder / "other");
		const fs::path user = folder / "other" / (c.ownerProject != nullptr ? std::string(c.ownerProject) + ".rps"
			: std::string("thesis.txt"));
		const std::string before = c.target.empty() ? goodSketch : c.target;
		std::ofstream(user.string(), std::ios::binary) << before;
		if (c.ownerProject != nullptr)
			fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", folder / "other" / (std::string(c.ownerProject) + ".k6p"));
		const fs::path sketch = folder / "X.rps";
		fs::create_symlink(user, sketch);
		const fs::path project = folder / "X.k6p";
		QStringList questions;
		Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString & text,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			if (title == "Save project before closing")
				return QMessageBox::Discard;
			questions << text;
			return QMessageBox::Yes;
		};
		m_boxes = Boxes();
		if (c.road == SaveAsANewName) {
			handler().loadProject(nullptr, q(copyExample(std::string("source-") + c.name)), false);
		}
		else {
			fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", project);
			handler().loadProject(nullptr, q(project.string()), false);
			// another project's sketch settings are read as they are
			ASSERT_EQ(c.ownerProject != nullptr ? 0 : 1, m_boxes.warnings.size());
			if (c.ownerProject == nullptr) {
				EXPECT_TRUE(m_boxes.warnings[0].contains("'" + q(user.string()) + "'")) << m_boxes.warnings[0].toStdString();
			}
		}
		ASSERT_TRUE(handler().isValid());
		settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());

		EXPECT_EQ(0, handler().saveProject(nullptr, q(project.string()), true));

		EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();
		if (c.road == SaveAsANewName && !c.followed) {
			ASSERT_EQ(1, questions.size());
			EXPECT_TRUE(questions[0].contains("'" + q(user.string()) + "'")) << questions[0].toStdString();
		}
		EXPECT_TRUE(settings().m_reportSettings->readSketch2D(q(sketch.string())));
		EXPECT_TRUE(settings().m_reportSettings->hasSketch2D(4, 0));
		EXPECT_EQ(c.followed, fs::is_symlink(fs::symlink_status(sketch)));
		if (!c.followed) {
			EXPECT_EQ(before, fileContents(user.string()));
		}
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! Save As onto a name that is a symbolic link: the link is replaced by the project's own file, and
	the file it names (a user's text, another project, the open project's own file in another
	folder, a file beside it) keeps its bytes. Saving a project opened through a link under the name
	it was opened by still writes the file the link names. */
TEST_F(KorProjectHandlerTest, SaveAsOntoALinkReplacesTheLinkNeverTheFileItNames) {
	enum Target { UsersText, OtherProject, OpenProjectsOwnFile, FileBesideIt, Missing, OwnNameOpenedThroughIt };
	const struct {
		const char *	name;
		Target			target;
		std::string		fileName = "New.k6p";
	} cases[] = {
		{ "a user's text", UsersText },
		{ "another project's file", OtherProject },
		{ "the open project's own file", OpenProjectsOwnFile },
		{ "a file beside it, named relatively", FileBesideIt },
		{ "a missing file", Missing },
		{ "the project's own name, opened through the link", OwnNameOpenedThroughIt },
		// the longest name a folder takes (with the sketch file's suffix as long as the project's)
		{ "a user's text, under the longest name", UsersText, std::string(251, 'w') + ".k6p" },
	};
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path folder = fs::path(m_dir.str()) / c.name;
		const std::string source = copyExample(std::string(c.name) + "/p");
		fs::create_directories(folder / "n");
		fs::create_directories(folder / "other");
		const fs::path name = folder / "n" / c.fileName;
		fs::path linked;
		switch (c.target) {
			case UsersText :
				linked = folder / "other" / "diary.txt";
				std::ofstream(linked.string(), std::ios::binary) << "Dear diary,\nthe wall is wet.\n";
				fs::create_symlink(linked, name);
				break;
			case OtherProject :
				linked = folder / "other" / "Other.k6p";
				fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", linked);
				fs::create_symlink(linked, name);
				break;
			case OpenProjectsOwnFile :
			case OwnNameOpenedThroughIt :
				linked = source;
				fs::create_symlink(linked, name);
				break;
			case FileBesideIt :
				linked = folder / "n" / "Keep.k6p";
				fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", linked);
				fs::create_symlink("Keep.k6p", name);
				break;
			case Missing :
				linked = folder / "other" / "gone.k6p";
				fs::create_symlink(linked, name);
				break;
		}
		const bool existed = fs::exists(linked);
		const std::string before = existed ? fileContents(linked.string()) : std::string();
		handler().loadProject(nullptr, q(c.target == OwnNameOpenedThroughIt ? name.string() : source), false);
		ASSERT_TRUE(handler().isValid());
		handler().project().m_projectName = "saved as new";
		Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
			QFileDialog::Options) { return q(name.string()); };
		m_boxes = Boxes();

		EXPECT_EQ(0, handler().saveProjectAs(nullptr));
		EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("\n").toStdString();
		EXPECT_EQ(q(name.string()), handler().projectFile());
		EXPECT_NE(std::string::npos, fileContents(name.string()).find("saved as new"));
		if (c.target == OwnNameOpenedThroughIt) {
			EXPECT_TRUE(fs::is_symlink(fs::symlink_status(name)));
			EXPECT_EQ(fileContents(name.string()), fileContents(linked.string()));
		}
		else {
			EXPECT_FALSE(fs::is_symlink(fs::symlink_status(name)));
			EXPECT_EQ(existed, fs::exists(linked));
			// (compared as a truth: the texts are whole project files)
			EXPECT_TRUE(before == (existed ? fileContents(linked.string()) : std::string()))
				<< "the file the link names changed";
			// no temporary file of the save is left beside the project
			for (const std::string & entry : entriesOf((folder / "n").string()))
				EXPECT_TRUE(entry == c.fileName || entry == fs::path(c.fileName).stem().string() + ".rps"
					|| entry == "Keep.k6p") << entry;
		}
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! A project opened through a link: a plain save writes the file it was read from. Once the link
	names another file (or none), the save is refused naming both files, nothing is written through
	the link and the project stays modified. */
TEST_F(KorProjectHandlerTest, APlainSaveThroughALinkWritesOnlyTheFileItWasReadFrom) {
	enum Change { Unchanged, ToAnotherProject, ToAMissingFile };
	const struct {
		const char *	name;
		Change			change;
	} cases[] = {
		{ "the link unchanged", Unchanged },
		{ "the link repointed to another project", ToAnotherProject },
		{ "the link repointed to a missing file", ToAMissingFile },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path folder = fs::path(m_dir.str()) / c.name;
		const std::string source = copyExample(std::string(c.name) + "/p", true);
		fs::create_directories(folder / "desk");
		fs::create_directories(folder / "r");
		const fs::path other = folder / "r" / "Other.k6p";
		std::ofstream(other.string(), std::ios::binary) << "another project";
		const fs::path link = folder / "desk" / "Current.k6p";
		fs::create_symlink(fs::path("..") / "p" / "Wall1D.k6p", link);
		const std::string before = fileContents(source);

		handler().loadProject(nullptr, q(link.string()), false);
		ASSERT_TRUE(handler().isValid());
		handler().project().m_projectName = "saved again";
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
		const fs::path named = c.change == ToAMissingFile ? folder / "r" / "gone.k6p" : other;
		if (c.change != Unchanged) {
			fs::remove(link);
			fs::create_symlink(named, link);
		}
		m_boxes = Boxes();
		KorvinaTest::MessageRecorder recorder;

		const int result = handler().saveProject(nullptr, q(link.string()), true);

		EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
		if (c.change == Unchanged) {
			EXPECT_EQ(0, result);
			EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("\n").toStdString();
			EXPECT_NE(std::string::npos, fileContents(source).find("saved again"));
			EXPECT_FALSE(handler().isModified());
		}
		else {
			EXPECT_EQ(1, result);
			ASSERT_EQ(1, m_boxes.critical.size());
			const QString box = m_boxes.critical.value(0);
			EXPECT_TRUE(box.startsWith("Saving failed|")) << box.toStdString();
			const QString reason = QString("The project was read from '%1', but '%2' is now a link to '%3'. The project "
				"is not saved through it; use Save As to choose the file to save it in.")
				.arg(q(fs::canonical(source).string()), q(link.string()), q(named.string()));
			EXPECT_TRUE(box.contains(reason)) << box.toStdString();
			EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Error, reason.toStdString()));
			EXPECT_EQ("another project", fileContents(other.string()));
			EXPECT_FALSE(fs::exists(folder / "r" / "gone.k6p"));
			EXPECT_FALSE(fs::exists(other.string() + ".bak"));
			EXPECT_TRUE(before == fileContents(source)) << "the file read was changed";
			EXPECT_TRUE(handler().isModified());
		}
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! A plain Save writes only the file the project was read from (or last saved to): where its name
	has come to name another file since (through a repointed folder link, a copy or another name of
	another project put in its place, or a link whose file is gone), the save is refused naming
	both, and nothing is written, no backup and no sketch settings either. A Save As onto that
	name is the user's choice: it is saved there, and a link there is replaced, not written through.
	Where the name leads to the very same file by another way (its folder moved and a link left at
	the old name, a folder link replaced by the folder it named), it is saved there. */
TEST_F(KorProjectHandlerTest, APlainSaveWritesNoOtherFileThanTheOneItWasReadFrom) {
	enum Change { Unchanged, FolderLinkRepointed, LinkRepointed, CopyOfAnotherProject, OtherNameOfAnotherProject,
		FileGone, FileRemoved, FolderReplaced, FolderLinkReplacedByTheFolder, FolderMovedLinkLeft };
	const struct {
		const char *	name;
		Change			change;
		bool			throughLink;	// opened as desk/Current.k6p, a link to p/Wall1D.k6p
	} cases[] = {
		{ "a folder link unchanged", Unchanged, false },
		{ "a folder link repointed to another project's folder", FolderLinkRepointed, false },
		{ "the link repointed to another project", LinkRepointed, true },
		{ "the file replaced by a copy of another project", CopyOfAnotherProject, false },
		{ "the file replaced by another name of another project", OtherNameOfAnotherProject, false },
		{ "the file the link names gone", FileGone, true },
		// the file removed from its folder: a save makes it anew, nothing else is there
		{ "the file removed", FileRemoved, false },
		// the folder moved away and a new one made at its name (or a mount taken from over it)
		{ "the folder replaced by an empty one", FolderReplaced, false },
		// the very same file at the name, reached by another way
		{ "the folder link replaced by the folder it named", FolderLinkReplacedByTheFolder, false },
		{ "the folder moved and a link left at its old name", FolderMovedLinkLeft, false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path folder = fs::path(m_dir.str()) / c.name;
		const std::string source = copyExample(std::string(c.name) + "/p", true);
		const fs::path r = folder / "r";
		fs::create_directories(folder / "desk");
		fs::create_directories(r);
		const std::string otherText = "another project, kept by its user";
		std::ofstream((r / "Wall1D.k6p").string(), std::ios::binary) << otherText;
		std::ofstream((r / "Wall1D.rps").string(), std::ios::binary) << "its sketch settings";
		// the name the project is opened by
		const fs::path name = c.throughLink ? folder / "desk" / "Current.k6p"
			: c.change == Unchanged || c.change == FolderLinkRepointed || c.change == FolderLinkReplacedByTheFolder
				? folder / "desk" / "cur" / "Wall1D.k6p"
			: fs::path(source);
		if (c.throughLink)
			fs::create_symlink(source, name);
		else if (name.parent_path() != fs::path(source).parent_path())
			fs::create_directory_symlink(folder / "p", folder / "desk" / "cur");
		const std::string before = fileContents(source);
		settings().m_reportSettings->m_sketchSettings2D.clear();

		handler().loadProject(nullptr, q(name.string()), false);
		ASSERT_TRUE(handler().isValid());
		handler().project().m_projectName = "saved again";
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
		const fs::path moved = folder / "p" / "moved.k6p";
		switch (c.change) {
			case Unchanged : break;
			case FolderLinkRepointed :
				fs::remove(folder / "desk" / "cur");
				fs::create_directory_symlink(r, folder / "desk" / "cur");
				break;
			case LinkRepointed :
				fs::remove(name);
				fs::create_symlink(r / "Wall1D.k6p", name);
				break;
			case CopyOfAnotherProject :
				fs::remove(name);
				fs::copy_file(r / "Wall1D.k6p", name);
				break;
			case OtherNameOfAnotherProject :
				fs::remove(name);
				fs::create_hard_link(r / "Wall1D.k6p", name);
				break;
			case FileGone : fs::rename(source, moved); break;
			case FileRemoved : fs::remove(name); break;
			case FolderReplaced :
				fs::rename(folder / "p", folder / "p.moved");
				fs::create_directories(folder / "p");
				break;
			case FolderLinkReplacedByTheFolder :
				fs::remove(folder / "desk" / "cur");
				fs::rename(folder / "p", folder / "desk" / "cur");
				fs::create_directories(folder / "p");
				break;
			case FolderMovedLinkLeft :
				fs::rename(folder / "p", folder / "p.moved");
				fs::create_directory_symlink("p.moved", folder / "p");
				break;
		}
		const std::vector<std::string> rBefore = entriesOf(r.string());
		const std::vector<std::string> pBefore = entriesOf((folder / "p").string());
		m_boxes = Boxes();
		KorvinaTest::MessageRecorder recorder;

		const int result = handler().saveProject(nullptr, q(name.string()), true);

		const std::string read = fs::weakly_canonical(source).string();
		QString reason;
		switch (c.change) {
			case FolderLinkRepointed :
				reason = QString("The project was read from '%1', but '%2' now names '%3'. The project is not saved "
					"there; use Save As to choose the file to save it in.")
					.arg(q(read), q(name.string()), q(fs::canonical(r / "Wall1D.k6p").string()));
				break;
			case LinkRepointed :
				reason = QString("The project was read from '%1', but '%2' is now a link to '%3'. The project is not "
					"saved through it; use Save As to choose the file to save it in.")
					.arg(q(read), q(name.string()), q(fs::canonical(r / "Wall1D.k6p").string()));
				break;
			case CopyOfAnotherProject :
			case OtherNameOfAnotherProject :
				reason = QString("The project was read from '%1', but another file has been put in its place since. "
					"The project is not saved over it; use Save As to choose the file to save it in.").arg(q(read));
				break;
			case FolderReplaced :
				reason = QString("The project was read from '%1', but its folder '%2' is another folder now, without "
					"the file. The project is not saved there; use Save As to choose the file to save it in.")
					.arg(q(read), q((folder / "p").string()));
				break;
			case FileGone :
				reason = QString("The project was read from '%1', which no longer exists; '%2' is a link to it. The "
					"project is not saved through it; use Save As to choose the file to save it in.")
					.arg(q(read), q(name.string()));
				break;
			default : break;
		}
		if (reason.isEmpty()) {
			EXPECT_EQ(0, result);
			EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("\n").toStdString();
			// the file read, at its new place
			const std::string written = c.change == FolderLinkReplacedByTheFolder ? name.string()
				: c.change == FolderMovedLinkLeft ? (folder / "p.moved" / "Wall1D.k6p").string() : source;
			EXPECT_NE(std::string::npos, fileContents(written).find("saved again"));
			EXPECT_FALSE(handler().isModified());
			EXPECT_EQ(q(name.string()), handler().projectFile());
			EXPECT_EQ(QString(), handler().fileChangedRefusal());
			EXPECT_EQ(otherText, fileContents((r / "Wall1D.k6p").string()));
			if (c.change == FolderLinkReplacedByTheFolder) {
				EXPECT_TRUE(entriesOf((folder / "p").string()).empty()) << "the new folder at the old place is written into";
			}
		}
		else {
			EXPECT_EQ(1, result);
			ASSERT_EQ(1, m_boxes.critical.size());
			const QString box = m_boxes.critical.value(0);
			EXPECT_TRUE(box.startsWith("Saving failed|")) << box.toStdString();
			EXPECT_TRUE(box.contains(reason)) << box.toStdString() << "\n" << reason.toStdString();
			EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Error, reason.toStdString()));
			EXPECT_EQ(otherText, fileContents((r / "Wall1D.k6p").string()));
			EXPECT_EQ(rBefore, entriesOf(r.string()));
			EXPECT_EQ(pBefore, entriesOf((folder / "p").string()));
			if (c.change == CopyOfAnotherProject || c.change == OtherNameOfAnotherProject) {
				EXPECT_EQ(otherText, fileContents(name.string()));
				EXPECT_FALSE(fs::exists(name.string() + ".bak"));
			}
			else {
				const std::string readNow = c.change == FileGone ? moved.string()
					: c.change == FolderReplaced ? (folder / "p.moved" / "Wall1D.k6p").string() : source;
				EXPECT_TRUE(before == fileContents(readNow)) << "the file read was changed";
			}
			EXPECT_TRUE(handler().isModified());
		}
		// (a file of several names is refused by every save)
		if (!reason.isEmpty() && c.change != OtherNameOfAnotherProject) {
			// the user chooses the name again with Save As: it is saved there, a link replaced by the file
			Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &,
				const QString &, QFileDialog::Options) { return q(name.string()); };
			m_boxes = Boxes();
			EXPECT_EQ(0, handler().saveProjectAs(nullptr));
			EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("\n").toStdString();
			EXPECT_NE(std::string::npos, fileContents(name.string()).find("saved again"));
			EXPECT_FALSE(fs::is_symlink(fs::symlink_status(name)));
			if (c.change != FolderLinkRepointed) {
				EXPECT_EQ(otherText, fileContents((r / "Wall1D.k6p").string()));
			}
			EXPECT_FALSE(handler().isModified());
			// and from then on a plain save writes there again
			handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
			EXPECT_EQ(0, handler().saveProject(nullptr, q(name.string()), true));
		}
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! An overlay over an ext4 file system of its own (in a loop image), mounted for one test: only the
	super-user mounts it, elsewhere the test is skipped. */
class ScratchOverlay {
public:
	/*! How the layers are named at the mount. */
	enum Layers {
		AbsoluteLayers,
		/*! The upper folder's name holds a blank and a comma (escaped for the mount as "\,"). */
		UpperNameWithComma,
		/*! The layers named relative to the folder the mount is made from. */
		RelativeLayers
	};

	/*! prepareLower fills the lower folder before the overlay is mounted over it. */
	explicit ScratchOverlay(const std::string & base,
		const std::function<void(const std::string &)> & prepareLower = std::function<void(const std::string &)>(),
		Layers layers = AbsoluteLayers)
		: m_base(base)
	{
		if (::geteuid() != 0)
			return;
		fs::create_directories(base + "/e4");
		fs::create_directories(base + "/ov");
		if (!run("truncate -s 32M " + base + "/e4.img && mkfs.ext4 -q -F " + base + "/e4.img"))
			return;
		if (!run("mount -o loop " + base + "/e4.img " + base + "/e4"))
			return;
		m_mounts.push_back(base + "/e4");
		const std::string upper = layers == UpperNameWithComma ? "u p,1" : "up";
		fs::create_directories(base + "/e4/lo");
		fs::create_directories(base + "/e4/" + upper);
		fs::create_directories(base + "/e4/wk");
		if (prepareLower)
			prepareLower(base + "/e4/lo");
		std::string command;
		if (layers == RelativeLayers)
			command = "cd '" + base + "' && mount -t overlay overlay -o lowerdir=e4/lo,upperdir=e4/up,workdir=e4/wk ov";
		else
			command = "mount -t overlay overlay -o 'lowerdir=" + base + "/e4/lo,upperdir=" + base + "/e4/"
				+ (layers == UpperNameWithComma ? std::string("u p\\,1") : upper) + ",workdir=" + base + "/e4/wk' '"
				+ base + "/ov'";
		if (!run(command))
			return;
		m_mounts.push_back(base + "/ov");
	}
	~ScratchOverlay() {
		for (auto it = m_mounts.rbegin(); it != m_mounts.rend(); ++it)
			run("umount -l " + *it);
	}
	bool mounted() const { return m_mounts.size() == 2; }
	/*! The overlay's folder. */
	std::string path(const std::string & name) const { return m_base + "/ov/" + name; }

	/*! Removes the file and puts new bytes at its name in a file that has its inode number (the
		free numbers below it taken by other files first); false when the number went elsewhere. */
	bool replaceKeepingInodeNumber(const std::string & file, const std::string & bytes) const {
		struct stat own;
		if (::stat(file.c_str(), &own) != 0)
			return false;
		for (int i = 0; i < 500; ++i) {
			const std::string filler = path("filler" + std::to_string(i));
			std::ofstream(filler) << "x";
			struct stat st;
			if (::stat(filler.c_str(), &st) == 0 && st.st_ino > own.st_ino)
				break;
		}
		fs::remove(file);
		std::ofstream(file, std::ios::binary) << bytes;
		struct stat now;
		return ::stat(file.c_str(), &now) == 0 && now.st_ino == own.st_ino;
	}

private:
	static bool run(const std::string & command) {
		return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
	}

	std::string					m_base;
	std::vector<std::string>	m_mounts;
};


/*! On an overlay a file in the upper layer (made through the overlay, or saved there by the editor)
	is copied up no more: another project copied in after it was removed, with its inode number, is
	another file, and so is a new folder made at the name of its folder with the folder's inode
	number. A plain save is refused and writes nothing there. */
TEST_F(KorProjectHandlerTest, OnAnOverlayAFileOrFolderWithTheInodeNumberOfTheProjectsIsAnother) {
	ScratchOverlay overlay(m_dir.path("overlay"));
	if (!overlay.mounted())
		GTEST_SKIP() << "no overlay can be mounted here";
	const std::string otherText = "another project, copied in by another program";
	enum Change { FileReplacedAfterOwnSave, FileReplaced, FolderMadeAnew };
	const struct {
		const char *	name;
		Change			change;
	} cases[] = {
		{ "saved by the editor, then another project at its inode number", FileReplacedAfterOwnSave },
		{ "made through the overlay, then another project at its inode number", FileReplaced },
		{ "its folder moved away and a new one made with its inode number", FolderMadeAnew },
	};
	int shown = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const std::string dir = overlay.path("p" + std::to_string(static_cast<int>(c.change)));
		fs::create_directories(dir);
		const std::string file = dir + "/Wall1D.k6p";
		fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", file);
		handler().loadProject(nullptr, q(file), false);
		ASSERT_TRUE(handler().isValid());
		if (c.change == FileReplacedAfterOwnSave) {
			handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
			ASSERT_EQ(0, handler().saveProject(nullptr, q(file), true));
		}
		bool reused = false;
		if (c.change == FolderMadeAnew) {
			struct stat own;
			ASSERT_EQ(0, ::stat(dir.c_str(), &own));
			// moved to another disk: copied and removed
			fs::copy(dir, m_dir.path("away"), fs::copy_options::recursive);
			fs::remove_all(dir);
			fs::create_directory(dir);
			struct stat now;
			ASSERT_EQ(0, ::stat(dir.c_str(), &now));
			reused = now.st_ino == own.st_ino;
		}
		else {
			reused = overlay.replaceKeepingInodeNumber(file, otherText);
		}
		if (!reused)
			continue;
		++shown;
		EXPECT_FALSE(handler().fileChangedRefusal().isEmpty());
		handler().project().m_projectName = "saved again";
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
		m_boxes = Boxes();
		EXPECT_EQ(1, handler().saveProject(nullptr, q(file), true));
		ASSERT_EQ(1, m_boxes.critical.size());
		if (c.change == FolderMadeAnew) {
			EXPECT_TRUE(entriesOf(dir).empty()) << "the new folder is written into";
		}
		else {
			EXPECT_EQ(otherText, fileContents(file));
			EXPECT_FALSE(fs::exists(file + ".bak"));
		}
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
	if (shown == 0)
		GTEST_SKIP() << "no inode number was given again";
}


/*! On an overlay a file of the lower layer copied up (its mode changed by another program) is the same
	file, saved as such; one edited in place by another program, and another project put at the inode
	number of one of the upper layer, hold other bytes than the project was read with: a plain save is
	refused and writes nothing. So also where the upper folder is not found by the name the mount
	table gives (named relative to where the mount was made; named with a comma, escaped). */
TEST_F(KorProjectHandlerTest, OnAnOverlayOnlyTheFileWithTheBytesReadIsSavedOver) {
	const struct {
		const char *			name;
		ScratchOverlay::Layers	layers;
	} kinds[] = {
		{ "layers named by absolute paths", ScratchOverlay::AbsoluteLayers },
		{ "an upper folder named with a comma", ScratchOverlay::UpperNameWithComma },
		{ "layers named by relative paths", ScratchOverlay::RelativeLayers },
	};
	enum Change { ModeChanged, EditedInPlace, ReplacedKeepingInodeNumber };
	const struct {
		const char *	name;
		Change			change;
		bool			saved;
	} changes[] = {
		{ "a lower file copied up by a change of its mode", ModeChanged, true },
		{ "a lower file edited in place by another program", EditedInPlace, false },
		{ "a file of the upper layer removed and another project put at its inode number", ReplacedKeepingInodeNumber, false },
	};
	const std::string otherText = "another project, copied in by another program";
	int mounted = 0;
	for (const auto & kind : kinds) {
		SCOPED_TRACE(kind.name);
		ScratchOverlay overlay(m_dir.path("overlay" + std::to_string(static_cast<int>(kind.layers))),
			[](const std::string & lower) {
				fs::create_directories(lower + "/p");
				fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", lower + "/p/Wall1D.k6p");
				fs::create_directories(lower + "/r");
				fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", lower + "/r/Wall1D.k6p");
			}, kind.layers);
		if (!overlay.mounted())
			continue;
		++mounted;
		for (const auto & c : changes) {
			SCOPED_TRACE(c.name);
			std::string file = overlay.path(c.change == ModeChanged ? "p/Wall1D.k6p" : "r/Wall1D.k6p");
			if (c.change == ReplacedKeepingInodeNumber) {
				// put there through the overlay before the editor opened it
				fs::create_directories(overlay.path("q"));
				file = overlay.path("q/Wall1D.k6p");
				fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", file);
			}
			handler().loadProject(nullptr, q(file), false);
			ASSERT_TRUE(handler().isValid());
			std::string expected;
			if (c.change == ModeChanged) {
				fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
					fs::perm_options::replace);
			}
			else if (c.change == EditedInPlace) {
				std::ofstream(file, std::ios::binary | std::ios::app) << "\n<!-- edited in place -->\n";
				expected = fileContents(file);
			}
			else {
				if (!overlay.replaceKeepingInodeNumber(file, otherText)) {
					EXPECT_TRUE(handler().closeProject(nullptr));
					continue;
				}
				expected = otherText;
			}
			EXPECT_EQ(c.saved, handler().fileChangedRefusal().isEmpty()) << handler().fileChangedRefusal().toStdString();
			handler().project().m_projectName = "saved again";
			handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
			m_boxes = Boxes();
			if (c.saved) {
				EXPECT_EQ(0, handler().saveProject(nullptr, q(file), true));
				EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("\n").toStdString();
				EXPECT_NE(std::string::npos, fileContents(file).find("saved again"));
			}
			else {
				EXPECT_EQ(1, handler().saveProject(nullptr, q(file), true));
				EXPECT_EQ(1, m_boxes.critical.size());
				EXPECT_TRUE(m_boxes.critical.join("\n").contains(QFileInfo(q(file)).canonicalFilePath()))
					<< m_boxes.critical.join("\n").toStdString();
				EXPECT_EQ(expected, fileContents(file));
				EXPECT_FALSE(fs::exists(file + ".bak"));
			}
			Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
				QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
			EXPECT_TRUE(handler().closeProject(nullptr));
		}
	}
	if (mounted == 0)
		GTEST_SKIP() << "no overlay can be mounted here";
}


/*! An ext4 file system without birth times (128-byte inodes) in a loop image of its own, mounted for
	one test, and (where bindfs is there) a file system in user space passing its folder "p" on:
	only the super-user mounts them, elsewhere the test is skipped. */
class ScratchUnbornFileSystem {
public:
	ScratchUnbornFileSystem(const std::string & base, bool throughFuse) : m_base(base) {
		if (::geteuid() != 0)
			return;
		fs::create_directories(base + "/e4");
		if (!run("truncate -s 32M " + base + "/e4.img && mkfs.ext4 -q -F -I 128 " + base + "/e4.img")
			|| !run("mount -o loop " + base + "/e4.img " + base + "/e4"))
		{
			return;
		}
		m_mounts.push_back(base + "/e4");
		fs::create_directories(base + "/e4/p");
		if (throughFuse) {
			fs::create_directories(base + "/fuse");
			if (!run("bindfs '" + base + "/e4/p' '" + base + "/fuse'"))
				return;
			m_mounts.push_back(base + "/fuse");
		}
		m_folder = base + (throughFuse ? "/fuse" : "/e4/p");
	}
	~ScratchUnbornFileSystem() {
		for (auto it = m_mounts.rbegin(); it != m_mounts.rend(); ++it)
			run("fusermount -u '" + *it + "' || umount -l '" + *it + "'");
	}
	/*! The folder the project is put in; empty where nothing could be mounted. */
	const std::string & folder() const { return m_folder; }

	/*! Mounts it again under another device number: the image from another loop device, the file
		system in user space after another mount took its number. */
	bool mountAgainUnderAnotherDevice() {
		const std::string e4 = m_base + "/e4";
		if (m_folder != e4 + "/p") {
			const std::string taker = m_base + "/taker";
			fs::create_directories(taker);
			if (!run("fusermount -u '" + m_folder + "'"))
				return false;
			m_mounts.pop_back();
			if (run("mount -t tmpfs tmpfs '" + taker + "'"))
				m_mounts.push_back(taker);
			if (!run("bindfs '" + e4 + "/p' '" + m_folder + "'"))
				return false;
			m_mounts.push_back(m_folder);
			return true;
		}
		// the loop device it had is kept busy by another one while it is mounted from a third
		return run("umount '" + e4 + "' && L1=$(losetup -f --show '" + m_base + "/e4.img') && L2=$(losetup -f --show '"
			+ m_base + "/e4.img') && mount \"$L2\" '" + e4 + "'; rc=$?; losetup -d \"$L1\"; losetup -d \"$L2\"; exit $rc");
	}

	/*! Removes the file and renames to its name a new file of these bytes that got its inode number;
		false when no new file got it. */
	static bool putAtItsInodeNumber(const std::string & file, const std::string & bytes) {
		struct stat own;
		if (::stat(file.c_str(), &own) != 0)
			return false;
		fs::remove(file);
		::sync();
		const std::string folder = fs::path(file).parent_path().string();
		bool reused = false;
		for (int i = 0; i < 400 && !reused; ++i) {
			const std::string filler = folder + "/.filler" + std::to_string(i);
			std::ofstream(filler, std::ios::binary) << bytes;
			struct stat st;
			if (::stat(filler.c_str(), &st) == 0 && st.st_ino == own.st_ino) {
				fs::rename(filler, file);
				reused = true;
			}
		}
		for (int i = 0; i < 400; ++i)
			fs::remove(folder + "/.filler" + std::to_string(i));
		return reused;
	}

	/*! Moves the folder away (a copy to another disk, then removed) and renames to its name a new
		empty folder that got its inode number; false when no new folder got it. */
	static bool makeAnewAtItsInodeNumber(const std::string & folder, const std::string & away) {
		struct stat own;
		if (::stat(folder.c_str(), &own) != 0)
			return false;
		fs::copy(folder, away, fs::copy_options::recursive);
		fs::remove_all(folder);
		::sync();
		const std::string parent = fs::path(folder).parent_path().string();
		bool reused = false;
		for (int i = 0; i < 400 && !reused; ++i) {
			const std::string filler = parent + "/.filler" + std::to_string(i);
			fs::create_directory(filler);
			struct stat st;
			if (::stat(filler.c_str(), &st) == 0 && st.st_ino == own.st_ino) {
				fs::rename(filler, folder);
				reused = true;
			}
		}
		for (int i = 0; i < 400; ++i)
			fs::remove(parent + "/.filler" + std::to_string(i));
		return reused;
	}

private:
	static bool run(const std::string & command) {
		return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0;
	}

	std::string					m_base;
	std::string					m_folder;
	std::vector<std::string>	m_mounts;
};


/*! Where no birth time is kept, device and inode prove nothing: another project put at the name under
	the inode number of the project's file is refused (its bytes are not those last read or written)
	and nothing is written, also when only opened; the very file with the bytes last read or written is
	saved, also restored under its inode number or with its file system mounted again under another
	device number. So on ext4 without birth times and on a file system in user space over it. A
	folder has no bytes: one made anew under the inode number of the project's folder, without the
	file, cannot be told from that folder with the file removed, and the file is made anew in it. */
TEST_F(KorProjectHandlerTest, WithoutBirthTimesOnlyTheBytesLastReadOrWrittenAreSavedOver) {
	enum Change { AnotherProjectAtTheInodeNumber, AnotherProjectAfterOpening, SameBytesRestored, MountedAgain,
		FolderMadeAnew, LinkToAnIdenticalCopy, FolderLinkRepointedToAnIdenticalCopy, FolderMovedLinkLeft };
	const struct {
		const char *	name;
		Change			change;
		bool			saved;
	} changes[] = {
		{ "another project put at its inode number after a save", AnotherProjectAtTheInodeNumber, false },
		{ "another project put at its inode number after opening", AnotherProjectAfterOpening, false },
		{ "the same bytes restored under its inode number", SameBytesRestored, true },
		{ "its file system mounted again under another device number", MountedAgain, true },
		{ "its folder moved away and made anew under its inode number", FolderMadeAnew, true },
		// where the name leads by a link to another path, equal bytes are not enough: a copy the user
		// keeps is not the project's file
		{ "replaced by a link to an identical copy kept elsewhere", LinkToAnIdenticalCopy, false },
		{ "its folder link repointed to a folder with an identical copy", FolderLinkRepointedToAnIdenticalCopy, false },
		{ "its folder moved and a link left at the old place", FolderMovedLinkLeft, true },
	};
	const std::string otherText = fileContents((fs::path(EXAMPLE_DIR) / "Wall1D.k6p").string()) + "<!-- another project -->\n";
	int mounted = 0;
	int shown = 0;
	for (const bool throughFuse : { false, true }) {
		SCOPED_TRACE(throughFuse ? "bindfs over ext4 without birth times" : "ext4 without birth times");
		for (const auto & c : changes) {
			SCOPED_TRACE(c.name);
			ScratchUnbornFileSystem unborn(m_dir.path("unborn" + std::to_string(throughFuse) + std::to_string(c.change)),
				throughFuse);
			if (unborn.folder().empty())
				continue;
			++mounted;
			const bool inSub = c.change == FolderMadeAnew || c.change == FolderLinkRepointedToAnIdenticalCopy
				|| c.change == FolderMovedLinkLeft;
			const std::string folder = unborn.folder() + (inSub ? "/sub" : "");
			const std::string file = folder + "/Wall1D.k6p";
			if (c.change == FolderLinkRepointedToAnIdenticalCopy) {
				fs::create_directories(unborn.folder() + "/real");
				fs::create_directory_symlink(unborn.folder() + "/real", folder);
			}
			fs::create_directories(folder);
			fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", file);
			struct statx st;
			ASSERT_EQ(0, ::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &st));
			if ((st.stx_mask & STATX_BTIME) != 0 && st.stx_btime.tv_sec != 0)
				continue;
			handler().loadProject(nullptr, q(file), false);
			ASSERT_TRUE(handler().isValid());
			if (c.change != AnotherProjectAfterOpening) {
				handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
				ASSERT_EQ(0, handler().saveProject(nullptr, q(file), true));
				fs::remove(file + ".bak");
			}
			const QString readBefore = QFileInfo(q(file)).canonicalFilePath();
			bool done = false;
			if (c.change == MountedAgain) {
				struct stat before;
				ASSERT_EQ(0, ::stat(file.c_str(), &before));
				done = unborn.mountAgainUnderAnotherDevice();
				struct stat now;
				done = done && ::stat(file.c_str(), &now) == 0 && now.st_dev != before.st_dev;
			}
			else if (c.change == FolderMadeAnew) {
				done = ScratchUnbornFileSystem::makeAnewAtItsInodeNumber(folder,
					m_dir.path("away" + std::to_string(throughFuse)));
			}
			else if (c.change == LinkToAnIdenticalCopy) {
				fs::copy_file(file, folder + "/kept-copy.k6p");
				fs::remove(file);
				fs::create_symlink(folder + "/kept-copy.k6p", file);
				done = true;
			}
			else if (c.change == FolderLinkRepointedToAnIdenticalCopy) {
				fs::create_directories(unborn.folder() + "/copy");
				fs::copy_file(file, unborn.folder() + "/copy/Wall1D.k6p");
				fs::remove(folder);
				fs::create_directory_symlink(unborn.folder() + "/copy", folder);
				done = true;
			}
			else if (c.change == FolderMovedLinkLeft) {
				fs::rename(folder, unborn.folder() + "/moved");
				fs::create_directory_symlink(unborn.folder() + "/moved", folder);
				done = true;
			}
			else {
				done = ScratchUnbornFileSystem::putAtItsInodeNumber(file,
					c.change == SameBytesRestored ? fileContents(file) : otherText);
			}
			if (!done) {
				EXPECT_TRUE(handler().closeProject(nullptr));
				continue;
			}
			++shown;
			const std::string expected = fileContents(file);
			handler().project().m_projectName = "saved again";
			handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
			m_boxes = Boxes();
			if (c.saved) {
				EXPECT_EQ(QString(), handler().fileChangedRefusal());
				EXPECT_EQ(0, handler().saveProject(nullptr, q(file), true));
				EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("\n").toStdString();
				EXPECT_NE(std::string::npos, fileContents(file).find("saved again"));
				EXPECT_FALSE(handler().isModified());
			}
			else {
				QString reason = QString("The project was read from '%1', but the file there now holds other "
					"bytes than those the project was last read or saved with: another file has been put in its place, "
					"or another program has changed it. The project is not saved over it; use Save As to choose the "
					"file to save it in.").arg(QFileInfo(q(file)).canonicalFilePath());
				if (c.change == LinkToAnIdenticalCopy)
					reason = QString("The project was read from '%1', but '%2' is now a link to '%3'. The project is not "
						"saved through it; use Save As to choose the file to save it in.").arg(readBefore, q(file),
						QFileInfo(q(folder + "/kept-copy.k6p")).canonicalFilePath());
				else if (c.change == FolderLinkRepointedToAnIdenticalCopy)
					reason = QString("The project was read from '%1', but '%2' now names '%3'. The project is not saved "
						"there; use Save As to choose the file to save it in.").arg(readBefore, q(file),
						QFileInfo(q(unborn.folder() + "/copy/Wall1D.k6p")).canonicalFilePath());
				EXPECT_EQ(reason, handler().fileChangedRefusal());
				EXPECT_EQ(1, handler().saveProject(nullptr, q(file), true));
				EXPECT_EQ(1, m_boxes.critical.size());
				EXPECT_TRUE(m_boxes.critical.value(0).contains(reason)) << m_boxes.critical.value(0).toStdString();
				EXPECT_EQ(expected, fileContents(file));
				EXPECT_FALSE(fs::exists(file + ".bak"));
				EXPECT_TRUE(handler().isModified());
			}
			Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
				QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
			EXPECT_TRUE(handler().closeProject(nullptr));
		}
	}
	if (mounted == 0)
		GTEST_SKIP() << "no file system without birth times can be mounted here";
	if (shown == 0)
		GTEST_SKIP() << "no inode number was given again, no device number changed";
}


/*! Which file the project's name leads to, judged by device, inode and birth time: a file edited in
	place by another program stays the same file (an overlay file system copies it up to a new birth
	time under the same device and inode), also on its file system mounted again under another
	device number; another inode, or a new birth time where the file system keeps it, is another file. */
TEST(KorProjectHandlerFileIdentity, TheSameFileChangedInPlaceOrMountedAgainIsTheSameFile) {
	using Identity = KorProjectHandler::FileIdentity;
	const auto identity = [](unsigned long long device, unsigned long long inode, bool bornKnown,
		long long bornSeconds, unsigned int bornNanoseconds, bool overlay = false, bool settled = false)
	{
		Identity id;
		id.m_bornChangesInPlace = overlay;
		id.m_bornSettled = settled;
		id.m_device = device;
		id.m_inode = inode;
		id.m_bornKnown = bornKnown;
		id.m_bornSeconds = bornSeconds;
		id.m_bornNanoseconds = bornNanoseconds;
		id.m_known = true;
		return id;
	};
	const Identity read = identity(2049, 1234, true, 1766000000, 123456789);
	const Identity readWithoutBirth = identity(2049, 1234, false, 0, 0);
	const struct {
		const char *	name;
		Identity		before;
		Identity		now;
		bool			same;
	} cases[] = {
		{ "unchanged", read, read, true },
		// on an overlay a file changed in place is copied up to a new birth time
		{ "copied up on an overlay: a new birth time", identity(2049, 1234, true, 1766000000, 123456789, true),
			identity(2049, 1234, true, 1766000500, 7, true), true },
		{ "a lower file copied up on an overlay", read, identity(2049, 1234, true, 1766000500, 7, true), true },
		// a file in the upper layer (written there, or seen copied up) is copied up no more
		{ "on an overlay, the inode number of a file of the upper layer taken by a new file",
			identity(2049, 1234, true, 1766000000, 123456789, true, true), identity(2049, 1234, true, 1766000500, 7, true), false },
		{ "on an overlay, a file of the upper layer unchanged",
			identity(2049, 1234, true, 1766000000, 123456789, true, true), identity(2049, 1234, true, 1766000000, 123456789, true), true },
		{ "on an overlay, a file of the upper layer without birth time",
			identity(2049, 1234, false, 0, 0, true, true), identity(2049, 1234, false, 0, 0, true), true },
		// elsewhere a new birth time is a new file that got the inode number of the removed one
		{ "the inode number taken by a new file", read, identity(2049, 1234, true, 1766000500, 7), false },
		{ "the birth time known only before", read, readWithoutBirth, true },
		{ "the birth time known only now", readWithoutBirth, read, true },
		{ "mounted again: another device", read, identity(2050, 1234, true, 1766000000, 123456789), true },
		{ "an overlay mounted again", identity(2049, 1234, true, 1766000000, 123456789, true),
			identity(2050, 1234, true, 1766000000, 123456789, true), true },
		{ "another device, a new birth time on an overlay", read, identity(2050, 1234, true, 1766000500, 7, true), false },
		{ "another device, a birth time a nanosecond apart", read, identity(2050, 1234, true, 1766000000, 123456788), false },
		{ "another device, no birth time", readWithoutBirth, identity(2050, 1234, false, 0, 0), false },
		{ "another device, the birth time known only before", read, identity(2050, 1234, false, 0, 0), false },
		{ "another inode", read, identity(2049, 1235, true, 1766000000, 123456789), false },
		{ "another inode on another device", read, identity(2050, 1235, true, 1766000000, 123456789), false },
		{ "nothing seen now", read, Identity(), false },
		{ "nothing seen before", Identity(), read, false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.same, c.now.sameFileAs(c.before));
		EXPECT_EQ(c.same, c.before.sameFileAs(c.now));
		// a copy-up: the same file with another birth time
		const bool newBirth = c.before.m_bornKnown && c.now.m_bornKnown
			&& (c.before.m_bornSeconds != c.now.m_bornSeconds || c.before.m_bornNanoseconds != c.now.m_bornNanoseconds);
		EXPECT_EQ(c.same && newBirth, c.now.copiedUpFrom(c.before));
	}

	// a real file edited in place keeps its identity; a copy put at its name does not
	KorvinaTest::ScratchDir dir;
	const std::string file = dir.str() + "/Wall1D.k6p";
	std::ofstream(file, std::ios::binary) << "first";
	const Identity before = Identity::of(q(file));
	ASSERT_TRUE(before.m_known);
	fs::permissions(file, fs::perms::owner_read, fs::perm_options::replace);
	fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
	std::ofstream(file, std::ios::binary | std::ios::app) << " and more";
	EXPECT_TRUE(Identity::of(q(file)).sameFileAs(before));
	fs::copy_file(file, file + ".copy");
	fs::rename(file + ".copy", file);
	EXPECT_FALSE(Identity::of(q(file)).sameFileAs(before));
	EXPECT_FALSE(Identity::of(q(dir.str())).m_known) << "a folder is no file";
	EXPECT_TRUE(Identity::ofFolder(q(dir.str())).m_known);
	EXPECT_FALSE(Identity::ofFolder(q(file)).m_known) << "a file is no folder";
}


/*! Where device, inode and birth time cannot tell (an overlay, neither identity settled, the same
	inode with another birth time: a copy-up or another file at the inode number; no birth time on
	either, on any file system), the bytes do: the same digest as the editor last read or wrote is the
	same file whatever the device and inode; bytes that cannot be read are no other bytes (the same
	device and inode count there, the writer decides). Other bytes are never the same file, whatever
	the identity says. Reached by a link to another path, only the same device and inode count. */
TEST(KorProjectHandlerFileIdentity, WhereOnlyTheBytesTellTheyDecide) {
	using Identity = KorProjectHandler::FileIdentity;
	const QByteArray ours = QCryptographicHash::hash("the project as read", QCryptographicHash::Sha256);
	const QByteArray theirs = QCryptographicHash::hash("another project", QCryptographicHash::Sha256);
	const auto identity = [](unsigned long long inode, long long bornSeconds, bool overlay, bool settled,
		const QByteArray & digest)
	{
		Identity id;
		id.m_device = 2049;
		id.m_inode = inode;
		id.m_bornKnown = true;
		id.m_bornSeconds = bornSeconds;
		id.m_bornNanoseconds = 5;
		id.m_bornChangesInPlace = overlay;
		id.m_bornSettled = settled;
		id.m_digest = digest;
		id.m_known = true;
		return id;
	};
	const auto unborn = [](Identity id) {
		id.m_bornKnown = false;
		id.m_bornSeconds = 0;
		id.m_bornNanoseconds = 0;
		return id;
	};
	const auto onDevice = [](Identity id, unsigned long long device) {
		id.m_device = device;
		return id;
	};
	const struct {
		const char *	name;
		Identity		before;
		Identity		now;
		bool			onlyBytes;
		bool			same;
	} cases[] = {
		{ "copied up on an overlay, the same bytes", identity(7, 100, true, false, ours),
			identity(7, 200, true, false, ours), true, true },
		{ "on an overlay, a new birth time with other bytes", identity(7, 100, true, false, ours),
			identity(7, 200, true, false, theirs), true, false },
		// bytes that cannot be read are no other bytes: the same device and inode, the writer decides
		{ "on an overlay, a new birth time, the bytes not known before", identity(7, 100, true, false, QByteArray()),
			identity(7, 200, true, false, theirs), true, true },
		{ "on an overlay, a new birth time, the bytes not readable now", identity(7, 100, true, false, ours),
			identity(7, 200, true, false, QByteArray()), true, true },
		{ "on an overlay, a new birth time under another inode, the bytes not readable now",
			identity(7, 100, true, false, ours), identity(8, 100, true, false, QByteArray()), false, false },
		{ "on an overlay, settled: a new birth time with the same bytes", identity(7, 100, true, true, ours),
			identity(7, 200, true, false, ours), false, false },
		// other bytes are refused whatever the identity says
		{ "on an overlay, the same birth time with other bytes (edited in place)", identity(7, 100, true, false, ours),
			identity(7, 100, true, false, theirs), false, false },
		{ "with birth times, the same file with other bytes (a disk clone mounted in its place)",
			identity(7, 100, false, false, ours), identity(7, 100, false, false, theirs), false, false },
		{ "on an overlay, another inode with the same bytes", identity(7, 100, true, false, ours),
			identity(8, 100, true, false, ours), false, false },
		{ "elsewhere a new birth time with the same bytes", identity(7, 100, false, false, ours),
			identity(7, 200, false, false, ours), false, false },
		// a file system in user space without birth times (FUSE ones give none): device and inode
		// cannot tell
		{ "FUSE without birth time, the same bytes", unborn(identity(7, 0, true, false, ours)),
			unborn(identity(7, 0, true, false, ours)), true, true },
		{ "FUSE without birth time, other bytes (another project at the inode number)",
			unborn(identity(7, 0, true, false, ours)), unborn(identity(7, 0, true, false, theirs)), true, false },
		// numbered by the file system in user space: the very same file after its inodes were forgotten
		{ "FUSE without birth time, another inode with the same bytes", unborn(identity(7, 0, true, false, ours)),
			unborn(identity(8, 0, true, false, ours)), true, true },
		{ "FUSE without birth time, another inode with other bytes", unborn(identity(7, 0, true, false, ours)),
			unborn(identity(8, 0, true, false, theirs)), true, false },
		// any file system without birth times (ext4 with small inodes, NFSv3, 9p): another project
		// under the inode number cannot be told from the file edited in place by another program,
		// and neither is saved over
		{ "elsewhere without birth time, other bytes (another project at the inode number, or edited in place)",
			unborn(identity(7, 0, false, false, ours)), unborn(identity(7, 0, false, false, theirs)), true, false },
		{ "elsewhere without birth time, the same bytes (touched, restored)", unborn(identity(7, 0, false, false, ours)),
			unborn(identity(7, 0, false, false, ours)), true, true },
		{ "elsewhere without birth time, mounted again under another device", unborn(identity(7, 0, false, false, ours)),
			onDevice(unborn(identity(7, 0, false, false, ours)), 2050), true, true },
		{ "elsewhere without birth time, another device with other bytes", unborn(identity(7, 0, false, false, ours)),
			onDevice(unborn(identity(7, 0, false, false, theirs)), 2050), true, false },
		{ "without birth time, the bytes not known before", unborn(identity(7, 0, false, false, QByteArray())),
			unborn(identity(7, 0, false, false, QByteArray())), true, true },
		{ "without birth time, the bytes not readable now (write-only)", unborn(identity(7, 0, false, false, ours)),
			unborn(identity(7, 0, false, false, QByteArray())), true, true },
		{ "without birth time, another inode, the bytes not readable now", unborn(identity(7, 0, false, false, ours)),
			unborn(identity(8, 0, false, false, QByteArray())), true, false },
		{ "the birth time known only before (copied up to an upper layer without them), the same bytes",
			identity(7, 100, true, false, ours), unborn(identity(7, 0, true, false, ours)), true, true },
		{ "the birth time known only before, other bytes", identity(7, 100, true, false, ours),
			unborn(identity(7, 0, true, false, theirs)), true, false },
		// where the birth times tell, another file with the same bytes is another file
		{ "with birth times, another inode with the same bytes", identity(7, 100, false, false, ours),
			identity(8, 100, false, false, ours), false, false },
		{ "with birth times, mounted again under another device", identity(7, 100, false, false, ours),
			onDevice(identity(7, 100, false, false, ours), 2050), false, true },
		{ "with birth times, another device with other bytes (a snapshot rolled back, edited by another program)",
			identity(7, 100, false, false, ours), onDevice(identity(7, 100, false, false, theirs), 2050), false, false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.onlyBytes, c.now.onlyBytesTell(c.before));
		EXPECT_EQ(c.onlyBytes, c.before.onlyBytesTell(c.now));
		EXPECT_EQ(c.same, c.now.sameBytesFileAs(c.before));
		EXPECT_EQ(c.same, c.before.sameBytesFileAs(c.now));
		// reached by a link to another path, only the same device and inode count
		const bool sameInode = c.now.m_device == c.before.m_device && c.now.m_inode == c.before.m_inode;
		EXPECT_EQ(c.same && sameInode, c.now.sameLinkedFileAs(c.before));
		const bool otherBytes = !c.now.m_digest.isEmpty() && !c.before.m_digest.isEmpty() && c.now.m_digest != c.before.m_digest;
		EXPECT_EQ(otherBytes, c.now.holdsOtherBytesThan(c.before));
	}

	// the digest is taken of the file at the name only where the bytes are needed
	KorvinaTest::ScratchDir dir;
	const std::string file = dir.str() + "/Wall1D.k6p";
	std::ofstream(file, std::ios::binary) << "the project as read";
	EXPECT_EQ(ours, Identity::digestOf(q(file)));
	EXPECT_TRUE(Identity::digestOf(q(dir.str() + "/missing.k6p")).isEmpty());
	Identity remembered = Identity::of(q(file));
	ASSERT_TRUE(remembered.m_known);
	EXPECT_EQ(ours, Identity::of(q(file), remembered).m_digest) << "other bytes are refused whatever the identity";
	EXPECT_TRUE(Identity::of(q(file), Identity()).m_digest.isEmpty()) << "nothing remembered to compare with";
	remembered.m_bornChangesInPlace = true;
	remembered.m_bornKnown = true;
	remembered.m_bornSeconds += 1;
	const Identity now = Identity::of(q(file), remembered);
	EXPECT_EQ(now.m_bornKnown ? ours : QByteArray(), now.m_digest);
}


/*! A Save As onto a link killed before its rename leaves its new file beside the link: the next
	such save removes it, but not one of a process still running, nor anything else of the name. */
TEST_F(KorProjectHandlerTest, SaveAsOntoALinkRemovesLeftoversOfKilledSaves) {
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	const std::string deadPid = std::to_string(dead);
	const std::string livePid = std::to_string(static_cast<long>(::getppid()));
	const std::string source = copyExample("p");
	fs::create_directories(fs::path(m_dir.str()) / "n");
	m_dir.write("other/diary.txt", "Dear diary,\nthe wall is wet.\n");
	fs::create_symlink(m_dir.path("other/diary.txt"), m_dir.path("n/New.k6p"));
	// also the temporary file the writer of such a new file makes beside it (a kill inside its commit)
	const std::vector<std::string> kept = { ".New.k6p.new" + livePid, ".New.k6p.new" + deadPid + ".txt",
		".New.k6p.new" + livePid + ".tmp" + livePid, ".New.k6p.new" + deadPid + ".tmp" + deadPid + ".txt" };
	for (const std::string & name : kept)
		m_dir.write("n/" + name, "kept");
	// a cut project text, as a save killed on its way leaves it; a file of the user's of such a name stays
	const std::string cut = fileContents(source).substr(0, 200);
	for (const std::string & name : { ".New.k6p.new" + deadPid, ".New.k6p.new" + deadPid + ".1",
		".New.k6p.new" + deadPid + ".tmp" + deadPid, ".New.k6p.new" + deadPid + ".2.tmp" + deadPid })
		m_dir.write("n/" + name, cut);
	const std::vector<std::string> users = { ".New.k6p.new" + deadPid + ".3", ".New.k6p.new" + deadPid + ".tmp" + deadPid + "5" };
	for (const std::string & name : users)
		m_dir.write("n/" + name, "my notes\n");
	handler().loadProject(nullptr, q(source), false);
	ASSERT_TRUE(handler().isValid());
	Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return q(m_dir.path("n/New.k6p")); };

	ASSERT_EQ(0, handler().saveProjectAs(nullptr));

	std::vector<std::string> expected = kept;
	expected.insert(expected.end(), users.begin(), users.end());
	expected.push_back("New.k6p");
	std::sort(expected.begin(), expected.end());
	std::vector<std::string> entries;
	for (const std::string & entry : entriesOf(m_dir.path("n")))
		if (entry != "New.rps")
			entries.push_back(entry);
	EXPECT_EQ(expected, entries);
	for (const std::string & name : users)
		EXPECT_EQ("my notes\n", fileContents(m_dir.path("n/" + name))) << name;
	EXPECT_TRUE(handler().closeProject(nullptr));
}


/*! A sketch settings file that is one file with its own backup (a link to the backup, also through
	another link, or another name of the same file): a save keeps the old settings in the backup,
	the new ones go into a sketch file of the project's own, and no file the backup names is
	written. */
TEST_F(KorProjectHandlerTest, ASketchFileThatIsItsOwnBackupIsSavedAndTheBackupKept) {
	const std::string goodSketch = sketchFileBytes(7);
	ASSERT_FALSE(goodSketch.empty());
	for (const auto & c : OWN_BACKUP_CASES) {
		SCOPED_TRACE(c.name);
		const fs::path folder = fs::path(m_dir.str()) / c.name;
		const fs::path project = folder / "X.k6p";
		const fs::path sketch = folder / "X.rps";
		const fs::path userCopy = makeOwnBackup(folder, "X.rps", c.kind, goodSketch);
		fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", project);
		m_boxes = Boxes();
		handler().loadProject(nullptr, q(project.string()), false);
		ASSERT_TRUE(handler().isValid());
		ASSERT_TRUE(settings().m_reportSettings->hasSketch2D(7, 0));
		settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());

		EXPECT_EQ(0, handler().saveProject(nullptr, q(project.string()), true));

		EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();
		EXPECT_FALSE(handler().isModified());
		EXPECT_FALSE(fs::is_symlink(fs::symlink_status(sketch)));
		EXPECT_EQ(1u, fs::hard_link_count(sketch));
		EXPECT_TRUE(settings().m_reportSettings->readSketch2D(q(sketch.string())));
		EXPECT_TRUE(settings().m_reportSettings->hasSketch2D(4, 0));
		// the old settings are the backup
		EXPECT_EQ(goodSketch, fileContents((folder / "X.rps.bak").string()));
		if (c.kind == OwnBackupKind::LinkToBackupThatIsALink) {
			EXPECT_EQ(goodSketch, fileContents(userCopy.string()));
		}
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! A project file that is one file with the name of its backup: a link is written through like any
	other link (the file it names holds the project, the link stays), another name of the file is
	refused like any file with other hard links; the project is never lost with the backup. */
TEST_F(KorProjectHandlerTest, AProjectFileThatIsItsOwnBackupIsSavedAndNotLost) {
	const std::string original = fileContents((fs::path(EXAMPLE_DIR) / "Wall1D.k6p").string());
	for (const auto & c : OWN_BACKUP_CASES) {
		SCOPED_TRACE(c.name);
		const fs::path folder = fs::path(m_dir.str()) / c.name;
		const fs::path project = folder / "X.k6p";
		const fs::path userCopy = makeOwnBackup(folder, "X.k6p", c.kind, original);
		m_boxes = Boxes();
		handler().loadProject(nullptr, q(project.string()), false);
		ASSERT_TRUE(handler().isValid());
		handler().setModified(0, nullptr);

		if (c.kind == OwnBackupKind::HardLinkOfBackup) {
			EXPECT_EQ(1, handler().saveProject(nullptr, q(project.string()), true));
			EXPECT_EQ(original, fileContents(project.string()));
			EXPECT_EQ(2u, fs::hard_link_count(project));
		}
		else {
			EXPECT_EQ(0, handler().saveProject(nullptr, q(project.string()), true));
			EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();
			EXPECT_FALSE(handler().isModified());
			EXPECT_TRUE(fs::is_symlink(fs::symlink_status(project)));
			const fs::path end = c.kind == OwnBackupKind::LinkToBackupThatIsALink ? userCopy
																				  : folder / "X.k6p.bak";
			EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(end)));
			EXPECT_NE(original, fileContents(end.string()));
			EXPECT_GT(fs::file_size(end), 1000u);
		}
		std::vector<std::string> entries = entriesOf(folder.string());
		EXPECT_EQ((std::vector<std::string>{ "X.k6p", "X.k6p.bak", "mine" }), entries) << "no backup left";
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
		EXPECT_TRUE(handler().closeProject(nullptr));
		handler().loadProject(nullptr, q(project.string()), false);
		EXPECT_TRUE(handler().isValid());
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! A project file with another hard link beside it is refused by the writer (replacing it would
	separate the names): nothing is written then, neither a backup nor over an older one, through a
	link to it or at its own name; the other name keeps its bytes. */
TEST_F(KorProjectHandlerTest, ASaveRefusedForAHardLinkWritesNothing) {
	const std::string original = fileContents((fs::path(EXAMPLE_DIR) / "Wall1D.k6p").string());
	for (const bool olderBackup : { false, true }) {
		for (const bool throughLink : { false, true }) {
			SCOPED_TRACE(std::string(olderBackup ? "an older backup there" : "no backup") + (throughLink ? ", through a link" : ""));
			const fs::path folder = fs::path(m_dir.str()) / ("hard" + std::to_string(olderBackup) + std::to_string(throughLink));
			fs::create_directories(folder);
			const fs::path file = folder / "Wall1D.k6p";
			fs::copy_file(fs::path(EXAMPLE_DIR) / "Wall1D.k6p", file);
			const fs::path name = throughLink ? folder / "Link.k6p" : file;
			if (throughLink)
				fs::create_symlink(file, name);
			if (olderBackup)
				std::ofstream((name.string() + ".bak"), std::ios::binary) << "the older backup";
			handler().loadProject(nullptr, q(name.string()), false);
			ASSERT_TRUE(handler().isValid());
			fs::create_hard_link(file, folder / "other-name.k6p");
			handler().project().m_projectName = "saved";
			handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
			m_boxes = Boxes();
			EXPECT_EQ(1, handler().saveProject(nullptr, q(name.string()), true));
			ASSERT_EQ(1, m_boxes.critical.size());
			EXPECT_TRUE(m_boxes.critical.value(0).contains("the file has other hard links")) << m_boxes.critical.value(0).toStdString();
			EXPECT_EQ(original, fileContents(file.string()));
			EXPECT_EQ(original, fileContents((folder / "other-name.k6p").string()));
			EXPECT_EQ(2u, fs::hard_link_count(file));
			if (olderBackup) {
				EXPECT_EQ("the older backup", fileContents(name.string() + ".bak"));
			}
			else {
				EXPECT_FALSE(fs::exists(fs::symlink_status(name.string() + ".bak")));
			}
			if (throughLink) {
				EXPECT_FALSE(fs::exists(file.string() + ".bak"));
			}
			EXPECT_TRUE(handler().isModified());
			Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
				QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
			EXPECT_TRUE(handler().closeProject(nullptr));
		}
	}
}


/*! A backup copy under way never stands at a backup name: a copy of half its bytes (a save killed
	then) is under a temporary name only, and the whole copy takes the name. */
TEST(KorFileCopy, ABackupCopyUnderWayIsAtNoBackupName) {
	KorvinaTest::ScratchDir dir;
	const std::string source = dir.path("source");
	ASSERT_EQ(0, ::mkfifo(source.c_str(), 0600));
	const QString backup = QString::fromStdString(dir.path("Wall1D.bak"));
	const std::string half(200000, 'a');
	bool ok = false;
	QString made;
	KorFileCopy::Identity identity;
	QString reason;
	std::thread copier([&]() { ok = KorFileCopy::makeNewBackup(QString::fromStdString(source), backup, made, identity,
		reason); });
	const int fd = ::open(source.c_str(), O_WRONLY);
	ASSERT_GE(fd, 0);
	ASSERT_EQ(ssize_t(half.size()), ::write(fd, half.data(), half.size()));
	// until the copy holds bytes
	bool copying = false;
	for (int i = 0; i < 500 && !copying; ++i) {
		for (const fs::directory_entry & e : fs::directory_iterator(dir.str()))
			copying = copying || (e.path().filename() != "source" && fs::is_regular_file(e.symlink_status()) && fs::file_size(e.path()) > 0);
		if (!copying)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	EXPECT_TRUE(copying);
	EXPECT_FALSE(fs::exists(fs::symlink_status(backup.toStdString()))) << "a partial copy stands at the backup name";
	ASSERT_EQ(ssize_t(half.size()), ::write(fd, half.data(), half.size()));
	::close(fd);
	copier.join();
	EXPECT_TRUE(ok) << reason.toStdString();
	EXPECT_EQ(backup, made);
	EXPECT_EQ(half + half, fileContents(backup.toStdString()));
	std::vector<std::string> entries = entriesOf(dir.str());
	EXPECT_EQ((std::vector<std::string>{ "Wall1D.bak", "source" }), entries) << "no temporary is left";
	const KorFileCopy::Identity atName = KorFileCopy::identityOf(backup);
	EXPECT_TRUE(identity.m_known && identity.m_device == atName.m_device && identity.m_inode == atName.m_inode);
}


/*! A copy written straight at its name (where the file system has no hard links, the backup is
	made so) knows the file it wrote: a user's file moved onto the name while the copy is written
	keeps its mode, and is not the file removed as the copy made. */
TEST(KorFileCopy, AFileMovedOntoTheCopysNameIsNotTakenForTheCopy) {
	KorvinaTest::ScratchDir dir;
	const std::string source = dir.path("source");
	ASSERT_EQ(0, ::mkfifo(source.c_str(), 0640));
	const std::string backup = dir.path("Wall1D.k6p.bak");
	dir.write(".incoming", "the user's restored copy");
	ASSERT_EQ(0, ::chmod(dir.path(".incoming").c_str(), 0444));
	bool ok = false;
	KorFileCopy::Identity made;
	QString reason;
	std::thread copier([&]() {
		ok = KorFileCopy::copyNewFile(QString::fromStdString(source), QString::fromStdString(backup), reason, nullptr, made);
	});
	const int fd = ::open(source.c_str(), O_WRONLY);
	ASSERT_GE(fd, 0);
	const std::string part(1000, 'p');
	ASSERT_EQ(ssize_t(part.size()), ::write(fd, part.data(), part.size()));
	// the copy holds bytes: the user's file takes its name
	for (int i = 0; i < 500 && !(fs::exists(backup) && fs::file_size(backup) > 0); ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	ASSERT_EQ(0, ::rename(dir.path(".incoming").c_str(), backup.c_str()));
	ASSERT_EQ(ssize_t(part.size()), ::write(fd, part.data(), part.size()));
	::close(fd);
	copier.join();
	EXPECT_TRUE(ok) << reason.toStdString();
	struct stat st;
	ASSERT_EQ(0, ::stat(backup.c_str(), &st));
	EXPECT_EQ(0444u, st.st_mode & 0777) << "the user's file got the copy's mode";
	EXPECT_FALSE(KorFileCopy::removeIfStill(QString::fromStdString(backup), made));
	EXPECT_EQ("the user's restored copy", fileContents(backup));
	EXPECT_EQ((std::vector<std::string>{ "Wall1D.k6p.bak", "source" }), entriesOf(dir.str()))
		<< "nothing is left aside";
}


/*! A save holds its folder: once the folder at the path is another one (the folder renamed away and
	another project's put at its name, a link at the path repointed), the save is told; the folder
	renamed back is the one held again. */
TEST(KorHeldFolder, AnotherFolderAtThePathIsSeen) {
	KorvinaTest::ScratchDir dir;
	fs::create_directories(dir.path("real1"));
	fs::create_directories(dir.path("real2"));
	fs::create_directory_symlink(dir.path("real1"), dir.path("via"));
	const KorHeldFolder held(QString::fromStdString(dir.path("real1")));
	const KorHeldFolder heldByLink(QString::fromStdString(dir.path("via")));
	EXPECT_TRUE(held.stillAtPath());
	fs::rename(dir.path("real1"), dir.path("x"));
	EXPECT_FALSE(held.stillAtPath()) << "renamed away, nothing at the path";
	fs::rename(dir.path("real2"), dir.path("real1"));
	EXPECT_FALSE(held.stillAtPath()) << "another folder at the path";
	fs::rename(dir.path("real1"), dir.path("real2"));
	fs::rename(dir.path("x"), dir.path("real1"));
	EXPECT_TRUE(held.stillAtPath()) << "back at its path";
	EXPECT_TRUE(heldByLink.stillAtPath());
	fs::remove(dir.path("via"));
	fs::create_directory_symlink(dir.path("real2"), dir.path("via"));
	EXPECT_FALSE(heldByLink.stillAtPath()) << "the link names another folder now";
}


/*! Where the file system exchanges no names (a file system in user space): the kept backup is
	replaced only while its name names the file checked, nothing is left aside, and a file put at the
	name since it was checked keeps its name and bytes. */
TEST(KorFileCopy, WithoutExchangeTheBackupReplacedIsTheOneChecked) {
	KorvinaTest::ScratchDir dir;
	fs::create_directories(dir.path("under"));
	fs::create_directories(dir.path("fuse"));
	if (::geteuid() != 0 || std::system(("bindfs '" + dir.path("under") + "' '" + dir.path("fuse") + "' 2>/dev/null").c_str()) != 0)
		GTEST_SKIP() << "no bindfs mount";
	struct Unmount {
		std::string m_folder;
		~Unmount() { (void)std::system(("fusermount -u '" + m_folder + "' 2>/dev/null").c_str()); }
	} unmount{ dir.path("fuse") };
	const std::string folder = dir.path("fuse");
	std::ofstream(folder + "/a") << "a";
	std::ofstream(folder + "/b") << "b";
	const bool exchanges = ::renameat2(AT_FDCWD, (folder + "/a").c_str(), AT_FDCWD, (folder + "/b").c_str(), RENAME_EXCHANGE) == 0;
	fs::remove(folder + "/a");
	fs::remove(folder + "/b");
	if (exchanges)
		GTEST_SKIP() << "the mount exchanges names";
	for (const bool putMeanwhile : { false, true }) {
		SCOPED_TRACE(putMeanwhile ? "a user's file put at the name since the check" : "the backup checked");
		const QString source = QString::fromStdString(folder + "/wall.rps");
		const QString backup = source + ".bak";
		std::ofstream(source.toStdString(), std::ios::binary) << "the sketch settings";
		std::ofstream(backup.toStdString(), std::ios::binary) << "the older backup";
		const KorFileCopy::Identity checked = KorFileCopy::identityOf(backup);
		ASSERT_TRUE(checked.m_known);
		if (putMeanwhile) {
			std::ofstream(folder + "/theirs", std::ios::binary) << "the user's file";
			ASSERT_EQ(0, ::rename((folder + "/theirs").c_str(), backup.toUtf8().constData()));
		}
		QString reason;
		EXPECT_EQ(!putMeanwhile, KorFileCopy::writeBackupAt(source, "the sketch settings", backup, checked, reason))
			<< reason.toStdString();
		EXPECT_EQ(putMeanwhile ? "the user's file" : "the sketch settings", fileContents(backup.toStdString()));
		EXPECT_EQ((std::vector<std::string>{ "wall.rps", "wall.rps.bak" }), entriesOf(folder));
		fs::remove(source.toStdString());
		fs::remove(backup.toStdString());
	}
}


/*! The backup a save made is removed only while its name still names that file: a file another
	program put at the name meanwhile (a sync client bringing the user's copy) stays. */
TEST(KorFileCopy, TheBackupMadeIsRemovedOnlyWhileItIsAtItsName) {
	KorvinaTest::ScratchDir dir;
	const QString backup = QString::fromStdString(dir.path("Wall1D.bak"));
	dir.write("Wall1D.bak", "the save's backup");
	const KorFileCopy::Identity made = KorFileCopy::identityOf(backup);
	ASSERT_TRUE(made.m_known);
	dir.write("theirs", "the user's copy from another machine");
	ASSERT_EQ(0, ::rename(dir.path("theirs").c_str(), dir.path("Wall1D.bak").c_str()));

	EXPECT_FALSE(KorFileCopy::removeIfStill(backup, made));
	EXPECT_EQ("the user's copy from another machine", fileContents(dir.path("Wall1D.bak")));

	const KorFileCopy::Identity now = KorFileCopy::identityOf(backup);
	EXPECT_TRUE(KorFileCopy::removeIfStill(backup, now));
	EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path("Wall1D.bak"))));
	EXPECT_FALSE(KorFileCopy::removeIfStill(backup, now)) << "nothing there";
}


/*! A project name whose backup names do not fit in the folder: the backups are only logged (the
	system's reason), the sketch settings are saved every time; and every file of the save goes to
	the folder the save took, also when a folder link is repointed while the project file is written. */
TEST_F(KorProjectHandlerTest, ASaveWithoutRoomForBackupNamesWritesItsSketchSettingsInTheFolderItTook) {
	// "<stem>.k6p" and "<stem>.rps" fit in a name, "<stem>.k6p.bak" and "<stem>.rps.bak" do not
	const std::string stem(248, 'w');
	/*! Repoints the folder link when the save tells the project file's backup cannot be made. */
	class Repointer : public KorvinaTest::MessageRecorder {
	public:
		std::function<void()> m_atBackup;
		void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & fid, int verbose) override {
			KorvinaTest::MessageRecorder::writeMessage(msg, type, fid, verbose);
			if (m_atBackup && msg.find(".k6p.bak") != std::string::npos) {
				m_atBackup();
				m_atBackup = nullptr;
			}
		}
	};
	const struct {
		const char *	name;
		bool			repoint;
	} cases[] = {
		{ "plain", false },
		{ "folder link repointed while the project file is written", true },
	};
	const std::string source = copyExample("source");
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path base = fs::path(m_dir.str()) / (c.repoint ? "repoint" : "plain");
		const fs::path real1 = base / "real1";
		const fs::path real2 = base / "real2";
		const fs::path via = base / "via";
		fs::create_directories(real1);
		fs::create_directories(real2);
		fs::create_directory_symlink(real1, via);
		// another project's files in the other folder
		std::ofstream((real2 / (stem + ".k6p")).string(), std::ios::binary) << "<KorvinaProject/>";
		const std::string otherSketch = "<KorvinaProjectReportSketchSettings/>";
		std::ofstream((real2 / (stem + ".rps")).string(), std::ios::binary) << otherSketch;
		const std::string project = (via / (stem + ".k6p")).string();

		handler().loadProject(nullptr, q(source), false);
		ASSERT_TRUE(handler().isValid());
		settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
		ASSERT_EQ(0, handler().saveProject(nullptr, q(project), true));
		for (int round = 1; round <= 2; ++round) {
			SCOPED_TRACE(round);
			PLANO::ConstructionViewSettings changed;
			changed.m_measurementChains.resize(static_cast<std::size_t>(round));
			settings().m_reportSettings->setSketch2D(4, round, changed);
			m_boxes = Boxes();
			Repointer recorder;
			if (c.repoint && round == 2)
				recorder.m_atBackup = [&]() {
					fs::remove(via);
					fs::create_directory_symlink(real2, via);
				};

			EXPECT_EQ(0, handler().saveProject(nullptr, q(project), true));

			EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("\n").toStdString();
			EXPECT_FALSE(handler().isModified());
			EXPECT_GE(recorder.count(ZEK::MessageType::Error, std::strerror(ENAMETOOLONG)), 2);
			EXPECT_EQ(0, recorder.count(ZEK::MessageType::Error, "every name for it is taken"));
			// the new settings beside the project file, in the folder the save took
			KorReportSettings read;
			ASSERT_TRUE(read.readSketch2D(q((real1 / (stem + ".rps")).string())));
			EXPECT_TRUE(read.hasSketch2D(4, round));
			EXPECT_EQ((std::vector<std::string>{ stem + ".k6p", stem + ".rps" }), entriesOf(real1.string()));
			// the other folder's project keeps its files
			EXPECT_EQ(otherSketch, fileContents((real2 / (stem + ".rps")).string()));
			EXPECT_EQ((std::vector<std::string>{ stem + ".k6p", stem + ".rps" }), entriesOf(real2.string()));
		}
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! A folder link on the way to the project file repointed after the save checked the file (to
	another project's folder) sends no step of the save there: the save writes the folder it
	checked, and the other project keeps its files. */
TEST_F(KorProjectHandlerTest, AFolderLinkRepointedAfterTheCheckSendsTheSaveNowhereElse) {
	const std::string source = copyExample("source");
	const fs::path real1 = fs::path(m_dir.str()) / "real1";
	const fs::path real2 = fs::path(m_dir.str()) / "real2";
	const fs::path via = fs::path(m_dir.str()) / "via";
	fs::create_directories(real1);
	fs::create_directories(real2);
	fs::copy_file(source, real1 / "Wall1D.k6p");
	fs::create_directory_symlink(real1, via);
	const std::map<std::string, std::string> other = {
		{ "Wall1D.k6p", "<KorvinaProject><!-- another project --></KorvinaProject>" },
		{ "Wall1D.rps", "<KorvinaProjectReportSketchSettings><!-- its own --></KorvinaProjectReportSketchSettings>" },
		{ "Wall1D.rps.bak", "its kept backup" },
	};
	for (const auto & f : other)
		std::ofstream((real2 / f.first).string(), std::ios::binary) << f.second;
	const QString project = q((via / "Wall1D.k6p").string());
	handler().loadProject(nullptr, project, false);
	ASSERT_TRUE(handler().isValid());
	settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
	handler().project().m_projectName = "saved through the link";
	handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
	// the project's time of change is taken after the check, before the file is written
	bool repointed = false;
	handler().setClock([&]() {
		if (!repointed) {
			repointed = true;
			fs::remove(via);
			fs::create_directory_symlink(real2, via);
		}
		return QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7));
	});

	EXPECT_EQ(0, handler().saveProject(nullptr, project, true));

	ASSERT_TRUE(repointed);
	for (const auto & f : other)
		EXPECT_EQ(f.second, fileContents((real2 / f.first).string())) << f.first;
	EXPECT_EQ(3u, entriesOf(real2.string()).size());
	EXPECT_NE(std::string::npos, fileContents((real1 / "Wall1D.k6p").string()).find("saved through the link"));
	KorReportSettings read;
	ASSERT_TRUE(read.readSketch2D(q((real1 / "Wall1D.rps").string())));
	EXPECT_TRUE(read.hasSketch2D(4, 0));
	EXPECT_TRUE(handler().closeProject(nullptr));
}


/*! Another save of the project by a process of the same number (a second sandboxed editor over the
	folder) that has written its temporary file completely keeps it while this one saves: each
	commits what it wrote, and the project file is never left empty. */
TEST_F(KorProjectHandlerTest, ASaveOfTheSameProcessNumberUnderWayKeepsItsTemporary) {
	const std::string project = copyExample("p");
	handler().loadProject(nullptr, q(project), false);
	ASSERT_TRUE(handler().isValid());
	const std::string otherText = fileContents(project) + "<!-- the other editor's save -->";
	ZEK::SafeFileReplacement other{ ZEK::Path(project) };
	other.open("[test]") << otherText;
	const std::string otherTemporary = other.temporaryPath().str();
	handler().project().m_projectName = "saved by this editor";
	handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);

	EXPECT_EQ(0, handler().saveProject(nullptr, q(project), true));

	EXPECT_NE(std::string::npos, fileContents(project).find("saved by this editor"));
	ASSERT_TRUE(fs::exists(otherTemporary));
	ASSERT_NO_THROW(other.commit("[test]"));
	EXPECT_EQ(otherText, fileContents(project));
	EXPECT_EQ(std::vector<std::string>{ "Wall1D.k6p" }, entriesOf(fs::path(project).parent_path().string()));
	EXPECT_TRUE(handler().closeProject(nullptr));
}


/*! The folder a save took is the one it writes into: the folder renamed away and another project's
	folder put at its path during the save (here while the save asks about a sketch file) leaves the
	other project's files as they are, and the save fails naming its folder. */
TEST_F(KorProjectHandlerTest, AFolderExchangedDuringTheSaveIsNotWrittenInto) {
	const std::string source = copyExample("source");
	const fs::path mine = fs::path(m_dir.str()) / "real1";
	const fs::path theirs = fs::path(m_dir.str()) / "real2";
	fs::create_directories(mine);
	fs::create_directories(theirs);
	std::ofstream((mine / "X.rps").string(), std::ios::binary) << "a sketch file of no project";
	fs::copy_file(source, theirs / "X.k6p");
	std::ofstream((theirs / "X.rps").string(), std::ios::binary) << "the other project's sketch settings";
	std::ofstream((theirs / "notes.txt").string(), std::ios::binary) << "the other project's notes";
	std::map<std::string, std::string> before;
	for (const fs::directory_entry & e : fs::directory_iterator(theirs))
		before[e.path().filename().string()] = fileContents(e.path().string());

	handler().loadProject(nullptr, q(source), false);
	ASSERT_TRUE(handler().isValid());
	settings().m_reportSettings->setSketch2D(4, 0, PLANO::ConstructionViewSettings());
	Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton)
	{
		if (title == "Save project before closing")
			return QMessageBox::Discard;
		// (a sync client or a script exchanging the two folders' names)
		fs::rename(mine, fs::path(m_dir.str()) / "x");
		fs::rename(theirs, mine);
		fs::rename(fs::path(m_dir.str()) / "x", theirs);
		return QMessageBox::Yes;
	};
	m_boxes = Boxes();
	EXPECT_EQ(1, handler().saveProject(nullptr, q((mine / "X.k6p").string()), true));
	ASSERT_EQ(1, m_boxes.critical.size());
	EXPECT_TRUE(m_boxes.critical[0].contains("its folder was renamed or replaced")) << m_boxes.critical[0].toStdString();
	// (the other project's folder is at real1 now)
	std::map<std::string, std::string> after;
	for (const fs::directory_entry & e : fs::directory_iterator(mine))
		after[e.path().filename().string()] = fileContents(e.path().string());
	EXPECT_EQ(before, after);
	EXPECT_EQ((std::vector<std::string>{ "X.rps" }), entriesOf(theirs.string()));
	EXPECT_EQ(q(source), handler().projectFile());
	EXPECT_TRUE(handler().closeProject(nullptr));
}


/*! The project's folder exchanged for another project's folder in the instant before the project
	file's rename: the saved file lands in the project's own folder (now at the other name), and the
	other project keeps its file and gets nothing of this save. */
TEST_F(KorProjectHandlerTest, AFolderExchangedAtTheProjectFilesRenameIsNotWrittenInto) {
	const std::string source = copyExample("exchanged/real1", true);
	const fs::path folder = fs::path(source).parent_path().parent_path();
	fs::create_directories(folder / "real2");
	const std::string otherText = "another project, kept by its user";
	std::ofstream((folder / "real2" / "Wall1D.k6p").string(), std::ios::binary) << otherText;
	handler().loadProject(nullptr, q(source), false);
	ASSERT_TRUE(handler().isValid());
	handler().project().m_projectName = "saved again";
	handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
	beforeRenameToEnding = "Wall1D.k6p";
	beforeRenameTo = [&folder]() {
		fs::rename(folder / "real1", folder / "x");
		fs::rename(folder / "real2", folder / "real1");
		fs::rename(folder / "x", folder / "real2");
	};
	handler().saveProject(nullptr, q(source), true);
	const bool hookRan = !beforeRenameTo;
	beforeRenameTo = nullptr;
	ASSERT_TRUE(hookRan) << "no rename of the project file";
	// (real1 is the other project's folder now, real2 this project's)
	EXPECT_EQ(otherText, fileContents((folder / "real1" / "Wall1D.k6p").string()));
	EXPECT_EQ(std::vector<std::string>{ "Wall1D.k6p" }, entriesOf((folder / "real1").string()));
	EXPECT_NE(std::string::npos, fileContents((folder / "real2" / "Wall1D.k6p").string()).find("saved again"));
}


namespace {

/*! The files of a folder by name, with their bytes (empty for a folder). */
std::map<std::string, std::string> filesIn(const fs::path & folder) {
	std::map<std::string, std::string> files;
	for (const fs::directory_entry & e : fs::directory_iterator(folder))
		files[e.path().filename().string()] = e.is_directory() ? std::string() : fileContents(e.path().string());
	return files;
}

/*! The names of the files that are in one of the two only, or hold other bytes there. */
std::vector<std::string> differingFiles(const std::map<std::string, std::string> & before,
	const std::map<std::string, std::string> & after)
{
	std::vector<std::string> names;
	for (const auto & file : before)
		if (after.count(file.first) == 0 || after.at(file.first) != file.second)
			names.push_back(file.first);
	for (const auto & file : after)
		if (before.count(file.first) == 0)
			names.push_back(file.first + " (new)");
	return names;
}

} // namespace


/*! The project's folder exchanged for another project's folder before any one step of a save in
	the folder (every link, rename and removal of the backups, the writers and their clean-up): the
	other project's folder gets nothing and keeps every byte; this project's folder gets no side file
	for good. A save refused leaves it as it was; one whose sketch settings were refused keeps the
	sketch settings and their backup as they were. */
TEST_F(KorProjectHandlerTest, AFolderExchangedAtAnyStepOfTheSaveGetsNothingAndARefusedSaveLeavesNothing) {
	int at = 1;
	for (;; ++at) {
		SCOPED_TRACE("exchanged before step " + std::to_string(at));
		const std::string source = copyExample("steps" + std::to_string(at) + "/real1", true);
		const fs::path folder = fs::path(source).parent_path().parent_path();
		handler().loadProject(nullptr, q(source), false);
		ASSERT_TRUE(handler().isValid());
		// two saves: the sketch settings and their recorded backup are there
		std::map<KorReportSettings::SketchKey, PLANO::ConstructionViewSettings> & sketches
			= settings().m_reportSettings->m_sketchSettings2D;
		sketches[KorReportSettings::SketchKey(16, 0)] = PLANO::ConstructionViewSettings();
		ASSERT_EQ(0, handler().saveProject(nullptr, q(source), true));
		sketches[KorReportSettings::SketchKey(9, 9)] = PLANO::ConstructionViewSettings();
		ASSERT_EQ(0, handler().saveProject(nullptr, q(source), true));
		ASSERT_TRUE(fs::exists(folder / "real1" / "Wall1D.rps.bak"));
		fs::create_directories(folder / "real2");
		for (const char * name : { "Wall1D.k6p", "Wall1D.rps", "Wall1D.rps.bak", "Wall1D.k6p.bak", "notes.txt" })
			std::ofstream((folder / "real2" / name).string(), std::ios::binary) << "the other project's " << name;
		const std::map<std::string, std::string> mine = filesIn(folder / "real1");
		const std::map<std::string, std::string> theirs = filesIn(folder / "real2");

		handler().project().m_projectName = "saved again";
		sketches[KorReportSettings::SketchKey(16, 1)] = PLANO::ConstructionViewSettings();
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
		m_boxes = Boxes();
		stepHook = StepHook();
		stepHook.m_at = at;
		stepHook.m_hook = [&folder]() {
			fs::rename(folder / "real1", folder / "x");
			fs::rename(folder / "real2", folder / "real1");
			fs::rename(folder / "x", folder / "real2");
		};
		stepHook.m_counting = true;
		const int result = handler().saveProject(nullptr, q(source), true);
		stepHook.m_counting = false;
		const bool exchanged = !stepHook.m_hook;
		stepHook = StepHook();
		if (!exchanged) {
			EXPECT_EQ(0, result);
			EXPECT_TRUE(handler().closeProject(nullptr));
			break;
		}
		// (real1 is the other project's folder now, real2 this project's)
		const std::vector<std::string> none;
		EXPECT_EQ(none, differingFiles(theirs, filesIn(folder / "real1"))) << "the other project's folder";
		const std::map<std::string, std::string> after = filesIn(folder / "real2");
		const bool refused = result != 0 && !m_boxes.critical.isEmpty()
			&& m_boxes.critical.front().contains("Error while saving project file");
		// (the box says why, not only where the log is)
		if (result != 0) {
			EXPECT_TRUE(!m_boxes.critical.isEmpty() && m_boxes.critical.front().contains("renamed or replaced"))
				<< m_boxes.critical.join("/").toStdString();
		}
		std::vector<std::string> changed = differingFiles(mine, after);
		// (a save told done has its project file; one whose sketch settings were refused only that)
		if (!refused) {
			changed.erase(std::remove(changed.begin(), changed.end(), "Wall1D.k6p"), changed.end());
			EXPECT_NE(std::string::npos, after.at("Wall1D.k6p").find("saved again"));
		}
		if (result == 0) {
			changed.erase(std::remove(changed.begin(), changed.end(), "Wall1D.rps"), changed.end());
			changed.erase(std::remove(changed.begin(), changed.end(), "Wall1D.rps.bak"), changed.end());
		}
		EXPECT_EQ(none, changed) << "this project's folder, after a save that returned " << result;
		// (the save that failed leaves the project modified)
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::No; };
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
	EXPECT_GT(at, 6) << "the save took fewer steps than expected";
}


/*! The box of a save that was refused gives the reason beside the pointer to the log: a link, a
	FIFO or a folder at the temporary file's name, a project file with another hard link. */
TEST_F(KorProjectHandlerTest, TheBoxOfARefusedSaveGivesTheReason) {
	enum InTheWay { LinkAtTemporary, FifoAtTemporary, FolderAtTemporary, HardLinkOfProject };
	const struct {
		const char *	name;
		InTheWay		inTheWay;
		const char *	reason;
	} cases[] = {
		{ "a link at the temporary's name", LinkAtTemporary, "its temporary file" },
		{ "a FIFO at the temporary's name", FifoAtTemporary, "its temporary file" },
		{ "a folder at the temporary's name", FolderAtTemporary, "its temporary file" },
		{ "another hard link of the project file", HardLinkOfProject, "other hard links" },
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const std::string source = copyExample("box" + std::to_string(++n));
		const fs::path folder = fs::path(source).parent_path();
		handler().loadProject(nullptr, q(source), false);
		ASSERT_TRUE(handler().isValid());
		const std::string temporary = source + ".tmp" + std::to_string(static_cast<long long>(::getpid()));
		const std::string keep = (folder / "keep.txt").string();
		std::ofstream(keep, std::ios::binary) << "the user's own notes";
		switch (c.inTheWay) {
			case LinkAtTemporary	: fs::create_symlink(keep, temporary); break;
			case FifoAtTemporary	: ASSERT_EQ(0, ::mkfifo(temporary.c_str(), 0600)); break;
			case FolderAtTemporary	: fs::create_directories(temporary); break;
			case HardLinkOfProject	: fs::create_hard_link(source, (folder / "copy.k6p").string()); break;
		}
		const std::string before = fileContents(source);
		handler().project().m_projectName = "saved again";
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
		m_boxes = Boxes();
		EXPECT_EQ(1, handler().saveProject(nullptr, q(source), true));
		ASSERT_EQ(1, m_boxes.critical.size());
		EXPECT_TRUE(m_boxes.critical[0].startsWith("Saving failed|Error while saving project file"))
			<< m_boxes.critical[0].toStdString();
		EXPECT_TRUE(m_boxes.critical[0].contains(c.reason)) << m_boxes.critical[0].toStdString();
		EXPECT_EQ(before, fileContents(source));
		EXPECT_EQ("the user's own notes", fileContents(keep));
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::No; };
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


namespace {

/*! The saves that remove a file they looked at in the project's folder. */
enum class RemovingSave { OntoProject, OntoLink, Plain };

struct RemovalCase {
	const char *	name;
	RemovingSave	save;
	std::string		removed;	// the file removed in the project's folder
	std::string		bytes;		// what the save finds in it
};

/*! Every save that removes a file it looked at, with that file (of a process that has ended) and
	its bytes (sketch settings, a cut project text); none where no such process is found. */
std::vector<RemovalCase> removalCases() {
	const long dead = KorvinaTest::deadProcessId();
	const std::string sketch = sketchFileBytes(7);
	if (dead <= 0 || sketch.empty())
		return {};
	const std::string deadPid = std::to_string(dead);
	const std::string cut = fileContents(std::string(EXAMPLE_DIR) + "/Wall1D.k6p").substr(0, 200);
	return { { "the replaced project's sketch settings", RemovingSave::OntoProject, "Other.rps", sketch },
			 { "a killed save's new file beside a link", RemovingSave::OntoLink, ".Other.k6p.new" + deadPid, cut },
			 { "a killed writer's temporary file", RemovingSave::Plain, "Wall1D.k6p.tmp" + deadPid, cut } };
}

/*! The file the case's save goes to: the project itself, another project beside it, or a link
	beside it to a diary in diaryFolder. */
std::string removalTarget(const RemovalCase & c, const std::string & source, const fs::path & diaryFolder) {
	const fs::path beside = fs::path(source).parent_path() / "Other.k6p";
	if (c.save == RemovingSave::OntoProject)
		fs::copy_file(source, beside);
	else if (c.save == RemovingSave::OntoLink) {
		std::ofstream((diaryFolder / "diary.txt").string(), std::ios::binary) << "Dear diary\n";
		fs::create_symlink(diaryFolder / "diary.txt", beside);
	}
	return c.save == RemovingSave::Plain ? source : beside.string();
}

/*! Saves the loaded project as the case does. */
void saveForRemoval(KorProjectHandler & handler, const RemovalCase & c, const std::string & target) {
	if (c.save == RemovingSave::Plain) {
		handler.saveProject(nullptr, QString::fromStdString(target), true);
		return;
	}
	Panelo::Dialogs::hooks().getSaveFileName = [target](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return QString::fromStdString(target); };
	handler.saveProjectAs(nullptr);
}

} // namespace


/*! The project's folder exchanged for another one in the instant before a save removes a file it
	looked at there (the replaced project's sketch settings, what a killed save or a killed writer
	left): the file goes in the project's own folder, the other folder loses nothing. */
TEST_F(KorProjectHandlerTest, AFolderExchangedAtARemovalOfTheSaveLosesNothing) {
	const std::vector<RemovalCase> cases = removalCases();
	ASSERT_FALSE(cases.empty());
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const fs::path folder = fs::path(m_dir.str()) / ("removal" + std::to_string(++n));
		const std::string source = copyExample("removal" + std::to_string(n) + "/real1");
		const fs::path mine = folder / "real1";
		const fs::path theirs = folder / "real2";
		fs::create_directories(theirs);
		const std::string target = removalTarget(c, source, folder);
		const std::string & bytes = c.bytes;
		std::ofstream((mine / c.removed).string(), std::ios::binary) << bytes;
		std::ofstream((theirs / c.removed).string(), std::ios::binary) << bytes;
		std::ofstream((theirs / "notes.txt").string(), std::ios::binary) << "the other folder's notes";
		const std::map<std::string, std::string> before = filesIn(theirs);

		handler().loadProject(nullptr, q(source), false);
		ASSERT_TRUE(handler().isValid());
		ASSERT_TRUE(settings().m_reportSettings->m_sketchSettings2D.empty());
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
		beforeRemovalOfEnding = c.removed;
		beforeRemovalOf = [&]() {
			fs::rename(mine, folder / "x");
			fs::rename(theirs, mine);
			fs::rename(folder / "x", theirs);
		};
		saveForRemoval(handler(), c, target);
		const bool hookRan = !beforeRemovalOf;
		beforeRemovalOf = nullptr;
		EXPECT_TRUE(hookRan) << "nothing removed";
		// (real1 is the other folder now, real2 the project's)
		EXPECT_EQ(before, filesIn(mine)) << "the other folder";
		EXPECT_FALSE(fs::exists(theirs / c.removed)) << "the project's folder";
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::No; };
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! The project's folder moved away (opened through a folder link, which then names nothing) before
	any one step of a save: a save refused says in its box that the folder was moved. */
TEST_F(KorProjectHandlerTest, TheBoxOfASaveRefusedForItsFolderMovedAwaySaysSo) {
	int at = 1;
	int refusals = 0;
	for (;; ++at) {
		SCOPED_TRACE("moved before step " + std::to_string(at));
		const std::string source = copyExample("moved" + std::to_string(at) + "/real1");
		const fs::path folder = fs::path(source).parent_path().parent_path();
		fs::create_directory_symlink("real1", folder / "via");
		const std::string opened = (folder / "via" / "Wall1D.k6p").string();
		handler().loadProject(nullptr, q(opened), false);
		ASSERT_TRUE(handler().isValid());
		std::map<KorReportSettings::SketchKey, PLANO::ConstructionViewSettings> & sketches
			= settings().m_reportSettings->m_sketchSettings2D;
		sketches[KorReportSettings::SketchKey(16, 0)] = PLANO::ConstructionViewSettings();
		ASSERT_EQ(0, handler().saveProject(nullptr, q(opened), true));
		handler().project().m_projectName = "saved again";
		sketches[KorReportSettings::SketchKey(16, 1)] = PLANO::ConstructionViewSettings();
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
		m_boxes = Boxes();
		stepHook = StepHook();
		stepHook.m_at = at;
		stepHook.m_hook = [&folder]() { fs::rename(folder / "real1", folder / "moved"); };
		stepHook.m_counting = true;
		const int result = handler().saveProject(nullptr, q(opened), true);
		stepHook.m_counting = false;
		const bool moved = !stepHook.m_hook;
		stepHook = StepHook();
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::No; };
		if (!moved) {
			EXPECT_EQ(0, result);
			EXPECT_TRUE(handler().closeProject(nullptr));
			break;
		}
		if (result != 0) {
			++refusals;
			ASSERT_FALSE(m_boxes.critical.isEmpty());
			EXPECT_TRUE(m_boxes.critical.front().contains("its folder was renamed or replaced"))
				<< m_boxes.critical.front().toStdString();
		}
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
	EXPECT_GT(refusals, 0);
}


/*! A Save As onto a link whose write fails (a full disk) removes nothing it did not make: a user's
	file put at the name of the project's new file meanwhile stays with its bytes. */
TEST_F(KorProjectHandlerTest, AFailedSaveOntoALinkRemovesNoFileItDidNotMake) {
	const std::string source = copyExample("p");
	m_dir.write("other/diary.txt", "Dear diary\n");
	fs::create_directories(m_dir.path("n"));
	fs::create_symlink(m_dir.path("other/diary.txt"), m_dir.path("n/New.k6p"));
	const std::string pid = std::to_string(static_cast<long long>(::getpid()));
	const std::string newFile = m_dir.path("n/.New.k6p.new" + pid);
	handler().loadProject(nullptr, q(source), false);
	ASSERT_TRUE(handler().isValid());
	Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return q(m_dir.path("n/New.k6p")); };
	// (as the writer removes its own temporary file of the failed write)
	beforeRemovalOfEnding = ".New.k6p.new" + pid + ".tmp" + pid;
	beforeRemovalOf = [&]() { std::ofstream(newFile, std::ios::binary) << "the user's notes"; };
	m_boxes = Boxes();
	{
		KorvinaTest::FullDisk full(64);
		EXPECT_NE(0, handler().saveProjectAs(nullptr));
	}
	const bool hookRan = !beforeRemovalOf;
	beforeRemovalOf = nullptr;
	ASSERT_TRUE(hookRan) << "the writer removed no temporary file";
	EXPECT_EQ("the user's notes", fileContents(newFile));
	EXPECT_EQ("Dear diary\n", fileContents(m_dir.path("other/diary.txt")));
	EXPECT_TRUE(fs::is_symlink(m_dir.path("n/New.k6p")));
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::No; };
	EXPECT_TRUE(handler().closeProject(nullptr));
}


namespace {

/*! While it lives, this thread passes over no file permission (as a user who is not root): a file
	of mode 0200 cannot be read. */
class NoPermissionOverride {
public:
	NoPermissionOverride() {
		m_header.version = _LINUX_CAPABILITY_VERSION_3;
		m_header.pid = 0;
		if (::syscall(SYS_capget, &m_header, m_saved) != 0)
			return;
		__user_cap_data_struct dropped[2] = { m_saved[0], m_saved[1] };
		dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
		m_dropped = ::syscall(SYS_capset, &m_header, dropped) == 0;
	}
	~NoPermissionOverride() {
		if (m_dropped)
			::syscall(SYS_capset, &m_header, m_saved);
	}
private:
	__user_cap_header_struct	m_header;
	__user_cap_data_struct		m_saved[2] = {};
	bool						m_dropped = false;
};

} // namespace


/*! Save As onto another project whose sketch settings file cannot be read (mode 0200): it is not
	taken away unseen, and the save does not tell success: the box says the sketch settings were
	not done, with the system's reason; the file stays as it was. */
TEST_F(KorProjectHandlerTest, AReplacedProjectsSketchFileThatCannotBeReadIsToldNotKept) {
	const std::string sketch = sketchFileBytes(7);
	ASSERT_FALSE(sketch.empty());
	const std::string source = copyExample("unreadable/source");
	const fs::path folder = fs::path(m_dir.str()) / "unreadable";
	const fs::path project = folder / "Other.k6p";
	fs::copy_file(source, project);
	std::ofstream((folder / "Other.rps").string(), std::ios::binary) << sketch;
	fs::permissions(folder / "Other.rps", fs::perms::owner_write);
	handler().loadProject(nullptr, q(source), false);
	ASSERT_TRUE(handler().isValid());
	ASSERT_TRUE(settings().m_reportSettings->m_sketchSettings2D.empty());
	handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
	Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return q(project.string()); };
	m_boxes = Boxes();
	{
		const NoPermissionOverride asUser;
		ASSERT_EQ(-1, ::open((folder / "Other.rps").c_str(), O_RDONLY | O_CLOEXEC)) << "readable although mode 0200";
		EXPECT_EQ(1, handler().saveProjectAs(nullptr));
	}
	fs::permissions(folder / "Other.rps", fs::perms::owner_read | fs::perms::owner_write);
	EXPECT_EQ(sketch, fileContents((folder / "Other.rps").string()));
	ASSERT_EQ(1, m_boxes.critical.size());
	EXPECT_TRUE(m_boxes.critical[0].contains("but not its report sketch settings")) << m_boxes.critical[0].toStdString();
	EXPECT_TRUE(m_boxes.critical[0].contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << m_boxes.critical[0].toStdString();
	EXPECT_TRUE(handler().isModified());
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
	EXPECT_TRUE(handler().closeProject(nullptr));
}


/*! A user's file put at the name of a file a save removes (the replaced project's sketch settings, a
	killed save's new file beside a link, a killed writer's temporary file) at the very instant of
	the removal stays, byte for byte; the file the save looked at goes. */
TEST_F(KorProjectHandlerTest, AUsersFilePutAtTheNameAtTheRemovalStays) {
	const std::vector<RemovalCase> cases = removalCases();
	ASSERT_FALSE(cases.empty());
	const std::string users = "the user's own file, put here just now\n";
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const std::string source = copyExample("userat" + std::to_string(++n));
		const fs::path folder = fs::path(source).parent_path();
		const std::string target = removalTarget(c, source, folder);
		std::ofstream((folder / c.removed).string(), std::ios::binary) << c.bytes;

		handler().loadProject(nullptr, q(source), false);
		ASSERT_TRUE(handler().isValid());
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
		m_boxes = Boxes();
		beforeRemovalOfEnding = c.removed;
		beforeRemovalOf = [&]() {
			// (the file looked at taken aside where it is still at its name)
			std::error_code ignored;
			fs::rename(folder / c.removed, folder / "aside", ignored);
			std::ofstream((folder / c.removed).string(), std::ios::binary) << users;
		};
		saveForRemoval(handler(), c, target);
		const bool hookRan = !beforeRemovalOf;
		beforeRemovalOf = nullptr;
		EXPECT_TRUE(hookRan) << "nothing removed";
		EXPECT_EQ(users, fileContents((folder / c.removed).string()));
		EXPECT_TRUE(m_boxes.critical.isEmpty()) << m_boxes.critical.join("/").toStdString();
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::No; };
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! A user's file put at the name of a file a save removes, just before the save takes the name
	aside, and another one put there just before the save gives it back: both stay, the one taken
	aside beside the name under a name that is seen, nothing under the save's hidden name. */
TEST_F(KorProjectHandlerTest, AUsersFileTakenAsideWhileAnotherTakesItsNameIsKeptInSight) {
	const std::vector<RemovalCase> cases = removalCases();
	ASSERT_FALSE(cases.empty());
	const std::string first = "the user's file, put here as the save took the name aside\n";
	const std::string second = "another file of the user's, put here as the save gave it back\n";
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const std::string source = copyExample("twice" + std::to_string(++n));
		const fs::path folder = fs::path(source).parent_path();
		const std::string target = removalTarget(c, source, folder);
		const fs::path at = folder / c.removed;
		std::ofstream(at.string(), std::ios::binary) << c.bytes;

		handler().loadProject(nullptr, q(source), false);
		ASSERT_TRUE(handler().isValid());
		handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
		int hooks = 0;
		const auto putAt = [&at](const std::string & bytes) {
			fs::remove(at);
			std::ofstream(at.string(), std::ios::binary) << bytes;
		};
		beforeRenameToEnding = c.removed;
		beforeRenameTo = [&]() {
			// (before the name is taken aside: the file looked at goes, a user's file comes)
			++hooks;
			putAt(first);
			beforeRenameTo = [&]() {
				// (before the file taken aside goes back to its name)
				++hooks;
				putAt(second);
			};
		};
		saveForRemoval(handler(), c, target);
		beforeRenameTo = nullptr;
		EXPECT_EQ(hooks, 2) << "the name was not taken aside and given back";
		EXPECT_EQ(second, fileContents(at.string()));
		EXPECT_EQ(first, fileContents(at.string() + ".kept1"));
		for (const auto & entry : fs::directory_iterator(folder))
			EXPECT_EQ(entry.path().filename().string().find(".korvina-rm"), std::string::npos) << entry.path();
		Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
			QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::No; };
		EXPECT_TRUE(handler().closeProject(nullptr));
	}
}


/*! Save As onto a link: a regular file put at the link's name during the save (just before the new
	file takes the name) is never replaced: the save is refused and says so, the file keeps its
	bytes, the file the link named too, and no new file is left beside. */
TEST_F(KorProjectHandlerTest, AFilePutAtTheLinksNameDuringASaveAsIsNeverReplaced) {
	const std::string source = copyExample("linkswap");
	const fs::path folder = fs::path(source).parent_path();
	const fs::path target = folder / "Other.k6p";
	std::ofstream((folder / "diary.txt").string(), std::ios::binary) << "Dear diary\n";
	fs::create_symlink(folder / "diary.txt", target);
	const std::string users = "the user's own file, put here during the save\n";
	handler().loadProject(nullptr, q(source), false);
	ASSERT_TRUE(handler().isValid());
	handler().setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
	m_boxes = Boxes();
	bool ran = false;
	beforeRenameToEnding = "Other.k6p";
	beforeRenameTo = [&]() {
		ran = true;
		fs::remove(target);
		std::ofstream(target.string(), std::ios::binary) << users;
	};
	Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return q(target.string()); };
	EXPECT_EQ(1, handler().saveProjectAs(nullptr));
	beforeRenameTo = nullptr;
	EXPECT_TRUE(ran) << "no rename onto the link's name";
	EXPECT_FALSE(fs::is_symlink(target));
	EXPECT_EQ(users, fileContents(target.string()));
	EXPECT_EQ("Dear diary\n", fileContents((folder / "diary.txt").string()));
	ASSERT_EQ(1, m_boxes.critical.size());
	EXPECT_TRUE(m_boxes.critical[0].contains("Other.k6p")) << m_boxes.critical[0].toStdString();
	std::vector<std::string> names;
	for (const auto & entry : fs::directory_iterator(folder))
		names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	EXPECT_EQ((std::vector<std::string>{ "Other.k6p", "Wall1D.k6p", "diary.txt" }), names);
	Panelo::Dialogs::hooks().questionWithButtons = [](QWidget *, const QString &, const QString &,
		QMessageBox::StandardButtons, QMessageBox::StandardButton) { return QMessageBox::Discard; };
	EXPECT_TRUE(handler().closeProject(nullptr));
}
