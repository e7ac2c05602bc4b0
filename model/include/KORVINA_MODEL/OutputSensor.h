#ifndef KORVINA_MODEL_OutputSensorH
#define KORVINA_MODEL_OutputSensorH

namespace KORVINA_MODEL {

/*! Reads the current value of an output definition for the modules that use an output as a
	control input (temperature sensors of energy sources and the controlled heating).

	The model's output machinery installs the reader: for the output with the given index it
	produces the current value row without committing the time accumulators and hands back the
	row's first value. Without a reader no value is produced.
*/
class OutputSensor {
public:
	/*! Produces the first value of the current row of output outputIndex; false when no row is
		produced. */
	typedef bool (*Reader)(unsigned int outputIndex, double & value);

	/*! Installs the reader (null removes it). */
	static void setReader(Reader reader);
	/*! The current value of the output through the installed reader; false without a reader or
		when the reader produces no row. */
	static bool currentValue(unsigned int outputIndex, double & value);
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_OutputSensorH
