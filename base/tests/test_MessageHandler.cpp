#include <ZEK/MessageHandler.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/WriteFailures.h>

#include <sys/stat.h>
#include <unistd.h>

using ZEK::MessageHandler;
using ZEK::MessageRouter;
using ZEK::MessageType;

namespace {

std::string readFile(const std::filesystem::path & p) {
	std::ifstream in(p, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

/*! A handler with a log file in a fresh directory, active for the duration of a test.
	Time stamps are off so that lines can be compared exactly. */
class MessageHandlerTest : public ::testing::Test {
protected:
	void SetUp() override {
		const ::testing::TestInfo * info = ::testing::UnitTest::GetInstance()->current_test_info();
		m_dir = std::filesystem::temp_directory_path() /
				("korvina_msg_" + std::to_string(::getpid()) + "_" + info->name());
		std::filesystem::remove_all(m_dir);
		std::filesystem::create_directories(m_dir);
		m_logPath = m_dir / "screenlog.txt";
		m_handler.m_timeStampFormat.clear();
		std::string errmsg;
		ASSERT_TRUE(m_handler.attachLogFile(m_logPath.string(), false, errmsg)) << errmsg;
		MessageRouter::instance().setActive(&m_handler);
	}

	void TearDown() override {
		MessageRouter::instance().resetToDefault();
		m_handler.closeLogFile();
		std::filesystem::remove_all(m_dir);
	}

	/*! Posts one message; returns what reached the console. */
	std::string post(const std::string & msg, MessageType type, const char * fid, int level) {
		::testing::internal::CaptureStdout();
		ZEK::postMessage(msg, type, fid, level);
		return ::testing::internal::GetCapturedStdout();
	}

	std::string log() const { return readFile(m_logPath); }

	std::filesystem::path	m_dir;
	std::filesystem::path	m_logPath;
	MessageHandler			m_handler;
};

/*! The function-id column of the default width 40 for a given id. */
std::string fidColumn(const std::string & fid, std::size_t width = 40) {
	return fid + std::string(fid.size() < width ? width - fid.size() : 0, ' ') + "\t";
}

/*! Records every message it receives. */
class RecordingHandler : public MessageHandler {
public:
	struct Entry {
		std::string msg;
		MessageType type;
		std::string fid;
		int verbose;
	};
	void writeMessage(const std::string & msg, MessageType type, const std::string & fid, int verbose) override {
		m_entries.push_back(Entry{msg, type, fid, verbose});
	}
	std::vector<Entry> m_entries;
};

} // namespace


TEST_F(MessageHandlerTest, LineLayoutByKind) {
	const std::string fid = "[SolverArgsParser::handleErrors]";
	EXPECT_EQ(post("Bad option.", MessageType::Error, fid.c_str(), 1), "Bad option.\n");
	EXPECT_EQ(post("Careful.", MessageType::Warning, fid.c_str(), 1), "Careful.\n");
	EXPECT_EQ(post("Dump.", MessageType::Debug, nullptr, 1), "Dump.\n");
	EXPECT_EQ(post("Step 1 ", MessageType::Progress, "[P]", 1), "Step 1 ");
	EXPECT_EQ(post("done\n", MessageType::Raw, "[P]", 1), "done\n");
	const std::string expected =
			"[Error   ]\t" + fidColumn(fid) + "Bad option.\n" +
			"[Warning ]\t" + fidColumn(fid) + "Careful.\n" +
			"[Debug   ]\t" + fidColumn("") + "Dump.\n" +
			"[Progress]\t" + fidColumn("[P]") + "Step 1 " +
			"done\n";
	EXPECT_EQ(log(), expected);
}


TEST_F(MessageHandlerTest, MultiLineTextsRepeatThePrefix) {
	// the final line feed gets no prefix, so the log shows an empty line after the message
	EXPECT_EQ(post("first\nsecond\n", MessageType::Warning, "[A::b]", 1), "first\nsecond\n\n");
	const std::string prefix = "[Warning ]\t" + fidColumn("[A::b]");
	EXPECT_EQ(log(), prefix + "first\n" + prefix + "second\n\n");

	// progress: continuation prefix in the log, plain text on the console, no line end added
	const std::string log1 = log();
	EXPECT_EQ(post("a\nb", MessageType::Progress, "[P]", 1), "a\nb");
	const std::string pprefix = "[Progress]\t" + fidColumn("[P]");
	EXPECT_EQ(log().substr(log1.size()), pprefix + "a\n" + pprefix + "b");
}


TEST_F(MessageHandlerTest, VerbosityFilter) {
	struct Case {
		MessageType type;
		int level;
		int consoleVerbosity;
		int logfileVerbosity;
		bool console;
		bool logged;
	};
	const Case cases[] = {
		{MessageType::Error,    5, 0, 0, true,  true },  // errors pass whatever the level
		{MessageType::Debug,    9, 0, 0, true,  true },
		{MessageType::Progress, 3, 1, 2, false, false},
		{MessageType::Progress, 2, 1, 2, false, true },
		{MessageType::Progress, 1, 1, 2, true,  true },
		{MessageType::Progress, 0, 0, 2, true,  false},  // level 0 never reaches the log
		{MessageType::Warning,  0, 4, 2, true,  false},
		{MessageType::Raw,      0, 4, 2, true,  false},
		{MessageType::Warning, -1, 0, 0, true,  true },  // negative level passes verbosity 0
		{MessageType::Warning,  3, 2, 4, false, true },
		{MessageType::Raw,      3, 4, 2, true,  false},
		{static_cast<MessageType>(5), -1, 4, 4, false, false}, // unknown kind: nothing
		{static_cast<MessageType>(-1), -1, 4, 4, false, false},
	};
	for (const Case & c : cases) {
		const std::string before = log();
		m_handler.m_consoleVerbosity = c.consoleVerbosity;
		m_handler.m_logfileVerbosity = c.logfileVerbosity;
		const std::string console = post("text", c.type, "[X]", c.level);
		const std::string written = log().substr(before.size());
		const std::string where = "kind " + std::to_string(static_cast<int>(c.type)) +
								  " level " + std::to_string(c.level);
		EXPECT_EQ(!console.empty(), c.console) << where;
		EXPECT_EQ(!written.empty(), c.logged) << where;
	}
}


TEST_F(MessageHandlerTest, FunctionIdColumnAndTimeStamp) {
	const std::string longId = "[AVeryLongClassNameThatExceedsTheColumn::andAMethod]";
	post("m", MessageType::Error, longId.c_str(), 1);
	m_handler.m_functionIdWidth = 48;
	post("n", MessageType::Error, "[Short]", 1);
	EXPECT_EQ(log(), "[Error   ]\t" + longId + "\tm\n" +
					 "[Error   ]\t" + fidColumn("[Short]", 48) + "n\n");

	// default format: local date and time, then a tab
	const std::string before = log();
	m_handler.m_timeStampFormat = "%Y-%m-%d %H:%M:%S";
	m_handler.m_functionIdWidth = 40;
	post("stamped", MessageType::Error, "[T]", 1);
	const std::string line = log().substr(before.size());
	// "yyyy-mm-dd hh:mm:ss": digits everywhere except the separators
	const std::string pattern = "dddd-dd-dd dd:dd:dd";
	ASSERT_GT(line.size(), pattern.size());
	for (std::size_t i = 0; i < pattern.size(); ++i) {
		if (pattern[i] == 'd')
			EXPECT_TRUE(line[i] >= '0' && line[i] <= '9') << line;
		else
			EXPECT_EQ(line[i], pattern[i]) << line;
	}
	EXPECT_EQ(line.substr(pattern.size()), "\t[Error   ]\t" + fidColumn("[T]") + "stamped\n");
}


TEST_F(MessageHandlerTest, IndentationFromIndentors) {
	post("level 0", MessageType::Warning, "[I]", 1);
	{
		ZEK::MessageIndentor indent1;
		EXPECT_EQ(post("level 1", MessageType::Warning, "[I]", 1), "  level 1\n");
		{
			ZEK::MessageIndentor indent2;
			EXPECT_EQ(post("p\n", MessageType::Progress, "[I]", 1), "    p\n");
			EXPECT_EQ(post("raw", MessageType::Raw, "[I]", 1), "raw");  // raw text is never indented
		}
	}
	EXPECT_EQ(m_handler.m_indentation, 0);
	m_handler.m_indentation = -2;  // more lowering than raising: no indentation
	EXPECT_EQ(post("neg", MessageType::Error, "[I]", 1), "neg\n");

	const std::string col = fidColumn("[I]");
	EXPECT_EQ(log(),
			  "[Warning ]\t" + col + "level 0\n" +
			  "[Warning ]\t" + col + "  level 1\n" +
			  "[Progress]\t" + col + "    p\n" +
			  "raw" +
			  "[Error   ]\t" + col + "neg\n");
}


TEST_F(MessageHandlerTest, AttachLogFile) {
	std::string errmsg;
	// append keeps the content and sets off the continued run with the marker line
	post("first run", MessageType::Error, "[R]", 1);
	ASSERT_TRUE(m_handler.attachLogFile(m_logPath.string(), true, errmsg)) << errmsg;
	post("second run", MessageType::Error, "[R]", 1);
	const std::string col = fidColumn("[R]");
	EXPECT_EQ(log(), "[Error   ]\t" + col + "first run\n" +
					 "\n----------- continued -------------\n\n" +
					 "[Error   ]\t" + col + "second run\n");

	// without append the file starts anew
	ASSERT_TRUE(m_handler.attachLogFile(m_logPath.string(), false, errmsg));
	EXPECT_EQ(log(), "");

	// an empty path or log verbosity 0 leaves the handler without a log file
	ASSERT_TRUE(m_handler.attachLogFile("", false, errmsg));
	EXPECT_EQ(m_handler.m_logFile, nullptr);
	m_handler.m_logfileVerbosity = 0;
	const std::filesystem::path other = m_dir / "other.txt";
	ASSERT_TRUE(m_handler.attachLogFile(other.string(), false, errmsg));
	EXPECT_EQ(m_handler.m_logFile, nullptr);
	EXPECT_FALSE(std::filesystem::exists(other));

	// the path is normalised first: backslashes are separators, surrounding blanks dropped
	m_handler.m_logfileVerbosity = 2;
	ASSERT_TRUE(m_handler.attachLogFile(" " + m_dir.string() + "\\win.txt ", false, errmsg));
	post("normalised", MessageType::Error, "[R]", 1);
	EXPECT_EQ(readFile(m_dir / "win.txt"), "[Error   ]\t" + col + "normalised\n");

	// a file that cannot be created
	const std::string bad = (m_dir / "missing" / "screenlog.txt").string();
	EXPECT_FALSE(m_handler.attachLogFile(bad, false, errmsg));
	EXPECT_EQ(errmsg, "Cannot open/create logfile '" + bad + "'. Couldn't create file '" + bad + "': No such file or directory.");
	EXPECT_EQ(m_handler.m_logFile, nullptr);
	EXPECT_EQ(post("console only", MessageType::Error, "[R]", 1), "console only\n");
}


/*! A results folder copied with hard links (cp -al) shares its log with the backup: a new run,
	and a continued one, write a new log in its place and the backup's log stays as it was. A
	FIFO in the log's place is refused, not blocked on. */
TEST_F(MessageHandlerTest, LogOfABackupStaysAsItWas) {
	std::string errmsg;
	post("good run", MessageType::Error, "[R]", 1);
	m_handler.closeLogFile();
	const std::string good = log();
	const std::filesystem::path backup = m_dir / "backup.txt";
	std::filesystem::create_hard_link(m_logPath, backup);
	for (bool append : { true, false }) {
		SCOPED_TRACE(append ? "continued" : "new run");
		ASSERT_TRUE(m_handler.attachLogFile(m_logPath.string(), append, errmsg)) << errmsg;
		post("failed run", MessageType::Error, "[R]", 1);
		m_handler.closeLogFile();
		EXPECT_EQ(readFile(backup), good);
		EXPECT_NE(log().find("failed run"), std::string::npos);
		EXPECT_EQ(append, log().find("good run") != std::string::npos);
	}

	const std::filesystem::path fifo = m_dir / "fifo.txt";
	ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
	EXPECT_FALSE(m_handler.attachLogFile(fifo.string(), true, errmsg));
	EXPECT_NE(errmsg.find("not a regular file"), std::string::npos) << errmsg;
	EXPECT_TRUE(std::filesystem::is_fifo(fifo));
	EXPECT_EQ(m_handler.m_logFile, nullptr);
}


/*! A log file cut by a full disk is remembered with its path (the program names it at its end);
	the handler neither throws nor stops writing to the console, and a newly attached file starts
	anew. */
TEST_F(MessageHandlerTest, FailedLogWriteIsRemembered) {
	// console off: only the log file is written (a captured console is a file too)
	m_handler.setConsoleVerbosityLevel(0);
	const std::string line(100, 'x');
	const struct { const char * name; std::size_t messages; bool failed; } cases[] = {
		{ "within the limit", 2, false },
		{ "past the limit", 8, true },
	};
	for (const auto & c : cases) {
		std::string errmsg;
		ASSERT_TRUE(m_handler.attachLogFile(m_logPath.string(), false, errmsg)) << errmsg;
		{
			KorvinaTest::FullDisk disk(500);
			for (std::size_t i = 0; i < c.messages; ++i)
				EXPECT_NO_THROW(m_handler.writeMessage(line, MessageType::Progress, "[test]", 1)) << c.name;
			// errors too, which always reach the log
			EXPECT_NO_THROW(m_handler.writeMessage("closing error", MessageType::Error, "[test]", 1)) << c.name;
		}
		EXPECT_EQ(m_handler.logFileWriteFailed(), c.failed) << c.name;
		// with the system's reason of the write that failed
		EXPECT_EQ(m_handler.logFileWriteError(), c.failed ? EFBIG : 0) << c.name;
		EXPECT_EQ(m_handler.logFilePath(), m_logPath.string()) << c.name;
		EXPECT_EQ(readFile(m_logPath).find("closing error") != std::string::npos, !c.failed) << c.name;
		// the failure stays known after the file was closed
		m_handler.closeLogFile();
		EXPECT_EQ(m_handler.logFileWriteFailed(), c.failed) << c.name;
	}

	// the console still gets every message of a handler whose log is cut
	std::string errmsg;
	ASSERT_TRUE(m_handler.attachLogFile(m_logPath.string(), false, errmsg)) << errmsg;
	m_handler.setConsoleVerbosityLevel(1);
	{
		KorvinaTest::FullDisk disk(0);
		m_handler.writeMessage("to the cut log", MessageType::Progress, "[test]", 1);
	}
	EXPECT_TRUE(m_handler.logFileWriteFailed());
	EXPECT_EQ(post("still shown", MessageType::Progress, "[test]", 1), "still shown");

	// a file attached anew, or none, is no cut file
	ASSERT_TRUE(m_handler.attachLogFile(m_logPath.string(), true, errmsg)) << errmsg;
	EXPECT_FALSE(m_handler.logFileWriteFailed());
	EXPECT_EQ(m_handler.logFileWriteError(), 0);
	ASSERT_TRUE(m_handler.attachLogFile(std::string(), false, errmsg));
	EXPECT_FALSE(m_handler.logFileWriteFailed());
	EXPECT_TRUE(m_handler.logFilePath().empty());
}


/*! A log continued over an earlier run's log keeps the earlier bytes whatever fails after it was
	opened: a failed write cuts the file back to the whole lines written since, never below the
	size it had when opened (an earlier log that ends within a line included). */
TEST_F(MessageHandlerTest, FailedWriteOfAContinuedLogKeepsTheEarlierLog) {
	m_handler.setConsoleVerbosityLevel(0);
	const std::string continued = "\n----------- continued -------------\n\n";
	const std::string line(40, 'y');
	const struct { const char * name; std::string earlier; std::size_t room; std::string kept; } cases[] = {
		// the disk is full already: not even the continuation mark fits
		{ "full on opening", "first run\nlast line\n", 0, "first run\nlast line\n" },
		{ "earlier log ends within a line", "first run\nhalf a li", 0, "first run\nhalf a li" },
		// the mark and one message fit, the second message is cut
		{ "full after a message", "first run\n", continued.size() + line.size() + 1 + 10,
		  "first run\n" + continued + line + "\n" },
	};
	for (const auto & c : cases) {
		m_handler.closeLogFile();
		{
			std::ofstream out(m_logPath, std::ios::binary | std::ios::trunc);
			out << c.earlier;
		}
		{
			KorvinaTest::FullDisk disk(c.earlier.size() + c.room);
			std::string errmsg;
			ASSERT_TRUE(m_handler.attachLogFile(m_logPath.string(), true, errmsg)) << c.name << ": " << errmsg;
			for (int i = 0; i < 3; ++i)
				m_handler.writeMessage(line + "\n", MessageType::Raw, "", 1);
			m_handler.closeLogFile();
		}
		EXPECT_TRUE(m_handler.logFileWriteFailed()) << c.name;
		EXPECT_EQ(readFile(m_logPath), c.kept) << c.name;
	}
}


TEST(MessageRouter, ActiveHandlerSwitching) {
	MessageRouter & router = MessageRouter::instance();
	EXPECT_EQ(&router, &MessageRouter::instance());
	MessageHandler * def = router.defaultHandler();
	ASSERT_NE(def, nullptr);
	EXPECT_EQ(router.active(), def);
	EXPECT_EQ(def->m_functionIdWidth, 40);
	EXPECT_EQ(def->m_consoleVerbosity, 4);
	EXPECT_EQ(def->m_logfileVerbosity, 2);
	EXPECT_EQ(def->m_timeStampFormat, "%Y-%m-%d %H:%M:%S");

	{
		RecordingHandler outer;
		router.setActive(&outer);
		{
			RecordingHandler inner;
			MessageHandler * previous = router.active();
			router.setActiveHandler(&inner);
			ZEK::postFormattedMessage(ZEK::MessageFormatter("value %1").arg(3), MessageType::Warning, "[F]", 2);
			router.setActive(previous);
			ASSERT_EQ(inner.m_entries.size(), 1u);
			EXPECT_EQ(inner.m_entries[0].msg, "value 3");
			EXPECT_EQ(inner.m_entries[0].type, MessageType::Warning);
			EXPECT_EQ(inner.m_entries[0].fid, "[F]");
			EXPECT_EQ(inner.m_entries[0].verbose, 2);
		}
		EXPECT_EQ(router.active(), &outer);
		{
			// a handler that dies while active hands back to the default handler
			RecordingHandler shortLived;
			router.setActive(&shortLived);
		}
		EXPECT_EQ(router.active(), def);
		router.setActive(&outer);
		router.setActive(nullptr);
		EXPECT_EQ(router.active(), def);
	}
	EXPECT_EQ(router.active(), def);
}


TEST(MessageRouter, ExceptionWritesItsStackInnermostFirst) {
	RecordingHandler rec;
	MessageRouter::instance().setActive(&rec);
	const ZEK::Exception inner("Could not convert 'abc' into value.", "[string2val]");
	const ZEK::Exception middle(inner, "", "no brackets");
	const ZEK::Exception outer(middle, ZEK::MessageFormatter("Error reading '%1'.").arg("x.k6p"), "");
	outer.writeMessageStack();
	MessageRouter::instance().resetToDefault();

	ASSERT_EQ(rec.m_entries.size(), 3u);
	const char * msgs[] = {"Could not convert 'abc' into value.", "", "Error reading 'x.k6p'."};
	const char * locs[] = {"[string2val]", "no brackets", ""};
	for (std::size_t i = 0; i < 3; ++i) {
		EXPECT_EQ(rec.m_entries[i].msg, msgs[i]);
		EXPECT_EQ(rec.m_entries[i].fid, locs[i]);
		EXPECT_EQ(rec.m_entries[i].type, MessageType::Error);
		EXPECT_EQ(rec.m_entries[i].verbose, 1);
	}
}


TEST(Console, ColorEscapes) {
	struct { int attribute; const char * escape; } cases[] = {
		{12, "\033[91m"}, {13, "\033[95m"}, {14, "\033[93m"},
		{15, "\033[0m"}, {7, "\033[0m"}, {4, "\033[31m"}, {9, "\033[94m"}, {10, "\033[92m"},
	};
	for (const auto & c : cases)
		EXPECT_EQ(ZEK::consoleColorEscape(c.attribute), c.escape) << c.attribute;

	// no escapes when standard output is not a terminal (as under the test runner's capture)
	::testing::internal::CaptureStdout();
	ZEK::setConsoleTextColor(12);
	ZEK::writeConsoleText("x");
	EXPECT_EQ(::testing::internal::GetCapturedStdout(), "x");
}


TEST(MessageRouter, ThreadHandlerTakesOnlyThatThreadsMessages) {
	KorvinaTest::MessageRecorder active;	// the process-wide handler
	{
		KorvinaTest::MessageRecorder own;	// made active by its constructor; taken back below
		MessageRouter::instance().setActive(&active);
		int ownIndentation = 0, activeIndentation = 0;
		std::thread worker([&own, &active, &ownIndentation, &activeIndentation] {
			ZEK::ScopedThreadMessageHandler scope(&own);
			ZEK::postMessage("worker", ZEK::MessageType::Progress, "[w]", 1);
			// indentation and exception stacks go to the thread's handler too
			ZEK::MessageIndentor indent;
			ownIndentation = own.m_indentation;
			activeIndentation = active.m_indentation;
			ZEK::Exception(ZEK::Exception("inner", "[w]"), "outer", "[w]").writeMessageStack();
		});
		worker.join();
		ZEK::postMessage("main", ZEK::MessageType::Progress, "[m]", 1);
		ASSERT_EQ(own.m_entries.size(), 3u);
		EXPECT_EQ(own.m_entries[0].msg, "worker");
		EXPECT_EQ(own.m_entries[2].msg, "outer");
		EXPECT_EQ(ownIndentation, 1);
		EXPECT_EQ(activeIndentation, 0);
		EXPECT_EQ(own.m_indentation, 0);
	}
	ASSERT_EQ(active.m_entries.size(), 1u);
	EXPECT_EQ(active.m_entries[0].msg, "main");

	// a thread handler that dies while set no longer takes messages
	{
		auto * dying = new KorvinaTest::MessageRecorder;
		MessageRouter::instance().setActive(&active);
		MessageRouter::setThreadHandler(dying);
		delete dying;
	}
	EXPECT_EQ(MessageRouter::threadHandler(), nullptr);
	ZEK::postMessage("after", ZEK::MessageType::Progress, "[m]", 1);
	EXPECT_EQ(active.m_entries.back().msg, "after");
}


/*! A backup taken with hard links while the run writes keeps its screen log as taken; the log at
	the name goes on with every line. A log renamed away or replaced gets nothing more (neither
	the renamed file nor the one put in its place) and is reported as cut. */
TEST_F(MessageHandlerTest, LogFileKeepsToItsOwnFile) {
	namespace fs = std::filesystem;
	post("first", MessageType::Progress, "[f]", 1);
	fs::create_hard_link(m_logPath, m_dir / "backup.txt");
	const std::string taken = readFile(m_dir / "backup.txt");
	post("second\n", MessageType::Progress, "[f]", 1);
	EXPECT_EQ(readFile(m_dir / "backup.txt"), taken);
	EXPECT_NE(log().find("second"), std::string::npos);
	EXPECT_EQ(log().find(taken), 0u);
	EXPECT_EQ(fs::hard_link_count(m_logPath), 1u);
	EXPECT_FALSE(m_handler.logFileWriteFailed());

	fs::rename(m_logPath, m_dir / "mine.txt");
	const std::string mine = readFile(m_dir / "mine.txt");
	post("third\n", MessageType::Progress, "[f]", 1);
	EXPECT_EQ(readFile(m_dir / "mine.txt"), mine);
	EXPECT_FALSE(fs::exists(m_logPath));
	EXPECT_TRUE(m_handler.logFileWriteFailed());

	// a new log at the name, then another file put in its place
	std::string errmsg;
	ASSERT_TRUE(m_handler.attachLogFile(m_logPath.string(), true, errmsg)) << errmsg;
	post("fourth\n", MessageType::Progress, "[f]", 1);
	EXPECT_FALSE(m_handler.logFileWriteFailed());
	std::ofstream(m_dir / "other.txt") << "the user's own\n";
	fs::rename(m_dir / "other.txt", m_logPath);
	post("fifth\n", MessageType::Progress, "[f]", 1);
	EXPECT_EQ(log(), "the user's own\n");
	EXPECT_TRUE(m_handler.logFileWriteFailed());
}
