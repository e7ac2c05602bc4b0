/*
 * Computes the moisture that indoor air leaves behind when it leaks outwards through the
 * construction and cools down. updateSources derives a driving pressure from the stack effect plus
 * a given pressure, and a condensable amount of vapour from the indoor climate and the coldest
 * temperature of the region; their product, spread over the region's thickness, is the source.
 * Either factor at or below zero ends the update with the zeros set at its start.
 * prepareCalculations checks the three climate references beforehand, and resolveQuantityIndices
 * supplies the indices.
 */
#include <KORVINA_MODEL/ModuleSourceWTAConvectionModel.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA/FieldCond.h>
#include <KORVINA/Init.h>

#include <KORVINA_MODEL/ActiveFieldCond.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

// Specific gas constant of water vapour, J/(kg K), used to turn a vapour pressure p into a density
// p/(T*R_VAPOR).
const double R_VAPOR = 461.89;
const double G = 9.807;
/*! Air density in the stack-effect term, kg/m3. */
const double RHO_AIR_STACK = 1.3;

const char * const MODEL_NAME = "WTA convection";

} // namespace


const char * ModuleSourceWTAConvectionModel::description() const {
	return "Moisture source due to air flow through leakages WTA 6.2.";
}


void ModuleSourceWTAConvectionModel::prepareCalculations(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceWTAConvectionModel::prepareCalculations]";
	const KORVINA::FieldCond * fc = activeFieldCond(currentModel()->m_elements[element],
													KORVINA::FieldCond::FT_ConvectiveSource);
	if (fc == nullptr)
		return;
	if (fc->m_climateConds[KORVINA::ClimateCond::CT_Temperature] == nullptr)
		raiseMissingClimateReference(FUNC_ID, KORVINA::ClimateCond::CT_Temperature, *fc);
	if (fc->m_climateConds[KORVINA::ClimateCond::CT_RelativeHumidity] == nullptr)
		raiseMissingClimateReference(FUNC_ID, KORVINA::ClimateCond::CT_RelativeHumidity, *fc);
	// The additional climate references of a field condition follow the regular ones in the same
	// array, hence the offset NUM_CT in the index.
	if (fc->m_climateConds[KORVINA::ClimateCond::NUM_CT + KORVINA::FieldCond::AC_AmbientTemperature] == nullptr)
		raiseMissingAdditionalClimateReference(FUNC_ID, KORVINA::FieldCond::AC_AmbientTemperature, *fc);
}


void ModuleSourceWTAConvectionModel::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "MoistureLoadWTAConvection", BE_MOISTURE));
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "MoistureEnthalpyWTAConvection", BE_ENERGY));
}


void ModuleSourceWTAConvectionModel::resolveQuantityIndices() {
	m_idxMoistureLoad = quantityIndex(ZEK::Quantity::SOURCE, "MoistureLoadWTAConvection");
	m_idxMoistureEnthalpy = quantityIndex(ZEK::Quantity::SOURCE, "MoistureEnthalpyWTAConvection");
	m_haveTemperature = (currentModel()->m_balanceFlags & BE_ENERGY) != 0;
	if (m_haveTemperature)
		m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
}


void ModuleSourceWTAConvectionModel::updateSources(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceWTAConvectionModel::updateSources]";
	ModelImpl & model = *currentModel();
	std::vector<double> & sources = model.m_elementSources[element];
	sources[m_idxMoistureLoad] = 0;
	sources[m_idxMoistureEnthalpy] = 0;
	const KORVINA::FieldCond * fc = activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_ConvectiveSource);
	if (fc == nullptr)
		return;

	const double Ti = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_Temperature, MODEL_NAME, FUNC_ID);
	const KORVINA::ClimateCond * ambient =
			fc->m_climateConds[KORVINA::ClimateCond::NUM_CT + KORVINA::FieldCond::AC_AmbientTemperature];
	// Checked again although prepareCalculations does so too, because a condition can become
	// active later, and the next line dereferences the pointer.
	if (ambient == nullptr)
		raiseMissingAdditionalClimateReference(FUNC_ID, KORVINA::FieldCond::AC_AmbientTemperature, *fc);
	const double Ta = ambient->m_currentValue;
	if (Ti <= Ta)
		return;	// no stack effect towards the outside

	// the coldest point the leaking air passes; without the energy balance the whole
	// construction is at the reference temperature
	const double Tref = model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef].value;
	double Tmin = Tref;
	// The search reads the states of the condition's other elements, so these must be up to date
	// before an element of the region is updated. Starting with the element's own temperature
	// gives a valid minimum even for an empty index list.
	if (m_haveTemperature) {
		Tmin = model.m_elementStates[element][m_idxTemperature];
		for (unsigned int i : fc->m_elementIndices)
			if (model.m_elementStates[i][m_idxTemperature] < Tmin)
				Tmin = model.m_elementStates[i][m_idxTemperature];
	}

	// Ti has to be absolute, as it is the divisor. With a height of 10 m, Ti = 293.15 K and Ta =
	// 273.15 K the stack part is 9.807*10*0.5*1.3*20/293.15, about 4.35 Pa. A negative given
	// pressure can cancel it.
	const double dp = G*fc->m_para[KORVINA::FieldCond::FP_ConvectiveSourceHeight].value*0.5*RHO_AIR_STACK*(Ti - Ta)/Ti +
					  fc->m_para[KORVINA::FieldCond::FP_ConvectiveSourcePressure].value;
	if (dp <= 0)
		return;
	const double RH = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_RelativeHumidity, MODEL_NAME, FUNC_ID);
	// Vapour density of the indoor air minus the saturation density at Tmin; RH enters as a
	// fraction. At 293.15 K, RH = 0.5 and Tmin = 273.15 K this is about 0.0086 - 0.0048 = 0.0038
	// kg/m3. A negative result means the air can cool to Tmin without condensing.
	const double d = ZEK::saturationVaporPressure(Ti)*RH/(Ti*R_VAPOR) -
					 ZEK::saturationVaporPressure(Tmin)/(Tmin*R_VAPOR);
	if (d <= 0)
		return;
	const double g = dp*fc->m_para[KORVINA::FieldCond::FP_ConvectiveSourcekCL].value*d /
					 model.m_sourceElementSets.region(*fc).m_thickness;
	sources[m_idxMoistureLoad] = g;
	// the condensate has the element's temperature
	const double T = m_haveTemperature ? model.m_elementStates[element][m_idxTemperature] : Tref;
	sources[m_idxMoistureEnthalpy] = g*4180*T;
}

} // namespace KORVINA_MODEL
