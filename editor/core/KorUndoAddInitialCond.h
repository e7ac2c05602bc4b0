#ifndef KorUndoAddInitialCondH
#define KorUndoAddInitialCondH

#include <QString>

#include <KORVINA/InitialCond.h>

#include "KorUndoCommandBase.h"

/*! Appends an initial condition to the project; undo drops the last one again. */
class KorUndoAddInitialCond : public KorUndoCommandBase {
public:
	KorUndoAddInitialCond(const QString & text, const KORVINA::InitialCond & item);

	void undo() override;
	void redo() override;

private:
	KORVINA::InitialCond	m_item;
};

#endif // KorUndoAddInitialCondH
