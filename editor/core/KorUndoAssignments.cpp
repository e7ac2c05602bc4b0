/*
 * Replaces the project's assignment list by swapping it with the one stored here.
 */
#include "KorUndoAssignments.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoAssignments::KorUndoAssignments(const QString & text, const std::vector<KORVINA::Assignment> & assignments) :
	m_assignments(assignments)
{
	setText(text);
}


void KorUndoAssignments::undo() {
	theProject().m_assignments.m_assignments.swap(m_assignments);
	report(KorProjectHandler::AssignmentsModified);
}


// A second swap reverses the first, so both directions share one body.
void KorUndoAssignments::redo() {
	undo();
}
