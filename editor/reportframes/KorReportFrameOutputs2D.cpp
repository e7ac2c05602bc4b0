#include "KorReportFrameOutputs2D.h"

#include "KorReportBase.h"


KorReportFrameOutputs2D::KorReportFrameOutputs2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameBase(report, textDocument),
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


KorReportFrameOutputs2D::~KorReportFrameOutputs2D() {
	m_items.clear();
}


void KorReportFrameOutputs2D::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	Panelo::ReportFrameBase::update(device, width);
}


void KorReportFrameOutputs2D::updateOutputGroups() {
}
