// The solver window: tabs and chart units on cache updates, console following, and in-process runs
// of the wall example (complete, aborted, restarted, closed during the run).
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QGuiApplication>
#include <QScreen>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include <KorvinaTest/ScratchDir.h>

#include <ZEK/OutputRootLock.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <GRAFO/AbstractCartesianChartModel.h>
#include <GRAFO/Chart.h>
#include <GRAFO/Legend.h>
#include <GRAFO/TickLabelThinning.h>

#include <qwt_legend_label.h>
#include <qwt_scale_widget.h>

#include "SolverUI/QVEXAbstractChartSeries.h"
#include "SolverUI/QVEXChartAxis.h"
#include "SolverUI/QVEXChartWidget.h"
#include "SolverUI/Solver1DProfileView.h"
#include "SolverUI/SolverMainWindow.h"
#include "SolverUI/SolverThread.h"
#include "SolverUI/WrappedMessageView.h"
#include "OwnXServer.h"
#include "SolverRunSupport.h"

namespace {

QStringList tabTitles(const QTabWidget * tabs) {
	QStringList titles;
	for (int i = 0; i < tabs->count(); ++i)
		titles << tabs->tabText(i);
	return titles;
}

/*! The series of a chart in the order they were added. */
QList<QVEXAbstractChartSeries *> seriesOf(const QVEXChartWidget * chart) {
	return chart->findChildren<QVEXAbstractChartSeries *>(QString(), Qt::FindDirectChildrenOnly);
}

/*! Puts values into the window's framework cache as the worker would, and lets the window read them. */
void cacheUpdate(SolverMainWindow & window, double t, double h, unsigned int convFails) {
	MonitoringSolverFramework & framework = window.solverThread()->framework();
	{
		QMutexLocker lock(&framework.m_cacheMutex);
		framework.m_time = t;
		framework.m_lastStepSize = h;
		framework.m_convergenceFailures = convFails;
	}
	window.onCacheUpdated();
}

MonitorData monitorDataOfKind(int kind) {
	MonitorData d;
	d.m_kind = kind;
	d.m_endTime = 86400;
	return d;
}

/*! The current temperatures of all segments in the window's cache. */
std::vector<double> cachedTemperatures(SolverMainWindow & window) {
	MonitoringSolverFramework & framework = window.solverThread()->framework();
	QMutexLocker lock(&framework.m_cacheMutex);
	std::vector<double> values;
	for (const ProfileCache & p : framework.m_profiles)
		values.insert(values.end(), p.m_temperature.begin(), p.m_temperature.end());
	return values;
}

/*! A clock that advances 2 ms per reading (about one per step): the first refresh of the cache
	falls due after some 150 steps, when outputs and restart blocks exist, however quickly the
	run would otherwise end before the refresh interval has passed. */
void useStepClock(SolverMainWindow & window) {
	auto ticks = std::make_shared<std::atomic<long long>>(0);
	window.solverThread()->framework().setClock([ticks] { return 2.0*static_cast<double>(++*ticks); });
}

/*! Every row of a chart's legend is whole: inside the chart, not clipped by the legend's own
	frame, as wide and high as its text needs. Rows the legend has no room for are reached with its
	scroll bar, whole, beside it. */
void expectLegendRowsWhole(const GRAFO::Chart * chart) {
	const QwtLegend * legend = chart->legendWidget();
	if (legend == nullptr || !legend->isVisible())
		return;
	const QList<QwtLegendLabel *> labels = legend->contentsWidget()->findChildren<QwtLegendLabel *>();
	EXPECT_EQ(labels.size(), chart->seriesCount()) << "a legend row is missing";
	const QWidget * viewport = legend->contentsWidget()->parentWidget();
	const QScrollArea * area = legend->findChild<QScrollArea *>();
	const QScrollBar * bar = area != nullptr ? area->verticalScrollBar() : nullptr;
	const bool scrolls = bar != nullptr && bar->isVisible();
	if (scrolls) {
		EXPECT_GE(bar->maximum(), legend->contentsWidget()->height() - viewport->height()) << "the last rows cannot be reached";
		EXPECT_GE(viewport->height(), labels.value(0)->height()) << "not a row in view";
	}
	for (const QwtLegendLabel * label : labels) {
		SCOPED_TRACE(label->text().text().toStdString());
		EXPECT_TRUE(label->isVisibleTo(chart));
		const QRect inViewport(label->mapTo(viewport, QPoint(0, 0)), label->size());
		if (scrolls) {
			EXPECT_TRUE(legend->contentsWidget()->rect().contains(label->geometry())) << "cut by the legend's end";
			EXPECT_LE(inViewport.right(), viewport->rect().right()) << "under the scroll bar";
		} else {
			const QRect inChart(label->mapTo(chart, QPoint(0, 0)), label->size());
			EXPECT_TRUE(chart->rect().contains(inChart)) << "cut by the chart's edge";
			EXPECT_TRUE(viewport->rect().contains(inViewport)) << "cut by the legend's frame";
		}
		EXPECT_GE(label->width(), label->sizeHint().width()) << "the row is cut at its right";
		EXPECT_GE(label->height(), label->sizeHint().height()) << "the row is cut at its bottom";
	}
}

/*! Each vertical title of a chart shows its unit and at least three letters of its name, along the
	plot's height. */
void expectVerticalTitlesReadable(const GRAFO::Chart * chart) {
	const GRAFO::AbstractCartesianChartModel * model = qobject_cast<const GRAFO::AbstractCartesianChartModel *>(chart->model());
	ASSERT_NE(model, nullptr);
	const struct { int qwtAxis; int modelAxis; } axes[] = {
		{ QwtPlot::yLeft, GRAFO::AbstractCartesianChartModel::YAxis },
		{ QwtPlot::yRight, GRAFO::AbstractCartesianChartModel::Y2Axis } };
	for (const auto & a : axes) {
		if (!chart->axisEnabled(a.qwtAxis))
			continue;
		const QString title = model->axisData(a.modelAxis, GRAFO::AbstractCartesianChartModel::AxisTitleText).toString();
		const QString shown = chart->axisTitle(a.qwtAxis).text();
		SCOPED_TRACE("'" + title.toStdString() + "' shown as '" + shown.toStdString() + "'");
		const int unitStart = title.lastIndexOf(QLatin1String(" ["));
		ASSERT_GT(unitStart, 0);
		EXPECT_TRUE(shown.endsWith(title.mid(unitStart))) << "the unit is lost";
		EXPECT_TRUE(shown.startsWith(title.left(3))) << "the name is lost";
		const QwtScaleWidget * scale = chart->axisWidget(a.qwtAxis);
		const QFontMetricsF metrics(chart->axisTitle(a.qwtAxis).usedFont(scale->font()), chart);
		EXPECT_LE(metrics.horizontalAdvance(shown), scale->height() - scale->startBorderDist() - scale->endBorderDist())
			<< "longer than its axis";
	}
}

/*! The labels drawn along an axis keep apart (a gap of at least a blank on a horizontal one). */
void expectTickLabelsApart(const GRAFO::Chart * chart, int axis) {
	if (!chart->axisEnabled(axis))
		return;
	const QwtScaleWidget * scale = chart->axisWidget(axis);
	const QwtScaleDraw * draw = scale->scaleDraw();
	const bool horizontal = draw->orientation() == Qt::Horizontal;
	const int gap = horizontal ? QFontMetrics(scale->font()).horizontalAdvance(' ') : 0;
	QRect previous;
	QString previousText;
	for (double value : draw->scaleDiv().ticks(QwtScaleDiv::MajorTick)) {
		if (!GRAFO::TickLabelThinning::labelShown(*draw, scale->font(), value))
			continue;
		const QRect rect = draw->boundingLabelRect(scale->font(), value);
		const QString text = draw->label(value).text();
		if (!previous.isNull()) {
			const int apart = horizontal ? rect.left() - previous.right() - 1 : previous.top() - rect.bottom() - 1;
			EXPECT_GE(apart, gap) << "'" << previousText.toStdString() << "' and '" << text.toStdString()
				<< "' run together on axis " << axis;
			EXPECT_FALSE(rect.intersects(previous)) << "'" << previousText.toStdString() << "' and '"
				<< text.toStdString() << "' overlap on axis " << axis;
		}
		previous = rect;
		previousText = text;
	}
}

/*! The variable that names the screen a test program runs its rows on (else the rows of its own). */
const char * const SCREEN_VARIABLE = "KORVINA_TEST_SOLVER_WINDOW_SCREEN";

/*! A real screen: its size, Qt's scale and the font DPI (0: the X server's). */
struct XScreen {
	const char *	size;
	const char *	scale;
	int				fontDpi;
	QString name() const {
		return QString("%1@%2%3").arg(size, scale, fontDpi != 0 ? QString("_dpi%1").arg(fontDpi) : QString());
	}
};

/*! Runs the current test in a test program of its own on an X server of the screen's size, at its
	scale and font DPI (Qt reads them once, at its start); returns its failures, empty where it passed. */
QString runThisTestOnScreen(const XScreen & screen) {
	OwnXServer server(QString(screen.size) + "x24");
	if (server.display().isEmpty())
		return "no X server for " + screen.name();
	const ::testing::TestInfo * test = ::testing::UnitTest::GetInstance()->current_test_info();
	QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
	environment.insert("DISPLAY", server.display());
	environment.insert("QT_QPA_PLATFORM", "xcb");
	environment.insert("LIBGL_ALWAYS_SOFTWARE", "1");
	environment.insert("QT_SCALE_FACTOR", screen.scale);
	if (screen.fontDpi != 0)
		environment.insert("QT_FONT_DPI", QString::number(screen.fontDpi));
	else
		environment.remove("QT_FONT_DPI");
	environment.insert(SCREEN_VARIABLE, screen.name());
	QProcess run;
	run.setProcessEnvironment(environment);
	run.setProcessChannelMode(QProcess::MergedChannels);
	run.start(QCoreApplication::applicationFilePath(),
			  { QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name()) });
	if (!run.waitForFinished(900000))
		return "the test program on " + screen.name() + " did not end";
	const QString output = QString::fromLocal8Bit(run.readAll());
	if (run.exitCode() == 0 && output.contains("[  PASSED  ] 1 test"))
		return QString();
	// (its failures, without the lines of its runs that tell nothing)
	QStringList failures;
	bool inFailure = false;
	for (const QString & line : output.split('\n')) {
		if (line.contains(": Failure"))
			inFailure = true;
		else if (line.isEmpty() || !(line.startsWith(' ') || line.startsWith("Expected") || line.startsWith("Value")
				 || line.startsWith("Which") || line.startsWith("Google Test trace") || line.startsWith("the ")
				 || line.contains("test_SolverMainWindow.cpp")))
			inFailure = false;
		if (inFailure)
			failures << line;
	}
	return failures.isEmpty() ? output.right(4000) : failures.join("\n");
}

} // namespace


