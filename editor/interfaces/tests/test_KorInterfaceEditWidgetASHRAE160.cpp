// The ASHRAE 160 indoor editors and the indoor climate they generate from the project's
// location climate (synthetic hourly EPW files written by the tests).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>
#include <ZEK/MoisturePhysics.h>
#include <ZEK/Unit.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "core/tests/EditorTestAppInterface.h"
#include "KorInterfaceEditWidgetIndoorASHRAE160Intermediate.h"
#include "KorInterfaceEditWidgetIndoorASHRAE160Simplified.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

using KORVINA::Interface;
using GRAFO::AbstractCartesianChartModel;
using GRAFO::AbstractLineSeriesModel;

namespace {

// Compared word for word with the error label. MissingOrUnreadableClimateFileIsExplained expects
// this one text for a project without a file, a path that does not exist and a file without data
// rows, so a change of wording in the editors has to be repeated here.
const char * const NO_CLIMATE_FILE = "Generation of indoor climate data requires a climate data file. "
	"Please select a weather file first in the location settings!";
// Takes precedence over the climate message: the design curve test never sets a climate file and
// still expects this text once a coefficient is -3.
const char * const INVALID_INPUT = "Invalid/missing input data. Cannot compute indoor climate.";

/*! An hourly EPW file with constant temperature and humidity; a leap year holds 8784 rows
	(29 February included). */
std::string epwFile(double temperature, double relHum, bool leapYear = false) {
	std::ostringstream out;
	// An EPW file has eight header records before its data. The holiday record says "No" for leap
	// years too, so only the rows themselves (year 2024, 29 February) tell a leap file from a
	// normal one.
	out << "LOCATION,Testtown,-,TST,Synthetic,000000,50.0,10.0,1.0,100.0\n"
		<< "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\nHOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\n"
		<< "COMMENTS 1,constant climate\nCOMMENTS 2,\nDATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
	// Hours run from 1 to 24 as EPW counts them, which gives 365 * 24 = 8760 rows in a normal
	// year. The dew point column stays 0 whatever the arguments are, so expected vapour pressures
	// follow from temperature and relative humidity alone.
	const int daysPerMonth[] = { 31, leapYear ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	for (int month = 1; month <= 12; ++month)
		for (int day = 1; day <= daysPerMonth[month - 1]; ++day)
			for (int hour = 1; hour <= 24; ++hour)
				out << (leapYear ? 2024 : 2023) << ',' << month << ',' << day << ',' << hour << ",60,-," << temperature
					<< ",0," << relHum << ",101300,0,0,300,0,0,0,0,0,0,0,180,2,5,5,9,999999,9,999999999,0,0,0,0,0,0,0\n";
	return out.str();
}

// Gives null for a missing chart, which is also recorded as a failure, and for a chart whose model
// is of another type, which is not. EXPECT does not end the test, so a caller that wants to stop
// there has to assert on the result.
GRAFO::LineSeriesContentModel * chartModel(QWidget & w, const char * chart) {
	GRAFO::Chart * c = w.findChild<GRAFO::Chart *>(chart);
	EXPECT_NE(c, nullptr) << chart;
	return c == nullptr ? nullptr : dynamic_cast<GRAFO::LineSeriesContentModel *>(c->model());
}

// The model hands out a bare pointer and, separately, the series size. Copying both into a vector
// allows comparison with a literal list and keeps the values when a later preview replaces the
// series. The series index must be below seriesCount().
std::vector<double> yValues(GRAFO::LineSeriesContentModel * m, int series) {
	const int n = m->seriesData(series, AbstractLineSeriesModel::SeriesSize).toInt();
	return std::vector<double>(m->yValues(series), m->yValues(series) + n);
}

// The x counterpart of yValues(). For the preview charts x is the time in days, for the design
// curves it is the outdoor temperature in °C.
std::vector<double> xValues(GRAFO::LineSeriesContentModel * m, int series) {
	const int n = m->seriesData(series, AbstractLineSeriesModel::SeriesSize).toInt();
	return std::vector<double>(m->xValues(series), m->xValues(series) + n);
}

// A parameter with an empty name was never set. NaN is returned for it because NaN equals nothing,
// so a comparison in the test fails instead of passing on a leftover value. Otherwise the value is
// converted to the given unit, so tests can state 0.2 1/h whatever unit is stored.
double para(const Interface & iface, Interface::para_t p, const char * unit) {
	if (iface.m_para[p].name.empty())
		return std::numeric_limits<double>::quiet_NaN();
	return iface.m_para[p].get_value(ZEK::Unit(unit));
}

/*! Settings, an open new project in the handler and the message boxes a test sees. */
class ASHRAE160Fixture : public ::testing::Test {
protected:
	// Members are built in the order of their declaration, so the settings exist before the
	// handler, and m_app is complete before this body opens the project.
	ASHRAE160Fixture() :
		m_settings(new KorSettings("KorvinaTest", "EditorInterfacesTests")),
		m_handler(new KorProjectHandler)
	{
		m_settings->setDefaults();
		// The wizard is replaced by a function that accepts at once; newProject() then gives an
		// open project without waiting for a user.
		m_handler->setNewProjectWizard([](QWidget *, KORVINA::Project &, const KorWizardSeed *) { return true; });
		m_handler->newProject(nullptr);
		// Errors are collected instead of opening a modal box, which would block the test run. The
		// function holds this, so it must not stay installed longer than the fixture lives.
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_criticals.emplace_back(title, text);
		};
	}
	// The hook is global and points into this object; restoring it here, before the members go,
	// keeps later tests from writing into a destroyed m_criticals.
	~ASHRAE160Fixture() override { Panelo::Dialogs::restoreDefaults(); }

	// Only writes the file and sets the path in the open project; no widget is told. Tests
	// therefore call it before populateUi(), which runs the preview.
	void useClimateFile(const std::string & name, const std::string & content) {
		m_handler->project().m_init.m_climateDataFilePath = ZEK::Path(m_dir.write(name, content));
	}

	// Looks the child up by its object name, so renaming a widget in the form breaks these tests
	// at run time, not at compile time. Being static, this and the helpers built on it can be
	// called from the lambdas without captures in the case tables.
	template <typename T>
	static T * child(QWidget & w, const char * name) {
		T * c = w.findChild<T *>(name);
		EXPECT_NE(c, nullptr) << name;
		return c;
	}
	static Panelo::ValidatingLineEdit * edit(QWidget & w, const char * name) {
		return child<Panelo::ValidatingLineEdit>(w, name);
	}
	/*! Types the text and ends the edit as the user does. */
	static void finishEdit(QWidget & w, const char * name, const QString & text) {
		// Setting the text from code does not make a Qt line edit emit editingFinished, which
		// normally follows Return or loss of focus. It is emitted by hand so that the editor takes
		// the entry over.
		Panelo::ValidatingLineEdit * e = edit(w, name);
		e->setText(text);
		emit e->editingFinished();
	}
	static QString labelText(QWidget & w) { return child<QLabel>(w, "labelCalculationError")->text(); }
	// Asks isHidden() and not isVisible(): the editors are never shown in these tests, so
	// isVisible() would be false for every child, while isHidden() tells whether the editor itself
	// hid the chart.
	static bool chartShown(QWidget & w, const char * chart) { return !child<GRAFO::Chart>(w, chart)->isHidden(); }

	// Declared first and so destroyed last, after the handler whose project refers to files in it.
	KorvinaTest::ScratchDir							m_dir;
	std::unique_ptr<KorSettings>					m_settings;
	std::unique_ptr<KorProjectHandler>				m_handler;
	EditorTest::TestAppInterface					m_app;
	// Title and text of each critical message in order of appearance. Tests that provoke several
	// clear it in between, so that a size of 1 means exactly one message per check.
	std::vector<std::pair<QString, QString>>		m_criticals;
};

// ---- vapour pressure ----

TEST(ASHRAE160VaporPressure, IsSaturationPressureTimesHumidity) {
	// Temperature in K, humidity as a fraction. The first line ties the result to the library's
	// saturation pressure, the second to a fixed number, so a change in the library formula shows
	// up as well: 0.5 * 2337.12 Pa = 1168.56 Pa.
	EXPECT_NEAR(vaporPressure(293.15, 0.5), 0.5 * ZEK::saturationVaporPressure(293.15), 1e-9);
	EXPECT_NEAR(vaporPressure(293.15, 0.5), 1168.56, 0.01);
	EXPECT_NEAR(vaporPressure(400, 1), 109347, 1e-6);
	EXPECT_DOUBLE_EQ(vaporPressure(300, 0), 0);
}

// ---- simplified indoor model ----

using ASHRAE160SimplifiedTest = ASHRAE160Fixture;

// The curves are there straight after construction, without populateUi() or a climate file, as
// they depend only on the cooling check box.
TEST_F(ASHRAE160SimplifiedTest, DesignCurvesFollowTheCoolingBranchEvenWithInvalidCoefficients) {
	KorInterfaceEditWidgetIndoorASHRAE160Simplified w;
	GRAFO::LineSeriesContentModel * temperature = chartModel(w, "widgetChartTemperatureFunction");
	GRAFO::LineSeriesContentModel * humidity = chartModel(w, "widgetChartRelativeHumidityFunction");
	ASSERT_NE(temperature, nullptr);
	ASSERT_NE(humidity, nullptr);
	// Between the two bends the indoor temperature is the outdoor one plus 2.8 K: 18.3 gives 21.1
	// and 21.1 gives 23.9. With cooling it stays at 23.9 above that.
	EXPECT_EQ(xValues(temperature, 0), (std::vector<double>{ -15, 18.3, 21.1, 30 }));
	EXPECT_EQ(yValues(temperature, 0), (std::vector<double>{ 21.1, 21.1, 23.9, 23.9 }));
	EXPECT_EQ(temperature->axisData(AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMaximum).toDouble(), 26);
	EXPECT_EQ(temperature->axisData(AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMinimum).toDouble(), 20);
	// Between the bends the humidity rises by 1 % per K: -10 °C gives 40 % and 20 °C gives 70 %.
	// The axis leaves 5 % free on both sides.
	EXPECT_EQ(xValues(humidity, 0), (std::vector<double>{ -15, -10, 20, 25 }));
	EXPECT_EQ(yValues(humidity, 0), (std::vector<double>{ 40, 40, 70, 70 }));
	EXPECT_EQ(humidity->axisData(AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMinimum).toDouble(), 35);
	EXPECT_EQ(humidity->axisData(AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMaximum).toDouble(), 75);

	// The coefficient is made invalid first, so the following toggle shows that the design curve
	// is redrawn even while the preview is refused.
	finishEdit(w, "lineEditHeatConductionCoefficient", "-3");
	child<QCheckBox>(w, "checkBoxUseCooling")->setChecked(false);
	// Without cooling the slope goes on to the last point, 30 + 2.8 = 32.8, and the axis maximum
	// has to grow from 26 to 36 to hold it.
	EXPECT_EQ(yValues(temperature, 0), (std::vector<double>{ 21.1, 21.1, 23.9, 32.8 }));
	EXPECT_EQ(temperature->axisData(AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMaximum).toDouble(), 36);
	// The redrawn curve replaces the old one; a count of 2 would mean that it was added beside it.
	EXPECT_EQ(temperature->seriesCount(), 1);
	EXPECT_EQ(labelText(w), INVALID_INPUT);
}

TEST_F(ASHRAE160SimplifiedTest, PopulateStoreAndCheck) {
	KorInterfaceEditWidgetIndoorASHRAE160Simplified w;
	QCheckBox * cooling = child<QCheckBox>(w, "checkBoxUseCooling");

	// An interface in which the cooling flag was never set counts as cooled. That differs from a
	// flag that is set and false, which the next block checks.
	Interface withoutFlag;
	w.populateUi(withoutFlag);
	EXPECT_TRUE(cooling->isChecked());
	EXPECT_EQ(edit(w, "lineEditHeatConductionCoefficient")->text(), "8");
	EXPECT_EQ(edit(w, "lineEditVaporDiffusionCoefficient")->text(), "2.5e-08");

	Interface flagOff;
	flagOff.m_flag[Interface::IF_UseIndoorCooling].set("UseIndoorCooling", false);
	flagOff.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient].set("CustomIndoorHeatTransferCoefficient", 6, ZEK::Unit("W/m2K"));
	w.populateUi(flagOff);
	EXPECT_FALSE(cooling->isChecked());
	EXPECT_EQ(edit(w, "lineEditHeatConductionCoefficient")->text(), "6");

