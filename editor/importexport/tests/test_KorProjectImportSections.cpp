// Version-5 INIT, MATERIALS, DISCRETISATION, ASSIGNMENTS and OUTPUTS sections.
#include "test_KorProjectImportFixture.h"

#include <fstream>

#include <QDir>
#include <KorvinaTest/WriteFailures.h>
#include <QFileInfo>

#include <ZEK/Color.h>
#include <ZEK/Unit.h>

#include <PORA/Material.h>

namespace {

/*! A pre-version-6 material definition as version 5 embedded it in the project. */
std::string embeddedMaterial(const std::string & name) {
	// The block holds the material data itself instead of an EXTERNAL path, so the conversion has
	// to write it to a file of its own. The name may carry language parts such as
	// "de:Lehm|en:Clay". The colour #ff8000 is 255, 128, 0 in decimal, which is compared further
	// down.
	return "[MATERIAL]\n"
		"  [IDENTIFICATION]\n"
		"    MATERIAL_NAME = " + name + "\n"
		"    CATEGORY      = PLASTER\n"
		"    FLAGS         = WATERTIGHT\n"
		"    COLOUR        = #ff8000\n"
		"  [GENERAL]\n"
		"    RHO    = 1500 kg/m3\n"
		"    CE     = 850 J/kgK\n"
		"    LAMBDA = 0.7 W/mK\n"
		"    OPOR   = 0.3 m3/m3\n"
		"    OEFF   = 0.28 m3/m3\n"
		"    KG     = 1e-9 s\n";
}

} // namespace


// Neither the order of the equations nor the separator (blank or tab) matters. SALT alone is
// enough for the salt module, and an INIT section without BALANCE_EQUATIONS gives plain "BE".
TEST_F(KorProjectImportTest, BalanceEquationsGiveTheModule) {
	const std::pair<const char *, const char *> cases[] = {
		{ "  BALANCE_EQUATIONS = ENERGY MOISTURE\n", "BEHeatMoisture" },
		{ "  BALANCE_EQUATIONS = MOISTURE\tENERGY\n", "BEHeatMoisture" },
		{ "  BALANCE_EQUATIONS = ENERGY AIR MOISTURE\n", "BEHeatAirMoisture" },
		{ "  BALANCE_EQUATIONS = ENERGY MOISTURE SALT\n", "BEHeatMoistureSalt" },
		{ "  BALANCE_EQUATIONS = SALT\n", "BEHeatMoistureSalt" },
		{ "  START_YEAR = 2001\n", "BE" },
	};
	for (const auto & c : cases) {
		m_execCount = 0;
		convertSections({ { "INIT", c.first } });
		EXPECT_EQ(project().m_init.m_balanceEquationModule, c.second) << c.first;
		// The first two cases give the same module, so a count of 1 also shows that the log starts
		// anew with each conversion.
		EXPECT_EQ(logCount(info(QString("Balance equation module: %1").arg(c.second))), 1) << c.first;
	}
}


TEST_F(KorProjectImportTest, SimulationIntervalAndSaltSettings) {
	// START_TIME has no unit here and is read as seconds.
	convertSections({ { "INIT", "  START_TIME = 86400\n  DURATION = 2 a\n  SALT_DATABASE = salts/db.xml\n"
		"  SALT_SPECIES_IDS = Na+ Cl-\n" } });
	const KORVINA::Init & init = project().m_init;
	EXPECT_EQ(init.m_interval.m_para[KORVINA::Interval::IP_START].value, 86400);
	// The value stays in seconds and only the unit for display becomes days: 86400 s are shown as
	// 1 d.
	EXPECT_EQ(init.m_interval.m_para[KORVINA::Interval::IP_START].IO_unit.name(), "d");
	EXPECT_DOUBLE_EQ(init.m_interval.m_para[KORVINA::Interval::IP_DURATION].get_value(ZEK::Unit("a")), 2);
	// a missing START_YEAR keeps the default
	EXPECT_EQ(init.m_intpara[KORVINA::Init::IP_StartYear].value, 2007);
	EXPECT_EQ(init.m_modelSettingsSalt.m_saltDatabase.str(), "salts/db.xml");
	EXPECT_EQ(init.m_modelSettingsSalt.m_saltSpeciesIDs, "Na+ Cl-");
	EXPECT_EQ(logCount("Simulation time: start in year 2007, at 86400 s, duration   2.000 a"), 1) << log().toStdString();

	// "x" is no number at all, while 1e300 is one but too large for either keyword. Both must give
	// the same message, and endsWith() demands that nothing is logged after it.
	for (const char * keyword : { "START_TIME", "START_YEAR" }) {
		for (const char * value : { "x", "1e300" }) {
			convertBytes(kpj({ { "INIT", std::string("  ") + keyword + " = " + value + "\n" } }));
			EXPECT_TRUE(log().endsWith(error("Error during project conversion. Detailed error message:")
				+ error(QString("Could not convert '%1' into value of %2. <br>Error converting simulation interval.")
					.arg(value, keyword)))) << log().toStdString();
		}
	}

	// the start year keeps to the project's rule (-9999..9999), which the project file reader applies too
	for (const char * value : { "10000", "-10000" }) {
		convertBytes(kpj({ { "INIT", std::string("  START_YEAR = ") + value + "\n" } }));
		EXPECT_TRUE(log().endsWith(error("Error during project conversion. Detailed error message:")
			+ error(QString("Could not convert '%1' into value of START_YEAR. <br>Error converting simulation interval.")
				.arg(value)))) << value << log().toStdString();
	}
	// Both limits belong to the allowed range: 9999 is taken where 10000 was refused above, and
	// the same holds on the negative side.
	for (int year : { 9999, -9999 }) {
		convertSections({ { "INIT", "  START_YEAR = " + std::to_string(year) + "\n" } });
		EXPECT_EQ(project().m_init.m_intpara[KORVINA::Init::IP_StartYear].value, year);
	}
}


