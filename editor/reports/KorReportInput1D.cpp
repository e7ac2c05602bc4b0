/*
 * Sets up the text document of the input report and fills the report with its eight frames. The
 * constructor adds no frame itself; setReportData passes the data to the base class and then
 * rebuilds the frames through initFrames, so each new set of data starts from an empty list.
 */
#include "KorReportInput1D.h"

#include <QTextDocument>
#include <QTextOption>

#include "KorReportFrameConstruction1D.h"
#include "KorReportFrameContactCondition1D.h"
#include "KorReportFrameFieldCondition1D.h"
#include "KorReportFrameInitialCondition1D.h"
#include "KorReportFrameInterfacesAndClimate.h"
#include "KorReportFrameOutputs1D.h"
#include "KorReportFrameProjectInfo.h"
#include "KorReportFrameSolverInfo.h"

KorReportInput1D::KorReportInput1D(Panelo::ReportSettingsBase * settings, int fontPointSize) :
	KorReportBase(settings, fontPointSize)
{
	m_fileNameTag = "InputReport";
	QTextOption option = m_textDocument->defaultTextOption();
	// a word longer than its line (a file path) breaks instead of being cut off at the edge
	option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
	// defaultTextOption returned a copy, so the changed wrap mode takes effect only once it is set
	// back.
	m_textDocument->setDefaultTextOption(option);
}


void KorReportInput1D::setReportData(const Panelo::ReportData * data) {
	KorReportBase::setReportData(data);
	initFrames();
}


void KorReportInput1D::initFrames() {
	// Without this, a second call would add every frame again under the same id.
	clearFrames();
	addFrame(new KorReportFrameProjectInfo(this, m_textDocument), FrameProjectInfo);
	addFrame(new KorReportFrameSolverInfo(this, m_textDocument), FrameSolverInfo);
	addFrame(new KorReportFrameConstruction1D(this, m_textDocument), FrameConstruction);
	addFrame(new KorReportFrameInterfacesAndClimate(this, m_textDocument), FrameInterfaces);
	addFrame(new KorReportFrameContactCondition1D(this, m_textDocument), FrameContactConditions);
	addFrame(new KorReportFrameInitialCondition1D(this, m_textDocument), FrameInitialConditions);
	addFrame(new KorReportFrameFieldCondition1D(this, m_textDocument), FrameFieldConditions);
	addFrame(new KorReportFrameOutputs1D(this, m_textDocument), FrameOutputs);
}
