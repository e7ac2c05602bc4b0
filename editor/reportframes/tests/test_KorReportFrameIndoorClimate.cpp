// The descriptions of the adaptive WTA indoor climate models: table, design curves and the
// indoor climate generated for the location climate year.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <GRAFO/AbstractCartesianChartModel.h>
#include <GRAFO/AbstractLineSeriesModel.h>
#include <KORVINA/Interface.h>
#include <ZEK/Exception.h>

#include "KorInterfaceData.h"
#include "KorProjectHandler.h"
#include "KorReportFrameAdaptiveWTA2025IndoorClimateHelper.h"
#include "KorReportFrameAdaptiveWTAIndoorClimateHelper.h"
#include "test_KorReportFrameClimateConditionFixture.h"
#include "test_KorReportFrameClimateFiles.h"

using namespace ConditionReportTest;
using KORVINA::Interface;

namespace {

// Both coefficients are stored with the numbers the models use themselves, 8 and 2.5e-8, so a test
// that wants to see where a value comes from has to overwrite or clear them. Temperature and
// humidity limits and the cooling flag stay unset.
Interface indoor(Interface::climateTypeIndoor_t model, Interface::indoorWTAType_t wtaClass) {
	Interface iface;
	iface.m_name = "Living room";
	iface.m_type = Interface::IT_EngineeringIndoor;
	iface.m_climateTypeIndoor = model;
	iface.m_indoorWTAType = wtaClass;
	iface.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient].set("CustomIndoorHeatTransferCoefficient", 8, ZEK::Unit("W/m2K"));
	iface.m_para[Interface::IP_CustomIndoorVaporTransferCoefficient].set("CustomIndoorVaporTransferCoefficient", 2.5e-8, ZEK::Unit("s/m"));
	return iface;
}

// Copies the x or y values of one series into a vector, so that they compare with a list in one
// step and stay usable after the next describe().
std::vector<double> values(const GRAFO::ReportFrameItemTimeLineDataChart * c, int series, bool x) {
	const int n = c->model()->seriesData(series, GRAFO::AbstractLineSeriesModel::SeriesSize).toInt();
	const double * v = x ? c->model()->xValues(static_cast<unsigned int>(series)) : c->model()->yValues(static_cast<unsigned int>(series));
	return std::vector<double>(v, v + n);
}

QColor penColor(const GRAFO::ReportFrameItemTimeLineDataChart * c) {
	return c->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesPenColor).value<QColor>();
}

// Drives both adaptive model helpers through one describe() call. The climate file is set in the
// project of m_handler, while setProject() hands m_project to the report; the generated charts
// appear once the handler's project has a usable file.
class IndoorClimateDescription : public ConditionReportFixture {
protected:
	// The base class is constructed first, so m_report and its text document exist when the
	// helpers are given them.
	IndoorClimateDescription() :
		m_helper2014(&m_report, m_report.m_textDocument),
		m_helper2025(&m_report, m_report.m_textDocument)
	{
		// Stands in for the wizard dialog and accepts at once. It has to be set before
		// newProject(), which would otherwise not run without a user.
		m_handler.setNewProjectWizard([](QWidget *, KORVINA::Project &, const KorWizardSeed *) { return true; });
		m_handler.newProject(nullptr);
	}

	void setClimateFile(const std::string & path) {
		m_handler.project().m_init.m_climateDataFilePath = ZEK::Path(path);
	}

	// Starts a fresh report, lets the helper of the model add its items and returns the cells of
	// item 0. It therefore needs a model that adds a table; a test that expects no items has to
	// call the helpers directly.
	Cells describe(const Interface & iface) {
		setProject(m_project);
		// All other indoor models go to the 2014 helper, not only CTI_IndoorWTA.
		if (iface.m_climateTypeIndoor == Interface::CTI_IndoorWTA2025)
			m_helper2025.addIndoorClimateDescription(iface, frame(), device(), 800, true);
		else
			m_helper2014.addIndoorClimateDescription(iface, frame(), device(), 800, true);
		return tableCells(0);
	}

	KorProjectHandler									m_handler;
	KorReportFrameAdaptiveWTAIndoorClimateHelper		m_helper2014;
	KorReportFrameAdaptiveWTA2025IndoorClimateHelper	m_helper2025;
};

} // namespace


