/*
 * Carries the condition assignments of the project over to the calculation grid: initial and field
 * conditions are appended to the cells of a range, interfaces and contact conditions go to the
 * sides on one outer face of it. Cells and sides receive pointers into the condition vectors of
 * the project, so those vectors must not grow or be reordered while the grid is in use. The side
 * pass works on one direction per call and reads the neighbour indices of a side, which must
 * therefore be set beforehand. An unknown reference throws, whereas a side of the wrong kind is
 * skipped and reported in a warning at the end.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <set>
#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/SideAssignments.h>
#include <KORVINA/KeywordList.h>

namespace KORVINA_MODEL {

namespace {

/*! The first definition with the name, or null. */
template <typename T>
const T * findByName(const std::vector<T> & definitions, const std::string & name) {
	// The comparison is exact, so of two definitions sharing a name the later one can't be
	// reached. The result points into the vector itself.
	for (const T & d : definitions)
		if (d.m_name == name)
			return &d;
	return nullptr;
}

/*! Appends the condition of each assignment of the type to the cells of its range. */
template <typename T>
void assignCellConditions(const KORVINA::Project & project, KORVINA::Assignment::type_t type,
						  const std::vector<T> & definitions, const char * enumName,
						  std::vector<const T*> Element::* list, ZEK::matrix_3d<Element> & elementMatrix,
						  const char * heading, const char * location)
{
	ZEK::postMessage(heading, ZEK::MessageType::Progress, location, 1);
	ZEK::MessageIndentor indent;
	for (const KORVINA::Assignment & a : project.m_assignments.m_assignments) {
		if (a.m_type != type)
			continue;
		const T * definition = findByName(definitions, a.m_reference);
		if (definition == nullptr)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid reference '%1' in assignment.").arg(a.m_reference),
								 location);
		ZEK::postFormattedMessage(ZEK::MessageFormatter("'%1' [%2]\n").arg(definition->m_name)
								  .arg(KORVINA::KeywordList::Keyword(enumName, definition->m_type)),
								  ZEK::MessageType::Progress, location, 1);
		ZEK::postFormattedMessage(ZEK::MessageFormatter("  assigned to %1\n").arg(a.m_range.formattedString()),
								  ZEK::MessageType::Progress, location, 1);
		const KORVINA::Range & r = a.m_range;
		// Both ends of a range are inclusive: m_left 2 and m_right 4 cover the cells 2, 3 and 4.
		// Appending means that overlapping ranges add up, and a cell lists its conditions in the
		// order of the assignments.
		for (unsigned int k = r.m_back; k <= r.m_front; ++k)
			for (unsigned int j = r.m_bottom; j <= r.m_top; ++j)
				for (unsigned int i = r.m_left; i <= r.m_right; ++i)
					(elementMatrix.at(i, j, k).*list).push_back(definition);
	}
}

/*! The direction whose sides a location addresses; -1 for "Element" and "Coordinate". */
int directionOf(int location) {
	// Callers compare the result with their own direction 0, 1 or 2, so a location that gives -1
	// matches none of them and its assignment is passed over without a message.
	switch (location) {
		case KORVINA::Assignment::AL_Left :
		case KORVINA::Assignment::AL_Right :	return 0;
		case KORVINA::Assignment::AL_Bottom :
		case KORVINA::Assignment::AL_Top :		return 1;
		case KORVINA::Assignment::AL_Back :
		case KORVINA::Assignment::AL_Front :	return 2;
		default :								return -1;
	}
}

} // namespace


// Runs through the assignment list twice, once per type. The pointer to member selects which list
// of the cell is filled, and the definition vector passed with it must hold the same condition
// type.
void ModelImpl::assignConditionsToCells(ZEK::matrix_3d<Element> & elementMatrix) const {
	assignCellConditions(m_project, KORVINA::Assignment::AT_InitialCondition, m_project.m_conditions.m_initialConditions,
						 "InitialCond::condition_t", &Element::m_initialConds, elementMatrix,
						 "Assigning Initial Conditions\n", "[ModelImpl::assignInitialConditions]");
	assignCellConditions(m_project, KORVINA::Assignment::AT_FieldCondition, m_project.m_conditions.m_fieldConditions,
						 "FieldCond::condition_t", &Element::m_fieldConds, elementMatrix,
						 "Assigning field conditions\n", "[ModelImpl::assignFieldConditions]");
}


// Handles the assignments located on the two faces of the given direction: 0 is left and right, 1
// bottom and top, 2 back and front. The matrix must hold the sides of that same direction, since
// its indices are shifted along it.
void ModelImpl::assignInterfacesToSides(int direction, ZEK::matrix_3d<Side> & sideMatrix) const {
	assignInterfacesOrContactConditions(KORVINA::Assignment::AT_Interface, direction, sideMatrix);
}


// Shares the pass used for interfaces, but with the opposite demand on a side: a contact condition
// needs an element on both of its sides.
void ModelImpl::assignContactConditionsToSides(int direction, ZEK::matrix_3d<Side> & sideMatrix) const {
	assignInterfacesOrContactConditions(KORVINA::Assignment::AT_ContactCondition, direction, sideMatrix);
}


