/*
 * Turns the side setting into a word or into the sweeps to run, and opens and fills the ADI
 * statistics file. No state is kept here: openStatistics() hands the stream to the caller, who
 * passes it back for each row.
 */
#include "ODEKIT/PrecondADICommon.h"

#include <fstream>
#include <iomanip>
#include <ostream>
#include <string>

#include <ZEK/Path.h>

#include "ODEKIT/StatisticsFileNames.h"
#include "ODEKIT/StatisticsFormat.h"

namespace ODEKIT {

const char * PrecondADICommon::sideWord(int side) {
	switch (side) {
		case 1 : return "left";
		case 2 : return "right";
		case 3 : return "both";
		default : return "";
	}
}


// Sides 1 and 2 run both sweeps in one call. Side 3 splits them: lr 1 runs X only, lr 2 runs Y
// only. An unknown side runs neither.
void PrecondADICommon::directions(int side, int lr, bool & applyX, bool & applyY) {
	applyX = applyY = false;
	if (side == 1 || side == 2)
		applyX = applyY = true;
	else if (side == 3) {
		applyX = (lr == 1);
		applyY = (lr == 2);
	}
}


std::unique_ptr<std::ofstream> PrecondADICommon::openStatistics(const ZEK::Path & logDir, int side, bool restart,
																const char * extraColumn)
{
	const std::string fileName = StatisticsFileNames::precondADI(side);
	std::unique_ptr<std::ofstream> out = openStatisticsFile(logDir, fileName.c_str(), restart);
	// A continued file gets no new header row, and a null stream goes back to the caller as it is.
	if (restart || out == nullptr)
		return out;
	*out << std::right << std::setw(25) << "Time\t" << std::setw(17) << "BTriDiagJacEvals\t"
		 << std::setw(17) << "BTriDiagRhsEvals";
	if (extraColumn != nullptr)
		*out << std::setw(17) << extraColumn;
	*out << std::endl;
	return out;
}


void PrecondADICommon::writeStatisticsRow(std::ostream & out, double t, unsigned int jacEvals,
										  unsigned int rhsEvals)
{
	out << std::right << std::fixed << std::setprecision(10) << std::setw(25) << t << '\t'
		<< std::setw(17) << jacEvals << '\t' << std::setw(17) << rhsEvals;
}

} // namespace ODEKIT
