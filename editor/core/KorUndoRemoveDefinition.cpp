/*
 * Takes one definition out of the project as an undoable step. The static factory reads the
 * project, builds the shortened list and the remaining assignments and hands both to a new
 * command; the project stays untouched until exchange() runs. After that the members hold whatever
 * state the project does not have at the moment, so undo() and redo() run the same exchange and
 * differ only in what they report. They have to alternate for this to work.
 */
#include "KorUndoRemoveDefinition.h"

#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "KorProjectHandler.h"

namespace {

const char * const FUNC_ID = "[KorUndoRemoveDefinition::createRemoveDefinitionAction]";

/*! A copy of the list without the item at the index; name receives the item's name. */
template <typename T>
std::vector<T> withoutItem(const std::vector<T> & list, unsigned int index, const char * indexMessage, std::string & name) {
	// An index equal to the size is refused too, so an empty list always throws. The check must
	// come before list[index], which does no checking itself.
	if (index >= list.size())
		throw ZEK::Exception(ZEK::MessageFormatter(indexMessage).arg(index), FUNC_ID);
	name = list[index].m_name;
	// Erasing from a copy keeps the order of the rest: A, B, C with index 1 gives A, C and the
	// name B.
	std::vector<T> res(list);
	res.erase(res.begin() + index);
	return res;
}

} // namespace


void KorUndoRemoveDefinition::createRemoveDefinitionAction(int definitionType, unsigned int index) {
	const KORVINA::Project & p = KorProjectHandler::instance()->project();
	// Only the list of the given type gets filled. The other four stay empty and must not reach
	// the project, which holds because exchange() chooses by the same type.
	std::vector<KORVINA::Interface> interfaces;
	std::vector<KORVINA::InitialCond> initialConds;
	std::vector<KORVINA::ContactCond> contactConds;
	std::vector<KORVINA::FieldCond> fieldConds;
	std::vector<KORVINA::OutputFile> outputFiles;
	std::string name;
	QString label;
	switch (definitionType) {
		case KORVINA::Assignment::AT_Interface :
			interfaces = withoutItem(p.m_conditions.m_interfaces, index, "Interface index %1 out of range.", name);
			label = tr("Surface/Boundary");
			break;
		case KORVINA::Assignment::AT_InitialCondition :
			initialConds = withoutItem(p.m_conditions.m_initialConditions, index, "Initial condition index %1 out of range.", name);
			label = tr("Initial Condition");
			break;
		case KORVINA::Assignment::AT_FieldCondition :
			fieldConds = withoutItem(p.m_conditions.m_fieldConditions, index, "Field condition index %1 out of range.", name);
			label = tr("Field Condition");
			break;
		case KORVINA::Assignment::AT_ContactCondition :
			contactConds = withoutItem(p.m_conditions.m_contactConditions, index, "Contact condition index %1 out of range.", name);
			label = tr("Contact Condition");
			break;
		case KORVINA::Assignment::AT_Output :
			outputFiles = withoutItem(p.m_outputs.m_outputFiles, index, "Output file index %1 out of range.", name);
			label = tr("Output File");
			break;
		default :
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid definition type %1.").arg(definitionType), FUNC_ID);
	}

	std::vector<KORVINA::Assignment> assignments;
	// An assignment is dropped only if type and name both match: removing an interface 'Wall'
	// keeps an assignment to a field condition 'Wall'.
	for (const KORVINA::Assignment & a : p.m_assignments.m_assignments)
		if (a.m_type != definitionType || a.m_reference != name)
			assignments.push_back(a);

	push(new KorUndoRemoveDefinition(tr("Removed definition '%1' of type '%2'").arg(QString::fromStdString(name), label),
		definitionType, interfaces, initialConds, contactConds, fieldConds, outputFiles, assignments));
}


KorUndoRemoveDefinition::KorUndoRemoveDefinition(const QString & text, int definitionType,
	const std::vector<KORVINA::Interface> & interfaces, const std::vector<KORVINA::InitialCond> & initialConds,
	const std::vector<KORVINA::ContactCond> & contactConds, const std::vector<KORVINA::FieldCond> & fieldConds,
	const std::vector<KORVINA::OutputFile> & outputFiles, const std::vector<KORVINA::Assignment> & assignments) :
	m_definitionType(definitionType),
	m_interfaces(interfaces),
	m_initialConds(initialConds),
	m_contactConds(contactConds),
	m_fieldConds(fieldConds),
	m_outputFiles(outputFiles),
	m_assignments(assignments)
{
	setText(text);
}


void KorUndoRemoveDefinition::exchange() {
	KORVINA::Project & p = theProject();
	switch (m_definitionType) {
		case KORVINA::Assignment::AT_Interface			: p.m_conditions.m_interfaces.swap(m_interfaces); break;
		case KORVINA::Assignment::AT_InitialCondition	: p.m_conditions.m_initialConditions.swap(m_initialConds); break;
		case KORVINA::Assignment::AT_FieldCondition		: p.m_conditions.m_fieldConditions.swap(m_fieldConds); break;
		case KORVINA::Assignment::AT_ContactCondition	: p.m_conditions.m_contactConditions.swap(m_contactConds); break;
		case KORVINA::Assignment::AT_Output				: p.m_outputs.m_outputFiles.swap(m_outputFiles); break;
	}
	// The assignments swap along with the list; swapping the list alone would leave assignments
	// naming a definition that is gone.
	p.m_assignments.m_assignments.swap(m_assignments);
}


void KorUndoRemoveDefinition::undo() {
	exchange();
	report(KorProjectHandler::DefinitionAdded, numberAsData(m_definitionType));
}


void KorUndoRemoveDefinition::redo() {
	exchange();
	report(KorProjectHandler::DefinitionRemoved, numberAsData(m_definitionType));
}
