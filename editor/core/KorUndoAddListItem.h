#ifndef KorUndoAddListItemH
#define KorUndoAddListItemH

#include <QString>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/OutputGrid.h>
#include <KORVINA/Schedule.h>

#include "KorUndoCommandBase.h"

/*! Appends a climate condition, boundary condition, schedule or output grid; undo drops the last
	element of that list again. */
class KorUndoAddListItem : public KorUndoCommandBase {
public:
	KorUndoAddListItem(const QString & text, const KORVINA::ClimateCond & item);
	KorUndoAddListItem(const QString & text, const KORVINA::BoundaryCond & item);
	KorUndoAddListItem(const QString & text, const KORVINA::Schedule & item);
	KorUndoAddListItem(const QString & text, const KORVINA::OutputGrid & item);

	void undo() override;
	void redo() override;

private:
	/*! KorProjectHandler::ListTypes value; selects the member that holds the item. */
	int						m_listType;
	KORVINA::OutputGrid		m_outputGrid;
	KORVINA::ClimateCond	m_climateCond;
	KORVINA::BoundaryCond	m_boundaryCond;
	KORVINA::Schedule		m_schedule;
};

#endif // KorUndoAddListItemH
