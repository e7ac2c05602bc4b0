#include "KorReportFrameInitialConditionHelper.h"

#include <KORVINA/Assignment.h>
#include <KORVINA/InitialCond.h>

#include "KorReportBase.h"

KorReportFrameInitialConditionHelper::KorReportFrameInitialConditionHelper(KorReportBase * report,
																		   QTextDocument * textDocument) :
	m_report(report),
	m_textDocument(textDocument),
	m_heading(textDocument),
	m_viewHelper(report, textDocument),
	m_table(textDocument, true, QSize(), nullptr)
{
}


void KorReportFrameInitialConditionHelper::addInitialCondition(const KORVINA::InitialCond &, const KORVINA::Assignment &,
															   Panelo::ReportFrameBase *, QPaintDevice *, double, bool,
															   const QString &)
{
}


void KorReportFrameInitialConditionHelper::valueTexts(const KORVINA::InitialCond &, QString & label, QString & value) {
	label.clear();
	value.clear();
}
