#include "KorAnalysisLauncher.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <Panelo/ProcessStarter.h>

#include "KorProcessWindowRaiser.h"
#include "KorSettings.h"

namespace {

/*! The canonical path of the program file that a program name stands for (a name without "/"
	is looked up on PATH); empty when there is none. */
QString programFile(const QString & program) {
	const QString path = program.contains('/') ? program : QStandardPaths::findExecutable(program);
	return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

/*! True while the process lives and runs the program file (a process that ended, or an id
	taken over by another program, gives false). */
bool processRuns(qint64 processId, const QString & executable) {
	if (processId <= 0 || executable.isEmpty())
		return false;
	// the link is unreadable once the process has ended, also while it waits to be reaped
	const QString running = QFileInfo(QString("/proc/%1/exe").arg(processId)).canonicalFilePath();
	return !running.isEmpty() && running == executable;
}

} // namespace


bool KorAnalysisLauncher::checkRunningInstance() {
	if (!processRuns(m_processId, m_executable))
		return true;
	KorProcessWindowRaiser::raise(m_processId);
	return false;
}


bool KorAnalysisLauncher::start(const std::string & sessionFile) {
	const KorSettings * settings = KorSettings::instance();
	if (settings == nullptr || settings->m_plotaroExecutable.isEmpty())
		return false;
	const QString program = settings->m_plotaroExecutable;
	QStringList arguments;
	if (!sessionFile.empty())
		arguments << QString::fromStdString(sessionFile);
	qint64 processId = 0;
	if (!Panelo::ProcessStarter::startDetachedLowPriority(program, arguments, processId))
		return false;
	m_processId = processId;
	m_executable = programFile(program);
	return true;
}
