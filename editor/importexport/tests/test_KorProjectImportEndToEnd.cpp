// Whole projects imported (version 5, TREVO, Calidor): a conversion read back with the engine's
// reader and initialised by the solver, and a table of import rows, good and broken.
#include "test_KorProjectImportFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <KorvinaTest/SolverRun.h>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWizard>
#include <QWizardPage>

#include <PORA/Material.h>
#include <ZEK/QuantityManager.h>

#include "EditorTestPaths.h"
#include "KorCalidorConstructionSelectionDialog.h"
#include "KorCalidorProjectReader_v3_4_3_5.h"
#include "KorMaterialDBEntry.h"
#include "KorMaterialIdMapper.h"
#include "KorNewProjectWizardDialog.h"
#include "KorProjectHandler.h"
#include "KorTrevoProjectImporter_v2_3_2_4.h"
#include "KorWizardSeed.h"
#include "test_KorImportWizardRoad.h"

namespace {

/*! The text of a fixture below the test data folder. */
std::string fixtureText(const std::string & name) {
	std::ifstream in(std::string(KORVINA_EDITOR_TEST_DATA_DIR) + "/" + name, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

/*! The bytes of a file (any path); empty when there is none. */
std::string fixtureTextAt(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

/*! KorvinaSolver --test-init on the project; empty when it exits 0, else what it printed. */
std::string solverInitFailure(const QString & projectFile) {
	return KorvinaTest::testInitFailure(KORVINA_SOLVER_APP, projectFile);
}

/*! The outputs that reopening the project would offer to upgrade: single elements. */
std::vector<std::string> singleElementOutputs(const KORVINA::Project & project) {
	std::vector<std::string> names;
	for (const KORVINA::Assignment & a : project.m_assignments.m_assignments) {
		const KORVINA::Range & r = a.m_range;
		if (a.m_type == KORVINA::Assignment::AT_Output && a.m_location == KORVINA::Assignment::AL_Element
			&& r.m_left == r.m_right && r.m_bottom == r.m_top && r.m_back == r.m_front)
			names.push_back(a.m_reference);
	}
	return names;
}

/*! A TREVO layer of the example materials (4002 brick, 4003 plaster). */
std::string trevoLayer(const std::string & d, bool brick) {
	return "<Layer d=\"" + d + "\"><Material materialId=\"" + (brick ? "4002\" name=\"Brick" : "4003\" name=\"Plaster")
		+ "\"/></Layer>";
}

} // namespace

TEST_F(KorProjectImportTest, WallConvertsAndTheSolverInitialisesIt) {
	useSolver();
	m_settings->m_directories[KorSettings::MaterialDatabase] = KORVINA_SOURCE_DIR "/examples/Wall1D/materials";
	m_target = path("converted/Wall1D.k6p");
	QDir().mkpath(path("converted"));
	m_execResult = 1;
	QString fileName = KORVINA_EDITOR_TEST_DATA_DIR "/k5/Wall1D.kpj";
	ASSERT_EQ(m_dialog->convert(fileName), 1);
	EXPECT_EQ(fileName, m_target);
	EXPECT_TRUE(m_openEnabled);
	EXPECT_EQ(errorCount(), 0) << log().toStdString();
	EXPECT_EQ(log().count("color:#FFA500"), 0) << log().toStdString();

	const KORVINA::Project p = readBack();
	ASSERT_EQ(p.m_materials.m_materials.size(), 2u);
	EXPECT_EQ(p.m_materials.m_materials[0].m_filename.str(), "${Material Database}/Masonry_2002.m6");
	EXPECT_EQ(p.m_materials.m_materials[1].m_filename.str(), "${Project Directory}/materials/Mineral_wool_100000.m6");
	EXPECT_EQ(p.m_conditions.m_interfaces.size(), 2u);
	EXPECT_EQ(p.m_outputs.m_outputFiles.size(), 2u);
	// two materials, two interfaces, two outputs
	EXPECT_EQ(p.m_assignments.m_assignments.size(), 6u);
	EXPECT_EQ(p.m_init.m_balanceEquationModule, "BEHeat");

	EXPECT_EQ(solverInitFailure(m_target), "");

	// for a person to look at
	const std::filesystem::path exports = std::filesystem::path(KORVINA_EXPORT_DIR) / "k5";
	std::filesystem::remove_all(exports);
	std::filesystem::create_directories(exports / "materials");
	std::filesystem::copy_file(m_dir.path("converted/Wall1D.k6p"), exports / "Wall1D.k6p");
	std::filesystem::copy_file(m_dir.path("converted/materials/Mineral_wool_100000.m6"),
		exports / "materials" / "Mineral_wool_100000.m6");
}


/*! Every import row ends in one of two ways: a project the editor opens and the solver initialises
	(for the version-5 conversion: a log without red line; for TREVO and Calidor: the wizard's
	project with the construction of the file, layer by layer), or a refusal that names the fault.
	A row is a fixture with some texts replaced, each once, or cut, to show one fault; a wizard
	row also takes a road through the wizard's pages. Whatever a version-5 row gives, Open is
	offered only for a project the solver initialises. */
TEST_F(KorProjectImportTest, ImportRowsRunOrAreRefusedWithTheirReason) {
	enum Format { K5, Trevo, Calidor };
	/*! The wizard's roads: every page as shown, or "Skip generation of predefined interfaces"
		unticked after the page came up ticked (no location). */
	enum Road { AsShown, InterfacesUnskipped };
	typedef std::vector<std::pair<std::string, std::string> > Edits;
	typedef std::vector<SavedLayer> Layers;
	struct Row {
		const char *	name;
		Format			format;
		Edits			edits;
		/*! Nothing: the import gives a project that runs; else the message that refuses (part of it). */
		const char *	refusal;
		/*! An orange line the version-5 log shows, or nothing. */
		const char *	notice;
		/*! The file cut to this share of its bytes (0: not cut). */
		double			cut = 0;
		/*! TREVO and Calidor: the construction the saved project must hold (empty: the two-layer wall). */
		Layers			layers = Layers();
		Road			road = AsShown;
	};
	const std::string X_STEPS = "X_STEPS           = 5 10 20 30 40 40 30 20 10 5 5 10 20 20 10 5 mm";
	const std::string BRICK = "Sample capillary brick";
	const std::string PLASTER = "Sample interior plaster";
	const std::string TREVO_LAYERS = trevoLayer("0.24", true) + "\n\t\t\t" + trevoLayer("0.1", false);
	// 25 layers of 15 mm, brick and plaster in turn (0.375 m)
	std::string manyLayers;
	Layers manyLayersSaved;
	for (int i = 0; i < 25; ++i) {
		manyLayers += trevoLayer("0.015", i % 2 == 0) + "\n";
		manyLayersSaved.push_back(SavedLayer{ i % 2 == 0 ? BRICK : PLASTER, 0.015 });
	}
	const std::string OUTPUT_NAME_300(300, 'T');
	const Row rows[] = {
		{ "v5 wall", K5, {}, nullptr, nullptr },
		// names that become file names: renamed, references kept
		{ "v5 climate name with a slash", K5,
			{ { "NAME          = Outside temperature", "NAME          = Ou/re" },
			  { "TEMPER        = Outside temperature", "TEMPER        = Ou/re" } }, nullptr,
			"Climate condition name 'Ou/re' cannot be used as file name (the name contains a path separator), "
			"renamed to 'Ou_re'." },
		{ "v5 climate name with a control character", K5,
			{ { "NAME          = Outside temperature", "NAME          = Out\x01side" },
			  { "TEMPER        = Outside temperature", "TEMPER        = Out\x01side" } }, nullptr,
			"Climate condition name 'Out?side' cannot be used as file name (the name contains a control character), "
			"renamed to 'Out_side'." },
		{ "v5 output name with a slash", K5,
			{ { "NAME          = TemperatureProfile.out", "NAME          = T/profile.out" },
			  { "NAME            = TemperatureProfile.out", "NAME            = T/profile.out" } }, nullptr,
			"Output name 'T/profile' cannot be used as file name (the name contains a path separator), renamed to "
			"'T_profile'." },
		{ "v5 output name of 300 characters", K5,
			{ { "NAME          = TemperatureProfile.out", "NAME          = " + OUTPUT_NAME_300 + ".out" },
			  { "NAME            = TemperatureProfile.out", "NAME            = " + OUTPUT_NAME_300 + ".out" } },
			nullptr, "cannot be used as file name (the name is longer than 200 bytes), renamed to" },
		// Latin-9 text in a file without version line
		{ "v5 Latin-9 without version line", K5,
			{ { "  FILE_VERSION      = 5.9.3\n", "" },
			  { "NAME          = Outside temperature", "NAME          = Au\xdf" "enluft" },
			  { "TEMPER        = Outside temperature", "TEMPER        = Au\xdf" "enluft" } }, nullptr,
			"Line 46 is not UTF-8 text, the file was read as ISO 8859-15 (Latin-9) text." },
		{ "v5 Latin-9 in a UTF-8 file", K5,
			{ { "NAME          = Outside temperature", "NAME          = Au\xdf" "enluft" } },
			"Line 47 is not UTF-8 text, as a project file of version 5.9.3 must be.", nullptr },
		// ranges outside the grid of 16 x 1 x 1 elements: the assignment goes, the solver has the last word
		{ "v5 range beyond the last column", K5, { { "RANGE           = 10 0 15 0", "RANGE           = 10 0 40 0" } },
			"Range '10 0 40 0' of the assignment of 'Example masonry' lies outside the grid of 16 x 1 x 1 elements, "
			"removing the assignment.", nullptr },
		{ "v5 negative range index", K5, { { "RANGE           = 0 0 9 0", "RANGE           = -1 0 9 0" } },
			"Range '-1 0 9 0' of the assignment of 'Mineral wool' lies outside the grid", nullptr },
		{ "v5 row that wraps when mirrored", K5, { { "RANGE           = 0 0 0 0", "RANGE           = 0 0 0 1" } },
			"Range '0 0 0 1' of the assignment of 'Outside heat' lies outside the grid", nullptr },
		// widths: one row per rule
		{ "v5 width out of range", K5, { { X_STEPS, "X_STEPS           = 5 10 1e400 30 40 40 30 20 10 5 5 10 20 20 10 5 mm" } },
			"Column 3 of X_STEPS has the width '1e400 mm'; a grid width must be greater than 0 m and not greater "
			"than 10 m.", nullptr },
		{ "v5 negative width", K5, { { X_STEPS, "X_STEPS           = -5 10 20 30 40 40 30 20 10 5 5 10 20 20 10 5 mm" } },
			"Column 1 of X_STEPS has the width '-5 mm'", nullptr },
		{ "v5 width of 1e300 mm", K5, { { X_STEPS, "X_STEPS           = 5 10 20 30 40 40 30 20 10 5 5 10 20 20 10 1e300 mm" } },
			"Column 16 of X_STEPS has the width '1e300 mm'", nullptr },
		{ "v5 width of 1e10 mm", K5, { { X_STEPS, "X_STEPS           = 5 10 20 30 40 1e10 30 20 10 5 5 10 20 20 10 5 mm" } },
			"Column 6 of X_STEPS has the width '1e10 mm'", nullptr },
		{ "v5 width of 1e-300 mm", K5, { { X_STEPS, "X_STEPS           = 1e-300 10 20 30 40 40 30 20 10 5 5 10 20 20 10 5 mm" } },
			"Column 1 of X_STEPS has the width '1e-300 mm'; a grid width below 1e-06 m cannot be calculated.", nullptr },
		{ "v5 row height of 1e7 m", K5, { { "Y_STEPS           = 1 m", "Y_STEPS           = 1e7 m" } },
			"Row 1 of Y_STEPS has the width '1e7 m'", nullptr },
		{ "v5 output step 0", K5, { { "INTERVAL      = 10 d 1 h", "INTERVAL      = 10 d 0 h" } },
			"Invalid grid reference 'hourly' from output file definition 'TemperatureProfile', skipped", nullptr },
		{ "v5 output without grid", K5, { { "OUTPUT_GRID   = hourly\n", "" } },
			"Invalid grid reference '' from output file definition 'TemperatureProfile', skipped", nullptr },
		// parameters and names the solver would refuse
		{ "v5 exchange coefficient out of range", K5, { { "EXCOEFF       = 25 W/m2K", "EXCOEFF       = 1e999 W/m2K" } },
			"Invalid value '1e999 W/m2K' of parameter 'EXCOEFF' in boundary condition definition 'Outside heat', "
			"parameter skipped", nullptr },
		{ "v5 exchange coefficient with a decimal comma", K5, { { "EXCOEFF       = 25 W/m2K", "EXCOEFF       = 25,5 W/m2K" } },
			"Invalid value '25,5 W/m2K' of parameter 'EXCOEFF' in boundary condition definition 'Outside heat'", nullptr },
		{ "v5 climate condition without name", K5,
			{ { "NAME          = Outside temperature", "NAME          =" },
			  { "TEMPER        = Outside temperature", "TEMPER        =" } },
			"Climate condition 1 has no name, skipped.", nullptr },
		// cut files
		{ "v5 cut at 65 %", K5, {}, "The file ends inside section", nullptr, 0.65 },
		{ "v5 cut at 40 %", K5, {}, "The file ends inside section", nullptr, 0.40 },
		{ "v5 cut at 95 %", K5, {}, "The file ends inside section", nullptr, 0.95 },
		{ "v5 without grid", K5, { { X_STEPS + "\n", "" } }, "The project has no calculation grid", nullptr },
		// TREVO and Calidor layers of the example materials
		{ "TREVO wall", Trevo, {}, nullptr, nullptr },
		{ "TREVO foil of 0.4 mm", Trevo, { { "d=\"0.1\"", "d=\"0.0004\"" } }, nullptr, nullptr, 0,
			{ { BRICK, 0.24 }, { PLASTER, 0.0004 } } },
		{ "TREVO 25 layers", Trevo, { { TREVO_LAYERS, manyLayers } }, nullptr, nullptr, 0, manyLayersSaved },
		{ "TREVO one layer", Trevo, { { trevoLayer("0.1", false), "" } }, nullptr, nullptr, 0, { { BRICK, 0.24 } } },
		{ "TREVO wall, interfaces unskipped", Trevo, {}, nullptr, nullptr, 0, {}, InterfacesUnskipped },
		{ "TREVO layer of 1e6 m", Trevo, { { "d=\"0.24\"", "d=\"1e6\"" } },
			"Invalid or missing layer thickness in TREVO project. Layer 1 of construction 'Example wall' has the "
			"thickness '1e6' m; a layer must be thicker than 0 m and not thicker than 10 m.", nullptr },
		{ "TREVO layer of 1e300 m", Trevo, { { "d=\"0.1\"", "d=\"1e300\"" } },
			"Layer 2 of construction 'Example wall' has the thickness '1e300' m", nullptr },
		{ "TREVO layer of 1e-300 m", Trevo, { { "d=\"0.1\"", "d=\"1e-300\"" } },
			"Layer 2 of construction 'Example wall' has the thickness '1e-300' m; a layer thinner than 1e-06 m "
			"cannot be calculated.", nullptr },
		{ "TREVO layer with a decimal comma", Trevo, { { "d=\"0.24\"", "d=\"0,24\"" } }, nullptr, nullptr },
		{ "TREVO cut", Trevo, {}, "Premature end of document", nullptr, 0.6 },
		{ "Calidor wall", Calidor, {}, nullptr, nullptr },
		{ "Calidor layer with a decimal comma", Calidor, { { "d=\"0.24\"", "d=\"0,24\"" } }, nullptr, nullptr },
		{ "Calidor foil of 0.4 mm", Calidor, { { "d=\"0.1\"", "d=\"0.0004\"" } }, nullptr, nullptr, 0,
			{ { BRICK, 0.24 }, { PLASTER, 0.0004 } } },
		{ "Calidor wall, interfaces unskipped", Calidor, {}, nullptr, nullptr, 0, {}, InterfacesUnskipped },
		{ "Calidor layer nan", Calidor, { { "d=\"0.1\"", "d=\"nan\"" } },
			"Layer 2 of construction 'Outer wall [1]' has the thickness 'nan' m; a layer must be thicker than 0 m "
			"and not thicker than 10 m.", nullptr },
		{ "Calidor layer inf", Calidor, { { "d=\"0.1\"", "d=\"inf\"" } },
			"Layer 2 of construction 'Outer wall [1]' has the thickness 'inf' m", nullptr },
		{ "Calidor layer -0.1", Calidor, { { "d=\"0.24\"", "d=\"-0.1\"" } },
			"Layer 1 of construction 'Outer wall [1]' has the thickness '-0.1' m", nullptr },
		{ "Calidor layer 1e300", Calidor, { { "d=\"0.24\"", "d=\"1e300\"" } },
			"Layer 1 of construction 'Outer wall [1]' has the thickness '1e300' m", nullptr },
		{ "Calidor layer 1,5,0", Calidor, { { "d=\"0.24\"", "d=\"1,5,0\"" } },
			"Layer 1 of construction 'Outer wall [1]' has the thickness '1,5,0' m", nullptr },
		{ "Calidor layer without thickness", Calidor, { { " d=\"0.1\"", "" } },
			"Layer 2 of construction 'Outer wall [1]' has no thickness.", nullptr },
		{ "Calidor cut", Calidor, {}, "Premature end of document", nullptr, 0.7 },
	};

	// the quantities of the wizard's outputs
	// (with the two summation fluxes the main window adds)
	ZEK::QuantityManager & quantities = m_settings->m_quantityManager;
	quantities.read(ZEK::QuantityManager::builtInQuantityList());
	quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxHeat", "heat", ZEK::Unit("W/m2"), ZEK::Color()));
	quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxMoisture", "moisture", ZEK::Unit("kg/m2s"),
		ZEK::Color()));
	// the materials of an example as the material database (the version-5 fixture refers to Wall1D's, the
	// layers of the other fixtures to WallHM's)
	m_settings->m_directories[KorSettings::UserMaterialDatabase] = path("userdb");
	QDir().mkpath(path("userdb"));
	auto useDatabase = [this](const QString & database) {
		m_settings->m_directories[KorSettings::MaterialDatabase] = database;
		m_settings->m_dbMaterials.clear();
		for (const QString & file : QDir(database).entryList({ "*.m6" }, QDir::Files, QDir::Name)) {
			PORA::Material material;
			material.read(ZEK::Path((database + "/" + file).toStdString()));
			m_settings->m_dbMaterials.push_back(KorMaterialDBEntry(material));
		}
	};
	useSolver();
	m_execResult = 1;
	int rowNumber = 0;
	for (const Row & row : rows) {
		SCOPED_TRACE(row.name);
		const char * fixture = row.format == K5 ? "k5/Wall1D.kpj" : row.format == Trevo ? "imp/layers.tvp"
			: "imp/layers.rmxml";
		std::string text = fixtureText(fixture);
		for (const auto & edit : row.edits) {
			const std::size_t pos = text.find(edit.first);
			ASSERT_NE(pos, std::string::npos) << edit.first;
			text.replace(pos, edit.first.size(), edit.second);
		}
		if (row.cut > 0)
			text.resize(static_cast<std::size_t>(row.cut * static_cast<double>(text.size())));
		const std::string dir = "row" + std::to_string(++rowNumber) + "/";
		useDatabase(KORVINA_SOURCE_DIR + QString(row.format == K5 ? "/examples/Wall1D/materials"
			: "/examples/WallHM/materials"));

		if (row.format == K5) {
			m_target = path(dir + "converted/p.k6p");
			QDir().mkpath(path(dir + "converted"));
			m_execCount = 0;
			convertBytes(text, dir + "p.kpj");
			ASSERT_EQ(m_execCount, 1);
			if (row.notice != nullptr) {
				// an orange line holding the text
				const int at = log().indexOf(QString::fromStdString(row.notice));
				EXPECT_NE(at, -1) << log().toStdString();
				EXPECT_EQ(log().lastIndexOf("<span", at), log().lastIndexOf("<span style=\"color:#FFA500\">", at))
					<< log().toStdString();
			}
			// Open only for a project that the solver initialises
			if (m_openEnabled) {
				EXPECT_EQ(solverInitFailure(m_target), "") << log().toStdString();
			}
			if (row.refusal != nullptr) {
				EXPECT_NE(log().indexOf(QString("<span style=\"color:#D00000\">") + row.refusal), -1)
					<< log().toStdString();
				continue;
			}
			EXPECT_EQ(errorCount(), 0) << log().toStdString();
			EXPECT_TRUE(m_openEnabled);
			continue;
		}

		// TREVO and Calidor: to the seed of the new-project wizard, or refused with the message box text
		const QString file = QString::fromStdString(m_dir.write(dir + (row.format == Trevo ? "p.tvp" : "p.rmxml"),
			text));
		QVector<KorImportMessage> messages;
		QString error;
		KorWizardSeed seed;
		bool imported = false;
		if (row.format == Trevo) {
			KorTrevoProjectImporter_v2_3_2_4 importer;
			imported = importer.importProject(file, seed, messages, error);
		}
		else {
			KorCalidorProject project;
			KorMaterialIdMapper mapper;
			imported = KorCalidorProjectReader_v3_4_3_5().readProject(file, project, messages, error)
				&& KorCalidorConstructionSelectionDialog::createWizardSeed(mapper, project, 0, seed, messages, error);
		}
		if (row.refusal != nullptr) {
			EXPECT_FALSE(imported);
			EXPECT_NE(error.indexOf(row.refusal), -1) << error.toStdString();
			continue;
		}
		ASSERT_TRUE(imported) << error.toStdString();
		const Layers expected = row.layers.empty() ? Layers{ { BRICK, 0.24 }, { PLASTER, 0.1 } } : row.layers;

		// the wizard's project, saved, opens in the editor and starts in the solver
		std::function<void(QWizardPage &)> onPage;
		if (row.road == InterfacesUnskipped) {
			onPage = [](QWizardPage & page) {
				QCheckBox * skip = page.findChild<QCheckBox *>("checkBoxSkip");
				if (page.findChild<QWidget *>("groupBoxIndoorConditions") == nullptr || skip == nullptr)
					return;
				EXPECT_TRUE(skip->isChecked());		// no location: ticked
				skip->setChecked(false);
				// the climates that need no weather data
				page.findChild<QRadioButton *>("radioButtonInsideDIN")->setChecked(true);
				page.findChild<QRadioButton *>("radioButtonOutsideDIN")->setChecked(true);
				// set up for the wall as if it had never been ticked
				EXPECT_TRUE(page.findChild<QCheckBox *>("checkBoxLeftSideOutside")->isEnabled());
				EXPECT_EQ(page.findChild<QLabel *>("labelComment")->text(),
					"We have a vertical wall. The interfaces will be assigned to left and right.");
				EXPECT_TRUE(page.findChild<QLabel *>("labelWarning")->isHidden());
			};
		}
		const QString target = path(dir + "wall.k6p");
		m_critical.clear();
		ASSERT_EQ(saveThroughWizard(seed, target, onPage), "");
		EXPECT_TRUE(m_critical.empty()) << m_critical.front().text.toStdString();
		KORVINA::Project saved;
		EXPECT_NO_THROW({
			saved.readXML(ZEK::Path(target.toStdString()));
			saved.GUISanityChecks();
		});
		// the construction of the file: every layer, its material and its thickness
		const Layers layers = savedLayers(saved);
		ASSERT_EQ(layers.size(), expected.size());
		for (std::size_t i = 0; i < layers.size(); ++i) {
			EXPECT_EQ(layers[i].m_material, expected[i].m_material) << "layer " << i + 1;
			EXPECT_NEAR(layers[i].m_thickness, expected[i].m_thickness, 1e-12) << "layer " << i + 1;
		}
		if (expected.size() > 1) {
			EXPECT_GT(saved.m_disc.XSteps.m_data.size(), expected.size());
		}
		if (row.road == InterfacesUnskipped) {
			EXPECT_EQ(saved.m_conditions.m_interfaces.size(), 2u);
		}
		// reopening asks for no upgrade
		EXPECT_EQ(singleElementOutputs(saved), std::vector<std::string>());
		EXPECT_EQ(solverInitFailure(target), "");
	}
}


/*! Two version-5 conversions into one folder, the user's edit of the first one's embedded
	material between them: whatever the second conversion's target (another project, the same
	one again, none), the user's material file stays byte for byte and the second project reads
	its own material. */
TEST_F(KorProjectImportTest, ASecondConversionIntoTheFolderKeepsTheFirstOnesMaterialFiles) {
	m_settings->m_directories[KorSettings::MaterialDatabase] = KORVINA_SOURCE_DIR "/examples/Wall1D/materials";
	const std::string wall = fixtureText("k5/Wall1D.kpj");
	std::string otherWall = wall;
	const std::size_t lambda = otherWall.find("LAMBDA        = 0.04 W/mK");
	ASSERT_NE(lambda, std::string::npos);
	otherWall.replace(lambda, 25, "LAMBDA        = 0.05 W/mK");
	const struct Case {
		const char *	what;
		const char *	secondTarget;	// empty: the target dialog cancelled
	} cases[] = {
		{ "another project", "converted/second.k6p" },
		{ "the same project again", "converted/first.k6p" },
		{ "no target", "" },
	};
	m_execResult = 1;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		std::filesystem::remove_all(m_dir.path("converted"));
		QDir().mkpath(path("converted"));
		m_target = path("converted/first.k6p");
		ASSERT_EQ(convertBytes(wall, "first.kpj"), 1);
		const std::string userFile = m_dir.path("converted/materials/Mineral_wool_100000.m6");
		std::string edited = fixtureTextAt(userFile);
		const std::size_t at = edited.find("0.04");
		ASSERT_NE(at, std::string::npos) << edited;
		edited.replace(at, 4, "0.035");
		{
			std::ofstream out(userFile, std::ios::binary | std::ios::trunc);
			out << edited;
		}

		m_target = *c.secondTarget == '\0' ? QString() : path(c.secondTarget);
		const int result = convertBytes(otherWall, "second.kpj");
		EXPECT_EQ(fixtureTextAt(userFile), edited);
		if (m_target.isEmpty()) {
			EXPECT_EQ(result, 0);
			continue;
		}
		ASSERT_EQ(result, 1);
		const KORVINA::Project p = readBack();
		ASSERT_EQ(p.m_materials.m_materials.size(), 2u);
		const std::string own = p.m_materials.m_materials[1].m_filename.str();
		EXPECT_EQ(own, "${Project Directory}/materials/Mineral_wool_100001.m6");
		PORA::Material material;
		material.read(ZEK::Path(m_dir.path("converted/materials/Mineral_wool_100001.m6")));
		EXPECT_DOUBLE_EQ(material.m_paraTransport[PORA::Material::MP_LAMBDA].value, 0.05);
	}
}


