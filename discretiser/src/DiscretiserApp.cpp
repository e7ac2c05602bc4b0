#include <CMD/DiscretiserApp.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include <ZEK/ArgParser.h>
#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/Path.h>
#include <ZEK/StringUtils.h>

#include <KORVINA/PhysicalRange.h>

#include <CMD/DiscretiserSettings.h>
#include <CMD/GridRegeneration.h>
#include <CMD/KeywordList.h>
#include <CMD/Keywords.h>
#include <CMD/PauseOnExit.h>

namespace CMD {

const char * const DiscretiserApp::EXIT_CODE_HELP =
	"Exit codes:\n"
	"  0   project written, or help page printed\n"
	"  1   missing or unreadable project file, unknown option, option without a value after '=',\n"
	"      invalid value (a stretch factor or level-of-detail that is a number but not above 1 and\n"
	"      at most 10, too small a minimum or maximum step), or discretisation failed\n"
	"      (also when the new grid would have a cell below 1 um; the project is left unchanged)\n"
	"  2   first selection coordinate without three values\n"
	"  3   second selection coordinate without three values\n"
	"  4   selection coordinate not a whole number\n"
	"  5   stretchX not a finite number (also nan or inf)\n"
	"  6   stretchY not a finite number (also nan or inf)\n"
	"  7   stretchZ not a finite number (also nan or inf)\n"
	"  8   project grid without steps in x, y or z\n"
	"  9   selection index out of range of the discretisation grid, or a second selection\n"
	"      coordinate before the first\n"
	"  10  level-of-detail not a finite number (also nan or inf)\n"
	"  11  project file could not be written (an existing file is left unchanged)\n";

namespace {

const char * const FUNC_ID = "[main]";
const char * const FLAGS = "Keywords::flags_t";
const char * const OPTIONS = "Keywords::options_t";

/*! Value descriptions of the options shown in the help page, in enumerator order. */
const char * const OPTION_VALUE_DESCRIPTIONS[Keywords::NUM_O] = {
	"level", "auto|equi|vari", "X|Y|Z|XY|YZ|XZ|XYZ", "1.25", "[(0,0,0);(1,1,1)]",
	"double", "double", "double", "double", "double", "double", "double", "double", "double",
	"(uint,uint,uint)", "(uint,uint,uint)", "(double,double,double)", "file" };

/*! Registered defaults of the options, in enumerator order. */
const char * const OPTION_DEFAULTS[Keywords::NUM_O] = {
	"", "auto", "XYZ", "1.25", "", "1.25", "1.25", "1.25", "0.001", "0.001", "0.001",
	"0.5", "0.5", "0.5", "(10,10,10)", "(10,10,10)", "(0.1,0.1,0.1)", "" };

/*! Ends a run early with an exit code after its message was written. */
struct ExitRequest {
	int code;
};

void error(const std::string & msg) {
	ZEK::postMessage(msg, ZEK::MessageType::Error, FUNC_ID, -1);
}

/*! Writes the error and ends the run with the code. */
[[noreturn]] void fail(const std::string & msg, int code) {
	error(msg);
	throw ExitRequest{ code };
}

void progress(const ZEK::MessageFormatter & msg, int level) {
	ZEK::postFormattedMessage(msg, ZEK::MessageType::Progress, FUNC_ID, level);
}

std::string optionName(int o) {
	return KeywordList::Keyword(OPTIONS, o);
}

std::string flagName(int f) {
	return KeywordList::Keyword(FLAGS, f);
}

/*! Splits at every separator, keeping empty parts. */
std::vector<std::string> split(const std::string & text, char sep) {
	std::vector<std::string> parts(1);
	for (char c : text) {
		if (c == sep)
			parts.emplace_back();
		else
			parts.back() += c;
	}
	return parts;
}

/*! The three parts of a triple "(a,b,c)", without the outer brackets; throws the count message
	unless there are exactly three (an empty part after a trailing comma does not count). */
std::vector<std::string> parseTriple(const std::string & value, const std::string & countMessage) {
	std::vector<std::string> parts = split(value, ',');
	if (parts.size() > 1 && parts.back().empty())
		parts.pop_back();
	if (parts.size() != 3)
		throw ZEK::Exception(countMessage, FUNC_ID);
	// the brackets come in pairs: "(3,1,1" is as much a typing error as "3,1,1)"
	const bool opened = value.find('(') != std::string::npos;
	const bool closed = value.find(')') != std::string::npos;
	if (opened != closed)
		throw ZEK::Exception(countMessage, FUNC_ID);
	ZEK::trim(parts[0], "(");
	ZEK::trim(parts[2], ")");
	return parts;
}

/*! The text without the blanks and tabs around it. */
std::string trimmed(const std::string & text) {
	const std::size_t first = text.find_first_not_of(" \t");
	if (first == std::string::npos)
		return std::string();
	return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/*! The start of a number's text past a '+' in front of a digit or the decimal point, which the
	project's number readers take ("+2" is 2); "+-2" or "++2" stay no numbers. */
const char * pastPlus(const std::string & t) {
	const char * p = t.data();
	if (t.size() > 1 && p[0] == '+' && ((p[1] >= '0' && p[1] <= '9') || p[1] == '.'))
		++p;
	return p;
}

/*! Reads the whole text (blanks around it aside) as a number in the C locale's notation, '.'
	the decimal point, whatever the user's locale; "0,0001" is no number and "0.5x" neither.
	Returns the reason when the text is no finite number ("not a number ..." or "not a finite
	number."), else an empty text. */
std::string readNumber(const std::string & text, double & value) {
	const std::string t = trimmed(text);
	const char * const first = pastPlus(t);
	const char * const last = t.data() + t.size();
	double parsed = 0;
	const std::from_chars_result res = std::from_chars(first, last, parsed, std::chars_format::general);
	if (res.ptr == first || res.ptr != last)
		return "not a number (numbers are written with '.' as decimal point).";
	// the library's reader rounds a value out of range to infinity or zero, as every reader here
	value = ZEK::string2val<double>(std::string(first, last));
	if (!std::isfinite(value))
		return "not a finite number.";
	return std::string();
}

/*! The reason of readInteger() for a whole number beyond what the option can hold. */
const char * const OUT_OF_RANGE = "out of range.";

/*! Reads the whole text (blanks around it aside) as a whole number of type T. Returns the
	reason when it is none or one T cannot hold (OUT_OF_RANGE), else an empty text. */
template <typename T>
std::string readInteger(const std::string & text, T & value) {
	const std::string t = trimmed(text);
	const char * const first = pastPlus(t);
	const char * const last = t.data() + t.size();
	const std::from_chars_result res = std::from_chars(first, last, value);
	if (res.ptr == first || res.ptr != last)
		return "not a whole number.";
	if (res.ec == std::errc::result_out_of_range)
		return OUT_OF_RANGE;
	if (res.ec != std::errc())
		return "not a whole number.";
	return std::string();
}

/*! The refusal of a value, naming the option and the text as typed. */
std::string refusal(const std::string & option, const std::string & typed, const std::string & reason) {
	return ZEK::MessageFormatter("Invalid value '%1' of option %2: %3").arg(typed).arg(option).arg(reason).str();
}

/*! The refusal of one value of a triple option, naming its part. */
std::string refusal(const std::string & option, const char * part, const std::string & typed, const std::string & reason) {
	return ZEK::MessageFormatter("Invalid value '%1' for %2 of option %3: %4").arg(trimmed(typed)).arg(part)
		.arg(option).arg(reason).str();
}

/*! Writes the refusal and then ends the run with the option's own message and exit code. */
[[noreturn]] void refuse(const std::string & refusalText, const std::string & message, int code) {
	error(refusalText);
	fail(message, code);
}

/*! The double of an option's text; a text that is no finite number is refused by name, followed
	by the option's message and exit code. */
double numberOption(const std::string & option, const std::string & typed, const std::string & message, int code) {
	double value = 0;
	const std::string reason = readNumber(typed, value);
	if (!reason.empty())
		refuse(refusal(option, typed, reason), message, code);
	return value;
}

/*! Largest stretch factor: beyond it the refinement gives cells of no width at all. */
const double MAX_STRETCH = 10;

/*! A stretch factor option (stretchX/Y/Z, level-of-detail): a finite number greater than 1 (a
	geometric series of 1 or below never ends) and at most MAX_STRETCH. A text that is no number
	is refused with the option's message and exit code, a number out of that range with exit code 1. */
double stretchOption(const ZEK::ArgParser & args, const std::string & option, const std::string & message, int code) {
	const std::string typed = args.option(option);
	const double value = numberOption(option, typed, message, code);
	if (!(value > 1) || value > MAX_STRETCH)
		fail(refusal(option, typed, ZEK::MessageFormatter("a stretch factor must be greater than 1 and at most %1.")
			.arg(MAX_STRETCH).str()), DiscretiserApp::EC_Error);
	return value;
}

/*! A value of a triple option; a failure is thrown naming the part, with the message added. */
template <typename T>
T tripleValue(const std::string & option, const char * part, const std::string & typed, const std::string & message) {
	T value = 0;
	std::string reason;
	if constexpr (std::is_floating_point_v<T>)
		reason = readNumber(typed, value);
	else
		reason = readInteger(typed, value);
	if (!reason.empty())
		throw ZEK::Exception(ZEK::Exception(refusal(option, part, typed, reason), FUNC_ID), message, FUNC_ID);
	return value;
}

/*! The equidistant settings from nXYZ, nXYZEach and dXYZ. */
void readEquidistantOptions(const ZEK::ArgParser & args, DiscretiserSettings & s) {
	const char * const AXES[3] = { "x", "y", "z" };
	int given = 0;
	const int countOptions[2] = { Keywords::O_NXYZ, Keywords::O_NXYZEach };
	for (int o : countOptions) {
		if (!args.hasOption(optionName(o)))
			continue;
		++given;
		s.m_useCount = true;
		if (o == Keywords::O_NXYZEach)
			s.m_perElement = true;
		const std::vector<std::string> parts = parseTriple(args.option(optionName(o)),
			"Element counts not specified correctly in parameter " + optionName(o) +
			". Please use pattern (<nxValue>,<nyValue>,<nzValue>).");
		for (int i = 0; i < 3; ++i) {
			const std::string part = std::string("n") + AXES[i];
			const long long n = tripleValue<long long>(optionName(o), part.c_str(), parts[i],
				"Invalid argument for " + part + ". Please check command line syntax.");
			// a count is no negative number on any axis ("-1" is a count, only a wrong one)
			if (n < (i == 0 ? 1 : 0))
				throw ZEK::Exception(refusal(optionName(o), part.c_str(), parts[i], "at least 1 element is needed."), FUNC_ID);
			if (i != 0)
				continue;	// rows and stack planes are not refined
			// as many elements as the series of the other modes may have; a count beyond gives a step
			// that the refusal would name instead of the count
			const unsigned int MAX_COUNT = 1000000;
			if (n > MAX_COUNT)
				throw ZEK::Exception(refusal(optionName(o), part.c_str(), parts[i],
					ZEK::MessageFormatter("more than %1 elements.").arg(MAX_COUNT).str()), FUNC_ID);
			s.m_n = static_cast<unsigned int>(n);
		}
	}
	if (args.hasOption(optionName(Keywords::O_DXYZ))) {
		++given;
		s.m_useCount = false;
		s.m_perElement = false;
		const std::vector<std::string> parts = parseTriple(args.option(optionName(Keywords::O_DXYZ)),
			"Element widths not specified correctly in parameter " + optionName(Keywords::O_DXYZ) +
			". Please use pattern (<dxValue>,<dyValue>,<dzValue>).");
		const std::string option = optionName(Keywords::O_DXYZ);
		for (int i = 0; i < 3; ++i) {
			const std::string part = std::string("d") + AXES[i];
			const double d = tripleValue<double>(option, part.c_str(), parts[i],
				"Invalid argument for " + part + ". Please check command line syntax.");
			if (i != 0)
				continue;	// rows and stack planes are not refined
			// the target width is a cell width, refused rather than replaced
			const std::string problem = KORVINA::PhysicalRange::problem(KORVINA::PhysicalRange::CellWidth, d);
			if (!problem.empty())
				throw ZEK::Exception(refusal(option, part.c_str(), parts[i], problem), FUNC_ID);
			s.m_d = d;
		}
	}
	if (given == 0)
		throw ZEK::Exception(ZEK::MessageFormatter("Equi-distant mode requires one of the options %1, %2 or %3.")
			.arg(optionName(Keywords::O_NXYZ)).arg(optionName(Keywords::O_NXYZEach)).arg(optionName(Keywords::O_DXYZ)),
			FUNC_ID);
	if (given > 1)
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot have options %1, %2 and %3 at the same time, please use only one!")
			.arg(optionName(Keywords::O_NXYZ)).arg(optionName(Keywords::O_NXYZEach)).arg(optionName(Keywords::O_DXYZ)),
			FUNC_ID);
}

/*! The text inside the pair of brackets open/close around it (blanks around them ignored), or the
	text itself when it has neither. False when only one of the pair is there or another bracket of
	the kind is left inside: "[(0,0,0);(3,0,0)" is as much a typing error as "((0,0,0)". */
bool insideBrackets(const std::string & text, char open, char close, std::string & inner) {
	inner = trimmed(text);
	const bool opened = !inner.empty() && inner.front() == open;
	const bool closed = !inner.empty() && inner.back() == close;
	if (opened != closed)
		return false;
	if (opened)
		inner = inner.substr(1, inner.size() - 2);
	return inner.find(open) == std::string::npos && inner.find(close) == std::string::npos;
}

/*! The selection "[(l,b,k);(r,t,f)]" into the settings; refuses unpaired brackets, indices outside
	the grid and a second coordinate before the first. */
void readSelection(const std::string & value, DiscretiserSettings & s) {
	std::string inner;
	if (!insideBrackets(value, '[', ']', inner))
		fail("Invalid selection given on commandline! The square brackets do not match: please use pattern [(x,y,z);(x,y,z)].",
			DiscretiserApp::EC_Error);
	const std::vector<std::string> coords = split(inner, ';');
	if (coords.size() != 2)
		fail("Invalid selection given on commandline! Please add two coordinates separated by semi-colon.", DiscretiserApp::EC_Error);
	std::string firstText;
	std::vector<std::string> first;
	if (insideBrackets(coords[0], '(', ')', firstText))
		first = split(firstText, ',');
	if (first.size() != 3)
		fail("Invalid selection given on commandline! Please add a valid first coordinate using pattern: (x,y,z).",
			DiscretiserApp::EC_FirstCoordinate);
	std::string secondText;
	std::vector<std::string> second;
	if (insideBrackets(coords[1], '(', ')', secondText))
		second = split(secondText, ',');
	if (second.size() != 3)
		fail("Invalid selection given on commandline! Please add a valid second coordinate using pattern: (x,y,z).",
			DiscretiserApp::EC_SecondCoordinate);
	const char * const outOfGrid = "Invalid selection given on commandline! Index out of range of the discretisation grid.";
	int idx[6];
	for (int i = 0; i < 6; ++i) {
		const std::string & typed = i < 3 ? first[i] : second[i - 3];
		const std::string reason = readInteger(typed, idx[i]);
		// a whole number too large for an index lies outside every grid
		if (reason == OUT_OF_RANGE)
			refuse(refusal(optionName(Keywords::O_Selection), trimmed(typed), "out of range of the discretisation grid."),
				outOfGrid, DiscretiserApp::EC_SelectionOutOfGrid);
		if (!reason.empty())
			refuse(refusal(optionName(Keywords::O_Selection), trimmed(typed), reason),
				"Invalid selection given on commandline! Please check selection string.", DiscretiserApp::EC_SelectionValue);
	}
	// indices are refused before any grid operation could use them
	const std::size_t n[3] = { s.m_project.m_disc.XSteps.m_data.size(), s.m_project.m_disc.YSteps.m_data.size(),
		s.m_project.m_disc.ZSteps.m_data.size() };
	for (int i = 0; i < 6; ++i) {
		if (idx[i] < 0 || static_cast<std::size_t>(idx[i]) >= n[i % 3])
			fail(outOfGrid, DiscretiserApp::EC_SelectionOutOfGrid);
	}
	// a reversed range selects nothing: the run would write the project unrefined as if it had worked
	const char * const AXES[3] = { "x", "y", "z" };
	for (int d = 0; d < 3; ++d) {
		if (idx[d] > idx[d + 3])
			fail(ZEK::MessageFormatter("Invalid selection given on commandline! The second coordinate lies before "
				"the first in %1 (%2 > %3): give the lower index first.").arg(AXES[d]).arg(idx[d]).arg(idx[d + 3]).str(),
				DiscretiserApp::EC_SelectionOutOfGrid);
	}
	s.m_selection.set(static_cast<unsigned int>(idx[0]), static_cast<unsigned int>(idx[1]), static_cast<unsigned int>(idx[2]),
		static_cast<unsigned int>(idx[3]), static_cast<unsigned int>(idx[4]), static_cast<unsigned int>(idx[5]));
}


int evaluate(ZEK::ArgParser & args, int argc, const char * const argv[], std::ostream & out, PauseOnExit & pause) {
	// 1. the vocabulary
	for (int o = 0; o < Keywords::NUM_O; ++o)
		args.addOption(KeywordList::Unit(OPTIONS, o)[0], optionName(o), KeywordList::Description(OPTIONS, o),
			OPTION_VALUE_DESCRIPTIONS[o], OPTION_DEFAULTS[o]);
	for (int f = 0; f < Keywords::NUM_F; ++f)
		args.addOption(KeywordList::Unit(FLAGS, f)[0], flagName(f), KeywordList::Description(FLAGS, f),
			"true|false", "false");

	args.parse(argc, argv);
	if (args.option(flagName(Keywords::F_CloseOnExit)) == "true")
		pause.setEnabled(false);

	if (args.processDefaultOptions(out)) {
		if (args.flagEnabled("help"))
			out << "\n" << DiscretiserApp::EXIT_CODE_HELP;
		return DiscretiserApp::EC_Success;
	}

	if (args.hasOption(optionName(Keywords::O_VerbosityLevel))) {
		const std::string typed = args.option(optionName(Keywords::O_VerbosityLevel));
		int level = 0;
		const std::string reason = readInteger(typed, level);
		if (!reason.empty())
			throw ZEK::Exception(refusal(optionName(Keywords::O_VerbosityLevel), typed, reason), FUNC_ID);
		ZEK::MessageRouter::instance().active()->setConsoleVerbosityLevel(level);
	}

	// an option it does not know (misspelt "-o" for "--output-file") would leave the grid written
	// over the project file itself
	const std::string unknown = args.unknownOptionsText();
	if (!unknown.empty())
		fail(unknown, DiscretiserApp::EC_Error);
	const std::string repeated = args.repeatedOptionsText();
	if (!repeated.empty())
		fail(repeated, DiscretiserApp::EC_Error);
	// "--stretchX=" with nothing after it would run with the default as if the option were not there
	const std::string withoutValue = args.missingValueText();
	if (!withoutValue.empty())
		fail(withoutValue, DiscretiserApp::EC_Error);
	if (args.m_args.size() < 2)
		fail("Missing project file specification.", DiscretiserApp::EC_Error);
	// a second name ("input output") would leave the first project overwritten with its new grid
	const std::string surplus = args.surplusArgumentsText("project file");
	if (!surplus.empty())
		fail(surplus, DiscretiserApp::EC_Error);

	DiscretiserSettings s;
	s.m_projectFile = ZEK::WstringToUTF8(ZEK::ANSIToWstring(args.m_args[1]));
	if (args.hasOption(optionName(Keywords::O_OutputFile)))
		s.m_outputFile = ZEK::WstringToUTF8(ZEK::ANSIToWstring(args.option(optionName(Keywords::O_OutputFile))));

	if (!ZEK::Path(s.m_projectFile).exists())
		fail("Project file '" + s.m_projectFile + "' does not exist or is not accessible.", DiscretiserApp::EC_Error);

	const std::string readFailure = "Failed to read project file '" + s.m_projectFile + "' from given file path.";
	try {
		s.m_project.readXML(ZEK::Path(s.m_projectFile), false);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		fail(readFailure, DiscretiserApp::EC_Error);
	}
	catch (std::exception &) {
		fail(readFailure, DiscretiserApp::EC_Error);
	}

	// the stretch factors and the level of detail are checked whatever the mode, before any mode runs
	double levelOfDetail = 0;
	const bool hasLevelOfDetail = args.hasOption(optionName(Keywords::O_LevelOfDetail));
	if (hasLevelOfDetail)
		levelOfDetail = stretchOption(args, optionName(Keywords::O_LevelOfDetail),
			"Invalid value for all stretch factors submitted to parser.", DiscretiserApp::EC_LevelOfDetail);
	const char * const AXES[3] = { "x", "y", "z" };
	double stretch[3] = { 0, 0, 0 };
	for (int d = 0; d < 3; ++d) {
		const std::string name = optionName(Keywords::O_StretchX + d);
		if (args.hasOption(name))
			stretch[d] = stretchOption(args, name, std::string("Invalid value for stretch ") + AXES[d]
				+ " factor submitted to parser.", DiscretiserApp::EC_StretchX + d);
	}

	// mode
	const std::string mode = args.option(optionName(Keywords::O_Mode));
	if (mode == "auto") {
		s.m_mode = DiscretiserSettings::M_Automatic;
		ZEK::postMessage("Using automatic discretization.\n", ZEK::MessageType::Progress, FUNC_ID, 1);
		if (hasLevelOfDetail)
			s.m_stretch[0] = s.m_stretch[1] = s.m_stretch[2] = levelOfDetail;
	}
	else if (mode == "vari")
		s.m_mode = DiscretiserSettings::M_Variable;
	else if (mode == "equi") {
		s.m_mode = DiscretiserSettings::M_Equidistant;
		readEquidistantOptions(args, s);
	}
	else
		refuse(refusal(optionName(Keywords::O_Mode), mode, "allowed are 'auto', 'vari' and 'equi'."),
			"Invalid discretisation mode set.", DiscretiserApp::EC_Error);

	// selection
	const KORVINA::Disc & disc = s.m_project.m_disc;
	s.m_selection.set(0, 0, 0, static_cast<unsigned int>(disc.XSteps.m_data.size() - 1),
		static_cast<unsigned int>(disc.YSteps.m_data.size() - 1), static_cast<unsigned int>(disc.ZSteps.m_data.size() - 1));
	if (args.hasOption(optionName(Keywords::O_Selection)))
		readSelection(args.option(optionName(Keywords::O_Selection)), s);
	progress(ZEK::MessageFormatter("Discretizing range: %1\n").arg(s.m_selection.formattedString()), 1);

	// stretch factors
	for (int d = 0; d < 3; ++d) {
		if (stretch[d] != 0)
			s.m_stretch[d] = stretch[d];
	}
	if (s.m_mode != DiscretiserSettings::M_Equidistant)
		progress(ZEK::MessageFormatter("Using stretch factors: %1/%2/%3\n").arg(s.m_stretch[0]).arg(s.m_stretch[1])
			.arg(s.m_stretch[2]), 1);

	if (disc.XSteps.m_data.empty() || disc.YSteps.m_data.empty() || disc.ZSteps.m_data.empty())
		fail("Invalid discretisation for x, y, z in project file found. Please check project file.", DiscretiserApp::EC_EmptyGrid);

	// directions
	if (!args.hasOption(optionName(Keywords::O_Direction))) {
		s.m_directions = 7;
		ZEK::postMessage("Discretising in all directions\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	}
	else {
		const std::string given = args.option(optionName(Keywords::O_Direction));
		std::string rest = given;
		s.m_directions = 0;
		for (int d = 0; d < 3; ++d) {
			const char letter = "XYZ"[d];
			if (rest.find(letter) == std::string::npos)
				continue;
			s.m_directions |= 1 << d;
			rest = ZEK::replaceSubstring(rest, std::string(1, letter), std::string(), 1);
		}
		ZEK::trim(rest, " \t\r");
		if (!rest.empty() || s.m_directions == 0)
			throw ZEK::Exception(ZEK::Exception(refusal(optionName(Keywords::O_Direction), given,
				"allowed are the letters X, Y and Z (as 'X', 'XY' or 'XYZ')."), FUNC_ID),
				ZEK::MessageFormatter("Invalid format/value for argument '%1'").arg(optionName(Keywords::O_Direction)),
				FUNC_ID);
		progress(ZEK::MessageFormatter("Discretising in direction: %1\n").arg(given), 1);
	}

	// minimum and maximum widths
	for (int d = 0; d < 3; ++d) {
		if (!(s.m_directions & (1 << d)))
			continue;
		const std::string minName = optionName(Keywords::O_MinimumX + d);
		const std::string maxName = optionName(Keywords::O_MaximumX + d);
		s.m_minimum[d] = 0.001;
		if (args.hasOption(minName)) {
			const std::string typed = args.option(minName);
			s.m_minimum[d] = numberOption(minName, typed,
				std::string("Invalid argument for minimum ") + AXES[d] + " option. Please check command line syntax.",
				DiscretiserApp::EC_Error);
			// the smallest step is the smallest cell the refinement makes
			const std::string problem = KORVINA::PhysicalRange::problem(KORVINA::PhysicalRange::CellWidth, s.m_minimum[d]);
			if (!problem.empty())
				fail(refusal(minName, typed, problem), DiscretiserApp::EC_Error);
		}
		s.m_maximum[d] = std::numeric_limits<double>::max();
		if (args.hasOption(maxName)) {
			const std::string typed = args.option(maxName);
			const double mx = numberOption(maxName, typed,
				std::string("Invalid argument for maximum ") + AXES[d] + " option. Please check command line syntax.",
				DiscretiserApp::EC_Error);
			if (mx < s.m_minimum[d])
				fail(refusal(maxName, typed, ZEK::MessageFormatter("below the minimum step %1 m.").arg(s.m_minimum[d]).str()),
					DiscretiserApp::EC_Error);
			s.m_maximum[d] = mx;
		}
	}
	progress(ZEK::MessageFormatter("Using minimum element widths: %1/%2/%3\n").arg(s.m_minimum[0]).arg(s.m_minimum[1])
		.arg(s.m_minimum[2]), 1);
	progress(ZEK::MessageFormatter("Using maximum element widths: %1/%2/%3\n").arg(s.m_maximum[0]).arg(s.m_maximum[1])
		.arg(s.m_maximum[2]), 1);

	// disc modes of variable mode from the side flags
	auto given = [&](int f) { return args.option(flagName(f)) == "true"; };
	s.m_discMode[0] = (given(Keywords::F_Left) ? 1 : 0) + (given(Keywords::F_Right) ? 2 : 0);
	s.m_discMode[1] = (given(Keywords::F_Bottom) ? 1 : 0) + (given(Keywords::F_Top) ? 2 : 0);
	s.m_discMode[2] = (given(Keywords::F_Back) ? 1 : 0) + (given(Keywords::F_Front) ? 2 : 0);

	switch (GridRegeneration::run(s)) {
		case GridRegeneration::R_Written			: return DiscretiserApp::EC_Success;
		case GridRegeneration::R_PreparationFailed	: return DiscretiserApp::EC_Error;
		case GridRegeneration::R_CellTooSmall		: return DiscretiserApp::EC_Error;
		case GridRegeneration::R_WriteFailed		: return DiscretiserApp::EC_WriteFailed;
	}
	return DiscretiserApp::EC_Error;
}

} // namespace


int DiscretiserApp::run(int argc, const char * const argv[], std::ostream & out) {
	PauseOnExit pause;
	try {
		ZEK::ArgParser args;
		args.m_applicationName = "KorvinaDiscretiser";
		args.m_syntaxText = "[flags] [options] <project file>";
		return evaluate(args, argc, argv, out, pause);
	}
	catch (ExitRequest & req) {
		return req.code;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
	catch (std::exception & ex) {
		error(ex.what());
	}
	ZEK::postMessage("Critical error, discretisation aborted.", ZEK::MessageType::Error, static_cast<const char *>(nullptr), -1);
	return EC_Error;
}

} // namespace CMD
