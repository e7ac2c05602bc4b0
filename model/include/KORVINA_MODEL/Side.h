#ifndef KORVINA_MODEL_SideH
#define KORVINA_MODEL_SideH

namespace KORVINA {
	class Interface;
	class ContactCond;
}

namespace KORVINA_MODEL {

/*! One face of the finite-volume grid through which fluxes pass. Side records are the rows of
	the per-side flux arrays. Fluxes are positive from the left to the right element.
*/
struct Side {
	/*! Marks an unset index. */
	static constexpr unsigned int NO_INDEX = 0xFFFFFFFFu;

	/*! Indices in the side grid of the direction (in its own direction 0 .. cell count). */
	unsigned int	m_column = NO_INDEX;
	unsigned int	m_row = NO_INDEX;
	unsigned int	m_stack = NO_INDEX;
	/*! Side number (row of the per-side arrays); -1 for a removed side. */
	int				m_number = -1;
	/*! Direction of the side's normal: 0 x, 1 y, 2 z. */
	int				m_direction = 0;
	/*! Centre of the face in m. */
	double			m_x = -1;
	double			m_y = -1;
	double			m_z = -1;
	/*! Interpolation weights of the left and right element (wL/(wL+wR), wR/(wL+wR)). */
	double			m_weightLeft = -1;
	double			m_weightRight = -1;
	/*! Area in m2. */
	double			m_area = -1;
	/*! Distance between the centres of the two elements; the element's full width for a side
		with one element (m). */
	double			m_distance = -1;
	/*! For a side with an interface: the element at the side and the next one inwards. */
	unsigned int	m_boundaryElement = NO_INDEX;
	unsigned int	m_innerElement = NO_INDEX;
	/*! Weight of the boundary element in the extrapolation of the surface value. */
	double			m_extrapolationWeight = 0;
	/*! Element on the lower-coordinate side, -1 when none. */
	int				m_leftElement = -1;
	/*! Element on the upper-coordinate side, -1 when none. */
	int				m_rightElement = -1;
	/*! Interface of a boundary side (with its assigned boundary conditions); null for inner sides. */
	const KORVINA::Interface *	m_interface = nullptr;
	/*! Contact condition of a side between two elements, or null. */
	const KORVINA::ContactCond *	m_contactCond = nullptr;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_SideH