// The window opens at 1200 x 800 where the screen has room, and within the available area of a
// smaller screen, with Abort and Close in sight and the tabs' labels whole (on top where the side
// is too short for them).
TEST(SolverMainWindow, OpensWithinTheScreen) {
	const struct { QRect available; QSize expected; } rows[] = {
		{ QRect(0, 0, 1920, 1050), QSize(1200, 800) },
		{ QRect(0, 0, 1366, 740), QSize(1200, 700) },
		{ QRect(0, 28, 1280, 692), QSize(1200, 652) },
		{ QRect(1920, 0, 1366, 740), QSize(1200, 700) },
		// 1366 x 768 at a scale of 1.25
		{ QRect(0, 0, 1093, 614), QSize(1077, 574) },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.available.height());
		SolverMainWindow window;
		window.placeIn(row.available);
		EXPECT_EQ(window.size(), row.expected);
		EXPECT_LE(window.minimumSizeHint().height(), row.available.height() - 40) << "the window fits";
		EXPECT_TRUE(row.available.contains(QRect(window.pos(), window.size()))) << window.x() << ", " << window.y();
		window.show();
		QCoreApplication::processEvents();
		for (QPushButton * button : { window.pushButtonAbort, window.pushButtonClose }) {
			const QRect onScreen(button->mapTo(&window, QPoint(0, 0)) + window.pos(), button->size());
			EXPECT_TRUE(row.available.contains(onScreen)) << button->text().toStdString();
		}
		const QTabBar * bar = window.tabWidget->tabBar();
		const bool onTheSide = window.tabWidget->tabPosition() == QTabWidget::West;
		EXPECT_GE(onTheSide ? bar->height() : bar->width(), onTheSide ? bar->sizeHint().height() : bar->sizeHint().width())
			<< "the labels are cut";
		for (int i = 0; i < bar->count(); ++i)
			EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();
	}
}


// Where even the short layout with the charts at their least is higher than the room (a room of
// 683 x 300, less than a 1024 x 600 screen at a scale of 2 gives), the pages scroll: the window takes
// its room with Abort and Close below them. Moved to a screen with room (the test platform's
// 800 x 600), the pages take their height again and scroll no longer.
TEST(SolverMainWindow, PagesScrollOnlyWhereTheRoomIsShort) {
	SolverMainWindow window;
	const QRect shortRoom(0, 0, 683, 300);
	window.placeIn(shortRoom);
	window.show();
	QCoreApplication::processEvents();
	const QScrollArea * pages = window.scrollAreaPages;
	const auto buttonsInWindow = [&] {
		for (const QPushButton * button : { window.pushButtonAbort, window.pushButtonClose })
			EXPECT_TRUE(window.rect().contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size())))
				<< button->text().toStdString();
	};
	EXPECT_EQ(window.height(), shortRoom.height() - 40);
	EXPECT_LE(window.minimumSizeHint().height(), shortRoom.height() - 40);
	EXPECT_GT(pages->verticalScrollBar()->maximum(), 0) << "the pages do not scroll";
	EXPECT_GE(pages->viewport()->height() + pages->verticalScrollBar()->maximum(), pages->widget()->height());
	EXPECT_EQ(pages->horizontalScrollBar()->maximum(), 0) << "the scroll bar's width is not the charts'";
	buttonsInWindow();

	QScreen * screen = QGuiApplication::primaryScreen();
	ASSERT_GT(screen->availableGeometry().height(), 500);
	emit window.windowHandle()->screenChanged(screen);
	QCoreApplication::processEvents();
	EXPECT_GE(pages->minimumSizeHint().height(), pages->widget()->minimumSizeHint().height()) << "the pages are still held low";
	EXPECT_LE(window.minimumSizeHint().height(), screen->availableGeometry().height() - 40);
	EXPECT_EQ(pages->verticalScrollBar()->maximum(), 0) << "the pages still scroll";
	buttonsInWindow();
}


// On a short and narrow screen (800 x 600, 1093 x 614 and 1366 x 768 at a scale of 1.25 give these
// areas) the window fits with the profile chart giving up height first: the progress bar and its
// lines stay in view and whole, and the tables of the statistics and of the console log keep their
// columns (a smaller font rather than broken rows). Screen shots of each page for a person to look at.
TEST(SolverMainWindow, AShortScreenKeepsTheProgressInViewAndTheTablesInLine) {
	namespace fs = std::filesystem;
	const struct { const char * name; QRect available; } rows[] = {
		{ "800x600@1.25", QRect(0, 0, 640, 480) },
		{ "1093x614@1.25", QRect(0, 0, 874, 491) },
		{ "1366x768@1.25", QRect(0, 0, 1093, 614) },
		{ "800x600", QRect(0, 0, 800, 600) },
	};
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "s", "3");
	for (const auto & row : rows) {
		SCOPED_TRACE(row.name);
		fs::remove_all(dir.path("s/Wall1D"));
		auto args = SolverRun::parseArgs({ project });
		SolverMainWindow window;
		window.placeIn(row.available);
		EXPECT_LE(window.minimumSizeHint().height(), row.available.height() - 40) << "the window fits";
		EXPECT_LE(window.height(), row.available.height() - 40);
		EXPECT_LE(window.width(), row.available.width() - 16);
		// (as the screen fit holds a window to its screen)
		window.resize(window.size().boundedTo(QSize(row.available.width() - 16, row.available.height() - 40)));
		window.show();
		window.setupAndRunSolver(*args);
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		ASSERT_EQ(window.exitCode(), 0);
		const auto settle = [] {
			for (int i = 0; i < 20; ++i) {
				QCoreApplication::processEvents();
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
			}
		};
		const QString shots = QString(KORVINA_SCREENSHOT_DIR) + "/solver_window_" + row.name;
		fs::create_directories(KORVINA_SCREENSHOT_DIR);

		window.tabWidget->setCurrentWidget(window.tab1DProfiles);
		settle();
		const Solver1DProfileView * view = window.widget1DProfiles;
		const QWidget * progressLines = view->findChild<QWidget *>("widgetProgressLines");
		ASSERT_NE(progressLines, nullptr);
		for (const QWidget * part : { static_cast<const QWidget *>(view->progressBar), progressLines,
				static_cast<const QWidget *>(view->widgetProfile1) }) {
			const QRect inWindow(part->mapTo(&window, QPoint(0, 0)), part->size());
			EXPECT_TRUE(window.rect().contains(inWindow)) << part->objectName().toStdString();
			EXPECT_TRUE(view->rect().contains(QRect(part->mapTo(view, QPoint(0, 0)), part->size())))
				<< part->objectName().toStdString() << " is cut by its page";
		}
		for (const QLabel * label : { view->labelProgressCaption, view->labelProgress })
			EXPECT_GE(label->height(), label->minimumSizeHint().height()) << label->objectName().toStdString();
		window.grab().save(shots + "_profiles.png", "PNG");

		window.tabWidget->setCurrentWidget(window.tabSolverStats);
		settle();
		const QPlainTextEdit * stats = window.plainTextEditCurrentStats;
		EXPECT_NE(stats->toPlainText().indexOf("Integrator: Steps"), -1);
		EXPECT_EQ(stats->horizontalScrollBar()->maximum(), 0) << "the statistics scroll sideways at "
			<< stats->font().pointSizeF() << " pt";
		const auto wholeLines = [](const QPlainTextEdit * edit, const QStringList & starts) {
			int rows = 0;
			for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
				if (std::none_of(starts.begin(), starts.end(), [&](const QString & start) { return block.text().startsWith(start); }))
					continue;
				++rows;
				edit->document()->documentLayout()->blockBoundingRect(block);
				EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString() << " at " << edit->font().pointSizeF() << " pt";
			}
			return rows;
		};
		EXPECT_GT(wholeLines(stats, { "Integrator:", "LES:", "---" }), 5);
		window.grab().save(shots + "_statistics.png", "PNG");

		window.tabWidget->setCurrentWidget(window.tabLogfile);
		settle();
		EXPECT_GT(wholeLines(window.textBrowserConsoleLog, { "Integrator:", "LES:", "---" }), 5);
		window.grab().save(shots + "_console.png", "PNG");
	}
}


