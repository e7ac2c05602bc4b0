/*
 * Checks how log messages travel from the message handler to the log view, the log file and the
 * log file dialog. The view tests call the widget's slots directly and read the result back as
 * pairs of text and colour, while the handler tests send messages through the signal or through
 * two threads into a file. The dialog tests switch one dialog between error and viewer mode and
 * follow a click on its reload button into the project handler.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "CoreTestEnvironment.h"
#include "EditorTestPaths.h"
#include "KorLogFileDialog.h"
#include "KorLogWidget.h"
#include "KorMessageHandler.h"
#include "KorProjectHandler.h"

namespace {

/*! Text and colour of each line of the view. */
std::vector<std::pair<QString, QString> > shownLines(const KorLogWidget & w) {
	std::vector<std::pair<QString, QString> > lines;
	for (QTextBlock b = w.textEdit()->document()->firstBlock(); b.isValid(); b = b.next()) {
		// An empty line has no fragment to dereference, so its colour stays an empty string.
		// Otherwise the first fragment's colour stands for the whole line.
		const QString color = b.begin().atEnd() ? QString()
			: b.begin().fragment().charFormat().foreground().color().name();
		lines.emplace_back(b.text(), color);
	}
	return lines;
}

} // namespace


TEST(KorLogWidget, MessagesAreColouredByKindAndShownLiterally) {
	KorLogWidget w;
	w.onMsgReceived(0, "progress");
	w.onMsgReceived(1, "continued");
	// The line ends, "\n" here and "\r\n" below, must not open blocks of their own: six calls give
	// six lines.
	w.onMsgReceived(2, "a warning\n");
	w.onMsgReceived(3, "an error\r\n");
	w.onMsgReceived(4, "debug");
	// Tags, the double blank and "%1" would change if the text were taken as HTML or as a format
	// string.
	w.onMsgReceived(0, "<b>a & b</b>  %1");

	const std::vector<std::pair<QString, QString> > expected = {
		{ "progress", "#000000" },
		{ "continued", "#000000" },
		{ "a warning", "#aa8800" },
		{ "an error", "#bb0000" },
		{ "debug", "#808000" },
		{ "<b>a & b</b>  %1", "#000000" },
	};
	EXPECT_EQ(expected, shownLines(w));
}


TEST(KorLogWidget, LogFileLinesAreColouredByTheirLabel) {
	KorvinaTest::ScratchDir dir;
	const std::string file = dir.write("run.log",
		"2026-01-01 10:00:00\t[Warning ]  [Project::readXML]  Unknown key\n"
		"2026-01-01 10:00:01\t[Error   ]  [Project::readXML]  Broken <tag> & \xc3\xa4\n"
		"2026-01-01 10:00:02\t[Progress]  Done\n");
	KorLogWidget w;
	// Shows that loading a file replaces the contents: if it appended, four lines would be counted
	// below instead of three.
	w.onMsgReceived(0, "replaced");
	w.showLogFile(QString::fromStdString(file));
	const std::vector<std::pair<QString, QString> > lines = shownLines(w);
	ASSERT_EQ(3u, lines.size());
	EXPECT_EQ("#aa8800", lines[0].second);
	EXPECT_EQ("#bb0000", lines[1].second);
	EXPECT_TRUE(lines[1].first.endsWith(QString::fromUtf8("Broken <tag> & \xc3\xa4")));
	EXPECT_EQ("#000000", lines[2].second);
}


TEST(KorLogWidget, MissingLogFileIsSaidInTheView) {
	KorLogWidget w;
	w.showLogFile("/nonexistent/korvina.log");
	EXPECT_EQ("Cannot open logfile '/nonexistent/korvina.log'.", w.textEdit()->toPlainText());
}


TEST(KorLogWidget, ViewFollowsNewMessagesUnlessScrolledUp) {
	KorLogWidget w;
	// Too low for 100 lines, so the scroll bar gets a range; with a maximum of 0 the comparison of
	// value and maximum would prove nothing.
	w.resize(600, 100);
	w.show();
	for (int i = 0; i < 100; ++i)
		w.onMsgReceived(0, QString("line %1").arg(i));
	QScrollBar * bar = w.textEdit()->verticalScrollBar();
	ASSERT_GT(bar->maximum(), 0);
	EXPECT_EQ(bar->maximum(), bar->value());
	bar->setValue(10);
	w.onMsgReceived(0, "another line");
	EXPECT_EQ(10, bar->value());
}


TEST(KorMessageHandler, OnlyMessagesWithinTheConsoleLevelReachTheView) {
	KorMessageHandler handler;
	handler.setConsoleVerbosityLevel(1);
	handler.m_logfileVerbosity = 0;
	KorLogWidget w;
	QObject::connect(&handler, &KorMessageHandler::msgReceived, &w, &KorLogWidget::onMsgReceived);

	// With console level 1 the message of level 3 is dropped, while 1 and -1 pass: the limit
	// itself is included.
	handler.writeMessage("detail\n", ZEK::MessageType::Debug, "[Test]", 3);
	handler.writeMessage("  standard  \n", ZEK::MessageType::Warning, "[Test]", 1);
	handler.writeMessage("always", ZEK::MessageType::Error, "[Test]", -1);

	const std::vector<std::pair<QString, QString> > expected = {
		{ "standard", "#aa8800" },
		{ "always", "#bb0000" },
	};
	EXPECT_EQ(expected, shownLines(w));
}


