/*
 * Swaps the project's discretisation and assignment list with the pair held by the command, so the
 * same step works in both directions.
 */
#include "KorUndoModifyGrid.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoModifyGrid::KorUndoModifyGrid(const QString & text, const KORVINA::Disc & disc,
	const std::vector<KORVINA::Assignment> & assignments) :
	m_disc(disc),
	m_assignments(assignments)
{
	setText(text);
}


void KorUndoModifyGrid::undo() {
	KORVINA::Project & p = theProject();
	std::swap(p.m_disc, m_disc);
	// Exchanged together with the grid and before the report, so no listener sees the new grid
	// with the old assignments.
	p.m_assignments.m_assignments.swap(m_assignments);
	report(KorProjectHandler::GridModified);
}


void KorUndoModifyGrid::redo() {
	undo();
}
