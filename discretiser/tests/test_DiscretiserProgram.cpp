// The built KorvinaDiscretiser program: exit codes, messages and the written project files.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <ZEK/Path.h>

#include <KORVINA/Project.h>

#include <CMD/KeywordList.h>
#include <CMD/Keywords.h>

#include <KorvinaTest/WriteFailures.h>

#include "DiscretiserTestSupport.h"

#include <gtest/gtest.h>

using namespace disctest;

TEST(DiscretiserProgram, ExitCodesAndMessages) {
	struct Case { std::vector<std::string> args; int code; const char * message; };
	const Case cases[] = {
		{ { "-q" }, 1, "Missing project file specification." },
		{ { "-q", "--no-such-option", "wall.k6p" }, 1, "Unknown option '--no-such-option'." },
		{ { "-q", "--outfile=x.k6p", "--verbose", "wall.k6p" }, 1, "Unknown options '--outfile=x.k6p', '--verbose'." },
		{ { "-q", "missing.k6p" }, 1, "Project file 'missing.k6p' does not exist or is not accessible." },
		{ { "-q", "--mode=Auto", "wall.k6p" }, 1, "Invalid discretisation mode set." },
		{ { "-q", "--selection=[(0,0);(0,0,0)]", "wall.k6p" }, 2,
			"Invalid selection given on commandline! Please add a valid first coordinate using pattern: (x,y,z)." },
		{ { "-q", "--selection=[(0,0,0);(0,0)]", "wall.k6p" }, 3,
			"Invalid selection given on commandline! Please add a valid second coordinate using pattern: (x,y,z)." },
		{ { "-q", "--selection=[(0,a,0);(0,0,0)]", "wall.k6p" }, 4,
			"Invalid selection given on commandline! Please check selection string." },
		{ { "-q", "--selection=(0,0,0)", "wall.k6p" }, 1,
			"Invalid selection given on commandline! Please add two coordinates separated by semi-colon." },
		// brackets come in pairs, once around the selection and once around each coordinate
		{ { "-q", "--selection=[(0,0,0);(0,0,0)", "wall.k6p" }, 1,
			"Invalid selection given on commandline! The square brackets do not match: please use pattern [(x,y,z);(x,y,z)]." },
		{ { "-q", "--selection=(0,0,0);(0,0,0)]", "wall.k6p" }, 1, "The square brackets do not match" },
		{ { "-q", "--selection=[[(0,0,0);(0,0,0)]]", "wall.k6p" }, 1, "The square brackets do not match" },
		{ { "-q", "--selection=((0,0,0);(0,0,0))", "wall.k6p" }, 2,
			"Invalid selection given on commandline! Please add a valid first coordinate using pattern: (x,y,z)." },
		{ { "-q", "--selection=[(0,0,0;(0,0,0)]", "wall.k6p" }, 2, "a valid first coordinate" },
		{ { "-q", "--selection=[(0,0,0);0,0,0)]", "wall.k6p" }, 3,
			"Invalid selection given on commandline! Please add a valid second coordinate using pattern: (x,y,z)." },
		{ { "-q", "--selection=[(0,(0,0);(0,0,0)]", "wall.k6p" }, 2, "a valid first coordinate" },
		// without brackets as before; blanks around a bracket count as around a number
		{ { "-q", "--selection=0,0,0;0,0,0", "--output-file=out.k6p", "wall.k6p" }, 0, "Writing project to" },
		{ { "-q", "--selection= [ (0,0,0) ; (0,0,0) ] ", "--output-file=out.k6p", "wall.k6p" }, 0, "Writing project to" },
		{ { "-q", "--selection=[(0,0,0);(1,0,0)]", "wall.k6p" }, 9,
			"Invalid selection given on commandline! Index out of range of the discretisation grid." },
		{ { "-q", "--selection=[(-1,0,0);(0,0,0)]", "wall.k6p" }, 9,
			"Invalid selection given on commandline! Index out of range of the discretisation grid." },
		// a whole number no index can be is out of range, not "no whole number"
		{ { "-q", "--selection=[(0,0,0);(4294967296,0,0)]", "wall.k6p" }, 9,
			"Invalid value '4294967296' of option selection: out of range of the discretisation grid." },
		{ { "-q", "--selection=[(0,-99999999999,0);(0,0,0)]", "wall.k6p" }, 9,
			"Invalid selection given on commandline! Index out of range of the discretisation grid." },
		// a second coordinate before the first selects nothing: refused, not written unrefined
		{ { "-q", "--selection=[(2,0,0);(0,0,0)]", "wide3.k6p" }, 9,
			"Invalid selection given on commandline! The second coordinate lies before the first in x (2 > 0)" },
		{ { "-q", "--selection=[(0,0,0);(2,0,0)]", "--direction=X", "--mode=equi", "--nXYZ=(1,1,1)", "wide3.k6p" }, 0,
			"Writing project to" },
		{ { "-q", "--stretchX=abc", "wall.k6p" }, 5, "Invalid value for stretch x factor submitted to parser." },
		{ { "-q", "--stretchY=abc", "wall.k6p" }, 6, "Invalid value for stretch y factor submitted to parser." },
		{ { "-q", "wall_emptyZ.k6p" }, 1, "Failed to read project file 'wall_emptyZ.k6p' from given file path." },
		{ { "-q", "--level-of-detail=fine", "wall.k6p" }, 10, "Invalid value for all stretch factors submitted to parser." },
		{ { "-q", "--mode=equi", "--nXYZ=(2,1,1)", "--dXYZ=(0.1,1,1)", "wall.k6p" }, 1,
			"Cannot have options nXYZ, nXYZEach and dXYZ at the same time, please use only one!" },
		{ { "-q", "--mode=equi", "wall.k6p" }, 1, "Equi-distant mode requires one of the options nXYZ, nXYZEach or dXYZ." },
		{ { "-q", "--mode=equi", "--nXYZ=(2,1)", "wall.k6p" }, 1,
			"Element counts not specified correctly in parameter nXYZ. Please use pattern (<nxValue>,<nyValue>,<nzValue>)." },
		{ { "-q", "--direction=zx", "wall.k6p" }, 1, "Invalid format/value for argument 'direction'" },
		// a stretch factor of 1 or below would never end the geometric series, or only after too many steps
		{ { "-q", "--level-of-detail=0.8", "wall.k6p" }, 1, "Invalid value '0.8' of option level-of-detail: a stretch factor must be greater than 1 and at most 10." },
		{ { "-q", "--stretchX=1", "--minimumX=1e-5", "wall.k6p" }, 1, "Invalid value '1' of option stretchX: a stretch factor must be greater than 1 and at most 10." },
		{ { "-q", "--stretchX=1.000000001", "--minimumX=1e-6", "wide.k6p" }, 1,
			"is too small for the element width 2." },
		{ { "-q", "--minimumX=1e-6", "--maximumX=1e-6", "wide.k6p" }, 1,
			"Maximum step size 1e-06 is too small for the element width" },
		{ { "-q", "--minimumX=small", "wall.k6p" }, 1,
			"Invalid argument for minimum x option. Please check command line syntax." },
		// an option named with nothing after '=' is refused by name, not run with its default
		{ { "-q", "--stretchX=", "wall.k6p" }, 1, "Missing value of option stretchX: a value is needed after '--stretchX='." },
		{ { "-q", "--stretchZ= ", "wall.k6p" }, 1, "Missing value of option stretchZ: a value is needed after '--stretchZ='." },
		{ { "-q", "--level-of-detail=", "wall.k6p" }, 1, "Missing value of option level-of-detail" },
		{ { "-q", "--mode=", "wall.k6p" }, 1, "Missing value of option mode" },
		{ { "-q", "--output-file=", "wall.k6p" }, 1, "Missing value of option output-file" },
		{ { "-q", "--minimumX", "wall.k6p" }, 1, "Missing value of option minimumX" },
		{ { "-q", "--verbosity-level=", "wall.k6p" }, 1, "Missing value of option verbosity-level" },
	};
	for (const Case & c : cases) {
		KorvinaTest::ScratchDir dir;
		const std::string wall = copyFixture(dir, "wall.k6p");
		copyFixture(dir, "wall_emptyZ.k6p");
		const std::string wide = writeWallOfWidth(dir, "wide.k6p", "2");
		const std::string wide3 = writeWallOfWidth(dir, "wide3.k6p", "0.1 0.1 0.1");
		const std::string before = readFile(wall);
		const std::string wideBefore = readFile(wide);
		const std::string wide3Before = readFile(wide3);
		const RunResult r = runDiscretiser(c.args, dir);
		EXPECT_EQ(r.exitCode, c.code) << c.args[1] << "\n" << r.output;
		EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args[1] << "\n" << r.output;
		EXPECT_EQ(readFile(wall), before) << c.args[1];	// nothing written after an error
		EXPECT_EQ(readFile(wide), wideBefore) << c.args[1];
		if (c.code != 0) {
			EXPECT_EQ(readFile(wide3), wide3Before) << c.args[1];
		}
	}
}


