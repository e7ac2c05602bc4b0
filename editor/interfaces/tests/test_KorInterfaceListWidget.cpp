// The interface list of the "Surfaces/Boundaries" dock: process markers, reference warnings,
// use marks, the assign actions on a construction selection and the names of new interfaces.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTableWidget>

#include <KORVINA/Assignment.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/MaterialReference.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "core/tests/DockListTestSupport.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorConstructionGraphicsView.h"
#include "KorInterfaceListWidget.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

using KORVINA::Assignment;
using KORVINA::BoundaryCond;
using KORVINA::Interface;

namespace {

using DockListTest::assignment;
using DockListTest::cells;

Interface iface(const std::string & name, Interface::type_t type) {
	Interface i;
	i.m_name = name;
	i.m_type = type;
	return i;
}

/*! A wall of 7 columns and 4 rows, all "Brick" but cell (6, 2), with the interfaces "Inside"
	(indoor, assigned to the left side), "Rain" (outdoor user data with only wind-driven rain),
	"Explicit" (detailed, naming the missing boundary condition "X") and "Spare" (external). */
class InterfaceListTest : public ::testing::Test {
protected:
	// The settings object is initialised ahead of the handler, which is declared after it. The
	// defaults are set in the constructor body, before SetUp() builds the view and the list, so
	// values left by an earlier run do not decide a test.
	InterfaceListTest() : m_settings(new KorSettings("KorvinaTest", "EditorInterfaceListTests")) {
		m_settings->setDefaults();
	}
	~InterfaceListTest() override {
		// The list goes before the view, whose raw pointer it was given. Left to the reverse order
		// of declaration, the handler would outlive m_app. Resetting it here destroys it while
		// m_app still exists.
		m_list.reset();
		m_view.reset();
		m_handler.reset();
		// The exec hook set in SetUp() captures this, and one test sets a critical hook that
		// captures a local list. Both must be gone before the next test runs, or a call would
		// reach a dead object.
		Panelo::Dialogs::restoreDefaults();
	}

	// The project takes the way of a real one: built in memory, written to a scratch file and
	// loaded by the handler. The list widget already exists when the project is loaded, so the row
	// count checked below also shows that loading fills the table.
	void SetUp() override {
		KORVINA::Project p = DockListTest::brickProject();
		std::vector<Assignment> & a = p.m_assignments.m_assignments;
		a.push_back(assignment(Assignment::AT_Interface, "Inside", 0, 0, 0, 3, Assignment::AL_Left));

		Interface inside = iface("Inside", Interface::IT_EngineeringIndoor);
		inside.m_climateTypeIndoor = Interface::CTI_IndoorDIN4108_2014;
		Interface rain = iface("Rain", Interface::IT_EngineeringOutdoor);
		rain.m_climateTypeOutdoor = Interface::CTO_OutdoorUserData;
		rain.m_flag[Interface::IF_UseStandardRain].set("UseStandardRain", true);
		rain.m_flag[Interface::IF_UseHeatCond].set("UseHeatCond", false);
		Interface detailed = iface("Explicit", Interface::IT_Detailed);
		detailed.m_otherSideType = Interface::OST_SideOther;
		// "Y" is defined below and "X" is not, so exactly one of the two references is missing.
		detailed.m_bcReferences = { "Y", "X" };
		p.m_conditions.m_interfaces = { inside, rain, detailed, iface("Spare", Interface::IT_External) };
		BoundaryCond y;
		y.m_name = "Y";
		y.m_type = BoundaryCond::BT_LongWaveRadiation;
		y.m_kind = BoundaryCond::BK_Exchange;
		p.m_conditions.m_boundaryConditions = { y };

		const std::string file = m_dir.path("wall.k6p");
		p.writeXML(file, false);
		m_view.reset(new KorConstructionGraphicsView(nullptr));
		m_view->resize(400, 300);
		m_list.reset(new KorInterfaceListWidget(nullptr, m_view.get()));
		m_handler->loadProject(nullptr, QString::fromStdString(file), true);
		// A failed ASSERT in SetUp() keeps the test body from running, so the tests may use rows 0
		// to 3 and interfaces 0 to 3 without checking again.
		ASSERT_TRUE(m_handler->isValid());
		ASSERT_EQ(project().m_conditions.m_interfaces.size(), 4u);
		ASSERT_EQ(table()->rowCount(), 4);

		// Answers a dialog at once with Accepted and leaves its fields untouched. Without the hook
		// a modal dialog would wait for a user and block the test.
		Panelo::Dialogs::hooks().exec = [this](QDialog &) {
			++m_edits;
			return static_cast<int>(QDialog::Accepted);
		};
	}

