#include <gtest/gtest.h>

#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QLocale>

#include <GRAFO/AbstractCartesianChartModel.h>
#include <GRAFO/PlotZoomer.h>
#include <KORVINA/Interface.h>
#include <Panelo/ValidatingLineEdit.h>

#include "KorInterfaceEditWidgetGroundDIN4108Critical.h"
#include "test_KorInterfaceEditWidgetBaseFixture.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

const double PI = 3.14159265358979323846;
/*! Capillary pressure in Pa for a relative humidity (fraction) by the Kelvin relation at 296.15 K. */
double kelvin(double relHum) { return std::log(relHum) * 136788723.5; }

/*! The widget's inputs. */
struct Inputs {
	explicit Inputs(const QWidget & w) :
		relHum(child<Panelo::ValidatingLineEdit>(w, "lineEditGroundRH")),
		capillary(child<Panelo::ValidatingLineEdit>(w, "lineEditGroundCapillaryPressure")),
		alpha(child<Panelo::ValidatingLineEdit>(w, "lineEditAlpha")),
		beta(child<Panelo::ValidatingLineEdit>(w, "lineEditBeta")),
		liquid(child<QCheckBox>(w, "checkBoxGroundLiquidTransport")),
		maximum(child<QLabel>(w, "labelGroundMaximumInfo")),
		chart(child<GRAFO::Chart>(w, "widgetChartTemperature"))
	{}

	/*! Relative humidity, capillary pressure, alpha and beta as shown. */
	std::vector<QString> texts() const { return { relHum->text(), capillary->text(), alpha->text(), beta->text() }; }

	Panelo::ValidatingLineEdit *	relHum;
	Panelo::ValidatingLineEdit *	capillary;
	Panelo::ValidatingLineEdit *	alpha;
	Panelo::ValidatingLineEdit *	beta;
	QCheckBox *						liquid;
	QLabel *						maximum;
	GRAFO::Chart *					chart;
};

using KorInterfaceEditWidgetCriticalGroundTest = InterfaceEditorFixture;

} // namespace


TEST_F(KorInterfaceEditWidgetCriticalGroundTest, AnnualSineWavePreview) {
	KorInterfaceEditWidgetGroundDIN4108Critical w;
	Inputs in(w);

	// the wave's parameters are shown read-only
	struct Field { const char * name; QString text; };
	const Field fields[] = { { "lineEditTMin", "1" }, { "lineEditTMax", "17" }, { "lineEditTMean", "9" },
		{ "lineEditAmplitude", "8" }, { "lineEditDayMin", "32" }, { "lineEditPeriod", "365" } };
	for (const Field & f : fields) {
		EXPECT_EQ(child<Panelo::ValidatingLineEdit>(w, f.name)->text(), f.text) << f.name;
		EXPECT_TRUE(child<Panelo::ValidatingLineEdit>(w, f.name)->isReadOnly()) << f.name;
	}

	// drawn at construction
	std::vector<ChartSeries> series = chartSeries(in.chart);
	ASSERT_EQ(series.size(), 1u);
	EXPECT_EQ(series[0].title, "Ground temperature");
	EXPECT_EQ(series[0].colour, QColor("#a00000"));
	ASSERT_EQ(series[0].x.size(), 366u);
	EXPECT_DOUBLE_EQ(series[0].x[0], 0);
	EXPECT_DOUBLE_EQ(series[0].x[365], 365);
	const double day0 = 9 + 8 * std::sin(-2 * PI * 10648800 / 31536000);
	EXPECT_NEAR(series[0].y[0], day0, 1e-9);
	EXPECT_NEAR(series[0].y[0], 2.18, 0.005);
	EXPECT_NEAR(series[0].y[32], 1.0, 1e-9);
	EXPECT_NEAR(series[0].y[365], day0, 1e-9);
	EXPECT_NEAR(series[0].y[214], 17.0, 0.001);
	EXPECT_EQ(in.maximum->text(), "Maximum ground temperature: 17.00 °C at day 214");

	typedef GRAFO::AbstractCartesianChartModel Axes;
	const GRAFO::AbstractChartModel * model = in.chart->model();
	EXPECT_EQ(model->chartData(GRAFO::AbstractChartModel::TitleText).toString(), "Ground temperature (DIN 4108-3 critical)");
	EXPECT_EQ(static_cast<const Axes *>(model)->axisData(Axes::XAxis, Axes::AxisTitleText).toString(), "Time [d]");
	EXPECT_EQ(static_cast<const Axes *>(model)->axisData(Axes::YAxis, Axes::AxisTitleText).toString(), "Temperature [°C]");
	EXPECT_FALSE(in.chart->zoomer()->isEnabled());

	// filling the widget replaces the values and keeps the one series
	w.populateUi(newInterface(Interface::IT_GroundContact));
	series = chartSeries(in.chart);
	ASSERT_EQ(series.size(), 1u);
	EXPECT_EQ(series[0].x.size(), 366u);
}


TEST_F(KorInterfaceEditWidgetCriticalGroundTest, MaximumInTheUsersLocale) {
	const QLocale previous;
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	{
		KorInterfaceEditWidgetGroundDIN4108Critical w;
		EXPECT_EQ(child<QLabel>(w, "labelGroundMaximumInfo")->text(), "Maximum ground temperature: 17,00 °C at day 214");
	}
	QLocale::setDefault(previous);
}


