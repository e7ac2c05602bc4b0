/*
 * Runs the AsciiDoc, HTML and ODT writers on small hand-made frames and checks the files they
 * leave behind. Helper functions build text, image and table elements, and a fixture gives each
 * test its own scratch directory. Results are read back as text or as zip entries and compared
 * with exact fragments; some are also passed to asciidoctor or xmllint, which must be installed
 * for those tests to pass. The sample frames carry no titles, so the writers have to derive them
 * from the content.
 */
#include <Panelo/AsciiDocReportWriter.h>
#include <Panelo/HtmlReportWriter.h>
#include <Panelo/OdtReportWriter.h>
#include <Panelo/Table.h>

#include "ReportTestSupport.h"

#include <KorvinaTest/ScratchDir.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <gtest/gtest.h>

using namespace Panelo;

namespace {

// The image is encoded in memory, so the tests need no image files on disk.
QByteArray pngOf(int width, int height, const QColor & color) {
	QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
	image.fill(color);
	QByteArray png;
	QBuffer buffer(&png);
	buffer.open(QIODevice::WriteOnly);
	image.save(&buffer, "PNG");
	return png;
}

ReportDocumentElement textElement(const QString & html) {
	ReportDocumentElement e;
	e.kind = ReportDocumentElement::Text;
	e.htmlText = html;
	return e;
}

// With an empty file name the writer picks a name and stores the image itself; a given name is
// used as the reference in the document.
ReportDocumentElement imageElement(const QByteArray & png, const QString & caption, const QString & fileName = QString()) {
	ReportDocumentElement e;
	e.kind = ReportDocumentElement::ChartImage;
	e.pngData = png;
	e.caption = caption;
	e.imageFileName = fileName;
	return e;
}

/*! A 4 × 4 table with one header row, a 2 × 3 merged block, a bar in a text and coloured cells. */
ReportDocumentElement tableElement() {
	ReportDocumentTable t;
	t.rows = 4;
	t.columns = 3;
	t.headerRows = 1;
	t.size = QSize(300, 100);
	t.backgroundColor = Qt::white;
	// The widths add up to 200.4, so the shares are about 49.9, 49.9 and 0.2 percent. The AsciiDoc
	// test expects them as 50%, 50% and 1%: a very narrow column must not round down to 0.
	for (double w : {100.0, 100.0, 0.4}) {
		TableConstraint c;
		c.computedSize = w;
		t.columnConstraints.push_back(c);
	}
	t.cells.assign(4, std::vector<ReportDocumentTableCell>(3));
	t.cells[0][0].htmlText = "<p>Layer</p><p>thickness</p>";
	t.cells[0][1].htmlText = "a|b";
	t.cells[1][0].htmlText = "Merged";
	// The anchor is the cell that gets written. It spans columns 0 and 1 over rows 1 to 3, which
	// AsciiDoc writes as 2.3+ and HTML as colspan 2 and rowspan 3.
	t.cells[1][0].anchor = true;
	t.cells[1][0].columnSpan = 2;
	t.cells[1][0].rowSpan = 3;
	for (int r = 1; r <= 3; ++r)
		for (int c = 0; c <= 1; ++c)
			if (r != 1 || c != 0) {
				// Covered cells repeat the spans of their anchor and carry a marker text, so a
				// writer that fails to skip them is noticed by the word in its output.
				t.cells[r][c].covered = true;
				t.cells[r][c].columnSpan = 2;
				t.cells[r][c].rowSpan = 3;
				t.cells[r][c].htmlText = "hidden";
			}
	t.cells[1][2].backgroundColor = QColor(255, 0, 0);		// swatch
	t.cells[2][2].backgroundColor = QColor(255, 0, 0);		// same swatch
	t.cells[3][2].backgroundColor = QColor(255, 0, 0);
	t.cells[3][2].topMargin = 5;							// another size
	ReportDocumentElement e;
	e.kind = ReportDocumentElement::TableKind;
	e.table = t;
	return e;
}

// Two frames that together use each element kind built here. The first can take its title only
// from a table cell, the second has a heading. One image is wide and one is tall, so that scaling
// is limited once by width and once by height.
std::vector<ReportDocumentFrame> sampleFrames() {
	ReportDocumentFrame first;
	first.elements.push_back(tableElement());
	first.elements.push_back(imageElement(pngOf(1200, 400, Qt::blue), "Chart."));
	ReportDocumentFrame second;
	second.elements.push_back(textElement("<h2>Climate</h2><p>Outdoor climate of the site.</p>"));
	second.elements.push_back(imageElement(pngOf(400, 1200, Qt::green), "Tall", "given/name.png"));
	ReportDocumentElement pageBreak;
	pageBreak.kind = ReportDocumentElement::PageBreak;
	second.elements.push_back(pageBreak);
	return { first, second };
}

// A file that cannot be opened gives an empty text, so a check that something is absent needs a
// check for expected content beside it.
QString readText(const QString & path) {
	QFile file(path);
	file.open(QIODevice::ReadOnly);
	return QString::fromUtf8(file.readAll());
}

// Returns an empty array when the package or the entry cannot be opened. QuaZipFile reads the
// entry that setCurrentFile() selected, so that call has to succeed first.
QByteArray readZipEntry(const QString & package, const QString & entry) {
	QuaZip zip(package);
	if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(entry))
		return QByteArray();
	QuaZipFile file(&zip);
	if (!file.open(QIODevice::ReadOnly))
		return QByteArray();
	return file.readAll();
}