TEST_F(KorProjectImportTest, ExternalMaterialPathsGetTheNewPlaceholders) {
	// the source project in A, the target in A/new
	m_target = path("A/new/p.k6p");
	// Creates A and A/new in one step, before the source is written into A and the project into
	// A/new.
	QDir().mkpath(path("A/new"));
	convertBytes(kpj({ { "MATERIALS",
		"[MATERIAL]\n  NAME = en:Brick|de:Ziegel\n  EXTERNAL = $(MATERIALS_DIR)/Brick_101.m6\n  COLOUR = #102030\n"
		"[MATERIAL]\n  NAME = Local\n  EXTERNAL = $(PROJECT_DIR)/mat/x.m6\n"
		"[MATERIAL]\n  NAME = de:Nur deutsch\n  EXTERNAL = $(USER_MATERIALS_DIR)/u.m6\n"
		"[MATERIAL]\n  NAME = Plain\n  EXTERNAL = /data/plain.m6\n"
		"[MATERIAL]\n  NAME = Other\n  EXTERNAL = $(OTHER_DIR)/o.m6\n" } }), "A/p.kpj");
	ASSERT_EQ(m_execCount, 1);
	const std::vector<KORVINA::MaterialReference> & m = project().m_materials.m_materials;
	ASSERT_EQ(m.size(), 5u);
	// $(PROJECT_DIR) meant the folder of the source, A. Seen from the target in A/new, A/mat/x.m6
	// is one level up, hence the "../". The database placeholders are merely swapped, and an
	// absolute path or an unknown placeholder stays as it is. The English part of a name is used;
	// a name with only a German part keeps its prefix here.
	const std::pair<std::string, std::string> expected[] = {
		{ "Brick", "${Material Database}/Brick_101.m6" },
		{ "Local", "${Project Directory}/../mat/x.m6" },
		{ "de:Nur deutsch", "${User Material Database}/u.m6" },
		{ "Plain", "/data/plain.m6" },
		{ "Other", "$(OTHER_DIR)/o.m6" },
	};
	for (std::size_t i = 0; i < m.size(); ++i) {
		EXPECT_EQ(m[i].m_displayName, expected[i].first);
		EXPECT_EQ(m[i].m_filename.str(), expected[i].second);
	}
	// The hexadecimal pairs 10, 20 and 30 are 16, 32 and 48.
	EXPECT_EQ(m[0].m_color.toHtml(), ZEK::Color(16, 32, 48).toHtml());
	// Both lines are searched as one text, so the new path must follow directly after the old one.
	EXPECT_EQ(logCount(info("Material reference: '$(MATERIALS_DIR)/Brick_101.m6'")
		+ info("--> ${Material Database}/Brick_101.m6")), 1) << log().toStdString();
	// The unknown $(OTHER_DIR) must not cause a red line either.
	EXPECT_EQ(errorCount(), 0);
}


