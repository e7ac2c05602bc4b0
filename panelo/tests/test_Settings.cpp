/*
 * Checks how settings are stored, how the command line changes them, and how they drive the text
 * editor and the dialogs a user can silence. The fixture gives a test its own QSettings store,
 * which is inspected through a second settings object or through raw QSettings under the same
 * names. Message boxes and process starts are replaced by lambdas that record the call, so nothing
 * opens on screen and no editor runs. Command line tests share one helper that registers, parses
 * and applies the options.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <KorvinaTest/ScratchDir.h>
#include <ZEK/ArgParser.h>

#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>
#include <Panelo/Settings.h>

#include "PaneloTestEnvironment.h"

using Panelo::Settings;

namespace {

/*! Settings in a store of their own, named after the running test. */
class SettingsTest : public ::testing::Test {
protected:
	// A store can outlast the process, so values left by an earlier run are cleared here. Taking
	// the application name from the running test keeps the tests out of each other's keys.
	void SetUp() override {
		m_app = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
		QSettings(m_org, m_app).clear();
	}
	Settings makeSettings() const { return Settings(m_org, m_app); }

	QString m_org = "KorvinaSettingsTest";
	QString m_app;
};

/*! Parses the arguments with the two options of the settings added. */
void parse(ZEK::ArgParser & parser, Settings & s, std::vector<const char *> args) {
	// The parser must know the options before it parses, and values can be taken over only
	// afterwards, so the order of these calls matters. The program name counts as args[0].
	s.updateArgParser(parser);
	parser.parse(int(args.size()), args.data());
	s.applyCommandLineArgs(parser);
}

} // namespace

// The values differ from the defaults, e.g. 7 against 10 recent projects and 123 against 10000
// undo steps, so a key that read() misses shows up as a default in the second object.
TEST_F(SettingsTest, WriteAndReadRoundTripEveryKey) {
	Settings out = makeSettings();
	out.setDefaults();
	out.m_lastProjectFile = "/home/user/wall.k6p";
	out.m_recentProjects = QStringList{ "/a.k6p", "/b b.k6p" };
	out.m_maxRecentProjects = 7;
	out.m_maxNumUndoSteps = 123;
	out.m_textEditorExecutable = "/usr/bin/my-editor";
	out.m_langId = "de";
	out.m_userLogLevelConsole = 3;
	out.m_userLogLevelLogfile = 4;
	out.m_dontUseNativeDialogs = true;
	out.m_doNotShowAgainDialogs = { { "B", true }, { "A", false } };
	out.m_doNotShowAgainDialogAnswers = { { "X", 2 }, { "Y", -1 } };
	// The length 11 is five letters, a zero byte and five letters. Without it the QByteArray would
	// end at the zero byte and binary window state would go untested.
	out.write("geometry-bytes", QByteArray("state\0bytes", 11));

	Settings in = makeSettings();
	in.setDefaults();
	in.read();
	EXPECT_EQ(in.m_lastProjectFile, out.m_lastProjectFile);
	EXPECT_EQ(in.m_recentProjects, out.m_recentProjects);
	EXPECT_EQ(in.m_maxRecentProjects, 7u);
	EXPECT_EQ(in.m_maxNumUndoSteps, 123u) << "the undo limit is read back under the key it was written";
	EXPECT_EQ(in.m_textEditorExecutable, out.m_textEditorExecutable);
	EXPECT_EQ(in.m_langId, "de");
	EXPECT_EQ(in.m_userLogLevelConsole, 3);
	EXPECT_EQ(in.m_userLogLevelLogfile, 4);
	EXPECT_TRUE(in.m_dontUseNativeDialogs);
	EXPECT_EQ(in.m_doNotShowAgainDialogs, out.m_doNotShowAgainDialogs);
	EXPECT_EQ(in.m_doNotShowAgainDialogAnswers, out.m_doNotShowAgainDialogAnswers);
	QByteArray geometry, state;
	in.readMainWindowSettings(geometry, state);
	EXPECT_EQ(geometry, QByteArray("geometry-bytes"));
	EXPECT_EQ(state, QByteArray("state\0bytes", 11));

	// If writing and reading shared one wrong key, the round trip would still pass, so the key
	// name is checked in the store itself.
	QSettings raw(m_org, m_app);
	EXPECT_EQ(raw.value("MaxNumUndoSteps").toUInt(), 123u);
	EXPECT_FALSE(raw.contains("UndoSize"));
}

