#ifndef KorReportFrameInterfacesAndClimateH
#define KorReportFrameInterfacesAndClimateH

#include <memory>

#include <QCoreApplication>

#include <Panelo/ReportFrameBase.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include "KorReportFrameAdaptiveWTA2025IndoorClimateHelper.h"
#include "KorReportFrameAdaptiveWTAIndoorClimateHelper.h"
#include "KorReportFrameInterfaceHelper.h"

namespace KORVINA {
	class Interface;
}
namespace WTX {
	class ClimateDataLoader;
}

class KorReportBase;

/*! The interfaces chapter of the 1D input report: the interface on each side of the construction
	(with the WTA adaptive indoor climate tables when the report settings ask for them) and,
	optionally, the location (outdoor) climate with charts and a rain and wind table. */
class KorReportFrameInterfacesAndClimate : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameInterfacesAndClimate)
public:
	KorReportFrameInterfacesAndClimate(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameInterfacesAndClimate() override;

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;

	/*! The rain and wind table, or the message table of the climate part. */
	const Panelo::Table & climateTable() const { return m_climateTable; }

private:
	/*! The first project interface of that name; an empty interface when there is none. */
	KORVINA::Interface sideInterface(const std::string & name) const;
	/*! The WTA table of a side (0 first, 1 second) when the settings ask for it. */
	void addWTATable(const KORVINA::Interface & iface, int side, QPaintDevice * device, double width);
	/*! The location climate part: heading, charts and the rain and wind table, or a message. */
	void addLocationClimate(QPaintDevice * device, double width);
	/*! Fills the rain and wind table from the loaded climate data and adds the charts. */
	void addClimateCharts(const WTX::ClimateDataLoader & loader, QPaintDevice * device, double width);
	/*! The spacing unit: the descent of a level-1 heading line. */
	double spacing() const;

	KorReportBase *												m_korReport;
	Panelo::TextFrame											m_title;
	Panelo::TextFrame											m_firstSideHeading;
	Panelo::TextFrame											m_secondSideHeading;
	KorReportFrameInterfaceHelper								m_firstSideHelper;
	KorReportFrameInterfaceHelper								m_secondSideHelper;
	KorReportFrameAdaptiveWTAIndoorClimateHelper				m_firstSideWTA;
	KorReportFrameAdaptiveWTAIndoorClimateHelper				m_secondSideWTA;
	KorReportFrameAdaptiveWTA2025IndoorClimateHelper			m_firstSideWTA2025;
	KorReportFrameAdaptiveWTA2025IndoorClimateHelper			m_secondSideWTA2025;
	Panelo::TextFrame											m_climateHeading;
	Panelo::Table												m_climateTable;
};

#endif // KorReportFrameInterfacesAndClimateH
