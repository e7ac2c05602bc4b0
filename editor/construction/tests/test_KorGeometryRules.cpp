/*
 * Drives the construction editor's grid actions through the widget and checks that the project
 * they leave behind meets KorGridRules. Each table entry goes through run(): load a project,
 * select cells, fire the action, compare the recorded message boxes, then check either that
 * nothing changed or that one undo step was pushed and can be taken back. Message boxes and the
 * dimension dialog are answered by Panelo hooks, which SetUp saves and TearDown puts back. Further
 * tests type into the cell width field, call the rule functions directly and start the solver on a
 * saved project.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include <QAction>
#include <QToolButton>

#include <KorvinaTest/SolverRun.h>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValidatingLineEditUnit.h>

#include "ConstructionTestFixtures.h"
#include "EditorTestPaths.h"
#include "KorConstructionGraphicsView.h"
#include "KorConstructionWidget.h"
#include "KorGridRules.h"
#include "KorInput2DConstructionDialog.h"
#include "KorInput2DConstructionMaterialsDialog.h"
#include "KorProjectHandler.h"

using namespace ConstructionTest;
using KORVINA::Assignment;
typedef ZEK::rectangle<unsigned int> CellRect;

namespace {

// Compared with the whole answer in onAxis() and used as the start of the expected question in the
// cases, so a change of the wording in the rules breaks both.
const char * const AXIS = "You must not assign interfaces to the rotation axis (left side) of a rotation symmetric "
	"geometry.";

/*! A rotation symmetric ring: an empty core column 0 (no material), brick in columns 1 and 2, the
	interface "Inner" on the left side of column 1 (the ring's inner surface). */
KORVINA::Project ring() {
	// The single depth step of 0 is how a rotation symmetric grid is stored; a regular one has a
	// positive depth here.
	KORVINA::Project p = gridProject({ 0.1, 0.2, 0.1 }, { 1.0 }, { 0.0 });
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Brick", 1, 0, 2, 0));
	// Valid only while the core column exists: once column 0 is removed, column 1 becomes column 0
	// and its left side is the rotation axis.
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Inner", 1, 0, 1, 0, Assignment::AL_Left));
	return p;
}

/*! A geometry road: the project, the selection, the dimension dialog's answer (mm, button; none),
	the action, the answer to a question, and what must follow: the undo text (empty: nothing
	changes), the message box or question (its start), and a check of the changed project. */
struct RoadCase {
	const char *									m_name;
	KORVINA::Project								m_project;
	CellRect										m_selection;
	QString											m_size;
	// Object name of the tool button to click. Null means that the action asks for no size, and
	// run() then installs no dialog answer.
	const char *									m_button;
	const char *									m_action;
	bool											m_answer;
	QString											m_undoText;
	// Has the form "title|text". Only the start is compared, so a case may leave out the end of a
	// long message.
	QString											m_box;
	// May be null. It is not called for a case with an empty undo text, since run() returns before
	// it.
	std::function<void(const KORVINA::Project &)>	m_check;
};

