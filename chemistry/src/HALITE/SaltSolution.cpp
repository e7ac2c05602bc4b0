/*
 * Reads the record of a dissolved salt, links its ions to the species table and prepares its
 * splines. read expects the entry head, a line of solid species IDs, a line with Tref and Ea, and
 * then any number of function blocks. updateReferences parses the dissociation text stored by
 * read, so it must run later and with the species table filled.
 */
#include <HALITE/SaltSolution.h>

#include <ZEK/StringUtils.h>

#include <HALITE/SaltLibrary.h>
#include <HALITE/Species.h>

#include "../ChemistryText.h"

namespace HALITE {

bool SaltSolution::read(const std::string & entry, std::string & errmsg) {
	detail::ClassicStream in(entry);
	if (!detail::readEntityHead(in, "[SaltSolution::read]", m_name, m_dissociation, errmsg))
		return false;
	std::string line;

	if (!detail::readLine(in, line)) {
		errmsg += "[SaltSolution::read]  Missing solid species IDs in entry '" + m_name + "'.\n";
		return false;
	}
	m_solidSpeciesIDs = ZEK::trimmed(line, detail::TRIM_CHARS);

	// A missing line is treated as an empty one, so the parse below fails and reports it.
	if (!detail::readLine(in, line))
		line.clear();
	{
		detail::ClassicStream lineStrm(line);
		if (!(lineStrm >> m_Tref >> m_Ea)) {
			errmsg += "[SaltSolution::read]  Error reading Tref and Ea from line '" + line + "'.\n";
			return false;
		}
	}

	while (detail::readLine(in, line)) {
		if (detail::consistsOf(line, detail::TRIM_CHARS))
			continue;
		detail::ClassicStream lineStrm(line);
		std::string keyword, id;
		lineStrm >> keyword >> id;
		if (keyword != "Function") {
			errmsg += "[SaltSolution::read]  Expected keyword 'Function' in line '" + line + "'.\n";
			return false;
		}
		ZEK::LinearSpline spline;
		// The block is taken from the entry stream itself, which leaves the next loop pass at the
		// line after it.
		if (!detail::readFunctionBlock(in, "[SaltSolution::read]", spline, errmsg))
			return false;
		// A repeated id replaces the earlier spline, while transition curves accumulate.
		if (id == "density")				m_density = spline;
		else if (id == "cT")				m_cT = spline;
		else if (id == "csat")				m_csat = spline;
		else if (id == "aw")				m_aw = spline;
		else if (id == "gammaw")			m_gammaw = spline;
		else if (id == "relEta")			m_relEta = spline;
		else if (id == "Ds")				m_Ds = spline;
		else if (id == "TransitionCurve")	m_transitionCurves.push_back(spline);
		else {
			errmsg += "[SaltSolution::read]  Expected linear spline function id, got '" + id + "'!\n";
			return false;
		}
	}
	return true;
}


bool SaltSolution::updateReferences(const SaltLibrary & lib, std::string & errmsg) {
	// Makes the call repeatable without doubling terms.
	m_dissociationTerms.clear();
	detail::ClassicStream in(m_dissociation);
	int count;
	std::string id;
	while (in >> count >> id) {
		const int idx = lib.speciesIndex(id);
		if (idx < 0) {
			errmsg += "[SaltSolution::updateReferences]  " + std::string("Ion species '") + id + "' in dissociation string is unknown in database!\n";
			return false;
		}
		const Species & s = lib.m_species[static_cast<std::size_t>(idx)];
		if (s.m_type != Species::ION) {
			errmsg += "[SaltSolution::updateReferences]  " + std::string("Species '") + id + "' in dissociation string is not defined as ion!\n";
			return false;
		}
		// The term refers to an element of m_species by address and index, so the references must
		// be renewed if that vector is reallocated or reordered.
		m_dissociationTerms.push_back(DissociationTerm(&s, idx, count));
	}
	if (m_dissociationTerms.size() < 2) {
		errmsg += "[SaltSolution::updateReferences]  " + std::string("Invalid dissociation information for solution species '") + m_name + "'!\n";
		return false;
	}
	return true;
}


bool SaltSolution::checkSplines(std::string & errmsg) {
	ZEK::LinearSpline * const splines[] = { &m_density, &m_cT, &m_csat, &m_aw, &m_gammaw, &m_relEta, &m_Ds };
	for (ZEK::LinearSpline * s : splines) {
		// Empty splines are accepted as not given; slopes are computed only for those with data.
		if (!s->empty() && !s->validateAndComputeSlopes(errmsg))
			return false;
	}
	return true;
}

} // namespace HALITE
