/*
 * Builds an AsciiDoc document from report frames, with PNG images in a directory beside it. The
 * text is collected in a memory buffer and handed to finishExportFile() at the very end, while
 * image files are written as soon as their element is reached. An image that cannot be written
 * therefore ends the export before the document itself is finished. The escape functions keep
 * report text from being read as markup, each for one place: running lines, table cells or
 * captions. AsciiDocExport carries what must last over a whole export, namely the file counter and
 * the swatches already written.
 */
#include <Panelo/AsciiDocReportWriter.h>

#include <Panelo/ReportDocumentContent.h>

#include <QCoreApplication>
#include <QDir>
#include <QBuffer>
#include <QFileInfo>
#include <QBuffer>
#include <QMap>
#include <QTextStream>

#include <cmath>

namespace Panelo {

namespace {

QString tr(const char * text) {
	return QCoreApplication::translate("Panelo::AsciiDocReportWriter", text);
}

/*! The character as a numeric character reference. */
QString reference(QChar c) {
	// For example '[' (code 91) becomes "&#91;".
	return QString("&#%1;").arg(c.unicode());
}

/*! Characters that could start markup are written as references: '&' (so that the references read
	back unchanged), brackets of macros and directives, braces of attribute references and '+' of
	passthroughs; captions (inside an attribute list) also ',', '=' and '"'. */
QString escapeText(const QString & text, bool caption) {
	static const QString always = QStringLiteral("&[]{}+");
	static const QString inCaption = QStringLiteral(",=\"");
	QString result;
	result.reserve(text.size());
	// Each character is looked at once, so the '&' of a reference just added is not escaped again:
	// "a[1]&b" gives "a&#91;1&#93;&#38;b".
	for (QChar c : text) {
		if (always.contains(c) || (caption && inCaption.contains(c)))
			result += reference(c);
		else
			result += c;
	}
	return result;
}

/*! A line of running text or a title: escaped, and its first non-blank character as a reference
	unless it is a letter or digit, so that no block delimiter, list, attribute entry, comment or
	directive can begin the line. */
QString escapeLine(const QString & line) {
	int first = 0;
	while (first < line.size() && line.at(first).isSpace())
		++first;
	// A blank or empty line has nothing to escape and is kept, so paragraph breaks survive.
	if (first == line.size())
		return line;
	const QChar c = line.at(first);
	if (c.isLetterOrNumber())
		return escapeText(line, false);
	// The indent stays and only the first visible character is forced into a reference: "== [x]"
	// gives "&#61;= &#91;x&#93;".
	return line.left(first) + reference(c) + escapeText(line.mid(first + 1), false);
}

// Splits at '\n' only, so the caller must have converted carriage returns first; otherwise a line
// start after '\r' would go unescaped.
QString escapeLines(const QString & text) {
	QStringList lines = text.split('\n');
	for (QString & line : lines)
		line = escapeLine(line);
	return lines.join('\n');
}

/*! The text of a table cell: escaped, bars as "\|", and a leading run of '=' as references, so
	that a cell holding "===" cannot close the table. */
QString escapeCellText(const QString & text) {
	QString result = escapeText(text, false);
	// The bar gets its backslash after escapeText(), which leaves both characters alone. With the
	// '=' run below, "==a|b" ends as "&#61;&#61;a\|b".
	result.replace("|", "\\|");
	int run = 0;
	while (run < result.size() && result.at(run) == '=')
		++run;
	QString lead;
	for (int i = 0; i < run; ++i)
		lead += reference('=');
	return lead + result.mid(run);
}

/*! Column specification: percentages of the column widths, or "n*". */
QString columnSpecification(const ReportDocumentTable & table) {
	// Widths are used only if there is exactly one constraint per column and at least one positive
	// size; otherwise the columns share the width equally, as in "3*".
	if (static_cast<int>(table.columnConstraints.size()) == table.columns) {
		double sum = 0;
		for (const TableConstraint & c : table.columnConstraints)
			if (c.computedSize > 0)
				sum += c.computedSize;
		if (sum > 0) {
			QStringList parts;
			for (const TableConstraint & c : table.columnConstraints) {
				const double width = c.computedSize > 0 ? c.computedSize : 0.0;
				const long percent = std::lround(width * 100 / sum);
				// Widths 30, 60 and 90 (sum 180) give "17%,33%,50%". Each share is rounded on its
				// own, so the total may miss 100, and a column without a width still gets 1%.
				parts << QString("%1%").arg(std::max(1L, percent));
			}
			return parts.join(",");
		}
	}
	return QString("%1*").arg(table.columns);
}

/*! One export: image directory, counter and swatches written so far. */
class AsciiDocExport {
public:
	AsciiDocExport(const QString & imageDir, const QString & imageDirName) :
		m_imageDir(imageDir), m_imageDirName(imageDirName) {}

