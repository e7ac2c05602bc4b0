#ifndef KorUndoAddInterfaceH
#define KorUndoAddInterfaceH

#include <QString>

#include <KORVINA/Interface.h>

#include "KorUndoCommandBase.h"

/*! Appends an interface to the project; undo drops the last one again. */
class KorUndoAddInterface : public KorUndoCommandBase {
public:
	KorUndoAddInterface(const QString & text, const KORVINA::Interface & item);

	void undo() override;
	void redo() override;

private:
	KORVINA::Interface	m_item;
};

#endif // KorUndoAddInterfaceH
