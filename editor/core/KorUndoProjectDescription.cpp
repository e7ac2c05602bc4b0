/*
 * Swaps the project's comment text with the command's text, in either direction.
 */
#include "KorUndoProjectDescription.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoProjectDescription::KorUndoProjectDescription(const QString & description) :
	m_description(description.trimmed().toStdString())
{
	setText(tr("Project description modified"));
}


void KorUndoProjectDescription::undo() {
	// The counterpart is the project's m_comment; its m_description belongs to another command.
	theProject().m_comment.swap(m_description);
	report(KorProjectHandler::ProjectSettingsModified);
}


void KorUndoProjectDescription::redo() {
	undo();
}
