/*
 * Judges the mould risk at the inner surface of a one-dimensional construction and fills a report
 * frame with verdict texts and charts. readSurfaceData loads the stored temperature and humidity
 * series and brings them to common rows and units; lastYear then cuts the judged window from their
 * end. Samples without a usable value stay in place as non-finite numbers, so times and values
 * keep the same index. The step helpers decide whether rows or samples are missing for longer than
 * the results' own output step, which refuses a verdict. update runs all this in order, tests the
 * 80 % limit on the window as read, and gives the isopleth and VTT checks a copy with lone missing
 * samples interpolated.
 */
#include "KorReportFrameAssessmentMouldRisk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <QStringList>

#include <GRAFO/ReportFrameItemLineDataChart.h>
#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <KORVINA/PhysicalRange.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/TextFrame.h>
#include <TABLO/Tablo.h>
#include <ZEK/Exception.h>
#include <ZEK/MouldGrowthIsopleths.h>

#include "KorMouldIndexVTT.h"
#include "KorOutputReportData.h"
#include "KorReportBase.h"
#include "KorReportFrameAssessmentTimes.h"
#include "KorReportFrameConstructionView1DHelper.h"
#include "KorReportOutput1D.h"

namespace {

/*! Seconds of a year of 365 days. */
const double SECONDS_PER_YEAR = 31536000;

/*! A step this many times the results' own one or longer may hide a sample; a row written a few
	seconds or minutes late cannot. */
const double MISSING_SAMPLE_STEPS = 1.5;

/*! Steps on each side of a span that give the own step around it: the nearest ones, so that a row
	missing just after a change of the output step still shows. */
const std::size_t NEIGHBOUR_STEPS = 3;

/*! The middle one of the steps between times[from] and times[to] (at most NEIGHBOUR_STEPS, whole
	seconds; the longer one of two); 0 for none. */
double middleStep(const std::vector<double> & times, std::size_t from, std::size_t to) {
	// Callers pass the times next to a span and leave the span itself out, so a long span cannot
	// pass for the usual step. Steps of 3600, 60 and 3600 s sort to 60, 3600, 3600 and give 3600.
	std::array<double, NEIGHBOUR_STEPS> steps{};
	std::size_t n = 0;
	for (std::size_t i = from; i < to && n < steps.size(); ++i)
		steps[n++] = std::round(times[i + 1] - times[i]);
	if (n == 0)
		return 0;
	// Sorts the filled entries alone: the unused ones are 0 and would move to the front and shift
	// the middle.
	std::sort(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(n));
	return steps[n/2];
}

/*! A two-point line at the value over the window. */
void constantLine(double tStart, double tEnd, double value, const char * unit, ZEK::UnitVector & x, ZEK::UnitVector & y) {
	x.m_data = { tStart, tEnd };
	x.m_unit = ZEK::Unit("s");
	y.m_data = { value, value };
	y.m_unit = ZEK::Unit(unit);
}

} // namespace


// An invalid path means that the failure belongs to neither result file; the messages then stand
// alone, escaped and with their line breaks kept as HTML.
QString KorReportFrameAssessmentMouldRisk::unreadableFileText(const ZEK::Path & file, const ZEK::Exception & ex) {
	if (!file.isValid())
		return QString::fromStdString(KorOutputReportData::readerMessages(ex)).toHtmlEscaped().replace("\n", "<br>");
	return KorOutputReportData::unreadableFileText(file, KorOutputReportData::readerMessages(ex));
}


