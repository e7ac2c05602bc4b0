// The assessment pages of the 1D output report on written results, rendered for a person to look
// at. Taken only under xvfb-run.
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <Panelo/ReportData.h>

#include "EditorTestPaths.h"
#include "KorReportOutput1D.h"
#include "OutputReportFixture.h"

using namespace OutputReportTest;

namespace {

bool hasContent(const QImage & image) {
	for (int y = 0; y < image.height(); y += 2)
		for (int x = 0; x < image.width(); x += 2)
			if (image.pixel(x, y) != qRgb(255, 255, 255))
				return true;
	return false;
}

/*! Renders the assessment frames of the report on the wall's results into PNG files name_<page>. */
void renderAssessmentPages(KORVINA::Project & project, const QString & name) {
	KorReportSettings settings;
	settings.m_activatedFrames = { 9, 10, 11 };
	settings.m_mouldCheckConstruction = true;
	settings.m_defaultFontFamily = "DejaVu Sans";
	const QFont font("DejaVu Sans", 10);
	settings.m_reportFont = font;
	Panelo::ReportData1<const KORVINA::Project> data(&project);
	KorReportOutput1D report(&settings, 10);
	report.setReportData(&data);
	report.applyFrameActivation();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	auto pageImage = []() {
		QImage image(992, 1403, QImage::Format_RGB32);	// A4 at 120 dpi
		image.setDotsPerMeterX(4724);
		image.setDotsPerMeterY(4724);
		image.fill(Qt::white);
		return image;
	};
	QImage first = pageImage();
	ASSERT_TRUE(report.paintPage(&first, 1, font));
	for (int page = 1; page <= report.pageCount(); ++page) {
		QImage image = pageImage();
		ASSERT_TRUE(report.paintPage(&image, page, font)) << page;
		EXPECT_TRUE(hasContent(image)) << page;
		EXPECT_TRUE(image.save(QString("%1/%2_%3.png").arg(KORVINA_SCREENSHOT_DIR).arg(name).arg(page)));
	}
}

} // namespace


TEST(OutputReportScreenshots, AssessmentPages) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken under xvfb-run";
	QTemporaryDir dir;
	ASSERT_TRUE(dir.isValid());
	KORVINA::Project project = wallProject(dir.path());
	writeRestartFile(dir.path(), { 2*YEAR });
	// A1: steady after two years; frost in two areas (F1); mould M5: 200 hours at 30 C and 100 %
	writeMoistureMass(dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(3), { 10.0, 10.5, 10.6 });
	std::vector<double> hourlyTimes, hourlyMasses;
	for (int h = 0; h <= 2*8760; h += 24) {
		hourlyTimes.push_back(3600.0*h);
		hourlyMasses.push_back(10.0 + 0.6*h/(2*8760.0) + 0.2*std::sin(h*6.283/8760));
	}
	writeMoistureMass(dir.path(), "Internal_MoistMassIntegral_1h.k6o", hourlyTimes, hourlyMasses);
	writeFrostResult(dir.path(), { 0.01, 0.01, 0.01, 0.01, 0.01 }, { 1 }, { { 0, 3, 5, 0, 2 } });
	writeMouldResults(dir.path(), 30, 100, 200, 200);
	renderAssessmentPages(project, "OutputReport1D_A1_M5");
}
