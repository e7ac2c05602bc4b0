/*
 * Exercises the dock list helpers with live Qt widgets that are never shown. Two tests compare
 * tables of inputs and results: the range taken from a selection, and the side chosen by a sending
 * action. The others drive one widget through several calls, so a step there starts from the state
 * the previous one left. The table tests share fill() to build their rows.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QAction>
#include <QFont>
#include <QSplitter>
#include <QTableWidget>

#include <KORVINA/Assignment.h>

#include "KorDockListUtils.h"

using KORVINA::Assignment;

namespace {

/*! A one-column table holding the names. */
void fill(QTableWidget & table, const std::vector<QString> & names) {
	// The dimensions come first because setItem() only stores an item in a cell that exists.
	// Filling a table again replaces the old items, which the table owns and deletes.
	table.setColumnCount(1);
	table.setRowCount(static_cast<int>(names.size()));
	for (int i = 0; i < table.rowCount(); ++i)
		table.setItem(i, 0, new QTableWidgetItem(names[static_cast<std::size_t>(i)]));
}

} // namespace


TEST(KorDockListUtils, SelectionRangeKeepsOnlyTheSideOfTheLocation) {
	// the view reports its edges in the order the user dragged them: columns 5..2, rows 1..3
	const ZEK::rectangle<unsigned int> selection(5, 1, 2, 3);
	// The edges 5 and 2 are sorted to left 2 and right 5, then a side collapses the range onto
	// itself: AL_Left gives columns 2..2 with rows 1..3, AL_Top gives rows 3..3 with columns 2..5.
	// AL_Element keeps the whole rectangle.
	const struct {
		Assignment::location_t	location;
		unsigned int			left, bottom, right, top;
	} cases[] = {
		{ Assignment::AL_Element,	2, 1, 5, 3 },
		{ Assignment::AL_Left,		2, 1, 2, 3 },
		{ Assignment::AL_Right,		5, 1, 5, 3 },
		{ Assignment::AL_Bottom,	2, 1, 5, 1 },
		{ Assignment::AL_Top,		2, 3, 5, 3 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.location);
		Assignment a;
		a.m_location = c.location;
		KorDockListUtils::setSelectionRange(a, selection);
		EXPECT_EQ(a.m_range.m_left, c.left);
		EXPECT_EQ(a.m_range.m_bottom, c.bottom);
		EXPECT_EQ(a.m_range.m_right, c.right);
		EXPECT_EQ(a.m_range.m_top, c.top);
		EXPECT_EQ(a.m_range.m_back, 0u);
		EXPECT_EQ(a.m_range.m_front, 0u);
	}
}


TEST(KorDockListUtils, SideLocationFollowsTheSendingAction) {
	QAction left(nullptr), right(nullptr), bottom(nullptr), top(nullptr), other(nullptr);
	// The actions are told apart by address. A sender that is none of the four, or no sender at
	// all, yields the last argument, here AL_Element.
	const struct {
		const QObject *			sender;
		Assignment::location_t	expected;
	} cases[] = {
		{ &left, Assignment::AL_Left }, { &right, Assignment::AL_Right }, { &bottom, Assignment::AL_Bottom },
		{ &top, Assignment::AL_Top }, { &other, Assignment::AL_Element }, { nullptr, Assignment::AL_Element },
	};
	for (const auto & c : cases)
		EXPECT_EQ(KorDockListUtils::sideLocation(c.sender, &left, &right, &bottom, &top, Assignment::AL_Element),
			c.expected);
}


TEST(KorDockListUtils, CurrentRowSurvivesARebuildWithinTheRows) {
	QTableWidget table;
	fill(table, { "a", "b", "c" });
	const struct {
		int		remembered;
		int		rows;
		bool	current;
		int		expectedRow;
	} cases[] = {
		{ 1, 3, true, 1 },
		{ 2, 2, true, 1 },		// the last one was removed: its predecessor
		{ -1, 3, false, -1 },	// nothing was current
		{ 0, 0, false, -1 },	// the list is empty now
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.remembered);
		// Without a current cell at the start, an expected row can only come from
		// restoreCurrentRow() and not from the previous case.
		table.setCurrentCell(-1, -1);
		table.setRowCount(c.rows);
		EXPECT_EQ(KorDockListUtils::restoreCurrentRow(&table, c.remembered, 0), c.current);
		EXPECT_EQ(table.currentRow(), c.expectedRow);
	}
	fill(table, { "a", "b", "c" });
	KorDockListUtils::selectLastRow(&table, 0);
	EXPECT_EQ(table.currentRow(), 2);
	table.setRowCount(0);
	KorDockListUtils::selectLastRow(&table, 0);	// no row to select: no crash, none current
	EXPECT_EQ(table.currentRow(), -1);
}


TEST(KorDockListUtils, UseMarksTurnBackWhenANameBecomesUsed) {
	QTableWidget table;
	fill(table, { "used", "unused" });
	table.setRowCount(3);	// a row without an item yet is passed over
	QFont font;
	font.setPointSize(11);
	// A name missing from the used ones turns italic and grey, while the size of 11 points from
	// the given font has to carry over.
	KorDockListUtils::updateUseMarks(&table, 0, { "used" }, font);
	EXPECT_FALSE(table.item(0, 0)->font().italic());
	EXPECT_EQ(table.item(0, 0)->foreground().color(), QColor(Qt::black));
	EXPECT_TRUE(table.item(1, 0)->font().italic());
	EXPECT_EQ(table.item(1, 0)->font().pointSize(), 11);
	EXPECT_EQ(table.item(1, 0)->foreground().color(), QColor(128, 128, 128));

	// An item keeps its font and colour until they are overwritten, so this second pass must
	// actively restore both.
	KorDockListUtils::updateUseMarks(&table, 0, { "used", "unused" }, font);
	EXPECT_FALSE(table.item(1, 0)->font().italic());
	EXPECT_EQ(table.item(1, 0)->foreground().color(), QColor(Qt::black));
}


TEST(KorDockListUtils, AssignmentWindowSplitsOrCollapsesWithoutTriggeringTheToggle) {
	QSplitter splitter(Qt::Vertical);
	splitter.addWidget(new QWidget);
	splitter.addWidget(new QWidget);
	splitter.resize(100, 200);
	QAction toggle(nullptr);
	toggle.setCheckable(true);
	int triggered = 0;
	// toggled is also emitted by a programmatic setChecked(), so the zero expected at the end
	// covers changes made in code, not just clicks.
	QObject::connect(&toggle, &QAction::toggled, [&triggered](bool) { ++triggered; });

	KorDockListUtils::setAssignmentWindowVisible(&splitter, &toggle, 200, false);
	EXPECT_FALSE(toggle.isChecked());
	EXPECT_EQ(splitter.sizes().at(1), 0);
	// The action was unchecked from the start, so this is the call that really changes its state
	// and could emit toggled.
	KorDockListUtils::setAssignmentWindowVisible(&splitter, &toggle, 200, true);
	EXPECT_TRUE(toggle.isChecked());
	EXPECT_GT(splitter.sizes().at(1), 0);
	EXPECT_GT(splitter.sizes().at(0), splitter.sizes().at(1));
	EXPECT_EQ(triggered, 0);
}
