/*
 * Works on copies of both value lists and hands them back together, so a refused reference leaves
 * the spline as it was.
 */
#include "ScaleSplineFnc.h"

#include <cmath>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/LinearSpline.h>

void ScaleSplineFnc(ZEK::LinearSpline & spline, bool scaleX, bool useFirst, double target) {
	const char * const FUNC_ID = "[ScaleSplineFnc]";
	if (spline.empty())
		return;
	std::vector<double> x = spline.x();
	std::vector<double> y = spline.y();
	std::vector<double> & scaled = scaleX ? x : y;
	const double reference = useFirst ? scaled.front() : scaled.back();
	if (std::fabs(reference) < 1e-10)
		throw ZEK::Exception("Cannot scale spline function if scaling value is 0", FUNC_ID);
	// Values 2, 4, 8 with useFirst false and target 4 give 0.5, hence 1, 2, 4.
	const double factor = target / reference;
	for (double & v : scaled)
		v *= factor;
	spline.setValues(x, y);
}
