// Outline tests the chart library uses to decide whether construction outlines are drawn.

#include <TABLO/GridCoordinates.h>

namespace TABLO {

bool GridCoordinates::firstAndThirdEmpty() const {
	return m_verticalMaterialLines.empty() && m_verticalBorderLines.empty();
}

} // namespace TABLO
