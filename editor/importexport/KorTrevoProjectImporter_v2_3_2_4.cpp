/*
 * Reads a TREVO XML project and turns its layers and materials into a wizard seed. importProject()
 * calls createWizardSeed(), which first lets readProject() fill a KorTrevoProject and then maps
 * the material of each layer. The element readers descend from the root through InputData,
 * Construction and Layer to Material, and on success each leaves the stream at the end of its own
 * element. Their failures are raised on the shared XML reader, so readProject() takes the error
 * text from one place. Unreadable numbers do not stop the import; they collect in m_unreadable and
 * become warnings.
 */
#include "KorTrevoProjectImporter_v2_3_2_4.h"

#include <cmath>
#include <map>

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "KorImportLayerThickness.h"
#include "KorWizardSeed.h"
#include "readImportRootElement.h"

QString KorTrevoProjectImporter_v2_3_2_4::description() const {
	return tr("TREVO importer (program range 2.3-2.4, schema 2.0)");
}


// readProject() tests the same two pairs of root and version on the file itself, so a schema added
// here must be added there as well.
bool KorTrevoProjectImporter_v2_3_2_4::supports(const KorImportFormatInfo & info) const {
	// the raw version text decides: TREVO files do not name the program version
	return info.m_kind == 1
		&& ((info.m_rootElement == "TrevoProject" && info.m_version == "2.0")
			|| (info.m_rootElement == "SepionProject" && info.m_version == "1.0"));
}


QString KorTrevoProjectImporter_v2_3_2_4::supportMessage(const KorImportFormatInfo & info) const {
	if (info.m_kind != 1)
		return tr("File is not recognized as a TREVO project.");
	return tr("This Korvina build supports TREVO program versions 2.3 to 2.4. The readable project schema "
			  "currently accepted is '%1' version '%2'. TREVO project files do not expose the program version "
			  "directly, so support is validated via the file schema.").arg(info.m_rootElement, info.m_version);
}


bool KorTrevoProjectImporter_v2_3_2_4::importProject(const QString & filePath, KorWizardSeed & seed,
	QVector<KorImportMessage> & messages, QString & errorText)
{
	KorImportMessage::addInfo(messages, tr("Using %1.").arg(description()));
	return createWizardSeed(filePath, seed, messages, errorText);
}


bool KorTrevoProjectImporter_v2_3_2_4::readProject(const QString & filePath, KorTrevoProject & project,
	QVector<KorImportMessage> & messages, QString & errorText)
{
	// The importer is kept between imports, so texts left by the previous file have to go first.
	m_unreadable.clear();
	QFile file(filePath);
	if (!file.open(QIODevice::ReadOnly)) {
		errorText = tr("Cannot open source file '%1' for reading.").arg(filePath);
		return false;
	}
	QXmlStreamReader reader(&file);
	if (!readImportRootElement(reader)) {
		errorText = reader.hasError() ? reader.errorString()
			: tr("File '%1' is not a supported TREVO 2 project file.").arg(filePath);
		return false;
	}
	// only the lower-case version attribute counts here
	const QStringRef root = reader.name();
	const QStringRef version = reader.attributes().value("version");
	if (!((root == QLatin1String("TrevoProject") && version == QLatin1String("2.0"))
		|| (root == QLatin1String("SepionProject") && version == QLatin1String("1.0"))))
	{
		errorText = tr("File '%1' is not a supported TREVO 2 project file.").arg(filePath);
		return false;
	}

	// Each branch has to consume its element to the end; otherwise the loop would take a deeper
	// element for a child of the root or stop early. Several InputData elements add to the same
	// layer list.
	while (reader.readNextStartElement()) {
		bool ok = true;
		if (reader.name() == QLatin1String("InputData"))
			ok = readInputData(reader, project);
		else if (reader.name() == QLatin1String("ProjectInformation"))
			ok = readProjectInformation(reader, project);
		else
			reader.skipCurrentElement();
		// The element readers return false only with an error set on the reader, so errorString()
		// holds the reason.
		if (!ok || reader.hasError()) {
			errorText = reader.errorString();
			return false;
		}
	}
	// up to the end of the document, so that broken content after the root is noticed
	while (!reader.atEnd())
		reader.readNext();
	if (reader.hasError()) {
		errorText = reader.errorString();
		return false;
	}
	// Tested after the XML errors, so that a broken file is reported as broken and not as one
	// without layers.
	if (project.m_layers.empty()) {
		errorText = tr("TREVO project does not contain any construction layers.");
		return false;
	}
	KorImportMessage::addInfo(messages, tr("Read TREVO project '%1' with %2 layers.")
		.arg(QFileInfo(filePath).fileName(), QString::number(project.m_layers.size())));
	// Warnings are passed on only once the whole file has been read; after a failed read the
	// caller gets the error text alone.
	for (const QString & text : m_unreadable)
		KorImportMessage::addWarning(messages, text);
	return true;
}


