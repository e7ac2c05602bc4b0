/*
 * Turns one climate condition into report items. The kind of the condition selects a list of label
 * and value rows, which is laid out in the table inherited from the base helper and appended to
 * the frame. For a data file condition the values are then read into a copy, converted from base
 * units to display units and appended as a time line chart below the table. A file that cannot be
 * read or converted costs only the chart. Titles and symbols come from one static text array
 * indexed by the quantity number.
 */
#include "KorReportFrameClimateConditionHelper.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/KeywordList.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTable.h>
#include <ZEK/UnitVector.h>

#include "KorReportBase.h"
#include "KorReportFrameClimateDataRead.h"
#include "KorReportSettings.h"

using KORVINA::ClimateCond;

namespace {

/*! Symbol and title of every quantity, in the order of ClimateCond::condition_t. */
struct QuantityText {
	// Stored untranslated; quantitySymbol() translates it on lookup, so the language active at
	// that moment counts.
	const char * symbol;
	const char * title;
};

// The quantity number is the index, so a new quantity needs its entry at the same position as in
// the enumeration. The compiler rejects surplus entries, but missing ones would leave null
// pointers at the end. The context string has to equal the class name, because tr() searches under
// that context.
const QuantityText QUANTITY_TEXTS[ClimateCond::NUM_CT] = {
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "T"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Temperature") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "RH"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Relative humidity") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "pv"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Vapor pressure") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "pa"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Air pressure") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "gRN"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Rain normal to surface") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "gRH"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Rain on horizontal surface") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Dw"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Wind direction") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "vw"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Wind velocity") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "GGN"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Global shortwave radiation (normal to surface)") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "GDrN"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Direct solar radiation (normal to sun)") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "GDiH"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Diffuse solar radiation on horizontal surface") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "GlN"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Longwave radiation normal to surface") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "C"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Cloud coverage") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Tsky"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Sky temperature") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "GlSky"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Atmospheric counter radiation") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "GlGrnd"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Ground emission (longwave)") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "hw"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Pressure head (water column height)") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "csalt"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Salt solution concentration") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "gw"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Water mass flux density") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "q"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Heat flux density") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "RhoVOC"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "VOC density in gas phase") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Sw"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Water source density") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Se"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Energy source density") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "SVOC"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "VOC source density") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Vfluid"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Fluid volume flow") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "mFluid"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Fluid mass flow") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "n"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Fluid (air) change rate") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "P"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Percentage") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "h"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Heat transfer coefficient") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "p"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Power") },
	{ QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "v"), QT_TRANSLATE_NOOP("KorReportFrameClimateConditionHelper", "Velocity") }
};

/*! "%L1 %2": stored value (base unit, format 'g') and the name of the base unit. */
QString parameterText(const ZEK::Parameter & para) {
	// Without an explicit precision arg() keeps six significant digits: 293.15 stays as it is,
	// 1234567 is rounded and written with an exponent. %L1 applies the number format of the
	// default locale.
	return QString("%L1 %2").arg(para.value).arg(QString::fromStdString(para.unit().name()));
}

/*! One table row: label and value. */
struct Row {
	QString label;
	// Ends up in the cell as rich text, so name and file name are escaped before they are stored
	// here.
	QString value;
};

} // namespace


KorReportFrameClimateConditionHelper::KorReportFrameClimateConditionHelper(KorReportBase * report,
																		   QTextDocument * textDocument) :
	KorReportFrameTableHelper(report, textDocument)
{
}


// The range check protects the array access: 1 gives "RH", while -1 and NUM_CT give an empty
// string.
QString KorReportFrameClimateConditionHelper::quantitySymbol(int quantity) {
	if (quantity < 0 || quantity >= ClimateCond::NUM_CT)
		return QString();
	return tr(QUANTITY_TEXTS[quantity].symbol);
}


// Has the same guard as quantitySymbol(). A condition with an out-of-range type therefore still
// gets its table, with an empty title cell.
QString KorReportFrameClimateConditionHelper::quantityTitle(int quantity) {
	if (quantity < 0 || quantity >= ClimateCond::NUM_CT)
		return QString();
	return tr(QUANTITY_TEXTS[quantity].title);
}


