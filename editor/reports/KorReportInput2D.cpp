/*
 * Builds the frames of a 2D input report and notes, by frame id, which sketches each frame draws.
 * New report data goes to the base class first and then triggers a full rebuild, so frames and
 * sketch numbers always change together. Other classes read the recorded numbers instead of asking
 * the frames.
 */
#include "KorReportInput2D.h"

#include <QTextDocument>
#include <QTextOption>

#include "KorReportFrameBase.h"
#include "KorReportFrameConstruction2D.h"
#include "KorReportFrameContactCondition2D.h"
#include "KorReportFrameFieldCondition2D.h"
#include "KorReportFrameInitialCondition2D.h"
#include "KorReportFrameInterfaces2D.h"
#include "KorReportFrameOutputs2D.h"
#include "KorReportFrameProjectInfo.h"
#include "KorReportFrameSolverInfo.h"
#include "KorReportInput1D.h"

KorReportInput2D::KorReportInput2D(Panelo::ReportSettingsBase * settings, int fontPointSize) :
	KorReportBase(settings, fontPointSize)
{
	m_fileNameTag = "InputReport";
	QTextOption option = m_textDocument->defaultTextOption();
	// a word longer than its line (a file path) breaks instead of being cut off at the edge
	option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
	m_textDocument->setDefaultTextOption(option);
}


KorReportInput2D::~KorReportInput2D() {
	m_frameSketchNumbers.clear();
}


void KorReportInput2D::setReportData(const Panelo::ReportData * data) {
	KorReportBase::setReportData(data);
	// Has to follow the base call: the frames are constructed with this report and are asked for
	// their sketches while they are being added.
	initFrames();
}


void KorReportInput2D::addFrame(Panelo::ReportFrameBase * frame, int frameType) {
	Panelo::Report::addFrame(frame, frameType);
}


void KorReportInput2D::initFrames() {
	// addFrameWithSketches writes entries only for frames that have sketches, so without this a
	// frame that lost its last sketch would keep its old numbers.
	m_frameSketchNumbers.clear();
	clearFrames();
	typedef KorReportInput1D R;
	addFrameWithSketches(new KorReportFrameProjectInfo(this, m_textDocument), R::FrameProjectInfo);
	addFrameWithSketches(new KorReportFrameSolverInfo(this, m_textDocument), R::FrameSolverInfo);
	addFrameWithSketches(new KorReportFrameConstruction2D(this, m_textDocument), R::FrameConstruction);
	addFrameWithSketches(new KorReportFrameInterfaces2D(this, m_textDocument), R::FrameInterfaces);
	addFrameWithSketches(new KorReportFrameContactCondition2D(this, m_textDocument), R::FrameContactConditions);
	addFrameWithSketches(new KorReportFrameInitialCondition2D(this, m_textDocument), R::FrameInitialConditions);
	addFrameWithSketches(new KorReportFrameFieldCondition2D(this, m_textDocument), R::FrameFieldConditions);
	addFrameWithSketches(new KorReportFrameOutputs2D(this, m_textDocument), R::FrameOutputs);
}


void KorReportInput2D::addFrameWithSketches(Panelo::ReportFrameBase * frame, int id) {
	addFrame(frame, id);
	// A frame of another class still belongs to the report, but it gets neither an id nor an entry
	// in the map.
	KorReportFrameBase * sketchFrame = dynamic_cast<KorReportFrameBase *>(frame);
	if (sketchFrame == nullptr)
		return;
	sketchFrame->setFrameType(id);
	if (sketchFrame->numberOfSketches() >= 1)
		m_frameSketchNumbers[id] = sketchFrame->sketchNumbers();
}
