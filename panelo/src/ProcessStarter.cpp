#include "Panelo/ProcessStarter.h"

#include <string>
#include <vector>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char ** environ;
#endif

namespace Panelo {

namespace {

ProcessStarter::StartFunction & currentStarter() {
	static ProcessStarter::StartFunction f;
	return f;
}

ProcessStarter::StartWithIdFunction & currentStarterWithId() {
	static ProcessStarter::StartWithIdFunction f;
	return f;
}

#ifdef Q_OS_UNIX

/*! write() of the whole buffer, repeated after interruptions; usable between fork and exec. */
bool writeAll(int fd, const void * data, std::size_t size) {
	const char * p = static_cast<const char *>(data);
	while (size > 0) {
		const ssize_t n = ::write(fd, p, size);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		p += n;
		size -= static_cast<std::size_t>(n);
	}
	return true;
}

/*! read() of exactly size bytes, repeated after interruptions; false at an early end. */
bool readAll(int fd, void * data, std::size_t size) {
	char * p = static_cast<char *>(data);
	while (size > 0) {
		const ssize_t n = ::read(fd, p, size);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		p += n;
		size -= static_cast<std::size_t>(n);
	}
	return true;
}

/*! Runs in the grandchild: lowers the priority and replaces the process by the program.
	Only async-signal-safe calls; on failure the exec error goes through errorFd. */
[[noreturn]] void execLowPriority(const char * path, char * const argv[], int errorFd) {
	errno = 0;
	const int current = ::getpriority(PRIO_PROCESS, 0);
	if (errno != 0 || current < ProcessStarter::LOW_PRIORITY_NICE)
		::setpriority(PRIO_PROCESS, 0, ProcessStarter::LOW_PRIORITY_NICE);
	::execve(path, argv, environ);
	const int error = errno;
	writeAll(errorFd, &error, sizeof(error));
	::_exit(127);
}

/*! Starts the program detached (double fork, new session) at low priority. The id is the one
	of the program's process; it is reported only once the program image has been executed. */
bool startLowPriorityProcess(const QString & program, const QStringList & arguments, qint64 & processId) {
	// everything that allocates happens before the fork
	QString executable = program;
	if (!program.contains('/'))
		executable = QStandardPaths::findExecutable(program);
	if (executable.isEmpty())
		return false;
	const std::string path = QFile::encodeName(executable).toStdString();
	std::vector<std::string> args;
	args.push_back(QFile::encodeName(program).toStdString());
	for (const QString & a : arguments)
		args.push_back(a.toLocal8Bit().toStdString());
	std::vector<char *> argv;
	for (std::string & a : args)
		argv.push_back(&a[0]);
	argv.push_back(nullptr);

	int idPipe[2];
	if (::pipe2(idPipe, O_CLOEXEC) != 0)
		return false;

	const pid_t child = ::fork();
	if (child < 0) {
		::close(idPipe[0]);
		::close(idPipe[1]);
		return false;
	}
	if (child == 0) {
		// intermediate process: leaves the editor's session, starts the program, reports its id
		::close(idPipe[0]);
		::setsid();
		qint64 result = -1;
		int errorPipe[2];
		if (::pipe2(errorPipe, O_CLOEXEC) == 0) {
			const pid_t grandChild = ::fork();
			if (grandChild == 0) {
				::close(errorPipe[0]);
				execLowPriority(path.c_str(), argv.data(), errorPipe[1]);
			}
			::close(errorPipe[1]);
			if (grandChild > 0) {
				// the pipe closes without data when the exec succeeded
				int error = 0;
				if (!readAll(errorPipe[0], &error, sizeof(error)))
					result = grandChild;
			}
			::close(errorPipe[0]);
		}
		writeAll(idPipe[1], &result, sizeof(result));
		::_exit(0);
	}

	::close(idPipe[1]);
	qint64 result = -1;
	const bool received = readAll(idPipe[0], &result, sizeof(result));
	::close(idPipe[0]);
	int status = 0;
	while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
	if (!received || result <= 0)
		return false;
	processId = result;
	return true;
}

#else

bool startLowPriorityProcess(const QString & program, const QStringList & arguments, qint64 & processId) {
	// no priority change on this platform
	qint64 id = 0;
	if (!QProcess::startDetached(program, arguments, QString(), &id))
		return false;
	processId = id;
	return true;
}

#endif // Q_OS_UNIX

} // namespace

bool ProcessStarter::startDetached(const QString & program, const QStringList & arguments) {
	if (currentStarter())
		return currentStarter()(program, arguments);
	return QProcess::startDetached(program, arguments);
}

void ProcessStarter::setStartFunction(StartFunction f) {
	currentStarter() = std::move(f);
}

bool ProcessStarter::startDetachedLowPriority(const QString & program, const QStringList & arguments,
	qint64 & processId)
{
	if (currentStarterWithId())
		return currentStarterWithId()(program, arguments, processId);
	return startLowPriorityProcess(program, arguments, processId);
}

void ProcessStarter::setStartWithIdFunction(StartWithIdFunction f) {
	currentStarterWithId() = std::move(f);
}

} // namespace Panelo
