#ifndef KorReportOutput1DH
#define KorReportOutput1DH

#include "KorReportBase.h"

/*! The assessment report of a 1D construction. */
class KorReportOutput1D : public KorReportBase {
	Q_OBJECT
public:
	KorReportOutput1D(KorReportSettings * settings, int fontPointSize);
};

#endif // KorReportOutput1DH
