#ifndef Panelo_TextMetricsH
#define Panelo_TextMetricsH

namespace Panelo {

/*! Measured line metrics of one text style in pixels of the paint device (truncated);
	all 0 when the measured text produced no line. */
struct TextMetrics {
	int height = 0;
	int ascent = 0;
	int descent = 0;
};

} // namespace Panelo

#endif // Panelo_TextMetricsH
