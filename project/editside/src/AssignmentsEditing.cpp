// Assignment editing: renaming references and regrouping material assignments into few
// rectangles or boxes.

#include <KORVINA/Assignments.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "RectangleCover.h"

namespace KORVINA {

namespace {

/*! True for a material assignment. */
bool isMaterial(const Assignment & a) {
	return a.m_type == Assignment::AT_Material;
}

/*! Splits the assignments: the material ones into materials (by address), all others copied
	into others. */
void splitMaterials(const std::vector<Assignment> & assignments, std::vector<const Assignment *> & materials,
					std::vector<Assignment> & others)
{
	// Both outputs keep the input order, and painting depends on it: where ranges overlap, the
	// later assignment overwrites the earlier one. The pointers refer to elements of the argument,
	// so that vector must stay alive and unchanged while they are used.
	for (const Assignment & a : assignments) {
		if (isMaterial(a))
			materials.push_back(&a);
		else
			others.push_back(a);
	}
}

/*! Largest right, top and front index over the assignments (0 when there are none). */
void extent(const std::vector<const Assignment *> & list, std::size_t & X, std::size_t & Y, std::size_t & Z) {
	// These are highest indices, not counts, so callers size a table with X + 1 by Y + 1 cells.
	// Without materials that still gives one cell, whose key stays empty.
	X = Y = Z = 0;
	for (const Assignment * a : list) {
		X = std::max<std::size_t>(X, a->m_range.m_right);
		Y = std::max<std::size_t>(Y, a->m_range.m_top);
		Z = std::max<std::size_t>(Z, a->m_range.m_front);
	}
}

typedef std::vector<std::vector<std::string> > KeyTable;

/*! Writes the key into the cells left..right x bottom..top of the table. */
void paint(KeyTable & table, const Range & r, const std::string & key) {
	// Both ends belong to the range: left 2 and right 4 fill columns 2, 3 and 4. The size checks
	// clip the range to the table.
	for (std::size_t x = r.m_left; x <= r.m_right && x < table.size(); ++x)
		for (std::size_t y = r.m_bottom; y <= r.m_top && y < table[x].size(); ++y)
			table[x][y] = key;
}

/*! Equal rotation-matrix maps: the same element IDs with exactly equal values. */
bool sameMatrices(const std::map<int, DenseMatrix> & a, const std::map<int, DenseMatrix> & b) {
	if (a.size() != b.size())
		return false;
	// The equal sizes keep ib from running past its end. A std::map is sorted by key, so walking
	// both in step pairs the entries with the same ID.
	for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
		if (ia->first != ib->first || ia->second.m_rows != ib->second.m_rows ||
			ia->second.m_cols != ib->second.m_cols || ia->second.m_data != ib->second.m_data)
			return false;
	}
	return true;
}

/*! Copy of a prototype on the given range. */
Assignment onRange(const Assignment & prototype, unsigned int left, unsigned int bottom, unsigned int back,
	unsigned int right, unsigned int top, unsigned int front)
{
	Assignment a = prototype;
	a.m_range.set(left, bottom, back, right, top, front);
	return a;
}

/*! Steps 2 to 5 of the 3D regrouping: paints the prototype indices of the assignments plane by
	plane, covers each plane and joins equal rectangles of consecutive planes into boxes. */
std::vector<Assignment> boxes(const std::vector<const Assignment *> & list) {
	std::vector<Assignment> result;
	if (list.empty())
		return result;
	std::vector<Assignment> prototypes;
	std::vector<unsigned int> protoIndex;
	// All indices are assigned before the first plane is painted, so a number means the same
	// prototype on every plane and rectangles can be compared across planes.
	for (const Assignment * a : list)
		protoIndex.push_back(Assignments::prototypeIndex(*a, prototypes));
	std::size_t X, Y, Z;
	extent(list, X, Y, Z);

	// open boxes of the previous plane: (prototype, left, bottom, right, top) -> first plane
	typedef std::tuple<unsigned int, unsigned int, unsigned int, unsigned int, unsigned int> BoxKey;
	std::map<BoxKey, unsigned int> open;
	auto emit = [&](const BoxKey & k, unsigned int firstPlane, unsigned int lastPlane) {
		result.push_back(onRange(prototypes[std::get<0>(k)], std::get<1>(k), std::get<2>(k), firstPlane,
			std::get<3>(k), std::get<4>(k), lastPlane));
	};

	// Example: a rectangle found on planes 0 and 1 but not on 2 enters open with first plane 0,
	// keeps that value on plane 1 and is emitted at plane 2 as a box from back 0 to front 1.
	for (std::size_t z = 0; z <= Z; ++z) {
		KeyTable table(X + 1, std::vector<std::string>(Y + 1));
		for (std::size_t i = 0; i < list.size(); ++i) {
			const Range & r = list[i]->m_range;
			if (r.m_back <= z && z <= r.m_front)
				paint(table, r, std::to_string(protoIndex[i]));
		}
		std::map<BoxKey, unsigned int> next;
		for (const RectangleCover::Rect & rect : RectangleCover::cover(table)) {
			// An empty key marks cells that no assignment covers. Index 0 is painted as the text
			// "0", so it cannot be mistaken for a gap.
			if (rect.m_key.empty())
				continue;
			const BoxKey k(static_cast<unsigned int>(std::stoul(rect.m_key)), rect.m_left, rect.m_bottom,
				rect.m_right, rect.m_top);
			auto it = open.find(k);
			// A box continues only when the prototype and all four edges agree. If one edge moves,
			// the old box ends and a new one starts at z.
			next[k] = it != open.end() ? it->second : static_cast<unsigned int>(z);
		}
		// At plane 0 open is still empty, so z - 1 is not evaluated there and cannot wrap around.
		for (const auto & o : open)
			if (next.find(o.first) == next.end())
				emit(o.first, o.second, static_cast<unsigned int>(z - 1));
		// Replacing open, instead of adding to it, keeps a rectangle that reappears after a gap
		// from being joined across that gap.
		open.swap(next);
	}
	// No further plane closes the boxes that reach the last one, so they are emitted here.
	for (const auto & o : open)
		emit(o.first, o.second, static_cast<unsigned int>(Z));
	return result;
}

} // namespace


