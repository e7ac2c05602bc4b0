// The version-5 conversion driver: reading, versions and encodings, target choice, the log and
// the removal of assignments to definitions that were not converted.
#include "test_KorProjectImportFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <filesystem>

#include <ZEK/Exception.h>
#include <ZEK/Parameter.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/RunningSolver.h>

#include "KorProjectImportRecords.h"

// Old project text is pushed through the converter, and the outcome is compared as a project
// object, an HTML log, message boxes and the file on disk. The opening tests call the free parsing
// functions directly. The fixture tests go through convertBytes() with raw text, or through kpj()
// and convertSections() with single sections replaced, then look at log(), project(), m_critical,
// m_execCount and m_openEnabled. This state outlives a single conversion, so a test that converts
// repeatedly must reset the counter or box list before it checks an exact count.
TEST(KorProjectImportRecords, KeywordLookUpTakesTheFirstLineBeginningWithTheKeyword) {
	const std::vector<std::string> lines = { "  NAME_SUFFIX = first", "\tNAME = second ", "TYPE=FIELD",
		"  just some text  ", "EMPTY =" };
	// a longer keyword that begins with the one looked for is found first
	EXPECT_EQ(findKeywordLine(lines, "NAME"), "NAME_SUFFIX = first");
	// The value is the trimmed text behind the equals sign. Adding " =" to the keyword is how a
	// caller gets past NAME_SUFFIX: "NAME =" does not fit the first line, so the second one is
	// found and gives "second".
	EXPECT_EQ(keywordValue(lines, "NAME"), "first");
	EXPECT_EQ(keywordValue(lines, "NAME ="), "second");
	EXPECT_EQ(keywordValue(lines, "TYPE"), "FIELD");
	// A line without an equals sign yields the whole trimmed line, keyword included.
	EXPECT_EQ(keywordValue(lines, "just"), "just some text");
	// An empty value and a missing keyword both give an empty string, so keywordValue() alone
	// cannot tell them apart.
	EXPECT_EQ(keywordValue(lines, "EMPTY"), "");
	EXPECT_EQ(findKeywordLine(lines, "MISSING"), "");
	// Keywords are case-sensitive; the lower-case spelling matches none of the lines.
	EXPECT_EQ(keywordValue(lines, "name"), "");
	// Only the first equals sign separates, so a value may itself contain further ones.
	EXPECT_EQ(lineValue(" a = b = c "), "b = c");
}


TEST(KorProjectImportRecords, BlocksFollowTheirTitleLines) {
	std::vector<std::vector<std::string> > blocks;
	// Three spellings count as a title: in brackets, with a trailing equals sign, and bare with
	// blanks around it. "MATERIALS" is longer than the title and is therefore ordinary content of
	// the second block.
	explodeBlocks({ "[MATERIAL]", "  NAME = a", "", "MATERIAL=", " \t", "  NAME = b", "MATERIALS", "  MATERIAL " },
		"MATERIAL", blocks);
	ASSERT_EQ(blocks.size(), 3u);
	// Blank lines are dropped, while the lines that remain keep their leading blanks.
	EXPECT_EQ(blocks[0], std::vector<std::string>({ "  NAME = a" }));
	EXPECT_EQ(blocks[1], std::vector<std::string>({ "  NAME = b", "MATERIALS" }));
	// A title on the last line still opens a block, so the number of blocks equals the number of
	// titles even when one has no content.
	EXPECT_TRUE(blocks[2].empty());

	// Content ahead of the first title belongs to no block and raises an exception, which quotes
	// the line with its indentation.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { explodeBlocks({ "  NAME = a", "[MATERIAL]" }, "MATERIAL", blocks); }),
		"Expected section header in first non-empty line:\n'  NAME = a'|[ZEK::explode_section]");
}


