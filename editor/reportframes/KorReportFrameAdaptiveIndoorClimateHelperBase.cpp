/*
 * Lays out the description of an adaptive indoor climate model in a report frame. The derived
 * helper fills a Description; addDescription turns it into a table and two design curves side by
 * side, then hands over to addGeneratedYear. That second step reads the location climate of the
 * project open in the editor, lets the interface's model generate a year of indoor conditions from
 * it and adds two charts. It is optional: whenever a precondition fails it returns quietly, and
 * the items added before stay in the frame. The table is a member shared with the frame item, so
 * the helper has to outlive the frame's use of it.
 */
#include "KorReportFrameAdaptiveIndoorClimateHelperBase.h"

#include <algorithm>
#include <memory>

#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <KORVINA/ClimateDataFileOptions.h>
#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/InterfaceModelKey.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTable.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>

#include "KorProjectHandler.h"
#include "KorReportBase.h"
#include "KorReportSettings.h"

namespace {

/*! Number of hourly values of one year. */
const std::size_t HOURS_PER_YEAR = 8760;

// Labels the numbers with a unit without converting them, so the values must already be in that
// unit; a caller that wants another one calls convert on the result.
ZEK::UnitVector unitVector(const std::vector<double> & values, const char * unit) {
	ZEK::UnitVector v;
	v.m_data = values;
	v.m_unit = ZEK::Unit(unit);
	return v;
}

/*! The last condition of the list with that name, or null. */
const KORVINA::ClimateCond * lastWithName(const std::vector<KORVINA::ClimateCond> & conditions, const std::string & name) {
	const KORVINA::ClimateCond * found = nullptr;
	// The loop runs on after a match, so among conditions of equal name the last one wins. The
	// result points into the vector and holds only until that vector changes or goes away.
	for (const KORVINA::ClimateCond & cc : conditions)
		if (cc.m_name == name)
			found = &cc;
	return found;
}

} // namespace


KorReportFrameAdaptiveIndoorClimateHelperBase::KorReportFrameAdaptiveIndoorClimateHelperBase(KorReportBase * report,
																							 QTextDocument * textDocument) :
	KorReportFrameTableHelper(report, textDocument)
{
}


void KorReportFrameAdaptiveIndoorClimateHelperBase::addDescription(const KORVINA::Interface & iface,
																   const Description & d,
																   Panelo::ReportFrameBase * frame,
																   QPaintDevice * device, double width,
																   bool splitAfter)
{
	// Clamped at zero because the value is later cast to unsigned, where a negative one would wrap
	// to a huge margin.
	const int L = std::max(0, m_report->m_textProperties.m_h1.descent);
	const int G = std::max(0, m_report->m_textProperties.m_h2.height);
	const int centred = Qt::AlignHCenter | Qt::AlignVCenter;

	const KorReportSettings * settings = m_report->reportSettings();
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	// The row count has to cover the two merged heading rows plus all entries of m_rows, because
	// the loop below writes entry i to row i + 2.
	m_table.setFormat(format.adjusted(2, static_cast<int>(d.m_rowCount), 1, width));
	m_table.setColumnWidthsPercent({ 65, 35 });
	m_table.mergeCells(0, 0, 2, 1);
	m_table.setCellText(0, 0, d.m_title, centred);
	m_table.mergeCells(0, 1, 2, 1);
	m_table.setCellText(0, 1, d.m_classText, centred);
	for (std::size_t i = 0; i < d.m_rows.size(); ++i) {
		const unsigned int row = static_cast<unsigned int>(i + 2);
		m_table.setCellText(0, row, d.m_rows[i].first, Qt::AlignLeft);
		m_table.setCellText(1, row, d.m_rows[i].second, Qt::AlignLeft);
	}

	// Leaves room for the gap G between the charts: with a width of 500 and G = 20 each chart gets
	// 230, together 480.
	const double chartWidth = width / 2 - G;
	const QString xTitle = translate("Ambient temperature in °C");
	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> temperatureChart(
		new GRAFO::ReportFrameItemTimeLineDataChart(device, chartWidth, false, static_cast<unsigned int>(L), 0, xTitle,
													translate("T<sub>i</sub> in °C"), false, 10, 0));
	temperatureChart->addLine(unitVector(d.m_temperatureX, "C"), unitVector(d.m_temperatureY, "C"), QString(),
							  Qt::red, 3);
	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> secondChart(
		new GRAFO::ReportFrameItemTimeLineDataChart(device, chartWidth, false, static_cast<unsigned int>(L), 0, xTitle,
													d.m_secondTitle, splitAfter, 10, 0));
	// The temporary byte array lives until the end of this statement, long enough for unitVector
	// to build its unit from the pointer.
	secondChart->addLine(unitVector(d.m_secondX, "C"), unitVector(d.m_secondY, d.m_secondUnit.toUtf8().constData()),
						 QString(), Qt::blue, 3);

	// The item receives the address of m_table, not a copy. Describing another interface with the
	// same helper refills the table this item points to.
	frame->addItem(new Panelo::ReportFrameItemTable(&m_table, device, width, 2 * L, 0, splitAfter));
	// release() gives up the local ownership, so the frame is handed bare pointers; until here the
	// unique_ptrs free the charts if something throws.
	frame->addItemsSideBySide(temperatureChart.release(), G, secondChart.release());

	addGeneratedYear(iface, frame, device, width, splitAfter);
}


