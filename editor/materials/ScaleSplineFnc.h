#ifndef ScaleSplineFncH
#define ScaleSplineFncH

namespace ZEK {
	class LinearSpline;
}

/*! Multiplies all x values (scaleX) or all y values of the spline by one factor, chosen so that
	the first (useFirst) or the last of those values becomes the target. A spline without x values
	is left alone.
	\throw ZEK::Exception when the reference value lies within 1e-10 of zero.
*/
void ScaleSplineFnc(ZEK::LinearSpline & spline, bool scaleX, bool useFirst, double target);

#endif // ScaleSplineFncH
