/*
 * Reads the basic data of a salt and links its dissociation formula to the species of the library.
 * read() takes the head, a line of three numbers and then optional sections, and keeps the formula
 * as text. updateReferences() resolves that text once the species table is loaded, and
 * checkSplines() prepares the dissociation enthalpy spline.
 */
#include <HALITE/SaltBaseData.h>

#include <ZEK/StringUtils.h>

#include <HALITE/SaltLibrary.h>
#include <HALITE/Species.h>

#include "../ChemistryText.h"

namespace HALITE {

namespace {

/*! Reads one number from the text into value; leaves value unchanged when there is none. */
void readOptionalNumber(std::istream & in, double & value) {
	// A failed extraction may write 0 into its target, so a local variable takes the number and
	// protects the old value.
	double v;
	if (in >> v)
		value = v;
}

} // namespace


bool SaltBaseData::read(const std::string & entry, std::string & errmsg) {
	detail::ClassicStream in(entry);
	if (!detail::readEntityHead(in, "[SaltBaseData::read]", m_name, m_dissociation, errmsg))
		return false;
	std::string line;

	if (!detail::readLine(in, line))
		line.clear();
	{
		detail::ClassicStream lineStrm(line);
		if (!(lineStrm >> m_molarMass >> m_baseValue2 >> m_baseValue3)) {
			errmsg += "[SaltBaseData::read]  Invalid or missing data in entry '" + m_name + "', got '" + line + "'.\n";
			return false;
		}
	}

	// The sections may come in any order or be absent; a repeated one overwrites what it sets.
	while (detail::readLine(in, line)) {
		if (detail::consistsOf(line, detail::TRIM_CHARS))
			continue;
		detail::ClassicStream lineStrm(line);
		std::string keyword, argument;
		lineStrm >> keyword >> argument;
		if (keyword == "Anhydrate") {
			m_anhydrate = argument;
		}
		else if (keyword == "Function") {
			ZEK::LinearSpline spline;
			// The block is consumed before its id is checked. The local spline keeps m_hdiss
			// unchanged if either step fails.
			if (!detail::readFunctionBlock(in, "[SaltBaseData::read]", spline, errmsg))
				return false;
			if (argument != "Hdiss") {
				errmsg += "[SaltBaseData::read]  Expected linear spline function id, got '" + argument + "'!\n";
				return false;
			}
			m_hdiss = spline;
		}
		else if (keyword == "Kinetics") {
			std::string precipitationLine, dissolutionLine;
			// Both lines have to exist, precipitation first, even though the numbers on them are
			// optional.
			if (!detail::readLine(in, precipitationLine) || !detail::readLine(in, dissolutionLine)) {
				errmsg += "[SaltBaseData::read]  Missing data in 'Kinetics' section!\n";
				return false;
			}
			// a missing number keeps the unset marker, so that the rate calculation reports it
			detail::ClassicStream pStrm(precipitationLine);
			readOptionalNumber(pStrm, m_K_p);
			readOptionalNumber(pStrm, m_g_p);
			detail::ClassicStream sStrm(dissolutionLine);
			readOptionalNumber(sStrm, m_K_sol);
			readOptionalNumber(sStrm, m_g_sol);
		}
		else {
			errmsg += "[SaltBaseData::read]  Expected keyword 'Function' or 'Kinetics' in line '" + line + "'.\n";
			return false;
		}
	}
	return true;
}


bool SaltBaseData::updateReferences(const SaltLibrary & lib, std::string & errmsg) {
	// Starting from an empty list lets the method run again without doubling the terms.
	m_dissociationTerms.clear();
	detail::ClassicStream in(m_dissociation);
	int count;
	std::string id;
	// Reads pairs of count and species id: "1 Na+ 1 Cl- 2 H2O" gives two terms and a water count
	// of 2, provided both ions are in the library.
	while (in >> count >> id) {
		if (id == "H2O") {
			m_waterCount = count;
			continue;
		}
		const int idx = lib.speciesIndex(id);
		if (idx < 0) {
			errmsg += "[SaltBaseData::updateReferences]  " + std::string("Ion species '") + id + "' in dissociation string is unknown in database!\n";
			return false;
		}
		// The address points into the library's species vector and becomes invalid when that
		// vector is refilled or grows.
		m_dissociationTerms.push_back(DissociationTerm(&lib.m_species[static_cast<std::size_t>(idx)], idx, count));
	}
	// Water has no term of its own, so at least two other species are needed.
	if (m_dissociationTerms.size() < 2) {
		errmsg += "[SaltBaseData::updateReferences]  " + std::string("Invalid dissociation information for solution species '") + m_name + "'!\n";
		return false;
	}
	return true;
}


bool SaltBaseData::checkSplines(std::string & errmsg) {
	// The enthalpy spline is optional; an empty one counts as valid.
	if (!m_hdiss.empty())
		return m_hdiss.validateAndComputeSlopes(errmsg);
	return true;
}

} // namespace HALITE
