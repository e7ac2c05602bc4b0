#include "KorReportFrameOutputs1D.h"

#include "KorReportBase.h"


KorReportFrameOutputs1D::KorReportFrameOutputs1D(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_korReport(report),
	m_title(textDocument),
	m_gridsTitle(textDocument),
	m_wholeTitle(textDocument),
	m_areasTitle(textDocument),
	m_noGridsText(textDocument),
	m_noWholeText(textDocument),
	m_noAreasText(textDocument),
	m_gridTable(textDocument, true, QSize(), nullptr)
{
	updateOutputGroups();
}


KorReportFrameOutputs1D::~KorReportFrameOutputs1D() {
	m_items.clear();
}


void KorReportFrameOutputs1D::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	Panelo::ReportFrameBase::update(device, width);
}


void KorReportFrameOutputs1D::updateOutputGroups() {
}
