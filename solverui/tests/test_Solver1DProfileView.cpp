// The profile tab: data sets, pens, axis titles, hidden charts and progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPen>
#include <QProgressBar>

#include <KorvinaTest/MessageRecorder.h>

#include <GRAFO/AbstractCartesianChartModel.h>
#include <GRAFO/AbstractLineSeriesModel.h>
#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include "SolverUI/MonitoringSolverFramework.h"
#include "SolverUI/Solver1DProfileView.h"

#include <qwt_scale_widget.h>
#include <qwt_text.h>

namespace {

// Runs made-up element states through the monitoring framework into the profile view and checks
// what the view then holds: curves, pens, axis titles, hidden charts and the progress bar. Each
// refresh takes two steps in a fixed order: writeProgress fills the framework's cache from the
// data source, then updateProfiles lets the view read that cache. The tests change the fixture's
// states, segments or quantity columns before a refresh, and the helpers below read the result
// back from the chart models rather than from pixels. The last test is the exception: it lays the
// charts out and measures their drawn titles.
typedef GRAFO::AbstractLineSeriesModel LineModel;
typedef GRAFO::AbstractCartesianChartModel CartesianModel;

QString title(const GRAFO::LineSeriesContentModel * m, int i) {
	return m->seriesData(i, LineModel::SeriesTitleText).toString();
}

QPen seriesPen(const GRAFO::LineSeriesContentModel * m, int i) {
	return m->seriesData(i, LineModel::SeriesPen).value<QPen>();
}

// Copies the values out of the model's array, as long as its reported series size, so that a
// result does not depend on what a later refresh does to that array.
std::vector<double> yValues(const GRAFO::LineSeriesContentModel * m, int i) {
	const int n = m->seriesData(i, LineModel::SeriesSize).toInt();
	return std::vector<double>(m->yValues(unsigned(i)), m->yValues(unsigned(i)) + n);
}

QString axisTitle(const GRAFO::LineSeriesContentModel * m, int axis) {
	return m->axisData(axis, CartesianModel::AxisTitleText).toString();
}

/*! Three elements in one row; the framework refreshes on every call of refresh(). */
class ProfileViewFixture : public ::testing::Test {
protected:
	// The data source returns a copy of m_data, but the copy still points at m_states and
	// m_segments. A test can therefore edit either one in place, and the next refresh sees the
	// change.
	ProfileViewFixture() : m_framework(nullptr) {
		m_states = { { 293.15, 0.5, 10 }, { 283.15, 0.6, 20 }, { 273.15, 0.7, 30 } };
		m_segments.resize(1);
		m_segments[0].m_coordinates = { 0.1, 0.2, 0.3 };
		m_segments[0].m_volumes = { 0.1, 0.1, 0.1 };
		m_segments[0].m_elementNumbers = { 0, 1, 2 };
		m_data.m_kind = 0;
		m_data.m_segments = &m_segments;
		m_data.m_elementStates = &m_states;
		// Ten days in seconds, the length the progress bar is measured against.
		m_data.m_endTime = 10*86400;
		m_data.m_temperature = 0;
		m_data.m_relativeHumidity = 1;
		m_data.m_moistureMassDensity = 2;
		m_framework.setMonitorDataSource([this] { return m_data; });
		// The clock stands still, so no refresh ever falls due by elapsed time: only the forced
		// ones of refresh() fill the cache.
		m_framework.setClock([] { return 0.0; });
		m_view.m_framework = &m_framework;
	}

	/*! One forced cache refresh at t, then the view's update. */
	void refresh(double t) {
		// The mark has to be set again before each call, because a refresh overwrites
		// m_lastRefresh with the clock's reading. The false in the next call matters too: output
		// times never refresh the cache.
		m_framework.m_lastRefresh = MonitoringSolverFramework::ForceRefresh;
		m_framework.writeProgress(t, false);
		m_view.updateProfiles(t);
	}