bool KorTrevoProjectImporter_v2_3_2_4::readInputData(QXmlStreamReader & reader, KorTrevoProject & project) {
	int constructionCount = 0;
	while (reader.readNextStartElement()) {
		if (reader.name() != QLatin1String("Construction")) {
			reader.skipCurrentElement();
			continue;
		}
		// messages name a construction by its name, else by its number
		++constructionCount;
		QString construction = reader.attributes().value("name").toString().trimmed();
		// The number counts named constructions too: an unnamed one that follows "Wall" is called
		// "2".
		if (construction.isEmpty())
			construction = QString::number(constructionCount);
		int layerCount = 0;
		// the layers of all constructions form one list
		while (reader.readNextStartElement()) {
			if (reader.name() == QLatin1String("Layer")) {
				if (!readLayer(reader, project, construction, ++layerCount))
					return false;
			}
			else
				reader.skipCurrentElement();
		}
		if (reader.hasError())
			return false;
	}
	return !reader.hasError();
}


bool KorTrevoProjectImporter_v2_3_2_4::readLayer(QXmlStreamReader & reader, KorTrevoProject & project,
	const QString & construction, int layerNumber)
{
	KorTrevoLayer layer;
	const QString d = reader.attributes().value("d").toString();
	if (!KorImportLayerThickness::read(d, layer.m_thickness) || !KorImportLayerThickness::isValid(layer.m_thickness)) {
		// raiseError() puts the reader into its error state, which ends the loops of the callers
		// and carries this text up to readProject().
		reader.raiseError(tr("Invalid or missing layer thickness in TREVO project.") + " "
			+ KorImportLayerThickness::errorText(construction, layerNumber, d));
		return false;
	}
	// with several materials the last one counts
	while (reader.readNextStartElement()) {
		// readMaterial() sets every material field, so nothing of an earlier material remains: if
		// the last one has no rho, the layer gets 0 and not the earlier value.
		if (reader.name() == QLatin1String("Material")) {
			if (!readMaterial(reader, layer))
				return false;
		}
		else
			reader.skipCurrentElement();
	}
	// The loop also ends on an XML error, and a layer cut short there must not reach the project.
	if (reader.hasError())
		return false;
	project.m_layers.push_back(layer);
	return true;
}


bool KorTrevoProjectImporter_v2_3_2_4::readMaterial(QXmlStreamReader & reader, KorTrevoLayer & layer) {
	const QXmlStreamAttributes attributes = reader.attributes();
	bool ok = false;
	// A missing attribute gives an empty text, which fails the conversion just as "abc" or "-1"
	// does. There is no fallback, because the id is the key for the material mapping.
	const quint32 id = attributes.value("materialId").toUInt(&ok, 10);
	if (!ok) {
		reader.raiseError(tr("Invalid or missing material id in TREVO project."));
		return false;
	}
	layer.m_sourceId = id;
	layer.m_name = attributes.value("name").toString();
	layer.m_productName = attributes.value("productName").toString();
	layer.m_producer = attributes.value("producer").toString();
	// a missing attribute means no value; one that is no number is named in the messages
	auto numberAttribute = [&](const QXmlStreamAttributes & a, const char * name) {
		double value = 0;
		if (a.hasAttribute(name) && !KorImportLayerThickness::readNumber(a.value(name).toString(), value))
			m_unreadable << KorImportLayerThickness::unreadableNumberText(tr("The attribute '%1' of material %2")
				.arg(name).arg(id), a.value(name).toString(), 0);
		return value;
	};
	layer.m_rho = numberAttribute(attributes, "rho");
	layer.m_lambda = numberAttribute(attributes, "lambda");
	layer.m_mu = numberAttribute(attributes, "mu");
	layer.m_w_80 = numberAttribute(attributes, "w_80");
	layer.m_w_sat = numberAttribute(attributes, "w_sat");
	layer.m_m_Aw = numberAttribute(attributes, "m_Aw");
	// Moves on to the end tag of the material, so that readLayer() continues with the next
	// sibling.
	reader.skipCurrentElement();
	return !reader.hasError();
}


