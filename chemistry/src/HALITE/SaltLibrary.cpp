/*
 * Loads the salt database from a text file and links its tables to each other. readDatabase()
 * first gathers the text of every table and then hands it to the reader for its id, which fills
 * one of the record vectors. initSpeciesData() has to follow: through updateReferences() it gives
 * the species pointers to their records by name, then it checks the splines. Those pointers lead
 * into the vectors, so after another read the linking must be repeated.
 */
#include <HALITE/SaltLibrary.h>

#include <fstream>
#include <stdexcept>
#include <utility>

#include <ZEK/Path.h>

#include <HALITE/ReadTable.h>

#include "../ChemistryText.h"

namespace HALITE {

namespace {

/*! Reads the entries of a Pitzer entry table into fresh records; the messages of the table
	are given by the caller.
*/
template <typename T>
bool readPitzerEntries(const std::string & text, std::vector<T> & list, const char * missingKeywordMsg,
					   const char * entryMsg, std::string & errmsg)
{
	std::vector<std::string> entries;
	if (!explode_entries(text, entries, "ENTITY")) {
		errmsg += std::string(missingKeywordMsg) + "ENTITY" + "'.\n";
		return false;
	}
	// A second table with the same id replaces the records of the first instead of adding to them.
	list.clear();
	for (const std::string & entry : entries) {
		// A new record per entry keeps values of the previous one from showing through.
		T record;
		if (!record.read(entry, errmsg)) {
			// The table's message follows the one the record has already appended, so the text
			// runs from the detail to its context.
			errmsg += entryMsg;
			return false;
		}
		list.push_back(record);
	}
	return true;
}

/*! Position of the first record with that m_name, or -1. */
template <typename T>
int findByName(const std::vector<T> & list, const std::string & name) {
	// Linear search; with duplicate names the first record wins and later ones are not found.
	for (std::size_t i = 0; i < list.size(); ++i)
		if (list[i].m_name == name)
			return static_cast<int>(i);
	return -1;
}

} // namespace


SaltLibrary::SaltLibrary() :
	m_ostra(new Ostra),
	m_mirka(new Mirka)
{
}


SaltLibrary::~SaltLibrary() = default;


bool SaltLibrary::readDatabase(const std::string & fname, std::string & errmsg) {
	// the path may come from a project written on Windows: read it with the path rules;
	// a directory opens as a stream on POSIX but cannot be read, so it counts as not openable
	const ZEK::Path path(fname);
	std::ifstream in;
	if (!path.isDirectory())
		in.open(path.str(), std::ios_base::in | std::ios_base::binary);
	if (!in.is_open()) {
		errmsg = "[SaltLibrary::readDatabase]  Couldn't open salt database '" + fname + "'!";
		return false;
	}
	// The readers below append to errmsg, so text from an earlier call must go first.
	errmsg.clear();

	// first phase: collect the text of every table
	std::vector<std::pair<std::string, std::string> > tables;
	std::string line;
	while (detail::readLine(in, line)) {
		// Comments and blank lines are dropped here for all tables. The species and Pitzer salt
		// readers depend on it, since they parse every line they get as a record.
		if (detail::isCommentOrBlankLine(line))
			continue;
		// The keyword counts at any position in a line, so a data line must not contain the word
		// TABLE.
		const std::string::size_type pos = line.find("TABLE");
		if (pos != std::string::npos) {
			tables.emplace_back(detail::tableId(line, pos, "[SaltLibrary::readDatabase]"), std::string());
			continue;
		}
		// Data ahead of the first table header belongs to no table.
		if (tables.empty()) {
			errmsg = "[SaltLibrary::readDatabase]  Expected table keyword 'TABLE', got line '" + line + "'!\n";
			return false;
		}
		tables.back().second += line + "\n";
	}

	// second phase: interpret the tables in file order
	for (const std::pair<std::string, std::string> & table : tables) {
		const std::string & id = table.first;
		bool ok;
		if (id == "SPECIES")
			ok = readSpeciesTable(table.second, errmsg);
		else if (id == "SALT_BASE_DATA")
			ok = read_table(table.second, m_saltBaseData, "SALT_BASE_DATA", errmsg);
		else if (id == "PITZER_ION_DATA" || id == "PITZER_IONPAIR_DATA" || id == "PITZER_IONPAIRSAMEKIND_DATA" ||
				 id == "PITZER_IONTRIPLE_DATA" || id == "PITZER_SALT_DATA")
			ok = readPitzerTable(id, table.second, errmsg);
		else if (id == "SALT_SOLUTION_DATA")
			ok = read_table(table.second, m_saltSolutions, "SALT_SOLUTION_DATA", errmsg);
		else {
			errmsg = "[SaltLibrary::readDatabase]  Invalid or misspelled table id '" + id + "'!\n";
			return false;
		}
		if (!ok)
			return false;
	}
	return true;
}


bool SaltLibrary::readSpeciesTable(const std::string & text, std::string & errmsg) {
	m_species.clear();
	detail::ClassicStream in(text);
	std::string line;
	while (std::getline(in, line)) {
		Species s;
		if (!s.read(line, errmsg)) {
			errmsg += "[SaltLibrary::readSpeciesTable]  Error in species table.\n";
			return false;
		}
		// The index equals the position in m_species, which is also what speciesIndex() returns
		// for a unique name.
		s.m_index = static_cast<int>(m_species.size());
		m_species.push_back(s);
	}
	return true;
}


// Four of the tables consist of multi-line entries and share one template, which differs just in
// record type and messages. The salt table is read line by line instead.
bool SaltLibrary::readPitzerTable(const std::string & tableId, const std::string & text, std::string & errmsg) {
	if (tableId == "PITZER_ION_DATA")
		return readPitzerEntries(text, m_pitzerIons,
			"[SaltLibrary::readPitzerTable]  Error in Pitzer ion data table, missing keyword '",
			"[SaltLibrary::readPitzerTable]  Pitzer ion data table table.\n", errmsg);
	if (tableId == "PITZER_IONPAIR_DATA")
		return readPitzerEntries(text, m_pitzerIonPairs,
			"[SaltLibrary::readPitzerTable]  Error in Pitzer ion pair data table, missing keyword '",
			"[SaltLibrary::readPitzerTable]  Pitzer ion pair data table table.\n", errmsg);
	if (tableId == "PITZER_IONPAIRSAMEKIND_DATA")
		return readPitzerEntries(text, m_pitzerIonPairsSameKind,
			"[SaltLibrary::readPitzerTable]  Error in Pitzer ion pair (same kind) data table, missing keyword '",
			"[SaltLibrary::readPitzerTable]  Pitzer ion pair (same kind) data table table.\n", errmsg);
	if (tableId == "PITZER_IONTRIPLE_DATA")
		return readPitzerEntries(text, m_pitzerIonTriples,
			"[SaltLibrary::readPitzerTable]  Error in Pitzer ion triples data table, missing keyword '",
			"[SaltLibrary::readPitzerTable]  Pitzer ion triples data table table.\n", errmsg);
	if (tableId == "PITZER_SALT_DATA") {
		m_pitzerSalts.clear();
		detail::ClassicStream in(text);
		std::string line;
		while (std::getline(in, line)) {
			PitzerSalt s;
			if (!s.read(line, errmsg)) {
				errmsg += "[SaltLibrary::readPitzerTable]  Error in Pitzer salt data table.\n";
				return false;
			}
			m_pitzerSalts.push_back(s);
		}
		return true;
	}
	// Reached for an id other than the five above, which readDatabase() does not pass on.
	return false;
}


int SaltLibrary::speciesIndex(const std::string & id) const {
	return findByName(m_species, id);
}


// Unlike speciesIndex(), which returns -1, this throws for an unknown id. The pointer is valid
// until the species table is read again.
Species * SaltLibrary::querySpecies(const std::string & id) {
	const int idx = speciesIndex(id);
	if (idx < 0)
		throw std::runtime_error("[SaltLibrary::querySpecies]  Species ID '" + id + "' unknown in database!");
	return &m_species[static_cast<std::size_t>(idx)];
}


// Looks up the records for each species by name, depending on its type. A species without a
// matching record is no error: its pointer is just not set here, so users have to test it for
// null.
bool SaltLibrary::updateReferences(std::string & errmsg) {
	errmsg.clear();
	for (Species & s : m_species) {
		switch (s.m_type) {
			case Species::ION : {
				const int idx = findByName(m_pitzerIons, s.m_name);
				if (idx >= 0)
					s.m_pitzerIon = &m_pitzerIons[static_cast<std::size_t>(idx)];
			} break;

			case Species::SALT : {
				const int idx = findByName(m_saltBaseData, s.m_name);
				if (idx >= 0) {
					s.m_saltBaseData = &m_saltBaseData[static_cast<std::size_t>(idx)];
					// The dissociation formula is resolved against m_species, which must therefore
					// be complete by now.
					if (!s.m_saltBaseData->updateReferences(*this, errmsg))
						return false;
				}
				// The Pitzer data are looked up on their own, so a salt may have them without base
				// data and the other way round.
				const int saltIdx = findByName(m_pitzerSalts, s.m_name);
				if (saltIdx >= 0)
					s.m_pitzerSalt = &m_pitzerSalts[static_cast<std::size_t>(saltIdx)];
			} break;

			case Species::SOLUTION : {
				const int idx = findByName(m_saltSolutions, s.m_name);
				if (idx >= 0) {
					s.m_solutionData = &m_saltSolutions[static_cast<std::size_t>(idx)];
					if (!s.m_solutionData->updateReferences(*this, errmsg))
						return false;
					// A solution borrows the base data of the first solid in its id list. Further
					// ids are not used for this, and an unknown first id leaves the pointer as it
					// was.
					detail::ClassicStream ids(s.m_solutionData->m_solidSpeciesIDs);
					std::string firstSolid;
					if (ids >> firstSolid) {
						const int baseIdx = findByName(m_saltBaseData, firstSolid);
						if (baseIdx >= 0)
							s.m_saltBaseData = &m_saltBaseData[static_cast<std::size_t>(baseIdx)];
					}
				}
			} break;

			case Species::OTHER :
				break;

			default :
				errmsg += "Species '" + s.m_name + "' does not have a valid type!\n";
				return false;
		}
	}
	return true;
}


// Linking comes first, because the records to be checked are reached through the pointers it sets.
// Species without data are passed over, and the first invalid spline ends the run with the species
// name added to the message.
bool SaltLibrary::initSpeciesData(std::string & errmsg) {
	if (!updateReferences(errmsg))
		return false;
	for (Species & s : m_species) {
		if (s.m_type == Species::SALT && s.m_saltBaseData != nullptr) {
			if (!s.m_saltBaseData->checkSplines(errmsg)) {
				errmsg += "\nCould not initialize base data of species '" + s.m_name + "'!";
				return false;
			}
		}
		else if (s.m_type == Species::SOLUTION && s.m_solutionData != nullptr) {
			if (!s.m_solutionData->checkSplines(errmsg)) {
				errmsg += "\nCould not initialize solution data of species '" + s.m_name + "'!";
				return false;
			}
		}
	}
	return true;
}

} // namespace HALITE
