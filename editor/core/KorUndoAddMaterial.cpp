/*
 * Adds a material by swapping the project's list with a prepared longer one.
 */
#include "KorUndoAddMaterial.h"

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

void KorUndoAddMaterial::createUndoAction(const KORVINA::MaterialReference & reference) {
	// Extends a copy, because the project may change only when push() runs redo().
	std::vector<KORVINA::MaterialReference> materials = KorProjectHandler::instance()->project().m_materials.m_materials;
	materials.push_back(reference);
	push(new KorUndoAddMaterial(tr("Adding material '%1'").arg(QString::fromStdString(reference.m_displayName)), materials));
}


KorUndoAddMaterial::KorUndoAddMaterial(const QString & text, const std::vector<KORVINA::MaterialReference> & materials) :
	m_materials(materials)
{
	setText(text);
}


void KorUndoAddMaterial::undo() {
	// With 3 materials before, the first swap installs 4 and keeps the 3 for undo.
	theProject().m_materials.m_materials.swap(m_materials);
	report(KorProjectHandler::MaterialAdded);
}


void KorUndoAddMaterial::redo() {
	undo();
}