/*! Runs a program without shell, bounded in time; returns its exit code (-1 when it did not run). */
int run(const QString & program, const QStringList & args, QByteArray * output = nullptr) {
	QProcess process;
	process.start(program, args);
	// Also false when the program could not be started, so a missing tool ends up as -1 like a
	// timeout of 60 seconds.
	if (!process.waitForFinished(60000))
		return -1;
	if (output)
		*output = process.readAllStandardOutput() + process.readAllStandardError();
	// The exit code has a meaning only after a normal exit; a crash is reported as -1.
	return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

class WriterTest : public ::testing::Test {
protected:
	void SetUp() override { PaneloTest::ensureApplication(); }
	QString path(const char * name) const { return QString::fromStdString(m_dir.path(name)); }
	KorvinaTest::ScratchDir m_dir;
};

} // namespace

TEST_F(WriterTest, WritersDescribeTheirFormats) {
	const AsciiDocReportWriter adoc;
	const HtmlReportWriter html;
	const OdtReportWriter odt;
	EXPECT_EQ(adoc.id(), QString("asciidoc"));
	EXPECT_EQ(html.id(), QString("html"));
	EXPECT_EQ(odt.id(), QString("odt"));
	EXPECT_EQ(adoc.fileFilter(), QString("AsciiDoc file (*.adoc)"));
	EXPECT_EQ(html.fileFilter(), QString("HTML file (*.html *.htm)"));
	EXPECT_EQ(odt.fileFilter(), QString("OpenDocument Text file (*.odt)"));
	// Extensions come without dot or asterisk, unlike in the file filter.
	EXPECT_EQ(html.extensions(), (QStringList{"html", "htm"}));
	EXPECT_EQ(odt.displayName(), QString("OpenDocument Text"));
}

TEST_F(WriterTest, AsciiDocDocumentTablesImagesAndSwatches) {
	AsciiDocReportWriter writer;
	QString error;
	// The test does not create the "out" directory itself; the writer has to cope with a target
	// whose directory is new.
	ASSERT_TRUE(writer.write(sampleFrames(), path("out/report.adoc"), &error)) << error.toStdString();
	const QString text = readText(path("out/report.adoc"));
	EXPECT_TRUE(text.startsWith("= Report Export\n:toc:\n\nExported: ")) << text.left(60).toStdString();
	EXPECT_TRUE(text.contains("== Layer\n\n")) << "title from the first non-empty cell";
	EXPECT_TRUE(text.contains("== Climate\n\n")) << "title from the heading";
	EXPECT_TRUE(text.contains("[cols=\"50%,50%,1%\"]\n|===\n")) << text.toStdString();
	// header row count 1: one empty line after the first row
	EXPECT_TRUE(text.contains("|Layer thickness\n|a\\|b\n| \n\n2.3+|Merged\n"));
	EXPECT_FALSE(text.contains("hidden")) << "covered cells are not written";
	EXPECT_TRUE(text.contains("<<<\n\n"));
	EXPECT_TRUE(text.contains("image::given/name.png[Tall]\n\n")) << "the file name wins";
	// Frames and blocks are counted from 1: the chart is the second element of the first frame.
	EXPECT_TRUE(text.contains("image::report_images/frame_1_block_2_")) << text.toStdString();

	QStringList files = QDir(path("out/report_images")).entryList(QDir::Files, QDir::Name);
	QStringList swatches = files.filter("swatch_");
	ASSERT_EQ(swatches.size(), 2) << files.join(",").toStdString();
	// rows are 100 / 4 = 25 high; the third swatch is 5 lower and makes the second file
	EXPECT_TRUE(swatches.contains("swatch_255_0_0_255_1_25_1.png")) << swatches.join(",").toStdString();
	EXPECT_TRUE(swatches.contains("swatch_255_0_0_255_1_20_2.png")) << swatches.join(",").toStdString();
	// The chart gets number 3 because it shares the running number with the two swatch files
	// written before it.
	EXPECT_EQ(files.filter("frame_1_block_2_3.png").size(), 1) << files.join(",").toStdString();
	// Three cells refer to two files, as the first two swatches are equal and share one.
	EXPECT_EQ(text.count("image:report_images/swatch_"), 3);
}

