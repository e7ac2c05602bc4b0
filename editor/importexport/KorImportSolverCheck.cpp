/*
 * Runs the console solver on a project file as a child process and turns the outcome into a
 * Result. testInit() gets the program from program(), starts it with a temporary output directory
 * and waits in a local event loop that ends when the process ends, fails to start, takes too long
 * or is cancelled. Only then are the exit state and, after a refusal, the solver's log read.
 * setProgram() changes an override that is shared by the whole process and seen by later program()
 * calls.
 */
#include "KorImportSolverCheck.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "KorSettings.h"

namespace {

QString & programOverride() {
	static QString program;
	return program;
}

/*! The error messages of a solver log (lines tagged "[Error   ]", with their continuation lines),
	without the closing "Critical error" line. */
QString errorMessages(const QString & log) {
	QStringList messages;
	bool inError = false;
	for (const QString & line : log.split('\n')) {
		const QStringList fields = line.split('\t');
		// time, type, function, text
		if (fields.size() >= 4 && fields[1].startsWith('[')) {
			// Each tagged line sets the state anew, so a warning after an error ends that error's
			// continuation lines.
			inError = fields[1].startsWith("[Error");
			// The text may contain tabs itself, so all fields from the fourth on are joined again.
			const QString text = fields.mid(3).join(' ').trimmed();
			if (inError && !text.isEmpty() && !text.startsWith("Critical error, simulation aborted"))
				messages << text;
		}
		else if (inError && !line.trimmed().isEmpty())
			messages << line.trimmed();
	}
	return messages.join('\n');
}

} // namespace


KorImportSolverCheck::Result KorImportSolverCheck::testInit(const QString & projectFile, QWidget * parent,
	int timeoutMs)
{
	Result result;
	const QString solver = program();
	if (!QFileInfo(solver).isFile()) {
		result.m_reason = tr("The solver '%1' was not found.").arg(solver);
		return result;
	}
	// Declared before the process and therefore destroyed after it; the log must be read before
	// this function returns.
	QTemporaryDir outputDir;
	if (!outputDir.isValid()) {
		result.m_reason = tr("No temporary directory for the solver's output.");
		return result;
	}
	QProcess process;
	process.setWorkingDirectory(QFileInfo(projectFile).absolutePath());
	process.setProcessChannelMode(QProcess::MergedChannels);
	// the window keeps being drawn and answering while the solver works (a large grid takes minutes)
	QEventLoop loop;
	bool timedOut = false;
	QTimer timeout;
	timeout.setSingleShot(true);
	QObject::connect(&timeout, &QTimer::timeout, &loop, [&]() { timedOut = true; loop.quit(); });
	QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
	bool failedToStart = false;
	QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
		// After other errors, such as a crash, finished() still ends the loop. A failed start
		// sends no finished(), so it has to quit the loop here.
		if (error != QProcess::FailedToStart)
			return;
		failedToStart = true;
		loop.quit();
	});
	QProgressDialog progress(tr("The solver checks the converted project..."), tr("Cancel"), 0, 0, parent);
	progress.setObjectName("KorImportSolverCheckProgress");
	progress.setWindowTitle(tr("Checking the converted project"));
	// nothing else of the program may start meanwhile (another conversion into the same dialog)
	progress.setWindowModality(Qt::ApplicationModal);
	progress.setMinimumDuration(500);
	progress.setAutoClose(false);
	progress.setAutoReset(false);
	// starts the time after which the box shows
	progress.setValue(0);
	QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&]() {
		result.m_cancelled = true;
		loop.quit();
	});
	// The project path is made absolute, because the solver runs in the project's directory and
	// would resolve a relative path from there.
	process.start(solver, QStringList() << "--test-init" << "--output-dir=" + outputDir.path()
		<< QFileInfo(projectFile).absoluteFilePath());
	timeout.start(timeoutMs);
	// A quit() sent before exec() has no effect. If the start has already failed or the process
	// has ended, entering the loop would wait for the timeout.
	if (!failedToStart && process.state() != QProcess::NotRunning)
		loop.exec();
	progress.reset();
	progress.hide();
	if (failedToStart) {
		result.m_reason = tr("The solver '%1' could not be started.").arg(solver);
		return result;
	}
	result.m_started = true;
	if (result.m_cancelled || timedOut) {
		// kill() only requests the end; the wait keeps the solver from writing into the output
		// directory while it is being deleted.
		process.kill();
		process.waitForFinished();
		result.m_reason = result.m_cancelled ? tr("The check was cancelled.")
			: tr("The solver's initialisation did not finish within %1 s.").arg(timeoutMs / 1000.0);
		return result;
	}
	const QString printed = QString::fromLocal8Bit(process.readAll());
	if (process.exitStatus() != QProcess::NormalExit) {
		result.m_reason = tr("The solver crashed during its initialisation.");
		// A crash counts as a run that did not pass, so callers treat it as a refusal of the
		// project and not as a solver that is unavailable.
		result.m_ran = true;
		return result;
	}
	result.m_ran = true;
	result.m_passed = process.exitCode() == 0;
	if (result.m_passed)
		return result;
	QFile logFile(outputDir.path() + "/log/screenlog.txt");
	if (logFile.open(QIODevice::ReadOnly | QIODevice::Text))
		result.m_reason = errorMessages(QString::fromUtf8(logFile.readAll()));
	// without log (the arguments or the project file were refused): what the solver printed
	if (result.m_reason.isEmpty())
		result.m_reason = printed.trimmed().right(2000);
	return result;
}


QString KorImportSolverCheck::program() {
	if (!programOverride().isEmpty())
		return programOverride();
	const KorSettings * settings = KorSettings::instance();
	const QString dir = settings != nullptr && !settings->m_installDir.isEmpty() ? settings->m_installDir
		: QCoreApplication::applicationDirPath();
	return dir + "/KorvinaSolver";
}


void KorImportSolverCheck::setProgram(const QString & program) {
	programOverride() = program;
}
