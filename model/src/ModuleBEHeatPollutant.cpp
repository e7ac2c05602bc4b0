/*
 * Joins the heat balance and a pollutant balance by delegation: entry 0 of the solution vector
 * belongs to heat, entries 1 and 2 to the pollutant part held in m_pollutant.
 */
#include <KORVINA_MODEL/ModuleBEHeatPollutant.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleBEHeatPollutant::providedQuantities(std::set<QuantityKey> & keys) const {
	ModuleBEHeat::providedQuantities(keys);
	m_pollutant.providedQuantities(keys);
}


void ModuleBEHeatPollutant::resolveQuantityIndices() {
	ModuleBEHeat::resolveQuantityIndices();
	m_pollutant.resolveQuantityIndices();
}


void ModuleBEHeatPollutant::balanceEquationTypes(int * types) const {
	ModuleBEHeat::balanceEquationTypes(types);
	m_pollutant.balanceEquationTypes(types + 1);
}


// The pollutant part writes its two values to a buffer of its own, from which they move behind the
// energy entry.
void ModuleBEHeatPollutant::initialState(unsigned int element, double * y0) {
	double voc[2] = { y0[0], y0[1] };
	m_pollutant.setInitialConditions(element, voc);
	y0[1] = voc[0];
	y0[2] = voc[1];
	ModuleBEHeat::setInitialConditions(element, y0);
}


// Adds the element number to the error and keeps the original exception as its cause.
void ModuleBEHeatPollutant::setInitialConditions(unsigned int element, double * y0) {
	try {
		initialState(element, y0);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error computing initial conditions in element #%1.").arg(element),
							 "[ModuleBEHeatPollutant::setInitialConditions]");
	}
}


int ModuleBEHeatPollutant::updateStates(unsigned int element, const double * y) {
	// Heat goes first, because the pollutant states need the new temperature. If it fails, they
	// are left untouched.
	const int status = ModuleBEHeat::updateStates(element, y);
	if (status != 0)
		return status;
	m_pollutant.updateVOCStates(element, y + 1, currentModel()->m_elementStates[element][m_idxTemperature]);
	return 0;
}

} // namespace KORVINA_MODEL
