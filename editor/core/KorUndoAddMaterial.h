#ifndef KorUndoAddMaterialH
#define KorUndoAddMaterialH

#include <vector>

#include <QCoreApplication>
#include <QString>

#include <KORVINA/MaterialReference.h>

#include "KorUndoCommandBase.h"

/*! Adds a material reference by exchanging the whole material list. */
class KorUndoAddMaterial : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoAddMaterial)
public:
	/*! Creates and pushes the command that appends the reference. */
	static void createUndoAction(const KORVINA::MaterialReference & reference);

	void undo() override;
	void redo() override;

private:
	KorUndoAddMaterial(const QString & text, const std::vector<KORVINA::MaterialReference> & materials);

	std::vector<KORVINA::MaterialReference>	m_materials;
};

#endif // KorUndoAddMaterialH
