/*
 * Extends the isotropic moisture balance to materials whose transport and hygric expansion differ
 * by direction. Index arrays with one slot each for x, y and z point into an element's state row;
 * the x slots are the base class's own, so x results land where isotropic readers look. Indices
 * have to be resolved before an update, and the transport update needs liquid content and relative
 * humidity already in the state row. Expansion is worked out separately in the post-step update.
 */
#include <KORVINA_MODEL/ModuleBEMoistureAnisotropic.h>

#include <algorithm>
#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MoisturePhysics.h>

#include <KORVINA/Outputs.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleGridAccess.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

namespace {

using Settings = ModuleProjectSettings;
using Ident = PORA::MaterialIdentification;

/*! Directional state quantities added to the isotropic ones, in the order they are provided. */
const char * const ADDED_NAMES[] = {
	"KirchhoffPotentialLiquidFlux_Y", "VaporPermeability_Y", "LiquidPermeability_Y",
	"KirchhoffPotentialLiquidFlux_Z", "VaporPermeability_Z", "LiquidPermeability_Z"
};

// A parameter with an empty name counts as not set and yields 0, so a missing V or W coefficient
// means no expansion along that axis rather than an error.
double parameterValue(const PORA::Material & material, int p) {
	const ZEK::Parameter & para = material.m_paraMechanical[p];
	return para.name.empty() ? 0.0 : para.get_value();
}

} // namespace


void ModuleBEMoistureAnisotropic::providedQuantities(std::set<QuantityKey> & keys) const {
	ModuleBEMoisture::providedQuantities(keys);
	for (const char * name : ADDED_NAMES)
		keys.insert(QuantityKey(ZEK::Quantity::STATE, name, BE_STATE));
}


void ModuleBEMoistureAnisotropic::resolveQuantityIndices() {
	ModuleBEMoisture::resolveQuantityIndices();
	// Slot 0 copies the base class's indices, which is why the base has to resolve first.
	m_idxKirchhoffXYZ[0] = m_idxKirchhoffPotentialLiquidFlux;
	m_idxVaporPermeabilityXYZ[0] = m_idxVaporPermeability;
	m_idxLiquidPermeabilityXYZ[0] = m_idxLiquidPermeability;
	for (int k = 1; k < 3; ++k) {
		// ADDED_NAMES holds three names per direction, Y before Z: k = 1 starts at 0 and k = 2 at
		// 3, so LiquidPermeability_Z is entry 3 + 2 = 5. Reordering that list breaks this lookup.
		const unsigned int offset = 3 * static_cast<unsigned int>(k - 1);
		m_idxKirchhoffXYZ[k] = quantityIndex(ZEK::Quantity::STATE, ADDED_NAMES[offset]);
		m_idxVaporPermeabilityXYZ[k] = quantityIndex(ZEK::Quantity::STATE, ADDED_NAMES[offset + 1]);
		m_idxLiquidPermeabilityXYZ[k] = quantityIndex(ZEK::Quantity::STATE, ADDED_NAMES[offset + 2]);
	}
}


