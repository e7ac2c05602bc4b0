#ifndef Panelo_TableColumnWidthsH
#define Panelo_TableColumnWidthsH

#include <vector>

namespace Panelo {

/*! Column widths of a table from the natural widths, the column constraint kinds and the available width.

	With enough room, NoConstraint and Stretch columns get an equal share of the spare width (divided by
	the number of all columns), NaturalSize columns keep their natural width and FixedSize columns get
	their fixed size. Without enough room the widest columns are cut down to a common limit and the
	kinds are not looked at.
*/
std::vector<double> tableColumnWidths(const std::vector<double> & naturalWidths, const std::vector<int> & kinds,
									  const std::vector<double> & fixedSizes, double availableWidth);

} // namespace Panelo

#endif // Panelo_TableColumnWidthsH
