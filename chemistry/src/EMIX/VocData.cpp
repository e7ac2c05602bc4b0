/*
 * Parses one nine-line VOC text entry and evaluates the temperature-dependent properties it holds.
 * read() fills the fields in line order and stops at the first line that fails, so a failed call
 * leaves the object partly filled. R(), Dair() and rhosat() then work on those fields, and the two
 * spline-based ones throw if their spline is still empty.
 */
#include <EMIX/VocData.h>

#include <ZEK/Exception.h>
#include <ZEK/StringUtils.h>

#include "../ChemistryText.h"

namespace EMIX {

namespace {

/*! Gas constant in J/(mol K). */
const double GAS_CONSTANT = 8.314472;

/*! A description or formula line: trimmed, and "undefined" stands for an empty text. */
std::string textValue(const std::string & line) {
	std::string s = ZEK::trimmed(line, HALITE::detail::TRIM_CHARS);
	if (s == "undefined")
		s.clear();
	return s;
}

using HALITE::detail::leadingNumber;

} // namespace


void VocData::clear() {
	*this = VocData();
}


bool VocData::read(const std::string & entryText, std::string & errmsg) {
	HALITE::detail::ClassicStream in(entryText);
	std::string lines[9];
	// A short entry is not rejected at once: the checks below run first, so the message names the
	// first unreadable quantity where there is one. The flag is tested at the end.
	const bool linesMissing = !HALITE::detail::readLines(in, lines, 9);

	HALITE::detail::ClassicStream line1(lines[0]);
	std::string keyword;
	// The first line must give a keyword and a numeric id; the keyword's spelling is not checked
	// here.
	if (!(line1 >> keyword >> m_id)) {
		errmsg += "[VocData::read]  Undefined or invalid VOC entry: \n  " + entryText + "\n";
		return false;
	}
	m_description = textValue(lines[1]);
	m_formula = textValue(lines[2]);
	if (!leadingNumber(lines[3], m_molarMass)) {
		errmsg += "[VocData::read]  Error reading molar mass in VOC entry: \n  " + entryText + "\n";
		return false;
	}
	if (!leadingNumber(lines[4], m_liquidDensity)) {
		errmsg += "[VocData::read]  Error reading liquid density in VOC entry: \n  " + entryText + "\n";
		return false;
	}
	std::string splineErr;
	if (!m_saturationDensity.tryRead(lines[5], lines[6], &splineErr)) {
		errmsg += splineErr + "\n";
		errmsg += "[VocData::read]  Error reading saturation density rhosat(T) of VOC entry: \n  " + entryText + "\n";
		return false;
	}
	if (!m_diffusionCoefficient.tryRead(lines[7], lines[8], &splineErr)) {
		errmsg += splineErr + "\n";
		errmsg += "[VocData::read]  Error reading diffusion coefficient Dair(T) of VOC entry: \n  " + entryText + "\n";
		return false;
	}
	if (linesMissing) {
		errmsg += "[VocData::read]  Missing data in VOC entry: \n  " + entryText + "\n";
		return false;
	}
	return true;
}


double VocData::R() const {
	// Specific gas constant: with a molar mass of 0.018 kg/mol this gives 8.314472/0.018, about
	// 462 J/(kg K). The molar mass must not be zero, which read() does not check.
	return GAS_CONSTANT/m_molarMass;
}


double VocData::Dair(double T) const {
	if (m_diffusionCoefficient.empty())
		throw ZEK::Exception("Missing diffusion coefficient spline data!", "[VocData::Dair]");
	return m_diffusionCoefficient.value(T);
}


double VocData::rhosat(double T) const {
	if (m_saturationDensity.empty())
		throw ZEK::Exception("Missing saturation density spline data!", "[VocData::rhosat]");
	return m_saturationDensity.value(T);
}

} // namespace EMIX
