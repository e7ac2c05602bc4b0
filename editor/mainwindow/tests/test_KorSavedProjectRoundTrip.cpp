// What the editor saves, the solver runs: every row makes a project through the editor's own code
// (opening and saving through the project handler, the new-project wizard, the grid operations of
// the construction editor, the kind pages of the boundary-condition dialog), saves it and runs the
// console solver's initialisation on the saved file. A row passes when the solver accepts the
// file, or when the editor refused before saving with the message the row names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <KorvinaTest/SolverRun.h>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUndoStack>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValidatingLineEditUnit.h>

#include "EditorTestPaths.h"
#include "KorBoundaryConditionEditDialog.h"
#include "KorConstructionGraphicsView.h"
#include "KorConstructionWidget.h"
#include "KorDiscDialog.h"
#include "KorInput2DConstructionDialog.h"
#include "KorNewProjectWizardDialog.h"
#include "KorNewProjectWPCalculationType.h"
#include "KorNewProjectWPGeometry.h"
#include "KorNewProjectWPInterfaces.h"
#include "KorNewProjectWPLocation.h"
#include "KorNewProjectWPMaterials.h"
#include "KorProjectHandler.h"
#include "KorProjectPackage.h"
#include "KorUndoAddInterface.h"
#include "KorUndoAddListItem.h"
#include "KorUndoAssignments.h"
#include "KorUndoCommandBase.h"
#include "KorUndoModifyBoundaryCond.h"
#include "KorUndoModifyInterface.h"
#include "projectsetup/tests/WizardTestFixtures.h"

namespace fs = std::filesystem;

namespace {

const std::string SOURCE_DIR = KORVINA_SOURCE_DIR;

/*! The wizard's pages by their place. */
enum WizardPage { Introduction, Description, CalculationType, Location, Materials, Geometry, Interfaces, Outputs,
	Assessments };

class RoundTrip;

/*! One case: makes and saves a project (or is refused) through the editor. */
struct Row {
	const char *						name;
	std::function<void(RoundTrip &)>	make;
	/*! The text of the message with which the editor may refuse the case before saving; empty
		when the saved project must run. */
	const char *						refusal = "";
};

std::ostream & operator<<(std::ostream & os, const Row & row) {
	return os << row.name;
}

/*! Scratch databases with four starter materials and a one-year climate, a project handler, the
	main-window stand-in and the recorded boxes; the modal dialogs are answered by m_answer. */
class RoundTrip : public ::testing::TestWithParam<Row> {
public:
	RoundTrip() {
		ZEK::QuantityManager & quantities = m_db.m_settings->m_quantityManager;
		quantities.read(ZEK::QuantityManager::builtInQuantityList());
		quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxHeat", "heat", ZEK::Unit("W/m2"), ZEK::Color()));
		quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxMoisture", "moisture", ZEK::Unit("kg/m2s"),
			ZEK::Color()));
		m_db.writeClimateFile("DE/Town.c6b");
		const std::pair<const char *, int> starters[] = {
			{ "CementRender", 1006 }, { "SolidBrick", 1001 }, { "LimePlaster", 1005 }, { "MineralWool", 1008 } };
		for (const auto & s : starters) {
			const std::string file = std::string(s.first) + "_" + std::to_string(s.second) + ".m6";
			fs::copy_file(SOURCE_DIR + "/data/materials/" + file, m_db.m_dir.path("materials/" + file));
			m_materials[s.first] = m_db.addMaterial(s.first, s.second, true);
		}

