/*
 * Shows the project's assignments of one type as rows and turns the user's changes to them into
 * undo commands. updateTable() filters the project's list into m_assignmentIndexes, and the slots
 * go from a row back to the list through that vector, so it has to be rebuilt whenever the list
 * changes. Moving, removing and retyping share one path: copy the whole list, change the copy,
 * push it as one command. Typed text first passes stringToRange() and the grid rules; a text that
 * fails stays in its cell, coloured, and nothing is pushed.
 */
#include "KorAssignmentsTableWidget.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include <QAction>
#include <QFont>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/StringUtils.h>

#include "KorAppInterface.h"
#include "KorDockListUtils.h"
#include "KorGridRules.h"
#include "KorGuiUtils.h"
#include "KorProjectHandler.h"
#include "KorUndoAssignments.h"
#include "KorUndoCommandBase.h"

namespace {

const char * const FUNC_STRING_TO_RANGE = "[KorAssignmentsTableWidget::stringToRange]";

using KORVINA::Assignment;

// Asked by both setAssignmentType() and updateTable(), so that the number of columns and the
// column the name goes into always agree.
bool hasLocationColumn(int type) {
	return type == Assignment::AT_Interface || type == Assignment::AT_ContactCondition || type == Assignment::AT_Output;
}

// The handler is not checked for null here, so it must exist before a row is built or an action
// runs.
const KORVINA::Project & project() {
	return KorProjectHandler::instance()->project();
}

/*! Three-dimensional: two or more element widths in z. */
bool isThreeDimensional() {
	return project().m_disc.ZSteps.m_data.size() >= 2;
}

void highlight(const std::vector<Assignment> & assignments) {
	if (KorAppInterface::instance() != nullptr)
		KorAppInterface::instance()->highlightAssignments(assignments);
}

QString countText(std::size_t count, const char * one, const char * many) {
	return QString("%1 %2").arg(count).arg(QString(count == 1 ? one : many));
}

/*! Why the range (ordered, back and front only checked when set) does not lie in the grid, or
	an empty text. */
QString rangeGridProblem(const KORVINA::Range & r, const KORVINA::Disc & disc) {
	const std::size_t columns = disc.XSteps.m_data.size();
	const std::size_t rows = disc.YSteps.m_data.size();
	// An empty z list still counts as one stack, so a range with back 0 and front 0 passes in a
	// two-dimensional project.
	const std::size_t stacks = std::max<std::size_t>(1, disc.ZSteps.m_data.size());
	QString extent;
	// Indices count from 0: with 5 columns a right index of 4 is the last valid one and 5 is
	// reported. Since left <= right is checked as well, testing the larger index covers both. Only
	// the first direction that fails is named.
	if (r.m_left > r.m_right || r.m_right >= columns)
		extent = countText(columns, "column", "columns");
	else if (r.m_bottom > r.m_top || r.m_top >= rows)
		extent = countText(rows, "row", "rows");
	else if (r.m_back != KORVINA::Range::NOT_SET && (r.m_back > r.m_front || r.m_front >= stacks))
		extent = countText(stacks, "stack", "stacks");
	if (extent.isEmpty())
		return QString();
	return KorAssignmentsTableWidget::tr("The range lies beyond the grid (%1).").arg(extent);
}

} // namespace


