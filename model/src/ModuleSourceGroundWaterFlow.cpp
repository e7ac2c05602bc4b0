/*
 * Models water moving through the elements at an imposed velocity as a heat source or sink.
 * updateSources takes the temperature of the neighbour on the upstream side, or a climate
 * temperature where there is no such neighbour, and derives the load from its difference to the
 * element's own temperature. prepareCalculations checks the direction parameter and both climate
 * references beforehand. The load needs the temperature state of other elements, so the states of
 * all elements must be up to date before the first load is computed.
 */
#include <KORVINA_MODEL/ModuleSourceGroundWaterFlow.h>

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

const char * const MODEL_NAME = "ground water flow";

} // namespace


const char * ModuleSourceGroundWaterFlow::description() const {
	return "Energy source/sink due to imposed ground water flow (ZEK)";
}


void ModuleSourceGroundWaterFlow::prepareCalculations(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceGroundWaterFlow::prepareCalculations]";
	ModelImpl & model = *currentModel();
	const KORVINA::FieldCond * fc = activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_GroundWaterFlow);
	if (fc == nullptr)
		return;
	// The empty name marks a parameter that was not given. The value alone could not show this,
	// because 0 is a valid direction.
	const ZEK::IntParameter & direction = fc->m_intPara[KORVINA::FieldCond::FI_FlowDirection];
	if (direction.name.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Missing parameter '%1' from FC GroundWaterFlow.")
							 .arg(KORVINA::KeywordList::Keyword("FieldCond::intpara_t", KORVINA::FieldCond::FI_FlowDirection)),
							 FUNC_ID);
	// Directions 2 and 3 are the two along y, the only ones accepted for rotation symmetric
	// geometry.
	if (model.m_project.m_disc.geometry() == KORVINA::Disc::GT_RSym && direction.value != 2 && direction.value != 3)
		throw ZEK::Exception("Cannot use media flow model in x and z-direction when using rotation symmetric geometry.",
							 FUNC_ID);
	if (fc->m_climateConds[KORVINA::ClimateCond::CT_Velocity] == nullptr)
		raiseMissingClimateReference(FUNC_ID, KORVINA::ClimateCond::CT_Velocity, *fc);
	// Demanded for each element with an active condition, although only those without an upstream
	// neighbour read it.
	if (fc->m_climateConds[KORVINA::ClimateCond::CT_Temperature] == nullptr)
		raiseMissingClimateReference(FUNC_ID, KORVINA::ClimateCond::CT_Temperature, *fc);
}


void ModuleSourceGroundWaterFlow::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "ThermalLoadGroundWaterFlow", BE_ENERGY));
}


void ModuleSourceGroundWaterFlow::resolveQuantityIndices() {
	m_idxLoad = quantityIndex(ZEK::Quantity::SOURCE, "ThermalLoadGroundWaterFlow");
	m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
}


void ModuleSourceGroundWaterFlow::updateSources(unsigned int element) {
	const char * const FUNC_ID = "[ModuleSourceGroundWaterFlow::updateSources]";
	ModelImpl & model = *currentModel();
	double & load = model.m_elementSources[element][m_idxLoad];
	load = 0;
	const KORVINA::FieldCond * fc = activeFieldCond(model.m_elements[element], KORVINA::FieldCond::FT_GroundWaterFlow);
	if (fc == nullptr)
		return;
	const double v = fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_Velocity, MODEL_NAME, FUNC_ID);
	// A negative velocity does not reverse the flow: the direction comes from the parameter alone,
	// and the load stays 0.
	if (v <= 0)
		return;

	// the neighbour the water comes from and the width it crosses
	const Element & geo = model.m_elements[element];
	int upstream;
	double width;
	switch (fc->m_intPara[KORVINA::FieldCond::FI_FlowDirection].value) {
		// The code names the side the water comes from: with 0 it enters from the upper x
		// neighbour and so moves towards lower x. The width is the element size along the flow.
		case 0 : upstream = geo.m_neighbors[Element::SL_UpperX]; width = geo.m_dx; break;
		case 1 : upstream = geo.m_neighbors[Element::SL_LowerX]; width = geo.m_dx; break;
		case 2 : upstream = geo.m_neighbors[Element::SL_UpperY]; width = geo.m_dy; break;
		case 3 : upstream = geo.m_neighbors[Element::SL_LowerY]; width = geo.m_dy; break;
		case 4 : upstream = geo.m_neighbors[Element::SL_UpperZ]; width = geo.m_dz; break;
		case 5 : upstream = geo.m_neighbors[Element::SL_LowerZ]; width = geo.m_dz; break;
		// Outside rotation symmetric geometry prepareCalculations does not check the range, so a
		// value such as 7 is reported here, once the velocity is positive.
		default :
			throw ZEK::Exception("GroundWaterFlow field condition direction wrong.", FUNC_ID);
	}
	// A negative neighbour index means that there is no element on that side, so the inflowing
	// water has the climate temperature.
	const double Tup = upstream >= 0 ?
				model.m_elementStates[static_cast<unsigned int>(upstream)][m_idxTemperature] :
				fieldCondClimateValue(*fc, KORVINA::ClimateCond::CT_Temperature, MODEL_NAME, FUNC_ID);
	const double T = model.m_elementStates[element][m_idxTemperature];
	// One value for the whole region, not the content of this element.
	const double thetaMin = model.m_sourceElementSets.region(*fc).m_minThetaEff;
	// Positive when the inflowing water is warmer. With thetaMin = 0.3, v = 1e-6, Tup - T = 2 and
	// width = 0.1 the load is 1000*0.3*4180*1e-6*2/0.1 = 25.08.
	load = 1000*thetaMin*4180*v*(Tup - T)/width;
}

} // namespace KORVINA_MODEL
