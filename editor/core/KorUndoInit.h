#ifndef KorUndoInitH
#define KorUndoInitH

#include <QString>

#include <KORVINA/Init.h>

#include "KorUndoCommandBase.h"

/*! Exchanges the whole Init block. */
class KorUndoInit : public KorUndoCommandBase {
public:
	/*! Creates and pushes the command. */
	static void createUndoAction(const QString & text, const KORVINA::Init & init);

	void undo() override;
	void redo() override;

private:
	KorUndoInit(const QString & text, const KORVINA::Init & init);

	KORVINA::Init	m_init;
};

#endif // KorUndoInitH
