#ifndef KORVINA_SideAssignmentsH
#define KORVINA_SideAssignmentsH

#include <string>
#include <vector>

namespace KORVINA {

class Assignment;
class Project;

/*! The rules the set-up of a run applies to the cell sides interfaces and contact conditions are
	assigned to, on the project as it is read: a boundary side (material on one side, void or the
	grid's edge on the other) takes one interface, and none on the rotation axis of a
	rotation-symmetric geometry; a side between two material cells takes one contact condition.
	A cell is material where the last material assignment covering it names a material reference
	(not VOID), as the run's set-up assigns materials. The editor names what the run would refuse
	when it opens a project, with the run's own texts.
*/
class SideAssignments {
public:
	/*! "The right side of cell [2, 0, 0] has two interfaces: 'Room' and 'Facade'." for side (i, j, k)
		of direction (0 x, 1 y, 2 z); the cell is the side's lower neighbour when that one is
		material (lowerIsCell), else its upper neighbour. */
	static std::string twoInterfacesText(int direction, unsigned int i, unsigned int j, unsigned int k,
										 bool lowerIsCell, const std::string & first, const std::string & second);

	/*! "The left sides of cells [0, 3..9, 0] have two interfaces: 'Room' and 'Facade'." for the cells
		from firstCell to lastCell whose sides of direction (0 x, 1 y, 2 z) hold two interfaces, on
		their upper side (lowerIsCell) or their lower one; for a single cell the text above. */
	static std::string twoInterfacesText(int direction, const unsigned int (&firstCell)[3],
										 const unsigned int (&lastCell)[3], bool lowerIsCell,
										 const std::string & first, const std::string & second);

	/*! "Duplicate assignment of contact condition 'Joint' to the right sides of [1, 0, 0] - [1, 1, 0]: a
		side between two materials takes one contact condition." for the assignment that puts a contact
		condition on a side that holds one already. */
	static std::string twoContactConditionsText(const Assignment & a);

	/*! The text the run refuses an interface on the rotation axis with. */
	static const char * const ROTATION_AXIS_TEXT;

	/*! What the set-up of a run would refuse in the project's side assignments, in the order the run
		meets them: one text per pair of assignments that put two interfaces on the same sides, with
		the cells these sides belong to (the first interface assigned stays),
		one for an interface on the rotation axis and one per contact condition assignment that
		overlaps another; empty when there is nothing. An assignment that names no interface or contact
		condition comes first, with the text the run's clean-up refuses it with. Assignments that lie
		outside the grid are left to the checks that name them.
	*/
	static std::vector<std::string> problems(const Project & project);
};

} // namespace KORVINA

#endif // KORVINA_SideAssignmentsH
