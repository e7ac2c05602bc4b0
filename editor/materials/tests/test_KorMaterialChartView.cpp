/*
 * Checks what the four charts of the material view draw for different fixture materials, by
 * reading back the series and axis settings held by the chart models. A test builds a material,
 * passes it through stored() so that it has been written and read once, hands it to the view with
 * setMaterial() and then asks the fixture's accessors for points and axis limits. A combo box
 * change has to reach the model at once, because the tests read it straight afterwards. Two tests
 * look at the axes as Qwt lays them out, which takes a replot or a pass of the event loop first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QComboBox>
#include <QCoreApplication>

#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "KorMaterialViewChartWidget.h"
#include "MaterialEditFixtures.h"
#include "MaterialFunctionFixtures.h"

namespace {

typedef PORA::Material M;
typedef GRAFO::AbstractCartesianChartModel Axes;
using MaterialFunctionFixtures::spline;

/*! The chart view with its charts and combo boxes by number 1..4. */
class ChartView : public ::testing::Test {
protected:
	// Needs a chart number from 1 to 4: the chart is looked up by its object name and used
	// directly. The cast relies on the chart holding a line series model.
	GRAFO::LineSeriesContentModel * model(int chart) {
		GRAFO::Chart * c = m_view.findChild<GRAFO::Chart*>(QString("widgetChart%1").arg(chart));
		return static_cast<GRAFO::LineSeriesContentModel*>(c->model());
	}
	QComboBox * combo(int chart) {
		return m_view.findChild<QComboBox*>(QString("comboBoxChartSelection%1").arg(chart));
	}
	// An empty chart has no series at all, so it counts as 0 points without series 0 being asked
	// for. The tests recognise a curve that cannot be drawn by this 0.
	int points(int chart) {
		GRAFO::LineSeriesContentModel * m = model(chart);
		return m->seriesCount() == 0 ? 0 : m->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesSize).toInt();
	}
	// The index i must be below points(chart); like y(), this reads series 0.
	double x(int chart, int i) { return model(chart)->xValues(0)[i]; }
	double y(int chart, int i) { return model(chart)->yValues(0)[i]; }
	// Takes an axis position and a role of Axes. A role without a number comes back as 0, so a
	// limit expected to be 0 would not show that it was set.
	double axis(int chart, int position, int role) { return model(chart)->axisData(position, role).toDouble(); }
	/*! The material as the database would hand it over: written and read. */
	M stored(const M & m) {
		return MaterialFunctionFixtures::writtenAndRead(m, m_dir, "material_12.m6");
	}

	KorvinaTest::MessageRecorder	m_log;
	KorvinaTest::ScratchDir			m_dir;
	KorMaterialViewChartWidget		m_view;
};

} // namespace


TEST_F(ChartView, EmptyUntilAMaterialIsSet) {
	// The start kinds, read with c - 1 because the charts count from 1. Chart 4 starts on kind 4,
	// so kinds 3 and 5 appear in no chart until a combo box is changed.
	const int choices[] = { 0, 1, 2, 4 };
	for (int c = 1; c <= 4; ++c) {
		EXPECT_EQ(model(c)->seriesCount(), 0) << c;
		EXPECT_EQ(combo(c)->count(), 6);
		EXPECT_EQ(combo(c)->currentIndex(), choices[c - 1]) << c;
	}
	EXPECT_EQ(combo(1)->itemText(0), "Sorption isotherm: ThetaL(rh)");
	EXPECT_EQ(combo(4)->itemText(5), "Liquid conductivity: Kl(rh)");
	EXPECT_EQ(m_view.objectName(), "KorMaterialViewChartWidget");
}


