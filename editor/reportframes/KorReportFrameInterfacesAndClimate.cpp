/*
 * Lays out a report chapter on the two sides of a construction and the climate at its location.
 * update sets the order: for each side it finds the interface by name, has a helper describe it
 * and adds WTA climate charts if the settings ask for them. addLocationClimate then reads the
 * climate file and either writes a message or passes the data to addClimateCharts. Each side has
 * helpers of its own because the items draw these members. One climate table serves messages and
 * results, as an update adds it at most once.
 */
#include "KorReportFrameInterfacesAndClimate.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

#include <QColor>

#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>
#include <ZEK/MeanDirection.h>

#include "KorReportBase.h"
#include "KorReportFrameClimateAdditional.h"
#include "KorReportFrameClimateData.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_LEFT = 1;
const int ALIGN_RIGHT = 2;
const int ALIGN_CENTER = 132;

typedef KorReportFrameClimateAdditional::Sector Sector;
// Sizes the sums per sector in addClimateCharts, which are indexed directly with Sector values.
const int NUM_SECTORS = KorReportFrameClimateAdditional::NUM_SECTORS;

/*! "%L1" with one decimal, or "-" when there is nothing to divide by. */
QString ratioText(double numerator, double denominator) {
	// No duration means that no value was counted, and a division would give infinity or NaN. 6
	// over 4 gives 1.5.
	if (denominator <= 0)
		return QString("-");
	return QString("%L1").arg(numerator / denominator, 0, 'f', 1);
}

// The amount is already a sum, so the duration is no divisor here; it only tells whether there was
// data. Measured dryness shows as 0.0, missing data as "-".
QString amountText(double amount, double duration) {
	if (duration <= 0)
		return QString("-");
	return QString("%L1").arg(amount, 0, 'f', 1);
}

/*! One climate component as a series in its unit. */
ZEK::UnitVector series(const WTX::ClimateDataLoader & loader, WTX::ClimateDataLoader::ClimateComponents component,
					   const char * unit)
{
	// The values are copied as they are and the unit is only attached, so it has to be the one the
	// loader delivers.
	ZEK::UnitVector v;
	v.m_unit = ZEK::Unit(unit);
	v.m_data = loader.m_data[static_cast<std::size_t>(component)];
	return v;
}

/*! Adds the line of a climate component to the chart, its missing values left out. */
void addPresentLine(GRAFO::ReportFrameItemTimeLineDataChart & chart, const ZEK::UnitVector & t,
					const WTX::ClimateDataLoader & loader, WTX::ClimateDataLoader::ClimateComponents component,
					const char * unit, const QString & name, const QColor & color, int penWidth)
{
	// Time points and values are filtered together, so x and y stay in step. With nothing left no
	// line is added, but the caller still places the empty chart.
	ZEK::UnitVector x, y;
	KorReportFrameClimateData::presentPoints(t, series(loader, component, unit), x, y);
	if (x.m_data.empty())
		return;
	chart.addLine(x, y, name, color, penWidth);
}

} // namespace


