// Program entry without a run: help, version and argument errors in the text dialog, and the
// collected messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <algorithm>

#include <QApplication>
#include <QImage>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

#include <KorvinaTest/ScratchDir.h>

#include <ZEK/MessageHandler.h>

#include "SolverUI/ConsoleMessageHandler.h"
#include "SolverUI/InfoDialog.h"
#include "SolverUI/SolverUIProgram.h"

namespace {

/*! Runs the entry with the arguments (program name first); the dialogs are recorded and accepted. */
struct EntryRun {
	int code = -1;
	std::vector<QString> dialogTexts;
};

EntryRun runEntry(std::vector<std::string> arguments) {
	arguments.insert(arguments.begin(), "KorvinaSolverUI");
	std::vector<char *> argv;
	for (std::string & a : arguments)
		argv.push_back(a.data());
	argv.push_back(nullptr);

	EntryRun run;
	SolverUIProgram program;
	program.m_runDialog = [&run](InfoDialog & dlg) {
		run.dialogTexts.push_back(dlg.plainTextEdit->toPlainText());
		return int(QDialog::Accepted);
	};
	run.code = program.run(static_cast<int>(arguments.size()), argv.data());
	return run;
}

} // namespace


TEST(SolverUIProgram, HelpVersionAndArgumentErrors) {
	const ZEK::MessageHandler * before = ZEK::MessageRouter::instance().active();

	EntryRun none = runEntry({});
	EXPECT_EQ(none.code, 1);
	ASSERT_EQ(none.dialogTexts.size(), 1u);
	EXPECT_TRUE(none.dialogTexts[0].contains("Missing or invalid project file argument.")) << none.dialogTexts[0].toStdString();
	EXPECT_TRUE(none.dialogTexts[0].contains("Use 'KorvinaSolverUI --help' for help.")) << none.dialogTexts[0].toStdString();

	// help wins over every argument error
	EntryRun help = runEntry({ "--help", "--verbosity-level=high", "--parallel-threads=many" });
	EXPECT_EQ(help.code, 0);
	ASSERT_EQ(help.dialogTexts.size(), 1u);
	EXPECT_TRUE(help.dialogTexts[0].startsWith("Syntax: KorvinaSolverUI")) << help.dialogTexts[0].toStdString();

	EntryRun version = runEntry({ "--version", "/nowhere/missing.k6p" });
	EXPECT_EQ(version.code, 0);
	ASSERT_EQ(version.dialogTexts.size(), 1u);
	EXPECT_TRUE(version.dialogTexts[0].startsWith("KORVINA 6 Solver\n")) << version.dialogTexts[0].toStdString();
	EXPECT_TRUE(version.dialogTexts[0].contains("Korvina model and file format library version"));

	// a value that cannot be read is an argument error, not a crash
	EntryRun badValue = runEntry({ "--parallel-threads=many", "/nowhere/missing.k6p" });
	EXPECT_EQ(badValue.code, 1);
	ASSERT_EQ(badValue.dialogTexts.size(), 1u);
	EXPECT_TRUE(badValue.dialogTexts[0].contains("Use 'KorvinaSolverUI --help' for help."));

	EXPECT_EQ(ZEK::MessageRouter::instance().active(), before) << "the entry restores the message handler";
}


// a value option without its value after "=" would run into the default output folder or take the
// value for the project file; a second project file would be ignored; "-v -v" is a repeat as any other
TEST(SolverUIProgram, ValuesAfterTheirEqualsSignOneProjectFileAndNoRepeatedVersion) {
	KorvinaTest::ScratchDir dir;
	const std::string project = dir.path("wall.k6p");
	const std::string missingDir = "Missing value of option output-dir: a value is needed after '--output-dir='.";
	const struct { std::vector<std::string> args; std::string message; } cases[] = {
		{ { "--output-dir", dir.path("od1"), project }, missingDir },
		{ { "-o", dir.path("od1"), project }, missingDir },
		{ { "-o=", project }, missingDir },
		{ { "--output-dir=", project }, missingDir },
		{ { "-o" + dir.path("od1"), project }, missingDir },
		{ { project, dir.path("other.k6p") },
		  "Only one project file may be given: '" + project + "', '" + dir.path("other.k6p") + "'." },
		{ { "-v", "-v" }, "Option 'version' is given twice." },
		{ { "-v", "--version", project }, "Option 'version' is given twice." },
	};
	for (const auto & c : cases) {
		EntryRun run = runEntry(c.args);
		EXPECT_EQ(run.code, 1) << c.message;
		ASSERT_EQ(run.dialogTexts.size(), 1u) << c.message;
		EXPECT_TRUE(run.dialogTexts[0].contains(QString::fromStdString(c.message))) << run.dialogTexts[0].toStdString();
		EXPECT_FALSE(run.dialogTexts[0].contains("KORVINA 6 Solver")) << run.dialogTexts[0].toStdString();
		EXPECT_FALSE(std::filesystem::exists(dir.path("wall"))) << c.message << ": nothing is written";
		EXPECT_FALSE(std::filesystem::exists(dir.path("od1"))) << c.message << ": nothing is written";
	}
}


