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
	/*! Extent of the region along the axis of its FlowDirection in m. */
	double						m_thickness = 0;
	/*! Smallest THETA_EFF of the region's materials that are not WATER_TIGHT, at most 1. */
	double						m_minThetaEff = 1;
};

/*! Geometry of one element as the source modules see it. */
struct SourceElementGeometry {
	/*! Neighbouring element numbers in the order x-, x+, y-, y+, z-, z+; -1 where there is none. */
	int		m_neighbors[6] = { -1, -1, -1, -1, -1, -1 };
	/*! Cell widths in m. */
	double	m_dx = 0;
	double	m_dy = 0;
	double	m_dz = 0;
	/*! Element across a radiating cavity in x, y (and z, never set); -1 where there is none. */
	int		m_radiationPartners[3] = { -1, -1, -1 };
};

/*! The element sets of the field conditions and the element geometry that the source modules
	read: the grid set-up fills one instance after the grid is complete and makes it current; the
	modules read the current one during set-up checks and evaluations. Without a current instance
	an empty one is seen (no regions, no elements).
*/
class SourceElementSets {
public:
	/*! The region record of the field condition; throws when the condition has none. */
	const FieldCondRegion & region(const KORVINA::FieldCond & fc) const;
	/*! The geometry record of an element; throws for an element without one. */
	const SourceElementGeometry & geometry(unsigned int element) const;

	/*! The instance the modules read. */
	static const SourceElementSets & current();
	/*! Makes sets (not owned; null for none) the instance the modules read. */
	static void setCurrent(const SourceElementSets * sets);

	/*! One record per field condition that has elements. */
	std::vector<FieldCondRegion>		m_regions;
	/*! One record per element, indexed by element number. */
	std::vector<SourceElementGeometry>	m_elements;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_SourceElementSetsH
