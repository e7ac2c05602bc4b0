/*
 * Computes the diffusive VOC flux across one side from the difference in partial pressure. Within
 * solid or equal materials the permeability and distance set the flux, while a boundary between
 * air and another material uses a surface exchange coefficient instead. resolveQuantityIndices()
 * must have cached the slots before updateFlux() runs.
 */
#include <KORVINA_MODEL/ModuleFluxVOCDiffusion.h>

#include <ZEK/Exception.h>

#include <KORVINA/ContactCond.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBEPollutant.h>
#include <KORVINA_MODEL/ModuleGridAccess.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

void ModuleFluxVOCDiffusion::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxVOCDiffusion", BE_POLLUTANT));
}


void ModuleFluxVOCDiffusion::resolveQuantityIndices() {
	m_idxFlux = quantityIndex(ZEK::Quantity::FLUX, "FluxVOCDiffusion");
	m_idxPartialPressureVOC = quantityIndex(ZEK::Quantity::STATE, "PartialPressureVOC");
	m_idxVOCPermeability = quantityIndex(ZEK::Quantity::STATE, "VOCPermeability");
}


void ModuleFluxVOCDiffusion::updateFlux(unsigned int side) {
	const ModelImpl & model = *currentModel();
	const Side & s = model.m_sides[side];
	double & flux = model.m_sideFluxes[side][m_idxFlux];
	flux = 0;
	const unsigned int L = static_cast<unsigned int>(s.m_leftElement);
	const unsigned int R = static_cast<unsigned int>(s.m_rightElement);
	const PORA::Material * mL = model.m_elements[L].m_material;
	const PORA::Material * mR = model.m_elements[R].m_material;
	// A negative dataset index means that no pollutant data exists for the material. One such
	// element is enough to keep the flux at the zero set above.
	if (model.m_pollutants.datasetIndex(mL) < 0 || model.m_pollutants.datasetIndex(mR) < 0)
		return;
	const double * statesL = model.m_elementStates[L].data();
	const double * statesR = model.m_elementStates[R].data();
	const double dp = statesL[m_idxPartialPressureVOC] - statesR[m_idxPartialPressureVOC];

	const unsigned int AIR = PORA::MaterialIdentification::AIR;
	// Comparing the material pointers limits the exchange to real material changes; two
	// neighboring elements of the same air material still use the permeability below.
	if (mL != mR && (ModuleProjectSettings::materialFlag(*mL, AIR) || ModuleProjectSettings::materialFlag(*mR, AIR))) {
		// Applies unless the side has a contact condition of the VOC mass transfer type. Contact
		// conditions of other types leave this default in place.
		double beta = DEFAULT_EXCHANGE;
		const KORVINA::ContactCond * contact = ModuleGridAccess::contactCond(s);
		if (contact != nullptr && contact->m_type == KORVINA::ContactCond::CT_VOCMassTransfer) {
			const double coefficient = contact->m_para[KORVINA::ContactCond::CP_VOCMassTransferCoefficient].value;
			if (coefficient < 0)
				throw ZEK::Exception("Invalid mass transfer coefficient, must be > 0.",
									 "[ModuleFluxVOCDiffusion::updateFlux]");
			// Dividing by the gas constant times the reference temperature turns a coefficient for
			// concentration differences into one for the pressure difference dp.
			beta = coefficient / (model.m_pollutants.pollutantModule.RVOC(0) * ModuleBEPollutant::T_REF);
		}
		// The exchange coefficient already describes the whole transition, so neither distance nor
		// permeability enters here.
		flux = beta * dp;
		return;
	}
	const double delta = statesL[m_idxVOCPermeability] * ModuleGridAccess::weightLeft(s) +
						 statesR[m_idxVOCPermeability] * ModuleGridAccess::weightRight(s);
	flux = delta * dp / s.m_distance;
}

} // namespace KORVINA_MODEL
