/*
 * Tests the ground contact page, which computes a ground temperature curve from the location's
 * weather file and draws it beside the air temperature. Each test writes or names an EPW file,
 * sets it as the location climate and then fills the page; that order matters, as the preview is
 * calculated while the page is filled. Results are read from the page's fields, labels and chart
 * series. The last test covers the way between record and fields, including how relative humidity
 * and capillary pressure are derived from each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QCheckBox>
#include <QLabel>

#include <KORVINA/Interface.h>
#include <Panelo/ValidatingLineEdit.h>

#include <KorvinaTest/MessageRecorder.h>

#include "InterfaceTestClimateFiles.h"
#include "KorInterfaceEditWidgetGroundWTA2025.h"
#include "test_KorInterfaceEditWidgetBaseFixture.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

const double PI = 3.14159265358979323846;

/*! The widget's inputs and outputs. */
struct Inputs {
	// The widgets are looked up once by object name and belong to the page, so an Inputs object
	// must not be used after its page is gone.
	explicit Inputs(const QWidget & w) :
		depth(child<Panelo::ValidatingLineEdit>(w, "lineEditDepth")),
		diffusivity(child<Panelo::ValidatingLineEdit>(w, "lineEditDiffusivity")),
		phase(child<Panelo::ValidatingLineEdit>(w, "lineEditTMax")),
		relHum(child<Panelo::ValidatingLineEdit>(w, "lineEditGroundRH")),
		capillary(child<Panelo::ValidatingLineEdit>(w, "lineEditGroundCapillaryPressure")),
		liquid(child<QCheckBox>(w, "checkBoxGroundLiquidTransport")),
		error(child<QLabel>(w, "labelGroundCalculationError")),
		maximum(child<QLabel>(w, "labelGroundMaximumInfo")),
		chart(child<GRAFO::Chart>(w, "widgetChartGroundTemperature"))
	{}

	// The order is fixed, as the tests compare the whole list at once: depth, diffusivity, phase
	// shift, relative humidity, capillary pressure.
	std::vector<QString> texts() const {
		return { depth->text(), diffusivity->text(), phase->text(), relHum->text(), capillary->text() };
	}
	/*! The error text while the error label is shown, else empty. */
	QString shownError() const { return error->isHidden() ? QString() : error->text(); }

	Panelo::ValidatingLineEdit *	depth;
	Panelo::ValidatingLineEdit *	diffusivity;
	Panelo::ValidatingLineEdit *	phase;
	Panelo::ValidatingLineEdit *	relHum;
	Panelo::ValidatingLineEdit *	capillary;
	QCheckBox *						liquid;
	QLabel *						error;
	QLabel *						maximum;
	GRAFO::Chart *					chart;
};

using KorInterfaceEditWidgetWTAGroundTest = InterfaceEditorFixture;

} // namespace


TEST_F(KorInterfaceEditWidgetWTAGroundTest, PreviewFromConstantClimate) {
	setLocationClimate(writeEpwFile(m_dir.path("constant.epw")));
	KorInterfaceEditWidgetGroundWTA2025 w;
	Inputs in(w);
	// isHidden() gives the widget's own state. isVisible() would be false for each child here,
	// because the page itself is not shown.
	EXPECT_TRUE(in.chart->isHidden());
	EXPECT_TRUE(in.maximum->isHidden());

	// The page is filled twice to show that a new preview replaces the old series. If they were
	// added, the second run would find four instead of two.
	for (int run = 0; run < 2; ++run) {
		SCOPED_TRACE(run);
		w.populateUi(newInterface(Interface::IT_GroundContact));
		EXPECT_EQ(in.shownError(), QString());
		EXPECT_FALSE(in.chart->isHidden());
		EXPECT_FALSE(in.maximum->isHidden());
		// In a constant climate all hours are equally warm, and the first of them, day 0, is
		// reported as the maximum.
		EXPECT_EQ(in.maximum->text(), "Maximum ground temperature: 10.00 °C at day 0.00");

		const std::vector<ChartSeries> series = chartSeries(in.chart);
		ASSERT_EQ(series.size(), 2u);
		EXPECT_EQ(series[0].title, "Ambient air");
		EXPECT_EQ(series[0].colour, QColor("#3f4c95"));
		EXPECT_EQ(series[1].title, "Ground (WTA 6.2-2025)");
		EXPECT_EQ(series[1].colour, QColor("#a00000"));
		ASSERT_EQ(series[0].x.size(), 8760u);
		EXPECT_DOUBLE_EQ(series[0].x.front(), 0);
		// The x axis counts days from hourly values: 8760 hours are 365 days, and the last hour
		// has index 8759, so it lies at 8759 / 24 = 364.9583 and not at 365.
		EXPECT_NEAR(series[0].x.back(), 8759.0 / 24, 1e-9);
		EXPECT_NEAR(series[0].x.back(), 364.9583, 1e-4);
		ASSERT_EQ(series[1].y.size(), 8760u);
		EXPECT_NEAR(series[1].x.back(), 8759.0 / 24, 1e-9);
		const auto range = std::minmax_element(series[1].y.begin(), series[1].y.end());
		EXPECT_NEAR(*range.first, 10, 1e-9);
		EXPECT_NEAR(*range.second, 10, 1e-9);
	}
}


