/*
 * Combines direction-dependent heat and moisture transport with an air balance. The base part runs
 * first in each method, and updateStates then fills one air permeability per axis from the liquid
 * content the base has just stored. The slots for these three values are looked up through m_air,
 * so its indices must be resolved before the first update.
 */
#include <KORVINA_MODEL/ModuleBEHeatAirMoistureAnisotropic.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleBEHeatAirMoistureAnisotropic::providedQuantities(std::set<QuantityKey> & keys) const {
	ModuleBEHeatMoistureAnisotropic::providedQuantities(keys);
	m_air.providedQuantities(keys);
	keys.insert(QuantityKey(ZEK::Quantity::STATE, "AirPermeability_Y", BE_STATE));
	keys.insert(QuantityKey(ZEK::Quantity::STATE, "AirPermeability_Z", BE_STATE));
}


void ModuleBEHeatAirMoistureAnisotropic::resolveQuantityIndices() {
	ModuleBEHeatMoistureAnisotropic::resolveQuantityIndices();
	m_air.resolveQuantityIndices();
}


void ModuleBEHeatAirMoistureAnisotropic::setInitialConditions(unsigned int element, double * y0) {
	try {
		ModuleBEHeatMoistureAnisotropic::setInitialConditions(element, y0);
		// The air unknowns follow those of the base, whose count gives the offset.
		m_air.setInitialConditions(element, y0 + ModuleBEHeatMoistureAnisotropic::balanceEquationCount());
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error computing initial conditions in element #%1.").arg(element),
							 "[ModuleBEHeatAirMoistureAnisotropic::setInitialConditions]");
	}
}


int ModuleBEHeatAirMoistureAnisotropic::updateStates(unsigned int element, const double * y) {
	const int status = ModuleBEHeatMoistureAnisotropic::updateStates(element, y);
	// A failed base update leaves no valid liquid content for this step, so the permeabilities are
	// left untouched.
	if (status != 0)
		return status;
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	const PORA::Material & material = *e.m_material;
	double * states = model.m_elementStates[element].data();
	const bool airTight = material.m_identification.hasFlag(PORA::MaterialIdentification::AIR_TIGHT);
	// k runs over x, y and z. For an air-tight material all three become 0 without a look at its
	// transport data.
	for (int k = 0; k < 3; ++k)
		states[m_air.airPermeabilitySlot(k)] =
			airTight ? 0.0 : directionalAirPermeability(material, e, k, states[m_idxLiquidContent]);
	return 0;
}

} // namespace KORVINA_MODEL
