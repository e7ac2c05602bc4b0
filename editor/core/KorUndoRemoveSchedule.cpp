/*
 * Removes a schedule as an undoable step and clears the references that boundary and field
 * conditions hold to it. One pass over copied lists both clears the references and gathers the
 * names for the question, so the answer decides whether the finished copies become a command or
 * are thrown away. The command swaps three lists with the project in undo(), and redo() does the
 * same.
 */
#include "KorUndoRemoveSchedule.h"

#include <QSet>

#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "KorProjectHandler.h"
#include "KorRemoveQuestion.h"

namespace {

/*! Clears every schedule reference to the name and collects the conditions that held one. */
template <typename T>
void clearReferences(std::vector<T> & conditions, const std::string & name, QSet<QString> & users) {
	// Changes the passed list in place, so callers hand in copies and not the project's own
	// vectors.
	for (T & cond : conditions)
		if (cond.m_scheduleName == name) {
			cond.m_scheduleName.clear();
			users.insert(QString::fromStdString(cond.m_name));
		}
}

} // namespace


void KorUndoRemoveSchedule::createUndoAction(unsigned int index) {
	const KORVINA::Project & p = KorProjectHandler::instance()->project();
	const std::vector<KORVINA::Schedule> & schedules = p.m_conditions.m_schedules;
	if (index >= schedules.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Definition index %1 out of range.").arg(index),
			"[KorUndoRemoveSchedule::createUndoAction]");
	const std::string name = schedules[index].m_name;

	std::vector<KORVINA::Schedule> newSchedules;
	// Every schedule of this name goes, since conditions refer by name and could not tell two of
	// them apart.
	for (const KORVINA::Schedule & s : schedules)
		if (s.m_name != name)
			newSchedules.push_back(s);

	std::vector<KORVINA::BoundaryCond> boundaryConds = p.m_conditions.m_boundaryConditions;
	std::vector<KORVINA::FieldCond> fieldConds = p.m_conditions.m_fieldConditions;
	QSet<QString> users;
	// Both calls fill the same set, so a boundary and a field condition of the same name show up
	// as one entry.
	clearReferences(boundaryConds, name, users);
	clearReferences(fieldConds, name, users);
	if (!KorRemoveQuestion::confirm(users, tr("Removing used definition"),
		tr("The schedule is still being used by the following conditions: %1. Should it be deleted anyway?")))
	{
		return;
	}
	push(new KorUndoRemoveSchedule(tr("Removed schedule '%1'").arg(QString::fromStdString(name)),
		newSchedules, boundaryConds, fieldConds));
}


KorUndoRemoveSchedule::KorUndoRemoveSchedule(const QString & text, const std::vector<KORVINA::Schedule> & schedules,
	const std::vector<KORVINA::BoundaryCond> & boundaryConds, const std::vector<KORVINA::FieldCond> & fieldConds) :
	m_schedules(schedules),
	m_boundaryConds(boundaryConds),
	m_fieldConds(fieldConds)
{
	setText(text);
}


void KorUndoRemoveSchedule::undo() {
	KORVINA::Conditions & c = theProject().m_conditions;
	c.m_schedules.swap(m_schedules);
	c.m_boundaryConditions.swap(m_boundaryConds);
	c.m_fieldConditions.swap(m_fieldConds);
	report(KorProjectHandler::ListItemRemoved, numberAsData(KorProjectHandler::ScheduleList));
}


void KorUndoRemoveSchedule::redo() {
	undo();
}