	/*! Writes bytes to a file of the image directory and returns its reference. */
	bool writeImage(const QString & name, const QByteArray & data, QString & ref, QString * error) {
		const QString path = QDir(m_imageDir).filePath(name);
		if (!ReportDocumentContent::writeExportImage(path, data, error))
			return false;
		// The reference is relative to the document, unlike the path used for writing, so the
		// document and its image directory can be moved together. It is set only after the file
		// was written.
		ref = m_imageDirName + "/" + name;
		return true;
	}

	// Returns the reference of a plain colour image, writing a file only for the first use of a
	// colour, alpha and size; later cells with the same key share that file.
	bool swatch(const QColor & color, int width, int height, QString & ref, QString * error) {
		const QString key = QString("%1_%2_%3_%4_%5_%6").arg(color.red()).arg(color.green()).arg(color.blue())
			.arg(color.alpha()).arg(width).arg(height);
		auto it = m_swatches.find(key);
		if (it != m_swatches.end()) {
			ref = it.value();
			return true;
		}
		++m_counter;
		const QString name = QString("swatch_%1_%2.png").arg(key).arg(m_counter);
		QByteArray png;
		{
			// The inner block ends the buffer's life before the bytes in png are used.
			QBuffer buffer(&png);
			buffer.open(QIODevice::WriteOnly);
			ReportDocumentContent::swatchImage(color, width, height).save(&buffer, "PNG");
		}
		if (!writeImage(name, png, ref, error))
			return false;
		// Entered only after a successful write, so a reference found in the map belongs to a file
		// this export has written.
		m_swatches.insert(key, ref);
		return true;
	}

