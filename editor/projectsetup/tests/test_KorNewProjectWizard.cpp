/*
 * Runs the new project wizard without a window on screen. A test first installs a function in the
 * exec hook of Panelo::Dialogs, then calls createProject or createProjectFromSeed, which reach
 * that hook where a modal loop would normally run; the function walks the pages, gives the answers
 * and returns the dialog result. The project filled by the call is then compared with what the
 * answers ask for, in one test also by saving it and starting the solver on it. The fixture holds
 * the scratch databases, the materials and the queue of answers for nested dialogs. The hooks are
 * shared by the whole process, so the fixture resets them when a test ends.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <KorvinaTest/SolverRun.h>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <KORVINA/Assessment.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <KORVINA/SolverSettings.h>
#include <ZEK/QuantityManager.h>

#include "EditorTestPaths.h"
#include "KorInput2DConstructionDialog.h"
#include "KorMaterialDBWidget.h"
#include "KorNewProjectWizardDialog.h"
#include "KorNewProjectWPCalculationType.h"
#include "KorNewProjectWPGeometry.h"
#include "KorNewProjectWPInfo.h"
#include "KorNewProjectWPInterfaces.h"
#include "KorNewProjectWPLocation.h"
#include "KorNewProjectWPMaterials.h"
#include "KorProjectHandler.h"
#include "KorWizardSeed.h"
#include "WizardTestFixtures.h"

namespace {

/*! The pages by their place in the wizard. */
enum Page { Introduction, Description, CalculationType, Location, Materials, Geometry, Interfaces, Outputs,
	// The values run from 0 to 8 and are compared directly with QWizard::currentId(), so a page
	// added or moved in the wizard must be added or moved here at the same place.
	Assessments };

/*! Settings over scratch databases with one standard climate file and three usable materials,
	the editor's quantity list and the main-window stand-in with a material database dialog. */
class NewProjectWizardTest : public ::testing::Test {
protected:
	// Runs before every test, so each starts with its own databases holding one climate file,
	// which makes DE/x.c6b the location expected with default answers.
	NewProjectWizardTest() {
		m_db.writeClimateFile("DE/x.c6b");
		m_a = m_db.addMaterial("A", 11, true);
		m_b = m_db.addMaterial("B", 12, true);
		m_c = m_db.addMaterial("C", 13, true);
		ZEK::QuantityManager & quantities = m_db.m_settings->m_quantityManager;
		quantities.read(ZEK::QuantityManager::builtInQuantityList());
		quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxHeat", "heat", ZEK::Unit("W/m2"), ZEK::Color()));
	}
	~NewProjectWizardTest() override {
		// The installed hooks capture the fixture and often locals of the test body. Left in
		// place, they would be called by a later test after those objects are gone.
		Panelo::Dialogs::restoreDefaults();
	}

	// Looks up a widget by object name, at any depth below the parent. A name that is not found is
	// recorded with its text and null is returned; EXPECT does not end the test, so the message
	// above a crash tells which name was wrong.
	template <typename T>
	T * child(const QObject & parent, const char * name) {
		T * w = parent.findChild<T *>(name);
		EXPECT_NE(w, nullptr) << name;
		return w;
	}

