/*
 * Works the assignments table as a user would, by choosing cells, triggering actions and
 * overwriting cell text, then compares the project's assignment list, the undo stack and the
 * cell's marking with what is expected. The fixture loads an example project and replaces its grid
 * and assignments with a small known set, so the tests can rely on fixed rows and list places. Its
 * modified signal is connected to updateTable, so the table follows each command and undo. The
 * conversion between text and range is tested apart from this, through static functions that need
 * no project. The default QLocale is shared by the whole process, so tests that compare decimal
 * text set it first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QLocale>
#include <QTableWidget>
#include <QUndoStack>

#include <KORVINA/Project.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorAssignmentsTableWidget.h"
#include "KorProjectHandler.h"

namespace fs = std::filesystem;
using KORVINA::Assignment;

namespace {

using RecordingAppInterface = EditorTest::TestAppInterface;

Assignment assignment(Assignment::type_t type, Assignment::location_t location, const char * reference,
					  unsigned int l, unsigned int b, unsigned int r, unsigned int t)
{
	Assignment a;
	a.m_type = type;
	a.m_location = location;
	a.m_reference = reference;
	// The order is left, bottom, back, right, top, front. Back and front are both 0, which places
	// the range in the first stack.
	a.m_range.set(l, b, 0, r, t, 0);
	return a;
}

/*! A project of 4 columns x 2 rows (or 3 stacks) with materials, an interface and an output
	point, and one table per test. */
class KorAssignmentsTableWidgetTest : public ::testing::Test {
protected:
	void SetUp() override {
		const fs::path file = fs::path(m_dir.path("p")) / "Wall1D.k6p";
		// copy_file does not create missing directories, so the target's parent has to exist
		// first. The project is loaded from the copy, not from the source tree.
		fs::create_directories(file.parent_path());
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		// A fatal failure in SetUp keeps the test body from running, so no test works on a project
		// that did not load.
		ASSERT_TRUE(m_handler.isValid());
		KORVINA::Project & p = m_handler.project();
		p.m_disc.XSteps.m_data = { 0.1, 0.1, 0.1, 0.1 };
		p.m_disc.YSteps.m_data = { 0.5, 0.5 };
		p.m_disc.ZSteps.m_data = { 1 };
		Assignment point;
		point.m_type = Assignment::AT_Output;
		point.m_location = Assignment::AL_Coordinate;
		point.m_reference = "T point";
		point.m_x = 0.25;
		point.m_y = 1.5;
		point.m_z = 0.5;
		// Places 0 and 3 hold equal assignments, and the interface at place 1 separates the
		// materials. In the material view, rows 0, 1 and 2 therefore stand for list places 0, 2
		// and 3, which shows up any mix-up of row and place.
		p.m_assignments.m_assignments = {
			assignment(Assignment::AT_Material, Assignment::AL_Element, "A", 0, 0, 1, 1),
			assignment(Assignment::AT_Interface, Assignment::AL_Left, "Outside", 0, 0, 0, 1),
			assignment(Assignment::AT_Material, Assignment::AL_Element, "B", 2, 0, 3, 1),
			assignment(Assignment::AT_Material, Assignment::AL_Element, "A", 0, 0, 1, 1),
			point
		};
		// With the table as context object, the connection ends when the table is destroyed.
		QObject::connect(&m_handler, &KorProjectHandler::modified, &m_table, [this]() { m_table.updateTable(); });
	}

	void show(int type) {
		// The type comes first, since the rebuild fills the rows for the type that is set at that
		// moment.
		m_table.setAssignmentType(type);
		m_table.updateTable();
	}
	QTableWidget * table() { return m_table.findChild<QTableWidget *>("tableWidgetAssignments"); }
	QAction * action(const char * name) { return m_table.findChild<QAction *>(name); }
	// Returns the live list, so a test that compares states before and after an edit has to take a
	// copy.
	std::vector<Assignment> & assignments() { return m_handler.project().m_assignments.m_assignments; }
	QString text(int row, int column) { return table()->item(row, column)->text(); }

	// Members are built from top to bottom and destroyed in reverse, so the application interface
	// and the handler exist before the table and outlive it.
	KorvinaTest::ScratchDir		m_dir;
	RecordingAppInterface		m_app;
	KorProjectHandler			m_handler;
	KorAssignmentsTableWidget	m_table{ nullptr };
};

} // namespace


