#include <ZEK/MeanDirection.h>

#include <cmath>

namespace ZEK {

double meanDirection(double firstDegrees, double secondDegrees) {
	const double PI = 3.141592653589793;
	const double a = firstDegrees*PI/180;
	const double b = secondDegrees*PI/180;
	const double x = (std::cos(a) + std::cos(b))/2;
	const double y = (std::sin(a) + std::sin(b))/2;
	double angle = 0;
	if (x > 0)
		angle = std::atan(y/x);
	else if (x < 0)
		angle = (y >= 0) ? std::atan(y/x) + PI : std::atan(y/x) - PI;
	else if (y > 0)
		angle = PI/2;
	else if (y < 0)
		angle = -PI/2;
	// x == 0 and y == 0, and not-a-number, give 0
	double degrees = angle*180/PI;
	if (degrees < 0)
		degrees += 360;
	// a tiny negative angle rounds to 360 itself when moved up
	if (degrees >= 360)
		degrees -= 360;
	return degrees;
}

} // namespace ZEK