	/*! The wizard's modal run: starts at the introduction, lets visit() act on every page it enters
		(it returns false to cancel there) and goes on with Next; Finish on the last page. */
	void answerWizard(const std::function<bool(KorNewProjectWizardDialog &, int)> & visit) {
		// One hook serves every modal dialog and tells them apart by type. It is entered again
		// while the wizard run is still active, when visit() triggers a dialog from within a page.
		// What is neither of the two known dialogs is cast to the wizard unchecked, so another
		// kind of dialog needs its own branch before that cast. visit is copied, because the hook
		// runs after answerWizard() has returned; locals that visit itself holds by reference must
		// still live until then.
		Panelo::Dialogs::hooks().exec = [this, visit](QDialog & dialog) {
			// the material database dialog opened from the materials page adds the next queued material
			if (KorMaterialDBWidget * db = qobject_cast<KorMaterialDBWidget *>(&dialog)) {
				// The queue must be filled before the dialog is opened. The entries are used from
				// the front, one per opening, so two openings in one test take them in the order
				// they were pushed.
				EXPECT_FALSE(m_dbAnswers.empty());
				if (!m_dbAnswers.empty()) {
					emit db->materialAddedFromDB(m_dbAnswers.front());
					m_dbAnswers.erase(m_dbAnswers.begin());
				}
				// The cast gives int like wizard.result() further down; the return statements of a
				// lambda without a declared type must agree.
				return int(QDialog::Accepted);
			}
			// the 2D construction drawn: A and B side by side
			if (KorInput2DConstructionDialog * drawing = qobject_cast<KorInput2DConstructionDialog *>(&dialog)) {
				// The grid has two columns, 0.1 and 0.2 wide, and one row of 0.5. All zero indices
				// put A in the first column; b starts as a copy and gets column index 1, which
				// puts B in the second.
				KORVINA::Assignment a;
				a.m_type = KORVINA::Assignment::AT_Material;
				a.m_location = KORVINA::Assignment::AL_Element;
				a.m_reference = m_a.m_displayName;
				a.m_range.set(0, 0, 0, 0, 0, 0);
				KORVINA::Assignment b = a;
				b.m_reference = m_b.m_displayName;
				b.m_range.set(1, 0, 0, 1, 0, 0);
				drawing->setConstructionGrid({ 0.1, 0.2 }, { 0.5 }, { a, b });
				return int(QDialog::Accepted);
			}
			KorNewProjectWizardDialog & wizard = static_cast<KorNewProjectWizardDialog &>(dialog);
			// QWizard enters its start page when it is first shown. Nothing is shown here, so
			// without this call there would be no current page to visit.
			wizard.restart();
			// visit() runs before the page is tested for completeness, so it can supply the
			// answers that Next needs. It also runs on the last page, because the test for the end
			// comes after it.
			for (;;) {
				const int id = wizard.currentId();
				if (!visit(wizard, id)) {
					wizard.reject();
					return wizard.result();
				}
				// Asked after visit(), since an answer may change which page follows; -1 means
				// that there is none.
				if (wizard.nextId() == -1)
					break;
				EXPECT_TRUE(wizard.currentPage()->isComplete()) << "page " << id;
				wizard.next();
				// A page can refuse Next by failing its validation, and the id then stays the
				// same. Without this check the loop would visit that page forever.
				if (wizard.currentId() == id) {
					ADD_FAILURE() << "stuck on page " << id;
					wizard.reject();
					return wizard.result();
				}
			}
			EXPECT_TRUE(wizard.currentPage()->isComplete());
			// accept() may leave the wizard open when the project cannot be made, so the real
			// result is returned instead of a fixed Accepted.
			wizard.accept();
			return wizard.result();
		};
	}

	/*! Materials A and B added on the materials page, nothing else changed. */
	static bool addTwoMaterials(KorNewProjectWizardDialog & wizard, int id, const KORVINA::MaterialReference & a,
		const KORVINA::MaterialReference & b)
	{
		// Calls the page's slot directly, so no database dialog opens and m_dbAnswers is not
		// needed. The constant true lets a visit function end with this call and carry on to the
		// next page.
		if (id == Materials) {
			wizard.materialsPage()->materialAdded(a);
			wizard.materialsPage()->materialAdded(b);
		}
		return true;
	}

	/*! A material file of the starter database copied into the scratch database, with its entry. */
	KORVINA::MaterialReference starterMaterial(const std::string & name, int id) {
		// The name and id must match an existing starter file: "SolidBrick" and 1001 give
		// SolidBrick_1001.m6. copy_file throws if the target is already there, so a material can
		// be fetched once per test.
		const std::string file = name + "_" + std::to_string(id) + ".m6";
		std::filesystem::copy_file(std::string(KORVINA_SOURCE_DIR) + "/data/materials/" + file,
			m_db.m_dir.path("materials/" + file));
		return m_db.addMaterial(name, id, true);
	}

	/*! Saves the handler's project under that name and runs the solver's initialisation on it:
		empty when the solver exits with 0, else what it printed. */
	std::string saveAndTestInit(KorProjectHandler & handler, const std::string & name) {
		// A failed save returns a text too, so it cannot pass for a solver that started, nor for
		// one of the expected refusals.
		const QString file = QString::fromStdString(m_db.m_dir.path(name + ".k6p"));
		if (handler.saveProject(nullptr, file, false) != 0)
			return "not saved";
		return KorvinaTest::testInitFailure(KORVINA_SOLVER_APP, file);
	}

