#include "KorReportOutput1D.h"

KorReportOutput1D::KorReportOutput1D(KorReportSettings * settings, int fontPointSize) :
	KorReportBase(settings, fontPointSize)
{
}
