#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QByteArray>

#include <KorvinaTest/ScratchDir.h>
#include <Panelo/ProcessStarter.h>

#include "CoreTestEnvironment.h"
#include "KorAnalysisLauncher.h"
#include "KorSettings.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const int WAIT_LIMIT_MS = 30000;

/*! What a started fake post-processing program reported. */
struct Report {
	qint64						m_processId = 0;
	int							m_nice = 0;
	std::vector<std::string>	m_arguments;
};

/*! The named pipe through which the fake program reports, handed to it in its environment. */
class ReportPipe {
public:
	explicit ReportPipe(const std::string & path) : m_path(path) {
		EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
		qputenv("KORVINA_FAKE_PLOTARO_REPORT", QByteArray::fromStdString(path));
	}
	~ReportPipe() { qunsetenv("KORVINA_FAKE_PLOTARO_REPORT"); }

	/*! The next report (a process id of 0 when none came within the time limit). */
	Report read() const {
		const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
		std::string text;
		for (;;) {
			pollfd p{ fd, POLLIN, 0 };
			if (::poll(&p, 1, WAIT_LIMIT_MS) <= 0)
				break;
			char buffer[512];
			const ssize_t n = ::read(fd, buffer, sizeof(buffer));
			if (n < 0 && (errno == EINTR || errno == EAGAIN))
				continue;
			if (n <= 0)
				break;	// the program closed its end
			text.append(buffer, static_cast<std::size_t>(n));
		}
		::close(fd);
		std::vector<std::string> fields;
		for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
			fields.push_back(text.substr(start, end - start));
		Report r;
		if (fields.size() < 2)
			return r;
		r.m_processId = std::stoll(fields[0]);
		r.m_nice = std::stoi(fields[1]);
		r.m_arguments.assign(fields.begin() + 2, fields.end());
		return r;
	}

private:
	std::string		m_path;
};

/*! Ends a started program and waits until it has ended. */
void endProcess(qint64 processId) {
	if (processId <= 0)
		return;
	const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0));
	ASSERT_GE(pidfd, 0);
	::kill(static_cast<pid_t>(processId), SIGTERM);
	pollfd p{ pidfd, POLLIN, 0 };
	EXPECT_EQ(::poll(&p, 1, WAIT_LIMIT_MS), 1);
	::close(pidfd);
}

/*! Ends the reported programs when the test ends, also when it fails half-way. */
class ProcessCleanup {
public:
	~ProcessCleanup() {
		for (qint64 id : m_ids)
			::kill(static_cast<pid_t>(id), SIGKILL);
	}
	const Report & add(const Report & r) {
		if (r.m_processId > 0)
			m_ids.push_back(r.m_processId);
		return r;
	}
private:
	std::vector<qint64>	m_ids;
};

class KorAnalysisLauncherTest : public ::testing::Test {
protected:
	void SetUp() override {
		// the launcher starts the fake program for real, not the test guard's stand-in
		Panelo::ProcessStarter::setStartWithIdFunction(Panelo::ProcessStarter::StartWithIdFunction());
		m_objects.m_settings->m_plotaroExecutable = KORVINA_FAKE_PLOTARO_APP;
	}

	CoreTest::EditorObjects		m_objects;
	KorvinaTest::ScratchDir		m_dir;
	ProcessCleanup				m_cleanup;
};

} // namespace


TEST_F(KorAnalysisLauncherTest, TheProgramGetsTheSessionAsOneArgumentAndRunsAtLowPriority) {
	const ReportPipe pipe(m_dir.path("report"));
	const std::vector<std::string> sessions = {
		"/work/wall/wall.p2",
		"/work/my \"wall\" project/it's a session.p2",
		"/work/wall/$(touch x); rm -rf y.p2",
		""
	};
	for (const std::string & session : sessions) {
		KorAnalysisLauncher launcher;
		ASSERT_TRUE(launcher.checkRunningInstance());
		ASSERT_TRUE(launcher.start(session)) << session;
		const Report r = m_cleanup.add(pipe.read());
		ASSERT_GT(r.m_processId, 0) << session;
		EXPECT_EQ(r.m_arguments, session.empty() ? std::vector<std::string>() : std::vector<std::string>{ session });
		EXPECT_EQ(r.m_nice, 10);
		endProcess(r.m_processId);
	}
}


TEST_F(KorAnalysisLauncherTest, ARunningProgramIsNotStartedAgainUntilItHasEnded) {
	const ReportPipe pipe(m_dir.path("report"));
	KorAnalysisLauncher launcher;
	ASSERT_TRUE(launcher.start("first.p2"));
	const Report first = m_cleanup.add(pipe.read());
	ASSERT_GT(first.m_processId, 0);

	// pressed again while it runs: nothing may be started
	EXPECT_FALSE(launcher.checkRunningInstance());
	EXPECT_FALSE(launcher.checkRunningInstance());

	endProcess(first.m_processId);
	EXPECT_TRUE(launcher.checkRunningInstance());
	ASSERT_TRUE(launcher.start("second.p2"));
	const Report second = m_cleanup.add(pipe.read());
	ASSERT_GT(second.m_processId, 0);
	EXPECT_NE(second.m_processId, first.m_processId);
	EXPECT_EQ(second.m_arguments, std::vector<std::string>{ "second.p2" });
	EXPECT_FALSE(launcher.checkRunningInstance());
	endProcess(second.m_processId);
	EXPECT_TRUE(launcher.checkRunningInstance());
}


TEST_F(KorAnalysisLauncherTest, StartFailuresAndForeignProcesses) {
	KorAnalysisLauncher launcher;

	// a program that cannot be started
	m_objects.m_settings->m_plotaroExecutable = QString::fromStdString(m_dir.path("PlotaroApp"));
	EXPECT_FALSE(launcher.start("wall.p2"));
	EXPECT_TRUE(launcher.checkRunningInstance());
	m_objects.m_settings->m_plotaroExecutable.clear();
	EXPECT_FALSE(launcher.start("wall.p2"));

	// a process id that now belongs to another program does not block the next start
	m_objects.m_settings->m_plotaroExecutable = KORVINA_FAKE_PLOTARO_APP;
	QString program;
	QStringList arguments;
	Panelo::ProcessStarter::setStartWithIdFunction([&](const QString & p, const QStringList & a, qint64 & id) {
		program = p;
		arguments = a;
		id = ::getpid();
		return true;
	});
	const bool started = launcher.start("wall.p2");
	const bool mayStart = launcher.checkRunningInstance();
	Panelo::ProcessStarter::setStartWithIdFunction(Panelo::ProcessStarter::StartWithIdFunction());
	EXPECT_TRUE(started);
	EXPECT_EQ(program, KORVINA_FAKE_PLOTARO_APP);
	EXPECT_EQ(arguments, QStringList{ "wall.p2" });
	EXPECT_TRUE(mayStart);
}
