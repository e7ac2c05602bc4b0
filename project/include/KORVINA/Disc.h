#ifndef KORVINA_DiscH
#define KORVINA_DiscH

#include <ZEK/Parameter.h>
#include <ZEK/UnitVector.h>

#include <KORVINA/Range.h>

class TiXmlElement;

namespace KORVINA {

/*! The discretisation of a construction: the widths of the element columns (x), rows (y) and
	stack planes (z) of a rectilinear grid, held in m. The element (i, j, k) has the widths
	XSteps[i], YSteps[j] and ZSteps[k].
*/
class Disc {
public:
	/*! Geometry kind (keywords of "Disc::geometry_t"), derived from the z widths. */
	enum geometry_t {
		GT_2D,		// Keyword: 2D		2D construction (including 1D geometries)
		GT_RSym,	// Keyword: RSym	rotation symmetric 3D construction (2D with rotation axis)
		GT_3D,		// Keyword: 3D		3D construction
		NUM_GT
	};

	/*! XSteps empty, YSteps and ZSteps one width of 1 m each, ThetaZ = 0 Deg. */
	Disc();

	/*! Reads the children of a Discretization element. Unknown elements and parameters give
		warnings and are skipped. Throws a ZEK::Exception.
	*/
	void readXML(const TiXmlElement * element);

	/*! Checks that every direction has widths and that they are positive (a single z width of 0
		is allowed: rotation-symmetric geometry). Throws a ZEK::Exception.
	*/
	void checkParameters() const;

	/*! The range covering the whole grid; throws when a direction has no width. */
	Range fullRange() const;

	/*! The geometry kind. */
	geometry_t geometry() const;

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends comment, Discretization element and separator unless this is the default
		discretisation. */
	void writeXML(TiXmlElement * parent) const;

	/*! Widths of the element columns, in m. */
	ZEK::UnitVector		XSteps;
	/*! Widths of the element rows, in m. */
	ZEK::UnitVector		YSteps;
	/*! Widths of the stack planes, in m. */
	ZEK::UnitVector		ZSteps;
	/*! Angle parameter of the discretisation, kept and copied only. */
	ZEK::Parameter		ThetaZ;
};

} // namespace KORVINA

#endif // KORVINA_DiscH
