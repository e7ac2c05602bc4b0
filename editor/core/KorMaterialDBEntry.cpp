/*
 * Checks a material once, on construction, and draws three verdicts from the findings; later
 * changes through material() do not update them.
 */
#include "KorMaterialDBEntry.h"

KorMaterialDBEntry::KorMaterialDBEntry(const PORA::Material & material) :
	m_checkResults(PORA::checkMaterial(material, false)),
	m_material(material)
{
	m_thermalValid = PORA::MaterialCheckEntry::thermalUsable(m_checkResults);
	m_hygrothermalValid = PORA::MaterialCheckEntry::hygrothermalUsable(m_checkResults);
	m_thermalOnly = m_thermalValid && !m_hygrothermalValid;
}
