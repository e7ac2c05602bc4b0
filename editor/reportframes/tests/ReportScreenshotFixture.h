#ifndef ReportScreenshotFixtureH
#define ReportScreenshotFixtureH

// What the screenshot tests of the report frames share: the fixture that runs them only under
// xvfb-run, and the A4 page they paint and save.

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QString>

#include <KorvinaTest/MessageRecorder.h>

#include "ConstructionReportFixture.h"
#include "KorReportSettings.h"

namespace ConstructionReportTest {

/*! Skips unless the platform is xcb; numbers in the C locale; the test report's frame is active. */
class ReportScreenshotFixture : public ::testing::Test {
protected:
	void SetUp() override {
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
		QLocale::setDefault(QLocale::c());
		m_settings.m_activatedFrames = { 0, 1, TestReport::FRAME_ID };
	}

	KorReportSettings				m_settings;
	KorvinaTest::MessageRecorder	m_messages;
};

/*! Paints page \a page (1-based) of a laid-out report on a white A4 image at 150 dpi; false when
	the report has no such page. */
inline bool paintA4Page(TestReport & report, int page, QImage & image) {
	image = QImage(1240, 1754, QImage::Format_ARGB32_Premultiplied);
	image.setDotsPerMeterX(5906);
	image.setDotsPerMeterY(5906);
	image.fill(Qt::white);
	return report.paintPage(&image, page, QFont("DejaVu Sans", 10));
}

/*! Saves the image as \a fileName into the screenshot directory. */
inline bool saveScreenshot(const QImage & image, const QString & fileName) {
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	return image.save(QString(KORVINA_SCREENSHOT_DIR) + "/" + fileName);
}

} // namespace ConstructionReportTest

#endif // ReportScreenshotFixtureH
