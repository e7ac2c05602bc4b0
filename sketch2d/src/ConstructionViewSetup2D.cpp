/*
 * Collects from a project what the 2D view needs: the cell widths of the three axes, the material
 * colours by display name and the assignments sorted into one list per type. The colours of
 * interfaces, contact conditions, initial conditions, field conditions and outputs come through
 * the setters instead. DataCollection2D copies from here when it is constructed, so the setters
 * have to run before that.
 */
#include <PLANO/ConstructionViewSetup2D.h>

#include <cassert>

#include <KORVINA/Assignments.h>
#include <KORVINA/Project.h>

namespace PLANO {

namespace {

void replaceColors(std::map<QString, QColor> & target, const std::map<QString, QColor> & source) {
	// Clearing the target would also empty the source if both were the same map.
	if (&target == &source)
		return;
	target.clear();
	target = source;
}

} // namespace


ConstructionViewSetup2D::ConstructionViewSetup2D(const KORVINA::Project * project, bool mergeMaterialAssignments) {
	updateFromProject(project, mergeMaterialAssignments);
}


// Always merges the material assignments, while the constructor leaves that to the caller.
void ConstructionViewSetup2D::setProject(const KORVINA::Project * project) {
	updateFromProject(project, true);
}


void ConstructionViewSetup2D::updateFromProject(const KORVINA::Project * project, bool mergeMaterialAssignments) {
	assert(project != nullptr);
	m_xWidths = project->m_disc.XSteps.m_data;
	m_yWidths = project->m_disc.YSteps.m_data;
	m_zWidths = project->m_disc.ZSteps.m_data;

	// The display name is the key because DataCollection2D looks the colour up by the reference
	// name of a material assignment.
	for (const KORVINA::MaterialReference & ref : project->m_materials.m_materials)
		m_materialColors[QString::fromStdString(ref.m_displayName)] = QColor(QString::fromStdString(ref.m_color.toHtml()));

	for (const KORVINA::Assignment & a : project->m_assignments.m_assignments) {
		// The type serves as index into m_assignments, so a value outside 0 ... NUM_AT - 1 has to
		// be skipped before the access.
		const int type = static_cast<int>(a.m_type);
		if (type < 0 || type >= KORVINA::Assignment::NUM_AT)
			continue;
		m_assignments[type].push_back(a);
	}

	// Merging needs the complete material list and therefore follows the loop; the lists of the
	// other types are not merged.
	if (mergeMaterialAssignments) {
		std::vector<KORVINA::Assignment> & materials = m_assignments[KORVINA::Assignment::AT_Material];
		materials = KORVINA::Assignments::mergedMaterialAssignments(materials);
	}
}


void ConstructionViewSetup2D::setInterfaceColors(const std::map<QString, QColor> & colors) {
	replaceColors(m_interfaceColors, colors);
}


void ConstructionViewSetup2D::setContactConditionColors(const std::map<QString, QColor> & colors) {
	replaceColors(m_contactConditionColors, colors);
}


void ConstructionViewSetup2D::setInitialConditionColors(const std::map<QString, QColor> & colors) {
	replaceColors(m_initialConditionColors, colors);
}


void ConstructionViewSetup2D::setFieldConditionColors(const std::map<QString, QColor> & colors) {
	replaceColors(m_fieldConditionColors, colors);
}


void ConstructionViewSetup2D::setOutputColors(const std::map<QString, QColor> & colors) {
	replaceColors(m_outputColors, colors);
}

} // namespace PLANO