// The run's texts never widen the window past its screen (800 x 600, 1024 x 600, 1280 x 720,
// 1366 x 768 and 1920 x 1080 at scales of 1, 1.25 and 1.5 give these areas), for the heat-only wall
// the heat-and-moisture one with its three profile charts, and that one with two gaps of no material
// in its brick (three layers: legends of 18 and 9 rows, which scroll where the screen has no room
// for them all): the progress lines' columns give
// way to a smaller font, a status line longer than the window is cut, and a failure's text, a long
// path in it too, wraps within the window's width, whole, with Close in view. Every row of the
// charts' legends stays whole and the charts' tick labels stay apart; each vertical title shows its
// unit and the start of its name, at the size the window was placed at and at its smallest. The
// window keeps the size it was placed at. Screen shots of the profiles page for a person to look at.
TEST(SolverMainWindow, RunTextsKeepTheWindowWithinItsScreen) {
	namespace fs = std::filesystem;
	// (the rows of a real screen run in a test program of their own on an X server of its size:
	// the window is placed, set up and shown as the program does it there)
	const QString screenOfRows = qEnvironmentVariable(SCREEN_VARIABLE);
	const XScreen netbook15{ "1024x600", "1.5", 0 }, wide15{ "1280x600", "1.5", 0 }, short144{ "1024x576", "1", 144 },
		netbook2{ "1024x600", "2", 0 }, netbook175{ "1024x600", "1.75", 0 }, netbook15dpi144{ "1024x600", "1.5", 144 };
	const struct { const char * example; const char * name; QRect available; bool fitsInHeight; const XScreen * screen = nullptr; } rows[] = {
		{ "Wall1D", "800x600", QRect(0, 0, 800, 600), true },
		{ "Wall1D", "800x600@1.25", QRect(0, 0, 640, 480), true },
		{ "Wall1D", "800x600@1.5", QRect(0, 0, 533, 400), true },
		{ "Wall1D", "1024x600", QRect(0, 0, 1024, 600), true },
		{ "Wall1D", "1024x600@1.25", QRect(0, 0, 819, 480), true },
		{ "Wall1D", "1024x600@1.5", QRect(0, 0, 683, 400), true },
		{ "Wall1D", "1366x768", QRect(0, 0, 1366, 768), true },
		{ "Wall1D", "1366x768@1.25", QRect(0, 0, 1093, 614), true },
		{ "Wall1D", "1366x768@1.5", QRect(0, 0, 911, 512), true },
		{ "WallHM", "800x600", QRect(0, 0, 800, 600), true },
		{ "WallHM", "800x600@1.25", QRect(0, 0, 640, 480), true },
		{ "WallHM", "1024x600@1.25", QRect(0, 0, 819, 480), true },
		{ "WallHM", "1024x600@1.5", QRect(0, 0, 683, 400), true },
		{ "WallHM", "1280x720@1.5", QRect(0, 0, 853, 480), true },
		{ "WallHM", "1366x768@1.25", QRect(0, 0, 1093, 614), true },
		{ "WallHM", "1366x768@1.5", QRect(0, 0, 911, 512), true },
		{ "WallHM", "1920x1080@1.5", QRect(0, 0, 1280, 720), true },
		{ "Layers", "800x600", QRect(0, 0, 800, 600), true },
		{ "Layers", "800x600@1.25", QRect(0, 0, 640, 480), true },
		{ "Layers", "1280x720@1.5", QRect(0, 0, 853, 480), true },
		{ "Layers", "1366x768", QRect(0, 0, 1366, 768), true },
		{ "Layers", "1920x1080@2", QRect(0, 0, 960, 540), true },
		{ "WallHM", "x_1024x600@1.5", QRect(), true, &netbook15 },
		{ "Layers", "x_1024x600@1.5", QRect(), true, &netbook15 },
		{ "WallHM", "x_1280x600@1.5", QRect(), true, &wide15 },
		{ "Layers", "x_1280x600@1.5", QRect(), true, &wide15 },
		{ "WallHM", "x_1024x576_dpi144", QRect(), true, &short144 },
		{ "Layers", "x_1024x576_dpi144", QRect(), true, &short144 },
		// (screens where even the short layout with the charts at their least is higher than the
		// room: the pages scroll)
		{ "WallHM", "x_1024x600@1.75", QRect(), true, &netbook175 },
		{ "Wall1D", "x_1024x600@2", QRect(), true, &netbook2 },
		{ "Wall1D", "x_1024x600@1.5_dpi144", QRect(), true, &netbook15dpi144 },
		{ "WallHM", "x_1024x600@1.5_dpi144", QRect(), true, &netbook15dpi144 },
		// (runs that fail in their set-up, before their first profiles)
		{ "SetUpFails", "x_1024x576_dpi144", QRect(), true, &short144 },
		{ "SetUpFails", "x_1024x600@2", QRect(), false, &netbook2 },
	};
	if (screenOfRows.isEmpty() && xvfbAvailable()) {
		for (const XScreen * screen : { &netbook15, &wide15, &short144, &netbook2, &netbook175, &netbook15dpi144 }) {
			SCOPED_TRACE(screen->name().toStdString());
			const QString failures = runThisTestOnScreen(*screen);
			EXPECT_TRUE(failures.isEmpty()) << failures.toStdString();
		}
	}
	const QString longPath = "/home/user/" + QString("projects/").repeated(12) + "Wall1D";
	const QString reason = "The output folder 'Wall1D' was renamed or removed while this run held it "
		"(or its lock file 'solver.lock' was removed or replaced): nothing more was written at that name. "
		"What the run wrote before is in the folder '" + longPath + "' it was renamed to.";
	QString deepPath = "/tmp/work";
	for (int i = 0; i < 16; ++i)
		deepPath += QString("/d%1_").arg(i, 2, 10, QChar('0')) + QString(196, 'x');
	const QString deepReason = "The run's work folder '" + deepPath + "' is kept.";
	KorvinaTest::ScratchDir dir;
	const std::map<std::string, std::string> projects = {
		{ "Wall1D", SolverRun::copyWallExample(dir, "w", "3") },
		{ "WallHM", SolverRun::copyExample(dir, "h", "WallHM", "2") },
		{ "Layers", SolverRun::copyExample(dir, "l", "WallHM", "2") },
		{ "SetUpFails", SolverRun::copyExample(dir, "f", "WallHM", "2") } };
	// (a radiation no climate has: the run's set-up refuses its climate file)
	SolverRun::replaceInFile(fs::path(projects.at("SetUpFails")).parent_path().string() + "/climate/FacadeSW_Radiation.ccd",
		"\n1 12:30:00 121\n", "\n1 12:30:00 1e15\n");
	// (the brick's elements 70 and 110 without a material: three layers, each with its profiles)
	SolverRun::replaceInFile(projects.at("Layers"), "<Range>29 0 167 0</Range>",
		"<Range>29 0 69 0</Range></Assignment>"
		"<Assignment type=\"Material\" location=\"Element\"><Reference>Capillary brick [4002]</Reference><Range>71 0 109 0</Range></Assignment>"
		"<Assignment type=\"Material\" location=\"Element\"><Reference>Capillary brick [4002]</Reference><Range>111 0 167 0</Range>");
	SolverRun::replaceInFile(projects.at("Layers"), "<Reference>MoistureMassWall</Reference>\n\t\t\t<Range>0 0 192 0</Range>",
		"<Reference>MoistureMassWall</Reference>\n\t\t\t<Range>0 0 69 0</Range>");
	fs::create_directories(KORVINA_SCREENSHOT_DIR);
	for (const auto & listed : rows) {
		if ((listed.screen == nullptr ? QString() : listed.screen->name()) != screenOfRows)
			continue;
		auto row = listed;
		// (a real screen's available area, as the program takes it)
		if (row.screen != nullptr)
			row.available = QGuiApplication::primaryScreen()->availableGeometry();
		SCOPED_TRACE(std::string(row.example) + " " + row.name);
		const std::string example = row.example;
		const QString shots = QString(KORVINA_SCREENSHOT_DIR) + "/solver_window_texts_"
			+ (example == "Wall1D" ? QString() : QString(row.example) + "_") + row.name;
		const std::map<std::string, std::string> folders = { { "Wall1D", "w/Wall1D" }, { "WallHM", "h/WallHM" },
			{ "Layers", "l/WallHM" }, { "SetUpFails", "f/WallHM" } };
		fs::remove_all(dir.path(folders.at(example)));
		auto args = SolverRun::parseArgs({ projects.at(example) });
		// (as the program: placed before the run's set-up, shown after it)
		SolverMainWindow window;
		window.placeIn(row.available);
		window.setupAndRunSolver(*args);
		window.show();
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		const bool setUpFails = example == "SetUpFails";
		ASSERT_EQ(window.exitCode(), setUpFails ? 1 : 0);
		// (a run that failed in its set-up has no profiles: its console page is in view)
		if (!setUpFails)
			window.tabWidget->setCurrentWidget(window.tab1DProfiles);
		const Solver1DProfileView * view = window.widget1DProfiles;
		const auto inScreen = [&](const char * when, bool asPlaced = true) {
			for (int i = 0; i < 20; ++i) {
				QCoreApplication::processEvents();
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
			}
			SCOPED_TRACE(when);
			EXPECT_LE(window.width(), row.available.width() - 16) << "the window is wider than its screen";
			EXPECT_LE(window.minimumSizeHint().width(), row.available.width() - 16);
			if (row.fitsInHeight) {
				EXPECT_LE(window.height(), row.available.height() - 40) << "the window is higher than its screen";
				EXPECT_TRUE(row.available.contains(window.frameGeometry()));
			}
			for (const QPushButton * button : { window.pushButtonAbort, window.pushButtonClose })
				EXPECT_TRUE(window.rect().contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size())))
					<< button->text().toStdString() << " is cut";
			// (the pages scroll where the window has no room for them: every part can be brought into view)
			const QScrollArea * pages = window.scrollAreaPages;
			EXPECT_GE(pages->viewport()->height() + pages->verticalScrollBar()->maximum(), pages->widget()->height())
				<< "the pages' end cannot be reached";
			EXPECT_GE(pages->viewport()->width() + pages->horizontalScrollBar()->maximum(), pages->widget()->width());
			EXPECT_GE(pages->widget()->height(), pages->widget()->minimumSizeHint().height()) << "the pages are cut";
			// (and, in the window as it was placed, the tabs' labels are whole and in view: where the
			// pages scroll, a failure shown is brought into view instead, the tabs reached by scrolling)
			const QTabBar * tabs = window.tabWidget->tabBar();
			const bool onTheSide = window.tabWidget->tabPosition() == QTabWidget::West;
			const bool failureShown = view->labelFailure->isVisible() && pages->verticalScrollBar()->maximum() > 0;
			if (asPlaced && !failureShown) {
				EXPECT_GE(onTheSide ? tabs->height() : tabs->width(), onTheSide ? tabs->sizeHint().height() : tabs->sizeHint().width())
					<< "the tabs' labels are cut";
				EXPECT_TRUE(pages->viewport()->rect().contains(QRect(tabs->mapTo(pages->viewport(), QPoint(0, 0)), tabs->size())))
					<< "the tabs are out of view";
			}
			for (const GRAFO::Chart * chart : { view->widgetProfile1, view->widgetProfile2, view->widgetIntegralMoisture }) {
				if (!chart->isVisible())
					continue;
				SCOPED_TRACE(chart->objectName().toStdString());
				EXPECT_TRUE(view->rect().contains(QRect(chart->mapTo(view, QPoint(0, 0)), chart->size())));
				EXPECT_TRUE(pages->widget()->rect().contains(QRect(chart->mapTo(pages->widget(), QPoint(0, 0)), chart->size())));
				EXPECT_GE(chart->canvas()->height(), 40) << "the plot is gone";
				expectLegendRowsWhole(chart);
				expectVerticalTitlesReadable(chart);
				for (int axis : { QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::yRight })
					expectTickLabelsApart(chart, axis);
			}
		};
		const QSize placed = window.size();
		inScreen("the run's end");
		if (setUpFails) {
			// the failure's text scrolls in the window as it was placed
			EXPECT_EQ(window.tabWidget->currentWidget(), window.tabLogfile);
			EXPECT_NE(window.textBrowserConsoleLog->toPlainText().indexOf("Error during model setup"), -1);
			window.grab().save(shots + "_failed.png", "PNG");
			continue;
		}
		// (the columns of the progress lines are whole: the font gave way where they did not fit)
		for (const QLabel * label : { view->labelProgressCaption, view->labelProgress })
			EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), view->width())
				<< label->text().toStdString() << " at " << label->font().pointSizeF() << " pt";
		window.grab().save(shots + "_end.png", "PNG");
		if (window.scrollAreaPages->verticalScrollBar()->maximum() > 0) {
			QScrollBar * pagesBar = window.scrollAreaPages->verticalScrollBar();
			pagesBar->setValue(pagesBar->maximum());
			QCoreApplication::processEvents();
			window.grab().save(shots + "_end_scrolled.png", "PNG");
			pagesBar->setValue(0);
		}

		window.onNewLastLine(QString("Warning: ") + QString("a status line longer than any screen, ").repeated(8));
		inScreen("a long status line");
		EXPECT_EQ(window.size().width(), placed.width());
		if (row.fitsInHeight) {
			EXPECT_EQ(window.size(), placed);
		}

		// a text longer than the lines shown scrolls: its lines wrap for the width the scroll bar leaves
		const WrappedMessageView * text = view->labelFailure;
		window.showRunFailure(reason + " " + deepReason);
		inScreen("a failure that scrolls");
		EXPECT_EQ(window.size().width(), placed.width());
		if (row.fitsInHeight) {
			EXPECT_EQ(window.size(), placed);
		}
		const QScrollBar * bar = text->verticalScrollBar();
		ASSERT_TRUE(bar->isVisible()) << "the text is longer than the lines shown";
		const int textRight = text->viewport()->mapTo(&window, QPoint(text->viewport()->width(), 0)).x();
		EXPECT_LE(textRight, bar->mapTo(&window, QPoint(0, 0)).x()) << "the scroll bar lies over the text";
		EXPECT_NE(text->toPlainText().indexOf(deepReason), -1);
		int widest = 0;
		for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
			for (int i = 0; i < block.layout()->lineCount(); ++i)
				widest = std::max(widest, static_cast<int>(std::ceil(block.layout()->lineAt(i).naturalTextWidth())));
		EXPECT_LE(widest, text->viewport()->width()) << "a line's end is hidden";
		window.grab().save(shots + "_scrolling.png", "PNG");

		// a shorter one after it, wrapped anew for the width it has
		window.showRunFailure(reason);
		inScreen("a long failure");
		EXPECT_EQ(window.size().width(), placed.width());
		if (row.fitsInHeight) {
			EXPECT_EQ(window.size(), placed);
		}
		EXPECT_TRUE(text->isVisible());
		// (where the pages scroll, the failure's first line is in view)
		QCoreApplication::processEvents();
		const QWidget * pagesView = window.scrollAreaPages->viewport();
		EXPECT_TRUE(pagesView->rect().contains(QRect(text->mapTo(pagesView, QPoint(0, 0)),
			QSize(text->width(), text->fontMetrics().lineSpacing())))) << "the failure is out of view";
		EXPECT_NE(text->toPlainText().indexOf(reason), -1) << "the failure is told whole";
		EXPECT_LE(QRect(text->mapTo(&window, QPoint(0, 0)), text->size()).right(), window.rect().right());
		EXPECT_GE(text->document()->lineCount(), 2);
		// (no line of the text is wider than the view: it wraps, the long path too)
		EXPECT_LE(text->document()->size().width(), text->viewport()->width() + 1);
		EXPECT_GE(text->height(), 2 * text->fontMetrics().lineSpacing()) << "the failure shows more than a line";
		window.grab().save(shots + "_failure.png", "PNG");

		// made as small as it goes by hand: the legends give way, the titles keep their unit
		window.resize(window.minimumSizeHint());
		inScreen("at its smallest", false);
		window.grab().save(shots + "_smallest.png", "PNG");
	}
}


