#ifndef KorUndoAddContactCondH
#define KorUndoAddContactCondH

#include <QString>

#include <KORVINA/ContactCond.h>

#include "KorUndoCommandBase.h"

/*! Appends a contact condition to the project; undo drops the last one again. */
class KorUndoAddContactCond : public KorUndoCommandBase {
public:
	KorUndoAddContactCond(const QString & text, const KORVINA::ContactCond & item);

	void undo() override;
	void redo() override;

private:
	KORVINA::ContactCond	m_item;
};

#endif // KorUndoAddContactCondH