bool KorTrevoProjectImporter_v2_3_2_4::readProjectInformation(QXmlStreamReader & reader, KorTrevoProject & project) {
	while (reader.readNextStartElement()) {
		// A later Description replaces an earlier one, and text inside nested elements is left
		// out.
		if (reader.name() == QLatin1String("Description"))
			project.m_description = reader.readElementText(QXmlStreamReader::SkipChildElements);
		else
			reader.skipCurrentElement();
	}
	return !reader.hasError();
}


bool KorTrevoProjectImporter_v2_3_2_4::createWizardSeed(const QString & filePath, KorWizardSeed & seed,
	QVector<KorImportMessage> & messages, QString & errorText)
{
	// Read into a local project, so a file that cannot be read leaves the caller's seed as it was;
	// a mapping failure further down does not.
	KorTrevoProject project;
	if (!readProject(filePath, project, messages, errorText))
		return false;

	// Starts from the defaults, since the lists are only appended to below and would otherwise
	// keep the entries of a former import.
	seed = KorWizardSeed();
	seed.m_description = tr("Imported from TREVO project '%1'.").arg(QFileInfo(filePath).fileName());
	if (!project.m_description.isEmpty())
		seed.m_description += "\n\n" + project.m_description;
	seed.m_hygrothermal = true;
	seed.m_noClimateLocation = true;
	seed.m_geometryType = WGT_1DVertical;
	seed.m_leftIsOutside = true;

	// source id -> name of the reference it was mapped to
	std::map<quint32, std::string> mapped;
	for (const KorTrevoLayer & layer : project.m_layers) {
		KorMappedMaterial material;
		// Called for each layer, even when its id was mapped before, and one failure ends the
		// import. A layer without a material comes here with id 0 and an empty name.
		if (!m_mapper.mapMaterial(layer.m_sourceId, layer.m_name, material, messages)) {
			errorText = tr("Material mapping failed for source material '%1'.").arg(layer.m_name);
			return false;
		}
		// One seed material per id: layers with the ids 5, 7, 5 give two materials and three
		// layers. The name and values come from the first layer with that id; differing values in
		// later layers are not taken over.
		if (mapped.find(layer.m_sourceId) == mapped.end()) {
			KorWizardSeedMaterial m;
			m.m_sourceId = layer.m_sourceId;
			m.m_name = layer.m_name;
			m.m_productName = layer.m_productName;
			m.m_producer = layer.m_producer;
			m.m_rho = layer.m_rho;
			m.m_lambda = layer.m_lambda;
			m.m_mu = layer.m_mu;
			m.m_w_80 = layer.m_w_80;
			m.m_w_sat = layer.m_w_sat;
			m.m_m_Aw = layer.m_m_Aw;
			m.m_reference = material.m_reference;
			seed.m_materials.push_back(m);
			mapped[layer.m_sourceId] = material.m_reference.m_displayName;
			KorImportMessage::addInfo(messages, tr("Mapped TREVO material '%1' (id %2) to Korvina material '%3' from %4.")
				.arg(layer.m_name, QString::number(layer.m_sourceId),
					QString::fromStdString(material.m_reference.m_displayName), material.m_databaseLabel));
		}
		KorWizardSeedLayer seedLayer;
		seedLayer.m_thickness = layer.m_thickness;
		// The entry exists by now, so [] cannot add an empty one. This name is the layer's link to
		// its material and is the same for all layers with one id.
		seedLayer.m_materialName = mapped[layer.m_sourceId];
		seed.m_layers.push_back(seedLayer);
	}
	KorImportMessage::addInfo(messages, tr("Prepared wizard seed for %1 imported construction layers.")
		.arg(project.m_layers.size()));
	return true;
}