TEST(SolverMainWindow, AFailureThatScrollsWrapsBesideItsScrollBar) {
	// the failure is the first text the view shows (a run that fails before its first profiles)
	QString deepPath = "/tmp/work";
	for (int i = 0; i < 16; ++i)
		deepPath += QString("/d%1_").arg(i, 2, 10, QChar('0')) + QString(196, 'x');
	const QString reason = "The output folder 'Wall1D' was renamed or removed while this run held it: "
		"what the run wrote before is in the folder '" + deepPath + "' it was renamed to.";
	std::filesystem::create_directories(KORVINA_SCREENSHOT_DIR);
	for (const QRect available : { QRect(0, 0, 640, 480), QRect(0, 0, 800, 600), QRect(0, 0, 1366, 768) }) {
		SCOPED_TRACE(available.width());
		SolverMainWindow window;
		window.placeIn(available);
		window.show();
		window.tabWidget->setCurrentWidget(window.tab1DProfiles);
		window.showRunFailure(reason);
		for (int i = 0; i < 20; ++i) {
			QCoreApplication::processEvents();
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		const WrappedMessageView * text = window.widget1DProfiles->labelFailure;
		ASSERT_TRUE(text->isVisible());
		ASSERT_TRUE(text->verticalScrollBar()->isVisible()) << "the text is longer than the lines shown";
		EXPECT_EQ(text->document()->pageSize().width(), text->viewport()->width())
			<< "the lines are wrapped for another width than the one beside the scroll bar";
		int widest = 0;
		for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
			for (int i = 0; i < block.layout()->lineCount(); ++i)
				widest = std::max(widest, static_cast<int>(std::ceil(block.layout()->lineAt(i).naturalTextWidth())));
		EXPECT_LE(widest, text->viewport()->width()) << "a line's end is under the scroll bar";
		window.grab().save(QString(KORVINA_SCREENSHOT_DIR) + QString("/solver_window_first_failure_%1.png").arg(available.width()), "PNG");
	}
}


TEST(SolverMainWindow, FirstUpdateSetsTheTabs) {
	for (int kind : { 0, 1, 2, 3 }) {
		SolverMainWindow window;
		window.solverThread()->framework().setMonitorDataSource([kind] { return monitorDataOfKind(kind); });
		EXPECT_EQ(tabTitles(window.tabWidget), QStringList({ "Console output", "Current profiles", "Solver Statistics" }));
		EXPECT_EQ(window.tabWidget->currentWidget(), window.tabSolverStats);
		window.tabWidget->setTabEnabled(2, false);
		window.tabWidget->setTabEnabled(1, false);
		window.tabWidget->setCurrentIndex(0);

		cacheUpdate(window, 60, 1, 0);
		EXPECT_TRUE(window.tabWidget->isTabEnabled(window.tabWidget->indexOf(window.tabSolverStats))) << kind;
		if (kind < 2) {
			EXPECT_TRUE(window.tabWidget->isTabEnabled(1)) << kind;
			EXPECT_EQ(window.tabWidget->currentWidget(), window.tab1DProfiles) << kind;
		}
		else {
			EXPECT_EQ(tabTitles(window.tabWidget), QStringList({ "Console output", "Solver Statistics" })) << kind;
		}
	}
}


TEST(SolverMainWindow, TimeAndStepUnitsConvertAllPoints) {
	SolverMainWindow window;
	window.solverThread()->framework().setMonitorDataSource([] { return monitorDataOfKind(2); });
	cacheUpdate(window, 600, 30, 1);
	EXPECT_EQ(window.diagramTimeSteps->x1Axis()->label(), QString("Simulation time [min]"));
	EXPECT_EQ(window.diagramTimeSteps->y1Axis()->label(), QString("Time step size [s]"));
	cacheUpdate(window, 2*86400, 3600, 2);
	cacheUpdate(window, 365*86400.0, 7200, 2);
	for (const QVEXChartWidget * chart : { window.diagramTimeSteps, window.diagramFails })
		EXPECT_EQ(chart->x1Axis()->label(), QString("Simulation time [a]"));
	EXPECT_EQ(window.diagramTimeSteps->y1Axis()->label(), QString("Time step size [h]"));

	// every earlier point is in the new units: the series show the window's arrays
	ASSERT_EQ(seriesOf(window.diagramTimeSteps).size(), 1);
	const QVEXAbstractChartSeries * steps = seriesOf(window.diagramTimeSteps)[0];
	ASSERT_EQ(steps->pointCount(), 4);
	const double expectedTimes[] = { 0, 600.0/31536000, 2.0/365, 1 };
	const double expectedSteps[] = { 0, 30.0/3600, 1, 2 };
	for (int i = 0; i < 4; ++i) {
		EXPECT_NEAR(steps->xValues()[i], expectedTimes[i], 1e-12) << i;
		EXPECT_NEAR(steps->yValues()[i], expectedSteps[i], 1e-12) << i;
	}
	ASSERT_EQ(seriesOf(window.diagramFails).size(), 2);
	const QVEXAbstractChartSeries * fails = seriesOf(window.diagramFails)[0];
	ASSERT_EQ(fails->pointCount(), 4);
	EXPECT_EQ(fails->yValues()[3], 2);
	EXPECT_EQ(fails->xValues(), steps->xValues()) << "all series show the same time array";
}


TEST(SolverMainWindow, UnitChangesWhileTheStatisticsAreShown) {
	// shown charts redraw at once on a title change: they must never read arrays that have moved
	SolverMainWindow window;
	window.solverThread()->framework().setMonitorDataSource([] { return monitorDataOfKind(2); });
	window.resize(900, 600);
	window.show();
	window.tabWidget->setCurrentWidget(window.tabSolverStats);
	ASSERT_TRUE(window.diagramTimeSteps->isVisible());
	ASSERT_TRUE(window.diagramFails->isVisible());

	// the step unit follows the largest step so far, not the newest one
	const struct { double t; double h; const char * timeUnit; const char * stepUnit; } updates[] = {
		{ 600, 30, "min", "s" }, { 4000, 400, "h", "min" }, { 2*86400, 3600, "d", "h" },
		{ 2*86400 + 10, 5, "d", "h" }, { 365*86400.0, 0.5, "a", "h" },
	};
	std::vector<double> times = { 0 };
	for (const auto & u : updates) {
		cacheUpdate(window, u.t, u.h, 1);
		times.push_back(u.t);
		SCOPED_TRACE(u.t);
		EXPECT_EQ(window.diagramFails->x1Axis()->label(), QString("Simulation time [%1]").arg(u.timeUnit));
		EXPECT_EQ(window.diagramTimeSteps->y1Axis()->label(), QString("Time step size [%1]").arg(u.stepUnit));
	}
	const QVEXAbstractChartSeries * steps = seriesOf(window.diagramTimeSteps)[0];
	ASSERT_EQ(steps->pointCount(), 6);
	EXPECT_NEAR(steps->yValues()[4], 5.0 / 3600, 1e-15);
	EXPECT_NEAR(steps->yValues()[5], 0.5 / 3600, 1e-15);
	for (int i = 0; i < 6; ++i)
		EXPECT_NEAR(steps->xValues()[i], times[i] / (365 * 86400.0), 1e-12) << i;
}


TEST(SolverMainWindow, FailureChartNamesItsCurvesInALegend) {
	SolverMainWindow window;
	EXPECT_TRUE(window.diagramFails->legendVisible());
	const QList<QVEXAbstractChartSeries *> fails = seriesOf(window.diagramFails);
	ASSERT_EQ(fails.size(), 2);
	EXPECT_EQ(fails[0]->name(), "Convergence failures");
	EXPECT_EQ(fails[1]->name(), "Error test failures");
	EXPECT_FALSE(window.diagramTimeSteps->legendVisible()) << "a single curve needs no legend";
}


TEST(SolverMainWindow, ConsoleFollowsOutputUnlessScrolledUp) {
	SolverMainWindow window;
	window.resize(600, 400);
	window.show();
	window.tabWidget->setCurrentWidget(window.tabLogfile);
	QScrollBar * bar = window.textBrowserConsoleLog->verticalScrollBar();
	for (int i = 0; i < 200; ++i)
		window.onNewMessage(QString("line %1").arg(i));
	ASSERT_GT(bar->maximum(), 0);
	EXPECT_EQ(bar->value(), bar->maximum());

	bar->setValue(bar->maximum()/2);
	const int kept = bar->value();
	for (int i = 0; i < 20; ++i)
		window.onNewMessage("more");
	EXPECT_EQ(bar->value(), kept) << "scrolled up: the view stays";

	bar->setValue(bar->maximum());
	window.onNewMessage("again");
	EXPECT_EQ(bar->value(), bar->maximum()) << "at the end again: the view follows";
}


// Output that arrives while another tab is shown: the log shows its end, the last line at the
// bottom of a full pane, when the tab comes back (also after the window grew meanwhile).
TEST(SolverMainWindow, HiddenConsoleShowsItsEndWhenShownAgain) {
	struct Case {
		const char *	what;
		QSize			grownTo;
		bool			consoleShownFirst;
	};
	// the default road: the window opens on the statistics, the console is looked at later
	const Case cases[] = { { "same size", QSize(), true }, { "window grown", QSize(900, 700), true },
						   { "console never shown before", QSize(), false },
						   { "console never shown, window grown", QSize(900, 700), false } };
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		SolverMainWindow window;
		window.resize(600, 400);
		window.show();
		if (c.consoleShownFirst) {
			window.tabWidget->setCurrentWidget(window.tabLogfile);
			window.onNewMessage("first");
			window.tabWidget->setCurrentWidget(window.tabSolverStats);
		}
		else {
			QCoreApplication::processEvents();
			window.onNewMessage("first");
		}
		for (int i = 0; i < 300; ++i)
			window.onNewMessage(QString("line %1").arg(i));
		// the statistics and paths at the end are wider than the pane: a horizontal scroll bar
		// comes with them and must not cover the last line
		window.onNewMessage(QString("Integrator: Function evaluation (Newton)   =    0.709 s    (23.55 %)   ")
			+ QString(200, 'x'));
		if (c.grownTo.isValid())
			window.resize(c.grownTo);
		window.tabWidget->setCurrentWidget(window.tabLogfile);
		QCoreApplication::processEvents();
		QCoreApplication::processEvents();

		QPlainTextEdit * log = window.textBrowserConsoleLog;
		QScrollBar * bar = log->verticalScrollBar();
		EXPECT_EQ(bar->value(), bar->maximum());
		// the last line is in view, close to the bottom of the pane, not alone at its top
		const QRect viewport = log->viewport()->rect();
		QTextCursor end(log->document());
		end.movePosition(QTextCursor::End);
		end.movePosition(QTextCursor::StartOfLine);
		const QRect last = log->cursorRect(end);
		EXPECT_TRUE(last.top() >= 0 && last.bottom() <= viewport.bottom()) << last.y() << " in " << viewport.height();
		EXPECT_GT(last.bottom(), viewport.height() - 3 * last.height()) << last.y() << " in " << viewport.height();
		EXPECT_EQ(log->cursorForPosition(QPoint(5, 5)).block().text().isEmpty(), false);
	}
}


