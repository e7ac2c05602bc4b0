/*
 * Describes one source in a report frame: heading, a drawing of its range for 1D constructions, a
 * two-column table and, if the settings ask for it, the climate conditions it refers to.
 * addFieldCondition runs these steps in order and collects the table rows in a list first, as
 * their number depends on the type and flags of the source. The items point to text frames and a
 * table held in this object, so it must outlive them.
 */
#include "KorReportFrameFieldConditionHelper.h"

#include <algorithm>
#include <utility>

#include <QSize>

#include <KORVINA/Assignment.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>

#include "KorReportBase.h"
#include "KorReportFrameClimateConditionHelper.h"
#include "KorReportFrameClimateLookup.h"
#include "KorReportSettings.h"

using KORVINA::ClimateCond;
using KORVINA::FieldCond;

namespace {

/*! Label and value of one table row. */
typedef std::pair<QString, QString> Row;

/*! The reference as stored, escaped for the table. */
QString referenceText(const std::string & name) {
	return QString::fromStdString(name).toHtmlEscaped();
}

/*! True when the source type asks for its climate conditions to be described. */
bool describesClimate(int type) {
	// FT_AirChange and FT_VolumeAbsorption name climate conditions in their table too, but are not
	// in this list, so no climate tables follow for them.
	return type == FieldCond::FT_EnergySource || type == FieldCond::FT_WaterSource
		   || type == FieldCond::FT_ConvectiveSource || type == FieldCond::FT_GroundWaterFlow
		   || type == FieldCond::FT_HeatExchanger;
}

} // namespace


KorReportFrameFieldConditionHelper::KorReportFrameFieldConditionHelper(KorReportBase * report,
																	   QTextDocument * textDocument) :
	m_report(report),
	m_textDocument(textDocument),
	m_heading(textDocument),
	m_viewHelper(report, textDocument),
	m_table(textDocument, true, QSize(), nullptr),
	m_climateHeading(textDocument)
{
}


KorReportFrameFieldConditionHelper::~KorReportFrameFieldConditionHelper() {
	clearClimateConditionHelpers();
}


void KorReportFrameFieldConditionHelper::clearClimateConditionHelpers() {
	m_climateHelpers.clear();
}