void Assignments::renameReference(Assignment::type_t type, const std::string & oldName, const std::string & newName) {
	for (Assignment & a : m_assignments)
		if (a.m_type == type && a.m_reference == oldName)
			a.m_reference = newName;
}


// The range is not compared: assignments that differ only there share an index, and the caller
// sets the range afterwards with onRange(). New prototypes go to the end, so indices handed out
// earlier stay valid.
unsigned int Assignments::prototypeIndex(const Assignment & assignment, std::vector<Assignment> & prototypes) {
	for (std::size_t i = 0; i < prototypes.size(); ++i) {
		const Assignment & p = prototypes[i];
		if (p.m_type == assignment.m_type && p.m_location == assignment.m_location &&
			p.m_reference == assignment.m_reference && p.m_name == assignment.m_name &&
			p.m_anisotropyInitType == assignment.m_anisotropyInitType &&
			sameMatrices(p.m_rotationMatrices, assignment.m_rotationMatrices) &&
			p.m_x == assignment.m_x && p.m_y == assignment.m_y && p.m_z == assignment.m_z)
			return static_cast<unsigned int>(i);
	}
	prototypes.push_back(assignment);
	return static_cast<unsigned int>(prototypes.size() - 1);
}


// Regroups in 2D by the reference alone. The new assignments get type, location, reference and
// range; back and front are 0.
std::vector<Assignment> Assignments::mergedMaterialAssignments(const std::vector<Assignment> & assignments) {
	std::vector<Assignment> result = assignments;
	std::vector<const Assignment *> materials;
	for (const Assignment & a : assignments)
		if (isMaterial(a))
			materials.push_back(&a);
	std::size_t X, Y, Z;
	extent(materials, X, Y, Z);
	KeyTable table(X + 1, std::vector<std::string>(Y + 1));
	for (const Assignment * a : materials) {
		paint(table, a->m_range, a->m_reference);
		// Assignment::operator== includes the type, so a hit is a material. One entry is erased
		// per material, which leaves just the other types in result, in their old order.
		auto it = std::find(result.begin(), result.end(), *a);
		if (it != result.end())
			result.erase(it);
	}

	std::map<std::string, std::set<std::tuple<unsigned int, unsigned int, unsigned int, unsigned int> > > rangesByKey;
	for (const RectangleCover::Rect & r : RectangleCover::cover(table)) {
		if (r.m_key.empty() || r.m_key == "VOID")
			continue;
		// The map and the set sort the output by reference, then by left, bottom, right and top,
		// whatever order the cover has.
		rangesByKey[r.m_key].insert(std::make_tuple(r.m_left, r.m_bottom, r.m_right, r.m_top));
	}
	for (const auto & k : rangesByKey) {
		for (const auto & r : k.second) {
			Assignment a;
			a.m_type = Assignment::AT_Material;
			a.m_location = Assignment::AL_Element;
			a.m_reference = k.first;
			a.m_range.set(std::get<0>(r), std::get<1>(r), 0, std::get<2>(r), std::get<3>(r), 0);
			result.push_back(a);
		}
	}
	return result;
}


// Unlike mergedMaterialAssignments() this paints prototype indices, so cells share a key only if
// name, location and mapping agree too, and the results keep those properties.
std::vector<Assignment> Assignments::simplifiedMaterialAssignments(const std::vector<Assignment> & assignments) {
	std::vector<Assignment> result;
	std::vector<const Assignment *> materials;
	splitMaterials(assignments, materials, result);
	std::size_t X, Y, Z;
	extent(materials, X, Y, Z);
	KeyTable table(X + 1, std::vector<std::string>(Y + 1));
	std::vector<Assignment> prototypes;
	for (const Assignment * a : materials)
		paint(table, a->m_range, std::to_string(prototypeIndex(*a, prototypes)));
	for (const RectangleCover::Rect & r : RectangleCover::cover(table)) {
		if (r.m_key.empty())
			continue;
		result.push_back(onRange(prototypes[std::stoul(r.m_key)], r.m_left, r.m_bottom, 0, r.m_right, r.m_top, 0));
	}
	return result;
}


std::vector<Assignment> Assignments::simplifiedMaterialAssignments3D(const std::vector<Assignment> & assignments) {
	std::vector<Assignment> result;
	std::vector<const Assignment *> materials;
	splitMaterials(assignments, materials, result);
	if (materials.empty())
		return assignments;
	const std::vector<Assignment> merged = boxes(materials);
	result.insert(result.end(), merged.begin(), merged.end());
	return result;
}


std::vector<Assignment> Assignments::mergedAssignments3D(const std::vector<Assignment> & assignments,
	Assignment::type_t type, const std::string & reference, Assignment::location_t location)
{
	std::vector<Assignment> selection;
	std::vector<const Assignment *> selected;
	for (const Assignment & a : assignments) {
		if (a.m_type == type && a.m_reference == reference && a.m_location == location) {
			selection.push_back(a);
			// Points into the argument and not into selection, whose elements can move in memory
			// as it grows.
			selected.push_back(&a);
		}
	}
	// Only element ranges are regrouped; a selection at another location is returned as it was
	// found.
	if (selection.empty() || location != Assignment::AL_Element)
		return selection;
	return boxes(selected);
}

} // namespace KORVINA
