#ifndef TABLO_GridCoordinatesH
#define TABLO_GridCoordinatesH

#include <string>
#include <vector>

#include <ZEK/Unit.h>

namespace TABLO {

class GeoFile;

/*! Outline of a construction in the x-y plane, for drawing: the grid-line segments where
	the material changes and where the construction ends.

	A segment is (position of the grid line, start, end) along that line, in metres.
*/
class GridCoordinates {
public:
	/*! One line segment: grid-line coordinate, start and end coordinate along the line. */
	struct Segment {
		double	m_position = 0;
		double	m_start = 0;
		double	m_end = 0;
	};

	/*! Empty outline; both axis units are the given unit. */
	explicit GridCoordinates(const std::string & unit = "m");

	/*! Recomputes the outline from the element table and the grid of the geometry.
		Elements whose grid indices lie outside the grid are left out.
	*/
	void update(const GeoFile & geometry);

	/*! True when all four segment vectors are empty. */
	bool isEmpty() const;

	/*! True when the vertical material lines and the vertical border lines are empty.
		Defined in the editor-side library.
	*/
	bool firstAndThirdEmpty() const;

	/*! Vertical segments (x, y start, y end) on borders between different materials. */
	std::vector<Segment>	m_verticalMaterialLines;
	/*! Horizontal segments (y, x start, x end) on borders between different materials. */
	std::vector<Segment>	m_horizontalMaterialLines;
	/*! Vertical segments on the outer border of the construction. */
	std::vector<Segment>	m_verticalBorderLines;
	/*! Horizontal segments on the outer border of the construction. */
	std::vector<Segment>	m_horizontalBorderLines;

	/*! Unit of the x axis. */
	ZEK::Unit				m_xUnit;
	/*! Unit of the y axis. */
	ZEK::Unit				m_yUnit;
};

} // namespace TABLO

#endif // TABLO_GridCoordinatesH
