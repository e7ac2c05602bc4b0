// The descriptions of the outdoor climate models.

#include "KorReportFrameInterfaceHelper.h"

#include <KORVINA/DefaultClimateData.h>
#include <KORVINA/Interface.h>
#include <Panelo/Table.h>


// The DIN model gives one table of standard values. User data and ASHRAE 160 give two, the surface
// properties followed by the heat, moisture, radiation and rain processes. Other models add
// nothing.
void KorReportFrameInterfaceHelper::addOutdoorInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame,
														QPaintDevice * device, double width, bool splitAfter)
{
	typedef KORVINA::Interface I;
	const int model = iface.m_climateTypeOutdoor;
	if (model == I::CTO_OutdoorDIN4108) {
		// the standard values of the model, whatever the interface stores
		const KORVINA::DefaultClimateData data = KORVINA::defaultOutdoorClimateData(model);
		shapeTable(*m_mainTable, 2, 5, width);
		setHeading(*m_mainTable, tr("<b>Engineering Outdoor</b> - DIN 4108-3 2001, wall, condensation period"), true);
		m_mainTable->setCellText(0, 1, tr("Temperature"), Qt::AlignLeft);
		// Kelvin to °C and, two lines on, fraction to percent: 263.15 becomes -10 and 0.8 becomes
		// 80.
		m_mainTable->setCellText(1, 1, QString("%L1 °C").arg(data.m_temperature - 273.15, 0, 'g', -1), Qt::AlignLeft);
		m_mainTable->setCellText(0, 2, tr("Relative humidity"), Qt::AlignLeft);
		m_mainTable->setCellText(1, 2, QString("%L1 %").arg(data.m_relativeHumidity * 100, 0, 'g', -1), Qt::AlignLeft);
		m_mainTable->setCellText(0, 3, tr("Exchange coefficient heat"), Qt::AlignLeft);
		m_mainTable->setCellText(1, 3, QString("%L1 W/m<sup>2</sup>K").arg(data.m_convectiveHeatTransferCoefficient
																		   + data.m_radiantHeatTransferCoefficient,
																		   0, 'g', -1), Qt::AlignLeft);
		m_mainTable->setCellText(0, 4, tr("Exchange coefficient vapor"), Qt::AlignLeft);
		m_mainTable->setCellText(1, 4, QString("%L1 s/m").arg(data.m_vaporTransferCoefficient, 0, 'e', 1), Qt::AlignLeft);
		addTableItem(m_mainTable, frame, device, width, splitAfter);
		return;
	}
	if (model != I::CTO_OutdoorUserData && model != I::CTO_OutdoorASHRAE160)
		return;

	// Both tables end up in the same frame, so the surface properties use m_secondTable and leave
	// m_mainTable free for the processes. Only the last item gets the caller's splitAfter.
	fillSurfacePropertiesTable(iface, width);
	addTableItem(m_secondTable, frame, device, width, false);

	// The columns hold process, coefficient name and value. The seven rows are the heading, five
	// processes and row 3, which continues vapor diffusion with a second coefficient.
	shapeTable(*m_mainTable, 3, 7, width, {40, 40, 20});
	setHeading(*m_mainTable, model == I::CTO_OutdoorUserData ? tr("<b>Engineering Outdoor</b> - User defined values")
															 : tr("<b>Engineering Outdoor</b> - ASHRAE 160"), true);
	m_mainTable->setCellText(0, 1, tr("Heat conduction"), Qt::AlignLeft);
	m_mainTable->setCellText(0, 2, tr("Vapor diffusion"), Qt::AlignLeft);
	m_mainTable->setCellText(0, 4, tr("Short-wave solar radiation"), Qt::AlignLeft);
	m_mainTable->setCellText(0, 5, tr("Long-wave radiation"), Qt::AlignLeft);
	m_mainTable->setCellText(0, 6, tr("Wind driven rain"), Qt::AlignLeft);

	// Writes columns 1 and 2 of a process row. An unused process gets only "not used" in column 1;
	// its label and value are ignored.
	const auto setProcess = [this](unsigned int row, bool used, const QString & label, const QString & value) {
		if (!used) {
			m_mainTable->setCellText(1, row, tr("not used"), Qt::AlignLeft);
			return;
		}
		m_mainTable->setCellText(1, row, label, Qt::AlignLeft);
		m_mainTable->setCellText(2, row, value, Qt::AlignLeft);
	};
	// The unit is the one the value is requested in, and the pattern spells it for display, so the
	// two have to agree. A missing parameter counts as 0. The text is built even for an unused
	// process, as arguments are evaluated before setProcess runs.
	const auto number = [&iface](int para, const char * unit, const QString & pattern) {
		return pattern.arg(parameterValueOr(iface.m_para[para], unit, 0), 0, 'g', -1);
	};

	setProcess(1, iface.flagOn(I::IF_UseHeatCond), tr("Exchange coefficient"),
			   number(I::IP_OutdoorHeatTransferCoefficient, "W/m2K", "%L1 W/m<sup>2</sup>K"));
	const bool vapor = iface.flagOn(I::IF_UseVapDiff);
	setProcess(2, vapor, tr("Exchange coefficient"), number(I::IP_OutdoorVaporTransferCoefficient, "s/m", "%L1 s/m"));
	// Row 3 has no process name of its own, so it gets text only together with the vapor row above
	// it.
	if (vapor) {
		m_mainTable->setCellText(1, 3, tr("sd-value surface coating"), Qt::AlignLeft);
		m_mainTable->setCellText(2, 3, number(I::IP_OutdoorSdValue, "m", "%L1 m"), Qt::AlignLeft);
	}
	setProcess(4, iface.flagOn(I::IF_UseShortWaveRadiation), tr("Absorption coefficient"),
			   number(I::IP_OutdoorAdsorptionCoefficient, "-", "%L1 -"));
	setProcess(5, iface.flagOn(I::IF_UseLongWaveRadiation), tr("Emission coefficient"),
			   number(I::IP_OutdoorEmissionCoefficient, "-", "%L1 -"));
	// Both models use the same rain flag but describe rain differently: user data by one reduction
	// coefficient, ASHRAE 160 by two factors.
	if (model == I::CTO_OutdoorUserData) {
		setProcess(6, iface.flagOn(I::IF_UseStandardRain), tr("Reduction coefficient"),
				   number(I::IP_OutdoorRainShelteringCoefficient, "-", "%L1 -"));
	}
	else {
		// With neither factor stored the fallbacks give "1 / 0.5".
		const double exposure = parameterValueOr(iface.m_para[I::IP_ASHRAE160RainExposureFactor], "-", 1);
		const double deposition = parameterValueOr(iface.m_para[I::IP_ASHRAE160RainDepositionFactor], "-", 0.5);
		setProcess(6, iface.flagOn(I::IF_UseStandardRain), tr("Factors F_E / F_D"),
				   QString("%1 / %2").arg(QString::number(exposure, 'g', 6), QString::number(deposition, 'g', 6)));
	}
	addTableItem(m_mainTable, frame, device, width, splitAfter);
}
