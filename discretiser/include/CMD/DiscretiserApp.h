#ifndef CMD_DiscretiserAppH
#define CMD_DiscretiserAppH

#include <iosfwd>

namespace CMD {

/*! The program KorvinaDiscretiser: evaluates the command line and the project file, runs the
	grid regeneration and returns the exit code.

	Exit codes: 0 project written (or help printed), 1 missing/unreadable project file, invalid
	options (also a number that is not finite, a width below 1 um, a maximum below the minimum),
	a refined grid with a cell below 1 um (nothing written) and critical errors, 2/3 malformed
	first/second selection coordinate, 4 non-numeric selection, 5/6/7 non-numeric stretch factor
	x/y/z, 8 a grid direction without steps, 9 selection outside the grid, 10 non-numeric level
	of detail, 11 project file not written.
*/
class DiscretiserApp {
public:
	/*! Exit codes of the program. */
	enum exitCode_t {
		EC_Success				= 0,
		EC_Error				= 1,
		EC_FirstCoordinate		= 2,
		EC_SecondCoordinate		= 3,
		EC_SelectionValue		= 4,
		EC_StretchX				= 5,
		EC_StretchY				= 6,
		EC_StretchZ				= 7,
		EC_EmptyGrid			= 8,
		EC_SelectionOutOfGrid	= 9,
		EC_LevelOfDetail		= 10,
		EC_WriteFailed			= 11
	};

	/*! Runs the program on the argument vector (argv[0] the program path); help and man page
		go to out. Waits for a key at the end only when standard input and output are terminals
		and close-on-exit is not given.
	*/
	static int run(int argc, const char * const argv[], std::ostream & out);

	/*! The exit-code table printed after the help page. */
	static const char * const EXIT_CODE_HELP;
};

} // namespace CMD

#endif // CMD_DiscretiserAppH
