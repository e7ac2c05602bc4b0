// Chart items inside a report: laid out and painted on pages, collected as document elements and
// written by a document writer with their images.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <KorvinaTest/ScratchDir.h>

#include <Panelo/HtmlReportWriter.h>
#include <Panelo/Report.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportSettingsBase.h>

#include <qwt_symbol.h>

#include <utility>
#include <vector>

#include "GRAFO/ReportFrameItemLineDataChart.h"
#include "GRAFO/ReportFrameItemTimeLineDataChart.h"
#include "GRAFO/ReportFrameItemTimeLineDataMultiChartVertical.h"
#include "TestUnitVector.h"

namespace {

/*! A report of two frames: a time-line chart with a red line; a scatter chart and a vertical multi-chart. */
class ChartReport : public Panelo::Report {
public:
	explicit ChartReport(Panelo::ReportSettingsBase * settings) : Panelo::Report(settings, 10) {}
	// The argument is ignored and the frames are built from constants, which is why the test can
	// pass nullptr.
	void setReportData(const Panelo::ReportData *) override { initFrames(); }
	void initFrames() override {
		clearFrames();
		Panelo::ReportFrameBase * lines = new Panelo::ReportFrameBase(this, m_textDocument);
		auto * timeLine = new GRAFO::ReportFrameItemTimeLineDataChart(nullptr, 400, false, 5, 5, "Time [$unit]",
																	  "T [$unit]", true, 8, 200);
		// Red appears in no other series of the report (the others are blue and dark green), and
		// the pixel count in the test relies on that.
		timeLine->addLine(vec({ 0, 12, 24 }, "h"), vec({ 275, 290, 280 }, "K"), "Outside", Qt::red, 3);
		lines->addItem(timeLine);
		addFrame(lines, 0);

		Panelo::ReportFrameBase * more = new Panelo::ReportFrameBase(this, m_textDocument);
		auto * scatter = new GRAFO::ReportFrameItemLineDataChart(nullptr, 300, 5, 5, "x [$unit]", "y [$unit]", true);
		scatter->addLine(vec({ 1, 2, 3 }, "m"), vec({ 3, 1, 2 }, "K"), "Points", Qt::blue, 5, QwtSymbol::Rect);
		more->addItem(scatter);
		auto * multi = new GRAFO::ReportFrameItemTimeLineDataMultiChartVertical(nullptr, 400, 150, 2, true, 5, 5,
																				"Date", "T [$unit]", true, 8);
		multi->addLine(1, vec({ 0, 2000 }, "h"), vec({ 280, 290 }, "K"), "T", Qt::darkGreen, 1);
		more->addItem(multi);
		addFrame(more, 1);
	}
};

/*! Strongly red pixels of the image: all of them and those inside rect. */
std::pair<int, int> redPixels(const QImage & image, const QRect & rect) {
	// After the conversion each pixel is one 32-bit QRgb, which the cast of the scan line below
	// depends on.
	const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
	int all = 0;
	int inside = 0;
	for (int y = 0; y < rgb.height(); ++y) {
		const QRgb * line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
		// Qt::red is (255, 0, 0), so an edge pixel blended with white counts only while green and
		// blue stay below 80, that is from about 69 % line coverage; paler edge pixels are left
		// out of both counts.
		for (int x = 0; x < rgb.width(); ++x)
			if (qRed(line[x]) > 200 && qGreen(line[x]) < 80 && qBlue(line[x]) < 80) {
				++all;
				if (rect.contains(x, y))
					++inside;
			}
	}
	return { all, inside };
}

} // namespace


TEST(ReportChartItemsInReport, PagesShowTheChartsAndTheHtmlExportHoldsTheirImages) {
	KorvinaTest::ScratchDir dir;
	// Declared before the report, which gets its address, so the settings are destroyed after it.
	Panelo::ReportSettingsBase settings;
	settings.m_activatedFrames = { 0, 1 };
	ChartReport report(&settings);
	report.setReportData(nullptr);

	QImage page(500, 900, QImage::Format_ARGB32_Premultiplied);
	// 3780 dots per metre are 3780 * 0.0254 = 96 dots per inch; setting them keeps the resolution
	// independent of the machine's screen.
	page.setDotsPerMeterX(3780);
	page.setDotsPerMeterY(3780);
	// A new QImage has uninitialised pixels; without the fill, leftover data could count as red.
	page.fill(Qt::white);
	ASSERT_TRUE(report.paintPage(&page, 1, QFont("DejaVu Sans", 10)));
	EXPECT_TRUE(page.save(QString::fromStdString(dir.path("chart_report_page1.png"))));
	ASSERT_EQ(report.placements().size(), 2u);
	const Panelo::ReportFramePlacement & first = report.placements()[0];
	EXPECT_EQ(first.page, 1);
	// the red line lies inside the first frame's rectangle, and only there
	const std::pair<int, int> red = redPixels(page, first.rect);
	// Rules out the trivial case 0 == 0, in which the equality below would hold without any line
	// painted.
	EXPECT_GT(red.second, 0);
	EXPECT_EQ(red.first, red.second);

	const std::vector<Panelo::ReportDocumentFrame> frames = report.collectDocumentElements(&page, QFont("DejaVu Sans", 10));
	ASSERT_EQ(frames.size(), 2u);
	ASSERT_EQ(frames[0].elements.size(), 1u);
	ASSERT_EQ(frames[1].elements.size(), 2u);
	const QStringList types = { "ReportFrameItemTimeLineDataChart", "ReportFrameItemLineDataChart",
								"ReportFrameItemTimeLineDataMultiChartVertical" };
	// For the multi-chart, (400 - 5) / 2 = 197.5 is cut to 197, so the image is 2 * 197 + 5 = 399
	// wide, one pixel short of the requested 400.
	const QSize sizes[] = { QSize(400, 200), QSize(300, 150), QSize(399, 150) }; // two charts of 197 and a gap of 5
	// Joined in frame order, 1 + 2 elements, so that index i addresses the same chart in elements,
	// types and sizes.
	std::vector<Panelo::ReportDocumentElement> elements = frames[0].elements;
	elements.insert(elements.end(), frames[1].elements.begin(), frames[1].elements.end());
	for (int i = 0; i < 3; ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(elements[i].kind, Panelo::ReportDocumentElement::ChartImage);
		EXPECT_EQ(elements[i].itemType, types[i]);
		EXPECT_EQ(elements[i].caption, QString("Chart."));
		QImage image;
		ASSERT_TRUE(image.loadFromData(elements[i].pngData, "PNG"));
		EXPECT_EQ(image.size(), sizes[i]);
	}

	const QString html = QString::fromStdString(dir.path("charts.html"));
	QString error;
	ASSERT_TRUE(Panelo::HtmlReportWriter().write(frames, html, &error)) << error.toStdString();
	QFile file(html);
	ASSERT_TRUE(file.open(QIODevice::ReadOnly));
	const QString text = QString::fromUtf8(file.readAll());
	EXPECT_EQ(text.count("<img"), 3);
	EXPECT_EQ(text.count("<figcaption>Chart.</figcaption>"), 3);
	// A missing folder yields an empty list, so it shows up here as a count of 0.
	const QStringList pictures = QDir(QString::fromStdString(dir.path("charts_images"))).entryList({ "*.png" });
	EXPECT_EQ(pictures.size(), 3) << pictures.join(",").toStdString();
}