TEST(KorAssignmentsTableWidgetText, RangesAndPointsReadAndWrite) {
	const Assignment four = KorAssignmentsTableWidget::stringToRange("3 0 5 2", Assignment::AL_Element);
	EXPECT_EQ(four.m_range.m_left, 3u);
	EXPECT_EQ(four.m_range.m_bottom, 0u);
	EXPECT_EQ(four.m_range.m_back, KORVINA::Range::NOT_SET);
	EXPECT_EQ(four.m_range.m_right, 5u);
	EXPECT_EQ(four.m_range.m_top, 2u);
	EXPECT_EQ(four.m_range.m_front, KORVINA::Range::NOT_SET);
	// Runs of blanks and tabs count as one separator, and blanks at either end are ignored. Six
	// numbers fill the stacks as well: here back is 0 and front is 4.
	const Assignment six = KorAssignmentsTableWidget::stringToRange(" 3\t0 0 5 2  4 ", Assignment::AL_Left);
	EXPECT_EQ(KorAssignmentsTableWidget::rangeToString(six, true), "3 0 0 5 2 4");
	// Without the stacks, the third and the sixth number are dropped: 3 0 0 5 2 4 becomes 3 0 5 2.
	EXPECT_EQ(KorAssignmentsTableWidget::rangeToString(six, false), "3 0 5 2");

	// Keeps the current default locale for the restore below. The checks in between are EXPECTs,
	// which do not leave the test on a failure, so the restore is still reached.
	const QLocale before;
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	// German uses the comma as decimal sign, so the semicolon has to separate the coordinates.
	Assignment point = KorAssignmentsTableWidget::stringToRange("(0,25;1,5)", Assignment::AL_Coordinate);
	EXPECT_DOUBLE_EQ(point.m_x, 0.25);
	EXPECT_DOUBLE_EQ(point.m_y, 1.5);
	point.m_location = Assignment::AL_Coordinate;
	EXPECT_EQ(KorAssignmentsTableWidget::rangeToString(point, false), "(0,250;1,500)");
	QLocale::setDefault(QLocale::c());
	point = KorAssignmentsTableWidget::stringToRange("(0.25; 1.5; 2)", Assignment::AL_Coordinate);
	EXPECT_DOUBLE_EQ(point.m_z, 2);
	QLocale::setDefault(before);

	// Covers wrong counts (1, 3, 5 and 7 numbers), a negative index and plain text, and also text
	// of the wrong kind for its location: a point for an element, or four range numbers for a
	// coordinate.
	const struct { const char * text; Assignment::location_t location; } bad[] = {
		{ "1 2 3", Assignment::AL_Element }, { "1", Assignment::AL_Element }, { "1 2 3 4 5", Assignment::AL_Top },
		{ "1 2 3 4 5 6 7", Assignment::AL_Element }, { "-1 0 1 1", Assignment::AL_Element },
		{ "x", Assignment::AL_Element }, { "(0.2;0.3)", Assignment::AL_Element },
		{ "(1)", Assignment::AL_Coordinate }, { "(1;a)", Assignment::AL_Coordinate }, { "1 2 3 4", Assignment::AL_Coordinate },
	};
	for (const auto & c : bad) {
		SCOPED_TRACE(c.text);
		// The expected text joins the exception's message and its location with a bar.
		EXPECT_EQ(KorvinaTest::thrownMessage([&]() { KorAssignmentsTableWidget::stringToRange(c.text, c.location); }),
				  "Invalid format.|[KorAssignmentsTableWidget::stringToRange]");
	}
}


TEST_F(KorAssignmentsTableWidgetTest, RowsOfOneTypeWithOrWithoutLocation) {
	show(Assignment::AT_Material);
	ASSERT_EQ(table()->rowCount(), 3);
	EXPECT_EQ(table()->columnCount(), 2);
	EXPECT_EQ(text(1, 0), "2 0 3 1");
	EXPECT_EQ(text(1, 1), "B");
	// Only the range can be typed over; the reference beside it is read-only.
	EXPECT_TRUE(table()->item(0, 0)->flags() & Qt::ItemIsEditable);
	EXPECT_FALSE(table()->item(0, 1)->flags() & Qt::ItemIsEditable);
	// nothing current: nothing to do
	EXPECT_FALSE(action("actionRemove")->isEnabled());

	show(Assignment::AT_Output);
	ASSERT_EQ(table()->rowCount(), 1);
	// Output assignments get a location column between the range and the reference, which moves
	// the reference to column 2.
	EXPECT_EQ(table()->columnCount(), 3);
	QLocale::setDefault(QLocale::c());
	// Cell text is formatted during the rebuild, so a change of locale shows only after another
	// updateTable.
	m_table.updateTable();
	EXPECT_EQ(text(0, 0), "(0.250;1.500)");
	EXPECT_EQ(text(0, 1), "Coordinate");
	EXPECT_EQ(text(0, 2), "T point");
}


