#ifndef KorvinaTest_SolverRunH
#define KorvinaTest_SolverRunH

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace KorvinaTest {

/*! What one run of a console solver gave. */
struct SolverRun {
	/*! The exit code; -1 when the program crashed or did not finish in time. */
	int			m_exitCode = -1;
	/*! Standard output and standard error, merged. */
	std::string	m_output;
};

/*! Runs the solver program with the arguments in the folder of the project file and waits for its
	end (at most timeoutMs, then it is killed). */
inline SolverRun runSolver(const QString & program, const QStringList & arguments, const QString & projectFile,
	int timeoutMs = 300000)
{
	QProcess solver;
	solver.setWorkingDirectory(QFileInfo(projectFile).absolutePath());
	solver.setProcessChannelMode(QProcess::MergedChannels);
	solver.start(program, arguments);
	SolverRun run;
	if (!solver.waitForFinished(timeoutMs)) {
		solver.kill();
		solver.waitForFinished();
		run.m_output = "the solver did not finish";
		return run;
	}
	run.m_output = solver.readAll().toStdString();
	if (solver.exitStatus() == QProcess::NormalExit)
		run.m_exitCode = solver.exitCode();
	return run;
}

/*! The solver's initialisation (--test-init) on the project: empty when it exits with 0, else its
	exit code and what it printed. */
inline std::string testInitFailure(const QString & program, const QString & projectFile) {
	const SolverRun run = runSolver(program, { "--test-init", projectFile }, projectFile);
	if (run.m_exitCode == 0)
		return std::string();
	return "exit code " + std::to_string(run.m_exitCode) + ":\n" + run.m_output;
}

} // namespace KorvinaTest

#endif // KorvinaTest_SolverRunH
