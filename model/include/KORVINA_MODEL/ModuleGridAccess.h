#ifndef KORVINA_MODEL_ModuleGridAccessH
#define KORVINA_MODEL_ModuleGridAccessH

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/Side.h>

namespace KORVINA {
	class ContactCond;
}

namespace KORVINA_MODEL {

/*! Geometry and contact data of the grid records as the physics modules read them (inline:
	the flux modules ask for them per side and evaluation). The pipe
	share of a boundary side is read from the side record when it carries one; otherwise it is
	the side's part of the interface area times the pipe fraction.
*/
class ModuleGridAccess {
public:
	/*! Width of the element in grid direction 0/1/2 in m (dz is 0 in rotation-symmetric grids). */
	static double elementWidth(const Element & element, int direction) {
		switch (direction) {
			case 0 : return element.m_dx;
			case 1 : return element.m_dy;
			default : return element.m_dz;
		}
	}
	/*! Interpolation weight of the left element of an inner side: its width / sum of both widths. */
	static double weightLeft(const Side & side) { return side.m_weightLeft; }
	/*! Interpolation weight of the right element of an inner side. */
	static double weightRight(const Side & side) { return side.m_weightRight; }
	/*! Contact condition of an inner side, or null. */
	static const KORVINA::ContactCond * contactCond(const Side & side) { return side.m_contactCond; }
	/*! Share of the pipe circumference that faces a boundary side; pipeFraction is the pipe
		collector's fraction used when the grid does not carry the shares. */
	static double pipeShare(const Side & side, double pipeFraction);
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleGridAccessH
