#include "KorReportInput1D.h"

KorReportInput1D::KorReportInput1D(KorReportSettings * settings, int fontPointSize) :
	KorReportBase(settings, fontPointSize)
{
}