	// an invalid entry is refused by the check; storing keeps the value last accepted (a large
	// coefficient is taken, as the solver takes it)
	finishEdit(w, "lineEditHeatConductionCoefficient", "20000");
	EXPECT_TRUE(w.checkInput());
	// 6 is entered again because 20000 was accepted and would otherwise be the value kept after
	// the refused -1.
	finishEdit(w, "lineEditHeatConductionCoefficient", "6");
	finishEdit(w, "lineEditHeatConductionCoefficient", "-1");
	EXPECT_FALSE(w.checkInput());
	ASSERT_EQ(m_criticals.size(), 1u);
	EXPECT_EQ(m_criticals[0].first, "Input error");
	EXPECT_EQ(m_criticals[0].second, "A valid heat transfer coefficient is required.");
	Interface out;
	w.storeInterface(out);
	EXPECT_EQ(out.m_type, Interface::IT_EngineeringIndoor);
	EXPECT_EQ(out.m_otherSideType, Interface::OST_SideIndoor);
	EXPECT_EQ(out.m_climateTypeIndoor, Interface::CTI_IndoorASHRAE160Simplified);
	// The flag is written with its name even when it is off. Without the name, reading the
	// interface back would fall into the unset case and tick cooling again.
	EXPECT_EQ(out.m_flag[Interface::IF_UseIndoorCooling].name, "UseIndoorCooling");
	EXPECT_FALSE(out.m_flag[Interface::IF_UseIndoorCooling].state);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_CustomIndoorHeatTransferCoefficient, "W/m2K"), 6);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_CustomIndoorVaporTransferCoefficient, "s/m"), 2.5e-8);

	// The heat transfer coefficient is made valid again first, so that the one message expected
	// below can only concern the vapour coefficient.
	finishEdit(w, "lineEditHeatConductionCoefficient", "8");
	finishEdit(w, "lineEditVaporDiffusionCoefficient", "");
	m_criticals.clear();
	EXPECT_FALSE(w.checkInput());
	ASSERT_EQ(m_criticals.size(), 1u);
	EXPECT_EQ(m_criticals[0].second, "A valid vapor diffusion coefficient is required.");
}