// Works in three steps: collect the rows for the kind, size and fill m_table from them, then
// append the table item and possibly the chart. splitAfter goes to the table item only, not to the
// chart.
void KorReportFrameClimateConditionHelper::addClimateConditionTable(const ClimateCond & condition,
																	Panelo::ReportFrameBase * frame,
																	QPaintDevice * device, double width,
																	bool splitAfter)
{
	// The cells take markup, as the bold title shows, so a name containing "<" or "&" has to be
	// escaped to appear literally.
	const QString name = QString::fromStdString(condition.m_name).toHtmlEscaped();
	const ZEK::Parameter * para = condition.m_para;
	// Collected before the table is touched, because the format needs the final row count and that
	// depends on kind and optional parameters.
	std::vector<Row> rows;
	switch (condition.m_kind) {
		case ClimateCond::CK_Constant:
			rows = {
				{ tr("Name"), name },
				{ tr("Type"), tr("Constant value") },
				{ tr("Value"), parameterText(para[ClimateCond::CP_ConstantValue]) }
			};
			break;
		// The single wave uses the first parameter set of the double wave, so both cases read
		// Amplitude1, OscPeriod1 and PhaseShift1.
		case ClimateCond::CK_Sinus:
			rows = {
				{ tr("Name"), name },
				{ tr("Type"), tr("One sinus wave") },
				{ tr("Mean value"), parameterText(para[ClimateCond::CP_MeanValue]) },
				{ tr("Amplitude"), parameterText(para[ClimateCond::CP_Amplitude1]) },
				{ tr("Oscillation period"), parameterText(para[ClimateCond::CP_OscPeriod1]) },
				{ tr("Phase shift"), parameterText(para[ClimateCond::CP_PhaseShift1]) }
			};
			break;
		case ClimateCond::CK_DoubleSinus:
			rows = {
				{ tr("Name"), name },
				{ tr("Type"), tr("Two sinus waves") },
				{ tr("Mean value"), parameterText(para[ClimateCond::CP_MeanValue]) },
				{ tr("Amplitude 1"), parameterText(para[ClimateCond::CP_Amplitude1]) },
				{ tr("Oscillation period 1"), parameterText(para[ClimateCond::CP_OscPeriod1]) },
				{ tr("Phase shift 1"), parameterText(para[ClimateCond::CP_PhaseShift1]) },
				{ tr("Amplitude 2"), parameterText(para[ClimateCond::CP_Amplitude2]) },
				{ tr("Oscillation period 2"), parameterText(para[ClimateCond::CP_OscPeriod2]) },
				{ tr("Phase shift 2"), parameterText(para[ClimateCond::CP_PhaseShift2]) }
			};
			break;
		// The braces give the reference declared inside its own scope; without them the jump to
		// default would cross its initialization, which C++ does not allow.
		case ClimateCond::CK_TabulatedData: {
			// These six rows appear for every data file; up to three more follow, depending on
			// which parameters are set.
			rows = {
				{ tr("Name"), name },
				{ tr("Type"), tr("Data file") },
				{ tr("Filename"), QString::fromStdString(condition.m_filename.str()).toHtmlEscaped() },
				{ tr("Interpolation method"), condition.flagOn(ClimateCond::CF_UseInterpolation)
												? tr("Linear") : tr("No interpolation (steps)") },
				{ tr("After end data"), condition.flagOn(ClimateCond::CF_ExtendData)
										? tr("Extrapolate linear") : tr("No extrapolation") },
				{ tr("Cyclic usage"), condition.flagOn(ClimateCond::CF_Cyclic) ? tr("Cyclic use") : tr("No cyclic use") }
			};
			const ZEK::Parameter & shift = para[ClimateCond::CP_ShiftValue];
			// A shift within 1e-10 of zero counts as no shift: 0 or 1e-12 adds no row, 0.5 and
			// -0.5 do.
			if (condition.paraSet(ClimateCond::CP_ShiftValue) && (shift.value < -1e-10 || shift.value > 1e-10))
				rows.push_back({ tr("Shifting"), parameterText(shift) });
			// Unlike the shift, a limit is listed whenever it is set, even at 0, since clipping at
			// zero does change the values.
			if (condition.paraSet(ClimateCond::CP_MaxClippingValue))
				rows.push_back({ tr("Maximum clipping"), parameterText(para[ClimateCond::CP_MaxClippingValue]) });
			if (condition.paraSet(ClimateCond::CP_MinClippingValue))
				rows.push_back({ tr("Minimum clipping"), parameterText(para[ClimateCond::CP_MinClippingValue]) });
		} break;
		// Returns before m_table and the frame are changed, so the frame gets no empty table.
		default:
			// External and WTX conditions, and unresolved references, have nothing to describe
			return;
	}

	// One row more than collected, for the title: a constant gives 3 + 1 = 4, two sinus waves 9 +
	// 1 = 10, a data file between 7 and 10.
	const int tableRows = static_cast<int>(rows.size()) + 1;
	const KorReportSettings * settings = m_report->reportSettings();
	// Without settings a default-constructed format is used, so the table is built either way.
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	m_table.setFormat(format.adjusted(2, tableRows, 1, width));
	m_table.setColumnWidthsPercent({ 50, 50 });
	// Joins both columns of row 0 for the title. Cell positions are given as column, then row.
	m_table.mergeCells(0, 0, 2, 1);
	m_table.setCellText(0, 0, QString("<B>%1</B>").arg(quantityTitle(condition.m_type)), Qt::AlignHCenter | Qt::AlignVCenter);
	for (std::size_t i = 0; i < rows.size(); ++i) {
		// Row 0 holds the title, so rows[0], the name, lands in table row 1.
		const unsigned int row = static_cast<unsigned int>(i + 1);
		m_table.setCellText(0, row, rows[i].label, Qt::AlignLeft);
		m_table.setCellText(1, row, rows[i].value, Qt::AlignLeft);
	}
	// Clamped before the cast, because a negative descent would turn into a huge unsigned
	// distance.
	const unsigned int L = static_cast<unsigned int>(std::max(0, m_report->m_textProperties.m_h1.descent));
	// The item gets the address of m_table, not a table of its own. A second call on this helper
	// would refill the table the first item points to, so use one helper for each condition shown.
	frame->addItem(new Panelo::ReportFrameItemTable(&m_table, device, width, L, 0, splitAfter));

	if (condition.m_kind == ClimateCond::CK_TabulatedData)
		addDataChart(condition, frame, device, width);
}


