/*
 * Replaces the project's Init block through a swap that serves both undo and redo.
 */
#include "KorUndoInit.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoInit::KorUndoInit(const QString & text, const KORVINA::Init & init) :
	m_init(init)
{
	setText(text);
}


void KorUndoInit::createUndoAction(const QString & text, const KORVINA::Init & init) {
	push(new KorUndoInit(text, init));
}


void KorUndoInit::undo() {
	// Leaves the replaced block in m_init for the next call.
	std::swap(theProject().m_init, m_init);
	report(KorProjectHandler::ProjectSettingsModified);
}


void KorUndoInit::redo() {
	undo();
}
