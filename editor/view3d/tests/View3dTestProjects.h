#ifndef View3dTestProjectsH
#define View3dTestProjectsH

#include <fstream>
#include <string>

#include <QDir>

#include <KORVINA/Project.h>

#include "EditorTestPaths.h"

namespace View3dTest {

/*! A project of nx x ny x nz elements of equal width (m), without materials and assignments. */
inline KORVINA::Project gridProject(unsigned int nx, unsigned int ny, unsigned int nz, double width = 0.1) {
	KORVINA::Project p;
	p.m_disc.XSteps.assign(nx, width, "m");
	p.m_disc.YSteps.assign(ny, width, "m");
	p.m_disc.ZSteps.assign(nz, width, "m");
	return p;
}

inline void addMaterial(KORVINA::Project & p, const std::string & name, const ZEK::Color & color) {
	KORVINA::MaterialReference m;
	m.m_displayName = name;
	m.m_color = color;
	p.m_materials.m_materials.push_back(m);
}

inline KORVINA::Assignment & assign(KORVINA::Project & p, KORVINA::Assignment::type_t type,
	const std::string & reference, unsigned int left, unsigned int bottom, unsigned int back,
	unsigned int right, unsigned int top, unsigned int front,
	KORVINA::Assignment::location_t location = KORVINA::Assignment::AL_Element)
{
	KORVINA::Assignment a;
	a.m_type = type;
	a.m_location = location;
	a.m_reference = reference;
	a.m_range.set(left, bottom, back, right, top, front);
	p.m_assignments.m_assignments.push_back(a);
	return p.m_assignments.m_assignments.back();
}

/*! A 2 x 2 x 2 construction of 0.1 m elements with every kind of definition: two materials,
	interfaces, an initial, a field and a contact condition, and outputs on elements, sides and a
	coordinate. */
inline KORVINA::Project allKindsProject() {
	using KORVINA::Assignment;
	KORVINA::Project p = gridProject(2, 2, 2);
	addMaterial(p, "Brick", ZEK::Color(190, 80, 60));
	addMaterial(p, "Insulation", ZEK::Color(240, 230, 60));
	assign(p, Assignment::AT_Material, "Brick", 0, 0, 0, 1, 1, 1);
	assign(p, Assignment::AT_Material, "Insulation", 1, 0, 0, 1, 1, 1);
	assign(p, Assignment::AT_Interface, "Outside", 0, 0, 0, 0, 1, 1, Assignment::AL_Left);
	assign(p, Assignment::AT_Interface, "Inside", 1, 0, 0, 1, 1, 1, Assignment::AL_Right);
	assign(p, Assignment::AT_InitialCondition, "Wet start", 0, 0, 0, 0, 1, 1);
	assign(p, Assignment::AT_FieldCondition, "Heat source", 1, 1, 1, 1, 1, 1);
	assign(p, Assignment::AT_ContactCondition, "Glue", 0, 0, 0, 0, 1, 1, Assignment::AL_Right);
	assign(p, Assignment::AT_Output, "Temperature", 0, 0, 0, 1, 0, 1);
	assign(p, Assignment::AT_Output, "Heat flux", 1, 0, 0, 1, 1, 1, Assignment::AL_Right);
	Assignment & point = assign(p, Assignment::AT_Output, "Temperature", 0, 0, 0, 0, 0, 0, Assignment::AL_Coordinate);
	point.m_x = 0.1;
	point.m_y = 0.1;
	point.m_z = 0.1;
	return p;
}

/*! Writes an exported document to the build's exports/ folder, for a person to look at and for
	the glTF validator run. */
inline void keepExport(const std::string & fileName, const std::string & text) {
	const QString dir = QString(KORVINA_SCREENSHOT_DIR) + "/../exports";
	QDir().mkpath(dir);
	std::ofstream out((dir + "/" + QString::fromStdString(fileName)).toStdString(), std::ios::binary);
	out << text;
}

} // namespace View3dTest

#endif // View3dTestProjectsH
