#ifndef KorReportInput2DH
#define KorReportInput2DH

#include "KorReportBase.h"

/*! The input-data report of a 2D construction. */
class KorReportInput2D : public KorReportBase {
	Q_OBJECT
public:
	KorReportInput2D(KorReportSettings * settings, int fontPointSize);
};

#endif // KorReportInput2DH