// Returns an empty string on success, else the reason as HTML. On failure data may be partly
// filled: the caller may show m_notes, which can already name a cut row, but must not judge the
// series.
QString KorReportFrameAssessmentMouldRisk::readSurfaceData(const ZEK::Path & resultsDirectory, SurfaceData & data) {
	const ZEK::Path temperatureFile = KorOutputReportData::resultFile(resultsDirectory, "Internal_MouldCheckTemperature");
	const ZEK::Path humidityFile = KorOutputReportData::resultFile(resultsDirectory, "Internal_MouldCheckRH");
	data.m_notes.clear();
	if (!resultsDirectory.isValid())
		return tr("Output data doesn't exist.");
	// Both files are looked for before either is read, so a missing humidity file is reported as
	// missing and not as a read failure.
	for (const ZEK::Path & file : { temperatureFile, humidityFile })
		if (KorOutputReportData::isAbsent(file))
			return tr("Output data doesn't exist: the result file '%1' is missing.")
				.arg(QString::fromStdString(file.str()).toHtmlEscaped());
	// the file being read, named when it cannot be
	ZEK::Path current = temperatureFile;
	try {
		TABLO::Tablo temperatures;
		bool cut = false;
		KorOutputReportData::readWholeFile(temperatureFile, temperatures, cut);
		// The flag is reused for the humidity file below, so the state of the temperature file is
		// kept here. After the second read, cut speaks of the humidity file alone.
		const bool temperatureCut = cut;
		if (cut)
			data.m_notes << KorOutputReportData::cutRowText(temperatureFile);
		if (temperatures.m_timePoints.empty())
			return tr("Temperature data not valid (no time points in '%1').")
				.arg(QString::fromStdString(temperatureFile.str()).toHtmlEscaped());
		if (temperatures.m_nValues > 1)
			return tr("Temperature data not valid: the result file '%1' holds %2 columns, the check judges one "
					  "surface.").arg(QString::fromStdString(temperatureFile.str()).toHtmlEscaped())
				.arg(temperatures.m_nValues);
		data.m_temperatures.m_data = temperatures.dataVector();
		TABLO::Tablo humidities;
		current = humidityFile;
		KorOutputReportData::readWholeFile(humidityFile, humidities, cut);
		if (cut)
			data.m_notes << KorOutputReportData::cutRowText(humidityFile);
		if (humidities.m_timePoints.empty())
			return tr("Relative humidity data not valid (no time points in '%1').")
				.arg(QString::fromStdString(humidityFile.str()).toHtmlEscaped());
		if (humidities.m_nValues > 1)
			return tr("Relative humidity data not valid: the result file '%1' holds %2 columns, the check judges "
					  "one surface.").arg(QString::fromStdString(humidityFile.str()).toHtmlEscaped())
				.arg(humidities.m_nValues);
		data.m_relativeHumidities.m_data = humidities.dataVector();
		// From here to the unit conversions a failure is not one of a single file, so no file name
		// is attached to it.
		current = ZEK::Path();
		// a row cut from one file only: both end with the hours they share
		std::vector<double> & t1 = temperatures.m_timePoints;
		std::vector<double> & t2 = humidities.m_timePoints;
		const std::size_t n = std::min(t1.size(), t2.size());
		// One extra row is accepted when the shorter file is the one that lost a cut row. With
		// 8761 temperatures, 8760 humidities and a cut humidity file, n is 8760 and the last
		// temperature is dropped; without the cut, or with two rows of difference, the data are
		// refused.
		const bool oneRowCut = (t1.size() == n + 1 && cut) || (t2.size() == n + 1 && temperatureCut);
		if (t1.size() != t2.size() && !oneRowCut)
			return tr("Temperature and relative humidity data not valid (not the same size: %1 rows in '%2', "
					  "%3 rows in '%4').").arg(t1.size()).arg(QString::fromStdString(temperatureFile.str()).toHtmlEscaped())
				.arg(t2.size()).arg(QString::fromStdString(humidityFile.str()).toHtmlEscaped());
		// The shared rows must have exactly equal times, without a tolerance, because from here on
		// one time vector serves both series.
		if (!std::equal(t1.begin(), t1.begin() + static_cast<std::ptrdiff_t>(n), t2.begin()))
			return tr("Temperature and relative humidity data not valid (not the same time points in '%1' and '%2').")
				.arg(QString::fromStdString(temperatureFile.str()).toHtmlEscaped(),
					 QString::fromStdString(humidityFile.str()).toHtmlEscaped());
		// Times and both value series are cut to the same length, so that one index means the same
		// moment in all three.
		t1.resize(n);
		data.m_temperatures.m_data.resize(n);
		data.m_relativeHumidities.m_data.resize(n);
		data.m_times.m_data = temperatures.m_timePoints;
		data.m_times.m_unit = ZEK::Unit("s");
		// a unit that is none of the quantity's names the file it came from
		current = temperatureFile;
		// The later code relies on these units: the limit of 80, the chart axes and the factors
		// handed to the range check below all expect C and %.
		data.m_temperatures.m_unit = ZEK::Unit(temperatures.m_valueUnit);
		data.m_temperatures.convert(ZEK::Unit("C"));
		current = humidityFile;
		data.m_relativeHumidities.m_unit = ZEK::Unit(humidities.m_valueUnit);
		data.m_relativeHumidities.convert(ZEK::Unit("%"));
		current = ZEK::Path();
		// a sample no surface can have is no datum: left out and counted like one without a number
		auto leaveOutImpossible = [&data](std::vector<double> & values, KORVINA::PhysicalRange::Quantity q,
										 double toBase, double offset, const ZEK::Path & file) {
			int count = 0;
			std::string reason;
			for (double & v : values) {
				// Samples that came without a number are not counted here; update counts them
				// together with the ones blanked below.
				if (!std::isfinite(v))
					continue;
				const std::string problem = KORVINA::PhysicalRange::problem(q, v*toBase + offset);
				if (problem.empty())
					continue;
				// The first problem stands for all of them in the note. Its final full stop is
				// dropped because the text goes into brackets inside a sentence.
				if (reason.empty())
					reason = problem.back() == '.' ? problem.substr(0, problem.size() - 1) : problem;
				// The sample is blanked and not erased: removing it would shift all later values
				// against their times.
				v = std::numeric_limits<double>::quiet_NaN();
				++count;
			}
			if (count > 0)
				data.m_notes << tr("%n sample(s) of the result file '%1' are outside the physical range and were left "
								   "out like samples without a number (%2).", nullptr, count)
								.arg(QString::fromStdString(file.str()).toHtmlEscaped(),
									 QString::fromStdString(reason).toHtmlEscaped());
		};
		leaveOutImpossible(data.m_temperatures.m_data, KORVINA::PhysicalRange::Temperature, 1, 273.15, temperatureFile);
		leaveOutImpossible(data.m_relativeHumidities.m_data, KORVINA::PhysicalRange::RelativeHumidity, 0.01, 0,
						   humidityFile);
	}
	catch (ZEK::Exception & ex) {
		// current tells which file was being read or converted when the exception came; it is
		// invalid for the steps that concern both.
		return tr("Mould check data not valid. ") + unreadableFileText(current, ex);
	}
	catch (std::exception & ex) {
		return tr("Mould check data not valid. ") + (current.isValid()
			? KorOutputReportData::unreadableFileText(current, ex.what())
			: QString::fromStdString(ex.what()).toHtmlEscaped());
	}
	return QString();
}


// Copies the rows of the last 365 days, with their units. A shorter run comes back whole, as long
// as its times start at 0 or later; an empty series gives an empty window that still has its
// units.
KorReportFrameAssessmentMouldRisk::SurfaceData KorReportFrameAssessmentMouldRisk::lastYear(const SurfaceData & data) {
	SurfaceData window;
	window.m_times.m_unit = data.m_times.m_unit;
	window.m_temperatures.m_unit = data.m_temperatures.m_unit;
	window.m_relativeHumidities.m_unit = data.m_relativeHumidities.m_unit;
	const std::vector<double> & t = data.m_times.m_data;
	if (t.empty())
		return window;
	const double tStart = std::max(0.0, t.back() - SECONDS_PER_YEAR);
	// The binary search needs ascending times. A row exactly at the start belongs to the window,
	// so hourly rows over two years (17521 of them) leave 8761, with both ends of the year
	// included.
	const std::size_t first = static_cast<std::size_t>(std::lower_bound(t.begin(), t.end(), tStart) - t.begin());
	window.m_times.m_data.assign(t.begin() + static_cast<std::ptrdiff_t>(first), t.end());
	const std::size_t n = t.size();
	// The bounds are clamped to the length of the value series: one that is shorter than the times
	// gives a shorter or empty tail and no read past its end.
	auto tail = [first, n](const std::vector<double> & v) {
		return std::vector<double>(v.begin() + static_cast<std::ptrdiff_t>(std::min(first, v.size())),
								   v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size())));
	};
	window.m_temperatures.m_data = tail(data.m_temperatures.m_data);
	window.m_relativeHumidities.m_data = tail(data.m_relativeHumidities.m_data);
	return window;
}


// The most frequent step of the whole series, or 0 for fewer than two times. It is the fallback
// where the neighbours of a span do not tell enough.
double KorReportFrameAssessmentMouldRisk::ownStep(const std::vector<double> & times) {
	if (times.size() < 2)
		return 0;
	// the one most neighbouring times have (whole seconds, so that rounding agrees)
	std::vector<double> steps;
	steps.reserve(times.size() - 1);
	for (std::size_t i = 1; i < times.size(); ++i)
		steps.push_back(std::round(times[i] - times[i - 1]));
	std::sort(steps.begin(), steps.end());
	double step = steps.front();
	std::size_t best = 0;
	// Walks the sorted steps in blocks of equal values. Steps of 3600, 60, 3600 and 3600 s sort to
	// one 60 and three 3600; the block of three beats the block of one, so the result is 3600.
	for (std::size_t i = 0; i < steps.size();) {
		std::size_t j = i;
		while (j < steps.size() && steps[j] == steps[i])
			++j;
		if (j - i >= best) {	// a tie goes to the longer step
			best = j - i;
			step = steps[i];
		}
		i = j;
	}
	return step;
}