	KORVINA::Project & project() { return m_handler->project(); }
	QTableWidget * table() { return m_list->findChild<QTableWidget *>("tableWidget"); }
	QAction * action(const char * name) { return m_list->findChild<QAction *>(name); }
	// Gives a null pixmap when the decoration is not a pixmap. The tests use this to tell a row
	// with process bars from a row with the warning icon.
	QPixmap marker(int row) { return table()->item(row, 0)->data(Qt::DecorationRole).value<QPixmap>(); }
	/*! The x ranges of the marker's bars with their colours, as "#rrggbb x0..x1". */
	QStringList bars(int row) {
		const QImage image = marker(row).toImage();
		QStringList found;
		int start = -1;
		QColor colour;
		// Runs one step past the last column, where the colour is transparent, so that a bar
		// touching the right edge is closed as well. In a picture 30 wide with a bar from 24, the
		// step x = 30 yields "24..29".
		for (int x = 0; x <= image.width(); ++x) {
			const QColor c = x < image.width() ? image.pixelColor(x, image.height() / 2) : QColor(0, 0, 0, 0);
			// Closing comes before opening in the same step, because bars may touch. At x = 6 the
			// bar "0..5" is stored and the next one starts at 6, so no column is lost between
			// them.
			if (start >= 0 && c != colour) {
				found << QString("%1 %2..%3").arg(colour.name()).arg(start).arg(x - 1);
				start = -1;
			}
			// Only fully opaque pixels start a bar. Transparent columns are gaps and do not appear
			// in the result.
			if (start < 0 && c.alpha() == 255) {
				start = x;
				colour = c;
			}
		}
		return found;
	}
	// The handler takes its data as a pointer, but here a plain number such as a list identifier
	// travels in it. It is not an address and must not be dereferenced.
	void announce(int type, std::intptr_t data) { m_handler->setModified(type, reinterpret_cast<void *>(data)); }
	QStringList undoTexts() { return DockListTest::undoTexts(m_app.m_undoStack); }

	KorvinaTest::ScratchDir							m_dir;
	std::unique_ptr<KorSettings>					m_settings;
	std::unique_ptr<KorProjectHandler>				m_handler { new KorProjectHandler };
	EditorTest::TestAppInterface					m_app;
	std::unique_ptr<KorConstructionGraphicsView>	m_view;
	std::unique_ptr<KorInterfaceListWidget>			m_list;
	int												m_edits = 0;
};

} // namespace


// Each bar is 6 pixels wide and its place depends on the process, not on how many bars there are.
// The only bar of "Rain" starts at 24, which is 4 * 6, and the places before it stay empty.
TEST_F(InterfaceListTest, MarkersShowTheExchangeProcesses) {
	EXPECT_EQ(bars(0), (QStringList{ "#e00000 0..5", "#5e8deb 6..11" }));
	EXPECT_EQ(bars(1), (QStringList{ "#3bd700 24..29" }));
	EXPECT_EQ(marker(0).width(), table()->columnWidth(0));
	EXPECT_EQ(marker(0).height(), table()->verticalHeader()->defaultSectionSize());
	// An interface without any process still has a pixmap, only one without bars. That differs
	// from a missing reference, where the decoration holds no pixmap at all.
	EXPECT_TRUE(bars(3).isEmpty());
	EXPECT_FALSE(marker(3).isNull());
	EXPECT_TRUE(table()->item(3, 0)->toolTip().isEmpty());
}


