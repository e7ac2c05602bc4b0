#include "KorReportFrameAssessmentMoistureAccumulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include <QStringList>

#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>
#include <TABLO/Tablo.h>
#include <ZEK/Exception.h>

#include "KorOutputReportData.h"
#include "KorReportBase.h"
#include "KorReportFrameAssessmentTimes.h"
#include "KorReportOutput1D.h"
#include "KorReportOutput2D.h"

namespace {

/*! Seconds of a year of 365 days. */
const std::int32_t SECONDS_PER_YEAR = 31536000;

/*! The criterion asks for a stable moisture content within this many years. */
const int YEARS_OF_CRITERION = 10;

/*! A percentage as set or found, a stored -0 as 0. */
QString percentText(double percent) {
	return QString::number(percent == 0 ? 0.0 : percent, 'g', 6);
}

/*! A bound of a span in percent to three significant digits, rounded outwards: the span shown holds
	the true one. */
QString boundText(double percent, bool upper) {
	if (percent == 0 || !std::isfinite(percent))
		return percentText(percent);
	const double scale = std::pow(10.0, std::floor(std::log10(std::fabs(percent))) - 2);
	const double q = percent/scale;
	// a bound that is a round number already stays as it is
	const double rounded = upper ? std::ceil(q - 1e-9*std::fabs(q)) : std::floor(q + 1e-9*std::fabs(q));
	return QString::number(rounded*scale, 'g', 4);
}

/*! How the change of one year stands against the threshold, its masses each stored within half a unit
	of its last digit. */
enum class Side {
	Below,		///< the whole span lies below the threshold (or is no gain at all)
	Gain,		///< the whole span is a gain of the threshold or more
	Open,		///< the span holds both
	Undefined	///< no change can be told (no water in either year)
};

struct YearChange {
	Side	m_side = Side::Undefined;
	/*! Least and largest relative change the stored masses allow, and the change they show. */
	double	m_low = 0;
	double	m_high = 0;
	double	m_shown = 0;
};

YearChange yearChange(double m1, double m2, double unit1, double unit2, double p) {
	const double h1 = 0.5*unit1;
	const double h2 = 0.5*unit2;
	YearChange c;
	// water where there was none is a gain without bound
	c.m_shown = m1 == 0 && m2 > 0 ? std::numeric_limits<double>::infinity() : (m2 - m1)/m1;
	c.m_low = m1 + h1 == 0 ? c.m_shown : ((m2 - h2) - (m1 + h1))/(m1 + h1);
	c.m_high = m1 - h1 > 0 ? ((m2 + h2) - (m1 - h1))/(m1 - h1)
						   : (m2 + h2 > 0 ? std::numeric_limits<double>::infinity() : c.m_shown);
	// a bound that is 0 but for the rounding of the arithmetic is 0: one unit of change read against it
	// (an earlier mass of 0 within its rounding has no such scale: its bounds stay as they are)
	const double noise = m1 != 0 ? 1e-9*(h1 + h2)/std::fabs(m1) : 0;
	for (double * bound : { &c.m_low, &c.m_high })
		if (std::fabs(*bound) < noise)
			*bound = 0;
	// a bound on the threshold but for the rounding of the arithmetic (a few units in the last place of
	// the masses it is made of) touches it: the year stays open
	const double touch = p > 0 ? 16*std::numeric_limits<double>::epsilon()*(1 + p) : 0;
	if (std::isnan(c.m_low) || std::isnan(c.m_high))
		c.m_side = Side::Undefined;
	// no change at all is below any threshold, 0 % too
	else if (c.m_high < p - touch || c.m_high <= 0)
		c.m_side = Side::Below;
	else if (c.m_low > p + touch && c.m_low > 0)
		c.m_side = Side::Gain;
	else
		c.m_side = Side::Open;
	return c;
}

/*! The first year below the threshold and the first gain after it, for changes each on one side. */
void firstSteadyAndLaterGain(const std::vector<Side> & sides, int & steadyYear, int & laterGainYear) {
	steadyYear = -1;
	laterGainYear = -1;
	for (std::size_t k = 0; k < sides.size() && steadyYear == -1; ++k)
		if (sides[k] == Side::Below)
			steadyYear = static_cast<int>(k) + 1;
	// the search stops at the first small change; a later year that gains as much again is no steady state
	if (steadyYear != -1)
		for (std::size_t k = static_cast<std::size_t>(steadyYear); k < sides.size(); ++k)
			if (sides[k] == Side::Gain) {
				laterGainYear = static_cast<int>(k) + 1;
				break;
			}
}

} // namespace


KorReportFrameAssessmentMoistureAccumulation::Evaluation
KorReportFrameAssessmentMoistureAccumulation::evaluate(const std::vector<double> & m, double thresholdPercent) {
	return evaluate(m, std::vector<double>(), thresholdPercent);
}


