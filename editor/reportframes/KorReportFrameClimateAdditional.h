#ifndef KorReportFrameClimateAdditionalH
#define KorReportFrameClimateAdditionalH

#include <QCoreApplication>

#include <Panelo/ReportFrameBase.h>

namespace ZEK {
	class UnitVector;
}
namespace Panelo {
	class Table;
	class TextFrame;
}

class KorReportLocationClimate;

/*! Rain and mean wind speed of the project's location climate, in total and per wind sector,
	and the global solar radiation on a horizontal surface and on walls facing south and west. */
class KorReportFrameClimateAdditional : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameClimateAdditional)
public:
	/*! Wind sectors, as the rows of the rain and wind table. */
	enum Sector {
		North,
		East,
		South,
		West,
		NUM_SECTORS
	};

	KorReportFrameClimateAdditional(KorReportLocationClimate * report, QTextDocument * textDocument);
	~KorReportFrameClimateAdditional() override;

	/*! Rebuilds the items (earlier ones are dropped) and measures the frame. */
	void update(QPaintDevice * device, double width) override;

	/*! The sector of a mean wind direction in degrees: North below 45 and above 325, East up to
		135, South up to 225, West up to 325. */
	static Sector sectorOfDirection(double direction);

private:
	/*! The horizontal chart and the two wall charts of the global radiation at the time points middles. */
	void addRadiationCharts(QPaintDevice * device, double width, unsigned int L, const ZEK::UnitVector & middles,
							const ZEK::UnitVector & horizontal, const ZEK::UnitVector & south,
							const ZEK::UnitVector & west);

	KorReportLocationClimate *	m_locationReport;
	Panelo::TextFrame *			m_title;
	Panelo::TextFrame *			m_message;
	Panelo::Table *				m_table;
	Panelo::TextFrame *			m_rainWindHeading;
	Panelo::TextFrame *			m_radiationHeading;
	Panelo::TextFrame *			m_chartCaption;
	/*! Says that missing values were left out of the sums. */
	Panelo::TextFrame *			m_missingNote;
};

#endif // KorReportFrameClimateAdditionalH