TEST_F(InterfaceListTest, MissingBoundaryConditionWarnsUntilItExists) {
	QTableWidgetItem * item = table()->item(2, 0);
	EXPECT_TRUE(item->data(Qt::DecorationRole).value<QPixmap>().isNull());
	// the warning sign is drawn: its picture has pixels that are not transparent
	const QImage warning = item->data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
	// The ASSERT matters because a null image has no pixels: the count below would stay 0 and hide
	// the real reason of the failure.
	ASSERT_FALSE(warning.isNull());
	int opaque = 0;
	for (int y = 0; y < warning.height(); ++y)
		for (int x = 0; x < warning.width(); ++x)
			opaque += qAlpha(warning.pixel(x, y)) > 0 ? 1 : 0;
	EXPECT_GT(opaque, 16);
	EXPECT_EQ(item->toolTip(), "Cannot find boundary condition 'X' referenced from interface.");

	// a new boundary condition does not rebuild the list
	BoundaryCond z;
	// "Z" is not the name the interface asks for, so the warning has to remain after it is added.
	z.m_name = "Z";
	z.m_type = BoundaryCond::BT_HeatConduction;
	project().m_conditions.m_boundaryConditions.push_back(z);
	announce(KorProjectHandler::ListItemAdded, KorProjectHandler::BoundaryConditionList);
	EXPECT_FALSE(table()->item(2, 0)->toolTip().isEmpty());
	// renaming it to the missing name does, at once
	project().m_conditions.m_boundaryConditions.back().m_name = "X";
	announce(KorProjectHandler::ListItemModified, KorProjectHandler::BoundaryConditionList);
	// The item is fetched again instead of using the pointer from above, since a rebuild of the
	// table may delete the old items.
	EXPECT_TRUE(table()->item(2, 0)->toolTip().isEmpty());
	// The renamed condition is a heat conduction and gives the bar at 0. "Y" is the long wave
	// radiation and gives the bar at 18.
	EXPECT_EQ(bars(2), (QStringList{ "#e00000 0..5", "#8c0098 18..23" }));
}


TEST_F(InterfaceListTest, UnassignedInterfacesAreGreyUntilAssigned) {
	EXPECT_FALSE(table()->item(0, 1)->font().italic());
	EXPECT_EQ(table()->item(0, 1)->foreground().color(), QColor(Qt::black));
	EXPECT_TRUE(table()->item(1, 1)->font().italic());
	EXPECT_EQ(table()->item(1, 1)->foreground().color(), QColor(128, 128, 128));

	// "Rain" assigned from the right where cell (6, 2) is empty
	table()->setCurrentCell(1, 1);
	// Cell (5, 2) has brick to its left and below it, so those sides offer no surface. Its right
	// neighbour (6, 2) is the one cell without material.
	m_view->selectCells(cells(5, 2, 5, 2));
	EXPECT_FALSE(action("actionAssignLeft")->isEnabled());
	EXPECT_FALSE(action("actionAssignBottom")->isEnabled());
	ASSERT_TRUE(action("actionAssignRight")->isEnabled());
	action("actionAssignRight")->trigger();
	EXPECT_EQ(undoTexts(), QStringList{ "Assigned surface/boundary 'Rain'" });
	// The test announces nothing here: the assignment itself has to bring the row's font and
	// colour up to date.
	EXPECT_FALSE(table()->item(1, 1)->font().italic());
	EXPECT_EQ(table()->item(1, 1)->foreground().color(), QColor(Qt::black));
	// the selection is kept
	EXPECT_EQ(m_view->selectionRect().left, 5u);
}


