/*
 * Holds a complete grid state, discretisation plus assignments, that trades places with the
 * project's state on each undo or redo.
 */
#ifndef KorUndoModifyGridH
#define KorUndoModifyGridH

#include <vector>

#include <QString>

#include <KORVINA/Assignment.h>
#include <KORVINA/Disc.h>

#include "KorUndoCommandBase.h"

/*! Exchanges the whole discretisation and the assignment list. */
class KorUndoModifyGrid : public KorUndoCommandBase {
public:
	KorUndoModifyGrid(const QString & text, const KORVINA::Disc & disc, const std::vector<KORVINA::Assignment> & assignments);

	void undo() override;
	void redo() override;

private:
	// Holds the state that is not in the project: the new one until redo, then the previous one.
	KORVINA::Disc						m_disc;
	std::vector<KORVINA::Assignment>	m_assignments;
};

#endif // KorUndoModifyGridH