KorReportFrameAssessmentMoistureAccumulation::Evaluation
KorReportFrameAssessmentMoistureAccumulation::evaluate(const std::vector<double> & m, const std::vector<double> & units,
													   double thresholdPercent)
{
	const double p = thresholdPercent/100;
	std::vector<YearChange> changes;
	std::vector<Side> sides;
	std::vector<std::size_t> open;
	for (std::size_t k = 1; k < m.size(); ++k) {
		changes.push_back(yearChange(m[k - 1], m[k], k - 1 < units.size() ? units[k - 1] : 0,
									 k < units.size() ? units[k] : 0, p));
		sides.push_back(changes.back().m_side);
		if (sides.back() == Side::Open)
			open.push_back(k - 1);
	}
	Evaluation result;
	// drying means losing water in every year the series holds, whatever the rounding
	result.m_drying = std::all_of(changes.begin(), changes.end(), [](const YearChange & c) { return c.m_high < 0; });
	auto gainOf = [&](Evaluation & e) {
		if (e.m_laterGainYear != -1)
			e.m_laterGainPercent = 100*changes[static_cast<std::size_t>(e.m_laterGainYear) - 1].m_shown;
	};
	if (open.empty()) {
		firstSteadyAndLaterGain(sides, result.m_steadyYear, result.m_laterGainYear);
		gainOf(result);
		return result;
	}
	auto openAt = [&](std::size_t k) {
		result.m_openYear = static_cast<int>(k) + 1;
		result.m_openLowPercent = 100*changes[k].m_low;
		result.m_openHighPercent = 100*changes[k].m_high;
		return result;
	};
	// every reading of the open years, without reading each: the first year below the threshold is one
	// of the open years before the first surely below, or that one; the years after it alone tell whether
	// a later gain follows, and which one comes first. A verdict only where all readings give the same.
	bool anySteady = false, anyNot = false, sameNot = true;
	int latestSteadyYear = -1, earliestSteadyYear = -1, notSteadyYear = -1, notGainYear = -1;
	auto notSteady = [&](int steadyYear, int laterGainYear) {
		if (!anyNot) {
			notSteadyYear = steadyYear;
			notGainYear = laterGainYear;
		}
		else if (steadyYear != notSteadyYear || laterGainYear != notGainYear)
			sameNot = false;
		anyNot = true;
	};
	bool sureBelow = false;
	for (std::size_t k = 0; k < sides.size() && !sureBelow; ++k) {
		if (sides[k] != Side::Below && sides[k] != Side::Open)
			continue;
		sureBelow = sides[k] == Side::Below;
		const int steadyYear = static_cast<int>(k) + 1;
		// each open year up to the first sure gain may be the first gain after it
		bool laterSureGain = false;
		for (std::size_t j = k + 1; j < sides.size() && !laterSureGain; ++j)
			if (sides[j] == Side::Open || sides[j] == Side::Gain) {
				notSteady(steadyYear, static_cast<int>(j) + 1);
				laterSureGain = sides[j] == Side::Gain;
			}
		if (laterSureGain)
			continue;
		// every later open year read as below
		if (steadyYear <= YEARS_OF_CRITERION) {
			anySteady = true;
			latestSteadyYear = std::max(latestSteadyYear, steadyYear);
			earliestSteadyYear = earliestSteadyYear == -1 ? steadyYear : std::min(earliestSteadyYear, steadyYear);
		}
		else
			notSteady(steadyYear, -1);
	}
	// every open year read as a gain, no year surely below: never steady
	if (!sureBelow)
		notSteady(-1, -1);
	if (anySteady && anyNot)
		return openAt(open.front());
	if (anySteady) {
		// reached at the latest in that year
		result.m_steadyYear = latestSteadyYear;
		result.m_steadyAtTheLatest = earliestSteadyYear != latestSteadyYear;
		return result;
	}
	if (sameNot) {
		result.m_steadyYear = notSteadyYear;
		result.m_laterGainYear = notGainYear;
	}
	else {
		// a year surely below and a later one surely gaining, with no open year before them, tell why
		firstSteadyAndLaterGain(sides, result.m_steadyYear, result.m_laterGainYear);
		if (result.m_steadyYear == -1 || result.m_laterGainYear == -1
			|| static_cast<int>(open.front()) + 1 < result.m_steadyYear)
			result.m_steadyYear = result.m_laterGainYear = -1;
	}
	gainOf(result);
	return result;
}


QString KorReportFrameAssessmentMoistureAccumulation::availableTimeText(double seconds) {
	if (!(seconds > 0))
		return tr("No output data");
	const double h = seconds/3600;
	const double d = h/24;
	const int years = static_cast<int>(d/365);
	const int days = static_cast<int>(d - 365.0*years);
	const int hours = static_cast<int>(h - 8760.0*years - 24.0*days);
	return QString("%1 a %2 d %3 h").arg(years).arg(days).arg(hours);
}


