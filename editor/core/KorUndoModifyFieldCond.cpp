/*
 * Swaps one field condition of the project with the command's copy and keeps assignments pointing
 * at it by name. Since the swap is its own inverse, redo simply calls undo.
 */
#include "KorUndoModifyFieldCond.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoModifyFieldCond::KorUndoModifyFieldCond(const QString & text, unsigned int index, const KORVINA::FieldCond & item) :
	m_index(index),
	m_item(item)
{
	setText(text);
}


void KorUndoModifyFieldCond::createUndoAction(unsigned int index, const KORVINA::FieldCond & item) {
	push(new KorUndoModifyFieldCond(tr("Modify field condition"), index, item));
}


void KorUndoModifyFieldCond::undo() {
	KORVINA::Project & p = theProject();
	// m_index is a position, not a name, so the entry must be at the same place whenever the
	// command runs.
	KORVINA::FieldCond & current = p.m_conditions.m_fieldConditions[m_index];
	const std::string incoming = m_item.m_name;
	const std::string outgoing = current.m_name;
	std::swap(current, m_item);
	if (incoming != outgoing && !outgoing.empty())
		p.m_assignments.renameReference(KORVINA::Assignment::AT_FieldCondition, outgoing, incoming);
	// Reported last, when the condition and its assignments have both been changed.
	report(KorProjectHandler::DefinitionModified, numberAsData(KORVINA::Assignment::AT_FieldCondition));
}


void KorUndoModifyFieldCond::redo() {
	undo();
}