TEST(SolverMainWindow, CompleteRunOfTheWallExample) {
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "w");
	auto args = SolverRun::parseArgs({ project });
	SolverMainWindow window;
	window.show();
	window.setupAndRunSolver(*args);
	EXPECT_FALSE(window.tabWidget->isTabEnabled(window.tabWidget->indexOf(window.tabSolverStats)));
	EXPECT_EQ(window.tabWidget->currentWidget(), window.tabLogfile);
	EXPECT_EQ(window.lineEditProjectFile->text(), QString("Wall1D.k6p"));
	ASSERT_TRUE(SolverRun::waitForRunEnd(window));

	EXPECT_EQ(window.exitCode(), 0);
	EXPECT_TRUE(window.isVisible()) << "the window waits for Close";
	// the final update from the GUI thread: profiles of the one-dimensional wall are shown
	EXPECT_TRUE(window.tabWidget->isTabEnabled(window.tabWidget->indexOf(window.tab1DProfiles)));
	EXPECT_GT(seriesOf(window.diagramTimeSteps)[0]->pointCount(), 2);
	EXPECT_FALSE(cachedTemperatures(window).empty());
	const std::string log = SolverRun::readFile(dir.path("w/Wall1D/log/screenlog.txt"));
	EXPECT_NE(log.find("Model initialization complete."), std::string::npos);
	EXPECT_NE(log.find("Solver thread has finished."), std::string::npos);
	EXPECT_NE(window.plainTextEditCurrentStats->toPlainText().indexOf("Solver statistics"), -1);
}


