/*
 * Reads a Calidor XML project in one forward pass of a QXmlStreamReader into a KorCalidorProject.
 * readProject() announces the reader and hands over to readProjectFile(), which resets the
 * per-file state, checks the root element and passes the elements down to nested read methods.
 * Such a method starts on its start element and, on success, leaves the stream on the matching end
 * element; the loops above it rely on that. A false result travels up and ends the reading, while
 * numbers refused by number() or by the range check are collected in m_unreadable and become
 * warnings once the whole file has been read.
 */
#include "KorCalidorProjectReader_v3_4_3_5.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QXmlStreamReader>

#include "KorCalidorProject.h"
#include "KorImportLayerThickness.h"
#include "readImportRootElement.h"

namespace {

/*! An unsigned decimal number; 0 when the text is none. */
template <typename Text>
quint32 toId(const Text & text) {
	// Text such as "abc", "-5" or a number too large for 32 bits gives 0, so callers cannot tell
	// it from a written "0".
	bool ok = false;
	const quint32 value = text.toUInt(&ok, 10);
	return ok ? value : 0;
}

/*! The element's text without the texts of child elements. */
QString elementText(QXmlStreamReader & reader) {
	// With the default behaviour a child element would raise an XML error. Here "a<b>c</b>d" gives
	// "ad", and the stream ends on the element's own end tag.
	return reader.readElementText(QXmlStreamReader::SkipChildElements);
}

} // namespace


QString KorCalidorProjectReader_v3_4_3_5::description() const {
	return tr("Calidor reader v3.4-3.5");
}


bool KorCalidorProjectReader_v3_4_3_5::supports(const KorImportFormatInfo & info) const {
	// both bounds inclusive, so 3.4.2 is read and 3.5.1 is not
	static const KorImportVersion MIN_VERSION = KorImportVersion::fromString("3.4");
	static const KorImportVersion MAX_VERSION = KorImportVersion::fromString("3.5");
	return info.m_kind == 2 && info.m_parsedVersion.isInRange(MIN_VERSION, MAX_VERSION);
}


// Meant for a file that supports() has declined: the version is not tested again, so a file of
// kind 2 gets the version text even when its version is in range.
QString KorCalidorProjectReader_v3_4_3_5::supportMessage(const KorImportFormatInfo & info) const {
	if (info.m_kind != 2)
		return tr("File is not recognized as a Calidor project.");
	return tr("This Korvina build supports Calidor project versions 3.4 to 3.5. Detected project version is '%1'.")
		.arg(info.m_version);
}


bool KorCalidorProjectReader_v3_4_3_5::readProject(const QString & filePath, KorCalidorProject & project,
	QVector<KorImportMessage> & messages, QString & errorText)
{
	// Added before reading starts, so the message is there even when the file then fails.
	KorImportMessage::addInfo(messages, tr("Using %1.").arg(description()));
	return readProjectFile(filePath, project, messages, errorText);
}


QString KorCalidorProjectReader_v3_4_3_5::languageText(const QString & text) {
	if (text.isEmpty())
		return QString();
	QString fallback;
	for (const QString & part : text.split('|', Qt::SkipEmptyParts)) {
		// Only the first colon separates language and text: "en:Type: A" gives "Type: A". A part
		// without a colon can still serve as fallback.
		const int colon = part.indexOf(':');
		if (colon >= 0) {
			const QString language = part.left(colon).trimmed().toLower();
			const QString value = part.mid(colon + 1).trimmed();
			if (language == "en")
				return value;
			if (fallback.isEmpty())
				fallback = value;
		}
		else if (fallback.isEmpty())
			fallback = part.trimmed();
	}
	// Reached when there is no English part. "de:Ziegel|fr:Brique" gives "Ziegel"; "de:" has no
	// usable value and comes back whole as "de:".
	return fallback.isEmpty() ? text.trimmed() : fallback;
}