// Every option and flag of the vocabulary named twice, by its long name or by its short and its
// long name, is refused by name and nothing is written: only one of the values could be used.
TEST(DiscretiserProgram, OptionsGivenTwiceAreRefused) {
	struct Line { std::vector<std::string> args; std::string name; };
	std::vector<Line> lines;
	const struct { const char * type; int count; const char * value; } kinds[] = {
		{ "Keywords::options_t", CMD::Keywords::NUM_O, "=2" }, { "Keywords::flags_t", CMD::Keywords::NUM_F, "" } };
	for (const auto & k : kinds) {
		for (int i = 0; i < k.count; ++i) {
			const std::string name = CMD::KeywordList::Keyword(k.type, i);
			const std::string letter = CMD::KeywordList::Unit(k.type, i);
			const std::string longForm = "--" + name + k.value;
			lines.push_back({ { longForm, longForm }, name });
			if (letter != " ")
				lines.push_back({ { "-" + letter + k.value, longForm }, name });
		}
	}
	ASSERT_GT(lines.size(), static_cast<std::size_t>(CMD::Keywords::NUM_O + CMD::Keywords::NUM_F));
	// the values differ
	lines.push_back({ { "--mode=equi", "--nXYZ=(8,1,1)", "--nXYZ=(4,1,1)" }, "nXYZ" });
	lines.push_back({ { "--mode=auto", "--mode=equi", "--nXYZ=(2,1,1)" }, "mode" });
	for (const Line & l : lines) {
		KorvinaTest::ScratchDir dir;
		const std::string wall = copyFixture(dir, "wall.k6p");
		const std::string before = readFile(wall);
		std::vector<std::string> args = l.args;
		args.push_back("wall.k6p");
		const RunResult r = runDiscretiser(args, dir);
		EXPECT_EQ(r.exitCode, 1) << l.args[0] << "\n" << r.output;
		EXPECT_NE(r.output.find("Option '" + l.name + "' is given twice."), std::string::npos) << l.args[0] << "\n" << r.output;
		EXPECT_EQ(readFile(wall), before) << l.args[0];
	}
}


