/*
 * Computes two salt fluxes per side: salt carried along by the liquid flux, and salt diffusing
 * along the molality difference. updateFlux() reads the liquid flux from the side flux array, so
 * that flux must be calculated first. Slots and the molar mass are cached in
 * resolveQuantityIndices().
 */
#include <KORVINA_MODEL/ModuleFluxSaltTransport.h>

#include <PORA/Material.h>

#include <HALITE/Species.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

// An element without a material counts as not water tight, so the null check must come before the
// flag is read.
bool waterTight(const Element & e) {
	return e.m_material != nullptr && e.m_material->m_identification.hasFlag(PORA::MaterialIdentification::WATER_TIGHT);
}

} // namespace


void ModuleFluxSaltTransport::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxSaltConvection", BE_SALT));
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxSaltDiffusion", BE_SALT));
}


void ModuleFluxSaltTransport::resolveQuantityIndices() {
	const Salts & salts = currentModel()->m_salts;
	m_convectionIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxSaltConvection");
	m_diffusionIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxSaltDiffusion");
	m_liquidFluxIndex = quantityIndex(ZEK::Quantity::FLUX, "FluxLiquidConvection");
	m_molalityIndex = quantityIndex(ZEK::Quantity::STATE, "Molality");
	m_moistureIndex = quantityIndex(ZEK::Quantity::STATE, "MoistureMassDensity");
	// The salt density is looked up under the name of the first species; further species don't
	// enter this lookup.
	m_saltIndex = quantityIndex(ZEK::Quantity::STATE,
								"SaltMassDensity_" + (salts.m_species.empty() ? std::string() : salts.m_species[0]->m_name));
	m_diffusionCoefficientIndex = quantityIndex(ZEK::Quantity::STATE, "SaltDiffusionCoefficient");
	quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_molarMass = salts.molarMass();
}


void ModuleFluxSaltTransport::updateFlux(unsigned int side) {
	ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double * fluxes = model.m_sideFluxes[side];
	// Both fluxes are cleared before the water tight test, so a tight side reports zero and not an
	// earlier result.
	fluxes[m_convectionIndex] = 0;
	fluxes[m_diffusionIndex] = 0;
	const unsigned int L = static_cast<unsigned int>(s.m_leftElement);
	const unsigned int R = static_cast<unsigned int>(s.m_rightElement);
	if (waterTight(model.m_elements[L]) || waterTight(model.m_elements[R]))
		return;
	const double * left = model.m_elementStates[L].data();
	const double * right = model.m_elementStates[R].data();

	const double jl = fluxes[m_liquidFluxIndex];
	// Upwind choice: the salt content per moisture comes from the element the water leaves, so the
	// flux carries the composition of its source.
	const double * up = jl > 0 ? left : right;
	fluxes[m_convectionIndex] = saltPerMoisture(up[m_saltIndex], up[m_moistureIndex]) * jl;

	const double D = right[m_diffusionCoefficientIndex] * s.m_weightRight + left[m_diffusionCoefficientIndex] * s.m_weightLeft;
	// The molar mass turns the molality-driven flux into a salt mass flux. A higher molality on
	// the left gives a positive flux, to the right.
	fluxes[m_diffusionIndex] = D * m_molarMass * (left[m_molalityIndex] - right[m_molalityIndex]) / s.m_distance;
}

} // namespace KORVINA_MODEL
