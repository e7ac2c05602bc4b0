/*
 * Exchanges the entire project content with the copy held by the command, in either direction.
 */
#include "KorUndoProject.h"

#include "KorProjectHandler.h"

KorUndoProject::KorUndoProject(const QString & text, const KORVINA::Project & project) :
	m_project(project)
{
	setText(text);
}


void KorUndoProject::undo() {
	KORVINA::Project & p = theProject();
	// This copy is needed because the next line overwrites the object p refers to.
	const KORVINA::Project current = p;
	p = m_project;
	m_project = current;
	report(KorProjectHandler::AllModified);
}


void KorUndoProject::redo() {
	undo();
}
