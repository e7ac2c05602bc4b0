/*
 * Supplies the parts that document exports share: plain text from HTML, table measures, colour
 * swatches, frame titles and file handling. An export first calls openExportFiles(), which
 * prepares the directories and opens a memory buffer, then writes its document into that buffer,
 * and ends with finishExportFile(). The target file is therefore not touched before the content is
 * complete. The functions share no changing state; failures come back as false, with a message if
 * the caller passed a pointer for it.
 */
#include <Panelo/ReportDocumentContent.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

#include <Panelo/FileReplacement.h>
#include <Panelo/ReportDocumentWriter.h>

namespace Panelo {

ReportDocumentWriter::~ReportDocumentWriter() = default;

namespace ReportDocumentContent {

// Lets QTextDocument parse the markup, so tags vanish and entities become characters.
QString plainFromHtml(const QString & html) {
	QTextDocument document;
	document.setHtml(html);
	return document.toPlainText();
}

QString elementText(const ReportDocumentElement & element) {
	if (!element.htmlText.isEmpty())
		return plainFromHtml(element.htmlText);
	return element.plainText;
}

QString cellText(const ReportDocumentTableCell & cell) {
	if (!cell.htmlText.isEmpty())
		return plainFromHtml(cell.htmlText);
	return cell.htmlText;
}

// Without a constraint for the column, the table width is divided evenly: 600 over 4 columns gives
// 150. A table without columns gives 0 instead of a division by zero.
double columnWidth(const ReportDocumentTable & table, int column) {
	if (column >= 0 && column < static_cast<int>(table.columnConstraints.size()))
		return table.columnConstraints[column].computedSize;
	return table.columns > 0 ? double(table.size.width()) / table.columns : 0.0;
}

double rowHeight(const ReportDocumentTable & table, int row) {
	if (row >= 0 && row < static_cast<int>(table.rowConstraints.size()))
		return table.rowConstraints[row].computedSize;
	return table.rows > 0 ? double(table.size.height()) / table.rows : 0.0;
}

bool isPaintedColor(const QColor & color) {
	return color.isValid() && color.alpha() > 0 && color != QColor(Qt::transparent);
}

// A cell counts as a swatch if its colour is the only thing it shows: visible, different from the
// table background and without text.
bool showsSwatch(const ReportDocumentTable & table, const ReportDocumentTableCell & cell) {
	return isPaintedColor(cell.backgroundColor) && cell.backgroundColor != table.backgroundColor
		   && cellText(cell).trimmed().isEmpty();
}

QImage swatchImage(const QColor & color, int width, int height) {
	QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
	// A new QImage holds undefined pixels, and a translucent colour would blend with them.
	image.fill(Qt::transparent);
	QPainter painter(&image);
	painter.setRenderHint(QPainter::Antialiasing, false);
	painter.setPen(Qt::NoPen);
	painter.fillRect(image.rect(), color);
	painter.end();
	return image;
}

QString firstLine(const QString & text) {
	// Trimming before the search skips leading blank lines, so "\n Title \nmore" gives "Title" and
	// not an empty string.
	const QString trimmed = text.trimmed();
	const int lineFeed = trimmed.indexOf('\n');
	return (lineFeed < 0 ? trimmed : trimmed.left(lineFeed)).trimmed();
}

// Tries the elements in order, then the table cells, and falls back to the frame number. The first
// element with text decides: a heading in a later element does not win over plain text in an
// earlier one.
QString frameTitle(const ReportDocumentFrame & frame, int frameNumber, bool searchHeadings) {
	// The back reference \1 demands a closing tag of the same level, and the lazy group 2 stops at
	// the first such tag. The dot also matches line breaks, so a heading may span lines.
	static const QRegularExpression heading("<h([1-6])[^>]*>(.*?)</h\\1>",
		QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
	for (const ReportDocumentElement & element : frame.elements) {
		if (searchHeadings && element.kind != ReportDocumentElement::Text)
			continue;
		if (searchHeadings && !element.htmlText.isEmpty()) {
			const QRegularExpressionMatch match = heading.match(element.htmlText);
			if (match.hasMatch()) {
				const QString title = plainFromHtml(match.captured(2)).trimmed();
				if (!title.isEmpty())
					return title;
			}
		}
		const QString text = elementText(element).trimmed();
		if (!text.isEmpty())
			return firstLine(text);
	}
	for (const ReportDocumentElement & element : frame.elements) {
		if (element.kind != ReportDocumentElement::TableKind)
			continue;
		for (const auto & row : element.table.cells)
			for (const ReportDocumentTableCell & cell : row) {
				// Covered cells are passed over, so their text never becomes the title.
				if (cell.covered)
					continue;
				const QString text = cellText(cell).trimmed();
				if (!text.isEmpty())
					return firstLine(text);
			}
	}
	return QCoreApplication::translate("Panelo::ReportDocumentWriter", "Frame %1").arg(frameNumber);
}

bool ensureDirectory(const QString & path) {
	const QFileInfo info(path);
	if (info.isDir())
		return true;
	// The path exists but is no directory, so mkpath() could not create one there.
	if (info.exists())
		return false;
	return QDir().mkpath(path) && QFileInfo(path).isDir();
}

// Fills imageDir with the full path and imageDirName with the bare name. Only the last suffix is
// dropped: "report.v2.html" leads to "report.v2_images". The directories are created one after the
// other, and a later failure does not remove them.
bool openExportFiles(const QString & fileName, const char * translationContext, const char * imageDirError,
					 QBuffer & file, QString & imageDir, QString & imageDirName, QString * errorMessage)
{
	const QFileInfo target(fileName);
	const QString dir = target.absolutePath();
	if (!ensureDirectory(dir)) {
		if (errorMessage)
			*errorMessage = QCoreApplication::translate(translationContext, "Cannot create directory '%1'.").arg(dir);
		return false;
	}
	imageDirName = target.completeBaseName() + "_images";
	imageDir = QDir(dir).filePath(imageDirName);
	if (!ensureDirectory(imageDir)) {
		if (errorMessage)
			*errorMessage = QCoreApplication::translate(translationContext, imageDirError).arg(imageDir);
		return false;
	}
	// the document is written into memory; finishExportFile() replaces the file by it
	if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
		if (errorMessage)
			*errorMessage = QCoreApplication::translate(translationContext, "Cannot open file '%1' for writing.")
								.arg(fileName);
		return false;
	}
	return true;
}

// An empty string from replaceFile() counts as success. On success *errorMessage keeps its old
// value, so callers must go by the return value.
bool finishExportFile(const QString & fileName, const QBuffer & file, QString * errorMessage) {
	const QString error = replaceFile(fileName, file.data());
	if (!error.isEmpty() && errorMessage)
		*errorMessage = error;
	return error.isEmpty();
}

bool writeExportImage(const QString & path, const QByteArray & data, QString * errorMessage) {
	const QString error = replaceFile(path, data);
	if (!error.isEmpty() && errorMessage)
		*errorMessage = error;
	return error.isEmpty();
}

QString exportedLine() {
	return QCoreApplication::translate("Panelo::ReportDocumentWriter", "Exported: %1")
		.arg(QDateTime::currentDateTime().toString(Qt::ISODate));
}

} // namespace ReportDocumentContent

} // namespace Panelo