TEST_F(IndoorClimateDescription, Model2025Table) {
	const Interface high = indoor(Interface::CTI_IndoorWTA2025, Interface::IWTA_IndoorWTAHighLoad);
	const Cells cells = describe(high);
	ASSERT_EQ(cells.size(), 11u);
	EXPECT_EQ(cells[0][0], "<b>WTA 6.2-2025 adaptive indoor climate model</b>");
	// The expected name is taken from KorInterfaceData, so a reworded label does not break the
	// test.
	EXPECT_EQ(cells[1][0], KorInterfaceData::indoorWTATypeName(Interface::CTI_IndoorWTA2025, Interface::IWTA_IndoorWTAHighLoad));
	EXPECT_EQ(cells[2][1], "21.0 / 25.0 °C");
	EXPECT_EQ(cells[3][1], "10.0 / 20.0 °C");
	EXPECT_EQ(cells[4][1], "-5.0 / 20.0 °C");
	EXPECT_EQ(cells[5], (std::vector<QString>{ "Additional moisture low/high", "0.75 / 6.25 g/m<sup>3</sup>" }));
	// Unlike the interface tables, which use superscript markup, the units of the coefficients are
	// plain text here.
	EXPECT_EQ(cells[6][1], "8.0 W/m2K");
	EXPECT_EQ(cells[7][1], "2.500e-08 s/m");
	// no stored cooling flag: the summer cap is on
	EXPECT_EQ(cells[8][1], "Piecewise linear with summer cap");
	EXPECT_EQ(cells[10][1], "enabled");

	// no location climate: table and the two design curves
	ASSERT_EQ(itemCount(), 3u);
	const GRAFO::ReportFrameItemTimeLineDataChart * temperature = chart(1);
	const GRAFO::ReportFrameItemTimeLineDataChart * moisture = chart(2);
	ASSERT_NE(temperature, nullptr);
	ASSERT_NE(moisture, nullptr);
	// Flat at 21 °C up to the lower outdoor limit of 10 °C, rising to 25 °C at 20 °C, then held
	// there by the summer cap.
	EXPECT_EQ(values(temperature, 0, false), (std::vector<double>{ 21, 21, 25, 25 }));
	EXPECT_EQ(penColor(temperature), QColor(Qt::red));
	// The corners are the limits -5 and 20 °C from the table; the points at -10 and 25 only extend
	// the curve level to both sides. Moisture falls with rising outdoor temperature, from 6.25 to
	// 0.75.
	EXPECT_EQ(values(moisture, 0, true), (std::vector<double>{ -10, -5, 20, 25 }));
	EXPECT_EQ(values(moisture, 0, false), (std::vector<double>{ 6.25, 6.25, 0.75, 0.75 }));
	EXPECT_EQ(penColor(moisture), QColor(Qt::blue));
	EXPECT_EQ(moisture->model()->axisData(GRAFO::AbstractCartesianChartModel::YAxis,
										  GRAFO::AbstractCartesianChartModel::AxisTitleText).toString(), "m in g/m<sup>3</sup>");

	Interface noCap = high;
	// The flag has to be stored as off, since an unset one counts as on. Working on a copy keeps
	// the original interface for the cases below.
	noCap.m_flag[Interface::IF_UseIndoorCooling].set("UseIndoorCooling", false);
	const Cells capOff = describe(noCap);
	EXPECT_EQ(capOff[8][1], "Piecewise linear, no summer cap");
	EXPECT_EQ(capOff[10][1], "disabled");
	// Only the last point changes: the temperature climbs on to 27 °C instead of stopping at 25
	// °C.
	EXPECT_EQ(values(chart(1), 0, false), (std::vector<double>{ 21, 21, 25, 27 }));

	// the coefficients a run takes: the model's own, whatever the record holds (another number, a
	// wrong unit, none)
	for (const auto & stored : { std::make_pair(3.5, "W/m2K"), std::make_pair(1.0, "m"), std::make_pair(0.0, "") }) {
		SCOPED_TRACE(stored.second);
		Interface other = high;
		if (*stored.second == 0)
			other.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient].clear();
		else
			other.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient].set("CustomIndoorHeatTransferCoefficient",
				stored.first, ZEK::Unit(stored.second));
		// With no vapour coefficient stored in any of the cases, the 2.500e-08 below can only come
		// from the model.
		other.m_para[Interface::IP_CustomIndoorVaporTransferCoefficient].clear();
		const Cells taken = describe(other);
		ASSERT_EQ(taken.size(), 11u);
		EXPECT_EQ(taken[6][1], "8.0 W/m2K");
		EXPECT_EQ(taken[7][1], "2.500e-08 s/m");
	}
}