KorAssignmentsTableWidget::KorAssignmentsTableWidget(QWidget * parent) :
	QWidget(parent)
{
	resize(690, 400);
	m_actionMoveUp = new QAction(QIcon(":/gfx/actions/24x24/up.png"), tr("Move up"), this);
	m_actionMoveUp->setObjectName("actionMoveUp");
	m_actionMoveUp->setToolTip(tr("Assignment will be applied earlier"));
	m_actionMoveDown = new QAction(QIcon(":/gfx/actions/24x24/down.png"), tr("Move down"), this);
	m_actionMoveDown->setObjectName("actionMoveDown");
	m_actionMoveDown->setToolTip(tr("Assignment will be applied later"));
	m_actionRemove = new QAction(QIcon(":/gfx/actions/24x24/minus.png"), tr("Remove assignment"), this);
	m_actionRemove->setObjectName("actionRemove");
	m_actionRemove->setToolTip(tr("Removes assignment"));
	m_actionRemove->setShortcut(QKeySequence(Qt::Key_Delete));

	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setObjectName("verticalLayout");
	layout->setSpacing(0);
	layout->setContentsMargins(0, 0, 0, 0);
	QToolBar * toolBar = new QToolBar(this);
	toolBar->setObjectName("toolBar_2");
	toolBar->setMaximumHeight(26);
	toolBar->setAutoFillBackground(true);
	toolBar->setIconSize(QSize(24, 24));
	toolBar->setFloatable(false);
	toolBar->addAction(m_actionMoveUp);
	toolBar->addAction(m_actionMoveDown);
	toolBar->addAction(m_actionRemove);
	layout->addWidget(toolBar);

	m_table = new QTableWidget(this);
	m_table->setObjectName("tableWidgetAssignments");
	m_table->setAlternatingRowColors(true);
	m_table->setSelectionMode(QAbstractItemView::SingleSelection);
	m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
	m_table->horizontalHeader()->setVisible(false);
	m_table->verticalHeader()->setVisible(false);
	m_table->horizontalHeader()->setStretchLastSection(true);
	layout->addWidget(m_table);

	KorGuiUtils::setTableRowHeight(m_table, false);
	// All three colour groups are set, so the table keeps its yellow tones when the window loses
	// the focus or the table is disabled.
	QPalette pal = m_table->palette();
	for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
		pal.setBrush(group, QPalette::Base, QBrush(QColor("#f9f6c8")));
		pal.setBrush(group, QPalette::AlternateBase, QBrush(QColor("#f9ffd8")));
	}
	m_table->setPalette(pal);
	m_table->setMinimumHeight(30);

	// Delete removes the current assignment wherever the focus is inside this widget
	m_actionRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
	// The toolbar alone would tie the shortcut to the toolbar's focus; adding the action to this
	// widget makes the context set above cover the table too.
	addAction(m_actionRemove);
	connect(m_table, &QTableWidget::currentCellChanged, this, &KorAssignmentsTableWidget::onAssignmentTableCurrentCellChanged);
	// Connects the on_<object>_<signal> slots by object name, so it must follow the
	// setObjectName() calls above. Renaming actionMoveUp, actionMoveDown, actionRemove or
	// tableWidgetAssignments without its slot would cut the connection with no compile error.
	QMetaObject::connectSlotsByName(this);
	// The empty table has sent no currentCellChanged yet, so the three actions are disabled by a
	// direct call.
	onAssignmentTableCurrentCellChanged(-1, -1, -1, -1);
}


// Has to run before updateTable(), which filters by this type and writes into the columns created
// here. The range is in column 0 for every type, which on_tableWidgetAssignments_cellChanged()
// relies on.
void KorAssignmentsTableWidget::setAssignmentType(int assignmentType) {
	m_assignmentType = assignmentType;
	if (hasLocationColumn(assignmentType)) {
		m_table->setColumnCount(3);
		m_table->setHorizontalHeaderLabels({ tr("Range"), tr("Location"), tr("Name") });
		m_table->setColumnWidth(0, 100);
		m_table->setColumnWidth(1, 80);
	}
	else {
		m_table->setColumnCount(2);
		m_table->setHorizontalHeaderLabels({ tr("Range"), tr("Name") });
		m_table->setColumnWidth(0, 100);
	}
}


