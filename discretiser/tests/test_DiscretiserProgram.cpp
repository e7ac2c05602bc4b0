// The built KorvinaDiscretiser program: exit codes, messages and the written project files.

#include <filesystem>

#include <ZEK/Path.h>

#include <KORVINA/Project.h>

#include "DiscretiserTestSupport.h"

#include <gtest/gtest.h>

using namespace disctest;

TEST(DiscretiserProgram, ExitCodesAndMessages) {
	struct Case { std::vector<std::string> args; int code; const char * message; };
	const Case cases[] = {
		{ { "-q" }, 1, "Missing project file specification." },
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
		{ { "-q", "--selection=[(0,0,0);(1,0,0)]", "wall.k6p" }, 9,
			"Invalid selection given on commandline! Index out of range of the discretisation grid." },
		{ { "-q", "--selection=[(-1,0,0);(0,0,0)]", "wall.k6p" }, 9,
			"Invalid selection given on commandline! Index out of range of the discretisation grid." },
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
		{ { "-q", "--level-of-detail=0.8", "wall.k6p" }, 1, "Invalid stretch factor 0.8, must be greater than 1." },
		{ { "-q", "--stretchX=1", "--minimumX=1e-8", "wall.k6p" }, 1, "Invalid stretch factor 1, must be greater than 1." },
		{ { "-q", "--stretchX=1.000000001", "--minimumX=1e-9", "wall.k6p" }, 1,
			"is too small for the element width 0.2." },
		{ { "-q", "--minimumX=1e-10", "--maximumX=1e-9", "wall.k6p" }, 1,
			"Maximum step size 1e-09 is too small for the element width" },
		{ { "-q", "--minimumX=small", "wall.k6p" }, 1,
			"Invalid argument for minimum x option. Please check command line syntax." },
	};
	for (const Case & c : cases) {
		KorvinaTest::ScratchDir dir;
		const std::string wall = copyFixture(dir, "wall.k6p");
		copyFixture(dir, "wall_emptyZ.k6p");
		const std::string before = readFile(wall);
		const RunResult r = runDiscretiser(c.args, dir);
		EXPECT_EQ(r.exitCode, c.code) << c.args[1] << "\n" << r.output;
		EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args[1] << "\n" << r.output;
		EXPECT_EQ(readFile(wall), before) << c.args[1];	// nothing written after an error
	}
}


TEST(DiscretiserProgram, ErrorOfAColumnStandsOnALineOfItsOwn) {
	KorvinaTest::ScratchDir dir;
	copyFixture(dir, "wall.k6p");
	const RunResult r = runDiscretiser({ "--stretchX=1.0000001", "--minimumX=1e-9", "wall.k6p" }, dir);
	EXPECT_EQ(r.exitCode, 1) << r.output;
	// the progress line of the column ends before the error; the factor shows why it was refused
	EXPECT_NE(r.output.find("with discMode 1 into \nMinimum step size 1e-09 with stretch factor 1.0000001 is too "
							"small for the element width 0.2."), std::string::npos) << r.output;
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


TEST(DiscretiserProgram, HelpListsTheVocabularyAndExitCodes) {
	KorvinaTest::ScratchDir dir;
	const RunResult r = runDiscretiser({ "--help" }, dir);
	EXPECT_EQ(r.exitCode, 0);
	EXPECT_EQ(r.output.rfind("Syntax: KorvinaDiscretiser [flags] [options] <project file>\n", 0), 0u) << r.output;
	for (const char * part : { "--allBoundaries", "-q, --close-on-exit", "--dXYZ=<(double,double,double)>",
							   "--mode=<auto|equi|vari>", "11  project file could not be written",
							   "\n  --verbosity-level=<", "-1, --left        Discretise from the left." })
		EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output;
	// an option without a one-letter form shows none
	for (const char * wrong : { "<application>", "arg1", "- =", "Do disc" })
		EXPECT_EQ(r.output.find(wrong), std::string::npos) << wrong << "\n" << r.output;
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
