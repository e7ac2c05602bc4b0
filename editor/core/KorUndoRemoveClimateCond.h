#ifndef KorUndoRemoveClimateCondH
#define KorUndoRemoveClimateCondH

#include <vector>

#include <QCoreApplication>
#include <QString>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/FieldCond.h>

#include "KorUndoCommandBase.h"

/*! Removes a climate condition and clears the references of boundary and field conditions to it. */
class KorUndoRemoveClimateCond : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoRemoveClimateCond)
public:
	/*! Checks the index, asks when conditions use the climate condition and pushes the command. */
	static void createUndoAction(unsigned int index);

	KorUndoRemoveClimateCond(const QString & text, const std::vector<KORVINA::ClimateCond> & climateConds,
		const std::vector<KORVINA::BoundaryCond> & boundaryConds, const std::vector<KORVINA::FieldCond> & fieldConds);

	void undo() override;
	void redo() override;

private:
	std::vector<KORVINA::ClimateCond>	m_climateConds;
	std::vector<KORVINA::BoundaryCond>	m_boundaryConds;
	std::vector<KORVINA::FieldCond>		m_fieldConds;
};

#endif // KorUndoRemoveClimateCondH
