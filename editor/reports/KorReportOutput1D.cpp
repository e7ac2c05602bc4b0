/*
 * Assembles a 1D assessment report from general frames and three assessment frames. New data
 * passes through the base class, then the output data is loaded for the project, and the frames
 * are built last, so that they are created with both in place. Each call repeats the whole
 * sequence.
 */
#include "KorReportOutput1D.h"

#include "KorReportFrameAssessmentFrostRisk.h"
#include "KorReportFrameAssessmentMoistureAccumulation.h"
#include "KorReportFrameAssessmentMouldRisk.h"
#include "KorReportFrameConstruction1D.h"
#include "KorReportFrameProjectInfo.h"
#include "KorReportFrameSolverInfo.h"

KorReportOutput1D::KorReportOutput1D(KorReportSettings * settings, int fontPointSize) :
	KorReportBase(settings, fontPointSize)
{
	m_fileNameTag = "AssessmentReport";
}


void KorReportOutput1D::setReportData(const Panelo::ReportData * data) {
	KorReportBase::setReportData(data);
	// the helper describes the project first: its material assignments are the layers
	m_outputReportData.setProject(project());
	m_outputReportData.load(static_cast<unsigned int>(
		projectHelper().m_assignments[KORVINA::Assignment::AT_Material].size()));
	// Kept last, since the frames receive this report, whose output data has to be loaded by then.
	initFrames();
}


void KorReportOutput1D::initFrames() {
	// Without this, setting report data a second time would add every chapter again.
	clearFrames();
	addFrame(new KorReportFrameProjectInfo(this, m_textDocument), FrameProjectInfo);
	addFrame(new KorReportFrameSolverInfo(this, m_textDocument), FrameSolverInfo);
	addFrame(new KorReportFrameConstruction1D(this, m_textDocument), FrameConstruction);
	addFrame(new KorReportFrameAssessmentMoistureAccumulation(this, m_textDocument), FrameMoistureAccumulation);
	addFrame(new KorReportFrameAssessmentFrostRisk(this, m_textDocument), FrameFrostRisk);
	addFrame(new KorReportFrameAssessmentMouldRisk(this, m_textDocument), FrameMouldRisk);
}
