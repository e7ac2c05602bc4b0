/*
 * Puts an air balance on top of the heat and pollutant balances, with the base part called first
 * throughout. The air permeability is refreshed after each successful state update and does not
 * vary with moisture, because its liquid content argument is fixed at 0.
 */
#include <KORVINA_MODEL/ModuleBEHeatAirPollutant.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleBEHeatAirPollutant::providedQuantities(std::set<QuantityKey> & keys) const {
	ModuleBEHeatPollutant::providedQuantities(keys);
	m_air.providedQuantities(keys);
	keys.insert(QuantityKey(ZEK::Quantity::STATE, "AirPermeability", BE_STATE));
}


void ModuleBEHeatAirPollutant::resolveQuantityIndices() {
	ModuleBEHeatPollutant::resolveQuantityIndices();
	m_air.resolveQuantityIndices();
	m_idxAirPermeability = quantityIndex(ZEK::Quantity::STATE, "AirPermeability");
}


void ModuleBEHeatAirPollutant::setInitialConditions(unsigned int element, double * y0) {
	try {
		initialState(element, y0);
		// The air part starts at y0[3], which leaves y0[0] to y0[2] to initialState.
		m_air.setInitialConditions(element, y0 + 3);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error computing initial conditions in element #%1.").arg(element),
							 "[ModuleBEHeatAirPollutant::setInitialConditions]");
	}
}


int ModuleBEHeatAirPollutant::updateStates(unsigned int element, const double * y) {
	const int status = ModuleBEHeatPollutant::updateStates(element, y);
	// The status is passed on unchanged, and the permeability keeps the value it had.
	if (status != 0)
		return status;
	ModelImpl & model = *currentModel();
	const PORA::Material & material = *model.m_elements[element].m_material;
	model.m_elementStates[element][m_idxAirPermeability] =
			material.m_identification.hasFlag(PORA::MaterialIdentification::AIR_TIGHT)
			? 0.0 : material.m_airTransport[0].Kg_Thetal(0);
	return 0;
}

} // namespace KORVINA_MODEL
