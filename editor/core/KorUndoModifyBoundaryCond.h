#ifndef KorUndoModifyBoundaryCondH
#define KorUndoModifyBoundaryCondH

#include <QCoreApplication>
#include <QString>

#include <KORVINA/BoundaryCond.h>

#include "KorUndoCommandBase.h"

/*! Replaces a boundary condition; a new name is carried into the interfaces. */
class KorUndoModifyBoundaryCond : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoModifyBoundaryCond)
public:
	/*! Creates and pushes the command that puts the item at the index. */
	static void createUndoAction(unsigned int index, const KORVINA::BoundaryCond & item);

	void undo() override;
	void redo() override;

private:
	KorUndoModifyBoundaryCond(const QString & text, unsigned int index, const KORVINA::BoundaryCond & item);

	unsigned int		m_index;
	KORVINA::BoundaryCond	m_item;
};

#endif // KorUndoModifyBoundaryCondH
