/*
 * Solves the energy balance of an element with one unknown, the energy density u in y[0].
 * setInitialConditions turns the initial temperature into u, either through a storage table or
 * through a constant heat capacity that it stores in the element. updateStates inverts the same
 * relation to get the temperature back, so it needs the initial conditions to have run.
 * updatePostStepQuantities then derives the thermal expansion from the temperature left in the
 * state vector.
 */
#include <KORVINA_MODEL/ModuleBEHeat.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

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

namespace {

// Decides between table and constant capacity. setInitialConditions and updateStates must get the
// same answer here, because m_heatCapacity is set only for materials without a table.
bool hasStorageTable(const PORA::Material & m) {
	return !m.m_thermalStorage.m_functions[PORA::ThermalStorage::F_u_T].empty();
}

} // namespace


void ModuleBEHeat::providedQuantities(std::set<QuantityKey> & keys) const {
	for (const char * name : { "Temperature", "EnergyDensity", "ThermalConductivity", "ThermalExpansion",
							   "ThermalExpansion_X", "ThermalExpansion_Y", "ThermalExpansion_Z" })
		keys.insert(QuantityKey(ZEK::Quantity::STATE, name, BE_STATE));
}


void ModuleBEHeat::resolveQuantityIndices() {
	m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_idxThermalConductivity = quantityIndex(ZEK::Quantity::STATE, "ThermalConductivity");
	m_idxEnergyDensity = quantityIndex(ZEK::Quantity::STATE, "EnergyDensity");
	m_idxThermalExpansion = quantityIndex(ZEK::Quantity::STATE, "ThermalExpansion");
	m_idxThermalExpansionX = quantityIndex(ZEK::Quantity::STATE, "ThermalExpansion_X");
	m_idxThermalExpansionY = quantityIndex(ZEK::Quantity::STATE, "ThermalExpansion_Y");
	m_idxThermalExpansionZ = quantityIndex(ZEK::Quantity::STATE, "ThermalExpansion_Z");
}


void ModuleBEHeat::balanceEquationTypes(int * types) const {
	types[0] = static_cast<int>(BE_ENERGY);
}


// Returns the conductivity for the selected model and hands back in w the moisture mass density it
// used. In the dry and design cases w stays 0, so the caller adds no water to the heat capacity.
// updateStates calls it too, with the current temperature in place of the initial one.
double ModuleBEHeat::initialConductivity(const Element & element, double T0, double & w) {
	const char * const FUNC_ID = "[ModuleBEHeat::setInitialConditions]";
	const PORA::Material & material = *element.m_material;
	w = 0;
	switch (currentModel()->m_project.m_init.m_lambdaSelection) {
		case KORVINA::Init::LS_LambdaDry :
			return material.m_paraTransport[PORA::Material::MP_LAMBDA].value;
		case KORVINA::Init::LS_LambdaDesign : {
			const ZEK::Parameter & design = material.m_paraTransport[PORA::Material::MP_LAMBDA_DESIGN];
			// An empty name marks a parameter the material does not define; without this check its
			// meaningless value would be used.
			if (design.name.empty())
				throw ZEK::Exception(ZEK::MessageFormatter("Missing LAMBDA_DESIGN parameter in material '%1' [%2].")
									 .arg(material.m_identification.m_name.string("en", true))
									 .arg(material.m_filename.str()), FUNC_ID);
			return design.value;
		}
		case KORVINA::Init::LS_LambdaMoistureDependent :
			w = ModuleBEMoisture::computeInitialMoistureMassDensity(element, T0);
			// Dividing by 1000 turns kg/m3 of water into a volume fraction: w = 50 gives 0.05. The
			// last argument is the ice content, which is 0 here.
			return material.m_thermalTransport[0].lambda_Thetal_T(w / 1000, T0, 0);
		default :
			throw ZEK::Exception("Invalid lambda model selection.", FUNC_ID);
	}
}