class KorGeometryRulesTest : public ConstructionFixture {
protected:
	void SetUp() override {
		m_widget.reset(new KorConstructionWidget(nullptr));
		m_widget->resize(900, 500);
		// A copy, taken before the recorders are installed, so that TearDown can restore the state
		// found here.
		m_previous = Panelo::Dialogs::hooks();
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + "|" + text;
		};
		// Reads m_answer at the moment of the question, so a test can still change the answer
		// after SetUp.
		Panelo::Dialogs::hooks().question = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + "|" + text;
			return m_answer;
		};
	}
	void TearDown() override {
		m_widget.reset();
		// The recorders capture this fixture, so they must be gone before it is destroyed.
		Panelo::Dialogs::hooks() = m_previous;
	}

	void run(const RoadCase & c) {
		SCOPED_TRACE(c.m_name);
		m_boxes.clear();
		m_answer = c.m_answer;
		loadProject(c.m_project);
		// Loading comes first and the clearing after it, so the counts below cover the action
		// alone.
		undoStack().clear();
		const std::string before = projectXML();
		// Only the left edge is tested for NONE, which is enough because NO_SELECTION sets all
		// four edges to it.
		if (c.m_selection.left != KorConstructionGraphicsView::NONE)
			m_widget->constructionView()->selectCells(c.m_selection);
		if (c.m_button != nullptr) {
			const QString size = c.m_size;
			const char * button = c.m_button;
			// Size and button are captured by value because the hook stays installed after run()
			// returns. The result is whatever the click left in the dialog.
			Panelo::Dialogs::hooks().exec = [size, button](QDialog & d) {
				d.findChild<Panelo::ValidatingLineEditUnit *>("lineEditDim")->lineEdit()->setText(size);
				d.findChild<QToolButton *>(button)->click();
				return d.result();
			};
		}
		QAction * a = m_widget->findChild<QAction *>(c.m_action);
		// A failed ASSERT leaves only run(); the loop over the cases goes on with the next one.
		ASSERT_NE(a, nullptr);
		// setChecked() emits toggled() but not triggered(), so a checkable action is driven by its
		// change of state and a plain one by trigger().
		if (a->isCheckable())
			a->setChecked(!a->isChecked());
		else
			a->trigger();
		if (c.m_box.isEmpty())
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		else {
			ASSERT_EQ(m_boxes.size(), 1);
			EXPECT_TRUE(m_boxes[0].startsWith(c.m_box)) << m_boxes[0].toStdString();
		}
		// A refused change must leave no trace: no command on the stack and the same XML as
		// before.
		if (c.m_undoText.isEmpty()) {
			EXPECT_EQ(undoStack().count(), 0);
			EXPECT_EQ(projectXML(), before);
			return;
		}
		// Changing the grid and dropping the assignments that no longer fit must share one
		// command, otherwise a single undo would give back only half of the project.
		ASSERT_EQ(undoStack().count(), 1) << "one undo step";
		EXPECT_EQ(undoStack().text(0), c.m_undoText);
		// whatever the road made, the rules hold now
		EXPECT_EQ(KorGridRules::stepsProblem(project().m_disc).toStdString(), "");
		// Materials and interfaces go through the coordinate check as well, which has to answer
		// them with an empty text.
		for (const Assignment & x : project().m_assignments.m_assignments) {
			EXPECT_EQ(KorGridRules::coordinateProblem(x, project().m_disc).toStdString(), "");
			EXPECT_FALSE(onAxis(x));
		}
		if (c.m_check)
			c.m_check(project());
		undoStack().undo();
		EXPECT_EQ(projectXML(), before);
	}

	// Other interface problems do not count here; only the exact axis text gives true.
	bool onAxis(const Assignment & a) {
		return KorGridRules::interfaceProblem(a, project()).toStdString() == AXIS;
	}

	std::unique_ptr<KorConstructionWidget>	m_widget;
	Panelo::Dialogs::Hooks					m_previous;
	QStringList								m_boxes;
	bool									m_answer = false;
};

const CellRect NO_SELECTION(KorConstructionGraphicsView::NONE, KorConstructionGraphicsView::NONE,
	KorConstructionGraphicsView::NONE, KorConstructionGraphicsView::NONE);

} // namespace


/*! Every road that changes the grid keeps to the solver's rules: the rotation axis, coordinate
	outputs inside the construction and the smallest cell width. */
