#ifndef CMD_GridRegenerationH
#define CMD_GridRegenerationH

namespace CMD {

struct DiscretiserSettings;

/*! The working half of the discretiser: merges the existing refinement inside the selection,
	refines it again in the chosen mode, reports statistics of the new grid and writes the project.

	All work happens on copies of the discretisation and the assignments; the project is changed
	and written only after the refinement succeeded. Messages go to the message handler under
	"[main]".
*/
class GridRegeneration {
public:
	/*! How a run ended (a refinement failure is thrown instead). */
	enum result_t {
		R_Written,				///< the project file was written
		R_PreparationFailed,	///< the grid could not be prepared (reported)
		R_CellTooSmall,			///< the new grid has a width no run can work with (reported; nothing written)
		R_WriteFailed			///< the project file could not be written (reported; the old file is kept)
	};

	/*! Runs the regeneration. Throws a ZEK::Exception when the refinement fails; nothing is
		written then.
	*/
	static result_t run(DiscretiserSettings & settings);
};

} // namespace CMD

#endif // CMD_GridRegenerationH
