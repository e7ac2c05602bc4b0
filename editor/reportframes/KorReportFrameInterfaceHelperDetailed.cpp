// The description of detailed interfaces: their boundary conditions and the climate conditions these use.

#include "KorReportFrameInterfaceHelper.h"

void KorReportFrameInterfaceHelper::clearConditionHelpers() {
	m_boundaryConditionHelpers.clear();
	m_climateConditionHelpers.clear();
}

void KorReportFrameInterfaceHelper::addDetailedInterface(const KORVINA::Interface &, Panelo::ReportFrameBase *,
														 QPaintDevice *, double)
{
}
