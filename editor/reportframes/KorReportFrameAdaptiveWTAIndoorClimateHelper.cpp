/*
 * Fills the Description for the ISO 15026 / WTA model and passes it to the base class for drawing.
 * For user data it first picks out stored parameters whose unit does not fit the quantity, notes
 * them as marked texts and clears them in a working copy. The model's limits and coefficients are
 * then read from that copy, with the class's values as fallback. The table prefers a marked text
 * over the model's number, while the design curves are drawn from the model's numbers.
 */
#include "KorReportFrameAdaptiveWTAIndoorClimateHelper.h"

#include <exception>
#include <map>
#include <memory>

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <Panelo/ReportFrameBase.h>
#include <ZEK/Unit.h>

using KORVINA::Interface;

namespace {

/*! A parameter the user-data class takes, the unit the model reads it in and the unit the table shows. */
struct TakenParameter {
	// Index into the interface's parameter array and key of the marked texts.
	Interface::para_t	para;
	// Compared by base unit, so any unit convertible to this one is accepted.
	const char *		unit;
	// Display text, read as UTF-8 because of the degree sign.
	const char *		shownUnit;
};

// Each entry here also has a table row below that asks for its marked text; a parameter added here
// needs such a row, or its mark is never shown.
const TakenParameter USER_DATA_PARAMETERS[] = {
	{ Interface::IP_WTAHighTemperature, "C", "°C" },
	{ Interface::IP_WTALowTemperature, "C", "°C" },
	{ Interface::IP_WTAHighRelativeHumidity, "%", "%" },
	{ Interface::IP_WTALowRelativeHumidity, "%", "%" },
	{ Interface::IP_CustomIndoorHeatTransferCoefficient, "W/m2K", "W/m2K" },
	{ Interface::IP_CustomIndoorVaporTransferCoefficient, "s/m", "s/m" }
};

} // namespace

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

	// a user-data parameter stored in a unit of another quantity (the project reader refuses it) is
	// shown as stored and marked, never as its plain number in the table's unit; the others as a
	// run takes them
	std::map<int, QString> marked;
	// A copy, because unsuitable parameters are cleared in it while the given interface must stay
	// as stored.
	Interface readable = iface;
	if (iface.m_indoorWTAType == Interface::IWTA_IndoorWTAUserData) {
		for (const TakenParameter & t : USER_DATA_PARAMETERS) {
			const ZEK::Parameter & p = iface.m_para[t.para];
			// Skips what is not set and what can be converted: a temperature stored in K shares
			// its base unit with C and passes, one stored in % is marked.
			if (!iface.paraSet(t.para) || p.IO_unit.baseId() == ZEK::Unit(t.unit).baseId())
				continue;
			// Asking for the value in its own unit gives the number as it was stored, without a
			// conversion.
			marked[t.para] = tr("%L1 %2 (stored in a unit not convertible to %3)").arg(p.get_value(p.IO_unit), 0, 'g', 6)
				.arg(QString::fromStdString(p.IO_unit.name())).arg(QString::fromUtf8(t.shownUnit));
			// Cleared so that this parameter does not get in the way of reading the others from
			// the copy.
			readable.m_para[t.para].clear();
		}
	}
	// the limits and coefficients a run takes: the class's own, the record's for user data only
	KORVINA::InterfaceDataIndoorWTA2014 model(iface.m_indoorWTAType);
	try {
		// The created data is freed at the end of the try block, so the model is copied out. If
		// the cast does not match or the creation throws, the model keeps the values of the class.
		const std::unique_ptr<KORVINA::InterfaceDataBase> data = readable.createInterfaceData();
		if (const auto * taken = dynamic_cast<const KORVINA::InterfaceDataIndoorWTA2014 *>(data.get()))
			model = *taken;
	}
	catch (std::exception &) {
		// a parameter that cannot be taken: the class's values (the run refuses it)
	}
	// For the fixed classes the map is empty, so every row shows the model's number.
	const auto shown = [&marked](Interface::para_t p, const QString & taken) {
		const auto m = marked.find(p);
		return m != marked.end() ? m->second : taken;
	};
	const double temperatureHigh = model.m_temperatureHigh;
	const double temperatureLow = model.m_temperatureLow;
	const double humidityHigh = model.m_relativeHumidityHigh;
	const double humidityLow = model.m_relativeHumidityLow;
	QString classText;
	// An unlisted class leaves the text empty; the rest of the description is still added.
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
	// Two heading rows and the six entries below.
	d.m_rowCount = 8;
	d.m_title = tr("<b>ISO 15026 / WTA adaptive indoor climate model</b>");
	d.m_classText = classText;
	d.m_rows = {
		{ tr("Upper temperature"), shown(Interface::IP_WTAHighTemperature, tr("%L1 °C").arg(temperatureHigh, 0, 'f', 1)) },
		{ tr("Lower temperature"), shown(Interface::IP_WTALowTemperature, tr("%L1 °C").arg(temperatureLow, 0, 'f', 1)) },
		{ tr("Upper relative humidity"), shown(Interface::IP_WTAHighRelativeHumidity, tr("%L1 %").arg(humidityHigh, 0, 'f', 1)) },
		{ tr("Lower relative humidity"), shown(Interface::IP_WTALowRelativeHumidity, tr("%L1 %").arg(humidityLow, 0, 'f', 1)) },
		{ tr("Surface heat transfer coefficient"), shown(Interface::IP_CustomIndoorHeatTransferCoefficient,
			tr("%L1 W/m2K").arg(model.m_heatTransferCoefficient, 0, 'f', 1)) },
		{ tr("Surface vapor transfer coefficient"), shown(Interface::IP_CustomIndoorVaporTransferCoefficient,
			tr("%L1 s/m").arg(model.m_vaporTransferCoefficient, 0, 'e', 3)) }
	};

	// Corner points of the curve: constant up to 10 °C ambient temperature, linear to 20 °C, then
	// constant. With limits of 20 and 25 °C an ambient 15 °C gives 22.5 °C.
	d.m_temperatureX = { -10, 10, 20, 25 };
	d.m_temperatureY = { temperatureLow, temperatureLow, temperatureHigh, temperatureHigh };
	// The humidity rises over a wider span, from -10 to 20 °C; at 5 °C it is halfway, for example
	// 50 % between 35 and 65 %.
	d.m_secondX = { -15, -10, 20, 25 };
	d.m_secondY = { humidityLow, humidityLow, humidityHigh, humidityHigh };
	d.m_secondUnit = "%";
	d.m_secondTitle = tr("&phi;<sub>i</sub> in %");

	// The given interface is passed on, not the cleared copy, so the generated year rests on the
	// record as stored. If that generation fails, the table and curves remain.
	addDescription(iface, d, frame, device, width, splitAfter);
}
