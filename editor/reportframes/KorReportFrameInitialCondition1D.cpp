#include "KorReportFrameInitialCondition1D.h"

#include "KorReportBase.h"


KorReportFrameInitialCondition1D::KorReportFrameInitialCondition1D(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_korReport(report),
	m_title(textDocument),
	m_defaultTitle(textDocument),
	m_defaultTable(textDocument, true, QSize(), nullptr)
{
}


KorReportFrameInitialCondition1D::~KorReportFrameInitialCondition1D() {
	m_items.clear();
}


void KorReportFrameInitialCondition1D::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	Panelo::ReportFrameBase::update(device, width);
}