TEST_F(ChartView, RetentionCurveMaterial) {
	M m = MaterialFunctionFixtures::hygricMaterial();
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal] = spline({ 0, 0.1, 0.3 }, { -10.7, -11, -12 });
	m_view.setMaterial(stored(m));

	// the isotherm sampled from the retention curve, 0 % to 100 %
	ASSERT_EQ(points(1), 201);
	EXPECT_EQ(x(1, 0), 0);
	EXPECT_NEAR(x(1, 200), 100, 1e-9);
	EXPECT_NEAR(y(1, 200), 0.3, 1e-6);
	// The axis ends exactly at the last sample, about 0.3, with no margin, and autoscaling is off
	// so that Qwt does not round the limit up.
	EXPECT_EQ(axis(1, Axes::YAxis, Axes::AxisMaximum), y(1, 200));
	EXPECT_EQ(axis(1, Axes::XAxis, Axes::AxisMaximum), 100);
	EXPECT_FALSE(model(1)->axisData(Axes::YAxis, Axes::AxisAutoscale).toBool());
	EXPECT_EQ(model(1)->axisData(Axes::XAxis, Axes::AxisTitleText).toString(), "Relative Humidity [%]");

	// the retention table itself
	ASSERT_EQ(points(2), 5);
	// The table starts with the largest moisture content, so the first point also gives the axis
	// maximum.
	EXPECT_EQ(y(2, 0), 0.3);
	EXPECT_EQ(axis(2, Axes::YAxis, Axes::AxisMaximum), 0.3);
	EXPECT_EQ(axis(2, Axes::XAxis, Axes::AxisMaximum), 12);

	// Kv from its table
	ASSERT_EQ(points(3), 3);
	// The table holds logarithms and the chart draws the power: 10^-10.7 is about 2.0e-11. The
	// tolerance has to be far below that value, or a wrong curve would pass.
	EXPECT_NEAR(y(3, 0), std::pow(10, -10.7), 1e-22);
	EXPECT_TRUE(model(3)->axisData(Axes::YAxis, Axes::AxisLogarithmic).toBool());
	EXPECT_EQ(model(3)->axisData(Axes::YAxis, Axes::AxisMaxMinorScale).toInt(), 9);
	// A logarithmic axis gets a margin of 5 % above the largest value, here about 2.1e-11, unlike
	// the moisture axes above.
	EXPECT_NEAR(axis(3, Axes::YAxis, Axes::AxisMaximum), 1.05 * std::pow(10, -10.7), 1e-22);
	EXPECT_NEAR(axis(3, Axes::XAxis, Axes::AxisMaximum), 0.3, 1e-12);

	// over relative humidity: the moisture content at -1e6 Pa lies at 99.26 %
	combo(3)->setCurrentIndex(3);
	ASSERT_EQ(points(3), 3);
	// Point 1 is the table's moisture content 0.1. The exponent is -1e6 / 1.354e8 = -0.00739, and
	// its exponential 0.99264 gives 99.26 %.
	EXPECT_NEAR(x(3, 1), 100 * std::exp(-1e6 / (461.89 * 1000 * 293.15)), 1e-9);
	EXPECT_NEAR(x(3, 1), 99.26, 0.005);
	EXPECT_EQ(axis(3, Axes::XAxis, Axes::AxisMaximum), 100);
}


TEST_F(ChartView, IsothermMaterialGetsASampledRetentionCurve) {
	M m = MaterialFunctionFixtures::baseMaterial();
	m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_RH] = spline({ 0, 0.5, 0.9, 1 }, { 0, 0.01, 0.05, 0.3 });
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal] = spline({ 0, 0.3 }, { -10.7, -12 });
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal] = spline({ 0, 0.3 }, { -20, -9 });
	m_view.setMaterial(stored(m));
	// The isotherm is now the given table, so its four points appear unsampled, with the humidity
	// 0.5 drawn as 50 %. The retention curve is the derived one and gets 401 samples.
	ASSERT_EQ(points(1), 4);
	EXPECT_NEAR(x(1, 1), 50, 1e-9);
	ASSERT_EQ(points(2), 401);
	EXPECT_EQ(x(2, 0), 0);
	EXPECT_EQ(x(2, 400), 12);
	// The moisture content is largest at the lowest suction pressure, so the first sample sets the
	// axis maximum.
	EXPECT_EQ(axis(2, Axes::YAxis, Axes::AxisMaximum), y(2, 0));
	EXPECT_EQ(model(2)->axisData(Axes::XAxis, Axes::AxisTitleText).toString(),
		"Logarithm of Suction Pressure<br>[log10(Pa)]");
}


TEST_F(ChartView, VapourOnlyMaterialHasNoLiquidCharts) {
	M m = MaterialFunctionFixtures::hygricMaterial();
	m.m_identification.m_flags = PORA::MaterialIdentification::WATER_TIGHT;
	// The liquid conductivity table and the single MP_KLEFF value are both removed, so that
	// neither is left to draw a liquid curve from.
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal].clear();
	m.m_paraTransport[M::MP_KLEFF].clear();
	m_view.setMaterial(stored(m));
	EXPECT_GT(points(1), 0);
	EXPECT_GT(points(2), 0);
	EXPECT_GT(points(3), 0);
	EXPECT_EQ(points(4), 0);
	// Kind 4, the start choice of chart 4, and kind 5 are both liquid conductivity and stay empty.
	// Kind 3 then draws in the same chart, so an empty curve does not block the next choice.
	combo(4)->setCurrentIndex(5);
	EXPECT_EQ(points(4), 0);
	combo(4)->setCurrentIndex(3);
	EXPECT_GT(points(4), 0);
	combo(4)->setCurrentIndex(4);
}


