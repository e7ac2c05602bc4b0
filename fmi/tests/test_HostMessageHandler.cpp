/*
 * Posts messages through the ZEK router and compares what arrives at the host's logger with what
 * lands in the log file. The fixture makes an instance whose handler writes to a scratch
 * directory, and FmuHostLog collects the host's side in entries shared by all tests, hence the
 * clearing before each count. The tests cover which messages are passed on, texts that must not
 * arrive twice or at all, and logging switched off.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA_FMI/HostMessageHandler.h>
#include <KORVINA_FMI/InstanceDataCommon.h>

#include <KorvinaTest/FmuHostLog.h>
#include <KorvinaTest/ScratchDir.h>

namespace {

using KorvinaTest::FmuHostLog;

/*! An instance with the test's logger and its handler's log file in a scratch directory; the
	handler active while it lives. */
class HostMessageHandlerTest : public ::testing::Test {
protected:
	void SetUp() override {
		FmuHostLog::clear();
		// Must be read before setupMessageHandler(), which puts the instance's own handler in its
		// place.
		m_previous = ZEK::MessageRouter::instance().active();
		m_instance.setupMessageHandler(logFile());
	}
	void TearDown() override {
		// Runs before the members are destroyed, so the router does not keep pointing to a handler
		// that goes with m_instance.
		ZEK::MessageRouter::instance().setActive(m_previous);
	}

	ZEK::Path logFile() const { return ZEK::Path(m_dir.str()) / "log" / "screenlog.txt"; }

	std::string logText() {
		// The file is closed first so that buffered text is on disk when it is read. Call this
		// after the last message of a test.
		m_instance.m_messageHandler->closeLogFile();
		std::ifstream in(logFile().str());
		std::stringstream s;
		s << in.rdbuf();
		return s.str();
	}

	// Declared before m_instance and so destroyed after it: the directory object outlives the
	// instance that logs into it.
	KorvinaTest::ScratchDir					m_dir;
	KORVINA_FMI::InstanceDataCommon			m_instance{ FmuHostLog::callbacks(), "wall", "", true, false };
	ZEK::MessageHandler *					m_previous = nullptr;
};

} // namespace


TEST_F(HostMessageHandlerTest, WarningsAndErrorsOfTheLogFileReachTheHost) {
	// Warnings pass at verbose level 1 and -1 but not at 2 or 0, whereas the error passes even at
	// 3. One trailing newline is cut from the passed text; a message of a newline alone leaves
	// nothing to pass.
	const struct {
		const char *		text;
		ZEK::MessageType	type;
		int					verbose;
		fmi2Status			status;		// with the host (fmi2Discard: not passed)
		const char *		category;
		const char *		passed;		// the text the host gets
	} cases[] = {
		{ "Cannot write the record.\n", ZEK::MessageType::Warning, 1, fmi2Warning, "warning", "Cannot write the record." },
		{ "always 100% there", ZEK::MessageType::Warning, -1, fmi2Warning, "warning", "always 100% there" },
		{ "detail warning", ZEK::MessageType::Warning, 2, fmi2Discard, "", "" },
		{ "console-only warning", ZEK::MessageType::Warning, 0, fmi2Discard, "", "" },
		{ "Error in module 'x':\nreason", ZEK::MessageType::Error, 3, fmi2Error, "error", "Error in module 'x':\nreason" },
		{ "KORVINA 6 - banner\n", ZEK::MessageType::Progress, 1, fmi2Discard, "", "" },
		{ "debug", ZEK::MessageType::Debug, 1, fmi2Discard, "", "" },
		{ "\n", ZEK::MessageType::Warning, 1, fmi2Discard, "", "" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.text);
		FmuHostLog::clear();
		ZEK::postMessage(c.text, c.type, "[Test]", c.verbose);
		if (c.status == fmi2Discard) {
			EXPECT_TRUE(FmuHostLog::entries().empty()) << FmuHostLog::text();
			continue;
		}
		// An assertion that ends the test, since front() on an empty list is undefined.
		ASSERT_EQ(FmuHostLog::entries().size(), 1u) << FmuHostLog::text();
		const FmuHostLog::Entry & e = FmuHostLog::entries().front();
		EXPECT_EQ(e.status, c.status);
		EXPECT_EQ(e.category, c.category);
		// The text travels as an argument to "%s". Used as the format itself, the "% t" in "always
		// 100% there" would be read as a conversion.
		EXPECT_EQ(e.format, "%s");
		EXPECT_EQ(e.text, c.passed);
	}
	const std::string log = logText();
	EXPECT_NE(log.find("Cannot write the record."), std::string::npos) << log;
	EXPECT_NE(log.find("Error in module 'x':"), std::string::npos) << log;
}


TEST_F(HostMessageHandlerTest, TextsTheCallerReportsItselfGoToTheLogFileOnly) {
	// an exception's message stack (the function reports its own text), a warning given to the
	// host by the instance; the handler answers the host again once they are written
	ZEK::Exception ex(ZEK::Exception("Cannot open 'x'.", "[Inner]"), "Model initialization error.", "[Outer]");
	KORVINA_FMI::HostMessageHandler::writeMessageStack(ex);
	EXPECT_TRUE(FmuHostLog::entries().empty()) << FmuHostLog::text();

	m_instance.warn("The directory 'd' is left there.", "[Test]");
	// Exactly one entry: warn() tells the host itself, and its log message must not reach the host
	// a second time through the handler.
	ASSERT_EQ(FmuHostLog::entries().size(), 1u) << FmuHostLog::text();
	EXPECT_EQ(FmuHostLog::entries().front().status, fmi2Warning);
	EXPECT_EQ(FmuHostLog::entries().front().text, "The directory 'd' is left there.");

	FmuHostLog::clear();
	ZEK::postMessage("later warning", ZEK::MessageType::Warning, "[Test]", 1);
	EXPECT_EQ(FmuHostLog::entries().size(), 1u) << FmuHostLog::text();

	const std::string log = logText();
	for (const char * text : { "Cannot open 'x'.", "Model initialization error.", "The directory 'd' is left there.",
							   "later warning" })
		EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
}


TEST_F(HostMessageHandlerTest, NothingReachesTheHostWithLoggingOff) {
	// Switched off after the handler was set up, so the flag has to be looked at when a message
	// comes, not once at set-up.
	m_instance.m_loggingOn = false;
	ZEK::postMessage("warning", ZEK::MessageType::Warning, "[Test]", 1);
	ZEK::postMessage("error", ZEK::MessageType::Error, "[Test]", 1);
	m_instance.warn("warned", "[Test]");
	EXPECT_TRUE(FmuHostLog::entries().empty()) << FmuHostLog::text();
	const std::string log = logText();
	EXPECT_NE(log.find("warned"), std::string::npos) << log;
}