TEST_F(KorAssignmentsTableWidgetTest, MovingSwapsOnlyTheTwoAssignments) {
	show(Assignment::AT_Material);
	table()->setCurrentCell(0, 0);
	EXPECT_FALSE(action("actionMoveUp")->isEnabled());
	EXPECT_TRUE(action("actionMoveDown")->isEnabled());
	ASSERT_FALSE(m_app.m_highlights.empty());
	// Making a row current highlights exactly that row's assignment.
	ASSERT_EQ(m_app.m_highlights.back().size(), 1u);
	EXPECT_EQ(m_app.m_highlights.back()[0].m_reference, "A");

	const std::vector<Assignment> before = assignments();
	action("actionMoveDown")->trigger();
	// A (list place 0) and B (list place 2) change places; the interface between them stays
	EXPECT_EQ(assignments()[0].m_reference, "B");
	EXPECT_EQ(assignments()[1].m_reference, "Outside");
	EXPECT_EQ(assignments()[2].m_reference, "A");
	// The current row follows the moved assignment, so pressing the action again would move the
	// same one further.
	EXPECT_EQ(table()->currentRow(), 1);
	EXPECT_EQ(m_app.m_undoStack.undoText(), "Assignments moved");
	m_app.m_undoStack.undo();
	EXPECT_TRUE(assignments() == before);

	// Row 2 is the last material row, although the output point still follows it in the list: the
	// limits are those of the view.
	table()->setCurrentCell(2, 0);
	EXPECT_FALSE(action("actionMoveDown")->isEnabled());
}


TEST_F(KorAssignmentsTableWidgetTest, RemovingTakesTheFirstEqualAssignment) {
	show(Assignment::AT_Material);
	table()->setCurrentCell(2, 0);		// the second "A", equal to the first
	action("actionRemove")->trigger();
	ASSERT_EQ(assignments().size(), 4u);
	// The order that remains tells which of the equal entries went. Taking place 0 leaves Outside,
	// B, A, while taking place 3 would have left A, Outside, B.
	EXPECT_EQ(assignments()[0].m_reference, "Outside");
	EXPECT_EQ(assignments()[1].m_reference, "B");
	EXPECT_EQ(assignments()[2].m_reference, "A");
	EXPECT_TRUE(m_app.m_highlights.back().empty());
	EXPECT_EQ(m_app.m_undoStack.undoText(), "Assignment removed");
	// the selection moves to the new last row
	EXPECT_EQ(table()->rowCount(), 2);
	EXPECT_EQ(table()->currentRow(), 1);

	show(Assignment::AT_Interface);
	table()->setCurrentCell(0, 0);
	action("actionRemove")->trigger();
	// The only interface is gone, so no row can become current and the row actions have to be off.
	EXPECT_EQ(table()->rowCount(), 0);
	EXPECT_FALSE(action("actionRemove")->isEnabled());
	EXPECT_FALSE(action("actionMoveUp")->isEnabled());
}


