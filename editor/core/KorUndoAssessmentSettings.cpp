/*
 * Swaps the project's chosen assessment types with a stored set, so undo and redo are the same
 * operation.
 */
#include "KorUndoAssessmentSettings.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

// Nothing else of the source project is kept.
KorUndoAssessmentSettings::KorUndoAssessmentSettings(const KORVINA::Project & source) :
	m_selectedTypes(source.m_assessment.m_selectedTypes)
{
	setText(tr("Project information modified"));
}


void KorUndoAssessmentSettings::undo() {
	theProject().m_assessment.m_selectedTypes.swap(m_selectedTypes);
	report(KorProjectHandler::ProjectSettingsModified);
}


void KorUndoAssessmentSettings::redo() {
	undo();
}
