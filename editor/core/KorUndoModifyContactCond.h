#ifndef KorUndoModifyContactCondH
#define KorUndoModifyContactCondH

#include <QCoreApplication>
#include <QString>

#include <KORVINA/ContactCond.h>

#include "KorUndoCommandBase.h"

/*! Replaces a contact condition; a new name is carried into its assignments. */
class KorUndoModifyContactCond : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoModifyContactCond)
public:
	/*! Creates and pushes the command that puts the item at the index. */
	static void createUndoAction(unsigned int index, const KORVINA::ContactCond & item);

	void undo() override;
	void redo() override;

private:
	KorUndoModifyContactCond(const QString & text, unsigned int index, const KORVINA::ContactCond & item);

	unsigned int		m_index;
	KORVINA::ContactCond	m_item;
};

#endif // KorUndoModifyContactCondH