// Nothing is read from the project here. The side interfaces are looked up in update, so each
// layout shows the project as it is then.
KorReportFrameInterfacesAndClimate::KorReportFrameInterfacesAndClimate(KorReportBase * report,
																	   QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_korReport(report),
	m_title(textDocument),
	m_firstSideHeading(textDocument),
	m_secondSideHeading(textDocument),
	m_firstSideHelper(report, textDocument),
	m_secondSideHelper(report, textDocument),
	m_firstSideWTA(report, textDocument),
	m_secondSideWTA(report, textDocument),
	m_firstSideWTA2025(report, textDocument),
	m_secondSideWTA2025(report, textDocument),
	m_climateHeading(textDocument),
	m_climateTable(textDocument, true, QSize(), nullptr)
{
}


// The item list belongs to the base class, which is destroyed after the members, hence the
// explicit clearing.
KorReportFrameInterfacesAndClimate::~KorReportFrameInterfacesAndClimate() {
	// the items draw the members: they go first
	m_items.clear();
	deleteSubFrames();
}


// Unit of all vertical gaps in this chapter, kept from going negative; a descent of 4 makes a gap
// of 2 * s equal 8.
double KorReportFrameInterfacesAndClimate::spacing() const {
	return std::max(0, m_korReport->m_textProperties.m_h1.descent);
}


// Returns a copy of the first interface with that name. No project, an empty name or an unknown
// one gives a default constructed interface, so update needs no special case for a side without
// one.
KORVINA::Interface KorReportFrameInterfacesAndClimate::sideInterface(const std::string & name) const {
	const KORVINA::Project * project = m_korReport->project();
	if (project != nullptr && !name.empty()) {
		for (const KORVINA::Interface & iface : project->m_conditions.m_interfaces) {
			if (iface.m_name == name)
				return iface;
		}
	}
	return KORVINA::Interface();
}


void KorReportFrameInterfacesAndClimate::update(QPaintDevice * device, double width) {
	// a second layout starts afresh: no item of the first one stays
	m_items.clear();
	deleteSubFrames();
	// The side helpers are members that live on from one layout to the next, so they are cleared
	// by hand, and only after the items are gone.
	m_firstSideHelper.clearConditionHelpers();
	m_secondSideHelper.clearConditionHelpers();

	const double s = spacing();
	const KorReportProjectHelper & helper = m_korReport->projectHelper();
	// The project helper speaks of left and right for every construction. Unless it is laid out
	// along x, left is written as bottom and right as top.
	const bool horizontal = helper.m_constructionType == KorReportProjectHelper::Construction1DX;
	const QString firstSide = horizontal ? tr("left") : tr("bottom");
	const QString secondSide = horizontal ? tr("right") : tr("top");

	m_title.setText(QString("<h2>%1</h2>").arg(tr("Interfaces and Climate")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_title, device, width, s, 0, false));

	// each side is looked up on its own: one interface on both sides is described twice
	const KORVINA::Interface first = sideInterface(helper.m_leftInterface);
	m_firstSideHeading.setText(QString("<h3>%1</h3>").arg(tr("Interface on %1 side").arg(firstSide)));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_firstSideHeading, device, width, 2 * s, 0, false));
	m_firstSideHelper.addInterface(first, this, device, width, false);
	// The side number picks the set of WTA helpers: 0 for the first side, 1 for the second. Two
	// sides with the same model therefore do not share a helper.
	addWTATable(first, 0, device, width);

	const KORVINA::Interface second = sideInterface(helper.m_rightInterface);
	m_secondSideHeading.setText(QString("<h3>%1</h3>").arg(tr("Interface on %1 side").arg(secondSide)));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_secondSideHeading, device, width, 2 * s, 0, false));
	m_secondSideHelper.addInterface(second, this, device, width, true);
	addWTATable(second, 1, device, width);

	// This test also protects addLocationClimate and addClimateCharts, which use the report
	// settings without checking for null.
	const KorReportSettings * settings = m_korReport->reportSettings();
	if (settings != nullptr && settings->m_outdoorClimateCharts)
		addLocationClimate(device, width);

	Panelo::ReportFrameBase::update(device, width);
}


void KorReportFrameInterfacesAndClimate::addWTATable(const KORVINA::Interface & iface, int side, QPaintDevice * device,
													 double width)
{
	const KorReportSettings * settings = m_korReport->reportSettings();
	if (settings == nullptr || !settings->m_wtaClimateCharts)
		return;
	// The indoor climate type is looked at only for engineering indoor interfaces; for other kinds
	// the member may hold a value that does not apply.
	if (iface.m_type != KORVINA::Interface::IT_EngineeringIndoor)
		return;
	// The two WTA models have helper classes of their own, so a side uses at most one of them.
	// Other indoor models get no charts here.
	if (iface.m_climateTypeIndoor == KORVINA::Interface::CTI_IndoorWTA) {
		KorReportFrameAdaptiveWTAIndoorClimateHelper & wta = side == 0 ? m_firstSideWTA : m_secondSideWTA;
		wta.addIndoorClimateDescription(iface, this, device, width, true);
	}
	else if (iface.m_climateTypeIndoor == KORVINA::Interface::CTI_IndoorWTA2025) {
		KorReportFrameAdaptiveWTA2025IndoorClimateHelper & wta = side == 0 ? m_firstSideWTA2025 : m_secondSideWTA2025;
		wta.addIndoorClimateDescription(iface, this, device, width, true);
	}
}


