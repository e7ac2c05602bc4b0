#include "KorReportFrameFieldCondition1D.h"

#include "KorReportBase.h"


KorReportFrameFieldCondition1D::KorReportFrameFieldCondition1D(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_korReport(report),
	m_title(textDocument),
	m_note(textDocument)
{
}


KorReportFrameFieldCondition1D::~KorReportFrameFieldCondition1D() {
	m_items.clear();
}


void KorReportFrameFieldCondition1D::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	Panelo::ReportFrameBase::update(device, width);
}
