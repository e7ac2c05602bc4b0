/*
 * Removes a material by display name as an undoable step. The factory copies the remaining
 * material references and assignments into a new command, and undo() swaps these copies with the
 * project's lists, so the command then holds the former state.
 */
#include "KorUndoRemoveMaterial.h"

#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "KorProjectHandler.h"

void KorUndoRemoveMaterial::createUndoAction(unsigned int index) {
	const KORVINA::Project & p = KorProjectHandler::instance()->project();
	const std::vector<KORVINA::MaterialReference> & materials = p.m_materials.m_materials;
	if (index >= materials.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Material index %1 out of range.").arg(index),
			"[KorUndoRemoveMaterial::createUndoAction]");
	const std::string name = materials[index].m_displayName;

	std::vector<KORVINA::MaterialReference> newMaterials;
	for (const KORVINA::MaterialReference & m : materials)
		if (m.m_displayName != name)
			newMaterials.push_back(m);

	std::vector<KORVINA::Assignment> assignments;
	// Assignments of other types stay even if their reference equals the material's name.
	for (const KORVINA::Assignment & a : p.m_assignments.m_assignments)
		if (a.m_type != KORVINA::Assignment::AT_Material || a.m_reference != name)
			assignments.push_back(a);

	push(new KorUndoRemoveMaterial(tr("Removed material '%1'").arg(QString::fromStdString(name)), newMaterials, assignments));
}


KorUndoRemoveMaterial::KorUndoRemoveMaterial(const QString & text, const std::vector<KORVINA::MaterialReference> & materials,
	const std::vector<KORVINA::Assignment> & assignments) :
	m_materials(materials),
	m_assignments(assignments)
{
	setText(text);
}


void KorUndoRemoveMaterial::undo() {
	KORVINA::Project & p = theProject();
	p.m_materials.m_materials.swap(m_materials);
	p.m_assignments.m_assignments.swap(m_assignments);
	report(KorProjectHandler::MaterialRemoved);
}


void KorUndoRemoveMaterial::redo() {
	// A swap is its own inverse, so the same exchange serves both directions as long as the calls
	// alternate.
	undo();
}