TEST_F(KorGeometryRulesTest, EveryGridRoadKeepsTheRules) {
	// a probe in the middle of the 1 m depth of a regular wall
	KORVINA::Project probed = wallProject();
	// With columns of 0.2, 0.3 and 0.5 m, x = 0.3375 lies inside column 1, and that column
	// survives the operations tried on this project.
	Assignment probe = coordinate(0.3375, 0.2, "Probe");
	probe.m_z = 0.5;
	probed.m_assignments.m_assignments.push_back(probe);
	// a probe beside the construction, as older projects have them
	KORVINA::Project ringWithProbe = ring();
	// The ring is 0.1 + 0.2 + 0.1 = 0.4 m wide, so x = 5 is far outside.
	ringWithProbe.m_assignments.m_assignments.push_back(coordinate(5, 0.5, "Probe"));

	// Refusal and consent come as pairs that differ in the answer only. Sizes are typed in mm but
	// reported in m: 0.0005 mm is 5e-07 m and refused, 0.001 mm is exactly the limit of 1e-06 m
	// and accepted. 5e-324 is the smallest positive double, so its conversion to m ends at 0.
	// Messages count cells from 1, so splitting column 1 on its left side complains about cell #2.
	const RoadCase cases[] = {
		{ "rotation switch moves z onto the plane", probed, NO_SELECTION, "", nullptr,
		  "actionRotationSymmetricGeometry", false, "Switch between rotation symmetric and regular geometry", "",
		  [](const KORVINA::Project & p) {
			  EXPECT_EQ(p.m_disc.geometry(), KORVINA::Disc::GT_RSym);
			  // The regular wall is 1 m deep, the rotation symmetric one has depth 0. A z left at
			  // 0.5 would put the probe outside, while x must stay untouched.
			  EXPECT_EQ(p.m_assignments.m_assignments.back().m_z, 0.0);
			  EXPECT_EQ(p.m_assignments.m_assignments.back().m_x, 0.3375);
		  } },
		{ "removing the core column puts the interface on the axis: refused", ring(), CellRect(0, 0, 0, 0), "",
		  nullptr, "actionRemoveColumns", false, "", QString("Columns removed|") + AXIS, nullptr },
		{ "removing the core column puts the interface on the axis: removed", ring(), CellRect(0, 0, 0, 0), "",
		  nullptr, "actionRemoveColumns", true, "Columns removed", QString("Columns removed|") + AXIS,
		  [](const KORVINA::Project & p) {
			  // Three columns less the core; the interface "Inner" went in the same step.
			  EXPECT_EQ(p.m_disc.XSteps.m_data.size(), 2u);
			  for (const Assignment & a : p.m_assignments.m_assignments)
				  EXPECT_NE(a.m_type, Assignment::AT_Interface);
		  } },
		{ "a probe beside the construction is named by the next change", ringWithProbe, CellRect(1, 0, 2, 0), "",
		  nullptr, "actionMergeColumns", false, "", "Columns merged|Output file assignment 'Probe' to coordinate "
		  "[5,0.5,0] is outside of the defined geometry.", nullptr },
		{ "and removed when the user agrees", ringWithProbe, CellRect(1, 0, 2, 0), "", nullptr, "actionMergeColumns",
		  true, "Columns merged", "Columns merged|Output file assignment 'Probe'",
		  [](const KORVINA::Project & p) {
			  for (const Assignment & a : p.m_assignments.m_assignments)
				  EXPECT_NE(a.m_reference, "Probe");
		  } },
		{ "inserting 5e-324 mm makes no cell", wallProject(), CellRect(0, 0, 0, 0), "5e-324", "toolButtonAdd",
		  "actionInsertColumnLeft", false, "", "Invalid cell size|The cell width 0 m (x direction, cell #1) is below "
		  "the smallest cell width of 0.001 mm (1 um).", nullptr },
		{ "inserting 0.0005 mm makes no cell", wallProject(), CellRect(0, 0, 0, 0), "0.0005", "toolButtonAdd",
		  "actionInsertColumnLeft", false, "", "Invalid cell size|The cell width 5e-07 m (x direction, cell #1) is "
		  "below the smallest cell width of 0.001 mm (1 um).", nullptr },
		{ "inserting 0.001 mm does", wallProject(), CellRect(0, 0, 0, 0), "0.001", "toolButtonAdd",
		  "actionInsertColumnLeft", false, "Column inserted at index 0", "", nullptr },
		{ "splitting off 0.0001 mm makes no cell", wallProject(), CellRect(1, 0, 1, 0), "0.0001", "toolButtonSplit",
		  "actionInsertColumnLeft", false, "", "Invalid cell size|The cell width 1e-07 m (x direction, cell #2)",
		  nullptr },
		{ "merging columns keeps the probe", probed, CellRect(0, 0, 1, 0), "", nullptr, "actionMergeColumns", false,
		  "Columns merged", "", nullptr },
	};
	for (const RoadCase & c : cases)
		run(c);
}


