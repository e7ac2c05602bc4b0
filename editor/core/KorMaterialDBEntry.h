#ifndef KorMaterialDBEntryH
#define KorMaterialDBEntryH

#include <PORA/Material.h>

/*! One entry of a material database: the material as read from its file. */
class KorMaterialDBEntry {
public:
	KorMaterialDBEntry() = default;
	explicit KorMaterialDBEntry(const PORA::Material & material) : m_material(material) {}

	const PORA::Material & material() const { return m_material; }
	PORA::Material & material() { return m_material; }

private:
	PORA::Material	m_material;
};

#endif // KorMaterialDBEntryH
