#ifndef SolverUI_SolverUIProgramH
#define SolverUI_SolverUIProgramH

#include <functional>

class InfoDialog;

/*! The program entry of the graphical solver, run inside an existing QApplication: help,
	version and argument errors go to an InfoDialog, everything else to the solver window,
	whose event loop it runs.
*/
class SolverUIProgram {
public:
	/*! Runs a dialog modally and returns its result. */
	typedef std::function<int(InfoDialog &)> DialogRunner;

	/*! Parses the arguments and runs the program; returns the exit code. */
	int run(int argc, char * argv[]);

	/*! Runs the info dialogs; the default calls exec(). */
	DialogRunner	m_runDialog;
};

#endif // SolverUI_SolverUIProgramH