void KorAssignmentsTableWidget::updateTable() {
	// Row number to list index: if entries 1 and 4 of the project's list have the shown type, the
	// vector becomes {1, 4} and row 1 stands for entry 4.
	m_assignmentIndexes.clear();
	const std::vector<Assignment> & assignments = project().m_assignments.m_assignments;
	for (unsigned int i = 0; i < assignments.size(); ++i)
		if (assignments[i].m_type == m_assignmentType)
			m_assignmentIndexes.push_back(i);

	// Read before the rows are changed, because shrinking the table can move or drop the current
	// row.
	const int currentRow = m_table->currentRow();
	// Filling the cells would otherwise emit cellChanged for each item and run the edit slot as if
	// the user had typed the text.
	m_table->blockSignals(true);
	m_table->clearContents();
	m_table->setRowCount(static_cast<int>(m_assignmentIndexes.size()));
	const bool threeD = isThreeDimensional();
	const bool withLocation = hasLocationColumn(m_assignmentType);
	QFont rangeFont("Courier New");
	rangeFont.setStyleHint(QFont::Monospace);
	for (int row = 0; row < m_table->rowCount(); ++row) {
		const Assignment & a = assignments[m_assignmentIndexes[static_cast<size_t>(row)]];
		QTableWidgetItem * range = new QTableWidgetItem(rangeToString(a, threeD));
		// Only the range can be edited; location and name below lack the editable flag.
		range->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
		range->setFont(rangeFont);
		m_table->setItem(row, 0, range);
		int column = 1;
		if (withLocation) {
			QTableWidgetItem * location = new QTableWidgetItem(
				QString(KORVINA::KeywordList::Keyword("Assignment::location_t", a.m_location)));
			location->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
			m_table->setItem(row, column++, location);
		}
		// The name goes into the last column: 2 when a location was written, otherwise 1.
		QTableWidgetItem * name = new QTableWidgetItem(QString::fromStdString(a.m_reference));
		name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
		m_table->setItem(row, column, name);
	}
	if (currentRow != -1 && m_table->rowCount() > 0)
		m_table->selectRow(std::min(currentRow, m_table->rowCount() - 1));
	m_table->resizeColumnToContents(0);
	// selectRow() ran with signals blocked, so the action states and the highlighting are brought
	// up to date by hand. After the last of 5 rows is removed, current row 4 is limited to 3 and
	// the buttons must match that row.
	onAssignmentTableCurrentCellChanged(m_table->currentRow(), m_table->currentColumn(), -1, -1);
	m_table->blockSignals(false);
}


Assignment KorAssignmentsTableWidget::stringToRange(const QString & text, Assignment::location_t location) {
	Assignment a;
	if (location == Assignment::AL_Coordinate) {
		std::vector<std::string> tokens;
		// Brackets, semicolons and blanks all separate, so "(0.1;0.25)" and "0.1 0.25" both give x
		// = 0.1 and y = 0.25.
		ZEK::explodeWithFlags(text.toStdString(), tokens, "(); \t", ZEK::EF_TrimTokens);
		if (tokens.size() != 2 && tokens.size() != 3)
			throw ZEK::Exception("Invalid format.", FUNC_STRING_TO_RANGE);
		double values[3] = { 0, 0, 0 };
		for (size_t i = 0; i < tokens.size(); ++i) {
			bool ok = false;
			values[i] = KorGuiUtils::toDouble(QString::fromStdString(tokens[i]), &ok);
			if (!ok)
				throw ZEK::Exception("Invalid format.", FUNC_STRING_TO_RANGE);
		}
		a.m_x = values[0];
		a.m_y = values[1];
		// A point with two numbers gets z = 0; the edit slot puts the old z back when the project
		// is two-dimensional.
		a.m_z = tokens.size() == 3 ? values[2] : 0;
		return a;
	}
	// the reader's rule, whatever the user's locale: no group separators, each pair ordered
	const std::string rangeText = text.toStdString();
	try {
		a.m_range = KORVINA::Range::fromString(rangeText);
	}
	catch (ZEK::Exception & ex) {
		// Wraps the caught exception instead of replacing it, so the message stack holds the
		// reader's reason as well. The edit slot takes its tool tip from there.
		throw ZEK::Exception(ex, "Invalid format.", FUNC_STRING_TO_RANGE);
	}
	// four numbers leave the stacks unset, for the caller to keep them
	std::istringstream words(rangeText);
	// Counts the words separated by white space. "0 0 2 3" has four and means left 0, bottom 0,
	// right 2, top 3, with back and front reset to NOT_SET here whatever the reader put there.
	if (std::distance(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()) == 4) {
		a.m_range.m_back = KORVINA::Range::NOT_SET;
		a.m_range.m_front = KORVINA::Range::NOT_SET;
	}
	return a;
}