	::WizardTest::ScratchDatabases				m_db;
	::WizardTest::AppWithMaterialDB				m_app;
	// Filled by the constructor. Layers refer to these materials by display name, "A", "B" and
	// "C", so a layer needs its material added on the materials page first.
	KORVINA::MaterialReference					m_a;
	KORVINA::MaterialReference					m_b;
	KORVINA::MaterialReference					m_c;
	/*! What the material database dialog adds, one per run. */
	std::vector<KORVINA::MaterialReference>		m_dbAnswers;
};


TEST_F(NewProjectWizardTest, PagesInOrder) {
	KorNewProjectWizardDialog wizard(nullptr);
	EXPECT_EQ(wizard.windowTitle(), "New Project Assistant");
	EXPECT_EQ(wizard.wizardStyle(), QWizard::ModernStyle);
	const QString titles[] = { "New project", "Project information", "Calculation setup",
		"Select location and climatic data", "Material setup", "Geometry setup", "Setup predefined interfaces",
		"Setup predefined outputs", "Setup predefined assessments" };
	// ASSERT, because the loop below dereferences the page of every id from 0 to 8 and page()
	// returns null for an unknown one.
	ASSERT_EQ(wizard.pageIds().size(), 9);
	for (int id = 0; id < 9; ++id)
		EXPECT_EQ(wizard.page(id)->title(), titles[id]) << id;
	EXPECT_EQ(wizard.page(Materials), wizard.materialsPage());
	EXPECT_EQ(wizard.page(Interfaces), wizard.interfacesPage());
}


TEST_F(NewProjectWizardTest, DefaultAnswersGiveACompleteWallProject) {
	// Only the description, two materials and the layers are given; climate, interfaces, outputs
	// and assessments come from the wizard's defaults.
	answerWizard([this](KorNewProjectWizardDialog & wizard, int id) {
		if (id == Description)
			wizard.descriptionPage()->setDescription("<p>Test wall</p>");
		if (id == Geometry)
			wizard.geometryPage()->setFromSeed(WGT_1DVertical, { { 0.2, "A" }, { 0.1, "B" } });
		return addTwoMaterials(wizard, id, m_a, m_b);
	});
	KORVINA::Project project;
	KorNewProjectWizardDialog wizard(nullptr);
	ASSERT_TRUE(wizard.createProject(project));

	EXPECT_NE(project.m_comment.find("Test wall"), std::string::npos);
	EXPECT_EQ(project.m_init.m_balanceEquationModule, "BEHeatMoisture");
	// The path starts with the database placeholder instead of the scratch directory, so the
	// project does not depend on where the database lies.
	EXPECT_EQ(project.m_init.m_climateDataFilePath.str(), "${Climate Database}/DE/x.c6b");
	ASSERT_EQ(project.m_materials.m_materials.size(), 2u);
	EXPECT_EQ(project.m_materials.m_materials[0].m_displayName, "A");

	// discretised 0.3 m wall with the interfaces on its outer columns
	const std::vector<double> & x = project.m_disc.XSteps.m_data;
	// There are two layers, so more than two columns shows that the layers were divided into finer
	// cells.
	ASSERT_GT(x.size(), 2u);
	double width = 0;
	for (double w : x)
		width += w;
	EXPECT_NEAR(width, 0.3, 1e-12);
	// Each interface becomes one text of reference, location number and left column. With 40
	// columns the expected pair would be "Outside@1:0" and "Inside@2:39". The location is printed
	// as its enum value, so renumbering that enum changes these texts, and the order of the
	// assignments counts as well.
	std::vector<std::string> sides;
	for (const KORVINA::Assignment & a : project.m_assignments.m_assignments)
		if (a.m_type == KORVINA::Assignment::AT_Interface)
			sides.push_back(a.m_reference + "@" + std::to_string(a.m_location) + ":" + std::to_string(a.m_range.m_left));
	EXPECT_EQ(sides, std::vector<std::string>({ "Outside@1:0", "Inside@2:" + std::to_string(x.size() - 1) }));
	ASSERT_EQ(project.m_conditions.m_interfaces.size(), 2u);

	// outputs on the final grid: the inner surface is the last column
	ASSERT_EQ(project.m_outputs.m_outputFiles.size(), 10u);
	EXPECT_EQ(project.m_outputs.m_grids.size(), 2u);
	for (const KORVINA::Assignment & a : project.m_assignments.m_assignments) {
		// An index taken from the two undivided layers would be 1. The last column of the divided
		// grid is expected, so the outputs have to be placed after the discretisation.
		if (a.m_reference == "Surface temperature - inner surface") {
			EXPECT_EQ(a.m_range.m_left, x.size() - 1);
		}
	}
	EXPECT_FALSE(project.m_assessment.m_selectedTypes.empty());

	const ZEK::Flag & flag =
		project.m_init.m_solverSettings.m_flags[KORVINA::SolverSettings::F_EnableAutoIntegratorReinitHeuristic];
	EXPECT_EQ(flag.name, "EnableAutoIntegratorReinitHeuristic");
	EXPECT_FALSE(flag.state);
}