TEST_F(ASHRAE160SimplifiedTest, PreviewsIndoorClimateAndVaporPressuresFromConstantClimate) {
	// At -20 °C both design curves are on their lower flat part (below 18.3 °C and below -10 °C),
	// so every hour must give 21.1 °C and 40 % indoors. This makes the expected values independent
	// of the index that is looked at.
	useClimateFile("cold.epw", epwFile(-20, 80));
	KorInterfaceEditWidgetIndoorASHRAE160Simplified w;
	w.populateUi(Interface());
	EXPECT_TRUE(child<QLabel>(w, "labelCalculationError")->isHidden()) << labelText(w).toStdString();
	for (const char * chart : { "widgetChartIndoorTemperature", "widgetChartIndoorRelativeHumidity",
		"widgetChartVaporPressureComparison" })
	{
		EXPECT_TRUE(chartShown(w, chart)) << chart;
	}

	GRAFO::LineSeriesContentModel * t = chartModel(w, "widgetChartIndoorTemperature");
	GRAFO::LineSeriesContentModel * rh = chartModel(w, "widgetChartIndoorRelativeHumidity");
	GRAFO::LineSeriesContentModel * vp = chartModel(w, "widgetChartVaporPressureComparison");
	ASSERT_EQ(t->seriesCount(), 1);
	ASSERT_EQ(rh->seriesCount(), 1);
	ASSERT_EQ(vp->seriesCount(), 2);
	// One point per hour with the time in days, starting at 0: the last of the 8760 points is at
	// 8759 / 24 = 364.96 days.
	const std::vector<double> time = xValues(t, 0);
	ASSERT_EQ(time.size(), 8760u);
	EXPECT_DOUBLE_EQ(time.front(), 0);
	EXPECT_NEAR(time.back(), 8759.0 / 24, 1e-9);
	EXPECT_NEAR(yValues(t, 0)[100], 21.1, 1e-9);
	EXPECT_NEAR(yValues(rh, 0)[5000], 40, 1e-9);
	EXPECT_EQ(t->seriesData(0, AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor("#a00000"));
	EXPECT_EQ(rh->seriesData(0, AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor("#100090"));
	EXPECT_EQ(rh->axisData(AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMaximum).toDouble(), 75);

	EXPECT_EQ(vp->seriesData(0, AbstractLineSeriesModel::SeriesTitleText).toString(), "Indoors");
	EXPECT_EQ(vp->seriesData(1, AbstractLineSeriesModel::SeriesTitleText).toString(), "Outdoors");
	EXPECT_EQ(vp->seriesData(0, AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor("#00b5ec"));
	EXPECT_EQ(vp->seriesData(1, AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor("#3f4c95"));
	// Indoors 40 % of the saturation pressure at 21.1 °C (about 2501 Pa), outdoors 80 % of that at
	// -20 °C (about 103 Pa).
	EXPECT_NEAR(yValues(vp, 0)[42], 1000.48, 0.01);
	EXPECT_NEAR(yValues(vp, 1)[42], 82.54, 0.01);

	// a second run replaces the values: still one data set per series
	child<QCheckBox>(w, "checkBoxUseCooling")->setChecked(false);
	EXPECT_EQ(t->seriesCount(), 1);
	EXPECT_EQ(rh->seriesCount(), 1);
	EXPECT_EQ(vp->seriesCount(), 2);
}

TEST_F(ASHRAE160SimplifiedTest, InvalidInputHidesChartsUntilValidAgain) {
	// With a readable climate file in place, hidden charts can only come from the invalid entry.
	useClimateFile("cold.epw", epwFile(-20, 80));
	KorInterfaceEditWidgetIndoorASHRAE160Simplified w;
	w.populateUi(Interface());
	ASSERT_TRUE(chartShown(w, "widgetChartIndoorTemperature"));

	finishEdit(w, "lineEditVaporDiffusionCoefficient", "abc");
	EXPECT_EQ(labelText(w), INVALID_INPUT);
	EXPECT_FALSE(child<QLabel>(w, "labelCalculationError")->isHidden());
	EXPECT_FALSE(chartShown(w, "widgetChartIndoorTemperature"));
	EXPECT_FALSE(chartShown(w, "widgetChartVaporPressureComparison"));

	finishEdit(w, "lineEditVaporDiffusionCoefficient", "3e-8");
	EXPECT_TRUE(child<QLabel>(w, "labelCalculationError")->isHidden());
	EXPECT_TRUE(chartShown(w, "widgetChartIndoorRelativeHumidity"));
	// Hiding and showing again must leave the one series with its own pen, not add a new one or
	// lose the colour.
	GRAFO::LineSeriesContentModel * t = chartModel(w, "widgetChartIndoorTemperature");
	EXPECT_EQ(t->seriesCount(), 1);
	EXPECT_EQ(t->seriesData(0, AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor("#a00000"));
}

TEST_F(ASHRAE160SimplifiedTest, MissingOrUnreadableClimateFileIsExplained) {
	// logged tells whether reading is expected to report an error to the message log. The label is
	// the same in all cases; only the file that exists but holds no data rows is logged.
	struct Case { const char * what; std::string file; bool logged; };
	const Case cases[] = {
		{ "no file in the project", std::string(), false },
		{ "file does not exist", m_dir.path("missing.epw"), false },
		{ "file without data rows", m_dir.write("empty.epw", "LOCATION,X,-,TST,S,0,50,10,1,100\n"), true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		// A new recorder for each case, so that an error logged by one case is not counted for the
		// next.
		KorvinaTest::MessageRecorder log;
		// The path is set directly, since useClimateFile() would create the file that two of the
		// cases need to be absent.
		m_handler->project().m_init.m_climateDataFilePath = ZEK::Path(c.file);
		KorInterfaceEditWidgetIndoorASHRAE160Simplified w;
		w.populateUi(Interface());
		EXPECT_EQ(labelText(w), NO_CLIMATE_FILE);
		EXPECT_FALSE(chartShown(w, "widgetChartIndoorTemperature"));
		// Comparing the two truth values also fails when an error is logged where none is
		// expected.
		EXPECT_EQ(log.count(ZEK::MessageType::Error) > 0, c.logged);
	}
	EXPECT_TRUE(m_criticals.empty());
}

TEST_F(ASHRAE160SimplifiedTest, OnlyHourlyAnnualDataOrDataWithTimePointsIsAccepted) {
	WTX::ClimateDataLoader data;
	// 8784 = 366 * 24 values, the length of a leap year. Without time points the check can only go
	// by the number of values, and it accepts 8760.
	data.m_data[WTX::ClimateDataLoader::Temperature].assign(8784, 0);
	KorvinaTest::MessageRecorder log;
	try {
		KorInterfaceEditWidgetIndoorASHRAE160Simplified::checkHourlyAnnualData(data);
		// Reached only if nothing was thrown. The try block is used because the message text is
		// compared too, which EXPECT_THROW does not do.
		ADD_FAILURE() << "8784 values without time points accepted";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Expected hourly annual data in climate data file.");
	}
	// The same 8784 values pass once each has a time point, although all time points are 0: the
	// check does not look at their values.
	data.m_dataTimePoints.assign(8784, 0);
	EXPECT_NO_THROW(KorInterfaceEditWidgetIndoorASHRAE160Simplified::checkHourlyAnnualData(data));
	// The time points are removed first, so that the 8760 values are accepted for their number
	// alone.
	data.m_dataTimePoints.clear();
	data.m_data[WTX::ClimateDataLoader::Temperature].assign(8760, 0);
	EXPECT_NO_THROW(KorInterfaceEditWidgetIndoorASHRAE160Simplified::checkHourlyAnnualData(data));

	// the EPW reader drops 29 February of a leap year, so such a file previews one normal year
	useClimateFile("leap.epw", epwFile(5, 60, true));
	// 8784 rows less the 24 hours of 29 February leave the 8760 points expected below.
	KorInterfaceEditWidgetIndoorASHRAE160Simplified w;
	w.populateUi(Interface());
	EXPECT_TRUE(chartShown(w, "widgetChartIndoorTemperature")) << labelText(w).toStdString();
	EXPECT_EQ(xValues(chartModel(w, "widgetChartIndoorTemperature"), 0).size(), 8760u);
}

// ---- intermediate indoor model ----

using ASHRAE160IntermediateTest = ASHRAE160Fixture;

TEST_F(ASHRAE160IntermediateTest, NewWidgetAndForeignInterfaceShowDefaults) {
	KorInterfaceEditWidgetIndoorASHRAE160Intermediate w;
	Interface constant;
	constant.m_type = Interface::IT_EngineeringIndoor;
	constant.m_climateTypeIndoor = Interface::CTI_IndoorUserData;
	// Round 0 looks at the widget as constructed, round 1 at the same widget after reading an
	// indoor interface of another climate type, whose lack of ASHRAE 160 values must lead to the
	// same form.
	for (int round = 0; round < 2; ++round) {
		SCOPED_TRACE(round == 0 ? "new widget" : "constant indoor interface");
		if (round == 1)
			w.populateUi(constant);
		EXPECT_EQ(child<QComboBox>(w, "comboBoxOccupancyType")->currentData().toInt(), 0);
		EXPECT_EQ(child<QComboBox>(w, "comboBoxVentilationMode")->currentData().toInt(), 0);
		EXPECT_EQ(child<QSpinBox>(w, "spinBoxBedrooms")->value(), 1);
		EXPECT_TRUE(child<QSpinBox>(w, "spinBoxBedrooms")->isEnabled());
		for (const char * box : { "checkBoxJettedTub", "checkBoxAirConditioning", "checkBoxDehumidification" })
			EXPECT_FALSE(child<QCheckBox>(w, box)->isChecked()) << box;
		struct Shown { const char * edit; const char * text; bool enabled; };
		// The enabled column follows from the default choices: standard ventilation locks the air
		// change, residential occupancy locks the moisture load but leaves the bedrooms open, and
		// dehumidification switched off locks the humidity set point.
		const Shown shown[] = {
			{ "lineEditBuildingVolume", "250", true },
			{ "lineEditAirChangeUser", "0.2", false },
			{ "lineEditMoistureLoadUserDefined", "288", false },
			{ "lineEditMaxHumiditySetPoint", "50", false },
			{ "lineEditHeatConductionCoefficient", "8", true },
			{ "lineEditVaporDiffusionCoefficient", "2.5e-08", true },
		};
		for (const Shown & s : shown) {
			EXPECT_EQ(edit(w, s.edit)->text(), s.text) << s.edit;
			EXPECT_EQ(edit(w, s.edit)->isEnabled(), s.enabled) << s.edit;
		}
	}
}

TEST_F(ASHRAE160IntermediateTest, StoresSevenParametersAndThreeFlags) {
	KorInterfaceEditWidgetIndoorASHRAE160Intermediate w;
	Interface out;
	w.storeInterface(out);
	EXPECT_EQ(out.m_type, Interface::IT_EngineeringIndoor);
	EXPECT_EQ(out.m_otherSideType, Interface::OST_SideIndoor);
	EXPECT_EQ(out.m_climateTypeIndoor, Interface::CTI_IndoorASHRAE160Intermediate);
	EXPECT_EQ(out.m_indoorASHRAE160OccupancyType, Interface::IAO_ASHRAE160Residential);
	EXPECT_EQ(out.m_indoorASHRAE160VentilationType, Interface::IAV_ASHRAE160VentDefaultStandard);
	// As on the simplified page, flags that are off are still written with their keyword, so that
	// off can be told from never set.
	for (Interface::flag_t f : { Interface::IF_UseIndoorCooling, Interface::IF_ASHRAE160Dehumidify, Interface::IF_ASHRAE160JettedTub }) {
		EXPECT_EQ(out.m_flag[f].name, KORVINA::KeywordList::Keyword("Interface::flag_t", f));
		EXPECT_FALSE(out.m_flag[f].state);
	}
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_CustomIndoorHeatTransferCoefficient, "W/m2K"), 8);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_CustomIndoorVaporTransferCoefficient, "s/m"), 2.5e-8);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_ASHRAE160Bedrooms, "---"), 1);
	// The raw value is in the base unit: the 288 in the field are g/h, and 0.288 kg / 3600 s =
	// 8e-5 kg/s. Moisture load, air change and set point are stored although their fields are
	// disabled by the default choices.
	EXPECT_NEAR(out.m_para[Interface::IP_ASHRAE160MoistureGenerationRate].value, 8e-5, 1e-15);	// kg/s
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_ASHRAE160BuildingVolume, "m3"), 250);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_ASHRAE160AirChangeRate, "1/h"), 0.2);
	EXPECT_NEAR(out.m_para[Interface::IP_ASHRAE160HumiditySetpoint].value, 0.5, 1e-12);
	EXPECT_FALSE(out.paraSet(Interface::IP_ASHRAE160VentilationRate));

	// read back: the same form
	out.m_para[Interface::IP_ASHRAE160Bedrooms].set("ASHRAE160Bedrooms", 3.7, ZEK::Unit("---"));
	out.m_indoorASHRAE160OccupancyType = Interface::IAO_ASHRAE160UserDefinedMoisture;
	out.m_flag[Interface::IF_ASHRAE160JettedTub].state = true;
	w.populateUi(out);
	// 3.7 bedrooms are cut to 3, not rounded to 4. The spin box is locked because the moisture
	// load is now user defined and no longer derived from the bedrooms.
	EXPECT_EQ(child<QSpinBox>(w, "spinBoxBedrooms")->value(), 3);
	EXPECT_FALSE(child<QSpinBox>(w, "spinBoxBedrooms")->isEnabled());
	EXPECT_TRUE(edit(w, "lineEditMoistureLoadUserDefined")->isEnabled());
	EXPECT_EQ(edit(w, "lineEditMoistureLoadUserDefined")->text(), "288");
	EXPECT_TRUE(child<QCheckBox>(w, "checkBoxJettedTub")->isChecked());
}

