/*
 * Puts a stored field condition at the end of the project's list or takes it off again.
 */
#include "KorUndoAddFieldCond.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoAddFieldCond::KorUndoAddFieldCond(const QString & text, const KORVINA::FieldCond & item) :
	m_item(item)
{
	setText(text);
}


void KorUndoAddFieldCond::undo() {
	theProject().m_conditions.m_fieldConditions.pop_back();
	report(KorProjectHandler::DefinitionRemoved, numberAsData(KORVINA::Assignment::AT_FieldCondition));
}


void KorUndoAddFieldCond::redo() {
	// m_item stays filled, so the step can be redone after each undo.
	theProject().m_conditions.m_fieldConditions.push_back(m_item);
	report(KorProjectHandler::DefinitionAdded, numberAsData(KORVINA::Assignment::AT_FieldCondition));
}
