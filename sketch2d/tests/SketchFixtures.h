#ifndef PLANO_SketchFixturesH
#define PLANO_SketchFixturesH

#include <map>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include <KORVINA/Assignment.h>

#include <QImage>

#include <PLANO/ConstructionViewSetup2D.h>
#include <PLANO/Sketch2DData.h>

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

/*! Two materials over two rows, an interface on the left, an output area with a style and two chains. */
inline PLANO::Sketch2DData smallSketch() {
	PLANO::Sketch2DData d;
	d.m_setup = setup({ 0.05, 0.1, 0.05 }, { 0.02, 0.08 }, {
			material("Brick", 0, 0, 2, 0), material("Insulation", 0, 1, 2, 1),
			assignment(KORVINA::Assignment::AT_Interface, KORVINA::Assignment::AL_Left, "Outside", 0, 0, 0, 1),
			assignment(KORVINA::Assignment::AT_Output, KORVINA::Assignment::AL_Element, "Moisture", 1, 0, 1, 1) },
		{ { "Brick", QColor(200, 80, 60) }, { "Insulation", QColor(240, 220, 120) } });
	d.m_setup.setInterfaceColors({ { "Outside", QColor(0, 90, 200) } });
	PLANO::SketchViewProperties & view = d.m_settings.m_viewProperties;
	view.m_gridVisible = true;
	view.m_objectVisibilities.m_outputs = 0;
	PLANO::AreaStyle style;
	style.m_color = QColor(0, 160, 0);
	d.m_settings.m_outputStyles["Moisture"] = style;
	d.m_settings.m_reportLabelScaleFactor = 1;
	PLANO::MeasurementChainInfo horizontal;
	PLANO::MeasurementChainElementInfo whole;
	whole.m_xEnd = 2;
	horizontal.m_elements = { whole };
	PLANO::MeasurementChainInfo vertical;
	vertical.m_orientation = 2;
	PLANO::MeasurementChainElementInfo upper = whole;
	upper.m_yStart = upper.m_yEnd = 1;
	vertical.m_elements = { whole, upper };
	d.m_settings.m_measurementChains = { horizontal, vertical };
	return d;
}


/*! Number of pixels that are not white. */
inline int inkedPixels(const QImage & image) {
	int n = 0;
	for (int y = 0; y < image.height(); ++y)
		for (int x = 0; x < image.width(); ++x)
			if (image.pixel(x, y) != qRgb(255, 255, 255))
				++n;
	return n;
}

} // namespace SketchFixtures

#endif // PLANO_SketchFixturesH