TEST_F(ASHRAE160IntermediateTest, CheckInputNamesTheFirstInvalidInput) {
	// Each case changes a new widget through change and names the one message that checkInput()
	// must then give.
	struct Case { const char * what; std::function<void(QWidget &)> change; const char * message; };
	const Case cases[] = {
		{ "volume 0", [](QWidget & w) { finishEdit(w, "lineEditBuildingVolume", "0"); },
			"A valid building volume is required." },
		{ "user ventilation, empty air change", [](QWidget & w) {
				// Index 2 is the user-defined ventilation. Only with it is the air change checked;
				// the end of this test shows the same empty field passing under the default.
				child<QComboBox>(w, "comboBoxVentilationMode")->setCurrentIndex(2);
				finishEdit(w, "lineEditAirChangeUser", "");
			}, "A valid air change rate is required." },
		{ "air conditioning still checks the volume", [](QWidget & w) {
				// click() acts as the user does and also emits clicked, which setChecked() would
				// not.
				child<QCheckBox>(w, "checkBoxAirConditioning")->click();
				// The volume is still required although this group is now disabled, so the check
				// must not skip it along with the group.
				EXPECT_FALSE(child<QGroupBox>(w, "groupBoxNoHVAC")->isEnabled());
				finishEdit(w, "lineEditBuildingVolume", "-5");
			}, "A valid building volume is required." },
		{ "dehumidification above 100 %", [](QWidget & w) {
				// Ticking the box makes the set point count; 101 lies just above the upper limit
				// of 100 %.
				child<QCheckBox>(w, "checkBoxDehumidification")->click();
				finishEdit(w, "lineEditMaxHumiditySetPoint", "101");
			}, "A valid relative humidity is required." },
		{ "user moisture load negative", [](QWidget & w) {
				child<QComboBox>(w, "comboBoxOccupancyType")->setCurrentIndex(1);
				finishEdit(w, "lineEditMoistureLoadUserDefined", "-1");
			}, "A valid moisture load is required." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		KorInterfaceEditWidgetIndoorASHRAE160Intermediate w;
		m_criticals.clear();
		c.change(w);
		EXPECT_FALSE(w.checkInput());
		// Asserted, not just expected, because the next lines read element 0.
		ASSERT_EQ(m_criticals.size(), 1u);
		EXPECT_EQ(m_criticals[0].first, "Input error");
		EXPECT_EQ(m_criticals[0].second, c.message);
		// the page still writes its entries (the editor keeps what the user left as shown and
		// refuses the typed value by this check)
		Interface out;
		w.storeInterface(out);
		EXPECT_EQ(out.m_climateTypeIndoor, Interface::CTI_IndoorASHRAE160Intermediate);
	}

	// the limits that are allowed; an empty air change passes while the default ventilation is chosen
	KorInterfaceEditWidgetIndoorASHRAE160Intermediate w;
	finishEdit(w, "lineEditBuildingVolume", "100000");
	finishEdit(w, "lineEditAirChangeUser", "");
	m_criticals.clear();
	EXPECT_TRUE(w.checkInput());
	EXPECT_TRUE(m_criticals.empty());
	Interface out;
	w.storeInterface(out);
	// The emptied field was never accepted, so the value stored is the last valid one, the default
	// 0.2.
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_ASHRAE160AirChangeRate, "1/h"), 0.2);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_ASHRAE160BuildingVolume, "m3"), 100000);
}

