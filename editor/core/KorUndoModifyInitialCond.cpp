/*
 * Swaps one initial condition of the project with the command's copy and passes a changed name on
 * to the assignments. What leaves the project stays in m_item, ready for the opposite direction.
 */
#include "KorUndoModifyInitialCond.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoModifyInitialCond::KorUndoModifyInitialCond(const QString & text, unsigned int index, const KORVINA::InitialCond & item) :
	m_index(index),
	m_item(item)
{
	setText(text);
}


void KorUndoModifyInitialCond::createUndoAction(unsigned int index, const KORVINA::InitialCond & item) {
	push(new KorUndoModifyInitialCond(tr("Modify initial condition"), index, item));
}


void KorUndoModifyInitialCond::undo() {
	KORVINA::Project & p = theProject();
	KORVINA::InitialCond & current = p.m_conditions.m_initialConditions[m_index];
	const std::string incoming = m_item.m_name;
	const std::string outgoing = current.m_name;
	std::swap(current, m_item);
	// Equal names need no update, and an empty outgoing name identifies no entry. Going from
	// "Start" to "Start 20" renames the references; changing only other values leaves them alone.
	if (incoming != outgoing && !outgoing.empty())
		p.m_assignments.renameReference(KORVINA::Assignment::AT_InitialCondition, outgoing, incoming);
	report(KorProjectHandler::DefinitionModified, numberAsData(KORVINA::Assignment::AT_InitialCondition));
}


void KorUndoModifyInitialCond::redo() {
	undo();
}