void ModuleBEMoistureAnisotropic::updateTransportCoefficients(unsigned int element) {
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	const PORA::Material & material = *e.m_material;
	double * states = model.m_elementStates[element].data();
	const double theta = states[m_idxLiquidContent];

	// ModuleFluxLiquidConvection returns zero for water-tight materials before it reads these
	// slots, so UNDEFINED does not enter its arithmetic.
	if (Settings::materialFlag(material, Ident::WATER_TIGHT)) {
		for (int k = 0; k < 3; ++k) {
			states[m_idxKirchhoffXYZ[k]] = UNDEFINED;
			states[m_idxLiquidPermeabilityXYZ[k]] = UNDEFINED;
		}
	}
	else {
		// U always; V for the kinds with a second direction; W for the kind with three
		const int kind = material.m_anisotropy;
		// Kind 2 needs U, V and W, kind 1 needs U and V, and every other kind U alone. The check
		// comes before the loop that writes, so a missing function throws with the transport slots
		// unchanged.
		const int required = kind == 2 ? 3 : (kind == 1 ? 2 : 1);
		const char * const DIRECTION_NAMES[] = { "U", "V", "W" };
		for (int d = 0; d < required; ++d) {
			if (material.m_moistureTransport[d].m_functions[PORA::MoistureTransport::F_lgKl_Thetal].empty())
				throw ZEK::Exception(ZEK::MessageFormatter("Anisotropic model: Moisture transport function Kl(ThetaL) "
														   "for %1 direction doesn't exist for material '%2'")
									 .arg(DIRECTION_NAMES[d]).arg(material.m_identification.m_name.string("en", true)),
									 "[ModuleBEMoistureAnisotropic::updateTransportCoefficients]");
		}
		for (int k = 0; k < 3; ++k) {
			states[m_idxKirchhoffXYZ[k]] = directionalLiquidPotential(material, e, k, theta);
			states[m_idxLiquidPermeabilityXYZ[k]] = directionalLiquidConductivity(material, e, k, theta);
		}
	}

	if (Settings::materialFlag(material, Ident::VAPOR_TIGHT)) {
		for (int k = 0; k < 3; ++k)
			states[m_idxVaporPermeabilityXYZ[k]] = UNDEFINED;
	}
	else {
		for (int k = 0; k < 3; ++k)
			states[m_idxVaporPermeabilityXYZ[k]] =
				directionalVaporPermeability(material, e, k, theta, states[m_idxRelativeHumidity]);
	}
}


void ModuleBEMoistureAnisotropic::updatePostStepQuantities(unsigned int element) {
	ModuleBEMoisture::updatePostStepQuantities(element);
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	double * states = model.m_elementStates[element].data();
	const unsigned int slots[3] = { m_idxHygricExpansionX, m_idxHygricExpansionY, m_idxHygricExpansionZ };
	// Cleared first, so that each early return below leaves zero expansion and not an older value.
	for (unsigned int slot : slots)
		states[slot] = 0;
	if (e.m_material == nullptr)
		return;
	const PORA::Material & material = *e.m_material;
	// without the upper moisture limit there is no hygric expansion, as in the isotropic balance
	const ZEK::Parameter & limit = material.m_paraMechanical[PORA::Material::MP_BETA_THETA_L2];
	if (limit.name.empty())
		return;
	const double betaUVW[3] = { parameterValue(material, PORA::Material::MP_BETA_THETA_L),
								parameterValue(material, PORA::Material::MP_BETA_THETA_L_V),
								parameterValue(material, PORA::Material::MP_BETA_THETA_L_W) };
	// The mean only decides whether expansion is computed at all. Kind 1 counts U twice and V
	// once: U = 0.03 and V = 0.06 give (0.06 + 0.06) / 3 = 0.04.
	double mean = 0;
	switch (material.m_anisotropy) {
		case 0 :
		case 3 : mean = betaUVW[0]; break;
		case 1 : mean = (2 * betaUVW[0] + betaUVW[1]) / 3; break;
		case 2 : mean = (betaUVW[0] + betaUVW[1] + betaUVW[2]) / 3; break;
		default : return;
	}
	if (std::fabs(mean) < 1e-10)
		return;
	const double rhRef = Settings::outputPara(KORVINA::Outputs::P_HygricExpansionRHRef, 0.8);
	const double thetaRef =
		material.m_moistureStorage.Thetal_pl(ZEK::capillaryPressureFromRelHum(rhRef, 296.15), 293.15);
	// Water above the upper limit adds no expansion: content 0.25 with limit 0.2 and reference
	// 0.05 gives 0.15. With coefficient 0.01 and width 0.02 the result is 0.15 * 0.01 * 0.02 =
	// 0.00003, a change in length. Below the reference the difference turns negative.
	const double dTheta = std::min(states[m_idxLiquidContent], limit.get_value()) - thetaRef;
	for (int k = 0; k < 3; ++k)
		states[slots[k]] = dTheta * directionalValue(material.m_anisotropy, e, betaUVW, k) *
						   ModuleGridAccess::elementWidth(e, k);
}

} // namespace KORVINA_MODEL
