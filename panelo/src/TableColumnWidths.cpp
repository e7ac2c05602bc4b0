/*
 * Shares an available width among table columns. With enough room each column is sized by its
 * kind; otherwise kinds and fixed sizes are left aside and wide columns are cut to a common limit.
 */
#include <Panelo/TableColumnWidths.h>

#include <Panelo/TableConstraint.h>

#include <algorithm>
#include <functional>
#include <numeric>

namespace Panelo {

std::vector<double> tableColumnWidths(const std::vector<double> & naturalWidths, const std::vector<int> & kinds,
									  const std::vector<double> & fixedSizes, double availableWidth)
{
	const std::size_t cols = naturalWidths.size();
	std::vector<double> widths(cols, 0.0);
	if (cols == 0)
		return widths;
	const double W = availableWidth;
	const double sum = std::accumulate(naturalWidths.begin(), naturalWidths.end(), 0.0);
	if (W >= sum) {
		// The surplus is divided by the number of all columns but added only in the default case.
		// Natural widths 40 and 60 in 140 give a share of 20: a NaturalSize first column stays at
		// 40, a stretching second one becomes 80.
		const double share = (W - sum) / cols;
		for (std::size_t i = 0; i < cols; ++i) {
			switch (kinds[i]) {
				case TableConstraint::NaturalSize:	widths[i] = naturalWidths[i]; break;
				case TableConstraint::FixedSize:	widths[i] = fixedSizes[i]; break;
				default:							widths[i] = naturalWidths[i] + share; break;
			}
		}
		return widths;
	}
	std::vector<double> sorted(naturalWidths);
	std::sort(sorted.begin(), sorted.end(), std::greater<double>());
	// This equal share stays the limit if the loop never breaks: three columns of 30 in a width of
	// 60 get 20 each.
	double limit = W / cols;
	double accumulated = 0;
	for (std::size_t i = 1; i < cols; ++i) {
		accumulated += sorted[0] - sorted[i];
		if (sum - W <= accumulated) {
			const double rest = std::accumulate(sorted.begin() + static_cast<long>(i), sorted.end(), 0.0);
			limit = (W - rest) / i;
			break;
		}
	}
	for (std::size_t i = 0; i < cols; ++i)
		widths[i] = naturalWidths[i] <= limit ? naturalWidths[i] : limit;
	return widths;
}

} // namespace Panelo