TEST_F(NewProjectWizardTest, OnlyOneDimensionalProjectsSwitchTheReinitHeuristicOff) {
	// A fresh project supplies the expected flag for the other types, so the test follows a change
	// of the solver defaults.
	const KORVINA::Project defaults;
	const ZEK::Flag & defaultFlag =
		defaults.m_init.m_solverSettings.m_flags[KORVINA::SolverSettings::F_EnableAutoIntegratorReinitHeuristic];
	for (int type = 0; type < 6; ++type) {
		SCOPED_TRACE(type);
		answerWizard([this, type](KorNewProjectWizardDialog & wizard, int id) {
			if (id == Geometry) {
				// The position in the combo box is used as the geometry type number, so both must
				// keep the same order. For a type without layers the click opens the drawing
				// dialog, which the exec hook answers in a nested call with A and B side by side.
				child<QComboBox>(*wizard.geometryPage(), "comboBoxGeometryType")->setCurrentIndex(type);
				// a free grid needs its construction drawn
				if (!isLayerGeometryType(static_cast<unsigned int>(type)))
					child<QPushButton>(*wizard.geometryPage(), "pushButton2DConstruction")->click();
			}
			return addTwoMaterials(wizard, id, m_a, m_b);
		});
		KORVINA::Project project;
		KorNewProjectWizardDialog wizard(nullptr);
		ASSERT_TRUE(wizard.createProject(project));
		const ZEK::Flag & flag =
			project.m_init.m_solverSettings.m_flags[KORVINA::SolverSettings::F_EnableAutoIntegratorReinitHeuristic];
		// Types 0 and 1 are the one-dimensional ones; 2 to 5 must leave the flag as a new project
		// has it, name included.
		if (type < 2) {
			EXPECT_EQ(flag.name, "EnableAutoIntegratorReinitHeuristic");
			EXPECT_FALSE(flag.state);
		}
		else {
			EXPECT_EQ(flag.name, defaultFlag.name);
			EXPECT_EQ(flag.state, defaultFlag.state);
		}
	}
}


TEST_F(NewProjectWizardTest, CancelLeavesTheProject) {
	// Cancels early, midway and on the last page. In the last case every earlier page has been
	// answered, yet the caller's project must still be unchanged, so nothing may be written to it
	// before Finish.
	for (int cancelOn : { Description, Geometry, Assessments }) {
		SCOPED_TRACE(cancelOn);
		// The result of addTwoMaterials() is dropped here; the comparison below decides, and false
		// makes the hook reject the wizard.
		answerWizard([this, cancelOn](KorNewProjectWizardDialog & wizard, int id) {
			addTwoMaterials(wizard, id, m_a, m_b);
			return id != cancelOn;
		});
		KORVINA::Project project;
		project.m_comment = "mine";
		KorNewProjectWizardDialog wizard(nullptr);
		EXPECT_FALSE(wizard.createProject(project));
		EXPECT_EQ(project.m_comment, "mine");
		EXPECT_TRUE(project.m_materials.m_materials.empty());
		EXPECT_TRUE(project.m_conditions.m_interfaces.empty());
		EXPECT_TRUE(project.m_outputs.m_outputFiles.empty());
		EXPECT_TRUE(project.m_init.m_climateDataFilePath.str().empty());
	}
}


