/*
 * Adds the radiative heat exchange between an element and its partner elements across a cavity, at
 * most one along x and one along y. The partners are already stored in the element, and
 * updateSources needs just their temperatures and the emission coefficients of the field
 * condition.
 */
#include <KORVINA_MODEL/ModuleSourceLongWaveRadExchange.h>

#include <KORVINA/FieldCond.h>

#include <KORVINA_MODEL/ActiveFieldCond.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

/*! Stefan-Boltzmann constant in W/(m2 K4). */
const double SIGMA = 5.67e-8;

/*! Effective emission coefficient of two parallel grey surfaces. */
double effectiveEmission(double eps1, double eps2) {
	// Two surfaces with 0.9 each give 1/(1/0.9 + 1/0.9 - 1) = 0.818; two with 1 give 1.
	return 1/(1/eps1 + 1/eps2 - 1);
}

} // namespace


const char * ModuleSourceLongWaveRadExchange::description() const {
	return "Long wave radiation exchange in a cavity (ZEK)";
}


void ModuleSourceLongWaveRadExchange::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "LongWaveRadiationLoad", BE_ENERGY));
}


void ModuleSourceLongWaveRadExchange::resolveQuantityIndices() {
	m_idxLoad = quantityIndex(ZEK::Quantity::SOURCE, "LongWaveRadiationLoad");
	m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
}


void ModuleSourceLongWaveRadExchange::updateSources(unsigned int element) {
	ModelImpl & model = *currentModel();
	double & load = model.m_elementSources[element][m_idxLoad];
	// Must be reset first, because both directions add to the load.
	load = 0;
	const KORVINA::FieldCond * fc = activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_LongWaveRadiation);
	if (fc == nullptr)
		return;
	const Element & geo = model.m_elements[element];
	const double T = model.m_elementStates[element][m_idxTemperature];
	const double T4 = T*T*T*T;
	// an element with partners in both directions exchanges with both
	const int px = geo.m_radiationPartners[0];
	// A negative index means that there is no partner in this direction.
	if (px >= 0) {
		// The fourth powers require temperatures in K. Dividing by the element width turns the
		// surface flux into a volumetric load: 300 K against 290 K with an effective emission of
		// 0.818 gives about 47.7 W/m2, or 4770 W/m3 at dx = 0.01 m.
		const double Tp = model.m_elementStates[static_cast<unsigned int>(px)][m_idxTemperature];
		load += effectiveEmission(fc->m_para[KORVINA::FieldCond::FP_RightEmissionCoefficient].value,
								  fc->m_para[KORVINA::FieldCond::FP_LeftEmissionCoefficient].value) *
				SIGMA*(Tp*Tp*Tp*Tp - T4)/geo.m_dx;
	}
	const int py = geo.m_radiationPartners[1];
	// Same balance along y, with the bottom and top coefficients and the element height dy.
	if (py >= 0) {
		const double Tp = model.m_elementStates[static_cast<unsigned int>(py)][m_idxTemperature];
		load += effectiveEmission(fc->m_para[KORVINA::FieldCond::FP_BottomEmissionCoefficient].value,
								  fc->m_para[KORVINA::FieldCond::FP_TopEmissionCoefficient].value) *
				SIGMA*(Tp*Tp*Tp*Tp - T4)/geo.m_dy;
	}
}

} // namespace KORVINA_MODEL