void KorReportFrameAdaptiveIndoorClimateHelperBase::addGeneratedYear(const KORVINA::Interface & iface,
																	 Panelo::ReportFrameBase * frame,
																	 QPaintDevice * device, double width,
																	 bool splitAfter)
{
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return;
	try {
		// The stored path may contain placeholders and has to be resolved before the file can be
		// checked.
		const ZEK::Path climateFile = handler->replacePathPlaceholders(handler->project().m_init.m_climateDataFilePath);
		if (!climateFile.isValid() || !climateFile.isFile())
			return;

		WTX::ClimateDataLoader climateData;
		climateData.readClimateData(climateFile, false);
		// Accepts either exactly 8760 temperature values, one per hour, or data that brings its
		// own time points; anything else cannot be placed on a time axis.
		if (climateData.m_data[WTX::ClimateDataLoader::Temperature].size() != HOURS_PER_YEAR
			&& climateData.m_dataTimePoints.empty())
			return;

		// The generation works on a separate interface and local lists, so the reported interface
		// and its project stay unchanged.
		KORVINA::Interface detailed;
		std::vector<KORVINA::BoundaryCond> bcs;
		std::vector<KORVINA::ClimateCond> ccs;
		iface.generateDetailedInterface(detailed, bcs, ccs);
		// the copy carries the model; the given interface may have none
		KORVINA::InterfaceModelBase * model = detailed.interfaceModel();
		// This call fills the generated conditions in ccs from the location climate; the lookups
		// below rely on it having succeeded.
		if (model == nullptr
			|| !model->completeClimateData(ccs, &climateData, false, KORVINA::ClimateDataFileOptions()))
			return;

		// The generated conditions are found by name, and the name is built from the key and name
		// of the given interface.
		const KORVINA::InterfaceModelKey key(iface);
		const KORVINA::ClimateCond * temperature = lastWithName(ccs,
			KORVINA::ClimateModelDataBase::generatedClimateCondName(KORVINA::ClimateCond::CT_Temperature, key, iface.m_name));
		const KORVINA::ClimateCond * humidity = lastWithName(ccs,
			KORVINA::ClimateModelDataBase::generatedClimateCondName(KORVINA::ClimateCond::CT_RelativeHumidity, key, iface.m_name));
		if (temperature == nullptr || humidity == nullptr)
			return;

		const unsigned int L = static_cast<unsigned int>(std::max(0, m_report->m_textProperties.m_h1.descent));
		// Time is relabelled from seconds to days for the axis (86400 s is day 1) and temperature
		// from K to °C (293.15 K is 20 °C).
		ZEK::UnitVector xT = unitVector(temperature->m_data.x(), "s");
		xT.convert(ZEK::Unit("d"));
		ZEK::UnitVector yT = unitVector(temperature->m_data.y(), "K");
		yT.convert(ZEK::Unit("C"));
		std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> temperatureChart(
			new GRAFO::ReportFrameItemTimeLineDataChart(device, width, true, L, L, QString(),
														translate("T<sub>i</sub> in °C"), splitAfter, 10, 0));
		temperatureChart->addLine(xT, yT, QString(), Qt::red, 3);

		ZEK::UnitVector xRH = unitVector(humidity->m_data.x(), "s");
		xRH.convert(ZEK::Unit("d"));
		// Relative humidity is held as a fraction, so 0.5 is drawn as 50 %.
		ZEK::UnitVector yRH = unitVector(humidity->m_data.y(), "---");
		yRH.convert(ZEK::Unit("%"));
		std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> humidityChart(
			new GRAFO::ReportFrameItemTimeLineDataChart(device, width, true, L, 0, QString(),
														translate("&phi;<sub>i</sub> in %"), splitAfter, 10, 0));
		humidityChart->addLine(xRH, yRH, QString(), Qt::blue, 3);

		// Both charts are complete before the first is added, so an exception during their
		// preparation cannot leave the frame with one of the pair.
		frame->addItem(temperatureChart.release());
		frame->addItem(humidityChart.release());
	}
	catch (std::exception &) {
		// no usable location climate or no generation: table and design curves stand alone
	}
}
