// The descriptions of the indoor climate models.

#include "KorReportFrameInterfaceHelper.h"

#include <cmath>

#include <KORVINA/DefaultClimateData.h>
#include <KORVINA/Interface.h>
#include <Panelo/Table.h>

#include "KorInterfaceData.h"

namespace {

/*! The cooling setting of the WTA 6.2-2025 and the ASHRAE 160 simplified model: on unless the flag
	is stored and off (the models cool by default). */
bool coolingEnabled(const KORVINA::Interface & iface) {
	// An empty name marks a flag that is not stored, so it is tested before the state: a missing
	// flag reads as on whatever its state says.
	const ZEK::Flag & flag = iface.m_flag[KORVINA::Interface::IF_UseIndoorCooling];
	return flag.name.empty() || flag.state;
}

/*! "value unit" in shortest form. */
QString valueWithUnit(double value, const QString & unit) {
	// The number goes in first and the unit last, so a unit such as "%" is not scanned for place
	// markers again. %L1 uses the locale's decimal sign and 'g' drops trailing zeros: 288 with
	// "g/h" gives "288 g/h".
	return QString("%L1 %2").arg(value, 0, 'g', -1).arg(unit);
}

} // namespace


// Picks the table layout by indoor climate model. The cases only fill m_mainTable; the one table
// item is added after the switch, so a new case has to leave that table complete and end with
// break.
void KorReportFrameInterfaceHelper::addIndoorInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame,
													   QPaintDevice * device, double width, bool splitAfter)
{
	typedef KORVINA::Interface I;
	const int model = iface.m_climateTypeIndoor;
	switch (model) {
		case I::CTI_IndoorDIN4108_2001Downwards:
		case I::CTI_IndoorDIN4108_2001Horizontal:
		case I::CTI_IndoorDIN4108_2014: {
			// the standard values of the model, whatever the interface stores
			const KORVINA::DefaultClimateData data = KORVINA::defaultIndoorClimateData(model);
			// The two 2001 models and the 2014 one differ in heading and in the data looked up
			// above; the table itself is the same.
			QString heading;
			if (model == I::CTI_IndoorDIN4108_2001Downwards)
				heading = tr("<b>Engineering Indoor</b> - DIN 4108-3 2001 Downwards, wall, condensation period");
			else if (model == I::CTI_IndoorDIN4108_2001Horizontal)
				heading = tr("<b>Engineering Indoor</b> - DIN 4108-3 2001 horizontal and upwards, wall, condensation period");
			else
				heading = tr("<b>Engineering Indoor</b> - DIN 4108-3 2014 and 2018, wall, condensation period");
			// The defaults are in kelvin and as a fraction, while the table wants °C and percent:
			// 293.15 becomes 20 and 0.5 becomes 50. The table has one row for heat exchange, so
			// the convective and radiant parts are added up.
			fillStandardTable(heading, data.m_temperature - 273.15, data.m_relativeHumidity * 100,
							  data.m_convectiveHeatTransferCoefficient + data.m_radiantHeatTransferCoefficient,
							  data.m_vaporTransferCoefficient, width);
		} break;

		case I::CTI_IndoorUserData:
			// The values are requested in display units, so no conversion from kelvin or fractions
			// follows here. The last argument of each lookup is the fallback: 20 °C, 50 %, 8 W/m2K
			// and 5e-6 s/m.
			fillStandardTable(tr("<b>Engineering Indoor</b> - User defined data"),
							  parameterValueOr(iface.m_para[I::IP_CustomIndoorTemperature], "C", 20),
							  parameterValueOr(iface.m_para[I::IP_CustomIndoorRelativeHumidity], "%", 50),
							  parameterValueOr(iface.m_para[I::IP_CustomIndoorHeatTransferCoefficient], "W/m2K", 8),
							  parameterValueOr(iface.m_para[I::IP_CustomIndoorVaporTransferCoefficient], "s/m", 5e-6),
							  width);
			break;

		case I::CTI_IndoorWTA: {
			shapeTable(*m_mainTable, 1, 2, width, std::vector<double>());
			setHeading(*m_mainTable, tr("<b>Engineering Indoor</b> - Adaptive indoor climate model (ISO 15026, WTA 6.2 etc.)"),
					   false);
			// The name is looked up by model and class together, because both WTA models keep
			// their class in the same member. An empty result is replaced below, so the row never
			// stays blank.
			QString className = KorInterfaceData::indoorWTATypeName(model, iface.m_indoorWTAType);
			if (className.isEmpty())
				className = tr("Unknown moisture load");
			m_mainTable->setCellText(0, 1, className, Qt::AlignLeft);
		} break;

		case I::CTI_IndoorWTA2025: {
			// One column and one row more than for the older WTA model, to make room for the
			// cooling setting as a label and value pair in row 2.
			shapeTable(*m_mainTable, 2, 3, width, std::vector<double>());
			setHeading(*m_mainTable, tr("<b>Engineering Indoor</b> - Adaptive indoor climate model (WTA 6.2-2025)"), false);
			QString className = KorInterfaceData::indoorWTATypeName(model, iface.m_indoorWTAType);
			if (className.isEmpty())
				className = tr("Unknown moisture load");
			m_mainTable->setCellText(0, 1, className, Qt::AlignLeft);
			m_mainTable->setCellText(0, 2, tr("Summer cooling"), Qt::AlignLeft);
			m_mainTable->setCellText(1, 2, coolingEnabled(iface) ? tr("enabled") : tr("disabled"), Qt::AlignLeft);
		} break;

		case I::CTI_IndoorASHRAE160Simplified:
			shapeTable(*m_mainTable, 2, 3, width);
			setHeading(*m_mainTable, tr("<b>Engineering Indoor</b> - Adaptive indoor climate model (ASHRAE 160 simplified method)"),
					   true);
			m_mainTable->setCellText(0, 1, tr("Summer cooling"), Qt::AlignLeft);
			m_mainTable->setCellText(1, 1, coolingEnabled(iface) ? tr("enabled") : tr("disabled"), Qt::AlignLeft);
			m_mainTable->setCellText(0, 2, tr("Description"), Qt::AlignLeft);
			// A fixed text: this model takes temperature and humidity from the tables of the
			// standard, so there are no interface values to list besides the cooling setting.
			m_mainTable->setCellText(1, 2, tr("Indoor temperature follows Table 4-1 and indoor relative humidity follows Table 4-2."),
									 Qt::AlignLeft);
			break;

		case I::CTI_IndoorASHRAE160Intermediate:
			fillASHRAE160IntermediateTable(iface, width);
			break;

		default:
			// Returning instead of breaking skips the table item; otherwise whatever m_mainTable
			// held before would be put into the report.
			return;
	}
	// Each model handled above yields exactly one table, so the caller's splitAfter is passed on
	// unchanged.
	addTableItem(m_mainTable, frame, device, width, splitAfter);
}


