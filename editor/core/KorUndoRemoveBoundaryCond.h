#ifndef KorUndoRemoveBoundaryCondH
#define KorUndoRemoveBoundaryCondH

#include <vector>

#include <QCoreApplication>
#include <QString>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/Interface.h>

#include "KorUndoCommandBase.h"

/*! Removes a boundary condition and its name from the interfaces that list it. */
class KorUndoRemoveBoundaryCond : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoRemoveBoundaryCond)
public:
	/*! Checks the index, asks when interfaces use the condition and pushes the command. */
	static void createUndoAction(unsigned int index);

	KorUndoRemoveBoundaryCond(const QString & text, const std::vector<KORVINA::BoundaryCond> & boundaryConds,
		const std::vector<KORVINA::Interface> & interfaces);

	void undo() override;
	void redo() override;

private:
	std::vector<KORVINA::BoundaryCond>	m_boundaryConds;
	std::vector<KORVINA::Interface>		m_interfaces;
};

#endif // KorUndoRemoveBoundaryCondH