	// Declared first and so destroyed last: it is there for the whole life of the framework and
	// the view.
	KorvinaTest::MessageRecorder					m_quiet;
	std::vector<std::vector<double> >				m_states;
	std::vector<KORVINA_MODEL::ProfileLayer>		m_segments;
	MonitorData										m_data;
	MonitoringSolverFramework						m_framework;
	// Declared after the framework it points to, so that it is destroyed before it.
	Solver1DProfileView								m_view;
};

} // namespace


TEST_F(ProfileViewFixture, DataSetsTitlesAndPens) {
	refresh(3600);
	const GRAFO::LineSeriesContentModel * profile = m_view.m_profileModel;
	ASSERT_EQ(profile->seriesCount(), 6);
	// every curve named in the legend: current values, minima (dotted) and maxima (dashed) on two
	// axes; the legend shows each curve's line, so that the three of a quantity tell apart
	const struct { const char * title; Qt::PenStyle style; const char * color; int width; bool left; } sets[] = {
		{ "Temperature [C]",					Qt::SolidLine, "#b02020", 2, true },
		{ "Min. temperature [C]",				Qt::DotLine,   "#a00000", 0, true },
		{ "Max. temperature [C]",				Qt::DashLine,  "#a00000", 0, true },
		{ "Relative humidity [%]",				Qt::SolidLine, "#00bfff", 3, false },
		{ "Min. relative humidity [%]",			Qt::DotLine,   "#1e90ff", 0, false },
		{ "Max. relative humidity [%]",			Qt::DashLine,  "#1e90ff", 0, false },
	};
	EXPECT_TRUE(profile->chartData(GRAFO::AbstractChartModel::LegendVisible).toBool());
	EXPECT_TRUE(m_view.m_moistureModel->chartData(GRAFO::AbstractChartModel::LegendVisible).toBool());
	EXPECT_FALSE(m_view.m_integralModel->chartData(GRAFO::AbstractChartModel::LegendVisible).toBool()) << "one curve";
	for (const GRAFO::LineSeriesContentModel * model : { profile,
			static_cast<const GRAFO::LineSeriesContentModel *>(m_view.m_moistureModel) }) {
		EXPECT_NE(model->chartData(GRAFO::AbstractChartModel::LegendIconStyle).toInt(), 0) << "a line, not a patch";
		EXPECT_GE(model->chartData(GRAFO::AbstractChartModel::LegendIconWidth).toInt(), 24) << "room for the dashes";
	}
	// The first three curves are the current, lowest and highest temperature. Each pair must
	// differ in line style, since the minimum and the maximum share one colour.
	for (int i = 0; i < 3; ++i)
		for (int j = i + 1; j < 3; ++j)
			EXPECT_NE(seriesPen(profile, i).style(), seriesPen(profile, j).style()) << i << " " << j;
	for (int i = 0; i < 6; ++i) {
		EXPECT_EQ(title(profile, i), QString(sets[i].title));
		const QPen pen = seriesPen(profile, i);
		EXPECT_EQ(pen.style(), sets[i].style) << i;
		EXPECT_EQ(pen.color().name(), QString(sets[i].color)) << i;
		EXPECT_EQ(pen.width(), sets[i].width) << i;
		EXPECT_EQ(profile->seriesData(i, LineModel::SeriesLeftAxis).toBool(), sets[i].left) << i;
	}
	// The states' kelvins in degrees Celsius: 293.15, 283.15 and 273.15 K give 20, 10 and 0.
	EXPECT_EQ(yValues(profile, 0), std::vector<double>({ 20, 10, 0 }));
	EXPECT_EQ(title(m_view.m_moistureModel, 0), QString("Moisture content [kg/m3]"));
	EXPECT_EQ(seriesPen(m_view.m_moistureModel, 2).color().name(), QString("#191970"));
	EXPECT_EQ(title(m_view.m_integralModel, 0), QString("Moisture content integral [kg]"));
	EXPECT_EQ(axisTitle(profile, CartesianModel::Y2Axis), QString("Relative humidity [%]"));
	EXPECT_EQ(axisTitle(m_view.m_integralModel, CartesianModel::XAxis), QString("Time [h]"));

	// later refreshes replace the values in the same data sets
	m_states[0][0] = 303.15;
	// Element 0 has warmed from 20 to 30 degrees. The current curve and the maximum move to 30
	// while the minimum stays at 20, and the integral has gained a second point, one for each
	// refresh.
	refresh(7200);
	ASSERT_EQ(profile->seriesCount(), 6);
	EXPECT_EQ(yValues(profile, 0), std::vector<double>({ 30, 10, 0 }));
	EXPECT_EQ(yValues(profile, 1), std::vector<double>({ 20, 10, 0 }));
	EXPECT_EQ(yValues(profile, 2), std::vector<double>({ 30, 10, 0 }));
	EXPECT_EQ(m_view.m_integralModel->seriesData(0, LineModel::SeriesSize).toInt(), 2);
}