QString KorAssignmentsTableWidget::rangeToString(const Assignment & a, bool threeDimensional) {
	// Coordinates are written with the locale's decimal sign and three decimals, so 0.12345
	// appears as 0.123.
	if (a.m_location == Assignment::AL_Coordinate) {
		if (threeDimensional)
			return QString("(%L1;%L2;%L3)").arg(a.m_x, 0, 'f', 3).arg(a.m_y, 0, 'f', 3).arg(a.m_z, 0, 'f', 3);
		return QString("(%L1;%L2)").arg(a.m_x, 0, 'f', 3).arg(a.m_y, 0, 'f', 3);
	}
	const KORVINA::Range & r = a.m_range;
	// The order is the lower corner first, then the upper one: left, bottom, back, right, top,
	// front. The four-number form leaves out back and front, and stringToRange() reads both forms.
	if (threeDimensional)
		return QString("%1 %2 %3 %4 %5 %6").arg(r.m_left).arg(r.m_bottom).arg(r.m_back)
				.arg(r.m_right).arg(r.m_top).arg(r.m_front);
	return QString("%1 %2 %3 %4").arg(r.m_left).arg(r.m_bottom).arg(r.m_right).arg(r.m_top);
}


void KorAssignmentsTableWidget::onAssignmentTableCurrentCellChanged(int currentRow, int, int, int) {
	// The row is checked against the index vector and not the table, since that vector is what
	// gets read below. Row -1, no current cell, ends here too.
	if (currentRow < 0 || currentRow >= static_cast<int>(m_assignmentIndexes.size())) {
		m_actionMoveUp->setEnabled(false);
		m_actionMoveDown->setEnabled(false);
		m_actionRemove->setEnabled(false);
		return;
	}
	m_actionRemove->setEnabled(true);
	m_actionMoveDown->setEnabled(currentRow + 1 < m_table->rowCount());
	m_actionMoveUp->setEnabled(currentRow > 0);
	highlight({ project().m_assignments.m_assignments[m_assignmentIndexes[static_cast<size_t>(currentRow)]] });
}


// Swaps the two entries in the project's full list and leaves the entries of other types between
// them alone. With indexes {1, 4}, moving row 1 up swaps entries 4 and 1, while 2 and 3 keep their
// places. A step past the first or last row does nothing.
void KorAssignmentsTableWidget::moveCurrent(int step) {
	const int row = m_table->currentRow();
	const int neighbour = row + step;
	if (row < 0 || neighbour < 0 || neighbour >= static_cast<int>(m_assignmentIndexes.size()))
		return;
	std::vector<Assignment> assignments = project().m_assignments.m_assignments;
	std::swap(assignments[m_assignmentIndexes[static_cast<size_t>(row)]],
			  assignments[m_assignmentIndexes[static_cast<size_t>(neighbour)]]);
	KorUndoCommandBase::push(new KorUndoAssignments(tr("Assignments moved"), assignments));
	// A rebuild during the push keeps the row number, not the assignment, so the selection is
	// moved on to follow the assignment.
	m_table->selectRow(neighbour);
}


void KorAssignmentsTableWidget::on_actionMoveUp_triggered() {
	moveCurrent(-1);
}


void KorAssignmentsTableWidget::on_actionMoveDown_triggered() {
	moveCurrent(+1);
}


void KorAssignmentsTableWidget::on_actionRemove_triggered() {
	const int row = m_table->currentRow();
	if (row < 0 || row >= static_cast<int>(m_assignmentIndexes.size()))
		return;
	std::vector<Assignment> assignments = project().m_assignments.m_assignments;
	const Assignment removed = assignments[m_assignmentIndexes[static_cast<size_t>(row)]];
	assignments.erase(std::find(assignments.begin(), assignments.end(), removed));
	KorUndoCommandBase::push(new KorUndoAssignments(tr("Assignment removed"), assignments));
	// Comes after the push, so the empty list is the last one handed over even if a rebuild
	// meanwhile highlighted the new current row.
	highlight({});
}


