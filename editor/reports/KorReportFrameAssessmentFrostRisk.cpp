/*
 * Builds the frost-risk section of a one-dimensional report from the frost hours a run stored per
 * element, and outlines each area with hours above zero in a sketch. update() lays out the frame
 * and calls evaluate(), which wraps evaluateResult(). That method reads the files, picks and
 * checks the row to judge, checks the columns against the geometry, maps them to positions and
 * only then looks for areas; a failed check ends the chain with an error text for the table. The
 * chain leaves m_judgedSeconds behind, which decides whether a result without areas counts as a
 * verdict.
 */
#include "KorReportFrameAssessmentFrostRisk.h"

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>
#include <ZEK/Exception.h>
#include <ZEK/UnitVector.h>

#include "KorOutputReportData.h"
#include "KorReportBase.h"
#include "KorReportFrameAssessmentTimes.h"
#include "KorReportFrameConstructionView1DHelper.h"
#include "KorReportFrameFunctions.h"
#include "KorReportOutput1D.h"

namespace {

/*! A length in m as the tables show it, in mm with one decimal; a length that rounds to none reads
	0.0, never -0.0. */
QString millimetres(double metres) {
	// -0.00004 m gives -0.04 mm, which one decimal would print as -0.0, so magnitudes below 0.05
	// mm are replaced by plain zero. 0.01234 m reads 12.3, with the decimal sign of the locale.
	const double mm = 1000*metres;
	return QString("%L1").arg(std::fabs(mm) < 0.05 ? 0.0 : mm, 0, 'f', 1);
}

// Without a project the check counts as switched off.
bool frostCheckActive(const KORVINA::Project * project) {
	return project != nullptr
		&& project->m_assessment.m_selectedTypes.count(KORVINA::Assessment::AT_IceCriteriaDIN4108) > 0;
}

/*! A 2 x 2 table of two merged lines. */
void setTwoLineTable(Panelo::Table & table, const Panelo::TableFormat & format, double width,
					 const QString & first, const QString & second, double outerBorder, double innerBorder)
{
	table.setFormat(format.adjusted(2, 2, 0, width));
	table.setColumnWidthsPercent({25, 75});
	table.setOuterBorderWidth(outerBorder);
	table.setInnerBorderWidth(innerBorder);
	// Each row becomes one cell across both columns, which is why the texts go into column 0.
	table.mergeCells(0, 0, 2, 1);
	table.mergeCells(0, 1, 2, 1);
	table.setCellText(0, 0, first);
	table.setCellText(0, 1, second);
}

} // namespace


// Collects closed index ranges of positive values. A NaN neither opens nor closes a range: {0, 3,
// NaN, 2, 0} gives the single area 1 to 3. Zero or a negative value closes the open range at the
// index before it.
std::vector<KorReportFrameAssessmentFrostRisk::Area>
KorReportFrameAssessmentFrostRisk::frostAreas(const std::vector<double> & values) {
	std::vector<Area> areas;
	int open = -1;
	const int n = static_cast<int>(values.size());
	for (int i = 0; i < n; ++i) {
		const double v = values[static_cast<std::size_t>(i)];
		if (std::isnan(v))
			continue;
		if (v > 0) {
			if (open == -1)
				open = i;
		}
		else if (open != -1) {
			areas.emplace_back(open, i - 1);
			open = -1;
		}
	}
	// An area that reaches the last element has no zero behind it to close it: {0, 4} ends here as
	// 1 to 1.
	if (open != -1)
		areas.emplace_back(open, n - 1);
	return areas;
}


