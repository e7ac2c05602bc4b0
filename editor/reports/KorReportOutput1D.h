#ifndef KorReportOutput1DH
#define KorReportOutput1DH

#include "KorReportBase.h"
#include "KorOutputReportData.h"

/*! The assessment report of a 1D construction. */
class KorReportOutput1D : public KorReportBase {
	Q_OBJECT
public:
	/*! Frame ids of the report. */
	enum FrameId {
		FrameProjectInfo = 2,
		FrameSolverInfo = 3,
		FrameConstruction = 4,
		FrameMoistureAccumulation = 9,
		FrameFrostRisk = 10,
		FrameMouldRisk = 11
	};

	KorReportOutput1D(KorReportSettings * settings, int fontPointSize);

	/*! Describes the project, loads its assessment results and builds the frames anew. */
	void setReportData(const Panelo::ReportData * data) override;
	/*! Creates the frames 2, 3, 4, 9, 10 and 11. */
	void initFrames() override;

	/*! The result data loaded for the frames. */
	const KorOutputReportData & outputReportData() const { return m_outputReportData; }
	KorOutputReportData & outputReportData() { return m_outputReportData; }

private:
	KorOutputReportData	m_outputReportData;
};

#endif // KorReportOutput1DH