TEST(SolverMainWindow, RunWithoutRefreshStillGetsTheFinalUpdate) {
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "short", "2");
	auto args = SolverRun::parseArgs({ project });
	SolverMainWindow window;
	// a clock that stands still: the run is too short for any refresh of the cache
	window.solverThread()->framework().setClock([] { return 0.0; });
	window.setupAndRunSolver(*args);
	ASSERT_TRUE(SolverRun::waitForRunEnd(window));
	EXPECT_EQ(window.exitCode(), 0);
	const QList<QVEXAbstractChartSeries *> series = seriesOf(window.diagramTimeSteps);
	ASSERT_EQ(series.size(), 1);
	// the origin, then the final update's point twice
	ASSERT_EQ(series[0]->pointCount(), 3);
	// the last step may end up to one maximum step (1 h in the example) after the end time
	EXPECT_NEAR(series[0]->xValues()[2], 2, 1.0/24) << "the integrator's time at the end of 2 days";
	EXPECT_GT(series[0]->yValues()[2], 0);
	EXPECT_EQ(window.tabWidget->currentWidget(), window.tab1DProfiles);
	EXPECT_EQ(window.widget1DProfiles->progressBar->value(), 1000);
}


TEST(SolverMainWindow, TwoDimensionalProjectLosesTheProfileTab) {
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "two", "2");
	// two rows of elements, both with material and initial conditions
	SolverRun::replaceInFile(project, "<YSteps unit=\"m\">1</YSteps>", "<YSteps unit=\"m\">0.5 0.5</YSteps>");
	for (const char * range : { "0 0 13 0", "14 0 53 0", "54 0 99 0", "0 0 99 0", "0 0 0 0", "99 0 99 0" }) {
		std::string twoRows(range);
		twoRows.back() = '1';
		SolverRun::replaceInFile(project, std::string("<Range>") + range + "</Range>", "<Range>" + twoRows + "</Range>");
	}
	auto args = SolverRun::parseArgs({ project });
	SolverMainWindow window;
	window.setupAndRunSolver(*args);
	ASSERT_TRUE(SolverRun::waitForRunEnd(window));
	EXPECT_EQ(window.exitCode(), 0);
	EXPECT_EQ(tabTitles(window.tabWidget), QStringList({ "Console output", "Solver Statistics" }));
	EXPECT_TRUE(window.tabWidget->isTabEnabled(window.tabWidget->indexOf(window.tabSolverStats)));
}


TEST(SolverMainWindow, AbortRestartInformationAndRestart) {
	KorvinaTest::ScratchDir dir;
	// sixty days take the worker well past its first refresh, where it waits for Abort (a run that
	// ended before any refresh would leave nothing to abort)
	// the uninterrupted run for comparison
	const std::string reference = SolverRun::copyWallExample(dir, "ref", "60");
	std::vector<double> expected;
	{
		auto args = SolverRun::parseArgs({ reference });
		SolverMainWindow window;
		window.setupAndRunSolver(*args);
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		expected = cachedTemperatures(window);
	}
	ASSERT_FALSE(expected.empty());

	const std::string project = SolverRun::copyWallExample(dir, "a", "60");
	const std::string logPath = dir.path("a/Wall1D/log/screenlog.txt");
	{
		auto args = SolverRun::parseArgs({ project });
		SolverMainWindow window;
		window.show();
		// the worker waits at its first refresh until Abort has been pressed, so the run cannot end first
		useStepClock(window);
		SolverRun::atFirstRefresh(window, [&window] { window.pushButtonAbort->click(); });
		window.setupAndRunSolver(*args);
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		EXPECT_EQ(window.exitCode(), 1) << "an aborted run is no success";
		EXPECT_TRUE(window.isVisible()) << "Abort keeps the window open";
		const std::string log = SolverRun::readFile(logPath);
		for (const char * text : { "Signaling solver thread to abort.", "Simulation aborted on user request." })
			EXPECT_NE(log.find(text), std::string::npos) << text;
		// an abort by the user is no failure of the integration
		for (const char * text : { "Critical error", "Error during integration" })
			EXPECT_EQ(log.find(text), std::string::npos) << text << " in\n" << log;
	}
	{
		auto args = SolverRun::parseArgs({ "--restart-info", project });
		SolverMainWindow window;
		window.setupAndRunSolver(*args);
		EXPECT_FALSE(window.solverThread()->isRunning());
		QCoreApplication::processEvents();
		const QString console = window.textBrowserConsoleLog->toPlainText();
		const int header = console.indexOf("Time points stored in restart file:");
		ASSERT_NE(header, -1) << console.toStdString();
		const QStringList points = console.mid(header).split('\n', Qt::SkipEmptyParts);
		ASSERT_GE(points.size(), 2) << console.toStdString();
		EXPECT_FALSE(points[1].trimmed().isEmpty()) << "the stored time point follows the header";
		EXPECT_EQ(window.tabWidget->currentWidget(), window.tabSolverStats);
		EXPECT_EQ(window.exitCode(), 0);
	}
	{
		auto args = SolverRun::parseArgs({ "-r", project });
		SolverMainWindow window;
		window.setupAndRunSolver(*args);
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		EXPECT_EQ(window.exitCode(), 0);
		const std::vector<double> values = cachedTemperatures(window);
		ASSERT_EQ(values.size(), expected.size());
		for (std::size_t i = 0; i < values.size(); ++i)
			EXPECT_NEAR(values[i], expected[i], 1e-3) << i;
		const std::string log = SolverRun::readFile(logPath);
		EXPECT_NE(log.find("----------- continued -------------"), std::string::npos);
		EXPECT_NE(log.find("Continuing computation from last recorded check point"), std::string::npos);
	}
}