// Expects display units: °C, percent, W/m2K and s/m. It fills m_mainTable but does not add it to
// the frame; that is left to addIndoorInterface.
void KorReportFrameInterfaceHelper::fillStandardTable(const QString & heading, double temperatureC, double relHumPercent,
													  double heatCoefficient, double vaporCoefficient, double width)
{
	// Sizes and cells are given as column, then row: two columns for label and value, and five
	// rows with the heading in row 0.
	shapeTable(*m_mainTable, 2, 5, width);
	setHeading(*m_mainTable, heading, true);
	m_mainTable->setCellText(0, 1, tr("Temperature"), Qt::AlignLeft);
	m_mainTable->setCellText(1, 1, QString("%L1 °C").arg(temperatureC, 0, 'g', -1), Qt::AlignLeft);
	m_mainTable->setCellText(0, 2, tr("Relative humidity"), Qt::AlignLeft);
	m_mainTable->setCellText(1, 2, QString("%L1 %").arg(relHumPercent, 0, 'g', -1), Qt::AlignLeft);
	m_mainTable->setCellText(0, 3, tr("Exchange coefficient heat"), Qt::AlignLeft);
	m_mainTable->setCellText(1, 3, QString("%L1 W/m<sup>2</sup>K").arg(heatCoefficient, 0, 'g', -1), Qt::AlignLeft);
	m_mainTable->setCellText(0, 4, tr("Exchange coefficient vapor"), Qt::AlignLeft);
	// Vapor coefficients are tiny, so they are written in exponent form with one decimal; 2.54e-8
	// keeps a mantissa of 2.5.
	m_mainTable->setCellText(1, 4, QString("%L1 s/m").arg(vaporCoefficient, 0, 'e', 1), Qt::AlignLeft);
}


