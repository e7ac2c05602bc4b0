#ifndef KorReportOutput1DH
#define KorReportOutput1DH

#include "KorReportBase.h"
#include "KorOutputReportData.h"

/*! The assessment report of a 1D construction. */
class KorReportOutput1D : public KorReportBase {
	Q_OBJECT
public:
	KorReportOutput1D(KorReportSettings * settings, int fontPointSize);

	/*! The result data loaded for the frames. */
	const KorOutputReportData & outputReportData() const { return m_outputReportData; }
	KorOutputReportData & outputReportData() { return m_outputReportData; }

private:
	KorOutputReportData	m_outputReportData;
};

#endif // KorReportOutput1DH
