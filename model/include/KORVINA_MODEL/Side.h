#ifndef KORVINA_MODEL_SideH
#define KORVINA_MODEL_SideH

namespace KORVINA {
	class Interface;
}

namespace KORVINA_MODEL {

/*! One face of the finite-volume grid through which fluxes pass. Side records are the rows of
	the per-side flux arrays. Fluxes are positive from the left to the right element.
*/
struct Side {
	/*! Side number. */
	unsigned int	m_number = 0;
	/*! Direction of the side's normal: 0 x, 1 y, 2 z. */
	int				m_direction = 0;
	/*! Area in m2. */
	double			m_area = 0;
	/*! Distance between the centres of the neighbouring elements (or centre to face) in m. */
	double			m_distance = 0;
	/*! Element on the lower-coordinate side, -1 when none. */
	int				m_leftElement = -1;
	/*! Element on the upper-coordinate side, -1 when none. */
	int				m_rightElement = -1;
	/*! Interface of a boundary side (with its assigned boundary conditions); null for inner sides. */
	const KORVINA::Interface *	m_interface = nullptr;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_SideH
