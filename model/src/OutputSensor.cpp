/*
 * Forwards output values from one registered reader; without one, currentValue returns false and
 * leaves value as it was.
 */
#include <KORVINA_MODEL/OutputSensor.h>

namespace KORVINA_MODEL {

namespace {

OutputSensor::Reader g_reader = nullptr;

} // namespace


void OutputSensor::setReader(Reader reader) {
	g_reader = reader;
}


bool OutputSensor::currentValue(unsigned int outputIndex, double & value) {
	if (g_reader == nullptr)
		return false;
	return g_reader(outputIndex, value);
}

} // namespace KORVINA_MODEL
