#include "KorReportFrameAdaptiveWTA2025IndoorClimateHelper.h"

#include <KORVINA/Interface.h>
#include <Panelo/ReportFrameBase.h>

KorReportFrameAdaptiveWTA2025IndoorClimateHelper::KorReportFrameAdaptiveWTA2025IndoorClimateHelper(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameTableHelper(report, textDocument)
{
}


void KorReportFrameAdaptiveWTA2025IndoorClimateHelper::addIndoorClimateDescription(const KORVINA::Interface & /*iface*/, Panelo::ReportFrameBase * /*frame*/,
										QPaintDevice * /*device*/, double /*width*/, bool /*splitAfter*/) {
}
