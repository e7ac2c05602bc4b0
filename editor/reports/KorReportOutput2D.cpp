#include "KorReportOutput2D.h"

KorReportOutput2D::KorReportOutput2D(KorReportSettings * settings, int fontPointSize) :
	KorReportBase(settings, fontPointSize)
{
}
