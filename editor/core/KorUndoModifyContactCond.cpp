/*
 * Swaps one contact condition of the project with the command's copy, then updates the assignments
 * that refer to it by name. One routine serves undo and redo.
 */
#include "KorUndoModifyContactCond.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoModifyContactCond::KorUndoModifyContactCond(const QString & text, unsigned int index, const KORVINA::ContactCond & item) :
	m_index(index),
	m_item(item)
{
	setText(text);
}


void KorUndoModifyContactCond::createUndoAction(unsigned int index, const KORVINA::ContactCond & item) {
	push(new KorUndoModifyContactCond(tr("Modify contact condition"), index, item));
}


void KorUndoModifyContactCond::undo() {
	KORVINA::Project & p = theProject();
	KORVINA::ContactCond & current = p.m_conditions.m_contactConditions[m_index];
	// Real copies, not references: after the swap both objects have changed content, and the old
	// name would no longer be found where it was. From "A" to "B", assignments of this type go
	// from "A" to "B".
	const std::string incoming = m_item.m_name;
	const std::string outgoing = current.m_name;
	std::swap(current, m_item);
	if (incoming != outgoing && !outgoing.empty())
		p.m_assignments.renameReference(KORVINA::Assignment::AT_ContactCondition, outgoing, incoming);
	report(KorProjectHandler::DefinitionModified, numberAsData(KORVINA::Assignment::AT_ContactCondition));
}


void KorUndoModifyContactCond::redo() {
	undo();
}
