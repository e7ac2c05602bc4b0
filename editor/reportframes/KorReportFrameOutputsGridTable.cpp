/*
 * Fills a caller's table with the time intervals of the project's output grids, one row per
 * interval. It first counts the rows, because the table is sized before its cells are written,
 * then walks the grids again in the same order. Times are turned into text by formatTimeValue,
 * which the output assignment helper provides.
 */
#include "KorReportFrameOutputsGridTable.h"

#include <algorithm>
#include <exception>

#include <KORVINA/OutputGrid.h>
#include <KORVINA/Project.h>
#include <Panelo/Table.h>

#include "KorReportBase.h"
#include "KorReportFrameOutputAssignment2DHelper.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_LEFT = 1;
const int ALIGN_CENTER = 132;

/*! Durations above this are the open end of a grid. */
const double OPEN_DURATION = 1e15;

} // namespace


void KorReportFrameOutputsGridTable::fill(Panelo::Table & table, const KorReportBase * report, double width) {
	// Static, so the reference below stays valid and a report without a project yields just the
	// header row.
	static const std::vector<KORVINA::OutputGrid> noGrids;
	const std::vector<KORVINA::OutputGrid> & grids =
		report->project() != nullptr ? report->project()->m_outputs.m_grids : noGrids;

	// One row for the headings, then at least one per grid: grids with 2 and 0 intervals give 1 +
	// 2 + 1 = 4. The filling loop has to advance row by the same amounts.
	int rows = 1;
	for (const KORVINA::OutputGrid & grid : grids)
		rows += std::max(1, static_cast<int>(grid.m_intervals.size()));

	const KorReportSettings * settings = report->reportSettings();
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	table.setFormat(format.adjusted(4, rows, 1, width));
	table.setColumnWidthsPercent({ 40, 20, 20, 20 });
	table.setCellText(0, 0, tr("<b>Name</b>"), ALIGN_CENTER);
	table.setCellText(1, 0, tr("<b>Start time</b>"), ALIGN_CENTER);
	table.setCellText(2, 0, tr("<b>Duration</b>"), ALIGN_CENTER);
	table.setCellText(3, 0, tr("<b>Step size</b>"), ALIGN_CENTER);

	unsigned int row = 1;
	for (const KORVINA::OutputGrid & stored : grids) {
		// setupIntervals works on a copy, so the project's own grid stays as stored. If it throws,
		// the copy is reset, which also discards any partial changes.
		KORVINA::OutputGrid grid(stored);
		try {
			grid.setupIntervals();
		}
		catch (std::exception &) {
			// invalid intervals are shown as stored
			grid = stored;
		}
		// The name is written once, in the first row of its grid; further interval rows leave this
		// column unset.
		table.setCellText(0, row, QString::fromStdString(grid.m_name).toHtmlEscaped(), ALIGN_LEFT);
		// A grid without intervals still uses the row counted for it, showing its name alone.
		if (grid.m_intervals.empty()) {
			++row;
			continue;
		}
		for (const KORVINA::Interval & interval : grid.m_intervals) {
			const ZEK::Parameter & duration = interval.m_para[KORVINA::Interval::IP_DURATION];
			// A duration parameter with an empty name or a value above the limit counts as open
			// and shows "-"; 90000 s would show "1.04167 d".
			const bool open = duration.name.empty() || duration.value > OPEN_DURATION;
			table.setCellText(1, row, formatTimeValue(interval.m_para[KORVINA::Interval::IP_START].value), ALIGN_CENTER);
			table.setCellText(2, row, open ? QString("-") : formatTimeValue(duration.value), ALIGN_CENTER);
			table.setCellText(3, row, formatTimeValue(interval.m_para[KORVINA::Interval::IP_STEPSIZE].value),
							  ALIGN_CENTER);
			++row;
		}
	}
}
