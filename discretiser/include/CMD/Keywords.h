#ifndef CMD_KeywordsH
#define CMD_KeywordsH

namespace CMD {

/*! The command-line vocabulary of the discretiser: its flags and value options, in the order in
	which they are registered with the argument parser. The keyword texts, one-letter forms and
	help texts come from CMD::KeywordList under the type names "Keywords::flags_t" and
	"Keywords::options_t".
*/
class Keywords {
public:
	/*! Flags (options with the default "false"). */
	enum flags_t {
		F_AllBoundaries,	// Keyword: allBoundaries
		F_Left,				// Keyword: left
		F_Right,			// Keyword: right
		F_Top,				// Keyword: top
		F_Bottom,			// Keyword: bottom
		F_Front,			// Keyword: front
		F_Back,				// Keyword: back
		F_CloseOnExit,		// Keyword: close-on-exit
		NUM_F
	};

	/*! Options with a value. */
	enum options_t {
		O_VerbosityLevel,	// Keyword: verbosity-level
		O_Mode,				// Keyword: mode
		O_Direction,		// Keyword: direction
		O_LevelOfDetail,	// Keyword: level-of-detail
		O_Selection,		// Keyword: selection
		O_StretchX,			// Keyword: stretchX
		O_StretchY,			// Keyword: stretchY
		O_StretchZ,			// Keyword: stretchZ
		O_MinimumX,			// Keyword: minimumX
		O_MinimumY,			// Keyword: minimumY
		O_MinimumZ,			// Keyword: minimumZ
		O_MaximumX,			// Keyword: maximumX
		O_MaximumY,			// Keyword: maximumY
		O_MaximumZ,			// Keyword: maximumZ
		O_NXYZ,				// Keyword: nXYZ
		O_NXYZEach,			// Keyword: nXYZEach
		O_DXYZ,				// Keyword: dXYZ
		O_OutputFile,		// Keyword: output-file
		NUM_O
	};
};

} // namespace CMD

#endif // CMD_KeywordsH
