#ifndef KORVINA_RectangleCoverH
#define KORVINA_RectangleCoverH

#include <string>
#include <vector>

namespace KORVINA {

/*! Covers a 2D table of text keys with few rectangles of equal keys. The table is indexed
	[x][y] (x = column, y = row); the empty key means that nothing is assigned.

	Columns with identical keys over all rows are grouped first, then rows with identical keys
	over the column groups; a greedy cover of the compressed table (row by row, each rectangle
	grown to the right, then downward) yields rectangles in row-major order of their first cell.
	The cost grows with the number of distinct column and row patterns.
*/
class RectangleCover {
public:
	/*! One rectangle of element indices, inclusive, with its key. */
	struct Rect {
		unsigned int	m_left;
		unsigned int	m_bottom;
		unsigned int	m_right;
		unsigned int	m_top;
		std::string		m_key;
	};

	/*! The rectangles of the table, empty keys included. */
	static std::vector<Rect> cover(const std::vector<std::vector<std::string> > & keys);
};

} // namespace KORVINA

#endif // KORVINA_RectangleCoverH
