#ifndef CMD_DiscretiserSettingsH
#define CMD_DiscretiserSettingsH

#include <limits>
#include <string>

#include <KORVINA/Project.h>
#include <KORVINA/Range.h>

namespace CMD {

/*! What one run of the discretiser works on: the project read from the file and the settings
	taken from the command line. Directions are indexed 0 x, 1 y, 2 z.
*/
struct DiscretiserSettings {
	/*! The three ways to refine the selection. */
	enum mode_t {
		M_Automatic,	///< clustered toward material boundaries and interfaces
		M_Variable,		///< clustered toward the sides chosen with the side flags
		M_Equidistant	///< equal steps (columns only)
	};

	/*! The project as read from the project file. */
	KORVINA::Project	m_project;
	/*! The project file (UTF-8). */
	std::string			m_projectFile;
	/*! The file written; empty means the project file. */
	std::string			m_outputFile;

	mode_t				m_mode = M_Automatic;
	/*! Direction flags: 1 x, 2 y, 4 z. */
	int					m_directions = 7;

	double				m_stretch[3] = { 1.25, 1.25, 1.25 };
	/*! Minimum element widths in m. */
	double				m_minimum[3] = { 0.001, 0.001, 0.001 };
	/*! Maximum element widths in m; the largest double means no limit. */
	double				m_maximum[3] = { std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
										 std::numeric_limits<double>::max() };
	/*! Disc modes of variable mode: 0 none, 1 low side, 2 high side, 3 both sides. */
	int					m_discMode[3] = { 0, 0, 0 };

	/*! Equidistant mode: element count (at least 1). */
	unsigned int		m_n = 10;
	/*! Equidistant mode: target element width in m (greater than 0). */
	double				m_d = 0.0001;
	/*! Equidistant mode: the width follows from the element count. */
	bool				m_useCount = false;
	/*! Equidistant mode: the element count applies to each column of the range. */
	bool				m_perElement = false;

	/*! The selected element range, inclusive. */
	KORVINA::Range		m_selection;
};

} // namespace CMD

#endif // CMD_DiscretiserSettingsH
