/*
 * Translates the type and kind of a boundary condition into readable report rows and hands them to
 * a frame as a table item. The work runs in two stages: nested switches first collect the texts in
 * a local Description, then the table is sized from that description and filled from top to
 * bottom. A combination the switches do not know ends the call before the second stage, so the
 * frame gets no item. Parameters appear with their values, climate conditions only by the name of
 * their reference. The table is a member shared by successive calls.
 */
#include "KorReportFrameBoundaryConditionHelper.h"

#include <algorithm>
#include <vector>

#include <KORVINA/BoundaryCond.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTable.h>

#include "KorReportBase.h"
#include "KorReportSettings.h"

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

namespace {

/*! Label and text of one table row. */
struct Row {
	// Goes to the left column; it is empty in a row that carries only a remark, such as the one
	// for a condition without parameters.
	QString label;
	// Goes to the right column. Cell texts may contain HTML markup, so a name taken from the
	// boundary condition has to be escaped before it is stored here.
	QString value;
};

/*! What one description shows. */
struct Description {
	QString				kindText;
	// May still be empty after the switch; a placeholder row is then put in before the rows are
	// counted.
	std::vector<Row>	parameters;
	std::vector<Row>	climate;
};

} // namespace


KorReportFrameBoundaryConditionHelper::KorReportFrameBoundaryConditionHelper(KorReportBase * report,
																			 QTextDocument * textDocument) :
	KorReportFrameTableHelper(report, textDocument)
{
}


