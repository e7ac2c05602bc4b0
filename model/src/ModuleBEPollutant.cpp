/*
 * Balances a VOC in two phases per element: y[0] is the mass in the gas and y[1] the mass adsorbed
 * on the material. State updates derive densities, partial pressure and permeability from them
 * and, in porous materials, an exchange rate that enters the two balances with opposite signs, so
 * the exchange itself neither creates nor destroys VOC. Air elements hold gas only, and materials
 * without VOC data are skipped. The porosity check made with the initial conditions is what lets
 * later updates divide by porosity.
 */
#include <KORVINA_MODEL/ModuleBEPollutant.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/InitialCond.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModuleBEPollutant::providedQuantities(std::set<QuantityKey> & keys) const {
	for (const char * name : { "IntrinsicVOCDensity", "PartialPressureVOC", "VOCMassDensityGas",
							   "VOCMassDensityAdsorbed", "VOCPermeability" })
		keys.insert(QuantityKey(ZEK::Quantity::STATE, name, BE_STATE));
	// The two sources belong to different equations: desorption to the gas equation, adsorption to
	// the one after it, in the order given by balanceEquationTypes().
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "VOCDesorptionRate", BE_POLLUTANT));
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "VOCAdsorptionRate", BE_POLLUTANT + 1));
}


void ModuleBEPollutant::resolveQuantityIndices() {
	m_idxIntrinsicVOCDensity = quantityIndex(ZEK::Quantity::STATE, "IntrinsicVOCDensity");
	m_idxPartialPressureVOC = quantityIndex(ZEK::Quantity::STATE, "PartialPressureVOC");
	m_idxVOCMassDensityGas = quantityIndex(ZEK::Quantity::STATE, "VOCMassDensityGas");
	m_idxVOCMassDensityAdsorbed = quantityIndex(ZEK::Quantity::STATE, "VOCMassDensityAdsorbed");
	m_idxVOCPermeability = quantityIndex(ZEK::Quantity::STATE, "VOCPermeability");
	m_idxVOCDesorptionRate = quantityIndex(ZEK::Quantity::SOURCE, "VOCDesorptionRate");
	m_idxVOCAdsorptionRate = quantityIndex(ZEK::Quantity::SOURCE, "VOCAdsorptionRate");
}


void ModuleBEPollutant::balanceEquationTypes(int * types) const {
	types[0] = static_cast<int>(BE_POLLUTANT);
	types[1] = static_cast<int>(BE_POLLUTANT + 1);
}


void ModuleBEPollutant::setInitialConditions(unsigned int element, double * y0) {
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	const KORVINA::InitialCond * ic = findInitialCond(e, KORVINA::InitialCond::IT_VOCMass, false);
	const EMIX::VocMatData * entry = model.m_pollutants.vocMatData(e.m_material);
	if (entry == nullptr) {
		y0[0] = 0;
		y0[1] = 0;
		return;
	}
	if (!entry->m_isAir) {
		// the pore-air density divides by the open porosity: a material without pores cannot
		// take part in the gas exchange
		const ZEK::Parameter & thetaPor = e.m_material->m_paraStorage[PORA::Material::MP_THETA_POR];
		// The negated comparison rejects NaN as well as zero and negative values. It runs before
		// the initial condition is tested, so materials without one are checked too.
		if (thetaPor.name.empty() || !(thetaPor.value > 0))
			throw ZEK::Exception(ZEK::MessageFormatter("Material '%1' needs a positive open porosity THETA_POR for "
													   "the pollutant balance.")
								 .arg(e.m_material->m_identification.m_name.string("en", true)),
								 "[ModuleBEPollutant::setInitialConditions]");
	}
	if (ic == nullptr)
		return;
	if (entry->m_isAir) {
		y0[0] = ic->m_value.value;
		y0[1] = 0;
		// updateVOCStates() returns for air before it writes a source, so the zeros are stored
		// here.
		double * sources = model.m_elementSources[element].data();
		sources[m_idxVOCDesorptionRate] = 0;
		sources[m_idxVOCAdsorptionRate] = 0;
	}
	else {
		// In a porous material the given VOC mass starts in the adsorbed phase; the pore air
		// starts empty and fills by desorption.
		y0[0] = 0;
		y0[1] = ic->m_value.value;
	}
}


int ModuleBEPollutant::updateStates(unsigned int element, const double * y) {
	updateVOCStates(element, y, T_REF);
	return 0;
}


void ModuleBEPollutant::updateVOCStates(unsigned int element, const double * y, double T) {
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	const Pollutants & pollutants = model.m_pollutants;
	const int dataset = pollutants.datasetIndex(e.m_material);
	const EMIX::VocMatData * entry = pollutants.vocMatData(e.m_material);
	if (entry == nullptr)
		return;
	const EMIX::VocData & voc = pollutants.pollutantModule.selectedVoc(0);
	const double R = voc.R();
	const double cg = y[0];
	double * states = model.m_elementStates[element].data();
	if (entry->m_isAir) {
		states[m_idxIntrinsicVOCDensity] = cg;
		states[m_idxVOCMassDensityGas] = cg;
		states[m_idxVOCMassDensityAdsorbed] = 0;
		states[m_idxPartialPressureVOC] = R * cg * T;
		states[m_idxVOCPermeability] = voc.Dair(T) / (R * T);
		return;
	}
	const double ca = y[1];
	const double phi = e.m_material->m_paraStorage[PORA::Material::MP_THETA_POR].value;
	// cg is mass per volume of material, ci mass per volume of pore: cg = 2e-6 with phi = 0.4
	// gives ci = 5e-6.
	const double ci = cg / phi;
	states[m_idxVOCMassDensityGas] = cg;
	states[m_idxVOCMassDensityAdsorbed] = ca;
	states[m_idxIntrinsicVOCDensity] = ci;
	states[m_idxPartialPressureVOC] = R * ci * T;
	states[m_idxVOCPermeability] = pollutants.pollutantModule.logKVOC(0, static_cast<unsigned int>(dataset), T);

	double K = entry->m_partitionCoefficient;
	// If the saturation density is twice that at T_REF, K halves and the equilibrium gas density
	// ca / K doubles. At T_REF the factor would be 1.
	if (T != T_REF)
		K *= voc.rhosat(T_REF) / voc.rhosat(T);
	// For ca = 1e-3 and K = 500 this is 2e-6; pore air at 5e-6 then gives a positive r and VOC
	// moves to the adsorbed phase.
	const double ceq = ca / K;
	// volumetric exchange rate in kg/(m3 s): pore air richer than equilibrium loses VOC to the
	// adsorbed phase
	const double r = EXCHANGE_RATE * (ci - ceq);
	double * sources = model.m_elementSources[element].data();
	sources[m_idxVOCDesorptionRate] = -r;
	sources[m_idxVOCAdsorptionRate] = r;
}

} // namespace KORVINA_MODEL
