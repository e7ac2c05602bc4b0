#ifndef KorUndoAddFieldCondH
#define KorUndoAddFieldCondH

#include <QString>

#include <KORVINA/FieldCond.h>

#include "KorUndoCommandBase.h"

/*! Appends a field condition to the project; undo drops the last one again. */
class KorUndoAddFieldCond : public KorUndoCommandBase {
public:
	KorUndoAddFieldCond(const QString & text, const KORVINA::FieldCond & item);

	void undo() override;
	void redo() override;

private:
	KORVINA::FieldCond	m_item;
};

#endif // KorUndoAddFieldCondH
