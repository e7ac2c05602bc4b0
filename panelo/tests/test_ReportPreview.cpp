/*
 * Drives the report preview through its real buttons and boxes and checks the files, messages and
 * settings that result. A sample report with two tall frames supplies the pages, and a preview
 * subclass answers the modal dialogs from preset members and collects messages in a list. Tests
 * set the file name and filter, click a button, then read the outcome from disk, partly with the
 * pdfinfo and pdftotext programs. Report, preview and fixture share one settings object, so a
 * change made by a box is visible to all three. Print calls are counted to tell a repaint from a
 * mere change of settings.
 */
#include <Panelo/Dialogs.h>
#include <Panelo/Report.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/ReportPreview.h>
#include <Panelo/ReportPreviewPageWidget.h>
#include <Panelo/TextFrame.h>
#include <Panelo/HtmlReportWriter.h>

#include "ReportTestSupport.h"

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using namespace Panelo;

namespace {

/*! An item of a height in millimetres of the report's page, filled grey. */
class MmItem : public ReportFrameItemBase {
public:
	// The width of 100 is a placeholder, as setCurrentRect() replaces the whole rectangle.
	MmItem(Report * report, double mm) : ReportFrameItemBase(nullptr, 100, 0, 0, true), m_report(report), m_mm(mm) {}
	void draw(QPainter * painter, const QPointF & position) override {
		painter->fillRect(QRectF(position, m_currentRect.size()), Qt::lightGray);
	}
	// The scale is read from the report at each call, so the item keeps its size in millimetres
	// when the report is laid out for another resolution.
	void setCurrentRect() override { m_currentRect = QRectF(0, 0, 50 * m_report->m_pixelPerMM, m_mm * m_report->m_pixelPerMM); }
	Report *	m_report;
	double		m_mm;
};

/*! A report of two frames of 150 mm each with a text line: two pages on A4. */
class SampleReport : public Report {
public:
	explicit SampleReport(ReportSettingsBase * settings) : Report(settings, 10) {}
	void setReportData(const ReportData *) override {
		// Thrown before initFrames(), so the frames of the last successful run stay untouched.
		if (m_throw)
			throw std::runtime_error("boom");
		initFrames();
	}
	void initFrames() override {
		// Frames go before the texts, because their items hold plain pointers into m_texts.
		clearFrames();
		m_texts.clear();
		for (int i = 0; i < 2; ++i) {
			ReportFrameBase * frame = new ReportFrameBase(this, m_textDocument);
			// The report owns the text through m_texts; the item below gets just the raw pointer,
			// so the text has to outlive the frame.
			m_texts.emplace_back(new TextFrame(m_textDocument));
			m_texts.back()->setText(QString("<p>Frame text %1</p>").arg(i + 1));
			frame->addItem(new ReportFrameItemTextFrame(m_texts.back().get(), nullptr, 0, 0, 0, true));
			frame->addItem(new MmItem(this, 150));
			addFrame(frame, 2);
		}
	}
	void print(QPrinter * printer, QFont font) override {
		// Counted before the base call, so a print that throws is counted too.
		++m_printCalls;
		Report::print(printer, font);
	}
	// Owns the texts shown by the frame items.
	std::vector<std::unique_ptr<TextFrame> > m_texts;
	int		m_printCalls = 0;
	bool	m_throw = false;
};

/*! The preview with its modal dialogs replaced. */
class TestPreview : public ReportPreview {
public:
	using ReportPreview::ReportPreview;
	// Returns the preset name at once; a real modal dialog would block the test.
	QString askSaveFileName(const QString &, const QString &) override { return m_saveName; }
	bool askExportFile(const QStringList & filters, QString & fileName, QString & filter) override {
		// Keeps the offered filters for the test, then answers as if the user had accepted the
		// preset name and filter.
		m_filters = filters;
		fileName = m_saveName;
		filter = m_filter;
		return true;
	}
	// Acts as a cancelled dialog, so no test reaches a real printer.
	bool askPrintDialog() override { return false; }
	void askPageSetup() override {}
	// Each message adds three strings (kind, title, text) to one flat list, which lets a test
	// compare everything shown with a single list.
	void showInformation(const QString & title, const QString & text) override { m_messages << "info" << title << text; }
	void showCritical(const QString & title, const QString & text) override { m_messages << "critical" << title << text; }

