#ifndef KorUndoModifyClimateCondH
#define KorUndoModifyClimateCondH

#include <QCoreApplication>
#include <QString>

#include <KORVINA/ClimateCond.h>

#include "KorUndoCommandBase.h"

/*! Replaces a climate condition; a new name is carried into the boundary and field conditions. */
class KorUndoModifyClimateCond : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoModifyClimateCond)
public:
	/*! Creates and pushes the command that puts the item at the index. */
	static void createUndoAction(unsigned int index, const KORVINA::ClimateCond & item);

	void undo() override;
	void redo() override;

private:
	KorUndoModifyClimateCond(const QString & text, unsigned int index, const KORVINA::ClimateCond & item);

	unsigned int		m_index;
	KORVINA::ClimateCond	m_item;
};

#endif // KorUndoModifyClimateCondH
