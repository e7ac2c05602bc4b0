#ifndef KORVINA_DiscretizationH
#define KORVINA_DiscretizationH

#include <cstdint>
#include <vector>

#include <ZEK/matrix_3d.h>

namespace KORVINA {

class Assignment;
class MaterialReference;

/*! The lookup grids that map the assignments of a project onto its grid elements. Both hold raw
	pointers into the material list or indices into the assignment vector: any change of steps,
	materials or assignments makes them stale, and they are rebuilt before the next use.
*/
namespace Discretization {

/*! Indices into the assignment vector, ascending and without duplicates. */
typedef std::vector<unsigned int> IndexSet;

/*! What lies on one grid element (column x, row y, stack plane z). A face between two elements
	is recorded once, as the left, bottom or back face of the element with the higher index;
	only the outer faces at the high end of the grid use the sets 3 to 5, and they set no flag.
*/
struct AssignmentGridElement {
	/*! Face flag bits. */
	enum faceFlag_t {
		FF_Left		= 1,
		FF_Bottom	= 2,
		FF_Back		= 4
	};
	/*! Indices of the face sets. */
	enum face_t {
		F_Left,
		F_Bottom,
		F_Back,
		F_OuterRight,	///< right face of an element of the last column
		F_OuterTop,		///< top face of an element of the last row
		F_OuterFront,	///< front face of an element of the last stack plane
		NUM_F
	};

	/*! Material of the element; null for none and for "VOID". */
	const MaterialReference *	m_material = nullptr;
	/*! Non-material assignments with location Element that cover the element. */
	IndexSet					m_elementAssignments;
	/*! Bits of faceFlag_t: the face holds at least one assignment. */
	std::uint32_t				m_faceFlags = 0;
	/*! Assignments on the faces, indexed by face_t. */
	IndexSet					m_faceAssignments[NUM_F];
};

/*! The assignment grid of a project. */
typedef ZEK::matrix_3d<AssignmentGridElement> AssignmentGrid;
/*! Per element the sides that carry an interface: bit (location - 1), Left 1, Right 2, Bottom 4,
	Top 8, Back 16, Front 32. */
typedef ZEK::matrix_3d<std::uint32_t> BoundaryIDGrid;

/*! Rebuilds the assignment grid (nx x ny x nz) from the assignments in list order. Materials are
	looked up by exact name in the material list; a name without material is skipped silently.
	Throws a ZEK::Exception for a range with a first index above its last, a range outside the
	grid (the grid then holds what was processed so far), and when the grid cannot be allocated.
*/
void updateDiscAssignmentGrid(unsigned int nx, unsigned int ny, unsigned int nz,
	const std::vector<Assignment> & assignments, const std::vector<MaterialReference> & materials,
	AssignmentGrid & grid);

/*! Resizes and clears the grid, then marks the interface sides of every element. Parts of ranges
	outside the grid are skipped. Throws a ZEK::Exception only when the grid cannot be allocated.
*/
void updateBoundaryIDGrid(unsigned int nx, unsigned int ny, unsigned int nz,
	const std::vector<Assignment> & assignments, BoundaryIDGrid & grid);

} // namespace Discretization
} // namespace KORVINA

#endif // KORVINA_DiscretizationH
