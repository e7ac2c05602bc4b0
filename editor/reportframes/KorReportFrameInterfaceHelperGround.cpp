// The descriptions of the ground climate models and their ground temperature previews.

#include "KorReportFrameInterfaceHelper.h"

#include <exception>
#include <memory>
#include <vector>

#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/DefaultClimateData.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/InterfaceModelKey.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/Table.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Path.h>
#include <ZEK/UnitVector.h>

#include "KorReportBase.h"
#include "KorReportFrameClimateData.h"

namespace {

/*! Relative humidity of the ground in the DIN 4108 sense (standard value, or the one that
	follows from a stored capillary pressure). */
const double STANDARD_GROUND_RELHUM = 0.9997;

/*! Relative humidity (fraction) from the capillary pressure parameter in Pa; throws when the
	parameter cannot be converted. */
double relHumFromParameter(const ZEK::Parameter & capillaryPressure) {
	// The result is a fraction, so callers multiply it by 100 for display: 0.9997 becomes 99.97 %.
	// Callers assign it inside a try block, and when this throws, their variable keeps its earlier
	// value.
	return KORVINA::relHumFromCapillaryPressure(capillaryPressure.get_value(ZEK::Unit("Pa")));
}

/*! A new chart item as the ground previews draw it. */
GRAFO::ReportFrameItemTimeLineDataChart * previewChart(QPaintDevice * device, double width, double spacing,
													   const QString & yTitle, bool splitAfter)
{
	// A negative double must not be cast to unsigned, so anything not above 0 becomes 0. Fractions
	// are cut off: 4.7 gives 4.
	const unsigned int space = spacing > 0 ? static_cast<unsigned int>(spacing) : 0;
	// The item belongs to the caller until it is handed to a frame.
	return new GRAFO::ReportFrameItemTimeLineDataChart(device, width, true, space, 0, QString(), yTitle, splitAfter, 10, 0);
}

} // namespace


