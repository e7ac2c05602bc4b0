#include "KorReportFrameInitialCondition2D.h"

#include "KorReportBase.h"
#include "KorReportFrameFunctions.h"

KorReportFrameInitialCondition2D::KorReportFrameInitialCondition2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameBase(report, textDocument),
	m_korReport(report),
	m_names(assignmentReferenceNames(report->projectHelper().m_assignments, KORVINA::Assignment::AT_InitialCondition)),
	m_title(textDocument),
	m_message(textDocument),
	m_overviewTable(textDocument, true, QSize(), nullptr)
{
	for (int i = 1; i <= m_names.size(); ++i)
		m_sketchNumbers.push_back(i);
}


KorReportFrameInitialCondition2D::~KorReportFrameInitialCondition2D() {
	m_items.clear();
}


void KorReportFrameInitialCondition2D::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	Panelo::ReportFrameBase::update(device, width);
}
