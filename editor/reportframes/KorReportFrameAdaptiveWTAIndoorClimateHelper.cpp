#include "KorReportFrameAdaptiveWTAIndoorClimateHelper.h"

#include <KORVINA/Interface.h>
#include <Panelo/ReportFrameBase.h>

KorReportFrameAdaptiveWTAIndoorClimateHelper::KorReportFrameAdaptiveWTAIndoorClimateHelper(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameTableHelper(report, textDocument)
{
}


void KorReportFrameAdaptiveWTAIndoorClimateHelper::addIndoorClimateDescription(const KORVINA::Interface & /*iface*/, Panelo::ReportFrameBase * /*frame*/,
										QPaintDevice * /*device*/, double /*width*/, bool /*splitAfter*/) {
}