// The own step next to a span is the larger of the middle steps on its two sides: hourly rows
// before it and minute rows after it give 3600. An invalid span falls back to the whole series
// instead of failing.
double KorReportFrameAssessmentMouldRisk::ownStepAround(const std::vector<double> & times, std::size_t from,
	std::size_t to)
{
	const std::size_t n = times.size();
	if (n < 2 || from >= to || to >= n)
		return ownStep(times);
	// Compared before subtracting, as the index is unsigned and would wrap around near the start
	// of the series.
	const std::size_t beforeFrom = from > NEIGHBOUR_STEPS ? from - NEIGHBOUR_STEPS : 0;
	const std::size_t afterTo = std::min(n - 1, to + NEIGHBOUR_STEPS);
	double step = std::max(middleStep(times, beforeFrom, from), middleStep(times, to, afterTo));
	// no step on either side (a span over all times): the own step of all of them
	if (n < 2*NEIGHBOUR_STEPS + 2 || !(step > 0))
		step = std::max(step, ownStep(times));
	return step;
}


// Tells whether the span between two rows is so long that a row may be missing in it. Among hourly
// rows the limit is 1.5*3600 = 5400 s: a span of 7200 s hides a row, while one of 4200 s, a row
// written ten minutes late, does not. An invalid range hides nothing.
bool KorReportFrameAssessmentMouldRisk::hidesRows(const std::vector<double> & times, std::size_t from,
	std::size_t to)
{
	const std::size_t n = times.size();
	if (n < 2 || from >= to || to >= n)
		return false;
	// Rounded to whole seconds like the steps it is compared with; the equality test below depends
	// on that.
	const double span = std::round(times[to] - times[from]);
	double before = middleStep(times, from > NEIGHBOUR_STEPS ? from - NEIGHBOUR_STEPS : 0, from);
	double after = middleStep(times, to, std::min(n - 1, to + NEIGHBOUR_STEPS));
	// a side without steps has the other side's step
	if (!(before > 0))
		before = after;
	if (!(after > 0))
		after = before;
	// few times, or none around: the own step of all of them, as ownStepAround takes it
	if (n < 2*NEIGHBOUR_STEPS + 2 || !(before > 0)) {
		// Below 8 times (2*3 + 2) the two sides cannot both supply three steps, so the middle
		// steps alone are too weak a basis.
		const double step = ownStepAround(times, from, to);
		return span > MISSING_SAMPLE_STEPS*step;
	}
	// the span belongs to the finer grid unless it is a step of the coarser grid: at a change of the
	// output step the step next to it on one side is the coarse one; rows missing right after a change
	// from hours to minutes show so, and a coarse span amid fine steps on both sides hides rows
	const double shorter = std::min(before, after);
	const double longer = std::max(before, after);
	// Decides a span as long as the coarse step where the two sides differ. Hourly rows that turn
	// into minute rows give shorter 60 and longer 3600, and the last hourly step also has a span
	// of 3600.
	if (span > MISSING_SAMPLE_STEPS*shorter && span == longer) {
		const double stepBefore = from > 0 ? std::round(times[from] - times[from - 1]) : 0;
		const double stepAfter = to + 1 < n ? std::round(times[to + 1] - times[to]) : 0;
		// That last hourly step has another 3600 s step directly before it and so hides nothing.
		// If one minute step already lies before the span and another follows it, neither
		// neighbour equals 3600 and the span counts as hiding rows.
		return stepBefore != longer && stepAfter != longer;
	}
	// Reached for spans within the limit and for those that differ from the coarse step: 1800 s
	// between an hourly and a minute grid exceeds 1.5*60 = 90 s and counts as hiding rows.
	return span > MISSING_SAMPLE_STEPS*shorter;
}


// The index from which steps must be checked for gaps, which can be one row before the window that
// lastYear cuts. It computes the same start as lastYear, so the two must be changed together.
std::size_t KorReportFrameAssessmentMouldRisk::firstStepOfLastYear(const std::vector<double> & t) {
	if (t.empty())
		return 0;
	const double tStart = std::max(0.0, t.back() - SECONDS_PER_YEAR);
	const std::size_t first = static_cast<std::size_t>(std::lower_bound(t.begin(), t.end(), tStart) - t.begin());
	// If the year starts at hour 100 and the rows around it lie at hours 90 and 103, the window
	// begins with the row at 103. Returning the row at 90 lets the step across the border be
	// examined; without it the missing first hours would go unnoticed. The millisecond absorbs
	// rounding of a row that lies on the border.
	return first > 0 && t[first] > tStart + 1e-3 ? first - 1 : first;
}


// Finds the first block of successive unusable samples that covers more than a normal step. Where
// there is none, a default LeftOutRun comes back, which the caller recognises by its sample count
// of 0.
KorReportFrameAssessmentMouldRisk::LeftOutRun KorReportFrameAssessmentMouldRisk::firstLongLeftOutRun(
	const std::vector<double> & times, const std::vector<char> & usable, std::size_t from)
{
	const std::size_t n = std::min(times.size(), usable.size());
	for (std::size_t i = 0; i < n; ++i) {
		if (usable[i])
			continue;
		std::size_t j = i;
		while (j + 1 < n && !usable[j + 1])
			++j;
		// A block that ends before the judged rows does not matter. One that begins earlier but
		// reaches row from is kept and judged in its whole length.
		if (j < from) {
			i = j;
			continue;
		}
		// each sample stands for the step before it; the first one for the own step
		const double step = ownStepAround(times, i > 0 ? i - 1 : 0, std::max<std::size_t>(j, 1));
		LeftOutRun run;
		run.m_from = times[i];
		run.m_to = times[j];
		run.m_samples = j - i + 1;
		// With hourly rows, one lone sample covers 3600 s, stays under the limit of 5400 s and is
		// left to bridgeLoneLeftOut. Two in a row cover 7200 s and are returned. At the start of
		// the series no row comes before, so the own step is added: two leading samples cover 3600
		// + 3600 s as well.
		run.m_covered = i > 0 ? times[j] - times[i - 1] : times[j] - times[0] + step;
		if (i > 0 ? hidesRows(times, i - 1, j) : run.m_covered > MISSING_SAMPLE_STEPS*step)
			return run;
		// Continues behind the block, so that its remaining samples are not taken for a shorter
		// block of their own.
		i = j;
	}
	return LeftOutRun();
}


// Returns the times on both sides of the first step that hides rows, starting at row fromStep. Two
// equal times mean no gap, so the caller tests whether the second is larger. With fewer than three
// times there is no other step to compare with.
std::pair<double, double> KorReportFrameAssessmentMouldRisk::firstGap(const std::vector<double> & times,
	std::size_t fromStep)
{
	if (times.size() < 3)
		return { 0, 0 };
	for (std::size_t i = fromStep; i + 1 < times.size(); ++i)
		if (hidesRows(times, i, i + 1))
			return { times[i], times[i + 1] };
	return { 0, 0 };
}


