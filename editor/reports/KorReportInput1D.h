#ifndef KorReportInput1DH
#define KorReportInput1DH

#include "KorReportBase.h"

/*! The input-data report of a 1D construction (along x, or vertical along y): project
	information, solver settings, construction, interfaces with their climate, contact, initial
	and field conditions and outputs, one frame each. Every frame is always created; the report
	settings' activated frames decide which are printed. */
class KorReportInput1D : public KorReportBase {
	Q_OBJECT
public:
	/*! Frame ids of the input reports, shared with the report settings and the preview pages. */
	enum FrameIds {
		FrameProjectInfo = 2,
		FrameSolverInfo = 3,
		FrameConstruction = 4,
		FrameInterfaces = 5,
		FrameContactConditions = 6,
		FrameInitialConditions = 7,
		FrameFieldConditions = 8,
		FrameOutputs = 15
	};

	KorReportInput1D(Panelo::ReportSettingsBase * settings, int fontPointSize);

	/*! Describes the project anew and rebuilds all frames. */
	void setReportData(const Panelo::ReportData * data) override;
	/*! Drops the frames and creates them again in chapter order. */
	void initFrames() override;
};

#endif // KorReportInput1DH