// Chooses the table by ground model; a model that none of the branches names adds nothing. In each
// branch the model's default data come first and parameters set on the interface replace them, so
// the table shows a value even for an interface without parameters.
void KorReportFrameInterfaceHelper::addGroundInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame,
													   QPaintDevice * device, double width, bool splitAfter)
{
	typedef KORVINA::Interface I;
	const int model = iface.m_climateTypeGround;
	const ZEK::Parameter & capillaryPressure = iface.m_para[I::IP_GroundCapillaryPressure];

	if (model == I::CTG_GroundDIN4108_B2_G1M || model == I::CTG_GroundDIN4108_3_L1M) {
		const KORVINA::DefaultClimateData data = KORVINA::defaultGroundClimateData(model);
		double relHum = data.m_relativeHumidity;
		if (!capillaryPressure.name.empty()) {
			try {
				// A stored capillary pressure takes precedence over the model's default humidity.
				relHum = relHumFromParameter(capillaryPressure);
			}
			catch (std::exception &) {
				// the standard humidity stays
			}
		}
		const bool b2 = model == I::CTG_GroundDIN4108_B2_G1M;
		shapeTable(*m_mainTable, 2, 5, width);
		setHeading(*m_mainTable, b2 ? tr("<b>Engineering Ground</b> - DIN 4108 B2 (depth > 1 m)")
									: tr("<b>Engineering Ground</b> - DIN 4108-3 D.2.4 (depth &lt; 1 m)"), true);
		m_mainTable->setCellText(0, 1, tr("Temperature"), Qt::AlignLeft);
		// The default temperature is in kelvin, so 283.15 would be shown as 10 °C. The other model
		// has no fixed temperature and names its source instead.
		m_mainTable->setCellText(1, 1, b2 ? QString("%L1 °C").arg(data.m_temperature - 273.15, 0, 'g', -1)
										  : tr("Location climate (outdoor temperature)"), Qt::AlignLeft);
		m_mainTable->setCellText(0, 2, tr("Relative humidity"), Qt::AlignLeft);
		m_mainTable->setCellText(1, 2, QString("%L1 %").arg(relHum * 100, 0, 'g', -1), Qt::AlignLeft);
		m_mainTable->setCellText(0, 3, tr("Exchange coefficient heat"), Qt::AlignLeft);
		// The table shows one combined coefficient, the sum of the convective and the radiant
		// part.
		m_mainTable->setCellText(1, 3, QString("%L1 W/m<sup>2</sup>K").arg(data.m_convectiveHeatTransferCoefficient
																		   + data.m_radiantHeatTransferCoefficient,
																		   0, 'g', -1), Qt::AlignLeft);
		m_mainTable->setCellText(0, 4, tr("Exchange coefficient vapor"), Qt::AlignLeft);
		// Exponent form with one decimal for the B2 model, for example 2.5e-08; the other model
		// uses the general form.
		m_mainTable->setCellText(1, 4, b2 ? QString("%L1 s/m").arg(data.m_vaporTransferCoefficient, 0, 'e', 1)
										  : QString("%L1 s/m").arg(data.m_vaporTransferCoefficient, 0, 'g', -1),
								 Qt::AlignLeft);
		addTableItem(m_mainTable, frame, device, width, splitAfter);
		addLiquidTransportTable(iface, frame, device, width, splitAfter);
	}
	else if (model == I::CTG_GroundDIN4108_3_Critical) {
		const KORVINA::DefaultClimateData data = KORVINA::defaultGroundClimateData(model);
		double relHum = data.m_relativeHumidity;
		// Holds the convective part only. The interface parameter replaces just this part, and the
		// radiant default is added when the row is written.
		double heat = data.m_convectiveHeatTransferCoefficient;
		double vapor = data.m_vaporTransferCoefficient;
		// Example: if the heat coefficient cannot be converted, the humidity read before it stays,
		// while heat and vapor both keep their defaults, even if a vapor coefficient is set.
		try {
			// in this order; a failing conversion ends the reading
			if (!capillaryPressure.name.empty())
				relHum = relHumFromParameter(capillaryPressure);
			if (iface.paraSet(I::IP_OutdoorHeatTransferCoefficient))
				heat = iface.m_para[I::IP_OutdoorHeatTransferCoefficient].get_value(ZEK::Unit("W/m2K"));
			if (iface.paraSet(I::IP_OutdoorVaporTransferCoefficient))
				vapor = iface.m_para[I::IP_OutdoorVaporTransferCoefficient].get_value(ZEK::Unit("s/m"));
		}
		catch (std::exception &) {
			// the values read so far are shown
		}
		shapeTable(*m_mainTable, 2, 9, width);
		setHeading(*m_mainTable, tr("<b>Engineering Ground</b> - DIN 4108-3 D.2.4 (critical)"), true);
		// The first five rows are fixed texts for the curve that addCriticalGroundPreview computes
		// from its own constants: 9 - 8 = 1 °C, 9 + 8 = 17 °C, minimum on day 32, 31536000 s = 365
		// d. Change both places together.
		const QString rows[8][2] = {
			{ tr("Temperature model"), tr("Sinus") },
			{ tr("Minimum temperature"), tr("1 °C") },
			{ tr("Maximum temperature"), tr("17 °C") },
			{ tr("Day of minimum"), tr("32") },
			{ tr("Oscillation period"), tr("365 d") },
			{ tr("Relative humidity"), QString("%L1 %").arg(relHum * 100, 0, 'g', -1) },
			{ tr("Exchange coefficient heat"),
			  QString("%L1 W/m<sup>2</sup>K").arg(heat + data.m_radiantHeatTransferCoefficient, 0, 'g', -1) },
			{ tr("Exchange coefficient vapor"), QString("%L1 s/m").arg(vapor, 0, 'g', -1) }
		};
		// The 8 entries fill table rows 1 to 8 below the heading, which makes the 9 rows requested
		// above.
		for (unsigned int i = 0; i < 8; ++i) {
			m_mainTable->setCellText(0, i + 1, rows[i][0], Qt::AlignLeft);
			m_mainTable->setCellText(1, i + 1, rows[i][1], Qt::AlignLeft);
		}
		addTableItem(m_mainTable, frame, device, width, false);
		addLiquidTransportTable(iface, frame, device, width, splitAfter);
		addCriticalGroundPreview(frame, device, width, splitAfter);
	}
	else if (model == I::CTG_GroundWTA_6_2_2025) {
		// The surface properties use the second table, so the model table below can stand in the
		// same frame without overwriting them.
		fillSurfacePropertiesTable(iface, width);
		addTableItem(m_secondTable, frame, device, width, false);

		// Built only to read the model's default values.
		const KORVINA::InterfaceDataGround defaults(I::CTG_GroundWTA_6_2_2025);
		double depth = defaults.m_depth;
		double diffusivity = defaults.m_diffusivity;
		double phase = defaults.m_phaseShift;
		// Kept in percent from here on, unlike relHum in the other branches, so the fraction from
		// the parameter is also multiplied by 100.
		double relHumPercent = defaults.m_relativeHumidityWTA * 100;
		// Read in the order depth, diffusivity, phase, humidity. If the diffusivity fails to
		// convert, the depth already read stays and the other three keep their defaults.
		try {
			if (iface.paraSet(I::IP_GroundDepth))
				depth = iface.m_para[I::IP_GroundDepth].get_value(ZEK::Unit("m"));
			if (iface.paraSet(I::IP_GroundMaterialDiffusivity))
				diffusivity = iface.m_para[I::IP_GroundMaterialDiffusivity].get_value(ZEK::Unit("m2/h"));
			if (iface.paraSet(I::IP_GroundPhaseShiftSurface))
				phase = iface.m_para[I::IP_GroundPhaseShiftSurface].get_value(ZEK::Unit("h"));
			if (!capillaryPressure.name.empty())
				relHumPercent = 100 * relHumFromParameter(capillaryPressure);
		}
		catch (std::exception &) {
			// the values read so far are shown
		}
		shapeTable(*m_mainTable, 2, 5, width);
		setHeading(*m_mainTable, tr("<b>Engineering Ground</b> - WTA 6.2-2025"), true);
		const QString rows[4][2] = {
			{ tr("Ground depth"), QString("%L1 m").arg(depth, 0, 'g', -1) },
			{ tr("Thermal diffusivity"), QString("%L1 m<sup>2</sup>/h").arg(diffusivity, 0, 'g', -1) },
			{ tr("Phase t_max"), QString("%L1 h").arg(phase, 0, 'g', -1) },
			{ tr("Ground relative humidity"), QString("%L1 %").arg(relHumPercent, 0, 'g', -1) }
		};
		for (unsigned int i = 0; i < 4; ++i) {
			m_mainTable->setCellText(0, i + 1, rows[i][0], Qt::AlignLeft);
			m_mainTable->setCellText(1, i + 1, rows[i][1], Qt::AlignLeft);
		}
		addTableItem(m_mainTable, frame, device, width, splitAfter);
		addLiquidTransportTable(iface, frame, device, width, splitAfter);
		// The preview uses the interface itself and not the values read above; it generates its
		// curve from the model.
		addWTA2025GroundPreview(iface, frame, device, width, splitAfter);
	}
}