// Deeper ground follows the yearly wave of the air with a smaller amplitude; editing the depth
// updates the preview.
TEST_F(KorInterfaceEditWidgetWTAGroundTest, DepthDampsTheYearlyWave) {
	EpwContent wave;
	// One full sine over the year around 10 °C, from 0 to 20 °C. The peak of 20 is reached at hour
	// 2190, a quarter of the year.
	wave.m_temperature = [](unsigned int h) { return 10 + 10 * std::sin(2 * PI * h / 8760); };
	setLocationClimate(writeEpwFile(m_dir.path("wave.epw"), wave));
	KorInterfaceEditWidgetGroundWTA2025 w;
	Inputs in(w);
	w.populateUi(newInterface(Interface::IT_GroundContact));

	// Reads the maximum from the drawn ground series, which is the second one. A missing series is
	// reported and gives 0, which also fails the lower limits checked below.
	auto groundMaximum = [&in]() {
		const std::vector<ChartSeries> series = chartSeries(in.chart);
		EXPECT_EQ(series.size(), 2u);
		return series.size() == 2 ? *std::max_element(series[1].y.begin(), series[1].y.end()) : 0.0;
	};
	const double atOneMetre = groundMaximum();
	// The limits state damping without fixing a number: below the air's peak of 20, but clearly
	// above the mean of 10.
	EXPECT_GT(atOneMetre, 12);
	EXPECT_LT(atOneMetre, 20);
	const QString label = in.maximum->text();
	EXPECT_TRUE(label.startsWith("Maximum ground temperature: " + QString::number(atOneMetre, 'f', 2) + " °C at day "))
		<< label.toStdString();

	// Only the field is edited and the page is not filled again, so a changed curve proves that
	// the edit itself starts the calculation.
	enterText(in.depth, "5");
	const double atFiveMetres = groundMaximum();
	EXPECT_LT(atFiveMetres, atOneMetre - 1);
	EXPECT_GT(atFiveMetres, 10);
	EXPECT_NE(in.maximum->text(), label);
}


// The location climate path may name the project's folder by its placeholder.
TEST_F(KorInterfaceEditWidgetWTAGroundTest, ClimateFileBesideTheProject) {
	const std::string folder = m_dir.path("project");
	std::filesystem::create_directories(folder);
	// The project has to be saved first, since only then is there a folder that the placeholder
	// can stand for.
	ASSERT_EQ(m_handler->saveProject(nullptr, QString::fromStdString(folder + "/wall.k6p"), false), 0);
	writeEpwFile(folder + "/site.epw");
	setLocationClimate("${Project Directory}/site.epw");

	KorInterfaceEditWidgetGroundWTA2025 w;
	Inputs in(w);
	w.populateUi(newInterface(Interface::IT_GroundContact));
	EXPECT_EQ(in.shownError(), QString());
	EXPECT_EQ(chartSeries(in.chart).size(), 2u);
}