void KorReportFrameBoundaryConditionHelper::addBoundaryConditionTable(const BoundaryCond & bc,
																	  Panelo::ReportFrameBase * frame,
																	  QPaintDevice * device, double width,
																	  bool splitAfter)
{
	// Cleared before the condition is examined, so a call that returns early leaves an empty table
	// and not the rows of the previous condition.
	m_table.clear();

	// Indexed with the para_t constants. The lambdas below copy this pointer, not the parameters,
	// so they can be used only while bc exists.
	const ZEK::Parameter * para = bc.m_para;
	// Puts a value into a translated format in fixed notation: 8 with one decimal becomes 8.0
	// W/m2K. The L in the placeholder applies the default locale, so the decimal separator can be
	// a comma. The value is not converted, so the unit in the format must be the one it is stored
	// in.
	auto fixed = [para](BoundaryCond::para_t p, const QString & format, int decimals) {
		return format.arg(para[p].value, 0, 'f', decimals);
	};
	// Exponent notation keeps tiny coefficients readable: 2.5e-8 becomes 2.50e-08, where fixed
	// notation with one decimal would show 0.0.
	auto exponent = [para](BoundaryCond::para_t p, const QString & format) {
		return format.arg(para[p].value, 0, 'e', 2);
	};
	// Escaped because the cells take HTML; a less-than sign in a name would otherwise be read as
	// the start of a tag. An empty reference gives an empty cell.
	auto reference = [&bc](ClimateCond::condition_t q) {
		return QString::fromStdString(bc.m_ccReferences[q]).toHtmlEscaped();
	};
	// stored in K; the conversion to C cannot fail
	const QString minRainTemperature = tr("%L1 °C").arg(para[BoundaryCond::BP_MinRainTemperature].value - 273.15, 0, 'f', 1);

	// Collected in full before any cell is written, since the number of table rows follows from
	// it.
	Description d;
	QString typeText;
	switch (bc.m_type) {
		case BoundaryCond::BT_HeatConduction:
			typeText = tr("<B>Heat transfer</B>");
			switch (bc.m_kind) {
				case BoundaryCond::BK_SurfaceValue:
					d.kindText = tr("<B>Surface value</B>");
					d.climate = { { tr("Temperature"), reference(ClimateCond::CT_Temperature) } };
					break;
				case BoundaryCond::BK_ImposedFlux:
					d.kindText = tr("<B>Surface flux</B>");
					d.climate = { { tr("Heat flux"), reference(ClimateCond::CT_HeatFlux) } };
					break;
				case BoundaryCond::BK_Exchange:
					d.kindText = tr("<B>Exchange coefficient (const.)</B>");
					d.parameters = { { tr("Exchange coefficient"), fixed(BoundaryCond::BP_ExchangeCoefficient, tr("%L1 W/m2K"), 1) } };
					d.climate = { { tr("Temperature"), reference(ClimateCond::CT_Temperature) } };
					break;
				// Three parameters and two climate inputs: this kind makes the longest heat
				// transfer table, 3 + 3 + 2 + 2 = 10 rows.
				case BoundaryCond::BK_ExchangeVelocity:
					d.kindText = tr("<B>Exchange coefficient (air flow dependent)</B>");
					d.parameters = {
						{ tr("Exchange coefficient"), fixed(BoundaryCond::BP_ExchangeCoefficient, tr("%L1 W/m2K"), 1) },
						{ tr("Slope coefficient"), fixed(BoundaryCond::BP_ExchangeSlope, tr("%L1 J/m3K"), 1) },
						{ tr("Exponent"), fixed(BoundaryCond::BP_ExchangeExponent, tr("%L1 -"), 1) }
					};
					d.climate = {
						{ tr("Temperature"), reference(ClimateCond::CT_Temperature) },
						{ tr("Air speed"), reference(ClimateCond::CT_WindVelocity) }
					};
					break;
				case BoundaryCond::BK_PipeCollectorModel:
					d.kindText = tr("<B>Model for pipe with flowing fluid</B>");
					d.parameters = { { QString(), tr("Not implemented yet") } };
					// The supply temperature is listed only when no power reference is set; a
					// condition with a power reference shows the heat loss in its place.
					if (!bc.m_ccReferences[ClimateCond::CT_Power].empty())
						d.climate.push_back({ tr("Heat loss"), reference(ClimateCond::CT_Power) });
					else
						d.climate.push_back({ tr("Supply temperature"), reference(ClimateCond::CT_Temperature) });
					d.climate.push_back({ tr("Fluid mass flux"), reference(ClimateCond::CT_MassFlowRate) });
					// the coefficient is the reference the pipe page of the editor offers
					d.climate.push_back({ tr("Pipe exchange coefficient"), reference(ClimateCond::CT_HeatTransferCoefficient) });
					break;
				// Leaves the whole method, not just the switch. A break here would go on to add a
				// table with an empty kind row.
				default:
					return;
			}
			break;

		// Both known kinds assign their parameter list first and the coating row is appended
		// afterwards; the other way round the assignment would drop it. A coating without a name
		// or with an sd-value of zero gets no row.
		case BoundaryCond::BT_VaporDiffusion:
			typeText = tr("<B>Vapor transfer</B>");
			if (bc.m_kind == BoundaryCond::BK_Exchange) {
				d.kindText = tr("<B>Exchange coefficient (const.)</B>");
				d.parameters = { { tr("Exchange coefficient"), exponent(BoundaryCond::BP_ExchangeCoefficient, tr("%L1 s/m")) } };
			}
			else if (bc.m_kind == BoundaryCond::BK_ExchangeVelocity) {
				d.kindText = tr("<B>Exchange coefficient (flow dependent)</B>");
				d.parameters = {
					{ tr("Exchange coefficient"), exponent(BoundaryCond::BP_ExchangeCoefficient, tr("%L1 s/m")) },
					{ tr("Slope coefficient"), exponent(BoundaryCond::BP_ExchangeSlope, tr("%L1 s2/m2")) },
					{ tr("Exponent"), fixed(BoundaryCond::BP_ExchangeExponent, tr("%L1 -"), 1) }
				};
			}
			else {
				return;
			}
			// both kinds list a coating on the surface
			if (!para[BoundaryCond::BP_SDValue].name.empty() && para[BoundaryCond::BP_SDValue].value > 0)
				d.parameters.push_back({ tr("sd-value for coating"), fixed(BoundaryCond::BP_SDValue, tr("%L1 m"), 1) });
			// The flag selects how the humidity of the air is given: directly as vapor pressure,
			// or as temperature together with relative humidity.
			if (bc.flagOn(BoundaryCond::BF_UseVaporPressure))
				d.climate = { { tr("Vapor pressure"), reference(ClimateCond::CT_VaporPressure) } };
			else
				d.climate = {
					{ tr("Temperature"), reference(ClimateCond::CT_Temperature) },
					{ tr("Relative humidity"), reference(ClimateCond::CT_RelativeHumidity) }
				};
			break;

		case BoundaryCond::BT_WindDrivenRain: {
			typeText = tr("<B>Driving rain</B>");
			// Shared by the two rain models below, which list the same five weather inputs; the
			// imposed flux needs only the normal rain flux.
			const std::vector<Row> modelClimate = {
				{ tr("Horizontal rain flux"), reference(ClimateCond::CT_RainFluxHorizontal) },
				{ tr("Wind speed"), reference(ClimateCond::CT_WindVelocity) },
				{ tr("Wind direction"), reference(ClimateCond::CT_WindDirection) },
				{ tr("Temperature"), reference(ClimateCond::CT_Temperature) },
				{ tr("Relative humidity"), reference(ClimateCond::CT_RelativeHumidity) }
			};
			switch (bc.m_kind) {
				case BoundaryCond::BK_ImposedFlux:
					d.kindText = tr("<B>Imposed flux</B>");
					d.parameters = {
						{ tr("Exposure coefficient"), fixed(BoundaryCond::BP_ExposureCoefficient, tr("%L1 -"), 1) },
						{ tr("Min. rain temperature"), minRainTemperature }
					};
					d.climate = { { tr("Normal rain flux"), reference(ClimateCond::CT_RainFluxNormal) } };
					break;
				case BoundaryCond::BK_StandardRainModel:
					d.kindText = tr("<B>Standard model (ISO 15927-3)</B>");
					d.parameters = {
						{ tr("Exposure coefficient"), fixed(BoundaryCond::BP_ExposureCoefficient, tr("%L1 -"), 1) },
						{ tr("Min. rain temperature"), minRainTemperature }
					};
					d.climate = modelClimate;
					break;
				case BoundaryCond::BK_ASHRAE160RainModel:
					d.kindText = tr("<B>ASHRAE 160 rain model</B>");
					d.parameters = {
						{ tr("Rain exposure factor F_E"), fixed(BoundaryCond::BP_RainExposureFactor, tr("%L1 -"), 2) },
						{ tr("Rain deposition factor F_D"), fixed(BoundaryCond::BP_RainDepositionFactor, tr("%L1 -"), 2) },
						{ tr("Min. rain temperature"), minRainTemperature },
						{ tr("Decrease surface liquid transport"), fixed(BoundaryCond::BP_SurfaceLiquidFraction, tr("%L1 -"), 2) }
					};
					d.climate = modelClimate;
					break;
				default:
					return;
			}
		} break;

		case BoundaryCond::BT_ShortWaveRadiation:
			typeText = tr("<B>Shortwave radiation</B>");
			if (bc.m_kind == BoundaryCond::BK_ImposedFlux) {
				d.kindText = tr("<B>Imposed flux</B>");
				d.climate = { { tr("Normal shortwave radiation flux"), reference(ClimateCond::CT_SWRadiationImposed) } };
			}
			else if (bc.m_kind == BoundaryCond::BK_StandardRadiationModel) {
				d.kindText = tr("<B>Sun model</B>");
				d.climate = {
					{ tr("Direct normal solar radiation"), reference(ClimateCond::CT_SWRadiationDirect) },
					{ tr("Diffuse horizontal solar radiation"), reference(ClimateCond::CT_SWRadiationDiffuse) }
				};
			}
			else {
				return;
			}
			// Set after the kind is settled, because both kinds show the same absorption
			// coefficient and an unknown kind has already returned.
			d.parameters = { { tr("Absorption coefficient"), fixed(BoundaryCond::BP_SurfaceAbsorptionCoefficient, tr("%L1 -"), 2) } };
			break;

		case BoundaryCond::BT_LongWaveRadiation:
			typeText = tr("<B>Longwave radiation</B>");
			if (bc.m_kind == BoundaryCond::BK_ImposedFlux) {
				d.kindText = tr("<B>Imposed flux</B>");
				d.climate = { { tr("Normal longwave radiation flux"), reference(ClimateCond::CT_LWRadiationFlux) } };
			}
			else if (bc.m_kind == BoundaryCond::BK_LongWaveComponents) {
				d.kindText = tr("<B>Long wave radiation balance</B>");
				d.climate = { { tr("Atmospheric counter radiation"), reference(ClimateCond::CT_LWRadiationSkyEmission) } };
			}
			else {
				return;
			}
			// Appended only now, as each branch above assigns the climate list and would overwrite
			// a ground row added before it.
			if (bc.flagOn(BoundaryCond::BF_IncludeGround))
				d.climate.push_back({ tr("Longwave radiation flux from ground"), reference(ClimateCond::CT_LWRadiationGroundEmission) });
			d.parameters = { { tr("Emission coefficient"), fixed(BoundaryCond::BP_SurfaceEmissionCoefficient, tr("%L1 -"), 2) } };
			break;

		// Both contact types offer the same kinds and differ in the type text and in the
		// concentration row added at the end for a salt solution.
		case BoundaryCond::BT_WaterContact:
		case BoundaryCond::BT_SolutionContact:
			typeText = bc.m_type == BoundaryCond::BT_WaterContact ? tr("<B>Water contact</B>")
																	: tr("<B>Salt solution contact</B>");
			switch (bc.m_kind) {
				case BoundaryCond::BK_SurfaceValue:
					d.kindText = tr("<B>Surface value</B>");
					d.climate = {
						{ tr("Temperature"), reference(ClimateCond::CT_Temperature) },
						{ tr("Pressure head"), reference(ClimateCond::CT_PressureHead) }
					};
					break;
				case BoundaryCond::BK_ImposedFlux:
					d.kindText = tr("<B>Imposed flux</B>");
					d.climate = {
						{ tr("Temperature"), reference(ClimateCond::CT_Temperature) },
						{ tr("Imposed flux"), reference(ClimateCond::CT_WaterFlux) }
					};
					break;
				// Shows the same kind text and the same reference as the surface value; the label
				// of the pressure row is what tells the two apart in the table.
				case BoundaryCond::BK_HydrostaticProfile:
					d.kindText = tr("<B>Surface value</B>");
					d.climate = {
						{ tr("Temperature"), reference(ClimateCond::CT_Temperature) },
						{ tr("Hydrostatic pressure profile"), reference(ClimateCond::CT_PressureHead) }
					};
					break;
				default:
					return;
			}
			if (bc.m_type == BoundaryCond::BT_SolutionContact)
				d.climate.push_back({ tr("Solution concentration"), reference(ClimateCond::CT_SolutionConcentration) });
			break;

		case BoundaryCond::BT_AirConvection:
			typeText = tr("<B>Air convection</B>");
			if (bc.m_kind != BoundaryCond::BK_FlowCoefficientModel)
				return;
			d.kindText = tr("<B>Exchange coefficient</B>");
			d.parameters = { { tr("Exchange coefficient"), fixed(BoundaryCond::BP_ExchangeCoefficient, tr("%L1 s/m"), 1) } };
			d.climate = {
				{ tr("Air pressure"), reference(ClimateCond::CT_GasPressure) },
				{ tr("Temperature"), reference(ClimateCond::CT_Temperature) },
				{ tr("Relative humidity"), reference(ClimateCond::CT_RelativeHumidity) }
			};
			break;

		// The kind is not looked at here, so every VOC condition gets this one description.
		case BoundaryCond::BT_VOCDiffusion:
			typeText = tr("<B>VOC Diffusion</B>");
			d.kindText = tr("<B>Exchange coefficient</B>");
			d.parameters = { { tr("Exchange coefficient"), fixed(BoundaryCond::BP_ExchangeCoefficient, tr("%L1 m/s"), 1) } };
			d.climate = {
				{ tr("VOC density"), reference(ClimateCond::CT_VOCDensity) },
				{ tr("Temperature"), reference(ClimateCond::CT_Temperature) }
			};
			break;

		default:
			return;
	}

	// Keeps the parameter heading from standing without a row below it, for instance for an
	// imposed heat flux. It has to run before the rows are counted.
	if (d.parameters.empty())
		d.parameters = { { QString(), tr("No parameter") } };

	// Three rows for type, kind and the parameter heading, two for the climate heading and its
	// column titles, plus one per entry. A heat flux condition gives 3 + 1 + 2 + 1 = 7, the
	// placeholder row included. A row added below must be added to this sum too.
	const unsigned int rows = static_cast<unsigned int>(3 + d.parameters.size() + 2 + d.climate.size());
	const KorReportSettings * settings = m_report->reportSettings();
	// Without report settings a default constructed format is used, so the table can still be
	// built.
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	m_table.setFormat(format.adjusted(2, static_cast<int>(rows), 1, width));
	m_table.setColumnWidthsPercent({ 45, 55 });

	// Next free row. Both lambdas hold it by reference and advance it, so the order of the calls
	// below is the order of the rows.
	unsigned int row = 0;
	auto addRow = [this, &row](const QString & label, const QString & value) {
		m_table.setCellText(0, row, label, Qt::AlignLeft);
		m_table.setCellText(1, row, value, Qt::AlignLeft);
		++row;
	};
	// Joins the two columns of the row into one cell, so the heading spans the whole table; the
	// text goes to the left cell of the merged pair.
	auto addMergedRow = [this, &row](const QString & text) {
		m_table.mergeCells(0, row, 2, 1);
		m_table.setCellText(0, row, text, Qt::AlignLeft);
		++row;
	};
	addRow(tr("<B>Type</B>"), typeText);
	addRow(tr("<B>Kind</B>"), d.kindText);
	addMergedRow(tr("<B>Parameter</B>"));
	for (const Row & r : d.parameters)
		addRow(r.label, r.value);
	addMergedRow(tr("<B>Climate data</B>"));
	addRow(tr("<B>Kind</B>"), tr("<B>Name</B>"));
	for (const Row & r : d.climate)
		addRow(r.label, r.value);

	// A negative descent counts as zero, so it cannot turn into negative spacing.
	const double spacing = std::max(0, m_report->m_textProperties.m_h1.descent);
	// The only statement that touches the frame, which is why every return above leaves the frame
	// as it was.
	frame->addItem(new Panelo::ReportFrameItemTable(&m_table, device, width, spacing, 0, splitAfter));
}
