/*
 * Lets the appending of an initial condition be undone and redone from a stored copy.
 */
#include "KorUndoAddInitialCond.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoAddInitialCond::KorUndoAddInitialCond(const QString & text, const KORVINA::InitialCond & item) :
	m_item(item)
{
	setText(text);
}


void KorUndoAddInitialCond::undo() {
	// Expects the list to end with the condition that redo() appended; later commands must be
	// undone first.
	theProject().m_conditions.m_initialConditions.pop_back();
	report(KorProjectHandler::DefinitionRemoved, numberAsData(KORVINA::Assignment::AT_InitialCondition));
}


void KorUndoAddInitialCond::redo() {
	theProject().m_conditions.m_initialConditions.push_back(m_item);
	report(KorProjectHandler::DefinitionAdded, numberAsData(KORVINA::Assignment::AT_InitialCondition));
}