// A short flag of the vocabulary glued to the next one ("-12" ran as "-1" alone), and every flag
// with nothing after '=' (read as on), is refused with the form that works, and nothing is written.
TEST(DiscretiserProgram, GluedShortFlagsAndEmptyFlagValuesAreRefused) {
	std::vector<std::string> letters;
	for (int i = 0; i < CMD::Keywords::NUM_F; ++i)
		if (CMD::KeywordList::Unit("Keywords::flags_t", i) != " ")
			letters.push_back(CMD::KeywordList::Unit("Keywords::flags_t", i));
	ASSERT_GE(letters.size(), 2u);
	std::vector<std::pair<std::string, std::string> > lines;
	for (std::size_t i = 0; i < letters.size(); ++i) {
		const std::string & a = letters[i];
		const std::string & b = letters[(i + 1) % letters.size()];
		lines.push_back({ "-" + a + b, "Unknown option '-" + a + b + "': short options are given one at a time, "
			"e.g. '-" + a + " -" + b + "'." });
	}
	lines.push_back({ "-12", "Unknown option '-12': short options are given one at a time, e.g. '-1 -2'." });
	lines.push_back({ "-1x", "Unknown option '-1x': a short option is one character after the dash, e.g. '-1'." });
	for (int i = 0; i < CMD::Keywords::NUM_F; ++i) {
		const std::string name = CMD::KeywordList::Keyword("Keywords::flags_t", i);
		lines.push_back({ "--" + name + "=", "Missing value of flag " + name + ": give the flag alone, or as '--"
			+ name + "=true' or '--" + name + "=false'." });
	}
	for (const auto & l : lines) {
		KorvinaTest::ScratchDir dir;
		const std::string wall = copyFixture(dir, "wall.k6p");
		const std::string before = readFile(wall);
		std::vector<std::string> args = { "--output-file=out.k6p", l.first, "wall.k6p" };
		if (l.first.rfind("--close-on-exit", 0) != 0)
			args.insert(args.begin(), "-q");	// given twice it would be refused as such
		const RunResult r = runDiscretiser(args, dir);
		EXPECT_EQ(r.exitCode, 1) << l.first << "\n" << r.output;
		EXPECT_NE(r.output.find(l.second), std::string::npos) << l.first << "\n" << r.output;
		EXPECT_EQ(readFile(wall), before) << l.first;
		EXPECT_FALSE(std::ifstream(dir.path("out.k6p")).good()) << l.first;
	}
}


// Every value option of the vocabulary named without its text - empty after '=', the value as the
// next word or glued to the short name - is refused by name with the form that works, and nothing
// is written (the next word would otherwise be taken for a second project file).
TEST(DiscretiserProgram, ValueOptionsWithoutTheirValueAreRefused) {
	std::vector<std::pair<std::vector<std::string>, std::string> > lines;
	for (int i = 0; i < CMD::Keywords::NUM_O; ++i) {
		const std::string name = CMD::KeywordList::Keyword("Keywords::options_t", i);
		const std::string letter = CMD::KeywordList::Unit("Keywords::options_t", i);
		lines.push_back({ { "--" + name + "=", "wall.k6p" }, name });
		lines.push_back({ { "--" + name, "2", "wall.k6p" }, name });
		if (letter != " ") {
			lines.push_back({ { "-" + letter + "=", "wall.k6p" }, name });
			lines.push_back({ { "-" + letter, "2", "wall.k6p" }, name });
			lines.push_back({ { "-" + letter + "2", "wall.k6p" }, name });
		}
	}
	ASSERT_GT(lines.size(), static_cast<std::size_t>(2 * CMD::Keywords::NUM_O));
	for (const auto & l : lines) {
		KorvinaTest::ScratchDir dir;
		const std::string wall = copyFixture(dir, "wall.k6p");
		const std::string before = readFile(wall);
		const RunResult r = runDiscretiser(l.first, dir);
		EXPECT_EQ(r.exitCode, 1) << l.first[0] << "\n" << r.output;
		EXPECT_NE(r.output.find("Missing value of option " + l.second + ": a value is needed after '--" + l.second
			+ "='."), std::string::npos) << l.first[0] << "\n" << r.output;
		EXPECT_EQ(readFile(wall), before) << l.first[0];
	}
}


