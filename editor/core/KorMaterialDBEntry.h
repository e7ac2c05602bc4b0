#ifndef KorMaterialDBEntryH
#define KorMaterialDBEntryH

#include <vector>

#include <PORA/Material.h>
#include <PORA/MaterialCheckEntry.h>

/*! One entry of a material database: the material as read from its file, the results of the
	material checks run on it and the verdicts drawn from them. */
class KorMaterialDBEntry {
public:
	KorMaterialDBEntry() = default;
	/*! Copies the material and checks it. */
	explicit KorMaterialDBEntry(const PORA::Material & material);

	const PORA::Material & material() const { return m_material; }
	PORA::Material & material() { return m_material; }

	/*! The findings of the material checks. */
	std::vector<PORA::MaterialCheckEntry>	m_checkResults;
	/*! No error in the thermal storage or transport sections: the material can be used. */
	bool									m_thermalValid = false;
	/*! No error in the thermal and moisture storage or transport sections: fully valid. */
	bool									m_hygrothermalValid = false;
	/*! Usable for thermal calculations only. */
	bool									m_thermalOnly = false;

private:
	PORA::Material	m_material;
};

#endif // KorMaterialDBEntryH