// Sends texts that mean something to AsciiDoc or HTML through plain text, table cells, an image
// caption and a frame title. They are checked three times: in the source after decoding, in the
// HTML made by asciidoctor, and in the text a reader would see.
TEST_F(WriterTest, AsciiDocTextsNeverActAsMarkup) {
	const QString secret = path("secret.txt");
	{
		QFile file(secret);
		file.open(QIODevice::WriteOnly);
		// This line can reach the rendered page only if an include directive was carried out.
		file.write("SECRET-CONTENT-XYZ\n");
	}
	const QStringList attacks = {
		QString("include::%1[]").arg(secret), ":leveloffset: 3", "++++", "<script>alert(1)</script>",
		"pass:[<b>x</b>]", "image::x.png[]", "{docdir}", "----", "// note"
	};
	ReportDocumentFrame frame;
	ReportDocumentElement text;
	text.kind = ReportDocumentElement::Text;
	// Joined by line breaks so that each text starts a line, the place where block markup takes
	// effect.
	text.plainText = attacks.join("\n");
	ReportDocumentElement table;
	table.kind = ReportDocumentElement::TableKind;
	table.table.rows = attacks.size();
	table.table.columns = 1;
	table.table.cells.assign(attacks.size(), std::vector<ReportDocumentTableCell>(1));
	for (int i = 0; i < attacks.size(); ++i)
		table.table.cells[i][0].htmlText = attacks[i].toHtmlEscaped();
	ReportDocumentElement image = imageElement(pngOf(4, 4, Qt::red), attacks.join(" "));
	ReportDocumentFrame titled;
	// The frame has no title of its own, so this heading also brings the include text into the
	// section title.
	titled.elements.push_back(textElement("<h1>" + QString("include::%1[]").arg(secret).toHtmlEscaped() + "</h1>"));
	frame.elements = { text, table, image };
	AsciiDocReportWriter writer;
	QString error;
	ASSERT_TRUE(writer.write({ frame, titled }, path("attack.adoc"), &error)) << error.toStdString();
	const QString adoc = readText(path("attack.adoc"));

	// decoding the references gives every text back
	QString decoded = adoc;
	static const QRegularExpression ref("&#(\\d+);");
	QRegularExpressionMatch m;
	// Each pass turns the first numeric reference back into its character, for example &#61; into
	// an equals sign, until none is left.
	while ((m = ref.match(decoded)).hasMatch())
		decoded.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
	for (const QString & a : attacks)
		EXPECT_TRUE(decoded.contains(a)) << a.toStdString();

	ASSERT_EQ(run("asciidoctor", { "-o", path("attack.html"), path("attack.adoc") }), 0);
	const QString html = readText(path("attack.html"));
	EXPECT_FALSE(html.contains("SECRET-CONTENT-XYZ")) << "no file was included";
	EXPECT_FALSE(html.contains("<script>"));
	EXPECT_FALSE(html.contains("<b>x</b>"));
	// The text itself contains x.png and is meant to be visible. With the closing quote the search
	// matches only a name that ended up in an attribute.
	EXPECT_FALSE(html.contains("x.png\"")) << "no image of the texts";
	static const QRegularExpression img("<img src=\"([^\"]*)\"");
	auto it = img.globalMatch(html);
	int images = 0;
	while (it.hasNext()) {
		// The image is the third element of the first frame, hence block 3.
		EXPECT_TRUE(it.next().captured(1).startsWith("attack_images/frame_1_block_3_"));
		++images;
	}
	EXPECT_EQ(images, 1);
	// every text reads as text in the rendered page
	QTextDocument rendered;
	// Qt parses the page and resolves the entities, so the comparison works on the text as
	// displayed.
	rendered.setHtml(html);
	const QString visible = rendered.toPlainText();
	for (const QString & a : attacks)
		EXPECT_TRUE(visible.contains(a)) << a.toStdString();
}

