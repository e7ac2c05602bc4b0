/*
 * Removes an interface in one undoable step, after looking for conditions that depend on the
 * climate generated from it. The factory gathers those conditions, prepares the interface and
 * assignment lists without the removed name, asks the user, and only then creates the command. The
 * command keeps the lists that are not in the project at the moment and swaps them on each undo()
 * and redo().
 */
#include "KorUndoRemoveInterface.h"

#include <map>

#include <QSet>

#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/InterfaceModelKey.h>
#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "KorProjectHandler.h"
#include "KorRemoveQuestion.h"

namespace {

/*! Collects the conditions that refer to one of the generated climate condition names. */
template <typename T>
void collectUsers(const std::vector<T> & conditions, const std::map<int, std::string> & names, QSet<QString> & users) {
	// The set takes a condition's name once, even when several of its references match.
	for (const T & cond : conditions)
		for (const std::string & ref : cond.m_ccReferences) {
			// An empty reference names no climate condition and must not count as use, whatever
			// names the map holds.
			if (ref.empty())
				continue;
			for (const auto & n : names)
				if (ref == n.second)
					users.insert(QString::fromStdString(cond.m_name));
		}
}

} // namespace


void KorUndoRemoveInterface::createRemoveDefinitionAction(unsigned int index) {
	const KORVINA::Project & p = KorProjectHandler::instance()->project();
	const std::vector<KORVINA::Interface> & interfaces = p.m_conditions.m_interfaces;
	if (index >= interfaces.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Interface index %1 out of range.").arg(index),
			"[KorUndoRemoveInterface::createRemoveDefinitionAction]");
	const KORVINA::Interface & removed = interfaces[index];
	const std::string name = removed.m_name;

	QSet<QString> users;
	const std::map<int, std::string> generated =
		KORVINA::ClimateModelDataBase::generatedClimateCondNames(KORVINA::InterfaceModelKey(removed), removed);
	if (!generated.empty()) {
		collectUsers(p.m_conditions.m_boundaryConditions, generated, users);
		collectUsers(p.m_conditions.m_fieldConditions, generated, users);
	}

	std::vector<KORVINA::Interface> newInterfaces;
	// Matching is by name, not by index: with interfaces A, B, A, index 0 leaves only B. The
	// assignments below are filtered by the same name, so none keeps pointing to a removed
	// interface.
	for (const KORVINA::Interface & iface : interfaces)
		if (iface.m_name != name)
			newInterfaces.push_back(iface);

	std::vector<KORVINA::Assignment> assignments;
	for (const KORVINA::Assignment & a : p.m_assignments.m_assignments)
		if (a.m_type != KORVINA::Assignment::AT_Interface || a.m_reference != name)
			assignments.push_back(a);

	// Nothing in the project has changed so far, so declining just drops the prepared lists.
	if (!KorRemoveQuestion::confirm(users, tr("Removing used definition"),
		tr("The definition is still being used by the following conditions: %1. Should it be deleted anyway?")))
	{
		return;
	}
	push(new KorUndoRemoveInterface(tr("Removed definition '%1' of type '%2'").arg(QString::fromStdString(name),
		tr("Surface/Boundary")), newInterfaces, assignments));
}


KorUndoRemoveInterface::KorUndoRemoveInterface(const QString & text, const std::vector<KORVINA::Interface> & interfaces,
	const std::vector<KORVINA::Assignment> & assignments) :
	m_interfaces(interfaces),
	m_assignments(assignments)
{
	setText(text);
}


void KorUndoRemoveInterface::exchange() {
	KORVINA::Project & p = theProject();
	p.m_conditions.m_interfaces.swap(m_interfaces);
	p.m_assignments.m_assignments.swap(m_assignments);
}


void KorUndoRemoveInterface::undo() {
	exchange();
	report(KorProjectHandler::DefinitionAdded, numberAsData(KORVINA::Assignment::AT_Interface));
}


void KorUndoRemoveInterface::redo() {
	exchange();
	report(KorProjectHandler::DefinitionRemoved, numberAsData(KORVINA::Assignment::AT_Interface));
}