/*! Abort of a fresh run before its first row (its outputs start late) over a finished run: no
	check point is written, and every file of the earlier run (restart data, statistics, summary,
	record, results) stays byte for byte; the earlier project, unchanged, is still complete. */
TEST(SolverMainWindow, AbortBeforeTheFirstRowKeepsTheEarlierRun) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "b", "2");
	{
		auto args = SolverRun::parseArgs({ project });
		SolverMainWindow window;
		window.setupAndRunSolver(*args);
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		ASSERT_EQ(window.exitCode(), 0);
	}
	const std::string earlierProject = SolverRun::readFile(project);
	const fs::path root = fs::path(project).parent_path() / "Wall1D";
	const auto files = [&] {
		std::map<std::string, std::string> all;
		for (const fs::directory_entry & entry : fs::recursive_directory_iterator(root))
			if (entry.is_regular_file() && entry.path().filename() != "screenlog.txt")
				all[fs::relative(entry.path(), root).string()] = SolverRun::readFile(entry.path().string());
		return all;
	};
	const std::map<std::string, std::string> before = files();
	ASSERT_EQ(before.count("var/restart.bin"), 1u);
	ASSERT_EQ(before.count("log/summary.txt"), 1u);

	// outputs from 362 d on
	SolverRun::replaceInFile(project, "name=\"Duration\" unit=\"d\">2<", "name=\"Duration\" unit=\"d\">365<");
	SolverRun::replaceInFile(project, "unit=\"d\">0</ZEK:Parameter>\n\t\t\t\t\t<ZEK:Parameter name=\"StepSize\"",
							 "unit=\"d\">362</ZEK:Parameter>\n\t\t\t\t\t<ZEK:Parameter name=\"StepSize\"");
	ASSERT_NE(SolverRun::readFile(project).find("unit=\"d\">362<"), std::string::npos);
	{
		auto args = SolverRun::parseArgs({ project });
		SolverMainWindow window;
		window.show();
		useStepClock(window);
		SolverRun::atFirstRefresh(window, [&window] { window.pushButtonAbort->click(); });
		window.setupAndRunSolver(*args);
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		EXPECT_EQ(window.exitCode(), 1) << "an aborted run is no success";
	}
	std::map<std::string, std::string> after = files();
	for (const auto & f : before)
		EXPECT_TRUE(after.count(f.first) == 1 && after[f.first] == f.second) << f.first << " changed";

	std::ofstream(project, std::ios::binary | std::ios::trunc) << earlierProject;
	{
		auto args = SolverRun::parseArgs({ "-r", project });
		SolverMainWindow window;
		window.setupAndRunSolver(*args);
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		EXPECT_EQ(window.exitCode(), 0) << SolverRun::readFile((root / "log/screenlog.txt").string());
	}
}


/*! Abort of a fresh run after rows of its own over a finished run of another duration: the run
	writes its own summary beside its rows, statistics and check point, as the console solver's
	stop does (never the earlier run's), and says that it was aborted. */
TEST(SolverMainWindow, AbortAfterRowsWritesTheRunsOwnSummary) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "o", "2");
	{
		auto args = SolverRun::parseArgs({ project });
		SolverMainWindow window;
		window.setupAndRunSolver(*args);
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		ASSERT_EQ(window.exitCode(), 0);
	}
	const fs::path root = fs::path(project).parent_path() / "Wall1D";
	const std::string summary = (root / "log/summary.txt").string();
	const std::string earlierSummary = SolverRun::readFile(summary);
	const std::string earlierRestart = SolverRun::readFile((root / "var/restart.bin").string());
	ASSERT_FALSE(earlierSummary.empty());

	SolverRun::replaceInFile(project, "name=\"Duration\" unit=\"d\">2<", "name=\"Duration\" unit=\"d\">60<");
	{
		auto args = SolverRun::parseArgs({ project });
		SolverMainWindow window;
		window.show();
		useStepClock(window);
		SolverRun::atFirstRefresh(window, [&window] { window.pushButtonAbort->click(); });
		window.setupAndRunSolver(*args);
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		EXPECT_EQ(window.exitCode(), 1) << "an aborted run is no success";
	}
	const std::string log = SolverRun::readFile((root / "log/screenlog.txt").string());
	EXPECT_NE(log.find("Simulation aborted on user request."), std::string::npos) << log;
	const std::string own = SolverRun::readFile(summary);
	EXPECT_NE(own.find("WallClockTime="), std::string::npos) << own;
	EXPECT_TRUE(own != earlierSummary) << "the earlier run's summary beside the aborted run's rows";
	EXPECT_TRUE(SolverRun::readFile((root / "var/restart.bin").string()) != earlierRestart);
	for (const fs::directory_entry & entry : fs::recursive_directory_iterator(root))
		EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}


/*! A continued run keeps the earlier log files aside until it ends: they go while its output root
	is still held, through the directory held. A window closed after a copy of the folder took the
	root's name leaves the copy's files (its kept files too) as they are, tells the loss in its
	console with the kept files it left in the folder it held, and ends the program with 1; one closed without any loss leaves no kept file behind and ends it with 0. */
TEST(SolverMainWindow, AContinuedRunDropsItsKeptLogFilesWhileItHoldsTheRoot) {
	namespace fs = std::filesystem;
	const auto keptFiles = [](const fs::path & folder) {
		std::map<std::string, std::string> kept;
		std::error_code ec;
		for (fs::directory_iterator it(folder / "log", ec), end; !ec && it != end; it.increment(ec))
			if (it->path().filename().string().find(".kept") != std::string::npos)
				kept[it->path().filename().string()] = SolverRun::readFile(it->path().string());
		return kept;
	};
	for (const bool copyAtTheName : { false, true }) {
		SCOPED_TRACE(copyAtTheName ? "a copy at the name before the window closes" : "no loss");
		KorvinaTest::ScratchDir dir;
		const std::string project = SolverRun::copyWallExample(dir, "k", "2");
		{
			auto args = SolverRun::parseArgs({ project });
			SolverMainWindow window;
			window.setupAndRunSolver(*args);
			ASSERT_TRUE(SolverRun::waitForRunEnd(window));
			ASSERT_EQ(window.exitCode(), 0);
		}
		SolverRun::replaceInFile(project, "name=\"Duration\" unit=\"d\">2<", "name=\"Duration\" unit=\"d\">4<");
		const fs::path root = fs::path(project).parent_path() / "Wall1D";
		const fs::path renamed = root.string() + ".renamed";
		std::map<std::string, std::string> copied;
		std::string console;
		{
			auto args = SolverRun::parseArgs({ "-r", project });
			SolverMainWindow window;
			window.setupAndRunSolver(*args);
			ASSERT_TRUE(SolverRun::waitForRunEnd(window));
			EXPECT_EQ(window.exitCode(), 0) << SolverRun::readFile((root / "log/screenlog.txt").string());
			if (copyAtTheName) {
				ASSERT_FALSE(keptFiles(root).empty()) << "the continued run keeps its earlier log files aside";
				fs::rename(root, renamed);
				fs::copy(renamed, root, fs::copy_options::recursive);
				copied = keptFiles(root);
			}
			// (as the program ends the window's run)
			EXPECT_EQ(window.endRunWithProcess(), copyAtTheName ? 1 : 0);
			// (the screen log in the folder held takes no line after the loss: nothing more is written there)
			console = window.textBrowserConsoleLog->toPlainText().toStdString();
			EXPECT_EQ(console.find("was renamed or removed while this run held it") != std::string::npos, copyAtTheName)
				<< console;
		}
		if (copyAtTheName) {
			EXPECT_EQ(keptFiles(root), copied) << "the copy's files stay as they are";
			// (what the run was to remove in the folder it held stays there, named with the loss)
			for (const auto & kept : keptFiles(renamed))
				EXPECT_NE(console.find("'log/" + kept.first + "'"), std::string::npos) << console;
		}
		else
			EXPECT_TRUE(keptFiles(root).empty());
	}
}


