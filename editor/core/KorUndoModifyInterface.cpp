/*
 * Swaps one interface of the project with the command's copy, then repairs two sorts of reference:
 * assignments that use the interface's name, and users of the climate condition names generated
 * from it. Undo and redo run the same steps with the roles of the two interfaces exchanged.
 */
#include "KorUndoModifyInterface.h"

#include <map>
#include <utility>

#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/InterfaceModelKey.h>
#include <KORVINA/Project.h>

#include "KorProjectHandler.h"
#include "KorProjectReferences.h"

namespace {

// The map's key identifies the kind of climate condition, which lets names of two interfaces be
// paired even when the names differ.
std::map<int, std::string> generatedNames(const KORVINA::Interface & iface) {
	return KORVINA::ClimateModelDataBase::generatedClimateCondNames(KORVINA::InterfaceModelKey(iface), iface);
}

} // namespace


KorUndoModifyInterface::KorUndoModifyInterface(const QString & text, unsigned int index, const KORVINA::Interface & item) :
	m_index(index),
	m_item(item)
{
	setText(text);
}


void KorUndoModifyInterface::createUndoAction(unsigned int index, const KORVINA::Interface & item) {
	push(new KorUndoModifyInterface(tr("Modify interface"), index, item));
}


void KorUndoModifyInterface::undo() {
	KORVINA::Project & p = theProject();
	KORVINA::Interface & current = p.m_conditions.m_interfaces[m_index];
	// Both maps must be built before the swap, while m_item is still the incoming interface and
	// current the outgoing one.
	const std::map<int, std::string> incomingNames = generatedNames(m_item);
	const std::map<int, std::string> outgoingNames = generatedNames(current);
	const std::string incoming = m_item.m_name;
	const std::string outgoing = current.m_name;

	std::swap(current, m_item);

	if (incoming != outgoing && !outgoing.empty())
		p.m_assignments.renameReference(KORVINA::Assignment::AT_Interface, outgoing, incoming);
	// kinds only the outgoing model provides keep their references
	for (const auto & in : incomingNames) {
		// Pairs names by kind: with outgoing {1: "A"} and incoming {1: "B", 2: "C"}, "A" becomes
		// "B", while kind 2 has no former name and is skipped.
		auto out = outgoingNames.find(in.first);
		if (out != outgoingNames.end() && !out->second.empty() && out->second != in.second)
			KorProjectReferences::renameClimateCondition(p, out->second, in.second);
	}
	report(KorProjectHandler::DefinitionModified, numberAsData(KORVINA::Assignment::AT_Interface));
}


void KorUndoModifyInterface::redo() {
	undo();
}
