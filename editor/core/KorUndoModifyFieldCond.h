#ifndef KorUndoModifyFieldCondH
#define KorUndoModifyFieldCondH

#include <QCoreApplication>
#include <QString>

#include <KORVINA/FieldCond.h>

#include "KorUndoCommandBase.h"

/*! Replaces a field condition; a new name is carried into its assignments. */
class KorUndoModifyFieldCond : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoModifyFieldCond)
public:
	/*! Creates and pushes the command that puts the item at the index. */
	static void createUndoAction(unsigned int index, const KORVINA::FieldCond & item);

	void undo() override;
	void redo() override;

private:
	KorUndoModifyFieldCond(const QString & text, unsigned int index, const KORVINA::FieldCond & item);

	unsigned int		m_index;
	KORVINA::FieldCond	m_item;
};

#endif // KorUndoModifyFieldCondH
