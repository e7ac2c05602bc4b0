/*
 * Removes a boundary condition by preparing complete replacement lists first and swapping them in
 * later. createUndoAction works on copies, asks the user and pushes the command; undo and redo
 * then exchange both lists with the project's.
 */
#include "KorUndoRemoveBoundaryCond.h"

#include <algorithm>

#include <QSet>

#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "KorProjectHandler.h"
#include "KorRemoveQuestion.h"

void KorUndoRemoveBoundaryCond::createUndoAction(unsigned int index) {
	const KORVINA::Project & p = KorProjectHandler::instance()->project();
	const std::vector<KORVINA::BoundaryCond> & boundaryConds = p.m_conditions.m_boundaryConditions;
	if (index >= boundaryConds.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Condition index %1 out of range.").arg(index),
			"[KorUndoRemoveBoundaryCond::createUndoAction]");
	// From here on the name decides, not the index: with "A", "B", "A" and index 0, only "B"
	// remains in the new list.
	const std::string name = boundaryConds[index].m_name;

	std::vector<KORVINA::BoundaryCond> newBoundaryConds;
	for (const KORVINA::BoundaryCond & bc : boundaryConds)
		if (bc.m_name != name)
			newBoundaryConds.push_back(bc);

	// A copy, so the project stays unchanged if the user declines.
	std::vector<KORVINA::Interface> interfaces = p.m_conditions.m_interfaces;
	// A set lists interfaces of equal name only once in the question.
	QSet<QString> users;
	for (KORVINA::Interface & iface : interfaces) {
		auto it = std::find(iface.m_bcReferences.begin(), iface.m_bcReferences.end(), name);
		if (it != iface.m_bcReferences.end()) {
			// The entry is erased, not blanked, so later references move up and keep their order.
			iface.m_bcReferences.erase(it);
			users.insert(QString::fromStdString(iface.m_name));
		}
	}
	if (!KorRemoveQuestion::confirm(users, tr("Removing used definition"),
		tr("The definition is still being used by the following conditions: %1. Should it be deleted anyway?")))
	{
		return;
	}
	push(new KorUndoRemoveBoundaryCond(tr("Removed boundary condition '%1'").arg(QString::fromStdString(name)),
		newBoundaryConds, interfaces));
}


KorUndoRemoveBoundaryCond::KorUndoRemoveBoundaryCond(const QString & text,
	const std::vector<KORVINA::BoundaryCond> & boundaryConds, const std::vector<KORVINA::Interface> & interfaces) :
	m_boundaryConds(boundaryConds),
	m_interfaces(interfaces)
{
	setText(text);
}


void KorUndoRemoveBoundaryCond::undo() {
	KORVINA::Conditions & c = theProject().m_conditions;
	// Both lists must change together; otherwise interfaces could name a condition that is not in
	// the list.
	c.m_boundaryConditions.swap(m_boundaryConds);
	c.m_interfaces.swap(m_interfaces);
	report(KorProjectHandler::ListItemRemoved, numberAsData(KorProjectHandler::BoundaryConditionList));
}


void KorUndoRemoveBoundaryCond::redo() {
	undo();
}