// Returns false with error set at the first failed check; result and geometry are then not to be
// used. cutNote is independent of the return value: it stays set when a check after the reading
// fails.
bool KorReportFrameAssessmentFrostRisk::readFrostResult(const ZEK::Path & resultsDirectory, TABLO::Tablo & result,
	TABLO::GeoFile & geometry, QString & error, QString & cutNote)
{
	cutNote.clear();
	const ZEK::Path resultFile = KorOutputReportData::resultFile(resultsDirectory, "Internal_IceCheckIntegral");
	// evaluateResult() passes an empty path when its report is no KorReportOutput1D; that case
	// ends here with a sentence that names no file.
	if (!resultsDirectory.isValid()) {
		error = tr("Freezing output data doesn't exist.");
		return false;
	}
	if (KorOutputReportData::isAbsent(resultFile)) {
		error = tr("Freezing output data doesn't exist: the result file '%1' is missing.")
			.arg(QString::fromStdString(resultFile.str()).toHtmlEscaped());
		return false;
	}
	try {
		bool cut = false;
		KorOutputReportData::readWholeFile(resultFile, result, cut);
		if (cut)
			cutNote = KorOutputReportData::cutRowText(resultFile);
	}
	catch (ZEK::Exception & ex) {
		error = tr("Freezing output data not valid. ")
			+ KorOutputReportData::unreadableFileText(resultFile, KorOutputReportData::readerMessages(ex));
		return false;
	}
	catch (std::exception & ex) {
		error = tr("Freezing output data not valid. ")
			+ KorOutputReportData::unreadableFileText(resultFile, ex.what());
		return false;
	}
	// judgedRow() takes the last time point without asking, so an empty list has to be refused
	// here.
	if (result.m_timePoints.empty()) {
		error = tr("Freezing output data not valid (no time points in '%1').")
			.arg(QString::fromStdString(resultFile.str()).toHtmlEscaped());
		return false;
	}
	// the criterion counts hours: values in a unit that is no time are another quantity
	std::string unit = result.m_valueUnit;
	// Trims blanks and tabs at both ends, " h " to "h". A unit of blanks only becomes empty: the
	// first erase removes everything, and in the second npos + 1 is 0, which is valid on an empty
	// string.
	unit.erase(0, unit.find_first_not_of(" \t"));
	unit.erase(unit.find_last_not_of(" \t") + 1);
	// A result without a unit is accepted as it is. Otherwise the conversion of a single 0 is only
	// a trial that throws for a unit that is no time; the result's own values are not converted,
	// and the search for areas needs only their sign.
	if (!unit.empty()) {
		try {
			ZEK::UnitVector hours;
			hours.m_data = { 0 };
			hours.m_unit = ZEK::Unit(unit);
			hours.convert(ZEK::Unit("h"));
		}
		catch (ZEK::Exception &) {
			error = tr("Freezing output data not valid: the values of the result file '%1' are in '%2', which is no "
					   "unit of time (the frost check counts hours).")
				.arg(QString::fromStdString(resultFile.str()).toHtmlEscaped(), QString::fromStdString(unit).toHtmlEscaped());
			return false;
		}
	}
	// Only the file name of the stored geometry path is used and looked up beside the result file,
	// so a results directory that was moved or copied as a whole still finds its geometry.
	const ZEK::Path geoFile = result.m_geoFile.isValid()
		? resultFile.parentPath() / result.m_geoFile.filename().str() : ZEK::Path();
	if (!geoFile.isValid() || KorOutputReportData::isAbsent(geoFile)) {
		error = geoFile.isValid() ? tr("Freezing output data not valid (the geometry file '%1' is missing).")
										.arg(QString::fromStdString(geoFile.str()).toHtmlEscaped())
								  : tr("Freezing output data not valid (no geo file).");
		return false;
	}
	// An empty reason also stands for a file that does not exist, so this test is conclusive only
	// after the absence check above. It catches a directory or a pipe before read() tries to open
	// it.
	const QString geoNotOpened = KorOutputReportData::notOpenedReason(geoFile);
	if (!geoNotOpened.isEmpty()) {
		error = tr("Freezing output data not valid (the geometry file '%1' cannot be opened: %2).")
					.arg(QString::fromStdString(geoFile.str()).toHtmlEscaped(), geoNotOpened);
		return false;
	}
	try {
		geometry.read(geoFile.str());
	}
	catch (ZEK::Exception & ex) {
		error = tr("Freezing output data not valid (wrong geometry). ")
			+ KorOutputReportData::unreadableFileText(geoFile, KorOutputReportData::readerMessages(ex));
		return false;
	}
	catch (std::exception & ex) {
		error = tr("Freezing output data not valid (wrong geometry). ")
			+ KorOutputReportData::unreadableFileText(geoFile, ex.what());
		return false;
	}
	return true;
}