TEST_F(IndoorClimateDescription, Model2014Table) {
	Interface user = indoor(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData);
	// The limits are stored in kelvin and as fractions to check the conversion: 293.15 K must
	// appear as 20.0 °C and 0.35 as 35.0 %.
	user.m_para[Interface::IP_WTALowTemperature].set("WTALowTemperature", 293.15, ZEK::Unit("K"));
	user.m_para[Interface::IP_WTAHighTemperature].set("WTAHighTemperature", 298.15, ZEK::Unit("K"));
	user.m_para[Interface::IP_WTALowRelativeHumidity].set("WTALowRelativeHumidity", 0.35, ZEK::Unit("---"));
	user.m_para[Interface::IP_WTAHighRelativeHumidity].set("WTAHighRelativeHumidity", 0.65, ZEK::Unit("---"));
	Cells cells = describe(user);
	ASSERT_EQ(cells.size(), 8u);
	EXPECT_EQ(cells[0][0], "<b>ISO 15026 / WTA adaptive indoor climate model</b>");
	EXPECT_EQ(cells[1][0], "User defined moisture load");
	// The upper limit comes before the lower one, for the temperature as for the humidity.
	EXPECT_EQ(cells[2], (std::vector<QString>{ "Upper temperature", "25.0 °C" }));
	EXPECT_EQ(cells[3], (std::vector<QString>{ "Lower temperature", "20.0 °C" }));
	EXPECT_EQ(cells[4][1], "65.0 %");
	EXPECT_EQ(cells[5][1], "35.0 %");
	EXPECT_EQ(cells[7][1], "2.500e-08 s/m");
	ASSERT_EQ(itemCount(), 3u);
	EXPECT_EQ(values(chart(1), 0, false), (std::vector<double>{ 20, 20, 25, 25 }));
	// The corners are -10 and 20 °C outdoors, with level ends to both sides. In between the
	// humidity rises in a straight line: at 5 °C, halfway, it is 50 %.
	EXPECT_EQ(values(chart(2), 0, true), (std::vector<double>{ -15, -10, 20, 25 }));
	EXPECT_EQ(values(chart(2), 0, false), (std::vector<double>{ 35, 35, 65, 65 }));

	// No limits are stored here, so 60 % and 30 % come from the load class.
	cells = describe(indoor(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTANormalLoad));
	EXPECT_EQ(cells[1][0], "Normal moisture load");
	EXPECT_EQ(cells[4][1], "60.0 %");
	EXPECT_EQ(cells[5][1], "30.0 %");

	// the coefficients a run takes: a load class its own, whatever the record holds; user data the
	// stored ones, one in a unit of another quantity as stored and marked (not as its plain number)
	const struct { Interface::indoorWTAType_t wtaClass; double stored; const char * unit; const char * heat; } cases[] = {
		{ Interface::IWTA_IndoorWTALowLoad, 3.5, "W/m2K", "8.0 W/m2K" },
		{ Interface::IWTA_IndoorWTAHighLoad, 1, "m", "8.0 W/m2K" },
		{ Interface::IWTA_IndoorWTAUserData, 3.5, "W/m2K", "3.5 W/m2K" },
		{ Interface::IWTA_IndoorWTAUserData, 1, "m", "1 m (stored in a unit not convertible to W/m2K)" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::to_string(c.wtaClass) + " " + c.unit);
		Interface stored = indoor(Interface::CTI_IndoorWTA, c.wtaClass);
		// The same wrong unit is harmless for a load class, which does not use the stored value,
		// but must be pointed out for user data, which does.
		stored.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient].set("CustomIndoorHeatTransferCoefficient",
			c.stored, ZEK::Unit(c.unit));
		cells = describe(stored);
		ASSERT_EQ(cells.size(), 8u);
		EXPECT_EQ(cells[6], (std::vector<QString>{ "Surface heat transfer coefficient", c.heat }));
		EXPECT_EQ(cells[7][1], "2.500e-08 s/m");
		// A value that cannot be converted changes its table row only; both design curves are
		// still drawn.
		EXPECT_EQ(itemCount(), 3u);
	}
	// user data with a vapour coefficient and a limit in units of other quantities: both marked, the
	// rest as a run takes it
	Interface wrongUnits = indoor(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData);
	wrongUnits.m_para[Interface::IP_CustomIndoorVaporTransferCoefficient].set("CustomIndoorVaporTransferCoefficient",
		3e-8, ZEK::Unit("W/m2K"));
	wrongUnits.m_para[Interface::IP_WTAHighTemperature].set("WTAHighTemperature", 24, ZEK::Unit("%"));
	// A percentage is a valid unit for this limit, so it counters the two wrong ones: 40.0 % must
	// replace the standard value without a mark.
	wrongUnits.m_para[Interface::IP_WTALowRelativeHumidity].set("WTALowRelativeHumidity", 40, ZEK::Unit("%"));
	cells = describe(wrongUnits);
	ASSERT_EQ(cells.size(), 8u);
	// A marked value keeps its stored number and unit, thus 24 % and not 24.0 °C.
	EXPECT_EQ(cells[2][1], "24 % (stored in a unit not convertible to °C)");
	EXPECT_EQ(cells[5][1], "40.0 %");
	EXPECT_EQ(cells[6][1], "8.0 W/m2K");
	EXPECT_EQ(cells[7][1], "3e-08 W/m2K (stored in a unit not convertible to s/m)");
	// user data without stored limits: the ones a run takes, not 0 K and 0 %
	cells = describe(indoor(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData));
	EXPECT_EQ(cells[2][1], "25.0 °C");
	EXPECT_EQ(cells[4][1], "65.0 %");
}


