// Grid maintenance: replacing and merging steps while the assignments follow.

#include <KORVINA/Disc.h>

#include <cstdint>
#include <numeric>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/Discretization.h>

#include "GridSlice.h"

namespace KORVINA {

namespace {

/*! The pair of range indices of a direction (0 x, 1 y, 2 z). */
unsigned int & lowIndex(Range & r, int d) {
	return d == 0 ? r.m_left : (d == 1 ? r.m_bottom : r.m_back);
}
unsigned int & highIndex(Range & r, int d) {
	return d == 0 ? r.m_right : (d == 1 ? r.m_top : r.m_front);
}

/*! Index 0, 1 or 2 of a direction flag 1, 2 or 4; -1 for any other value. */
int directionIndex(int dir) {
	switch (dir) {
		case 1 : return 0;
		case 2 : return 1;
		case 4 : return 2;
		default : return -1;
	}
}

/*! The last index of a stretch that starts at first; an unsigned last of first - 1 (wrapped
	for first = 0) stands for the empty stretch and becomes first - 1 as signed value. */
std::int64_t signedLast(unsigned int first, unsigned int last) {
	if (last + 1u == first)
		return static_cast<std::int64_t>(first) - 1;
	return last;
}

/*! The rule of Disc::adjustRangeIndices on signed values: the stretch a..b becomes c..d. */
void adjust(std::int64_t & low, std::int64_t & high, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
	const std::int64_t delta = (d - c) - (b - a);
	if (high < a)
		return;
	if (low > b) {
		low += delta;
		high += delta;
	}
	else if (a <= low && high <= b) {
		low = c;
		high = d;
	}
	else if (a < low && low <= b && b < high) {
		low = a;
		high += delta;
	}
	else if (low <= a && high >= b) {
		high += delta;
	}
	else if (low < a && a <= high && high < b) {
		high = a - 1;
	}
}

/*! Moves one assignment's indices of direction d for the stretch a..b becoming c..d. */
void adjustAssignment(Assignment & asgn, int d, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t e) {
	std::int64_t low = lowIndex(asgn.m_range, d);
	std::int64_t high = highIndex(asgn.m_range, d);
	adjust(low, high, a, b, c, e);
	lowIndex(asgn.m_range, d) = static_cast<unsigned int>(low);
	highIndex(asgn.m_range, d) = static_cast<unsigned int>(high);
}

/*! Collapses a side assignment onto its side. */
void collapseSide(Assignment & a) {
	Range & r = a.m_range;
	switch (a.m_location) {
		case Assignment::AL_Left	: r.m_right = r.m_left; break;
		case Assignment::AL_Right	: r.m_left = r.m_right; break;
		case Assignment::AL_Bottom	: r.m_top = r.m_bottom; break;
		case Assignment::AL_Top		: r.m_bottom = r.m_top; break;
		case Assignment::AL_Back	: r.m_front = r.m_back; break;
		case Assignment::AL_Front	: r.m_back = r.m_front; break;
		default : break;
	}
}

typedef Discretization::AssignmentGridElement GridElement;

/*! True when the element at index i of direction d (the others given) differs from its
	predecessor at i - 1 in anything that must keep the two apart. */
bool differsFromPrevious(const Discretization::AssignmentGrid & grid, int d, unsigned int x, unsigned int y, unsigned int z) {
	unsigned int px = x, py = y, pz = z;
	if (d == 0) --px;
	else if (d == 1) --py;
	else --pz;
	const GridElement & e = grid[z][y][x];
	const GridElement & p = grid[pz][py][px];
	if (e.m_material != p.m_material || e.m_elementAssignments != p.m_elementAssignments)
		return true;
	const std::uint32_t ownFlag = d == 0 ? GridElement::FF_Left : (d == 1 ? GridElement::FF_Bottom : GridElement::FF_Back);
	if (e.m_faceFlags & ownFlag)
		return true;
	const bool lastX = x + 1 == grid.xSize();
	const bool lastY = y + 1 == grid.ySize();
	const bool lastZ = z + 1 == grid.zSize();
	// the face sets that run along the merge direction must match
	if (d != 0 && e.m_faceAssignments[GridElement::F_Left] != p.m_faceAssignments[GridElement::F_Left])
		return true;
	if (d != 1 && e.m_faceAssignments[GridElement::F_Bottom] != p.m_faceAssignments[GridElement::F_Bottom])
		return true;
	if (d != 2 && e.m_faceAssignments[GridElement::F_Back] != p.m_faceAssignments[GridElement::F_Back])
		return true;
	if (d != 0 && lastX && e.m_faceAssignments[GridElement::F_OuterRight] != p.m_faceAssignments[GridElement::F_OuterRight])
		return true;
	if (d != 1 && lastY && e.m_faceAssignments[GridElement::F_OuterTop] != p.m_faceAssignments[GridElement::F_OuterTop])
		return true;
	if (d != 2 && lastZ && e.m_faceAssignments[GridElement::F_OuterFront] != p.m_faceAssignments[GridElement::F_OuterFront])
		return true;
	return false;
}

/*! True when slice i of direction d differs from slice i - 1 anywhere. */
bool sliceStartsGroup(const Discretization::AssignmentGrid & grid, int d, unsigned int i) {
	const unsigned int n[3] = { grid.xSize(), grid.ySize(), grid.zSize() };
	return GridSlice::anyElement(n, d, i, [&](unsigned int x, unsigned int y, unsigned int z) {
		return differsFromPrevious(grid, d, x, y, z);
	});
}

/*! Merges the slices low..high of direction d; returns the number of removed slices. */
unsigned int mergeDirection(const Discretization::AssignmentGrid & grid, int d, std::vector<double> & steps,
	std::vector<Assignment> & assignments, unsigned int low, unsigned int high)
{
	std::vector<unsigned int> starts(1, low);
	for (unsigned int i = low + 1; i <= high; ++i)
		if (sliceStartsGroup(grid, d, i))
			starts.push_back(i);
	starts.push_back(high + 1);

	std::vector<double> newSteps(steps.begin(), steps.begin() + low);
	for (std::size_t g = 0; g + 1 < starts.size(); ++g)
		newSteps.push_back(std::accumulate(steps.begin() + starts[g], steps.begin() + starts[g + 1], 0.0));
	newSteps.insert(newSteps.end(), steps.begin() + high + 1, steps.end());
	steps.swap(newSteps);

	unsigned int removed = 0;
	for (std::size_t g = 0; g + 1 < starts.size(); ++g) {
		const unsigned int count = starts[g + 1] - starts[g];
		if (count < 2)
			continue;
		const std::int64_t a = static_cast<std::int64_t>(starts[g]) - removed;
		const std::int64_t b = a + count - 1;
		for (Assignment & asgn : assignments) {
			if (asgn.m_location == Assignment::AL_Coordinate)
				continue;
			adjustAssignment(asgn, d, a, b, a, a);
			collapseSide(asgn);
		}
		removed += count - 1;
	}
	return removed;
}

} // namespace


void Disc::adjustRangeIndices(unsigned int & low, unsigned int & high, unsigned int oldFirst,
	unsigned int oldLast, unsigned int newFirst, unsigned int newLast)
{
	std::int64_t l = low, h = high;
	adjust(l, h, oldFirst, signedLast(oldFirst, oldLast), newFirst, signedLast(newFirst, newLast));
	low = static_cast<unsigned int>(l);
	high = static_cast<unsigned int>(h);
}


void Disc::modifySteps(int dir, const std::vector<double> & newSteps, unsigned int first, unsigned int last,
	unsigned int /*nx*/, unsigned int /*ny*/, unsigned int /*nz*/, std::vector<double> & steps,
	std::vector<Assignment> & assignments)
{
	const char * const FUNC_ID = "[Disc::modifySteps]";
	const int d = directionIndex(dir);
	if (d < 0)
		throw ZEK::Exception("Invalid argument for dir.", FUNC_ID);
	const std::int64_t a = first;
	const std::int64_t b = signedLast(first, last);
	if (b < a - 1 || a > static_cast<std::int64_t>(steps.size()) || b >= static_cast<std::int64_t>(steps.size()))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid step range %1..%2 for %3 steps.")
			.arg(first).arg(last).arg(steps.size()), FUNC_ID);