void KorReportFrameInterfaceHelper::addLiquidTransportTable(const KORVINA::Interface & iface,
															Panelo::ReportFrameBase * frame, QPaintDevice * device,
															double width, bool splitAfter)
{
	typedef KORVINA::Interface I;
	if (!iface.flagOn(I::IF_UseGroundLiquidTransport))
		return;
	// With no capillary pressure set, the pressure that belongs to a relative humidity of 0.9997
	// is shown.
	const double standard = KORVINA::capillaryPressureFromRelHum(STANDARD_GROUND_RELHUM);
	const double pC = parameterValueOr(iface.m_para[I::IP_GroundCapillaryPressure], "Pa", standard);
	shapeTable(*m_liquidTransportTable, 2, 2, width);
	// Not merged, so the heading stays in the first column and the cell beside it is left empty.
	setHeading(*m_liquidTransportTable, tr("<b>Liquid transport to surrounding ground</b>"), false);
	m_liquidTransportTable->setCellText(0, 1, tr("Capillary pressure"), Qt::AlignLeft);
	m_liquidTransportTable->setCellText(1, 1, QString("%L1 Pa").arg(pC, 0, 'e', 3), Qt::AlignLeft);
	addTableItem(m_liquidTransportTable, frame, device, width, splitAfter);
}


