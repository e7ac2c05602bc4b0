/*
 * Lays out one contact condition as items of a report frame. addContactCondition adds the heading,
 * sizes the table from the condition's type, fills it through the row setters and, for an adaptive
 * foil, ends with addSdChart. The items receive pointers to the heading and table held in this
 * object, so the helper has to outlive them and serves one condition at a time.
 */
#include "KorReportFrameContactConditionHelper.h"

#include <algorithm>
#include <exception>
#include <memory>

#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <KORVINA/ContactCond.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <ZEK/UnitVector.h>

#include "KorReportBase.h"
#include "KorReportSettings.h"

using KORVINA::ContactCond;

namespace {

const int CENTRED = Qt::AlignHCenter | Qt::AlignVCenter;

/*! Resistances from this value on block the flux. */
const double INFINITE_RESISTANCE = 1e20;

} // namespace


KorReportFrameContactConditionHelper::KorReportFrameContactConditionHelper(KorReportBase * report,
																		   QTextDocument * textDocument) :
	KorReportFrameTableHelper(report, textDocument),
	m_heading(textDocument)
{
}


// Two switches over the same type work together: the first fixes title, columns and rows, the
// second fills exactly those rows. A new type needs a case in both, with matching numbers. A
// second call on the same helper would overwrite the heading and table that the earlier items
// still point to.
void KorReportFrameContactConditionHelper::addContactCondition(const ContactCond & cc, const QString & number,
															   Panelo::ReportFrameBase * frame, QPaintDevice * device,
															   double width, bool splitAfter)
{
	const double spacing = std::max(0, m_report->m_textProperties.m_h1.descent);
	// Escaped once here, because the name goes into rich text in the heading and again into the
	// Name row.
	const QString name = QString::fromStdString(cc.m_name).toHtmlEscaped();
	// Both values go into a single arg call, so a "%2" typed inside the number is not replaced by
	// the name.
	m_heading.setText(tr("<h3>%1 - %2</h3>").arg(number.toHtmlEscaped(), name));
	frame->addItem(new Panelo::ReportFrameItemTextFrame(&m_heading, device, width, spacing, 0, false));

	// Columns are label, value and unit. The row counts include the title row 0 and the name row
	// 1: a constant exchange has 5 rows (title, name, type, two coefficients), the flow-dependent
	// one 9, as it lists six values in rows 3 to 8.
	int columns = 3;
	int rows = 0;
	double spaceBefore = spacing;
	QString title;
	switch (cc.m_type) {
		case ContactCond::CT_AirMaterialBoundary:
			title = tr("Air-Material-Interface");
			rows = cc.m_kind == ContactCond::CK_Exchange ? 5 : 9;
			spaceBefore = 0;
			break;
		case ContactCond::CT_Foil:
			title = tr("Vapor retarder with constant sd-value");
			rows = 4;
			break;
		case ContactCond::CT_FoilAdaptive:
			title = cc.m_kind == ContactCond::CK_DirectionDependent ? tr("Moisture and direction dependent vapor retarder")
																	 : tr("Moisture dependent vapor retarder");
			// Two columns are enough, as these rows hold text only; the sd-values have no single
			// number and go to the chart.
			columns = 2;
			rows = 3;
			break;
		case ContactCond::CT_AdditionalResistance:
			title = tr("Constant contact resistance");
			rows = 6;
			break;
		// The heading item is already in the frame at this point, so returning leaves it without a
		// table.
		default:
			// VOC mass transfer and undefined types: the heading only
			return;
	}

	const KorReportSettings * settings = m_report->reportSettings();
	// Without report settings a default table format is used, so the table is still built.
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	m_table.setFormat(format.adjusted(columns, rows, 1, width));
	if (columns == 3)
		m_table.setColumnWidthsPercent({ 35, 55, 10 });
	else
		m_table.setColumnWidthsPercent({ 35, 65 });
	m_table.mergeCells(0, 0, static_cast<unsigned int>(columns), 1);
	m_table.setCellText(0, 0, QString("<B>%1</B>").arg(title), CENTRED);
	setTextRow(1, tr("Name"), name, columns);

	const ZEK::Parameter * para = cc.m_para;
	switch (cc.m_type) {
		case ContactCond::CT_AirMaterialBoundary:
			if (cc.m_kind == ContactCond::CK_Exchange) {
				setTextRow(2, tr("Type"), "Constant exchange coefficient", columns);
				setValueRow(3, tr("Heat exchange coefficient"), para[ContactCond::CP_HeatExchangeCoefficient]);
				setValueRow(4, tr("Vapor exchange coefficient"), para[ContactCond::CP_VaporExchangeCoefficient]);
			}
			else {
				setTextRow(2, tr("Type"), "Flow depending exchange coefficient", columns);
				setValueRow(3, tr("Heat exchange coefficient"), para[ContactCond::CP_HeatExchangeCoefficient]);
				setValueRow(4, tr("Heat exchange slope"), para[ContactCond::CP_HeatExchangeSlope]);
				setValueRow(5, tr("Heat exchange exponent"), para[ContactCond::CP_HeatExchangeExponent]);
				setValueRow(6, tr("Vapor exchange coefficient"), para[ContactCond::CP_VaporExchangeCoefficient]);
				setValueRow(7, tr("Vapor exchange slope"), para[ContactCond::CP_VaporExchangeSlope]);
				setValueRow(8, tr("Vapor exchange exponent"), para[ContactCond::CP_VaporExchangeExponent]);
			}
			break;
		case ContactCond::CT_Foil:
			setTextRow(2, tr("Material name"), QString::fromStdString(cc.m_foilName).toHtmlEscaped(), columns);
			// Unlike setValueRow, this row centres its label and prints a fixed "m" instead of the
			// parameter's own unit.
			m_table.setCellText(0, 3, "sd-Value", CENTRED);
			m_table.setCellText(1, 3, QString("%L1").arg(para[ContactCond::CP_VaporDiffusionSD].value), Qt::AlignRight);
			m_table.setCellText(2, 3, "m", Qt::AlignLeft);
			break;
		case ContactCond::CT_FoilAdaptive:
			setTextRow(2, tr("Material name"), QString::fromStdString(cc.m_foilName).toHtmlEscaped(), columns);
			break;
		// Only CT_AdditionalResistance gets here, since the first switch has already returned for
		// the types it does not list.
		default:
			setResistanceRow(2, tr("Heat resistance"), para[ContactCond::CP_HeatConductionResistance]);
			setResistanceRow(3, tr("Vapor resistance"), para[ContactCond::CP_VaporDiffusionSD]);
			setResistanceRow(4, tr("Water resistance"), para[ContactCond::CP_WaterConductionResistance]);
			setResistanceRow(5, tr("Air resistance"), para[ContactCond::CP_AirConvectionResistance]);
			break;
	}
	frame->addItem(new Panelo::ReportFrameItemTable(&m_table, device, width, spacing, spaceBefore, splitAfter));

	// The chart follows the table, so its item is added after the table's.
	if (cc.m_type == ContactCond::CT_FoilAdaptive)
		addSdChart(cc, frame, device, width, splitAfter);
}


