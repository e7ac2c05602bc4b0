/*
 * Converts two lists of guide positions to a small XML document and back. Writing builds the whole
 * document in memory and then passes it to a file replacement that is committed as the last step.
 * Reading checks size, XML syntax and root name in that order, and only then fills the caller's
 * lists. Failures are reported as translated text for the user, while single bad positions only
 * post a warning.
 */
#include "KorInput2DHelperLineFile.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/SafeFileReplacement.h>

namespace {

const char * const FUNC_ID = "[KorInput2DHelperLineFile::read]";

// The class is no QObject and has no tr() of its own; the texts are looked up in the translation
// context of KorInput2DConstructionDialog.
QString tr(const char * text) {
	return QCoreApplication::translate("KorInput2DConstructionDialog", text);
}

void appendLines(QDomDocument & doc, QDomElement & parent, const std::vector<double> & positions) {
	for (double pos : positions) {
		QDomElement line = doc.createElement("line");
		// QString::number() with its default six digits would shorten 1234.5678 to 1234.57 and
		// shift the guide.
		line.setAttribute("pos", QString::fromStdString(ZEK::roundTripText(pos)));
		parent.appendChild(line);
	}
}

// A null parent has no children and gives an empty list. Positions "2.5", "nan" and "1" give 1,
// 2.5 and one warning. The decimal sign is a point whatever the locale, so "2,5" is skipped, as is
// a line without pos.
std::vector<double> readLines(const QDomElement & parent) {
	std::vector<double> positions;
	for (QDomElement line = parent.firstChildElement("line"); !line.isNull(); line = line.nextSiblingElement("line")) {
		bool ok = false;
		const double pos = line.attribute("pos").toDouble(&ok);
		// "nan", "inf" and positions far beyond any construction are no guides (and NaN would
		// break the sorting)
		if (ok && std::isfinite(pos) && std::fabs(pos) <= KorInput2DHelperLineFile::MAX_POSITION)
			positions.push_back(pos);
		else
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Could not convert '%1' of xml element '%2' into a "
				"guide position, the value is skipped.").arg(line.attribute("pos").toStdString())
				.arg(parent.tagName().toStdString() + "/line"), ZEK::MessageType::Warning, FUNC_ID, -1);
	}
	std::sort(positions.begin(), positions.end());
	return positions;
}

} // namespace


// "plan.HLML" stays as it is, while "plan.xml" becomes "plan.xml.hlml": other extensions are kept,
// not replaced.
QString KorInput2DHelperLineFile::withExtension(const QString & fileName) {
	if (fileName.endsWith(".hlml", Qt::CaseInsensitive))
		return fileName;
	return fileName + ".hlml";
}


bool KorInput2DHelperLineFile::write(const QString & fileName, const std::vector<double> & horizontal,
	const std::vector<double> & vertical, QString & errorText)
{
	QDomDocument doc(QDomImplementation().createDocumentType("helper_lines", QString(), QString()));
	QDomElement root = doc.createElement("helperLines");
	root.setAttribute("version", "1");
	doc.appendChild(root);
	// QDomElement is a handle to a shared node, so lines added to h and v after appendChild()
	// still end up in the document.
	QDomElement h = doc.createElement("horizontal");
	root.appendChild(h);
	QDomElement v = doc.createElement("vertical");
	root.appendChild(v);
	appendLines(doc, h, horizontal);
	appendLines(doc, v, vertical);

	// the old file is replaced only when the new one is complete (every write checked)
	const char * const FUNC_ID = "[KorInput2DHelperLineFile::write]";
	ZEK::SafeFileReplacement replacement(ZEK::Path(fileName.toStdString()));
	// Declared outside because opening and writing have separate try blocks, each with its own
	// message.
	std::ostream * out = nullptr;
	try {
		out = &replacement.open(FUNC_ID);
	}
	catch (ZEK::Exception &) {
		// no file can be made in the folder (missing, read-only)
		errorText = tr("Cannot open file for writing:\n%1").arg(fileName);
		return false;
	}
	try {
		const QByteArray bytes = doc.toByteArray(2);
		out->write(bytes.constData(), bytes.size());
		// Must stay after the write, since it puts the new content in place of the old file.
		replacement.commit(FUNC_ID);
	}
	catch (ZEK::Exception &) {
		// the file could be made but not all of it written (a full disk)
		errorText = tr("Cannot write file:\n%1").arg(fileName);
		return false;
	}
	return true;
}


bool KorInput2DHelperLineFile::read(const QString & fileName, std::vector<double> & horizontal,
	std::vector<double> & vertical, QString & errorText)
{
	QFile file(fileName);
	// A file that is too large gets the same message as one that cannot be opened.
	if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_FILE_SIZE) {
		errorText = tr("Cannot open file:\n%1").arg(fileName);
		return false;
	}
	QDomDocument doc;
	QString message;
	int line = 0;
	int column = 0;
	// The cap limits memory use even if the device delivers more than size() announced.
	if (!doc.setContent(file.read(MAX_FILE_SIZE + 1), &message, &line, &column)) {
		errorText = tr("Invalid file format at line %1, column %2:\n%3").arg(line).arg(column).arg(message);
		return false;
	}
	const QDomElement root = doc.documentElement();
	if (root.tagName() != "helperLines") {
		errorText = tr("Invalid root element. Expected 'helperLines'.");
		return false;
	}
	// Assigned only after the last possible failure, so an early return leaves the caller's lists
	// alone. A missing horizontal or vertical element is no error and gives an empty list.
	horizontal = readLines(root.firstChildElement("horizontal"));
	vertical = readLines(root.firstChildElement("vertical"));
	return true;
}
