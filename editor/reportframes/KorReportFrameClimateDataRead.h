#ifndef KorReportFrameClimateDataReadH
#define KorReportFrameClimateDataReadH

namespace KORVINA {
	class ClimateCond;
}

/*! Makes a climate condition ready for evaluation for the report charts.

	A data-file condition (kind TabulatedData) whose tabulated data are still empty gets them read
	from its file: CCD files, tab-separated CSV/TSV files (column 0 time, the value column chosen by
	a "?N" suffix, 1 by default) and result files. Without the interpolation flag the values become
	steps that hold until 1e-5 s before the next time point. Then the condition is prepared.

	Returns true when the condition is ready (read now, read before or not a file condition);
	false for an unsupported file kind or any failure. Errors of the delimited-text and result-file
	readers are written to the message handler, all others are dropped silently. No exception leaves
	the function; after a failure the condition may be partly changed, so pass a copy.
*/
bool readClimateData(KORVINA::ClimateCond & condition);

#endif // KorReportFrameClimateDataReadH