// Continue after a complete run: there is nothing left to compute. The window says so (as a
// success) and draws no profile (no state was computed: it showed absolute zero).
TEST(SolverMainWindow, ContinuingACompleteRunSaysSoAndDrawsNothing) {
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "c", "2");
	{
		auto args = SolverRun::parseArgs({ project });
		SolverMainWindow window;
		window.setupAndRunSolver(*args);
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		ASSERT_EQ(window.exitCode(), 0);
	}
	auto args = SolverRun::parseArgs({ "-r", project });
	SolverMainWindow window;
	window.show();
	window.setupAndRunSolver(*args);
	ASSERT_TRUE(SolverRun::waitForRunEnd(window));
	QCoreApplication::processEvents();
	EXPECT_EQ(window.exitCode(), 0);
	const QString console = window.textBrowserConsoleLog->toPlainText();
	EXPECT_TRUE(console.contains(QString(SolverThread::ALREADY_COMPLETE_MESSAGE).trimmed())) << console.toStdString();
	EXPECT_FALSE(console.contains("Running solver from time")) << console.toStdString();
	EXPECT_TRUE(cachedTemperatures(window).empty());
	EXPECT_FALSE(window.tabWidget->isTabEnabled(window.tabWidget->indexOf(window.tab1DProfiles)));
	EXPECT_EQ(window.tabWidget->currentWidget(), window.tabLogfile);
}


// The job window's command line can be pasted into a shell: a path with blanks (or quotes) is
// one quoted argument, an option's value too.
TEST(SolverMainWindow, CommandLineQuotesPathsWithBlanks) {
	const struct { std::vector<std::string> arguments; const char * shown; } rows[] = {
		{ { "/tmp/proj \xc3\xbc x/WallHM.k6p" }, "KorvinaSolverUI \"/tmp/proj \xc3\xbc x/WallHM.k6p\"" },
		{ { "-r", "/tmp/plain/W.k6p" }, "KorvinaSolverUI /tmp/plain/W.k6p" },
		{ { "--output-dir=/tmp/a b/test-init", "/tmp/it's/W.k6p" }, "KorvinaSolverUI \"/tmp/it's/W.k6p\"" },
	};
	for (const auto & row : rows) {
		auto args = SolverRun::parseArgs(row.arguments);
		const QString shown = SolverMainWindow::quotedCommandLine(*args);
		SCOPED_TRACE(shown.toStdString());
		EXPECT_TRUE(shown.startsWith(QString::fromUtf8(row.shown)));
		for (const std::string & a : row.arguments) {
			const QString argument = QString::fromStdString(a);
			if (argument.startsWith("--output-dir=")) {
				EXPECT_TRUE(shown.contains("=\"/tmp/a b/test-init\"")) << "the value with a blank in quotes";
			}
			else if (argument == "-r") {
				EXPECT_TRUE(shown.contains(" -r") || shown.contains("--restart"));
			}
		}
	}
}


TEST(SolverMainWindow, CloseDuringTheRunWaitsForTheThread) {
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "c", "365");
	auto args = SolverRun::parseArgs({ project });
	SolverMainWindow window;
	window.show();
	bool visibleAfterClose = false;
	useStepClock(window);
	SolverRun::atFirstRefresh(window, [&window, &visibleAfterClose] {
		window.close();
		visibleAfterClose = window.isVisible();
	});
	window.setupAndRunSolver(*args);
	ASSERT_TRUE(SolverRun::processEventsUntil([&window] { return window.solverThread()->isFinished() && !window.isVisible(); }));
	EXPECT_TRUE(visibleAfterClose) << "the window stays until the thread has finished";
	EXPECT_EQ(window.exitCode(), 1);
}


TEST(SolverMainWindow, DestroyedDuringTheRunWaitsForTheThread) {
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "d", "365");
	auto args = SolverRun::parseArgs({ project });
	std::unique_ptr<SolverMainWindow> window(new SolverMainWindow);
	window->setupAndRunSolver(*args);
	SolverThread * thread = window->solverThread();
	ASSERT_TRUE(thread->isRunning());
	window.reset();	// must neither crash nor leave a running thread behind
	SUCCEED();
}


// Log files renamed away while the run writes them: the closing lines of the run (after its final
// statistics) name each of them, as the console solver does, also those the statistics panel
// named along the way.
TEST(SolverMainWindow, ClosingLinesNameEveryCutLogFile) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "m", "60");
	const std::string logDir = dir.path("m/Wall1D/log");
	const char * const names[] = { "screenlog.txt", "integrator_cvode_stats.tsv", "LES_direct_stats.tsv" };
	auto args = SolverRun::parseArgs({ project });
	SolverMainWindow window;
	useStepClock(window);
	SolverRun::atFirstRefresh(window, [&] {
		fs::create_directories(dir.path("mine"));
		for (const char * name : names)
			fs::rename(logDir + "/" + name, dir.path(std::string("mine/") + name));
	});
	window.setupAndRunSolver(*args);
	ASSERT_TRUE(SolverRun::waitForRunEnd(window));
	QCoreApplication::processEvents();
	EXPECT_EQ(window.exitCode(), 1) << "cut log files are no success";
	const std::string console = window.textBrowserConsoleLog->toPlainText().toStdString();
	const std::size_t closing = console.rfind("Solver statistics");
	ASSERT_NE(closing, std::string::npos) << console;
	for (const char * name : names) {
		const std::string named = "Couldn't write log file '" + logDir + "/" + name + "' completely";
		EXPECT_NE(console.find(named, closing), std::string::npos) << name << " in\n" << console.substr(closing);
		// once
		EXPECT_EQ(console.find(named, console.find(named) + 1), std::string::npos) << name;
	}
}


/*! A listing of the restart file in a root whose folders are not there yet makes them under the
	root's lock and lets it go: while its window stays open, a run or an FMU instance may take the
	root. */
TEST(SolverMainWindow, OpenListingWindowHoldsNoLockOfTheRoot) {
	KorvinaTest::ScratchDir dir;
	const std::string project = SolverRun::copyWallExample(dir, "l", "1");
	const std::string root = dir.path("fresh");
	auto args = SolverRun::parseArgs({ "--restart-info", "--output-dir=" + root, project });
	SolverMainWindow window;
	window.setupAndRunSolver(*args);
	EXPECT_TRUE(window.listsRestartFileOnly());
	EXPECT_TRUE(std::filesystem::is_directory(root + "/var"));
	ZEK::OutputRootLock lock;
	long holder = 0;
	std::string errmsg;
	EXPECT_TRUE(lock.acquire(root, holder, errmsg)) << errmsg;
}


/*! The first page tells how the run ended: a run whose output folder was renamed while it ran
	fails with the lost-root error, and the page says it failed (not the finished run's last
	line); a run to its end says nothing of a failure. The failed window is saved for a look. */
TEST(SolverMainWindow, FirstPageSaysARunFailed) {
	namespace fs = std::filesystem;
	const struct { const char * m_name; bool m_rootRenamed; } cases[] = {
		{ "complete", false },
		{ "root renamed", true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string project = SolverRun::copyWallExample(dir, "f", "60");
		auto args = SolverRun::parseArgs({ project });
		SolverMainWindow window;
		window.resize(1000, 700);
		window.show();
		useStepClock(window);
		if (c.m_rootRenamed)
			SolverRun::atFirstRefresh(window, [&] { fs::rename(dir.path("f/Wall1D"), dir.path("f/moved")); });
		window.setupAndRunSolver(*args);
		ASSERT_TRUE(SolverRun::waitForRunEnd(window));
		QCoreApplication::processEvents();
		const QString line = window.widget1DProfiles->labelFailure->isVisible()
			? window.widget1DProfiles->labelFailure->toPlainText() : window.widget1DProfiles->labelProgress->text();
		const std::string console = window.textBrowserConsoleLog->toPlainText().toStdString();
		if (!c.m_rootRenamed) {
			EXPECT_EQ(window.exitCode(), 0);
			EXPECT_EQ(line.indexOf("failed"), -1) << line.toStdString();
			continue;
		}
		EXPECT_EQ(window.exitCode(), 1);
		EXPECT_NE(console.find("was renamed or removed while this run held it"), std::string::npos) << console;
		EXPECT_EQ(window.tabWidget->currentWidget(), window.tab1DProfiles);
		EXPECT_TRUE(line.startsWith("The run failed: Critical error, simulation aborted.")) << line.toStdString();
		EXPECT_NE(line.indexOf("Console output"), -1) << line.toStdString();
		// (stopped at its first rows: the bar is not shown full as for a run to its end)
		EXPECT_LT(window.widget1DProfiles->progressBar->value(), 500);
		// (its text is whole: the lines fit the label, once the page was laid out anew)
		for (int i = 0; i < 20; ++i) {
			QCoreApplication::processEvents();
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		const WrappedMessageView * label = window.widget1DProfiles->labelFailure;
		for (const QString & part : line.split('\n'))
			EXPECT_LE(label->fontMetrics().horizontalAdvance(part), label->viewport()->width()) << part.toStdString();
		fs::create_directories(KORVINA_SCREENSHOT_DIR);
		window.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/solver_window_failed_run.png", "PNG");
	}
}