// Covers file naming, numbering and the order of references when embedded and external materials
// are mixed in one section.
TEST_F(KorProjectImportTest, EmbeddedMaterialsAreWrittenBesideTheProject) {
	m_target = path("new/p.k6p");
	QDir().mkpath(path("new"));
	convertSections({ { "MATERIALS", embeddedMaterial("en:Lime plaster")
		+ "[MATERIAL]\n  NAME = Brick\n  EXTERNAL = $(MATERIALS_DIR)/Brick_101.m6\n"
		+ embeddedMaterial("de:Lehm|en:Clay")
		+ embeddedMaterial("en:a/b*c\td<e>:f")
		+ embeddedMaterial("en:..")
		+ embeddedMaterial("de:Nur deutsch") } });
	ASSERT_EQ(errorCount(), 0) << log().toStdString();
	const std::vector<KORVINA::MaterialReference> & m = project().m_materials.m_materials;
	ASSERT_EQ(m.size(), 6u);
	// The numbers start at 100000 and count embedded materials only, so Brick between the first
	// two uses none up. Blanks and characters unfit for file names become underscores, and a tab
	// becomes a blank: "a/b*c", tab, "d<e>:f" gives "a_b_c d_e__f". A name of only dots falls back
	// to "Material". The display name keeps the original characters. A name with only a German
	// part loses its prefix here, unlike that of an external material.
	const std::pair<std::string, std::string> expected[] = {
		{ "Lime plaster", "Lime_plaster_100000.m6" },
		{ "Clay", "Clay_100001.m6" },
		{ "a/b*c\td<e>:f", "a_b_c d_e__f_100002.m6" },
		{ "..", "Material_100003.m6" },
		{ "Nur deutsch", "Nur_deutsch_100004.m6" },
	};
	// The references keep the order of the source, so index 1 is the external Brick and is left
	// out.
	const std::size_t embedded[] = { 0, 2, 3, 4, 5 };
	for (std::size_t i = 0; i < 5; ++i) {
		const KORVINA::MaterialReference & ref = m[embedded[i]];
		EXPECT_EQ(ref.m_displayName, expected[i].first);
		EXPECT_EQ(ref.m_filename.str(), "${Project Directory}/materials/" + expected[i].second);
		EXPECT_EQ(ref.m_color.toHtml(), ZEK::Color(255, 128, 0).toHtml());
		EXPECT_TRUE(QFileInfo(path("new/materials/" + expected[i].second)).isFile()) << expected[i].second;
		EXPECT_EQ(logCount(info("--> " + QString::fromStdString(ref.m_filename.str()))), 1);
	}
	// For an embedded material this line names the full path of the written file, while the arrow
	// line checked above shows the path with its placeholder.
	EXPECT_EQ(logCount(info("Material reference: '" + path("new/materials/Lime_plaster_100000.m6") + "'")), 1)
		<< log().toStdString();
	// Exactly one file per embedded material: Brick is only referenced, not copied, and no helper
	// file stays behind.
	EXPECT_EQ(QDir(path("new/materials")).entryList(QDir::Files).size(), 5);

	// the written material reads back
	PORA::Material back;
	back.read(ZEK::Path(m_dir.path("new/materials/Clay_100001.m6")));
	// The source name has a German and an English part, so the language is asked for explicitly.
	EXPECT_EQ(back.m_identification.m_name.string("en", false), "Clay");
}


/*! A folder "Materials" beside the project (made on a system that ignores case) is the materials
	folder, and a file there whose name is the material's name composed otherwise (NFD) is taken:
	no second folder, no twin of the file. */
TEST_F(KorProjectImportTest, EmbeddedMaterialsGoIntoACapitalisedFolderBesideDecomposedTwins) {
	m_target = path("new/p.k6p");
	QDir().mkpath(path("new/Materials"));
	// Here the letter is a plain "a" followed by the combining diaeresis (bytes CC 88). The
	// material's own name uses the single composed character (bytes C3 A4). The two look the same
	// but differ as byte strings, so a plain comparison would miss the clash.
	const std::string twin = m_dir.path("new/Materials/Wa\xCC\x88rme_100000.m6");
	{
		std::ofstream out(twin, std::ios::binary);
		// The content is no material, so that any overwriting by the conversion shows in the
		// comparison at the end.
		out << "somebody's";
	}
	convertSections({ { "MATERIALS", embeddedMaterial("en:W\xC3\xA4rme") } });
	ASSERT_EQ(errorCount(), 0) << log().toStdString();
	const std::vector<KORVINA::MaterialReference> & m = project().m_materials.m_materials;
	ASSERT_EQ(m.size(), 1u);
	// 100000 is taken by the twin, so the number moves on to 100001. The reference also has to
	// spell the folder as it is on disk, with the capital M.
	EXPECT_EQ(m[0].m_filename.str(), "${Project Directory}/Materials/W\xC3\xA4rme_100001.m6");
	EXPECT_TRUE(QFileInfo(path("new/Materials/W\xC3\xA4rme_100001.m6")).isFile());
	// Needs a file system that tells upper from lower case; on others this path would find the
	// existing "Materials".
	EXPECT_FALSE(QFileInfo::exists(path("new/materials")));
	std::ifstream in(twin, std::ios::binary);
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "somebody's");
}


TEST_F(KorProjectImportTest, UnreadableEmbeddedMaterialStopsTheConversion) {
	// The second material fails because "x" is no density. By then the first one is already
	// written, which gives the conversion something to clean up. convertSections() also asserts
	// that the dialog is still shown after the failure, so the user gets to see the log.
	convertSections({ { "MATERIALS", embeddedMaterial("en:Good") + "[MATERIAL]\n  [GENERAL]\n    RHO = x kg/m3\n" } });
	EXPECT_TRUE(log().contains(error("Error during project conversion. Detailed error message:"))) << log().toStdString();
	EXPECT_FALSE(m_openEnabled);
	// the material written before goes again, with the folder the conversion made for it
	EXPECT_FALSE(QFileInfo::exists(path("materials/Good_100000.m6")));
	// The folder may go only because this conversion made it; the next test has one that existed
	// before.
	EXPECT_FALSE(QFileInfo::exists(path("materials")));
	EXPECT_FALSE(QFileInfo::exists(m_target));
}