// A cell text of === written right after its | would form the line |===, which closes an AsciiDoc
// table. The writer is expected to encode the equals signs at the start of a cell and leave later
// ones alone, so "a = b" stays unchanged.
TEST_F(WriterTest, AsciiDocCellsStartingWithEqualSignsStayInTheTable) {
	const QStringList texts = { "===", "== Title", "=", "a = b", "====|====" };
	ReportDocumentElement table;
	table.kind = ReportDocumentElement::TableKind;
	table.table.rows = texts.size() + 1;
	table.table.columns = 1;
	table.table.cells.assign(texts.size() + 1, std::vector<ReportDocumentTableCell>(1));
	for (int i = 0; i < texts.size(); ++i)
		table.table.cells[i][0].htmlText = texts[i].toHtmlEscaped();
	// A plain last row shows that the table is still open after the difficult cells.
	table.table.cells[texts.size()][0].htmlText = "last";
	ReportDocumentFrame frame;
	frame.elements = { table };
	AsciiDocReportWriter writer;
	QString error;
	ASSERT_TRUE(writer.write({ frame }, path("cells.adoc"), &error)) << error.toStdString();
	const QString adoc = readText(path("cells.adoc"));
	// One delimiter opens the table and one closes it; a third would come from a cell.
	EXPECT_EQ(adoc.count(QRegularExpression("^\\|===$", QRegularExpression::MultilineOption)), 2)
		<< "only the table's own delimiters";
	EXPECT_TRUE(adoc.contains("\n|&#61;&#61;&#61;\n|&#61;&#61; Title\n|&#61;\n|a = b\n|&#61;&#61;&#61;&#61;\\|====\n|last\n"));

	ASSERT_EQ(run("asciidoctor", { "-o", path("cells.html"), path("cells.adoc") }), 0);
	QTextDocument rendered;
	rendered.setHtml(readText(path("cells.html")));
	const QString visible = rendered.toPlainText();
	for (const QString & t : texts)
		EXPECT_TRUE(visible.contains(t)) << t.toStdString();
	// Five texts and the last row in a single column make six cells. Fewer would mean that the
	// table ended early or that cells were merged.
	EXPECT_EQ(readText(path("cells.html")).count("<td"), texts.size() + 1) << "one table row per cell";
}

TEST_F(WriterTest, HtmlDocumentIsWellFormedWithSpansAndColours) {
	HtmlReportWriter writer;
	QString error;
	ASSERT_TRUE(writer.write(sampleFrames(), path("report.html"), &error)) << error.toStdString();
	QByteArray output;
	// xmllint parses the page as XML, which is stricter than HTML: each element must be closed, as
	// in the page break rule below.
	EXPECT_EQ(run("xmllint", { "--noout", path("report.html") }, &output), 0) << output.toStdString();
	const QString html = readText(path("report.html"));
	EXPECT_TRUE(html.contains("<th>Layer\nthickness</th>"));
	EXPECT_TRUE(html.contains("<td colspan=\"2\" rowspan=\"3\">Merged</td>"));
	EXPECT_TRUE(html.contains("style=\"background-color:#ff0000;\""));
	EXPECT_TRUE(html.contains("<h2>Layer</h2>"));
	EXPECT_TRUE(html.contains("<hr class=\"page-break\"/>"));
	EXPECT_TRUE(html.contains("src=\"given/name.png\""));
	// Number 1 here, where AsciiDoc had 3: HTML expresses cell colours as styles and needs no
	// swatch files before the chart.
	EXPECT_TRUE(QFile::exists(path("report_images/frame_1_block_2_1.png")));
	EXPECT_FALSE(html.contains("hidden"));
}

TEST_F(WriterTest, OdtPackageEmbedsScaledImages) {
	OdtReportWriter writer;
	QString error;
	ASSERT_TRUE(writer.write(sampleFrames(), path("report.odt"), &error)) << error.toStdString();
	// The media type by which an ODT package is recognised.
	EXPECT_EQ(readZipEntry(path("report.odt"), "mimetype"), QByteArray("application/vnd.oasis.opendocument.text"));
	const QString content = QString::fromUtf8(readZipEntry(path("report.odt"), "content.xml"));
	ASSERT_FALSE(content.isEmpty());
	// Pixels become points by the factor 0.75 (72 / 96), so 450 × 150 is written as 337.5 × 112.5.
	EXPECT_TRUE(content.contains("svg:width=\"337.5pt\" svg:height=\"112.5pt\"")) << "1200 × 400 at 450 × 150";
	EXPECT_TRUE(content.contains("Layer")) << "title from the first cell";
	EXPECT_FALSE(content.contains("Frame 1")) << "the first frame is titled by its table";
	QuaZip zip(path("report.odt"));
	ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
	EXPECT_GE(zip.getFileNameList().filter("Pictures/").size(), 2);

	// a 400 × 1200 image is 216.67 × 650 (162.5 × 487.5 pt)
	ReportDocumentFrame tall;
	tall.elements.push_back(imageElement(pngOf(400, 1200, Qt::green), ""));
	ASSERT_TRUE(writer.write({ tall }, path("tall.odt"), &error));
	// Here the height is the limit: 1200 shrinks to 650, and the width follows in proportion from
	// 400 to 216.67.
	EXPECT_TRUE(QString::fromUtf8(readZipEntry(path("tall.odt"), "content.xml"))
				.contains("svg:width=\"162.5pt\" svg:height=\"487.5pt\""));
}

