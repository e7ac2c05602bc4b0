#ifndef KorUndoModifyOutputH
#define KorUndoModifyOutputH

#include <QCoreApplication>
#include <QString>

#include <KORVINA/OutputFile.h>

#include "KorUndoCommandBase.h"

/*! Replaces an output; a new name is carried into its assignments. */
class KorUndoModifyOutput : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoModifyOutput)
public:
	KorUndoModifyOutput(const QString & text, unsigned int index, const KORVINA::OutputFile & item);
	/*! Creates and pushes the command that puts the item at the index. */
	static void createUndoAction(unsigned int index, const KORVINA::OutputFile & item);

	void undo() override;
	void redo() override;

private:
	unsigned int		m_index;
	KORVINA::OutputFile	m_item;
};

#endif // KorUndoModifyOutputH
