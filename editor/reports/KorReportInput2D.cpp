#include "KorReportInput2D.h"

KorReportInput2D::KorReportInput2D(KorReportSettings * settings, int fontPointSize) :
	KorReportBase(settings, fontPointSize)
{
}