// Gives the run length a verdict needs, with years of 365 days. A start at day 0 needs 365 days. A
// start at day 90 gives ceil(455/365) = 2, so the year end at day 730 and 640 days of run. The
// 1e-9 (about 0.03 s) keeps rounding at an exact year boundary from adding another year.
double KorReportFrameAssessmentFrostRisk::neededSeconds(double runStart) {
	const double year = 365*24*3600.0;
	// the first calendar year end a whole year after the start
	const double yearEnd = std::ceil((runStart + year)/year - 1e-9)*year;
	return yearEnd - runStart;
}


// Needs at least one time point. On success row points into the storage of result, so result must
// outlive it and stay unchanged. Without data the start is taken as 0 and the run's end is not
// checked.
bool KorReportFrameAssessmentFrostRisk::judgedRow(TABLO::Tablo & result, const KorOutputReportData * data,
	const double *& row, QString & span, QString & error)
{
	const double year = 365*24*3600.0;
	const double runStart = data != nullptr ? data->m_runStart : 0;
	const std::size_t rows = result.m_timePoints.size();
	// the run writes no row after its end: such rows come from another run
	if (data != nullptr && data->m_simulationDuration > 0) {
		for (std::size_t r = 0; r < rows; ++r) {
			// Time points count from 1 January of the start year, as m_runStart does; the
			// difference is the time since the run began.
			const double t = result.m_timePoints[r] - runStart;
			// A minute of slack: with a duration of 31536000 s a row at 31536060 s still passes,
			// one at 31536061 s is refused.
			if (t > data->m_simulationDuration + 60) {
				const std::pair<QString, QString> times = KorReportFrameAssessmentTimes::distinct(t, data->m_simulationDuration);
				error = tr("No frost data: the frost result holds a row at %1 of the run, after the run's end at %2 "
						   "(the rows belong to another run). Please start simulation (again).")
					.arg(times.first, times.second);
				return false;
			}
		}
	}
	const double tLast = result.m_timePoints.back();
	const double judgedEnd = tLast - runStart;
	// The last row may lie beyond what the report data knows of, so the later of the two counts.
	// This also keeps available - judgedEnd from going negative below.
	const double available = data != nullptr ? std::max(data->m_availableTime, judgedEnd) : judgedEnd;
	QString stopped;
	if (data != nullptr && !data->m_finished)
		stopped = tr(" The run stopped at %1 of %2.").arg(KorOutputReportData::spanText(available),
														  KorOutputReportData::spanText(data->m_simulationDuration));
	// the solver integrates the criterion over the output year: the row of the start holds nothing
	if (judgedEnd < 1) {
		// a run that passed a year end has a row there: the file lost it
		// (a run that ends a second before it has not reached it)
		const double firstYearEnd = (std::floor(runStart/year + 1e-9) + 1)*year - runStart;
		// A start at day 90 puts the first year end 275 days into the run. With 280 days of
		// results a row should be there; with 200 days the run has not got that far. This is an
		// earlier moment than neededSeconds() gives, 640 days for the same start, because a row
		// alone does not make a whole year.
		const bool passed = available >= firstYearEnd - 1e-3;
		error = passed
			? tr("No frost data: the frost result holds only the row of the run's start, although the run passed a year end.")
			: tr("No frost data: the run ends before the first year end.");
		// Only a run that has not reached the year end is told how long it must be; for one that
		// passed it, a longer run is not the answer.
		if (!passed)
			error += " " + tr("The frost result is written at calendar year ends; a verdict needs a whole year between "
							  "the run's start and a later year end: the run would have to reach %1.")
							   .arg(KorOutputReportData::spanText(neededSeconds(runStart)));
		error += stopped;
		return false;
	}
	// The smaller count keeps both the index list and the row within their bounds.
	const std::size_t columns = std::min<std::size_t>(result.m_indices.size(), result.m_nValues);
	auto elementOf = [&result](std::size_t c) { return QString::number(result.m_indices[c]); };
	// Six significant digits with the trimmed unit; the outer trim removes the blank that an empty
	// unit leaves behind.
	auto hoursText = [&result](double v) {
		return QString("%1 %2").arg(v, 0, 'g', 6).arg(QString::fromStdString(result.m_valueUnit).trimmed()).trimmed();
	};
	// every row is judged: the last one sums the run, the earlier ones show that it is a sum. A cell
	// without a number is no datum, wherever it lies
	std::size_t withoutNumber = 0;
	// The row index rows lies one past the end and stands for "none found".
	std::size_t firstRow = rows, firstColumn = 0;
	for (std::size_t r = 0; r < rows; ++r) {
		const double * values = result.data(static_cast<unsigned int>(r));
		// Covers all values of the row, including columns without an element index. The counter is
		// reached only for a cell that is not finite, and it is 0 only at the first of them, so
		// the position kept is the first in row order while the count goes on.
		for (std::size_t c = 0; c < result.m_nValues; ++c)
			if (!std::isfinite(values[c]) && withoutNumber++ == 0) {
				firstRow = r;
				firstColumn = c;
			}
	}
	if (withoutNumber > 0) {
		// A column beyond the index list belongs to no known element and is named by its number,
		// counted from 1.
		const QString element = firstColumn < result.m_indices.size() ? elementOf(firstColumn)
																	  : QString("(column %1)").arg(firstColumn + 1);
		error = tr("No frost data: element %1 holds no number of frost hours at %2 of the run.")
			.arg(element, KorOutputReportData::spanText(result.m_timePoints[firstRow] - runStart));
		if (withoutNumber > 1)
			error += " " + tr("%n cell(s) of the frost result hold no number.", nullptr, static_cast<int>(withoutNumber));
		return false;
	}
	// the frost hours are summed from the run's start: no count is negative, no sum falls from one
	// row to any later one (each row is compared with the last one that holds a number)
	std::vector<std::size_t> lastFinite(columns, rows);
	// lastFinite holds per column the row of its latest number; the initial value rows means there
	// is none yet, so the first row is compared with nothing.
	for (std::size_t r = 0; r < rows; ++r) {
		const double * values = result.data(static_cast<unsigned int>(r));
		for (std::size_t c = 0; c < columns; ++c) {
			const double v = values[c];
			if (!std::isfinite(v))
				continue;
			if (v < 0) {
				error = tr("No frost data: element %1 holds a negative number of frost hours (%2 at %3 of the run), "
						   "which is no count.")
					.arg(elementOf(c), hoursText(v), KorOutputReportData::spanText(result.m_timePoints[r] - runStart));
				return false;
			}
			const std::size_t before = lastFinite[c];
			if (before < rows) {
				const double p = result.data(static_cast<unsigned int>(before))[c];
				// Allows for rounding in stored sums, relative to the earlier value: after 1000 h
				// a value of 999.9999999 passes, 999.9 is a fall. Equal values are allowed, since
				// a period without frost adds nothing.
				if (v < p - 1e-9*std::fabs(p)) {
					const std::pair<QString, QString> times = KorReportFrameAssessmentTimes::distinct(result.m_timePoints[before] - runStart,
																			result.m_timePoints[r] - runStart);
					error = tr("No frost data: the frost sum of element %1 falls from %2 at %3 to %4 at %5 of the run; "
							   "a sum from the run's start can only grow.")
						.arg(elementOf(c), hoursText(p), times.first, hoursText(v), times.second);
					return false;
				}
			}
			lastFinite[c] = r;
		}
	}
	row = result.data(static_cast<unsigned int>(rows - 1));
	// the criterion is integrated from the start on and never reset: the row sums the whole run
	span = tr("The frost check judges the run from %1 to %2 of the run (the frost result sums the frost hours "
			  "from its start).")
		.arg(KorOutputReportData::spanText(0), KorOutputReportData::spanText(judgedEnd));
	// Within an hour the two ends count as the same. With the last row at 365 days and results up
	// to 400 days, the text names 35 days that are not judged.
	if (available > judgedEnd + 3600)
		span += tr(" The results go on to %1: the %2 after the last year end are not judged.")
			.arg(KorOutputReportData::spanText(available), KorOutputReportData::spanText(available - judgedEnd));
	span += stopped;
	return true;
}