// an option the program does not know would otherwise be dropped and a fresh run would begin
// every result file and the restart data anew
TEST(SolverUIProgram, UnknownOptionsAreRefusedByName) {
	KorvinaTest::ScratchDir dir;
	const std::string project = dir.path("wall.k6p");
	const struct { std::vector<std::string> args; const char * message; } cases[] = {
		{ { "--restart-from=100 h", project }, "Unknown option '--restart-from=100 h'." },
		{ { "--restrat", project }, "Unknown option '--restrat'." },
		{ { "-r", "-q", "--nope", project }, "Unknown options '-q', '--nope'." },
	};
	for (const auto & c : cases) {
		EntryRun run = runEntry(c.args);
		EXPECT_EQ(run.code, 1) << c.message;
		ASSERT_EQ(run.dialogTexts.size(), 1u) << c.message;
		EXPECT_TRUE(run.dialogTexts[0].contains(c.message)) << run.dialogTexts[0].toStdString();
		EXPECT_TRUE(run.dialogTexts[0].contains("Use 'KorvinaSolverUI --help' for help."));
		EXPECT_FALSE(std::filesystem::exists(dir.path("wall"))) << c.message << ": nothing is written";
	}
}


// the help's option table keeps its columns in a dialog held to a small screen (800 x 600 and
// 1366 x 768 at a scale of 1.25 leave too little width for 80 columns at the text's own size;
// 800 x 600 at 1.5 too little even at the smallest font: the text scrolls sideways there),
// and the dialog stays within the screen
TEST(SolverUIProgram, TheHelpKeepsItsColumnsOnASmallScreen) {
	const EntryRun help = runEntry({ "--help" });
	ASSERT_EQ(help.dialogTexts.size(), 1u);
	const struct { QRect available; bool ownSize; } rows[] = {
		{ QRect(0, 0, 640, 480), false },
		{ QRect(0, 0, 533, 400), false },
		{ QRect(0, 0, 683, 400), false },
		{ QRect(0, 0, 1093, 614), true },
		{ QRect(0, 0, 800, 600), false },
		{ QRect(1920, 0, 1920, 1050), true },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.available.width());
		InfoDialog dlg;
		dlg.plainTextEdit->setPlainText(help.dialogTexts[0]);
		dlg.placeIn(row.available);
		EXPECT_TRUE(row.available.contains(dlg.geometry())) << dlg.x() << ", " << dlg.width();
		dlg.show();
		QCoreApplication::processEvents();
		QTextDocument * document = dlg.plainTextEdit->document();
		const auto * layout = qobject_cast<QPlainTextDocumentLayout *>(document->documentLayout());
		ASSERT_NE(layout, nullptr);
		// (a longer line of prose may wrap)
		for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
			layout->ensureBlockLayout(block);
			if (block.text().size() <= 80) {
				EXPECT_EQ(block.lineCount(), 1) << "broken: " << block.text().toStdString();
			}
		}
		if (row.ownSize) {
			EXPECT_EQ(dlg.plainTextEdit->font().pointSizeF(), 9.0);
		}
		EXPECT_GE(dlg.plainTextEdit->font().pointSizeF(), 7.0);
	}
}


TEST(SolverUIProgram, ProductIconResource) {
	Q_INIT_RESOURCE(SolverUI);
	const QImage icon(":/Korvina6.ico");
	ASSERT_FALSE(icon.isNull());
	EXPECT_EQ(icon.size(), QSize(32, 32));
}


TEST(SolverUIProgram, CollectedLines) {
	ConsoleMessageHandler console;
	console.m_indentation = 2;
	console.writeMessage("indented\n", ZEK::MessageType::Progress, "[a]", 1);
	console.m_indentation = 0;
	console.writeMessage("", ZEK::MessageType::Progress, "[a]", 1);
	console.writeMessage("debug detail", ZEK::MessageType::Debug, "[a]", 4);
	console.writeMessage("two\nlines\n", ZEK::MessageType::Warning, "[a]", 3);
	EXPECT_EQ(console.m_lines, std::vector<std::string>({ "    indented", "debug detail", "two\nlines" }));
	EXPECT_EQ(console.joinedLines(), "    indented\ndebug detail\ntwo\nlines");
}


// A run that cannot start names its reason in the dialog, without a window left behind and
// without a misleading second reason.
TEST(SolverUIProgram, RunThatCannotStartShowsItsReason) {
	KorvinaTest::ScratchDir dir;
	const std::string notAProject = dir.write("folder.k6p/inside", "");
	struct Case {
		const char *	name;
		std::string		project;
		const char *	reason;
	};
	const Case cases[] = {
		{ "missing file", dir.path("none/missing.k6p"), "does not exist (or access denied)." },
		{ "directory", dir.path("folder.k6p"), "does not exist (or access denied)." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		EntryRun run = runEntry({ c.project });
		EXPECT_EQ(run.code, 1);
		ASSERT_EQ(run.dialogTexts.size(), 1u);
		const QString text = run.dialogTexts[0];
		EXPECT_TRUE(text.startsWith("The simulation cannot be started:")) << text.toStdString();
		EXPECT_TRUE(text.contains(QString::fromStdString("Project file '" + c.project + "' " + c.reason))) << text.toStdString();
		EXPECT_FALSE(text.contains("Error creating solver directories.")) << text.toStdString();
		EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
			std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
				[](QWidget * w) { return w->isVisible(); })) << "a window was left open";
	}
	// with "close on exit" the reason goes to standard error only
	EntryRun quiet = runEntry({ "-x", dir.path("none/missing.k6p") });
	EXPECT_EQ(quiet.code, 1);
	EXPECT_TRUE(quiet.dialogTexts.empty());
	(void)notAProject;
}