double KorCalidorProjectReader_v3_4_3_5::number(const QString & text, double defaultValue, const QString & what) {
	// Preset with the default because the fallback relies on readNumber() leaving value alone when
	// it returns false. A failure is only recorded, it does not stop the reading.
	double value = defaultValue;
	if (!KorImportLayerThickness::readNumber(text, value))
		m_unreadable << KorImportLayerThickness::unreadableNumberText(what, text, defaultValue);
	return value;
}


bool KorCalidorProjectReader_v3_4_3_5::readProjectFile(const QString & filePath, KorCalidorProject & project,
	QVector<KorImportMessage> & messages, QString & errorText)
{
	// The same reader object may read several files; without this reset, warnings and construction
	// numbers of the previous file would carry over.
	m_unreadable.clear();
	m_roomConstructionCount = 0;
	QFile file(filePath);
	if (!file.open(QIODevice::ReadOnly)) {
		errorText = tr("Cannot open source file '%1' for reading.").arg(filePath);
		return false;
	}
	// Cleared only after the file is open: a file that cannot be opened leaves the caller's
	// project untouched, while a later failure leaves whatever was read up to then.
	project = KorCalidorProject();

	QXmlStreamReader reader(&file);
	if (!readImportRootElement(reader) || reader.name() != QLatin1String("RoomModelProject")) {
		errorText = reader.hasError() ? reader.errorString()
			: tr("File '%1' is not a supported Calidor project file.").arg(filePath);
		return false;
	}

	// readNextStartElement() returns false at the parent's end tag, so every child must be
	// consumed up to its own end tag, by a read method or by skipCurrentElement(). Otherwise the
	// loops would take a child's end for the parent's.
	while (reader.readNextStartElement()) {
		bool ok = true;
		if (reader.name() == QLatin1String("Room"))
			ok = readRoom(reader, project);
		else if (reader.name() == QLatin1String("EmbeddedDataBase")) {
			while (ok && reader.readNextStartElement()) {
				if (reader.name() == QLatin1String("Materials"))
					ok = readMaterials(reader, project);
				else if (reader.name() == QLatin1String("ConstructionTypes"))
					ok = readConstructionTypes(reader, project);
				else
					reader.skipCurrentElement();
			}
		}
		else
			reader.skipCurrentElement();
		// ok alone is not enough: an error inside skipCurrentElement(), or one that merely ended
		// the inner loop, leaves it true.
		if (!ok || reader.hasError()) {
			errorText = reader.errorString();
			return false;
		}
	}
	// up to the end of the document, so that broken content after the root is noticed
	while (!reader.atEnd())
		reader.readNext();
	// Also catches an error that ended the element loop above, since atEnd() is true after an
	// error.
	if (reader.hasError()) {
		errorText = reader.errorString();
		return false;
	}
	// Only room constructions are required; a project without construction types or materials is
	// accepted.
	if (project.m_roomConstructions.empty()) {
		errorText = tr("Calidor project does not contain any room constructions.");
		return false;
	}
	// The strings go into a single arg() call, which replaces all markers at once, so a file name
	// containing "%2" is not taken for a marker. That is why the counts are converted to text
	// first.
	KorImportMessage::addInfo(messages, tr("Read Calidor project '%1' with %2 room constructions, %3 construction "
		"types and %4 materials.").arg(QFileInfo(filePath).fileName(),
			QString::number(project.m_roomConstructions.size()), QString::number(project.m_constructionTypes.size()),
			QString::number(project.m_materials.size())));
	// Passed on only after success; when reading fails, errorText alone tells the reason.
	for (const QString & text : m_unreadable)
		KorImportMessage::addWarning(messages, text);
	return true;
}


bool KorCalidorProjectReader_v3_4_3_5::readRoom(QXmlStreamReader & reader, KorCalidorProject & project) {
	while (reader.readNextStartElement()) {
		bool ok = true;
		if (reader.name() == QLatin1String("ProjectInformation"))
			ok = readProjectInformation(reader, project);
		else if (reader.name() == QLatin1String("Geometry"))
			ok = readGeometry(reader, project);
		else
			reader.skipCurrentElement();
		if (!ok)
			return false;
	}
	// The loop ends in the same way at the end tag and after an XML error; only hasError() tells
	// the two apart.
	return !reader.hasError();
}


