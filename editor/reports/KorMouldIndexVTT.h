#ifndef KorMouldIndexVTTH
#define KorMouldIndexVTTH

#include <cstddef>

#include <ZEK/UnitVector.h>

/*! The VTT mould-growth model: critical relative humidity and the mould index integrated hour by
	hour over a surface's temperature and relative humidity.

	Classes are 1 to 4 as the report settings store them: sensitivity (material) class 1 very
	sensitive ... 4 resistant, surface class likewise, decline class 1 short periods ... 4 almost
	no decline. A sensitivity or surface class outside 1..4 counts as class 1; a decline class
	outside 1..4 gives the decline factor of class 4.
*/

/*! Critical relative humidity in % at the temperature in C for the sensitivity class. */
double vttCriticalRelativeHumidity(double temperature, int sensitivityClass);

/*! Mould index M at every sample of the hourly series (only the number of time points is used;
	temperatures in C and relative humidities in % as they stand; the three vectors have equal
	length). Result: empty name, unit "-", one value per sample, M = 0 at the first.
	Growth is only evaluated where the humidity reaches the critical one, so humidities of 0 % or
	less never reach a logarithm.
	A sample whose temperature or humidity is not a number is left out: the index keeps the
	value of the sample before it and the count of unfavourable hours is not advanced. When
	samplesWithoutNumber is given it receives how many samples were left out.
*/
ZEK::UnitVector vttMouldIndex(const ZEK::UnitVector & time, const ZEK::UnitVector & temperature,
	const ZEK::UnitVector & relativeHumidity, int sensitivityClass, int surfaceClass, int declineClass,
	std::size_t * samplesWithoutNumber = nullptr);

#endif // KorMouldIndexVTTH
