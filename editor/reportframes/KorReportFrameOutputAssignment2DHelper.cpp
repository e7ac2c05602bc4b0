#include "KorReportFrameOutputAssignment2DHelper.h"

#include <KORVINA/Assignment.h>
#include <KORVINA/Disc.h>
#include <KORVINA/OutputFile.h>

#include "KorReportBase.h"

KorReportFrameOutputAssignment2DHelper::KorReportFrameOutputAssignment2DHelper(KorReportBase * report,
																			   QTextDocument * textDocument) :
	m_report(report),
	m_textDocument(textDocument),
	m_table(textDocument, true, QSize(), nullptr)
{
}


void KorReportFrameOutputAssignment2DHelper::addOutputTable(const std::vector<const KORVINA::OutputFile *> &,
															Panelo::ReportFrameBase *, QPaintDevice *, double, bool)
{
}


std::vector<const KORVINA::OutputFile *> outputDefinitionsByName(const KorReportBase *, const QStringList &) {
	return std::vector<const KORVINA::OutputFile *>();
}


QString formatTimeValue(double) {
	return QString();
}


QRectF areaRectangle2D(const KORVINA::Assignment &, const KORVINA::Disc &) {
	return QRectF();
}
