// A message box of the graphical solver fitted to the screen keeps one size while it waits for the user: here,
// on the screen of the test's platform and, once more, on small screens of a virtual X server of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include <KorvinaTest/ShownSizes.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <Panelo/ScreenFit.h>

#include "OwnXServer.h"
#include "SolverUI/QVEXChartDialogs.h"
#include "SolverUI/QVEXChartWidget.h"
#include "SolverUI/SolverMainWindow.h"

namespace {

/*! Set in the environment of the runs on a virtual X server (the name of their screen, as "1280x720_1.25"). */
const char * const SCREEN_VARIABLE = "KORVINA_TEST_MESSAGE_BOX_SCREEN";

using KorvinaTest::SizeRecorder;
using KorvinaTest::shownMessageBox;

void processEventsFor(int milliseconds) {
	QElapsedTimer clock;
	clock.start();
	while (clock.elapsed() < milliseconds)
		QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

/*! What is wrong with the shown box: beyond the screen, its OK button not wholly inside it, a text cut at the
	bottom or the right of its label, and on a window system a part of its window it leaves unpainted (the
	screen's black shows through at its right edge). */
QStringList boxFaults(QMessageBox & box, const QImage & shot) {
	QStringList found;
	const QRect available = box.screen()->availableGeometry();
	if (!available.contains(box.frameGeometry()))
		found << QString("box %1x%2 at %3,%4 beyond the screen %5x%6").arg(box.width()).arg(box.height())
			.arg(box.x()).arg(box.y()).arg(available.width()).arg(available.height());
	for (QAbstractButton * b : box.findChildren<QAbstractButton *>()) {
		if (b->isVisibleTo(&box) && qobject_cast<QDialogButtonBox *>(b->parentWidget()) != nullptr
			&& !box.rect().contains(QRect(b->mapTo(&box, QPoint(0, 0)), b->size())))
			found << "button " + b->text() + " off the box";
	}
	for (QLabel * label : box.findChildren<QLabel *>()) {
		if (!label->isVisibleTo(&box) || label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
			continue;
		if (!box.rect().contains(QRect(label->mapTo(&box, QPoint(0, 0)), label->size())))
			found << "text off the box: " + label->text().left(40);
		if (label->wordWrap() ? label->height() < label->heightForWidth(label->width())
							  : label->sizeHint().width() > label->width() + 1)
			found << "text cut: " + label->text().left(40);
	}
	if (!shot.isNull()) {
		// (the box's own colour at its right and bottom edges, a few pixels in)
		const QColor background = box.palette().color(QPalette::Window);
		for (const QPoint & p : { QPoint(shot.width() - 4, shot.height() / 2), QPoint(shot.width() - 4, shot.height() - 4),
								  QPoint(shot.width() / 2, shot.height() - 4) }) {
			if (shot.pixelColor(p) != background)
				found << QString("unpainted at %1,%2 of %3x%4 (%5)").arg(p.x()).arg(p.y()).arg(shot.width())
					.arg(shot.height()).arg(shot.pixelColor(p).name());
		}
	}
	return found;
}

} // namespace


// The chart's export failure box on a path that cannot be written (a long name of joined words, a path of short
// parts; a short path as the box the box's own sizing already fits) over the program's window as the program
// places it: fitted once, it keeps its size for a second of events, stays on the screen, OK and its text whole,
// painted to its full width.
TEST(SolverUIMessageBoxStill, ChartExportFailureBoxKeepsItsSize) {
	QString slashes = "/proc";
	for (char c = 'a'; c <= 'z'; ++c)
		slashes += QString("/") + c;
	slashes += "/zz/x.png";
	const struct Case {
		const char *	name;
		QString			path;
	} cases[] = {
		{ "joined words", "/proc/" + QString("Diagrammexport_").repeated(14) + "x.png" },
		{ "short parts", slashes },
		{ "short path", "/proc/x.png" },
	};
	Panelo::installScreenFit(QCoreApplication::instance());
	const QString screen = qEnvironmentVariableIsSet(SCREEN_VARIABLE) ? qEnvironmentVariable(SCREEN_VARIABLE)
		: QGuiApplication::platformName();
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		SolverMainWindow window;
		window.placeIn(QGuiApplication::primaryScreen()->availableGeometry());
		window.show();
		window.tabWidget->setCurrentWidget(window.tabSolverStats);
		processEventsFor(200);
		QVEXChartDialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &) {
			return c.path;
		};
		QVEXChartDialogs::hooks().execMenu = [](QMenu & menu, const QPoint &) {
			QAction * exportAction = nullptr;
			for (QAction * a : menu.actions())
				if (a->text().startsWith("Export chart"))
					exportAction = a;
			if (exportAction != nullptr)
				exportAction->trigger();
			return exportAction;
		};
		QStringList found;
		bool seen = false;
		QTimer poll;
		QObject::connect(&poll, &QTimer::timeout, [&]() {
			QMessageBox * box = shownMessageBox();
			if (box == nullptr || seen)
				return;
			seen = true;
			processEventsFor(300);
			SizeRecorder recorder(box);
			processEventsFor(1000);
			if (!recorder.sizes().isEmpty()) {
				QStringList sizes;
				for (const QSize & s : recorder.sizes().mid(0, 6))
					sizes << QString("%1x%2").arg(s.width()).arg(s.height());
				found << QString("%1 size changes while shown: %2").arg(recorder.sizes().size()).arg(sizes.join(", "));
			}
			QImage shot;
			const QString name = QString(KORVINA_SCREENSHOT_DIR) + "/SolverUIMessageBoxStill_"
				+ QString(c.name).replace(' ', '_') + "_" + screen + ".png";
			std::filesystem::create_directories(KORVINA_SCREENSHOT_DIR);
			if (QGuiApplication::platformName() == "xcb") {
				// as the screen shows it
				const QRect frame = box->frameGeometry();
				const QPixmap pixels = box->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
				shot = pixels.toImage();
				pixels.save(name);
			}
			else
				box->grab().save(name);
			found << boxFaults(*box, shot);
			box->accept();
		});
		poll.start(20);
		QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(100, 50), window.diagramTimeSteps->mapToGlobal(QPoint(100, 50)));
		QCoreApplication::sendEvent(window.diagramTimeSteps, &e);
		QVEXChartDialogs::restoreDefaults();
		EXPECT_TRUE(seen);
		EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
	}
}