TEST(KorProjectImportRecords, NumbersAreWholeTokensAndValuesOutOfRangeAreSeen) {
	// "number" tells whether the whole token has the form of a number; "value" is compared only
	// where it does.
	struct Case { const char * token; bool number; double value; };
	const Case cases[] = {
		{ "1.5e3", true, 1500 }, { "-5", true, -5 }, { "+.5", true, 0.5 }, { "7.", true, 7 },
		// a stream refuses these; they are numbers that must be refused as values
		{ "1e400", true, HUGE_VAL }, { "-1e400", true, -HUGE_VAL }, { "1e-400", true, 0 },
		{ "inf", true, HUGE_VAL }, { "-Infinity", true, -HUGE_VAL },
		{ "5mm", false, 0 }, { ".", false, 0 }, { "e5", false, 0 }, { "1e", false, 0 }, { "0x10", false, 0 },
		{ "", false, 0 }, { "1,5", false, 0 },
	};
	for (const Case & c : cases) {
		// No case expects -1, so a reader that reports success without storing a value fails the
		// comparison below.
		double value = -1;
		EXPECT_EQ(readNumberToken(c.token, value), c.number) << c.token;
		if (c.number) {
			EXPECT_EQ(value, c.value) << c.token;
		}
	}
	// NaN compares unequal even to itself, so it cannot stand in the table and is checked with
	// std::isnan().
	double value = 0;
	ASSERT_TRUE(readNumberToken("NaN", value));
	EXPECT_TRUE(std::isnan(value));

	// a parameter takes only a finite value with a unit; otherwise it stays as it was
	ZEK::Parameter p("EXCOEFF", 8, "W/m2K");
	// On success the name, value and unit are all replaced: "EXCOEFF" with 8 becomes
	// "ExchangeCoefficient" with 25.
	EXPECT_TRUE(setFiniteParameter(p, "ExchangeCoefficient", "25 W/m2K"));
	EXPECT_EQ(p.toString(), "ExchangeCoefficient = 25 W/m2K");
	// "25" lacks a unit and "W/m2K" lacks a number. The last text is finite as written, but 1e308
	// kW is 1e311 W, beyond the largest double of about 1.8e308.
	for (const char * text : { "1e999 W/m2K", "nan W/m2K", "-inf W/m2K", "25", "W/m2K", "1e308 kW" }) {
		ZEK::Parameter q("Length", 2, "m");
		EXPECT_FALSE(setFiniteParameter(q, "Length", text)) << text;
		EXPECT_EQ(q.toString(), "Length = 2 m") << text;
	}
	// An unknown unit is reported by an exception and not by the return value, so a caller has to
	// be prepared for both.
	EXPECT_THROW(setFiniteParameter(p, "ExchangeCoefficient", "25 furlongs"), ZEK::Exception);
}


TEST_F(KorProjectImportTest, VersionsBelowFiveEightAreRefused) {
	// "5.8" has no third number and "five" is no version at all; both are refused just like the
	// versions that are really lower.
	for (const char * version : { "5.7.9", "4.9.0", "5.8", "five" }) {
		m_critical.clear();
		const std::string line = std::string("FILE_VERSION   = ") + version;
		// The line is written with blanks around it, but the box quotes it trimmed. The run of
		// blanks before the equals sign is kept, as the expected text is built from the same
		// string.
		EXPECT_EQ(convertBytes("[PROJECT_INFO]\n  " + line + "  \n"), 0) << version;
		ASSERT_EQ(m_critical.size(), 1u) << version;
		EXPECT_EQ(m_critical[0].title, QString("Converter error"));
		EXPECT_EQ(m_critical[0].text, QString("Minimum supported project version number is 5.8.x (current %1).\n"
			"Please use KORVINA 5 to upgrade older projects to at least version 5.8\nbefore importing them to KORVINA 6!")
			.arg(QString::fromStdString(line)));
	}
	// The refusal comes before the conversion dialog is run, so the box is all the user gets and
	// no target file appears.
	EXPECT_EQ(m_execCount, 0);
	EXPECT_FALSE(QFileInfo::exists(m_target));
}


TEST_F(KorProjectImportTest, OldVersionsAreReadAsLatin9) {
	// "ü" and "€" in ISO 8859-15 and in UTF-8
	const std::string latin9 = "Z\xfc" "gel \xa4";
	// Byte A4 is the euro sign in ISO 8859-15 but the general currency sign in ISO 8859-1, so this
	// text also tells those two encodings apart.
	const std::string utf8 = "Z\xc3\xbc" "gel \xe2\x82\xac";
	struct Case { const char * version; std::string bytes; };
	// The switch lies between 5.9.2 and 5.9.3: up to the former the bytes are recoded, from the
	// latter on they are taken as UTF-8. All four cases must end in the same UTF-8 text.
	const Case cases[] = { { "5.8.0", latin9 }, { "5.9.2", latin9 }, { "5.9.3", utf8 }, { "6.0.0", utf8 } };
	for (const Case & c : cases) {
		m_execCount = 0;
		convertBytes(std::string("[PROJECT_INFO]\nFILE_VERSION = ") + c.version + "\n"
			"[DISCRETISATION]\nX_STEPS = 1 m\nY_STEPS = 1 m\nZ_STEPS = 1 m\n"
			"[MATERIALS]\n[MATERIAL]\n  NAME = " + c.bytes + "\n  EXTERNAL = $(MATERIALS_DIR)/" + c.bytes + ".m6\n"
			"[ASSIGNMENTS]\n");
		ASSERT_EQ(m_execCount, 1) << c.version;
		ASSERT_EQ(project().m_materials.m_materials.size(), 1u) << c.version;
		EXPECT_EQ(project().m_materials.m_materials[0].m_displayName, utf8) << c.version;
		// The old placeholder $(MATERIALS_DIR) turns into ${Material Database}, and the file name
		// behind it is recoded like the display name.
		EXPECT_EQ(project().m_materials.m_materials[0].m_filename.str(), "${Material Database}/" + utf8 + ".m6")
			<< c.version;
		EXPECT_EQ(errorCount(), 0) << log().toStdString();
	}
	// the written file holds the UTF-8 text
	const KORVINA::Project back = readBack();
	EXPECT_EQ(back.m_materials.m_materials.at(0).m_displayName, utf8);
}