bool KorCalidorProjectReader_v3_4_3_5::readProjectInformation(QXmlStreamReader & reader, KorCalidorProject & project) {
	// with several rooms the last text found counts
	while (reader.readNextStartElement()) {
		if (reader.name() == QLatin1String("ProjectName"))
			project.m_projectName = elementText(reader);
		else if (reader.name() == QLatin1String("Description"))
			project.m_description = elementText(reader);
		else
			reader.skipCurrentElement();
	}
	return !reader.hasError();
}


bool KorCalidorProjectReader_v3_4_3_5::readGeometry(QXmlStreamReader & reader, KorCalidorProject & project) {
	while (reader.readNextStartElement()) {
		if (reader.name() != QLatin1String("Constructions")) {
			reader.skipCurrentElement();
			continue;
		}
		while (reader.readNextStartElement()) {
			if (reader.name() == QLatin1String("RoomConstruction")) {
				// A fresh object for each element, so that no value of the previous construction
				// shows through. All rooms append to the same list, in file order.
				KorCalidorRoomConstruction construction;
				if (!readRoomConstruction(reader, construction))
					return false;
				project.m_roomConstructions.push_back(construction);
			}
			else
				reader.skipCurrentElement();
		}
		if (reader.hasError())
			return false;
	}
	return !reader.hasError();
}


bool KorCalidorProjectReader_v3_4_3_5::readRoomConstruction(QXmlStreamReader & reader,
	KorCalidorRoomConstruction & construction)
{
	// a child that is missing keeps the default, and so does one that is no number (named in the messages)
	const int index = ++m_roomConstructionCount;
	// Consumes the current element, so it may be called just once for each. A value outside the
	// inclusive bounds is replaced by the default, not clamped: an orientation of 400 gives the
	// default and a message, 360 is kept.
	auto value = [&](const QString & element, double defaultValue, double minimum, double maximum) {
		const QString what = tr("The element <%1> of room construction %2").arg(element).arg(index);
		const QString text = elementText(reader);
		const double v = number(text, defaultValue, what);
		if (v >= minimum && v <= maximum)
			return v;
		m_unreadable << tr("%1 '%2' lies outside %3 to %4, the default %5 is used.").arg(what, text.trimmed())
			.arg(minimum).arg(maximum).arg(defaultValue);
		return defaultValue;
	};
	const double MAX_AREA = 1e6;
	while (reader.readNextStartElement()) {
		// Copied because name() refers to the reader's own data, which changes as soon as the
		// element's text is read.
		const QString name = reader.name().toString();
		// The member's current value is handed over as default, so a repeated element with a bad
		// number falls back to what the earlier one gave.
		if (name == "orientation")
			construction.m_orientation = value(name, construction.m_orientation, -360, 360);
		else if (name == "inclination")
			construction.m_inclination = value(name, construction.m_inclination, -360, 360);
		else if (name == "AW")
			construction.m_AW = value(name, construction.m_AW, 0, MAX_AREA);
		else if (name == "AF")
			construction.m_AF = value(name, construction.m_AF, 0, MAX_AREA);
		else if (name == "constructionId")
			construction.m_constructionId = toId(elementText(reader));
		else if (name == "windowId")
			construction.m_windowId = toId(elementText(reader));
		else if (name == "type") {
			const QString type = elementText(reader).trimmed();
			// The comparison is exact: "inside" or any other text gives 0. Without a type element
			// m_usage keeps its initial value.
			construction.m_usage = type == "Inside" ? 1 : type == "FixedTemperature" ? 2 : 0;
		}
		else
			reader.skipCurrentElement();
	}
	return !reader.hasError();
}


bool KorCalidorProjectReader_v3_4_3_5::readMaterials(QXmlStreamReader & reader, KorCalidorProject & project) {
	while (reader.readNextStartElement()) {
		if (reader.name() == QLatin1String("Material")) {
			if (!readMaterial(reader, project))
				return false;
		}
		else
			reader.skipCurrentElement();
	}
	return !reader.hasError();
}