void KorReportFrameAssessmentFrostRisk::setNotActivatedTable(Panelo::Table & table, const Panelo::TableFormat & format,
	double width)
{
	setTwoLineTable(table, format, width, tr("Assessment for freezing is not activated."),
					tr("Please activate it (menu: Reports - Assessment settings) and start simulation (again)."), 0, 0);
}


// Tables that state a verdict have borders of 2 and 1, those with a notice or an error have none.
// Call this overload only when a whole year was judged; the longer one below checks that first.
void KorReportFrameAssessmentFrostRisk::setNoAreaTable(Panelo::Table & table, const Panelo::TableFormat & format,
	double width)
{
	setTwoLineTable(table, format, width, tr("No area with frost risk found."),
					tr("Construction fulfils the frost criterion."), 2, 1);
}


// Length of the judged part of the run: a last row at day 730 and a start at day 90 give 640 days.
// No rows, or a last row before the start, give 0.
double KorReportFrameAssessmentFrostRisk::judgedSeconds(const TABLO::Tablo & result, const KorOutputReportData * data) {
	if (result.m_timePoints.empty())
		return 0;
	const double runStart = data != nullptr ? data->m_runStart : 0;
	return std::max(0.0, result.m_timePoints.back() - runStart);
}


// Checks that the elements of the geometry and the columns match one to one. Without it an element
// lacking a column would stay NaN, frostAreas() would step over it, and the report could state
// that there is no frost risk where nothing was computed.
bool KorReportFrameAssessmentFrostRisk::columnsWhole(const TABLO::Tablo & result, const TABLO::GeoFile & geometry,
	QString & error)
{
	const std::size_t columns = std::min<std::size_t>(result.m_indices.size(), result.m_nValues);
	if (columns == 0) {
		error = tr("No frost data: the frost result holds no column.");
		return false;
	}
	const std::size_t elements = geometry.m_elementsVector.size();
	std::vector<char> seen(elements, 0);
	for (std::size_t c = 0; c < columns; ++c) {
		const std::uint32_t element = result.m_indices[c];
		// The column's index is also the place in m_elementsVector, so it must be below the size
		// before seen is accessed. A geometry without elements fails here at its first column.
		if (element >= elements) {
			error = tr("No frost data: column %1 of the frost result is for element %2, which the results' geometry "
					   "does not hold (%3 elements).").arg(c + 1).arg(element).arg(elements);
			return false;
		}
		if (seen[element]) {
			error = tr("No frost data: element %1 has more than one column in the frost result.").arg(element);
			return false;
		}
		seen[element] = 1;
	}
	QStringList missing;
	std::size_t missingCount = 0;
	// Counts every element without a column but lists only the first five: with seven of them the
	// text gives the number 7, five element numbers and "...".
	for (std::size_t e = 0; e < elements; ++e)
		if (!seen[e] && ++missingCount <= 5)
			missing << QString::number(e);
	if (missingCount > 0) {
		if (missingCount > 5)
			missing << "...";
		error = tr("No frost data: %n element(s) of the results' geometry have no column in the frost result "
				   "(element %1).", nullptr, static_cast<int>(missingCount)).arg(missing.join(", "));
		return false;
	}
	return true;
}


