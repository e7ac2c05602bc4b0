#ifndef KorReportFrameClimateChartsH
#define KorReportFrameClimateChartsH

#include <QCoreApplication>

#include <vector>

#include <Panelo/ReportFrameBase.h>

namespace Panelo {
	class TextFrame;
}

class KorReportLocationClimate;

/*! Charts the eight quantities of the project's location climate file over the year, each under a
	small heading. */
class KorReportFrameClimateCharts : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameClimateCharts)
public:
	/*! Number of charted quantities. */
	static const int NUM_CHARTS = 8;

	KorReportFrameClimateCharts(KorReportLocationClimate * report, QTextDocument * textDocument);
	~KorReportFrameClimateCharts() override;

	/*! Rebuilds the items (earlier ones are dropped) and measures the frame. */
	void update(QPaintDevice * device, double width) override;

private:
	KorReportLocationClimate *			m_locationReport;
	Panelo::TextFrame *					m_title;
	Panelo::TextFrame *					m_message;
	/*! One heading per chart. */
	std::vector<Panelo::TextFrame *>	m_headings;
	/*! The "no data" line of each chart whose quantity has no values. */
	std::vector<Panelo::TextFrame *>	m_noDataNotes;
};

#endif // KorReportFrameClimateChartsH