TEST(KorMessageHandler, ConcurrentMessagesLeaveWholeLinesInTheLogFile) {
	KorvinaTest::ScratchDir dir;
	KorMessageHandler handler;
	// Level 0 keeps the workers' messages of level 1 from the console, while the log file's level
	// 1 lets them in.
	handler.setConsoleVerbosityLevel(0);
	handler.m_logfileVerbosity = 1;
	std::string errmsg;
	ASSERT_TRUE(handler.attachLogFile(dir.path("korvina.log"), false, errmsg)) << errmsg;

	const int count = 300;
	auto post = [&](char id) {
		const std::string text = "message from worker " + std::string(40, id);
		for (int i = 0; i < count; ++i)
			handler.writeMessage(text + "\n", ZEK::MessageType::Progress, "[Worker]", 1);
	};
	std::thread a(post, 'a');
	std::thread b(post, 'b');
	a.join();
	b.join();
	// Closed only after both joins, when no worker can still write, and before the file is read
	// back.
	handler.closeLogFile();

	std::ifstream in(dir.path("korvina.log"));
	// a whole line holds one message, and ends with it
	auto whole = [](const std::string & line) {
		for (char id : { 'a', 'b' }) {
			const std::string text = "message from worker " + std::string(40, id);
			const std::string::size_type pos = line.find(text);
			// Two messages run together on one line fail here: the second one's text ends the
			// line, but the first "message from worker" stands further left than pos.
			if (pos != std::string::npos && pos + text.size() == line.size()
				&& line.find("message from worker") == pos)
			{
				return true;
			}
		}
		return false;
	};
	int lines = 0;
	for (std::string line; std::getline(in, line); ) {
		if (line.empty())
			continue;
		EXPECT_TRUE(whole(line)) << line;
		++lines;
	}
	// 2 * 300 = 600 lines; a lost message would lower the count.
	EXPECT_EQ(2 * count, lines);
}


TEST(KorLogFileDialog, ExtraButtonsOnlyInErrorMode) {
	KorvinaTest::ScratchDir dir;
	const QString log = QString::fromStdString(dir.write("Korvina6.log",
		"2026-03-02 09:05:07\t[Progress]  [KorProjectHandler::loadProject]  Reading project\n"
		"2026-03-02 09:05:07\t[Warning ]  [Project::readXML]               Unknown element 'Sketch' skipped\n"
		"2026-03-02 09:05:07\t[Error   ]  [KorProjectHandler::read]        Cannot read project\n"));
	KorLogFileDialog dlg;
	// Asks for visibility relative to the dialog, because isVisible() is false for every child
	// until the dialog is shown.
	auto extraButtons = [&]() {
		int visible = 0;
		for (QAbstractButton * b : dlg.findChild<QDialogButtonBox *>("buttonBox")->buttons())
			if (b->isVisibleTo(&dlg) && dlg.findChild<QDialogButtonBox *>("buttonBox")->buttonRole(b) == QDialogButtonBox::ActionRole)
				++visible;
		return visible;
	};
	QLabel * label = dlg.findChild<QLabel *>("labelOpenFileError");
	ASSERT_NE(nullptr, label);

	dlg.setLogFile(log, "/projects/wall.k6p", true);
	EXPECT_EQ("Korvina6.log", dlg.windowTitle());
	EXPECT_EQ(2, extraButtons());
	EXPECT_TRUE(label->isVisibleTo(&dlg));
	EXPECT_EQ("Error opening file '/projects/wall.k6p'.", label->text());

	dlg.show();
	// Saving a picture creates no folders, so the folder is made first.
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	dlg.resize(900, 300);
	dlg.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorLogFileDialog_errorMode.png");

	dlg.setLogFile(log, QString(), false);
	EXPECT_EQ(0, extraButtons());
	EXPECT_FALSE(label->isVisibleTo(&dlg));
}


TEST(KorLogFileDialog, ReloadButtonRequestsAReload) {
	// Declared before the dialog and so destroyed after it; the click below reaches this handler
	// although the dialog is never passed it.
	CoreTest::EditorObjects objects;
	KorvinaTest::MessageRecorder recorder;
	KorLogFileDialog dlg;
	dlg.setLogFile("/nonexistent.log", "/projects/wall.k6p", true);
	dlg.show();
	QPushButton * reload = nullptr;
	// Found by its caption, so a changed button text fails the test at the assertion below.
	for (QPushButton * b : dlg.findChildren<QPushButton *>())
		if (b->text() == "Reload project")
			reload = b;
	ASSERT_NE(nullptr, reload);
	reload->click();
	EXPECT_TRUE(objects.m_handler->m_reloadRequested);
	EXPECT_FALSE(dlg.isVisible());
	EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Progress, "Reload project '/projects/wall.k6p'"));
}
