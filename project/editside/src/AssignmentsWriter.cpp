// Writers of the Discretization and Assignments sections, and the range text operations.

#include <KORVINA/Assignments.h>
#include <KORVINA/Disc.h>
#include <KORVINA/Range.h>

#include <locale>
#include <sstream>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/XmlElementWriters.h>

#include "WriterHelpers.h"

namespace KORVINA {

// ---- Range ----

Range Range::fromString(const std::string & text) {
	// one rule for a range, whether it comes from a project file or from the editor
	Range r;
	// Only a ZEK::Exception is rethrown with the offending text added; other exception types pass
	// through unchanged.
	try {
		r.read(text);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Invalid or unsupported range format '%1'").arg(text),
			"[Range::fromString]");
	}
	return r;
}


void Range::writeXML(TiXmlElement * parent) const {
	writer::appendTextElement(parent, "Range", toString());
}


bool Range::operator==(const Range & other) const {
	return m_left == other.m_left && m_bottom == other.m_bottom && m_back == other.m_back &&
		m_right == other.m_right && m_top == other.m_top && m_front == other.m_front;
}


// Lexicographic order over left, bottom, back, right, top and front: the first differing index
// decides. A range with left 0 and bottom 5 therefore sorts before one with left 1 and bottom 0.
// Equal ranges give false, as ordered containers require.
bool Range::operator<(const Range & other) const {
	const unsigned int a[6] = { m_left, m_bottom, m_back, m_right, m_top, m_front };
	const unsigned int b[6] = { other.m_left, other.m_bottom, other.m_back, other.m_right, other.m_top, other.m_front };
	for (int i = 0; i < 6; ++i) {
		if (a[i] != b[i])
			return a[i] < b[i];
	}
	return false;
}


// Bounds are inclusive, so a range contains itself; sharing an edge does not rule containment out.
bool Range::contains(const Range & other) const {
	return other.m_left >= m_left && other.m_right <= m_right &&
		other.m_bottom >= m_bottom && other.m_top <= m_top &&
		other.m_back >= m_back && other.m_front <= m_front;
}


// ---- Assignment ----

namespace {

/*! The matrix as "[a,b,c;d,e,f;g,h,i]": group i holds the i-th number of each stored vector,
	in the row-by-row form the reader parses. Values keep their full precision. */
std::string matrixText(const DenseMatrix & m) {
	std::ostringstream strm;
	// The classic locale fixes the decimal point. A locale with a decimal comma would make numbers
	// indistinguishable from the "," between them.
	strm.imbue(std::locale::classic());
	// 17 significant digits are enough for any double to read back as the same value.
	strm.precision(17);
	strm << "[";
	// Semicolons separate rows and commas the numbers in a row: a 2 by 2 unit matrix becomes
	// "[1,0;0,1]", and a matrix without rows "[]".
	for (unsigned int r = 0; r < m.m_rows; ++r) {
		if (r > 0)
			strm << ";";
		for (unsigned int c = 0; c < m.m_cols; ++c) {
			if (c > 0)
				strm << ",";
			strm << m(r, c);
		}
	}
	strm << "]";
	return strm.str();
}

} // namespace