	QString		m_saveName;
	QString		m_filter;
	QStringList	m_filters;
	QStringList	m_messages;
};

class PreviewPage : public ReportPreviewPageWidget {
public:
	explicit PreviewPage(QWidget * parent) : ReportPreviewPageWidget(parent), m_box(new QCheckBox("Frames", this)) {
		// Ties the box to frame number 5, which is not among the frames active by default.
		m_preview->addFrameCheckBox(m_box, 5);
	}
	QCheckBox * m_box;
};

// Runs a program to its end and hands back its exit code. A program that cannot be started or
// takes longer than 60 s gives -1 and leaves the output as it was, so callers check for 0 before
// they read the text.
int run(const QString & program, const QStringList & args, QString * output) {
	QProcess process;
	process.start(program, args);
	if (!process.waitForFinished(60000))
		return -1;
	*output = QString::fromUtf8(process.readAllStandardOutput());
	return process.exitCode();
}

class ReportPreviewTest : public ::testing::Test {
protected:
	void SetUp() override {
		PaneloTest::ensureApplication();
		// The fonts are set before report and preview are built, since both work with these
		// settings.
		m_settings.m_defaultFontFamily = "DejaVu Sans";
		m_settings.m_reportFont = QFont("DejaVu Sans", 10);
		m_report.reset(new SampleReport(&m_settings));
		m_preview.reset(new TestPreview(m_report.get(), &m_data));
		m_preview->setHeaderFooterTexts("Sample Report Header", "unused", "Sample footer", "Report");
	}
	QString path(const char * name) const { return QString::fromStdString(m_dir.path(name)); }

	// Members are destroyed in reverse order: the preview goes first, then the report it points
	// to, then data and settings.
	KorvinaTest::ScratchDir			m_dir;
	ReportSettingsBase				m_settings;
	ReportData						m_data;
	std::unique_ptr<SampleReport>	m_report;
	std::unique_ptr<TestPreview>	m_preview;
};

} // namespace

TEST_F(ReportPreviewTest, WriterChoiceByFilterAndSuffix) {
	struct Case { const char * filter; const char * file; const char * expected; };
	// A filter that belongs to a writer decides, even against the suffix: the odt filter with
	// x.html gives odt. With the PDF or the all-files filter the suffix of the file decides, so
	// page.html gives html. No writer at all is the expected answer for a PDF. Upper case in
	// filter or suffix makes no difference.
	const Case cases[] = {
		{ "Pdf file (*.pdf)", "page.html", "html" },
		{ "Pdf file (*.pdf)", "page", nullptr },
		{ "Pdf file (*.pdf)", "page.pdf", nullptr },
		{ "HTML file (*.html *.htm)", "report", "html" },
		{ "OpenDocument Text file (*.odt)", "x.html", "odt" },
		{ "Text (*.ADOC)", "x", "asciidoc" },
		{ "All files (*)", "x.HTM", "html" },
	};
	for (const Case & c : cases) {
		const ReportDocumentWriter * w = m_preview->writerForFilter(c.filter, c.file);
		if (c.expected == nullptr)
			EXPECT_EQ(w, nullptr) << c.filter << " " << c.file;
		else {
			ASSERT_NE(w, nullptr) << c.filter << " " << c.file;
			EXPECT_EQ(w->id(), QString(c.expected)) << c.filter << " " << c.file;
		}
	}
	// Of several patterns the first one counts: html, not htm.
	EXPECT_EQ(ReportPreview::extensionFromFilter("HTML file (*.html *.htm)"), QString("html"));
	// A bare * carries no suffix to append.
	EXPECT_TRUE(ReportPreview::extensionFromFilter("All files (*)").isEmpty());
}

