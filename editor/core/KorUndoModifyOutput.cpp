/*
 * Swaps one output file definition of the project with the command's copy and lets assignments
 * follow a changed name. Running the swap twice gives back the first definition, so redo calls
 * undo.
 */
#include "KorUndoModifyOutput.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoModifyOutput::KorUndoModifyOutput(const QString & text, unsigned int index, const KORVINA::OutputFile & item) :
	m_index(index),
	m_item(item)
{
	setText(text);
}


void KorUndoModifyOutput::createUndoAction(unsigned int index, const KORVINA::OutputFile & item) {
	push(new KorUndoModifyOutput(tr("Modify output"), index, item));
}


void KorUndoModifyOutput::undo() {
	KORVINA::Project & p = theProject();
	KORVINA::OutputFile & current = p.m_outputs.m_outputFiles[m_index];
	const std::string incoming = m_item.m_name;
	const std::string outgoing = current.m_name;
	std::swap(current, m_item);
	// Renaming "T" to "Temp" turns assignment references "T" into "Temp"; on undo the two names
	// change roles. An unchanged name skips this step.
	if (incoming != outgoing && !outgoing.empty())
		p.m_assignments.renameReference(KORVINA::Assignment::AT_Output, outgoing, incoming);
	report(KorProjectHandler::DefinitionModified, numberAsData(KORVINA::Assignment::AT_Output));
}


void KorUndoModifyOutput::redo() {
	undo();
}
