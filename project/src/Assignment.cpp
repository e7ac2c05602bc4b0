/*
 * Reads and checks the records that tie a named reference to a part of the grid, given either as a
 * range of cells or as a point. readXML() takes type and location from attributes, then fills the
 * remaining members from the child elements. checkParameters() needs the finished grid to judge
 * the range, so it is a separate later step. rangeAndLocationString() gives the range and location
 * as text.
 */
#include <KORVINA/Assignment.h>

#include "SectionReading.h"

#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/Disc.h>
#include <KORVINA/KeywordList.h>

namespace KORVINA {

namespace {

/*! Text of an element, empty when it has none. */
std::string textOf(const TiXmlElement * e) {
	// GetText() gives null for an empty element, which must not reach the std::string constructor.
	const char * t = e->GetText();
	return t != nullptr ? t : "";
}

/*! Reads the rotation matrices of a DirectionRotationMatrix element into matrices. */
void readRotationMatrices(const TiXmlElement * element, std::map<int, DenseMatrix> & matrices) {
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		std::string idText, matrixText;
		ZEK::readSingleElement(c, "RotationMatrixInstance", "elementID", idText, matrixText);
		DenseMatrix m;
		// The matrix gets its 3 x 3 size before the text is read into it.
		m.resize(3, 3);
		matrixFromText(matrixText, m);
		const int id = ZEK::string2val<int>(idText);
		// A later matrix with the same id replaces the earlier one.
		matrices[id] = m;
	}
}

} // namespace


void Assignment::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[Assignment::readXML]";

	const char * attrib = element->Attribute("type");
	if (attrib == nullptr)
		throw ZEK::Exception("Expected 'type' attribute in Assignment.", FUNC_ID);
	try {
		// The type has to be known before the location is read, because the check of the location
		// depends on it.
		m_type = static_cast<type_t>(SectionReading::keyword(attrib, "type", "Assignment::type_t"));
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Invalid value for 'type' attribute in Assignment.", FUNC_ID);
	}

	attrib = element->Attribute("location");
	if (attrib == nullptr)
		throw ZEK::Exception("Expected 'location' attribute in Assignment.", FUNC_ID);
	try {
		m_location = static_cast<location_t>(SectionReading::keyword(attrib, "location", "Assignment::location_t"));
		// Interfaces and contact conditions belong to cell sides, so a location that means the
		// cell itself is refused for them.
		if ((m_type == AT_Interface || m_type == AT_ContactCondition) && m_location == AL_Element)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid location for assignment of type '%1'.")
								 .arg(KeywordList::Keyword("Assignment::type_t", m_type)), FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Invalid value for 'location' attribute in Assignment.", FUNC_ID);
	}

	// These children fill single members, where a second element would overwrite the first.
	// DirectionRotationMatrix is not listed: several such elements add to the same map.
	SectionReading::refuseRepeated(element, nullptr, { "Reference", "Range", "ZEK:Point3D", "Mapping" });
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string & cName = c->ValueStr();
		try {
			if (cName == "Reference")
				m_reference = textOf(c);
			else if (cName == "AssignmentName" || cName == "Name")
				m_name = textOf(c);
			else if (cName == "Range")
				m_range.readXML(c);
			else if (cName == "ZEK:Point3D") {
				// The reader function delivers an id and a hint too; both are dropped and only the
				// coordinates are kept.
				unsigned int id;
				std::string hint;
				ZEK::readPoint3DElement(c, id, hint, m_x, m_y, m_z);
			}
			else if (cName == "Mapping")
				m_anisotropyInitType = static_cast<AnisotropyInitType>(
					SectionReading::readKeyword(c, "Assignment::AnisotropyInitType"));
			else if (cName == "DirectionRotationMatrix")
				readRotationMatrices(c, m_rotationMatrices);
			else
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown XML tag with name '%1' in Assignment element.")
									 .arg(cName), FUNC_ID);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading element '%1' in Assignment element.")
								 .arg(cName), FUNC_ID);
		}
		catch (std::exception & ex) {
			// Failures of other kinds cannot be nested as a ZEK::Exception, so their text is put
			// into the new message instead.
			throw ZEK::Exception(ZEK::MessageFormatter("%1\nError reading element '%2 in Assignment element.")
								 .arg(ex.what()).arg(cName), FUNC_ID);
		}
	}
}


void Assignment::checkParameters(const Disc & disc) const {
	const char * const FUNC_ID = "[Assignment::checkParameters]";
	try {
		// A point assignment is judged by its coordinates alone; its range is not looked at. Only
		// the lower limit is tested, and zero is accepted.
		if (m_location == AL_Coordinate) {
			// negated comparisons also refuse not-a-number coordinates
			if (!(m_x >= 0))
				throw ZEK::Exception("Invalid x-coordinate.", FUNC_ID);
			if (!(m_y >= 0))
				throw ZEK::Exception("Invalid y-coordinate.", FUNC_ID);
			if (!(m_z >= 0))
				throw ZEK::Exception("Invalid z-coordinate.", FUNC_ID);
		}
		else {
			// Range indices count cells from zero, so the number of steps is the first invalid
			// index: with 5 x-steps, 4 is accepted and 5 refused. An axis without steps refuses
			// every index.
			const std::size_t nx = disc.XSteps.m_data.size();
			const std::size_t ny = disc.YSteps.m_data.size();
			const std::size_t nz = disc.ZSteps.m_data.size();
			if (m_range.m_left >= nx)
				throw ZEK::Exception("Invalid attribute 'left' in Range.", FUNC_ID);
			if (m_range.m_right >= nx)
				throw ZEK::Exception("Invalid attribute 'right' in Range.", FUNC_ID);
			if (m_range.m_bottom >= ny)
				throw ZEK::Exception("Invalid attribute 'bottom' in Range.", FUNC_ID);
			if (m_range.m_top >= ny)
				throw ZEK::Exception("Invalid attribute 'top' in Range.", FUNC_ID);
			if (m_range.m_back >= nz)
				throw ZEK::Exception("Invalid attribute 'back' in Range.", FUNC_ID);
			if (m_range.m_front >= nz)
				throw ZEK::Exception("Invalid attribute 'front' in Range.", FUNC_ID);
		}
	}
	catch (ZEK::Exception & ex) {
		// Adds the reference and the range to the reason, so the record can be found among many.
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Assignment with name '%1' and range '%2' has invalid parameters.")
							 .arg(m_reference).arg(m_range.toString()), FUNC_ID);
	}
}


std::string Assignment::rangeAndLocationString() const {
	std::string s = m_range.formattedString();
	// The location is appended only when it is not the cell itself, so a plain cell range stays
	// short.
	if (m_location != AL_Element)
		s += std::string(" : ") + KeywordList::Keyword("Assignment::location_t", m_location);
	return s;
}

} // namespace KORVINA
