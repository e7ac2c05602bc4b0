#include "KorReportFrameAdaptiveWTAIndoorClimateHelper.h"

#include <exception>
#include <memory>

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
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

	// the limits and coefficients a run takes: the class's own, the record's for user data only
	KORVINA::InterfaceDataIndoorWTA2014 model(iface.m_indoorWTAType);
	try {
		const std::unique_ptr<KORVINA::InterfaceDataBase> data = iface.createInterfaceData();
		if (const auto * taken = dynamic_cast<const KORVINA::InterfaceDataIndoorWTA2014 *>(data.get()))
			model = *taken;
	}
	catch (std::exception &) {
		// a parameter in a unit that cannot be converted: the class's values (the run refuses it)
	}
	const double temperatureHigh = model.m_temperatureHigh;
	const double temperatureLow = model.m_temperatureLow;
	const double humidityHigh = model.m_relativeHumidityHigh;
	const double humidityLow = model.m_relativeHumidityLow;
	QString classText;
	switch (iface.m_indoorWTAType) {
		case Interface::IWTA_IndoorWTALowLoad:
			classText = tr("Low moisture load");
			break;
		case Interface::IWTA_IndoorWTANormalLoad:
			classText = tr("Normal moisture load");
			break;
		case Interface::IWTA_IndoorWTANormalp5Load:
			classText = tr("Normal moisture load +5%RH (assessment)");
			break;
		case Interface::IWTA_IndoorWTAHighLoad:
			classText = tr("High moisture load");
			break;
		case Interface::IWTA_IndoorWTAUserData:
			classText = tr("User defined moisture load");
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
		{ tr("Lower relative humidity"), tr("%L1 %").arg(humidityLow, 0, 'f', 1) },
		{ tr("Surface heat transfer coefficient"), tr("%L1 W/m2K").arg(model.m_heatTransferCoefficient, 0, 'f', 1) },
		{ tr("Surface vapor transfer coefficient"), tr("%L1 s/m").arg(model.m_vaporTransferCoefficient, 0, 'e', 3) }
	};

	d.m_temperatureX = { -10, 10, 20, 25 };
	d.m_temperatureY = { temperatureLow, temperatureLow, temperatureHigh, temperatureHigh };
	d.m_secondX = { -15, -10, 20, 25 };
	d.m_secondY = { humidityLow, humidityLow, humidityHigh, humidityHigh };
	d.m_secondUnit = "%";
	d.m_secondTitle = tr("&phi;<sub>i</sub> in %");

	addDescription(iface, d, frame, device, width, splitAfter);
}
