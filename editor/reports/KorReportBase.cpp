/*
 * Hands settings and font size to the Panelo report and stores the data pointer unowned.
 */
#include "KorReportBase.h"

#include "KorReportSettings.h"

KorReportBase::KorReportBase(KorReportSettings * settings, int fontPointSize) :
	Panelo::Report(settings, fontPointSize)
{
}


void KorReportBase::setReportData(const Panelo::ReportData * data) {
	m_reportData = data;
}


void KorReportBase::initFrames() {
}
