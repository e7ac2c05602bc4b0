#ifndef KorReportOutput2DH
#define KorReportOutput2DH

#include "KorReportBase.h"
#include "KorOutputReportData.h"

/*! The assessment report of a 2D construction. */
class KorReportOutput2D : public KorReportBase {
	Q_OBJECT
public:
	/*! Frame ids of the report. */
	enum FrameId {
		FrameProjectInfo = 2,
		FrameSolverInfo = 3,
		FrameConstruction = 4,
		FrameMoistureAccumulation = 9,
		FrameFrostRisk = 10
	};

	KorReportOutput2D(KorReportSettings * settings, int fontPointSize);

	/*! Describes the project, loads its assessment results and builds the frames anew. */
	void setReportData(const Panelo::ReportData * data) override;
	/*! Creates the frames 2, 3, 4, 9 and 10. */
	void initFrames() override;

	/*! The result data loaded for the frames. */
	const KorOutputReportData & outputReportData() const { return m_outputReportData; }
	KorOutputReportData & outputReportData() { return m_outputReportData; }

private:
	KorOutputReportData	m_outputReportData;
};

#endif // KorReportOutput2DH
