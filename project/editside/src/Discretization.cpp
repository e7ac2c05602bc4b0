// The assignment grid and the boundary-ID grid of a project.

#include <KORVINA/Discretization.h>

#include <algorithm>
#include <new>
#include <stdexcept>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/MaterialReference.h>

namespace KORVINA {
namespace Discretization {

namespace {

// Turns the list of assignments into lookup grids with one element per cell. One grid holds the
// material and the list indices of element and face assignments, the other a bit mask of interface
// locations. Both update functions replace the grid they are given with a newly allocated one and
// then paint the inclusive index ranges into it in list order. Grids are indexed [z][y][x], while
// the helpers pass coordinates as x, y, z. A range that does not fit makes the assignment grid
// throw, whereas the boundary-ID grid clips it.
const char * const GRID_TOO_LARGE = "The grid is too large (can't allocate continuous memory)! ";

/*! Builds a grid of default elements of the given size, or throws the allocation message. */
template <typename T>
ZEK::matrix_3d<T> allocateGrid(unsigned int nx, unsigned int ny, unsigned int nz, const char * funcId) {
	try {
		return ZEK::matrix_3d<T>(nx, ny, nz);
	}
	catch (std::bad_alloc &) {
		// Both failures get the same text: the size may be refused by the allocator or rejected by
		// a container before anything is allocated.
		throw ZEK::Exception(GRID_TOO_LARGE, funcId);
	}
	catch (std::length_error &) {
		throw ZEK::Exception(GRID_TOO_LARGE, funcId);
	}
}

/*! Calls f(x, y, z) for every element of the range. */
template <typename F>
void forRange(const Range & r, F f) {
	// Both ends are inclusive, so 2..2 visits one index. An end equal to the largest unsigned
	// value would never stop the loop; the caller checks ranges against the grid size first.
	for (unsigned int z = r.m_back; z <= r.m_front; ++z)
		for (unsigned int y = r.m_bottom; y <= r.m_top; ++y)
			for (unsigned int x = r.m_left; x <= r.m_right; ++x)
				f(x, y, z);
}

/*! Calls f(a, b) for every pair of indices of the two directions other than the normal
	direction of a face (0 x, 1 y, 2 z); a and b are in the order x, y, z. */
template <typename F>
void forFace(const Range & r, int normal, F f) {
	const unsigned int lo[3] = { r.m_left, r.m_bottom, r.m_back };
	const unsigned int hi[3] = { r.m_right, r.m_top, r.m_front };
	// Picks the two remaining directions in ascending order: normal 0 gives y and z, normal 1
	// gives x and z, normal 2 gives x and y.
	const int d1 = normal == 0 ? 1 : 0;
	const int d2 = normal == 2 ? 1 : 2;
	for (unsigned int b = lo[d2]; b <= hi[d2]; ++b)
		for (unsigned int a = lo[d1]; a <= hi[d1]; ++a)
			f(a, b);
}

/*! Adds the index to a set of ascending indices (assignments arrive in list order). */
void addIndex(IndexSet & set, unsigned int i) {
	// Appending is the usual path. For a set {2, 5}, 7 is appended, 5 is ignored as a duplicate
	// and 3 is inserted to give {2, 3, 5}; the binary search depends on this order.
	if (set.empty() || set.back() < i)
		set.push_back(i);
	else if (!std::binary_search(set.begin(), set.end(), i))
		set.insert(std::lower_bound(set.begin(), set.end(), i), i);
}

} // namespace


void updateDiscAssignmentGrid(unsigned int nx, unsigned int ny, unsigned int nz,
	const std::vector<Assignment> & assignments, const std::vector<MaterialReference> & materials,
	AssignmentGrid & grid)
{
	const char * const FUNC_ID = "[Discretization::updateDiscAssignmentGrid]";
	// The old content is dropped before any range is checked, so after a range error the grid has
	// the new size but holds just the assignments before the bad one.
	grid = allocateGrid<AssignmentGridElement>(nx, ny, nz, FUNC_ID);

	for (unsigned int i = 0; i < assignments.size(); ++i) {
		const Assignment & a = assignments[i];
		// Must come before the range checks, so the range of a coordinate assignment is not
		// examined.
		if (a.m_location == Assignment::AL_Coordinate)
			continue;
		const Range & r = a.m_range;
		if (r.m_right < r.m_left || r.m_top < r.m_bottom || r.m_front < r.m_back)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid range '%1' in assignment '%2'.")
				.arg(a.rangeAndLocationString()).arg(a.m_reference), FUNC_ID);
		// Indices count from 0: with nx = 10 the last valid m_right is 9. Passing this check also
		// means that adding 1 to an end index below cannot overflow.
		if (r.m_right >= nx || r.m_top >= ny || r.m_front >= nz)
			throw ZEK::Exception(ZEK::MessageFormatter("An index in the range '%1' in assignment '%2' is out of grid range.")
				.arg(a.rangeAndLocationString()).arg(a.m_reference), FUNC_ID);

		if (a.m_type == Assignment::AT_Material) {
			const MaterialReference * mat = nullptr;
			if (a.m_reference != "VOID") {
				auto it = std::find_if(materials.begin(), materials.end(),
					[&a](const MaterialReference & m) { return m.m_displayName == a.m_reference; });
				// An unknown material name is skipped, so the cells keep what an earlier
				// assignment gave them. "VOID" differs: it carries on with a null pointer and
				// clears them.
				if (it == materials.end())
					continue;
				// The grid keeps this pointer into the caller's vector, so it is valid only while
				// the materials are neither destroyed nor reallocated.
				mat = &*it;
			}
			// A later material replaces an earlier one, while the index sets below accumulate.
			forRange(r, [&](unsigned int x, unsigned int y, unsigned int z) { grid[z][y][x].m_material = mat; });
			continue;
		}

		switch (a.m_location) {
			case Assignment::AL_Element :
				forRange(r, [&](unsigned int x, unsigned int y, unsigned int z) {
					addIndex(grid[z][y][x].m_elementAssignments, i); });
				break;
			case Assignment::AL_Left :
				forFace(r, 0, [&](unsigned int y, unsigned int z) {
					AssignmentGridElement & e = grid[z][y][r.m_left];
					e.m_faceFlags |= AssignmentGridElement::FF_Left;
					addIndex(e.m_faceAssignments[AssignmentGridElement::F_Left], i); });
				break;
			case Assignment::AL_Right :
				forFace(r, 0, [&](unsigned int y, unsigned int z) {
					// A face between two cells is stored once, as the left face of the right-hand
					// cell. With nx = 5, m_right = 3 goes to F_Left of column 4; m_right = 4 has
					// no neighbour and goes to F_OuterRight of column 4, without a face flag.
					if (r.m_right + 1 == nx)
						addIndex(grid[z][y][r.m_right].m_faceAssignments[AssignmentGridElement::F_OuterRight], i);
					else {
						AssignmentGridElement & e = grid[z][y][r.m_right + 1];
						e.m_faceFlags |= AssignmentGridElement::FF_Left;
						addIndex(e.m_faceAssignments[AssignmentGridElement::F_Left], i);
					} });
				break;
			case Assignment::AL_Bottom :
				forFace(r, 1, [&](unsigned int x, unsigned int z) {
					AssignmentGridElement & e = grid[z][r.m_bottom][x];
					e.m_faceFlags |= AssignmentGridElement::FF_Bottom;
					addIndex(e.m_faceAssignments[AssignmentGridElement::F_Bottom], i); });
				break;
			case Assignment::AL_Top :
				forFace(r, 1, [&](unsigned int x, unsigned int z) {
					// Same scheme in y: the top of a row is the bottom of the next one, except at
					// the last row.
					if (r.m_top + 1 == ny)
						addIndex(grid[z][r.m_top][x].m_faceAssignments[AssignmentGridElement::F_OuterTop], i);
					else {
						AssignmentGridElement & e = grid[z][r.m_top + 1][x];
						e.m_faceFlags |= AssignmentGridElement::FF_Bottom;
						addIndex(e.m_faceAssignments[AssignmentGridElement::F_Bottom], i);
					} });
				break;
			case Assignment::AL_Back :
				forFace(r, 2, [&](unsigned int x, unsigned int y) {
					AssignmentGridElement & e = grid[r.m_back][y][x];
					e.m_faceFlags |= AssignmentGridElement::FF_Back;
					addIndex(e.m_faceAssignments[AssignmentGridElement::F_Back], i); });
				break;
			case Assignment::AL_Front :
				forFace(r, 2, [&](unsigned int x, unsigned int y) {
					if (r.m_front + 1 == nz)
						addIndex(grid[r.m_front][y][x].m_faceAssignments[AssignmentGridElement::F_OuterFront], i);
					else {
						AssignmentGridElement & e = grid[r.m_front + 1][y][x];
						e.m_faceFlags |= AssignmentGridElement::FF_Back;
						addIndex(e.m_faceAssignments[AssignmentGridElement::F_Back], i);
					} });
				break;
			default :
				break;
		}
	}
}


void updateBoundaryIDGrid(unsigned int nx, unsigned int ny, unsigned int nz,
	const std::vector<Assignment> & assignments, BoundaryIDGrid & grid)
{
	grid = allocateGrid<std::uint32_t>(nx, ny, nz, "[Discretization::updateBoundaryIDGrid]");
	for (const Assignment & a : assignments) {
		if (a.m_type != Assignment::AT_Interface)
			continue;
		// The modulo keeps the shift count below 32, since shifting a 32-bit value by its width or
		// more is undefined.
		const std::uint32_t bit = 1u << ((static_cast<unsigned int>(a.m_location) - 1u) % 32u);
		const Range & r = a.m_range;
		// only the part inside the grid counts; the limits also keep the loops finite
		if (nx == 0 || ny == 0 || nz == 0)
			continue;
		// With nx = 10, a range 8..20 is cut to 8..9, and one starting at 12 visits nothing. The
		// sizes must be nonzero here, as 0 - 1 would wrap around.
		const unsigned int xEnd = std::min(r.m_right, nx - 1);
		const unsigned int yEnd = std::min(r.m_top, ny - 1);
		const unsigned int zEnd = std::min(r.m_front, nz - 1);
		for (unsigned int z = r.m_back; z <= zEnd; ++z)
			for (unsigned int y = r.m_bottom; y <= yEnd; ++y)
				for (unsigned int x = r.m_left; x <= xEnd; ++x)
					grid[z][y][x] |= bit;
	}
}

} // namespace Discretization
} // namespace KORVINA
