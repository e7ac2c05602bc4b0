#ifndef ZEK_MouldGrowthIsoplethsH
#define ZEK_MouldGrowthIsoplethsH

#include <string>
#include <vector>

#include <ZEK/LinearSpline.h>

namespace ZEK {

class UnitVector;

/*! Isopleths of mould germination: for each curve the relative humidity (in %) above which spores
	germinate within a given time, as a function of the temperature (in C), and the evaluation of a
	surface climate history against them.

	The table has 4 substrate classes of 6 curves each; only class 1 (heavily polluted surfaces) is
	filled: germination within 1, 2, 4, 8 and 16 days, and the lowest isopleth (limit for
	germination). The curves are tabulated in steps of 0.25 C up to 30 C.
*/
class MouldGrowthIsopleths {
public:
	/*! Number of substrate classes. */
	static const unsigned int NUM_SUBSTRATE_CLASSES = 4;
	/*! Number of curves per substrate class. */
	static const unsigned int NUM_CURVES = 6;

	/*! Builds the whole table. */
	MouldGrowthIsopleths();

	/*! A copy of a curve (x temperature in C, y relative humidity in %); an empty spline for
		the unfilled classes and for indexes outside the table. */
	LinearSpline curve(unsigned int substrateClass, unsigned int curveIndex) const;

	/*! Title of a curve; empty for the unfilled classes and for indexes outside the table. */
	std::string curveTitle(unsigned int substrateClass, unsigned int curveIndex) const;

	/*! Evaluates a surface climate history against the curves of class 1.
		\param times Sample times in h.
		\param temperatures Temperatures in C.
		\param relativeHumidities Relative humidities in %.
		\return Six sums: for curves 0 to 4 the time spent above the curve in multiples of its
			germination time (1 or more means that germination within that time is possible),
			for curve 5 the number of sample intervals that reached the lowest isopleth.
		Throws when the three series differ in length.
	*/
	std::vector<double> germinationSums(const UnitVector & times, const UnitVector & temperatures,
		const UnitVector & relativeHumidities) const;

private:
	/*! Curves by substrate class and index. */
	LinearSpline	m_curves[NUM_SUBSTRATE_CLASSES][NUM_CURVES];
	/*! Titles by substrate class and index. */
	std::string		m_titles[NUM_SUBSTRATE_CLASSES][NUM_CURVES];
};

} // namespace ZEK

#endif // ZEK_MouldGrowthIsoplethsH
