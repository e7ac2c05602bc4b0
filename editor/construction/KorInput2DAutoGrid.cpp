/*
 * Turns a loose set of edge positions into sorted, distinct grid lines and finds the line that
 * belongs to an edge. Callers use the same tolerance for merging and for the later lookup, because
 * a merged line lies at the mean of its cluster.
 */
#include "KorInput2DAutoGrid.h"

#include <algorithm>
#include <cmath>

#include <ZEK/Conversion.h>

double KorInput2DAutoGrid::sanitizedTolerance(double tolerance) {
	if (!std::isfinite(tolerance) || tolerance < 0)
		return 1e-4;
	return std::max(tolerance, 1e-12);
}


void KorInput2DAutoGrid::mergeLines(std::vector<double> & lines, double tolerance) {
	std::sort(lines.begin(), lines.end());
	std::vector<double> merged;
	std::size_t first = 0;
	while (first < lines.size()) {
		// a cluster is measured from its first value, so a long chain of close values splits
		std::size_t end = first + 1;
		double sum = lines[first];
		while (end < lines.size() && lines[end] - lines[first] <= tolerance)
			sum += lines[end++];
		merged.push_back(sum / static_cast<double>(end - first));
		first = end;
	}
	lines.swap(merged);
}


int KorInput2DAutoGrid::lineIndex(const std::vector<double> & lines, double value, double tolerance) {
	int best = -1;
	double bestDistance = 0;
	for (std::size_t i = 0; i < lines.size(); ++i) {
		const double d = std::fabs(lines[i] - value);
		if (d <= tolerance && (best == -1 || d < bestDistance)) {
			best = static_cast<int>(i);
			bestDistance = d;
		}
	}
	return best;
}


std::string KorInput2DAutoGrid::joinValues(const std::vector<double> & values) {
	std::string text;
	for (std::size_t i = 0; i < values.size(); ++i) {
		if (i > 0)
			text += ", ";
		text += ZEK::valueToString<double>(values[i]);
	}
	return text;
}
