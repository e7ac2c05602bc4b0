#ifndef KorUndoAddOutputH
#define KorUndoAddOutputH

#include <QString>

#include <KORVINA/OutputFile.h>

#include "KorUndoCommandBase.h"

/*! Appends an output to the project; undo drops the last one again. */
class KorUndoAddOutput : public KorUndoCommandBase {
public:
	KorUndoAddOutput(const QString & text, const KORVINA::OutputFile & item);

	void undo() override;
	void redo() override;

private:
	KORVINA::OutputFile	m_item;
};

#endif // KorUndoAddOutputH