TEST_F(KorInterfaceEditWidgetWTAGroundTest, PreviewFailures) {
	const std::string goodFile = writeEpwFile(m_dir.path("good.epw"));
	EpwContent noRows;
	noRows.m_rows = 0;
	const std::string headerOnly = writeEpwFile(m_dir.path("header.epw"), noRows);
	Interface tooDeep = newInterface(Interface::IT_GroundContact);
	// 101 m exceeds the depth the page accepts. The weather file of this case is good, so the
	// error can only come from the input.
	setPara(tooDeep, Interface::IP_GroundDepth, 101, "m");

	struct Case {
		const char *	what;
		std::string		file;
		Interface		iface;
		QString			error;
		bool			loaderMessages;
	};
	// Files that are absent are caught before loading and leave no loader message. The file with a
	// header but no rows is opened, so the loader reports its own error in addition to the text on
	// the page.
	const Case cases[] = {
		{ "no file", "", newInterface(Interface::IT_GroundContact),
		  "Ground climate preview requires a valid location weather file.", false },
		{ "missing file", m_dir.path("missing.epw"), newInterface(Interface::IT_GroundContact),
		  "Ground climate preview requires a valid location weather file.", false },
		{ "no data rows", headerOnly, newInterface(Interface::IT_GroundContact),
		  "Could not read location climate data for preview.", true },
		{ "depth out of range", goodFile, tooDeep, "Invalid/missing input data. Cannot compute ground temperature.", false },
	};

	KorInterfaceEditWidgetGroundWTA2025 w;
	Inputs in(w);
	// A successful preview comes first, so that chart and maximum label are showing and the
	// failures below really have to hide them.
	setLocationClimate(goodFile);
	w.populateUi(newInterface(Interface::IT_GroundContact));
	ASSERT_EQ(chartSeries(in.chart).size(), 2u);

	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		setLocationClimate(c.file);
		// A new recorder for each case keeps the loader's message from being found again in the
		// case that follows.
		KorvinaTest::MessageRecorder messages;
		w.populateUi(c.iface);
		EXPECT_EQ(in.shownError(), c.error);
		EXPECT_TRUE(in.chart->isHidden());
		EXPECT_TRUE(in.maximum->isHidden());
		EXPECT_EQ(messages.find(ZEK::MessageType::Error, "Error reading climate data file.") != nullptr, c.loaderMessages);
		// the last drawn series stay in the model
		EXPECT_EQ(chartSeries(in.chart).size(), 2u);
	}

	// a valid file again: the chart is back
	setLocationClimate(goodFile);
	w.populateUi(newInterface(Interface::IT_GroundContact));
	EXPECT_EQ(in.shownError(), QString());
	EXPECT_FALSE(in.chart->isHidden());
}