// read() treats missing keys in two ways: the recent projects and the language set below are
// replaced by empty values, while the editor path stays as it was before the call.
TEST_F(SettingsTest, EmptyStoreKeepsDefaultsAndDetectedEditor) {
	Settings s = makeSettings();
	s.setDefaults();
	s.m_textEditorExecutable = "/usr/bin/detected";
	s.m_recentProjects = QStringList{ "x" };
	s.m_langId = "it";
	s.read();
	EXPECT_EQ(s.m_textEditorExecutable, "/usr/bin/detected");
	EXPECT_TRUE(s.m_recentProjects.isEmpty());
	EXPECT_TRUE(s.m_langId.isEmpty());
	EXPECT_EQ(s.m_maxNumUndoSteps, 10000u);
	EXPECT_EQ(s.m_maxRecentProjects, 10u);
	EXPECT_EQ(s.m_userLogLevelConsole, 1);
	EXPECT_EQ(s.m_userLogLevelLogfile, 2);
	EXPECT_EQ(s.m_installDir, QCoreApplication::applicationDirPath());

	// an empty stored editor does not erase the detected one
	QSettings(m_org, m_app).setValue("TextEditorExecutable", QString());
	s.read();
	EXPECT_EQ(s.m_textEditorExecutable, "/usr/bin/detected");
}

// Entry 0 has an empty id and entry 1 the id "kept", both ticked; only the second may reach the
// map.
TEST_F(SettingsTest, ArrayEntriesWithoutIdAreDropped) {
	{
		QSettings raw(m_org, m_app);
		raw.beginWriteArray("DoNotShowAgainDialogs");
		raw.setArrayIndex(0); raw.setValue("DialogID", ""); raw.setValue("Checked", true);
		raw.setArrayIndex(1); raw.setValue("DialogID", "kept"); raw.setValue("Checked", true);
		raw.endArray();
	}
	Settings s = makeSettings();
	s.read();
	ASSERT_EQ(s.m_doNotShowAgainDialogs.size(), 1u);
	EXPECT_TRUE(s.m_doNotShowAgainDialogs["kept"]);
}

// The last case gives two project files, of which the first becomes the initial project. Its path
// holds the UTF-8 bytes c3 a4 for one letter, so the argument must be decoded as UTF-8 to match.
TEST_F(SettingsTest, CommandLineOptionsAndProjectFile) {
	struct Case {
		std::vector<const char *>	args;
		bool						noSplash;
		QString						lang;
		QString						project;
	};
	const Case cases[] = {
		{ { "Korvina6" }, false, "", "" },
		{ { "Korvina6", "--no-splash" }, true, "", "" },
		{ { "Korvina6", "--no-splash=false", "--lang=de" }, false, "de", "" },
		{ { "Korvina6", "--lang=it", "/home/user/W\xc3\xa4nde/wall.k6p", "second.k6p" }, false, "it",
		  QString::fromUtf8("/home/user/W\xc3\xa4nde/wall.k6p") },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "no arguments");
		Settings s = makeSettings();
		s.setDefaults();
		ZEK::ArgParser parser;
		parse(parser, s, c.args);
		EXPECT_EQ(s.m_noSplashScreen, c.noSplash);
		EXPECT_EQ(s.m_langId, c.lang);
		EXPECT_EQ(s.m_initialProjectFile, c.project);
	}
}

// the editor's command line follows the solvers' rule: what it cannot follow is named, and the
// program does not start without what the user asked for
TEST_F(SettingsTest, CommandLineTheProgramCannotFollowIsNamed) {
	// An empty problem means the line can be followed. The check needs only the parser, so it
	// works apart from applyCommandLineArgs(), which has already run by then.
	const struct { std::vector<const char *> args; std::string problem; } cases[] = {
		{ { "Korvina6" }, "" },
		{ { "Korvina6", "--no-splash", "--lang=de", "a.k6p" }, "" },
		{ { "Korvina6", "--no-splash=true", "a.k6p" }, "" },
		{ { "Korvina6", "a.k6p", "missing.k6p" }, "Only one project file may be given: 'a.k6p', 'missing.k6p'." },
		{ { "Korvina6", "--unknown", "a.k6p" }, "Unknown option '--unknown'." },
		{ { "Korvina6", "--no-splash=1" }, "Invalid value '1' of flag no-splash: give the flag alone, or as "
		  "'--no-splash=true' or '--no-splash=false'." },
		{ { "Korvina6", "--lang=" }, "Missing value of option lang: a value is needed after '--lang='." },
		{ { "Korvina6", "--lang=de", "--lang=it" }, "Option 'lang' is given twice." },
		// the first rule broken is named, in the solvers' order
		{ { "Korvina6", "a.k6p", "b.k6p", "--unknown" }, "Unknown option '--unknown'." },
	};
	for (const auto & c : cases) {
		std::string line;
		// The whole line labels the case, because two of the cases have the same first argument,
		// a.k6p.
		for (const char * a : c.args)
			line += std::string(a) + " ";
		SCOPED_TRACE(line);
		Settings s = makeSettings();
		s.setDefaults();
		ZEK::ArgParser parser;
		parse(parser, s, c.args);
		EXPECT_EQ(Settings::commandLineProblem(parser), c.problem);
	}
}