	QString					m_imageDir;
	QString					m_imageDirName;
	// Shared by swatches and chart images, so the number at the end of a file name occurs once per
	// export.
	int						m_counter = 0;
	QMap<QString, QString>	m_swatches;
};

} // namespace

QString AsciiDocReportWriter::id() const { return "asciidoc"; }
QString AsciiDocReportWriter::displayName() const { return tr("AsciiDoc"); }
QString AsciiDocReportWriter::fileFilter() const { return tr("AsciiDoc file (*.adoc)"); }
QStringList AsciiDocReportWriter::extensions() const { return QStringList() << "adoc"; }

bool AsciiDocReportWriter::write(const std::vector<ReportDocumentFrame> & frames, const QString & fileName,
								 QString * errorMessage) const
{
	using namespace ReportDocumentContent;
	QBuffer file;
	QString imageDir, imageDirName;
	// Only marks the text for translation; it is passed on untranslated, together with its
	// context.
	const char * const imageDirError = QT_TRANSLATE_NOOP("Panelo::AsciiDocReportWriter", "Cannot create image directory '%1'.");
	if (!openExportFiles(fileName, "Panelo::AsciiDocReportWriter", imageDirError, file, imageDir, imageDirName, errorMessage))
		return false;
	QTextStream out(&file);
	out.setCodec("UTF-8");
	AsciiDocExport images(imageDir, imageDirName);

	out << "= Report Export\n:toc:\n\n";
	out << escapeLine(exportedLine()) << "\n\n";
	for (std::size_t f = 0; f < frames.size(); ++f) {
		const ReportDocumentFrame & frame = frames[f];
		const int frameNumber = static_cast<int>(f) + 1;
		out << "== " << escapeLine(frameTitle(frame, frameNumber, true)) << "\n\n";
		for (std::size_t e = 0; e < frame.elements.size(); ++e) {
			const ReportDocumentElement & element = frame.elements[e];
			const int elementNumber = static_cast<int>(e) + 1;
			switch (element.kind) {
				case ReportDocumentElement::Text: {
					QString text = elementText(element);
					// Blank text writes nothing, yet the element still counts in elementNumber.
					if (text.trimmed().isEmpty())
						break;
					// The pair must go first: replacing '\r' alone before it would turn one line
					// end into two and so split the paragraph.
					text.replace("\r\n", "\n");
					text.replace('\r', '\n');
					out << escapeLines(text) << "\n\n";
				} break;

				case ReportDocumentElement::TableKind: {
					const ReportDocumentTable & table = element.table;
					if (table.rows <= 0 || table.columns <= 0)
						break;
					out << "[cols=\"" << columnSpecification(table) << "\"]\n|===\n";
					// Bounded by the declared size as well as by the cells present, so a table
					// with missing rows or short rows is not read past its end.
					for (int r = 0; r < table.rows && r < static_cast<int>(table.cells.size()); ++r) {
						if (table.headerRows != 0 && r == table.headerRows)
							out << "\n";
						const auto & row = table.cells[r];
						for (int c = 0; c < table.columns && c < static_cast<int>(row.size()); ++c) {
							const ReportDocumentTableCell & cell = row[c];
							// A cell hidden under a span is left out, because AsciiDoc already
							// counts that place as taken by the spanning cell.
							if (cell.covered)
								continue;
							QString prefix = "|";
							// Columns come before the dot and rows after it: a span of 2 columns
							// and 3 rows gives "2.3+|", columns alone "2+|", rows alone ".3+|".
							if (cell.columnSpan > 1 && cell.rowSpan > 1)
								prefix = QString("%1.%2+|").arg(cell.columnSpan).arg(cell.rowSpan);
							else if (cell.columnSpan > 1)
								prefix = QString("%1+|").arg(cell.columnSpan);
							else if (cell.rowSpan > 1)
								prefix = QString(".%1+|").arg(cell.rowSpan);
							out << prefix;
							bool swatchWritten = false;
							if (showsSwatch(table, cell)) {
								// The swatch fills the spanned area less the margins: columns of
								// 50 and 30 with side margins of 5 each give a width of 70.
								// Margins larger than the cell still leave 1.
								double w = 0;
								for (int k = c; k < c + std::max(1, cell.columnSpan); ++k)
									w += columnWidth(table, k);
								double h = 0;
								for (int k = r; k < r + std::max(1, cell.rowSpan); ++k)
									h += rowHeight(table, k);
								const int width = std::max(1, static_cast<int>(std::lround(w - cell.leftMargin - cell.rightMargin)));
								const int height = std::max(1, static_cast<int>(std::lround(h - cell.topMargin - cell.bottomMargin)));
								QString ref;
								if (!images.swatch(cell.backgroundColor, width, height, ref, errorMessage))
									return false;
								// One colon makes an inline image, which may stand inside a cell.
								// The empty quoted text takes the place of the alternative text,
								// which comes first in the list.
								out << "image:" << ref << "[\"\",width=" << width << ",height=" << height << "]";
								swatchWritten = true;
							}
							QString text = cellText(cell);
							if (text.trimmed().isEmpty() || swatchWritten)
								out << " ";
							// Line breaks become blanks so that a cell stays on one line. Trimming
							// comes before escaping, since escapeCellText() looks for '=' only at
							// the very start.
							text.replace('\n', ' ');
							text.replace('\r', ' ');
							out << escapeCellText(text.trimmed()) << "\n";
						}
					}
					out << "|===\n\n";
				} break;

				case ReportDocumentElement::ChartImage:
				case ReportDocumentElement::ConstructionSketchImage: {
					QString ref;
					// A named image file takes precedence over embedded PNG data and is referenced
					// as it is, without a copy; with neither, the element is left out along with
					// its caption.
					if (!element.imageFileName.isEmpty()) {
						ref = element.imageFileName;
					}
					else if (!element.pngData.isEmpty()) {
						++images.m_counter;
						// The second element of frame 1 gives "frame_1_block_2_1.png" if no other
						// image was written before it.
						const QString name = QString("frame_%1_block_%2_%3.png").arg(frameNumber).arg(elementNumber)
											 .arg(images.m_counter);
						if (!images.writeImage(name, element.pngData, ref, errorMessage))
							return false;
					}
					else {
						break;
					}
					const QString caption = element.caption.trimmed();
					out << "image::" << ref << "["
						<< (caption.isEmpty() ? tr("Figure") : escapeText(caption, true)) << "]\n\n";
				} break;

				case ReportDocumentElement::PageBreak:
					out << "<<<\n\n";
					break;

				default:
					break;
			}
		}
	}
	// The stream holds text back, so it must be flushed before its status is checked and before
	// the buffer is handed on.
	out.flush();
	if (out.status() != QTextStream::Ok) {
		if (errorMessage) *errorMessage = tr("Cannot write file '%1'.").arg(fileName);
		return false;
	}
	return finishExportFile(fileName, file, errorMessage);
}

} // namespace Panelo
