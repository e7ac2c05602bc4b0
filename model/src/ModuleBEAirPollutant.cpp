/*
 * Adds an air balance to the pollutant balance for elements whose temperature is a project
 * parameter and not a balance unknown. Each method runs the pollutant part first and then m_air,
 * and setInitialConditions relies on the indices that resolveQuantityIndices has stored.
 */
#include <KORVINA_MODEL/ModuleBEAirPollutant.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/Init.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

void ModuleBEAirPollutant::providedQuantities(std::set<QuantityKey> & keys) const {
	ModuleBEPollutant::providedQuantities(keys);
	m_air.providedQuantities(keys);
	keys.insert(QuantityKey(ZEK::Quantity::STATE, "AirPermeability", BE_STATE));
	keys.insert(QuantityKey(ZEK::Quantity::STATE, "Temperature", BE_STATE));
}


void ModuleBEAirPollutant::resolveQuantityIndices() {
	ModuleBEPollutant::resolveQuantityIndices();
	m_air.resolveQuantityIndices();
	m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_idxAirPermeability = quantityIndex(ZEK::Quantity::STATE, "AirPermeability");
}


void ModuleBEAirPollutant::setInitialConditions(unsigned int element, double * y0) {
	try {
		ModuleBEPollutant::setInitialConditions(element, y0);
		// The air part starts at y0[2], which leaves y0[0] and y0[1] to the pollutant part called
		// before it.
		m_air.setInitialConditions(element, y0 + 2);
		ModelImpl & model = *currentModel();
		const PORA::Material & material = *model.m_elements[element].m_material;
		double * states = model.m_elementStates[element].data();
		// An air-tight material gets 0 without its m_airTransport table being read; otherwise the
		// permeability is taken at zero liquid content.
		states[m_idxAirPermeability] = material.m_identification.hasFlag(PORA::MaterialIdentification::AIR_TIGHT)
									   ? 0.0 : material.m_airTransport[0].Kg_Thetal(0);
		states[m_idxTemperature] = ModuleProjectSettings::initPara(KORVINA::Init::P_IsothermalTRef);
	}
	catch (ZEK::Exception & ex) {
		// Wraps the inner exception so that the message also names the element.
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error computing initial conditions in element #%1.").arg(element),
							 "[ModuleBEAirPollutant::setInitialConditions]");
	}
}

} // namespace KORVINA_MODEL
