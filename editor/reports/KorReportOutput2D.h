#ifndef KorReportOutput2DH
#define KorReportOutput2DH

#include "KorReportBase.h"
#include "KorOutputReportData.h"

/*! The assessment report of a 2D construction. */
class KorReportOutput2D : public KorReportBase {
	Q_OBJECT
public:
	KorReportOutput2D(KorReportSettings * settings, int fontPointSize);

	/*! The result data loaded for the frames. */
	const KorOutputReportData & outputReportData() const { return m_outputReportData; }
	KorOutputReportData & outputReportData() { return m_outputReportData; }

private:
	KorOutputReportData	m_outputReportData;
};

#endif // KorReportOutput2DH