// Curves are stored segment by segment: six profile curves, three moisture curves and one integral
// for each. The second segment's temperature therefore starts at index 6, its humidity at 9 and
// its moisture at 3.
TEST_F(ProfileViewFixture, EverySegmentKeepsItsOwnDataSets) {
	// Resized before the first refresh, so that the view meets both segments when it creates its
	// data sets. The pointer in m_data is to the vector itself and stays valid.
	m_segments.resize(2);
	m_segments[0].m_coordinates = { 0.1 };
	m_segments[0].m_volumes = { 0.1 };
	m_segments[0].m_elementNumbers = { 0 };
	m_segments[1].m_coordinates = { 0.3, 0.4 };
	m_segments[1].m_volumes = { 0.1, 0.1 };
	m_segments[1].m_elementNumbers = { 1, 2 };
	refresh(3600);
	ASSERT_EQ(m_view.m_profileModel->seriesCount(), 12);
	ASSERT_EQ(m_view.m_moistureModel->seriesCount(), 6);
	ASSERT_EQ(m_view.m_integralModel->seriesCount(), 2);
	m_states[2][0] = 313.15;
	refresh(7200);
	EXPECT_EQ(yValues(m_view.m_profileModel, 0), std::vector<double>({ 20 }));
	EXPECT_EQ(yValues(m_view.m_profileModel, 6), std::vector<double>({ 10, 40 }));
	EXPECT_EQ(yValues(m_view.m_profileModel, 9), std::vector<double>({ 60, 70 })) << "second segment's humidity";
	EXPECT_EQ(yValues(m_view.m_moistureModel, 3), std::vector<double>({ 20, 30 }));
	// Elements 1 and 2 hold 20 and 30 with volumes of 0.1 each: 20*0.1 + 30*0.1 = 5. Only a
	// temperature changed between the refreshes, so both points are equal.
	EXPECT_EQ(yValues(m_view.m_integralModel, 1), std::vector<double>({ 5, 5 }));
}


TEST_F(ProfileViewFixture, IntegralTimeAxisSwitchesToDays) {
	refresh(3600);
	// 43200 s are exactly 12 h and still shown in hours; 43300 s, just above, bring the change to
	// days.
	refresh(43200);
	EXPECT_EQ(axisTitle(m_view.m_integralModel, CartesianModel::XAxis), QString("Time [h]"));
	refresh(43300);
	EXPECT_EQ(axisTitle(m_view.m_integralModel, CartesianModel::XAxis), QString("Time [d]"));
	// Fetched only after the last refresh, when the points have been converted.
	const double * x = m_view.m_integralModel->xValues(0);
	// all earlier points follow: 1 h in days
	EXPECT_NEAR(x[0], 1.0/24, 1e-12);
	EXPECT_NEAR(x[2], 43300.0/86400, 1e-12);
}