// Use a new helper for each description, as both the 1D and the 2D frame do: a second call would
// rewrite the heading and table that earlier items still point to. An empty label, as passed by
// the 1D frame, gives a heading without a number.
void KorReportFrameFieldConditionHelper::addFieldCondition(const FieldCond & source,
														   const KORVINA::Assignment & assignment,
														   Panelo::ReportFrameBase * frame, QPaintDevice * device,
														   double width, bool splitAfter, const QString & label)
{
	const double L = std::max(0, m_report->m_textProperties.m_h1.descent);
	const QString name = QString::fromStdString(source.m_name).toHtmlEscaped();
	if (label.isEmpty())
		m_heading.setText(tr("<h4>Field condition (source): %1</h4>").arg(name));
	else
		m_heading.setText(tr("<h4>%1 - Field condition (source): %2</h4>").arg(label.toHtmlEscaped(), name));
	frame->addItem(new Panelo::ReportFrameItemTextFrame(&m_heading, device, width, L, 0, false));

	// Climate helpers of an earlier call are dropped, so the list holds those of the current
	// source only.
	clearClimateConditionHelpers();

	// The drawing marks a range along one axis, so it is made for the two 1D construction types
	// only.
	const int constructionType = m_report->projectHelper().m_constructionType;
	if (constructionType == KorReportProjectHelper::Construction1DX
		|| constructionType == KorReportProjectHelper::Construction1DY)
		addDrawing(assignment, frame, device, width);

	// One code holds both axis and sense: 0 and 1 are x, 2 and 3 are y, 4 and 5 are z. Code 3, for
	// example, gives "y-direction" and "Bottom to top". Some source types show just the axis,
	// others the sense. For other codes both texts stay empty and the row is shown without a
	// value.
	const int flowDirection = source.m_intPara[FieldCond::FI_FlowDirection].value;
	QString axisText;
	QString directionText;
	switch (flowDirection) {
		case 0: axisText = tr("x-direction"); directionText = tr("Right to left"); break;
		case 1: axisText = tr("x-direction"); directionText = tr("Left to right"); break;
		case 2: axisText = tr("y-direction"); directionText = tr("Top to bottom"); break;
		case 3: axisText = tr("y-direction"); directionText = tr("Bottom to top"); break;
		case 4: axisText = tr("z-direction"); directionText = tr("Front to back"); break;
		case 5: axisText = tr("z-direction"); directionText = tr("Back to front"); break;
		default: break;
	}

	const ZEK::Parameter * para = source.m_para;
	const std::string * ref = source.m_ccReferences;
	// Prints the raw value with no unit conversion, so the unit written in the format has to be
	// the one the value is stored in. With one decimal, 2.5 and "%L1 K" give "2.5 K", with the
	// decimal sign of the locale.
	auto stored = [para](FieldCond::para_t p, const QString & format, int decimals) {
		return format.arg(para[p].value, 0, 'f', decimals);
	};
	// a parameter in a unit that cannot be converted ends the build of the frame; an unset one has
	// no unit and shows its stored value
	auto converted = [para](FieldCond::para_t p, const char * unit, double factor, const QString & format, int decimals) {
		// The factor is applied after the conversion, to show fractions as percentages: 0.205
		// m3/m3 with factor 100 gives "20.5 Vol%".
		const double v = para[p].name.empty() ? para[p].value : para[p].get_value(ZEK::Unit(unit));
		return format.arg(v * factor, 0, 'f', decimals);
	};

	std::vector<Row> rows;
	switch (source.m_type) {
		case FieldCond::FT_EnergySource: {
			// A sensor output reference is what makes a heat source controlled. It adds three rows
			// to the basic three, so with the Name row inserted later the table has 7 rows instead
			// of 4.
			const bool controlled = !source.m_sensorOutputReference.empty();
			// The flag selects the label and the reference together; both must switch on the same
			// flag, or the table would name a climate condition of the wrong type.
			const bool useSource = source.flagOn(FieldCond::FF_UseSource);
			rows = {
				{ tr("Type"), controlled ? tr("Controlled heat source") : tr("Simple heat source") },
				{ tr("Climate type"), useSource ? tr("Power") : tr("Power density") },
				{ tr("Climate name"), referenceText(useSource ? ref[ClimateCond::CT_Power] : ref[ClimateCond::CT_EnergySource]) }
			};
			if (controlled) {
				rows.emplace_back(tr("Output name for control"), referenceText(source.m_sensorOutputReference));
				// The limit is a temperature and is converted to °C. The tolerance in the next row
				// is a temperature difference, so it is printed as stored, in K.
				rows.emplace_back(tr("Temperature limit"), converted(FieldCond::FP_LimitT, "C", 1, tr("%L1 °C"), 1));
				rows.emplace_back(tr("Control tolerance"), stored(FieldCond::FP_LimitDeltaT, tr("%L1 K"), 1));
			}
		} break;

		case FieldCond::FT_WaterSource: {
			// with UseSource the editor lets the user pick a mass flow rate in place of the source density
			const bool useSource = source.flagOn(FieldCond::FF_UseSource);
			// A moisture limit that is not set shows its default as text, not as a number. A set
			// limit is converted to a fraction and shown in percent, so 0.15 reads "15.0 Vol%".
			rows = {
				{ tr("Type"), tr("Simple liquid water source") },
				{ tr("Climate type"), tr("Liquid water production rate") },
				{ tr("Climate name"), referenceText(useSource ? ref[ClimateCond::CT_MassFlowRate] : ref[ClimateCond::CT_WaterSource]) },
				{ tr("Minimum moisture content"), source.paraSet(FieldCond::FP_MinWaterContent)
					? converted(FieldCond::FP_MinWaterContent, "m3/m3", 100, tr("%L1 Vol%"), 1)
					: QString("Default minimum (0 Vol%)") },
				{ tr("Maximum moisture content"), source.paraSet(FieldCond::FP_MaxWaterContent)
					? converted(FieldCond::FP_MaxWaterContent, "m3/m3", 100, tr("%L1 Vol%"), 1)
					: QString("Default maximum (wsat of material)") }
			};
		} break;

		case FieldCond::FT_LongWaveRadiation:
			rows = { { tr("Type"), tr("Longwave radiation exchange in a cavity") } };
			// The three axis flags are independent and each adds its own pair of rows. With x and
			// z on there are 5 rows here; with none on only the type remains.
			if (source.flagOn(FieldCond::FF_LongWaveRadiationX)) {
				rows.emplace_back(tr("Emission coefficient left side"), stored(FieldCond::FP_LeftEmissionCoefficient, tr("%L1 -"), 1));
				rows.emplace_back(tr("Emission coefficient right side"), stored(FieldCond::FP_RightEmissionCoefficient, tr("%L1 -"), 1));
			}
			if (source.flagOn(FieldCond::FF_LongWaveRadiationY)) {
				rows.emplace_back(tr("Emission coefficient top side"), stored(FieldCond::FP_TopEmissionCoefficient, tr("%L1 -"), 1));
				rows.emplace_back(tr("Emission coefficient bottom side"), stored(FieldCond::FP_BottomEmissionCoefficient, tr("%L1 -"), 1));
			}
			if (source.flagOn(FieldCond::FF_LongWaveRadiationZ)) {
				rows.emplace_back(tr("Emission coefficient back side"), stored(FieldCond::FP_BackEmissionCoefficient, tr("%L1 -"), 1));
				rows.emplace_back(tr("Emission coefficient front side"), stored(FieldCond::FP_FrontEmissionCoefficient, tr("%L1 -"), 1));
			}
			break;

		case FieldCond::FT_AirChange: {
			const bool flowRate = source.flagOn(FieldCond::FF_UseFlowRate);
			// Rows come in pairs of climate type and climate name. The labels repeat, so the order
			// alone tells which name belongs to which type.
			rows = {
				{ tr("Type"), tr("Air change in cavity") },
				{ tr("Climate type"), flowRate ? tr("Volume flow") : tr("Air change rate") },
				{ tr("Climate name"), referenceText(flowRate ? ref[ClimateCond::CT_FluidFlowRate] : ref[ClimateCond::CT_FluidChangeRate]) },
				{ tr("Climate type"), tr("Inflow temperature") },
				{ tr("Climate name"), referenceText(ref[ClimateCond::CT_Temperature]) },
				{ tr("Climate type"), tr("Inflow relative humidity") },
				{ tr("Climate name"), referenceText(ref[ClimateCond::CT_RelativeHumidity]) }
			};
		} break;

		case FieldCond::FT_ConvectiveSource:
			// The source needs two temperatures but the reference list has one slot per climate
			// type. That slot holds the indoor air, so the outdoor one comes from the additional
			// references.
			rows = {
				{ tr("Type"), tr("Moisture source due to air leakage (WTA 6.2)") },
				{ tr("Climate type"), tr("Indoor air temperature") },
				{ tr("Climate name"), referenceText(ref[ClimateCond::CT_Temperature]) },
				{ tr("Climate type"), tr("Indoor air relative humidity") },
				{ tr("Climate name"), referenceText(ref[ClimateCond::CT_RelativeHumidity]) },
				{ tr("Climate type"), tr("Outdoor air temperature") },
				{ tr("Climate name"), referenceText(source.m_additionalCCReferences[FieldCond::AC_AmbientTemperature]) },
				{ tr("Air permeance of the component"), converted(FieldCond::FP_ConvectiveSourcekCL, "m3/m2hPa", 1, tr("%L1 m3/m2hPa"), 4) },
				{ tr("Height of air space"), stored(FieldCond::FP_ConvectiveSourceHeight, tr("%L1 m"), 1) },
				{ tr("Overpressure of mechanical ventilation"), stored(FieldCond::FP_ConvectiveSourcePressure, tr("%L1 Pa"), 1) },
				{ tr("Air flow direction"), axisText }
			};
			break;

		case FieldCond::FT_GroundWaterFlow:
			rows = {
				{ tr("Type"), tr("Energetic effect of a water flow") },
				{ tr("Climate type"), tr("Inlet temperature") },
				{ tr("Climate name"), referenceText(ref[ClimateCond::CT_Temperature]) },
				{ tr("Climate type"), tr("Water velocity") },
				{ tr("Climate name"), referenceText(ref[ClimateCond::CT_Velocity]) },
				{ tr("Flow direction"), directionText }
			};
			break;

		case FieldCond::FT_RainSource:
			// The rain fraction is stored as a part of one and scaled for display: 0.01 reads "1.0
			// %". The direction row shows only the axis, not the sense.
			rows = {
				{ tr("Type"), tr("Wind driven rain penetration (ISO 15026 E.4)") },
				{ tr("Connected interface"), referenceText(source.m_otherInterfaceReference) },
				{ tr("Fraction of normal rain flow"), tr("%L1 %").arg(para[FieldCond::FP_RainFraction].value * 100, 0, 'f', 1) },
				{ tr("Rain flow direction"), axisText }
			};
			break;

		case FieldCond::FT_HeatExchanger:
			rows = {
				{ tr("Type"), tr("Heat exchanger") },
				{ tr("Climate type"), tr("Supply temperature") },
				{ tr("Climate name"), referenceText(ref[ClimateCond::CT_Temperature]) },
				{ tr("Heat transfer coefficient"), converted(FieldCond::FP_HeatTransferCoefficient, "W/K", 1, tr("%L1 W/K"), 1) }
			};
			break;

		case FieldCond::FT_WaterConvection:
			rows = {
				{ tr("Type"), tr("Water convection") },
				{ tr("Damping factor"), converted(FieldCond::FP_Damping, "---", 1, tr("%L1 -"), 3) },
				{ tr("Physical height"), converted(FieldCond::FP_PhysicalHeight, "m", 1, tr("%L1 m"), 3) }
			};
			break;

		case FieldCond::FT_VolumeAbsorption: {
			// Unset band values are replaced here, because the converted lambda would show
			// whatever value is stored in an unset parameter. With neither set, the rows read
			// "1.000 1/m" and "0.000 -", so the second band has no weight.
			const double extinction2 = source.paraSet(FieldCond::FP_Extinction2)
									   ? para[FieldCond::FP_Extinction2].get_value(ZEK::Unit("1/m")) : 1;
			const double weight = source.paraSet(FieldCond::FP_Extinction2Weight)
								  ? para[FieldCond::FP_Extinction2Weight].get_value(ZEK::Unit("---")) : 0;
			rows = {
				{ tr("Type"), tr("Volume absorption") },
				{ tr("Climate type"), tr("Shortwave radiation") },
				{ tr("Climate name"), referenceText(ref[ClimateCond::CT_SWRadiationImposed]) },
				{ tr("Surface reflection"), converted(FieldCond::FP_Reflection, "---", 1, tr("%L1 -"), 3) },
				{ tr("Extinction"), converted(FieldCond::FP_Extinction, "1/m", 1, tr("%L1 1/m"), 3) },
				{ tr("Extinction 2"), tr("%L1 1/m").arg(extinction2, 0, 'f', 3) },
				{ tr("Band 2 weight"), tr("%L1 -").arg(weight, 0, 'f', 3) },
				{ tr("Flow direction"), directionText }
			};
		} break;

		// Returning here also skips the climate conditions; the items added so far stay in the
		// frame.
		default:
			// VOC sources and undefined types: heading (and drawing) only
			return;
	}
	// Added after the switch, so that each table starts with the name and no case has to provide
	// it.
	rows.insert(rows.begin(), Row(tr("Name"), name));

	const KorReportSettings * settings = m_report->reportSettings();
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	// The table can only be sized now, when all rows including the name are known.
	m_table.setFormat(format.adjusted(2, static_cast<int>(rows.size()), 0, width));
	m_table.setColumnWidthsPercent({ 45, 55 });
	for (std::size_t i = 0; i < rows.size(); ++i) {
		const unsigned int row = static_cast<unsigned int>(i);
		m_table.setCellText(0, row, rows[i].first, Qt::AlignLeft);
		m_table.setCellText(1, row, rows[i].second, Qt::AlignLeft);
	}
	frame->addItem(new Panelo::ReportFrameItemTable(&m_table, device, width, L, 0, splitAfter));

	// Missing settings turn the climate part off, whereas the table above falls back to a default
	// format.
	if (describesClimate(source.m_type) && settings != nullptr && settings->m_sourceClimateCharts)
		addUsedClimateConditions(source, frame, device, width);
}