TEST_F(NewProjectWizardTest, SeedPrefillsThePages) {
	KorWizardSeed seed;
	seed.m_description = "<p>Imported</p>";
	seed.m_hygrothermal = false;
	seed.m_noClimateLocation = true;
	seed.m_geometryType = WGT_1DHorizontal;
	// Four layers share two materials. They name them only, so A and B still have to be added on
	// the materials page during the run.
	seed.m_layers = { { 0.1, "A" }, { 0.1, "B" }, { 0.1, "A" }, { 0.1, "B" } };
	seed.m_leftIsOutside = false;

	bool checked = false;
	answerWizard([&](KorNewProjectWizardDialog & wizard, int id) {
		// Looks at later pages while the first one is current: the seed must have reached them
		// before the run starts, not when they are entered. Horizontal layers lie on top of each
		// other, so four layers give one column and four rows.
		if (id == Introduction) {
			checked = true;
			EXPECT_EQ(child<QSpinBox>(*wizard.geometryPage(), "spinBoxColumnCount")->value(), 1);
			EXPECT_EQ(child<QSpinBox>(*wizard.geometryPage(), "spinBoxRowCount")->value(), 4);
			EXPECT_TRUE(child<QRadioButton>(*wizard.calculationTypePage(), "radioButtonPureThermal")->isChecked());
			EXPECT_NE(wizard.descriptionPage()->description().indexOf("Imported"), -1);
		}
		if (id == Interfaces) {
			// no climate data: nothing to generate
			EXPECT_TRUE(child<QCheckBox>(*wizard.interfacesPage(), "checkBoxSkip")->isChecked());
		}
		return addTwoMaterials(wizard, id, m_a, m_b);
	});
	KORVINA::Project project;
	KorNewProjectWizardDialog wizard(nullptr);
	ASSERT_TRUE(wizard.createProjectFromSeed(project, seed));
	// The checks above sit in the hook; this proves that they were reached.
	EXPECT_TRUE(checked);
	EXPECT_EQ(project.m_init.m_balanceEquationModule, "BEHeat");
	EXPECT_TRUE(project.m_init.m_climateDataFilePath.str().empty());
	EXPECT_TRUE(project.m_conditions.m_interfaces.empty());
	// Heat passes through the layers along y, so x keeps its single cell while y needs at least
	// one cell for each of the four layers.
	EXPECT_EQ(project.m_disc.XSteps.m_data.size(), 1u);
	EXPECT_GE(project.m_disc.YSteps.m_data.size(), 4u);
	EXPECT_TRUE(project.m_assessment.m_selectedTypes.empty());
	EXPECT_NE(project.m_comment.find("Imported"), std::string::npos);
}


