/*
 * Assembles the location climate report from four frames. setReportData() checks the type of the
 * data, stores the project pointer and then calls initFrames(), so frames can already reach the
 * project through the report while they are built.
 */
#include "KorReportLocationClimate.h"

#include "KorReportBase.h"

#include <QTextDocument>
#include <QTextOption>

#include <ZEK/Exception.h>

#include "KorReportFrameClimateAdditional.h"
#include "KorReportFrameClimateCharts.h"
#include "KorReportFrameClimateDescription.h"
#include "KorReportFrameProjectInfo.h"

namespace KORVINA {
	class Project;
}

KorReportLocationClimate::KorReportLocationClimate(Panelo::ReportSettingsBase * settings, int fontPointSize) :
	Panelo::Report(settings, fontPointSize)
{
	// Starts from the document's present option so that only the wrap mode changes.
	QTextOption option = m_textDocument->defaultTextOption();
	// a word longer than its line (a file path) breaks instead of being cut off at the edge
	option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
	m_textDocument->setDefaultTextOption(option);
}


void KorReportLocationClimate::setReportData(const Panelo::ReportData * data) {
	const Panelo::ReportData1<const KORVINA::Project> * projectData =
		dynamic_cast<const Panelo::ReportData1<const KORVINA::Project> *>(data);
	// Data of another type, or null, throw before anything is changed, so the previous project and
	// frames stay.
	if (projectData == nullptr)
		throw ZEK::Exception("Report data do not hold a project.", "[KorReportLocationClimate::setReportData]");
	m_project = projectData->m_data;
	initFrames();
}


void KorReportLocationClimate::initFrames() {
	// Runs on every setReportData(), so earlier frames must go or each would appear twice.
	clearFrames();
	addFrame(new KorReportFrameProjectInfo(this, m_textDocument), FrameProjectInfo);
	addFrame(new KorReportFrameClimateDescription(this, m_textDocument), FrameClimateDescription);
	addFrame(new KorReportFrameClimateCharts(this, m_textDocument), FrameClimateCharts);
	addFrame(new KorReportFrameClimateAdditional(this, m_textDocument), FrameClimateAdditional);
}


QString KorReportLocationClimate::suggestedFileName() const {
	return KorReportBase::pdfFileName(m_project, "LocationReport");
}
