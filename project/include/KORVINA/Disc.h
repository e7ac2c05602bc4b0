#ifndef KORVINA_DiscH
#define KORVINA_DiscH

#include <string>
#include <vector>

#include <ZEK/Parameter.h>
#include <ZEK/UnitVector.h>

#include <KORVINA/Range.h>

class TiXmlElement;

namespace ZEK {
template <typename T> class matrix_3d;
}

namespace KORVINA {

class Assignment;

namespace Discretization {
struct AssignmentGridElement;
}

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

	/*! Empty when every width is a cell width a run can work with (PhysicalRange::CellWidth; a
		single z width of 0 marks the rotation-symmetric geometry), else the reason for the first
		width that is not, for example "x-steps vector: width 1e-09 m of column 3 is below the
		smallest cell width of 0.001 mm (1 um)."
	*/
	std::string cellWidthProblem() const;

	/*! Throws a ZEK::Exception "Invalid discretization found in section 'Discretization', "
		followed by cellWidthProblem() when that is not empty. */
	void checkCellWidths() const;

	/*! The range covering the whole grid; throws when a direction has no width. */
	Range fullRange() const;

	/*! The geometry kind. */
	geometry_t geometry() const;

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends comment, Discretization element and separator unless this is the default
		discretisation. */
	void writeXML(TiXmlElement * parent) const;

	// ---- Grid maintenance that comes with the editor-side library (KORVINAEDIT); defined there ----
	// Directions are given as flags: 1 x (columns), 2 y (rows), 4 z (stack planes).

	/*! Replaces the steps first..last of one direction (1, 2 or 4) by newSteps and moves every
		assignment range and coordinate along. last = first - 1 (also as wrapped unsigned value)
		inserts without replacing; empty newSteps removes the stretch and drops the assignments
		that lie completely inside it. nx, ny, nz are the step counts before the change.
		Throws a ZEK::Exception for an invalid direction or a stretch outside the steps.
	*/
	static void modifySteps(int dir, const std::vector<double> & newSteps, unsigned int first, unsigned int last,
		unsigned int nx, unsigned int ny, unsigned int nz, std::vector<double> & steps,
		std::vector<Assignment> & assignments);

	/*! Moves one direction's pair of range indices when the stretch oldFirst..oldLast is replaced
		by newFirst..newLast (a last index of first - 1 means an empty stretch). */
	static void adjustRangeIndices(unsigned int & low, unsigned int & high, unsigned int oldFirst,
		unsigned int oldLast, unsigned int newFirst, unsigned int newLast);

	/*! Merges neighbouring elements of the range that neither material nor any assignment tells
		apart, in the flagged directions. The assignment grid must describe the steps and
		assignments on entry; it is not updated. Returns the reduced range (also stored in range).
	*/
	static Range removeDiscretization(const ZEK::matrix_3d<Discretization::AssignmentGridElement> & grid,
		std::vector<double> & xSteps, std::vector<double> & ySteps, std::vector<double> & zSteps,
		std::vector<Assignment> & assignments, int dirFlags, Range & range);

	/*! Refines every column, row and stack plane of the range in the flagged directions, clustered
		toward sides that touch another material or carry an interface. All refinements are computed
		before the first change, so a failure changes nothing. The range's right, top and front
		become the last refined elements.
	*/
	static void autoDisc(const ZEK::matrix_3d<Discretization::AssignmentGridElement> & grid,
		std::vector<double> & xSteps, std::vector<double> & ySteps, std::vector<double> & zSteps,
		std::vector<Assignment> & assignments, int dirFlags, Range & range, double minStep,
		double maxStep, double stretch, bool geometric);

	/*! Refines the first element of the range in each flagged direction: equidistant steps of about
		step, or variable steps with the disc mode (0 none, 1 low side, 2 high side, 3 both) and
		step as minimum. Stops without any change as soon as step is not smaller than the element.
	*/
	static void discretizeRange(std::vector<double> & xSteps, std::vector<double> & ySteps,
		std::vector<double> & zSteps, std::vector<Assignment> & assignments, int dirFlags, Range & range,
		bool equidistant, int discMode, double step, double maxStep, double stretch, bool geometric);

	/*! The steps of one element of the given width (stretch already converted to the parameter of
		the chosen series). */
	static void discretizeElement(double width, int discMode, double minStep, double maxStep,
		double stretchParameter, bool geometric, std::vector<double> & steps);

	/*! Splits the width into equal steps of about step. */
	static void equidistantDisc(double width, double step, std::vector<double> & steps);
	/*! Geometric series with the small steps at index 0. */
	static void singleSidedDisc(double width, double minStep, double stretch, std::vector<double> & steps);
	/*! Symmetric geometric series with small steps at both ends. */
	static void doubleSidedDisc(double width, double minStep, double stretch, std::vector<double> & steps);
	/*! Replaces the stretch of steps wider than maxStep by equal steps no wider than maxStep. */
	static void limitMaximumStep(std::vector<double> & steps, double maxStep);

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
