/*
 * Runs heat and moisture first and then the air part, which shares the element's state vector with
 * them. The GasPressure slot is the delicate point: the moisture part writes it as well, so
 * updateStates saves it before that call and restores it after. Air permeability follows the
 * liquid content just computed.
 */
#include <KORVINA_MODEL/ModuleBEHeatAirMoisture.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleBEHeatAirMoisture::providedQuantities(std::set<QuantityKey> & keys) const {
	ModuleBEHeatMoisture::providedQuantities(keys);
	m_air.providedQuantities(keys);
	keys.insert(QuantityKey(ZEK::Quantity::STATE, "AirPermeability", BE_STATE));
}


void ModuleBEHeatAirMoisture::resolveQuantityIndices() {
	ModuleBEHeatMoisture::resolveQuantityIndices();
	m_air.resolveQuantityIndices();
	m_idxAirPermeability = quantityIndex(ZEK::Quantity::STATE, "AirPermeability");
	m_idxAirGasPressure = quantityIndex(ZEK::Quantity::STATE, "GasPressure");
}


void ModuleBEHeatAirMoisture::setInitialConditions(unsigned int element, double * y0) {
	try {
		ModuleBEHeatMoisture::setInitialConditions(element, y0);
		// The offset comes from the base class count, so the air part stays behind the heat and
		// moisture unknowns if their number changes.
		m_air.setInitialConditions(element, y0 + ModuleBEHeatMoisture::balanceEquationCount());
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error computing initial conditions in element #%1.").arg(element),
							 "[ModuleBEHeatAirMoisture::setInitialConditions]");
	}
}


int ModuleBEHeatAirMoisture::updateStates(unsigned int element, const double * y) {
	ModelImpl & model = *currentModel();
	double * states = model.m_elementStates[element].data();
	// the gas pressure belongs to the air-flow field; the moisture part's own estimate must not
	// replace it between two air-flow updates
	const double gasPressure = states[m_idxAirGasPressure];
	const int code = ModuleBEHeatMoisture::updateStates(element, y);
	// Restored before the status is tested, so the gas pressure also survives a failed update.
	states[m_idxAirGasPressure] = gasPressure;
	if (code != 0)
		return code;
	const PORA::Material & material = *model.m_elements[element].m_material;
	// Has to follow the base update, which writes the liquid content read here. After a failed
	// update the permeability keeps its former value.
	states[m_idxAirPermeability] = material.m_identification.hasFlag(PORA::MaterialIdentification::AIR_TIGHT)
								   ? 0.0 : material.m_airTransport[0].Kg_Thetal(states[m_idxLiquidContent]);
	return 0;
}

} // namespace KORVINA_MODEL