TEST_F(InterfaceListTest, AssignFromLeftOnlyOnAFreeLeftEdge) {
	table()->setCurrentCell(3, 1);
	// The cells are given as left, bottom, right, top and count from 0. The first row covers
	// columns 0 to 2 and rows 1 to 2, so column 3, row 0 and row 3 around it are brick and only
	// the left side is free.
	const struct { ZEK::rectangle<unsigned int> rect; bool left; bool right; bool bottom; bool top; } rows[] = {
		{ cells(0, 1, 2, 2), true, false, false, false },	// grid border on the left
		{ cells(2, 1, 4, 2), false, false, false, false },	// material all around
		{ cells(0, 0, 6, 3), true, false, true, true },		// right edge partly empty outside
	};
	for (const auto & row : rows) {
		m_view->selectCells(row.rect);
		SCOPED_TRACE(row.rect.left);
		EXPECT_EQ(action("actionAssignLeft")->isEnabled(), row.left);
		EXPECT_EQ(action("actionAssignRight")->isEnabled(), row.right);
		EXPECT_EQ(action("actionAssignBottom")->isEnabled(), row.bottom);
		EXPECT_EQ(action("actionAssignTop")->isEnabled(), row.top);
	}

	m_view->selectCells(cells(0, 1, 2, 2));
	action("actionAssignLeft")->trigger();
	// A new assignment is appended, so it is the last one in the list.
	const Assignment & a = project().m_assignments.m_assignments.back();
	EXPECT_EQ(a.m_type, Assignment::AT_Interface);
	EXPECT_EQ(a.m_reference, "Spare");
	EXPECT_EQ(a.m_location, Assignment::AL_Left);
	EXPECT_EQ(a.m_range.m_left, 0u);
	// The selection reaches to column 2, but an assignment to the left side keeps only the
	// leftmost column. The rows 1 to 2 are taken over unchanged.
	EXPECT_EQ(a.m_range.m_right, 0u);
	EXPECT_EQ(a.m_range.m_bottom, 1u);
	EXPECT_EQ(a.m_range.m_top, 2u);
	EXPECT_EQ(undoTexts(), QStringList{ "Assigned surface/boundary 'Spare'" });

	// no selection: nothing to assign
	m_view->selectCells(cells(9, 9, 9, 9));
	// Cell (9, 9) lies outside the grid of 7 columns and 4 rows and therefore counts as no
	// selection.
	EXPECT_FALSE(action("actionAssignLeft")->isEnabled());
}


/*! With rotation symmetry the left side of the first column is the axis, where the solver
	refuses interfaces: no road of the list puts one there. */
TEST_F(InterfaceListTest, NoInterfaceOntoTheRotationAxis) {
	const QString reason = "You must not assign interfaces to the rotation axis (left side) of a rotation "
		"symmetric geometry.";
	QStringList boxes;
	// Collects title and text of each error box instead of showing it, so the test can compare the
	// message and does not wait for a click.
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		boxes << title + "|" + text;
	};
	const std::vector<Assignment> before = project().m_assignments.m_assignments;
	table()->setCurrentCell(3, 1);
	// The order matters: the two-dimensional case comes first, so the project is left rotation
	// symmetric for the checks after the loop.
	for (double zStep : { 1.0, 0.0 }) {
		const bool rotation = zStep == 0.0;
		SCOPED_TRACE(rotation ? "rotation symmetric" : "two-dimensional");
		// A single z step of 0 stands for rotation symmetry, one of 1.0 for the plane case. The
		// project is changed without an announcement, so selecting the cells has to work out the
		// actions anew, even when the same cells are selected again.
		project().m_disc.ZSteps.m_data.assign(1, zStep);
		// the assign action of the left side, in the first column and beside it
		m_view->selectCells(cells(0, 1, 2, 2));
		EXPECT_EQ(action("actionAssignLeft")->isEnabled(), !rotation);
		EXPECT_EQ(action("actionAssignLeft")->toolTip() == reason, rotation);
	}
	// the slot refuses it too (a shortcut or an action enabled before the switch)
	action("actionAssignLeft")->setEnabled(true);
	action("actionAssignLeft")->trigger();
	EXPECT_EQ(boxes, QStringList{ "Assign interface|" + reason });
	EXPECT_EQ(project().m_assignments.m_assignments, before);

	// the range typed into the assignment table
	QTableWidget * assignments = m_list->findChild<QTableWidget *>("tableWidgetAssignments");
	ASSERT_NE(assignments, nullptr);
	ASSERT_GE(assignments->rowCount(), 1);
	ASSERT_EQ(assignments->item(0, 2)->text(), "Inside");
	// Sets the item's text as an edit in the table would. The numbers are left, bottom, right and
	// top: column 0 to 0, rows 1 to 2.
	assignments->item(0, 0)->setText("0 1 0 2");
	EXPECT_EQ(assignments->item(0, 0)->toolTip(), reason);
	EXPECT_EQ(project().m_assignments.m_assignments, before);
	// Neither the refused action nor the refused range may leave an undo step behind.
	EXPECT_TRUE(undoTexts().isEmpty());

	// not on the axis: taken
	project().m_disc.ZSteps.m_data.assign(1, 1.0);
	assignments->item(0, 0)->setText("0 1 0 3");
	// The project holds only the assignment of "Inside", since the refused one was not added, so
	// the last entry is the edited one.
	EXPECT_EQ(project().m_assignments.m_assignments.back().m_range.m_bottom, 1u);
	EXPECT_EQ(project().m_assignments.m_assignments.back().m_range.m_top, 3u);
	EXPECT_EQ(undoTexts(), QStringList{ "Assignment range edited" });
}


