#ifndef KORVINA_MODEL_PollutantsH
#define KORVINA_MODEL_PollutantsH

#include <map>

#include <EMIX/PollutantModule.h>

namespace KORVINA {
	class Project;
}

namespace PORA {
	class Material;
}

namespace KORVINA_MODEL {

class ModelImpl;

/*! The pollutant (VOC) data of a model: the VOC database with the prepared coefficients of the
	simulated VOC, and the VOC material dataset of every model material. A material without
	dataset is VOC-tight.
*/
struct Pollutants {
	/*! Reads the VOC database of the project's VOC settings and links the model's materials to
		their datasets. Throws ZEK::Exception. */
	void init(const ModelImpl & model, const KORVINA::Project & project);

	/*! Index of the material's VOC material dataset, -1 for a VOC-tight material. */
	int datasetIndex(const PORA::Material * material) const {
		const auto it = materialDatasetIndex.find(material);
		return it == materialDatasetIndex.end() ? -1 : static_cast<int>(it->second);
	}

	/*! The material's entry of the simulated VOC, or null for a VOC-tight material. */
	const EMIX::VocMatData * vocMatData(const PORA::Material * material) const;

	/*! The VOC database and the prepared data. */
	EMIX::PollutantModule								pollutantModule;
	/*! Model material (an entry of ModelImpl::m_materials) to its VOC material dataset. */
	std::map<const PORA::Material*, unsigned int>		materialDatasetIndex;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_PollutantsH
