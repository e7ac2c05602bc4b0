/*
 * Handles four kinds of list item with one command class. The constructor overload chosen by the
 * item's type sets m_listType and fills the matching member. undo() and redo() switch on
 * m_listType to reach the project list that belongs to it, then report that same value.
 */
#include "KorUndoAddListItem.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

// The three other item members stay default-constructed and are not used.
KorUndoAddListItem::KorUndoAddListItem(const QString & text, const KORVINA::ClimateCond & item) :
	m_listType(KorProjectHandler::ClimateConditionList),
	m_climateCond(item)
{
	setText(text);
}


KorUndoAddListItem::KorUndoAddListItem(const QString & text, const KORVINA::BoundaryCond & item) :
	m_listType(KorProjectHandler::BoundaryConditionList),
	m_boundaryCond(item)
{
	setText(text);
}


KorUndoAddListItem::KorUndoAddListItem(const QString & text, const KORVINA::Schedule & item) :
	m_listType(KorProjectHandler::ScheduleList),
	m_schedule(item)
{
	setText(text);
}


KorUndoAddListItem::KorUndoAddListItem(const QString & text, const KORVINA::OutputGrid & item) :
	m_listType(KorProjectHandler::OutputGridList),
	m_outputGrid(item)
{
	setText(text);
}


void KorUndoAddListItem::undo() {
	KORVINA::Project & p = theProject();
	// There is no default branch, as the constructors set only these four values; a further list
	// type needs a constructor, a member and a case in both switches.
	switch (m_listType) {
		case KorProjectHandler::ClimateConditionList	: p.m_conditions.m_climateConditions.pop_back(); break;
		case KorProjectHandler::BoundaryConditionList	: p.m_conditions.m_boundaryConditions.pop_back(); break;
		case KorProjectHandler::ScheduleList			: p.m_conditions.m_schedules.pop_back(); break;
		case KorProjectHandler::OutputGridList			: p.m_outputs.m_grids.pop_back(); break;
	}
	// The data is a list number here, not an assignment type as with DefinitionRemoved.
	report(KorProjectHandler::ListItemRemoved, numberAsData(m_listType));
}


void KorUndoAddListItem::redo() {
	KORVINA::Project & p = theProject();
	switch (m_listType) {
		case KorProjectHandler::ClimateConditionList	: p.m_conditions.m_climateConditions.push_back(m_climateCond); break;
		case KorProjectHandler::BoundaryConditionList	: p.m_conditions.m_boundaryConditions.push_back(m_boundaryCond); break;
		case KorProjectHandler::ScheduleList			: p.m_conditions.m_schedules.push_back(m_schedule); break;
		case KorProjectHandler::OutputGridList			: p.m_outputs.m_grids.push_back(m_outputGrid); break;
	}
	report(KorProjectHandler::ListItemAdded, numberAsData(m_listType));
}
