#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <KorvinaTest/ScratchDir.h>

#include <Panelo/ProcessStarter.h>

#include "PaneloTestEnvironment.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using Panelo::ProcessStarter;

namespace {

/*! Ends a started process when the test ends, also when it fails half-way. */
class ProcessKiller {
public:
	~ProcessKiller() {
		if (m_id > 0)
			::kill(static_cast<pid_t>(m_id), SIGKILL);
	}
	qint64	m_id = 0;
};

/*! The nice value of a running process (field 19 of /proc/<id>/stat). */
int niceValue(qint64 id) {
	std::ifstream in("/proc/" + std::to_string(id) + "/stat");
	std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// the command name in brackets may hold blanks: count fields after its closing bracket
	std::istringstream fields(text.substr(text.rfind(')') + 2));
	std::string field;
	for (int i = 3; i <= 19; ++i)
		fields >> field;
	return std::stoi(field);
}

/*! The argument vector of a running process. */
std::vector<std::string> commandLine(qint64 id) {
	std::ifstream in("/proc/" + std::to_string(id) + "/cmdline", std::ios::binary);
	std::vector<std::string> args;
	std::string a;
	while (std::getline(in, a, '\0'))
		args.push_back(a);
	return args;
}

} // namespace


/*! These tests start real programs: the built-in start replaces the test guard's stand-in. */
class ProcessStarterLowPriority : public ::testing::Test {
protected:
	void SetUp() override {
		ProcessStarter::setStartWithIdFunction(ProcessStarter::StartWithIdFunction());
	}
};


TEST_F(ProcessStarterLowPriority, StartsTheProgramDetachedAtNiceTenAndGivesItsId) {
	ProcessKiller started;
	// a bare program name is looked up on PATH
	ASSERT_TRUE(ProcessStarter::startDetachedLowPriority("sleep", QStringList() << "300", started.m_id));
	ASSERT_GT(started.m_id, 0);

	EXPECT_EQ(niceValue(started.m_id), ProcessStarter::LOW_PRIORITY_NICE);
	EXPECT_EQ(commandLine(started.m_id), (std::vector<std::string>{"sleep", "300"}));
	const QString exe = QFileInfo(QString("/proc/%1/exe").arg(started.m_id)).canonicalFilePath();
	EXPECT_EQ(exe, QFileInfo(QStandardPaths::findExecutable("sleep")).canonicalFilePath());
	// detached: the editor neither waits for it nor leaves a zombie of it behind
	EXPECT_EQ(::waitpid(static_cast<pid_t>(started.m_id), nullptr, WNOHANG), -1);
	EXPECT_EQ(errno, ECHILD);
}


TEST_F(ProcessStarterLowPriority, ProgramsThatCannotBeExecutedAreReportedAndLeaveTheIdAlone) {
	KorvinaTest::ScratchDir dir;
	const std::string notExecutable = dir.write("data.txt", "no program");
	const std::vector<QString> programs = {
		"korvina-no-such-program-on-path",
		QString::fromStdString(dir.path("missing")),
		QString::fromStdString(notExecutable),
		QString::fromStdString(dir.str()),
		QString()
	};
	for (const QString & program : programs) {
		qint64 id = 4711;
		EXPECT_FALSE(ProcessStarter::startDetachedLowPriority(program, QStringList(), id)) << program.toStdString();
		EXPECT_EQ(id, 4711) << program.toStdString();
	}
}


TEST_F(ProcessStarterLowPriority, TheStartingFunctionIsReplaceable) {
	QString program;
	QStringList arguments;
	ProcessStarter::setStartWithIdFunction([&](const QString & p, const QStringList & a, qint64 & id) {
		program = p;
		arguments = a;
		id = 99;
		return true;
	});
	qint64 id = 0;
	const bool started = ProcessStarter::startDetachedLowPriority("/opt/x/PlotaroApp",
		QStringList() << "a b \"c\".p2", id);
	ProcessStarter::setStartWithIdFunction(ProcessStarter::StartWithIdFunction());
	EXPECT_TRUE(started);
	EXPECT_EQ(id, 99);
	EXPECT_EQ(program, "/opt/x/PlotaroApp");
	EXPECT_EQ(arguments, QStringList() << "a b \"c\".p2");

	// the plain start is not affected
	EXPECT_FALSE(ProcessStarter::startDetachedLowPriority("korvina-no-such-program-on-path", QStringList(), id));
	EXPECT_EQ(id, 99);
}