TEST_F(ReportPreviewTest, FrameBoxesBeforeShowingChangeSettingsWithoutRepaint) {
	PreviewPage * page = new PreviewPage(m_preview.get());
	m_preview->addPageWidget("Frames", page);
	EXPECT_EQ(page->reportSettings(), &m_settings);
	page->m_box->setChecked(true);
	EXPECT_TRUE(m_settings.isFrameActivated(5));
	EXPECT_TRUE(m_settings.isFrameActivated(0)) << "the hidden header box was checked";
	// The preview has not been shown, so the switch may change the settings but must not lay out
	// the report.
	EXPECT_EQ(m_report->m_printCalls, 0);
	page->m_box->setChecked(false);
	EXPECT_FALSE(m_settings.isFrameActivated(5));
	EXPECT_EQ(m_report->m_printCalls, 0);

	// Changes the settings behind the back of the box, which is still unchecked at this point.
	m_settings.m_activatedFrames.insert(5);
	m_preview->show();
	QApplication::processEvents();
	EXPECT_TRUE(page->m_box->isChecked()) << "boxes follow the settings at each show";
	EXPECT_GE(m_report->m_printCalls, 1);
	// Taken after the first show, so the comparison below sees just the repaint caused by the box.
	const int calls = m_report->m_printCalls;
	page->m_box->setChecked(false);
	EXPECT_GT(m_report->m_printCalls, calls) << "once shown, a switched frame repaints";
	m_preview->hide();
}