void KorReportFrameInterfaceHelper::fillASHRAE160IntermediateTable(const KORVINA::Interface & iface, double width) {
	typedef KORVINA::Interface I;
	// Read with flagOn and not with coolingEnabled, whose default of on belongs to the WTA 2025
	// and the simplified ASHRAE model.
	const bool hvac = iface.flagOn(I::IF_UseIndoorCooling);
	const bool dehumidify = iface.flagOn(I::IF_ASHRAE160Dehumidify);
	// With cooling there are three rows: heading, labels and values. Without it seven more follow,
	// a second heading in row 3 and six settings in rows 4 to 9, which makes ten.
	shapeTable(*m_mainTable, 5, hvac ? 3 : 10, width);
	setHeading(*m_mainTable, tr("<b>Engineering Indoor</b> - Adaptive indoor climate model (ASHRAE 160 intermediate method)"),
			   true);

	// the model's own defaults stand for coefficients that are not stored
	const QString labels[5] = { tr("HVAC Cooling"), tr("Dehumidification"), tr("Humidity setpoint"),
								tr("Heat transfer coefficient"), tr("Vapor transfer coefficient") };
	// Has to keep the order of the labels, as both are read with the same index. The setpoint
	// shows "-" while dehumidification is off, even if one is stored. The vapor fallback of 2.5e-8
	// differs from the 5e-6 that the user defined model uses for the same parameter.
	const QString values[5] = {
		hvac ? tr("Yes") : tr("No"),
		dehumidify ? tr("Yes") : tr("No"),
		dehumidify ? valueWithUnit(parameterValueOr(iface.m_para[I::IP_ASHRAE160HumiditySetpoint], "%", 50), "%")
				   : QString("-"),
		valueWithUnit(parameterValueOr(iface.m_para[I::IP_CustomIndoorHeatTransferCoefficient], "W/m2K", 8),
					  "W/m<sup>2</sup>K"),
		valueWithUnit(parameterValueOr(iface.m_para[I::IP_CustomIndoorVaporTransferCoefficient], "s/m", 2.5e-8), "s/m")
	};
	for (unsigned int col = 0; col < 5; ++col) {
		m_mainTable->setCellText(col, 1, labels[col], Qt::AlignLeft);
		m_mainTable->setCellText(col, 2, values[col], Qt::AlignLeft);
	}
	// The table has only three rows in this case, so the method must leave before it writes to row
	// 3 and below.
	if (hvac)
		return;

	// One cell across all five columns, as a heading for the rows below it.
	m_mainTable->mergeCells(0, 3, 5, 1);
	m_mainTable->setCellText(0, 3, tr("<b>Engineering Indoor</b> - Settings in case without HVAC system"),
							 Qt::AlignHCenter | Qt::AlignVCenter);

	// The occupancy decides what stands for the moisture load: the number of bedrooms for
	// residential use, else a generation rate in g/h. The row label further down switches on the
	// same flag.
	const bool residential = iface.m_indoorASHRAE160OccupancyType == I::IAO_ASHRAE160Residential;
	QString load;
	if (residential) {
		// Converting NaN, infinity or a number outside the int range to int is undefined in C++,
		// so the range is tested before the cast. 2.9 is shown as 2, while 3e9 takes the other
		// branch.
		const double bedrooms = parameterValueOr(iface.m_para[I::IP_ASHRAE160Bedrooms], "---", 1);
		// truncated towards zero; a value beyond the integer range is shown as it is
		if (std::isfinite(bedrooms) && std::fabs(bedrooms) < 2e9)
			load = QString::number(static_cast<int>(bedrooms));
		else
			load = QString::number(bedrooms, 'g', 6);
	}
	else {
		load = valueWithUnit(parameterValueOr(iface.m_para[I::IP_ASHRAE160MoistureGenerationRate], "g/h", 288), "g/h");
	}
	const bool userVentilation = iface.m_indoorASHRAE160VentilationType == I::IAV_ASHRAE160VentUserDefined;

	// The ventilation user value keeps its row and shows "-" for the other modes, so the number of
	// rows stays at six.
	const QString rows[6][2] = {
		{ tr("Building volume"),
		  valueWithUnit(parameterValueOr(iface.m_para[I::IP_ASHRAE160BuildingVolume], "m3", 250), "m<sup>3</sup>") },
		{ tr("Occupancy mode"), KorInterfaceData::occupancyTypeDescription(iface.m_indoorASHRAE160OccupancyType) },
		{ residential ? tr("Number of bedrooms") : tr("Moisture load"), load },
		{ tr("Ventilation mode"), KorInterfaceData::ventilationTypeDescription(iface.m_indoorASHRAE160VentilationType) },
		{ tr("Ventilation user value"),
		  userVentilation ? valueWithUnit(parameterValueOr(iface.m_para[I::IP_ASHRAE160AirChangeRate], "1/h", 0.2), "1/h")
						  : QString("-") },
		{ tr("Jetted tub"), iface.flagOn(I::IF_ASHRAE160JettedTub) ? tr("yes") : tr("no") }
	};
	// Fills rows 4 to 9, the last of the ten. A further setting needs the array size, this bound
	// and the row count given to shapeTable to grow together.
	for (unsigned int i = 0; i < 6; ++i) {
		const unsigned int row = 4 + i;
		// Columns 0 and 1 are joined to hold the label, which is why the value goes to column 2.
		m_mainTable->mergeCells(0, row, 2, 1);
		m_mainTable->setCellText(0, row, rows[i][0], Qt::AlignLeft);
		m_mainTable->setCellText(2, row, rows[i][1], Qt::AlignLeft);
	}
}