// A second project file ("input output") is refused with the names given, and neither file is
// written: the first would otherwise be overwritten with the new grid and the second ignored.
TEST(DiscretiserProgram, MoreThanOneProjectFileIsRefused) {
	struct Case { std::vector<std::string> args; std::string message; };
	const Case cases[] = {
		{ { "wall.k6p", "other.k6p" }, "Only one project file may be given: 'wall.k6p', 'other.k6p'." },
		{ { "wall.k6p", "wall.k6p" }, "Only one project file may be given: 'wall.k6p', 'wall.k6p'." },
		{ { "--output-file=out.k6p", "wall.k6p", "other.k6p" },
		  "Only one project file may be given: 'wall.k6p', 'other.k6p'." },
		{ { "wall.k6p", "-q", "other.k6p", "missing.k6p" },
		  "Only one project file may be given: 'wall.k6p', 'other.k6p', 'missing.k6p'." },
	};
	for (const Case & c : cases) {
		KorvinaTest::ScratchDir dir;
		const std::string wall = copyFixture(dir, "wall.k6p");
		const std::string before = readFile(wall);
		const std::string other = dir.path("other.k6p");
		{
			std::ofstream out(other, std::ios::binary);
			out << before;
		}
		const RunResult r = runDiscretiser(c.args, dir);
		EXPECT_EQ(r.exitCode, 1) << c.args.back() << "\n" << r.output;
		EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args.back() << "\n" << r.output;
		EXPECT_EQ(readFile(wall), before) << c.args.back();
		EXPECT_EQ(readFile(other), before) << c.args.back();
		EXPECT_FALSE(std::ifstream(dir.path("out.k6p")).good()) << c.args.back();
	}
}


