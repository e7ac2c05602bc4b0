#include "KorReportFrameAdaptiveWTAIndoorClimateHelper.h"

#include <exception>

#include <KORVINA/Interface.h>
#include <Panelo/ReportFrameBase.h>

using KORVINA::Interface;

KorReportFrameAdaptiveWTAIndoorClimateHelper::KorReportFrameAdaptiveWTAIndoorClimateHelper(KorReportBase * report,
																						   QTextDocument * textDocument) :
	KorReportFrameAdaptiveIndoorClimateHelperBase(report, textDocument)
{
}


void KorReportFrameAdaptiveWTAIndoorClimateHelper::addIndoorClimateDescription(const Interface & iface,
																			   Panelo::ReportFrameBase * frame,
																			   QPaintDevice * device, double width,
																			   bool splitAfter)
{
	if (iface.m_type != Interface::IT_EngineeringIndoor || iface.m_climateTypeIndoor != Interface::CTI_IndoorWTA)
		return;

	double temperatureHigh = 25;
	double temperatureLow = 20;
	double humidityHigh = 0;
	double humidityLow = 0;
	QString classText;
	switch (iface.m_indoorWTAType) {
		case Interface::IWTA_IndoorWTALowLoad:
			classText = tr("Low moisture load");
			humidityHigh = 55;
			humidityLow = 25;
			break;
		case Interface::IWTA_IndoorWTANormalLoad:
			classText = tr("Normal moisture load");
			humidityHigh = 60;
			humidityLow = 30;
			break;
		case Interface::IWTA_IndoorWTANormalp5Load:
			classText = tr("Normal moisture load +5%RH (assessment)");
			humidityHigh = 65;
			humidityLow = 35;
			break;
		case Interface::IWTA_IndoorWTAHighLoad:
			classText = tr("High moisture load");
			humidityHigh = 70;
			humidityLow = 40;
			break;
		case Interface::IWTA_IndoorWTAUserData:
			classText = tr("User defined moisture load");
			temperatureLow = iface.m_para[Interface::IP_WTALowTemperature].value - 273.15;
			temperatureHigh = iface.m_para[Interface::IP_WTAHighTemperature].value - 273.15;
			humidityLow = 100 * iface.m_para[Interface::IP_WTALowRelativeHumidity].value;
			humidityHigh = 100 * iface.m_para[Interface::IP_WTAHighRelativeHumidity].value;
			break;
		default:
			break;
	}

	Description d;
	d.m_rowCount = 8;
	d.m_title = tr("<b>ISO 15026 / WTA adaptive indoor climate model</b>");
	d.m_classText = classText;
	d.m_rows = {
		{ tr("Upper temperature"), tr("%L1 °C").arg(temperatureHigh, 0, 'f', 1) },
		{ tr("Lower temperature"), tr("%L1 °C").arg(temperatureLow, 0, 'f', 1) },
		{ tr("Upper relative humidity"), tr("%L1 %").arg(humidityHigh, 0, 'f', 1) },
		{ tr("Lower relative humidity"), tr("%L1 %").arg(humidityLow, 0, 'f', 1) }
	};
	try {
		const double h = iface.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient].get_value(ZEK::Unit("W/m2K"));
		d.m_rows.emplace_back(tr("Surface heat transfer coefficient"), tr("%L1 W/m2K").arg(h, 0, 'f', 1));
		const double beta = iface.m_para[Interface::IP_CustomIndoorVaporTransferCoefficient].get_value(ZEK::Unit("s/m"));
		d.m_rows.emplace_back(tr("Surface vapor transfer coefficient"), tr("%L1 s/m").arg(beta, 0, 'e', 3));
	}
	catch (std::exception &) {
		// a coefficient in a unit that cannot be converted: the table keeps the rows so far
	}

	d.m_temperatureX = { -10, 10, 20, 25 };
	d.m_temperatureY = { temperatureLow, temperatureLow, temperatureHigh, temperatureHigh };
	d.m_secondX = { -15, -10, 20, 25 };
	d.m_secondY = { humidityLow, humidityLow, humidityHigh, humidityHigh };
	d.m_secondUnit = "%";
	d.m_secondTitle = tr("&phi;<sub>i</sub> in %");

	addDescription(iface, d, frame, device, width, splitAfter);
}
