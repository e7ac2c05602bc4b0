#ifndef KorUndoModifyOutputGridH
#define KorUndoModifyOutputGridH

#include <QCoreApplication>
#include <QString>

#include <KORVINA/OutputGrid.h>

#include "KorUndoCommandBase.h"

/*! Replaces an output grid; a new name is carried into the output files. */
class KorUndoModifyOutputGrid : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoModifyOutputGrid)
public:
	KorUndoModifyOutputGrid(const QString & text, unsigned int index, const KORVINA::OutputGrid & item);
	/*! Creates and pushes the command that puts the item at the index. */
	static void createUndoAction(unsigned int index, const KORVINA::OutputGrid & item);

	void undo() override;
	void redo() override;

private:
	unsigned int		m_index;
	KORVINA::OutputGrid	m_item;
};

#endif // KorUndoModifyOutputGridH