TEST_F(KorInterfaceEditWidgetWTAGroundTest, ShownStoredAndChecked) {
	setLocationClimate(writeEpwFile(m_dir.path("constant.epw")));
	KorInterfaceEditWidgetGroundWTA2025 w;
	Inputs in(w);
	w.show();

	w.populateUi(newInterface(Interface::IT_GroundContact));
	// The humidity follows from the pressure as exp(p / 136788723.5): -41043 Pa gives 0.9997,
	// shown as 99.9700 %.
	EXPECT_EQ(in.texts(), (std::vector<QString>{ "1", "0.0048", "4704", "99.9700", "-41043" }));
	EXPECT_FALSE(in.liquid->isChecked());
	EXPECT_TRUE(in.capillary->isReadOnly());

	Interface given = newInterface(Interface::IT_GroundContact);
	setPara(given, Interface::IP_GroundDepth, 2, "m");
	setPara(given, Interface::IP_GroundMaterialDiffusivity, 0.002, "m2/h");
	setPara(given, Interface::IP_GroundPhaseShiftSurface, 5000, "h");
	setPara(given, Interface::IP_GroundCapillaryPressure, -1e5, "Pa");
	setPara(given, Interface::IP_GroundRelativeHumidity, 10, "%");		// never read, always cleared
	setFlag(given, Interface::IF_UseGroundLiquidTransport, true);
	w.populateUi(given);
	// The stored 10 % is ignored. The humidity shown is derived from the pressure: exp(-100000 /
	// 136788723.5) = 0.999269, that is 99.9269 %.
	EXPECT_EQ(in.texts(), (std::vector<QString>{ "2", "0.002", "5000", "99.9269", "-100000" }));
	EXPECT_TRUE(in.liquid->isChecked());
	EXPECT_FALSE(in.capillary->isReadOnly());
	EXPECT_TRUE(w.checkInput());

	// The target is a copy that still contains the 10 % humidity, so the store has to remove the
	// parameter actively and not merely refrain from writing it.
	Interface target = given;
	w.storeInterface(target);
	EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_GroundDepth, "m"), 2);
	EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_GroundMaterialDiffusivity, "m2/h"), 0.002);
	EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_GroundPhaseShiftSurface, "h"), 5000);
	EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_GroundCapillaryPressure, "Pa"), -1e5);
	EXPECT_FALSE(target.paraSet(Interface::IP_GroundRelativeHumidity));
	EXPECT_TRUE(target.flagOn(Interface::IF_UseGroundLiquidTransport));

	// a hand-written pressure above -1 Pa lies beyond the model: shown as stored, never rounded into
	// the field's range, and no humidity for it (the preview says its input is missing)
	const struct { double pressure; const char * shown; const char * relHum; } beyond[] = {
		{ 1000, "1000", "" }, { 0, "0", "" }, { -0.5, "-0.5", "" }, { -1, "-1", "100.0000" } };
	// -1 Pa is the last valid pressure and already rounds to 100.0000 %. At -0.5 Pa the field is
	// invalid, the humidity stays empty and the preview shows an error.
	for (const auto & b : beyond) {
		SCOPED_TRACE(b.shown);
		Interface wet = given;
		setPara(wet, Interface::IP_GroundCapillaryPressure, b.pressure, "Pa");
		w.populateUi(wet);
		EXPECT_EQ(in.capillary->text().toStdString(), b.shown);
		EXPECT_EQ(in.relHum->text().toStdString(), b.relHum);
		EXPECT_EQ(in.capillary->isValid(), b.pressure <= -1);
		EXPECT_EQ(in.shownError().isEmpty(), b.pressure <= -1);
	}
	// Filling the page with values outside the range marks the fields but opens no dialog; that is
	// left to checkInput().
	EXPECT_TRUE(m_criticals.empty());
	// far below the field's range: as stored in the exponent form, not as a row of 309 digits
	const struct { double pressure; const char * shown; } below[] = { { -1e308, "-1e+308" }, { -1.5e9, "-1500000000" } };
	for (const auto & b : below) {
		SCOPED_TRACE(b.shown);
		Interface dry = given;
		setPara(dry, Interface::IP_GroundCapillaryPressure, b.pressure, "Pa");
		w.populateUi(dry);
		EXPECT_EQ(in.capillary->text().toStdString(), b.shown);
		EXPECT_FALSE(in.capillary->isValid());
	}

	// reading stops at a value in a wrong unit: what came before counts, the rest is default
	Interface wrongUnit = given;
	// Metres cannot be converted to hours, so reading ends at the phase shift. Depth 2 and
	// diffusivity 0.002 were read before it, while the valid pressure of -100000 Pa comes after it
	// and falls back to -41043.
	setPara(wrongUnit, Interface::IP_GroundPhaseShiftSurface, 5000, "m");
	w.populateUi(wrongUnit);
	EXPECT_EQ(in.texts(), (std::vector<QString>{ "2", "0.002", "4704", "99.9700", "-41043" }));

	// 0.05 % lies below the pressure's range: refused, while the preview is still drawn
	in.liquid->setChecked(false);
	enterText(in.relHum, "0.05");
	// Here the relation runs the other way, from humidity to pressure: ln(0.0005) is about -7.6,
	// which gives roughly -1.04e9 Pa, rounded to whole pascals.
	EXPECT_EQ(in.capillary->text(), QString::number(std::round(std::log(0.0005) * 136788723.5), 'f', 0));
	EXPECT_EQ(in.shownError(), QString());
	EXPECT_FALSE(in.chart->isHidden());
	EXPECT_FALSE(w.checkInput());
	ASSERT_EQ(m_criticals.size(), 1u);
	EXPECT_EQ(m_criticals[0], std::make_pair(QString("Input error"), QString("The value %1 lies outside the range of "
		"the field.").arg(in.capillary->text())));
	// The focus goes to the pressure field, which holds the refused value, although the user typed
	// into the humidity field.
	EXPECT_EQ(w.focusWidget(), in.capillary);

	// the first invalid input in order gets the focus
	enterText(in.diffusivity, "0.2");
	EXPECT_FALSE(w.checkInput());
	EXPECT_EQ(w.focusWidget(), in.diffusivity);
}
