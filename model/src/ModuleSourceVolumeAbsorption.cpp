/*
 * Computes the heat released in an element by short-wave radiation that is weakened exponentially
 * on its way through the construction. prepareCalculations makes sure that the radiation and the
 * flow direction are given and that the direction suits the geometry. updateSources takes the
 * element's depths from the field condition and turns the drop in intensity across the element
 * into a heat source density. It depends on the indices from resolveQuantityIndices and starts by
 * zeroing its outputs.
 */
#include <KORVINA_MODEL/ModuleSourceVolumeAbsorption.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/Disc.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/KeywordList.h>

#include <KORVINA_MODEL/ActiveFieldCond.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

/*! Radiation below this value in W/m2 counts as none. */
const double RADIATION_THRESHOLD = 1e-10;

// Makes optional parameters neutral: without a reflection all radiation enters, and without an
// extinction coefficient the exponential stays 1 and nothing is absorbed.
double paraOrZero(const KORVINA::FieldCond & fc, KORVINA::FieldCond::para_t p) {
	return fc.paraSet(p) ? fc.m_para[p].value : 0;
}

} // namespace


const char * ModuleSourceVolumeAbsorption::description() const {
	return "Simple predefined energy source (ZEK)";
}


void ModuleSourceVolumeAbsorption::prepareCalculations(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceVolumeAbsorption::prepareCalculations]";
	const ModelImpl & model = *currentModel();
	const KORVINA::FieldCond * fc = activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_VolumeAbsorption);
	if (fc == nullptr)
		return;
	if (fc->m_climateConds[KORVINA::ClimateCond::CT_SWRadiationImposed] == nullptr)
		raiseMissingClimateReference(FUNC_ID, KORVINA::ClimateCond::CT_SWRadiationImposed, *fc);
	const ZEK::IntParameter & direction = fc->m_intPara[KORVINA::FieldCond::FI_FlowDirection];
	if (direction.name.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Missing parameter '%1' from FC VolumeAbsorption.")
							 .arg(KORVINA::KeywordList::Keyword("FieldCond::intpara_t", KORVINA::FieldCond::FI_FlowDirection)),
							 FUNC_ID);
	if (model.m_project.m_disc.geometry() == KORVINA::Disc::GT_RSym && direction.value != 2 && direction.value != 3)
		throw ZEK::Exception("Cannot use volume absorption model in x and z-direction when using rotation symmetric "
							 "geometry.", FUNC_ID);
}


void ModuleSourceVolumeAbsorption::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "ThermalLoadVolumeAbsorption", BE_ENERGY));
	// Carries 0 in place of a balance flag, unlike the thermal load, which belongs to the energy
	// balance.
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "VolumeAbsorptionOutRadiation", 0));
}


void ModuleSourceVolumeAbsorption::resolveQuantityIndices() {
	m_idxLoad = quantityIndex(ZEK::Quantity::SOURCE, "ThermalLoadVolumeAbsorption");
	m_idxOutRadiation = quantityIndex(ZEK::Quantity::SOURCE, "VolumeAbsorptionOutRadiation");
}


void ModuleSourceVolumeAbsorption::updateSources(unsigned int element) {
	ModelImpl & model = *currentModel();
	std::vector<double> & sources = model.m_elementSources[element];
	sources[m_idxLoad] = 0;
	sources[m_idxOutRadiation] = 0;
	const Element & elem = model.m_elements[element];
	const KORVINA::FieldCond * fc = activeFieldCond(elem, KORVINA::FieldCond::FT_VolumeAbsorption);
	if (fc == nullptr)
		return;
	const double I0 = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_SWRadiationImposed, "volume absorption",
											"[ModuleSourceVolumeAbsorption::updateSources]");
	if (std::fabs(I0) <= RADIATION_THRESHOLD)
		return;

	const std::array<double, 3> depths = fc->elementDepths(elem.m_i, elem.m_j, elem.m_k);
	const double h = depths[0];
	if (h <= 0)
		return;	// an element without depths absorbs nothing (and is never divided by its zero thickness)
	// Keeps 0 <= z1 <= z2. A part of the element in front of the surface would otherwise see an
	// intensity above the entering one; if both depths are negative, z1 = z2 = 0 and the load
	// becomes 0.
	const double z1 = std::max(depths[1], 0.0);
	const double z2 = std::max(depths[2], z1);

	const double I = (1 - paraOrZero(*fc, KORVINA::FieldCond::FP_Reflection))*I0;
	const double k1 = paraOrZero(*fc, KORVINA::FieldCond::FP_Extinction);
	const double w = paraOrZero(*fc, KORVINA::FieldCond::FP_Extinction2Weight);
	const double k2 = paraOrZero(*fc, KORVINA::FieldCond::FP_Extinction2);
	const auto intensity = [&](double z) {
		if (w > 0)
			return I*(w*std::exp(-k2*z) + (1 - w)*std::exp(-k1*z));	// two absorption bands
		return I*std::exp(-k1*z);
	};
	sources[m_idxLoad] = (intensity(z1) - intensity(z2))/h;
}

} // namespace KORVINA_MODEL