TEST_F(NewProjectWizardTest, GoingBackToTheGeometryAppliesTheMaterialChoicesAgain) {
	// proposed: P (unusable) and C (usable); P is replaced by A before the geometry page, C by B only later
	KorWizardSeed seed;
	KorWizardSeedMaterial p;
	p.m_name = "P";
	p.m_reference.m_displayName = "P";
	p.m_reference.m_filename = ZEK::Path("/elsewhere/P.m6");
	KorWizardSeedMaterial c;
	c.m_name = "C";
	c.m_reference = m_c;
	seed.m_materials = { p, c };
	seed.m_layers = { { 0.1, "P" }, { 0.1, "C" } };
	seed.m_leftIsOutside = true;

	// Queues the replacement, then emits the table's double click signal. That opens the database
	// dialog, whose nested hook call hands over the queued material. The push must come first, as
	// the dialog is answered before invokeMethod() returns.
	auto replaceRow = [this](KorNewProjectWizardDialog & wizard, int row, const KORVINA::MaterialReference & by) {
		m_dbAnswers.push_back(by);
		QTableWidget * table = child<QTableWidget>(*wizard.materialsPage(), "tableWidgetMaterials");
		QMetaObject::invokeMethod(table, "cellDoubleClicked", Q_ARG(int, row), Q_ARG(int, 1));
	};
	std::vector<std::vector<std::string>> layerMaterials;
	int interfacesVisits = 0;
	answerWizard([&](KorNewProjectWizardDialog & wizard, int id) {
		if (id == Materials)
			replaceRow(wizard, 0, m_a);
		// The hook's loop gets here once. The later return to this page happens inside the visit
		// of the interfaces page, so the second list of names is collected there by hand.
		if (id == Geometry) {
			std::vector<std::string> names;
			for (const KorWizardSeedLayer & l : wizard.geometryPage()->layers())
				names.push_back(l.m_materialName);
			layerMaterials.push_back(names);
		}
		if (id == Interfaces && ++interfacesVisits == 1) {
			// Gives an answer that differs from the seed. Going back must discard it: the field is
			// true again on the geometry page, and the box is ticked when the interfaces page is
			// entered anew.
			QCheckBox * side = child<QCheckBox>(*wizard.interfacesPage(), "checkBoxLeftSideOutside");
			side->setChecked(false);
			EXPECT_FALSE(wizard.field(KorWizardField::LeftIsOutside).toBool());
			// the materials page's answer changes while the geometry page lies behind
			replaceRow(wizard, 1, m_b);
			wizard.back();
			EXPECT_EQ(wizard.currentId(), int(Geometry));
			EXPECT_TRUE(wizard.field(KorWizardField::LeftIsOutside).toBool());
			// Row 1 changed from C to B, so the layers must now read A, B. If only the latest
			// choice were applied to the seed's layers, the earlier change from P to A would be
			// lost.
			std::vector<std::string> names;
			for (const KorWizardSeedLayer & l : wizard.geometryPage()->layers())
				names.push_back(l.m_materialName);
			layerMaterials.push_back(names);
			// Returns to the page on which this visit began, so the hook's loop finds the id it
			// expects and goes on from there.
			wizard.next();
			EXPECT_TRUE(side->isChecked());
		}
		return true;
	});
	KORVINA::Project project;
	KorNewProjectWizardDialog wizard(nullptr);
	ASSERT_TRUE(wizard.createProjectFromSeed(project, seed));
	ASSERT_EQ(layerMaterials.size(), 2u);
	EXPECT_EQ(layerMaterials[0], std::vector<std::string>({ "A", "C" }));
	EXPECT_EQ(layerMaterials[1], std::vector<std::string>({ "A", "B" }));
	// Still two entries: a replacement takes the place of the old material and is not appended.
	ASSERT_EQ(project.m_materials.m_materials.size(), 2u);
	EXPECT_EQ(project.m_materials.m_materials[1].m_displayName, "B");
}