		Panelo::Dialogs::Hooks & hooks = Panelo::Dialogs::hooks();
		hooks.critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + "|" + text;
		};
		hooks.information = hooks.critical;
		hooks.question = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + "|" + text;
			return true;
		};
		hooks.questionWithButtons = [this](QWidget *, const QString & title, const QString & text,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			m_boxes << title + "|" + text;
			return QMessageBox::Yes;
		};
		hooks.exec = [this](QDialog & dialog) {
			if (!m_answer) {
				ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
				return int(QDialog::Rejected);
			}
			return m_answer(dialog);
		};
		m_handler.setNewProjectWizard([](QWidget * parent, KORVINA::Project & project, const KorWizardSeed *) {
			KorNewProjectWizardDialog wizard(parent);
			return wizard.createProject(project);
		});
	}
	~RoundTrip() override {
		m_construction.reset();
		Panelo::Dialogs::restoreDefaults();
	}

	// ---- open and save ----

	/*! Copies the folder of a bundled project into the scratch folder and opens the copy (after
		replacing the text from by to in the project file, when given). */
	void open(const std::string & sourceDir, const std::string & fileName, const std::string & from = std::string(),
		const std::string & to = std::string())
	{
		const fs::path target = fs::path(m_db.m_dir.path("work"));
		fs::create_directories(target);
		fs::copy(SOURCE_DIR + "/" + sourceDir, target, fs::copy_options::recursive);
		const QString file = QString::fromStdString((target / fileName).string());
		if (!from.empty()) {
			QFile f(file);
			ASSERT_TRUE(f.open(QIODevice::ReadWrite));
			const QByteArray text = f.readAll().replace(from.c_str(), to.c_str());
			f.resize(0);
			f.write(text);
		}
		m_handler.loadProject(nullptr, file, false);
		ASSERT_TRUE(m_handler.isValid()) << m_boxes.join("\n").toStdString();
	}
	/*! Saves the open project under its own name. */
	void save() {
		ASSERT_TRUE(m_handler.isValid());
		saveAs(m_handler.projectFile().isEmpty() ? m_db.m_dir.path("saved/Saved.k6p") : m_handler.projectFile().toStdString());
	}
	void saveAs(const std::string & file) {
		fs::create_directories(fs::path(file).parent_path());
		ASSERT_EQ(m_handler.saveProject(nullptr, QString::fromStdString(file), false), 0) << m_boxes.join("\n").toStdString();
		m_saved = m_handler.projectFile();
	}

	// ---- the wizard ----

	/*! Runs the new-project wizard through the project handler; visit acts on every page the
		wizard enters, then the wizard goes on with Next and ends with Finish. */
	void runWizard(const std::function<void(KorNewProjectWizardDialog &, int)> & visit) {
		m_answer = [this, visit](QDialog & dialog) {
			if (KorInput2DConstructionDialog * drawing = qobject_cast<KorInput2DConstructionDialog *>(&dialog))
				return m_drawing ? m_drawing(*drawing) : int(QDialog::Rejected);
			KorNewProjectWizardDialog * wizard = qobject_cast<KorNewProjectWizardDialog *>(&dialog);
			if (wizard == nullptr) {
				ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
				return int(QDialog::Rejected);
			}
			wizard->restart();
			for (;;) {
				const int id = wizard->currentId();
				visit(*wizard, id);
				if (wizard->nextId() == -1)
					break;
				wizard->next();
				if (wizard->currentId() == id) {
					ADD_FAILURE() << "the wizard stays on page " << id << ": " << m_boxes.join("\n").toStdString();
					wizard->reject();
					return wizard->result();
				}
			}
			wizard->accept();
			return wizard->result();
		};
		try {
			ASSERT_TRUE(m_handler.newProject(nullptr));
		}
		catch (ZEK::Exception & ex) {
			FAIL() << "the wizard threw: " << ex.what();
		}
		m_answer = nullptr;
		save();
	}
	/*! The usual answers: the materials in the list on the materials page, the layers (thickness
		in m, material) on the geometry page, everything else as offered. */
	void wizardLayers(unsigned int geometryType, const std::vector<std::pair<double, std::string>> & layers,
		const std::function<void(KorNewProjectWizardDialog &, int)> & more = nullptr)
	{
		runWizard([=](KorNewProjectWizardDialog & wizard, int id) {
			if (id == Materials) {
				std::vector<std::string> added;
				for (const auto & layer : layers)
					if (std::find(added.begin(), added.end(), layer.second) == added.end()) {
						wizard.materialsPage()->materialAdded(m_materials.at(layer.second));
						added.push_back(layer.second);
					}
			}
			if (more)
				more(wizard, id);
			if (id == Geometry) {
				std::vector<KorWizardSeedLayer> seedLayers;
				for (const auto & layer : layers)
					seedLayers.push_back(KorWizardSeedLayer{ layer.first, layer.second });
				wizard.geometryPage()->setFromSeed(geometryType, seedLayers);
			}
		});
	}
	/*! Render, brick and plaster. */
	static std::vector<std::pair<double, std::string>> wall() {
		return { { 0.02, "CementRender" }, { 0.24, "SolidBrick" }, { 0.015, "LimePlaster" } };
	}

	// ---- the construction editor ----

	/*! The construction editor on the open project, with the selection made (columns left..right,
		rows bottom..top) and the action triggered; dimension questions get size (mm) and button. */
	void gridOperation(const char * action, unsigned int left, unsigned int bottom, unsigned int right, unsigned int top,
		const QString & size = QString(), const char * button = nullptr)
	{
		m_construction.reset(new KorConstructionWidget(nullptr));
		m_construction->resize(900, 600);
		m_handler.setModified(KorProjectHandler::AllModified, nullptr);
		m_answer = [size, button](QDialog & dialog) {
			if (qobject_cast<KorDiscDialog *>(&dialog) != nullptr)
				return int(QDialog::Accepted);
			Panelo::ValidatingLineEditUnit * edit = dialog.findChild<Panelo::ValidatingLineEditUnit *>("lineEditDim");
			QToolButton * pressed = button != nullptr ? dialog.findChild<QToolButton *>(button) : nullptr;
			if (edit == nullptr || pressed == nullptr) {
				ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
				return int(QDialog::Rejected);
			}
			edit->lineEdit()->setText(size);
			pressed->click();
			return dialog.result();
		};
		if (left != NONE)
			m_construction->constructionView()->selectCells(ZEK::rectangle<unsigned int>(left, top, right, bottom));
		QAction * a = m_construction->findChild<QAction *>(action);
		ASSERT_NE(a, nullptr) << action;
		ASSERT_TRUE(a->isEnabled()) << action;
		a->trigger();
		m_answer = nullptr;
	}
	/*! True when the operation changed the project. */
	bool changed() const { return m_app.m_undoStack.count() > 0; }
	/*! Saves the project that the operation must have changed. */
	void saveChanged() {
		ASSERT_TRUE(changed()) << "nothing changed: " << m_boxes.join("\n").toStdString();
		save();
	}
	/*! Types the size (mm) of the selected cell into the width or height edit. */
	void changeCellSize(const char * editName, unsigned int column, unsigned int row, const QString & size) {
		m_construction.reset(new KorConstructionWidget(nullptr));
		m_handler.setModified(KorProjectHandler::AllModified, nullptr);
		m_construction->constructionView()->selectCells(ZEK::rectangle<unsigned int>(column, row, column, row));
		Panelo::ValidatingLineEdit * edit = m_construction->findChild<Panelo::ValidatingLineEditUnit *>(editName)->lineEdit();
		edit->setText(size);
		emit edit->editingFinished();
	}

	// ---- the boundary-condition kind pages ----

	/*! Opens the boundary condition of the open project on its kind page, lets change act on the
		dialog, presses OK and stores the result as the list does. */
	void editBoundaryCondition(const std::string & name, const std::function<void(KorBoundaryConditionEditDialog &)> & change = nullptr) {
		std::vector<KORVINA::BoundaryCond> & list = m_handler.project().m_conditions.m_boundaryConditions;
		unsigned int index = 0;
		while (index < list.size() && list[index].m_name != name)
			++index;
		ASSERT_LT(index, list.size()) << name;
		KorBoundaryConditionEditDialog dialog(nullptr);
		m_answer = [&](QDialog &) {
			if (change)
				change(dialog);
			dialog.accept();
			return dialog.result();
		};
		KORVINA::BoundaryCond bc = list[index];
		const bool accepted = dialog.edit(bc, static_cast<int>(index));
		m_answer = nullptr;
		ASSERT_TRUE(accepted) << m_boxes.join("\n").toStdString();
		KorUndoModifyBoundaryCond::createUndoAction(index, bc);
	}

	/*! Creates the boundary condition in the dialog (its page filled from the record), accepted
		as shown, and adds it to the interface as the lists do. */
	void addBoundaryCondition(KORVINA::BoundaryCond bc, const std::string & interfaceName) {
		KorBoundaryConditionEditDialog dialog(nullptr);
		m_answer = [&](QDialog &) {
			dialog.accept();
			return dialog.result();
		};
		const bool accepted = dialog.edit(bc, -1);
		m_answer = nullptr;
		ASSERT_TRUE(accepted) << m_boxes.join("\n").toStdString();
		KorUndoCommandBase::push(new KorUndoAddListItem("Created boundary condition", bc));
		const std::vector<KORVINA::Interface> & interfaces = m_handler.project().m_conditions.m_interfaces;
		for (unsigned int i = 0; i < interfaces.size(); ++i)
			if (interfaces[i].m_name == interfaceName) {
				KORVINA::Interface changed = interfaces[i];
				changed.m_bcReferences.push_back(bc.m_name);
				KorUndoModifyInterface::createUndoAction(i, changed);
				return;
			}
		FAIL() << "no interface " << interfaceName;
	}

	/*! The example stores the rain exposure coefficient with the unit "---", which the rain page
		does not read yet (the page's own tests cover that); the page's unit is "-". */
	void spellUnitsAsTheRainPageDoes() {
		for (KORVINA::BoundaryCond & bc : m_handler.project().m_conditions.m_boundaryConditions) {
			ZEK::Parameter & p = bc.m_para[KORVINA::BoundaryCond::BP_ExposureCoefficient];
			if (!p.name.empty())
				p.set(p.name, p.value, ZEK::Unit("-"));
		}
	}

	// ---- the solver ----

	/*! Exit code of the solver's initialisation on the file (its output in log). */
	static int testInit(const QString & file, std::string & log) {
		const KorvinaTest::SolverRun run = KorvinaTest::runSolver(KORVINA_SOLVER_APP, { "--test-init", file }, file);
		log = run.m_output;
		return run.m_exitCode;
	}

	static const unsigned int NONE = KorConstructionGraphicsView::NONE;

	WizardTest::ScratchDatabases					m_db;
	EditorTest::TestAppInterface					m_app;
	KorProjectHandler								m_handler;
	std::map<std::string, KORVINA::MaterialReference>	m_materials;
	std::unique_ptr<KorConstructionWidget>			m_construction;
	std::function<int(QDialog &)>					m_answer;
	/*! Answers the 2D drawing dialog of the geometry page. */
	std::function<int(KorInput2DConstructionDialog &)>	m_drawing;
	QStringList										m_boxes;		// "title|text"
	QString											m_saved;
};

