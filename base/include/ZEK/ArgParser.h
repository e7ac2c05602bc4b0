#ifndef ZEK_ArgParserH
#define ZEK_ArgParserH

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace ZEK {

/*! Command-line parser of the console programs.

	A program defines its flags and value options (each with an optional one-character
	short name and a long name), hands over its argument vector, lets the parser handle
	the built-in options (help, man-page, cmd-line, options-left) and then reads the
	option values by name.

	Values are always attached to their option with "=" ("--output-dir=/tmp", "-o=/tmp");
	an option never takes its value from the next argument. A short name is one character:
	short flags are given one at a time ("-x -t"), never glued ("-xt"). Parsing never rejects
	an argument: whatever is not recognised (a glued "-xt" too) is collected in m_optionsLeft.
*/
class ArgParser {
public:
	/*! One defined option. */
	struct OptionRecord {
		/*! Short option character; 0 when the option has no short form. */
		char		shortName = 0;
		/*! Long option name, without dashes. */
		std::string	longName;
		/*! Help text; line feeds separate paragraphs. */
		std::string	description;
		/*! Value used when the option is not set. */
		std::string	defaultValue;
		/*! Value given on the command line; empty means "not set". */
		std::string	value;
		/*! Text shown in angle brackets in the help, e.g. "directory". */
		std::string	valueDescription;
		/*! True when the default value is exactly "true" or "false". */
		bool		isFlag = false;
		/*! True when a value option was named on the command line without a text ("--name=",
			"--name" or a glued "-nvalue"), or a flag with nothing after "=" ("--flag="): its value
			stays empty, so option() gives the default. */
		bool		givenWithoutValue = false;
		/*! How often the option was named on the command line (by its long or short name). */
		unsigned int	timesGiven = 0;
	};

	/*! Creates the parser with the four built-in flags. */
	ArgParser();
	virtual ~ArgParser();

	/*! Appends an option definition.
		A short name that is already defined (or, for an option without short name, a long
		name that is already defined) is a programming error: it is reported as error message
		and the program ends with exit status 1.
	*/
	void addOption(char shortName, const std::string & longName, const std::string & description,
				   const std::string & valueDescription, const std::string & defaultValue);

	/*! Index of the option with the given short name (when not 0), otherwise of the option
		with the given long name; m_options.size() when there is none.
	*/
	std::size_t optionIndex(char shortName, const std::string & longName) const;

	/*! Parses the argument vector; argv[0] is the program path. Never fails. */
	virtual void parse(int argc, const char * const argv[]);

	/*! True when the option was given with a non-empty value. Throws for undefined options. */
	bool hasOption(const std::string & longName) const;
	bool hasOption(char shortName) const;

	/*! Long names of the options named on the command line without a text ("--name=", "--name" for a
		value option, "--flag=" for a flag), in definition order; hasOption() is false for them and
		option() gives the default. */
	std::vector<std::string> optionsGivenWithoutValue() const;

	/*! The option's value when set, otherwise its default. Throws for undefined options. */
	std::string option(const std::string & longName) const;
	std::string option(char shortName) const;

	/*! True when the option's value (or default) is exactly "true". Throws for undefined options. */
	bool flagEnabled(const std::string & longName) const;

	/*! Stores a value as if it was given on the command line. Throws for undefined options. */
	void setOption(const std::string & longName, const std::string & value);

	/*! The command line as it was understood: positional arguments on the first line,
		then one line per flag and option that was set.
	*/
	std::string commandLine() const;

	/*! Handles the built-in options cmd-line, options-left, help and man-page.
		Returns true when the program should stop because help or the man page was printed.
	*/
	virtual bool processDefaultOptions(std::ostream & out) const;

	/*! "Unknown option 'x'." (or options) for the arguments the parser did not know, empty when
		there are none: a program refuses them rather than run without what the user asked for.
		Short flags glued together get the reason: "Unknown option '-xt': short options are given
		one at a time, e.g. '-x -t'." */
	std::string unknownOptionsText() const;

	/*! "Option 'x' is given twice." for the first defined option named more than once on the
		command line, empty when there is none: only one of the values could be used, and which
		one the user meant is not known. */
	std::string repeatedOptionsText() const;

	/*! "Missing value of option x: a value is needed after '--x='." for the first value option named
		without a text ("--x=", "--x" with the value as the next word, or a glued short form "-xvalue"),
		empty when there is none: the option would otherwise read as its default without a word. Also
		"Invalid value 'x' of flag y: ..." for a flag given a value other than "true" or "false", and
		"Missing value of flag y: ..." for a flag with nothing (or blanks only) after "=". */
	std::string missingValueText() const;

	/*! "Only one <what> may be given: 'a', 'b'." when more than one positional argument follows the
		program path, empty otherwise: the program reads only the first, and the others would be
		lost without a word. */
	std::string surplusArgumentsText(const std::string & what) const;

	/*! Writes the help page (syntax line, flags and options). */
	virtual void printHelp(std::ostream & out) const;

	/*! Writes the man page in groff source form. */
	virtual void printManPage(std::ostream & out) const;

	/*! Writes the "Flags:" block of the help page. */
	void printFlags(std::ostream & out, unsigned int lineWidth, unsigned int indent) const;
	/*! Writes the "Options:" block of the help page (all options that are not flags). */
	void printOptions(std::ostream & out, unsigned int lineWidth, unsigned int indent) const;

	/*! Name texts of a flag, e.g. "-x, --close-on-exit"; groff form for the man page. */
	static std::string flagSyntax(char shortName, const std::string & longName, bool groff);
	/*! Name texts of a value option, e.g. "-o=<...>, --output-dir=<directory>";
		groff form for the man page.
	*/
	static std::string optionSyntax(char shortName, const std::string & longName,
									const std::string & valueDescription, bool groff);

	/*! Lays out one help entry: the name column followed by the description, word-wrapped
		to lineWidth characters, continuation lines indented by indent blanks.
		Returns the lines without line ends.
	*/
	static std::vector<std::string> wrapDescription(const std::string & nameColumn,
													const std::string & description,
													unsigned int lineWidth, unsigned int indent);

	/*! Program name in help and man page. */
	std::string					m_applicationName;
	/*! Argument syntax shown after the program name; empty gives a generic text. */
	std::string					m_syntaxText;
	/*! Third field of the man page's title line. */
	std::string					m_manDate;
	/*! Fourth field of the man page's title line. */
	std::string					m_manVersion;
	/*! Fifth field of the man page's title line. */
	std::string					m_manHeader;
	/*! Description in the man page's NAME section. */
	std::string					m_shortDescription;
	/*! Text of the man page's DESCRIPTION section. */
	std::string					m_longDescription;

	/*! Positional arguments; the first is the program path. */
	std::vector<std::string>	m_args;
	/*! Arguments that were not recognised, unchanged. */
	std::vector<std::string>	m_optionsLeft;
	/*! Defined options in definition order. */
	std::vector<OptionRecord>	m_options;

protected:
	/*! The record with the given long/short name; throws for undefined options. */
	const OptionRecord & record(const std::string & longName) const;
	const OptionRecord & record(char shortName) const;

private:
	/*! The reason added to the unknown-option text for a left-over argument made of a short flag
		with more text after it ("-xt", "-t0"); empty for every other argument. */
	std::string gluedShortFlagsReason(const std::string & arg) const;
	/*! Writes the help entries of all flags (flags == true) or all value options. */
	void printEntries(std::ostream & out, bool flags, unsigned int lineWidth, unsigned int indent) const;
	/*! Writes the man page entries of all flags (flags == true) or all value options. */
	void printManEntries(std::ostream & out, bool flags) const;
};

} // namespace ZEK

#endif // ZEK_ArgParserH
