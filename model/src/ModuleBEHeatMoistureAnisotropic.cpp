/*
 * Solves energy and moisture balances with direction-dependent transport and without ice: the
 * water counts as liquid at any temperature. setInitialConditions and updateStates use the same
 * linear relation between energy and temperature, the latter through
 * ModuleBEHeatMoisture::computeTemperature. Moisture states and coefficients come from the
 * anisotropic moisture base, and the thermal expansion routine is borrowed from
 * ModuleBEHeatAnisotropic.
 */
#include <KORVINA_MODEL/ModuleBEHeatMoistureAnisotropic.h>

#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBEHeatAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEHeatMoisture.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

namespace {

using Settings = ModuleProjectSettings;

// The order is tied to the targets array in resolveQuantityIndices, which pairs name and index by
// position.
const char * const ADDED_NAMES[] = {
	"EnergyDensity", "Temperature", "ThermalConductivity", "ThermalConductivity_Y", "ThermalConductivity_Z",
	"TotalExpansion", "ThermalExpansion", "TotalExpansion_X", "ThermalExpansion_X", "TotalExpansion_Y",
	"ThermalExpansion_Y", "TotalExpansion_Z", "ThermalExpansion_Z"
};

} // namespace


void ModuleBEHeatMoistureAnisotropic::providedQuantities(std::set<QuantityKey> & keys) const {
	ModuleBEMoistureAnisotropic::providedQuantities(keys);
	for (const char * name : ADDED_NAMES)
		keys.insert(QuantityKey(ZEK::Quantity::STATE, name, BE_STATE));
}


void ModuleBEHeatMoistureAnisotropic::resolveQuantityIndices() {
	ModuleBEMoistureAnisotropic::resolveQuantityIndices();
	unsigned int * const targets[] = {
		&m_idxEnergyDensity, &m_idxTemperature, &m_idxThermalConductivityXYZ[0], &m_idxThermalConductivityXYZ[1],
		&m_idxThermalConductivityXYZ[2], &m_idxTotalExpansion, &m_idxThermalExpansion[0], &m_idxTotalExpansionXYZ[0],
		&m_idxThermalExpansion[1], &m_idxTotalExpansionXYZ[1], &m_idxThermalExpansion[2], &m_idxTotalExpansionXYZ[2],
		&m_idxThermalExpansion[3]
	};
	// Catches a missing or extra entry but not a swapped pair, so a new quantity must go to the
	// same position in both arrays.
	static_assert(sizeof(targets) / sizeof(targets[0]) == sizeof(ADDED_NAMES) / sizeof(ADDED_NAMES[0]),
				  "one index per state quantity");
	for (std::size_t i = 0; i < sizeof(ADDED_NAMES) / sizeof(ADDED_NAMES[0]); ++i)
		*targets[i] = quantityIndex(ZEK::Quantity::STATE, ADDED_NAMES[i]);
}


void ModuleBEHeatMoistureAnisotropic::balanceEquationTypes(int * types) const {
	types[0] = static_cast<int>(BE_ENERGY);
	types[1] = static_cast<int>(BE_MOISTURE);
}


void ModuleBEHeatMoistureAnisotropic::setInitialConditions(unsigned int element, double * y0) {
	const Element & e = currentModel()->m_elements[element];
	const double T0 = findInitialCond(e, KORVINA::InitialCond::IT_Temperature, true)->m_value.value;
	const double rhoM = computeInitialMoistureMassDensity(e, T0);
	const PORA::Material & material = *e.m_material;
	y0[1] = rhoM;
	// 4180 has to equal the water heat capacity in computeTemperature, or the first update would
	// not return T0. With a dry capacity of 2,000,000, rhoM = 50 and 293.15 K, u is 2,209,000 *
	// 293.15, about 647.6 MJ/m3, and dividing by the same capacity gives 293.15 K again.
	y0[0] = (material.m_paraStorage[PORA::Material::MP_CE].value * material.m_paraStorage[PORA::Material::MP_RHO].value +
			 4180 * rhoM) * T0;
}


int ModuleBEHeatMoistureAnisotropic::updateStates(unsigned int element, const double * y) {
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	const PORA::Material & material = *e.m_material;
	// Local copies, because the called helpers may adjust them while y is read-only; the adjusted
	// values are what ends up in the states.
	double u = y[0];
	double rhoM = y[1];
	double thetaL = 0;
	double thetaMax = 0;
	const int status = updateThetal(material, rhoM, thetaL, thetaMax, Settings::initFlag(KORVINA::Init::F_PreventOverfilling));
	// Leaves before the first write, so the former states survive a failure.
	if (status != 0)
		return status;
	double T = 0;
	ModuleBEHeatMoisture::computeTemperature(material, rhoM, u, T,
											 Settings::initFlag(KORVINA::Init::F_UseUpperTemperatureLimit));

	double * states = model.m_elementStates[element].data();
	double RH = 0, pv = 0, pc = 0;
	// Last stored liquid pressure, handed on to computeMoistureStates before its slot is
	// overwritten.
	double pl = states[m_idxLiquidPressure];
	computeMoistureStates(material, rhoM, T, RH, pl, pv, pc);
	// the vapour fills what the liquid leaves of the whole volume
	const double rhoV = pv / (R_VAPOR * T) * (1 - thetaL);

	states[m_idxEnergyDensity] = u;
	states[m_idxTemperature] = T;
	states[m_idxMoistureMassDensity] = rhoM;
	states[m_idxRelativeHumidity] = RH;
	states[m_idxCapillaryPressure] = pc;
	states[m_idxLiquidPressure] = pl;
	states[m_idxVaporPressure] = pv;
	states[m_idxVaporMassDensity] = rhoV;
	// rhoM includes the vapour, so liquid and vapour add up to it again.
	states[m_idxLiquidMassDensity] = rhoM - rhoV;
	states[m_idxLiquidContent] = (rhoM - rhoV) / 1000;
	states[m_idxTotalLiquidPressurePotential] = pl;

	// Gets no values passed in, just the element, and therefore has to run after the states above
	// are stored.
	ModuleBEMoistureAnisotropic::updateTransportCoefficients(element);
	for (int k = 0; k < 3; ++k)
		states[m_idxThermalConductivityXYZ[k]] = directionalThermalConductivity(material, e, k, thetaL, T, 0);
	return 0;
}


void ModuleBEHeatMoistureAnisotropic::updatePostStepQuantities(unsigned int element) {
	ModuleBEMoistureAnisotropic::updatePostStepQuantities(element);
	ModelImpl & model = *currentModel();
	double * states = model.m_elementStates[element].data();
	// The index array already has the layout the routine expects, with the mean at 0 and x, y, z
	// at 1 to 3. It reads the temperature that updateStates stored.
	ModuleBEHeatAnisotropic::directionalThermalExpansion(model.m_elements[element], states[m_idxTemperature],
														 m_idxThermalExpansion, states);
	const unsigned int hygricXYZ[3] = { m_idxHygricExpansionX, m_idxHygricExpansionY, m_idxHygricExpansionZ };
	// Sums hygric and thermal parts, so both must be up to date; the shift k + 1 skips the mean
	// value at index 0.
	states[m_idxTotalExpansion] = states[m_idxHygricExpansion] + states[m_idxThermalExpansion[0]];
	for (int k = 0; k < 3; ++k)
		states[m_idxTotalExpansionXYZ[k]] = states[hygricXYZ[k]] + states[m_idxThermalExpansion[k + 1]];
}

} // namespace KORVINA_MODEL