// Converts the assigned cell range into a distance band by adding up cell widths, and hands it to
// the construction view as the marked area. The caller makes sure that the construction is 1DX or
// 1DY.
void KorReportFrameFieldConditionHelper::addDrawing(const KORVINA::Assignment & assignment,
													Panelo::ReportFrameBase * frame, QPaintDevice * device,
													double width)
{
	const KorReportProjectHelper & helper = m_report->projectHelper();
	const std::vector<double> widths = helper.gridSteps1D().m_data;
	// With an empty grid no range is marked, but the view is still added. The check also protects
	// the size minus one below, which would wrap around for zero cells.
	if (!widths.empty()) {
		// In x the range runs from left to right; otherwise the construction is 1DY and it runs
		// from bottom to top.
		const bool horizontal = helper.m_constructionType == KorReportProjectHelper::Construction1DX;
		unsigned int i1 = horizontal ? assignment.m_range.m_left : assignment.m_range.m_bottom;
		unsigned int i2 = horizontal ? assignment.m_range.m_right : assignment.m_range.m_top;
		// ranges that reach beyond the grid are clamped to it
		const unsigned int last = static_cast<unsigned int>(widths.size() - 1);
		// Both ends are clamped, so a range that lies wholly outside still marks the last cell:
		// with 3 cells, 5 to 9 becomes 2 to 2.
		i1 = std::min(i1, last);
		i2 = std::min(i2, last);
		// For a reversed range the loop that sums up to i2 would not run, and the band would have
		// no width.
		if (i1 > i2)
			std::swap(i1, i2);
		// the band covers the whole range: from the near face of i1 to the far face of i2
		double start = 0;
		// With widths 0.1, 0.2 and 0.05 and the range 1 to 2, start is 0.1 and end is 0.35.
		for (unsigned int i = 0; i < i1; ++i)
			start += widths[i];
		double end = start;
		for (unsigned int i = i1; i <= i2; ++i)
			end += widths[i];

		Panelo::ConstructionMarkedArea range;
		range.m_from = start;
		range.m_to = end;
		range.m_pen = QPen(QBrush(Qt::black, Qt::SolidPattern), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
		// The fill colour has alpha 0, so the layers beneath stay visible and the range shows only
		// as an outline.
		range.m_brush = QBrush(QColor(0, 0, 0, 0), Qt::SolidPattern);
		m_viewHelper.setMarkedRange(range);
	}
	m_viewHelper.setViewFlags(2);
	m_viewHelper.addConstructionView(frame, device, width, false);
}


// Every reference that is set gets a table, whether or not the source table has named it. A
// condition referred to twice is described twice.
void KorReportFrameFieldConditionHelper::addUsedClimateConditions(const FieldCond & source,
																  Panelo::ReportFrameBase * frame,
																  QPaintDevice * device, double width)
{
	const double L = std::max(0, m_report->m_textProperties.m_h1.descent);
	m_climateHeading.setText(tr("<h4>Used climate conditions</h4>"));
	frame->addItem(new Panelo::ReportFrameItemTextFrame(&m_climateHeading, device, width, L, 0, false));

	// The references are taken in the order of the climate types, followed by the ambient
	// temperature, which is kept outside that array.
	std::vector<std::string> references(source.m_ccReferences, source.m_ccReferences + ClimateCond::NUM_CT);
	references.push_back(source.m_additionalCCReferences[FieldCond::AC_AmbientTemperature]);
	const KORVINA::Project * project = m_report->project();
	for (const std::string & name : references) {
		// Slots that the source does not use are empty.
		if (name.empty())
			continue;
		// Without a project nothing can be looked up, and a default climate condition is described
		// instead.
		const ClimateCond cc = project != nullptr ? referencedClimateCondition(*project, name, m_report) : ClimateCond();
		// One helper per climate condition, kept in the member list so that it lives on after this
		// method returns. The list holds pointers, so its growth does not move the helpers.
		m_climateHelpers.emplace_back(new KorReportFrameClimateConditionHelper(m_report, m_textDocument));
		m_climateHelpers.back()->addClimateConditionTable(cc, frame, device, width, true);
	}
}
