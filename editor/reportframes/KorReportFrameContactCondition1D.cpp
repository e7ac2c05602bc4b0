#include "KorReportFrameContactCondition1D.h"

#include "KorReportBase.h"


KorReportFrameContactCondition1D::KorReportFrameContactCondition1D(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_korReport(report),
	m_title(textDocument),
	m_message(textDocument)
{
}


KorReportFrameContactCondition1D::~KorReportFrameContactCondition1D() {
	m_items.clear();
}


void KorReportFrameContactCondition1D::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	Panelo::ReportFrameBase::update(device, width);
}
