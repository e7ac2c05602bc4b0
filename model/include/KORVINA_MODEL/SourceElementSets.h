#ifndef KORVINA_MODEL_SourceElementSetsH
#define KORVINA_MODEL_SourceElementSetsH

#include <vector>

namespace KORVINA {
	class FieldCond;
}

namespace KORVINA_MODEL {

/*! What the source modules need to know of the region of one field condition beyond its element
	list (KORVINA::FieldCond::m_elementIndices).
*/
struct FieldCondRegion {
	/*! The field condition this record describes. */
	const KORVINA::FieldCond *	m_fieldCond = nullptr;
	/*! Total volume of the region's elements in m3. */
	double						m_volume = 0;
	/*! ConvectiveSource and RainSource: extent of the assigned ranges along the axis of the
		FlowDirection in m (0 while none was measured). */
	double						m_thickness = 0;
	/*! GroundWaterFlow: smallest THETA_EFF of the region's materials that are not WATER_TIGHT,
		at most 1. */
	double						m_minThetaEff = 1;
};

/*! The region records of the model's field conditions, one per field condition in the model's
	list order. The grid set-up derives them once the grid is complete
	(ModelImpl::collectFieldConditionElementIndexes); the source modules read them through the
	current model.
*/
class SourceElementSets {
public:
	/*! The region record of the field condition; throws when the condition has none. */
	const FieldCondRegion & region(const KORVINA::FieldCond & fc) const;

	/*! One record per field condition of the model. */
	std::vector<FieldCondRegion>		m_regions;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_SourceElementSetsH
