/*
 * Lists the conflicts among a project's side assignments as ready message texts. problems() first
 * reports interface and contact condition names that have no definition, then marks the material
 * cells of the grid and walks the assigned sides direction by direction. A side counts for an
 * interface when exactly one of its two neighbour cells is material, and for a contact condition
 * when both are. Along a direction, side n lies between cells n-1 and n; sidesOf(), the cell
 * lookups and the text builders rely on that numbering.
 */
#include <KORVINA/SideAssignments.h>

#include <algorithm>
#include <unordered_map>

#include <ZEK/MessageFormatter.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>

namespace KORVINA {

namespace {

/*! The direction whose sides a location addresses; -1 for "Element" and "Coordinate". */
int directionOf(Assignment::location_t location) {
	// The result is compared with the direction indices 0 to 2, so a location that gives -1
	// matches none of them and is skipped by problems().
	switch (location) {
		case Assignment::AL_Left :
		case Assignment::AL_Right :		return 0;
		case Assignment::AL_Bottom :
		case Assignment::AL_Top :		return 1;
		case Assignment::AL_Back :
		case Assignment::AL_Front :		return 2;
		default :						return -1;
	}
}

template <typename T>
bool namesOne(const std::vector<T> & definitions, const std::string & name) {
	for (const T & d : definitions)
		if (d.m_name == name)
			return true;
	return false;
}

/*! The sides of the range's outer face in the assignment's direction, as index bounds. */
void sidesOf(const Assignment & a, std::size_t (&lo)[3], std::size_t (&hi)[3]) {
	// Starts from the cell range and collapses the assignment's own direction to a single side
	// index. Cells 2 to 4 in x give side 2 for the left face and side 5 for the right one, since
	// side 5 follows cell 4. The default branch treats every remaining location as front, so the
	// caller must first rule out those without a direction.
	const Range & r = a.m_range;
	lo[0] = r.m_left; hi[0] = r.m_right;
	lo[1] = r.m_bottom; hi[1] = r.m_top;
	lo[2] = r.m_back; hi[2] = r.m_front;
	switch (a.m_location) {
		case Assignment::AL_Left :		hi[0] = lo[0]; break;
		case Assignment::AL_Right :		lo[0] = hi[0] = r.m_right + 1u; break;
		case Assignment::AL_Bottom :	hi[1] = lo[1]; break;
		case Assignment::AL_Top :		lo[1] = hi[1] = r.m_top + 1u; break;
		case Assignment::AL_Back :		hi[2] = lo[2]; break;
		default :						lo[2] = hi[2] = r.m_front + 1u; break;
	}
}

/*! Which cells of the grid are material, stored x fastest. */
class MaterialCells {
public:
	explicit MaterialCells(const Project & project) :
		m_size{ project.m_disc.XSteps.m_data.size(), project.m_disc.YSteps.m_data.size(),
				project.m_disc.ZSteps.m_data.size() },
		m_material(m_size[0]*m_size[1]*m_size[2], false)
	{
		const std::vector<MaterialReference> & refs = project.m_materials.m_materials;
		for (const Assignment & a : project.m_assignments.m_assignments) {
			// A range that leaves the grid is skipped whole, because index() does no bounds check.
			if (a.m_type != Assignment::AT_Material || !inside(a.m_range))
				continue;
			// Stays false for "VOID" and for a name that matches no material, so such an
			// assignment clears cells that an earlier one filled.
			bool material = false;
			for (const MaterialReference & ref : refs)
				material = material || (a.m_reference != "VOID" && ref.m_displayName == a.m_reference);
			const Range & r = a.m_range;
			for (std::size_t k = r.m_back; k <= r.m_front; ++k)
				for (std::size_t j = r.m_bottom; j <= r.m_top; ++j)
					for (std::size_t i = r.m_left; i <= r.m_right; ++i)
						m_material[index(i, j, k)] = material; // the last assignment wins
		}
	}

	/*! True when the range lies in the grid. */
	bool inside(const Range & r) const {
		return r.m_right < m_size[0] && r.m_top < m_size[1] && r.m_front < m_size[2]
			&& r.m_left <= r.m_right && r.m_bottom <= r.m_top && r.m_back <= r.m_front;
	}

	/*! True for a material cell; a cell beyond the grid is none. */
	bool material(long long i, long long j, long long k) const {
		// The indices are signed because the neighbour below side 0 is cell -1. Counting cells
		// beyond the grid as void lets an outer face of the grid carry an interface.
		if (i < 0 || j < 0 || k < 0 || i >= static_cast<long long>(m_size[0]) || j >= static_cast<long long>(m_size[1])
			|| k >= static_cast<long long>(m_size[2]))
		{
			return false;
		}
		return m_material[index(static_cast<std::size_t>(i), static_cast<std::size_t>(j), static_cast<std::size_t>(k))];
	}