TEST_F(ProfileViewFixture, MissingQuantities) {
	m_data.m_moistureMassDensity = MonitorData::NoQuantity;
	m_view.show();
	refresh(3600);
	// isHidden() tells whether the widget itself was hidden, whereas isVisible() would also depend
	// on its parents.
	EXPECT_TRUE(m_view.widgetProfile2->isHidden());
	EXPECT_TRUE(m_view.widgetIntegralMoisture->isHidden());
	EXPECT_FALSE(m_view.widgetProfile1->isHidden());
	EXPECT_EQ(m_view.m_profileModel->seriesCount(), 6);
	EXPECT_EQ(m_view.m_integralModel->seriesCount(), 0);
	refresh(7200);
	EXPECT_EQ(m_view.m_profileModel->seriesCount(), 6);
}


TEST_F(ProfileViewFixture, HumidityOnlyAndMoistureOnly) {
	{
		m_data.m_temperature = MonitorData::NoQuantity;
		// A framework and a view of their own start with an empty cache and no data sets, so the
		// column left out is missing from the first refresh on.
		MonitoringSolverFramework framework(nullptr);
		framework.setMonitorDataSource([this] { return m_data; });
		Solver1DProfileView view;
		view.m_framework = &framework;
		for (double t : { 1.0, 2.0 }) {
			framework.m_lastRefresh = MonitoringSolverFramework::ForceRefresh;
			framework.writeProgress(t, false);
			view.updateProfiles(t);
		}
		ASSERT_EQ(view.m_profileModel->seriesCount(), 3);
		EXPECT_EQ(title(view.m_profileModel, 0), QString("Relative humidity [%]"));
		EXPECT_FALSE(view.m_profileModel->seriesData(0, LineModel::SeriesLeftAxis).toBool());
		EXPECT_EQ(yValues(view.m_profileModel, 0), std::vector<double>({ 50, 60, 70 }));
	}
	{
		// moisture only: repeated updates refresh, never add data sets again
		m_data.m_relativeHumidity = MonitorData::NoQuantity;
		// The temperature is still switched off from the block above, which leaves moisture as the
		// only quantity.
		MonitoringSolverFramework framework(nullptr);
		framework.setMonitorDataSource([this] { return m_data; });
		Solver1DProfileView view;
		view.m_framework = &framework;
		for (double t : { 1.0, 2.0, 3.0 }) {
			framework.m_lastRefresh = MonitoringSolverFramework::ForceRefresh;
			framework.writeProgress(t, false);
			view.updateProfiles(t);
		}
		EXPECT_EQ(view.m_profileModel->seriesCount(), 0);
		EXPECT_EQ(view.m_moistureModel->seriesCount(), 3);
		EXPECT_EQ(view.m_integralModel->seriesCount(), 1);
	}
}


// The bar runs from 0 to 1000: 5 of 10 days give 500, and 1 of 10 days gives 100.
TEST_F(ProfileViewFixture, ProgressBar) {
	const struct { double t; double end; int kind; int expected; } cases[] = {
		{ 5*86400,	10*86400,	0, 500 },
		{ 20*86400,	10*86400,	0, 1000 },	// beyond the end time
		{ 1,		0,			0, 1000 },	// an end time of 0 shows a full bar
		{ 86400,	10*86400,	2, 100 },	// no profile: only the bar moves
	};
	for (const auto & c : cases) {
		m_data.m_endTime = c.end;
		m_data.m_kind = c.kind;
		// Called without writeProgress before it: the bar has to follow the time even while the
		// cache is empty.
		m_view.updateProfiles(c.t);
		EXPECT_EQ(m_view.progressBar->value(), c.expected) << c.t << " " << c.end;
		EXPECT_EQ(m_view.m_profileModel->seriesCount(), 0) << "nothing cached, nothing drawn";
	}
}