// Frost hours only grow, so an area found early remains one, but finding none proves something
// only after a whole year. One second of slack is given: 31535999 s still counts as a year, while
// anything shorter gets the notice with the run length needed.
void KorReportFrameAssessmentFrostRisk::setNoAreaTable(Panelo::Table & table, const Panelo::TableFormat & format,
	double width, double judgedSeconds, double runStart)
{
	const double year = 365*24*3600.0;
	if (judgedSeconds + 1 >= year) {
		setNoAreaTable(table, format, width);
		return;
	}
	setTwoLineTable(table, format, width,
		tr("No frost verdict: the judged results cover %1, not a whole year.")
			.arg(KorOutputReportData::spanText(judgedSeconds)),
		tr("No area reaches the frost criterion within these hours, but the missing ones may. "
		   "The frost result is written at calendar year ends; a verdict needs a whole year between the run's start "
		   "and a later year end: the run would have to reach %1.")
			.arg(KorOutputReportData::spanText(neededSeconds(runStart))), 0, 0);
}


// The error goes into the cell as it is, so whoever composes it must escape file names, as
// readFrostResult() does.
void KorReportFrameAssessmentFrostRisk::setErrorTable(Panelo::Table & table, const Panelo::TableFormat & format,
	double width, const QString & error)
{
	setTwoLineTable(table, format, width, tr("Error in freezing assessment."), error, 0, 0);
}


