/*
 * Loads the results of a 2D project and fills the report with five frames. Each call of
 * setReportData runs the whole chain: base class, result data, then frames.
 */
#include "KorReportOutput2D.h"

#include "KorReportFrameAssessmentFrostRisk2D.h"
#include "KorReportFrameAssessmentMoistureAccumulation2D.h"
#include "KorReportFrameConstruction2D.h"
#include "KorReportFrameProjectInfo.h"
#include "KorReportFrameSolverInfo.h"

KorReportOutput2D::KorReportOutput2D(KorReportSettings * settings, int fontPointSize) :
	KorReportBase(settings, fontPointSize)
{
	m_fileNameTag = "AssessmentReport";
}


void KorReportOutput2D::setReportData(const Panelo::ReportData * data) {
	KorReportBase::setReportData(data);
	// The base call has to come first, because project() is read here; load() in turn follows
	// setProject().
	m_outputReportData.setProject(project());
	m_outputReportData.load(0);
	initFrames();
}


void KorReportOutput2D::initFrames() {
	// Clearing first lets initFrames run again for new data without adding the same five ids
	// twice.
	clearFrames();
	const std::pair<Panelo::ReportFrameBase *, int> frames[] = {
		{ new KorReportFrameProjectInfo(this, m_textDocument), FrameProjectInfo },
		{ new KorReportFrameSolverInfo(this, m_textDocument), FrameSolverInfo },
		{ new KorReportFrameConstruction2D(this, m_textDocument), FrameConstruction },
		{ new KorReportFrameAssessmentMoistureAccumulation2D(this, m_textDocument), FrameMoistureAccumulation },
		{ new KorReportFrameAssessmentFrostRisk2D(this, m_textDocument), FrameFrostRisk },
	};
	for (const auto & f : frames) {
		addFrame(f.first, f.second);
		// sketch frames find their stored sketch settings under their own id
		if (auto * sketchFrame = dynamic_cast<KorReportFrameBase *>(f.first))
			sketchFrame->setFrameType(f.second);
	}
}