TEST_F(NewProjectWizardTest, EveryRoadGivesAProjectTheSolverStarts) {
	// These bring their files from the starter database, because the saved project is handed to
	// the real solver.
	const KORVINA::MaterialReference brick = starterMaterial("SolidBrick", 1001);
	const KORVINA::MaterialReference wool = starterMaterial("MineralWool", 1008);
	// Compared as a whole with the text shown by the wizard, so a change of wording there has to
	// be repeated here.
	const QString climateNeeded = "The chosen indoor or outdoor climate needs climate data. Before a simulation can "
		"start, select the climate data and location in the project's properties view (or choose the DIN 4108-3 indoor "
		"and outdoor climates).";
	using Answer = std::function<void(KorNewProjectWizardDialog &, int)>;
	auto noLocation = [this](KorNewProjectWizardDialog & wizard, int id) {
		if (id == Location)
			child<QRadioButton>(*wizard.locationPage(), "radioButtonNoClimateData")->setChecked(true);
	};
	// the user asks for interfaces although there is no climate data
	auto interfacesAnyway = [this, noLocation](const char * indoor, const char * outdoor) {
		// The returned function outlives this call, so it holds copies. The two names are pointers
		// to string literals, which live as long as the program.
		return [this, noLocation, indoor, outdoor](KorNewProjectWizardDialog & wizard, int id) {
			noLocation(wizard, id);
			if (id == Interfaces) {
				// Without climate data the page comes up with skipping ticked, so it has to be
				// cleared before interfaces are made.
				child<QCheckBox>(*wizard.interfacesPage(), "checkBoxSkip")->setChecked(false);
				child<QComboBox>(*wizard.interfacesPage(), "comboBoxInclination")->setCurrentText("90");
				child<QRadioButton>(*wizard.interfacesPage(), indoor)->setChecked(true);
				child<QRadioButton>(*wizard.interfacesPage(), outdoor)->setChecked(true);
			}
		};
	};
	struct Road {
		const char *	what;
		Answer			answer;
		/*! What the wizard tells before Finish; empty for nothing. */
		QString			information;
		/*! Part of the solver's message when it must refuse; empty: it starts. */
		std::string		solverRefusal;
	};
	// Every road is a change to the same base answers: brick and wool as a wall of 0.2 and 0.1.
	// The two roads with an information text are also the two that the solver must refuse, so the
	// wizard's warning and the solver's behaviour are held together.
	const Road roads[] = {
		{ "defaults", [](KorNewProjectWizardDialog &, int) {}, QString(), "" },
		{ "a material picked twice", [&](KorNewProjectWizardDialog & wizard, int id) {
			// The base answers have added brick and wool already, so this makes three additions;
			// the check for two materials after the run shows that the repeated one is not stored
			// again.
			if (id == Materials)
				wizard.materialsPage()->materialAdded(brick);
		}, QString(), "" },
		{ "no location", noLocation, QString(), "" },
		{ "interfaces skipped", [this](KorNewProjectWizardDialog & wizard, int id) {
			if (id == Interfaces)
				child<QCheckBox>(*wizard.interfacesPage(), "checkBoxSkip")->setChecked(true);
		}, QString(), "" },
		{ "no location, DIN climates", interfacesAnyway("radioButtonInsideDIN", "radioButtonOutsideDIN"), QString(), "" },
		{ "no location, dynamic outdoor climate", interfacesAnyway("radioButtonInsideDIN", "radioButtonOutsideFull"),
		  climateNeeded, "require weather data" },
		{ "no location, WTA indoor climate", interfacesAnyway("radioButtonInsideWTANormal", "radioButtonOutsideDIN"),
		  climateNeeded, "Cannot complete the climate data" },
		{ "roof without location, pure thermal", [this, noLocation](KorNewProjectWizardDialog & wizard, int id) {
			noLocation(wizard, id);
			if (id == CalculationType)
				child<QRadioButton>(*wizard.calculationTypePage(), "radioButtonPureThermal")->setChecked(true);
			if (id == Geometry)
				wizard.geometryPage()->setFromSeed(WGT_1DHorizontal, { { 0.2, "SolidBrick" }, { 0.1, "MineralWool" } });
		}, QString(), "" },
	};
	int n = 0;
	for (const Road & road : roads) {
		SCOPED_TRACE(road.what);
		std::vector<QString> informations;
		answerWizard([&](KorNewProjectWizardDialog & wizard, int id) {
			if (id == Materials) {
				wizard.materialsPage()->materialAdded(brick);
				wizard.materialsPage()->materialAdded(wool);
			}
			if (id == Geometry)
				wizard.geometryPage()->setFromSeed(WGT_1DVertical, { { 0.2, "SolidBrick" }, { 0.1, "MineralWool" } });
			// Called after the base answers so that a road can override them, as the roof does
			// with its own layers.
			road.answer(wizard, id);
			return true;
		});
		// Installed anew for each road, because it refers to the list of this pass, which is gone
		// when the next pass begins.
		Panelo::Dialogs::hooks().information = [&informations](QWidget *, const QString &, const QString & text) {
			informations.push_back(text);
		};
		KorProjectHandler handler;
		// Goes through the handler, the way the application creates a project, instead of calling
		// the wizard directly. The seed is not used.
		handler.setNewProjectWizard([](QWidget * parent, KORVINA::Project & project, const KorWizardSeed *) {
			KorNewProjectWizardDialog wizard(parent);
			return wizard.createProject(project);
		});
		ASSERT_TRUE(handler.newProject(nullptr));
		EXPECT_EQ(handler.project().m_materials.m_materials.size(), 2u);
		EXPECT_EQ(informations, road.information.isEmpty() ? std::vector<QString>() : std::vector<QString>{ road.information });
		// The counter gives each road its own file, road1.k6p to road8.k6p.
		const std::string solver = saveAndTestInit(handler, "road" + std::to_string(++n));
		if (road.solverRefusal.empty())
			EXPECT_EQ(solver, "");
		else
			EXPECT_NE(solver.find(road.solverRefusal), std::string::npos) << solver;
	}
}


