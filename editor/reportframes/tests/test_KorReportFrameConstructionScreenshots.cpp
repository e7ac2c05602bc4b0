/*
 * Renders the construction chapters for one and two dimensions to PNG files and checks that the
 * pages are not blank. Each test builds a report with a factory for its frame type and passes it
 * with a project to savePage, which connects the data, activates the frames, paints and saves. The
 * tests compare no reference image; the look of a page has to be judged from the saved file.
 */
#include <gtest/gtest.h>

#include <Panelo/ReportData.h>

#include "ConstructionReportFixture.h"
#include "KorReportFrameConstruction1D.h"
#include "KorReportFrameConstruction2D.h"
#include "ReportScreenshotFixture.h"

using namespace ConstructionReportTest;
using KORVINA::Assignment;

namespace {

class KorReportFrameConstructionScreenshots : public ConstructionReportTest::ReportScreenshotFixture {
protected:
	/*! Paints the first page of the report on an A4 page at 150 dpi and saves it. */
	void savePage(TestReport & report, const KORVINA::Project & project, const QString & fileName) {
		const Panelo::ReportData1<const KORVINA::Project> data(&project);
		report.setHeaderFooterData("Korvina", "Construction", "", QPixmap());
		report.setReportData(&data);
		report.applyFrameActivation();
		QImage image;
		// ASSERT_TRUE returns from the function on failure, which is why savePage has to be void;
		// without a painted image the steps below make no sense.
		ASSERT_TRUE(paintA4Page(report, 1, image));
		EXPECT_TRUE(saveScreenshot(image, fileName));
		// something was drawn
		bool drawn = false;
		// Every fourth pixel in both directions is enough, about 310 x 439 samples on such a page,
		// and the loops stop at the first one that is not opaque white.
		for (int y = 0; y < image.height() && !drawn; y += 4) {
			for (int x = 0; x < image.width() && !drawn; x += 4)
				drawn = image.pixel(x, y) != qRgb(255, 255, 255);
		}
		EXPECT_TRUE(drawn);
	}
};

} // namespace


TEST_F(KorReportFrameConstructionScreenshots, Construction1D) {
	TestReport report(&m_settings, [](KorReportBase * r, QTextDocument * d) {
		return new KorReportFrameConstruction1D(r, d);
	});
	savePage(report, twoLayerWall(), "KorReportFrameConstruction1D.png");
}


TEST_F(KorReportFrameConstructionScreenshots, Construction2D) {
	TestReport report(&m_settings, [](KorReportBase * r, QTextDocument * d) {
		return new KorReportFrameConstruction2D(r, d);
	});
	KORVINA::Project p = gridProject({ 0.1, 0.2 }, { 0.5, 0.5, 0.5 });
	addMaterial(p, "Plaster", dataFile("Plaster_101.m6"), ZEK::Color(160, 80, 40));
	addMaterial(p, "Insulation", dataFile("Insulation_102.m6"), ZEK::Color(240, 224, 0));
	// Two columns over all three rows, with the interfaces on the outer faces: left of column 0
	// and right of column 1.
	p.m_assignments.m_assignments = { assignment(Assignment::AT_Material, "Plaster", 0, 0, 0, 2),
		assignment(Assignment::AT_Material, "Insulation", 1, 1, 0, 2),
		assignment(Assignment::AT_Interface, "Inside", 0, 0, 0, 2, Assignment::AL_Left),
		assignment(Assignment::AT_Interface, "Outside", 1, 1, 0, 2, Assignment::AL_Right) };
	p.m_conditions.m_interfaces = { makeInterface("Inside", KORVINA::Interface::IT_EngineeringIndoor, 8),
		makeInterface("Outside", KORVINA::Interface::IT_EngineeringOutdoor, 25) };
	savePage(report, p, "KorReportFrameConstruction2D.png");
}
