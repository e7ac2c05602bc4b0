// Messages as HTML fragments and last lines for the solver window.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "SolverUI/GUIMessageHandler.h"

namespace {

const QString SPAN_BLACK = "<span style=\"white-space:pre; color:#000000\">%1</span>";

/*! One message through a handler that writes nothing to the console; the emitted fragment and
	last line, or empty texts when nothing was emitted. */
struct Emitted {
	int count = 0;
	QString html;
	QString lastLine;
};

Emitted post(const std::string & text, ZEK::MessageType type, int verbose, int indentation = 0, int consoleLevel = 4) {
	GUIMessageHandler handler(nullptr);
	handler.setConsoleVerbosityLevel(consoleLevel);
	handler.m_indentation = indentation;
	QSignalSpy html(&handler, &GUIMessageHandler::newMessage);
	QSignalSpy last(&handler, &GUIMessageHandler::lastLineOfMessage);
	handler.writeMessage(text, type, "[test]", verbose);
	Emitted e;
	e.count = html.count();
	EXPECT_EQ(html.count(), last.count());
	if (e.count > 0) {
		e.html = html.takeFirst().at(0).toString();
		e.lastLine = last.takeFirst().at(0).toString();
	}
	return e;
}

} // namespace


TEST(GUIMessageHandler, FragmentAndLastLine) {
	struct Case {
		const char * text;
		int indentation;
		const char * body;
		const char * lastLine;
	};
	const Case cases[] = {
		{ "a < b",				0, "a&nbsp;&lt;&nbsp;b",	"a < b" },
		{ "x > y\n",			0, "x&nbsp;&gt;&nbsp;y",	"x > y" },
		{ "first\nsecond\n",	0, "first<br>second",		"second" },
		{ "line\r\n",			0, "line",					"line" },
		{ "line\n\n",			0, "line<br>",				"" },
		{ "text",				1, "&nbsp;&nbsp;text",		"  text" },
		// an ampersand is escaped too, so that the console shows it as written
		{ "R&D &lt;",			0, "R&amp;D&nbsp;&amp;lt;",	"R&D &lt;" },
		// placeholders inside a message never take the colour
		{ "50%1 %2",			0, "50%1&nbsp;%2",			"50%1 %2" },
	};
	for (const Case & c : cases) {
		const Emitted e = post(c.text, ZEK::MessageType::Progress, 1, c.indentation);
		ASSERT_EQ(e.count, 1) << c.text;
		EXPECT_EQ(e.html, SPAN_BLACK.arg(c.body)) << c.text;
		EXPECT_EQ(e.lastLine, QString(c.lastLine)) << c.text;
	}
}


TEST(GUIMessageHandler, ColoursByKind) {
	const std::pair<ZEK::MessageType, const char *> cases[] = {
		{ ZEK::MessageType::Progress, "#000000" }, { ZEK::MessageType::Raw, "#000000" },
		{ ZEK::MessageType::Warning, "#aa8800" }, { ZEK::MessageType::Error, "#bb0000" },
		{ ZEK::MessageType::Debug, "#808000" },
	};
	for (const auto & c : cases) {
		const Emitted e = post("m", c.first, 1);
		EXPECT_EQ(e.html, QString("<span style=\"white-space:pre; color:%1\">m</span>").arg(c.second));
	}
}


TEST(GUIMessageHandler, ConsoleVerbosityFiltersAllButErrorsAndDebug) {
	EXPECT_EQ(post("w", ZEK::MessageType::Warning, 3, 0, 2).count, 0);
	EXPECT_EQ(post("p", ZEK::MessageType::Progress, 3, 0, 2).count, 0);
	EXPECT_EQ(post("p", ZEK::MessageType::Progress, 2, 0, 2).count, 1);
	EXPECT_EQ(post("e", ZEK::MessageType::Error, 4, 0, 0).count, 1);
	EXPECT_EQ(post("d", ZEK::MessageType::Debug, 4, 0, 0).count, 1);
	EXPECT_EQ(post("always", ZEK::MessageType::Progress, -1, 0, 0).count, 1);
}


// The progress line's captions: taken from a progress message that brings them, kept for the
// following progress lines, and blank above any other line.
TEST(GUIMessageHandler, ProgressCaptionsStandAboveProgressLinesOnly) {
	const char * const FEEDBACK = "[SolverFeedback::writeFeedback]";
	const QString HEADER = "Simtime     Simdate           Realtime    MeanSpeed    CurrentSpeed ETC";
	struct Step {
		std::string		text;
		const char *	source;
		QString			caption;
	};
	const Step steps[] = {
		{ "1 h   Jan 1 01:00  1 s  1 h/s  1 h/s  ---\n", FEEDBACK, "" },
		{ HEADER.toStdString() + "\n2 h   Jan 1 02:00  2 s  1 h/s  1 h/s  5 s\n", FEEDBACK, HEADER },
		{ "3 h   Jan 1 03:00  3 s  1 h/s  1 h/s  4 s\n", FEEDBACK, HEADER },
		{ "Solver thread has finished.\n", "[SolverMainWindow::onSolverThreadFinished]", "" },
		// a caption-like line from elsewhere is no caption
		{ HEADER.toStdString() + "\nother\n", "[elsewhere]", "" },
		{ "4 h   Jan 1 04:00  4 s  1 h/s  1 h/s  3 s\n", FEEDBACK, HEADER },
	};
	GUIMessageHandler handler(nullptr);
	handler.setConsoleVerbosityLevel(4);
	QSignalSpy captions(&handler, &GUIMessageHandler::progressCaption);
	for (const Step & s : steps) {
		handler.writeMessage(s.text, ZEK::MessageType::Progress, s.source, 1);
		ASSERT_EQ(captions.count(), 1) << s.text;
		EXPECT_EQ(captions.takeFirst().at(0).toString(), s.caption) << s.text;
	}
}


/*! The solver window's screen log cut by a full disk keeps its whole lines only when the handler
	goes, as the console solver's does; its reason stays for the message that names it. */
TEST(GUIMessageHandler, ScreenLogCutByAFullDiskEndsWithAWholeLine) {
	KorvinaTest::ScratchDir dir;
	const std::string log = dir.path("screenlog.txt");
	{
		GUIMessageHandler handler(nullptr);
		handler.setConsoleVerbosityLevel(0);
		std::string errmsg;
		ASSERT_TRUE(handler.attachLogFile(log, false, errmsg)) << errmsg;
		handler.writeMessage("first line\n", ZEK::MessageType::Progress, "[test]", 1);
		{
			KorvinaTest::FullDisk disk(std::filesystem::file_size(log) + 100);
			for (int i = 0; i < 4; ++i)
				handler.writeMessage(std::string(70, 'm') + "\n", ZEK::MessageType::Progress, "[test]", 1);
		}
		EXPECT_TRUE(handler.logFileWriteFailed());
		EXPECT_EQ(handler.logFileWriteError(), EFBIG);
	}
	std::ifstream in(log, std::ios::binary);
	const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_FALSE(text.empty());
	EXPECT_EQ(text.back(), '\n') << text;
	EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
	EXPECT_NE(text.find("first line\n"), std::string::npos) << text;
}