void ModuleBEHeat::setInitialConditions(unsigned int element, double * y0) {
	ModelImpl & model = *currentModel();
	Element & e = model.m_elements[element];
	const double T0 = findInitialCond(e, KORVINA::InitialCond::IT_Temperature, true)->m_value.value;
	double w = 0;
	model.m_elementStates[element][m_idxThermalConductivity] = initialConductivity(e, T0, w);
	const PORA::Material & material = *e.m_material;
	if (!hasStorageTable(material)) {
		// The water share is fixed at the initial moisture, since this balance has no moisture
		// unknown. With a density of 2000, a specific heat of 1000 and w = 0 the capacity is
		// 2,000,000 J/(m3 K), and 293.15 K gives u = 586.3 MJ/m3.
		e.m_heatCapacity = material.m_paraStorage[PORA::Material::MP_RHO].value *
						   material.m_paraStorage[PORA::Material::MP_CE].value + CP_WATER * w;
		y0[0] = e.m_heatCapacity * T0;
	}
	else
		y0[0] = material.m_thermalStorage.m_functions[PORA::ThermalStorage::F_u_T].value(T0);
}


int ModuleBEHeat::updateStates(unsigned int element, const double * y) {
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	const PORA::Material & material = *e.m_material;
	double * states = model.m_elementStates[element].data();
	const double u = y[0];
	// Inverse of the relation used in setInitialConditions: the table m_Tu where a storage table
	// exists, otherwise a division by the stored capacity.
	const double T = hasStorageTable(material) ? material.m_thermalStorage.m_Tu.value(u) : u / e.m_heatCapacity;
	states[m_idxEnergyDensity] = u;
	states[m_idxTemperature] = T;
	if (model.m_project.m_init.m_lambdaSelection == KORVINA::Init::LS_LambdaMoistureDependent) {
		const int modelType = material.m_thermalTransport[0].m_modelType;
		// Other model types do not depend on temperature, so their initial conductivity stays
		// valid and the work is skipped.
		if (modelType == PORA::ThermalTransport::MT_T || modelType == PORA::ThermalTransport::MT_THETAL_T) {
			// This w is thrown away on purpose: changing m_heatCapacity now would shift the
			// temperature without any change in u.
			double w = 0;
			states[m_idxThermalConductivity] = initialConductivity(e, T, w);
		}
	}
	return 0;
}


void ModuleBEHeat::updatePostStepQuantities(unsigned int element) {
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	double * states = model.m_elementStates[element].data();
	// Zeroed first, so an element without material or without an expansion coefficient reports 0
	// and not an old value.
	states[m_idxThermalExpansion] = 0;
	states[m_idxThermalExpansionX] = 0;
	states[m_idxThermalExpansionY] = 0;
	states[m_idxThermalExpansionZ] = 0;
	if (e.m_material == nullptr)
		return;
	const ZEK::Parameter & alpha = e.m_material->m_paraMechanical[PORA::Material::MP_ALPHA];
	if (alpha.name.empty())
		return;
	const double Tref = ModuleProjectSettings::outputPara(KORVINA::Outputs::P_ThermalExpansionTRef, 293.15);
	// Dimensionless strain; multiplied by a width it becomes a length. A coefficient of 1e-5 and
	// 20 K above the reference give 2e-4, which is 2e-6 m on a width of 0.01 m.
	const double strain = (states[m_idxTemperature] - Tref) * alpha.get_value();
	const double dx = ModuleGridAccess::elementWidth(e, 0);
	const double dy = ModuleGridAccess::elementWidth(e, 1);
	const double dz = ModuleGridAccess::elementWidth(e, 2);
	states[m_idxThermalExpansionX] = strain * dx;
	states[m_idxThermalExpansionY] = strain * dy;
	states[m_idxThermalExpansionZ] = strain * dz;
	states[m_idxThermalExpansion] = strain * (dx + dy + dz) / 3;
}

} // namespace KORVINA_MODEL