TEST_F(KorProjectImportTest, MissingVersionIsWarnedAfterTheFirstLine) {
	// Without a PROJECT_INFO section there is no version to refuse, so the conversion runs to its
	// end and the target is written.
	convertBytes("[DISCRETISATION]\nX_STEPS = 1 m\nY_STEPS = 1 m\nZ_STEPS = 1 m\n");
	ASSERT_EQ(m_execCount, 1);
	EXPECT_TRUE(log().startsWith("<html><body><p>" + info("Reading '" + path("p.kpj") + "'")
		+ warning("Missing file version number, conversion may fail for too old projects."))) << log().toStdString();
	EXPECT_TRUE(QFileInfo::exists(m_target));
}


TEST_F(KorProjectImportTest, UnreadableFileIsReportedAndNothingIsAsked) {
	QString fileName = path("missing.kpj");
	// convert() takes the name as an in-out argument: it goes in as the source and is replaced by
	// the target only once one has been chosen. Here it must come back unchanged.
	EXPECT_EQ(m_dialog->convert(fileName), 0);
	ASSERT_EQ(m_critical.size(), 1u);
	EXPECT_EQ(m_critical[0].title, QString("Converter error"));
	EXPECT_EQ(m_critical[0].text, QString("Cannot open/read project file '%1'.").arg(fileName));
	// Reading comes before the question for a target, so an unreadable file never leads to a save
	// dialog.
	EXPECT_TRUE(m_saveDialogs.empty());
	EXPECT_EQ(m_execCount, 0);
	EXPECT_EQ(fileName, path("missing.kpj"));
	EXPECT_GE(m_messages.count(ZEK::MessageType::Error), 1);
}


TEST_F(KorProjectImportTest, TargetChoiceDecidesWhatIsWrittenAndOpened) {
	// cancelled: nothing written, the name stays
	m_target.clear();
	// An empty m_target plays the cancelled save dialog.
	EXPECT_EQ(convertBytes(kpj({})), 0);
	ASSERT_EQ(m_saveDialogs.size(), 1u);
	EXPECT_EQ(m_saveDialogs[0].title, QString("Select target project file path"));
	// The fixture records the suggested path and the file filter joined by a bar. The suggestion
	// is the source path with its extension exchanged: p.kpj gives p.k6p.
	EXPECT_EQ(m_saveDialogs[0].text, path("p.k6p") + "|Korvina Project files (*.k6p)");
	EXPECT_EQ(m_fileName, path("p.kpj"));
	EXPECT_EQ(m_execCount, 0);
	EXPECT_FALSE(m_dialog->isVisible());

	// closed: written, 0
	m_target = path("out/closed.k6p");
	// The folder has to exist beforehand; a target in a missing folder ends in a write error.
	QDir().mkpath(path("out"));
	// The return value is the result of the dialog and does not tell whether a file was written:
	// here it is 0 although the target exists. What changed is the name, which now refers to the
	// target.
	EXPECT_EQ(convertBytes(kpj({})), 0);
	EXPECT_EQ(m_fileName, m_target);
	EXPECT_TRUE(QFileInfo::exists(m_target));
	EXPECT_TRUE(m_openEnabled);

	// opened: the name of the written file
	m_target = path("out/opened.k6p");
	// m_execResult is what the dialog returns when it is run, 1 standing for the user's choice to
	// open the project.
	m_execResult = 1;
	EXPECT_EQ(convertBytes(kpj({})), 1);
	EXPECT_EQ(m_fileName, m_target);
	const KORVINA::Project back = readBack();
	EXPECT_EQ(back.m_disc.XSteps.m_data.size(), 3u);
}