TEST_F(InterfaceListTest, NewAndDuplicatedNames) {
	// The first free name is taken. "New interface" is unused at first, and the second time the
	// number [2] is appended. Four interfaces exist already, so the new ones have the indices 4
	// and 5.
	action("actionAdd")->trigger();
	action("actionAdd")->trigger();
	const std::vector<Interface> & all = project().m_conditions.m_interfaces;
	ASSERT_EQ(all.size(), 6u);
	EXPECT_EQ(all[4].m_name, "New interface");
	EXPECT_EQ(all[5].m_name, "New interface [2]");
	EXPECT_EQ(table()->currentRow(), 5);
	EXPECT_EQ(undoTexts(), (QStringList{ "New interface added", "New interface added" }));

	// The last name of the list is duplicated. Its number is dropped and the first free name from
	// the bare one upwards is used: "Wall [3]" becomes "Wall [4]" when "Wall", "Wall [2]" and
	// "Wall [3]" exist, but plain "Wall" when only "Wall [3]" does.
	struct Case { std::vector<std::string> names; const char * duplicated; };
	const Case cases[] = {
		{ { "Wall", "Wall [2]", "Wall [3]" }, "Wall [4]" },
		{ { "Wall [3]" }, "Wall" },
	};
	for (const Case & c : cases) {
		std::vector<Interface> list;
		for (const std::string & n : c.names)
			list.push_back(iface(n, Interface::IT_EngineeringIndoor));
		project().m_conditions.m_interfaces = list;
		// The list was replaced behind the handler's back. Without this announcement the table
		// would still show the rows of the previous case and the current cell would be set on a
		// stale row.
		announce(KorProjectHandler::AllModified, 0);
		table()->setCurrentCell(static_cast<int>(list.size()) - 1, 1);
		action("actionDuplicate")->trigger();
		EXPECT_EQ(project().m_conditions.m_interfaces.back().m_name, c.duplicated);
	}

	// an edit confirmed without a change pushes nothing; remove asks nothing for an unused interface
	table()->setCurrentCell(0, 1);
	// The steps before the edit are counted because the duplications above have already filled the
	// undo stack.
	const int steps = undoTexts().size();
	action("actionEdit")->trigger();
	EXPECT_EQ(undoTexts().size(), steps);
	action("actionRemove")->trigger();
	// The last case left "Wall [3]" and its duplicate "Wall". The assignment in the project still
	// names "Inside", so neither of the two is in use, and one remains after the removal.
	EXPECT_EQ(project().m_conditions.m_interfaces.size(), 1u);
	EXPECT_EQ(table()->rowCount(), 1);
}


// After loading no row is current, so the actions that need one start disabled. Making a row
// current enables them and also passes the assignments of its interface to the application for
// highlighting.
TEST_F(InterfaceListTest, RowActionsFollowTheCurrentRow) {
	for (const char * name : { "actionEdit", "actionDuplicate", "actionRemove" })
		EXPECT_FALSE(action(name)->isEnabled()) << name;
	table()->setCurrentCell(0, 1);
	for (const char * name : { "actionEdit", "actionDuplicate", "actionRemove" })
		EXPECT_TRUE(action(name)->isEnabled()) << name;
	// Checked with ASSERT because back() on an empty container is undefined.
	ASSERT_FALSE(m_app.m_highlights.empty());
	ASSERT_EQ(m_app.m_highlights.back().size(), 1u);
	EXPECT_EQ(m_app.m_highlights.back()[0].m_reference, "Inside");

	m_list->setAssignmentWindowVisible(true);
	EXPECT_TRUE(m_list->isAssignmentWindowVisible());
	m_list->setAssignmentWindowVisible(false);
	EXPECT_FALSE(m_list->isAssignmentWindowVisible());
}
