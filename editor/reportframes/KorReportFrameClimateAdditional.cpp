/*
 * Sums rain and wind of the location climate over time and by wind direction, and computes solar
 * radiation on three surfaces for the charts. Each update drops the old items, reads the climate
 * file again and makes a single pass over the time axis that feeds both the sums and the radiation
 * series. The sums then fill a table, and the series go to addRadiationCharts. Without a valid
 * file, or when reading fails, a message takes the place of the results. The text frames and the
 * table live as long as the object and get new content on each update.
 */
#include "KorReportFrameClimateAdditional.h"

#include <QColor>

#include <array>
#include <cmath>

#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <GRAFO/ReportFrameItemTimeLineDataMultiChartVertical.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>
#include <WTX/ClimateDataLoader.h>
#include <WTX/SolarRadiationModel.h>
#include <ZEK/Exception.h>
#include <ZEK/MeanDirection.h>

#include "KorReportFrameClimateData.h"
#include "KorReportLocationClimate.h"
#include "KorReportSettings.h"

namespace {

const double DEG_TO_RAD = 0.017453292519943295;
const double PI = 3.14159265358979323846;
/*! Fixed range of the radiation charts in W/m2. */
const double MAX_RADIATION = 1500;

/*! "%L1" with one decimal, or "-" when there is nothing to divide by. */
QString ratioText(double numerator, double denominator) {
	// Covers a sector the wind never came from: its duration is zero and the cell shows a dash
	// instead of the result of a division by zero.
	if (denominator <= 0)
		return QString("-");
	// With an integral of 10 over 4 hours this gives 2.5, a mean wind speed in m/s.
	return QString("%L1").arg(numerator / denominator, 0, 'f', 1);
}

} // namespace