TEST_F(IndoorClimateDescription, OtherModelsAddNothing) {
	Interface wta2025 = indoor(Interface::CTI_IndoorWTA2025, Interface::IWTA_IndoorWTANormalLoad);
	Interface wta2014 = indoor(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTANormalLoad);
	// Each helper gets the model of the other. The calls bypass describe(), which would choose the
	// matching helper and then read a table that is not there.
	m_helper2014.addIndoorClimateDescription(wta2025, frame(), device(), 800, true);
	m_helper2025.addIndoorClimateDescription(wta2014, frame(), device(), 800, true);
	Interface outdoor = wta2025;
	// The indoor model stays at WTA2025 in the copy, so the interface type alone must make the
	// helper turn it down.
	outdoor.m_type = Interface::IT_EngineeringOutdoor;
	m_helper2025.addIndoorClimateDescription(outdoor, frame(), device(), 800, true);
	// One check covers the three calls, since nothing clears the report between them.
	EXPECT_EQ(itemCount(), 0u);
}


TEST_F(IndoorClimateDescription, GeneratedYear) {
	// a constant 10 C / 80 % year: the 2025 model keeps the lower indoor temperature
	setClimateFile(ClimateReportTest::writeWacFile(m_dir.path("constant.wac")));
	// The outdoor 10 °C is just the lower corner of the 2025 temperature curve, so each hour must
	// give 21 °C.
	describe(indoor(Interface::CTI_IndoorWTA2025, Interface::IWTA_IndoorWTANormalp5Load));
	// The generated temperature and humidity follow the table and the two design curves as items 3
	// and 4.
	ASSERT_EQ(itemCount(), 5u);
	const GRAFO::ReportFrameItemTimeLineDataChart * temperature = chart(3);
	const GRAFO::ReportFrameItemTimeLineDataChart * humidity = chart(4);
	ASSERT_NE(temperature, nullptr);
	ASSERT_NE(humidity, nullptr);
	const std::vector<double> t = values(temperature, 0, false);
	ASSERT_EQ(t.size(), 8760u);
	for (double v : t)
		ASSERT_NEAR(v, 21, 1e-9);
	EXPECT_EQ(humidity->model()->axisData(GRAFO::AbstractCartesianChartModel::YAxis,
										  GRAFO::AbstractCartesianChartModel::AxisTitleText).toString(), "&phi;<sub>i</sub> in %");
	EXPECT_EQ(penColor(humidity), QColor(Qt::blue));

	// For the 2014 model the number of items is enough to show that its year was generated as
	// well.
	describe(indoor(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTANormalLoad));
	EXPECT_EQ(itemCount(), 5u);
}


TEST_F(IndoorClimateDescription, UnusableLocationClimateGivesTableAndCurves) {
	const Interface iface = indoor(Interface::CTI_IndoorWTA2025, Interface::IWTA_IndoorWTANormalLoad);
	// a short file without time points
	std::ostringstream wac;
	wac << "WAC\n10\nShort\nno time\n13.74\tlongitude\n51.05\tlatitude\n112\televation\n1\ttime zone\n1\ttime step\n"
		<< "48\tlines\n8\tcolumns\nTA\tHREL\tISDH\tISD\tWD\tWS\tPSTA\tRN\n";
	// Writes as many lines as the header announces, so the file is consistent in itself and only
	// too short for a year.
	for (int h = 0; h < 48; ++h)
		wac << "10\t0.8\t0\t0\t180\t3\t1013.25\t0\n";
	// Three ways to fail: a readable file with too few hours, a path without a file and a file
	// with unusable contents.
	const std::vector<std::string> files = { m_dir.write("short.wac", wac.str()), m_dir.path("missing.wac"),
											  m_dir.write("broken.wac", "not a climate file\n") };
	for (const std::string & file : files) {
		setClimateFile(file);
		describe(iface);
		// Failing to generate the year drops both generated charts and, unlike the ground models,
		// puts no message in their place.
		EXPECT_EQ(itemCount(), 3u) << file;
	}
}
