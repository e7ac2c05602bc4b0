#ifndef EMIX_VocMatDataH
#define EMIX_VocMatDataH

#include <string>

#include <EMIX/VocData.h>

namespace EMIX {

/*! Transport data of one VOC in one material (an entry of table VOC_MATERIAL_DATA). */
class VocMatData {
public:
	/*! Reads one entry (five lines); appends a message to errmsg and returns false on failure. */
	bool read(const std::string & entryText, std::string & errmsg);

	/*! Back to the empty state. */
	void clear();

	/*! Marks an entry of the material "Air" as air (with the air factor 1), otherwise computes
		the diffusion resistance factor Dair(296.15 K) / (partition coefficient * DM).
	*/
	void computeMuFactor(const VocData & voc);

	std::string		m_vocId;
	/*! Material identifier (compared without regard to case). */
	std::string		m_materialId;
	/*! Diffusion resistance factor, computed. */
	double			m_muFactor = UNSET_VALUE;
	/*! Diffusion coefficient of the VOC in the material in m2/s. */
	double			m_DM = UNSET_VALUE;
	/*! Partition coefficient material/air. */
	double			m_partitionCoefficient = UNSET_VALUE;
	/*! True for an entry of the material "Air". */
	bool			m_isAir = false;
};

} // namespace EMIX

#endif // EMIX_VocMatDataH
