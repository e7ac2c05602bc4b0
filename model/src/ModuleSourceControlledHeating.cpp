/*
 * Acts as a two-state thermostat: stepCompleted reads the sensor and switches m_power between 0
 * and POWER_ON, and updateSources merely copies m_power into the load of the elements with an
 * active energy source. All elements handled by the object therefore share one switching state and
 * one sensor, which prepareCalculations looks up among the output definitions. The pair of power
 * and last switch time is the whole switching state, and serialize and deserialize carry both.
 */
#include <KORVINA_MODEL/ModuleSourceControlledHeating.h>

#include <cstring>

#include <ZEK/Exception.h>

#include <KORVINA/FieldCond.h>

#include <KORVINA_MODEL/ActiveFieldCond.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/OutputSensor.h>

namespace KORVINA_MODEL {

namespace {

/*! Name of the output definition that serves as the thermostat's sensor. */
const char * const SENSOR_NAME = "T_SensorSurface";
/*! Minimum time between two switches in s. */
const double SWITCH_DELAY = 30;
/*! Switch-on and switch-off temperatures in K. */
const double T_ON = 275.15;
const double T_OFF = 276.15;

} // namespace


const char * ModuleSourceControlledHeating::description() const {
	return "An energy source that depends on a temperature sensor (ZEK)";
}


void ModuleSourceControlledHeating::prepareCalculations(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceControlledHeating::prepareCalculations]";
	ModelImpl & model = *currentModel();
	if (activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_EnergySource) == nullptr)
		return;
	// The search is repeated for each element with an active source. Until it succeeds the index
	// stays at -1, which makes stepCompleted return without switching.
	m_sensorIndex = -1;
	const std::vector<KORVINA::OutputFile> & outputs = model.m_project.m_outputs.m_outputFiles;
	for (std::size_t k = 0; k < outputs.size(); ++k) {
		if (outputs[k].m_name != SENSOR_NAME)
			continue;
		if (outputs[k].m_quantity != "Temperature")
			throw ZEK::Exception("Output file definition with name 'T_Sensor' must be a Temperature.", FUNC_ID);
		m_sensorIndex = static_cast<int>(k);
		return;
	}
	throw ZEK::Exception("Missing output file definition with name 'T_Sensor'", FUNC_ID);
}


void ModuleSourceControlledHeating::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "ThermalLoad", BE_ENERGY));
}


void ModuleSourceControlledHeating::resolveQuantityIndices() {
	m_idxThermalLoad = quantityIndex(ZEK::Quantity::SOURCE, "ThermalLoad");
}


// After a switch at t = 100 s this stays false up to and including t = 130 s.
bool ModuleSourceControlledHeating::requiresPostStepUpdate(double t) {
	return t - m_lastSwitchTime > SWITCH_DELAY;
}


void ModuleSourceControlledHeating::stepCompleted(double t) {
	// The delay is tested here as well, so a call that comes too early after a switch changes
	// nothing.
	if (t - m_lastSwitchTime < SWITCH_DELAY || m_sensorIndex < 0)
		return;
	double Ts = 0;
	// Without a sensor value the present power and switch time are kept.
	if (!OutputSensor::currentValue(static_cast<unsigned int>(m_sensorIndex), Ts))
		return;
	// hysteresis of 1 K: between the two limits the state is kept
	if (Ts < T_ON && m_power == 0) {
		// Starting from off, 274.9 K switches on, 275.5 K keeps the heating on and 276.3 K
		// switches it off. The time is stored only on a real change, so the delay counts from the
		// last switch.
		m_power = POWER_ON;
		m_lastSwitchTime = t;
	}
	else if (Ts > T_OFF && m_power != 0) {
		m_power = 0;
		m_lastSwitchTime = t;
	}
}


void ModuleSourceControlledHeating::updateSources(unsigned int element) {
	ModelImpl & model = *currentModel();
	const bool heated = activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_EnergySource) != nullptr;
	model.m_elementSources[element][m_idxThermalLoad] = heated ? m_power : 0;
}


void ModuleSourceControlledHeating::serialize(void *& dataPtr) const {
	// The order, power first and time second, must match deserialize. Both methods move dataPtr on
	// by the same two doubles, so that whatever follows in the buffer is found at the right place.
	const double state[2] = { m_power, m_lastSwitchTime };
	std::memcpy(dataPtr, state, sizeof(state));
	dataPtr = static_cast<char*>(dataPtr) + sizeof(state);
}


void ModuleSourceControlledHeating::deserialize(void *& dataPtr) {
	double state[2];
	// Copying bytes instead of casting the pointer puts no alignment demand on the buffer.
	std::memcpy(state, dataPtr, sizeof(state));
	m_power = state[0];
	m_lastSwitchTime = state[1];
	dataPtr = static_cast<char*>(dataPtr) + sizeof(state);
}

} // namespace KORVINA_MODEL
