/*
 * Fills the Description for the WTA 2025 model and passes it to the base class, which draws it.
 * The parameters are taken from a model object built for the interface's moisture class, not from
 * the parameters stored in the interface; the one stored setting that counts besides the class is
 * the indoor cooling flag. That flag decides the end of the temperature curve and two of the
 * table's texts.
 */
#include "KorReportFrameAdaptiveWTA2025IndoorClimateHelper.h"

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <Panelo/ReportFrameBase.h>

#include "KorInterfaceData.h"

using KORVINA::Interface;

KorReportFrameAdaptiveWTA2025IndoorClimateHelper::KorReportFrameAdaptiveWTA2025IndoorClimateHelper(KorReportBase * report,
																								   QTextDocument * textDocument) :
	KorReportFrameAdaptiveIndoorClimateHelperBase(report, textDocument)
{
}


void KorReportFrameAdaptiveWTA2025IndoorClimateHelper::addIndoorClimateDescription(const Interface & iface,
																				   Panelo::ReportFrameBase * frame,
																				   QPaintDevice * device, double width,
																				   bool splitAfter)
{
	if (iface.m_type != Interface::IT_EngineeringIndoor || iface.m_climateTypeIndoor != Interface::CTI_IndoorWTA2025)
		return;

	// the model's fixed temperatures and the moisture excess of the class
	const KORVINA::InterfaceDataIndoorWTA2025 model(iface.m_indoorWTAType);
	// moisture excess at low ambient temperature (the higher one) and at high ambient temperature
	const double moistureHigh = model.m_moistureExcessLow;
	// The names refer to the ambient temperature, not to the size of the excess, hence the swap.
	const double moistureLow = model.m_moistureExcessHigh;
	// without a stored flag the summer cap is on
	const bool summerCap = iface.m_flag[Interface::IF_UseIndoorCooling].name.empty()
						   || iface.m_flag[Interface::IF_UseIndoorCooling].state;

	Description d;
	// Two heading rows and the nine entries below; adding an entry means raising this number too.
	d.m_rowCount = 11;
	d.m_title = tr("<b>WTA 6.2-2025 adaptive indoor climate model</b>");
	// Escaped because cell texts are rich text, as the title's bold tag shows.
	d.m_classText = KorInterfaceData::indoorWTATypeName(Interface::CTI_IndoorWTA2025, iface.m_indoorWTAType).toHtmlEscaped();
	// Shared pattern for three rows; arg returns a new string, so the pattern itself stays intact.
	// The L makes the numbers follow the default locale.
	const QString temperatures = tr("%L1 / %L2 °C");
	// the coefficients a run takes: the model's own for every class, whatever the record holds
	d.m_rows = {
		{ tr("Indoor temperature low/high"), temperatures.arg(model.m_indoorTemperatureLow, 0, 'f', 1)
																.arg(model.m_indoorTemperatureHigh, 0, 'f', 1) },
		{ tr("Ambient T limits for T_i"), temperatures.arg(model.m_outdoorTemperatureLow, 0, 'f', 1)
															.arg(model.m_outdoorTemperatureHigh, 0, 'f', 1) },
		{ tr("Ambient T limits for moisture"), temperatures.arg(model.m_moistureOutdoorTemperatureLow, 0, 'f', 1)
																.arg(model.m_moistureOutdoorTemperatureHigh, 0, 'f', 1) },
		{ tr("Additional moisture low/high"), tr("%L1 / %L2 g/m<sup>3</sup>").arg(moistureLow, 0, 'f', 2)
																				.arg(moistureHigh, 0, 'f', 2) },
		{ tr("Surface heat transfer coefficient"), tr("%L1 W/m2K").arg(model.m_heatTransferCoefficient, 0, 'f', 1) },
		{ tr("Surface vapor transfer coefficient"), tr("%L1 s/m").arg(model.m_vaporTransferCoefficient, 0, 'e', 3) },
		{ tr("T_i(T_e)"), summerCap ? tr("Piecewise linear with summer cap") : tr("Piecewise linear, no summer cap") },
		{ tr("m(T_e)"), tr("Piecewise linear") },
		{ tr("Summer cooling"), summerCap ? tr("enabled") : tr("disabled") }
	};

	// Corner points of the curve. Between 10 and 20 °C it rises by 4 K over 10 K, or 0.4 K per K;
	// without the cap the same slope runs on to 25 + 5 * 0.4 = 27 at 25 °C, with it the curve
	// stays at 25.
	d.m_temperatureX = { -10, 10, 20, 25 };
	d.m_temperatureY = { 21, 21, 25, summerCap ? 25.0 : 27.0 };
	d.m_secondX = { -10, -5, 20, 25 };
	// Falls linearly between -5 and 20 °C ambient temperature, so at 7.5 °C the excess is the mean
	// of both values.
	d.m_secondY = { moistureHigh, moistureHigh, moistureLow, moistureLow };
	d.m_secondUnit = "g/m3";
	d.m_secondTitle = tr("m in g/m<sup>3</sup>");

	addDescription(iface, d, frame, device, width, splitAfter);
}
