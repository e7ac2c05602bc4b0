#ifndef KorUndoRemoveScheduleH
#define KorUndoRemoveScheduleH

#include <vector>

#include <QCoreApplication>
#include <QString>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Schedule.h>

#include "KorUndoCommandBase.h"

/*! Removes a schedule and clears the schedule references of boundary and field conditions to it. */
class KorUndoRemoveSchedule : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoRemoveSchedule)
public:
	/*! Checks the index, asks when conditions use the schedule and pushes the command. */
	static void createUndoAction(unsigned int index);

	KorUndoRemoveSchedule(const QString & text, const std::vector<KORVINA::Schedule> & schedules,
		const std::vector<KORVINA::BoundaryCond> & boundaryConds, const std::vector<KORVINA::FieldCond> & fieldConds);

	void undo() override;
	void redo() override;

private:
	std::vector<KORVINA::Schedule>		m_schedules;
	std::vector<KORVINA::BoundaryCond>	m_boundaryConds;
	std::vector<KORVINA::FieldCond>		m_fieldConds;
};

#endif // KorUndoRemoveScheduleH
