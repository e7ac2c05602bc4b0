/*
 * Loads the pollutant database and links the model's materials to its datasets. init reads the
 * file, collects the datasets that the project's materials are mapped to, prepares the module for
 * one VOC and these datasets, and finally stores the dataset index of each mapped material.
 * vocMatData then finds a material's data through that index. Materials are identified by address,
 * so the model's material list must not be moved or rebuilt after init.
 */
#include <KORVINA_MODEL/Pollutants.h>

#include <exception>
#include <set>
#include <string>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageIndentor.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA/Project.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

const EMIX::VocMatData * Pollutants::vocMatData(const PORA::Material * material) const {
	const int idx = datasetIndex(material);
	// Covers materials without a dataset, whose index is negative, and calls made while the module
	// holds no data.
	if (idx < 0 || static_cast<unsigned int>(idx) >= pollutantModule.m_rows || pollutantModule.m_columns == 0)
		return nullptr;
	// Column 0 is the one VOC that init requests.
	return pollutantModule.vocMatEntry(static_cast<unsigned int>(idx), 0);
}


void Pollutants::init(const ModelImpl & model, const KORVINA::Project & project) {
	const char * const FUNC_ID = "[Pollutants::init]";
	const KORVINA::ModelSettingsVOC & settings = project.m_init.m_modelSettingsVOC;
	ZEK::postMessage("Setting up pollutant module\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	if (settings.m_vocDatabase.str().empty())
		throw ZEK::Exception("Missing VOC/pollutant database filename.", FUNC_ID);
	if (settings.m_vocID.empty())
		throw ZEK::Exception("Missing VOC ID string.", FUNC_ID);

	try {
		ZEK::MessageIndentor indent;
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Reading pollutant database '%1'.\n").arg(settings.m_vocDatabase),
								  ZEK::MessageType::Progress, FUNC_ID, 1);
		const ZEK::Path path = settings.m_vocDatabase.withReplacedPlaceholders(project.m_placeholders);
		try {
			pollutantModule.readDatabase(path);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading pollutant/VOC database file '%1'").arg(path),
								 FUNC_ID);
		}
		ZEK::postFormattedMessage(ZEK::MessageFormatter("VOC database read with %1 VOCs, %2 materials\n")
								  .arg(static_cast<unsigned int>(pollutantModule.m_vocData.size()))
								  .arg(static_cast<unsigned int>(pollutantModule.m_vocMatData.size())),
								  ZEK::MessageType::Progress, nullptr, -1);

		// every material mapped to a dataset keeps its mapping, also when several share one
		materialDatasetIndex.clear();
		// Groups the materials by dataset name, so a dataset shared by several materials is
		// requested just once.
		std::map<std::string, std::vector<const PORA::Material*> > materialsOfDataset;
		const std::vector<KORVINA::MaterialReference> & refs = project.m_materials.m_materials;
		for (std::size_t i = 0; i < refs.size(); ++i) {
			const auto it = settings.m_materialMapping.find(refs[i].m_displayName);
			if (it == settings.m_materialMapping.end()) {
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Material '%1' is not mapped to any dataset in VOC "
																"database. Hence, it is considered VOC-tight.")
										  .arg(refs[i].m_displayName), ZEK::MessageType::Warning, FUNC_ID, -1);
				continue;
			}
			std::vector<const PORA::Material*> & materials = materialsOfDataset[it->second];
			// Project references and model materials are matched by position, so both lists must
			// have the same order; the test guards against a shorter model list.
			if (i < model.m_materials.size())
				materials.push_back(&model.m_materials[i]);
		}

		std::vector<std::string> datasetNames;
		for (const auto & entry : materialsOfDataset)
			datasetNames.push_back(entry.first);
		std::string errmsg;
		// The index is filled after this call has succeeded, so a failure here leaves it empty
		// rather than pointing to data that was not prepared.
		if (!pollutantModule.init(std::vector<std::string>(1, settings.m_vocID), datasetNames, true, errmsg))
			throw ZEK::Exception(ZEK::MessageFormatter("%1\nError preparing VOC/pollutant data base for calculation.")
								 .arg(errmsg), FUNC_ID);

		// Repeats the map order used for datasetNames, so k is the position of the dataset in the
		// request. With A and C mapped to "wood" and B to "brick", the names are brick, wood; B
		// gets 0, A and C get 1.
		unsigned int k = 0;
		for (const auto & entry : materialsOfDataset) {
			for (const PORA::Material * m : entry.second)
				materialDatasetIndex[m] = k;
			++k;
		}
	}
	catch (ZEK::Exception & ex) {
		// Wraps the original exception to keep its message chain. Other standard exceptions are
		// turned into a ZEK::Exception below, so callers can handle one type.
		throw ZEK::Exception(ex, "Pollutant/VOC module initialization failed.", FUNC_ID);
	}
	catch (std::exception & ex) {
		throw ZEK::Exception(ZEK::MessageFormatter("%1\nPollutant/VOC module initialization failed.").arg(ex.what()),
							 FUNC_ID);
	}
}

} // namespace KORVINA_MODEL