TEST_F(NewProjectWizardTest, AFailedProjectStepIsShownAndTheAnswersCanBeCorrected) {
	std::vector<QString> criticals;
	for (double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() }) {
		SCOPED_TRACE(bad);
		criticals.clear();
		Panelo::Dialogs::hooks().critical = [&criticals](QWidget *, const QString & title, const QString & text) {
			criticals.push_back(title + ": " + text);
		};
		bool stayedOpen = false;
		// answerWizard() ends its run after one Finish. This test needs to go on after a failed
		// one, so it walks the pages itself.
		Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
			KorNewProjectWizardDialog & wizard = static_cast<KorNewProjectWizardDialog &>(dialog);
			wizard.restart();
			while (wizard.nextId() != -1) {
				const int id = wizard.currentId();
				if (id == Materials)
					addTwoMaterials(wizard, id, m_a, m_b);
				if (id == Geometry)
					wizard.geometryPage()->setFromSeed(WGT_1DVertical, { { bad, "A" }, { 0.1, "B" } });
				wizard.next();
			}
			// Finish: the grid cannot be made, the wizard says so and stays on its last page
			wizard.accept();
			// Leaving early when the wizard did not stay open avoids walking back through a closed
			// dialog; stayedOpen then fails the test below.
			stayedOpen = wizard.result() != QDialog::Accepted && wizard.currentId() == int(Assessments);
			if (!stayedOpen)
				return wizard.result();
			// Goes from page 8 back to page 5. The materials page lies before that and is not left
			// again, so A and B need not be added a second time.
			while (wizard.currentId() != int(Geometry))
				wizard.back();
			wizard.geometryPage()->setFromSeed(WGT_1DVertical, { { 0.2, "A" }, { 0.1, "B" } });
			while (wizard.nextId() != -1)
				wizard.next();
			wizard.accept();
			return wizard.result();
		};
		KORVINA::Project project;
		project.m_comment = "caller's";
		KorNewProjectWizardDialog wizard(nullptr);
		ASSERT_TRUE(wizard.createProject(project));
		EXPECT_TRUE(stayedOpen);
		// Exactly one message: the first Finish fails and the corrected one must be silent.
		ASSERT_EQ(criticals.size(), 1u);
		EXPECT_TRUE(criticals[0].startsWith("Project creation failed: The project cannot be created from these "
			"settings:\n")) << criticals[0].toStdString();
		for (double x : project.m_disc.XSteps.m_data)
			EXPECT_TRUE(std::isfinite(x) && x > 0);
		// the project of the successful Finish, made once
		EXPECT_EQ(project.m_conditions.m_interfaces.size(), 2u);
		EXPECT_EQ(project.m_outputs.m_grids.size(), 2u);
	}
}


TEST_F(NewProjectWizardTest, AFailedProjectStepLeavesTheCallersProjectWhenCancelled) {
	// Swallows the error message, which is not the subject here.
	Panelo::Dialogs::hooks().critical = [](QWidget *, const QString &, const QString &) {};
	Panelo::Dialogs::hooks().exec = [this](QDialog & dialog) {
		KorNewProjectWizardDialog & wizard = static_cast<KorNewProjectWizardDialog &>(dialog);
		wizard.restart();
		while (wizard.nextId() != -1) {
			const int id = wizard.currentId();
			if (id == Materials)
				addTwoMaterials(wizard, id, m_a, m_b);
			if (id == Geometry)
				wizard.geometryPage()->setFromSeed(WGT_1DVertical,
					{ { std::numeric_limits<double>::quiet_NaN(), "A" }, { 0.1, "B" } });
			wizard.next();
		}
		// Finish fails on the NaN width and leaves the wizard open; the reject that follows is the
		// user's Cancel, and its result is what createProject() gets.
		wizard.accept();
		wizard.reject();
		return wizard.result();
	};
	KORVINA::Project project;
	project.m_comment = "mine";
	KorNewProjectWizardDialog wizard(nullptr);
	EXPECT_FALSE(wizard.createProject(project));
	EXPECT_EQ(project.m_comment, "mine");
	EXPECT_TRUE(project.m_materials.m_materials.empty());
	// Compared with a new project, so the test does not need to know which steps a project starts
	// with.
	EXPECT_EQ(project.m_disc.XSteps.m_data, KORVINA::Project().m_disc.XSteps.m_data);
}

} // namespace