// While a solver runs in its output root, no project is converted into it, whether the target
// is named there or reached through a link: one box names the folder and the process, nothing is
// written. A run that starts while the weather data is chosen is seen before the project file is
// written. Once the run has ended the same conversion goes in.
TEST_F(KorProjectImportTest, NothingIsWrittenWhereARunningSolverKeepsItsFiles) {
	m_dir.write("w/Wall/results/GeometryInfo.txt", "the run's geometry");
	QDir().mkpath(path("out"));
	std::filesystem::create_symlink(m_dir.path("w/Wall/results"), m_dir.path("out/lnk"));
	// Hidden entries are listed too, so a temporary file left behind in the run's folder would
	// show up in the comparison.
	const auto runFiles = [this]() {
		return QDir(path("w/Wall/results")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
	};
	const QStringList before = runFiles();
	{
		// The run lasts as long as this object lives; the closing brace of the block ends it.
		KorvinaTest::RunningSolver solver(m_dir.path("w/Wall"));
		// Were the folder not held, the refusals below would have nothing to react to, so the test
		// stops here.
		ASSERT_TRUE(solver.held());
		for (const char * target : { "w/Wall/results/p.k6p", "out/lnk/p.k6p" }) {
			SCOPED_TRACE(target);
			m_critical.clear();
			m_execCount = 0;
			m_target = path(target);
			EXPECT_EQ(convertBytes(kpj({})), 0);
			ASSERT_EQ(m_critical.size(), 1u);
			EXPECT_EQ(m_critical[0].title, QString("Converter error"));
			// Both targets must name w/Wall, the root of the output and not the results folder
			// inside it. For the second target this works only if the link is resolved first.
			EXPECT_TRUE(m_critical[0].text.contains("/w/Wall' is the output folder of a running solver"))
				<< m_critical[0].text.toStdString();
			EXPECT_TRUE(m_critical[0].text.contains(QString("process %1").arg(solver.pid())))
				<< m_critical[0].text.toStdString();
			// The folder is checked before the dialog is run, hence a box and no log.
			EXPECT_EQ(m_execCount, 0);
			EXPECT_EQ(runFiles(), before);
		}
	}
	// The run starts inside the callback but must outlast it until the project file is due to be
	// written, so its owner lives in the test.
	std::unique_ptr<KorvinaTest::RunningSolver> solver;
	// The choice of weather data happens after the target was accepted, so the first check has
	// already passed when this run begins. Only a second check just before writing can catch it.
	m_climateChoice = [&](KorProjectImportClimateSelectionDialog &) {
		solver.reset(new KorvinaTest::RunningSolver(m_dir.path("w/Wall")));
	};
	m_critical.clear();
	m_execCount = 0;
	m_target = path("out/lnk/p.k6p");
	EXPECT_EQ(convertBytes(kpj({})), 0);
	ASSERT_TRUE(solver != nullptr && solver->held());
	// The dialog is already running by then, so the refusal appears in its log with Open disabled.
	EXPECT_EQ(m_execCount, 1);
	EXPECT_FALSE(m_openEnabled);
	EXPECT_TRUE(log().contains("is the output folder of a running solver")) << log().toStdString();
	EXPECT_EQ(runFiles(), before);

	// The callback has to go together with the run; left in place, it would start a new solver
	// during the next conversion and block it again.
	solver.reset();
	m_climateChoice = nullptr;
	m_execCount = 0;
	EXPECT_EQ(convertBytes(kpj({})), 0);
	EXPECT_EQ(m_execCount, 1);
	EXPECT_TRUE(m_openEnabled);
	EXPECT_TRUE(QFileInfo::exists(path("w/Wall/results/p.k6p")));
}


TEST_F(KorProjectImportTest, SectionHeadersInAllThreeFormsAndComments) {
	for (const char * header : { "[INIT]", "INIT", "  INIT=  " }) {
		m_execCount = 0;
		convertBytes("[PROJECT_INFO]\nFILE_VERSION = 5.9.3\n"
			"[DISCRETISATION]\nX_STEPS = 1 m\nY_STEPS = 1 m\nZ_STEPS = 1 m\n"
			+ std::string(header) + "\n"
			"  BALANCE_EQUATIONS = ENERGY\n"
			"  \t# INIT\n"
			"  ; START_YEAR = 1999\n"
			"  START_YEAR = 2001\n");
		// The comment lines are indented by blanks and a tab and still count as comments: the
		// start year is 2001, not the 1999 behind the semicolon.
		ASSERT_EQ(m_execCount, 1) << header;
		EXPECT_EQ(project().m_init.m_balanceEquationModule, "BEHeat") << header;
		EXPECT_EQ(project().m_init.m_intpara[KORVINA::Init::IP_StartYear].value, 2001) << header;
	}
}


TEST_F(KorProjectImportTest, StoppedConversionShowsTheErrorAndWritesNothing) {
	// The dialog's result is passed on even after a stopped conversion, so a return of 1 comes
	// with no file at all here.
	m_execResult = 1;
	// This input has two faults, the missing grid and the unknown location MIDDLE; only the first
	// one met is reported.
	EXPECT_EQ(convertBytes("[PROJECT_INFO]\nFILE_VERSION = 5.9.3\n[INIT]\n"
		"[ASSIGNMENTS]\n[SELECTION]\n  NAME = <b>x</b>&\n  RANGE = 0 0 0 0\n  TYPE = MATERIAL\n  LOCATION = MIDDLE\n"), 1);
	EXPECT_EQ(m_execCount, 1);
	EXPECT_FALSE(m_openEnabled);
	EXPECT_FALSE(QFileInfo::exists(m_target));
	// the grid is checked first: no DISCRETISATION section
	EXPECT_TRUE(log().endsWith(error("Error during project conversion. Detailed error message:")
		+ error("The project has no calculation grid: X_STEPS of section [DISCRETISATION] is missing or empty.")))
		<< log().toStdString();

	m_execResult = 0;
	m_execCount = 0;
	// With the grid supplied the conversion gets as far as the location. Its text comes from the
	// file and is escaped, so <i> is displayed and not treated as markup.
	EXPECT_EQ(convertBytes(kpj({ { "ASSIGNMENTS", "[SELECTION]\n  NAME = <b>x</b>&\n  RANGE = 0 0 0 0\n"
		"  TYPE = MATERIAL\n  LOCATION = <i>\n" } })), 0);
	EXPECT_EQ(m_execCount, 1);
	EXPECT_FALSE(m_openEnabled);
	EXPECT_TRUE(log().endsWith(error("Error during project conversion. Detailed error message:")
		+ error("Unknown location type '&lt;i&gt;'"))) << log().toStdString();

	// a text before the first header
	EXPECT_EQ(convertBytes("  # comment\n  FILE_VERSION = 5.9.3\n[INIT]\n"), 0);
	// The comment line is passed over and the first real line is named. The line break inside the
	// exception text becomes <br> in the log.
	EXPECT_TRUE(log().endsWith(error("Error during project conversion. Detailed error message:")
		+ error("Expected section header in first non-empty line:<br>'  FILE_VERSION = 5.9.3'"))) << log().toStdString();
	EXPECT_FALSE(QFileInfo::exists(m_target));
}


TEST_F(KorProjectImportTest, AssignmentsToDefinitionsThatWereNotConvertedAreRemoved) {
	// Only Brick and Temp.out get a definition below. The first three selections cover the grid's
	// columns 0, 1 and 2 with one material each, so removing the third leaves column 2 bare.
	const std::string selections =
		"[SELECTION]\n NAME = VOID\n RANGE = 0 0 0 0\n TYPE = MATERIAL\n LOCATION = ELEMENT\n"
		"[SELECTION]\n NAME = Brick\n RANGE = 1 0 1 0\n TYPE = MATERIAL\n LOCATION = ELEMENT\n"
		"[SELECTION]\n NAME = <b>x</b>&\n RANGE = 2 0 2 0\n TYPE = MATERIAL\n LOCATION = ELEMENT\n"
		"[SELECTION]\n NAME = Start\n RANGE = 0 0 2 0\n TYPE = INITIALCOND\n LOCATION = ELEMENT\n"
		"[SELECTION]\n NAME = Source\n RANGE = 0 0 2 0\n TYPE = FIELDCOND\n LOCATION = ELEMENT\n"
		"[SELECTION]\n NAME = Foil\n RANGE = 0 0 0 0\n TYPE = CONTACTCOND\n LOCATION = RIGHT\n"
		"[SELECTION]\n NAME = Temp.out\n RANGE = 0 0 0 0\n TYPE = FIELDOUTPUT\n LOCATION = ELEMENT\n"
		"[SELECTION]\n NAME = Flux.out\n RANGE = 0 0 0 0\n TYPE = FLUXOUTPUT\n LOCATION = LEFT\n";
	const std::string outputs =
		"[FORMATS]\n[OUTPUT_FORMAT]\n NAME = T\n TYPE = FIELD\n FIELD_TYPE = TEMPER\n"
		"[GRIDS]\n[OUTPUT_GRID]\n NAME = g\n INTERVAL = 1 a 1 h\n"
		"[FILES]\n[OUTPUT_FILE]\n NAME = Temp.out\n OUTPUT_FORMAT = T\n OUTPUT_GRID = g\n";
	convertSections({ { "MATERIALS", "[MATERIAL]\n NAME = Brick\n EXTERNAL = b.m6\n" },
		{ "ASSIGNMENTS", selections }, { "OUTPUTS", outputs } });

	std::vector<std::string> kept;
	for (const KORVINA::Assignment & a : project().m_assignments.m_assignments)
		kept.push_back(a.m_reference);
	// VOID survives without a definition, so it must be exempt from the removal. Output references
	// lose their ".out" ending, which is why Temp matches.
	EXPECT_EQ(kept, std::vector<std::string>({ "VOID", "Brick", "Temp" }));
	// The removals follow the order of the selections, and the check for gaps comes after them.
	// Only then is element "2 0 2 0" without material; checked earlier, it would still count as
	// covered.
	EXPECT_TRUE(log().endsWith(
		error("Material definition '&lt;b&gt;x&lt;/b&gt;&amp;' not converted, removing assignment to it.")
		+ error("Initial condition definition 'Start' not converted, removing assignment to it.")
		+ error("Field condition definition 'Source' not converted, removing assignment to it.")
		+ error("Contact condition definition 'Foil' not converted, removing assignment to it.")
		+ error("Output definition 'Flux' not converted, removing assignment to it.")
		// the element of the material not converted has none now
		+ error("No material is assigned to 1 of the 3 elements of the grid (RANGE as in the file): 2 0 2 0. They "
			"would be calculated without material; the project is not offered for opening.")
		+ error("VOID is assigned to 1 of the 3 elements of the wall (RANGE as in the file): 0 0 0 0. Nothing "
			"would pass through them; the project is not offered for opening.")
		+ info("Initialising the converted project in the solver"))) << log().toStdString();
	EXPECT_FALSE(m_openEnabled);
	// the name from the file is shown, not interpreted
	EXPECT_EQ(logCount("<b>x</b>"), 0);
	// The assignment was first logged as read, with RANGE 2 0 2 0 shown as two corner points, and
	// removed later.
	EXPECT_EQ(logCount(info("&nbsp;&nbsp;&lt;b&gt;x&lt;/b&gt;&amp; : [2, 0, 0] - [2, 0, 0] : Element")), 1);

	const KORVINA::Project back = readBack();
	// The removal happens before writing, so the file holds the three remaining assignments, and
	// it is written even though Open is not offered.
	EXPECT_EQ(back.m_assignments.m_assignments.size(), 3u);
}


TEST_F(KorProjectImportTest, ProjectThatFailsTheEnginesChecksIsNotOfferedForOpening) {
	// a wall facing 400 degrees: the written file is read back and checked as the engine checks it
	convertSections({
		{ "CONDITIONS", "[WALLS]\n[WALL_DATA]\n  NAME = w\n  ORIENTATION = 400 Deg\n  INCLINATION = 90 Deg\n"
			"[BOUNDARY_CONDITIONS]\n[BOUND_COND]\n  NAME = b\n  TYPE = HEATCOND\n  KIND = EXCHANGE\n"
			"  EXCOEFF = 8 W/m2K\n  WALLDATA = w\n" },
		{ "ASSIGNMENTS", "[SELECTION]\n  NAME = b\n  RANGE = 0 0 0 0\n  TYPE = BOUNDARYCOND\n  LOCATION = LEFT\n" } });
	EXPECT_FALSE(m_openEnabled);
	EXPECT_TRUE(log().contains(error("Error during project conversion. Detailed error message:")));
	// The log carries the outer message with the path as well as the inner cause. The wall data
	// block 'w' has become an interface of the same name, which is where the user finds the bad
	// orientation.
	EXPECT_TRUE(log().contains("The converted project '" + m_target + "' cannot be read back.")) << log().toStdString();
	EXPECT_TRUE(log().contains("Error in Interface definition 'w'.")) << log().toStdString();
}


TEST_F(KorProjectImportTest, ProjectFileThatCannotBeWrittenIsNotOfferedForOpening) {
	m_target = path("missing/dir/p.k6p");
	m_execResult = 0;
	convertBytes(kpj({}));
	ASSERT_EQ(m_execCount, 1);
	EXPECT_FALSE(m_openEnabled);
	EXPECT_FALSE(QFileInfo::exists(m_target));
	EXPECT_TRUE(log().contains(error("Error during project conversion. Detailed error message:")));
	// The write error is the last entry: without a file there is nothing to read back or to hand
	// to the solver.
	EXPECT_TRUE(log().endsWith("Error writing new project file '" + m_target + "'.</span><br>")) << log().toStdString();
}


/*! The solver's check of a large project does not hold the window: the event loop runs (the
	timers fire), a progress box with Cancel shows, and a check that did not finish (cancelled,
	or beyond the time allowed) is no check: Open is not offered. */
TEST_F(KorProjectImportTest, SolverCheckKeepsTheWindowAliveAndAnUnfinishedCheckOffersNoOpen) {
	// a solver that takes long
	const std::string slow = m_dir.write("slow-solver.sh", "#!/bin/sh\nexec sleep 30\n");
	// The script must be executable to be started as the solver. Its "exec" replaces the shell by
	// sleep, so ending the process ends the wait and leaves no child behind.
	QFile::setPermissions(QString::fromStdString(slow), QFileDevice::ReadOwner | QFileDevice::WriteOwner
		| QFileDevice::ExeOwner);
	// The program is a static setting: it also applies to the direct testInit() call further down,
	// until it is set again.
	KorImportSolverCheck::setProgram(QString::fromStdString(slow));
	int ticks = 0;
	QTimer ticker;
	QObject::connect(&ticker, &QTimer::timeout, [&ticks]() { ++ticks; });
	ticker.start(20);
	bool progressShown = false;
	// This fires only if events are handled while the check is waiting. It looks for the visible
	// progress box by its object name and presses its button, which cancels the check.
	QTimer::singleShot(1200, [&progressShown]() {
		for (QWidget * w : QApplication::topLevelWidgets()) {
			QProgressDialog * progress = qobject_cast<QProgressDialog *>(w);
			if (progress == nullptr || progress->objectName() != "KorImportSolverCheckProgress" || !progress->isVisible())
				continue;
			progressShown = true;
			progress->findChild<QPushButton *>()->click();
		}
	});
	QElapsedTimer clock;
	clock.start();
	convertSections({});
	// The limit lies below the 30 s the script sleeps, so it holds only if cancelling really cuts
	// the wait short.
	EXPECT_LT(clock.elapsed(), 20000);
	EXPECT_TRUE(progressShown);
	// At 20 ms a tick, about 60 fit into the 1200 ms before the cancel; asking for more than 10
	// leaves room for a slow machine.
	EXPECT_GT(ticks, 10);
	EXPECT_FALSE(m_openEnabled);
	EXPECT_TRUE(log().contains(error("The solver's check of the converted project did not finish: The check was "
		"cancelled. The project was written to '" + m_target + "', but is not offered for opening.")))
		<< log().toStdString();

	// beyond the time allowed: the same
	const KorImportSolverCheck::Result late = KorImportSolverCheck::testInit(m_target, nullptr, 300);
	// Started but not run to its end, and not cancelled either: the flags keep a timeout apart
	// from the user's cancel. The limit is given in milliseconds, so 300 is reported as 0.3 s.
	EXPECT_TRUE(late.m_started);
	EXPECT_FALSE(late.m_ran);
	EXPECT_FALSE(late.m_cancelled);
	EXPECT_EQ(late.m_reason, "The solver's initialisation did not finish within 0.3 s.");
	// a solver that is not there: no check at all, said in orange
	KorImportSolverCheck::setProgram(path("no-solver"));
	convertSections({});
	// A solver that cannot be found is only a warning and leaves Open enabled, unlike a check that
	// began and did not finish.
	EXPECT_TRUE(m_openEnabled);
	EXPECT_TRUE(log().contains(warning("The converted project could not be checked by the solver: The solver '"
		+ path("no-solver") + "' was not found.")));
}


/*! Small faults of the reading: a whole file with bare section headers is not taken as cut; a
	width with a decimal comma is named with its column; a SELECTION block without TYPE or
	LOCATION is where a cut file ends; definitions nothing uses are named. */
TEST_F(KorProjectImportTest, BareHeadersCommaWidthsCutSelectionsAndUnusedDefinitions) {
	for (const char * header : { "ASSIGNMENTS", "ASSIGNMENTS=", "[ASSIGNMENTS]" }) {
		SCOPED_TRACE(header);
		m_execCount = 0;
		// The header under test is the last line and its section is empty. That must not be
		// mistaken for a file that was cut off.
		convertBytes("[PROJECT_INFO]\nFILE_VERSION = 5.9.3\nDISCRETISATION\nX_STEPS = 1 1 m\nY_STEPS = 1 m\nZ_STEPS = 1 m\n"
			+ std::string(header) + "\n");
		ASSERT_EQ(m_execCount, 1);
		EXPECT_EQ(errorCount(), 0) << log().toStdString();
	}

	convertSections({ { "DISCRETISATION", "  X_STEPS = 5 5,5 10 mm\n  Y_STEPS = 1 m\n  Z_STEPS = 1 m\n" } });
	// Columns are counted from 1, and the unit at the end of the list is added to the faulty
	// width: "5,5" is reported as '5,5 mm'.
	EXPECT_TRUE(log().contains("Column 2 of X_STEPS has the width '5,5 mm'")) << log().toStdString();
	EXPECT_FALSE(m_openEnabled);

	// Two conditions are defined and the selections refer only to 'b', so 'spare' is unused in
	// each case.
	const std::string bc = "[BOUNDARY_CONDITIONS]\n[BOUND_COND]\n  NAME = b\n  TYPE = HEATCOND\n  KIND = EXCHANGE\n"
		"  EXCOEFF = 8 W/m2K\n[BOUND_COND]\n  NAME = spare\n  TYPE = HEATCOND\n  KIND = EXCHANGE\n  EXCOEFF = 8 W/m2K\n";
	const struct Case {
		const char *	what;
		const char *	selection;
		const char *	red;		// the red line, or nothing
	} cases[] = {
		{ "whole", "  NAME = b\n  RANGE = 0 0 0 0\n  TYPE = BOUNDARYCOND\n  LOCATION = LEFT\n", nullptr },
		{ "without LOCATION", "  NAME = b\n  RANGE = 0 0 0 0\n  TYPE = BOUNDARYCOND\n",
			"The file ends inside a SELECTION block: the assignment of 'b' has no LOCATION, the file seems to be cut off; "
			"the assignment is skipped." },
		{ "without TYPE", "  NAME = b\n  RANGE = 0 0 0 0\n",
			"The file ends inside a SELECTION block: the assignment of 'b' has no TYPE" },
		{ "without RANGE", "  NAME = b\n", "The file ends inside a SELECTION block: the assignment of 'b' has no RANGE" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		convertSections({ { "CONDITIONS", bc }, { "ASSIGNMENTS", std::string("[SELECTION]\n") + c.selection } });
		// For the whole file the searched text is just the opening of a red span, so no red line
		// of any kind may appear. The other cases look for their own message right behind that
		// opening.
		EXPECT_EQ(log().contains("<span style=\"color:#D00000\">" + QString(c.red == nullptr ? "" : c.red)), c.red != nullptr)
			<< log().toStdString();
		EXPECT_TRUE(log().contains(warning("The definition of boundary condition 'spare' is not used by any assignment.")))
			<< log().toStdString();
		// A skipped assignment no longer counts as a use, so in the cut files 'b' is reported as
		// unused as well.
		EXPECT_EQ(log().contains("boundary condition 'b' is not used"), c.red != nullptr) << log().toStdString();
	}
}


/*! Values the solver cannot calculate with are skipped as the texts that are no number are: one
	red line each, naming the parameter and the range. */
TEST_F(KorProjectImportTest, ParametersOutsideThePhysicalRangeAreSkippedWithARedLine) {
	const struct Case {
		const char *	line;
		const char *	red;
	} cases[] = {
		{ "EXCOEFF = -25 W/m2K", "Invalid value '-25 W/m2K' of parameter 'EXCOEFF' in boundary condition definition 'b', "
			"parameter skipped: the value is negative, which this quantity cannot be." },
		{ "EXCOEFF = 1e12 W/m2K", "Invalid value '1e12 W/m2K' of parameter 'EXCOEFF' in boundary condition definition "
			"'b', parameter skipped: the value is above 10000 W/m2K." },
		{ "EXCOEFF = 1e300 W/m2K", "Invalid value '1e300 W/m2K' of parameter 'EXCOEFF'" },
		{ "EXCOEFF = 8 W/m2K\n  SUREMISS = 1.5 ---", "Invalid value '1.5 ---' of parameter 'SUREMISS'" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.line);
		convertSections({ { "CONDITIONS", std::string("[BOUNDARY_CONDITIONS]\n[BOUND_COND]\n  NAME = b\n  TYPE = HEATCOND\n"
			"  KIND = EXCHANGE\n  ") + c.line + "\n" } });
		EXPECT_TRUE(log().contains("<span style=\"color:#D00000\">" + QString(c.red))) << log().toStdString();
		// Only the parameter is dropped; the boundary condition itself stays in the project.
		ASSERT_EQ(project().m_conditions.m_boundaryConditions.size(), 1u);
	}
	// The two temperatures lie on either side of the permitted range, which runs from absolute
	// zero to 200 C.
	const struct { const char * value; const char * reason; } temperatures[] = {
		{ "1e30 C", "above 200 C." }, { "-300 C", "below absolute zero (-273.15 C)." } };
	for (const auto & t : temperatures) {
		SCOPED_TRACE(t.value);
		convertSections({ { "CONDITIONS", std::string("[CLIMATE_CONDITIONS]\n[CLIMATE_COND]\n  NAME = t\n  TYPE = TEMPER\n"
			"  KIND = CONSTANT\n  CONSTVALUE = ") + t.value + "\n" } });
		EXPECT_TRUE(log().contains(QString("<span style=\"color:#D00000\">Invalid value '%1' of parameter 'CONSTVALUE' in "
			"climate condition definition 't', parameter skipped: the value is %2").arg(t.value, t.reason)))
			<< log().toStdString();
	}
	// the defaults and the initial values by the same rule
	convertSections({ { "CONDITIONS", "[DEFAULT_CONDITIONS]\n  DEFAULT_TEMPERATURE = 1e30 C\n  DEFAULT_RELHUM = 180 %\n" } });
	EXPECT_TRUE(log().contains(error("Invalid value '1e30 C' of default condition 'DEFAULT_TEMPERATURE', default kept: the "
		"value is above 200 C."))) << log().toStdString();
	EXPECT_TRUE(log().contains(error("Invalid value '180 %' of default condition 'DEFAULT_RELHUM', default kept: the "
		"value is outside 0 to 100 %."))) << log().toStdString();
	// The refused value leaves the built-in default in place. The expected number is taken from a
	// fresh Init object, so the test keeps holding if that default changes.
	EXPECT_DOUBLE_EQ(project().m_init.m_defaultInitialCondition[KORVINA::Init::DIC_DefaultTemperature].get_value(
		ZEK::Unit("C")), KORVINA::Init().m_defaultInitialCondition[KORVINA::Init::DIC_DefaultTemperature].get_value(
		ZEK::Unit("C")));
}