KorReportFrameAssessmentMoistureAccumulation::KorReportFrameAssessmentMoistureAccumulation(
	KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameAssessmentMoistureAccumulation(report, textDocument, false)
{
}


KorReportFrameAssessmentMoistureAccumulation::KorReportFrameAssessmentMoistureAccumulation(
	KorReportBase * report, QTextDocument * textDocument, bool twoDimensional) :
	Panelo::ReportFrameBase(report, textDocument),
	m_baseReport(report),
	m_twoDimensional(twoDimensional),
	m_heading(new Panelo::TextFrame(textDocument)),
	m_body(new Panelo::TextFrame(textDocument)),
	m_table(new Panelo::Table(textDocument, true, QSize())),
	m_layerHeading(new Panelo::TextFrame(textDocument)),
	m_readErrors(new Panelo::TextFrame(textDocument)),
	m_resultsNotice(new Panelo::TextFrame(textDocument))
{
}


KorReportFrameAssessmentMoistureAccumulation::~KorReportFrameAssessmentMoistureAccumulation() {
	m_items.clear();
	deleteSubFrames();
	delete m_readErrors;
	delete m_layerHeading;
	delete m_table;
	delete m_body;
	delete m_heading;
}


const KorOutputReportData * KorReportFrameAssessmentMoistureAccumulation::outputData() const {
	if (m_twoDimensional) {
		const auto * report = dynamic_cast<const KorReportOutput2D *>(m_baseReport);
		return report != nullptr ? &report->outputReportData() : nullptr;
	}
	const auto * report = dynamic_cast<const KorReportOutput1D *>(m_baseReport);
	return report != nullptr ? &report->outputReportData() : nullptr;
}


void KorReportFrameAssessmentMoistureAccumulation::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	const unsigned int s = static_cast<unsigned int>(std::max(0, m_report->m_textProperties.m_h2.descent));
	const KorOutputReportData * data = outputData();
	const KorReportSettings * settings = m_baseReport->reportSettings();
	const KorReportSettings defaults;
	if (settings == nullptr)
		settings = &defaults;

	if (data != nullptr && data->pureThermal()) {
		m_body->setText(tr("This is a pure thermal simulation. No moisture related assessments are possible."));
		addItem(new Panelo::ReportFrameItemTextFrame(m_body, device, width, 2*s, 3*s, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	m_heading->setText(QString("<h2>%1</h2>").arg(tr("Moisture accumulation check")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_heading, device, width, s, 3*s, false));
	if (data != nullptr && !data->m_resultsMismatch.isEmpty()) {
		m_resultsNotice->setText(QString("<font color=\"red\">%1</font>").arg(data->m_resultsMismatch));
		addItem(new Panelo::ReportFrameItemTextFrame(m_resultsNotice.get(), device, width, 2*s, 3*s, false));
	}

	const double percent = settings->m_moistureAccumulationCheckPercentage;
	QString criterion = tr("According to DIN 4108-3 D a construction has no risk for further moistening if the moisture "
						   "content in the total construction is stable over time within 10 years. ")
					  + tr("Stable means, the accumulation of moisture from year to year is lower than 1%.");
	if (percent != 1.0)
		criterion += tr("<br>In this case a different criterion is used. The accumulation check uses a maximum "
						"change rate of %1 %").arg(percentText(percent));
	m_body->setText(criterion);
	addItem(new Panelo::ReportFrameItemTextFrame(m_body, device, width, 2*s, 3*s, false));

	m_table->setFormat(settings->m_tableFormat.adjusted(2, 4, 0, width));
	m_table->setColumnWidthsPercent({25, 75});
	m_table->setOuterBorderWidth(0);
	m_table->setInnerBorderWidth(0);
	m_table->setCellText(0, 0, tr("Available time"));
	m_table->setCellText(0, 1, tr("Calculation time"));
	m_table->setCellText(1, 0, availableTimeText(data != nullptr ? data->m_availableTime : 0));
	const bool finished = data != nullptr && data->m_finished;
	m_table->setCellText(1, 1, finished ? tr("Calculation finished") : tr("Calculation not finished"));
	m_table->mergeCells(0, 2, 2, 1);
	m_table->mergeCells(0, 3, 2, 1);

	const bool fromTotal = m_twoDimensional || settings->m_moistAccumulationFromTotal;
	QString state, verdict, span;
	bool tooShort = false;
	bool noMoisture = false;
	bool charts = false;
	std::vector<double> yearly, units;
	ZEK::UnitVector sumTimes, sumValues;
	// result files there but unreadable are no missing output: the reason names them
	if (data == nullptr || (data->m_series.empty() && data->m_unreadableFiles.empty())) {
		state = tr("No output data available.");
		verdict = tr("Please activate it (menu: Reports - Assessment settings) and start simulation (again).");
	}
	else if (data->m_resultsOfAnotherProject) {
		// the reason as found: another project, another construction, a record that cannot be read
		state = tr("No data for the moisture-accumulation check: the results are not evaluated.")
			+ (data->m_resultsMismatch.isEmpty() ? QString() : "<br>" + data->m_resultsMismatch);
		verdict = tr("Please start simulation (again).");
	}
	else if (!m_twoDimensional && fromTotal && !data->m_totalAccumulation) {
		state = tr("Moisture accumulation check from total construction activated but no data available.");
		verdict = tr("Please check assessment and solver settings and run simulation again.");
	}
	else if (!m_twoDimensional && !fromTotal && !data->m_singleAccumulation) {
		state = tr("Moisture accumulation check from single layers activated but no data available.");
		verdict = tr("Please check assessment and solver settings and run simulation again.");
	}
	else if (QString reason; !collectMasses(*data, fromTotal, yearly, units, sumTimes, sumValues, reason, span,
											tooShort, noMoisture)) {
		state = tr("No data for the moisture-accumulation check: %1").arg(reason);
		// only a run too short for two whole years to compare asks for more time
		if (noMoisture)
			verdict = tr("Please check assessment and solver settings and run simulation again.");
		else
			verdict = data->m_finished && tooShort ? tr("Extend simulation time to at least one whole year.")
												   : tr("Please start simulation (again).");
		charts = true;
	}
	else if (Evaluation judged = evaluate(yearly, units, percent); judged.m_openYear != -1) {
		// a change within the rounding of its masses on both sides of the threshold is no verdict
		charts = true;
		const QString whether = percent == 0
			? tr("whether the moisture mass grows in that year")
			: tr("whether it lies below the threshold of %1 %").arg(percentText(percent));
		const QString low = boundText(judged.m_openLowPercent, false);
		// a mass of 0 within its rounding before the year bounds no gain
		const QString between = std::isinf(judged.m_openHighPercent)
			? tr("lies at %1 % or above, with no upper bound (the mass of year %2 may be 0)")
				  .arg(low).arg(judged.m_openYear - 1)
			: tr("lies between %1 % and %2 %").arg(low, boundText(judged.m_openHighPercent, true));
		if (!data->m_massDigitsKnown)
			// whole numbers such as "10" do not tell the digits they were written with: no resolution is claimed
			state = tr("No steady-state verdict: the stored moisture masses are whole numbers only, which do not "
					   "tell how many digits they were written with. Read at the digits they show, the change of "
					   "year %1 %2, so it cannot be told %3.")
						.arg(judged.m_openYear).arg(between, whether);
		else
			state = tr("No steady-state verdict: within the rounding of the stored moisture masses (half a unit in "
					   "their last stored digit) the change of year %1 %2, so it cannot be told %3.")
						.arg(judged.m_openYear).arg(between, whether);
		verdict = tr("Write the results with more digits (a higher output precision or binary output files) "
					 "and start simulation again.");
	}
	else {
		charts = true;
		Evaluation e = judged;
		// at 0 % the steady year is one without a gain: "a change below 0 %" would be a loss
		const bool noGainAllowed = percent == 0;
		const QString thresholdText = percentText(percent);
		// a first small change after year 10 is no stable moisture content within 10 years
		const int lateSteadyYear = e.m_steadyYear > YEARS_OF_CRITERION ? e.m_steadyYear : -1;
		if (lateSteadyYear != -1)
			e = Evaluation();
		const bool steady = e.m_steadyYear != -1 && e.m_laterGainYear == -1;
		// the results hold the changes of 10 years or more
		const bool tenYearsCompared = yearly.size() > static_cast<std::size_t>(YEARS_OF_CRITERION);
		// a gain too small for one decimal keeps its first digits: "0.0 %" would read as no gain
		const QString laterGain = std::isinf(e.m_laterGainPercent) ? tr("from none")
			: e.m_laterGainPercent < 0.05 ? QString("%1 %").arg(e.m_laterGainPercent, 0, 'g', 2)
										  : QString("%1 %").arg(e.m_laterGainPercent, 0, 'f', 1);
		if (lateSteadyYear != -1)
			state = noGainAllowed
				? tr("Steady state not reached within %1 years: the first year without a gain is year %2.")
					  .arg(YEARS_OF_CRITERION).arg(lateSteadyYear)
				: tr("Steady state not reached within %1 years: the first change below %2 % is that of year %3.")
					  .arg(YEARS_OF_CRITERION).arg(thresholdText).arg(lateSteadyYear);
		else if (e.m_steadyYear != -1 && e.m_laterGainYear != -1)
			state = (noGainAllowed
				? tr("Steady state not reached: the moisture mass does not grow in year %1, but it gains %2 in year %3.")
					  .arg(e.m_steadyYear).arg(laterGain).arg(e.m_laterGainYear)
				: tr("Steady state not reached: the change of year %1 lies below %2 %, but the moisture mass gains "
					 "%3 in year %4.").arg(e.m_steadyYear).arg(thresholdText).arg(laterGain).arg(e.m_laterGainYear));
		else if (e.m_steadyYear == -1)
			state = tr("Steady state not reached.");
		else if (e.m_drying)
			state = tr("Construction is constantly drying.");
		else
			state = tr("Steady state reached after %1 %2.").arg(e.m_steadyYear)
						.arg(e.m_steadyYear == 1 ? tr("year") : tr("years"));
		// a verdict from some of the layers is one on those layers only
		if (!m_twoDimensional && !fromTotal) {
			QStringList judged, deselected;
			for (const KorMoistureMassSeries & series : data->m_series)
				if (series.m_kind == 1 && series.m_layer >= 0)
					(series.m_selected ? judged : deselected) << QString::number(series.m_layer);
			if (!deselected.isEmpty())
				state += " " + tr("Judged: layer %1 only, not the whole construction (not selected: layer %2).")
					.arg(judged.join(", "), deselected.join(", "));
		}

		if (e.m_steadyYear != -1 && e.m_steadyAtTheLatest)
			span += (span.isEmpty() ? QString() : QString(" "))
				+ tr("Within the rounding of the stored moisture masses the steady state is reached in year %1 or "
					 "earlier; no later year gains %2.").arg(e.m_steadyYear)
					  .arg(noGainAllowed ? tr("at all") : tr("%1 % or more").arg(thresholdText));
		else if (e.m_steadyYear != -1)
			span += (span.isEmpty() ? QString() : QString(" "))
				+ (noGainAllowed
					   ? tr("The verdict stops at year %1, the first in which the moisture mass does not grow; the later "
							"years are checked for any gain.").arg(e.m_steadyYear)
					   : tr("The verdict stops at year %1, the first with a change below %2 %; the later years are "
							"checked for a gain of %2 % or more.").arg(e.m_steadyYear).arg(thresholdText));
		if (steady)
			verdict = tr("No risk for moisture accumulation.");
		else if (tenYearsCompared && e.m_laterGainYear == -1)
			verdict = tr("Moisture increase over 10 years. Risk for moisture accumulation is given.");
		else if (data->m_finished) {
			if (data->m_simulationDuration/(3600.0*24*365) < 10)
				verdict = tr("Extend simulation time up to 10 years.");
			else
				verdict = tr("Moisture increase over 10 years. Risk for moisture accumulation is given.");
		}
		else
			verdict = tr("Please finish calculation.");
	}
	m_table->setCellText(0, 2, state);
	m_table->setCellText(0, 3, verdict);
	addItem(new Panelo::ReportFrameItemTable(m_table, device, width, 3*s, 3*s, false));

	if (data != nullptr && (!data->m_unreadableFiles.empty() || !data->m_cutFiles.empty() || !span.isEmpty())) {
		QStringList lines;
		if (!span.isEmpty())
			lines << span;
		for (const ZEK::Path & f : data->m_cutFiles)
			lines << KorOutputReportData::cutRowText(f);
		for (const KorOutputReportData::UnreadableFile & f : data->m_unreadableFiles)
			lines << tr("The result file '%1' could not be read: %2")
						 .arg(QString::fromStdString(f.m_file.str()).toHtmlEscaped(),
							  QString::fromStdString(f.m_reason).toHtmlEscaped().replace("\n", "<br>"));
		m_readErrors->setText(lines.join("<br>"));
		addItem(new Panelo::ReportFrameItemTextFrame(m_readErrors, device, width, 3*s, 0, false));
	}

	if (!charts) {
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	// the moisture mass over time is shown whether or not a verdict could be given
	if (charts) {
		if (fromTotal) {
			// the series the load read (and checked), not the file again: one left from another run is not shown
			for (const KorMoistureMassSeries & series : data->m_series)
				if (series.m_kind == 0 && series.m_layer == -1 && !series.m_yearly)
					addChart(device, width, s, series.m_times, series.m_values, QString(), nullptr);
		}
		else
			addChart(device, width, s, sumTimes, sumValues, QString(), nullptr);
	}

	if (!m_twoDimensional && settings->m_singleMoistAccumulationOutput) {
		m_layerHeading->setText(QString("<h3>%1</h3>").arg(tr("Moisture content over time for all layers.")));
		addItem(new Panelo::ReportFrameItemTextFrame(m_layerHeading, device, width, 2*s, 3*s, false));
		const QFont titleFont = m_layerHeading->documentFont();
		const auto & layers = m_baseReport->projectHelper().m_layers1D;
		for (const KorMoistureMassSeries & series : data->m_series) {
			if (series.m_kind != 1 || series.m_layer < 0 || !series.m_selected)
				continue;
			QString title = QString::number(series.m_layer);
			if (static_cast<std::size_t>(series.m_layer) < layers.size())
				title = QString("%1 - %2").arg(series.m_layer).arg(QString::fromStdString(layers[static_cast<std::size_t>(series.m_layer)].m_name).toHtmlEscaped());
			ZEK::UnitVector times = series.m_times;
			times.convert(ZEK::Unit("s"));
			addChart(device, width, s, times, series.m_values, title, &titleFont);
		}
	}
	Panelo::ReportFrameBase::update(device, width);
}


namespace {

/*! The values of the series at whole years from the origin (time points in s): the calendar
	year ends for origin 0, the anniversaries of the start for the run's start. */
std::vector<double> valuesAtWholeYears(const KorMoistureMassSeries & series, std::vector<double> & units,
										double origin = 0)
{
	std::vector<double> result;
	units.clear();
	ZEK::UnitVector times = series.m_times;
	times.convert(ZEK::Unit("s"));
	const std::vector<double> & t = times.m_data;
	const std::vector<double> & v = series.m_values.m_data;
	for (std::size_t i = 0; i < t.size() && i < v.size(); ++i) {
		const double since = t[i] - origin;
		const long long seconds = std::llround(since);
		if (seconds >= 0 && std::fabs(since - static_cast<double>(seconds)) < 1e-3 && seconds % SECONDS_PER_YEAR == 0) {
			result.push_back(v[i]);
			units.push_back(i < series.m_lastDigitUnits.size() ? series.m_lastDigitUnits[i] : 0);
		}
	}
	return result;
}

/*! The value of the series at the time (s), if it has a row there, and one unit in its last stored digit. */
bool valueAt(const KorMoistureMassSeries * series, double time, double & value, double & unit) {
	if (series == nullptr)
		return false;
	ZEK::UnitVector times = series->m_times;
	times.convert(ZEK::Unit("s"));
	const std::vector<double> & t = times.m_data;
	const auto it = std::lower_bound(t.begin(), t.end(), time - 1e-3);
	if (it == t.end() || std::fabs(*it - time) > 1e-3)
		return false;
	const std::size_t i = static_cast<std::size_t>(it - t.begin());
	if (i >= series->m_values.m_data.size())
		return false;
	value = series->m_values.m_data[i];
	unit = i < series->m_lastDigitUnits.size() ? series->m_lastDigitUnits[i] : 0;
	return true;
}

/*! The masses at the start and at every whole year from the start up to the available time (s
	from the start): from the yearly series, else from the hourly one. The whole years the series
	lack are listed in missing. Without an hourly series (2D) a run from within a year is compared
	at the calendar year ends of the yearly series; span says so. units: one unit in the last stored
	digit of each mass. */
std::vector<double> yearlyMasses(const KorMoistureMassSeries * yearly, const KorMoistureMassSeries * hourly,
								 double runStart, double available, QString & span, QStringList & missing,
								 std::vector<double> & units)
{
	std::vector<double> masses;
	units.clear();
	missing.clear();
	span.clear();
	const long long years = static_cast<long long>(std::floor((std::max(0.0, available) + 1)/SECONDS_PER_YEAR));
	for (long long k = 0; k <= years; ++k) {
		const double time = runStart + static_cast<double>(k)*SECONDS_PER_YEAR;
		double value = 0;
		double unit = 0;
		if (valueAt(yearly, time, value, unit) || valueAt(hourly, time, value, unit)) {
			masses.push_back(value);
			units.push_back(unit);
		}
		else
			missing << KorOutputReportData::spanText(static_cast<double>(k)*SECONDS_PER_YEAR);
	}
	// a run shorter than a year has no yearly change to miss: the frame says it is too short
	if (years == 0)
		missing.clear();
	const bool withinYear = std::fmod(runStart, SECONDS_PER_YEAR) > 1e-3;
	if (!missing.isEmpty() && withinYear && hourly == nullptr && yearly != nullptr) {
		std::vector<double> calendarUnits;
		std::vector<double> calendar = valuesAtWholeYears(*yearly, calendarUnits);
		if (calendar.size() >= 2) {
			units = calendarUnits;
			ZEK::UnitVector times = yearly->m_times;
			times.convert(ZEK::Unit("s"));
			double first = 0, last = 0;
			for (double tp : times.m_data) {
				const long long s = std::llround(tp);
				if (s % SECONDS_PER_YEAR == 0) {
					if (first == 0)
						first = tp;
					last = tp;
				}
			}
			missing.clear();
			span = KorReportFrameAssessmentMoistureAccumulation::tr(
				"The check compares the calendar year ends from %1 to %2 of the run; the %3 before the first "
				"year end are not compared.").arg(KorOutputReportData::spanText(first - runStart),
				KorOutputReportData::spanText(last - runStart), KorOutputReportData::spanText(first - runStart));
			return calendar;
		}
	}
	if (missing.isEmpty() && masses.size() >= 2)
		span = KorReportFrameAssessmentMoistureAccumulation::tr(
			"The check compares the moisture masses at the start and at every whole year from the start, "
			"up to %1 of the run.").arg(KorOutputReportData::spanText(static_cast<double>(years)*SECONDS_PER_YEAR));
	return masses;
}

/*! The file could not be read in the last load. */
bool unreadable(const KorOutputReportData & data, const std::string & fileName) {
	for (const KorOutputReportData::UnreadableFile & f : data.m_unreadableFiles)
		if (f.m_file.filename().str() == fileName)
			return true;
	return false;
}

} // namespace


bool KorReportFrameAssessmentMoistureAccumulation::collectMasses(const KorOutputReportData & data, bool fromTotal,
	std::vector<double> & yearly, std::vector<double> & units, ZEK::UnitVector & sumTimes, ZEK::UnitVector & sumValues,
	QString & reason, QString & span, bool & tooShort, bool & noMoisture) const
{
	yearly.clear();
	units.clear();
	span.clear();
	tooShort = false;
	noMoisture = false;
	// the masses of at least two year ends make one yearly change
	// a mass without a number or below zero is no mass of water: it gives no yearly change
	auto massesText = [&](const std::vector<double> & masses, const QString & whose, QString & why) {
		for (std::size_t k = 0; k < masses.size(); ++k) {
			const QString when = k == 0 ? tr("at the start") : tr("at the end of year %1").arg(k);
			if (!std::isfinite(masses[k])) {
				why = tr("the moisture mass%1 %2 has no number.").arg(whose, when);
				return false;
			}
			if (masses[k] < 0) {
				why = tr("the moisture mass%1 %2 is negative (%3 kg), which is no mass of water.")
					.arg(whose, when).arg(masses[k], 0, 'g', 6);
				return false;
			}
		}
		return true;
	};
	auto finite = [&]() {
		if (!massesText(yearly, QString(), reason))
			return false;
		// no water in any year: no change to judge, and no sign that the construction is stable
		if (std::all_of(yearly.begin(), yearly.end(), [](double m) { return m == 0; })) {
			noMoisture = true;
			reason = tr("the moisture mass is 0 kg in every year compared: there is no moisture to judge.");
			return false;
		}
		return true;
	};
	auto enough = [&](const QString & cause) {
		if (yearly.size() >= 2)
			return true;
		if (!cause.isEmpty())
			reason = cause;
		else if (yearly.empty())
			reason = tr("the results hold no moisture mass at the end of a whole year of simulation.");
		else
			reason = tr("the results hold the moisture mass of one year end only; the check compares whole years.");
		return false;
	};
	if (m_twoDimensional || fromTotal) {
		const KorMoistureMassSeries * yearlySeries = nullptr;
		const KorMoistureMassSeries * hourlySeries = nullptr;
		for (const KorMoistureMassSeries & series : data.m_series) {
			if (series.m_kind != 0 || series.m_layer != -1)
				continue;
			(series.m_yearly ? yearlySeries : hourlySeries) = &series;
		}
		if (m_twoDimensional)
			hourlySeries = nullptr;
		// the masses at whole years from the start; the hourly values stand in for missing yearly rows
		QStringList missing;
		yearly = yearlyMasses(yearlySeries, hourlySeries, data.m_runStart, data.m_availableTime, span, missing, units);
		tooShort = yearly.size() < 2 && missing.isEmpty();
		if (unreadable(data, KorOutputReportData::resultFile(data.m_resultsDirectory, "Internal_MoistMassIntegral")
							   .filename().str()))
			return enough(tr("the result file of the yearly moisture mass could not be read.")) && finite();
		if (yearlySeries == nullptr && hourlySeries == nullptr) {
			// the hourly file there but unreadable is no missing file
			const ZEK::Path hourlyFile = KorOutputReportData::resultFile(data.m_resultsDirectory,
																		 "Internal_MoistMassIntegral_1h");
			for (const KorOutputReportData::UnreadableFile & f : data.m_unreadableFiles)
				if (!m_twoDimensional && f.m_file.filename().str() == hourlyFile.filename().str())
					// why it could not be read is said once, below the table
					return enough(tr("the result file of the hourly moisture mass ('%1') could not be read.")
						.arg(QString::fromStdString(f.m_file.filename().str()).toHtmlEscaped()));
			return enough(tr("no moisture-mass result file."));
		}
		if (!missing.isEmpty()) {
			reason = tr("the results hold no moisture mass at %1 from the start of the run (the results reach %2).")
				.arg(missing.join(", "), KorOutputReportData::spanText(data.m_availableTime));
			return false;
		}
		tooShort = yearly.size() < 2;
		return enough(QString()) && finite();
	}

	// every layer of the construction has its series, or the sum is not the construction's
	const auto & layers = m_baseReport->projectHelper().m_layers1D;
	for (unsigned int i = 0; i < data.m_layerCount; ++i) {
		bool found = false;
		for (const KorMoistureMassSeries & series : data.m_series)
			found = found || (series.m_kind == 1 && series.m_layer == static_cast<int>(i));
		if (found)
			continue;
		const std::string fileName = KorOutputReportData::resultFile(data.m_resultsDirectory,
			"Internal_MoistMassIntegral_1h_" + std::to_string(i)).filename().str();
		const QString layer = i < layers.size()
			? QString("%1 (%2)").arg(i).arg(QString::fromStdString(layers[i].m_name).toHtmlEscaped()) : QString::number(i);
		reason = unreadable(data, fileName)
			? tr("the moisture-mass file of layer %1 ('%2') could not be read.").arg(layer, QString::fromStdString(fileName))
			: tr("the moisture-mass file of layer %1 ('%2') is missing.").arg(layer, QString::fromStdString(fileName));
		return false;
	}

	// each layer file integrates over its own layer: as many elements as the layer has, all after
	// those of the layer before (a file copied over another one is not that layer's)
	std::vector<std::size_t> elementCounts;
	const std::vector<std::string> & elements = m_baseReport->projectHelper().m_elementMaterials1D;
	for (std::size_t e = 0; e < elements.size(); ++e) {
		if (e == 0 || elements[e] != elements[e - 1])
			elementCounts.push_back(0);
		++elementCounts.back();
	}
	long long lastElement = -1;
	for (unsigned int i = 0; i < data.m_layerCount; ++i) {
		for (const KorMoistureMassSeries & series : data.m_series) {
			if (series.m_kind != 1 || series.m_layer != static_cast<int>(i) || series.m_indices.empty())
				continue;
			const std::vector<unsigned int> & idx = series.m_indices;
			// an element listed twice would count its water twice
			std::vector<unsigned int> sorted = idx;
			std::sort(sorted.begin(), sorted.end());
			const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
			if (twice != sorted.end()) {
				reason = tr("the moisture-mass file of layer %1 ('%2') lists element %3 more than once.").arg(i)
					.arg(QString::fromStdString(series.m_file.filename().str()).toHtmlEscaped()).arg(*twice);
				return false;
			}
			bool contiguous = true;
			for (std::size_t k = 1; k < idx.size(); ++k)
				contiguous = contiguous && idx[k] == idx[k - 1] + 1;
			const bool sized = elementCounts.size() != data.m_layerCount || idx.size() == elementCounts[i];
			if (!contiguous || !sized || static_cast<long long>(idx.front()) <= lastElement) {
				reason = tr("the moisture-mass file of layer %1 ('%2') holds the elements %3 to %4, which are not "
							"those of the layer.").arg(i)
					.arg(QString::fromStdString(series.m_file.filename().str()).toHtmlEscaped())
					.arg(idx.front()).arg(idx.back());
				return false;
			}
			lastElement = static_cast<long long>(idx.back());
		}
	}

	// sum of the selected layers
	const KorMoistureMassSeries * previous = nullptr;
	std::vector<double> hourlySum;
	for (const KorMoistureMassSeries & series : data.m_series) {
		if (series.m_kind != 1 || series.m_layer < 0 || !series.m_selected)
			continue;
		const std::vector<double> & t = series.m_times.m_data;
		const std::vector<double> & v = series.m_values.m_data;
		if (previous != nullptr && t.size() != previous->m_times.m_data.size()) {
			auto name = [](const KorMoistureMassSeries & s) {
				return QString("'%1'").arg(QString::fromStdString(s.m_file.filename().str()).toHtmlEscaped());
			};
			const std::vector<double> & tp = previous->m_times.m_data;
			if (t.empty() || tp.empty() || std::fabs(t.back() - tp.back()) > 1e-3) {
				const std::pair<QString, QString> ends = KorReportFrameAssessmentTimes::distinct(
					tp.empty() ? 0 : tp.back() - data.m_runStart, t.empty() ? 0 : t.back() - data.m_runStart);
				reason = tr("the moisture-mass files of the layers cover different times: %1 (%2) and %3 (%4) end at "
							"different times of the run.")
					.arg(name(*previous), tp.empty() ? QString("-") : ends.first, name(series),
						 t.empty() ? QString("-") : ends.second);
			}
			else	// the same end, but rows missing in one of them
				reason = tr("the moisture-mass files of the layers cover different times: %1 holds %2 rows and %3 "
							"%4 rows up to the same end.")
					.arg(name(*previous), QString::number(tp.size()), name(series), QString::number(t.size()));
			return false;
		}
		QStringList missing;
		std::vector<double> layerUnits;
		const std::vector<double> layerYearly = yearlyMasses(nullptr, &series, data.m_runStart, data.m_availableTime,
															 span, missing, layerUnits);
		if (!missing.isEmpty()) {
			reason = tr("the moisture-mass file of layer %1 ('%2') holds no moisture mass at %3 from the start of the "
						"run (the results reach %4).").arg(series.m_layer)
				.arg(QString::fromStdString(series.m_file.filename().str()).toHtmlEscaped(), missing.join(", "),
					 KorOutputReportData::spanText(data.m_availableTime));
			return false;
		}
		const QString layerName = tr(" of layer %1 ('%2')").arg(series.m_layer)
			.arg(QString::fromStdString(series.m_file.filename().str()).toHtmlEscaped());
		if (!massesText(layerYearly, layerName, reason))
			return false;
		if (previous == nullptr) {
			yearly = layerYearly;
			units = layerUnits;
			hourlySum = v;
			sumTimes = series.m_times;
			sumTimes.convert(ZEK::Unit("s"));
			sumValues.m_unit = series.m_values.m_unit;
		}
		else {
			if (layerYearly.size() != yearly.size()) {
				reason = tr("the moisture-mass files of the layers cover different times.");
				return false;
			}
			// the sum is as coarse as its parts together
			for (std::size_t i = 0; i < yearly.size(); ++i) {
				yearly[i] += layerYearly[i];
				units[i] += i < layerUnits.size() ? layerUnits[i] : 0;
			}
			for (std::size_t i = 0; i < hourlySum.size() && i < v.size(); ++i)
				hourlySum[i] += v[i];
		}
		previous = &series;
	}
	if (previous == nullptr) {
		reason = tr("no moisture-mass result file of a selected layer.");
		return false;
	}
	sumValues.m_data = hourlySum;
	tooShort = yearly.size() < 2;
	return enough(QString()) && finite();
}


void KorReportFrameAssessmentMoistureAccumulation::addChart(QPaintDevice * device, double width, unsigned int s,
	const ZEK::UnitVector & times, const ZEK::UnitVector & values, const QString & title, const QFont * titleFont)
{
	if (times.m_data.size() < 2 || values.m_data.size() != times.m_data.size())
		return;
	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> chart(new GRAFO::ReportFrameItemTimeLineDataChart(
		device, width, true, 3*s, 3*s, QString(), tr("Moisture mass in kg"), true, 10, width/2));
	try {
		chart->addLine(times, values, tr("Moisture content"), Qt::blue, 2);
	}
	catch (std::exception &) {
		return;
	}
	const KORVINA::Project * project = m_baseReport->project();
	const int startYear = project != nullptr ? project->m_init.m_intpara[KORVINA::Init::IP_StartYear].value : 2000;
	chart->setXAxis(true, true, startYear, 1, 1, 0, 0, ZEK::Unit("s"));
	if (!title.isEmpty())
		chart->setTitle(title, titleFont);
	addItem(chart.release());
}