/*! The cell-size fields store no width below 1 um, whatever the unit. */
TEST_F(KorGeometryRulesTest, CellSizeFieldsRefuseWidthsBelowTheSmallestCell) {
	loadProject(wallProject());
	undoStack().clear();
	const std::string before = projectXML();
	Panelo::ValidatingLineEditUnit * edit = m_widget->findChild<Panelo::ValidatingLineEditUnit *>("lineEditCellWidth");
	ASSERT_NE(edit, nullptr);
	// All are below the limit of 0.001 mm, the closest being 0.0009 mm or 9e-7 m; zero and a
	// negative width are refused the same way.
	for (const char * text : { "1e-19", "5e-324", "0.0009", "0", "-1" }) {
		m_widget->constructionView()->selectCells(CellRect(1, 0, 1, 0));
		edit->lineEdit()->setText(text);
		// setText() does not emit editingFinished(), so the end of the input is signalled by hand.
		emit edit->lineEdit()->editingFinished();
		EXPECT_EQ(undoStack().count(), 0) << text;
		EXPECT_EQ(projectXML(), before) << text;
	}
	m_widget->constructionView()->selectCells(CellRect(1, 0, 1, 0));
	// The limit itself is allowed: 0.001 mm is stored as 1e-6 m in column 1, the selected one.
	edit->lineEdit()->setText("0.001");
	emit edit->lineEdit()->editingFinished();
	ASSERT_EQ(undoStack().count(), 1);
	EXPECT_DOUBLE_EQ(project().m_disc.XSteps.m_data[1], 1e-6);
}


/*! The rules themselves, on the cases the roads meet. */
TEST(KorGridRules, CoordinatesWidthsAndInterfaceSides) {
	KORVINA::Project p = wallProject();	// 1 m wide, 0.4 m high, 1 m deep
	// The outer faces belong to the construction: both the origin and the far corner (1.0, 0.4,
	// 1.0) count as inside. NaN must be refused explicitly or by the form of the comparison,
	// because it is neither smaller than 0 nor larger than the width.
	const struct { double m_x, m_y, m_z; bool m_inside; } points[] = {
		{ 0.3375, 0.2, 0.5, true }, { 0, 0, 0, true }, { 1.0, 0.4, 1.0, true }, { 5, 0.2, 0.5, false },
		{ -1, 0.2, 0.5, false }, { 1e308, 0.2, 0.5, false }, { 0.5, 0.2, 1.5, false },
		{ std::numeric_limits<double>::quiet_NaN(), 0.2, 0.5, false },
	};
	for (const auto & pt : points) {
		Assignment a = coordinate(pt.m_x, pt.m_y, "P");
		a.m_z = pt.m_z;
		EXPECT_EQ(KorGridRules::coordinateProblem(a, p.m_disc).isEmpty(), pt.m_inside) << pt.m_x << " " << pt.m_z;
	}
	Assignment outside = coordinate(5, 0.2, "P");
	EXPECT_EQ(KorGridRules::coordinateProblem(outside, p.m_disc).toStdString(),
		"Output file assignment 'P' to coordinate [5,0.2,0] is outside of the defined geometry.");

	EXPECT_EQ(KorGridRules::widthProblem(1e-6).toStdString(), "");
	// The rule returns only the end of the sentence; the message boxes above show it behind the
	// width, direction and cell number.
	EXPECT_EQ(KorGridRules::widthProblem(1e-22).toStdString(), "below the smallest cell width of 0.001 mm (1 um).");
	EXPECT_EQ(KorGridRules::widthProblem(std::numeric_limits<double>::infinity()).toStdString(), "not a finite number.");

	// the wall: brick everywhere but cell (2, 1); sides of the left column
	p.m_assignments.m_assignments.clear();
	// The range 0 0 2 1 fills all three columns and both rows, so only the outer edges of the wall
	// are surfaces.
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Brick", 0, 0, 2, 1));
	// Ranges are given as left, bottom, right, top. The top of row 0 is no surface because row 1
	// continues the brick above it, whereas the top of row 1 is one.
	const struct { unsigned int m_l, m_b, m_r, m_t; Assignment::location_t m_side; bool m_surface; } sides[] = {
		{ 0, 0, 0, 1, Assignment::AL_Left, true },
		{ 1, 0, 1, 1, Assignment::AL_Left, false },		// between two bricks
		{ 2, 0, 2, 1, Assignment::AL_Right, true },
		{ 0, 1, 2, 1, Assignment::AL_Top, true },
		{ 0, 0, 2, 0, Assignment::AL_Top, false },
	};
	for (const auto & s : sides) {
		const Assignment a = assignment(Assignment::AT_Interface, "I", s.m_l, s.m_b, s.m_r, s.m_t, s.m_side);
		EXPECT_EQ(KorGridRules::interfaceProblem(a, p).isEmpty(), s.m_surface) << s.m_l << " " << s.m_side;
	}
}


