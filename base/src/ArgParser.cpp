/*
 * Keeps a table of command-line options and fills it from argv. Options are registered with
 * addOption() before parse(), which sorts the arguments into matching table records, the
 * positional list m_args or the unmatched list m_optionsLeft. Wrong usage does not make parse()
 * throw: it leaves traces in the records and in m_optionsLeft, and the methods ending in "Text"
 * turn these into a sentence, or an empty string when there is nothing to report. Value queries
 * fall back to the registered default, and the help and man page are generated from the same
 * table.
 */
#include <ZEK/ArgParser.h>

#include <cstdlib>
#include <iostream>
#include <list>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>

namespace ZEK {

namespace {

/*! Short name as one-character text for messages; empty for "no short name". */
std::string shortNameText(char shortName) {
	return shortName == 0 ? std::string() : std::string(1, shortName);
}

/*! Characters that may follow a single dash in a positional argument (negative numbers). */
const char * const NUMBER_START_CHARACTERS = "0123456789.";

} // namespace


ArgParser::ArgParser() :
	m_applicationName("<application>")
{
	// The default "false" is what makes these four entries flags. processDefaultOptions() asks for
	// them by these long names, so renaming one here without changing it there would make record()
	// throw.
	addOption(0, "help", "Prints the help page.", "true|false", "false");
	addOption(0, "man-page", "Prints the man page (source version) to std output.", "true|false", "false");
	addOption(0, "cmd-line", "Prints the command line as it was understood by the command line parser.",
			  "true|false", "false");
	addOption(0, "options-left", "Prints all options that are unknown to the command line parser.",
			  "true|false", "false");
}


ArgParser::~ArgParser() = default;


void ArgParser::addOption(char shortName, const std::string & longName, const std::string & description,
						  const std::string & valueDescription, const std::string & defaultValue)
{
	if (optionIndex(shortName, longName) != m_options.size()) {
		// A clash in the option table is a programming error; the program cannot continue with
		// an ambiguous command line, so it ends with a failure status.
		postFormattedMessage(MessageFormatter("Overwriting existing option '%1' / '%2' not allowed.")
							 .arg(shortNameText(shortName)).arg(longName),
							 MessageType::Error, "[ArgParser::addOption]", -1);
		std::exit(1);
	}
	OptionRecord rec;
	// a blank stands for "no short form" in the programs' keyword tables
	rec.shortName = shortName == ' ' ? char(0) : shortName;
	rec.longName = longName;
	rec.description = description;
	rec.defaultValue = defaultValue;
	rec.valueDescription = valueDescription;
	// Nothing else marks a flag: a default of "true" or "false" decides it. A flag that defaults
	// to "true" can therefore be switched off only with an explicit "=false".
	rec.isFlag = (defaultValue == "true" || defaultValue == "false");
	m_options.push_back(rec);
}


// A non-zero short name decides alone and longName is then ignored; the long name is compared only
// when shortName is 0. The result m_options.size() means "not found", so callers must test for it
// before indexing.
std::size_t ArgParser::optionIndex(char shortName, const std::string & longName) const {
	for (std::size_t i = 0; i < m_options.size(); ++i) {
		if (shortName != 0) {
			if (m_options[i].shortName == shortName)
				return i;
		}
		else if (m_options[i].longName == longName)
			return i;
	}
	return m_options.size();
}


void ArgParser::parse(int argc, const char * const argv[]) {
	// Results of an earlier run are dropped while the registered options stay, so parse() may be
	// called again. Values stored with setOption() are wiped as well and have to be set after
	// parsing.
	m_args.clear();
	m_optionsLeft.clear();
	for (OptionRecord & rec : m_options) {
		rec.value.clear();
		rec.givenWithoutValue = false;
		rec.timesGiven = 0;
	}

	if (argc <= 0 || argv == nullptr)
		return;
	// The program name takes index 0, so positional arguments start at index 1.
	// surplusArgumentsText() counts on this.
	if (argv[0] != nullptr)
		m_args.push_back(argv[0]);

	for (int i = 1; i < argc; ++i) {
		if (argv[i] == nullptr)
			continue;
		const std::string arg = argv[i];
		// An empty argument counts as positional, and this test must come first because arg[0] is
		// examined further down.
		if (arg.empty() || arg[0] != '-') {
			m_args.push_back(arg);
			continue;
		}

		// split into name and value at the first "="
		std::string name = arg.substr(1);
		std::string value;
		// Searching for the first "=" lets a value contain more of them: "--expr=a=b" gives the
		// name "-expr" and the value "a=b". A long option still carries its second dash in name at
		// this point. The argument after an option is never taken as its value.
		const std::size_t eqPos = name.find('=');
		const bool valueGiven = eqPos != std::string::npos;
		if (valueGiven) {
			value = name.substr(eqPos + 1);
			trim(value, " \t");
			name.erase(eqPos);
		}
		// Reached for a lone "-" and for "-=x". Leaving here keeps the access to name[0] below
		// valid.
		if (name.empty()) {
			m_optionsLeft.push_back(arg);
			continue;
		}

		std::size_t idx = m_options.size();
		if (name[0] == '-') {
			const std::string longName = name.substr(1);
			// A bare "--" has no long name and is not looked up, so idx stays at "not found" and
			// the argument ends up in m_optionsLeft.
			if (!longName.empty())
				idx = optionIndex(0, longName);
			if (idx == m_options.size()) {
				m_optionsLeft.push_back(arg);
				continue;
			}
		}
		else {
			idx = optionIndex(name[0], std::string());
			if (idx == m_options.size()) {
				// The option table is asked before this test, so "-5" is a positional argument
				// only as long as no option has the short name '5'.
				if (std::string(NUMBER_START_CHARACTERS).find(name[0]) != std::string::npos)
					m_args.push_back(arg);
				else
					m_optionsLeft.push_back(arg);
				continue;
			}
			// A short name is one character. "-xt" read as "-x" would run the whole period where
			// "-t" asked to stop after the set-up: a flag with more text is left over (and told as
			// unknown), a value glued to a value option's short name is told as missing its "=".
			if (name.size() > 1) {
				if (m_options[idx].isFlag) {
					m_optionsLeft.push_back(arg);
					continue;
				}
				// For a value option 'o', "-ofile=a" has the value "a" at this point. Clearing it
				// makes the record count as given without a value, which missingValueText() then
				// reports.
				value.clear();
			}
		}

		OptionRecord & rec = m_options[idx];
		// a flag named alone is set; "--flag=" with nothing after it is no value
		if (rec.isFlag && !valueGiven)
			value = "true";
		// The last occurrence wins: "--n=1 --n=2" leaves "2". "--n=1 --n=" leaves an empty value,
		// so option() returns the default again while givenWithoutValue stays set. The counter
		// lets repeatedOptionsText() report both cases.
		rec.value = value;
		rec.givenWithoutValue = value.empty();
		++rec.timesGiven;
	}
}


const ArgParser::OptionRecord & ArgParser::record(const std::string & longName) const {
	const std::size_t idx = optionIndex(0, longName);
	if (idx == m_options.size())
		throw Exception(MessageFormatter("Option '%1' has not been defined with addOption().").arg(longName),
						"[ArgParser::hasOption]");
	return m_options[idx];
}


const ArgParser::OptionRecord & ArgParser::record(char shortName) const {
	// A zero short name must not reach optionIndex(), which would switch to comparing long names
	// with the empty string. It is treated as undefined and throws.
	const std::size_t idx = shortName == 0 ? m_options.size() : optionIndex(shortName, std::string());
	if (idx == m_options.size())
		throw Exception(MessageFormatter("Option '%1' has not been defined with addOption().")
						.arg(shortNameText(shortName)), "[ArgParser::hasOption]");
	return m_options[idx];
}


// True means that the option holds a non-empty value, not that it is switched on: after
// "--help=false" this returns true while flagEnabled("help") returns false. A default value does
// not count. A name that was never registered throws.
bool ArgParser::hasOption(const std::string & longName) const {
	return !record(longName).value.empty();
}


bool ArgParser::hasOption(char shortName) const {
	return !record(shortName).value.empty();
}


std::string ArgParser::option(const std::string & longName) const {
	const OptionRecord & rec = record(longName);
	// An empty value stands for "not set", so an option cannot be set to an empty text when its
	// default is not empty.
	return rec.value.empty() ? rec.defaultValue : rec.value;
}


std::string ArgParser::option(char shortName) const {
	const OptionRecord & rec = record(shortName);
	return rec.value.empty() ? rec.defaultValue : rec.value;
}


bool ArgParser::flagEnabled(const std::string & longName) const {
	return option(longName) == "true";
}


void ArgParser::setOption(const std::string & longName, const std::string & value) {
	const std::size_t idx = optionIndex(0, longName);
	if (idx == m_options.size())
		throw Exception(MessageFormatter("Unknown option '--%1'.").arg(longName), "[ArgParser::setOption]");
	// Clearing the marker stops missingValueText() from reporting an option that was given without
	// a value and is supplied here. timesGiven is left alone because it counts command-line
	// occurrences. An empty value brings the default back.
	m_options[idx].value = value;
	m_options[idx].givenWithoutValue = false;
}


// Builds the text from the parsed state instead of repeating argv: positional arguments on the
// first line, then one line per flag and after them one per value option, each group in
// registration order. Options that rest on their default are left out, and the short name is
// preferred where there is one.
std::string ArgParser::commandLine() const {
	std::string cmd;
	for (std::size_t i = 0; i < m_args.size(); ++i) {
		if (i > 0)
			cmd += " ";
		cmd += m_args[i];
	}
	for (const OptionRecord & rec : m_options) {
		if (!rec.isFlag || rec.value.empty())
			continue;
		cmd += "\n ";
		cmd += rec.shortName != 0 ? "-" + shortNameText(rec.shortName) : "--" + rec.longName;
	}
	for (const OptionRecord & rec : m_options) {
		if (rec.isFlag || rec.value.empty())
			continue;
		cmd += "\n ";
		cmd += rec.shortName != 0 ? "-" + shortNameText(rec.shortName) : "--" + rec.longName;
		cmd += "=" + rec.value;
	}
	return cmd;
}


// Needs the state left by parse(). The return value true means that the help or man page was
// printed; "cmd-line" and "options-left" print their text and still let the method go on. With
// both "help" and "man-page" set, only the help appears.
bool ArgParser::processDefaultOptions(std::ostream & out) const {
	try {
		if (flagEnabled("cmd-line"))
			out << "Command line: " << commandLine() << std::endl;
		if (flagEnabled("options-left") && !m_optionsLeft.empty()) {
			out << "Options left:\n";
			for (const std::string & arg : m_optionsLeft)
				out << arg << ' ';
			out << std::endl;
		}
		if (flagEnabled("help")) {
			printHelp(out);
			return true;
		}
		if (flagEnabled("man-page")) {
			printManPage(out);
			return true;
		}
	}
	catch (std::exception & ex) {
		// An exception ends in a message on the error stream and the result false, the same result
		// as when no page was asked for.
		std::cerr << ex.what() << std::endl;
		std::cerr << "Exception while processing default command-line arguments." << std::endl;
	}
	return false;
}


void ArgParser::printHelp(std::ostream & out) const {
	out << "Syntax: " << m_applicationName;
	if (!m_syntaxText.empty())
		out << " " << m_syntaxText << "\n\n";
	else
		out << " [flags] [options] arg1 arg2 ...\n\n";
	printFlags(out, 79, 20);
	printOptions(out, 79, 20);
}


void ArgParser::printManPage(std::ostream & out) const {
	out << ".TH \"" << toUpper(m_applicationName) << "\" 1 \"" << m_manDate << "\" \""
		<< m_manVersion << "\" \"" << m_manHeader << "\"\n";
	out << ".SH NAME\n";
	// The groff sequence \fR returns to the roman font, so the bold type started by .B covers the
	// application name but not the description.
	out << ".B " << m_applicationName << "\\fR \\- " << m_shortDescription << "\n";
	out << ".SH SYNOPSIS\n";
	out << ".B " << m_applicationName;
	if (!m_syntaxText.empty())
		out << "\\fR " << m_syntaxText << "\n";
	else
		out << " [flags] [options] arg1 arg2 ...\n";
	out << ".SH DESCRIPTION\n" << m_longDescription << "\n";
	printManEntries(out, true);
	printManEntries(out, false);
}


void ArgParser::printFlags(std::ostream & out, unsigned int lineWidth, unsigned int indent) const {
	printEntries(out, true, lineWidth, indent);
}


void ArgParser::printOptions(std::ostream & out, unsigned int lineWidth, unsigned int indent) const {
	printEntries(out, false, lineWidth, indent);
}


void ArgParser::printEntries(std::ostream & out, bool flags, unsigned int lineWidth, unsigned int indent) const {
	// The heading is written with the first matching entry, so a group without entries leaves
	// neither a heading nor an empty line.
	bool headerWritten = false;
	for (const OptionRecord & rec : m_options) {
		if (rec.isFlag != flags)
			continue;
		if (!headerWritten) {
			out << (flags ? "Flags:\n" : "Options:\n");
			headerWritten = true;
		}
		const std::string names = flags ? flagSyntax(rec.shortName, rec.longName, false)
										: optionSyntax(rec.shortName, rec.longName, rec.valueDescription, false);
		for (const std::string & line : wrapDescription("  " + names + "  ", rec.description, lineWidth, indent))
			out << line << '\n';
	}
	if (headerWritten)
		out << '\n';
}


void ArgParser::printManEntries(std::ostream & out, bool flags) const {
	bool headerWritten = false;
	for (const OptionRecord & rec : m_options) {
		if (rec.isFlag != flags)
			continue;
		if (!headerWritten) {
			out << (flags ? ".SH FLAGS\n" : ".SH OPTIONS\n");
			headerWritten = true;
		}
		const std::string names = flags ? flagSyntax(rec.shortName, rec.longName, true)
										: optionSyntax(rec.shortName, rec.longName, rec.valueDescription, true);
		// The .IP macro sets the names as the tag of an indented paragraph, 4 being the
		// indentation. The names carry their own font changes because they were built with groff
		// set to true.
		out << ".IP \"" << names << "\" 4\n" << rec.description << '\n';
	}
	if (headerWritten)
		out << '\n';
}


std::string ArgParser::flagSyntax(char shortName, const std::string & longName, bool groff) {
	std::string shortText;
	std::string longText;
	if (shortName != 0)
		shortText = groff ? "\\fB\\-" + shortNameText(shortName) + "\\fR" : "-" + shortNameText(shortName);
	if (!longName.empty())
		longText = groff ? "\\fB\\-\\-" + longName + "\\fR" : "--" + longName;
	if (!shortText.empty() && !longText.empty())
		return shortText + ", " + longText;
	// At most one of the two texts is non-empty here, so joining them returns the one that exists.
	return shortText + longText;
}


std::string ArgParser::optionSyntax(char shortName, const std::string & longName,
									const std::string & valueDescription, bool groff)
{
	std::string shortText;
	std::string longText;
	// Without a value description the placeholder becomes "=<...>".
	const std::string valueText = "=<" + (valueDescription.empty() ? std::string("...") : valueDescription) + ">";
	// the value is described once, after the long name ("-o, --output-dir=<directory>")
	if (shortName != 0)
		shortText = (groff ? "\\fB\\-" + shortNameText(shortName) + "\\fR" : "-" + shortNameText(shortName))
				+ (longName.empty() ? valueText : std::string());
	if (!longName.empty())
		longText = (groff ? "\\fB\\-\\-" + longName + "\\fR" : "--" + longName) + valueText;
	if (!shortText.empty() && !longText.empty())
		return shortText + ", " + longText;
	return shortText + longText;
}


// Lays out the names in a left column and the description in a column that starts at indent. Line
// breaks in the description start new output lines, and other white space only separates words.
std::vector<std::string> ArgParser::wrapDescription(const std::string & nameColumn, const std::string & description,
													unsigned int lineWidth, unsigned int indent)
{
	std::vector<std::string> lines;

	// paragraphs; an empty description gives one empty paragraph
	std::list<std::string> paragraphs;
	explodeToList(description, paragraphs, '\n', false);

	const std::string indentText(indent, ' ');
	// One column less than indent, because the blank put before the first word fills the last one.
	// With indent 20, "  --help  " is padded from 10 to 19 characters and the description starts
	// at offset 20.
	const std::size_t nameWidth = indent > 0 ? indent - 1 : 0;
	std::string current = nameColumn;
	if (current.size() < nameWidth)
		current.resize(nameWidth, ' ');
	else {
		// Names that reach the description column get a line of their own. The empty current makes
		// the next word start with the full indentation.
		lines.push_back(current);
		current.clear();
	}

	std::vector<std::string> words;
	for (const std::string & paragraph : paragraphs) {
		explodeWithFlags(paragraph, words, " \t\r\n\v\f", 0);
		for (const std::string & word : words) {
			std::string candidate = current.empty() ? indentText + word : current + " " + word;
			// A line may be exactly lineWidth long. A word that is too long by itself is not
			// split: it goes on its own line and exceeds the width.
			if (candidate.size() > lineWidth && !current.empty()) {
				lines.push_back(current);
				current = indentText + word;
			}
			else
				current.swap(candidate);
		}
		// This also runs for a paragraph without words. For an empty description it is what
		// outputs the padded name column.
		lines.push_back(current);
		current.clear();
	}
	return lines;
}


std::vector<std::string> ArgParser::optionsGivenWithoutValue() const {
	std::vector<std::string> names;
	for (const OptionRecord & rec : m_options) {
		if (rec.givenWithoutValue)
			names.push_back(rec.longName);
	}
	return names;
}


std::string ArgParser::unknownOptionsText() const {
	if (m_optionsLeft.empty())
		return std::string();
	std::string names;
	std::string reason;
	// The first argument that yields a reason supplies the explanation for the whole message,
	// while the names of all left-over arguments are listed.
	for (const std::string & arg : m_optionsLeft) {
		names += (names.empty() ? "'" : ", '") + arg + "'";
		if (reason.empty())
			reason = gluedShortFlagsReason(arg);
	}
	return MessageFormatter("Unknown option%1 %2%3.").arg(m_optionsLeft.size() > 1 ? "s" : "").arg(names)
			.arg(reason.empty() ? std::string() : ": " + reason).str();
}


std::string ArgParser::gluedShortFlagsReason(const std::string & arg) const {
	// only a flag with more text after its short name is left over with a known first character
	if (arg.size() < 3 || arg[0] != '-' || arg[1] == '-' || arg[1] == '=')
		return std::string();
	if (optionIndex(arg[1], std::string()) == m_options.size())
		return std::string();
	const std::string letters = arg.substr(1);
	std::string split;
	// With flags 'x' and 't', "-xt" gives the suggestion "-x -t". One character that is not the
	// short name of a flag, such as 'q' in "-xq" when no 'q' is registered, discards the split,
	// and the general hint with "-x" is used instead.
	for (char c : letters) {
		const std::size_t idx = c == '=' ? m_options.size() : optionIndex(c, std::string());
		if (idx == m_options.size() || !m_options[idx].isFlag) {
			split.clear();
			break;
		}
		split += (split.empty() ? "-" : " -") + shortNameText(c);
	}
	if (!split.empty())
		return MessageFormatter("short options are given one at a time, e.g. '%1'").arg(split).str();
	return MessageFormatter("a short option is one character after the dash, e.g. '-%1'")
			.arg(shortNameText(arg[1])).str();
}


std::string ArgParser::repeatedOptionsText() const {
	for (const OptionRecord & rec : m_options) {
		// Short and long spelling count towards the same record, so "-x" together with its long
		// form is a repetition. The first repeated option in registration order is reported.
		if (rec.timesGiven == 2)
			return MessageFormatter("Option '%1' is given twice.").arg(rec.longName).str();
		if (rec.timesGiven > 2)
			return MessageFormatter("Option '%1' is given %2 times.").arg(rec.longName).arg(rec.timesGiven).str();
	}
	return std::string();
}


std::string ArgParser::missingValueText() const {
	// Returns the first problem found in registration order, so a command line with several
	// mistakes shows one at a time.
	for (const OptionRecord & rec : m_options) {
		// "--test-init=" read as on would stop a run the user may have meant to make
		if (rec.givenWithoutValue && rec.isFlag)
			return MessageFormatter("Missing value of flag %1: give the flag alone, or as '--%2=true' or "
					"'--%3=false'.").arg(rec.longName).arg(rec.longName).arg(rec.longName).str();
		if (rec.givenWithoutValue)
			return MessageFormatter("Missing value of option %1: a value is needed after '--%2='.")
					.arg(rec.longName).arg(rec.longName).str();
		// a flag reads "true" or "false" only: "-t=1" read as off would run what the user meant to stop
		if (rec.isFlag && rec.timesGiven > 0 && rec.value != "true" && rec.value != "false")
			return MessageFormatter("Invalid value '%1' of flag %2: give the flag alone, or as '--%3=true' or "
					"'--%4=false'.").arg(rec.value).arg(rec.longName).arg(rec.longName).arg(rec.longName).str();
	}
	return std::string();
}


std::string ArgParser::surplusArgumentsText(const std::string & what) const {
	// Two entries are the program name and the one permitted argument. The listing below starts at
	// index 1 to leave the program name out.
	if (m_args.size() <= 2)
		return std::string();
	std::string names;
	for (std::size_t i = 1; i < m_args.size(); ++i)
		names += (names.empty() ? "'" : ", '") + m_args[i] + "'";
	return MessageFormatter("Only one %1 may be given: %2.").arg(what).arg(names).str();
}

} // namespace ZEK
