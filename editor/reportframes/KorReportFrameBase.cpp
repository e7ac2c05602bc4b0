/*
 * Construction only passes both arguments to the base; the sketch numbers start empty.
 */
#include "KorReportFrameBase.h"

KorReportFrameBase::KorReportFrameBase(Panelo::Report * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument)
{
}
