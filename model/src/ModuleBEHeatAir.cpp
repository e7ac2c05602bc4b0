/*
 * Couples the energy balance with an air balance by running the heat part first and m_air second.
 * The energy density sits in y0[0] and the air part starts at y0[1]. Air permeability is written
 * on each state update, after the heat states.
 */
#include <KORVINA_MODEL/ModuleBEHeatAir.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleBEHeatAir::providedQuantities(std::set<QuantityKey> & keys) const {
	ModuleBEHeat::providedQuantities(keys);
	m_air.providedQuantities(keys);
}


void ModuleBEHeatAir::resolveQuantityIndices() {
	ModuleBEHeat::resolveQuantityIndices();
	m_air.resolveQuantityIndices();
	m_idxAirPermeability = quantityIndex(ZEK::Quantity::STATE, "AirPermeability");
}


void ModuleBEHeatAir::setInitialConditions(unsigned int element, double * y0) {
	try {
		ModuleBEHeat::setInitialConditions(element, y0);
		m_air.setInitialConditions(element, y0 + 1);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error computing initial conditions in element #%1.").arg(element),
							 "[ModuleBEHeatAir::setInitialConditions]");
	}
}


int ModuleBEHeatAir::updateStates(unsigned int element, const double * y) {
	// ModuleBEHeat::updateStates returns 0 on every path, so its result needs no check here.
	ModuleBEHeat::updateStates(element, y);
	ModelImpl & model = *currentModel();
	const PORA::Material & material = *model.m_elements[element].m_material;
	// the dry permeability, however wet the element is
	model.m_elementStates[element][m_idxAirPermeability] =
			material.m_identification.hasFlag(PORA::MaterialIdentification::AIR_TIGHT)
			? 0.0 : material.m_airTransport[0].Kg_Thetal(0);
	// Nothing in this method can ask for a repeated step; problems show up as exceptions from the
	// called code.
	return 0;
}

} // namespace KORVINA_MODEL
