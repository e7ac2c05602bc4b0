/*
 * Reads, checks and classifies a grid given as cell widths in three directions plus the parameter
 * ThetaZ. The constructor supplies one cell of width 1 for y and z, so a section needs to give
 * only the x widths. After readXML(), checkParameters() tests that widths exist and have a valid
 * sign, while cellWidthProblem() and checkCellWidths() apply the physical limits as a separate
 * step. fullRange() and geometry() derive their results from the vectors on each call and store
 * nothing.
 */
#include <KORVINA/Disc.h>

#include <algorithm>
#include <string>

#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/PhysicalRange.h>

#include "SectionReading.h"

namespace KORVINA {

namespace {

const char * const X_MISSING = "Invalid discretization found in section 'Discretization', x-steps vector is missing.";
const char * const Y_MISSING = "Invalid discretization found in section 'Discretization', y-steps vector is missing.";
const char * const Z_MISSING = "Invalid discretization found in section 'Discretization', z-steps vector is missing.";

/*! Throws the "is missing" error of the first direction without widths. */
void checkNotEmpty(const Disc & d, const char * funcId) {
	if (d.XSteps.m_data.empty())
		throw ZEK::Exception(X_MISSING, funcId);
	if (d.YSteps.m_data.empty())
		throw ZEK::Exception(Y_MISSING, funcId);
	if (d.ZSteps.m_data.empty())
		throw ZEK::Exception(Z_MISSING, funcId);
}

/*! True when every width is above 0 (with allowZero: at least 0); not-a-number fails. */
bool widthsValid(const ZEK::UnitVector & v, bool allowZero) {
	// An empty vector passes, because all_of is true without elements; checkParameters() therefore
	// calls checkNotEmpty() first.
	return std::all_of(v.m_data.begin(), v.m_data.end(),
					   [allowZero](double w) { return allowZero ? w >= 0 : w > 0; });
}

} // namespace


// XSteps stays empty on purpose of readXML(), which refuses a section without it. The single z
// width of 1 makes geometry() return GT_2D until other z widths are read.
Disc::Disc() {
	XSteps.m_unit = ZEK::Unit("m");
	YSteps.m_unit = ZEK::Unit("m");
	YSteps.m_data.assign(1, 1.0);
	ZSteps.m_unit = ZEK::Unit("m");
	ZSteps.m_data.assign(1, 1.0);
	ThetaZ = ZEK::Parameter("ThetaZ", 0, "Deg");
}


void Disc::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[Disc::readXML]";
	SectionReading::refuseRepeated(element, nullptr, { "XSteps", "YSteps", "ZSteps" });
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		SectionReading::readChild(c, "Discretization", FUNC_ID, [&]() {
			const std::string & cName = c->ValueStr();
			ZEK::UnitVector * vec = nullptr;
			if (cName == "XSteps")
				vec = &XSteps;
			else if (cName == "YSteps")
				vec = &YSteps;
			else if (cName == "ZSteps")
				vec = &ZSteps;

			if (vec != nullptr) {
				std::string unit, text;
				ZEK::readElementTextAndAttribute(c, "unit", unit, text, true);
				vec->read(text + " " + unit, true);
				// the step widths are lengths: "0.01 s" would be taken as 0.01 m
				SectionReading::checkUnitOfQuantity(cName, unit, "m");
			}
			else if (cName == "ZEK:Parameter") {
				// An unknown parameter or element only raises a warning and is skipped, so the
				// rest of the section is still read.
				std::string name, unit;
				double value = 0;
				ZEK::readParameterElement(c, name, unit, value);
				if (name == "ThetaZ")
					ThetaZ = ZEK::Parameter(name, value, unit);
				else
					ZEK::postFormattedMessage(ZEK::MessageFormatter("Unknown parameter '%1' in 'Discretization' section.")
											  .arg(name), ZEK::MessageType::Warning, nullptr, -1);
			}
			else {
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Unknown element '%1' in 'Discretization' section.")
										  .arg(cName), ZEK::MessageType::Warning, nullptr, -1);
			}
		});
	}
	// Only x is tested here since y and z have defaults; checkParameters() tests all three
	// directions.
	if (XSteps.m_data.empty())
		throw ZEK::Exception(X_MISSING, FUNC_ID);
}


