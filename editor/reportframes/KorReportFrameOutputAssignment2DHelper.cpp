/*
 * Turns output definitions into a six-column table and supplies helpers that other report frames
 * share. Names go through outputDefinitionsByName, which returns pointers into the project's
 * output list; addOutputTable writes one row for each pointer and hands the frame an item that
 * refers to the helper's own table. The helper must therefore outlive that item. The free
 * functions format time spans and convert an assignment's element range into metres.
 */
#include "KorReportFrameOutputAssignment2DHelper.h"

#include <cmath>

#include <KORVINA/Assignment.h>
#include <KORVINA/Disc.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTable.h>

#include "KorReportBase.h"
#include "KorReportFrameFunctions.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_LEFT = 1;
const int ALIGN_CENTER = 132;

/*! The keyword of an enumerator; "-" for an index the enumeration lacks (a type never set). */
QString keywordText(const char * enumeration, int index) {
	// MaxIndex is itself a valid index, hence the strict comparison.
	if (index < 0 || index > KORVINA::KeywordList::MaxIndex(enumeration))
		return "-";
	return QString::fromUtf8(KORVINA::KeywordList::Keyword(enumeration, index));
}

} // namespace


KorReportFrameOutputAssignment2DHelper::KorReportFrameOutputAssignment2DHelper(KorReportBase * report,
																			   QTextDocument * textDocument) :
	m_report(report),
	m_textDocument(textDocument),
	m_table(textDocument, true, QSize(), nullptr)
{
}


// Each call rewrites the same m_table, so a frame that shows several output tables needs one
// helper for each. An empty list leaves just the header row.
void KorReportFrameOutputAssignment2DHelper::addOutputTable(const std::vector<const KORVINA::OutputFile *> & outputs,
															Panelo::ReportFrameBase * frame, QPaintDevice * device,
															double width, bool splitAfter)
{
	const KorReportSettings * settings = m_report->reportSettings();
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	// The extra row holds the headings: 3 outputs give 4 rows.
	m_table.setFormat(format.adjusted(6, static_cast<int>(outputs.size()) + 1, 1, width));
	m_table.setColumnWidthsPercent({ 28, 18, 12, 12, 12, 18 });
	m_table.setCellText(0, 0, tr("<b>Name</b>"), ALIGN_CENTER);
	m_table.setCellText(1, 0, tr("<b>Quantity</b>"), ALIGN_CENTER);
	m_table.setCellText(2, 0, tr("<b>Unit</b>"), ALIGN_CENTER);
	m_table.setCellText(3, 0, tr("<b>Space type</b>"), ALIGN_CENTER);
	m_table.setCellText(4, 0, tr("<b>Time type</b>"), ALIGN_CENTER);
	m_table.setCellText(5, 0, tr("<b>Grid</b>"), ALIGN_CENTER);

	unsigned int row = 1;
	for (const KORVINA::OutputFile * output : outputs) {
		const QString unit = QString::fromStdString(output->m_unit);
		// Cells take HTML, as the bold headings show, so project texts are escaped; otherwise a
		// name such as "a<b" could be read as markup.
		m_table.setCellText(0, row, QString::fromStdString(output->m_name).toHtmlEscaped(), ALIGN_LEFT);
		m_table.setCellText(1, row, QString::fromStdString(output->m_quantity).toHtmlEscaped(), ALIGN_LEFT);
		m_table.setCellText(2, row, unit.isEmpty() ? QString("-") : unit.toHtmlEscaped(), ALIGN_CENTER);
		m_table.setCellText(3, row, keywordText("OutputFile::space_type_t", output->m_spaceType), ALIGN_CENTER);
		m_table.setCellText(4, row, keywordText("OutputFile::time_type_t", output->m_timeType), ALIGN_CENTER);
		m_table.setCellText(5, row, QString::fromStdString(output->m_gridName).toHtmlEscaped(), ALIGN_LEFT);
		++row;
	}
	const double spacing = m_report->m_textProperties.m_h1.descent;
	frame->addItem(new Panelo::ReportFrameItemTable(&m_table, device, width, 2 * spacing, 0, splitAfter));
}


// The pointers stay valid while the project's output list is unchanged. Names without a matching
// output are dropped silently, and a report without a project gives an empty list.
std::vector<const KORVINA::OutputFile *> outputDefinitionsByName(const KorReportBase * report, const QStringList & names) {
	std::vector<const KORVINA::OutputFile *> outputs;
	if (report->project() == nullptr)
		return outputs;
	for (const KORVINA::OutputFile & output : report->project()->m_outputs.m_outputFiles) {
		if (names.contains(QString::fromStdString(output.m_name)))
			outputs.push_back(&output);
	}
	return outputs;
}


QString formatTimeValue(double seconds) {
	// The unit is chosen by magnitude, so negative spans scale alike: -7200 gives "-2 h".
	const double a = std::fabs(seconds);
	double value = seconds / 60;
	QString unit = "min";
	// Both limits belong to hours: 3600 gives "1 h" and 86400 gives "24 h", while 90000 falls
	// through to days.
	if (a >= 3600 && a <= 86400) {
		value = seconds / 3600;
		unit = "h";
	}
	else if (a > 86400) {
		value = seconds / 86400;
		unit = "d";
	}
	return QString("%1 %2").arg(QString::number(value, 'g', 6), unit);
}


QRectF areaRectangle2D(const KORVINA::Assignment & assignment, const KORVINA::Disc & disc) {
	if (assignment.m_location == KORVINA::Assignment::AL_Coordinate)
		return QRectF(assignment.m_x, assignment.m_y, 0, 0);
	const std::vector<double> & x = disc.XSteps.m_data;
	const std::vector<double> & y = disc.YSteps.m_data;
	// Signed 64-bit indices let x1 - 1 become -1 for a range that starts at element 0, where
	// nothing lies before the area.
	const long long x1 = assignment.m_range.m_left;
	const long long x2 = assignment.m_range.m_right;
	const long long y1 = assignment.m_range.m_bottom;
	const long long y2 = assignment.m_range.m_top;
	// With x steps 0.01, 0.02, 0.03 and the range 1 to 2, x is 0.01 and the width 0.02 + 0.03 =
	// 0.05.
	return QRectF(sumOfSteps(x, 0, x1 - 1), sumOfSteps(y, 0, y1 - 1), sumOfSteps(x, x1, x2), sumOfSteps(y, y1, y2));
}