// The same on the small screens people have, also at 125 % scale, of a virtual X server (no window manager: the
// window system answers each size the box asks for, late).
TEST(SolverUIMessageBoxStill, OnSmallScreensOfAVirtualXServer) {
	if (qEnvironmentVariableIsSet(SCREEN_VARIABLE))
		GTEST_SKIP() << "run on a virtual X server already";
	if (!xvfbAvailable())
		GTEST_SKIP() << "Xvfb is not installed";
	const struct Screen {
		const char *	size;
		const char *	scale;
	} screens[] = {
		{ "1280x720", "1.25" }, { "1024x768", "1" }, { "1024x768", "1.25" }, { "1366x768", "1.25" }, { "1920x1080", "1" },
	};
	for (const Screen & s : screens) {
		const QString name = QString("%1_%2").arg(s.size, s.scale);
		SCOPED_TRACE(name.toStdString());
		OwnXServer server(QString(s.size) + "x24");
		ASSERT_FALSE(server.display().isEmpty());
		QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
		environment.insert("DISPLAY", server.display());
		environment.insert("QT_QPA_PLATFORM", "xcb");
		environment.insert("LIBGL_ALWAYS_SOFTWARE", "1");
		environment.insert(SCREEN_VARIABLE, name);
		if (QString(s.scale) == "1")
			environment.remove("QT_SCALE_FACTOR");
		else
			environment.insert("QT_SCALE_FACTOR", s.scale);
		QProcess run;
		run.setProcessEnvironment(environment);
		run.setProcessChannelMode(QProcess::MergedChannels);
		run.start(QCoreApplication::applicationFilePath(), { "--gtest_filter=SolverUIMessageBoxStill.ChartExportFailureBoxKeepsItsSize" });
		ASSERT_TRUE(run.waitForFinished(120000));
		const QString output = QString::fromLocal8Bit(run.readAll());
		// (the child's failures, without the lines of its run that tell nothing)
		QStringList failures;
		for (const QString & line : output.split('\n'))
			if (!line.startsWith('[') && !line.trimmed().isEmpty() && !line.contains("QStandardPaths"))
				failures << line;
		EXPECT_TRUE(run.exitCode() == 0 && output.contains("[  PASSED  ] 1 test")) << failures.join("\n").toStdString();
	}
}
