#ifndef EMIX_PollutantModuleH
#define EMIX_PollutantModuleH

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <EMIX/VocData.h>
#include <EMIX/VocMatData.h>

namespace ZEK {
	class Path;
}

namespace EMIX {

/*! The VOC database of a project and the coefficients of the selected VOCs and materials.

	Use: readDatabase(), init() with the VOCs and materials of the project, then the queries.
	The selection and the combination table hold positions in the entry lists, so they stay
	valid when init() appends implicit air entries.
*/
class PollutantModule {
public:
	/*! Empties every member. */
	void clear();

	/*! Reads the VOC database and replaces the whole content. Throws ZEK::Exception on failure;
		an unknown table is reported on the standard error stream and skipped.
	*/
	void readDatabase(const ZEK::Path & fname);

	/*! Selects VOCs and materials and builds the combination table. With strict, every
		combination must be in the database (a material "Air" gets an implicit entry) and passes
		checkParameters(). Returns false with errmsg replaced on a data error; throws
		ZEK::Exception when a combination fails its check.
	*/
	bool init(const std::vector<std::string> & vocIds, const std::vector<std::string> & materials,
			  bool strict, std::string & errmsg);

	/*! Checks partition coefficient (>= 1) and diffusion resistance factor (> 0) of one combination. */
	void checkParameters(unsigned int vocIdx, unsigned int matIdx) const;

	/*! Partition coefficient of a combination; throws std::runtime_error on a bad index. */
	double partC(unsigned int vocIdx, unsigned int matIdx) const;
	/*! Diffusion resistance factor of a combination; throws std::runtime_error on a bad index. */
	double muFactor(unsigned int vocIdx, unsigned int matIdx) const;

	/*! VOC permeability of the material at T (K) in kg/(m s Pa): Dair(T) / (R muFactor T). */
	double logKVOC(unsigned int vocIdx, unsigned int matIdx, double T) const;

	/*! Specific gas constant of a selected VOC in J/(kg K). */
	double RVOC(unsigned int vocIdx) const;

	/*! The selected VOC at the index (no check). */
	const VocData & selectedVoc(unsigned int vocIdx) const { return m_vocData[m_selectedVocs[vocIdx]]; }

	/*! The table entry [matIdx][vocIdx], or nullptr when it is empty (no check of the indices). */
	const VocMatData * vocMatEntry(unsigned int matIdx, unsigned int vocIdx) const;

	/*! Marks an empty entry of m_vocMatTable. */
	static const std::size_t NO_ENTRY;

	std::vector<VocData>		m_vocData;
	/*! Entries of VOC_MATERIAL_DATA followed by the implicit air entries of init(). */
	std::vector<VocMatData>		m_vocMatData;
	/*! Lower-cased material identifiers of the database. */
	std::set<std::string>		m_dbMaterialIds;
	std::vector<std::string>	m_vocIds;
	std::vector<std::string>	m_materials;
	/*! Positions in m_vocData, one per m_vocIds entry. */
	std::vector<std::size_t>	m_selectedVocs;
	/*! Positions in m_vocMatData, row-wise [material][VOC]; NO_ENTRY for an empty entry. */
	std::vector<std::size_t>	m_vocMatTable;
	unsigned int				m_rows = 0;
	unsigned int				m_columns = 0;
};

} // namespace EMIX

#endif // EMIX_PollutantModuleH