TEST_F(ReportPreviewTest, ZoomBoxAndFontSizes) {
	QComboBox * zoom = m_preview->findChild<QComboBox *>("comboBoxZoomOptions");
	ASSERT_NE(zoom, nullptr);
	EXPECT_EQ(zoom->currentText(), QString("Fit Page in View"));
	EXPECT_EQ(m_preview->previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
	QPushButton * zoomIn = m_preview->findChild<QPushButton *>("pushButtonZoomIn");
	ASSERT_NE(zoomIn, nullptr);
	EXPECT_EQ(zoomIn->toolTip(), QString("Zoom in in preview"));
	// A single zoom step leaves the fit mode, and the box has to follow the preview widget.
	zoomIn->click();
	EXPECT_EQ(zoom->currentText(), QString("Custom Zoom"));
	EXPECT_EQ(m_preview->previewWidget()->zoomMode(), QPrintPreviewWidget::CustomZoom);

	QComboBox * sizes = m_preview->findChild<QComboBox *>("comboBoxFontSize");
	ASSERT_NE(sizes, nullptr);
	// 13 is not expected to be a listed size, so it has to be inserted in order, between 12 and
	// 14.
	m_preview->updateFontSizes(QFont("DejaVu Sans", 13));
	const int index = sizes->currentIndex();
	ASSERT_GT(index, 0);
	EXPECT_EQ(sizes->itemData(index).toInt(), 13);
	EXPECT_EQ(sizes->itemData(index - 1).toInt(), 12);
	EXPECT_EQ(sizes->itemData(index + 1).toInt(), 14);
	// The call also stores the font in the settings used by the report.
	EXPECT_EQ(m_settings.m_reportFont.pointSize(), 13);

	// a family the system does not have (the default "Verdana" on many systems) still shows its size
	m_preview->updateFontSizes(QFont("No Such Family Anywhere", 8));
	EXPECT_EQ(sizes->currentText(), QString("8"));
	EXPECT_GT(sizes->count(), 1);
	// a size above all listed ones is offered too
	m_preview->updateFontSizes(QFont("No Such Family Anywhere", 97));
	EXPECT_EQ(sizes->currentText(), QString("97"));
}

TEST_F(ReportPreviewTest, PrintFailureIsReportedAndTheNextRepaintPrintsAgain) {
	m_preview->show();
	QApplication::processEvents();
	// Created after the first successful show, so its entries come from the failing print.
	KorvinaTest::MessageRecorder recorder;
	m_report->m_throw = true;
	const int calls = m_report->m_printCalls;
	m_preview->updatePreview();
	ASSERT_FALSE(recorder.m_entries.empty());
	const auto & entry = recorder.m_entries.back();
	// The text of the exception is placed on a second line with an exclamation mark added: "boom"
	// becomes "boom!".
	EXPECT_EQ(entry.msg, std::string("Error while printing report.\nboom!"));
	EXPECT_EQ(entry.fid, std::string("[ReportPreview::printReport]"));
	EXPECT_EQ(entry.type, ZEK::MessageType::Error);
	// A failed print must not leave the preview marked as busy.
	EXPECT_TRUE(m_preview->isReady());
	m_report->m_throw = false;
	m_preview->updatePreview();
	EXPECT_GT(m_report->m_printCalls, calls);
	m_preview->hide();
}

TEST_F(ReportPreviewTest, WritePdfAndExportPage) {
	m_settings.m_showPageNumbers = true;
	// Given without a suffix; the preview has to add .pdf itself.
	m_preview->m_saveName = path("whole");
	QPushButton * writePdf = m_preview->findChild<QPushButton *>("pushButtonWritePdf");
	ASSERT_NE(writePdf, nullptr);
	writePdf->click();
	ASSERT_TRUE(QFileInfo::exists(path("whole.pdf")));
	QString info;
	ASSERT_EQ(run("pdfinfo", { path("whole.pdf") }, &info), 0);
	EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
	const int pages = m_report->pageCount();
	// Two frames of at least 150 mm need 300 mm, more than the 297 mm height of A4, so the second
	// one starts a new page.
	EXPECT_EQ(pages, 2);
	// pdfinfo pads its values into a column, so the number may follow ten blanks or any other run
	// of white space.
	EXPECT_TRUE(info.contains(QString("Pages:").append(QString(" ").repeated(10)).append(QString::number(pages)))
				|| info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
	QString text;
	ASSERT_EQ(run("pdftotext", { path("whole.pdf"), "-" }, &text), 0);
	// pdftotext ends a page with a form feed. Two pages give "a\fb\f", and skipping empty parts
	// drops the piece after the last one.
	const QStringList pageTexts = text.split('\f', Qt::SkipEmptyParts);
	ASSERT_EQ(pageTexts.size(), pages);
	for (int p = 0; p < pages; ++p) {
		EXPECT_TRUE(pageTexts[p].contains("Sample Report Header")) << p;
		EXPECT_TRUE(pageTexts[p].contains(QString("Page %1 of %2").arg(p + 1).arg(pages))) << p;
	}

	m_settings.m_showPageNumbers = false;
	m_preview->m_saveName = path("plain.pdf");
	writePdf->click();
	ASSERT_EQ(run("pdftotext", { path("plain.pdf"), "-" }, &text), 0);
	EXPECT_FALSE(text.contains("Page 1 of")) << "no page numbers";

	// the current page as PDF
	m_preview->m_saveName = path("page");
	m_preview->m_filter = "Pdf file (*.pdf)";
	m_preview->findChild<QPushButton *>("pushButtonExportPage")->click();
	EXPECT_EQ(m_preview->m_filters.front(), QString("Pdf file (*.pdf)"));
	EXPECT_EQ(m_preview->m_filters.size(), 4);
	ASSERT_TRUE(QFileInfo::exists(path("page.pdf")));
	// The report has two pages, but the page export must write just the current one.
	ASSERT_EQ(run("pdfinfo", { path("page.pdf") }, &info), 0);
	EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
	EXPECT_TRUE(m_preview->m_messages.isEmpty()) << m_preview->m_messages.join("|").toStdString();

	// a PDF that cannot be opened: no painter, the user is told
	m_preview->m_saveName = path("missing/dir/page.pdf");
	// The folder missing/dir does not exist, so the painter cannot start on the file.
	m_preview->findChild<QPushButton *>("pushButtonExportPage")->click();
	// The list was still empty before this click, so it must hold exactly this one message.
	EXPECT_EQ(m_preview->m_messages, (QStringList{ "critical", "Cannot print report.", "Creating paint device failed." }));
}

TEST_F(ReportPreviewTest, WritePdfAsksForTheFileThroughTheDialogsHooks) {
	// the plain preview, as the programs use it: its file chooser must be answerable by the hooks
	ReportPreview preview(m_report.get(), &m_data);
	QStringList asked;
	// Answers in place of the file chooser and notes the caption and filter it was asked with.
	Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString & caption, const QString &,
		const QString & filter, QFileDialog::Options)
	{
		asked << caption << filter;
		return path("answered");
	};
	QPushButton * writePdf = preview.findChild<QPushButton *>("pushButtonWritePdf");
	ASSERT_NE(writePdf, nullptr);
	writePdf->click();
	EXPECT_EQ(asked, (QStringList{ "Export PDF", "*.pdf" }));
	EXPECT_TRUE(QFileInfo::exists(path("answered.pdf")));
}

TEST_F(ReportPreviewTest, DocumentExportReportsSuccessAndFailure) {
	m_preview->m_saveName = path("report");
	m_preview->m_filter = HtmlReportWriter().fileFilter();
	m_preview->findChild<QPushButton *>("pushButtonExportPage")->click();
	ASSERT_TRUE(QFileInfo::exists(path("report.html")));
	EXPECT_EQ(m_preview->m_messages, (QStringList{ "info", "HTML export",
		QString("Export to file '%1' successful.").arg(path("report.html")) }));

	{
		// Leaves a regular file where the next export needs a folder, so creating that folder
		// fails whatever rights the user has.
		QFile blocker(path("blocker"));
		blocker.open(QIODevice::WriteOnly);
	}
	// The success message is removed, because the list is compared as a whole.
	m_preview->m_messages.clear();
	m_preview->m_saveName = path("blocker/report.html");
	// The PDF filter has no writer, so the suffix .html picks the HTML writer, as its name in the
	// message shows.
	m_preview->m_filter = "Pdf file (*.pdf)";
	m_preview->findChild<QPushButton *>("pushButtonExportPage")->click();
	EXPECT_EQ(m_preview->m_messages, (QStringList{ "critical", "HTML export failed",
		QString("Cannot create directory '%1'.").arg(path("blocker")) }));
}

/*! The PDF roads of the preview on a full disk and into a read-only folder: the printer reports no
	failed write, yet an old file larger than one page stays byte for byte and the user is told. */
TEST_F(ReportPreviewTest, PdfExportsKeepTheOldFileWhenItCannotBeWritten) {
	const struct {
		const char *	name;
		const char *	button;
	} roads[] = { { "whole.pdf", "pushButtonWritePdf" }, { "page.pdf", "pushButtonExportPage" } };
	m_preview->m_filter = "Pdf file (*.pdf)";
	const std::string old(4500, 'o');
	for (const auto & road : roads) {
		SCOPED_TRACE(road.name);
		QPushButton * button = m_preview->findChild<QPushButton *>(road.button);
		ASSERT_NE(button, nullptr);
		// Exports to the target through the button and tells whether it went without a critical
		// message. Messages of the run before are cleared first, or an old failure would count
		// again.
		const auto write = [&](const std::string & target) {
			m_preview->m_messages.clear();
			m_preview->m_saveName = QString::fromStdString(target);
			button->click();
			return !m_preview->m_messages.contains("critical");
		};
		// A first export without obstacles gives the size of a complete file, from which the disk
		// limit is worked out.
		const std::string fresh = m_dir.path(std::string("fresh/") + road.name);
		QDir().mkpath(QString::fromStdString(m_dir.path("fresh")));
		ASSERT_TRUE(write(fresh)) << m_preview->m_messages.join("|").toStdString();
		const qint64 complete = QFileInfo(QString::fromStdString(fresh)).size();
		// The limit must lie between both sizes, so the new file has to be the larger one.
		ASSERT_GT(complete, static_cast<qint64>(old.size()));

		const std::string full = m_dir.write(std::string("full/") + road.name, old);
		{
			// Halfway between old and complete size: with 10500 bytes complete, 4500 + 6000 / 2 =
			// 7500. The old file fits, the new one breaks off in the middle.
			KorvinaTest::FullDisk disk(static_cast<rlim_t>(old.size() + (complete - old.size()) / 2));
			EXPECT_FALSE(write(full)) << "full disk reported as success";
		}
		// Hidden files are listed too, so a leftover temporary file with a leading dot would show
		// up.
		EXPECT_EQ(QDir(QString::fromStdString(m_dir.path("full"))).entryList(QDir::Files | QDir::Hidden),
			QStringList{ road.name }) << "no draft left";
		const std::string locked = m_dir.write(std::string("locked/") + road.name, old);
		{
			KorvinaTest::ReadOnlyFolder folder(m_dir.path("locked"));
			// The failure is demanded only where the folder really refuses writes; otherwise no
			// export is tried and the old file stays as written.
			if (folder.holds()) {
				EXPECT_FALSE(write(locked)) << "read-only folder reported as success";
			}
		}
		// Read after both obstacles are lifted, so the comparison itself is not hindered.
		for (const std::string & target : { full, locked }) {
			QFile file(QString::fromStdString(target));
			ASSERT_TRUE(file.open(QIODevice::ReadOnly));
			EXPECT_EQ(file.readAll(), QByteArray::fromStdString(old)) << target;
		}
		// The next round expects a single file in "full", so the file of this round has to go.
		QDir(QString::fromStdString(m_dir.path("full"))).removeRecursively();
		QDir(QString::fromStdString(m_dir.path("locked"))).removeRecursively();
	}
}
