#ifndef PLANO_SketchFixturesH
#define PLANO_SketchFixturesH

#include <map>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include <KORVINA/Assignment.h>

#include <PLANO/ConstructionViewSetup2D.h>

namespace SketchFixtures {

/*! An assignment of the type and location on the range left, bottom, right, top. */
inline KORVINA::Assignment assignment(KORVINA::Assignment::type_t type, KORVINA::Assignment::location_t location,
									  const std::string & reference, unsigned int left, unsigned int bottom,
									  unsigned int right, unsigned int top)
{
	KORVINA::Assignment a;
	a.m_type = type;
	a.m_location = location;
	a.m_reference = reference;
	a.m_range.set(left, bottom, 0, right, top, 0);
	return a;
}

inline KORVINA::Assignment material(const std::string & name, unsigned int left, unsigned int bottom,
									unsigned int right, unsigned int top)
{
	return assignment(KORVINA::Assignment::AT_Material, KORVINA::Assignment::AL_Element, name, left, bottom, right, top);
}

/*! A set-up with the widths (m) and assignments sorted by type; materials get the colours. */
inline PLANO::ConstructionViewSetup2D setup(const std::vector<double> & xWidths, const std::vector<double> & yWidths,
		const std::vector<KORVINA::Assignment> & assignments, const std::map<QString, QColor> & materialColors)
{
	PLANO::ConstructionViewSetup2D s;
	s.m_xWidths = xWidths;
	s.m_yWidths = yWidths;
	s.m_zWidths = { 1 };
	s.m_materialColors = materialColors;
	for (const KORVINA::Assignment & a : assignments)
		s.m_assignments[a.m_type].push_back(a);
	return s;
}

/*! Two materials in one row: A on columns 0-2, B on columns 3-5, widths 10 mm, row 20 mm. */
inline PLANO::ConstructionViewSetup2D twoMaterialsInARow() {
	return setup(std::vector<double>(6, 0.01), { 0.02 }, { material("A", 0, 0, 2, 0), material("B", 3, 0, 5, 0) },
				 { { "A", QColor(200, 100, 50) }, { "B", QColor(50, 100, 200) } });
}

} // namespace SketchFixtures

#endif // PLANO_SketchFixturesH
