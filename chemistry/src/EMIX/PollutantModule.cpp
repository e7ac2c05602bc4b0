/*
 * Loads VOC and VOC-material records from a text database and answers queries for pairs of a
 * selected VOC and a selected material. readDatabase() fills the record lists, init() then
 * resolves the requested ids into a table of positions in those lists, and the queries read
 * through that table, so the calls must come in this order. Query indices count within the lists
 * given to init(), not within the database.
 */
#include <EMIX/PollutantModule.h>

#include <fstream>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <utility>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/Parameter.h>
#include <ZEK/Path.h>
#include <ZEK/StringUtils.h>

#include <EMIX/ReadTable.h>

#include "../ChemistryText.h"

namespace EMIX {

// No record list can reach this position, so it marks an empty table cell.
const std::size_t PollutantModule::NO_ENTRY = std::numeric_limits<std::size_t>::max();


// The table holds positions in m_vocMatData, so both are emptied together. Zero rows make the
// material bound checks reject every index.
void PollutantModule::clear() {
	m_vocData.clear();
	m_vocMatData.clear();
	m_dbMaterialIds.clear();
	m_vocIds.clear();
	m_materials.clear();
	m_selectedVocs.clear();
	m_vocMatTable.clear();
	m_rows = 0;
	m_columns = 0;
}


void PollutantModule::readDatabase(const ZEK::Path & fname) {
	const char * const FUNC_ID = "[PollutantModule::readDatabase]";
	// a directory opens as a stream on POSIX but cannot be read, so it counts as not openable
	std::ifstream in;
	// Binary mode leaves CR LF line ends as they are on every platform; readLine() removes the CR.
	if (!fname.isDirectory())
		in.open(fname.str(), std::ios_base::in | std::ios_base::binary);
	if (!in.is_open())
		throw ZEK::Exception(ZEK::MessageFormatter("Couldn't open database '%1'.").arg(fname), FUNC_ID);

	// Cleared only once the file is open, so a wrong file name keeps the loaded data, while a
	// later error does not.
	clear();

	std::vector<std::pair<std::string, std::string> > tables;
	std::string line;
	while (HALITE::detail::readLine(in, line)) {
		if (HALITE::detail::isCommentOrBlankLine(line))
			continue;
		const std::string::size_type pos = line.find("TABLE");
		if (pos != std::string::npos) {
			// tableId() would throw std::out_of_range for the same line; testing here first gives
			// a ZEK::Exception.
			if (pos + 5 == line.size())
				throw ZEK::Exception(ZEK::MessageFormatter("Missing table name after keyword 'TABLE' in line '%1'.").arg(line), FUNC_ID);
			tables.emplace_back(HALITE::detail::tableId(line, pos, FUNC_ID), std::string());
			continue;
		}
		if (tables.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Expected table keyword 'TABLE', got line '%1'.").arg(line), FUNC_ID);
		tables.back().second += line + "\n";
	}

	std::string errmsg;
	for (const std::pair<std::string, std::string> & table : tables) {
		if (table.first == "VOC_DATA") {
			if (!read_table(table.second, m_vocData, "VOC_DATA", errmsg))
				throw ZEK::Exception(ZEK::MessageFormatter("Error reading table VOC_DATA: %1").arg(errmsg), FUNC_ID);
		}
		else if (table.first == "VOC_MATERIAL_DATA") {
			if (!read_table(table.second, m_vocMatData, "VOC_MATERIAL_DATA", errmsg))
				throw ZEK::Exception(ZEK::MessageFormatter("Error reading table VOC_MATERIAL_DATA: %1").arg(errmsg), FUNC_ID);
		}
		else {
			std::cerr << "Unknown table id '" << table.first << "'! Ignoring table..." << std::endl;
		}
	}

	// Lower-case ids make the material lookup in init() independent of case, whereas VOC ids must
	// match exactly.
	for (const VocMatData & d : m_vocMatData)
		m_dbMaterialIds.insert(ZEK::toLower(d.m_materialId));
}


bool PollutantModule::init(const std::vector<std::string> & vocIds, const std::vector<std::string> & materials,
						   bool strict, std::string & errmsg)
{
	const std::string FUNC_ID = "[PollutantModule::init]  ";
	if (vocIds.empty()) {
		errmsg = FUNC_ID + "Invalid input (vector is empty)!";
		return false;
	}
	m_vocIds = vocIds;
	m_materials = materials;

	m_selectedVocs.clear();
	for (const std::string & id : m_vocIds) {
		std::size_t found = NO_ENTRY;
		for (std::size_t k = 0; k < m_vocData.size(); ++k)
			if (m_vocData[k].m_id == id) {
				found = k;
				break;
			}
		if (found == NO_ENTRY) {
			errmsg = FUNC_ID + "VOCData '" + id + "' not in database!";
			return false;
		}
		m_selectedVocs.push_back(found);
	}

	m_vocMatTable.clear();
	m_rows = 0;
	m_columns = 0;

	if (m_materials.empty()) {
		if (strict) {
			errmsg = FUNC_ID + "No materials specified!";
			return false;
		}
		// With VOCs alone RVOC() works, while queries for a material throw because m_rows is 0.
		return true;
	}

	for (const std::string & mat : m_materials) {
		// "Air" needs no database record but must be spelled exactly so; "air" passes only if the
		// database names it.
		if (m_dbMaterialIds.find(ZEK::toLower(mat)) == m_dbMaterialIds.end() && mat != "Air") {
			errmsg = FUNC_ID + "Material '" + mat + "' unknown/not referenced in database!";
			return false;
		}
	}

	m_rows = static_cast<unsigned int>(m_materials.size());
	m_columns = static_cast<unsigned int>(m_vocIds.size());
	m_vocMatTable.assign(static_cast<std::size_t>(m_rows)*m_columns, NO_ENTRY);

	for (unsigned int i = 0; i < m_columns; ++i) {
		for (unsigned int j = 0; j < m_rows; ++j) {
			const std::string matLower = ZEK::toLower(m_materials[j]);
			std::size_t found = NO_ENTRY;
			for (std::size_t k = 0; k < m_vocMatData.size(); ++k) {
				if (m_vocMatData[k].m_vocId == m_vocIds[i] && ZEK::toLower(m_vocMatData[k].m_materialId) == matLower) {
					found = k;
					break;
				}
			}
			// One row per material, one column per VOC: with 2 materials and 3 VOCs, j = 1 and i =
			// 2 give cell 1*3 + 2 = 5, the last of 6.
			const std::size_t cell = static_cast<std::size_t>(j)*m_columns + i;
			if (!strict) {
				// NO_ENTRY is stored as well, and a query for that cell throws later. Mu factors
				// are neither computed nor checked in this mode.
				m_vocMatTable[cell] = found;
				continue;
			}
			if (found == NO_ENTRY) {
				if (m_materials[j] != "Air") {
					errmsg = FUNC_ID + "Data missing in DB for combination of VOC '" + m_vocIds[i] + "' and material '" + m_materials[j] + "'!";
					return false;
				}
				VocMatData air;
				air.m_vocId = m_vocIds[i];
				air.m_materialId = m_materials[j];
				air.m_partitionCoefficient = 1.0;
				air.m_muFactor = 1.0;
				air.m_isAir = true;
				// Appending may move the records in memory; the positions in the table stay valid
				// where pointers would not. The record remains in the list, so a later init() for
				// the same VOC finds it and adds no second one.
				m_vocMatData.push_back(air);
				found = m_vocMatData.size() - 1;
			}
			m_vocMatData[found].computeMuFactor(m_vocData[m_selectedVocs[i]]);
			// The cell must be set before checkParameters(), which reads the values back through
			// the table.
			m_vocMatTable[cell] = found;
			checkParameters(i, j);
		}
	}
	return true;
}


// Bad values end a strict init() with an exception, not with false and errmsg. The posted message
// carries the failed check, the exception the VOC and material ids.
void PollutantModule::checkParameters(unsigned int vocIdx, unsigned int matIdx) const {
	const ZEK::Parameter partCoeff("partCoeff", partC(vocIdx, matIdx), "---");
	const ZEK::Parameter mu("muFactor", muFactor(vocIdx, matIdx), "---");
	try {
		partCoeff.checkIfValueIsUpperBound(ZEK::Parameter("partCoeff", 1.0, "---"), true);
		mu.checkIfValueIsUpperBound(ZEK::Parameter("muFactor", 0.0, "---"), false);
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "", 1);
		throw ZEK::Exception("Error in TABLE VOC_MATERIAL_DATA of PollutantModule, ENTITY = " + m_vocIds[vocIdx] +
							 ", " + m_materials[matIdx], "[PollutantModule::checkParameters]");
	}
}


// Takes the material index first, whereas partC() and the other queries take the VOC first.
// Callers check both bounds beforehand, and the pointer holds only until m_vocMatData changes.
const VocMatData * PollutantModule::vocMatEntry(unsigned int matIdx, unsigned int vocIdx) const {
	const std::size_t pos = m_vocMatTable[static_cast<std::size_t>(matIdx)*m_columns + vocIdx];
	return pos == NO_ENTRY ? nullptr : &m_vocMatData[pos];
}


double PollutantModule::partC(unsigned int vocIdx, unsigned int matIdx) const {
	if (vocIdx >= m_selectedVocs.size())
		throw std::runtime_error("[PollutantModule::partC]  VOC index out of bounds");
	if (matIdx >= m_rows)
		throw std::runtime_error("[PollutantModule::partC]  Material index out of bounds");
	const VocMatData * d = vocMatEntry(matIdx, vocIdx);
	if (d == nullptr)
		throw std::runtime_error("[PollutantModule::partC]  No data for this combination of VOC and material");
	return d->m_partitionCoefficient;
}


double PollutantModule::muFactor(unsigned int vocIdx, unsigned int matIdx) const {
	if (vocIdx >= m_selectedVocs.size())
		throw std::runtime_error("[PollutantModule::muFactor]  VOC index out of bounds");
	if (matIdx >= m_rows)
		throw std::runtime_error("[PollutantModule::muFactor]  Material index out of bounds");
	const VocMatData * d = vocMatEntry(matIdx, vocIdx);
	if (d == nullptr)
		throw std::runtime_error("[PollutantModule::muFactor]  No data for this combination of VOC and material");
	return d->m_muFactor;
}


double PollutantModule::logKVOC(unsigned int vocIdx, unsigned int matIdx, double T) const {
	const char * const FUNC_ID = "[PollutantModule::logKVOC]";
	if (vocIdx >= m_selectedVocs.size())
		throw ZEK::Exception("VOC index out of bounds.", FUNC_ID);
	if (matIdx >= m_rows)
		throw ZEK::Exception("Material index out of bounds.", FUNC_ID);
	const VocMatData * d = vocMatEntry(matIdx, vocIdx);
	if (d == nullptr)
		throw ZEK::Exception("No data for this combination of VOC and material.", FUNC_ID);
	const VocData & voc = selectedVoc(vocIdx);
	// The plain quotient Dair(T) / (R * mu * T) is returned, with no logarithm taken. T in K and
	// the mu factor stand in the divisor, so neither may be 0.
	return voc.Dair(T)/(voc.R()*d->m_muFactor*T);
}


double PollutantModule::RVOC(unsigned int vocIdx) const {
	if (vocIdx >= m_selectedVocs.size())
		throw ZEK::Exception("Index out of bounds.", "[PollutantModule::RVOC]");
	return selectedVoc(vocIdx).R();
}

} // namespace EMIX
