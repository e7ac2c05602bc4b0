#ifndef KorReportInput1DH
#define KorReportInput1DH

#include "KorReportBase.h"

/*! The input-data report of a 1D construction. */
class KorReportInput1D : public KorReportBase {
	Q_OBJECT
public:
	KorReportInput1D(KorReportSettings * settings, int fontPointSize);
};

#endif // KorReportInput1DH
