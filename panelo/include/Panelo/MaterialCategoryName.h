#ifndef Panelo_MaterialCategoryNameH
#define Panelo_MaterialCategoryNameH

#include <QString>

namespace Panelo {

/*! Translated display name of the material category with the ID index + 1; "Unknown" for an
	index outside 0 to 12. */
QString materialCategoryName(int index);

} // namespace Panelo

#endif // Panelo_MaterialCategoryNameH
