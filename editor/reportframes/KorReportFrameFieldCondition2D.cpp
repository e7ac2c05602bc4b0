#include "KorReportFrameFieldCondition2D.h"

#include "KorReportBase.h"
#include "KorReportFrameFunctions.h"

KorReportFrameFieldCondition2D::KorReportFrameFieldCondition2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameBase(report, textDocument),
	m_korReport(report),
	m_names(assignmentReferenceNames(report->projectHelper().m_assignments, KORVINA::Assignment::AT_FieldCondition)),
	m_title(textDocument),
	m_note(textDocument),
	m_overviewTable(textDocument, true, QSize(), nullptr)
{
	for (int i = 1; i <= m_names.size(); ++i)
		m_sketchNumbers.push_back(i);
}


KorReportFrameFieldCondition2D::~KorReportFrameFieldCondition2D() {
	m_items.clear();
}


void KorReportFrameFieldCondition2D::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	Panelo::ReportFrameBase::update(device, width);
}