// Fills single unusable samples by a straight line between their neighbours and returns how many
// rows it filled. The first and last row have just one neighbour and stay as they are.
std::size_t KorReportFrameAssessmentMouldRisk::bridgeLoneLeftOut(SurfaceData & data, const std::vector<char> & usable) {
	const std::vector<double> & t = data.m_times.m_data;
	std::vector<double> & temp = data.m_temperatures.m_data;
	std::vector<double> & rh = data.m_relativeHumidities.m_data;
	const std::size_t n = std::min({ t.size(), usable.size(), temp.size(), rh.size() });
	std::size_t bridged = 0;
	for (std::size_t i = 1; i + 1 < n; ++i) {
		// Both neighbours must be usable as read. The flags are not updated here, so an
		// interpolated value does not serve as support for the next one.
		if (usable[i] || !usable[i - 1] || !usable[i + 1])
			continue;
		// Guards the division below against rows with equal times.
		const double span = t[i + 1] - t[i - 1];
		if (!(span > 0))
			continue;
		// across a step that may hide a sample the line is no bridge
		if (hidesRows(t, i - 1, i) || hidesRows(t, i, i + 1))
			continue;
		// The weight follows the real times and not the row count. A sample at 3600 s between rows
		// at 0 and 7200 s has the weight 0.5, so neighbours of 20 and 22 give 21.
		const double w = (t[i] - t[i - 1])/span;
		for (std::vector<double> * v : { &temp, &rh }) {
			double & x = (*v)[i];
			// A row is unusable if either value is missing. The value that was read is kept and
			// just the missing one is replaced, yet the row counts once.
			if (!std::isfinite(x))
				x = (*v)[i - 1] + w*((*v)[i + 1] - (*v)[i - 1]);
		}
		++bridged;
	}
	return bridged;
}


// The highest index of the span decides, wherever it occurs: 0.4, 1.3, 0.9 gives level 1, and a
// single value of exactly 2 gives level 2. A value that is not a number fails both comparisons and
// does not raise the level, so the caller must first make sure that the series can be judged.
int KorReportFrameAssessmentMouldRisk::vttRiskLevel(const ZEK::UnitVector & mouldIndex) {
	int level = 0;
	for (double m : mouldIndex.m_data) {
		if (m >= 2)
			return 2;
		if (m >= 1)
			level = 1;
	}
	return level;
}


