#ifndef Panelo_ReportDocumentContentH
#define Panelo_ReportDocumentContentH

#include <QColor>
#include <QBuffer>
#include <QImage>
#include <QString>

#include <Panelo/ReportDocumentFrame.h>

namespace Panelo {

/*! What the document writers read from the document elements, computed alike for every format. */
namespace ReportDocumentContent {

/*! Plain text of an HTML text. */
QString plainFromHtml(const QString & html);
/*! Text of an element: its HTML as plain text, else its plain text. */
QString elementText(const ReportDocumentElement & element);
/*! Text of a table cell: its HTML as plain text (empty HTML stays empty). */
QString cellText(const ReportDocumentTableCell & cell);
/*! Width of a column: its computed size, else an equal share of the table width. */
double columnWidth(const ReportDocumentTable & table, int column);
/*! Height of a row: its computed size, else an equal share of the table height. */
double rowHeight(const ReportDocumentTable & table, int row);
/*! A colour that is drawn: valid, not transparent. */
bool isPaintedColor(const QColor & color);
/*! The cell is shown as a colour swatch: painted colour differing from the table's, no text. */
bool showsSwatch(const ReportDocumentTable & table, const ReportDocumentTableCell & cell);
/*! A swatch image of the size filled with the colour. */
QImage swatchImage(const QColor & color, int width, int height);
/*! First line of a text, trimmed. */
QString firstLine(const QString & text);
/*! Title of a frame: a heading of a text element (searchHeadings), else the first line of an
	element text, else of the first non-empty table cell, else "Frame %1". */
QString frameTitle(const ReportDocumentFrame & frame, int frameNumber, bool searchHeadings);
/*! Makes sure the directory exists; false when it cannot be created or is no directory. */
bool ensureDirectory(const QString & path);
/*! Prepares an export that keeps its images beside the document: creates the directory of
	fileName and the image directory "<base name>_images" in it, and opens the buffer the document
	is written into (finishExportFile() then replaces the file by it). On failure false with the reason in errorMessage (when given), translated in
	translationContext; imageDirError is the text for an image directory that cannot be made. */
bool openExportFiles(const QString & fileName, const char * translationContext, const char * imageDirError,
					 QBuffer & file, QString & imageDir, QString & imageDirName, QString * errorMessage);
/*! Replaces the file by the written document; the old file stays when not all of it can be
	written (false, with the reason in errorMessage when given). */
bool finishExportFile(const QString & fileName, const QBuffer & file, QString * errorMessage);
/*! Writes one image file of an export (the old file stays on failure); false with the reason in
	errorMessage (when given). */
bool writeExportImage(const QString & path, const QByteArray & data, QString * errorMessage);
/*! Text of the export line with the current local date and time. */
QString exportedLine();

} // namespace ReportDocumentContent

} // namespace Panelo

#endif // Panelo_ReportDocumentContentH
