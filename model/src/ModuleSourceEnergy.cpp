/*
 * Turns an energy source given as total power or as power density into a volumetric load,
 * optionally faded out by a temperature sensor. prepareCalculations checks the references and
 * stores the index of the sensor's output definition in the field condition. prepareEvaluation
 * then uses this index to refresh m_lastSensorValue, and updateSources reads only that stored
 * value. Hence prepareEvaluation has to run before the elements are updated, or they work with an
 * older sensor value.
 */
#include <KORVINA_MODEL/ModuleSourceEnergy.h>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/FieldCond.h>
#include <KORVINA/KeywordList.h>

#include <KORVINA_MODEL/ActiveFieldCond.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/OutputSensor.h>

namespace KORVINA_MODEL {

const char * ModuleSourceEnergy::description() const {
	return "Simple predefined energy source (ZEK)";
}


// Goes through all energy sources attached to the element rather than asking activeFieldCond for
// one, as updateSources does, so each attached source is checked here.
void ModuleSourceEnergy::prepareCalculations(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceEnergy::prepareCalculations]";
	ModelImpl * model = currentModel();
	for (const KORVINA::FieldCond * fc : model->m_elements[element].m_fieldConds) {
		if (fc->m_type != KORVINA::FieldCond::FT_EnergySource)
			continue;
		const KORVINA::ClimateCond::condition_t required = fc->flagOn(KORVINA::FieldCond::FF_UseSource) ?
					KORVINA::ClimateCond::CT_Power : KORVINA::ClimateCond::CT_EnergySource;
		if (fc->m_climateConds[required] == nullptr)
			raiseMissingClimateReference(FUNC_ID, required, *fc);

		if (fc->m_sensorOutputReference.empty())
			continue;
		// the sensor limits the source between LimitT and LimitT -/+ LimitDeltaT: without either
		// the source would follow a limit of 0 K
		for (KORVINA::FieldCond::para_t p : { KORVINA::FieldCond::FP_LimitT, KORVINA::FieldCond::FP_LimitDeltaT })
			if (!fc->paraSet(p))
				throw ZEK::Exception(ZEK::MessageFormatter("Missing parameter '%1' in energy source '%2' that is "
														   "limited by the sensor output '%3'.")
									 .arg(KORVINA::KeywordList::Keyword("FieldCond::para_t", p)).arg(fc->m_name)
									 .arg(fc->m_sensorOutputReference), FUNC_ID);
		// An index other than -1 was resolved earlier, for instance through another element with
		// the same condition, so the search is not repeated.
		if (fc->m_sensorOutputIndex != -1)
			continue;
		// the sensor is the output definition with exactly the referenced name
		const std::vector<KORVINA::OutputFile> & outputs = model->m_project.m_outputs.m_outputFiles;
		// The loop ends at the first match, so among definitions of equal name the first one
		// counts.
		int found = -1;
		for (std::size_t k = 0; k < outputs.size() && found == -1; ++k)
			if (outputs[k].m_name == fc->m_sensorOutputReference)
				found = static_cast<int>(k);
		if (found == -1)
			throw ZEK::Exception(ZEK::MessageFormatter("Missing output file definition with name '%1'")
								 .arg(fc->m_sensorOutputReference), FUNC_ID);
		if (outputs[static_cast<std::size_t>(found)].m_quantity != "Temperature")
			throw ZEK::Exception(ZEK::MessageFormatter("Output file definition with name '%1' (reference from energy "
													   "source) must be a 'Temperature'.")
								 .arg(fc->m_sensorOutputReference), FUNC_ID);
		// Stored only after the name and quantity checks have passed. The element refers to the
		// condition as const, so the writable one is fetched for the assignment.
		modelFieldCond(*fc, FUNC_ID).m_sensorOutputIndex = found;
	}
}


void ModuleSourceEnergy::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "ThermalLoad", BE_ENERGY));
}


void ModuleSourceEnergy::resolveQuantityIndices() {
	m_idxThermalLoad = quantityIndex(ZEK::Quantity::SOURCE, "ThermalLoad");
}


void ModuleSourceEnergy::prepareEvaluation() {
	// the sensor values stay constant within one state update
	for (KORVINA::FieldCond & fc : currentModel()->m_project.m_conditions.m_fieldConditions) {
		// Conditions without a sensor or with an unresolved index are skipped; the cast to
		// unsigned below relies on the index not being negative.
		if (fc.m_sensorOutputReference.empty() || fc.m_sensorOutputIndex < 0)
			continue;
		// The value goes through a local variable so that m_lastSensorValue keeps its previous
		// content when the sensor delivers nothing.
		double value = 0;
		if (OutputSensor::currentValue(static_cast<unsigned int>(fc.m_sensorOutputIndex), value))
			fc.m_lastSensorValue = value;
	}
}


void ModuleSourceEnergy::updateSources(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceEnergy::updateSources]";
	ModelImpl & model = *currentModel();
	double & load = model.m_elementSources[element][m_idxThermalLoad];
	load = 0;
	const KORVINA::FieldCond * fc = activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_EnergySource);
	if (fc == nullptr)
		return;

	double a;
	// Total power is spread evenly over the region: 500 W in 2 m3 give 250 W/m3 in each of its
	// elements.
	if (fc->flagOn(KORVINA::FieldCond::FF_UseSource))
		a = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_Power, "energy", FUNC_ID) /
			model.m_sourceElementSets.region(*fc).m_volume;
	else
		a = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_EnergySource, "energy", FUNC_ID);

	if (fc->m_sensorOutputReference.empty()) {
		load = a;
		return;
	}
	const double Ts = fc->m_lastSensorValue;
	const double TL = fc->m_para[KORVINA::FieldCond::FP_LimitT].value;
	const double dT = fc->m_para[KORVINA::FieldCond::FP_LimitDeltaT].value;
	// The sign of the source selects heating or cooling. With a = 100, TL = 293.15 and dT = 2, the
	// load is 100 up to 291.15 K, the blend gets the argument 0.5 at 292.15 K, and above 293.15 K
	// the load is 0. Cooling mirrors this, with full load from 295.15 K. For dT = 0 the first two
	// branches take every finite Ts, so the division by dT is not reached.
	if (a >= 0) {
		// heating fades out between LimitT - LimitDeltaT and LimitT
		if (Ts <= TL - dT)
			load = a;
		else if (Ts > TL)
			load = 0;
		else
			load = a*ZEK::smoothStepUnit(1 - (Ts - (TL - dT))/dT);
	}
	else {
		// cooling fades out between LimitT + LimitDeltaT and LimitT
		if (Ts >= TL + dT)
			load = a;
		else if (Ts < TL)
			load = 0;
		else
			load = a*ZEK::smoothStepUnit(1 - (TL + dT - Ts)/dT);
	}
}

} // namespace KORVINA_MODEL
