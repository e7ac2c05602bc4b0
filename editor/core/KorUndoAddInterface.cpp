/*
 * Appends a stored interface to the project's conditions and removes it from the end on undo.
 */
#include "KorUndoAddInterface.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoAddInterface::KorUndoAddInterface(const QString & text, const KORVINA::Interface & item) :
	m_item(item)
{
	setText(text);
}


void KorUndoAddInterface::undo() {
	theProject().m_conditions.m_interfaces.pop_back();
	// The pointer argument carries the type number itself, so receivers must not dereference it.
	report(KorProjectHandler::DefinitionRemoved, numberAsData(KORVINA::Assignment::AT_Interface));
}


void KorUndoAddInterface::redo() {
	theProject().m_conditions.m_interfaces.push_back(m_item);
	report(KorProjectHandler::DefinitionAdded, numberAsData(KORVINA::Assignment::AT_Interface));
}
