#ifndef KORVINA_AssignmentsH
#define KORVINA_AssignmentsH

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

	/*! The assignments. */
	std::vector<Assignment>	m_assignments;
};

} // namespace KORVINA

#endif // KORVINA_AssignmentsH