bool KorCalidorProjectReader_v3_4_3_5::readMaterial(QXmlStreamReader & reader, KorCalidorProject & project) {
	// Taken while the reader still stands on the start element; the attributes are gone once it
	// moves on.
	const QXmlStreamAttributes attributes = reader.attributes();
	KorCalidorMaterial material;
	// A missing or unreadable id becomes 0, so materials of that sort share one entry.
	material.m_id = toId(attributes.value("id"));
	material.m_name = languageText(attributes.value("name").toString());
	material.m_producer = languageText(attributes.value("producer").toString());
	material.m_productID = languageText(attributes.value("productID").toString());
	// a missing attribute means no value; one that is no number is named in the messages
	auto value = [&](const char * attribute) {
		const QStringRef text = attributes.value(attribute);
		// value() gives empty text for an absent attribute too; this test keeps absent ones away
		// from number() and thus out of the warnings.
		if (!attributes.hasAttribute(attribute))
			return 0.0;
		return number(text.toString(), 0, tr("The attribute '%1' of material %2").arg(attribute).arg(material.m_id));
	};
	material.m_lambda = value("lambda");
	material.m_rho = value("rho");
	material.m_mu = value("mu");
	// the file gives the moisture contents scaled by 1000; zero or less means none
	const double w80 = value("w80");
	const double wsat = value("wsat");
	// A w80 of 250 is stored as 0.25 and one of -1 as 0. lambda, rho and mu are stored as read,
	// without such a check.
	material.m_w80 = w80 > 0 ? w80 / 1000 : 0;
	material.m_wsat = wsat > 0 ? wsat / 1000 : 0;
	// Moves to the end tag of the material, as the loop in readMaterials() expects; child elements
	// are ignored.
	reader.skipCurrentElement();
	// a later material of the same id replaces the earlier one
	project.m_materials[material.m_id] = material;
	return !reader.hasError();
}


bool KorCalidorProjectReader_v3_4_3_5::readConstructionTypes(QXmlStreamReader & reader, KorCalidorProject & project) {
	while (reader.readNextStartElement()) {
		if (reader.name() == QLatin1String("ConstructionType")) {
			if (!readConstructionType(reader, project))
				return false;
		}
		else
			reader.skipCurrentElement();
	}
	return !reader.hasError();
}


bool KorCalidorProjectReader_v3_4_3_5::readConstructionType(QXmlStreamReader & reader, KorCalidorProject & project) {
	// Filled locally and stored at the very end, so an XML error inside the element leaves no
	// half-read type in the project.
	KorCalidorConstructionType type;
	type.m_id = toId(reader.attributes().value("id"));
	type.m_name = languageText(reader.attributes().value("name").toString());
	while (reader.readNextStartElement()) {
		if (reader.name() != QLatin1String("Layers")) {
			reader.skipCurrentElement();
			continue;
		}
		while (reader.readNextStartElement()) {
			if (reader.name() == QLatin1String("Layer")) {
				// thickness and material in parallel, one entry per layer
				type.m_layerMaterialIds.push_back(toId(reader.attributes().value("materialId")));
				const QString d = reader.attributes().value("d").toString();
				// a text that is no number counts as no thickness, the text tells which
				double thickness = 0;
				// Set back to 0 on failure, whatever read() left in thickness.
				if (!KorImportLayerThickness::read(d, thickness))
					thickness = 0;
				// Appended even when the thickness is unreadable: the three layer lists must stay
				// equally long, as the index alone links their entries. Several Layers elements
				// continue the same lists.
				type.m_layerThicknesses.push_back(thickness);
				type.m_layerThicknessTexts.push_back(d);
			}
			// Serves both Layer and unknown elements, and has to follow the reading of the
			// attributes because it leaves the start element.
			reader.skipCurrentElement();
		}
		if (reader.hasError())
			return false;
	}
	if (reader.hasError())
		return false;
	// a later type of the same id replaces the earlier one
	project.m_constructionTypes[type.m_id] = type;
	return true;
}