TEST_F(SettingsTest, LanguageFromCommandLineIsWrittenBack) {
	Settings s = makeSettings();
	s.setDefaults();
	// read() has to come before the command line: on an empty store it resets the language to
	// empty and would wipe out --lang=de.
	s.read();
	ZEK::ArgParser parser;
	parse(parser, s, { "Korvina6", "--lang=de" });
	s.write(QByteArray(), QByteArray());
	EXPECT_EQ(QSettings(m_org, m_app).value("LangID").toString(), "de");
}

TEST_F(SettingsTest, OpenFileInTextEditor) {
	QStringList titles;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		titles << title + "|" + text;
	};
	QStringList started;
	bool startWorks = true;
	Panelo::ProcessStarter::setStartFunction([&](const QString & program, const QStringList & args) {
		started << program + " " + args.join(",");
		return startWorks;
	});

	Settings s = makeSettings();
	s.m_textEditorExecutable.clear();
	EXPECT_FALSE(s.openFileInTextEditor(nullptr, "/tmp/a.txt"));
	ASSERT_EQ(titles.size(), 1);
	EXPECT_EQ(titles[0], "Missing user preferences|Please open the preferences dialog and specify a text editor first!");

	s.m_textEditorExecutable = "/usr/bin/editor";
	EXPECT_TRUE(s.openFileInTextEditor(nullptr, "/tmp/a b.txt"));
	// a relative name that looks like an option reaches the editor as an absolute path
	EXPECT_TRUE(s.openFileInTextEditor(nullptr, "-rf"));
	// Three calls led to two starts, since the one without an editor ended at the message and did
	// not reach the start function.
	ASSERT_EQ(started.size(), 2);
	EXPECT_EQ(started[0], "/usr/bin/editor /tmp/a b.txt");
	EXPECT_EQ(started[1], "/usr/bin/editor " + QDir::currentPath() + "/-rf");

	startWorks = false;
	EXPECT_FALSE(s.openFileInTextEditor(nullptr, "/tmp/a.txt"));
	ASSERT_EQ(titles.size(), 2);
	EXPECT_EQ(titles[1], "Error starting external application|Text editor '/usr/bin/editor' could not be started.");
}

TEST_F(SettingsTest, DoNotShowAgainMessage) {
	int shown = 0;
	bool tick = false;
	Panelo::Dialogs::hooks().informationWithCheckBox = [&](QWidget *, const QString & title, const QString & text,
		const QString & check)
	{
		++shown;
		EXPECT_EQ(title, "Title");
		EXPECT_EQ(text, "Text");
		EXPECT_EQ(check, "Do not show this dialog again.");
		return tick;
	};
	Settings s = makeSettings();
	s.m_doNotShowAgainDialogs["Other"] = false;
	s.showDoNotShowAgainMessage(nullptr, "Other", "Title", "Text");	// false: shown again
	s.showDoNotShowAgainMessage(nullptr, "Id", "Title", "Text");	// unticked: nothing stored
	EXPECT_EQ(shown, 2);
	EXPECT_EQ(s.m_doNotShowAgainDialogs.count("Id"), 0u);
	tick = true;
	// The third display returns a ticked box, which stores true for "Id". The next call finds that
	// entry and shows nothing, so the count stays at 3.
	s.showDoNotShowAgainMessage(nullptr, "Id", "Title", "Text");
	s.showDoNotShowAgainMessage(nullptr, "Id", "Title", "Text");
	EXPECT_EQ(shown, 3);
	EXPECT_TRUE(s.m_doNotShowAgainDialogs["Id"]);
}

// Bare names are resolved to full paths through PATH. VISUAL goes before EDITOR, and gedit is
// found even when neither variable names a usable program.
TEST_F(SettingsTest, TextEditorDetection) {
	KorvinaTest::ScratchDir scratch;
	auto makeExe = [&](const std::string & name) {
		const QString path = QString::fromStdString(scratch.write("bin/" + name, "#!/bin/sh\n"));
		QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
		return path;
	};
	const QString visual = makeExe("visual-editor");
	const QString gedit = makeExe("gedit");
	const QString bin = QString::fromStdString(scratch.path("bin"));

	// PATH is cut down to the scratch folder so that editors installed on the machine cannot
	// change the result.
	PaneloTest::EnvGuard path("PATH", bin);
	{
		PaneloTest::EnvGuard v("VISUAL", "visual-editor");
		PaneloTest::EnvGuard e("EDITOR", "gedit");
		EXPECT_EQ(Settings::detectTextEditor(), visual);
	}
	{
		PaneloTest::EnvGuard v("VISUAL", "not-there");
		PaneloTest::EnvGuard e("EDITOR", "");
		EXPECT_EQ(Settings::detectTextEditor(), gedit);
	}
	// visual-editor is still in the folder, but no variable names it any more, so with gedit gone
	// the result is empty.
	QFile::remove(gedit);
	PaneloTest::EnvGuard v("VISUAL", "");
	PaneloTest::EnvGuard e("EDITOR", "");
	EXPECT_TRUE(Settings::detectTextEditor().isEmpty());
}