TEST_F(ProfileViewFixture, VerticalTitlesKeepTheirUnitOnShortCharts) {
	// heat and moisture: three charts, the first with a second axis
	refresh(1);
	refresh(2);
	// Saving an image does not create its folder.
	std::filesystem::create_directories(KORVINA_SCREENSHOT_DIR);
	// (the charts at their smallest, as on a small screen, in a larger font, and back)
	const struct { int width; int height; int heightGivenUp; int points; bool elided; } sizes[] = {
		{ 1200, 700, 0, 8, false }, { 620, 200, 1000, 11, true }, { 1200, 700, 0, 8, false } };
	m_view.show();
	for (const auto & size : sizes) {
		SCOPED_TRACE(size.height);
		SCOPED_TRACE(size.points);
		for (GRAFO::LineSeriesContentModel * model : { m_view.m_profileModel, m_view.m_moistureModel, m_view.m_integralModel })
			for (int axis : { CartesianModel::YAxis, CartesianModel::Y2Axis }) {
				QFont font;
				// The model keeps the title font as a string, so the size is changed by reading it
				// into a QFont and writing it back.
				font.fromString(model->axisData(axis, CartesianModel::AxisTitleFont).toString());
				font.setPointSize(size.points);
				model->setAxisData(font.toString(), axis, CartesianModel::AxisTitleFont);
			}
		m_view.reduceChartSize(0, size.heightGivenUp);
		m_view.resize(size.width, size.height);
		// A resize only posts the layout's work, and that work can post more. Several rounds let
		// the sizes settle before they are measured.
		for (int i = 0; i < 10; ++i)
			QCoreApplication::processEvents();
		int elided = 0;
		for (GRAFO::Chart * chart : { m_view.widgetProfile1, m_view.widgetProfile2, m_view.widgetIntegralMoisture }) {
			const auto * model = qobject_cast<const GRAFO::LineSeriesContentModel *>(chart->model());
			// Qwt and the chart model number their axes separately. The drawn title comes from the
			// Qwt axis, the full one from the model axis.
			for (const auto & axis : { std::make_pair(int(QwtPlot::yLeft), int(CartesianModel::YAxis)),
									   std::make_pair(int(QwtPlot::yRight), int(CartesianModel::Y2Axis)) }) {
				if (!chart->axisEnabled(axis.first))
					continue;
				const QString full = axisTitle(model, axis.second);
				// The unit with the blank before it, " [C]" from "Temperature [C]".
				const QString unit = full.mid(full.lastIndexOf(" ["));
				const QwtScaleWidget * scale = chart->axisWidget(axis.first);
				const QString shown = chart->axisTitle(axis.first).text();
				SCOPED_TRACE(full.toStdString());
				const QFontMetricsF metrics(chart->axisTitle(axis.first).usedFont(scale->font()), chart);
				// The title has only the scale's own length, without the border distances at its
				// two ends.
				const int length = scale->height() - scale->startBorderDist() - scale->endBorderDist();
				// Measured in the font the title is drawn with, which may be its own instead of
				// the scale widget's.
				EXPECT_LE(metrics.horizontalAdvance(shown), length) << shown.toStdString() << ": longer than its axis";
				// (the unit whole where the axis has room for it beside a letter of the name)
				if (metrics.horizontalAdvance(full.left(1) + QChar(0x2026) + unit) <= length) {
					EXPECT_TRUE(shown.endsWith(unit)) << shown.toStdString() << ": the unit is cut";
				}
				// A title that differs from the model's must show an ellipsis, so a cut is never
				// silent.
				if (shown != full) {
					++elided;
					EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
				}
			}
		}
		// Counted over all three charts together: one shortened title is enough for the short
		// window, while the tall ones allow none.
		EXPECT_EQ(elided > 0, size.elided) << "a short chart gives up names' ends, a tall one shows them whole";
		// The third size repeats the first, so its picture replaces the first one under the same
		// name.
		m_view.grab().save(QString(KORVINA_SCREENSHOT_DIR)
			+ QString("/profile_titles_%1x%2_%3pt.png").arg(size.width).arg(size.height).arg(size.points), "PNG");
	}
}
