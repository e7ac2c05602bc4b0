#ifndef ZEK_SolverArgsParserH
#define ZEK_SolverArgsParserH

#include <iosfwd>
#include <string>
#include <vector>

#include <ZEK/ArgParser.h>
#include <ZEK/Path.h>

namespace ZEK {

/*! Command-line parser shared by the solver programs.

	Defines the fifteen solver options through the virtual option tables (indexes 0 to 14),
	takes the project file as first positional argument, interprets the option values that
	need more than a text and checks the combination of arguments.

	A derived parser changes descriptions, value texts or accepted values by overriding the
	table functions, and may remove or replace option records.

	Use: construct, parse(), processDefaultOptions() (stop after help/man page), handle
	version, handleErrors() (stop with exit code 1 when it returns true), then read the
	members and options.
*/
class SolverArgsParser : public ArgParser {
public:
	/*! Indexes of the solver options in the option tables (unsigned, so that they select
		the index lookups below rather than the short-name ones).
	*/
	enum option_t : unsigned int {
		DO_VERSION,
		DO_DISABLE_HEADERS,
		DO_STEP_STATS,
		DO_CLOSE_ON_EXIT,
		DO_VERBOSITY_LEVEL,
		DO_RESTART_INFO,
		DO_RESTART,
		DO_RESTART_FROM,
		DO_DISABLE_PERIODIC_RESTART,
		DO_TEST_INIT,
		DO_OUTPUT_DIR,
		DO_PARALLEL_THREADS,
		DO_INTEGRATOR,
		DO_LES_SOLVER,
		DO_PRECONDITIONER,
		NUM_OPTIONS
	};

	/*! Creates the base parser and adds the solver options 0 to 14 in index order. */
	SolverArgsParser();

	/*! Parses the command line and interprets restart time, thread count, linear solver and
		preconditioner. Throws Exception for values that cannot be interpreted.
	*/
	void parse(int argc, const char * const argv[]) override;

	/*! Writes the solver's help page with examples. */
	void printHelp(std::ostream & out) const override;
	/*! Writes the man page (the base man page). */
	void printManPage(std::ostream & out) const override;

	/*! Short name of the option with the given index; 0 for none and for unknown indexes. */
	virtual char shortOption(unsigned int index) const;
	/*! Long name of the option with the given index; empty for unknown indexes. */
	virtual std::string longOption(unsigned int index) const;
	/*! Help text of the option with the given index; throws for unknown indexes. */
	virtual std::string description(unsigned int index) const;
	/*! Value description of the option with the given index; throws for unknown indexes. */
	virtual std::string descriptionValue(unsigned int index) const;
	/*! Default value of the option with the given index; throws for unknown indexes. */
	virtual std::string defaultValue(unsigned int index) const;
	/*! Accepted value texts of the option with the given index (informative; not checked by parse). */
	virtual std::vector<std::string> acceptedValues(unsigned int index) const;

	using ArgParser::hasOption;
	using ArgParser::option;
	using ArgParser::flagEnabled;

	/*! Lookups by option index: by the short name when the option has one, else by its long name. */
	bool hasOption(unsigned int index) const;
	std::string option(unsigned int index) const;
	bool flagEnabled(unsigned int index) const;

	/*! Reports unusable arguments (an unknown or repeated option, a value option without its value
		after "=", a missing or second project file, conflicting restart options, missing restart
		time unit, bad verbosity level). Returns true when the program must stop.
		ZEK::Exception errors go through the message handler; other errors to errStream.
	*/
	bool handleErrors(std::ostream & errStream) const;

	/*! The first positional argument (the program path). */
	Path		m_executablePath;
	/*! The second positional argument, file-URI prefix removed. */
	Path		m_projectFile;
	/*! True when the run continues from the restart file (restart or restart-from given). */
	bool		m_restartRequested = false;
	/*! True when restart-from was given. */
	bool		m_restartFromRequested = false;
	/*! restart-from time in seconds; -1 while not read. */
	double		m_restartTimeSeconds = -1;
	/*! Value of parallel-threads. */
	int			m_threadCount = 1;
	/*! les-solver value without its parameter. */
	std::string	m_lesSolverName;
	/*! Integer in parentheses of les-solver; -1 when none. */
	int			m_lesSolverParameter = -1;
	/*! precond value without its parameter. */
	std::string	m_precondName;
	/*! Integer in parentheses of precond; -1 when none. */
	int			m_precondParameter = -1;

private:
	/*! True when the option of the given index exists in the option list and was set. */
	bool optionGiven(unsigned int index) const;
	/*! Sets the members to their initial values. */
	void resetParsedValues();
	/*! Reads restart-from into the restart members. */
	void readRestartTime();
	/*! Reads parallel-threads into m_threadCount. */
	void readThreadCount();
	/*! Splits les-solver and precond into names and parameters. */
	void readSolverNames();
};

/*! Splits an option value of the form "name(integer)".
	Returns 0 when name and integer were read, 1 when the value has no parentheses (name is
	the whole value), 2 when ")" comes before "(", 3 when the text in parentheses is no integer.
	Text after ")" is ignored.
*/
int splitOptionArgument(const std::string & value, std::string & name, int & parameter);

} // namespace ZEK

#endif // ZEK_SolverArgsParserH
