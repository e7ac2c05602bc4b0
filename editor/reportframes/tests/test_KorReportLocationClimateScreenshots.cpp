// The first pages of the location climate report of the WallHM example, rendered for a person to
// look at. Taken only under xvfb-run.

#include <filesystem>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <KORVINA/Project.h>
#include <KorvinaTest/ScratchDir.h>
#include <Panelo/ReportData.h>

#include "EditorTestPaths.h"
#include "KorReportLocationClimate.h"
#include "KorReportSettings.h"

namespace {

/*! True when the image holds anything but white. */
bool hasContent(const QImage & image) {
	for (int y = 0; y < image.height(); y += 2)
		for (int x = 0; x < image.width(); x += 2)
			if (image.pixel(x, y) != qRgb(255, 255, 255))
				return true;
	return false;
}

} // namespace


TEST(LocationClimateReportScreenshots, FirstPagesOfWallHM) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken under xvfb-run";
	KorvinaTest::ScratchDir dir;
	const std::filesystem::path example = std::filesystem::path(KORVINA_SOURCE_DIR) / "examples" / "WallHM";
	std::filesystem::copy(example, dir.str(), std::filesystem::copy_options::recursive);

	KORVINA::Project project;
	project.readXML(ZEK::Path(dir.path("WallHM.k6p")));
	project.m_init.m_climateDataFilePath = ZEK::Path(dir.path("climate/SampleTown.wac"));
	Panelo::ReportData1<const KORVINA::Project> data(&project);

	KorReportSettings settings;
	settings.m_activatedFrames = { 2, 12, 13, 14 };
	settings.m_defaultFontFamily = "DejaVu Sans";
	const QFont font("DejaVu Sans", 10);
	settings.m_reportFont = font;
	KorReportLocationClimate report(&settings, 10);
	report.setReportData(&data);
	report.applyFrameActivation();

	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	// an A4 page at 120 dpi
	auto pageImage = []() {
		QImage image(992, 1403, QImage::Format_RGB32);
		image.setDotsPerMeterX(4724);
		image.setDotsPerMeterY(4724);
		image.fill(Qt::white);
		return image;
	};
	QImage first = pageImage();
	ASSERT_TRUE(report.paintPage(&first, 1, font));
	const int pages = report.pageCount();
	// every page: the charts (air pressure has no values in this file), the last with the radiation on walls
	for (int page = 1; page <= pages; ++page) {
		QImage image = pageImage();
		ASSERT_TRUE(report.paintPage(&image, page, font)) << page;
		EXPECT_TRUE(hasContent(image)) << page;
		const QString name = page == pages && page > 2 ? QString("last") : QString("page%1").arg(page);
		EXPECT_TRUE(image.save(QString("%1/LocationClimateReport_%2.png").arg(KORVINA_SCREENSHOT_DIR).arg(name)));
	}
	EXPECT_GE(pages, 2);
}
