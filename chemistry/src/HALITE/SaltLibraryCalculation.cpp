/*
 * Turns a list of species identifiers into everything a salt calculation needs. initCalculation
 * sorts the species by type, picks the single-salt or the mixture model, and lays out
 * m_calcSpecies with the dissolved part first and the solids behind it. Molar masses, index
 * mapping and hydrate links all follow that order, so they are built after it. The ion data then
 * go to MIRKA and OSTRA, the latter through initOstra. The database must be read and its cross
 * references set beforehand, because the Species accessors throw on a missing link.
 */
#include <HALITE/SaltLibrary.h>

#include <algorithm>
#include <stdexcept>

#include <ZEK/MessageHandler.h>

#include "../ChemistryText.h"

namespace HALITE {

namespace {

const char * const FUNC_ID = "[SaltLibrary::initCalculation]";

void post(const std::string & msg) {
	ZEK::postMessage(msg, ZEK::MessageType::Progress, FUNC_ID, 1);
}

std::string orNone(const std::string & text) {
	return text.empty() ? std::string("None") : text;
}

/*! Checks that a solid has base data with at least two dissociation terms whose species are all
	among the given ions (compared as whole identifiers). errmsg is assigned on failure.
*/
bool checkSolid(Species * solid, const std::vector<std::string> & ionIDs, const std::string & cannotCrystallizeMsg,
				std::string & errmsg)
{
	// The accessor throws instead of returning null, so base is valid once the try block has
	// passed.
	SaltBaseData * base = nullptr;
	try {
		base = solid->saltBaseData();
	}
	catch (std::exception & ex) {
		errmsg = std::string(ex.what()) + "\nMissing salt base data for solid species '" + solid->m_name + "' in salt database!";
		return false;
	}
	if (base->m_dissociationTerms.size() < 2) {
		errmsg = "Missing dissociation information for solid species '" + solid->m_name + "' in salt database!";
		return false;
	}
	for (const DissociationTerm & term : base->m_dissociationTerms) {
		if (std::find(ionIDs.begin(), ionIDs.end(), term.m_species->m_name) == ionIDs.end()) {
			errmsg = cannotCrystallizeMsg;
			return false;
		}
	}
	return true;
}

} // namespace


// Returns false with errmsg set on failure, but members such as m_singleSaltModel may have changed
// by then, so results are usable only after a call that returns true. The identifiers "NaCl_aq
// NaCl" select the single-salt model, "Na+ Cl- NaCl" the mixture model.
bool SaltLibrary::initCalculation(const std::string & speciesIDs, std::vector<Species *> & species, std::string & errmsg) {
	post("Initializing salt library\n");
	ZEK::MessageIndentor indent;

	std::vector<Species *> ions, solids, solutions;
	std::string ionText, solidText, solutionText;

	detail::ClassicStream in(speciesIDs);
	std::string id;
	while (in >> id) {
		Species * s = nullptr;
		try {
			s = querySpecies(id);
		}
		catch (std::exception & ex) {
			errmsg = std::string(ex.what()) + "\nSalt species '" + id + "' not defined in data base species table!";
			return false;
		}
		// Each text collects identifiers with a trailing blank, so the texts can later be joined
		// into init strings without a separator. Species of type OTHER are accepted but take no
		// part in the calculation.
		switch (s->m_type) {
			case Species::ION :			ions.push_back(s);		ionText += id + " ";		break;
			case Species::SALT :		solids.push_back(s);	solidText += id + " ";		break;
			case Species::SOLUTION :	solutions.push_back(s);	solutionText += id + " ";	break;
			case Species::OTHER :		break;
			default :
				errmsg = "Error in salt database: Salt species '" + id + "' does not have a valid type!";
				return false;
		}
	}

	post("Specified solid species: " + orNone(solidText) + "\n");
	post("Specified solution species: " + orNone(solutionText) + "\n");
	post("Specified ions: " + orNone(ionText) + "\n");

	std::vector<std::string> ionIDs;
	if (!solutions.empty()) {
		// In this model the ions come from the dissociation text of the solution, so ions given by
		// the caller would compete with them.
		if (!ions.empty()) {
			errmsg = "You cannot specify a 'salt solution' species and ion species at the same time!";
			return false;
		}
		if (solutions.size() > 1) {
			errmsg = "Single salt model: Only one dissolved salt allowed in 'single salt' model!";
			return false;
		}
		m_singleSaltModel = true;
		post("Using Single-Salt-Model\n");

		Species * solution = solutions.front();
		ionText.clear();
		// The loop below appends, so values from an earlier call have to go first.
		m_ionStoichiometry.clear();
		SaltSolution * solData = nullptr;
		try {
			solData = solution->solutionData();
		}
		catch (std::exception & ex) {
			errmsg = std::string(ex.what()) + "\nRequired solution data for species '" + solution->m_name + "' not available!";
			return false;
		}
		detail::ClassicStream dissociation(solData->m_dissociation);
		unsigned int count;
		std::string ionID;
		// Reads pairs of count and ion identifier and stops at the first pair that does not parse.
		// "1 Na+ 1 Cl-" gives the stoichiometry {1, 1} and the ionText "Na+ Cl- ". Both lists keep
		// the same order, so position i in one belongs to position i in the other.
		while (dissociation >> count >> ionID) {
			m_ionStoichiometry.push_back(count);
			ionText += ionID + " ";
			ionIDs.push_back(ionID);
		}
		if (ionText.empty()) {
			errmsg = "Required dissociation data for species '" + solution->m_name + "' not available!";
			return false;
		}
		for (const std::string & ionName : ionIDs) {
			try {
				ions.push_back(querySpecies(ionName));
			}
			catch (std::exception & ex) {
				errmsg = std::string(ex.what()) + "\nSalt species '" + ionName + "' not defined in data base species table!";
				return false;
			}
		}
		for (Species * solid : solids) {
			if (!checkSolid(solid, ionIDs, "Solid species '" + solid->m_name + "' cannot crystallize from the given solution!", errmsg))
				return false;
		}
		// The ions are counted but get no place in m_calcSpecies; the dissolved salt at position 0
		// stands for them. With two solids, m_calcSpeciesCount is 3 and the solids sit at
		// positions 1 and 2.
		m_ionCount = static_cast<int>(ions.size());
		m_solidCount = static_cast<unsigned int>(solids.size());
		m_calcSpeciesCount = m_solidCount + 1;
		m_firstSolidIndex = 1;
		m_calcSpecies.clear();
		m_calcSpecies.push_back(solution);
		m_calcSpecies.insert(m_calcSpecies.end(), solids.begin(), solids.end());
	}
	else {
		if (ions.size() < 2) {
			errmsg = "Need at least 2 ion species for mixture model calculations!";
			return false;
		}
		m_singleSaltModel = false;
		post("Mixture model, solution contains ions: " + ionText + "\n");
		for (const Species * ion : ions)
			ionIDs.push_back(ion->m_name);
		for (Species * solid : solids) {
			if (!checkSolid(solid, ionIDs, "Solid species '" + solid->m_name +
							"' cannot crystallize if only the ions given in the init string are considered in the solution!", errmsg))
				return false;
		}
		// Here the ions themselves are calculated and fill positions 0 to m_ionCount - 1. "Na+ Cl-
		// NaCl" gives m_firstSolidIndex 2 and m_calcSpeciesCount 3.
		m_ionCount = static_cast<int>(ions.size());
		m_firstSolidIndex = m_ionCount;
		m_solidCount = static_cast<unsigned int>(solids.size());
		m_calcSpeciesCount = static_cast<unsigned int>(ions.size() + solids.size());
		m_calcSpecies = ions;
		m_calcSpecies.insert(m_calcSpecies.end(), solids.begin(), solids.end());
	}

	species = m_calcSpecies;

	// molar masses in kg/mol; a missing ion record or base data throws from the accessor
	m_molarMasses.resize(m_calcSpeciesCount);
	for (std::size_t j = 0; j < m_calcSpecies.size(); ++j) {
		const Species * s = m_calcSpecies[j];
		// The dissolved salt of the single-salt model is not an ion, so it takes the second branch
		// and needs salt base data of its own.
		if (s->m_type == Species::ION)
			m_molarMasses[j] = s->pitzerIon()->m_molarMass*0.001;
		else
			m_molarMasses[j] = s->saltBaseData()->m_molarMass*0.001;
	}

	// Maps a position in m_species to one in m_calcSpecies, with -1 for species that are not
	// calculated. If the species at database position 7 comes third in the calculation,
	// m_calcIndex[7] is 2. The rate calculation uses this to find the ions of a dissociation term.
	m_calcIndex.assign(m_species.size(), -1);
	for (std::size_t j = 0; j < m_calcSpecies.size(); ++j) {
		const int idx = speciesIndex(m_calcSpecies[j]->m_name);
		if (idx < 0) {
			errmsg = "While trying to assign mapping indices, the calculation species '" + m_calcSpecies[j]->m_name +
					 "' could not be found in the species vector of the database.";
			return false;
		}
		m_calcIndex[static_cast<std::size_t>(idx)] = static_cast<int>(j);
	}

	// MIRKA is given the ions only, OSTRA the ions and the solids. In the single-salt model
	// ionText was rebuilt from the dissociation text, so both see ions and not the solution
	// species.
	const std::string mirkaText = ionText;
	const std::string ostraText = ionText + solidText;

	post("Initializing MIRKA library using init string: " + mirkaText + "\n");
	std::vector<Mirka::Ion> mirkaIons;
	for (const PitzerIon & p : m_pitzerIons) {
		// Ions without a molar mass or without second-model parameters are left out; the first
		// parameter decides for the whole set.
		if (p.m_molarMass == UNSET_VALUE || p.m_secondModelParams[0] == UNSET_VALUE)
			continue;
		Mirka::Ion ion;
		ion.m_ionType = p.m_ionType;
		ion.m_name = p.m_name;
		ion.m_charge = p.m_charge;
		ion.m_molarMass = p.m_molarMass;
		ion.m_secondModelParams = p.m_secondModelParams;
		mirkaIons.push_back(ion);
	}
	std::vector<Mirka::IonPair> mirkaPairs;
	for (const PitzerIonPair & p : m_pitzerIonPairs) {
		Mirka::IonPair pair;
		pair.m_ion1 = p.m_ion1;
		pair.m_ion2 = p.m_ion2;
		pair.m_secondModelParams = p.m_secondModelParams;
		mirkaPairs.push_back(pair);
	}
	if (!m_mirka->init(mirkaIons, mirkaPairs, mirkaText, errmsg)) {
		errmsg += "\nError initializing MIRKA library!";
		return false;
	}

	post("Initializing OSTRA library using init string: " + ostraText + "\n");
	if (!initOstra(*m_ostra, ostraText, errmsg)) {
		errmsg += "\nError initializing OSTRA library!";
		return false;
	}

	// link every solid to the hydrates of the same anhydrate with more crystal water;
	// an unset water count counts as 0 here exactly as in the rate calculation
	for (unsigned int j = 0; j < m_solidCount; ++j) {
		Species * solid = m_calcSpecies[static_cast<std::size_t>(m_firstSolidIndex) + j];
		SaltBaseData * base = solid->saltBaseData();
		// Emptied first, so that repeated initialization does not collect links twice.
		base->m_higherHydrates.clear();
		// Hydrates are matched by the anhydrate name, and two empty names would link unrelated
		// solids.
		if (base->m_anhydrate.empty()) {
			errmsg = "Definition for solid species '" + solid->m_name + "' misses chemical name of anhydrate.";
			return false;
		}
		for (unsigned int k = 0; k < m_solidCount; ++k) {
			if (k == j)
				continue;
			const SaltBaseData * other = m_calcSpecies[static_cast<std::size_t>(m_firstSolidIndex) + k]->saltBaseData();
			// The strict comparison links each pair from the drier form only and keeps the
			// difference in water counts, a divisor in the rate calculation, above zero. The
			// stored index is a position in m_calcSpecies: with mirabilite at 1 and thenardite at
			// 2, thenardite gets {1} and mirabilite nothing.
			if (other->m_anhydrate == base->m_anhydrate && other->waterCount() > base->waterCount())
				base->m_higherHydrates.push_back(m_firstSolidIndex + static_cast<int>(k));
		}
	}
	return true;
}


// Copies the Pitzer records of the whole database, not just those of the calculated species, and
// passes initText along with them. Unlike for MIRKA, ions with unset values are not filtered out.
bool SaltLibrary::initOstra(Ostra & ostra, const std::string & initText, std::string & errmsg) const {
	std::vector<Ostra::Ion> ions;
	for (const PitzerIon & p : m_pitzerIons) {
		Ostra::Ion ion;
		ion.m_ionType = p.m_ionType;
		ion.m_name = p.m_name;
		ion.m_charge = p.m_charge;
		ions.push_back(ion);
	}
	std::vector<Ostra::IonPair> pairs;
	for (const PitzerIonPair & p : m_pitzerIonPairs) {
		Ostra::IonPair pair;
		pair.m_ion1 = p.m_ion1;
		pair.m_ion2 = p.m_ion2;
		pair.m_beta0 = p.m_beta0;
		pair.m_beta1 = p.m_beta1;
		pair.m_beta2 = p.m_beta2;
		pair.m_beta3 = p.m_beta3;
		pair.m_C = p.m_C;
		pair.m_alpha1 = p.m_alpha1;
		pair.m_alpha2 = p.m_alpha2;
		pair.m_alpha3 = p.m_alpha3;
		pairs.push_back(pair);
	}
	std::vector<Ostra::IonPairSameKind> sameKind;
	for (const PitzerIonPairSameKind & p : m_pitzerIonPairsSameKind) {
		Ostra::IonPairSameKind pair;
		pair.m_ion1 = p.m_ion1;
		pair.m_ion2 = p.m_ion2;
		pair.m_theta = p.m_theta;
		sameKind.push_back(pair);
	}
	std::vector<Ostra::IonTriple> triples;
	for (const PitzerIonTriple & p : m_pitzerIonTriples) {
		Ostra::IonTriple triple;
		triple.m_ion1 = p.m_ion1;
		triple.m_ion2 = p.m_ion2;
		triple.m_ion3 = p.m_ion3;
		triple.m_psi = p.m_psi;
		triples.push_back(triple);
	}
	std::vector<Ostra::Salt> salts;
	for (const PitzerSalt & p : m_pitzerSalts) {
		const SaltBaseData * base = nullptr;
		for (const SaltBaseData & b : m_saltBaseData)
			if (b.m_name == p.m_name) {
				base = &b;
				break;
			}
		// The dissociation text is stored in the base data, so a salt without such a record cannot
		// be described and is left out.
		if (base == nullptr)
			continue;
		Ostra::Salt salt;
		salt.m_name = p.m_name;
		salt.m_lnK = p.m_lnK;
		detail::ClassicStream in(base->m_dissociation);
		int count;
		std::string id;
		while (in >> count >> id) {
			// Crystal water is kept apart from the ions: "10 H2O" sets m_waterCount to 10 and adds
			// no ion name. Names and stoichiometry are appended together and stay parallel.
			if (id == "H2O") {
				salt.m_waterCount = static_cast<unsigned int>(count);
				continue;
			}
			salt.m_ionNames.push_back(id);
			salt.m_stoichiometry.push_back(static_cast<unsigned int>(count));
		}
		salts.push_back(salt);
	}
	return ostra.init(ions, pairs, sameKind, triples, salts, initText, errmsg);
}

} // namespace HALITE
