/*
 * Writes a report as an OpenDocument text file. write() builds one QTextDocument with a single
 * cursor that appends a title and then, for each frame, a heading and its elements; insertTable()
 * and insertImage() leave that cursor at the end for the next element. Pictures are stored as
 * named document resources, and one counter running through the whole export keeps their names
 * apart. The finished document goes into memory first and then takes the place of the target file,
 * so an error while building leaves that file as it was.
 */
#include <Panelo/OdtReportWriter.h>

#include <Panelo/FileReplacement.h>
#include <Panelo/ReportDocumentContent.h>

#include <QCoreApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace Panelo {

namespace {

// Fixes the translation context, as the free functions here have no class to take it from.
QString tr(const char * text) {
	return QCoreApplication::translate("Panelo::OdtReportWriter", text);
}

void insertText(QTextCursor & cursor, const QString & text, double pointSize) {
	QTextCharFormat format;
	format.setFontPointSize(pointSize);
	format.setFontWeight(QFont::Bold);
	cursor.insertText(text, format);
}

/*! Inserts a table; the counter numbers the swatch images. */
void insertTable(QTextDocument & document, QTextCursor & cursor, const ReportDocumentTable & table, int & counter) {
	using namespace ReportDocumentContent;
	double positiveSum = 0;
	// Zero and negative widths do not count towards the sum. Widths 200 and 600 give 800; 0.75 *
	// 800 = 600 is cut to 450, and the columns below become 112.5 and 337.5. If no width is
	// positive, the table is 450 wide with equal columns.
	for (int c = 0; c < table.columns; ++c)
		positiveSum += std::max(0.0, columnWidth(table, c));
	const double tableWidth = positiveSum > 0 ? std::min(450.0, 0.75 * positiveSum) : 450.0;

	QTextTableFormat format;
	format.setBorder(table.outerBorderWidth > 0 ? table.outerBorderWidth : 0.5);
	format.setCellPadding(3);
	format.setCellSpacing(table.cellPadding);
	format.setHeaderRowCount(table.headerRows);
	format.setWidth(QTextLength(QTextLength::FixedLength, tableWidth));
	if (isPaintedColor(table.backgroundColor))
		format.setBackground(table.backgroundColor);
	QVector<QTextLength> widths;
	for (int c = 0; c < table.columns; ++c) {
		const double w = columnWidth(table, c);
		widths << QTextLength(QTextLength::FixedLength, positiveSum > 0 && w > 0 ? w * tableWidth / positiveSum
																				  : tableWidth / table.columns);
	}
	format.setColumnWidthConstraints(widths);
	QTextTable * textTable = cursor.insertTable(table.rows, table.columns, format);

	// The same ratio as for the columns: with 450 / 800 a swatch in the 200 wide column becomes
	// 112.5 wide, as the column does.
	const double swatchScale = positiveSum > 0 ? tableWidth / positiveSum : 1.0;
	// The cells may be fewer than rows and columns say; positions without data stay empty.
	for (int r = 0; r < table.rows && r < static_cast<int>(table.cells.size()); ++r) {
		const auto & row = table.cells[r];
		for (int c = 0; c < table.columns && c < static_cast<int>(row.size()); ++c) {
			const ReportDocumentTableCell & cell = row[c];
			// After a merge, cellAt() returns the spanning cell for a position under it, so text
			// put there would be added to that cell's own.
			if (cell.covered)
				continue;
			// Keeps the span inside the table and at least 1: a rowSpan of 5 in row 3 (from 0) of
			// 4 rows becomes 1. The merge comes before cellAt(), so that textCell is the merged
			// cell.
			const int rowSpan = std::max(1, std::min(cell.rowSpan, table.rows - r));
			const int columnSpan = std::max(1, std::min(cell.columnSpan, table.columns - c));
			if (rowSpan > 1 || columnSpan > 1)
				textTable->mergeCells(r, c, rowSpan, columnSpan);
			QTextTableCell textCell = textTable->cellAt(r, c);
			if (isPaintedColor(cell.backgroundColor)) {
				QTextCharFormat cellFormat = textCell.format();
				cellFormat.setBackground(QBrush(cell.backgroundColor));
				textCell.setFormat(cellFormat);
			}
			QTextCursor cellCursor = textCell.firstCursorPosition();
			QTextBlockFormat blockFormat = cellCursor.blockFormat();
			// The first matching flag wins; vertical flags have no effect here.
			if (cell.alignment & Qt::AlignHCenter)
				blockFormat.setAlignment(Qt::AlignHCenter);
			else if (cell.alignment & Qt::AlignRight)
				blockFormat.setAlignment(Qt::AlignRight);
			else if (cell.alignment & Qt::AlignJustify)
				blockFormat.setAlignment(Qt::AlignJustify);
			else
				blockFormat.setAlignment(Qt::AlignLeft);
			cellCursor.setBlockFormat(blockFormat);
			if (showsSwatch(table, cell)) {
				++counter;
				double w = 0;
				for (int k = c; k < c + columnSpan; ++k)
					w += std::max(0.0, columnWidth(table, k));
				double h = 0;
				for (int k = r; k < r + rowSpan; ++k)
					h += std::max(0.0, rowHeight(table, k));
				// The size in the document keeps its fraction while the picture needs whole
				// pixels: 112.5 by 22.5 is drawn from a 113 by 23 image. The lower bound of 8
				// covers rows or columns without a size.
				w = std::max(8.0, w * swatchScale);
				h = std::max(8.0, h * swatchScale);
				const QImage image = swatchImage(cell.backgroundColor, std::max(1, int(std::lround(w))),
												 std::max(1, int(std::lround(h))));
				const QString name = QString("report-swatch-%1").arg(counter);
				document.addResource(QTextDocument::ImageResource, QUrl(name), image);
				QTextImageFormat imageFormat;
				imageFormat.setName(name);
				imageFormat.setWidth(w);
				imageFormat.setHeight(h);
				cellCursor.insertImage(imageFormat);
			}
			else if (cell.htmlText.contains('<')) {
				cellCursor.insertHtml(cell.htmlText);
			}
			else {
				cellCursor.insertText(cell.htmlText);
			}
		}
	}
	// The cursor still stands in the first cell, where QTextCursor::insertTable() put it; without
	// this move the new blocks would go into the table.
	cursor.movePosition(QTextCursor::End);
	cursor.insertBlock();
	cursor.insertBlock();
}

/*! Inserts an image element; false with the message when its image cannot be read. */
bool insertImage(QTextDocument & document, QTextCursor & cursor, const ReportDocumentElement & element, int counter,
				 QString * errorMessage)
{
	QImage image;
	// Embedded data goes before a file name. An element with neither is no error: nothing is
	// inserted and the result is true.
	if (!element.pngData.isEmpty()) {
		if (!image.loadFromData(element.pngData, "PNG")) {
			if (errorMessage) *errorMessage = tr("Cannot decode embedded PNG image.");
			return false;
		}
	}
	else if (!element.imageFileName.isEmpty()) {
		if (!image.load(element.imageFileName)) {
			if (errorMessage) *errorMessage = tr("Cannot load image '%1'.").arg(element.imageFileName);
			return false;
		}
	}
	else {
		return true;
	}
	const QString name = QString("report-image-%1").arg(counter);
	document.addResource(QTextDocument::ImageResource, QUrl(name), image);
	double width = 0.75 * image.width();
	double height = 0.75 * image.height();
	// The height is scaled first, as the factor needs the old width. An image of 800 by 1600
	// starts as 600 by 1200, becomes 450 by 900 here and 325 by 650 below. The second step can
	// only narrow it, so both limits hold.
	if (width > 450) {
		height *= 450 / width;
		width = 450;
	}
	if (height > 650) {
		width *= 650 / height;
		height = 650;
	}
	QTextImageFormat format;
	format.setName(name);
	format.setWidth(width);
	format.setHeight(height);
	cursor.insertImage(format);
	cursor.insertBlock();
	const QString caption = element.caption.trimmed();
	if (!caption.isEmpty()) {
		QTextBlockFormat centred = cursor.blockFormat();
		centred.setAlignment(Qt::AlignHCenter);
		cursor.setBlockFormat(centred);
		cursor.insertText(caption);
		cursor.insertBlock();
	}
	cursor.insertBlock();
	return true;
}

} // namespace

