/*
 * Exports the frames of a report as one HTML page with its images in a separate directory. write()
 * prepares the output through openExportFiles(), builds the page in a memory buffer with an XML
 * writer, and hands the buffer to finishExportFile() at the end. Each frame becomes a section and
 * its elements are written in order: text as a block, tables through writeTable(), images as
 * figures and page breaks as rules. The helpers for texts, titles and files come from
 * ReportDocumentContent.
 */
#include <Panelo/HtmlReportWriter.h>

#include <Panelo/ReportDocumentContent.h>

#include <QCoreApplication>
#include <QDir>
#include <QBuffer>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace Panelo {

namespace {

QString tr(const char * text) {
	return QCoreApplication::translate("Panelo::HtmlReportWriter", text);
}

// Texts are written as plain characters, so their line breaks show only because of pre-wrap in the
// report-text class.
const char * const STYLE_SHEET =
	"body{font-family:Segoe UI,Arial,sans-serif;margin:2rem;line-height:1.45;}h1,h2{color:#1f2d3d;}"
	".exported{color:#667;}.report-frame{margin-bottom:2rem;}.report-text{white-space:pre-wrap;}"
	".report-table{border-collapse:collapse;width:100%;margin:1rem 0;}"
	".report-table th,.report-table td{border:1px solid #9aa5b1;padding:0.35rem;vertical-align:top;}"
	".report-image{margin:1rem 0;width:100%;}"
	".report-image img{display:block;max-width:100%;height:auto;width:auto;}"
	".page-break{page-break-before:always;border:0;margin:2rem 0;}";

void writeTable(QXmlStreamWriter & xml, const ReportDocumentTable & table) {
	using namespace ReportDocumentContent;
	xml.writeStartElement("table");
	xml.writeAttribute("class", "report-table");
	// The stored cells may fall short of the declared size: 3 rows with cells for only 2 give 2
	// table rows. The columns are limited in the same way.
	for (int r = 0; r < table.rows && r < static_cast<int>(table.cells.size()); ++r) {
		xml.writeStartElement("tr");
		const auto & row = table.cells[r];
		for (int c = 0; c < table.columns && c < static_cast<int>(row.size()); ++c) {
			const ReportDocumentTableCell & cell = row[c];
			// The place belongs to a spanning neighbour. A cell with a column span of 2 writes
			// colspan, and the covered one after it must write nothing, or the row would get a
			// column too many.
			if (cell.covered)
				continue;
			xml.writeStartElement(r < table.headerRows ? "th" : "td");
			if (cell.columnSpan > 1)
				xml.writeAttribute("colspan", QString::number(cell.columnSpan));
			if (cell.rowSpan > 1)
				xml.writeAttribute("rowspan", QString::number(cell.rowSpan));
			if (isPaintedColor(cell.backgroundColor))
				xml.writeAttribute("style", QString("background-color:%1;").arg(cell.backgroundColor.name()));
			// writeCharacters() escapes the text, so a < in a cell cannot break the markup.
			if (!cell.htmlText.isEmpty())
				xml.writeCharacters(cellText(cell));
			xml.writeEndElement();
		}
		xml.writeEndElement();
	}
	xml.writeEndElement();
}

} // namespace

QString HtmlReportWriter::id() const { return "html"; }
QString HtmlReportWriter::displayName() const { return tr("HTML"); }
QString HtmlReportWriter::fileFilter() const { return tr("HTML file (*.html *.htm)"); }
QStringList HtmlReportWriter::extensions() const { return QStringList() << "html" << "htm"; }

