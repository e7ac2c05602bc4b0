// Pages of the input reports and their preview pages, rendered for a person to look at. Taken
// only under xvfb-run.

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
#include "KorReportInput1D.h"
#include "KorReportInput1DInputPageWidget.h"
#include "KorReportInput2D.h"
#include "KorReportInput2DSketchPageWidget.h"
#include "test_KorReportInputFixture.h"

using namespace InputReportTest;

namespace {

/*! An A4 page at 120 dpi. */
QImage pageImage() {
	// A4 is 210 x 297 mm, so 120 dpi gives 210 / 25.4 * 120 = 992 by 1403 pixels. The resolution
	// below is the same 120 dpi in dots per metre, 120 / 0.0254 = 4724, and has to change together
	// with the size.
	QImage image(992, 1403, QImage::Format_RGB32);
	image.setDotsPerMeterX(4724);
	image.setDotsPerMeterY(4724);
	// A new QImage has undefined pixels. Without the fill, hasContent() could take leftover memory
	// for drawing.
	image.fill(Qt::white);
	return image;
}

/*! True when the image holds anything but white. */
bool hasContent(const QImage & image) {
	// Looks at every second pixel in both directions, a quarter of the page. A mark lying only on
	// odd rows or odd columns would be missed, which does not matter for text and tables.
	for (int y = 0; y < image.height(); y += 2)
		for (int x = 0; x < image.width(); x += 2)
			if (image.pixel(x, y) != qRgb(255, 255, 255))
				return true;
	return false;
}

// Family and size match the font that savePages() hands to paintPage(); change them together.
void useDejaVu(KorReportSettings & settings) {
	settings.m_defaultFontFamily = "DejaVu Sans";
	settings.m_reportFont = QFont("DejaVu Sans", 10);
}

/*! Renders the pages of the report and saves them as <name>_page<N>.png. */
void savePages(Panelo::Report & report, const QString & name, int maxPages) {
	const QFont font("DejaVu Sans", 10);
	QImage first = pageImage();
	// Page 1 is painted into an image that is thrown away before the page count is read. The loop
	// paints it again for the file.
	ASSERT_TRUE(report.paintPage(&first, 1, font));
	// Longer reports are cut off: with five pages and maxPages 3, pages 1 to 3 are written.
	const int pages = std::min(report.pageCount(), maxPages);
	for (int page = 1; page <= pages; ++page) {
		QImage image = pageImage();
		// A failed ASSERT leaves only this function, not the calling test, and needs the function
		// to return void.
		ASSERT_TRUE(report.paintPage(&image, page, font)) << page;
		EXPECT_TRUE(hasContent(image)) << page;
		// The suffix selects the PNG format. Saving fails when the directory does not exist, so
		// the tests create it before they call this.
		EXPECT_TRUE(image.save(QString("%1/%2_page%3.png").arg(KORVINA_SCREENSHOT_DIR).arg(name).arg(page)));
	}
}

std::string rep1aFile(const char * name) {
	return std::string(KORVINA_SOURCE_DIR) + "/editor/reportframes/tests/data/rep1a/" + name;
}

/*! Plaster and insulation side by side, an indoor interface on the left, an outdoor one on the
	right and a ground interface below the insulation. */
KORVINA::Project plane() {
	// Four columns and three rows, 0.4 m wide and 0.9 m high. Plaster takes columns 0 and 1 (0.15
	// m), insulation columns 2 and 3 (0.25 m).
	KORVINA::Project p = gridProject({ 0.05, 0.1, 0.15, 0.1 }, { 0.3, 0.3, 0.3 });
	for (auto m : { std::make_pair("Plaster", "Plaster_101.m6"), std::make_pair("Insulation", "Insulation_102.m6") }) {
		KORVINA::MaterialReference ref;
		ref.m_displayName = m.first;
		ref.m_filename = ZEK::Path(rep1aFile(m.second));
		// The pair holds plain character pointers. Without the std::string, == would compare
		// addresses instead of names.
		ref.m_color = std::string(m.first) == "Plaster" ? ZEK::Color(160, 80, 40) : ZEK::Color(240, 224, 0);
		p.m_materials.m_materials.push_back(ref);
	}
	using A = KORVINA::Assignment;
	// The reference repeats the display name given above. Column and row ranges include both ends.
	p.m_assignments.m_assignments.push_back(assignment(A::AT_Material, "Plaster", 0, 1, 0, 2));
	p.m_assignments.m_assignments.push_back(assignment(A::AT_Material, "Insulation", 2, 3, 0, 2));
	assignInterface(p, "Room <1>", 0, 0, 2);
	// Added by hand because assignInterface() would create a missing interface as an indoor one.
	p.m_assignments.m_assignments.push_back(assignment(A::AT_Interface, "Outside", 3, 3, 0, 2, A::AL_Right));
	p.m_conditions.m_interfaces.push_back(makeInterface("Outside", KORVINA::Interface::IT_EngineeringOutdoor));
	return p;
}

} // namespace