/*! Elements of the grid that no material assignment covers: in a wall they are calculated
	without material (a gap gives a wrong heat flux, and runs): a red line names them as the file's
	RANGE texts and Open is not offered. In a 2D or 3D grid they are voids (an L shape, a hole), as
	if VOID were assigned: an orange line names them and Open stays. Elements of two materials are
	an orange line; VOID over a material is no second material. VOID in a wall (a line of elements
	in any direction) lets nothing pass: a red line names it and Open is not offered. VOID that cuts
	a 2D or 3D construction in parts is an orange line. */
TEST_F(KorProjectImportTest, ElementsWithoutOrWithSeveralMaterialsAreNamed) {
	m_settings->m_directories[KorSettings::MaterialDatabase] = KORVINA_SOURCE_DIR "/examples/Wall1D/materials";
	m_execResult = 1;
	const std::string WOOL = "    NAME            = Mineral wool\n    RANGE           = 0 0 9 0";
	const std::string MASONRY = "    NAME            = Example masonry\n    RANGE           = 10 0 15 0";
	const std::string NEXT = "\n    TYPE            = MATERIAL\n    LOCATION        = ELEMENT\n  [SELECTION]\n";
	const std::pair<std::string, std::string> TWO_ROWS = { "Y_STEPS           = 1 m", "Y_STEPS           = 0.5 0.5 m" };
	const std::pair<std::string, std::string> FOUR_ROWS = { "Y_STEPS           = 1 m", "Y_STEPS           = 0.25 0.25 0.25 0.25 m" };
	const std::pair<std::string, std::string> TWO_LAYERS = { "Z_STEPS           = 1 m", "Z_STEPS           = 0.5 0.5 m" };
	const auto wool = [&](const std::string & range) {
		return std::make_pair(WOOL, "    NAME            = Mineral wool\n    RANGE           = " + range);
	};
	const auto masonry = [&](const std::string & ranges) {
		return std::make_pair(MASONRY, "    NAME            = Example masonry\n    RANGE           = " + ranges);
	};
	const struct Case {
		const char *	what;
		std::vector<std::pair<std::string, std::string>>	edits;
		std::string		gap;		// the red line's text after "assigned to"; empty: none
		std::string		voids;		// the orange line's text about elements without material; empty: none
		std::string		overlap;	// the orange line's text about elements of several materials; empty: none
		std::string		wallVoid = "";	// the red line's text about VOID in a wall; empty: none
		int				parts = 0;		// the parts the orange line names; 0: no line
	} cases[] = {
		{ "every element once", {}, "", "", "" },
		{ "a gap inside", { { "RANGE           = 0 0 9 0", "RANGE           = 0 0 7 0" } },
		  "2 of the 16 elements of the grid (RANGE as in the file): 8 0 9 0.", "", "" },
		{ "gaps at both ends", { { "RANGE           = 0 0 9 0", "RANGE           = 1 0 9 0" }, { "RANGE           = 10 0 15 0", "RANGE           = 10 0 14 0" } },
		  "2 of the 16 elements of the grid (RANGE as in the file): 0 0 0 0; 15 0 15 0.", "", "" },
		{ "a gap that VOID fills", { masonry("10 0 14 0" + NEXT + "    NAME            = VOID\n    RANGE           = 15 0 15 0") }, "", "", "",
		  "1 of the 16 elements of the wall (RANGE as in the file): 15 0 15 0." },
		{ "an overlap", { { "RANGE           = 0 0 9 0", "RANGE           = 0 0 12 0" } }, "", "",
		  "3 elements of the grid (RANGE as in the file): 10 0 12 0." },
		{ "VOID over a material", { masonry("10 0 15 0" + NEXT + "    NAME            = VOID\n    RANGE           = 13 0 15 0") }, "", "", "",
		  "3 of the 16 elements of the wall (RANGE as in the file): 13 0 15 0." },
		{ "VOID inside the wall", { wool("0 0 4 0" + NEXT + "    NAME            = VOID\n    RANGE           = 5 0 5 0" + NEXT
		  + "    NAME            = Mineral wool\n    RANGE           = 6 0 9 0") }, "", "", "",
		  "1 of the 16 elements of the wall (RANGE as in the file): 5 0 5 0." },
		{ "2D: a second row without material", { TWO_ROWS }, "",
		  "16 of the 32 elements of the grid (RANGE as in the file): 0 1 15 1.", "" },
		{ "2D: an L shape", { TWO_ROWS, wool("0 0 9 1") }, "",
		  "6 of the 32 elements of the grid (RANGE as in the file): 10 1 15 1.", "" },
		{ "2D: an L shape of VOID over masonry", { TWO_ROWS, wool("0 0 9 1"),
		  masonry("10 0 15 1" + NEXT + "    NAME            = VOID\n    RANGE           = 10 1 15 1") }, "", "", "" },
		{ "2D: a hole", { FOUR_ROWS, wool("0 0 4 3" + NEXT + "    NAME            = Mineral wool\n    RANGE           = 6 0 9 3" + NEXT
		  + "    NAME            = Mineral wool\n    RANGE           = 5 0 5 0" + NEXT + "    NAME            = Mineral wool\n    RANGE           = 5 3 5 3"),
		  masonry("10 0 15 3") }, "", "2 of the 64 elements of the grid (RANGE as in the file): 5 1 5 1; 5 2 5 2.", "" },
		{ "3D: the second layer partly without material", { TWO_LAYERS, wool("0 0 0 9 0 1"), masonry("10 0 0 15 0 0") }, "",
		  "6 of the 32 elements of the grid (RANGE as in the file): 10 0 1 15 0 1.", "" },
		{ "2D: an overlap", { TWO_ROWS, wool("0 0 12 1"), masonry("10 0 15 1") }, "", "",
		  "6 elements of the grid (RANGE as in the file): 10 0 12 0; 10 1 12 1." },
		{ "a vertical wall of one column, VOID inside", { { "X_STEPS           = 5 10 20 30 40 40 30 20 10 5 5 10 20 20 10 5 mm",
		  "X_STEPS           = 1 m" }, { "Y_STEPS           = 1 m", "Y_STEPS           = 5 10 20 30 40 40 30 20 10 5 5 10 20 20 10 5 mm" },
		  wool("0 0 0 9" + NEXT + "    NAME            = VOID\n    RANGE           = 0 5 0 5"), masonry("0 10 0 15"),
		  { "LOCATION        = LEFT", "LOCATION        = TOP" }, { "RANGE           = 15 0 15 0", "RANGE           = 0 15 0 15" },
		  { "LOCATION        = RIGHT", "LOCATION        = BOTTOM" }, { "RANGE           = 15 0 15 0", "RANGE           = 0 15 0 15" },
		  { "LOCATION        = RIGHT", "LOCATION        = BOTTOM" }, { "RANGE           = 0 0 15 0", "RANGE           = 0 0 0 15" } },
		  "", "", "", "1 of the 16 elements of the wall (RANGE as in the file): 0 5 0 5." },
		{ "2D: a whole column of VOID", { TWO_ROWS, wool("0 0 9 1" + NEXT + "    NAME            = VOID\n    RANGE           = 5 0 5 1"),
		  masonry("10 0 15 1") }, "", "", "", "", 2 },
		{ "3D: one row of two layers, VOID through both", { TWO_LAYERS,
		  wool("0 0 0 8 0 1" + NEXT + "    NAME            = VOID\n    RANGE           = 9 0 0 9 0 1"), masonry("10 0 0 15 0 1") },
		  "", "", "", "", 2 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		std::string wall = fixtureText("k5/Wall1D.kpj");
		for (const auto & edit : c.edits) {
			const std::size_t at = wall.find(edit.first);
			ASSERT_NE(at, std::string::npos) << edit.first;
			wall.replace(at, edit.first.size(), edit.second);
		}
		std::filesystem::remove_all(m_dir.path("c"));
		QDir().mkpath(path("c"));
		m_target = path("c/p.k6p");
		m_openEnabled = false;
		ASSERT_EQ(convertBytes(wall), 1);
		EXPECT_EQ(logCount("No material is assigned"), c.gap.empty() && c.voids.empty() ? 0 : 1) << log().toStdString();
		if (!c.gap.empty()) {
			EXPECT_EQ(logCount(error("No material is assigned to " + QString::fromStdString(c.gap)
				+ " They would be calculated without material; the project is not offered for opening.")), 1) << log().toStdString();
		}
		if (!c.voids.empty()) {
			EXPECT_EQ(logCount(warning("No material is assigned to " + QString::fromStdString(c.voids)
				+ " They are calculated as voids, as if VOID were assigned to them.")), 1) << log().toStdString();
		}
		EXPECT_EQ(logCount("More than one material"), c.overlap.empty() ? 0 : 1) << log().toStdString();
		if (!c.overlap.empty()) {
			EXPECT_EQ(logCount(warning("More than one material is assigned to " + QString::fromStdString(c.overlap)
				+ " Check the material of these elements in the converted project.")), 1) << log().toStdString();
		}
		EXPECT_EQ(logCount("VOID is assigned"), c.wallVoid.empty() ? 0 : 1) << log().toStdString();
		if (!c.wallVoid.empty()) {
			EXPECT_EQ(logCount(error("VOID is assigned to " + QString::fromStdString(c.wallVoid)
				+ " Nothing would pass through them; the project is not offered for opening.")), 1) << log().toStdString();
		}
		EXPECT_EQ(logCount("parts that do not touch"), c.parts == 0 ? 0 : 1) << log().toStdString();
		if (c.parts != 0) {
			EXPECT_EQ(logCount(warning(QString("VOID or elements without material cut the construction into %1 parts that do "
				"not touch: nothing passes between them. Check the construction in the converted project.").arg(c.parts))), 1)
				<< log().toStdString();
		}
		EXPECT_EQ(m_openEnabled, c.gap.empty() && c.wallVoid.empty());
	}
}


/*! The material files a version-5 conversion writes: never a name that another project in the
	folder refers to (also while the user moved the file away) or a case twin of a file there,
	and nothing left behind when the conversion fails. An effective saturation above the open
	porosity is named. */
TEST_F(KorProjectImportTest, EmbeddedMaterialFilesTakeFreeNamesAndGoWithAFailedConversion) {
	m_settings->m_directories[KorSettings::MaterialDatabase] = KORVINA_SOURCE_DIR "/examples/Wall1D/materials";
	m_execResult = 1;
	const std::string wall = fixtureText("k5/Wall1D.kpj");
	const auto edited = [&](const std::string & from, const std::string & to) {
		std::string text = wall;
		const std::size_t at = text.find(from);
		EXPECT_NE(at, std::string::npos) << from;
		if (at != std::string::npos)
			text.replace(at, from.size(), to);
		return text;
	};
	const auto materialFiles = [&]() {
		std::vector<std::string> names;
		std::error_code ec;
		for (const auto & entry : std::filesystem::directory_iterator(m_dir.path("c/materials"), ec))
			names.push_back(entry.path().filename().string());
		std::sort(names.begin(), names.end());
		return names;
	};
	const struct Case {
		const char *	what;
		std::string		second;				// the second conversion's text
		bool			moveAway;			// the first project's material file moved away in between
		std::vector<std::string>	files;	// in materials/ afterwards
	} cases[] = {
		{ "the file moved away", wall, true, { "Mineral_wool_100001.m6" } },
		{ "a case twin", edited("MATERIAL_NAME = en:Mineral wool", "MATERIAL_NAME = en:MINERAL WOOL"), false,
		  { "MINERAL_WOOL_100001.m6", "Mineral_wool_100000.m6" } },
		{ "a failed conversion", edited("  Y_STEPS           = 1 m", "  Y_STEPS           = 1 x"), false,
		  { "Mineral_wool_100000.m6" } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		std::filesystem::remove_all(m_dir.path("c"));
		QDir().mkpath(path("c"));
		m_target = path("c/first.k6p");
		ASSERT_EQ(convertBytes(wall, "first.kpj"), 1);
		ASSERT_EQ(materialFiles(), std::vector<std::string>{ "Mineral_wool_100000.m6" });
		const std::string firstBytes = fixtureTextAt(m_dir.path("c/materials/Mineral_wool_100000.m6"));
		if (c.moveAway)
			std::filesystem::rename(m_dir.path("c/materials/Mineral_wool_100000.m6"), m_dir.path("c/backup.m6"));
		m_target = path("c/second.k6p");
		convertBytes(c.second, "second.kpj");
		EXPECT_EQ(materialFiles(), c.files);
		if (!c.moveAway) {
			EXPECT_EQ(fixtureTextAt(m_dir.path("c/materials/Mineral_wool_100000.m6")), firstBytes);
		}
	}

	// a failed first conversion removes the folder it created for its materials
	std::filesystem::remove_all(m_dir.path("c"));
	QDir().mkpath(path("c"));
	m_target = path("c/first.k6p");
	m_openEnabled = true;
	convertBytes(edited("  Y_STEPS           = 1 m", "  Y_STEPS           = 1 x"), "first.kpj");
	EXPECT_FALSE(m_openEnabled);
	EXPECT_FALSE(std::filesystem::exists(m_dir.path("c/materials")));

	// the effective saturation above the open porosity: an orange line naming both
	std::filesystem::remove_all(m_dir.path("c"));
	QDir().mkpath(path("c"));
	convertBytes(edited("OPOR          = 0.95 m3/m3", "OPOR          = 0.1 m3/m3"), "first.kpj");
	EXPECT_EQ(logCount(warning("Embedded material 'Mineral wool': the effective saturation OEFF (0.9 m3/m3) is greater "
		"than the open porosity OPOR (0.1 m3/m3); check the material file 'Mineral_wool_100000.m6'.")), 1)
		<< log().toStdString();
}