void KorReportFrameContactConditionHelper::setTextRow(unsigned int row, const QString & label, const QString & text,
													  int columns)
{
	m_table.setCellText(0, row, label, CENTRED);
	// A two-column table has no column 2 to merge with, so the text then stays in its single cell.
	if (columns == 3)
		m_table.mergeCells(1, row, 2, 1);
	m_table.setCellText(1, row, text, CENTRED);
}


// Value and unit are both read from the parameter and no conversion takes place, so the two always
// match.
void KorReportFrameContactConditionHelper::setValueRow(unsigned int row, const QString & label,
													   const ZEK::Parameter & para)
{
	m_table.setCellText(0, row, label, Qt::AlignLeft);
	m_table.setCellText(1, row, QString("%L1").arg(para.value), Qt::AlignRight);
	m_table.setCellText(2, row, QString::fromStdString(para.unit().name()), Qt::AlignLeft);
}


// The empty name is tested first, so an unset parameter reads "Not set" whatever its value. With
// the limit at 1e20, a value of 1e20 counts as infinite while 5e19 is printed as a number. The
// first two cases write no unit cell.
void KorReportFrameContactConditionHelper::setResistanceRow(unsigned int row, const QString & label,
															const ZEK::Parameter & para)
{
	if (para.name.empty()) {
		m_table.setCellText(0, row, label, Qt::AlignLeft);
		m_table.setCellText(1, row, tr("Not set"), Qt::AlignRight);
	}
	else if (para.value >= INFINITE_RESISTANCE) {
		m_table.setCellText(0, row, label, Qt::AlignLeft);
		m_table.setCellText(1, row, tr("infinite - no flux"), Qt::AlignRight);
	}
	else {
		setValueRow(row, label, para);
	}
}


void KorReportFrameContactConditionHelper::addSdChart(const ContactCond & cc, Panelo::ReportFrameBase * frame,
													  QPaintDevice * device, double width, bool splitAfter)
{
	// Clamped before the cast: a negative descent would otherwise wrap to a huge unsigned spacing.
	const unsigned int spacing = static_cast<unsigned int>(std::max(0, m_report->m_textProperties.m_h1.descent));
	// Held by a unique_ptr until addItem, so an exception while the lines are built still frees
	// the chart.
	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> chart(
		new GRAFO::ReportFrameItemTimeLineDataChart(device, width, false, spacing, 0, tr("relative humidity"),
													tr("sd-value"), splitAfter, 10, 0));
	const bool twoDirections = cc.m_kind == ContactCond::CK_DirectionDependent;
	const int functions = twoDirections ? 2 : 1;
	// The second sd function is read only for a direction-dependent foil. A single line stays red
	// and has no name.
	for (int f = 0; f < functions; ++f) {
		const ZEK::LinearSpline & spline = cc.m_sdFunctions[f];
		ZEK::UnitVector x;
		x.m_data = spline.x();
		x.m_unit = ZEK::Unit("---");
		// The spline stores humidity as a fraction, the axis shows percent: 0.8 becomes 80.
		x.convert(ZEK::Unit("%"));
		ZEK::UnitVector y;
		y.m_data = spline.y();
		y.m_unit = ZEK::Unit("m");
		QString name;
		QColor color = Qt::red;
		if (twoDirections) {
			name = f == 0 ? tr("positive direction") : tr("negative direction");
			color = f == 0 ? QColor(Qt::red) : QColor(Qt::blue);
		}
		chart->addLine(x, y, name, color, 3);
	}
	frame->addItem(chart.release());
}
