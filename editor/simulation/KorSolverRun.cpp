#include "KorSolverRun.h"

#include <vector>

#include <Panelo/ProcessStarter.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

/*! A QProcess whose child lowers its priority before the program runs, and which ignores a
	closed output pipe, so that the solver outlives the editor. */
class LowPriorityProcess : public QProcess {
public:
	explicit LowPriorityProcess(QObject * parent) : QProcess(parent) {}
protected:
	void setupChildProcess() override {
#ifdef Q_OS_UNIX
		// runs between fork and exec: only async-signal-safe calls
		errno = 0;
		const int current = ::getpriority(PRIO_PROCESS, 0);
		if (errno != 0 || current < Panelo::ProcessStarter::LOW_PRIORITY_NICE)
			::setpriority(PRIO_PROCESS, 0, Panelo::ProcessStarter::LOW_PRIORITY_NICE);
		::signal(SIGPIPE, SIG_IGN);
		// an editor started in the background of a shell ignores interrupts, and so would the
		// solver: the editor's Stop interrupts it
		::signal(SIGINT, SIG_DFL);
#endif
	}
};

/*! Processes of runs that were still going when their run object went away; they are kept
	(not destroyed, which would kill the solver) until the program ends. */
std::vector<QProcess *> & orphanedProcesses() {
	// never destroyed, so that the processes stay reachable until the program ends
	static std::vector<QProcess *> * processes = new std::vector<QProcess *>;
	return *processes;
}

} // namespace


KorSolverRun::KorSolverRun(QObject * parent) :
	QObject(parent),
	m_process(new LowPriorityProcess(this))
{
	m_process->setProcessChannelMode(QProcess::MergedChannels);
	m_process->setStandardInputFile(QProcess::nullDevice());
	connect(m_process, &QProcess::readyReadStandardOutput, this, &KorSolverRun::onReadyRead);
	connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
		this, &KorSolverRun::onFinished);
}


KorSolverRun::~KorSolverRun() {
	if (m_process->state() != QProcess::NotRunning) {
		m_process->disconnect(this);
		m_process->setParent(nullptr);
		orphanedProcesses().push_back(m_process);
	}
}


bool KorSolverRun::start(const QString & program, const QStringList & arguments) {
	m_process->start(program, arguments, QIODevice::ReadOnly);
	if (!m_process->waitForStarted(10000)) {
		m_state = FailedToStart;
		return false;
	}
	m_clock.start();
	m_processId = m_process->processId();
	m_state = Running;
	return true;
}


qint64 KorSolverRun::elapsedMilliseconds() const {
	if (m_state == Running)
		return m_clock.elapsed();
	return m_duration;
}


void KorSolverRun::onReadyRead() {
	m_pending += m_process->readAllStandardOutput();
	emitLines(false);
}


void KorSolverRun::onFinished(int exitCode, QProcess::ExitStatus status) {
	m_pending += m_process->readAllStandardOutput();
	emitLines(true);
	m_duration = m_clock.isValid() ? m_clock.elapsed() : 0;
	m_state = status == QProcess::NormalExit ? Finished : Crashed;
	m_exitCode = status == QProcess::NormalExit ? exitCode : -1;
	emit ended();
}


void KorSolverRun::emitLines(bool flush) {
	// a progress line may be rewritten in place with a carriage return: both end a line
	int begin = 0;
	for (int i = 0; i < m_pending.size(); ++i) {
		const char c = m_pending[i];
		if (c != '\n' && c != '\r')
			continue;
		emitLine(QString::fromUtf8(m_pending.constData() + begin, i - begin));
		begin = i + 1;
	}
	m_pending.remove(0, begin);
	if (flush && !m_pending.isEmpty()) {
		emitLine(QString::fromUtf8(m_pending));
		m_pending.clear();
	}
}


void KorSolverRun::emitLine(QString line) {
	// the indentation of the solver's tables stays, trailing blanks go
	while (!line.isEmpty() && line.back().isSpace())
		line.chop(1);
	if (!line.isEmpty())
		emit outputLine(line);
}