// Appends the chart only after reading, unit conversion and line setup have succeeded; each
// earlier exit leaves the frame with just the table.
void KorReportFrameClimateConditionHelper::addDataChart(const ClimateCond & condition, Panelo::ReportFrameBase * frame,
														QPaintDevice * device, double width)
{
	// readClimateData() stores the data it reads in the condition passed to it, so it works on a
	// copy and the caller's condition stays unchanged.
	ClimateCond copy(condition);
	if (!readClimateData(copy))
		return;
	// The type selects both the chart unit and the axis symbol below, so a value outside the range
	// ends here.
	if (copy.m_type < 0 || copy.m_type >= ClimateCond::NUM_CT)
		return;
	try {
		// The display unit is looked up by quantity in the keyword list. An exception from here on
		// is caught below and drops the chart.
		const ZEK::Unit chartUnit(KORVINA::KeywordList::Unit("ClimateCond::condition_t", copy.m_type));
		ZEK::UnitVector x;
		x.m_data = copy.m_data.x();
		// The time points are in seconds and are shown in days: 86400 s becomes 1 d.
		x.m_unit = ZEK::Unit("s");
		x.convert(ZEK::Unit("d"));
		ZEK::UnitVector y;
		y.m_data = copy.m_data.y();
		// The values are labelled with the base unit of the chart unit first, then converted. With
		// C as chart unit, 293.15 K would become 20 C.
		y.m_unit = ZEK::Unit(chartUnit.baseId());
		y.convert(chartUnit);

		const unsigned int L = static_cast<unsigned int>(std::max(0, m_report->m_textProperties.m_h1.descent));
		// The two-argument arg() fills both markers in one pass, so a percent sign in a unit name
		// is not mistaken for a marker.
		const QString yTitle = QString("%1 in %2").arg(quantitySymbol(copy.m_type), QString::fromStdString(chartUnit.name()));
		// Held by a unique_ptr so that the item is deleted if addLine() throws.
		std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> chart(
			new GRAFO::ReportFrameItemTimeLineDataChart(device, width, true, L, 0, QString(), yTitle, true, 10, 0));
		chart->addLine(x, y, QString(), Qt::black, 3);
		// Last step on purpose: release() hands the finished item to the frame, and nothing after
		// it can fail.
		frame->addItem(chart.release());
	}
	catch (std::exception &) {
		// values that cannot be shown in the chart unit: the table stands alone
	}
}
