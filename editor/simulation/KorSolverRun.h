#ifndef KorSolverRunH
#define KorSolverRunH

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStringList>

/*! One run of the console solver that the editor watches: the program is started directly
	(no shell, the arguments as a list) at lowered priority, its standard output and error are
	read line by line, and its end is recorded with the exit code and the time it took.

	When the object is destroyed while the solver still runs (the editor closes), the solver is
	left running on its own, as a solver started from a terminal would be.
*/
class KorSolverRun : public QObject {
	Q_OBJECT
public:
	/*! What became of the run. */
	enum State {
		/*! start() was not called yet. */
		NotStarted,
		/*! The solver runs. */
		Running,
		/*! The solver ended by itself; exitCode() holds its exit code. */
		Finished,
		/*! The solver was ended by a signal (crash or killed). */
		Crashed,
		/*! The program could not be started. */
		FailedToStart
	};

	explicit KorSolverRun(QObject * parent = nullptr);
	~KorSolverRun() override;

	/*! Starts the program with the arguments; true when the process runs. Call once. */
	bool start(const QString & program, const QStringList & arguments);

	State state() const { return m_state; }
	/*! The solver's exit code once it has finished, else -1. */
	int exitCode() const { return m_exitCode; }
	/*! The process id while it runs or after it ended; 0 before. */
	qint64 processId() const { return m_processId; }
	/*! Milliseconds since the start while it runs, the duration of the run afterwards. */
	qint64 elapsedMilliseconds() const;

signals:
	/*! A complete line of the solver's output (without the line end; empty lines are skipped). */
	void outputLine(const QString & line);
	/*! The run has ended (state() is Finished or Crashed). */
	void ended();

private slots:
	void onReadyRead();
	void onFinished(int exitCode, QProcess::ExitStatus status);

private:
	/*! Hands out the complete lines in m_pending; with flush also the rest. */
	void emitLines(bool flush);
	/*! Emits the line without its trailing blanks, unless nothing else is left. */
	void emitLine(QString line);

	QProcess *		m_process;
	State			m_state = NotStarted;
	int				m_exitCode = -1;
	qint64			m_processId = 0;
	QElapsedTimer	m_clock;
	qint64			m_duration = 0;
	/*! Output received after the last complete line. */
	QByteArray		m_pending;
};

#endif // KorSolverRunH
