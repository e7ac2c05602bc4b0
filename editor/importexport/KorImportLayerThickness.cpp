#include "KorImportLayerThickness.h"

#include <cmath>

bool KorImportLayerThickness::isValid(double thickness) {
	return std::isfinite(thickness) && thickness > 0 && thickness <= MAX_THICKNESS;
}


QString KorImportLayerThickness::errorText(const QString & construction, int layer, const QString & thickness) {
	if (thickness.trimmed().isEmpty())
		return tr("Layer %2 of construction '%1' has no thickness.").arg(construction).arg(layer);
	return tr("Layer %2 of construction '%1' has the thickness '%3' m; a layer must be thicker than 0 m and not "
		"thicker than %4 m.").arg(construction).arg(layer).arg(thickness.trimmed()).arg(MAX_THICKNESS);
}
