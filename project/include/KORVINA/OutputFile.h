#ifndef KORVINA_OutputFileH
#define KORVINA_OutputFileH

#include <set>
#include <string>
#include <vector>

class TiXmlElement;

namespace KORVINA {

class Assignment;
class OutputGrid;

/*! Says what is written: one quantity, reduced in space and time, at the times of one named
	output grid, for the elements or sides that output assignments give it.
	The name becomes the name of the result file.
*/
class OutputFile {
public:
	/*! Reduction in time (keywords of "OutputFile::time_type_t"). */
	enum time_type_t {
		OTT_NONE,		// Keyword: None
		OTT_MEAN,		// Keyword: Mean
		OTT_INTEGRAL,	// Keyword: Integral
		OTT_MIN,		// Keyword: Min
		OTT_MAX,		// Keyword: Max
		NUM_OTT
	};

	/*! Reduction in space (keywords of "OutputFile::space_type_t"). */
	enum space_type_t {
		OST_SINGLE,		// Keyword: Single
		OST_MEAN,		// Keyword: Mean
		OST_INTEGRAL,	// Keyword: Integral
		OST_MIN,		// Keyword: Min
		OST_MAX,		// Keyword: Max
		NUM_OST
	};

	/*! Reads an OutputFile element. Throws a ZEK::Exception; may write a warning. */
	void readXML(const TiXmlElement * element);

	/*! Links the file to the first grid named m_gridName (exact comparison). The link points
		into grids and stays valid while that vector is not changed. Throws a ZEK::Exception
		when there is no such grid.
	*/
	void assignGrid(const std::vector<OutputGrid> & grids);

	/*! True when the output yields one value per output time (a co-simulation output variable):
		at least one assignment refers to it, and either it reduces over space or exactly one
		assignment places it at a coordinate or in one element column. */
	bool yieldsScalarValue(const std::vector<Assignment> & assignments) const;

	/*! Identifies the output; also the name of its result file. */
	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends the OutputFile element. */
	void writeXML(TiXmlElement * parent) const;

	std::string				m_name;
	/*! Name of the output grid. */
	std::string				m_gridName;
	/*! Keyword of the quantity to write. */
	std::string				m_quantity;
	/*! Output unit; empty for the quantity's default. */
	std::string				m_unit;
	/*! Reduction in space. */
	space_type_t			m_spaceType = NUM_OST;
	/*! Reduction in time. */
	time_type_t				m_timeType = NUM_OTT;
	/*! Element or side numbers, filled by the simulation model from the output assignments. */
	std::set<int>			m_indices;
	/*! The grid, set by assignGrid(); not owned. A copy keeps pointing at the same grid:
		whoever copies the grids as well links the copy again with assignGrid().
	*/
	const OutputGrid *		m_grid = nullptr;
};

} // namespace KORVINA

#endif // KORVINA_OutputFileH
