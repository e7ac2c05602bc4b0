#ifndef KorUndoModifyInitialCondH
#define KorUndoModifyInitialCondH

#include <QCoreApplication>
#include <QString>

#include <KORVINA/InitialCond.h>

#include "KorUndoCommandBase.h"

/*! Replaces an initial condition; a new name is carried into its assignments. */
class KorUndoModifyInitialCond : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoModifyInitialCond)
public:
	/*! Creates and pushes the command that puts the item at the index. */
	static void createUndoAction(unsigned int index, const KORVINA::InitialCond & item);

	void undo() override;
	void redo() override;

private:
	KorUndoModifyInitialCond(const QString & text, unsigned int index, const KORVINA::InitialCond & item);

	unsigned int		m_index;
	KORVINA::InitialCond	m_item;
};

#endif // KorUndoModifyInitialCondH
