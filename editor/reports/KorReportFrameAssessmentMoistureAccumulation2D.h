#ifndef KorReportFrameAssessmentMoistureAccumulation2DH
#define KorReportFrameAssessmentMoistureAccumulation2DH

#include "KorReportFrameAssessmentMoistureAccumulation.h"

/*! The moisture-accumulation check of a 2D construction (frame id 9): evaluates only the yearly
	series of the total construction and charts its hourly series. */
class KorReportFrameAssessmentMoistureAccumulation2D : public KorReportFrameAssessmentMoistureAccumulation {
public:
	/*! The report is a KorReportOutput2D. */
	KorReportFrameAssessmentMoistureAccumulation2D(KorReportBase * report, QTextDocument * textDocument) :
		KorReportFrameAssessmentMoistureAccumulation(report, textDocument, true)
	{}
};

#endif // KorReportFrameAssessmentMoistureAccumulation2DH
