/*
 * Swaps one material reference of the project with the command's copy and adjusts the assignments
 * when the display name differs. Undo and redo are the same exchange.
 */
#include "KorUndoModifyMaterial.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoModifyMaterial::KorUndoModifyMaterial(const QString & text, unsigned int index, const KORVINA::MaterialReference & item) :
	m_index(index),
	m_item(item)
{
	setText(text);
}


void KorUndoModifyMaterial::createUndoAction(unsigned int index, const KORVINA::MaterialReference & item) {
	// The text shows the display name of the new item, not the one being replaced.
	push(new KorUndoModifyMaterial(tr("Modify material reference '%1'").arg(QString::fromStdString(item.m_displayName)), index, item));
}


void KorUndoModifyMaterial::undo() {
	KORVINA::Project & p = theProject();
	KORVINA::MaterialReference & current = p.m_materials.m_materials[m_index];
	// Assignments find a material by its display name, so old and new are saved before the swap
	// trades them.
	const std::string incoming = m_item.m_displayName;
	const std::string outgoing = current.m_displayName;
	std::swap(current, m_item);
	if (incoming != outgoing && !outgoing.empty())
		p.m_assignments.renameReference(KORVINA::Assignment::AT_Material, outgoing, incoming);
	report(KorProjectHandler::MaterialModified);
}


void KorUndoModifyMaterial::redo() {
	undo();
}