// The text frames and the table are created once and refilled by each update(); only the items and
// sketches are made anew.
KorReportFrameAssessmentFrostRisk::KorReportFrameAssessmentFrostRisk(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_baseReport(report),
	m_heading(new Panelo::TextFrame(textDocument)),
	m_body(new Panelo::TextFrame(textDocument)),
	m_table(new Panelo::Table(textDocument, true, QSize())),
	m_sketchNote(new Panelo::TextFrame(textDocument)),
	m_spanNote(new Panelo::TextFrame(textDocument)),
	m_resultsNotice(new Panelo::TextFrame(textDocument))
{
}


// The items hold pointers to the sketch helpers, text frames and table, so they go first. The span
// note and the results notice are held by smart pointers and need no delete here.
KorReportFrameAssessmentFrostRisk::~KorReportFrameAssessmentFrostRisk() {
	m_items.clear();
	deleteSubFrames();
	m_viewHelpers.clear();
	delete m_sketchNote;
	delete m_table;
	delete m_body;
	delete m_heading;
}


// evaluateResult() can return at many points after the file was read. Taking the cut-row note out
// separately and appending it here puts it into the text that will be shown, whichever return was
// taken.
bool KorReportFrameAssessmentFrostRisk::evaluate(bool alongX, std::vector<Area> & areas, std::vector<double> & widths,
	std::vector<std::string> & materials, QString & span, QString & error) const
{
	QString cutNote;
	const bool judged = evaluateResult(alongX, areas, widths, materials, span, error, cutNote);
	// the row the reader left out is named whether or not the rest gives a verdict
	if (!cutNote.isEmpty())
		(judged ? span : error) += " " + cutNote;
	return judged;
}


// widths, materials and areas are indexed by position along the chosen axis, not by element
// number. They are meaningful only when true is returned; a late failure leaves some of them
// filled.
bool KorReportFrameAssessmentFrostRisk::evaluateResult(bool alongX, std::vector<Area> & areas,
	std::vector<double> & widths, std::vector<std::string> & materials, QString & span, QString & error,
	QString & cutNote) const
{
	const auto * report = dynamic_cast<const KorReportOutput1D *>(m_baseReport);
	const KorOutputReportData * data = report != nullptr ? &report->outputReportData() : nullptr;
	TABLO::Tablo result;
	TABLO::GeoFile geometry;
	// Refused before any file is opened. A mismatch of another kind, such as a different start
	// year, does not stop the check; update() shows it as a notice.
	if (data != nullptr && data->m_resultsOfAnotherProject) {
		error = data->m_resultsMismatch;
		return false;
	}
	if (!readFrostResult(data != nullptr ? data->m_resultsDirectory : ZEK::Path(), result, geometry, error, cutNote))
		return false;

	// positions, widths and materials as the run had them
	widths = alongX ? geometry.m_grid.m_xWidths : geometry.m_grid.m_yWidths;
	if (widths.size() < 2) {
		error = alongX ? tr("Freezing output data not valid (wrong geometry for 1D x calculation).")
					   : tr("Freezing output data not valid (wrong geometry for 1D y calculation).");
		return false;
	}
	const std::size_t n = widths.size();
	// NaN marks a position no element has claimed; it must not be 0, which would mean no frost
	// hours and close an area.
	std::vector<double> values(n, std::numeric_limits<double>::quiet_NaN());
	materials.assign(n, std::string());
	// -1 means the position is free; the signed 64-bit type holds it beside every 32-bit element
	// number.
	std::vector<long long> owners(n, -1);
	try {
		const double * row = nullptr;
		if (!judgedRow(result, data, row, span, error))
			return false;
		// Kept for the table without areas in update(), which may read it only after a successful
		// evaluation.
		m_judgedSeconds = judgedSeconds(result, data);
		if (!columnsWhole(result, geometry, error))
			return false;
		for (std::size_t c = 0; c < result.m_indices.size() && c < result.m_nValues; ++c) {
			const std::uint32_t element = result.m_indices[c];
			if (element >= geometry.m_elementsVector.size())
				continue;
			const TABLO::GeoFile::ElementGeometry & e = geometry.m_elementsVector[element];
			// Columns may come in any order: indices {2, 0, 1} with the row {5, 0, 0}, where each
			// element lies at the position of its own number, give the values {0, 0, 5} and the
			// area 2 to 2.
			const std::size_t pos = alongX ? e.m_i : e.m_j;
			if (pos >= n) {
				error = tr("No frost data: element %1 of the results' geometry lies at position %2, outside its "
						   "%3 elements.").arg(element).arg(pos).arg(n);
				return false;
			}
			// a second element in the same place would hide the hours of the first
			if (owners[pos] != -1) {
				error = tr("No frost data: elements %1 and %2 of the results' geometry lie at the same position %3; "
						   "the frost hours there are not one value.").arg(owners[pos]).arg(element).arg(pos);
				return false;
			}
			owners[pos] = element;
			values[pos] = row[c];
			// An unknown material index leaves the name empty, and update() leaves empty names out
			// of the table; the frost hours still count.
			if (e.m_matIdx < geometry.m_materialsVector.size()) {
				std::string name = geometry.m_materialsVector[e.m_matIdx].m_name;
				// text geometry files give names with a blank behind every word
				name.erase(name.find_last_not_of(' ') + 1);
				materials[pos] = name;
			}
		}
	}
	catch (std::exception &) {
		error = tr("Freezing output data not valid (wrong geometry).");
		return false;
	}
	areas = frostAreas(values);
	return true;
}


// Builds all items anew. Each way out, the early returns included, adds its items first and then
// calls the base class's update(), so a new branch must do the same.
void KorReportFrameAssessmentFrostRisk::update(QPaintDevice * device, double width) {
	// the items point into the sketch helpers: drop the items first
	m_items.clear();
	deleteSubFrames();
	m_viewHelpers.clear();
	// The spacing unit follows the heading font. A negative descent is raised to 0, because the
	// cast to unsigned would turn it into a huge distance.
	const unsigned int s = static_cast<unsigned int>(std::max(0, m_report->m_textProperties.m_h2.descent));
	const KORVINA::Project * project = m_baseReport->project();
	const KorReportSettings * settings = m_baseReport->reportSettings();
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();

	const auto * outputReport = dynamic_cast<const KorReportOutput1D *>(m_baseReport);
	// Tested before the heading is added, so a thermal run shows this one sentence only.
	if (outputReport != nullptr && outputReport->outputReportData().pureThermal()) {
		m_body->setText(tr("This is a pure thermal simulation. No moisture related assessments are possible."));
		addItem(new Panelo::ReportFrameItemTextFrame(m_body, device, width, 2*s, 3*s, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	m_heading->setText(QString("<h2>%1</h2>").arg(tr("Check for frost risk")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_heading, device, width, s, 3*s, false));
	const KorOutputReportData * resultData = outputReport != nullptr ? &outputReport->outputReportData() : nullptr;
	if (resultData != nullptr && !resultData->m_resultsMismatch.isEmpty()) {
		m_resultsNotice->setText(QString("<font color=\"red\">%1</font>").arg(resultData->m_resultsMismatch));
		addItem(new Panelo::ReportFrameItemTextFrame(m_resultsNotice.get(), device, width, 2*s, 3*s, false));
	}

	if (!frostCheckActive(project)) {
		setNotActivatedTable(*m_table, format, width);
		addItem(new Panelo::ReportFrameItemTable(m_table, device, width, 3*s, 0, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	const KorReportProjectHelper & helper = m_baseReport->projectHelper();
	const int type = helper.m_constructionType;
	if (type != KorReportProjectHelper::Construction1DX && type != KorReportProjectHelper::Construction1DY) {
		m_body->setText(tr("Construction is not one-dimensional. A freeze risk assessment is currently not possible."));
		addItem(new Panelo::ReportFrameItemTextFrame(m_body, device, width, 2*s, 3*s, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	m_body->setText(tr("According to DIN 4108-3 D a construction has a risk of frost damage if the saturation degree "
					   "in one place is higher than 30% and the temperature is lower than -5°C.")
					+ tr(" A damage can occur if the material in such an area is not frost resistant."));
	addItem(new Panelo::ReportFrameItemTextFrame(m_body, device, width, 2*s, 3*s, false));

	const bool alongX = type == KorReportProjectHelper::Construction1DX;
	std::vector<Area> areas;
	std::vector<double> steps;
	std::vector<std::string> elementMaterials;
	QString error, span;
	// Reads and checks the result files again on each layout, so the section follows what is on
	// disk at that moment.
	if (!evaluate(alongX, areas, steps, elementMaterials, span, error)) {
		setErrorTable(*m_table, format, width, error);
		addItem(new Panelo::ReportFrameItemTable(m_table, device, width, 3*s, 0, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}
	m_spanNote->setText(span);
	addItem(new Panelo::ReportFrameItemTextFrame(m_spanNote.get(), device, width, 2*s, 3*s, false));
	if (areas.empty()) {
		setNoAreaTable(*m_table, format, width, m_judgedSeconds,
					   outputReport != nullptr ? outputReport->outputReportData().m_runStart : 0);
		addItem(new Panelo::ReportFrameItemTable(m_table, device, width, 3*s, 0, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	// an area starts at the near face of its first element and spans the widths of its elements
	auto faceBefore = [&steps](int index) {
		return sumOfSteps(steps, 0, static_cast<long long>(index) - 1);
	};

	const unsigned int N = static_cast<unsigned int>(areas.size());
	// Two merged lines and the column titles take rows 0 to 2, so area k stands in row k + 3; two
	// areas make five rows.
	m_table->setFormat(format.adjusted(4, static_cast<int>(N) + 3, 0, width));
	m_table->setColumnWidthsPercent({10, 15, 15, 60});
	m_table->setOuterBorderWidth(2);
	m_table->setInnerBorderWidth(1);
	m_table->mergeCells(0, 0, 4, 1);
	m_table->mergeCells(0, 1, 4, 1);
	const QString count = N == 1 ? tr("One area") : (N == 2 ? tr("Two areas") : tr("%1 areas").arg(N));
	m_table->setCellText(0, 0, tr("%1 with frost risk found.").arg(count));
	m_table->setCellText(0, 1, tr("Construction is sensitive for frost damages."));
	m_table->setCellText(0, 2, tr("No."));
	m_table->setCellText(1, 2, alongX ? tr("Left pos [mm]") : tr("Bottom pos [mm]"));
	m_table->setCellText(2, 2, tr("thickness [mm]"));
	m_table->setCellText(3, 2, tr("Materials"));
	std::vector<std::pair<double, double> > ranges;
	for (unsigned int k = 0; k < N; ++k) {
		const Area & area = areas[k];
		const double from = faceBefore(area.first);
		// The far face of an area is the near face of the element behind it. With widths of 10, 20
		// and 30 mm the area 1 to 2 runs from 10 to 60 mm and is 50 mm thick.
		const double to = faceBefore(area.second + 1);
		ranges.emplace_back(from, to);
		// The set names each material once, sorted by name and not by position in the
		// construction.
		std::set<std::string> materials;
		for (int i = area.first; i <= area.second; ++i)
			if (static_cast<std::size_t>(i) < elementMaterials.size()
				&& !elementMaterials[static_cast<std::size_t>(i)].empty())
				materials.insert(elementMaterials[static_cast<std::size_t>(i)]);
		QStringList names;
		for (const std::string & m : materials)
			names << QString::fromStdString(m).toHtmlEscaped();
		m_table->setCellText(0, k + 3, QString("%1").arg(k + 1));
		m_table->setCellText(1, k + 3, millimetres(from));
		m_table->setCellText(2, k + 3, millimetres(to - from));
		m_table->setCellText(3, k + 3, names.join(", "));
	}
	addItem(new Panelo::ReportFrameItemTable(m_table, device, width, 3*s, 0, false));

	for (unsigned int k = 0; k < N; ++k) {
		std::unique_ptr<KorReportFrameConstructionView1DHelper> view(
			new KorReportFrameConstructionView1DHelper(m_baseReport, m_textDocument));
		Panelo::ConstructionMarkedArea marked;
		marked.m_from = ranges[k].first;
		marked.m_to = ranges[k].second;
		marked.m_pen = QPen(QColor("aqua"), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
		marked.m_brush = Qt::NoBrush;
		view->setMarkedRange(marked);
		view->addConstructionView(this, device, width, k + 1 < N);
		// The items added above point into this helper, so it must live as long as they do. Moving
		// the unique_ptr leaves the helper at its address, and those pointers stay valid.
		m_viewHelpers.push_back(std::move(view));
	}
	m_sketchNote->setText(tr("In the construction drawings above, the areas with frost risk are outlined in light blue. "
							 "Each drawing shows an area."));
	addItem(new Panelo::ReportFrameItemTextFrame(m_sketchNote, device, width, 2*s, 3*s, true));
	Panelo::ReportFrameBase::update(device, width);
}
