#ifndef KorUndoRemoveMaterialH
#define KorUndoRemoveMaterialH

#include <vector>

#include <QCoreApplication>
#include <QString>

#include <KORVINA/Assignment.h>
#include <KORVINA/MaterialReference.h>

#include "KorUndoCommandBase.h"

/*! Removes a material reference together with its assignments. */
class KorUndoRemoveMaterial : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoRemoveMaterial)
public:
	/*! Checks the index and pushes the command. */
	static void createUndoAction(unsigned int index);

	KorUndoRemoveMaterial(const QString & text, const std::vector<KORVINA::MaterialReference> & materials,
		const std::vector<KORVINA::Assignment> & assignments);

	void undo() override;
	void redo() override;

private:
	std::vector<KORVINA::MaterialReference>	m_materials;
	std::vector<KORVINA::Assignment>		m_assignments;
};

#endif // KorUndoRemoveMaterialH
