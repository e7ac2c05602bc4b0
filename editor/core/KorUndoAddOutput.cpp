/*
 * Appends a stored output definition to the project's output files and pops it on undo.
 */
#include "KorUndoAddOutput.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoAddOutput::KorUndoAddOutput(const QString & text, const KORVINA::OutputFile & item) :
	m_item(item)
{
	setText(text);
}


void KorUndoAddOutput::undo() {
	// Correct only while the output added by redo() is still the last one.
	theProject().m_outputs.m_outputFiles.pop_back();
	report(KorProjectHandler::DefinitionRemoved, numberAsData(KORVINA::Assignment::AT_Output));
}


void KorUndoAddOutput::redo() {
	theProject().m_outputs.m_outputFiles.push_back(m_item);
	report(KorProjectHandler::DefinitionAdded, numberAsData(KORVINA::Assignment::AT_Output));
}
