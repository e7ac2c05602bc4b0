#ifndef KorUndoRemoveDefinitionH
#define KorUndoRemoveDefinitionH

#include <vector>

#include <QCoreApplication>
#include <QString>

#include <KORVINA/Assignment.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/OutputFile.h>

#include "KorUndoCommandBase.h"

/*! Removes one definition (interface, initial, field or contact condition, output) together with
	its assignments, without asking. */
class KorUndoRemoveDefinition : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoRemoveDefinition)
public:
	/*! Checks the index into the list of the definition type (KORVINA::Assignment::type_t 1-5)
		and pushes the command. */
	static void createRemoveDefinitionAction(int definitionType, unsigned int index);

	KorUndoRemoveDefinition(const QString & text, int definitionType, const std::vector<KORVINA::Interface> & interfaces,
		const std::vector<KORVINA::InitialCond> & initialConds, const std::vector<KORVINA::ContactCond> & contactConds,
		const std::vector<KORVINA::FieldCond> & fieldConds, const std::vector<KORVINA::OutputFile> & outputFiles,
		const std::vector<KORVINA::Assignment> & assignments);

	void undo() override;
	void redo() override;

private:
	/*! Exchanges the list of the definition type and the assignments with the project's. */
	void exchange();

	int									m_definitionType;
	std::vector<KORVINA::Interface>		m_interfaces;
	std::vector<KORVINA::InitialCond>	m_initialConds;
	std::vector<KORVINA::ContactCond>	m_contactConds;
	std::vector<KORVINA::FieldCond>		m_fieldConds;
	std::vector<KORVINA::OutputFile>	m_outputFiles;
	std::vector<KORVINA::Assignment>	m_assignments;
};

#endif // KorUndoRemoveDefinitionH
