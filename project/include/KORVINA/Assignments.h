#ifndef KORVINA_AssignmentsH
#define KORVINA_AssignmentsH

#include <string>
#include <vector>

#include <KORVINA/Assignment.h>

class TiXmlElement;

namespace KORVINA {

class Disc;

/*! The Assignments section of a project: the assignments in file order. */
class Assignments {
public:
	/*! Appends the assignments of an Assignments element. Throws a ZEK::Exception. */
	void readXML(const TiXmlElement * element);

	/*! Checks every assignment against the discretisation. Throws a ZEK::Exception. */
	void checkParameters(const Disc & disc) const;

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends comment, Assignments element and separator; nothing for an empty list. */
	void writeXML(TiXmlElement * parent, bool detailedOutput) const;

	// ---- Assignment editing that comes with the editor-side library (KORVINAEDIT); defined there ----

	/*! Sets the reference of every assignment of that type that refers to oldName to newName. */
	void renameReference(Assignment::type_t type, const std::string & oldName, const std::string & newName);

	/*! The non-material assignments, then the material assignments regrouped into few rectangles
		per material name (2D; "VOID" and unassigned elements get no assignment). */
	static std::vector<Assignment> mergedMaterialAssignments(const std::vector<Assignment> & assignments);
	/*! The non-material assignments, then the material assignments regrouped into rectangles of
		assignments with equal properties (2D). */
	static std::vector<Assignment> simplifiedMaterialAssignments(const std::vector<Assignment> & assignments);
	/*! The 3D form of simplifiedMaterialAssignments(): boxes over stack planes. */
	static std::vector<Assignment> simplifiedMaterialAssignments3D(const std::vector<Assignment> & assignments);
	/*! The assignments of one definition; with location Element merged into boxes. */
	static std::vector<Assignment> mergedAssignments3D(const std::vector<Assignment> & assignments,
		Assignment::type_t type, const std::string & reference, Assignment::location_t location);
	/*! Index of the first prototype equal to the assignment without its range; appends the
		assignment when there is none. */
	static unsigned int prototypeIndex(const Assignment & assignment, std::vector<Assignment> & prototypes);

	/*! The assignments. */
	std::vector<Assignment>	m_assignments;
};

} // namespace KORVINA

#endif // KORVINA_AssignmentsH