	// far face of element 'last' before the change, and the widths removed and added
	const double end = std::accumulate(steps.begin(), steps.begin() + (b + 1), 0.0);
	const double removedWidth = std::accumulate(steps.begin() + a, steps.begin() + (b + 1), 0.0);
	steps.erase(steps.begin() + a, steps.begin() + (b + 1));
	steps.insert(steps.begin() + a, newSteps.begin(), newSteps.end());
	const double shift = std::accumulate(newSteps.begin(), newSteps.end(), 0.0) - removedWidth;

	const std::int64_t c = a;
	const std::int64_t e = a + static_cast<std::int64_t>(newSteps.size()) - 1;

	if (newSteps.empty()) {
		// R_old spans the whole grid in the other two directions, so an assignment lies inside it
		// when its indices of this direction do; checking only these also drops an assignment that
		// reaches outside the grid elsewhere instead of leaving it without elements
		std::vector<Assignment> kept;
		kept.reserve(assignments.size());
		for (Assignment & asgn : assignments) {
			const bool inside = asgn.m_location != Assignment::AL_Coordinate &&
				lowIndex(asgn.m_range, d) >= a && highIndex(asgn.m_range, d) <= b;
			if (!inside)
				kept.push_back(asgn);
		}
		assignments.swap(kept);
	}

	for (Assignment & asgn : assignments) {
		if (asgn.m_location == Assignment::AL_Coordinate) {
			double & coord = d == 0 ? asgn.m_x : (d == 1 ? asgn.m_y : asgn.m_z);
			if (coord >= end)
				coord += shift;
			continue;
		}
		adjustAssignment(asgn, d, a, b, c, e);
		collapseSide(asgn);
	}
}


Range Disc::removeDiscretization(const Discretization::AssignmentGrid & grid,
	std::vector<double> & xSteps, std::vector<double> & ySteps, std::vector<double> & zSteps,
	std::vector<Assignment> & assignments, int dirFlags, Range & range)
{
	const char * const FUNC_ID = "[Disc::removeDiscretization]";
	std::vector<double> * steps[3] = { &xSteps, &ySteps, &zSteps };
	const unsigned int gridSize[3] = { grid.xSize(), grid.ySize(), grid.zSize() };
	for (int d = 0; d < 3; ++d) {
		if (!(dirFlags & (1 << d)))
			continue;
		const unsigned int low = lowIndex(range, d);
		unsigned int & high = highIndex(range, d);
		if (low >= high)
			continue;
		if (gridSize[d] != steps[d]->size() || high >= steps[d]->size())
			throw ZEK::Exception(ZEK::MessageFormatter("Range %1 does not fit the discretization grid.")
				.arg(range.formattedString()), FUNC_ID);
		high -= mergeDirection(grid, d, *steps[d], assignments, low, high);
	}
	return range;
}

} // namespace KORVINA
