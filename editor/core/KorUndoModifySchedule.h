#ifndef KorUndoModifyScheduleH
#define KorUndoModifyScheduleH

#include <QCoreApplication>
#include <QString>

#include <KORVINA/Schedule.h>

#include "KorUndoCommandBase.h"

/*! Replaces a schedule; a new name is carried into the boundary and field conditions. */
class KorUndoModifySchedule : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoModifySchedule)
public:
	KorUndoModifySchedule(const QString & text, unsigned int index, const KORVINA::Schedule & item);
	/*! Creates and pushes the command that puts the item at the index. */
	static void createUndoAction(unsigned int index, const KORVINA::Schedule & item);

	void undo() override;
	void redo() override;

private:
	unsigned int		m_index;
	KORVINA::Schedule	m_item;
};

#endif // KorUndoModifyScheduleH
