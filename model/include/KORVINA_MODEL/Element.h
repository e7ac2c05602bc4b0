#ifndef KORVINA_MODEL_ElementH
#define KORVINA_MODEL_ElementH

#include <vector>

namespace PORA {
	class Material;
}

namespace KORVINA {
	class InitialCond;
	class FieldCond;
}

namespace KORVINA_MODEL {

/*! One control volume of the finite-volume grid. Element records are the rows by which every
	per-element array of the model is indexed.
*/
struct Element {
	/*! Positions of the side links in m_sides. */
	enum sideLink_t {
		SL_LowerX,
		SL_UpperX,
		SL_LowerY,
		SL_UpperY,
		SL_LowerZ,
		SL_UpperZ,
		NUM_SL
	};

	/*! Marks a cell without element number. */
	static constexpr unsigned int NO_NUMBER = 0xFFFFFFFFu;

	/*! Element number (row of the per-element arrays); NO_NUMBER for a cell that is not used. */
	unsigned int	m_number = NO_NUMBER;
	/*! Grid cell column, row and stack. */
	unsigned int	m_i = 0;
	unsigned int	m_j = 0;
	unsigned int	m_k = 0;
	/*! Cell widths in m; m_dz is 0 in a rotation-symmetric grid. */
	double			m_dx = -1;
	double			m_dy = -1;
	double			m_dz = -1;
	/*! Centre coordinates in m. */
	double			m_x = 0;
	double			m_y = 0;
	double			m_z = 0;
	/*! Numbers of the neighbouring used elements in the order of the side links; -1 at the grid
		border and towards cells without material. */
	int				m_neighbors[NUM_SL] = { -1, -1, -1, -1, -1, -1 };
	/*! Volume in m3. */
	double			m_volume = 0;
	/*! Side numbers in the order lower x, upper x, lower y, upper y, lower z, upper z; -1 when
		the element has no side there. */
	int				m_sides[NUM_SL] = { -1, -1, -1, -1, -1, -1 };
	/*! The element's material (owned by the model), or null. */
	const PORA::Material *					m_material = nullptr;
	/*! Initial conditions in assignment order. */
	std::vector<const KORVINA::InitialCond*>	m_initialConds;
	/*! Field conditions in assignment order. */
	std::vector<const KORVINA::FieldCond*>		m_fieldConds;
	/*! Direction matrix of the material: entry (material direction d = U/V/W, grid direction
		g = x/y/z) at position 3*d + g, set by the material assignment; all 0 by default. */
	double			m_orientation[9] = { 0, 0, 0, 0, 0, 0, 0, 0, 0 };
	/*! Cached volumetric heat capacity in J/(m3 K). */
	double			m_heatCapacity = 0;
	/*! Elements on the opposite side of a radiating cavity in x and y (the z entry is never
		set); -1 where there is none. */
	int				m_radiationPartners[3] = { -1, -1, -1 };
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ElementH
