#ifndef KorUndoRemoveInterfaceH
#define KorUndoRemoveInterfaceH

#include <vector>

#include <QCoreApplication>
#include <QString>

#include <KORVINA/Assignment.h>
#include <KORVINA/Interface.h>

#include "KorUndoCommandBase.h"

/*! Removes an interface together with its assignments. References to the climate conditions that
	its climate model provides are reported to the user and left as they are. */
class KorUndoRemoveInterface : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoRemoveInterface)
public:
	/*! Checks the index, asks when conditions use the interface's climate and pushes the command. */
	static void createRemoveDefinitionAction(unsigned int index);

	KorUndoRemoveInterface(const QString & text, const std::vector<KORVINA::Interface> & interfaces,
		const std::vector<KORVINA::Assignment> & assignments);

	void undo() override;
	void redo() override;

private:
	/*! Exchanges the lists with the project's. */
	void exchange();

	std::vector<KORVINA::Interface>		m_interfaces;
	std::vector<KORVINA::Assignment>	m_assignments;
};

#endif // KorUndoRemoveInterfaceH
