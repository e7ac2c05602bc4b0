/*
 * Swaps one output grid of the project with the command's copy and redirects users of its name.
 * The command keeps whichever version is currently out of the project.
 */
#include "KorUndoModifyOutputGrid.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"
#include "KorProjectReferences.h"

KorUndoModifyOutputGrid::KorUndoModifyOutputGrid(const QString & text, unsigned int index, const KORVINA::OutputGrid & item) :
	m_index(index),
	m_item(item)
{
	setText(text);
}


void KorUndoModifyOutputGrid::createUndoAction(unsigned int index, const KORVINA::OutputGrid & item) {
	push(new KorUndoModifyOutputGrid(tr("Modified output grid"), index, item));
}


void KorUndoModifyOutputGrid::undo() {
	KORVINA::Project & p = theProject();
	KORVINA::OutputGrid & current = p.m_outputs.m_grids[m_index];
	// Saved before the swap, after which m_item would yield the outgoing name and current the
	// incoming one.
	const std::string incoming = m_item.m_name;
	const std::string outgoing = current.m_name;
	std::swap(current, m_item);
	if (incoming != outgoing && !outgoing.empty())
		KorProjectReferences::renameOutputGrid(p, outgoing, incoming);
	// Sent after the renaming, so that receivers find grid and references already updated.
	report(KorProjectHandler::ListItemModified, numberAsData(KorProjectHandler::OutputGridList));
}


void KorUndoModifyOutputGrid::redo() {
	undo();
}