TEST_F(KorInterfaceEditWidgetCriticalGroundTest, ShownAndStored) {
	struct Case {
		const char *			what;
		Interface				iface;
		std::vector<QString>	shown;
		bool					liquid;
		double					capillary;	// stored, Pa
		double					alpha;		// stored, W/m2K
		double					beta;		// stored, s/m
		bool					taken = true;	// false: a pressure beyond the model, no humidity shown
	};
	Interface given = newInterface(Interface::IT_GroundContact);
	setPara(given, Interface::IP_GroundCapillaryPressure, -2e5, "Pa");
	setPara(given, Interface::IP_OutdoorHeatTransferCoefficient, 50, "W/m2K");
	setPara(given, Interface::IP_OutdoorVaporTransferCoefficient, 0.02, "s/m");
	setPara(given, Interface::IP_GroundRelativeHumidity, 10, "%");
	setFlag(given, Interface::IF_UseGroundLiquidTransport, true);
	// reading stops at the coefficient in a wrong unit: the pressure before it counts
	Interface wrongUnit = given;
	setPara(wrongUnit, Interface::IP_OutdoorHeatTransferCoefficient, 50, "m");

	// a hand-written pressure above -1 Pa: shown as stored (never rounded into the range), no humidity
	const auto beyond = [](double pressure) {
		Interface i = newInterface(Interface::IT_GroundContact);
		setPara(i, Interface::IP_GroundCapillaryPressure, pressure, "Pa");
		setFlag(i, Interface::IF_UseGroundLiquidTransport, true);
		return i;
	};
	const Case cases[] = {
		{ "new interface", newInterface(Interface::IT_GroundContact), { "99.9700", "-41043", "109", "0.01" },
		  false, kelvin(0.9997), 109, 0.01 },
		{ "pressure above saturation", beyond(1000), { "", "1000", "109", "0.01" }, true, 1000, 109, 0.01, false },
		{ "pressure between -1 and 0", beyond(-0.5), { "", "-0.5", "109", "0.01" }, true, -0.5, 109, 0.01, false },
		{ "pressure of saturation", beyond(-1), { "100.0000", "-1", "109", "0.01" }, true, -1, 109, 0.01 },
		{ "given values", given, { "99.8539", "-200000", "50", "0.02" }, true, -2e5, 50, 0.02 },
		{ "wrong unit", wrongUnit, { "99.8539", "-200000", "109", "0.01" }, true, -2e5, 109, 0.01 },
	};
	KorInterfaceEditWidgetGroundDIN4108Critical w;
	Inputs in(w);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		w.populateUi(c.iface);
		EXPECT_EQ(in.texts(), c.shown);
		EXPECT_EQ(in.liquid->isChecked(), c.liquid);
		EXPECT_EQ(in.capillary->isReadOnly(), !c.liquid);
		EXPECT_TRUE(in.capillary->isEnabled());
		EXPECT_EQ(in.capillary->isValid(), c.taken);
		EXPECT_EQ(w.checkInput(), c.taken);
		if (!c.taken)
			continue;

		Interface target = c.iface;
		w.storeInterface(target);
		EXPECT_FALSE(target.paraSet(Interface::IP_GroundRelativeHumidity));
		EXPECT_NEAR(paraValue(target, Interface::IP_GroundCapillaryPressure, "Pa"), c.capillary, 0.5);	// as shown
		EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_OutdoorHeatTransferCoefficient, "W/m2K"), c.alpha);
		EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_OutdoorVaporTransferCoefficient, "s/m"), c.beta);
		EXPECT_EQ(target.m_flag[Interface::IF_UseGroundLiquidTransport].name, "UseGroundLiquidTransport");
		EXPECT_EQ(target.m_flag[Interface::IF_UseGroundLiquidTransport].state, c.liquid);
	}
	// each pressure beyond the model is refused once, at the humidity it has none for
	ASSERT_EQ(m_criticals.size(), 2u);
	EXPECT_TRUE(m_criticals[0].second.startsWith("Not taken: \"\" is no number.")) << m_criticals[0].second.toStdString();
}


TEST_F(KorInterfaceEditWidgetCriticalGroundTest, MoistureEditsAndChecks) {
	KorInterfaceEditWidgetGroundDIN4108Critical w;
	Inputs in(w);
	w.show();
	w.populateUi(newInterface(Interface::IT_GroundContact));

	enterText(in.relHum, "100");
	EXPECT_EQ(in.capillary->text(), "-1");

	// a typed pressure stays when alpha is edited or the humidity is left without typing: it is
	// never re-derived from the four-decimal humidity
	in.liquid->setChecked(true);
	enterText(in.capillary, "-123456");
	EXPECT_EQ(in.relHum->text(), "99.9098");
	enterText(in.alpha, "110");
	in.relHum->setFocus();
	emit in.relHum->editingFinished();
	EXPECT_EQ(in.capillary->text(), "-123456");
	Interface target;
	w.storeInterface(target);
	EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_OutdoorHeatTransferCoefficient, "W/m2K"), 110);
	EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_GroundCapillaryPressure, "Pa"), -123456);

	// 0 % gives a pressure below its range: refused with the pressure focused, also read-only
	enterText(in.relHum, "0");
	EXPECT_EQ(in.capillary->text(), "-3149676756");
	in.liquid->setChecked(false);
	EXPECT_FALSE(w.checkInput());
	ASSERT_EQ(m_criticals.size(), 1u);
	// the read-only pressure shows a number derived from the humidity: its range is named
	EXPECT_EQ(m_criticals[0], std::make_pair(QString("Input error"),
		QString("The value -3149676756 lies outside the range of the field.")));
	EXPECT_EQ(w.focusWidget(), in.capillary);

	// the inputs are checked in order: humidity, alpha, beta, pressure
	enterText(in.beta, "-1");
	EXPECT_FALSE(w.checkInput());
	EXPECT_EQ(w.focusWidget(), in.beta);
	enterText(in.relHum, "101");
	EXPECT_FALSE(w.checkInput());
	EXPECT_EQ(w.focusWidget(), in.relHum);
	EXPECT_EQ(m_criticals.size(), 3u);
}