void Assignment::writeXML(TiXmlElement * parent, bool detailedOutput) const {
	// Both keywords are looked up before the first node is appended, so an exception from either
	// lookup leaves the parent unchanged.
	const std::string typeKw = writer::keyword("Assignment::type_t", m_type);
	const std::string locationKw = writer::keyword("Assignment::location_t", m_location);
	ZEK::appendXMLComment(parent, std::string());
	TiXmlElement * e = writer::appendTextElement(parent, "Assignment", std::string());
	e->SetAttribute("type", typeKw);
	e->SetAttribute("location", locationKw);
	writer::appendTextElement(e, "Reference", m_reference);
	if (!m_name.empty())
		writer::appendTextElement(e, "AssignmentName", m_name);
	// The mapping belongs to materials only. UUU is left out of normal output and appears just in
	// detailed output, while any other mapping is always written.
	if (m_type == AT_Material && (detailedOutput || m_anisotropyInitType != UUU)) {
		writer::appendTextElement(e, "Mapping", writer::keyword("Assignment::AnisotropyInitType", m_anisotropyInitType));
		// Matrices are written only for the UserMatrix mapping; any held under another mapping do
		// not reach the XML.
		if (m_anisotropyInitType == UserMatrix && !m_rotationMatrices.empty()) {
			// The project reader takes every child of DirectionRotationMatrix as a holder of one
			// RotationMatrixInstance element, so each instance gets its own holder element;
			// instances written directly below DirectionRotationMatrix would not read back.
			TiXmlElement * matrices = writer::appendTextElement(e, "DirectionRotationMatrix", std::string());
			for (const auto & m : m_rotationMatrices) {
				TiXmlElement * holder = writer::appendTextElement(matrices, "RotationMatrix", std::string());
				ZEK::appendElementWithAttribute(holder, "RotationMatrixInstance", "elementID",
					std::to_string(m.first), matrixText(m.second));
			}
		}
	}
	// The location decides which geometry is written: a coordinate assignment gets its point, any
	// other its index range. The ID 0 and the empty hint leave both optional attributes off the
	// point.
	if (m_location == AL_Coordinate)
		ZEK::appendPoint3DElement(e, 0, std::string(), m_x, m_y, m_z);
	else
		m_range.writeXML(e);
}


// Name, mapping, matrices and coordinates do not take part, so assignments differing only in these
// count as equal. Assignments::mergedMaterialAssignments() relies on this operator to find its
// entries, so a change here also affects which ones it erases.
bool Assignment::operator==(const Assignment & other) const {
	return m_type == other.m_type && m_location == other.m_location && m_range == other.m_range &&
		m_reference == other.m_reference;
}


void Assignments::writeXML(TiXmlElement * parent, bool detailedOutput) const {
	// An empty list writes nothing at all, not even the heading comment or the separator.
	if (m_assignments.empty())
		return;
	ZEK::appendXMLComment(parent, "List of all assignments of materials and conditions");
	TiXmlElement * e = writer::appendTextElement(parent, "Assignments", std::string());
	for (const Assignment & a : m_assignments)
		a.writeXML(e, detailedOutput);
	ZEK::appendSeparatorComment(parent);
}


// ---- Disc ----

void Disc::writeXML(TiXmlElement * parent) const {
	// A default-constructed Disc serves as the reference, so a change to the defaults also changes
	// when the section is omitted.
	const Disc defaults;
	const bool isDefault = !(XSteps != defaults.XSteps) && !(YSteps != defaults.YSteps) &&
		!(ZSteps != defaults.ZSteps) && !writer::differ(ThetaZ, defaults.ThetaZ);
	if (isDefault)
		return;
	ZEK::appendXMLComment(parent, "Discretization data (grid and sketches)");
	TiXmlElement * e = writer::appendTextElement(parent, "Discretization", std::string());
	if (!XSteps.m_data.empty())
		ZEK::appendUnitVectorElement(e, "XSteps", XSteps.m_unit.name(), XSteps.m_data, true);
	// A single step of value 1 is treated as no division in this direction and is omitted: {1} is
	// skipped, while {0.2} and {1, 1} are written. XSteps has no such exception. The test looks at
	// the bare number, not at the unit.
	if (YSteps.m_data.size() > 1 || (YSteps.m_data.size() == 1 && YSteps.m_data[0] != 1))
		ZEK::appendUnitVectorElement(e, "YSteps", YSteps.m_unit.name(), YSteps.m_data, true);
	if (ZSteps.m_data.size() > 1 || (ZSteps.m_data.size() == 1 && ZSteps.m_data[0] != 1))
		ZEK::appendUnitVectorElement(e, "ZSteps", ZSteps.m_unit.name(), ZSteps.m_data, true);
	if (writer::valueInIOUnit(ThetaZ) != 0)
		ZEK::appendParameterElement(e, "ThetaZ", ThetaZ);
	ZEK::appendSeparatorComment(parent);
}

} // namespace KORVINA
