#ifndef ODEKIT_PrecondADICommonH
#define ODEKIT_PrecondADICommonH

#include <fstream>
#include <memory>

namespace ZEK {
	class Path;
}

namespace ODEKIT {

/*! What the two ADI preconditioners (block-tridiagonal and sparse) share: which directional
	factors a solve applies, and their statistics file.
*/
class PrecondADICommon {
public:
	/*! The side word of the statistics file names: "left" (1), "right" (2), "both" (3), ""
		for any other side. */
	static const char * sideWord(int side);

	/*! Directional factors one solve applies: both for a left or right preconditioner; for
		both sides the x factor on the left (lr 1) and the y factor on the right (lr 2). */
	static void directions(int side, int lr, bool & applyX, bool & applyY);

	/*! Opens "precond_adi<side word>_stats.tsv" in logDir: appended on restart, else new with
		the header Time, BTriDiagJacEvals, BTriDiagRhsEvals and, when not null, extraColumn.
		Null without a log directory. */
	static std::unique_ptr<std::ofstream> openStatistics(const ZEK::Path & logDir, int side, bool restart,
										 const char * extraColumn);

	/*! Writes the common part of a statistics row (time and both counters), without line end. */
	static void writeStatisticsRow(std::ostream & out, double t, unsigned int jacEvals, unsigned int rhsEvals);
};

} // namespace ODEKIT

#endif // ODEKIT_PrecondADICommonH
