/*
 * Swaps six information texts of the project with trimmed copies taken from a source project. Each
 * swap keeps the former text in the command, so undo and redo are one operation.
 */
#include "KorUndoProjectInformation.h"

#include <KORVINA/Project.h>
#include <ZEK/StringUtils.h>

#include "KorProjectHandler.h"

namespace {

std::string trimmed(const std::string & text) {
	// "  Wall\t" gives "Wall". Line feeds are not in the set.
	return ZEK::trimmed(text, " \t\r");
}

} // namespace


// Only these six texts are read from the source; its other content has no effect on the command.
KorUndoProjectInformation::KorUndoProjectInformation(const KORVINA::Project & source) :
	m_projectName(trimmed(source.m_projectName)),
	m_constructionID(trimmed(source.m_constructionID)),
	m_userName(trimmed(source.m_userName)),
	m_company(trimmed(source.m_company)),
	m_description(trimmed(source.m_description)),
	m_location(trimmed(source.m_location))
{
	setText(tr("Project information modified"));
}


void KorUndoProjectInformation::undo() {
	KORVINA::Project & p = theProject();
	p.m_projectName.swap(m_projectName);
	p.m_constructionID.swap(m_constructionID);
	p.m_userName.swap(m_userName);
	p.m_company.swap(m_company);
	p.m_description.swap(m_description);
	p.m_location.swap(m_location);
	report(KorProjectHandler::ProjectSettingsModified);
}


void KorUndoProjectInformation::redo() {
	undo();
}