void KorAssignmentsTableWidget::on_tableWidgetAssignments_cellChanged(int row, int column) {
	if (column != 0 || row < 0 || row >= static_cast<int>(m_assignmentIndexes.size()))
		return;
	const unsigned int index = m_assignmentIndexes[static_cast<size_t>(row)];
	const KORVINA::Project & p = project();
	// Refers into the project's own list, which the command replaces, so old must not be used
	// after the push.
	const Assignment & old = p.m_assignments.m_assignments[index];
	Assignment parsed;
	try {
		parsed = stringToRange(m_table->item(row, column)->text(), old.m_location);
	}
	catch (ZEK::Exception & ex) {
		// the reader's reason comes first; a point has only the format
		const auto & stack = ex.messageStack();
		// More than one message means that the range reader failed and its reason is at the front.
		// A single message is the bare format error, and the empty text makes markInvalid() use
		// its default tip.
		markInvalid(row, column, stack.size() > 1 ? QString::fromStdString(stack.front().m_message) : QString());
		return;
	}
	const bool threeD = isThreeDimensional();
	// four numbers keep the stack indices, since an unset back or front would break the project;
	// six numbers in two dimensions must lie in the one stack
	if (parsed.m_range.m_back == KORVINA::Range::NOT_SET) {
		// If the old range had back 1 and front 2, typing "0 0 2 3" changes only the four plane
		// indices and keeps stacks 1 to 2. The grid check below then sees these kept indices as
		// well.
		parsed.m_range.m_back = old.m_range.m_back;
		parsed.m_range.m_front = old.m_range.m_front;
	}
	// The two-dimensional text does not show z, so the stored value is kept instead of being
	// silently set to 0.
	if (!threeD)
		parsed.m_z = old.m_z;
	std::vector<Assignment> assignments = p.m_assignments.m_assignments;
	// The rules below need the complete assignment with its type and location, so the new values
	// go into the copy first. When a rule fails the copy is dropped and the project stays as it
	// was.
	Assignment & target = assignments[index];
	if (old.m_location == Assignment::AL_Coordinate) {
		target.m_x = parsed.m_x;
		target.m_y = parsed.m_y;
		target.m_z = parsed.m_z;
		// a point of the construction, as the solver requires
		const QString problem = KorGridRules::coordinateProblem(target, p.m_disc);
		if (!problem.isEmpty()) {
			markInvalid(row, column, problem);
			return;
		}
	}
	else {
		// Done before interfaceProblem(), so that the rule check gets only ranges within the grid.
		const QString outside = rangeGridProblem(parsed.m_range, p.m_disc);
		if (!outside.isEmpty()) {
			markInvalid(row, column, outside);
			return;
		}
		target.m_range = parsed.m_range;
		// the rules of "Assign left/right/...": not on the rotation axis, on a surface all along
		const QString problem = KorGridRules::interfaceProblem(target, p);
		if (!problem.isEmpty()) {
			markInvalid(row, column, problem);
			return;
		}
	}
	KorUndoCommandBase::push(new KorUndoAssignments(tr("Assignment range edited"), assignments));
}


void KorAssignmentsTableWidget::markInvalid(int row, int column, const QString & reason) {
	// Changing the background or the tool tip also emits cellChanged; unblocked, the edit slot
	// would read the same bad text and mark it again without end.
	m_table->blockSignals(true);
	QTableWidgetItem * item = m_table->item(row, column);
	// Even and odd rows get slightly different reds, so the alternating rows can still be told
	// apart. The mark lasts until updateTable() creates new items.
	item->setBackground(QBrush(QColor(row % 2 == 0 ? "#ff7777" : "#ff7087")));
	item->setToolTip(reason.isEmpty() ? tr("Invalid range format.") : reason);
	m_table->blockSignals(false);
}