const char * const WALLHM_DIR = "examples/WallHM";
const char * const BRIDGE_DIR = "bench/projects/ThermalBridge2D";

const Row ROWS[] = {
	// ---- the bundled projects, opened and saved unchanged ----
	{ "example Wall1D", [](RoundTrip & t) { t.open("examples/Wall1D", "Wall1D.k6p"); t.save(); } },
	{ "example WallHM", [](RoundTrip & t) { t.open(WALLHM_DIR, "WallHM.k6p"); t.save(); } },
	{ "bench ThermalBridge2D", [](RoundTrip & t) { t.open(BRIDGE_DIR, "ThermalBridge2D.k6p"); t.save(); } },
	{ "example WallHM saved into another folder", [](RoundTrip & t) {
		t.open(WALLHM_DIR, "WallHM.k6p");
		t.saveAs(t.m_db.m_dir.path("elsewhere/deeper/WallHM.k6p"));
	} },
	{ "example WallHM collected for a package or an FMU", [](RoundTrip & t) {
		t.open(WALLHM_DIR, "WallHM.k6p");
		const QString target = QString::fromStdString(t.m_db.m_dir.path("collected"));
		QDir().mkpath(target);
		ASSERT_TRUE(KorProjectPackage::collectProjectFiles(nullptr, t.m_handler, target, t.m_handler.project()))
			<< t.m_boxes.join("\n").toStdString();
		t.m_saved = target + "/WallHM.k6p";
	} },

	// ---- the roads of the new-project wizard ----
	{ "wizard: 1D wall", [](RoundTrip & t) { t.wizardLayers(WGT_1DVertical, RoundTrip::wall()); } },
	{ "wizard: 1D roof", [](RoundTrip & t) {
		t.wizardLayers(WGT_1DHorizontal, { { 0.015, "LimePlaster" }, { 0.16, "MineralWool" }, { 0.2, "SolidBrick" } });
	} },
	{ "wizard: 2D drawing", [](RoundTrip & t) {
		t.m_drawing = [](KorInput2DConstructionDialog & drawing) {
			KORVINA::Assignment render;
			render.m_type = KORVINA::Assignment::AT_Material;
			render.m_reference = "CementRender";
			render.m_range.set(0, 0, 0, 0, 1, 0);
			KORVINA::Assignment brick = render;
			brick.m_reference = "SolidBrick";
			brick.m_range.set(1, 0, 0, 1, 1, 0);
			drawing.setConstructionGrid({ 0.02, 0.24 }, { 0.5, 0.5 }, { render, brick });
			return int(QDialog::Accepted);
		};
		t.runWizard([&t](KorNewProjectWizardDialog & wizard, int id) {
			if (id == Materials) {
				wizard.materialsPage()->materialAdded(t.m_materials.at("CementRender"));
				wizard.materialsPage()->materialAdded(t.m_materials.at("SolidBrick"));
			}
			if (id == Geometry) {
				wizard.geometryPage()->findChild<QComboBox *>("comboBoxGeometryType")->setCurrentIndex(WGT_2DCartesian);
				wizard.geometryPage()->findChild<QPushButton *>("pushButton2DConstruction")->click();
			}
		});
	} },
	{ "wizard: rotation-symmetric", [](RoundTrip & t) { t.wizardLayers(WGT_2DRotationSymmetric, RoundTrip::wall()); } },
	{ "wizard: no location", [](RoundTrip & t) {
		t.wizardLayers(WGT_1DVertical, RoundTrip::wall(), [](KorNewProjectWizardDialog & wizard, int id) {
			if (id == Location)
				wizard.locationPage()->findChild<QRadioButton *>("radioButtonNoClimateData")->setChecked(true);
		});
	} },
	{ "wizard: interfaces skipped", [](RoundTrip & t) {
		t.wizardLayers(WGT_1DVertical, RoundTrip::wall(), [](KorNewProjectWizardDialog & wizard, int id) {
			if (id == Interfaces)
				wizard.interfacesPage()->findChild<QCheckBox *>("checkBoxSkip")->setChecked(true);
		});
	} },
	{ "wizard: a material picked twice", [](RoundTrip & t) {
		t.wizardLayers(WGT_1DVertical, RoundTrip::wall(), [&t](KorNewProjectWizardDialog & wizard, int id) {
			if (id == Materials)
				wizard.materialsPage()->materialAdded(t.m_materials.at("SolidBrick"));
		});
	} },
	{ "wizard: pure thermal wall", [](RoundTrip & t) {
		t.wizardLayers(WGT_1DVertical, { { 0.02, "CementRender" }, { 0.12, "MineralWool" }, { 0.24, "SolidBrick" } },
			[](KorNewProjectWizardDialog & wizard, int id) {
				if (id == CalculationType)
					wizard.calculationTypePage()->findChild<QRadioButton *>("radioButtonPureThermal")->setChecked(true);
			});
	} },

	// ---- the grid operations of the construction editor on the 2D bench project (91 x 171) ----
	{ "grid: column added left", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionInsertColumnLeft", 45, 0, 45, 0, "2", "toolButtonAdd");
		t.saveChanged();
	} },
	{ "grid: column split right", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionInsertColumnRight", 45, 0, 45, 0, "1", "toolButtonSplit");
		t.saveChanged();
	} },
	{ "grid: row added above", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionInsertRowAbove", 0, 100, 0, 100, "5", "toolButtonAdd");
		t.saveChanged();
	} },
	{ "grid: row split below", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionInsertRowBelow", 0, 70, 0, 70, "2", "toolButtonSplit");
		t.saveChanged();
	} },
	{ "grid: columns removed", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionRemoveColumns", 20, 0, 22, 0);
		t.saveChanged();
	} },
	{ "grid: rows removed", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionRemoveRows", 0, 78, 0, 80);
		t.saveChanged();
	} },
	{ "grid: columns merged", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionMergeColumns", 50, 0, 52, 170);
		t.saveChanged();
	} },
	{ "grid: rows merged", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionMergeRows", 0, 10, 90, 12);
		t.saveChanged();
	} },
	{ "grid: columns discretised", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionDiscretizeColumns", 50, 0, 50, 170);
		t.saveChanged();
	} },
	{ "grid: rows discretised", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionDiscretizeRows", 0, 10, 90, 10);
		t.saveChanged();
	} },
	{ "grid: automatic grid", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionAutoDiscretization", RoundTrip::NONE, 0, 0, 0);
		t.saveChanged();
	} },
	{ "grid: calculation grid removed", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionRemoveDiscretization", RoundTrip::NONE, 0, 0, 0);
		t.saveChanged();
	} },
	{ "grid: void region", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionAssignVoidMaterial", 10, 110, 20, 120);
		t.saveChanged();
	} },
	{ "grid: mirrored left/right", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionMirrorLeftRight", RoundTrip::NONE, 0, 0, 0);
		t.saveChanged();
	} },
	{ "grid: mirrored top/bottom", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionMirrorTopBottom", RoundTrip::NONE, 0, 0, 0);
		t.saveChanged();
	} },
	{ "grid: column inserted over two columns", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionInsertColumnRight", 45, 0, 46, 0, "15", "toolButtonInsert");
		t.saveChanged();
	} },
	{ "grid: column width changed", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.changeCellSize("lineEditCellWidth", 45, 0, "3");
		t.saveChanged();
	} },
	{ "grid: row height changed", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.changeCellSize("lineEditCellHeight", 0, 85, "7");
		t.saveChanged();
	} },
	{ "grid: rotation symmetry with an interface on the axis", [](RoundTrip & t) {
		t.open(BRIDGE_DIR, "ThermalBridge2D.k6p");
		t.gridOperation("actionRotationSymmetricGeometry", RoundTrip::NONE, 0, 0, 0);
		if (t.changed())
			t.save();
	}, "You must not assign interfaces to the rotation axis (left side) of a rotation symmetric geometry." },

	// ---- one condition of every boundary-condition kind page, accepted as shown ----
	{ "kind page: heat conduction", [](RoundTrip & t) {
		t.open(WALLHM_DIR, "WallHM.k6p");
		t.editBoundaryCondition("OutsideHeat");
		t.save();
	} },
	{ "kind page: vapour diffusion", [](RoundTrip & t) {
		t.open(WALLHM_DIR, "WallHM.k6p");
		t.editBoundaryCondition("OutsideVapour");
		t.save();
	} },
	{ "kind page: wind-driven rain", [](RoundTrip & t) {
		t.open(WALLHM_DIR, "WallHM.k6p");
		t.spellUnitsAsTheRainPageDoes();
		t.editBoundaryCondition("OutsideRain");
		t.save();
	} },
	{ "kind page: ASHRAE 160 rain", [](RoundTrip & t) {
		t.open(WALLHM_DIR, "WallHM.k6p");
		t.spellUnitsAsTheRainPageDoes();
		t.editBoundaryCondition("OutsideRain", [](KorBoundaryConditionEditDialog & dialog) {
			QComboBox * kinds = dialog.findChild<QComboBox *>("comboBoxKind");
			kinds->setCurrentIndex(kinds->findData(int(KORVINA::BoundaryCond::BK_ASHRAE160RainModel)));
		});
		t.save();
	} },
	{ "kind page: water contact", [](RoundTrip & t) {
		t.open(WALLHM_DIR, "WallHM.k6p");
		KORVINA::BoundaryCond bc;
		bc.m_name = "RoomWater";
		bc.m_type = KORVINA::BoundaryCond::BT_WaterContact;
		bc.m_kind = KORVINA::BoundaryCond::BK_ImposedFlux;
		bc.m_ccReferences[KORVINA::ClimateCond::CT_Temperature] = "20 C";
		bc.m_ccReferences[KORVINA::ClimateCond::CT_WaterFlux] = "0 kg/m2s";
		t.addBoundaryCondition(bc, "Room");
		t.save();
	} },
	{ "kind page: VOC diffusion", [](RoundTrip & t) {
		// the closed board of the engine's tests, its data beside it, gets an interface on its left side
		t.open("model/tests/data", "voc_closed.k6p", "@DATA@", "${Project Directory}");
		KORVINA::Interface room;
		room.m_name = "Room";
		room.m_type = KORVINA::Interface::IT_Detailed;
		KorUndoCommandBase::push(new KorUndoAddInterface("Interface added", room));
		std::vector<KORVINA::Assignment> assignments = t.m_handler.project().m_assignments.m_assignments;
		KORVINA::Assignment side;
		side.m_type = KORVINA::Assignment::AT_Interface;
		side.m_location = KORVINA::Assignment::AL_Left;
		side.m_reference = "Room";
		side.m_range.set(0, 0, 0, 0, 0, 0);
		assignments.push_back(side);
		KorUndoCommandBase::push(new KorUndoAssignments("Interface assigned", assignments));
		KORVINA::BoundaryCond bc;
		bc.m_name = "RoomAir";
		bc.m_type = KORVINA::BoundaryCond::BT_VOCDiffusion;
		bc.m_kind = KORVINA::BoundaryCond::BK_Exchange;
		bc.m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 0.002, ZEK::Unit("m/s"));
		bc.m_ccReferences[KORVINA::ClimateCond::CT_VOCDensity] = "10 \u00b5g/m3";
		t.addBoundaryCondition(bc, "Room");
		t.save();
	} },
	{ "kind page: short-wave radiation", [](RoundTrip & t) {
		t.open(WALLHM_DIR, "WallHM.k6p");
		t.editBoundaryCondition("OutsideSun");
		t.save();
	} },
	{ "kind page: long-wave radiation", [](RoundTrip & t) {
		t.open(WALLHM_DIR, "WallHM.k6p");
		t.editBoundaryCondition("OutsideSky");
		t.save();
	} },
	{ "kind page: air convection", [](RoundTrip & t) {
		t.open("model/tests/data", "air_wall.k6p");
		t.editBoundaryCondition("WindwardAir");
		t.save();
	} },
	{ "kind page: solution contact", [](RoundTrip & t) {
		t.open("model/tests/data", "salt_wall.k6p");
		t.editBoundaryCondition("BrineContact");
		t.save();
	} },
	{ "kind page: pipe collector", [](RoundTrip & t) {
		fs::copy_file(SOURCE_DIR + "/editor/importexport/tests/data/fmu/Masonry.m6", t.m_db.m_dir.path("materials/Masonry.m6"));
		t.open("editor/importexport/tests/data/fmu", "PipeWall.k6p");
		t.editBoundaryCondition("PipeA");
		t.save();
	} },
};

} // namespace


TEST_P(RoundTrip, SavedProjectRunsOrTheEditorRefused) {
	const Row & row = GetParam();
	row.make(*this);
	if (HasFatalFailure())
		return;
	const QString refusal = QString::fromUtf8(row.refusal);
	if (!refusal.isEmpty()) {
		for (const QString & box : m_boxes)
			if (box.contains(refusal))
				return;		// refused with the named message
	}
	ASSERT_FALSE(m_saved.isEmpty()) << "nothing saved; boxes:\n" << m_boxes.join("\n").toStdString();
	std::string log;
	EXPECT_EQ(testInit(m_saved, log), 0) << log << "\nboxes:\n" << m_boxes.join("\n").toStdString();
}


INSTANTIATE_TEST_SUITE_P(EditorRoads, RoundTrip, ::testing::ValuesIn(ROWS),
	[](const ::testing::TestParamInfo<Row> & info) {
		std::string name;
		for (const char * c = info.param.name; *c != 0; ++c)
			name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
		return std::to_string(info.index) + "_" + name;
	});
