// Pictures of the sketch dialog and the report item for a person to look at. Run by the CTest
// entry PLANO.ScreenshotsUnderXvfb on a virtual X server, which sets PLANO_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <PLANO/ReportFrameItemConstruction2DView.h>
#include <PLANO/Sketch2DDialog.h>
#include <PLANO/Widget2DView.h>

#include "SketchFixtures.h"

using namespace PLANO;

namespace {

/*! Pixels whose colour differs from the top-left one. */
int pixelsUnlikeCorner(const QImage & image) {
	const QRgb corner = image.pixel(0, 0);
	int n = 0;
	for (int y = 0; y < image.height(); ++y)
		for (int x = 0; x < image.width(); ++x)
			if (image.pixel(x, y) != corner)
				++n;
	return n;
}

} // namespace


TEST(SketchScreenshots, DialogAndReportItem) {
	if (!qEnvironmentVariableIsSet("PLANO_SCREENSHOT_DIR"))
		GTEST_SKIP() << "screenshots are taken by PLANO.ScreenshotsUnderXvfb";
	const QString dir = qEnvironmentVariable("PLANO_SCREENSHOT_DIR");
	ASSERT_TRUE(QDir().mkpath(dir));
	const Sketch2DData data = SketchFixtures::smallSketch();

	Sketch2DDialog dialog;
	dialog.setData(data.m_setup);
	dialog.setSettings(data.m_settings);
	dialog.show();
	ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 5000));
	dialog.m_widgetView->onFullScreen();
	QApplication::processEvents();
	const QImage dialogImage = dialog.grab().toImage();
	ASSERT_TRUE(dialogImage.save(dir + "/sketch_dialog.png"));
	EXPECT_GT(pixelsUnlikeCorner(dialogImage), 1000);
	dialog.hide();

	QImage device(10, 10, QImage::Format_ARGB32);
	ReportFrameItemConstruction2DView item(data, &device, 600, 0, 0, false);
	QImage page(600, static_cast<int>(item.currentRect().height()), QImage::Format_ARGB32);
	page.fill(Qt::white);
	{
		QPainter p(&page);
		item.draw(&p, QPointF(0, 0));
	}
	ASSERT_TRUE(page.save(dir + "/sketch_report_item.png"));
	EXPECT_GT(SketchFixtures::inkedPixels(page), 1000);
}
