#include "KorReportFrameContactCondition2D.h"

#include "KorReportBase.h"
#include "KorReportFrameFunctions.h"

KorReportFrameContactCondition2D::KorReportFrameContactCondition2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameBase(report, textDocument),
	m_korReport(report),
	m_names(assignmentReferenceNames(report->projectHelper().m_assignments, KORVINA::Assignment::AT_ContactCondition)),
	m_title(textDocument),
	m_message(textDocument),
	m_overviewTable(textDocument, true, QSize(), nullptr)
{
	for (int i = 1; i <= m_names.size(); ++i)
		m_sketchNumbers.push_back(i);
}


KorReportFrameContactCondition2D::~KorReportFrameContactCondition2D() {
	m_items.clear();
}


void KorReportFrameContactCondition2D::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	Panelo::ReportFrameBase::update(device, width);
}
