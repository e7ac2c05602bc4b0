/*
 * Exchanges one boundary condition of the project with the copy held by the command. Undo and redo
 * share one swap, so m_item is the new state before redo and the old state after it.
 */
#include "KorUndoModifyBoundaryCond.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"
#include "KorProjectReferences.h"

KorUndoModifyBoundaryCond::KorUndoModifyBoundaryCond(const QString & text, unsigned int index, const KORVINA::BoundaryCond & item) :
	m_index(index),
	m_item(item)
{
	setText(text);
}


void KorUndoModifyBoundaryCond::createUndoAction(unsigned int index, const KORVINA::BoundaryCond & item) {
	push(new KorUndoModifyBoundaryCond(tr("Modify boundary condition"), index, item));
}


void KorUndoModifyBoundaryCond::undo() {
	KORVINA::Project & p = theProject();
	KORVINA::BoundaryCond & current = p.m_conditions.m_boundaryConditions[m_index];
	// The names are copied first because the swap trades them. Renaming "A" to "B", redo sees
	// outgoing "A" and incoming "B", and undo sees the reverse.
	const std::string incoming = m_item.m_name;
	const std::string outgoing = current.m_name;
	std::swap(current, m_item);
	if (incoming != outgoing && !outgoing.empty())
		KorProjectReferences::renameBoundaryCondition(p, outgoing, incoming);
	report(KorProjectHandler::ListItemModified, numberAsData(KorProjectHandler::BoundaryConditionList));
}


void KorUndoModifyBoundaryCond::redo() {
	undo();
}