TEST_F(WriterTest, FailuresReturnFalseWithTheirTexts) {
	// a regular file where the target directory must be
	{
		QFile file(path("blocker"));
		file.open(QIODevice::WriteOnly);
	}
	const QString target = path("blocker/report.x");
	const QString dir = path("blocker");
	const AsciiDocReportWriter adoc;
	const HtmlReportWriter html;
	const OdtReportWriter odt;
	// Called through the base class, so the three writers must agree on the error text for a
	// directory that cannot be made.
	for (const ReportDocumentWriter * w : std::vector<const ReportDocumentWriter *>{ &adoc, &html, &odt }) {
		QString error;
		EXPECT_FALSE(w->write({}, target, &error)) << w->id().toStdString();
		EXPECT_EQ(error, QString("Cannot create directory '%1'.").arg(dir)) << w->id().toStdString();
		// The error pointer is optional; a failure without one must still return false.
		EXPECT_FALSE(w->write({}, target, nullptr));
	}
	ReportDocumentFrame broken;
	broken.elements.push_back(imageElement(QByteArray("not a png"), "x"));
	QString error;
	// ODT output needs the pixel size of the image to scale it, so data that is not a PNG makes
	// the whole export fail.
	EXPECT_FALSE(odt.write({ broken }, path("broken.odt"), &error));
	EXPECT_EQ(error, QString("Cannot decode embedded PNG image."));
	// the image directory name is taken by a file
	{
		QFile file(path("doc_images"));
		file.open(QIODevice::WriteOnly);
	}
	// The image directory is named after the document, so doc.adoc and doc.html both need
	// doc_images and both fail, each with its own wording.
	EXPECT_FALSE(adoc.write({}, path("doc.adoc"), &error));
	EXPECT_EQ(error, QString("Cannot create image directory '%1'.").arg(path("doc_images")));
	EXPECT_FALSE(html.write({}, path("doc.html"), &error));
	EXPECT_EQ(error, QString("Cannot create directory '%1'.").arg(path("doc_images")));

	// an export without frames writes title, export line and an empty image directory
	ASSERT_TRUE(html.write({}, path("empty.html"), &error));
	EXPECT_TRUE(QDir(path("empty_images")).exists());
	EXPECT_TRUE(readText(path("empty.html")).contains("<h1>Report Export</h1>"));
}

// Feeds a real Table through documentTable() to the writer, where the other tests fill the export
// structure by hand.
TEST_F(WriterTest, TableExportFromALaidOutTable) {
	QImage device(600, 400, QImage::Format_ARGB32_Premultiplied);
	Table table(nullptr, true, QSize());
	table.resize(2, 2, 1);
	// Cells are addressed by column first, then row; the exported structure uses the row first.
	table.setCellText(0, 0, "Layer");
	table.setCellText(1, 0, "d [mm]");
	table.setCellText(0, 1, "Brick");
	table.setCellText(1, 1, "365");
	// The returned rectangle is not needed. The call lays the table out at a width of 400, which
	// gives the columns the sizes that documentTable() exports.
	table.tableRect(&device, 400);
	ReportDocumentElement element;
	element.kind = ReportDocumentElement::TableKind;
	element.table = table.documentTable();
	ReportDocumentFrame frame;
	frame.elements.push_back(element);
	QString error;
	ASSERT_TRUE(AsciiDocReportWriter().write({ frame }, path("t.adoc"), &error));
	const QString text = readText(path("t.adoc"));
	static const QRegularExpression cols("\\[cols=\"(\\d+)%,(\\d+)%\"\\]");
	const QRegularExpressionMatch m = cols.match(text);
	ASSERT_TRUE(m.hasMatch()) << text.toStdString();
	// Each share is rounded on its own, so two columns can add up to 99 or 101, for example 33.5
	// and 66.5 to 34 and 67.
	EXPECT_NEAR(m.captured(1).toInt() + m.captured(2).toInt(), 100, 1);
}