// Every number of the command line is read in the C notation, as a whole; a text that is no
// finite number, a width no cell may have and a maximum below the minimum are refused naming the
// option and the text as typed, and nothing is written. So is a refined grid the solver would
// refuse.
TEST(DiscretiserProgram, ValuesAreRefusedByNameWithTheTextAsTyped) {
	const std::string NOT_A_NUMBER = "not a number (numbers are written with '.' as decimal point).";
	const std::string TOO_SMALL = "below the smallest cell width of 0.001 mm (1 um).";
	struct Case { std::vector<std::string> args; int code; std::vector<std::string> messages; };
	const Case cases[] = {
		{ { "--minimumX=1e-9" }, 1, { "Invalid value '1e-9' of option minimumX: " + TOO_SMALL } },
		{ { "--minimumY=5e-324" }, 1, { "Invalid value '5e-324' of option minimumY: " + TOO_SMALL } },
		{ { "--minimumX=-1" }, 1, { "Invalid value '-1' of option minimumX: " + TOO_SMALL } },
		{ { "--minimumX=nan" }, 1, { "Invalid value 'nan' of option minimumX: not a finite number.",
			"Invalid argument for minimum x option. Please check command line syntax." } },
		{ { "--minimumX=1e999" }, 1, { "Invalid value '1e999' of option minimumX: not a finite number." } },
		{ { "--minimumX=0,0001" }, 1, { "Invalid value '0,0001' of option minimumX: " + NOT_A_NUMBER } },
		{ { "--maximumX=1e-9" }, 1, { "Invalid value '1e-9' of option maximumX: below the minimum step 0.001 m." } },
		{ { "--minimumZ=0.01", "--maximumZ=0.005" }, 1,
			{ "Invalid value '0.005' of option maximumZ: below the minimum step 0.01 m." } },
		{ { "--maximumX=inf" }, 1, { "Invalid value 'inf' of option maximumX: not a finite number.",
			"Invalid argument for maximum x option. Please check command line syntax." } },
		{ { "--level-of-detail=nan" }, 10, { "Invalid value 'nan' of option level-of-detail: not a finite number.",
			"Invalid value for all stretch factors submitted to parser." } },
		// refused by name rather than replaced by 1.25, in every mode and before any mode runs
		{ { "--level-of-detail=0", "--minimumX=1e-5" }, 1, { "Invalid value '0' of option level-of-detail: a stretch factor must be greater than 1 and at most 10." } },
		{ { "--mode=vari", "--left", "--stretchX=0" }, 1, { "Invalid value '0' of option stretchX: a stretch factor must be greater than 1 and at most 10." } },
		{ { "--mode=vari", "--left", "--stretchX=-1" }, 1, { "Invalid value '-1' of option stretchX: a stretch factor must be greater than 1 and at most 10." } },
		{ { "--mode=vari", "--left", "--stretchX=1e308" }, 1, { "Invalid value '1e308' of option stretchX: a stretch factor must be greater than 1 and at most 10." } },
		{ { "--mode=auto", "--stretchY=10.5" }, 1, { "Invalid value '10.5' of option stretchY: a stretch factor must be greater than 1 and at most 10." } },
		{ { "--mode=equi", "--dXYZ=(0.01,1,1)", "--level-of-detail=nan" }, 10,
		  { "Invalid value 'nan' of option level-of-detail: not a finite number." } },
		{ { "--mode=vari", "--left", "--stretchX=10" }, 0, { "Writing project to" } },
		// a '+' in front is taken, as the project's number readers take it; two signs are no number
		{ { "--mode=vari", "--left", "--stretchX=+2" }, 0, { "Writing project to" } },
		{ { "--mode=vari", "--left", "--stretchX=+-2" }, 5, { "Invalid value '+-2' of option stretchX: " + NOT_A_NUMBER } },
		{ { "--verbosity-level=+1" }, 0, { "Writing project to" } },
		{ { "--stretchX=inf" }, 5, { "Invalid value 'inf' of option stretchX: not a finite number." } },
		{ { "--mode=vari", "--stretchZ=1,5" }, 7, { "Invalid value '1,5' of option stretchZ: " + NOT_A_NUMBER,
			"Invalid value for stretch z factor submitted to parser." } },
		{ { "--mode=equi", "--dXYZ=(nan,1,1)" }, 1, { "Invalid value 'nan' for dx of option dXYZ: not a finite number.",
			"Invalid argument for dx. Please check command line syntax.", "Critical error, discretisation aborted." } },
		{ { "--mode=equi", "--dXYZ=(0,1,1)" }, 1, { "Invalid value '0' for dx of option dXYZ: " + TOO_SMALL } },
		{ { "--mode=equi", "--dXYZ=(5e-7,1,1)" }, 1, { "Invalid value '5e-7' for dx of option dXYZ: " + TOO_SMALL } },
		{ { "--mode=equi", "--dXYZ=(0.5x,1,1)" }, 1, { "Invalid value '0.5x' for dx of option dXYZ: " + NOT_A_NUMBER } },
		{ { "--mode=equi", "--dXYZ=(0.1,1,inf)" }, 1, { "Invalid value 'inf' for dz of option dXYZ: not a finite number." } },
		{ { "--mode=equi", "--nXYZ=(0,1,1)" }, 1, { "Invalid value '0' for nx of option nXYZ: at least 1 element is needed." } },
		// a count no grid can hold is refused by name, not by the step it would give
		{ { "--mode=equi", "--nXYZ=(4294967295,1,1)" }, 1,
		  { "Invalid value '4294967295' for nx of option nXYZ: more than 1000000 elements." } },
		{ { "--mode=equi", "--nXYZEach=(1000001,1,1)" }, 1,
		  { "Invalid value '1000001' for nx of option nXYZEach: more than 1000000 elements." } },
		{ { "--mode=equi", "--nXYZEach=(2.5,1,1)" }, 1, { "Invalid value '2.5' for nx of option nXYZEach: not a whole number." } },
		// a negative count is a count below 1, on every axis
		{ { "--mode=equi", "--nXYZ=(-1,1,1)" }, 1, { "Invalid value '-1' for nx of option nXYZ: at least 1 element is needed." } },
		{ { "--mode=equi", "--nXYZEach=(2,-1,1)" }, 1,
		  { "Invalid value '-1' for ny of option nXYZEach: at least 1 element is needed." } },
		// brackets come in pairs; the pattern named is the option's own
		{ { "--mode=equi", "--nXYZ=(3,1,1" }, 1,
		  { "Element counts not specified correctly in parameter nXYZ. Please use pattern (<nxValue>,<nyValue>,<nzValue>)." } },
		{ { "--mode=equi", "--nXYZ=3,1,1)" }, 1,
		  { "Element counts not specified correctly in parameter nXYZ. Please use pattern (<nxValue>,<nyValue>,<nzValue>)." } },
		{ { "--mode=equi", "--dXYZ=(0.1,1)" }, 1,
		  { "Element widths not specified correctly in parameter dXYZ. Please use pattern (<dxValue>,<dyValue>,<dzValue>)." } },
		{ { "--mode=equi", "--dXYZ=(0.00005,1,1" }, 1,
		  { "Element widths not specified correctly in parameter dXYZ. Please use pattern (<dxValue>,<dyValue>,<dzValue>)." } },
		// keywords refused with the values allowed
		{ { "--mode=EQUI" }, 1, { "Invalid value 'EQUI' of option mode: allowed are 'auto', 'vari' and 'equi'.",
			"Invalid discretisation mode set." } },
		{ { "--direction=xy" }, 1, { "Invalid value 'xy' of option direction: allowed are the letters X, Y and Z "
			"(as 'X', 'XY' or 'XYZ').", "Invalid format/value for argument 'direction'" } },
		{ { "--verbosity-level=2x" }, 1, { "Invalid value '2x' of option verbosity-level: not a whole number." } },
		{ { "--selection=[(0,0,0);(0.5,0,0)]" }, 4, { "Invalid value '0.5' of option selection: not a whole number.",
			"Invalid selection given on commandline! Please check selection string." } },
		// the refined grid itself: 400 columns of 0.25 um from a 0.1 mm layer
		{ { "--mode=equi", "--nXYZ=(400,1,1)" }, 1, { "Invalid discretization found in section 'Discretization', "
			"x-steps vector: width 2.5e-07 m of column 0 is " + TOO_SMALL,
			"The refined grid is not written, the project is left unchanged." } },
		{ { "--mode=equi", "--nXYZEach=(50,1,1)" }, 0, { "Writing project to" } },
	};
	for (const Case & c : cases) {
		KorvinaTest::ScratchDir dir;
		const std::string thin = writeWallOfWidth(dir, "thin.k6p", "0.0001");
		const std::string before = readFile(thin);
		std::vector<std::string> args = c.args;
		args.insert(args.begin(), "-q");
		args.push_back("thin.k6p");
		const RunResult r = runDiscretiser(args, dir);
		EXPECT_EQ(r.exitCode, c.code) << c.args[0] << "\n" << r.output;
		for (const std::string & m : c.messages)
			EXPECT_NE(r.output.find(m), std::string::npos) << c.args[0] << ": " << m << "\n" << r.output;
		if (c.code != 0) {
			EXPECT_EQ(readFile(thin), before) << c.args[0];
		}
	}
}