TEST(InputReportScreenshots, InterfacesAndClimateOfWallHM) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken under xvfb-run";
	KorvinaTest::ScratchDir dir;
	const std::filesystem::path example = std::filesystem::path(KORVINA_SOURCE_DIR) / "examples" / "WallHM";
	// Copies the content of the example folder straight into the scratch directory, so the project
	// file lies at its top level and the source tree stays untouched.
	std::filesystem::copy(example, dir.str(), std::filesystem::copy_options::recursive);

	KORVINA::Project project;
	project.readXML(ZEK::Path(dir.path("WallHM.k6p")));
	// Set after readXML(), so that the path read from the file does not replace it.
	project.m_init.m_climateDataFilePath = ZEK::Path(dir.path("climate/SampleTown.wac"));
	// the room side with the WTA 6.2-2025 indoor climate, so that its table shows
	for (KORVINA::Interface & iface : project.m_conditions.m_interfaces) {
		if (iface.m_name != "Room")
			continue;
		// Replaces the whole interface in place but keeps its name, by which the assignments refer
		// to it. makeInterface() chooses the DIN 4108 climate, so the WTA type has to be set
		// afterwards.
		iface = makeInterface("Room", KORVINA::Interface::IT_EngineeringIndoor);
		iface.m_climateTypeIndoor = KORVINA::Interface::CTI_IndoorWTA2025;
		iface.m_indoorWTAType = KORVINA::Interface::IWTA_IndoorWTANormalLoad;
		iface.m_para[KORVINA::Interface::IP_CustomIndoorHeatTransferCoefficient].set(
			"CustomIndoorHeatTransferCoefficient", 8, ZEK::Unit("W/m2K"));
		iface.m_para[KORVINA::Interface::IP_CustomIndoorVaporTransferCoefficient].set(
			"CustomIndoorVaporTransferCoefficient", 2.5e-8, ZEK::Unit("s/m"));
	}
	// Takes the address of the project, which therefore has to outlive the data and the report.
	Panelo::ReportData1<const KORVINA::Project> data(&project);

	KorReportSettings settings;
	useDejaVu(settings);
	settings.m_activatedFrames = { 5 };
	settings.m_outdoorClimateCharts = true;
	settings.m_wtaClimateCharts = true;
	KorReportInput1D report(&settings, 10);
	report.setReportData(&data);
	report.applyFrameActivation();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	savePages(report, "InputReport1D_Interfaces", 8);
}


TEST(InputReportScreenshots, InterfacesChapterOf2DConstruction) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken under xvfb-run";
	KORVINA::Project project = plane();
	Panelo::ReportData1<const KORVINA::Project> data(&project);
	KorReportSettings settings;
	useDejaVu(settings);
	settings.m_activatedFrames = { 5 };
	KorReportInput2D report(&settings, 10);
	report.setReportData(&data);
	report.applyFrameActivation();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	savePages(report, "InputReport2D_Interfaces", 3);
}


TEST(InputReportScreenshots, PreviewPages) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken under xvfb-run";
	KORVINA::Project project = plane();
	project.m_assignments.m_assignments.push_back(assignment(KORVINA::Assignment::AT_Output, "T", 1, 1, 1, 1));
	Panelo::ReportData1<const KORVINA::Project> data(&project);
	KorReportSettings settings;
	settings.m_activatedFrames = { 2, 3, 4, 5, 6, 7, 8, 15 };
	settings.m_outdoorClimateCharts = true;
	KorReportInput2D report(&settings, 10);
	report.setReportData(&data);
	TestPreview preview(&report, &data, nullptr);
	KorReportInput1DInputPageWidget * input = new KorReportInput1DInputPageWidget(&preview);
	preview.addPageWidget("Input data", input);
	KorReportInput2DSketchPageWidget * sketches = new KorReportInput2DSketchPageWidget(&preview, &report, &project);
	preview.addPageWidget("Sketch settings", sketches);
	// as the preview sets them when it is shown
	input->interfacesCheckBox()->setChecked(true);
	input->sourcesCheckBox()->setChecked(true);
	// The preview is never shown in this test, so the page is told by hand to take up the
	// settings.
	sketches->onSettingsChanged();

	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	// The casts give both list entries one type, which the braced list needs.
	for (QWidget * page : { static_cast<QWidget *>(input), static_cast<QWidget *>(sketches) }) {
		// Never narrower than 260 pixels: a hint of 180 x 400 gives 260 x 400.
		page->resize(std::max(page->sizeHint().width(), 260), page->sizeHint().height());
		// grab() renders the widget without it being shown on screen.
		const QImage image = page->grab().toImage();
		EXPECT_FALSE(image.isNull());
		const QString name = page == input ? "InputReport_InputDataPage" : "InputReport2D_SketchPage";
		EXPECT_TRUE(image.save(QString("%1/%2.png").arg(KORVINA_SCREENSHOT_DIR).arg(name)));
	}
}
