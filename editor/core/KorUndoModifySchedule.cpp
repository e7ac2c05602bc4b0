/*
 * Swaps one schedule of the project with the command's copy and redirects references to a changed
 * name. Undo and redo are one symmetric exchange.
 */
#include "KorUndoModifySchedule.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"
#include "KorProjectReferences.h"

KorUndoModifySchedule::KorUndoModifySchedule(const QString & text, unsigned int index, const KORVINA::Schedule & item) :
	m_index(index),
	m_item(item)
{
	setText(text);
}


void KorUndoModifySchedule::createUndoAction(unsigned int index, const KORVINA::Schedule & item) {
	push(new KorUndoModifySchedule(tr("Modified schedule"), index, item));
}


void KorUndoModifySchedule::undo() {
	KORVINA::Project & p = theProject();
	// Bound to the slot in the project's list, which must hold the same schedule at this index at
	// each run.
	KORVINA::Schedule & current = p.m_conditions.m_schedules[m_index];
	const std::string incoming = m_item.m_name;
	const std::string outgoing = current.m_name;
	std::swap(current, m_item);
	// Skipped for an unchanged name, so editing only a schedule's values touches no other object.
	if (incoming != outgoing && !outgoing.empty())
		KorProjectReferences::renameSchedule(p, outgoing, incoming);
	report(KorProjectHandler::ListItemModified, numberAsData(KorProjectHandler::ScheduleList));
}


void KorUndoModifySchedule::redo() {
	undo();
}
