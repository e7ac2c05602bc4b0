/*
 * Extends the isotropic energy balance with one conductivity and one expansion coefficient per
 * axis. The energy unknown and its inversion to a temperature stay with ModuleBEHeat;
 * setInitialConditions lets that class do its work and then replaces the conductivity by three
 * directional values. The expansion routine works on slot numbers handed in by the caller, so
 * ModuleBEHeatMoistureAnisotropic uses it too.
 */
#include <KORVINA_MODEL/ModuleBEHeatAnisotropic.h>

#include <cmath>

#include <ZEK/Exception.h>

#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Outputs.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBEMoisture.h>
#include <KORVINA_MODEL/ModuleGridAccess.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

void ModuleBEHeatAnisotropic::providedQuantities(std::set<QuantityKey> & keys) const {
	ModuleBEHeat::providedQuantities(keys);
	keys.insert(QuantityKey(ZEK::Quantity::STATE, "ThermalConductivity_Y", BE_STATE));
	keys.insert(QuantityKey(ZEK::Quantity::STATE, "ThermalConductivity_Z", BE_STATE));
}


void ModuleBEHeatAnisotropic::resolveQuantityIndices() {
	ModuleBEHeat::resolveQuantityIndices();
	m_idxThermalConductivityY = quantityIndex(ZEK::Quantity::STATE, "ThermalConductivity_Y");
	m_idxThermalConductivityZ = quantityIndex(ZEK::Quantity::STATE, "ThermalConductivity_Z");
}


void ModuleBEHeatAnisotropic::setInitialConditions(unsigned int element, double * y0) {
	const char * const FUNC_ID = "[ModuleBEHeat::setInitialConditions]";
	ModelImpl & model = *currentModel();
	const int selection = model.m_project.m_init.m_lambdaSelection;
	// a design value is isotropic: refused before the isotropic initial state asks for it
	if (selection == KORVINA::Init::LS_LambdaDesign)
		throw ZEK::Exception("Anisotropic calculation with LAMBDA_DESIGN is not meaningful (LAMBDA_DESIGN is meant to be "
							 "an isotropic parameter). Please deselect anisotropic calculation or select a different "
							 "lambda initialization!", FUNC_ID);
	// Fills y0[0] and, for materials without a storage table, the element's heat capacity. It also
	// stores an isotropic conductivity, which the end of this method overwrites, so it must come
	// first.
	ModuleBEHeat::setInitialConditions(element, y0);

	const Element & e = model.m_elements[element];
	const PORA::Material & material = *e.m_material;
	double lambda[3] = { 0, 0, 0 };
	if (selection == KORVINA::Init::LS_LambdaDry) {
		// Values along the material's own three directions; directionalValue combines them with
		// the element's orientation into the value for grid axis k.
		const double uvw[3] = { material.m_paraTransport[PORA::Material::MP_LAMBDA].value,
								material.m_paraTransport[PORA::Material::MP_LAMBDA_V].value,
								material.m_paraTransport[PORA::Material::MP_LAMBDA_W].value };
		for (int k = 0; k < 3; ++k)
			lambda[k] = directionalValue(material.m_anisotropy, e, uvw, k);
	}
	else if (selection == KORVINA::Init::LS_LambdaMoistureDependent) {
		const double T0 = findInitialCond(e, KORVINA::InitialCond::IT_Temperature, true)->m_value.value;
		// Converts kg/m3 into a volume fraction, so 20 becomes 0.02.
		const double theta0 = ModuleBEMoisture::computeInitialMoistureMassDensity(e, T0) / 1000;
		for (int k = 0; k < 3; ++k)
			lambda[k] = directionalThermalConductivity(material, e, k, theta0, T0, 0);
	}
	else
		throw ZEK::Exception("Invalid lambda model selection.", FUNC_ID);

	double * states = model.m_elementStates[element].data();
	states[m_idxThermalConductivity] = lambda[0];
	states[m_idxThermalConductivityY] = lambda[1];
	states[m_idxThermalConductivityZ] = lambda[2];
}


void ModuleBEHeatAnisotropic::updatePostStepQuantities(unsigned int element) {
	ModelImpl & model = *currentModel();
	double * states = model.m_elementStates[element].data();
	// The order matters: the mean expansion first, then x, y and z, as directionalThermalExpansion
	// expects.
	const unsigned int slots[4] = { m_idxThermalExpansion, m_idxThermalExpansionX, m_idxThermalExpansionY,
									m_idxThermalExpansionZ };
	directionalThermalExpansion(model.m_elements[element], states[m_idxTemperature], slots, states);
}


// Writes the mean expansion to slots[0] and the axis values to slots[1] to slots[3]. All four are
// zeroed before the early returns, so elements without material or without noticeable expansion
// report 0.
void ModuleBEHeatAnisotropic::directionalThermalExpansion(const Element & element, double T,
														  const unsigned int slots[4], double * states)
{
	for (int i = 0; i < 4; ++i)
		states[slots[i]] = 0;
	if (element.m_material == nullptr)
		return;
	double alpha[3];
	// The qualifier is needed: inside this class the plain name finds the four-argument method and
	// hides the one that returns a coefficient.
	for (int k = 0; k < 3; ++k)
		alpha[k] = AbstractModule::directionalThermalExpansion(*element.m_material, element, k);
	const double alphaMean = (alpha[0] + alpha[1] + alpha[2]) / 3;
	// The threshold applies to the mean of the three coefficients, not to each axis.
	if (std::fabs(alphaMean) < 1e-10)
		return;
	const double dT = T - ModuleProjectSettings::outputPara(KORVINA::Outputs::P_ThermalExpansionTRef, 293.15);
	double widthSum = 0;
	for (int k = 0; k < 3; ++k) {
		const double w = ModuleGridAccess::elementWidth(element, k);
		widthSum += w;
		states[slots[k + 1]] = dT * alpha[k] * w;
	}
	// Mean width times mean coefficient, which equals the mean of the three axis values when the
	// widths are equal. With coefficients 1e-5, 2e-5 and 3e-5, widths of 0.1 m and dT = 10 K, the
	// axes get 1e-5, 2e-5 and 3e-5 m and the mean is 2e-5 m.
	states[slots[0]] = widthSum / 3 * dT * alphaMean;
}

} // namespace KORVINA_MODEL
