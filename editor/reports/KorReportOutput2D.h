#ifndef KorReportOutput2DH
#define KorReportOutput2DH

#include "KorReportBase.h"

/*! The assessment report of a 2D construction. */
class KorReportOutput2D : public KorReportBase {
	Q_OBJECT
public:
	KorReportOutput2D(KorReportSettings * settings, int fontPointSize);
};

#endif // KorReportOutput2DH