void ModelImpl::assignInterfacesOrContactConditions(int type, int direction, ZEK::matrix_3d<Side> & sideMatrix) const {
	const char * const FUNC_ID = "[ModelImpl::assignInterfacesOrContactConditions]";
	const bool interfaces = type == KORVINA::Assignment::AT_Interface;
	// The type arrives as a plain int, so other values are refused here before the matrix is
	// touched.
	if (!interfaces && type != KORVINA::Assignment::AT_ContactCondition)
		throw ZEK::Exception(ZEK::MessageFormatter("Programming error! This function is only useful when type is "
												   "KORVINA::Assignment::ST_INTERFACE or KORVINA::Assignment::"
												   "ST_CONTACTCOND ! But you selected type: %1. ").arg(type), FUNC_ID);
	ZEK::postMessage(interfaces ? "Assigning interfaces\n" : "Assigning contact conditions\n",
					 ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::MessageIndentor indent;

	// A set, so that a name is reported once however many sides refuse it.
	std::set<std::string> rejected;
	const bool rsym = m_project.m_disc.geometry() == KORVINA::Disc::GT_RSym;
	for (const KORVINA::Assignment & a : m_project.m_assignments.m_assignments) {
		if (a.m_type != type || directionOf(a.m_location) != direction)
			continue;
		// After the lookup one of the two pointers is set at most, depending on the type; both
		// being null means that the reference has no definition.
		const KORVINA::Interface * iface = nullptr;
		const KORVINA::ContactCond * contact = nullptr;
		std::string name;
		if (interfaces) {
			iface = findByName(m_project.m_conditions.m_interfaces, a.m_reference);
			if (iface != nullptr)
				name = iface->m_name;
		}
		else {
			contact = findByName(m_project.m_conditions.m_contactConditions, a.m_reference);
			if (contact != nullptr)
				name = contact->m_name;
		}
		if (iface == nullptr && contact == nullptr)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid reference '%1' in assignment.").arg(a.m_reference),
								 FUNC_ID);

		const KORVINA::Range & r = a.m_range;
		const std::string locationText = KORVINA::KeywordList::Description("Assignment::location_t", a.m_location);
		// the sides of the range's outer face in the assignment's direction
		unsigned int i0 = r.m_left, i1 = r.m_right, j0 = r.m_bottom, j1 = r.m_top, k0 = r.m_back, k1 = r.m_front;
		// Collapses the range to one layer of sides. Side i lies on the lower face of cell i and
		// side i + 1 on its upper face: for cells 2 to 4, "Left" gives the sides at i = 2 and
		// "Right" those at i = 5. With directions 0 to 2 the default branch is reached just for
		// "Front", as the filter above has dropped the other locations.
		switch (a.m_location) {
			case KORVINA::Assignment::AL_Left :		i1 = i0; break;
			case KORVINA::Assignment::AL_Right :	i0 = i1 = r.m_right + 1; break;
			case KORVINA::Assignment::AL_Bottom :	j1 = j0; break;
			case KORVINA::Assignment::AL_Top :		j0 = j1 = r.m_top + 1; break;
			case KORVINA::Assignment::AL_Back :		k1 = k0; break;
			default :								k0 = k1 = r.m_front + 1; break;
		}
		for (unsigned int k = k0; k <= k1; ++k)
			for (unsigned int j = j0; j <= j1; ++j)
				for (unsigned int i = i0; i <= i1; ++i) {
					Side & s = sideMatrix.at(i, j, k);
					// A negative index means that there is no element next to the side.
					const bool left = s.m_leftElement >= 0;
					const bool right = s.m_rightElement >= 0;
					if (interfaces) {
						// Exactly one neighbour makes the side a surface of the construction. With
						// two neighbours it is interior, with none it lies in a void area, and
						// both cases are refused.
						if (left != right) {
							if (rsym && a.m_location == KORVINA::Assignment::AL_Left && r.m_left == 0)
								throw ZEK::Exception(KORVINA::SideAssignments::ROTATION_AXIS_TEXT, FUNC_ID);
							// the editor names these at the project's opening, with the same text
							if (s.m_interface != nullptr && s.m_interface != iface)
								throw ZEK::Exception(KORVINA::SideAssignments::twoInterfacesText(direction, i, j, k, left,
													 s.m_interface->m_name, iface->m_name), FUNC_ID);
							// Overlapping ranges may set the same interface again; just a
							// different one throws above.
							s.m_interface = iface;
						}
						else
							rejected.insert(a.m_reference);
					}
					else {
						if (left && right) {
							// Stricter than for interfaces: a second assignment throws even with
							// the same definition. "Right" of cell 4 and "Left" of cell 5 both
							// address side 5, for example.
							if (s.m_contactCond != nullptr)
								throw ZEK::Exception(KORVINA::SideAssignments::twoContactConditionsText(a), FUNC_ID);
							s.m_contactCond = contact;
						}
						else
							rejected.insert(a.m_reference);
					}
				}
		ZEK::postFormattedMessage(ZEK::MessageFormatter("'%3' assigned to %2  %1\n").arg(locationText)
								  .arg(r.formattedString()).arg(name), ZEK::MessageType::Progress, FUNC_ID, 1);
	}

	// One refused side is enough to list a name, while the valid sides of the same range keep what
	// was assigned to them.
	if (!rejected.empty()) {
		ZEK::postMessage(interfaces ?
			"The following interfaces are assigned in the interior of the construction (between two material elements) "
			"or to a void area. This is invalid and the respective interface assignments are ignored in the calculation." :
			"The following contact conditions are assigned at the boundary of the construction to a void area. This is "
			"invalid and the respective contact condition assignments are ignored in the calculation.",
			ZEK::MessageType::Warning, "", -1);
		for (const std::string & name : rejected)
			ZEK::postMessage("  '" + name + "'", ZEK::MessageType::Warning, "", -1);
	}
}

} // namespace KORVINA_MODEL
