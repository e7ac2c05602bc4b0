#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <ZEK/Exception.h>

#include <KorvinaTest/MessageRecorder.h>

#include "KorDebugApplication.h"

namespace {

/*! Throws from its event handler for user events, as told, and counts what reaches it. */
class ThrowingReceiver : public QObject {
public:
	enum Throw { None, ZekException, StdException };

	bool event(QEvent * e) override {
		if (e->type() != QEvent::User)
			return QObject::event(e);
		++m_delivered;
		const Throw what = m_throws.empty() ? None : m_throws.front();
		if (!m_throws.empty())
			m_throws.erase(m_throws.begin());
		if (what == ZekException)
			throw ZEK::Exception(ZEK::Exception("Material file is broken.", "[Reader::read]"),
				"Cannot assign material.", "[ThrowingReceiver::event]");
		if (what == StdException)
			throw std::runtime_error("bad allocation somewhere");
		return true;
	}

	std::vector<Throw>	m_throws;
	int					m_delivered = 0;
};

/*! The test program already has its application object, and a process can have only one: the
	check runs in a forked child that replaces it by a KorDebugApplication. The child ends with 0
	when the check returns no failure text, else it prints the text and ends with 1. */
[[noreturn]] void runWithDebugApplication(const std::function<std::string()> & check) {
	delete QCoreApplication::instance();
	static int argc = 1;
	static char name[] = "KorDebugApplicationTest";
	static char * argv[] = { name, nullptr };
	std::string failure;
	{
		KorDebugApplication app(argc, argv);
		failure = check();
	}
	std::fputs(failure.c_str(), stderr);
	std::fflush(stderr);
	std::_Exit(failure.empty() ? 0 : 1);
}

/*! "" when the recorder holds exactly the expected error texts with their function ids, all at
	level -1 where the application object posted them; else a description of what it holds. */
std::string compareLog(const KorvinaTest::MessageRecorder & log,
	const std::vector<std::pair<std::string, std::string> > & expected)
{
	std::ostringstream all;
	bool same = log.m_entries.size() == expected.size();
	for (std::size_t i = 0; i < log.m_entries.size(); ++i) {
		const KorvinaTest::MessageRecorder::Entry & e = log.m_entries[i];
		all << "  [" << e.fid << "] " << e.msg << " (type " << int(e.type) << ", level " << e.verbose << ")\n";
		if (!same)
			continue;
		same = e.type == ZEK::MessageType::Error && e.msg.find(expected[i].first) != std::string::npos
			&& e.fid == expected[i].second
			&& (e.fid != "[KorDebugApplication::notify]" || e.verbose == -1);
	}
	return same ? std::string() : "unexpected log:\n" + all.str();
}

} // namespace


TEST(KorDebugApplicationDeathTest, LogsExceptionsOfEventHandlersAndReportsFalse) {
	EXPECT_EXIT(runWithDebugApplication([]() -> std::string {
		KorvinaTest::MessageRecorder log;
		ThrowingReceiver receiver;
		receiver.m_throws = { ThrowingReceiver::ZekException, ThrowingReceiver::StdException };
		QEvent e1(QEvent::User), e2(QEvent::User), e3(QEvent::User);
		if (QCoreApplication::sendEvent(&receiver, &e1))
			return "true after a ZEK::Exception";
		if (QCoreApplication::sendEvent(&receiver, &e2))
			return "true after a std::exception";
		if (!QCoreApplication::sendEvent(&receiver, &e3))
			return "false for a handled event";
		return compareLog(log, {
			{ "Material file is broken.", "[Reader::read]" },
			{ "Cannot assign material.", "[ThrowingReceiver::event]" },
			{ "ZEK::Exception caught.", "[KorDebugApplication::notify]" },
			{ "bad allocation somewhere", "[KorDebugApplication::notify]" } });
	}), ::testing::ExitedWithCode(0), "");
}


TEST(KorDebugApplicationDeathTest, EventLoopGoesOnAfterAFailingHandler) {
	EXPECT_EXIT(runWithDebugApplication([]() -> std::string {
		KorvinaTest::MessageRecorder log;
		ThrowingReceiver receiver;
		receiver.m_throws = { ThrowingReceiver::StdException, ThrowingReceiver::ZekException };
		for (int i = 0; i < 3; ++i)
			QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
		QCoreApplication::processEvents();
		if (receiver.m_delivered != 3)
			return "events delivered: " + std::to_string(receiver.m_delivered);
		return log.count(ZEK::MessageType::Error, "ZEK::Exception caught.") == 1
			&& log.count(ZEK::MessageType::Error, "bad allocation somewhere") == 1 ? std::string()
			: compareLog(log, {});
	}), ::testing::ExitedWithCode(0), "");
}