	std::size_t size(int direction) const { return m_size[direction]; }

private:
	// With sizes 4, 3 and 2, cell (1, 2, 1) has the index (1*3 + 2)*4 + 1 = 21.
	std::size_t index(std::size_t i, std::size_t j, std::size_t k) const { return (k*m_size[1] + j)*m_size[0] + i; }

	// Must stay declared before m_material, whose initializer multiplies these sizes; members are
	// initialized in the order of declaration.
	std::size_t			m_size[3];
	std::vector<bool>	m_material;
};

} // namespace


const char * const SideAssignments::ROTATION_AXIS_TEXT = "You must not assign interfaces to the rotation axis (left side) "
														"of a rotation symmetric geometry.";


std::string SideAssignments::twoInterfacesText(int direction, unsigned int i, unsigned int j, unsigned int k,
											  bool lowerIsCell, const std::string & first, const std::string & second)
{
	// Turns a side index into the cell that owns the side: in direction 0, i = 5 with lowerIsCell
	// means the right side of cell 4. With lowerIsCell the index in that direction must be at
	// least 1.
	unsigned int cell[3] = { i, j, k };
	if (lowerIsCell)
		--cell[direction];
	return twoInterfacesText(direction, cell, cell, lowerIsCell, first, second);
}


std::string SideAssignments::twoInterfacesText(int direction, const unsigned int (&firstCell)[3],
											  const unsigned int (&lastCell)[3], bool lowerIsCell,
											  const std::string & first, const std::string & second)
{
	static const char * const SIDES[3][2] = { { "left", "right" }, { "bottom", "top" }, { "back", "front" } };
	// A cell below the side touches it with its upper face, hence right, top or front.
	const char * const side = SIDES[direction][lowerIsCell ? 1 : 0];
	if (firstCell[0] == lastCell[0] && firstCell[1] == lastCell[1] && firstCell[2] == lastCell[2])
		return ZEK::MessageFormatter("The %1 side of cell [%2, %3, %4] has two interfaces: '%5' and '%6'.")
			.arg(side).arg(firstCell[0]).arg(firstCell[1]).arg(firstCell[2]).arg(first).arg(second).str();
	std::string cells;
	// Only a direction in which the cells differ is written as a span: { 2, 3, 0 } to { 5, 3, 0 }
	// gives "2..5, 3, 0".
	for (int d = 0; d < 3; ++d) {
		cells += d == 0 ? "" : ", ";
		cells += std::to_string(firstCell[d]);
		if (lastCell[d] != firstCell[d])
			cells += ".." + std::to_string(lastCell[d]);
	}
	return ZEK::MessageFormatter("The %1 sides of cells [%2] have two interfaces: '%3' and '%4'.")
		.arg(side).arg(cells).arg(first).arg(second).str();
}


std::string SideAssignments::twoContactConditionsText(const Assignment & a) {
	const char * side = "front";
	switch (a.m_location) {
		case Assignment::AL_Left :		side = "left"; break;
		case Assignment::AL_Right :		side = "right"; break;
		case Assignment::AL_Bottom :	side = "bottom"; break;
		case Assignment::AL_Top :		side = "top"; break;
		case Assignment::AL_Back :		side = "back"; break;
		default :						break;
	}
	return ZEK::MessageFormatter("Duplicate assignment of contact condition '%1' to the %2 sides of %3: a side "
								 "between two materials takes one contact condition.")
		.arg(a.m_reference).arg(side).arg(a.m_range.formattedString()).str();
}


std::vector<std::string> SideAssignments::problems(const Project & project) {
	std::vector<std::string> found;
	// the run's clean-up refuses these before it looks at a single side
	for (const Assignment::type_t type : { Assignment::AT_Interface, Assignment::AT_ContactCondition })
		for (const Assignment & a : project.m_assignments.m_assignments) {
			if (a.m_type != type)
				continue;
			if (type == Assignment::AT_Interface ? !namesOne(project.m_conditions.m_interfaces, a.m_reference)
												 : !namesOne(project.m_conditions.m_contactConditions, a.m_reference))
			{
				found.push_back(ZEK::MessageFormatter("Invalid assignment '%1' with type '%2'. Check the ID names of "
													  "your assignments!")
					.arg(a.m_reference).arg(KeywordList::Description("Assignment::type_t", type)).str());
			}
		}
	const MaterialCells cells(project);
	const bool rsym = project.m_disc.geometry() == Disc::GT_RSym;
	bool axisNamed = false;
	// the run assigns the sides direction by direction, the interfaces before the contact conditions,
	// each in the order of the assignments
	for (int direction = 0; direction < 3; ++direction) {
		// A row of n cells has n + 1 sides along the direction and n positions across it.
		const std::size_t count[3] = { cells.size(0) + (direction == 0 ? 1 : 0), cells.size(1) + (direction == 1 ? 1 : 0),
									   cells.size(2) + (direction == 2 ? 1 : 0) };
		// Subtracting this unit step from a side's indices gives the cell below the side.
		const long long d[3] = { direction == 0, direction == 1, direction == 2 };
		for (const Assignment::type_t type : { Assignment::AT_Interface, Assignment::AT_ContactCondition }) {
			const bool interfaces = type == Assignment::AT_Interface;
			// the name each assigned side of the direction holds (few sides of a large grid are)
			std::unordered_map<std::size_t, const std::string *> held;
			// The map starts empty for each direction and type. It holds pointers to the names
			// inside the assignments, which stay valid because the project is not changed here.
			for (const Assignment & a : project.m_assignments.m_assignments) {
				if (a.m_type != type || directionOf(a.m_location) != direction || !cells.inside(a.m_range))
					continue;
				if (interfaces ? !namesOne(project.m_conditions.m_interfaces, a.m_reference)
							   : !namesOne(project.m_conditions.m_contactConditions, a.m_reference))
				{
					// The first loop has already reported this name, and an undefined one must not
					// occupy a side.
					continue;
				}
				std::size_t lo[3], hi[3];
				sidesOf(a, lo, hi);
				bool contactNamed = false;
				// the sides this assignment shares with an earlier one of another name: one text per pair
				struct Overlap { const std::string * first; bool lowerIsCell; unsigned int lo[3], hi[3]; };
				std::vector<Overlap> overlaps;
				for (std::size_t k = lo[2]; k <= hi[2]; ++k)
					for (std::size_t j = lo[1]; j <= hi[1]; ++j)
						for (std::size_t i = lo[0]; i <= hi[0]; ++i) {
							const long long ii = static_cast<long long>(i), jj = static_cast<long long>(j),
									kk = static_cast<long long>(k);
							const bool lower = cells.material(ii - d[0], jj - d[1], kk - d[2]);
							const bool upper = cells.material(ii, jj, kk);
							// For 4 x 3 x 1 cells in direction 0 the counts are 5, 3 and 1, so
							// side (4, 2, 0) gets the key (0*3 + 2)*5 + 4 = 14, the last of 15.
							const std::size_t key = (k*count[1] + j)*count[0] + i;
							if (!interfaces) {
								// a contact condition lies between two material cells, one on a side
								if (!lower || !upper)
									continue;
								const std::string *& side = held[key]; // null for a side not met before
								// Reported once per assignment, however many sides it shares, and
								// also when both names are equal.
								if (side != nullptr && !contactNamed)
									found.push_back(twoContactConditionsText(a));
								contactNamed = contactNamed || side != nullptr;
								side = &a.m_reference;
								continue;
							}
							if (lower == upper)
								continue; // inside the material or in the void: the run ignores it with a warning
							// Below side 0 there is no cell, so this is reached only where the
							// first cell is material. Leaving before the map is touched keeps axis
							// sides out of the two-interfaces texts.
							if (rsym && a.m_location == Assignment::AL_Left && a.m_range.m_left == 0) {
								if (!axisNamed)
									found.push_back(ROTATION_AXIS_TEXT);
								axisNamed = true;
								continue;
							}
							const std::string *& side = held[key];
							// Repeating the same interface is no conflict. On a different name the
							// side keeps its earlier holder, so later assignments are compared
							// with that one too.
							if (side == nullptr || *side == a.m_reference) {
								side = &a.m_reference;
								continue;
							}
							unsigned int cell[3] = { static_cast<unsigned int>(i), static_cast<unsigned int>(j),
													 static_cast<unsigned int>(k) };
							// Cannot wrap below zero: the lower cell is material only if the side
							// index is at least 1.
							if (lower)
								--cell[direction];
							// The pointers are compared, not the texts, which groups the overlaps
							// by earlier assignment. The material cell's position is part of the
							// match because it decides between, say, "left" and "right".
							auto o = std::find_if(overlaps.begin(), overlaps.end(), [&](const Overlap & x) {
								return x.first == side && x.lowerIsCell == lower; });
							if (o == overlaps.end()) {
								overlaps.push_back({ side, lower, { cell[0], cell[1], cell[2] },
													 { cell[0], cell[1], cell[2] } });
								continue;
							}
							// Widens the box around the shared cells: (2, 0, 0) followed by (3, 0,
							// 0) is reported as "2..3, 0, 0".
							for (int c = 0; c < 3; ++c) {
								o->lo[c] = std::min(o->lo[c], cell[c]);
								o->hi[c] = std::max(o->hi[c], cell[c]);
							}
						}
				// The texts wait until all sides of the assignment are visited, when the boxes are
				// final. For contact conditions the list is empty.
				for (const Overlap & o : overlaps)
					found.push_back(twoInterfacesText(direction, o.lo, o.hi, o.lowerIsCell, *o.first, a.m_reference));
			}
		}
	}
	return found;
}

} // namespace KORVINA
