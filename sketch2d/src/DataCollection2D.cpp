/*
 * Converts the assignments of a ConstructionViewSetup2D into the records that the 2D scene draws:
 * a grid in millimetres, material rectangles, edges and areas, all placed by cell indices whose
 * end is inclusive. The grid is filled first, because assignments given by a coordinate are
 * located through its widths. The data is copied, so later changes of the setup have no effect
 * here. GraphicsScene2D adds the edges between neighbouring materials afterwards.
 */
#include <PLANO/DataCollection2D.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA/Assignment.h>

#include <PLANO/ConstructionViewSetup2D.h>

namespace PLANO {

namespace {

// Just the four sides in the sketch plane have a direction. Any other location throws, and as the
// constructor does not catch it, no DataCollection2D comes into being.
int edgeDirectionOf(const KORVINA::Assignment & a) {
	switch (a.m_location) {
		case KORVINA::Assignment::AL_Left:		return LeftEdge;
		case KORVINA::Assignment::AL_Right:		return RightEdge;
		case KORVINA::Assignment::AL_Bottom:	return BottomEdge;
		case KORVINA::Assignment::AL_Top:		return TopEdge;
		default:
			throw std::runtime_error("Interface without direction!");
	}
}


Edge edgeOf(const KORVINA::Assignment & a, int kind, const std::map<QString, QColor> & colors) {
	Edge e;
	e.m_direction = edgeDirectionOf(a);
	e.m_kind = kind;
	e.m_xStart = static_cast<int>(a.m_range.m_left);
	e.m_yStart = static_cast<int>(a.m_range.m_bottom);
	e.m_xEnd = static_cast<int>(a.m_range.m_right);
	e.m_yEnd = static_cast<int>(a.m_range.m_top);
	const auto it = colors.find(QString::fromStdString(a.m_reference));
	// An edge without a colour entry is still shown, in black, whereas the constructor leaves out
	// a material without one.
	e.m_color = it != colors.end() ? it->second : QColor(Qt::black);
	return e;
}

} // namespace


DataCollection2D::DataCollection2D(const ConstructionViewSetup2D & setup, bool yAxisUp) {
	// grid in mm
	m_grid.m_fromTop = !yAxisUp;
	// min_element must not be dereferenced for an empty vector, so the grid stays unfilled when
	// either axis has no widths.
	if (!setup.m_xWidths.empty() && !setup.m_yWidths.empty()) {
		m_grid.m_xWidths = setup.m_xWidths;
		m_grid.m_yWidths = setup.m_yWidths;
		const double minimum = std::min(*std::min_element(setup.m_xWidths.begin(), setup.m_xWidths.end()),
										*std::min_element(setup.m_yWidths.begin(), setup.m_yWidths.end()));
		// The setup holds metres: a width of 0.015 becomes 15 mm.
		for (double & w : m_grid.m_xWidths)
			w *= 1000;
		for (double & w : m_grid.m_yWidths)
			w *= 1000;
		m_grid.m_minimumWidth = minimum * 1000;
		// Has to follow the scaling above, since the sum is needed in millimetres. The scene
		// subtracts from it when it mirrors the row lines.
		m_grid.m_totalHeight = std::accumulate(m_grid.m_yWidths.begin(), m_grid.m_yWidths.end(), 0.0);
	}

	m_outputColors = setup.m_outputColors;
	m_sourceColors = setup.m_fieldConditionColors;
	m_initialConditionColors = setup.m_initialConditionColors;

	for (const KORVINA::Assignment & a : setup.m_assignments[KORVINA::Assignment::AT_Material]) {
		if (a.m_location != KORVINA::Assignment::AL_Element)
			continue;
		const QString name = QString::fromStdString(a.m_reference);
		const auto it = setup.m_materialColors.find(name);
		// A material with an unknown name is left out. A known one with an invalid colour keeps
		// its record and gets a red with alpha 0.
		if (it == setup.m_materialColors.end())
			continue;
		MaterialAssignment m;
		m.m_name = name;
		m.m_color = it->second.isValid() ? it->second : QColor(255, 0, 0, 0);
		m.m_xStart = static_cast<int>(a.m_range.m_left);
		m.m_yStart = static_cast<int>(a.m_range.m_bottom);
		m.m_xEnd = static_cast<int>(a.m_range.m_right);
		m.m_yEnd = static_cast<int>(a.m_range.m_top);
		m_materialAssignments.push_back(m);
	}

	for (const KORVINA::Assignment & a : setup.m_assignments[KORVINA::Assignment::AT_Interface])
		m_edges.push_back(edgeOf(a, Boundary, setup.m_interfaceColors));
	for (const KORVINA::Assignment & a : setup.m_assignments[KORVINA::Assignment::AT_ContactCondition])
		m_edges.push_back(edgeOf(a, Contact, setup.m_contactConditionColors));

	// Drops the assignments that toAreaAssignment could not place in the sketch plane.
	auto collect = [this](const std::vector<KORVINA::Assignment> & list, std::vector<AreaAssignment> & target) {
		for (const KORVINA::Assignment & a : list) {
			const AreaAssignment area = toAreaAssignment(a);
			if (area.m_valid)
				target.push_back(area);
		}
	};
	collect(setup.m_assignments[KORVINA::Assignment::AT_FieldCondition], m_sources);
	collect(setup.m_assignments[KORVINA::Assignment::AT_InitialCondition], m_initialConditions);
	collect(setup.m_assignments[KORVINA::Assignment::AT_Output], m_outputs);
}


// All four indices and the direction have to match exactly, and the first hit is returned. The
// kind is not compared, so edges of different kind at the same place are not told apart. Without a
// hit the result is a default Edge.
Edge DataCollection2D::findEdge(int xStart, int yStart, int xEnd, int yEnd, int direction) const {
	for (const Edge & e : m_edges) {
		if (e.m_xStart == xStart && e.m_yStart == yStart && e.m_xEnd == xEnd && e.m_yEnd == yEnd
			&& e.m_direction == direction)
			return e;
	}
	return Edge();
}


// A partial overlap does not count: a record for columns 0 to 2 is not found when 0 to 1 is asked
// for.
MaterialAssignment DataCollection2D::findMaterialAssignment(int xStart, int yStart, int xEnd, int yEnd) const {
	for (const MaterialAssignment & m : m_materialAssignments) {
		if (m.m_xStart == xStart && m.m_yStart == yStart && m.m_xEnd == xEnd && m.m_yEnd == yEnd)
			return m;
	}
	return MaterialAssignment();
}


// Reads m_grid, so within the constructor it may be called only after the widths were converted to
// millimetres.
AreaAssignment DataCollection2D::toAreaAssignment(const KORVINA::Assignment & assignment) const {
	AreaAssignment area;
	area.m_name = QString::fromStdString(assignment.m_reference);
	area.m_type = static_cast<int>(assignment.m_type);
	area.m_location = static_cast<int>(assignment.m_location);
	switch (assignment.m_location) {
		case KORVINA::Assignment::AL_Left:
		case KORVINA::Assignment::AL_Right:
		case KORVINA::Assignment::AL_Bottom:
		case KORVINA::Assignment::AL_Top:
		case KORVINA::Assignment::AL_Back:
		case KORVINA::Assignment::AL_Front:
			// No cells are assigned and m_valid is not set here, so after the warning the
			// constructor's filter drops the record.
			ZEK::postFormattedMessage(
				ZEK::MessageFormatter("Ignoring area assignment '%1' with side-based location in 2D view.")
					.arg(assignment.m_reference),
				ZEK::MessageType::Warning, "[PLANO::DataCollection2D::toAreaAssignment]", -1);
			break;
		case KORVINA::Assignment::AL_Coordinate: {
			const int column = indexOfCoordinate(m_grid.m_xWidths, assignment.m_x);
			const int row = indexOfCoordinate(m_grid.m_yWidths, assignment.m_y);
			// An index of -1 means a negative coordinate or an empty grid. Otherwise the area is
			// the single cell that holds the point.
			if (column >= 0 && row >= 0) {
				area.m_xStart = area.m_xEnd = column;
				area.m_yStart = area.m_yEnd = row;
				area.m_valid = true;
			}
		} break;
		// The remaining locations carry a cell range, which is taken over without comparing it
		// with the size of the grid.
		default:
			area.m_xStart = static_cast<int>(assignment.m_range.m_left);
			area.m_yStart = static_cast<int>(assignment.m_range.m_bottom);
			area.m_xEnd = static_cast<int>(assignment.m_range.m_right);
			area.m_yEnd = static_cast<int>(assignment.m_range.m_top);
			area.m_valid = true;
			break;
	}
	return area;
}


// Adds up the widths, in mm, until the sum reaches the coordinate, given in metres. With widths 10
// and 20, 0.005 gives 0, 0.015 gives 1 and 0.01, on the boundary, gives 0. A coordinate beyond the
// end gives the last cell.
int DataCollection2D::indexOfCoordinate(const std::vector<double> & widths, double coordinate) {
	if (widths.empty() || coordinate < 0)
		return -1;
	const double mm = coordinate * 1000;
	double sum = 0;
	for (std::size_t i = 0; i < widths.size(); ++i) {
		sum += widths[i];
		// The tolerance keeps a boundary coordinate in the lower cell when rounding leaves the sum
		// a trace too small, such as 9.9999999999 against 10.
		if (sum > mm || std::fabs(sum - mm) < 1e-9)
			return static_cast<int>(i);
	}
	return static_cast<int>(widths.size()) - 1;
}

} // namespace PLANO
