/*
 * Builds a sequence of headed time charts from the location climate file, one for each entry of a
 * constant table. An update removes the old items, reads the file and walks through the table;
 * every entry yields a heading followed by a chart or, if the quantity has no values, by a short
 * note. Texts are stored untranslated in the table and translated during the update. A missing
 * file or a read error leads to a message instead.
 */
#include "KorReportFrameClimateCharts.h"

#include <QColor>

#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/TextFrame.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>

#include "KorReportFrameClimateData.h"
#include "KorReportLocationClimate.h"

namespace {

/*! One charted quantity. */
struct ChartRow {
	// Only marked for translation here; update passes it to tr. The context in the marking macro
	// must match the class name, or the translation is not found.
	const char *	heading;
	const char *	yAxisTitle;
	// Index into the data series of the loader.
	int				component;
	// Unit the series is labelled with when it is taken from the loader, which may differ from the
	// one in the axis title. Rain needs no conversion, as one litre on a square metre is a layer
	// of 1 mm; air pressure is converted in update.
	const char *	unit;
	const char *	seriesName;
	QColor			color;
	int				penWidth;
};

// The order here is the order in the report. An entry missing at the end would still compile and
// leave null texts, so the table has to grow along with NUM_CHARTS.
const ChartRow CHART_ROWS[KorReportFrameClimateCharts::NUM_CHARTS] = {
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Air temperature"),
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Temperature in °C"),
	  WTX::ClimateDataLoader::Temperature, "C",
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Air temperature"), QColor(Qt::red), 3 },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Air relative humidity"),
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Relative humidity in %"),
	  WTX::ClimateDataLoader::RelativeHumidity, "%",
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Air relative humidity"), QColor("deepskyblue"), 3 },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Direct solar radiation normal to sun"),
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Direct solar radiation in W/m2"),
	  WTX::ClimateDataLoader::DirectRadiationNormal, "W/m2",
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Direct radiation"), QColor("yellow"), 3 },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Diffuse solar radiation on a horizontal surface"),
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Diffuse solar radiation in W/m2"),
	  WTX::ClimateDataLoader::DiffuseRadiationHorizontal, "W/m2",
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Diffuse radiation"), QColor("orange"), 2 },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Wind speed"),
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Wind speed in m/s"),
	  WTX::ClimateDataLoader::WindVelocity, "m/s",
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Wind speed"), QColor("limegreen"), 3 },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Wind direction"),
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Wind direction in Deg"),
	  WTX::ClimateDataLoader::WindDirection, "Deg",
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Wind direction"), QColor("green"), 3 },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Rain flow on a horizontal surface"),
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Rain flow in mm/h"),
	  WTX::ClimateDataLoader::Rain, "L/m2h",
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Rain on a horizontal surface"), QColor("blue"), 3 },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Air pressure"),
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Air pressure in hPa"),
	  WTX::ClimateDataLoader::AirPressure, "Pa",
	  QT_TRANSLATE_NOOP("KorReportFrameClimateCharts", "Air pressure"), QColor("skyblue"), 3 }
};

} // namespace


KorReportFrameClimateCharts::KorReportFrameClimateCharts(KorReportLocationClimate * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_locationReport(report),
	m_title(new Panelo::TextFrame(textDocument)),
	m_message(new Panelo::TextFrame(textDocument))
{
	// Every chart needs its own heading and note, because the items are given the text frame and
	// not the text; with a shared one all headings would end up with the last text set.
	for (int i = 0; i < NUM_CHARTS; ++i) {
		m_headings.push_back(new Panelo::TextFrame(textDocument));
		m_noDataNotes.push_back(new Panelo::TextFrame(textDocument));
	}
}


KorReportFrameClimateCharts::~KorReportFrameClimateCharts() {
	// Items are dropped before the text frames they were built with.
	m_items.clear();
	deleteSubFrames();
	for (auto it = m_noDataNotes.rbegin(); it != m_noDataNotes.rend(); ++it)
		delete *it;
	for (auto it = m_headings.rbegin(); it != m_headings.rend(); ++it)
		delete *it;
	delete m_message;
	delete m_title;
}


void KorReportFrameClimateCharts::update(QPaintDevice * device, double width) {
	// Clearing first keeps a repeated update from appending a second set of charts.
	m_items.clear();
	deleteSubFrames();
	// Negative values are cut off before the cast to unsigned, where they would become very large.
	const unsigned int L = static_cast<unsigned int>(std::max(0, m_report->m_textProperties.m_h1.descent));

	m_title->setText(QString("<h2>%1</h2>").arg(tr("Location (outdoor) climate data")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_title, device, width, L, 0, false));

	const ZEK::Path file = KorReportFrameClimateData::climateFile(m_locationReport->project());
	if (!file.isValid()) {
		m_message->setText(QString("<h2>%1</h2>").arg(tr("No location set.")));
		addItem(new Panelo::ReportFrameItemTextFrame(m_message, device, width, L, 0, true));
		// Needed on this path too, so that the frame with only the message gets its size.
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	// One exception ends the whole loop: charts finished by then stay, the remaining ones are
	// skipped and the message follows.
	try {
		WTX::ClimateDataLoader loader;
		loader.readClimateData(file, false);
		const ZEK::UnitVector t = KorReportFrameClimateData::timeAxis(loader);
		for (int i = 0; i < NUM_CHARTS; ++i) {
			const ChartRow & row = CHART_ROWS[i];
			m_headings[static_cast<std::size_t>(i)]->setText(QString("<h3>%1</h3>").arg(tr(row.heading)));
			addItem(new Panelo::ReportFrameItemTextFrame(m_headings[static_cast<std::size_t>(i)], device, width, L, 0, false));

			ZEK::UnitVector series;
			series.m_unit = ZEK::Unit(row.unit);
			// A copy, so the loader keeps its data unchanged.
			series.m_data = loader.m_data[static_cast<std::size_t>(row.component)];
			// missing values are left out of the chart; a quantity without values gets a note instead
			if (!KorReportFrameClimateData::hasValues(series.m_data)) {
				Panelo::TextFrame * note = m_noDataNotes[static_cast<std::size_t>(i)];
				note->setText(tr("No data in the climate data file."));
				addItem(new Panelo::ReportFrameItemTextFrame(note, device, width, L, 0, true));
				// The heading is already in place, so the note stands under it and the loop goes
				// on with the next quantity.
				continue;
			}
			ZEK::UnitVector x;
			ZEK::UnitVector y;
			KorReportFrameClimateData::presentPoints(t, series, x, y);
			if (row.component == WTX::ClimateDataLoader::AirPressure)
				y.convert(ZEK::Unit("hPa"));
			// The smart pointer frees the chart if addLine throws; release hands it to the frame
			// once it is complete.
			std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> chart(
				new GRAFO::ReportFrameItemTimeLineDataChart(device, width, true, L, 0, QString(), tr(row.yAxisTitle), true, 10, 0));
			chart->addLine(x, y, tr(row.seriesName), row.color, row.penWidth);
			addItem(chart.release());
		}
	}
	catch (ZEK::Exception & ex) {
		m_message->setText(KorReportFrameClimateData::failureHeading(tr("Error while reading location data"), ex));
		addItem(new Panelo::ReportFrameItemTextFrame(m_message, device, width, L, 0, true));
	}
	Panelo::ReportFrameBase::update(device, width);
}