// Ends in one of three ways below the heading: a note that no location is set, a message about an
// unreadable file, or the charts with the sector table.
void KorReportFrameInterfacesAndClimate::addLocationClimate(QPaintDevice * device, double width) {
	const double s = spacing();
	m_climateHeading.setText(QString("<h3>%1</h3>").arg(tr("Location (outdoor) climate")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_climateHeading, device, width, s, 0, false));

	const Panelo::TableFormat & format = m_korReport->reportSettings()->m_tableFormat;
	const ZEK::Path file = KorReportFrameClimateData::climateFile(m_korReport->project());
	if (!file.isValid()) {
		m_climateTable.setFormat(format.adjusted(1, 1, 1, width));
		m_climateTable.setCellText(0, 0, QString("<h3>%1</h3>").arg(tr("No location set.")), ALIGN_CENTER);
		addItem(new Panelo::ReportFrameItemTable(&m_climateTable, device, width, s, 0, true));
		return;
	}

	// the loader lives for this update only
	std::unique_ptr<WTX::ClimateDataLoader> loader(new WTX::ClimateDataLoader);
	try {
		// A failed read ends up as a table in the report instead of leaving this method as an
		// exception, so the rest of the chapter is still laid out.
		loader->readClimateData(file, false);
	}
	catch (ZEK::Exception & ex) {
		// the file and the loader's whole message
		m_climateTable.setFormat(format.adjusted(1, 2, 1, width));
		m_climateTable.setCellText(0, 0, QString("<h3>%1</h3>").arg(tr("Cannot read climate data:")), ALIGN_CENTER);
		// The path is escaped because the cell takes HTML, and the h2 tags are removed so that the
		// message does not appear as a heading inside the table.
		m_climateTable.setCellText(0, 1, KorReportFrameClimateData::failureHeading(
			QString::fromStdString(file.str()).toHtmlEscaped(), ex).replace("<h2>", "").replace("</h2>", ""), ALIGN_LEFT);
		addItem(new Panelo::ReportFrameItemTable(&m_climateTable, device, width, s, s, true));
		return;
	}
	catch (std::exception &) {
		// anything else a broken file makes the loader throw
		m_climateTable.setFormat(format.adjusted(1, 2, 1, width));
		m_climateTable.setCellText(0, 0, QString("<h3>%1</h3>").arg(tr("Cannot read climate data:")), ALIGN_CENTER);
		// Only the path is named here; the exception's own text is not shown.
		m_climateTable.setCellText(0, 1, QString::fromStdString(file.str()).toHtmlEscaped(), ALIGN_LEFT);
		addItem(new Panelo::ReportFrameItemTable(&m_climateTable, device, width, s, s, true));
		return;
	}
	// The loader is destroyed when this method returns, so nothing built from it may keep a
	// reference to its data.
	addClimateCharts(*loader, device, width);
}


