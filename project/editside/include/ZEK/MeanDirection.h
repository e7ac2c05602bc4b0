#ifndef ZEK_MeanDirectionH
#define ZEK_MeanDirectionH

namespace ZEK {

/*! The direction of the mean of two unit vectors given by their directions in degrees,
	in degrees from 0 (included) to 360 (excluded). The mean of 350 and 10 degrees is 0.
*/
double meanDirection(double firstDegrees, double secondDegrees);

} // namespace ZEK

#endif // ZEK_MeanDirectionH