KorReportFrameClimateAdditional::KorReportFrameClimateAdditional(KorReportLocationClimate * report,
																 QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_locationReport(report),
	m_title(new Panelo::TextFrame(textDocument)),
	m_message(new Panelo::TextFrame(textDocument)),
	m_table(new Panelo::Table(textDocument, false, QSize())),
	m_rainWindHeading(new Panelo::TextFrame(textDocument)),
	m_radiationHeading(new Panelo::TextFrame(textDocument)),
	m_chartCaption(new Panelo::TextFrame(textDocument)),
	m_missingNote(new Panelo::TextFrame(textDocument))
{
}


// The items go first because they were built with pointers to the text frames and the table that
// are deleted below them.
KorReportFrameClimateAdditional::~KorReportFrameClimateAdditional() {
	m_items.clear();
	deleteSubFrames();
	delete m_missingNote;
	delete m_chartCaption;
	delete m_radiationHeading;
	delete m_rainWindHeading;
	delete m_table;
	delete m_message;
	delete m_title;
}


// The limits belong to the sector that follows, except at the upper end: 45 is East, 135 South and
// 225 West, but 325 is still West because North begins only above it.
KorReportFrameClimateAdditional::Sector KorReportFrameClimateAdditional::sectorOfDirection(double direction) {
	// North is 80 degrees wide and West 100 degrees: the boundary at 325 degrees is deliberate
	if (direction < 45 || direction > 325)
		return North;
	if (direction < 135)
		return East;
	if (direction < 225)
		return South;
	return West;
}


void KorReportFrameClimateAdditional::update(QPaintDevice * device, double width) {
	// Items of an earlier update refer to the text frames that are about to get new texts, so they
	// are removed before anything is rebuilt. Without this each update would append a second set.
	m_items.clear();
	deleteSubFrames();
	// The descent is limited to zero before the cast, since a negative number would become a huge
	// unsigned spacing.
	const unsigned int L = static_cast<unsigned int>(std::max(0, m_report->m_textProperties.m_h1.descent));

	m_title->setText(QString("<h2>%1</h2>").arg(tr("Location (outdoor) climate additional information")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_title, device, width, L, 0, false));

	const ZEK::Path file = KorReportFrameClimateData::climateFile(m_locationReport->project());
	if (!file.isValid()) {
		m_message->setText(QString("<h2>%1</h2>").arg(tr("No location set.")));
		addItem(new Panelo::ReportFrameItemTextFrame(m_message, device, width, L, 0, true));
		// The early exit runs the base update as well, so a frame with only a title and a message
		// is measured like a full one.
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	try {
		WTX::ClimateDataLoader loader;
		loader.readClimateData(file, false);
		const ZEK::UnitVector t = KorReportFrameClimateData::timeAxis(loader);

		WTX::SolarRadiationModel solar;
		solar.m_climateDataLoader = loader;
		// Angles are in radians. The first surface has inclination 0 and lies flat; the walls have
		// PI / 2 and stand upright, with orientation PI for south and 3 * PI / 2 for west. The
		// returned ids select the surface in radiationLoad.
		const unsigned int horizontalId = solar.addSurface(0, 0);
		const unsigned int southId = solar.addSurface(PI, PI / 2);
		const unsigned int westId = solar.addSurface(3 * PI / 2, PI / 2);
		// The loader holds degrees while the sun position takes radians: 51 degrees become about
		// 0.89.
		solar.m_sunPosition.m_latitude = loader.m_latitudeInDeg * DEG_TO_RAD;
		solar.m_sunPosition.m_longitude = loader.m_longitudeInDeg * DEG_TO_RAD;
		solar.m_climateDataLoader.m_timeZone = loader.m_timeZone;
		// An albedo of zero stands for ground that reflects nothing, so the wall values are meant
		// without a ground reflected share.
		solar.m_albedo = 0;

		// References into the loader, not copies; they hold as long as the loader does, to the end
		// of the try block.
		const std::vector<double> & rain = loader.m_data[WTX::ClimateDataLoader::Rain];
		const std::vector<double> & velocity = loader.m_data[WTX::ClimateDataLoader::WindVelocity];
		const std::vector<double> & direction = loader.m_data[WTX::ClimateDataLoader::WindDirection];
		// each series is checked against its own length where it is used
		const std::size_t n = t.m_data.size();
		// time points count from the start of the data's own year; annual hourly data repeat every year
		const int radiationYear = loader.m_dataTimePoints.empty() ? 0 : loader.m_startYear;

		// The empty braces set every sector to zero, which the additions in the loop depend on.
		std::array<double, NUM_SECTORS> sectorRain = {};
		std::array<double, NUM_SECTORS> sectorWind = {};
		std::array<double, NUM_SECTORS> sectorDuration = {};
		double windIntegral = 0;
		double duration = 0;
		// radiation is computed for the middle of each interval and charted there
		ZEK::UnitVector middles;
		middles.m_unit = ZEK::Unit("h");
		middles.m_data.reserve(n);
		ZEK::UnitVector horizontal;
		ZEK::UnitVector south;
		ZEK::UnitVector west;
		for (ZEK::UnitVector * v : {&horizontal, &south, &west}) {
			v->m_unit = ZEK::Unit("W/m2");
			v->m_data.reserve(n);
		}

		const std::vector<double> & direct = loader.m_data[WTX::ClimateDataLoader::DirectRadiationNormal];
		const std::vector<double> & diffuse = loader.m_data[WTX::ClimateDataLoader::DiffuseRadiationHorizontal];
		const bool hasRain = KorReportFrameClimateData::hasValues(rain);
		const bool hasWind = KorReportFrameClimateData::hasValues(velocity);
		const bool hasRadiation = KorReportFrameClimateData::hasValues(direct) && KorReportFrameClimateData::hasValues(diffuse);
		// every value counts with the time it covers; a missing value is left out alone
		const std::vector<double> durations = KorReportFrameClimateData::valueDurations(t);
		// The index is tested before the value is read, so a series shorter than the time axis
		// counts as missing beyond its end.
		auto present = [](const std::vector<double> & series, std::size_t i) {
			return i < series.size() && !WTX::isMissingClimateValue(series[i]);
		};
		// the radiation charts show intervals: both ends must be there
		auto intervalPresent = [&](const std::vector<double> & series, std::size_t i) {
			// Reads index i - 1 and must not be called for the first point; the loop below tests i
			// == 0 first for that reason.
			return present(series, i - 1) && present(series, i);
		};
		double totalRain = 0;
		double rainDuration = 0;
		// Hours of gaps inside the rain series. They do not count for the rain amount, but they do
		// when it is decided whether the series spans a year.
		double rainMissing = 0;
		bool valuesMissing = false;
		for (std::size_t i = 0; i < n; ++i) {
			const double dt = durations[i];
			const bool rainPresent = present(rain, i);
			const bool windPresent = present(velocity, i);
			const bool directionPresent = present(direction, i);
			// A rain or wind series without any values does not set the flag by itself, as its
			// cells already say that there is no data.
			valuesMissing = valuesMissing || (hasRain && !rainPresent) || (hasWind && !windPresent) || !directionPresent;
			// Rate times hours gives the amount: 2 mm/h over half an hour is 1 mm. A missing value
			// adds nothing.
			const double rainIncrement = rainPresent ? rain[i] * dt : 0;
			const double windIncrement = windPresent ? velocity[i] * dt : 0;
			if (rainPresent) {
				totalRain += rainIncrement;
				rainDuration += dt;
			}
			else if (i < rain.size())
				rainMissing += dt;
			if (windPresent) {
				windIntegral += windIncrement;
				duration += dt;
			}
			// Without a direction the rain and wind still count in the total row but in no sector,
			// so the four sectors can add up to less than the total.
			if (directionPresent) {
				const Sector sector = sectorOfDirection(direction[i]);
				sectorRain[sector] += rainIncrement;
				// Hours are added only together with a wind value. Otherwise gaps would lengthen
				// the divisor and lower the mean speed of the sector.
				if (windPresent) {
					sectorWind[sector] += windIncrement;
					sectorDuration[sector] += dt;
				}
			}

			// Placed after the sums, because the first point has a duration of its own but no
			// interval before it, and a gap in the radiation must not cost rain or wind values.
			if (i == 0 || !intervalPresent(direct, i) || !intervalPresent(diffuse, i))
				continue;
			// Points at 5 h and 6 h give 5.5 h, passed to the solar model as 19800 s. The middle
			// is stored only for intervals that also get three radiation values, so the four
			// series stay equal in length.
			const double middle = (t.m_data[i - 1] + t.m_data[i]) / 2;
			middles.m_data.push_back(middle);
			solar.setTime(radiationYear, middle * 3600);
			double directLoad = 0;
			double diffuseLoad = 0;
			double incidence = 0;
			// The results come back through the reference arguments and are reused for the next
			// surface, so each sum is stored before the following call.
			solar.radiationLoad(horizontalId, directLoad, diffuseLoad, incidence);
			horizontal.m_data.push_back(directLoad + diffuseLoad);
			solar.radiationLoad(southId, directLoad, diffuseLoad, incidence);
			south.m_data.push_back(directLoad + diffuseLoad);
			solar.radiationLoad(westId, directLoad, diffuseLoad, incidence);
			west.m_data.push_back(directLoad + diffuseLoad);
		}
		// rain per year when the data cover a year, else the amount over the hours there are
		const bool yearlyRain = KorReportFrameClimateData::coversYear(rainDuration + rainMissing);
		// Total and sectors are scaled by the same factor, which keeps their proportions. For a
		// shorter series the factor is 1 and the heading names the hours covered, for example 100
		// h.
		const double factor = yearlyRain ? KorReportFrameClimateData::perYearAmount(1.0, rainDuration) : 1.0;
		totalRain *= factor;
		for (double & r : sectorRain)
			r *= factor;

		m_rainWindHeading->setText(QString("<h3>%1</h3>").arg(tr("Rain and wind data")));
		addItem(new Panelo::ReportFrameItemTextFrame(m_rainWindHeading, device, width, L, 0, false));

		// The cast gives null for settings of another class or for none; the table then keeps the
		// default format.
		const KorReportSettings * settings = dynamic_cast<const KorReportSettings *>(m_report->m_reportSettings);
		Panelo::TableFormat format;
		if (settings != nullptr)
			format = settings->m_tableFormat;
		// Six rows: the column titles, the total and one for each of the four sectors.
		m_table->setFormat(format.adjusted(3, 6, 1, width));
		m_table->setColumnWidthsPercent({30, 35, 35});
		const int centred = Qt::AlignCenter;
		const int right = Qt::AlignRight;
		m_table->setCellText(1, 0, yearlyRain || !hasRain ? tr("Total rain in mm/a")
														  : tr("Total rain in mm (%L1 h)").arg(rainDuration, 0, 'f', 0), centred);
		m_table->setCellText(2, 0, tr("Mean wind speed in m/s"), centred);
		m_table->setCellText(0, 1, tr("Total (horizontal rain)"), centred);
		const QString noData = tr("No data");
		m_table->setCellText(1, 1, hasRain && rainDuration > 0 ? QString("%L1").arg(totalRain, 0, 'f', 1) : noData, right);
		m_table->setCellText(2, 1, hasWind ? ratioText(windIntegral, duration) : noData, right);
		// Must keep the order of the Sector constants, since the same index picks the label and
		// the sums.
		const QString sectorLabels[NUM_SECTORS] = {tr("North wall"), tr("East wall"), tr("South wall"), tr("West wall")};
		for (unsigned int s = 0; s < NUM_SECTORS; ++s) {
			m_table->setCellText(0, 2 + s, sectorLabels[s], centred);
			m_table->setCellText(1, 2 + s, hasRain && rainDuration > 0 ? QString("%L1").arg(sectorRain[s], 0, 'f', 1) : noData,
								 right);
			m_table->setCellText(2, 2 + s, hasWind ? ratioText(sectorWind[s], sectorDuration[s]) : noData, right);
		}
		addItem(new Panelo::ReportFrameItemTable(m_table, device, width, L, L, true));

		if (valuesMissing) {
			m_missingNote->setText(tr("Values missing in the climate data file are left out of these sums "
									  "together with the hours they cover."));
			addItem(new Panelo::ReportFrameItemTextFrame(m_missingNote, device, width, L, 0, false));
		}

		m_radiationHeading->setText(QString("<h3>%1</h3>").arg(tr("Global solar radiation on a horizontal surface")));
		addItem(new Panelo::ReportFrameItemTextFrame(m_radiationHeading, device, width, L, 0, false));
		// The caption frame does double duty: here it says that data are missing, otherwise it is
		// the caption under the wall charts. The second test catches data whose gaps leave no
		// complete interval.
		if (!hasRadiation || middles.m_data.empty()) {
			m_chartCaption->setText(tr("No solar radiation data in the climate data file."));
			addItem(new Panelo::ReportFrameItemTextFrame(m_chartCaption, device, width, L, 0, false));
		}
		else {
			addRadiationCharts(device, width, L, middles, horizontal, south, west);
		}
	}
	catch (ZEK::Exception & ex) {
		// Items added before the exception stay in the frame, so the message appears below them.
		m_message->setText(KorReportFrameClimateData::failureHeading(tr("Error while reading location data"), ex));
		addItem(new Panelo::ReportFrameItemTextFrame(m_message, device, width, L, 0, true));
	}
	Panelo::ReportFrameBase::update(device, width);
}


void KorReportFrameClimateAdditional::addRadiationCharts(QPaintDevice * device, double width, unsigned int L,
	const ZEK::UnitVector & middles, const ZEK::UnitVector & horizontal, const ZEK::UnitVector & south,
	const ZEK::UnitVector & west)
{
	const QString yTitle = tr("Global solar radiation in W/m2");
	const ZEK::Unit radiationUnit("W/m2");
	// Held by a smart pointer until the frame takes it, so an exception from the calls in between
	// does not leak the chart.
	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> chart(
		new GRAFO::ReportFrameItemTimeLineDataChart(device, width, true, L, 0, QString(), yTitle, true, 10, 0));
	chart->addLine(middles, horizontal, tr("Global radiation"), QColor("orange"), 3);
	// The same fixed range is used for all three charts, so their curves can be compared by
	// height.
	chart->setYAxis(false, MAX_RADIATION, 0, radiationUnit);
	addItem(chart.release());

	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataMultiChartVertical> walls(
		new GRAFO::ReportFrameItemTimeLineDataMultiChartVertical(device, width, width, 2, true, L, 0,
																 QString(), yTitle, true, 10));
	// Index 0 is south and index 1 is west; the caption names them in that order and has to change
	// with it.
	walls->addLine(0, middles, south, tr("Global radiation South"), QColor("orange"), 3);
	walls->setYAxis(0, false, MAX_RADIATION, 0, radiationUnit);
	walls->addLine(1, middles, west, tr("Global radiation West"), QColor("darkorange"), 3);
	walls->setYAxis(1, false, MAX_RADIATION, 0, radiationUnit);
	addItem(walls.release());

	m_chartCaption->setText(tr("Global radiation to walls facing south (left chart) and west (right chart)."));
	addItem(new Panelo::ReportFrameItemTextFrame(m_chartCaption, device, width, L, 0, false));
}
