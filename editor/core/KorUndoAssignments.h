/*
 * Declares the undo step for a complete replacement of the assignments.
 */
#ifndef KorUndoAssignmentsH
#define KorUndoAssignmentsH

#include <vector>

#include <QString>

#include <KORVINA/Assignment.h>

#include "KorUndoCommandBase.h"

/*! Exchanges the assignment list. */
class KorUndoAssignments : public KorUndoCommandBase {
public:
	KorUndoAssignments(const QString & text, const std::vector<KORVINA::Assignment> & assignments);

	void undo() override;
	void redo() override;

private:
	// The new list before the first redo(), then whichever list the project does not hold.
	std::vector<KORVINA::Assignment>	m_assignments;
};

#endif // KorUndoAssignmentsH
