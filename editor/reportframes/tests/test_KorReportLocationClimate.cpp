// The location climate report: its frames, the page that switches them and the written PDF.

#include <QCheckBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>

#include <Panelo/ReportPreview.h>

#include "KorReportFrameClimateAdditional.h"
#include "KorReportFrameClimateCharts.h"
#include "KorReportFrameClimateDescription.h"
#include "KorReportFrameProjectInfo.h"
#include "KorReportLocationInputWidget.h"
#include "test_KorReportFrameClimateFiles.h"

using namespace ClimateReportTest;

namespace {

/*! The preview with its file chooser answered by the test. */
class LocationPreview : public Panelo::ReportPreview {
public:
	using Panelo::ReportPreview::ReportPreview;
	// Returns whatever the test stored last, so m_saveName must be set before each click that
	// writes a file.
	QString askSaveFileName(const QString &, const QString &) override { return m_saveName; }
	bool askPrintDialog() override { return false; }
	void askPageSetup() override {}
	// Information and critical messages land in the same list, so an empty list at the end proves
	// that neither kind was shown.
	void showInformation(const QString & title, const QString & text) override { m_messages << title << text; }
	void showCritical(const QString & title, const QString & text) override { m_messages << title << text; }

	QString		m_saveName;
	QStringList	m_messages;
};

// Runs pdftotext with "-" as its target, which sends the text to standard output. A tool that does
// not start, takes longer than 60 s or fails gives an empty string, so a check that some text is
// absent means something only next to one that finds text.
QString pdfText(const QString & fileName) {
	QProcess process;
	process.start("pdftotext", { fileName, "-" });
	if (!process.waitForFinished(60000) || process.exitCode() != 0)
		return QString();
	return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace


class LocationClimateReport : public ReportFixture {};

TEST_F(LocationClimateReport, FramesInOrderAndRebuiltOnEveryData) {
	m_report.reset(new KorReportLocationClimate(&m_settings, 10));
	EXPECT_EQ(m_report->project(), nullptr);
	// Frames come into being with the data: a new report has neither project nor frames until
	// setReportData is called.
	EXPECT_TRUE(m_report->frames().empty());
	m_report->setReportData(&m_data);
	EXPECT_EQ(m_report->project(), &m_project);
	ASSERT_EQ(m_report->frames().size(), 4u);
	// The numbers are the frame types that m_activatedFrames also uses, here in the order of the
	// report.
	const int ids[] = { 2, 12, 13, 14 };
	for (std::size_t i = 0; i < 4; ++i)
		EXPECT_EQ(m_report->frames()[i].first, ids[i]);
	EXPECT_NE(dynamic_cast<KorReportFrameProjectInfo *>(m_report->frames()[0].second), nullptr);
	EXPECT_NE(dynamic_cast<KorReportFrameClimateDescription *>(m_report->frames()[1].second), nullptr);
	EXPECT_NE(dynamic_cast<KorReportFrameClimateCharts *>(m_report->frames()[2].second), nullptr);
	EXPECT_NE(dynamic_cast<KorReportFrameClimateAdditional *>(m_report->frames()[3].second), nullptr);

	KORVINA::Project other;
	Panelo::ReportData1<const KORVINA::Project> otherData(&other);
	m_report->setReportData(&otherData);
	EXPECT_EQ(m_report->project(), &other);
	// Still four: new data replaces the frames instead of adding a second set to them.
	EXPECT_EQ(m_report->frames().size(), 4u);
	EXPECT_EQ(m_report->m_textDocument->defaultTextOption().wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST_F(LocationClimateReport, PageSwitchesFramesAndPdfHoldsTheDescription) {
	WacContent content;
	// 1.0 for every hour adds up to 8760 over the 8760 hours of a 365-day year, the "8760 mm/a"
	// looked for in the PDF below.
	content.m_rain = [](unsigned int) { return 1.0; };
	setClimateFile(writeWacFile(m_dir.path("site.wac"), content));
	m_project.m_projectName = "Wall";
	// All four frames are active before the page is built, since the loop below expects every box
	// to start out checked.
	m_settings.m_activatedFrames = { 2, 12, 13, 14 };
	m_report.reset(new KorReportLocationClimate(&m_settings, 10));
	LocationPreview preview(m_report.get(), &m_data, nullptr);
	preview.setHeaderFooterTexts("Location climate", "", "", "Location climate report");
	// The preview is passed as parent, so Qt deletes the page with it and the test does not.
	KorReportLocationInputWidget * page = new KorReportLocationInputWidget(&preview);
	preview.addPageWidget("Input data", page);
	preview.show();

	const struct {
		const char *	box;
		const char *	text;
		int				id;
	} boxes[] = {
		{ "checkBoxProjectInformation", "Project Information", 2 },
		{ "checkBoxClimateDescription", "Climate and location description", 12 },
		{ "checkBoxClimateCharts", "Climate data charts", 13 },
		{ "checkBoxClimateAdditional", "Additional information", 14 }
	};
	// Switches each frame off and on again through its box. The loop ends with all four active,
	// which the first PDF relies on.
	for (const auto & b : boxes) {
		// Boxes are found by object name, so renaming one in the form breaks this test even if its
		// label stays.
		QCheckBox * box = page->findChild<QCheckBox *>(b.box);
		ASSERT_NE(box, nullptr) << b.box;
		EXPECT_EQ(box->text(), b.text);
		EXPECT_TRUE(box->isChecked()) << b.box;
		box->setChecked(false);
		EXPECT_EQ(m_settings.m_activatedFrames.count(b.id), 0u) << b.box;
		box->setChecked(true);
		EXPECT_EQ(m_settings.m_activatedFrames.count(b.id), 1u) << b.box;
	}

	QPushButton * writePdf = preview.findChild<QPushButton *>("pushButtonWritePdf");
	ASSERT_NE(writePdf, nullptr);
	// The name is set first because the click asks for it through askSaveFileName.
	preview.m_saveName = QString::fromStdString(m_dir.path("all.pdf"));
	writePdf->click();
	const QString all = pdfText(preview.m_saveName);
	EXPECT_TRUE(all.contains("Location (outdoor) climate description")) << all.toStdString();
	EXPECT_TRUE(all.contains("8760 mm/a"));
	EXPECT_TRUE(all.contains("Location (outdoor) climate data"));
	EXPECT_TRUE(all.contains("Rain and wind data"));

	// Only type 13 may leave the set; the other three must survive the click.
	page->findChild<QCheckBox *>("checkBoxClimateCharts")->setChecked(false);
	EXPECT_EQ(m_settings.m_activatedFrames.count(13), 0u);
	for (int id : { 2, 12, 14 })
		EXPECT_EQ(m_settings.m_activatedFrames.count(id), 1u) << id;
	preview.m_saveName = QString::fromStdString(m_dir.path("nocharts.pdf"));
	writePdf->click();
	const QString withoutCharts = pdfText(preview.m_saveName);
	// Also proves that pdfText returned something; with an empty string the next check would pass
	// for the wrong reason.
	EXPECT_TRUE(withoutCharts.contains("Location (outdoor) climate description"));
	EXPECT_FALSE(withoutCharts.contains("Location (outdoor) climate data"));
	EXPECT_TRUE(withoutCharts.contains("Rain and wind data"));
	// The hidden chart frame may be missing from the placements or be listed with page 0, but it
	// must not hold a real page.
	for (const Panelo::ReportFramePlacement & placement : m_report->placements()) {
		if (placement.frameType == 13) {
			EXPECT_EQ(placement.page, 0);
		}
	}
	EXPECT_TRUE(preview.m_messages.isEmpty()) << preview.m_messages.join("\n").toStdString();
	preview.hide();
}
