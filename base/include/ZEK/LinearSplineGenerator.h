#ifndef ZEK_LinearSplineGeneratorH
#define ZEK_LinearSplineGeneratorH

namespace ZEK {

class LinearSpline;
class ScalarFunction;

/*! Fills a linear spline by adaptive sampling of a scalar function. */
class LinearSplineGenerator {
public:
	/*! Samples f over [xMin, xMax] and stores the points as x and y of the spline.

		Intervals are halved while the midpoint deviates from the straight line by more than
		relTol*|f| + absTol; points that the straight line between their neighbours reproduces
		within the same tolerance are thinned out again. Existing spline knots widen the interval;
		with refineExisting they are the starting points.
		Slopes and valid flag of the spline are not updated: validate the spline afterwards.

		\return 0 when the refinement converged, 1 when it stopped because more than maxPoints points were needed.
	*/
	static int generate(LinearSpline & spline, const ScalarFunction & f, double xMin, double xMax,
						double absTol, double relTol, unsigned int maxPoints, bool refineExisting);
};

} // namespace ZEK

#endif // ZEK_LinearSplineGeneratorH