void KorReportFrameInterfacesAndClimate::addClimateCharts(const WTX::ClimateDataLoader & loader, QPaintDevice * device,
														  double width)
{
	const double s = spacing();
	const ZEK::UnitVector t = KorReportFrameClimateData::timeAxis(loader);

	// The unique_ptr owns the chart while its line is added, so an exception there does not leak
	// it; release then hands it to the frame.
	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> temperature(new GRAFO::ReportFrameItemTimeLineDataChart(
		device, width, true, s, 0, QString(), tr("Temperature in °C"), true, 10, 0));
	addPresentLine(*temperature, t, loader, WTX::ClimateDataLoader::Temperature, "C", tr("Air temperature"),
						 QColor(Qt::red), 3);
	addItem(temperature.release());

	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> humidity(new GRAFO::ReportFrameItemTimeLineDataChart(
		device, width, true, s, 0, QString(), tr("Relative humidity in %"), true, 10, 0));
	addPresentLine(*humidity, t, loader, WTX::ClimateDataLoader::RelativeHumidity, "%", tr("Air relative humidity"),
					  QColor("deepskyblue"), 3);
	addItem(humidity.release());

	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> radiation(new GRAFO::ReportFrameItemTimeLineDataChart(
		device, width, true, s, 0, QString(), tr("Solar radiation in W/m2"), true, 10, 0));
	addPresentLine(*radiation, t, loader, WTX::ClimateDataLoader::DirectRadiationNormal, "W/m2", tr("Direct radiation"),
					   QColor("yellow"), 3);
	addPresentLine(*radiation, t, loader, WTX::ClimateDataLoader::DiffuseRadiationHorizontal, "W/m2",
					   tr("Diffuse radiation"), QColor("orange"), 2);
	addItem(radiation.release());

	// rain and wind per wind sector: every value counts with the time it covers, missing values
	// are left out one by one
	const std::vector<double> & rain = loader.m_data[WTX::ClimateDataLoader::Rain];
	const std::vector<double> & speed = loader.m_data[WTX::ClimateDataLoader::WindVelocity];
	const std::vector<double> & direction = loader.m_data[WTX::ClimateDataLoader::WindDirection];
	// One duration per time point. Their number drives the loop below, and a component with fewer
	// values is caught by present.
	const std::vector<double> durations = KorReportFrameClimateData::valueDurations(t);
	// False past the end of a series as well as for values marked as missing, so it must be asked
	// before indexing.
	auto present = [](const std::vector<double> & v, std::size_t i) {
		return i < v.size() && !WTX::isMissingClimateValue(v[i]);
	};
	std::array<double, NUM_SECTORS> sectorRain = {};
	std::array<double, NUM_SECTORS> sectorWind = {};
	std::array<double, NUM_SECTORS> sectorDuration = {};
	// windPath and duration cover only the steps with a wind speed. Rain has its own two times,
	// one for steps with a value and one for gaps.
	double windPath = 0;
	double duration = 0;
	double totalRain = 0;
	double rainDuration = 0;
	double rainMissing = 0;
	for (std::size_t i = 0; i < durations.size(); ++i) {
		const double dt = durations[i];
		const bool rainPresent = present(rain, i);
		const bool windPresent = present(speed, i);
		// A missing value adds 0, so the sum per sector below needs no second test for rain.
		const double rainAmount = rainPresent ? rain[i] * dt : 0;
		const double path = windPresent ? speed[i] * dt : 0;
		// A gap within the rain series counts as missing time, whereas steps beyond the end of the
		// series count neither as present nor as missing.
		if (rainPresent) {
			totalRain += rainAmount;
			rainDuration += dt;
		}
		else if (i < rain.size())
			rainMissing += dt;
		// The mean is weighted by time: 2 m/s for 1 h and 4 m/s for 3 h give a path of 14 over 4
		// h, thus 3.5 m/s.
		if (windPresent) {
			windPath += path;
			duration += dt;
		}
		// Steps without a direction are already in the totals but belong to no sector, so the
		// sectors can add up to less than the total.
		if (!present(direction, i))
			continue;
		const Sector sector = KorReportFrameClimateAdditional::sectorOfDirection(direction[i]);
		sectorRain[sector] += rainAmount;
		if (windPresent) {
			sectorWind[sector] += path;
			sectorDuration[sector] += dt;
		}
	}
	// the rain column is per year for data of a year or more, else the amount over the hours there are
	const bool yearlyRain = KorReportFrameClimateData::coversYear(rainDuration + rainMissing);
	// The yearly amount of 1.0 serves as a common factor for the total and the sectors. It is
	// based on the time with rain values only; if there is none, amountText writes "-" whatever
	// the factor.
	const double factor = yearlyRain ? KorReportFrameClimateData::perYearAmount(1.0, rainDuration) : 1.0;
	totalRain *= factor;
	for (double & r : sectorRain)
		r *= factor;
	const bool hasRain = rainDuration > 0;

	const Panelo::TableFormat & format = m_korReport->reportSettings()->m_tableFormat;
	// Three columns and six rows: the heading, the total and the four sectors.
	m_climateTable.setFormat(format.adjusted(3, 6, 1, width));
	m_climateTable.setColumnWidthsPercent({20, 20, 20});
	m_climateTable.setCellText(0, 0, QString(), ALIGN_CENTER);
	// The hours appear only for data shorter than a year, such as "Total rain in mm (720 h)".
	// Without any rain values the yearly heading stands above the dashes, which avoids showing 0
	// h.
	m_climateTable.setCellText(1, 0, yearlyRain || !hasRain ? tr("Total rain in mm/a")
														  : tr("Total rain in mm (%L1 h)").arg(rainDuration, 0, 'f', 0), ALIGN_CENTER);
	m_climateTable.setCellText(2, 0, tr("Mean wind speed in m/s"), ALIGN_CENTER);
	m_climateTable.setCellText(0, 1, tr("Total (horizontal rain)"), ALIGN_CENTER);
	m_climateTable.setCellText(1, 1, amountText(totalRain, rainDuration), ALIGN_RIGHT);
	m_climateTable.setCellText(2, 1, ratioText(windPath, duration), ALIGN_RIGHT);
	// The order has to follow the values of Sector, because one index picks the label and the
	// sums.
	const QString sectorLabels[NUM_SECTORS] = {tr("North wall"), tr("East wall"), tr("South wall"), tr("West wall")};
	for (int sector = 0; sector < NUM_SECTORS; ++sector) {
		const unsigned int row = 2 + static_cast<unsigned int>(sector);
		m_climateTable.setCellText(0, row, sectorLabels[sector], ALIGN_CENTER);
		// Rain is checked against the common rain duration, so a sector without rain shows 0.0.
		// Wind uses the sector's own time, so a sector the wind never came from shows "-".
		m_climateTable.setCellText(1, row, amountText(sectorRain[sector], rainDuration), ALIGN_RIGHT);
		m_climateTable.setCellText(2, row, ratioText(sectorWind[sector], sectorDuration[sector]), ALIGN_RIGHT);
	}
	addItem(new Panelo::ReportFrameItemTable(&m_climateTable, device, width, s, s, true));
}
