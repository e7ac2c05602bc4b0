#ifndef KORVINA_SetupChecksH
#define KORVINA_SetupChecksH

#include <functional>
#include <string>
#include <vector>

namespace KORVINA {

class Assignment;
class Init;
class InitialCond;
class Interface;
class Project;
class SolverSettings;

/*! The checks the set-up of a run applies to the records of a project before its first step, in
	one place: the run stops at the first refusal (Project::checkParameters() runs the record
	checks); the editor names every refusal when it opens a project (problems()), so that what
	it reports and what the run refuses cannot drift apart.
*/
class SetupChecks {
public:
	/*! One check of a record (or of a section as a whole). */
	struct Check {
		/*! Throws a ZEK::Exception with the reason the run refuses the record. */
		std::function<void()>	m_run;
		/*! The text the run puts on top of a refusal ("Conditions have invalid parameters."), or empty. */
		std::string				m_section;
		/*! The location of that text. */
		std::string				m_location;
	};

	/*! The checks of the records of a project as the run has prepared it (cleaned, default initial
		conditions added, engineering interfaces made detailed), in the order the run applies
		them: initial settings, materials, each contact, field, initial and boundary condition,
		interface and solution, the grid and its cell widths, each assignment, the outputs and the
		output times of each grid up to the end of the simulation. The project must outlive the checks.
	*/
	static std::vector<Check> recordChecks(const Project & project);

	/*! Runs the record checks; the first refusal is thrown with its section's text on top. */
	static void runRecordChecks(const Project & project);

	/*! Completes the solver settings as the run takes them, after the options of its command line
		(the convergence coefficients the project leaves open), and applies their rules: tolerances,
		step limits and the first step, the fixed step count of the Explicit Euler integrator over
		the simulation duration (in s), the whole-number parameters. Throws a ZEK::Exception
		("Error initializing solver: ...") for the first one broken. */
	static void prepareSolverSettings(SolverSettings & s, double duration);

	/*! Without a climate data container: throws for what needs its data (a ground interface of the
		location's temperature, short-wave radiation other than an imposed flux). */
	static void checkClimateDataNeeds(const Project & project);

	/*! Throws for an outdoor or detailed interface without orientation or inclination: the run
		computes the radiation on its surface. */
	static void checkSurfaceDirection(const Interface & iface);

	/*! The initial conditions "Default initial temperature" and "Default initial relative humidity"
		the run makes of the project's defaults (and assigns to the whole grid). */
	static std::vector<InitialCond> defaultInitialConditions(const Init & init);

	/*! True for an assignment by cells with a range that is not complete: the run skips it (with a
		warning). */
	static bool skippedByTheRun(const Assignment & a);

	/*! What the set-up of a run refuses in the project as it is read, one text per refusal with the
		run's own messages, in the order the run meets them: recordProblems(), then the side
		assignments (SideAssignments::problems()). Empty when the run's set-up takes the project.
	*/
	static std::vector<std::string> problems(const Project & project);

	/*! What the set-up of a run refuses in the project's records, one text per refusal with the
		run's messages (innermost first): a copy of the project is prepared as the run prepares it
		(a failure of its clean-up or of an engineering interface's detailed form counts as one),
		then the solver settings are prepared (without command-line options), each record check
		runs, each contact condition and each climate condition that needs
		no data file is prepared for the calculation, and what needs climate data or a surface's
		direction is checked (checkClimateDataNeeds(), checkSurfaceDirection()). Reads no file
		and builds no model; posts no message.
	*/
	static std::vector<std::string> recordProblems(const Project & project);
};

} // namespace KORVINA

#endif // KORVINA_SetupChecksH
