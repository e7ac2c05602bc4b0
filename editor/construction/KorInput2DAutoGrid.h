#ifndef KorInput2DAutoGridH
#define KorInput2DAutoGridH

#include <string>
#include <vector>

/*! Grid lines of the 2D input from rectangle edges: nearby edges are merged into one line. */
class KorInput2DAutoGrid {
public:
	/*! The merge tolerance in use: 1e-4 for a value that is not finite or negative, at least 1e-12. */
	static double sanitizedTolerance(double tolerance);
	/*! Sorts the lines and replaces every cluster (values within the tolerance of the cluster's
		first value) by its mean. */
	static void mergeLines(std::vector<double> & lines, double tolerance);
	/*! Index of the line nearest to value within the tolerance (the first on equal distance); -1 for none. */
	static int lineIndex(const std::vector<double> & lines, double value, double tolerance);
	/*! The values joined by ", ". */
	static std::string joinValues(const std::vector<double> & values);
};

#endif // KorInput2DAutoGridH