void KorReportFrameInterfaceHelper::addCriticalGroundPreview(Panelo::ReportFrameBase * frame, QPaintDevice * device,
															 double width, bool splitAfter)
{
	// Holds the chart until it is complete. If a later step throws, the partly built item is
	// deleted and the frame receives only the message.
	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> chart;
	try {
		typedef KORVINA::ClimateCond C;
		// A local condition that exists just for this curve; the project is not touched.
		C cc;
		cc.m_name = "GroundDIN4108_3_CriticalPreview";
		cc.m_kind = C::CK_Sinus;
		// Mean 9 °C and amplitude 8 K give a curve between 1 and 17 °C.
		cc.m_para[C::CP_MeanValue] = ZEK::Parameter("MeanValue", 9, "C");
		cc.m_para[C::CP_Amplitude1] = ZEK::Parameter("Amplitude1", 8, "K");
		cc.m_para[C::CP_OscPeriod1] = ZEK::Parameter("OscPeriod1", 31536000, "s");
		// minimum on day 32: a quarter period and 32 days before the sine's zero
		cc.m_para[C::CP_PhaseShift1] = ZEK::Parameter("PhaseShift1", -10648800, "s");
		cc.m_flag[C::CF_Cyclic].set("Cyclic", true);
		// Must follow the parameters and the flag, and come before the first calcCurrentValue.
		cc.prepareCalculation();

		// Days 0 to 365 inclusive, so the last point is one full period after the first and the
		// curve closes.
		const unsigned int n = 366;
		ZEK::UnitVector x;
		ZEK::UnitVector y;
		x.m_unit = ZEK::Unit("d");
		y.m_unit = ZEK::Unit("K");
		x.m_data.resize(n);
		y.m_data.resize(n);
		for (unsigned int i = 0; i < n; ++i) {
			x.m_data[i] = i;
			// Takes the time in seconds and leaves its result in m_currentValue, which has to be
			// read before the next call.
			cc.calcCurrentValue(0, i * 86400.0);
			y.m_data[i] = cc.m_currentValue;
		}
		// The values were collected in kelvin; the axis title promises °C.
		y.convert(ZEK::Unit("C"));

		chart.reset(previewChart(device, width, spacing(), tr("Temperature in °C"), splitAfter));
		chart->addLine(x, y, tr("Ground (DIN 4108-3 critical)"), QColor("#a00000"), 3);
	}
	catch (std::exception &) {
		addMessageTable(tr("Ground temperature chart not available: error while generating preview."), frame, device,
						width, splitAfter);
		return;
	}
	// The frame takes over the item, so the pointer must give it up.
	frame->addItem(chart.release());
}


// Ends with exactly one item, the chart or a message. A missing file is sorted out before loading,
// groundPreviewChart reports expected gaps through reason, and exceptions become a general error
// text.
void KorReportFrameInterfaceHelper::addWTA2025GroundPreview(const KORVINA::Interface & iface,
															Panelo::ReportFrameBase * frame, QPaintDevice * device,
															double width, bool splitAfter)
{
	QString reason;
	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> chart;
	const ZEK::Path path = KorReportFrameClimateData::climateFile(m_report != nullptr ? m_report->project() : nullptr);
	// A valid path may still point to nothing, so the file itself is checked as well.
	if (!path.isValid() || !path.isFile()) {
		reason = tr("Ground temperature chart not available: no valid location climate file.");
	}
	else {
		try {
			chart = groundPreviewChart(iface, path, device, width, splitAfter, reason);
		}
		catch (std::exception &) {
			chart.reset();
			// Replaces anything groundPreviewChart may have written to reason before it threw.
			reason = tr("Ground temperature chart not available: error while generating preview.");
		}
	}
	if (chart) {
		frame->addItem(chart.release());
		return;
	}
	// Keeps the message from being blank if no chart came back and no reason was set.
	if (reason.isEmpty())
		reason = tr("Ground temperature chart not available.");
	addMessageTable(reason, frame, device, width, splitAfter);
}


