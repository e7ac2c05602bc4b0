/*
 * Turns a material category number into its translated name, looked up at each call, so the
 * translation installed at that moment counts.
 */
#include "Panelo/MaterialCategoryName.h"

#include <QCoreApplication>

namespace Panelo {

QString materialCategoryName(int index) {
	// The position is the category number: 0 is "Coating", 7 is "Timber". An entry inserted in the
	// middle renumbers those after it.
	static const char * const NAMES[] = {
		QT_TRANSLATE_NOOP("MaterialCategory", "Coating"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Plaster and mortar"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Building brick"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Natural stones"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Concrete containing building materials"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Insulation materials"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Building boards"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Timber"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Natural materials"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Soil"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Cladding panels and ceramic tiles"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Foils and waterproofing products"),
		QT_TRANSLATE_NOOP("MaterialCategory", "Miscellaneous")
	};
	// There are 13 names, so 12 is the last index; this bound has to follow the list when it
	// grows.
	if (index < 0 || index > 12)
		return QCoreApplication::translate("MaterialCategory", "Unknown", "MaterialCategory");
	return QCoreApplication::translate("MaterialCategory", NAMES[index], "MaterialCategory");
}

} // namespace Panelo
