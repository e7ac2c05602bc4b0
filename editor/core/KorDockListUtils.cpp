/*
 * Shared helpers for docks that list project items in a table and assign them to a construction.
 * Some keep the table's current row and its used or unused look in step with the project; others
 * turn a selection and a chosen side into an assignment's range, or pass matching assignments to
 * the main window for highlighting.
 */
#include "KorDockListUtils.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>

#include <KORVINA/Project.h>

#include "KorAppInterface.h"
#include "KorProjectHandler.h"

using KORVINA::Assignment;

namespace KorDockListUtils {

bool restoreCurrentRow(QTableWidget * table, int row, int column) {
	const int count = table->rowCount();
	if (row == -1 || count == 0)
		return false;
	// The row may have vanished after a deletion: old row 5 in a table of 3 rows becomes row 2.
	table->setCurrentCell(std::min(row, count - 1), column);
	return true;
}


void selectLastRow(QTableWidget * table, int column) {
	const int rows = table->rowCount();
	if (rows > 0)
		table->setCurrentCell(rows - 1, column);
}


void markUnused(QTableWidgetItem * item, const QFont & font) {
	QFont f = font;
	f.setItalic(true);
	item->setFont(f);
	item->setForeground(QBrush(QColor(128, 128, 128)));
}


// Sets font and colour in both cases, so an item that has come into use loses its earlier grey
// italics. The cell text must equal the name in the set exactly.
void updateUseMarks(QTableWidget * table, int column, const std::set<std::string> & used, const QFont & font) {
	for (int i = 0; i < table->rowCount(); ++i) {
		QTableWidgetItem * item = table->item(i, column);
		if (item == nullptr)
			continue;
		const bool isUsed = used.count(item->text().toStdString()) != 0;
		QFont f = font;
		f.setItalic(!isUsed);
		item->setFont(f);
		item->setForeground(QBrush(isUsed ? QColor(Qt::black) : QColor(128, 128, 128)));
	}
}


void setAssignmentWindowVisible(QSplitter * splitter, QAction * toggle, int height, bool visible) {
	// A height of 500 gives 300 to the first pane and 200 to the second.
	if (visible)
		splitter->setSizes({ static_cast<int>(0.6 * height), static_cast<int>(0.4 * height) });
	else
		splitter->setSizes({ height, 0 });
	// Without the block, setChecked() would emit toggled() and run the slots connected to it.
	const QSignalBlocker block(toggle);
	toggle->setChecked(visible);
}


void highlightAssignments(int assignmentType, const std::string & name) {
	std::vector<Assignment> assignments;
	if (KorProjectHandler::instance()->isValid()) {
		for (const Assignment & a : KorProjectHandler::instance()->project().m_assignments.m_assignments)
			if (a.m_type == assignmentType && a.m_reference == name)
				assignments.push_back(a);
	}
	// The list is passed on even when empty, so that a name without assignments, or no valid
	// project, clears the previous mark.
	if (KorAppInterface::instance() != nullptr)
		KorAppInterface::instance()->highlightAssignments(assignments);
}


Assignment::location_t sideLocation(const QObject * sender, const QAction * left, const QAction * right,
	const QAction * bottom, const QAction * top, Assignment::location_t fallback)
{
	if (sender == left)
		return Assignment::AL_Left;
	if (sender == right)
		return Assignment::AL_Right;
	if (sender == bottom)
		return Assignment::AL_Bottom;
	if (sender == top)
		return Assignment::AL_Top;
	return fallback;
}


void setSelectionRange(Assignment & a, const ZEK::rectangle<unsigned int> & selection) {
	// The selection may have been dragged in either direction, so its edges are sorted first.
	unsigned int left = std::min(selection.left, selection.right);
	unsigned int right = std::max(selection.left, selection.right);
	unsigned int bottom = std::min(selection.bottom, selection.top);
	unsigned int top = std::max(selection.bottom, selection.top);
	// A side location collapses the range to one column or row: columns 4 to 1 are sorted to 1 to
	// 4, and AL_Right then leaves 4 to 4.
	switch (a.m_location) {
		case Assignment::AL_Left:	right = left; break;
		case Assignment::AL_Right:	left = right; break;
		case Assignment::AL_Bottom:	top = bottom; break;
		case Assignment::AL_Top:	bottom = top; break;
		default:					break;
	}
	a.m_range.set(left, bottom, 0, right, top, 0);
}

// Only column 0 touches the axis; a left-side interface starting at a later column lies inside the
// construction and is allowed.
bool isInterfaceOnRotationAxis(const KORVINA::Assignment & a, const KORVINA::Disc & disc) {
	return a.m_type == KORVINA::Assignment::AT_Interface && a.m_location == KORVINA::Assignment::AL_Left
		&& a.m_range.m_left == 0 && disc.geometry() == KORVINA::Disc::GT_RSym;
}


QString rotationAxisInterfaceReason() {
	return QCoreApplication::translate("KorDockListUtils",
		"You must not assign interfaces to the rotation axis (left side) of a rotation symmetric geometry.");
}

} // namespace KorDockListUtils