TEST_F(KorAssignmentsTableWidgetTest, EditedRangesAreCheckedAgainstTheGrid) {
	show(Assignment::AT_Material);
	// an empty reason: the range is taken
	struct Case { const char * what; int row; const char * text; const char * reason; };
	// The cases run in order on one project, and accepted ranges are not undone, so a later case
	// starts from what the earlier ones stored.
	const Case cases[] = {
		{ "new range", 0, "1 0 2 1", "" },
		{ "six numbers in 2D in the one stack", 1, "2 1 0 3 1 0", "" },
		{ "six numbers in 2D beyond the one stack", 1, "2 1 7 3 1 7", "The range lies beyond the grid (1 stack)." },
		{ "too few numbers", 0, "1 0 2", "Error reading range '1 0 2': a range is 4 cell indexes (left bottom right "
		  "top) or 6 (left bottom back right top front), not 3." },
		{ "beyond the last column", 0, "0 0 4 1", "The range lies beyond the grid (4 columns)." },
		{ "beyond the last row", 0, "0 0 1 2", "The range lies beyond the grid (2 rows)." },
		// as the reader orders it
		{ "reversed", 1, "3 0 2 1", "" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		const std::vector<Assignment> before = assignments();
		const int commands = m_app.m_undoStack.count();
		// Setting the text makes the table emit its change signal, just as typing does, and this
		// starts the check and the command.
		table()->item(c.row, 0)->setText(c.text);
		if (*c.reason == '\0') {
			EXPECT_EQ(m_app.m_undoStack.count(), commands + 1);
			EXPECT_EQ(m_app.m_undoStack.undoText(), "Assignment range edited");
		}
		else {
			EXPECT_EQ(m_app.m_undoStack.count(), commands);
			EXPECT_TRUE(assignments() == before);
			QTableWidgetItem * item = table()->item(c.row, 0);
			// The error colour has two shades, chosen by whether the row number is even or odd.
			EXPECT_EQ(item->background().color(), QColor(c.row % 2 == 0 ? "#ff7777" : "#ff7087"));
			EXPECT_EQ(item->toolTip().toStdString(), c.reason);
			EXPECT_EQ(item->text(), c.text);
			// A refused text stays in the cell with its marking; the rebuild brings back the
			// stored range before the next case.
			m_table.updateTable();
		}
	}
	// Place 0 keeps "1 0 2 1" from the first case. Place 2 holds the reversed "3 0 2 1", stored
	// with its sides swapped as left 2 and right 3, and its stack stays 0.
	EXPECT_EQ(assignments()[0].m_range.m_right, 2u);
	EXPECT_EQ(assignments()[2].m_range.m_left, 2u);
	EXPECT_EQ(assignments()[2].m_range.m_right, 3u);
	EXPECT_EQ(assignments()[2].m_range.m_top, 1u);
	EXPECT_EQ(assignments()[2].m_range.m_back, 0u);
	EXPECT_EQ(assignments()[2].m_range.m_front, 0u);
}


/*! A typed range is read by the project reader's rule in every locale: group separators of the
	user's locale are no digits, and a range beyond the grid is named as such. */
TEST_F(KorAssignmentsTableWidgetTest, RangesReadAsTheProjectReaderReadsThemInEveryLocale) {
	// With 1200 columns, index 1000 is valid. A refusal of "1,000" or "1.000" is then due to its
	// spelling and not to the size of the grid.
	m_handler.project().m_disc.XSteps.m_data.assign(1200, 0.001);
	const std::string wholeNumbers = "': the cell indexes are whole numbers from 0.";
	// an empty reason: stored as the range
	struct Case { const char * text; const char * range; std::string reason; };
	// 4294967296 is 2 to the power of 32, one more than a 32-bit unsigned index can hold, and gets
	// the same message as text that is no whole number. A blank inside "1 000" splits it in two,
	// which makes five numbers.
	const Case cases[] = {
		{ "0 0 1000 1", "0 0 1000 1", "" },
		{ "0 0 +5 1", "0 0 5 1", "" },
		{ "5 1 0 0", "0 0 5 1", "" },
		{ "0 0 1,000 1", "", "Error reading range '0 0 1,000 1" + wholeNumbers },
		{ "0 0 1.000 1", "", "Error reading range '0 0 1.000 1" + wholeNumbers },
		{ "0 0 1 000 1", "", "Error reading range '0 0 1 000 1': a range is 4 cell indexes (left bottom right top) "
		  "or 6 (left bottom back right top front), not 5." },
		{ "0 0 4294967296 1", "", "Error reading range '0 0 4294967296 1" + wholeNumbers },
		{ "0 0 0x10 1", "", "Error reading range '0 0 0x10 1" + wholeNumbers },
		{ "0 0 5000 1", "", "The range lies beyond the grid (1200 columns)." },
		{ "0 0 0 0 0 3", "", "The range lies beyond the grid (1 stack)." },
	};
	const QLocale before;
	for (const QLocale & locale : { QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
									QLocale(QLocale::German, QLocale::Germany) })
	{
		QLocale::setDefault(locale);
		for (const Case & c : cases) {
			SCOPED_TRACE(locale.name().toStdString() + " '" + c.text + "'");
			// Rebuilding for each case clears the text and tooltip that a refused case left
			// behind.
			show(Assignment::AT_Material);
			const std::vector<Assignment> unchanged = assignments();
			table()->item(0, 0)->setText(QString::fromUtf8(c.text));
			if (c.reason.empty()) {
				EXPECT_EQ(assignments()[0].m_range.toString(), c.range);
				// Taking back the accepted range lets each case and each locale start from the
				// same assignments. A refused case pushed no command, so it has nothing to undo.
				m_app.m_undoStack.undo();
			}
			else {
				EXPECT_TRUE(assignments() == unchanged);
				EXPECT_EQ(table()->item(0, 0)->toolTip().toStdString(), c.reason);
			}
		}
	}
	QLocale::setDefault(before);
}


TEST_F(KorAssignmentsTableWidgetTest, ThreeDimensionalRangesAndPoints) {
	// More than one stack makes the table write all six numbers, and points with their z value.
	m_handler.project().m_disc.ZSteps.m_data = { 0.1, 0.1, 0.1 };
	show(Assignment::AT_Material);
	EXPECT_EQ(text(0, 0), "0 0 0 1 1 0");
	table()->item(0, 0)->setText("0 0 1 1 1 2");
	EXPECT_EQ(assignments()[0].m_range.m_front, 2u);
	// four numbers keep the stacks instead of leaving them unset
	table()->item(0, 0)->setText("1 0 1 1");
	EXPECT_EQ(assignments()[0].m_range.m_left, 1u);
	EXPECT_EQ(assignments()[0].m_range.m_back, 1u);
	EXPECT_EQ(assignments()[0].m_range.m_front, 2u);

	QLocale::setDefault(QLocale::c());
	show(Assignment::AT_Output);
	EXPECT_EQ(text(0, 0), "(0.250;1.500;0.500)");
	// two values in 3D: z becomes 0
	table()->item(0, 0)->setText("(0.3;0.9)");
	// The output point is the last of the five assignments, so row 0 of this view is list place 4.
	EXPECT_DOUBLE_EQ(assignments()[4].m_x, 0.3);
	EXPECT_DOUBLE_EQ(assignments()[4].m_z, 0);
}


/*! A point outside the construction (0.4 m x 1 m x 1 m) is refused with the solver's reason, an
	interface moved onto the rotation axis or onto a side inside the construction with the rule of
	"Assign left/right"; the project keeps its assignments. */
TEST_F(KorAssignmentsTableWidgetTest, EditsKeepToTheSolversGeometryRules) {
	QLocale::setDefault(QLocale::c());
	struct Case { int type; const char * text; bool rsym; const char * reason; };
	// The four columns of 0.1 give a width of 0.4 and the two rows of 0.5 a height of 1, so
	// "(0.4;1)" is the far corner and still counts as inside. In 2D the z value is not typed: the
	// messages show the stored 0.5.
	const Case cases[] = {
		{ Assignment::AT_Output, "(5;0.5)", false,
		  "Output file assignment 'T point' to coordinate [5,0.5,0.5] is outside of the defined geometry." },
		{ Assignment::AT_Output, "(-1;0.5)", false,
		  "Output file assignment 'T point' to coordinate [-1,0.5,0.5] is outside of the defined geometry." },
		{ Assignment::AT_Output, "(1e308;0.5)", false,
		  "Output file assignment 'T point' to coordinate [1e+308,0.5,0.5] is outside of the defined geometry." },
		{ Assignment::AT_Output, "(0.39;0.5)", false, "" },
		{ Assignment::AT_Output, "(0.4;1)", false, "" },
		// the left side of column 1 lies between the materials A and A
		{ Assignment::AT_Interface, "1 0 1 1", false, "Interfaces must lie on a surface of the construction; this "
		  "side lies in the interior of the construction (between two material elements) or at a void area, where "
		  "the solver ignores the interface." },
		{ Assignment::AT_Interface, "0 0 0 0", false, "" },
		{ Assignment::AT_Interface, "0 1 0 1", true,
		  "You must not assign interfaces to the rotation axis (left side) of a rotation symmetric geometry." },
	};
	// materials the project has, so that the sides of the wall are surfaces
	const std::string material = m_handler.project().m_materials.m_materials.at(0).m_displayName;
	for (Assignment & a : assignments())
		if (a.m_type == Assignment::AT_Material)
			a.m_reference = material;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.text);
		// A single z step of 0 makes the geometry rotation symmetric. It is set again for each
		// case so that the setting does not carry over.
		m_handler.project().m_disc.ZSteps.m_data = { c.rsym ? 0.0 : 1.0 };
		show(c.type);
		const std::vector<Assignment> before = assignments();
		const int commands = m_app.m_undoStack.count();
		table()->item(0, 0)->setText(c.text);
		if (*c.reason == '\0') {
			EXPECT_EQ(m_app.m_undoStack.count(), commands + 1);
			// An accepted edit stays in the project, so the copy and the command count are taken
			// afresh at the start of each case.
			continue;
		}
		EXPECT_EQ(m_app.m_undoStack.count(), commands);
		EXPECT_TRUE(assignments() == before);
		EXPECT_EQ(table()->item(0, 0)->toolTip().toStdString(), c.reason);
	}
}
