/*
 * Resizes one grid column and row and swaps in the assignments passed with them, as one undo step.
 */
#include "KorUndoCellDimension.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoCellDimension::KorUndoCellDimension(const QString & text, double width, double height, unsigned int column,
	unsigned int row, const std::vector<KORVINA::Assignment> & assignments) :
	m_width(width),
	m_height(height),
	m_cell{column, row},
	m_assignments(assignments)
{
	setText(text);
}


void KorUndoCellDimension::undo() {
	KORVINA::Project & p = theProject();
	// The column and row must exist in the current grid.
	std::swap(m_width, p.m_disc.XSteps.m_data[m_cell[0]]);
	std::swap(m_height, p.m_disc.YSteps.m_data[m_cell[1]]);
	p.m_assignments.m_assignments.swap(m_assignments);
	// Receivers get the address of m_cell, which lives only as long as this command.
	report(KorProjectHandler::CellDimensionModified, m_cell);
}


void KorUndoCellDimension::redo() {
	undo();
}