// Throws on the first failure and wraps it in a second exception that names the Disc. A z vector
// {0} passes, but {0, 0.1} fails, because zero is allowed only for a single z width.
void Disc::checkParameters() const {
	const char * const FUNC_ID = "[Disc::checkParameters]";
	try {
		checkNotEmpty(*this, FUNC_ID);
		if (!widthsValid(XSteps, false))
			throw ZEK::Exception("Invalid discretization found in section 'Discretization', x-steps vector contains negative or zero width.", FUNC_ID);
		if (!widthsValid(YSteps, false))
			throw ZEK::Exception("Invalid discretization found in section 'Discretization', y-steps vector contains negative or zero width.", FUNC_ID);
		// a single z width of 0 marks the rotation-symmetric geometry
		if (!widthsValid(ZSteps, ZSteps.m_data.size() == 1))
			throw ZEK::Exception("Invalid discretization found in section 'Discretization', z-steps vector contains negative or zero width.", FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Disc has invalid parameters.", FUNC_ID);
	}
}


// Returns the text of the first problem, or an empty string if there is none, so a caller can use
// the result without catching an exception. Directions are searched in the order x, y, z.
std::string Disc::cellWidthProblem() const {
	// The steps are held by reference: this avoids copying the vectors and lets the loop recognise
	// ZSteps by its address.
	struct Direction { const ZEK::UnitVector & steps; const char * vector; const char * element; };
	const Direction directions[3] = { { XSteps, "x-steps", "column" }, { YSteps, "y-steps", "row" },
									  { ZSteps, "z-steps", "stack plane" } };
	for (const Direction & d : directions) {
		const std::vector<double> & w = d.steps.m_data;
		// a single z width of 0 marks the rotation-symmetric geometry
		if (&d.steps == &ZSteps && w.size() == 1 && w[0] == 0)
			continue;
		// The index in the message counts from 0, so the third x width is reported as column 2.
		for (std::size_t i = 0; i < w.size(); ++i) {
			const std::string problem = PhysicalRange::problem(PhysicalRange::CellWidth, w[i]);
			if (!problem.empty())
				return ZEK::MessageFormatter("%1 vector: width %2 m of %3 %4 is %5").arg(d.vector)
					.arg(ZEK::roundTripText(w[i])).arg(d.element).arg(i).arg(problem).str();
		}
	}
	return std::string();
}


void Disc::checkCellWidths() const {
	const std::string problem = cellWidthProblem();
	if (!problem.empty())
		throw ZEK::Exception("Invalid discretization found in section 'Discretization', " + problem,
							 "[Disc::checkCellWidths]");
}


// Spans all cells from index 0 to the last index: 10 x, 5 y and 1 z widths give 0, 0, 0 to 9, 4,
// 0. The check for empty vectors must come first, as size() - 1 of an empty one would wrap around
// to a huge number.
Range Disc::fullRange() const {
	checkNotEmpty(*this, "[Disc::fullRange]");
	Range r;
	r.set(0, 0, 0, static_cast<unsigned int>(XSteps.m_data.size() - 1),
		  static_cast<unsigned int>(YSteps.m_data.size() - 1), static_cast<unsigned int>(ZSteps.m_data.size() - 1));
	return r;
}


// One z width of exactly 0 gives GT_RSym, one of any other value GT_2D. Every other count gives
// GT_3D, including an empty vector, which is not refused here.
Disc::geometry_t Disc::geometry() const {
	if (ZSteps.m_data.size() == 1)
		return ZSteps.m_data[0] == 0 ? GT_RSym : GT_2D;
	return GT_3D;
}

} // namespace KORVINA