/*! The shipped thermal bridge with its coordinate outputs: switched to rotation symmetry in the
	construction view, saved, and started by the solver, which finds every output point inside. */
TEST_F(KorGeometryRulesTest, RotationSwitchOfTheThermalBridgeStartsInTheSolver) {
	namespace fs = std::filesystem;
	// Works on a copy of the whole directory, so the shipped project is not changed and files
	// lying beside it come along.
	const fs::path dir = fs::path(m_dir.path("bridge"));
	fs::copy(fs::path(KORVINA_SOURCE_DIR) / "bench/projects/ThermalBridge2D", dir, fs::copy_options::recursive);
	const QString file = QString::fromStdString((dir / "ThermalBridge2D.k6p").string());
	handler().loadProject(nullptr, file, false);
	ASSERT_TRUE(handler().isValid());
	undoStack().clear();
	m_answer = true;	// interfaces on the axis, if any, are removed
	QAction * rotation = m_widget->findChild<QAction *>("actionRotationSymmetricGeometry");
	ASSERT_NE(rotation, nullptr);
	rotation->setChecked(true);
	// Also proves that the project was loaded as a regular one, since setChecked(true) on a
	// checked action would do nothing.
	ASSERT_EQ(undoStack().count(), 1);
	EXPECT_EQ(project().m_disc.geometry(), KORVINA::Disc::GT_RSym);
	for (const Assignment & a : project().m_assignments.m_assignments) {
		// Only coordinate outputs carry a point that has to lie in the plane z = 0.
		if (a.m_location == Assignment::AL_Coordinate) {
			EXPECT_EQ(a.m_z, 0.0) << a.m_reference;
		}
	}
	const QString saved = QString::fromStdString((dir / "rotation.k6p").string());
	ASSERT_EQ(handler().saveProject(nullptr, saved, false), 0);
	const KorvinaTest::SolverRun run = KorvinaTest::runSolver(KORVINA_SOLVER_APP, { "--test-init", saved }, saved);
	// Looked at before the exit code, so that a point outside is told apart from other reasons for
	// a failed start.
	EXPECT_EQ(run.m_output.find("outside of the defined geometry"), std::string::npos) << run.m_output;
	EXPECT_EQ(run.m_exitCode, 0) << run.m_output;
}