bool HtmlReportWriter::write(const std::vector<ReportDocumentFrame> & frames, const QString & fileName,
							 QString * errorMessage) const
{
	using namespace ReportDocumentContent;
	// An error on the way returns before finishExportFile(), so a half-built page is never handed
	// over.
	QBuffer file;
	QString imageDir, imageDirName;
	// The macro only marks the text for translation and leaves it untranslated; the context it
	// belongs to is passed along below.
	const char * const imageDirError = QT_TRANSLATE_NOOP("Panelo::HtmlReportWriter", "Cannot create directory '%1'.");
	if (!openExportFiles(fileName, "Panelo::HtmlReportWriter", imageDirError, file, imageDir, imageDirName, errorMessage))
		return false;
	QXmlStreamWriter xml(&file);
	xml.setCodec("UTF-8");
	xml.setAutoFormatting(true);
	xml.writeStartDocument();
	xml.writeDTD("<!DOCTYPE html>");
	xml.writeStartElement("html");
	xml.writeDefaultNamespace("http://www.w3.org/1999/xhtml");
	xml.writeStartElement("head");
	// An empty element stays open for attributes until the next item is written, so its attributes
	// have to follow at once. The same holds for img and hr below.
	xml.writeEmptyElement("meta");
	xml.writeAttribute("charset", "utf-8");
	xml.writeTextElement("title", tr("Report Export"));
	xml.writeTextElement("style", STYLE_SHEET);
	xml.writeEndElement();
	xml.writeStartElement("body");
	xml.writeTextElement("h1", tr("Report Export"));
	xml.writeTextElement("p", exportedLine());

	// Runs through the whole report and counts only the images written here.
	int counter = 0;
	for (std::size_t f = 0; f < frames.size(); ++f) {
		const ReportDocumentFrame & frame = frames[f];
		const int frameNumber = static_cast<int>(f) + 1;
		xml.writeStartElement("section");
		xml.writeAttribute("class", "report-frame");
		xml.writeTextElement("h2", frameTitle(frame, frameNumber, false));
		for (std::size_t e = 0; e < frame.elements.size(); ++e) {
			const ReportDocumentElement & element = frame.elements[e];
			const int elementNumber = static_cast<int>(e) + 1;
			switch (element.kind) {
				case ReportDocumentElement::Text:
					xml.writeStartElement("div");
					xml.writeAttribute("class", "report-text");
					xml.writeCharacters(elementText(element));
					xml.writeEndElement();
					break;

				case ReportDocumentElement::TableKind:
					// The caption is written even if the table turns out to have no rows or
					// columns.
					if (!element.caption.trimmed().isEmpty())
						xml.writeTextElement("p", element.caption.trimmed());
					if (element.table.rows > 0 && element.table.columns > 0)
						writeTable(xml, element.table);
					break;

				case ReportDocumentElement::ChartImage:
				case ReportDocumentElement::ConstructionSketchImage: {
					QString ref;
					if (!element.imageFileName.isEmpty()) {
						// An image that already has a file is referenced by the name given; it is
						// not copied and takes no number.
						ref = element.imageFileName;
					}
					else if (!element.pngData.isEmpty()) {
						++counter;
						// The first image written, as the third element of the second frame, is
						// named frame_2_block_3_1.png.
						const QString name = QString("frame_%1_block_%2_%3.png").arg(frameNumber).arg(elementNumber)
											 .arg(counter);
						const QString path = QDir(imageDir).filePath(name);
						// Images go to disk at once, unlike the page, so those written before a
						// failure remain.
						if (!writeExportImage(path, element.pngData, errorMessage))
							return false;
						// The reference is relative to the page, so page and image directory can
						// be moved together.
						ref = imageDirName + "/" + name;
					}
					else {
						// Leaves the switch, not just the if: an element with neither file nor
						// data gets no figure and no caption.
						break;
					}
					const QString caption = element.caption.trimmed();
					xml.writeStartElement("figure");
					xml.writeAttribute("class", "report-image");
					xml.writeEmptyElement("img");
					xml.writeAttribute("src", ref);
					// Gives the image a text alternative even without a caption.
					xml.writeAttribute("alt", caption.isEmpty() ? tr("Figure") : caption);
					if (!caption.isEmpty())
						xml.writeTextElement("figcaption", caption);
					xml.writeEndElement();
				} break;

				case ReportDocumentElement::PageBreak:
					xml.writeEmptyElement("hr");
					xml.writeAttribute("class", "page-break");
					break;

				default:
					break;
			}
		}
		xml.writeEndElement();
	}
	xml.writeEndElement();
	xml.writeEndElement();
	xml.writeEndDocument();
	// The writer remembers a failure from any earlier step, so one check at the end covers them
	// all.
	if (xml.hasError()) {
		if (errorMessage) *errorMessage = tr("Cannot write file '%1'.").arg(fileName);
		return false;
	}
	return finishExportFile(fileName, file, errorMessage);
}

} // namespace Panelo