QString OdtReportWriter::id() const { return "odt"; }
QString OdtReportWriter::displayName() const { return tr("OpenDocument Text"); }
QString OdtReportWriter::fileFilter() const { return tr("OpenDocument Text file (*.odt)"); }
QStringList OdtReportWriter::extensions() const { return QStringList() << "odt"; }

bool OdtReportWriter::write(const std::vector<ReportDocumentFrame> & frames, const QString & fileName,
							QString * errorMessage) const
{
	using namespace ReportDocumentContent;
	const QString dir = QFileInfo(fileName).absolutePath();
	if (!ensureDirectory(dir)) {
		if (errorMessage) *errorMessage = tr("Cannot create directory '%1'.").arg(dir);
		return false;
	}
	QTextDocument document;
	document.setDocumentMargin(24);
	QTextCursor cursor(&document);
	insertText(cursor, tr("Report Export"), 18);
	cursor.insertBlock();
	cursor.insertText(exportedLine(), QTextCharFormat());
	cursor.insertBlock();
	cursor.insertBlock();

	// Shared by swatches and images; a resource name used twice would replace the earlier picture.
	int counter = 0;
	for (std::size_t f = 0; f < frames.size(); ++f) {
		const ReportDocumentFrame & frame = frames[f];
		insertText(cursor, frameTitle(frame, static_cast<int>(f) + 1, false), 14);
		cursor.insertBlock();
		cursor.insertBlock();
		// The heading's bold 14 point format is still on the cursor and would be taken over by
		// plain element text.
		cursor.setCharFormat(QTextCharFormat());
		for (const ReportDocumentElement & element : frame.elements) {
			switch (element.kind) {
				case ReportDocumentElement::Text:
					if (!element.htmlText.isEmpty())
						cursor.insertHtml(element.htmlText);
					else if (!element.plainText.isEmpty())
						cursor.insertText(element.plainText);
					cursor.insertBlock();
					cursor.insertBlock();
					break;

				case ReportDocumentElement::TableKind:
					if (!element.caption.trimmed().isEmpty()) {
						cursor.insertText(element.caption.trimmed());
						cursor.insertBlock();
						cursor.insertBlock();
					}
					// insertTable() expects at least one row and one column; the caption is
					// written even without them.
					if (element.table.rows > 0 && element.table.columns > 0)
						insertTable(document, cursor, element.table, counter);
					break;

				case ReportDocumentElement::ChartImage:
				case ReportDocumentElement::ConstructionSketchImage:
					++counter;
					if (!insertImage(document, cursor, element, counter, errorMessage))
						return false;
					break;

				case ReportDocumentElement::PageBreak: {
					QTextBlockFormat format;
					format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
					cursor.insertBlock(format);
				} break;

				default:
					break;
			}
		}
	}
	// written into memory; the file is replaced only once all of it is written
	QBuffer buffer;
	buffer.open(QIODevice::WriteOnly);
	// The format is named because a buffer has no file suffix to derive it from.
	QTextDocumentWriter writer(&buffer, "ODF");
	// replaceFile() runs only after a successful write and returns an empty string on success; its
	// text on failure is not passed on.
	if (!writer.write(&document) || !replaceFile(fileName, buffer.data()).isEmpty()) {
		if (errorMessage) *errorMessage = tr("Cannot write file '%1'.").arg(fileName);
		return false;
	}
	return true;
}

} // namespace Panelo
