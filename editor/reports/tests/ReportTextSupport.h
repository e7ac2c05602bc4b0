#ifndef ReportTextSupportH
#define ReportTextSupportH

#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>

#include <Panelo/ReportDocumentContent.h>

/*! Helpers of the report tests that read the frames' texts from the elements the reports hand to
	their document writers, and that copy projects with their results. */
namespace ReportTextSupport {

/*! Plain text of an HTML cell or text. */
inline QString plain(const QString & html) {
	return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

/*! The text of the elements of one frame: texts as they read, tables row by row with the cells
	joined by " | ", charts as "[chart]" and sketches as "[sketch]", one element a line. */
inline QString elementsText(const std::vector<Panelo::ReportDocumentElement> & elements) {
	QStringList lines;
	for (const Panelo::ReportDocumentElement & e : elements) {
		switch (e.kind) {
			case Panelo::ReportDocumentElement::TableKind:
				for (const auto & row : e.table.cells) {
					QStringList cells;
					for (const Panelo::ReportDocumentTableCell & c : row)
						if (!c.covered)
							cells << plain(c.htmlText);
					lines << cells.join(" | ");
				}
				break;
			case Panelo::ReportDocumentElement::ChartImage:
				lines << "[chart]";
				break;
			case Panelo::ReportDocumentElement::ConstructionSketchImage:
				lines << "[sketch]";
				break;
			case Panelo::ReportDocumentElement::PageBreak:
				break;
			default:
				lines << plain(e.htmlText.isEmpty() ? e.plainText : e.htmlText);
		}
	}
	return lines.join("\n");
}

/*! Copies the directory from to to, file by file; with keepTimes the copies get the modification
	times of their sources (results then stay as old as they were against their project). */
inline void copyDirectory(const QString & from, const QString & to, bool keepTimes = false) {
	QDir().mkpath(to);
	QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
	while (it.hasNext()) {
		const QString file = it.next();
		const QString target = to + "/" + QDir(from).relativeFilePath(file);
		QDir().mkpath(QFileInfo(target).absolutePath());
		QFile::copy(file, target);
		if (!keepTimes)
			continue;
		QFile copy(target);
		copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
		if (copy.open(QIODevice::ReadWrite)) {
			copy.setFileTime(QFileInfo(file).lastModified(), QFileDevice::FileModificationTime);
			copy.close();
		}
	}
}

} // namespace ReportTextSupport

#endif // ReportTextSupportH