// The user's locale changes nothing: a point is the decimal point, a comma is none.
TEST(DiscretiserProgram, NumbersDoNotFollowTheUsersLocale) {
	const ScopedEnvironment german("LC_ALL", "de_DE.UTF-8");
	KorvinaTest::ScratchDir dir;
	copyFixture(dir, "wall.k6p");
	const RunResult comma = runDiscretiser({ "-q", "--minimumX=0,0001", "wall.k6p", "--output-file=out.k6p" }, dir);
	EXPECT_EQ(comma.exitCode, 1) << comma.output;
	EXPECT_NE(comma.output.find("Invalid value '0,0001' of option minimumX: not a number"), std::string::npos)
		<< comma.output;
	EXPECT_FALSE(std::filesystem::exists(dir.path("out.k6p")));

	const RunResult point = runDiscretiser({ "-q", "--minimumX=0.0001", "wall.k6p", "--output-file=out.k6p" }, dir);
	ASSERT_EQ(point.exitCode, 0) << point.output;
	EXPECT_NE(point.output.find("Using minimum element widths: 0.0001/0.001/0.001"), std::string::npos) << point.output;
	const std::vector<double> x = stepsOf(readFile(dir.path("out.k6p")), "XSteps");
	ASSERT_FALSE(x.empty());
	EXPECT_NEAR(*std::min_element(x.begin(), x.end()), 0.0001, 1e-12);
}


TEST(DiscretiserProgram, ErrorOfAColumnStandsOnALineOfItsOwn) {
	KorvinaTest::ScratchDir dir;
	writeWallOfWidth(dir, "wide.k6p", "2");
	const RunResult r = runDiscretiser({ "--stretchX=1.0000001", "--minimumX=1e-6", "wide.k6p" }, dir);
	EXPECT_EQ(r.exitCode, 1) << r.output;
	// the progress line of the column ends before the error; the factor shows why it was refused
	EXPECT_NE(r.output.find("with discMode 1 into \nMinimum step size 1e-06 with stretch factor 1.0000001 is too "
							"small for the element width 2."), std::string::npos) << r.output;
}


TEST(DiscretiserProgram, CriticalErrorsEndTheRun) {
	KorvinaTest::ScratchDir dir;
	copyFixture(dir, "wall.k6p");
	const RunResult r = runDiscretiser({ "-q", "--mode=equi", "--dXYZ=(0.1,x,1)", "wall.k6p" }, dir);
	EXPECT_EQ(r.exitCode, 1);
	EXPECT_NE(r.output.find("Invalid argument for dy. Please check command line syntax."), std::string::npos) << r.output;
	EXPECT_NE(r.output.find("Critical error, discretisation aborted."), std::string::npos);
}


TEST(DiscretiserProgram, EquidistantStepsIntoAnotherFile) {
	KorvinaTest::ScratchDir dir;
	const std::string wall = copyFixture(dir, "wall.k6p");
	const std::string before = readFile(wall);
	const RunResult r = runDiscretiser({ "-q", "--mode=equi", "--dXYZ=(0.03,1,1)", "wall.k6p", "--output-file=out.k6p" }, dir);
	ASSERT_EQ(r.exitCode, 0) << r.output;
	EXPECT_EQ(readFile(wall), before);
	const std::vector<double> x = stepsOf(readFile(dir.path("out.k6p")), "XSteps");
	ASSERT_EQ(x.size(), 7u);
	for (double s : x)
		EXPECT_NEAR(s, 0.2 / 7, 1e-15);	// widths are written exactly
	EXPECT_NE(r.output.find("Writing project to 'out.k6p'"), std::string::npos);

	// without an output file the project file itself is written
	const RunResult again = runDiscretiser({ "-q", "--mode=equi", "--nXYZ=(2,1,1)", "wall.k6p" }, dir);
	ASSERT_EQ(again.exitCode, 0) << again.output;
	EXPECT_EQ(stepsOf(readFile(wall), "XSteps"), (std::vector<double>{ 0.1, 0.1 }));
}


