#ifndef KorImportSolverCheckH
#define KorImportSolverCheckH

#include <QCoreApplication>
#include <QString>

class QWidget;

/*! Runs the console solver's initialisation (--test-init) on a converted project before the
	import offers it for opening, so that an import says "done" only for a project the solver
	takes. The solver writes its log and result folders into a temporary directory, nothing
	lands beside the project.
*/
class KorImportSolverCheck {
	Q_DECLARE_TR_FUNCTIONS(KorImportSolverCheck)
public:
	/*! What the check found. */
	struct Result {
		/*! False when the solver could not be run (not found, did not start or did not finish). */
		bool	m_ran = false;
		/*! True when the solver's initialisation succeeded. */
		bool	m_passed = false;
		/*! True when the solver started; with m_ran false it did not finish (cancelled, or
			beyond the time allowed). */
		bool	m_started = false;
		/*! True when the user stopped the check. */
		bool	m_cancelled = false;
		/*! The solver's error messages when it refused the project, else why it could not run. */
		QString	m_reason;
	};

	/*! Initialises the project file in the solver and waits for the end (at most timeoutMs)
		without blocking the event loop: an application-modal progress box over parent shows that the
		check runs, its Cancel button stops the solver (m_ran false, m_cancelled true). */
	static Result testInit(const QString & projectFile, QWidget * parent = nullptr, int timeoutMs = 180000);

	/*! The solver program: the one set, else KorvinaSolver in the installation directory. */
	static QString program();
	/*! Replaces the solver program (tests name the one of the build); empty puts the default back. */
	static void setProgram(const QString & program);
};

#endif // KorImportSolverCheckH