std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart>
KorReportFrameInterfaceHelper::groundPreviewChart(const KORVINA::Interface & iface, const ZEK::Path & climateFile,
												  QPaintDevice * device, double width, bool splitAfter,
												  QString & reason)
{
	typedef KORVINA::ClimateCond C;
	WTX::ClimateDataLoader loader;
	loader.readClimateData(climateFile, false);
	// A reference into the loader, which therefore has to live until both curves are built.
	const std::vector<double> & temperatures = loader.m_data[WTX::ClimateDataLoader::Temperature];
	if (temperatures.empty()) {
		reason = tr("Ground temperature chart not available: location climate has no temperature data.");
		return nullptr;
	}

	KORVINA::Interface detailed;
	std::vector<KORVINA::BoundaryCond> bcs;
	std::vector<C> ccs;
	// The engineering interface is expanded into a detailed one with its conditions in local
	// lists, so neither the interface nor the project changes.
	iface.generateDetailedInterface(detailed, bcs, ccs);
	KORVINA::InterfaceModelBase * model = detailed.interfaceModel();
	// Generates the climate data from the loaded file; the ground curve is then looked up in ccs.
	if (model == nullptr || !model->completeClimateData(ccs, &loader, false, KORVINA::ClimateDataFileOptions())) {
		reason = tr("Ground temperature chart not available: climate generation failed.");
		return nullptr;
	}

	// The name is built from the quantity, the model key and the interface name, which singles out
	// this interface's ground temperature.
	const std::string expected = KORVINA::ClimateModelDataBase::generatedClimateCondName(
				C::CT_Temperature, KORVINA::InterfaceModelKey(iface), iface.m_name);
	// Points into ccs, so the list must not change until the curve is copied.
	const C * ground = nullptr;
	for (const C & cc : ccs)
		if (cc.m_name == expected) {
			ground = &cc;
			break;
		}
	// If no condition has the expected name, the first temperature condition is taken.
	if (ground == nullptr)
		for (const C & cc : ccs)
			if (cc.m_type == C::CT_Temperature) {
				ground = &cc;
				break;
			}
	// Also covers a condition that was found but holds no values.
	if (ground == nullptr || ground->m_data.y().empty()) {
		reason = tr("Ground temperature chart not available: no generated ground temperature curve found.");
		return nullptr;
	}

	ZEK::UnitVector ambientX;
	// Without time points the values count as hourly and the index is the time: index 24 is 24 h
	// and becomes 1 d below. Otherwise the loader's time points are taken as seconds.
	if (loader.m_dataTimePoints.empty()) {
		ambientX.m_unit = ZEK::Unit("h");
		ambientX.m_data.resize(temperatures.size());
		for (std::size_t i = 0; i < temperatures.size(); ++i)
			ambientX.m_data[i] = static_cast<double>(i);
	}
	else {
		ambientX.m_unit = ZEK::Unit("s");
		ambientX.m_data = loader.m_dataTimePoints;
	}
	// Both curves are brought to days, since they share one time axis.
	ambientX.convert(ZEK::Unit("d"));
	ZEK::UnitVector ambientY;
	// The loader's temperatures are already in °C and need no conversion, unlike the generated
	// ones.
	ambientY.m_unit = ZEK::Unit("C");
	ambientY.m_data = temperatures;

	ZEK::UnitVector groundX;
	// Generated curves carry seconds and kelvin: a point at 86400 s and 283.15 K is drawn at 1 d
	// and 10 °C.
	groundX.m_unit = ZEK::Unit("s");
	groundX.m_data = ground->m_data.x();
	groundX.convert(ZEK::Unit("d"));
	ZEK::UnitVector groundY;
	groundY.m_unit = ZEK::Unit("K");
	groundY.m_data = ground->m_data.y();
	groundY.convert(ZEK::Unit("C"));

	std::unique_ptr<GRAFO::ReportFrameItemTimeLineDataChart> chart(
				previewChart(device, width, spacing(), tr("Temperature in °C"), splitAfter));
	chart->addLine(ambientX, ambientY, tr("Ambient air"), QColor("#3f4c95"), 3);
	chart->addLine(groundX, groundY, tr("Ground (WTA 6.2-2025)"), QColor("#a00000"), 3);
	return chart;
}


void KorReportFrameInterfaceHelper::addMessageTable(const QString & message, Panelo::ReportFrameBase * frame,
													QPaintDevice * device, double width, bool splitAfter)
{
	// One column with no width list, as the default 65, 35 is meant for two columns. The message
	// fills the single cell, with no heading.
	shapeTable(*m_messageTable, 1, 1, width, std::vector<double>());
	m_messageTable->setCellText(0, 0, message, Qt::AlignLeft);
	addTableItem(m_messageTable, frame, device, width, splitAfter);
}