TEST(DiscretiserProgram, FailedSaveKeepsTheOldFileAndEndsWithCode11) {
	KorvinaTest::ScratchDir dir;
	copyFixture(dir, "wall.k6p");
	std::filesystem::create_directory(dir.path("taken.k6p"));
	const RunResult r = runDiscretiser({ "-q", "--mode=equi", "--dXYZ=(0.03,1,1)", "wall.k6p", "--output-file=taken.k6p" }, dir);
	EXPECT_EQ(r.exitCode, 11) << r.output;
	EXPECT_NE(r.output.find("Error writing project file 'taken.k6p'"), std::string::npos) << r.output;
	EXPECT_TRUE(std::filesystem::is_directory(dir.path("taken.k6p")));

	const RunResult missingDir = runDiscretiser({ "-q", "--mode=equi", "--dXYZ=(0.03,1,1)", "wall.k6p",
		"--output-file=no/such/dir/out.k6p" }, dir);
	EXPECT_EQ(missingDir.exitCode, 11) << missingDir.output;
}


/*! A save that fails on the way (here: the file may not grow as far as the refined project) names
	the file asked for and the system's reason, never the temporary file; the old file stays. */
TEST(DiscretiserProgram, FailedSaveNamesTheFileAndTheReason) {
	KorvinaTest::ScratchDir dir;
	const std::string wall = copyFixture(dir, "wall.k6p");
	std::filesystem::copy_file(wall, dir.path("out.k6p"));
	const std::string before = readFile(wall);
	RunResult r;
	{
		// the console output stays below the limit, the project does not
		KorvinaTest::FullDisk full(1000);
		r = runDiscretiser({ "-q", "--mode=equi", "--nXYZ=(40,1,1)", "wall.k6p", "--output-file=out.k6p" }, dir);
	}
	EXPECT_EQ(r.exitCode, 11) << r.output;
	EXPECT_NE(r.output.find(std::string("Couldn't write file 'out.k6p': ") + std::strerror(EFBIG) + "."),
			  std::string::npos) << r.output;
	EXPECT_NE(r.output.find("Error writing project file 'out.k6p'"), std::string::npos) << r.output;
	EXPECT_EQ(r.output.find(".tmp"), std::string::npos) << r.output;
	EXPECT_EQ(readFile(dir.path("out.k6p")), before);
	std::vector<std::string> names;
	for (const std::filesystem::directory_entry & e : std::filesystem::directory_iterator(dir.str()))
		names.push_back(e.path().filename().string());
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<std::string>{ "console.txt", "out.k6p", "wall.k6p" }));
}


/*! The output file may be a symbolic link (the project kept in a synchronised folder): the link
	stays and the linked file gets the refined grid. A file with a second hard link or one marked
	read-only is not replaced: the run ends with code 11 and the file keeps its bytes and links. */
TEST(DiscretiserProgram, OutputThroughLinksAndOntoProtectedFiles) {
	namespace fs = std::filesystem;
	enum Kind { Symlink, SymlinkToSymlink, DanglingSymlink, HardLink, WriteProtected };
	const struct { const char * name; Kind kind; } cases[] = {
		{ "link", Symlink }, { "link to a link", SymlinkToSymlink }, { "dangling link", DanglingSymlink },
		{ "hard link", HardLink }, { "write-protected", WriteProtected },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::ScratchDir dir;
		const std::string wall = copyFixture(dir, "wall.k6p");
		const std::string original = readFile(wall);
		fs::create_directories(dir.path("synced"));
		const std::string linked = dir.path("synced/out.k6p");
		const std::string target = dir.path("out.k6p");
		if (c.kind != DanglingSymlink)
			fs::copy_file(wall, linked);
		switch (c.kind) {
			case Symlink :
			case DanglingSymlink :
				fs::create_symlink("synced/out.k6p", target); break;
			case SymlinkToSymlink :
				fs::create_symlink("synced/out.k6p", dir.path("middle.k6p"));
				fs::create_symlink("middle.k6p", target); break;
			case HardLink :
				fs::create_hard_link(linked, target); break;
			case WriteProtected :
				fs::copy_file(wall, target);
				fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
				break;
		}
		const RunResult r = runDiscretiser({ "-q", "--mode=equi", "--nXYZ=(2,1,1)", "wall.k6p", "--output-file=out.k6p" }, dir);
		if (c.kind == HardLink || c.kind == WriteProtected) {
			EXPECT_EQ(r.exitCode, 11) << r.output;
			EXPECT_NE(r.output.find("Error writing project file 'out.k6p'"), std::string::npos) << r.output;
			EXPECT_NE(r.output.find("out.k6p': the file "), std::string::npos) << r.output;
			EXPECT_EQ(readFile(target), original);
			EXPECT_EQ(fs::hard_link_count(target), c.kind == HardLink ? 2u : 1u);
		}
		else {
			EXPECT_EQ(r.exitCode, 0) << r.output;
			EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
			EXPECT_EQ(stepsOf(readFile(linked), "XSteps"), (std::vector<double>{ 0.1, 0.1 }));
		}
		EXPECT_EQ(readFile(wall), original);
	}
}


