/*
 * Passes the climate value of a VOC-source field condition on as the pollutant source of an
 * element, without scaling or limiting it. prepareCalculations checks the climate reference at the
 * start, resolveQuantityIndices stores the position of the source, and updateSources then writes
 * to that position for one element per call.
 */
#include <KORVINA_MODEL/ModuleSourceVOC.h>

#include <KORVINA/FieldCond.h>

#include <KORVINA_MODEL/ActiveFieldCond.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

const char * ModuleSourceVOC::description() const {
	return "Simple predefined VOC source (ZEK)";
}


void ModuleSourceVOC::prepareCalculations(unsigned int element) {
	const KORVINA::FieldCond * fc = activeFieldCond(currentModel()->m_elements[element],
													KORVINA::FieldCond::FT_VOCSource);
	if (fc != nullptr && fc->m_climateConds[KORVINA::ClimateCond::CT_VOCSource] == nullptr)
		raiseMissingClimateReference("[ModuleSourceVOC::prepareCalculations]", KORVINA::ClimateCond::CT_VOCSource, *fc);
}


void ModuleSourceVOC::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "VOCSource", BE_POLLUTANT));
}


void ModuleSourceVOC::resolveQuantityIndices() {
	m_idxVOCSource = quantityIndex(ZEK::Quantity::SOURCE, "VOCSource");
}


void ModuleSourceVOC::updateSources(unsigned int element) {
	ModelImpl & model = *currentModel();
	// Bound by reference, so the zero written next is already in the source vector when the method
	// returns early.
	double & source = model.m_elementSources[element][m_idxVOCSource];
	source = 0;
	const KORVINA::FieldCond * fc = activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_VOCSource);
	if (fc == nullptr)
		return;
	// a condition that came into force later without its reference is reported, not dereferenced
	source = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_VOCSource, "VOC",
								   "[ModuleSourceVOC::updateSources]");
}

} // namespace KORVINA_MODEL
