/*
 * Swaps the project's solver settings with the stored ones, so the command always holds the set
 * that is not in use.
 */
#include "KorUndoSolverSettings.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoSolverSettings::KorUndoSolverSettings(const QString & text, const KORVINA::SolverSettings & settings) :
	m_settings(settings)
{
	setText(text);
}


void KorUndoSolverSettings::undo() {
	KORVINA::SolverSettings & current = theProject().m_init.m_solverSettings;
	// Keeps the project's values, which the next line overwrites.
	const KORVINA::SolverSettings previous = current;
	current = m_settings;
	m_settings = previous;
	report(KorProjectHandler::SolverSettingsModified);
}


void KorUndoSolverSettings::redo() {
	undo();
}
