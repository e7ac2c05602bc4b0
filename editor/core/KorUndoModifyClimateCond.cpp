/*
 * Exchanges one climate condition of the project with the command's copy and redirects references
 * when the name differs. The same exchange serves both directions, as a second swap restores the
 * first state.
 */
#include "KorUndoModifyClimateCond.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"
#include "KorProjectReferences.h"

KorUndoModifyClimateCond::KorUndoModifyClimateCond(const QString & text, unsigned int index, const KORVINA::ClimateCond & item) :
	m_index(index),
	m_item(item)
{
	setText(text);
}


void KorUndoModifyClimateCond::createUndoAction(unsigned int index, const KORVINA::ClimateCond & item) {
	push(new KorUndoModifyClimateCond(tr("Modify climate condition"), index, item));
}


void KorUndoModifyClimateCond::undo() {
	KORVINA::Project & p = theProject();
	// The reference stays bound to the list slot, so after the swap it shows the incoming
	// condition. m_index must address the same entry at each run.
	KORVINA::ClimateCond & current = p.m_conditions.m_climateConditions[m_index];
	const std::string incoming = m_item.m_name;
	const std::string outgoing = current.m_name;
	std::swap(current, m_item);
	// With an empty outgoing name there is nothing to look up, so no reference is touched.
	if (incoming != outgoing && !outgoing.empty())
		KorProjectReferences::renameClimateCondition(p, outgoing, incoming);
	report(KorProjectHandler::ListItemModified, numberAsData(KorProjectHandler::ClimateConditionList));
}


void KorUndoModifyClimateCond::redo() {
	undo();
}