TEST_F(ChartView, LiquidConductivityAxisSpansAtMostFourDecades) {
	M m = MaterialFunctionFixtures::hygricMaterial();
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal] = spline({ 0, 0.3 }, { -15, -9 });
	m_view.setMaterial(stored(m));
	ASSERT_EQ(points(4), 2);
	// The table spans six decades, from 1e-15 to 1e-9. The minimum is four decades below the
	// largest value, 1e-9 / 1e4 = 1e-13, and is not counted from the padded maximum 1.05e-9.
	EXPECT_NEAR(axis(4, Axes::YAxis, Axes::AxisMinimum), 1e-13, 1e-25);
	EXPECT_NEAR(axis(4, Axes::YAxis, Axes::AxisMaximum), 1.05e-9, 1e-21);
	EXPECT_EQ(model(4)->axisData(Axes::YAxis, Axes::AxisTitleText).toString(), "Liquid conductivity<br>[s]");

	// the drawn axis spans what the model says, four decades and a little
	GRAFO::Chart * chart = m_view.findChild<GRAFO::Chart*>("widgetChart4");
	// Qwt works out the scale division during a replot; without it the bounds read below could be
	// those of an earlier state.
	chart->replot();
	const QwtScaleDiv & drawn = chart->axisScaleDiv(QwtPlot::yLeft);
	EXPECT_NEAR(std::log10(drawn.lowerBound()), -13, 0.01);
	EXPECT_NEAR(std::log10(drawn.upperBound()), std::log10(1.05e-9), 0.01);

	// the same chart on the sorption isotherm draws a linear axis again
	combo(4)->setCurrentIndex(0);
	chart->replot();
	// A null result of the cast means that the logarithmic scale engine has been replaced. Its
	// lower limit could not be 0, which the linear axis needs here.
	EXPECT_EQ(dynamic_cast<const QwtLogScaleEngine *>(chart->axisScaleEngine(QwtPlot::yLeft)), nullptr);
	EXPECT_NEAR(chart->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 0, 1e-12);
	EXPECT_NEAR(chart->axisScaleDiv(QwtPlot::yLeft).upperBound(), y(4, points(4) - 1), 1e-9);
}


TEST_F(ChartView, TableThatCannotBeDrawnLeavesItsChartEmpty) {
	M m = MaterialFunctionFixtures::hygricMaterial();
	// 10^60 is beyond the power function
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal] = spline({ 0, 0.3 }, { 60, -12 });
	M read = stored(m);
	// This test prepares the material itself before the view gets it. The oversized exponent must
	// neither make setMaterial() throw nor empty the chart of the liquid conductivity, which has a
	// table of its own.
	read.prepareCalculation(true);
	EXPECT_NO_THROW(m_view.setMaterial(read));
	EXPECT_EQ(points(3), 0);
	EXPECT_GT(points(4), 0);
	// At least one message is asked for, not exactly one, so the number of attempts to draw the
	// curve is left open.
	EXPECT_GE(m_log.count(ZEK::MessageType::Error, "Exponent too large"), 1);
}


TEST_F(ChartView, AxisTitlesFitTheirAxesAtTheDatabaseDialogsSize) {
	M m = MaterialFunctionFixtures::hygricMaterial();
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal] = spline({ 0, 0.1, 0.3 }, { -10.7, -11, -12 });
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal] = spline({ 0, 0.3 }, { -15, -9 });
	// the width and height the charts get beside the database table
	m_view.resize(270, 800);
	// The widget has to be visible for its layouts to give the charts their real sizes; the titles
	// are measured against these.
	m_view.show();
	m_view.setMaterial(stored(m));
	// Each kind is put into all four charts, because a title that fits one chart may be too long
	// for another of a different size.
	for (int kind = 0; kind < KorMaterialViewChartWidget::NUM_CurveKinds; ++kind) {
		for (int c = 1; c <= 4; ++c)
			combo(c)->setCurrentIndex(kind);
		// The new titles and sizes take effect in the event loop, so measuring before this pass
		// would see the old layout.
		QCoreApplication::processEvents();
		for (int c = 1; c <= 4; ++c) {
			GRAFO::Chart * chart = m_view.findChild<GRAFO::Chart*>(QString("widgetChart%1").arg(c));
			for (int axisId : { int(QwtPlot::xBottom), int(QwtPlot::yLeft) }) {
				const QString title = chart->axisWidget(axisId)->title().text();
				// An overflow of 0 or less means that the title fits its axis. The bracket checked
				// below shows that the unit is still part of the title and was not dropped to make
				// it fit.
				EXPECT_LE(MaterialEditFixtures::axisTitleOverflow(*chart, axisId), 0)
					<< "kind " << kind << " chart " << c << ": " << title.toStdString();
				EXPECT_TRUE(title.contains('[')) << title.toStdString();
			}
		}
	}
}
