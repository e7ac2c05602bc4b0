#ifndef KorUndoModifyMaterialH
#define KorUndoModifyMaterialH

#include <QCoreApplication>
#include <QString>

#include <KORVINA/MaterialReference.h>

#include "KorUndoCommandBase.h"

/*! Replaces a material reference; a new name is carried into the material assignments. */
class KorUndoModifyMaterial : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoModifyMaterial)
public:
	/*! Creates and pushes the command that puts the item at the index. */
	static void createUndoAction(unsigned int index, const KORVINA::MaterialReference & item);

	void undo() override;
	void redo() override;

private:
	KorUndoModifyMaterial(const QString & text, unsigned int index, const KORVINA::MaterialReference & item);

	unsigned int		m_index;
	KORVINA::MaterialReference	m_item;
};

#endif // KorUndoModifyMaterialH