// A material that cannot be written (full disk) stops the conversion with its red line: the
// editor goes on, nothing is offered for opening and no part of a file is left.
TEST_F(KorProjectImportTest, EmbeddedMaterialOnAFullDiskStopsTheConversionAndLeavesNoFile) {
	m_target = path("new/p.k6p");
	// The folder exists beforehand, so it stays after the failure and its content can be listed
	// below.
	QDir().mkpath(path("new/materials"));
	// The source is written here and not through convertBytes(), which would write and convert in
	// one call: writing it has to succeed before the disk counts as full.
	m_fileName = QString::fromStdString(m_dir.write("p.kpj", kpj({ { "MATERIALS", embeddedMaterial("en:Mineral wool") } })));
	m_execCount = 0;
	{
		// The block limits the simulated full disk to the conversion. It ends with the object, so
		// the checks after it work on a normal disk.
		const KorvinaTest::FullDisk full(16);
		m_dialog->convert(m_fileName);
	}
	ASSERT_EQ(m_execCount, 1);
	const QString file = path("new/materials/Mineral_wool_100000.m6");
	EXPECT_TRUE(log().contains(error("Error during project conversion. Detailed error message:"))) << log().toStdString();
	EXPECT_TRUE(log().contains("Couldn't write material file '" + file + "'.")) << log().toStdString();
	EXPECT_FALSE(m_openEnabled);
	// Hidden and system entries are listed too, so that a temporary file with a hidden name would
	// also be noticed. Only "." and ".." are left out.
	EXPECT_EQ(QDir(path("new/materials")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
		QStringList());
	EXPECT_FALSE(QFileInfo::exists(m_target));
}


// RANGE gives column and row of one corner, then column and row of the other. With three rows, row
// r of the file becomes row 2 - r of the project, so row 0 turns into row 2 and row 2 into row 0.
TEST_F(KorProjectImportTest, GridRowsAreCountedFromTheBottom) {
	convertSections({
		{ "DISCRETISATION", "  X_STEPS = 10 20 mm\n  Y_STEPS = 0.01 0.02 0.05\n  Z_STEPS = 1 m\n  THETA_Z = 12.5\n" },
		{ "ASSIGNMENTS",
			"[SELECTION]\n  NAME = VOID\n  RANGE = 0 0 1 0\n  TYPE = MATERIAL\n  LOCATION = ELEMENT\n"
			"[SELECTION]\n  NAME = VOID\n  RANGE = 1 1 0 0\n  TYPE = MATERIAL\n  LOCATION = LEFT RIGHT\n"
			"[SELECTION]\n  NAME = x\n  RANGE = 0 0 1 0\n  TYPE = SOURCE\n  LOCATION = ELEMENT\n"
			"[SELECTION]\n  NAME = VOID\n  RANGE = 0 2 0 2\n  TYPE = MATERIAL\n  LOCATION = TOP\n" } });
	const KORVINA::Disc & d = project().m_disc;
	EXPECT_EQ(d.XSteps.m_data, std::vector<double>({ 0.01, 0.02 }));
	// The widths are turned round together with the row numbers; otherwise an assignment would
	// land on a row of another height. Without a unit the widths are read as metres.
	EXPECT_EQ(d.YSteps.m_data, std::vector<double>({ 0.05, 0.02, 0.01 }));
	EXPECT_DOUBLE_EQ(d.ThetaZ.get_value(ZEK::Unit("Deg")), 12.5);
	EXPECT_EQ(logCount(info("Grid: 2/3/1")), 1);

	const std::vector<KORVINA::Assignment> & a = project().m_assignments.m_assignments;
	// Four selections give four assignments by chance: SOURCE is dropped, and "LEFT RIGHT" is
	// split into one assignment for each side.
	ASSERT_EQ(a.size(), 4u);
	EXPECT_EQ(a[0].m_range.formattedString(), "[0, 2, 0] - [1, 2, 0]");
	// The corners "1 1 0 0" come in reverse order and are sorted: columns 0 to 1, rows 0 to 1 of
	// the file, which are rows 1 to 2 here.
	EXPECT_EQ(a[1].m_range.formattedString(), "[0, 1, 0] - [1, 2, 0]");
	EXPECT_EQ(a[1].m_location, KORVINA::Assignment::AL_Left);
	EXPECT_EQ(a[2].m_range, a[1].m_range);
	EXPECT_EQ(a[2].m_location, KORVINA::Assignment::AL_Right);
	EXPECT_EQ(a[3].m_range.formattedString(), "[0, 0, 0] - [0, 0, 0]");
	EXPECT_EQ(logCount(info("&nbsp;&nbsp;VOID : [0, 1, 0] - [1, 2, 0] : Left")
		+ info("&nbsp;&nbsp;VOID : [0, 1, 0] - [1, 2, 0] : Right")), 1) << log().toStdString();
	EXPECT_EQ(logCount(warning("Unknown assignment type 'SOURCE'.")), 1);
	// The dropped selection must not show up in the list of converted assignments either.
	EXPECT_EQ(logCount("&nbsp;&nbsp;x"), 0);
	// the rows without material named as the file counts them (voids of a 2D grid)
	EXPECT_EQ(logCount(warning("No material is assigned to 4 of the 6 elements of the grid (RANGE as in the file): "
		"0 1 1 1; 0 2 1 2. They are calculated as voids, as if VOID were assigned to them.")), 1)
		<< log().toStdString();
	// The count of 4 in the warning above comes from 2 x 3 = 6 elements less the two of file row
	// 0. The assignments at LEFT, RIGHT and TOP belong to surfaces and fill no element. Such gaps
	// are a warning and not an error.
	EXPECT_EQ(errorCount(), 0);

	// a single row stays row 0; output names lose their extension
	convertSections({ { "ASSIGNMENTS",
		"[SELECTION]\n  NAME = a.b.out\n  RANGE = 2 0 2 0\n  TYPE = OUTPUT\n  LOCATION = ELEMENT\n" } });
	// Only the last extension is cut, so "a.b.out" becomes "a.b". Column 2 is valid because kpj()
	// adds its default grid of three columns and one row.
	EXPECT_EQ(logCount(info("&nbsp;&nbsp;a.b : [2, 0, 0] - [2, 0, 0] : Element")), 1) << log().toStdString();
}


TEST_F(KorProjectImportTest, WidthsAndRangesTheGridCannotHoldAreRefused) {
	// Two columns, two rows and one plane, so the highest valid indices are 1, 1 and 0.
	const std::string grid = "  X_STEPS = 10 20 mm\n  Y_STEPS = 1 2 m\n  Z_STEPS = 1 m\n";
	auto selection = [](const char * type, const char * range, const char * location) {
		return std::string("[SELECTION]\n  NAME = VOID\n  RANGE = ") + range + "\n  TYPE = " + type
			+ "\n  LOCATION = " + location + "\n";
	};
	// stops tells the two outcomes apart: true if the whole conversion ends with an error, false
	// if only the assignment is removed and the project can still be opened.
	struct Case { std::string disc; std::string assignments; const char * error; bool stops; };
	// The messages count columns, rows and planes from 1 and quote the text of the file, not the
	// number read from it. That matters for 1e-400, which is too small for a double and would
	// otherwise appear as 0. The range values 4294967295 (the largest unsigned 32-bit number) and
	// 99999999999999999999 (beyond 64 bits) must not wrap round to an index inside the grid.
	const Case cases[] = {
		// widths: the conversion stops, a grid without them has no meaning
		{ "  X_STEPS = 10 nan mm\n  Y_STEPS = 1 m\n  Z_STEPS = 1 m\n", "",
			"Column 2 of X_STEPS has the width 'nan mm'; a grid width must be greater than 0 m and not greater than 10 m.", true },
		{ "  X_STEPS = 10 mm\n  Y_STEPS = 1 0 m\n  Z_STEPS = 1 m\n", "",
			"Row 2 of Y_STEPS has the width '0 m'; a grid width must be greater than 0 m and not greater than 10 m.", true },
		{ "  X_STEPS = 10 mm\n  Y_STEPS = 1 m\n  Z_STEPS = 1 -1 m\n", "",
			"Plane 2 of Z_STEPS has the width '-1 m'; a grid width must be greater than 0 m and not greater than 10 m.", true },
		{ "  X_STEPS = 5 mm\n  Y_STEPS = 1 1e-400 m\n  Z_STEPS = 1 m\n", "",
			"Row 2 of Y_STEPS has the width '1e-400 m'", true },
		{ grid + "  THETA_Z = inf\n", "", "Invalid value 'inf' of THETA_Z.", true },
		// ranges: the assignment goes
		{ grid, selection("MATERIAL", "0 0 2 0", "ELEMENT"),
			"Range '0 0 2 0' of the assignment of 'VOID' lies outside the grid of 2 x 2 x 1 elements, removing the "
			"assignment.", false },
		{ grid, selection("MATERIAL", "0 0 1 4294967295", "ELEMENT"), "Range '0 0 1 4294967295' of the", false },
		{ grid, selection("MATERIAL", "0 0 0 1 1 1", "ELEMENT"), "Range '0 0 0 1 1 1' of the", false },
		{ grid, selection("BOUNDARYCOND", "0 -2 0 0", "LEFT"), "Range '0 -2 0 0' of the", false },
		{ grid, selection("MATERIAL", "0 0 99999999999999999999 0", "ELEMENT"),
			"Range '0 0 99999999999999999999 0' of the", false },
	};
	for (const Case & c : cases) {
		convertSections({ { "DISCRETISATION", c.disc }, { "ASSIGNMENTS", c.assignments } });
		// The closing tag is left out of the search because some expected texts hold only the
		// start of the message.
		EXPECT_NE(log().indexOf(QString("<span style=\"color:#D00000\">") + c.error), -1) << c.error << "\n"
			<< log().toStdString();
		EXPECT_EQ(log().contains("Error during project conversion"), c.stops) << c.error;
		EXPECT_EQ(m_openEnabled, !c.stops) << c.error;
		if (!c.stops) {
			EXPECT_TRUE(project().m_assignments.m_assignments.empty()) << c.error;
			// The refused boundary condition must not leave an interface behind that no assignment
			// uses.
			EXPECT_TRUE(project().m_conditions.m_interfaces.empty()) << c.error;
		}
	}

	// a single z width of 0 marks rotation symmetry and stays; ranges at the grid's last element are inside
	convertSections({ { "DISCRETISATION", "  X_STEPS = 10 20 mm\n  Y_STEPS = 1 2 m\n  Z_STEPS = 0 m\n" },
		{ "ASSIGNMENTS", selection("MATERIAL", "1 1 0 0", "ELEMENT") } });
	EXPECT_EQ(project().m_disc.ZSteps.m_data, std::vector<double>({ 0 }));
	ASSERT_EQ(project().m_assignments.m_assignments.size(), 1u);
	// The corners are given in reverse and cover the whole grid once sorted. Index 1 is the last
	// of two and is accepted, where index 2 was refused above.
	EXPECT_EQ(project().m_assignments.m_assignments[0].m_range.formattedString(), "[0, 0, 0] - [1, 1, 0]");
	EXPECT_EQ(errorCount(), 0) << log().toStdString();
}


TEST_F(KorProjectImportTest, OutputGridsAndFiles) {
	// Two of the four grids and two of the six output files are usable. The others each have a
	// defect of their own, and each must be skipped with its own message without stopping the
	// conversion.
	const std::string outputs =
		"[GENERAL]\n  SOMETHING = 1\n"
		"[GRIDS]\n"
		"[OUTPUT_GRID]\n  NAME = hourly\n  INTERVAL = 1 a 1 h\n"
		"[OUTPUT_GRID]\n  NAME = two\n  INTERVAL = 10 d 1 d\n  INTERVAL_2 = 355 d 1 h\n"
		"[OUTPUT_GRID]\n  INTERVAL = 1 a 1 h\n  NAME = first\n"
		"[OUTPUT_GRID]\n  NAME = broken\n  INTERVAL = 1 a 1\n"
		"[FORMATS]\n"
		"[OUTPUT_FORMAT]\n  NAME = F_T\n  TYPE = FIELD\n  FIELD_TYPE = TEMPER\n  SPACE_TYPE = MEAN\n"
		"  TIME_TYPE = NONE\n  BINARY = yes\n"
		"[OUTPUT_FORMAT]\n  NAME = Q\n  TYPE = FLUX\n  FLUX_TYPE = HEATFLUX\n  SPACE_TYPE = SINGLE\n"
		"  TIME_TYPE = INTEGRAL\n  TIME_UNIT = d\n  BINARY = yes\n"
		"[OUTPUT_FORMAT]\n  NAME = wrong\n  TYPE = FLUX\n  FLUX_TYPE = TEMPER\n  TIME_UNIT = min\n"
		"[FILES]\n"
		"[OUTPUT_FILE]\n  NAME = T_left.out\n  OUTPUT_GRID = hourly\n  OUTPUT_FORMAT = F_T\n"
		"[OUTPUT_FILE]\n  NAME = q\n  OUTPUT_GRID = two\n  OUTPUT_FORMAT = Q\n"
		"[OUTPUT_FILE]\n  NAME = gone.out\n  OUTPUT_GRID = broken\n  OUTPUT_FORMAT = Q\n"
		"[OUTPUT_FILE]\n  NAME = nogrid.out\n  OUTPUT_FORMAT = Q\n"
		"[OUTPUT_FILE]\n  NAME = bad.out\n  OUTPUT_GRID = hourly\n  OUTPUT_FORMAT = wrong\n"
		"[OUTPUT_FILE]\n  NAME = lost.out\n  OUTPUT_GRID = hourly\n  OUTPUT_FORMAT = nowhere\n";
	convertSections({ { "OUTPUTS", outputs } });
	const KORVINA::Outputs & o = project().m_outputs;
	// In "first" the INTERVAL stands before the NAME and does not count for the grid, which
	// therefore has no interval. In "broken" the step size has no unit.
	ASSERT_EQ(o.m_grids.size(), 2u);
	EXPECT_EQ(o.m_grids[0].m_name, "hourly");
	ASSERT_EQ(o.m_grids[0].m_intervals.size(), 1u);
	const KORVINA::Interval & iv = o.m_grids[0].m_intervals[0];
	// INTERVAL holds the duration and then the step size, here one year in steps of one hour. The
	// start is not given and becomes 0.
	EXPECT_EQ(iv.m_para[KORVINA::Interval::IP_DURATION].toString(true), "1 a");
	EXPECT_EQ(iv.m_para[KORVINA::Interval::IP_STEPSIZE].toString(true), "1 h");
	EXPECT_EQ(iv.m_para[KORVINA::Interval::IP_START].value, 0);
	// INTERVAL_2 adds a second interval to the same grid.
	EXPECT_EQ(o.m_grids[1].m_intervals.size(), 2u);
	// a grid without interval cannot be used by the engine
	EXPECT_EQ(logCount(error("Invalid grid definition 'first', skipped")), 1);
	EXPECT_EQ(logCount(error("Invalid grid definition 'broken' (INTERVAL '1 a 1'), skipped")), 1);

	ASSERT_EQ(o.m_outputFiles.size(), 2u);
	EXPECT_EQ(o.m_outputFiles[0].m_name, "T_left");
	EXPECT_EQ(o.m_outputFiles[0].m_quantity, "Temperature");
	EXPECT_EQ(o.m_outputFiles[0].m_spaceType, KORVINA::OutputFile::OST_MEAN);
	EXPECT_EQ(o.m_outputFiles[0].m_timeType, KORVINA::OutputFile::OTT_NONE);
	EXPECT_EQ(o.m_outputFiles[1].m_name, "q");
	// "two" is named by the output file without regard to the skipped grids; the reference goes by
	// name, not by position.
	EXPECT_EQ(o.m_outputFiles[1].m_gridName, "two");
	// an output needs a grid of the converted project
	EXPECT_EQ(logCount(error("Invalid grid reference 'broken' from output file definition 'gone', skipped")), 1);
	EXPECT_EQ(logCount(error("Invalid grid reference '' from output file definition 'nogrid', skipped")), 1);
	EXPECT_EQ(o.m_outputFiles[1].m_quantity, "FluxHeatConduction");
	EXPECT_EQ(o.m_outputFiles[1].m_spaceType, KORVINA::OutputFile::OST_SINGLE);
	EXPECT_EQ(o.m_outputFiles[1].m_timeType, KORVINA::OutputFile::OTT_INTEGRAL);
	// TEMPER is a valid field type but no flux type, so the format "wrong" fails and takes the
	// output that uses it along.
	EXPECT_EQ(logCount(error("Invalid or unrecognized flux type 'TEMPER' in output file definition 'bad', skipped")), 1);
	EXPECT_EQ(logCount(error("Invalid format reference from output file definition 'lost', skipped")), 1);
	// Both usable formats ask for binary output, yet the warning comes once for the whole project.
	EXPECT_EQ(logCount(warning("Some output file formats had binary output format selected. This has been changed "
		"to ASCII output format.")), 1);
	// the first converted output's format has no time unit: the second one's counts
	EXPECT_EQ(o.m_timeUnit.name(), "d");
	// The flag carries its name although it is off, so the project states text output explicitly.
	EXPECT_EQ(o.m_binaryFormat.name, "BinaryFormat");
	EXPECT_FALSE(o.m_binaryFormat.state);
}


TEST_F(KorProjectImportTest, OutputNamesThatCannotBeFileNamesAreRenamedWithTheirAssignments) {
	auto file = [](const char * name) {
		return std::string("[OUTPUT_FILE]\n  NAME = ") + name + "\n  OUTPUT_GRID = g\n  OUTPUT_FORMAT = T\n";
	};
	// "a\\b" in the source code is the name a\b in the file. It stands before "a_b" on purpose, so
	// that the rename meets a name that appears only later.
	convertSections({
		{ "OUTPUTS", "[GRIDS]\n[OUTPUT_GRID]\n  NAME = g\n  INTERVAL = 1 a 1 h\n"
			"[FORMATS]\n[OUTPUT_FORMAT]\n  NAME = T\n  TYPE = FIELD\n  FIELD_TYPE = TEMPER\n"
			"[FILES]\n" + file("a\\b.out") + file("a_b.out") + file(".out") + file("up..out.out") },
		{ "ASSIGNMENTS", "[SELECTION]\n  NAME = a\\b.out\n  RANGE = 0 0 2 0\n  TYPE = OUTPUT\n  LOCATION = ELEMENT\n"
			"[SELECTION]\n  NAME = .out\n  RANGE = 1 0 1 0\n  TYPE = OUTPUT\n  LOCATION = ELEMENT\n" } });
	const std::vector<KORVINA::OutputFile> & o = project().m_outputs.m_outputFiles;
	ASSERT_EQ(o.size(), 4u);
	// a name already taken gets a number
	EXPECT_EQ(o[0].m_name, "a_b_1");
	// A name that is already valid keeps its place even though it comes second. The rename of the
	// first output therefore has to know the names of all outputs, not just those before it.
	EXPECT_EQ(o[1].m_name, "a_b");
	// Cutting the extension from ".out" leaves nothing, so the fallback name is used.
	EXPECT_EQ(o[2].m_name, "Output");
	// First the extension goes, giving "up..out"; then the second of the two dots is replaced.
	EXPECT_EQ(o[3].m_name, "up._out");
	EXPECT_EQ(logCount(warning("Output name 'a\\b' cannot be used as file name (the name contains a path separator), "
		"renamed to 'a_b_1'.")), 1) << log().toStdString();
	EXPECT_EQ(logCount(warning("Output name '' cannot be used as file name (the name is empty), renamed to "
		"'Output'.")), 1);
	EXPECT_EQ(logCount(warning("Output name 'up..out' cannot be used as file name (the name contains '..'), "
		"renamed to 'up._out'.")), 1);
	const std::vector<KORVINA::Assignment> & a = project().m_assignments.m_assignments;
	ASSERT_EQ(a.size(), 2u);
	// Assignments refer to outputs by name, so they have to follow the rename or they would point
	// to an output that no longer exists.
	EXPECT_EQ(a[0].m_reference, "a_b_1");
	EXPECT_EQ(a[1].m_reference, "Output");
	EXPECT_EQ(errorCount(), 0) << log().toStdString();
	// Renaming gives warnings only, and the project can still be opened.
	EXPECT_TRUE(m_openEnabled);
}


TEST_F(KorProjectImportTest, OutputTimeUnitOfTheFirstFormatThatHasOne) {
	const std::string formats =
		"[FORMATS]\n"
		"[OUTPUT_FORMAT]\n  NAME = A\n  TYPE = FIELD\n  FIELD_TYPE = RELHUM\n  TIME_UNIT = h\n"
		"[OUTPUT_FORMAT]\n  NAME = B\n  TYPE = FIELD\n  FIELD_TYPE = MOISTURE\n  TIME_UNIT = d\n";
	// The grids stand after the files that name them, so references can be resolved only once the
	// whole section is read.
	convertSections({ { "OUTPUTS", formats + "[FILES]\n"
		"[OUTPUT_FILE]\n  NAME = a\n  OUTPUT_FORMAT = A\n  OUTPUT_GRID = g\n"
		"[OUTPUT_FILE]\n  NAME = b\n  OUTPUT_FORMAT = B\n  OUTPUT_GRID = g\n"
		"[GRIDS]\n[OUTPUT_GRID]\n  NAME = g\n  INTERVAL = 1 a 1 h\n" } });
	// Both formats have a time unit, h and d; the one of the first output counts for the whole
	// project.
	EXPECT_EQ(project().m_outputs.m_timeUnit.name(), "h");
	EXPECT_EQ(project().m_outputs.m_outputFiles.at(1).m_quantity, "MoistureMassDensity");
	// formats without space and time type: single values at the output times, so that the project reads back
	EXPECT_EQ(project().m_outputs.m_outputFiles.at(1).m_spaceType, KORVINA::OutputFile::OST_SINGLE);
	EXPECT_EQ(project().m_outputs.m_outputFiles.at(1).m_timeType, KORVINA::OutputFile::OTT_NONE);
	// Reads the file from disk, since the project in memory would not show a value that the
	// engine's reader rejects.
	EXPECT_EQ(readBack().m_outputs.m_outputFiles.size(), 2u);
	// No format has a BINARY line, so the warning about changed formats must not appear.
	EXPECT_EQ(logCount("binary"), 0);

	// without output files: default time unit, text results
	convertSections({ { "OUTPUTS", formats } });
	// Formats alone make no outputs; they take effect only through an output file that names them.
	EXPECT_TRUE(project().m_outputs.m_outputFiles.empty());
	EXPECT_EQ(project().m_outputs.m_timeUnit.name(), "h");
	EXPECT_EQ(project().m_outputs.m_binaryFormat.name, "BinaryFormat");

	// a time unit that is no unit stops the conversion
	convertBytes(kpj({ { "OUTPUTS", "[FORMATS]\n[OUTPUT_FORMAT]\n  NAME = A\n  TYPE = FIELD\n  FIELD_TYPE = TEMPER\n"
		"  TIME_UNIT = fortnights\n[FILES]\n[OUTPUT_FILE]\n  NAME = a\n  OUTPUT_FORMAT = A\n  OUTPUT_GRID = g\n"
		"[GRIDS]\n[OUTPUT_GRID]\n  NAME = g\n  INTERVAL = 1 a 1 h\n" } }));
	EXPECT_TRUE(log().contains(error("Error during project conversion. Detailed error message:")));
	// Only the offending word is searched for, so the wording of the unit error is not tied down,
	// but the user can find the faulty entry.
	EXPECT_TRUE(log().contains("fortnights"));
}