TEST_F(ASHRAE160IntermediateTest, EndedEditRunsPreviewWithNewInputs) {
	useClimateFile("mild.epw", epwFile(10, 70));
	KorInterfaceEditWidgetIndoorASHRAE160Intermediate w;
	w.populateUi(Interface());
	ASSERT_TRUE(chartShown(w, "widgetChartIndoorTemperature")) << labelText(w).toStdString();
	GRAFO::LineSeriesContentModel * rh = chartModel(w, "widgetChartIndoorRelativeHumidity");
	ASSERT_EQ(rh->seriesCount(), 1);
	EXPECT_EQ(xValues(rh, 0).size(), 8760u);
	EXPECT_EQ(rh->axisData(AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMaximum).toDouble(), 100);
	// Hour 1000 stands for any hour, as the climate is constant. The value is kept as a number
	// because the next preview replaces the series.
	const double before = yValues(rh, 0)[1000];

	// a larger house dilutes the same moisture: the delayed report comes at once when editing ends
	Panelo::ValidatingLineEdit * volume = edit(w, "lineEditBuildingVolume");
	volume->setText("2500");
	// setText() does not emit textEdited, so it is emitted by hand to start the delayed report as
	// typing would.
	emit volume->textEdited("2500");
	emit volume->editingFinished();
	EXPECT_EQ(rh->seriesCount(), 1);
	// The volume grows from the default 250 to 2500 m3 while the moisture source stays the same,
	// so the humidity must fall.
	EXPECT_LT(yValues(rh, 0)[1000], before);

	// an invalid entry reports nothing: the last preview stays
	volume->setText("0");
	emit volume->textEdited("0");
	emit volume->editingFinished();
	EXPECT_TRUE(chartShown(w, "widgetChartIndoorRelativeHumidity"));
	// Called directly, the update reads the fields again, finds the volume of 0 and hides the
	// charts that the ignored edit had left standing.
	w.updateASHRAE160View();
	EXPECT_EQ(labelText(w), INVALID_INPUT);
	EXPECT_FALSE(chartShown(w, "widgetChartIndoorRelativeHumidity"));

	// resetDefaults() makes all entries valid again and updates the view, so the label must change
	// from the input message to the one about the missing climate file.
	m_handler->project().m_init.m_climateDataFilePath = ZEK::Path();
	w.resetDefaults();
	EXPECT_EQ(labelText(w), NO_CLIMATE_FILE);
	EXPECT_FALSE(chartShown(w, "widgetChartIndoorRelativeHumidity"));
}

} // namespace