TEST(DiscretiserProgram, HelpListsTheVocabularyAndExitCodes) {
	KorvinaTest::ScratchDir dir;
	const RunResult r = runDiscretiser({ "--help" }, dir);
	EXPECT_EQ(r.exitCode, 0);
	EXPECT_EQ(r.output.rfind("Syntax: KorvinaDiscretiser [flags] [options] <project file>\n", 0), 0u) << r.output;
	for (const char * part : { "--allBoundaries", "-q, --close-on-exit", "--dXYZ=<(double,double,double)>",
							   "--mode=<auto|equi|vari>", "11  project file could not be written",
							   "\n  --verbosity-level=<", "-1, --left        Discretise from the left." })
		EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output;
	// the help names the code each refusal ends with: a stretch factor that is no finite number ends
	// with its own code, one out of range with 1
	for (const char * code : { "  5   stretchX not a finite number (also nan or inf)",
							   "  10  level-of-detail not a finite number (also nan or inf)",
							   "option without a value after '='", "a stretch factor or level-of-detail that is a number but not above 1" })
		EXPECT_NE(r.output.find(code), std::string::npos) << code << "\n" << r.output;
	// the defaults the help names are the ones the program uses
	EXPECT_NE(r.output.find("Default value is 0.001."), std::string::npos) << r.output;
	EXPECT_EQ(r.output.find("Default value is 0.01."), std::string::npos) << r.output;
	EXPECT_EQ(r.output.find("Default value is 1.0."), std::string::npos) << r.output;
	// an option without a one-letter form shows none
	for (const char * wrong : { "<application>", "arg1", "- =", "Do disc" })
		EXPECT_EQ(r.output.find(wrong), std::string::npos) << wrong << "\n" << r.output;
}


// The documented smallest minimum step gives a grid the solver takes: the rounding of the steps'
// sum may not push the first or last step below it.
TEST(DiscretiserProgram, SmallestMinimumStepGivesAGridTheSolverTakes) {
	for (const char * minimum : { "--minimumX=1e-6", "--minimumX=1.0000001e-6", "--minimumX=3e-6" }) {
		SCOPED_TRACE(minimum);
		KorvinaTest::ScratchDir dir;
		std::filesystem::copy(std::string(KORVINA_EXAMPLES_DIR) + "/Wall1D", dir.path("Wall1D"),
			std::filesystem::copy_options::recursive);
		const RunResult r = runDiscretiser({ "-q", "--mode=auto", minimum, "Wall1D/Wall1D.k6p" }, dir);
		ASSERT_EQ(r.exitCode, 0) << r.output;
		KORVINA::Project p;
		ASSERT_NO_THROW(p.readXML(ZEK::Path(dir.path("Wall1D/Wall1D.k6p"))));
		EXPECT_NO_THROW(p.m_disc.checkCellWidths());
	}
}


TEST(DiscretiserProgram, BundledExampleDiscretisesAndReadsBack) {
	KorvinaTest::ScratchDir dir;
	const std::string example = std::string(KORVINA_EXAMPLES_DIR) + "/Wall1D";
	std::filesystem::copy(example, dir.path("Wall1D"), std::filesystem::copy_options::recursive);
	KORVINA::Project before;
	ASSERT_NO_THROW(before.readXML(ZEK::Path(dir.path("Wall1D/Wall1D.k6p"))));
	double thickness = 0;
	for (double s : before.m_disc.XSteps.m_data)
		thickness += s;
	const RunResult r = runDiscretiser({ "-q", "Wall1D/Wall1D.k6p" }, dir);
	ASSERT_EQ(r.exitCode, 0) << r.output;
	EXPECT_NE(r.output.find("  Elements (all/used): "), std::string::npos);

	KORVINA::Project p;
	ASSERT_NO_THROW(p.readXML(ZEK::Path(dir.path("Wall1D/Wall1D.k6p"))));
	EXPECT_NO_THROW(p.checkParameters());
	const std::vector<double> & x = p.m_disc.XSteps.m_data;
	EXPECT_GT(x.size(), 1u);
	double sum = 0;
	for (double s : x) {
		EXPECT_GT(s, 0);
		sum += s;
	}
	// the wall keeps its thickness; each step is written with six significant digits
	EXPECT_NEAR(sum, thickness, 1e-6 * static_cast<double>(x.size()));
}
