/*
 * Removes an output grid as an undoable step and detaches the output files that used it. The
 * factory edits copies of the grid and file lists, asks the user with the names of the affected
 * files, and passes the copies to the command. undo() and redo() then trade them with the
 * project's lists.
 */
#include "KorUndoRemoveOutputGrid.h"

#include <QSet>

#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "KorProjectHandler.h"
#include "KorRemoveQuestion.h"

void KorUndoRemoveOutputGrid::createUndoAction(unsigned int index) {
	const KORVINA::Project & p = KorProjectHandler::instance()->project();
	const std::vector<KORVINA::OutputGrid> & grids = p.m_outputs.m_grids;
	if (index >= grids.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Definition index %1 out of range.").arg(index),
			"[KorUndoRemoveOutputGrid::createUndoAction]");
	const std::string name = grids[index].m_name;

	std::vector<KORVINA::OutputGrid> newGrids;
	for (const KORVINA::OutputGrid & g : grids)
		if (g.m_name != name)
			newGrids.push_back(g);

	// This is a copy because the references are cleared before the user has answered; a refusal
	// must leave the project as it was.
	std::vector<KORVINA::OutputFile> outputFiles = p.m_outputs.m_outputFiles;
	QSet<QString> users;
	for (KORVINA::OutputFile & of : outputFiles)
		if (of.m_gridName == name) {
			of.m_gridName.clear();
			users.insert(QString::fromStdString(of.m_name));
		}
	if (!KorRemoveQuestion::confirm(users, tr("Removing used definition"),
		tr("The output grid is still being used by the following output files: %1. Should it be deleted anyway?")))
	{
		return;
	}
	push(new KorUndoRemoveOutputGrid(tr("Removed output grid '%1'").arg(QString::fromStdString(name)),
		newGrids, outputFiles));
}


KorUndoRemoveOutputGrid::KorUndoRemoveOutputGrid(const QString & text, const std::vector<KORVINA::OutputGrid> & grids,
	const std::vector<KORVINA::OutputFile> & outputFiles) :
	m_grids(grids),
	m_outputFiles(outputFiles)
{
	setText(text);
}


void KorUndoRemoveOutputGrid::undo() {
	KORVINA::Outputs & outputs = theProject().m_outputs;
	outputs.m_grids.swap(m_grids);
	// Both lists change together, so a file gets its grid name back in the same step that brings
	// back the grid.
	outputs.m_outputFiles.swap(m_outputFiles);
	report(KorProjectHandler::ListItemRemoved, numberAsData(KorProjectHandler::OutputGridList));
}


void KorUndoRemoveOutputGrid::redo() {
	undo();
}
