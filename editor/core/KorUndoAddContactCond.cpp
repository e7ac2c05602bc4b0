/*
 * Undoes and redoes the appending of one contact condition, kept here as a copy.
 */
#include "KorUndoAddContactCond.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoAddContactCond::KorUndoAddContactCond(const QString & text, const KORVINA::ContactCond & item) :
	m_item(item)
{
	setText(text);
}


void KorUndoAddContactCond::undo() {
	// Removes the right element because the undo stack unwinds later commands first.
	theProject().m_conditions.m_contactConditions.pop_back();
	report(KorProjectHandler::DefinitionRemoved, numberAsData(KORVINA::Assignment::AT_ContactCondition));
}


void KorUndoAddContactCond::redo() {
	theProject().m_conditions.m_contactConditions.push_back(m_item);
	report(KorProjectHandler::DefinitionAdded, numberAsData(KORVINA::Assignment::AT_ContactCondition));
}