// The text frames are made once and filled again by each update. Those deleted by hand must also
// be listed in the destructor; m_spanNote and m_resultsNotice are held by smart pointers and are
// left out there.
KorReportFrameAssessmentMouldRisk::KorReportFrameAssessmentMouldRisk(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_baseReport(report),
	m_title(new Panelo::TextFrame(textDocument)),
	m_message(new Panelo::TextFrame(textDocument)),
	m_sketchCaption(new Panelo::TextFrame(textDocument)),
	m_rhHeading(new Panelo::TextFrame(textDocument)),
	m_rhResult(new Panelo::TextFrame(textDocument)),
	m_isoplethHeading(new Panelo::TextFrame(textDocument)),
	m_isoplethResult(new Panelo::TextFrame(textDocument)),
	m_vttHeading(new Panelo::TextFrame(textDocument)),
	m_vttResult(new Panelo::TextFrame(textDocument)),
	m_vttExplanation(new Panelo::TextFrame(textDocument)),
	m_spanNote(new Panelo::TextFrame(textDocument)),
	m_resultsNotice(new Panelo::TextFrame(textDocument))
{
}


KorReportFrameAssessmentMouldRisk::~KorReportFrameAssessmentMouldRisk() {
	// The items hold pointers to the text frames and into the sketch helper, so they go before
	// both.
	m_items.clear();
	deleteSubFrames();
	m_viewHelper.reset();
	for (Panelo::TextFrame * t : { m_title, m_message, m_sketchCaption, m_rhHeading, m_rhResult, m_isoplethHeading,
								   m_isoplethResult, m_vttHeading, m_vttResult, m_vttExplanation })
		delete t;
}


// Adds one text block with the spacing that update stores in m_spacing, so update must set that
// first. A text frame holds a single text: use it once per update, or the later call replaces the
// earlier text. The failure exits fill m_rhResult and return before the normal path fills it.
void KorReportFrameAssessmentMouldRisk::addText(Panelo::TextFrame * text, const QString & html, QPaintDevice * device,
	double width, bool split)
{
	text->setText(html);
	addItem(new Panelo::ReportFrameItemTextFrame(text, device, width, 2*m_spacing, 3*m_spacing, split));
}


// Rebuilds the whole frame: preconditions first, then the data and their completeness, then the
// three checks. Each exit calls the update of the base class after the last item has been added; a
// new early return must do the same.
void KorReportFrameAssessmentMouldRisk::update(QPaintDevice * device, double width) {
	// the items point into the sketch helper: drop the items first
	m_items.clear();
	deleteSubFrames();
	m_viewHelper.reset();
	// A negative descent is raised to 0 before the cast, as it would otherwise turn into a huge
	// unsigned spacing.
	const unsigned int s = static_cast<unsigned int>(std::max(0, m_report->m_textProperties.m_h2.descent));
	m_spacing = s;
	const KORVINA::Project * project = m_baseReport->project();
	const KorReportProjectHelper & helper = m_baseReport->projectHelper();
	const KorReportSettings * settings = m_baseReport->reportSettings();
	// Stands in when the report has no settings. It lives until the end of the function, which
	// keeps the pointer to it valid.
	const KorReportSettings defaults;
	if (settings == nullptr)
		settings = &defaults;
	// Null for any report of another type. The code below then works without result data: an
	// invalid directory makes readSurfaceData return its reason.
	const auto * outputReport = dynamic_cast<const KorReportOutput1D *>(m_baseReport);

	m_title->setText(QString("<h2>%1</h2>").arg(tr("Check for mould risk at inner surface")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_title, device, width, s, 3*s, false));

	// Shows the message and completes the frame, but cannot leave update itself: each call needs a
	// return after it.
	auto stop = [&](const QString & message) {
		addText(m_message, message, device, width, false);
		Panelo::ReportFrameBase::update(device, width);
	};

	if (outputReport != nullptr && outputReport->outputReportData().pureThermal()) {
		stop(tr("This is a pure thermal simulation. No moisture related assessments are possible."));
		return;
	}
	const KorOutputReportData * resultData = outputReport != nullptr ? &outputReport->outputReportData() : nullptr;
	// A mismatch is announced here and the check goes on; results of another project are refused
	// further down, where the data would be read.
	if (resultData != nullptr && !resultData->m_resultsMismatch.isEmpty()) {
		m_resultsNotice->setText(QString("<font color=\"red\">%1</font>").arg(resultData->m_resultsMismatch));
		addItem(new Panelo::ReportFrameItemTextFrame(m_resultsNotice.get(), device, width, 2*s, 3*s, false));
	}

	std::vector<double> steps;
	try {
		steps = helper.gridSteps1D().m_data;
	}
	catch (std::exception &) {
		// The steps serve the sketch alone. Without them the mark falls back to position 0 and the
		// check itself is unaffected.
		steps.clear();
	}

	// Past this test the project is known to exist, which the start year of the charts relies on.
	if (project == nullptr || project->m_assessment.m_selectedTypes.count(KORVINA::Assessment::AT_MoldGrowth) == 0) {
		stop(tr("Mould risk check is disabled in assessment settings."));
		return;
	}
	const int type = helper.m_constructionType;
	if (type != KorReportProjectHelper::Construction1DX && type != KorReportProjectHelper::Construction1DY) {
		stop(tr("Construction is not one-dimensional. A mould risk assessment is currently not possible."));
		return;
	}
	auto outsideKind = [](int side) {
		return side == KorReportProjectHelper::SideOutdoor || side == KorReportProjectHelper::SideGround;
	};
	const int left = helper.m_leftSideType;
	const int right = helper.m_rightSideType;
	// Exactly one side must be indoor while the other faces outdoor air or ground. Two indoor
	// sides or two outside ones leave both flags false, as it would be unclear which surface to
	// judge.
	const bool insideRight = right == KorReportProjectHelper::SideIndoor && outsideKind(left);
	const bool insideLeft = left == KorReportProjectHelper::SideIndoor && outsideKind(right);
	if (!insideLeft && !insideRight) {
		// name the interface that does not say which climate it faces
		QStringList withoutSide;
		if (left == KorReportProjectHelper::SideOther)
			withoutSide << QString::fromStdString(helper.m_leftInterface).toHtmlEscaped();
		if (right == KorReportProjectHelper::SideOther)
			withoutSide << QString::fromStdString(helper.m_rightInterface).toHtmlEscaped();
		// An interface without a name cannot be pointed out. If no name remains, the general
		// message is used.
		withoutSide.removeAll(QString());
		if (!withoutSide.isEmpty())
			stop(tr("The interface(s) '%1' do not say which climate they face (indoor, outdoor or ground): set the "
					"side in the interface settings. A mould risk assessment is currently not possible.")
					 .arg(withoutSide.join("', '")));
		else
			stop(tr("Construction has a non valid interface definition (e.g. both sides outside). "
					"A mould risk assessment is currently not possible."));
		return;
	}

	addText(m_message, tr("According to DIN 4108-3 D, a mould risk assessment can be carried out in 2 steps:")
		+ tr("<ul> <li>check if relative humidity is always below 80% (very far on the safe side).</li>")
		+ tr("<li>use a dynamic model according to WTA 6.3.</li></ul><br>")
		+ tr("The test against the 80% limit is always performed. The other test can be used if the first "
			 "test shows a certain mould risk."), device, width, false);

	if (settings->m_mouldCheckConstruction) {
		m_viewHelper.reset(new KorReportFrameConstructionView1DHelper(m_baseReport, m_textDocument));
		// Positions count from the left side, so an inner surface on the left lies at 0 and one on
		// the right at the sum of all steps: 0.2 and 0.1 give 0.3.
		double position = 0;
		if (insideRight)
			for (double w : steps)
				position += w;
		Panelo::ConstructionMark mark;
		mark.m_position = position;
		mark.m_pen = QPen(QColor("aqua"), 1);
		mark.m_text = tr("Mould check");
		m_viewHelper->setLineMarkers({ mark });
		m_viewHelper->addConstructionView(this, device, width, false);
		addText(m_sketchCaption, tr("Construction sketch with marked area (boundary) for mould check."), device, width, true);
	}

	SurfaceData data;
	// Results known to belong to another project are not read at all; the mismatch text becomes
	// the reason.
	const QString reason = resultData != nullptr && resultData->m_resultsOfAnotherProject ? resultData->m_resultsMismatch : readSurfaceData(outputReport != nullptr ? outputReport->outputReportData().m_resultsDirectory
																	: ZEK::Path(), data);
	if (!reason.isEmpty()) {
		addText(m_rhResult, tr("Data not valid.<br>") + reason
			+ (data.m_notes.isEmpty() ? QString() : "<br>" + data.m_notes.join("<br>")), device, width, false);
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	// surface data that end before the other results do leave the last hours of the run unjudged
	const double runStart = resultData != nullptr ? resultData->m_runStart : 0;
	// The stored times may not start at 0 for the run, so its start is subtracted before comparing
	// with the available time. back() is valid here because readSurfaceData refuses empty series.
	const double surfaceEnd = data.m_times.m_data.back() - runStart;
	// Allows the surface files to end up to an hour and a second earlier: with 8760 h available,
	// data up to 8759 h are judged and data up to 8758 h are not.
	if (resultData != nullptr && resultData->m_availableTime > surfaceEnd + 3600 + 1) {
		addText(m_rhResult, tr("Data not valid.<br>") + tr("The mould check results end at %1 of the run, the other results at %2: "
			"no verdict.").arg(KorOutputReportData::spanText(surfaceEnd), KorOutputReportData::spanText(resultData->m_availableTime))
			+ (data.m_notes.isEmpty() ? QString() : "<br>" + data.m_notes.join("<br>")), device, width, false);
		Panelo::ReportFrameBase::update(device, width);
		return;
	}
	// Copied before any sample is interpolated: the 80 % test and the counts of missing samples
	// work on this window as read.
	const SurfaceData window = lastYear(data);
	// the span judged: a year at most, less when the run is shorter, the partial run when it stopped
	const double windowSpan = window.m_times.m_data.empty() ? 0
		: window.m_times.m_data.back() - window.m_times.m_data.front();
	// The same hour and second of tolerance: 8759 h are 31532400 s, not less than 31536000 - 3601
	// = 31532399, and still count as a year. One hour less is called a short run.
	const bool shortWindow = windowSpan < SECONDS_PER_YEAR - 3600 - 1;
	// one time point is no span: a run killed before its first output step holds its start only
	if (!(windowSpan > 0)) {
		const bool stopped = resultData != nullptr && !resultData->m_finished;
		QString why = stopped
			? tr("No mould data: the run stopped before its first output step.")
			: tr("No mould data: the results hold one output time only (%1 of the run): the checks judge a span of time.")
				  .arg(KorOutputReportData::spanText(surfaceEnd));
		if (stopped)
			why += " " + tr("The run stopped at %1 of %2.")
				.arg(KorOutputReportData::spanText(std::max(resultData->m_availableTime, surfaceEnd)),
					 KorOutputReportData::spanText(resultData->m_simulationDuration));
		if (!data.m_notes.isEmpty())
			why += "<br>" + data.m_notes.join("<br>");
		addText(m_rhResult, why, device, width, false);
		Panelo::ReportFrameBase::update(device, width);
		return;
	}
	// a few hours say nothing about mould growth, which needs days of high humidity: no verdict
	const double MINIMUM_WINDOW = 24*3600;
	// One second of tolerance for rounding: a span of 24 h passes, one of 23 h gets no verdict.
	if (windowSpan < MINIMUM_WINDOW - 1) {
		QString why = tr("No mould verdict: the results span %1 only, the checks need at least %2.")
			.arg(KorOutputReportData::spanText(windowSpan), KorOutputReportData::spanText(MINIMUM_WINDOW));
		if (!data.m_notes.isEmpty())
			why += "<br>" + data.m_notes.join("<br>");
		addText(m_rhResult, why, device, width, false);
		Panelo::ReportFrameBase::update(device, width);
		return;
	}
	// hours missing inside the window can hide any growth: no verdict from a window with a gap, nor
	// from one whose first rows are missing (the step into its first row is looked at too)
	const std::vector<double> & allTimes = data.m_times.m_data;
	// The whole series is handed over and not the window, so that the rows before the window can
	// tell the own step at its border.
	const std::pair<double, double> gap = firstGap(allTimes, firstStepOfLastYear(allTimes));
	if (gap.second > gap.first) {
		const std::pair<QString, QString> bounds = KorReportFrameAssessmentTimes::distinct(gap.first - runStart,
																							gap.second - runStart);
		QString why = tr("No mould verdict: the results have a gap from %1 to %2 of the run (%3 without a sample, "
						 "longer than the results' own step): the checks judge a span without gaps.")
			.arg(bounds.first, bounds.second, KorReportFrameAssessmentTimes::exact(gap.second - gap.first));
		if (!data.m_notes.isEmpty())
			why += "<br>" + data.m_notes.join("<br>");
		addText(m_rhResult, why, device, width, false);
		Panelo::ReportFrameBase::update(device, width);
		return;
	}
	QStringList spanNotes = data.m_notes;
	// The note on a stopped run goes before the one on a short run and already names the judged
	// span, so the two do not appear together.
	if (resultData != nullptr && !resultData->m_finished)
		spanNotes << tr("The run stopped at %1 of %2: the checks judge the last %3 of the partial run.")
			.arg(KorOutputReportData::spanText(std::max(resultData->m_availableTime, surfaceEnd)),
				 KorOutputReportData::spanText(resultData->m_simulationDuration),
				 KorOutputReportData::spanText(windowSpan));
	else if (shortWindow)
		spanNotes << tr("The run covers %1, not a year: the checks judge these %1 only.")
			.arg(KorOutputReportData::spanText(windowSpan));
	if (!spanNotes.isEmpty())
		addText(m_spanNote.get(), spanNotes.join("<br>"), device, width, false);
	const QString inWindow = shortWindow ? tr("over the %1 of the run").arg(KorOutputReportData::spanText(windowSpan))
										 : tr("in the last year");

	m_rhHeading->setText(QString("<h3>%1</h3>").arg(tr("Check for 80% relative humidity according to DIN 4108-2")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_rhHeading, device, width, 2*s, 3*s, false));
	const QFont titleFont = m_rhHeading->documentFont();

	// the charts span the samples of the window, not a whole year before its end
	const double tEnd = data.m_times.m_data.back();
	const double tStart = window.m_times.m_data.empty() ? tEnd : window.m_times.m_data.front();
	const int startYear = project->m_init.m_intpara[KORVINA::Init::IP_StartYear].value;
	const std::vector<double> & rh = window.m_relativeHumidities.m_data;
	// 80 % held exactly (an initial condition) may come back with a rounding error in the last
	// digit of a binary file, where the text file reads 80: neither is above the limit
	const bool above80 = std::any_of(rh.begin(), rh.end(), [](double v) { return std::isfinite(v) && v > 80*(1 + 1e-12); });
	// Counted apart from the humidity and temperature pairs below, because this test does not need
	// the temperature.
	const int rhWithoutNumber = static_cast<int>(std::count_if(rh.begin(), rh.end(),
		[](double v) { return !std::isfinite(v); }));
	const QString rhLeftOut = rhWithoutNumber > 0
		? tr("<br>%n sample(s) of the surface humidity without a number were left out.", nullptr, rhWithoutNumber)
		: QString();

	{
		// The smart pointer owns the chart while it is being filled, so an exception frees it;
		// release hands it over to the item list.
		std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> chart(new GRAFO::ReportFrameItemTimeLineDataChart(
			device, width, true, 3*s, 3*s, QString(), tr("Relative humidity in %"), false, 10, width/2));
		chart->addLine(window.m_times, window.m_relativeHumidities, tr("Relative humidity"), QColor("skyblue"), 2);
		ZEK::UnitVector lx, ly;
		constantLine(tStart, tEnd, 80, "%", lx, ly);
		chart->addLine(lx, ly, tr("Limit"), Qt::blue, 4);
		chart->setXAxis(true, true, startYear, 1, 1, 0, 0, ZEK::Unit("s"));
		chart->setYAxis(false, 100, 30, ZEK::Unit("%"));
		chart->setTitle(tr("Relative humidity at inner surface %1").arg(inWindow), &titleFont);
		addItem(chart.release());
	}
	// samples left out over more than a step hide what the surface had then, as missing rows do; a run
	// left out before the window that goes on into it hides the window's first hours
	const std::vector<double> & wt = window.m_times.m_data;
	// The window is the tail of all rows, so the difference in length is the index of its first
	// row: 17521 - 8761 = 8760. It converts between window rows and rows of the whole series.
	const std::size_t windowFirst = allTimes.size() - wt.size();
	// Returns the refusal text for the first long block of unusable samples, or an empty string.
	// The verdicts below use the empty string as their permission to judge.
	auto leftOutGap = [&](const std::vector<char> & usable, const QString & what) {
		const LeftOutRun run = firstLongLeftOutRun(allTimes, usable, windowFirst);
		if (run.m_samples == 0)
			return QString();
		const std::pair<QString, QString> bounds = KorReportFrameAssessmentTimes::distinct(run.m_from - runStart,
																							run.m_to - runStart);
		return tr("No verdict: %1 has no usable sample from %2 to %3 of the run (%4 sample(s) without a number or "
				  "outside the physical range, %5, longer than the results' own step): the check judges a span "
				  "without gaps.")
			.arg(what, bounds.first, bounds.second).arg(run.m_samples)
			.arg(KorReportFrameAssessmentTimes::exact(run.m_covered));
	};
	// Two sets of flags, as a missing temperature must stop the dynamic checks but not the 80 %
	// test. They cover the whole series, since a block may begin before the window and
	// bridgeLoneLeftOut indexes all rows.
	std::vector<char> rhUsable(allTimes.size(), 0), pairUsable(allTimes.size(), 0);
	{
		const std::vector<double> & allRh = data.m_relativeHumidities.m_data;
		const std::vector<double> & allTemperatures = data.m_temperatures.m_data;
		for (std::size_t i = 0; i < allTimes.size(); ++i) {
			rhUsable[i] = i < allRh.size() && std::isfinite(allRh[i]);
			pairUsable[i] = rhUsable[i] && i < allTemperatures.size() && std::isfinite(allTemperatures[i]);
		}
	}
	const QString rhGap = leftOutGap(rhUsable, tr("the surface humidity"));
	const QString pairGap = leftOutGap(pairUsable, tr("the surface temperature or humidity"));
	// a few lone samples left out or bridged leave the verdict to the data; many would leave it to the bridge
	auto tooManyLeftOut = [&](std::size_t leftOut, std::size_t judged, const QString & what) {
		// Whole-number form of the 5 % limit, without a division. Of 8761 samples 438 may be
		// missing (20*438 = 8760), while 439 (8780) refuse the verdict.
		if (leftOut == 0 || 20*leftOut <= judged)
			return QString();
		return tr("No verdict: %1 of the %2 samples of %3 in the judged span have no number or lie outside the "
				  "physical range: a check judges a span with at most 1 in 20 samples (5 %) left out or bridged.")
			.arg(leftOut).arg(judged).arg(what);
	};
	const QString rhTooMany = tooManyLeftOut(static_cast<std::size_t>(rhWithoutNumber), rh.size(),
											 tr("the surface humidity"));
	// The order matters: no numbers at all, then a long gap, then too many missing samples, and
	// only then the comparison. A value above 80 % therefore gives no verdict when the span has a
	// gap.
	const QString rhVerdict = rh.empty() || rhWithoutNumber == static_cast<int>(rh.size())
		? tr("No sample of the surface humidity has a number: the 80% test gives no verdict.")
		: !rhGap.isEmpty() ? rhGap
		: !rhTooMany.isEmpty() ? rhTooMany
		: (above80 ? tr("At least one value is higher than 80% RH. Mould growth is possible.")
				   : tr("No value is higher than 80%. Mould growth is very unlikely.")) + rhLeftOut;
	addText(m_rhResult, rhVerdict
		+ tr("<br>Please note that this test is very much on the safe side. Values above 80% do not mean that mould "
			 "will grow. In this case, further testing using a dynamic prediction method is required."),
		device, width, true);

	m_isoplethHeading->setText(QString("<h3>%1</h3>").arg(tr("Check using Isopleth method according to WTA 6.3")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_isoplethHeading, device, width, 2*s, 3*s, false));
	const ZEK::MouldGrowthIsopleths isopleths;
	// whole hours stay whole: 24 hourly steps above the one-day isopleth are exactly one day
	ZEK::UnitVector hours = window.m_times;
	for (double & t : hours.m_data)
		t /= 3600;
	hours.m_unit = ZEK::Unit("h");
	// a lone sample left out would make the isopleth sums and the VTT model skip both steps that touch it:
	// the checks bridge it from its neighbours (longer runs are a gap, refused above)
	// the bridge is laid in the whole series: the first judged row is bridged from the sample before it
	SurfaceData bridged = window;
	// With a long gap the dynamic verdicts are refused anyway, so the raw window is kept and
	// serves the charts. The flags belong to the whole series, which is why a full copy is
	// interpolated and then cut again.
	if (pairGap.isEmpty()) {
		SurfaceData whole = data;
		bridgeLoneLeftOut(whole, pairUsable);
		bridged = lastYear(whole);
	}
	// A row beyond the end of either value series counts as invalid, like a value that is not a
	// number.
	auto validPair = [](const SurfaceData & d, std::size_t i) {
		const std::vector<double> & temp = d.m_temperatures.m_data;
		const std::vector<double> & h = d.m_relativeHumidities.m_data;
		return i < temp.size() && i < h.size() && std::isfinite(temp[i]) && std::isfinite(h[i]);
	};
	// The count that bridgeLoneLeftOut returns covers the whole series; the note is about the
	// judged span, so the rows that became valid are counted in the window.
	int bridgedSamples = 0;
	for (std::size_t i = 0; i < wt.size(); ++i)
		if (!validPair(window, i) && validPair(bridged, i))
			++bridgedSamples;
	// a lone sample left out at an end of the results has no sample on one side: the step next to it is skipped
	const std::size_t nw = wt.size();
	// Looks for an end row that stayed without a value next to one that has it: one step at that
	// end drops out of the dynamic checks, and the verdict must say so.
	const bool firstUnbridged = pairGap.isEmpty() && nw > 1 && !validPair(bridged, 0) && validPair(bridged, 1);
	const bool lastUnbridged = pairGap.isEmpty() && nw > 1 && !validPair(bridged, nw - 1) && validPair(bridged, nw - 2);
	const QString bridgedNote = bridgedSamples > 0
		? tr("<br>The isopleth sums and the VTT index skip no step for them: each of the %n lone sample(s) left out is "
			 "bridged linearly from the samples on either side.", nullptr, bridgedSamples)
		: QString();
	// each dynamic check names the step its verdict does not cover
	QString edgeNote;
	if (firstUnbridged && windowFirst == 0)
		edgeNote += tr("<br>The first sample has no number and no sample with a number comes before it: the step after "
						  "it is not judged, and the verdict does not cover it.");
	else if (firstUnbridged)
		edgeNote += tr("<br>The first judged sample has no number, and the sample before it (%1 earlier) is too far "
						  "from it to bridge it: the step after it is not judged, and the verdict does not cover it.")
			.arg(KorReportFrameAssessmentTimes::exact(allTimes[windowFirst] - allTimes[windowFirst - 1]));
	// The last row of the window is the last row of the results, so unlike at the front there is
	// just one case.
	if (lastUnbridged)
		edgeNote += tr("<br>The last sample has no number and no sample follows it: the step before it is not judged, "
						  "and the verdict does not cover it.");
	const std::vector<double> sums = isopleths.germinationSums(hours, bridged.m_temperatures, bridged.m_relativeHumidities);
	bool isoplethRisk = false;
	// The curves with a germination time are the first five; the sixth, the general limit, is
	// drawn but does not decide. A sum of 1 means that the time of its curve has been reached, and
	// one curve is enough for a risk.
	for (std::size_t j = 0; j < 5 && j < sums.size(); ++j)
		if (sums[j] >= 1 - 1e-9)	// a day of hourly steps sums to 1 only up to rounding
			isoplethRisk = true;
	// the isopleth sums skip every step with a sample without a number
	int pairWithoutNumber = 0;
	int samplesWithoutNumber = 0;
	{
		// counted in the samples as read, the steps skipped in the bridged ones
		const auto & valid = validPair;
		for (std::size_t i = 0; i < window.m_times.m_data.size(); ++i) {
			if (!valid(window, i))
				++samplesWithoutNumber;
			if (i > 0 && !(valid(bridged, i) && valid(bridged, i - 1)))
				++pairWithoutNumber;
		}
	}
	// n samples have n - 1 steps, and at least one must have numbers at both ends. Otherwise the
	// sums would stay without any contribution and read as no risk.
	const bool isoplethJudged = window.m_times.m_data.size() >= 2
		&& pairWithoutNumber < static_cast<int>(window.m_times.m_data.size()) - 1;
	// Based on the samples as read, so the interpolated ones count towards the 5 % as well.
	const QString pairTooMany = tooManyLeftOut(static_cast<std::size_t>(samplesWithoutNumber), window.m_times.m_data.size(),
											   tr("the surface temperature or humidity"));
	{
		std::unique_ptr<GRAFO::ReportFrameItemLineDataChart> chart(new GRAFO::ReportFrameItemLineDataChart(
			device, width, 3*s, 3*s, tr("Temperature in C"), tr("Relative humidity in %"), false));
		// Plots the data as read; interpolated points are not shown as if they were results.
		chart->addLine(window.m_temperatures, window.m_relativeHumidities, tr("Surface data"), QColor("skyblue"), 2, 9);
		const QString names[ZEK::MouldGrowthIsopleths::NUM_CURVES] = {
			tr("Germination after 1 day"), tr("Germination after 2 days"), tr("Germination after 4 days"),
			tr("Germination after 8 days"), tr("Germination after 16 days"), tr("Limit for germination") };
		for (unsigned int j = 0; j < ZEK::MouldGrowthIsopleths::NUM_CURVES; ++j) {
			const ZEK::LinearSpline curve = isopleths.curve(1, j);
			ZEK::UnitVector x, y;
			x.m_data = curve.x();
			x.m_unit = ZEK::Unit("C");
			y.m_data = curve.y();
			y.m_unit = ZEK::Unit("%");
			// The last curve is the limit and gets its own colour and width; the remaining five
			// take theirs from the table below.
			const bool limit = j + 1 == ZEK::MouldGrowthIsopleths::NUM_CURVES;
			// one colour per germination time, from the shortest (dark) to the longest (light)
			static const char * const CURVE_COLORS[] = { "#08306b", "#2171b5", "#238b45", "#b8860b", "#8e44ad" };
			// The index is held at the last of the five colours, so a further curve would repeat
			// that colour and not read past the table.
			const QColor color = limit ? QColor(Qt::red) : QColor(CURVE_COLORS[std::min<unsigned int>(j, 4)]);
			chart->addLineSeries(x, y, names[j], color, limit ? 2 : 1);
		}
		chart->model()->setChartData(shortWindow ? tr("Isopleths %1").arg(inWindow) : tr("Isopleths for the last year"),
									 GRAFO::AbstractChartModel::TitleText);
		chart->model()->setChartData(titleFont, GRAFO::AbstractChartModel::TitleFont);
		addItem(chart.release());
	}
	// The refusals come before the verdict, from the strongest to the weakest, so that a sum built
	// on incomplete steps is not presented as a result.
	if (!isoplethJudged)
		addText(m_isoplethResult, tr("No two successive samples of the surface temperature and humidity have numbers: "
									 "the isopleth check gives no verdict."), device, width, true);
	else if (!pairGap.isEmpty())
		addText(m_isoplethResult, pairGap, device, width, true);
	else if (!pairTooMany.isEmpty())
		addText(m_isoplethResult, pairTooMany, device, width, true);
	else
		addText(m_isoplethResult, tr("The isopleth mould check according to WTA 6.3 shows the following result:<br>")
			+ (isoplethRisk ? QString("<font color=\"red\">%1</font>").arg(tr("Mould growth is possible."))
							: QString("<font color=\"green\">%1</font>").arg(tr("No risk for mould growth.")))
			+ (samplesWithoutNumber > 0
				   ? tr("<br>%n sample(s) of the surface temperature or humidity without a number were left out.", nullptr,
						samplesWithoutNumber) + bridgedNote + edgeNote : QString()),
			device, width, true);

	m_vttHeading->setText(QString("<h3>%1</h3>").arg(tr("Check using VTT model according to WTA 6.3")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_vttHeading, device, width, 2*s, 3*s, false));
	addText(m_vttExplanation,
		tr("The VTT model is a dynamic mould prediction model. The result is a mould index where each number has the "
		   "following meaning")
		+ tr("<ul> 0 - no growth<br>") + tr("1 - microscopically visible, incipient growth<br>")
		+ tr("2 - microscopically visible growth, formation of hyphae colonies<br>")
		+ tr("3 - macroscopically visible growth with covering &lt; 10%, Start of spore production<br>")
		+ tr("4 - macroscopically visible growth with covering &lt; 50%<br>")
		+ tr("5 - visible mycelial covering &gt; 50%<br>") + tr("6 - around 100% covering<br></ul>")
		+ tr("<br>The lines in the diagram indicate two levels of mould risk:")
		+ QString("<ul><li>%1</li>").arg(tr("below yellow - no mould growth possible (green area)."))
		+ QString("<li>%1</li>").arg(tr("between yellow and red - medium risk for mould growth (yellow area)"))
		+ QString("<li>%1</li></ul>").arg(tr("above red - high risk for mould growth (red area)")),
		device, width, false);

	// Filled by vttMouldIndex through the pointer. The index is computed even if its verdict is
	// refused below, because the chart is shown in either case.
	std::size_t withoutNumber = 0;
	const ZEK::UnitVector index = vttMouldIndex(bridged.m_times, bridged.m_temperatures, bridged.m_relativeHumidities,
		settings->m_mouldCheckVTTMaterial, settings->m_mouldCheckVTTSurface, settings->m_mouldCheckVTTDecline,
		&withoutNumber);
	{
		std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> chart(new GRAFO::ReportFrameItemTimeLineDataChart(
			device, width, true, 3*s, 3*s, QString(), tr("VTT mould index"), false, 10, width/2));
		// The times of the window fit the index although it was computed from the interpolated
		// copy: interpolation changes values but no times, and both were cut by lastYear.
		chart->addLine(window.m_times, index, tr("VTT mould index"), QColor("magenta"), 2);
		ZEK::UnitVector lx, ly;
		// The two lines lie at 1 and 2, the thresholds of vttRiskLevel; chart and verdict agree
		// only as long as these are changed together.
		constantLine(tStart, tEnd, 1, "-", lx, ly);
		chart->addLine(lx, ly, tr("Limit yellow"), QColor("#e0c000"), 4);
		constantLine(tStart, tEnd, 2, "-", lx, ly);
		chart->addLine(lx, ly, tr("Limit red"), Qt::red, 4);
		chart->setXAxis(true, true, startYear, 1, 1, 0, 0, ZEK::Unit("s"));
		chart->setYAxis(false, 6, 0, ZEK::Unit("-"));
		chart->setTitle(tr("VTT mould index %1").arg(inWindow), &titleFont);
		addItem(chart.release());
	}
	// Must come before the switch: vttRiskLevel gives 0 for a series without any number, which
	// would be shown as no risk.
	if (withoutNumber >= window.m_times.m_data.size()) {
		addText(m_vttResult, tr("No sample of the surface temperature and humidity has a number: the VTT model gives no "
								"verdict."), device, width, true);
		Panelo::ReportFrameBase::update(device, width);
		return;
	}
	// Uses the same refusals as the isopleth check, as both judge the same pairs of samples.
	if (!pairGap.isEmpty() || !pairTooMany.isEmpty()) {
		addText(m_vttResult, !pairGap.isEmpty() ? pairGap : pairTooMany, device, width, true);
		Panelo::ReportFrameBase::update(device, width);
		return;
	}
	QString verdict;
	// Levels 0 and 1 have their own cases; level 2 is covered by the default branch.
	switch (vttRiskLevel(index)) {
		case 0: verdict = QString("<font color=\"green\">%1</font>").arg(tr("No risk for mould growth.")); break;
		case 1: verdict = QString("<font color=\"#b59a00\">%1</font>").arg(tr("Medium risk for mould growth.")); break;
		default: verdict = QString("<font color=\"red\">%1</font>").arg(tr("High risk for mould growth.")); break;
	}
	// the isopleth verdict above names the samples left out and bridged for both checks
	if (samplesWithoutNumber > 0)
		verdict += (isoplethJudged ? QString()
								   : tr("<br>%n sample(s) of the surface temperature or humidity without a number were "
										"left out.", nullptr, samplesWithoutNumber) + bridgedNote) + edgeNote;
	addText(m_vttResult, tr("The VTT mould risk assessment shows the following result:<br>") + verdict, device, width, true);
	Panelo::ReportFrameBase::update(device, width);
}
