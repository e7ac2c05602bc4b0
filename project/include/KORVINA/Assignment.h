#ifndef KORVINA_AssignmentH
#define KORVINA_AssignmentH

#include <map>
#include <string>

#include <KORVINA/DenseMatrix.h>
#include <KORVINA/Range.h>

class TiXmlElement;

namespace KORVINA {

class Disc;

/*! Places one definition of the project (material, interface, condition or output) on the
	construction grid: on a block of elements, on one side of that block, or on a point.
*/
class Assignment {
public:
	/*! Kind of definition assigned (keywords of "Assignment::type_t"). */
	enum type_t {
		AT_Material,			// Keyword: Material
		AT_Interface,			// Keyword: Interface
		AT_InitialCondition,	// Keyword: InitialCondition
		AT_FieldCondition,		// Keyword: FieldCondition
		AT_ContactCondition,	// Keyword: ContactCondition
		AT_Output,				// Keyword: Output
		NUM_AT
	};

	/*! Where in the range the definition applies (keywords of "Assignment::location_t"). */
	enum location_t {
		AL_Element,		// Keyword: Element		the whole range
		AL_Left,		// Keyword: Left
		AL_Right,		// Keyword: Right
		AL_Bottom,		// Keyword: Bottom
		AL_Top,			// Keyword: Top
		AL_Back,		// Keyword: Back
		AL_Front,		// Keyword: Front
		AL_Coordinate,	// Keyword: Coordinate	the point m_x, m_y, m_z
		NUM_AL
	};

	/*! Orientation of a material's directions U, V, W in the grid
		(keywords of "Assignment::AnisotropyInitType").
	*/
	enum AnisotropyInitType {
		UUU, VVV, WWW, UVV, UUV, UVU, VUU, VUV, VVU, UVW, UWV, VUW, VWU, WUV, WVU,
		UserMatrix,		// rotation matrices per element in m_rotationMatrices
		NUM_AnisotropyInitType
	};

	/*! Reads an Assignment element. Throws a ZEK::Exception. */
	void readXML(const TiXmlElement * element);

	/*! Checks the point (Coordinate assignments) or the range against the number of widths of
		the discretisation. Throws a ZEK::Exception.
	*/
	void checkParameters(const Disc & disc) const;

	/*! The range's formattedString(), followed by " : " and the location keyword unless the
		location is Element.
	*/
	std::string rangeAndLocationString() const;

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends an empty comment and the Assignment element. Throws for an undefined type or
		location. */
	void writeXML(TiXmlElement * parent, bool detailedOutput) const;
	/*! Equal type, location, range and reference (name, mapping, matrices and point are not compared). */
	bool operator==(const Assignment & other) const;
	bool operator!=(const Assignment & other) const { return !(*this == other); }

	/*! Kind of definition assigned. */
	type_t								m_type = NUM_AT;
	/*! Where in the range it applies; set by every reader. */
	location_t							m_location = AL_Element;
	/*! Block of elements. */
	Range								m_range;
	/*! Name of the assigned definition. */
	std::string							m_reference;
	/*! Optional name of the assignment itself. */
	std::string							m_name;
	/*! Orientation of a material's directions. */
	AnisotropyInitType					m_anisotropyInitType = UUU;
	/*! User rotation matrices per element number, used with UserMatrix. */
	std::map<int, DenseMatrix>			m_rotationMatrices;
	/*! The point of a Coordinate assignment, in m. */
	double								m_x = 0;
	double								m_y = 0;
	double								m_z = 0;
};

} // namespace KORVINA

#endif // KORVINA_AssignmentH
