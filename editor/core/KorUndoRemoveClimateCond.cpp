/*
 * Removes a climate condition and blanks the references to it in boundary and field conditions.
 * createUndoAction builds changed copies of three lists, asks for confirmation and pushes the
 * command. Undo and redo swap those lists with the project's, so the command holds whichever state
 * is not in use.
 */
#include "KorUndoRemoveClimateCond.h"

#include <QSet>

#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "KorProjectHandler.h"
#include "KorRemoveQuestion.h"

namespace {

/*! Clears every climate-condition reference to the name and collects the conditions that held one. */
template <typename T>
void clearReferences(std::vector<T> & conditions, const std::string & name, QSet<QString> & users) {
	// Works for both condition types, since it needs only their m_ccReferences and m_name.
	for (T & cond : conditions)
		for (std::string & ref : cond.m_ccReferences)
			if (ref == name) {
				// Blanked rather than erased, so the other references keep their positions: "A",
				// "B", "C" without "B" becomes "A", "", "C".
				ref.clear();
				users.insert(QString::fromStdString(cond.m_name));
			}
}

} // namespace


void KorUndoRemoveClimateCond::createUndoAction(unsigned int index) {
	const KORVINA::Project & p = KorProjectHandler::instance()->project();
	const std::vector<KORVINA::ClimateCond> & climateConds = p.m_conditions.m_climateConditions;
	if (index >= climateConds.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Condition index %1 out of range.").arg(index),
			"[KorUndoRemoveClimateCond::createUndoAction]");
	// The name is what references store, and it selects what is dropped: entries with an equal
	// name go as well.
	const std::string name = climateConds[index].m_name;

	std::vector<KORVINA::ClimateCond> newClimateConds;
	for (const KORVINA::ClimateCond & cc : climateConds)
		if (cc.m_name != name)
			newClimateConds.push_back(cc);

	std::vector<KORVINA::BoundaryCond> boundaryConds = p.m_conditions.m_boundaryConditions;
	std::vector<KORVINA::FieldCond> fieldConds = p.m_conditions.m_fieldConditions;
	// Filled by both calls below, so one question covers boundary and field conditions; a name
	// found in both appears once.
	QSet<QString> users;
	clearReferences(boundaryConds, name, users);
	clearReferences(fieldConds, name, users);
	if (!KorRemoveQuestion::confirm(users, tr("Removing used definition"),
		tr("The definition is still being used by the following conditions: %1. Should it be deleted anyway?")))
	{
		// Declining discards the copies, and the project has not been touched.
		return;
	}
	push(new KorUndoRemoveClimateCond(tr("Removed climate condition '%1'").arg(QString::fromStdString(name)),
		newClimateConds, boundaryConds, fieldConds));
}


KorUndoRemoveClimateCond::KorUndoRemoveClimateCond(const QString & text,
	const std::vector<KORVINA::ClimateCond> & climateConds, const std::vector<KORVINA::BoundaryCond> & boundaryConds,
	const std::vector<KORVINA::FieldCond> & fieldConds) :
	m_climateConds(climateConds),
	m_boundaryConds(boundaryConds),
	m_fieldConds(fieldConds)
{
	setText(text);
}


void KorUndoRemoveClimateCond::undo() {
	KORVINA::Conditions & c = theProject().m_conditions;
	// The three lists belong to one state and are exchanged before the report, so references and
	// climate conditions match when it is sent.
	c.m_climateConditions.swap(m_climateConds);
	c.m_boundaryConditions.swap(m_boundaryConds);
	c.m_fieldConditions.swap(m_fieldConds);
	report(KorProjectHandler::ListItemRemoved, numberAsData(KorProjectHandler::ClimateConditionList));
}


void KorUndoRemoveClimateCond::redo() {
	undo();
}
