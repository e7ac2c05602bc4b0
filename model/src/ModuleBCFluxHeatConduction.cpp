/*
 * Computes heat conduction fluxes at boundary sides, from imposed values or exchange laws, and
 * models pipes whose fluid exchanges heat with an interface. createModelData creates the pipe data
 * of an interface, and prepareCalculations checks parameters and builds the fluid physics.
 * prepareEvaluation must run before updateFlux: it evaluates the pipes from upstream to
 * downstream, because a pipe starts from the return temperature of the one before it. updateFlux
 * then spreads the stored pipe result over the sides, which share the data through their
 * interface.
 */
#include <KORVINA_MODEL/ModuleBCFluxHeatConduction.h>

#include <algorithm>
#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/KeywordList.h>

#include <TABLO/Tablo.h>

#include <KORVINA_MODEL/BoundaryFluxTools.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleGridAccess.h>

namespace KORVINA_MODEL {

namespace {

using BC = KORVINA::BoundaryCond;
using CCT = KORVINA::ClimateCond;

const char * const CHECK_ID = "[ModuleBCFluxHeatConduction::prepareCalculations]";
const double PI = 3.14159265358979323846;

bool hasRef(const BC & bc, CCT::condition_t type) { return BoundaryFluxTools::hasClimate(bc, type); }
double refValue(const BC & bc, CCT::condition_t type) { return BoundaryFluxTools::climateValue(bc, type); }

void requireRef(const BC & bc, CCT::condition_t type) {
	if (!hasRef(bc, type))
		AbstractModule::raiseInvalidClimateReference(CHECK_ID, type, bc);
}

[[noreturn]] void invalidPipeConnection() {
	throw ZEK::Exception("Pipe connection not valid", CHECK_ID);
}

/*! The pipe data of the interface, or null. */
ModuleBCFluxHeatConduction::ModelData * pipeDataOf(const KORVINA::Interface * iface) {
	// The cast also gives null when the model data is empty or of another type, so callers test
	// one result for all these cases.
	return iface == nullptr ? nullptr : dynamic_cast<ModuleBCFluxHeatConduction::ModelData*>(iface->m_modelData.get());
}

/*! Adds the interface to the visited ones; false when it was passed before. */
bool visit(std::vector<const KORVINA::Interface*> & visited, const KORVINA::Interface * iface) {
	if (std::find(visited.begin(), visited.end(), iface) != visited.end())
		return false;
	visited.push_back(iface);
	return true;
}

/*! Share-weighted mean temperature of the interface's elements; area-weighted when the pipe
	shares add up to nothing; the previous value when the interface has no sides. */
double surfaceTemperature(const KORVINA::Interface & iface, double pipeFraction, unsigned int idxTemperature,
						  double previous)
{
	const ModelImpl & model = *currentModel();
	double sumShares = 0, sumShareT = 0, sumArea = 0, sumAreaT = 0;
	for (unsigned int sideIndex : iface.m_sideIndices) {
		if (sideIndex >= model.m_sides.size())
			continue;
		const Side & side = model.m_sides[sideIndex];
		const double T = model.m_elementStates[BoundaryFluxTools::boundaryElement(side)][idxTemperature];
		const double share = ModuleGridAccess::pipeShare(side, pipeFraction);
		sumShares += share;
		sumShareT += share * T;
		sumArea += side.m_area;
		sumAreaT += side.m_area * T;
	}
	// Shares 1 and 3 with temperatures 290 and 294 give (290 + 882) / 4 = 293.
	if (sumShares > 0)
		return sumShareT / sumShares;
	if (sumArea > 0)
		return sumAreaT / sumArea;
	return previous;
}

/*! First z width of the discretisation (the construction's thickness in a 2D grid). */
double firstZWidth() {
	const std::vector<double> & z = currentModel()->m_project.m_disc.ZSteps.m_data;
	// The result is used as a divisor; 1.0 leaves the area unchanged when no z steps are given.
	return z.empty() ? 1.0 : z[0];
}

} // namespace


// ---- Model data ----

double ModuleBCFluxHeatConduction::ModelData::outputValue(int kind) const {
	switch (kind) {
		case BC::BO_PipeCollectorTr :	return m_returnTemperature;
		case BC::BO_PipeCollectorQdot :	return m_heatFlow;
		case BC::BO_PipeCollectorT0 :	return m_supplyTemperature;
		case BC::BO_PipeCollectorHP :	return m_innerHeatTransferCoefficient;
		default :						return 0;
	}
}


void ModuleBCFluxHeatConduction::ModelData::appendOutput(TABLO::Tablo & file, double t, int kind) const {
	// The conversion works on this local copy, so the stored pipe data stays in base units for the
	// next evaluation.
	double value = outputValue(kind);
	const ZEK::Unit target(file.m_valueUnit);
	ZEK::UnitList::instance().convert(target.baseId(), target.id(), value);
	file.appendData(t, &value);
}


const ZEK::FluidPhysics * ModuleBCFluxHeatConduction::ModelData::fluidFor(const KORVINA::BoundaryCond * bc) const {
	for (const auto & entry : m_fluids) {
		if (entry.first == bc)
			return entry.second.get();
	}
	return nullptr;
}


// ---- Module ----

int ModuleBCFluxHeatConduction::pipeMode(const KORVINA::BoundaryCond & bc) {
	// A power reference wins over the fluid flag. 0 means given power, 2 a supply temperature with
	// computed fluid properties, 1 a supply temperature with a given heat transfer coefficient.
	if (hasRef(bc, CCT::CT_Power))
		return 0;
	return bc.flagOn(BC::BF_FluidSettingsHeatPipe) ? 2 : 1;
}


void ModuleBCFluxHeatConduction::providedQuantities(std::set<QuantityKey> & keys) const {
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxHeatConduction", BE_ENERGY));
	// Gain and loss repeat FluxHeatConduction split by sign; adding them to an energy sum as well
	// would count the same heat twice.
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxHeatConductionGain", 0));
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxHeatConductionLoss", 0));
}


void ModuleBCFluxHeatConduction::resolveQuantityIndices() {
	m_idxFlux = quantityIndex(ZEK::Quantity::BCFLUX, "FluxHeatConduction");
	m_idxGain = quantityIndex(ZEK::Quantity::BCFLUX, "FluxHeatConductionGain");
	m_idxLoss = quantityIndex(ZEK::Quantity::BCFLUX, "FluxHeatConductionLoss");
	m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
}


KORVINA::Interface::ModelData * ModuleBCFluxHeatConduction::createModelData(KORVINA::Interface & iface) {
	// The first pipe condition decides for the whole interface: its upstream reference and its
	// fraction for the side shares apply even when another pipe condition is active. The new
	// object is stored nowhere here, so the caller must take ownership.
	for (const BC * bc : iface.m_assignedBoundaryConds[BC::BT_HeatConduction]) {
		if (bc->m_kind != BC::BK_PipeCollectorModel)
			continue;
		ModelData * data = new ModelData;
		data->m_boundaryCond = bc;
		data->m_upstreamInterface = bc->m_otherInterfaceReference;
		return data;
	}
	return nullptr;
}


void ModuleBCFluxHeatConduction::prepareCalculations(unsigned int side) {
	const Side & s = currentModel()->m_sides[side];
	if (s.m_interface == nullptr)
		return;
	ModelData * data = dynamic_cast<ModelData*>(s.m_interface->m_modelData.get());
	for (const BC * bcPtr : s.m_interface->m_assignedBoundaryConds[BC::BT_HeatConduction]) {
		const BC & bc = *bcPtr;
		switch (bc.m_kind) {
			case BC::BK_SurfaceValue :
				requireRef(bc, CCT::CT_Temperature);
				break;
			case BC::BK_ImposedFlux :
				requireRef(bc, CCT::CT_HeatFlux);
				break;
			case BC::BK_Exchange :
				requireRef(bc, CCT::CT_Temperature);
				checkBoundaryCondParameter(CHECK_ID, bc, BC::BP_ExchangeCoefficient);
				break;
			case BC::BK_ExchangeVelocity :
				requireRef(bc, CCT::CT_Temperature);
				requireRef(bc, CCT::CT_WindVelocity);
				checkBoundaryCondParameter(CHECK_ID, bc, BC::BP_ExchangeCoefficient);
				checkBoundaryCondParameter(CHECK_ID, bc, BC::BP_ExchangeSlope);
				checkBoundaryCondParameter(CHECK_ID, bc, BC::BP_ExchangeExponent);
				break;
			case BC::BK_PipeCollectorModel :
				checkPipeCollector(bc, data);
				break;
			default :
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid kind type of the boundary condition '%1' with type '%2'.")
									 .arg(bc.m_name)
									 .arg(KORVINA::KeywordList::Description("BoundaryCond::condition_t", bc.m_type)),
									 CHECK_ID);
		}
	}
}


void ModuleBCFluxHeatConduction::checkPipeCollector(const KORVINA::BoundaryCond & bc, ModelData * data) {
	const int mode = pipeMode(bc);
	const bool fluid = mode == 2;
	const bool upstream = !bc.m_otherInterfaceReference.empty();
	// A downstream pipe reads the heat capacity from the origin's condition, and fluid settings
	// compute it, so it is needed only at a chain start without them.
	if (!upstream && !fluid)
		checkBoundaryCondParameter(CHECK_ID, bc, BC::BP_PipeCollectorFluidHeatCapacity);
	checkBoundaryCondParameter(CHECK_ID, bc, BC::BP_PipeCollectorDiameter);
	checkBoundaryCondParameter(CHECK_ID, bc, BC::BP_PipeCollectorThermalConductivity);
	checkBoundaryCondParameter(CHECK_ID, bc, BC::BP_PipeCollectorLength);
	checkBoundaryCondParameter(CHECK_ID, bc, BC::BP_PipeCollectorThickness);
	// Sides of one interface share the pipe data, so the lookup keeps a single fluid object per
	// condition over repeated calls.
	if (fluid && data != nullptr && data->fluidFor(&bc) == nullptr) {
		const ZEK::IntParameter & glycol = bc.m_intPara[BC::BI_HP_GlycolKind];
		// An unset parameter counts as kind 0. Kinds from 1 up are shifted down by one, so kind 1
		// is passed on as 0, together with the glycol content.
		const int glycolKind = glycol.name.empty() ? 0 : glycol.value;
		std::unique_ptr<ZEK::FluidPhysics> physics;
		if (glycolKind != 0)
			physics.reset(new ZEK::FluidPhysics(bc.m_para[BC::BP_PipeCollectorGlycolContent].value, glycolKind - 1));
		else
			physics.reset(new ZEK::FluidPhysics(0, 0));
		data->m_fluids.emplace_back(&bc, std::move(physics));
	}
	// Only the start of a chain needs these references; later pipes take the temperature from the
	// pipe before them and the mass flow from the origin.
	if (!upstream) {
		if (!hasRef(bc, CCT::CT_Temperature) && !hasRef(bc, CCT::CT_Power))
			raiseInvalidClimateReference(CHECK_ID, CCT::CT_Temperature, bc);
		requireRef(bc, CCT::CT_MassFlowRate);
	}
	if (!fluid)
		requireRef(bc, CCT::CT_HeatTransferCoefficient);
}


ModuleBCFluxHeatConduction::ModelData * ModuleBCFluxHeatConduction::findPipeChainOrigin(
	const std::string & name, const std::vector<KORVINA::Interface> & interfaces,
	std::vector<const KORVINA::Interface*> & visited)
{
	// The pointer follows the names held in the pipe data, without copies. For C fed by B and B
	// fed by A, evaluating C starts the search at A, whose data is returned because it has no
	// upstream. Null also results when a link has no pipe data.
	const std::string * current = &name;
	for (;;) {
		const KORVINA::Interface * iface = BoundaryFluxTools::interfaceNamed(*current, interfaces);
		if (iface == nullptr || !visit(visited, iface))
			return nullptr;	// no such interface, or the chain closes into a loop
		ModelData * data = pipeDataOf(iface);
		if (data == nullptr || data->m_upstreamInterface.empty())
			return data;
		current = &data->m_upstreamInterface;
	}
}


void ModuleBCFluxHeatConduction::prepareEvaluation() {
	const std::vector<KORVINA::Interface> & interfaces = currentModel()->m_project.m_conditions.m_interfaces;
	// The order is worked out again only when the number of interfaces changes; otherwise the
	// stored one is reused.
	if (!m_flowOrderKnown || m_flowOrderInterfaces != interfaces.size()) {
		// the depth of each pipe in its chain: 0 for a pipe fed from a climate condition; a chain
		// that is broken or closes on itself keeps the file order (its evaluation reports it)
		std::vector<std::pair<std::size_t, std::size_t> > depths;
		for (std::size_t i = 0; i < interfaces.size(); ++i) {
			const ModelData * data = pipeDataOf(&interfaces[i]);
			if (data == nullptr)
				continue;
			std::size_t depth = 0;
			const ModelData * current = data;
			// The depth limit ends a loop: with 3 interfaces the count stops at 4, exceeds 3 and
			// is set to 0 below.
			while (current != nullptr && !current->m_upstreamInterface.empty() && depth <= interfaces.size()) {
				current = pipeDataOf(BoundaryFluxTools::interfaceNamed(current->m_upstreamInterface, interfaces));
				++depth;
			}
			if (depth > interfaces.size())
				depth = 0;
			depths.emplace_back(depth, i);
		}
		// With C fed by B and B by A, the depths are 2, 1 and 0, giving the order A, B, C; equal
		// depths keep the interface order.
		std::stable_sort(depths.begin(), depths.end(),
						 [](const std::pair<std::size_t, std::size_t> & a, const std::pair<std::size_t, std::size_t> & b) {
							 return a.first < b.first; });
		m_flowOrder.clear();
		for (const std::pair<std::size_t, std::size_t> & d : depths)
			m_flowOrder.push_back(d.second);
		m_flowOrderInterfaces = interfaces.size();
		m_flowOrderKnown = true;
	}
	for (std::size_t i : m_flowOrder) {
		ModelData * data = pipeDataOf(&interfaces[i]);
		if (data != nullptr)
			evaluatePipe(interfaces[i], *data, interfaces);
	}
}


void ModuleBCFluxHeatConduction::evaluatePipe(const KORVINA::Interface & iface, ModelData & D,
											  const std::vector<KORVINA::Interface> & interfaces)
{
	D.m_inactive = false;
	D.m_heatFlow = 0;
	D.m_meanHeatFluxDensity = 0;

	const ModelData * U = nullptr;
	const ModelData * O = nullptr;
	if (!D.m_upstreamInterface.empty()) {
		// the chain is looked up by name only once; later evaluations use the stored links
		if (!D.m_chainResolved) {
			m_visited.clear();
			// Marking the pipe itself first makes a chain that leads back to it fail instead of
			// running round.
			m_visited.push_back(&iface);
			const KORVINA::Interface * upstream = BoundaryFluxTools::interfaceNamed(D.m_upstreamInterface, interfaces);
			const ModelData * upstreamData = pipeDataOf(upstream);
			if (upstreamData == nullptr || !visit(m_visited, upstream))
				invalidPipeConnection();
			const ModelData * origin = upstreamData->m_upstreamInterface.empty() ? upstreamData
				: findPipeChainOrigin(upstreamData->m_upstreamInterface, interfaces, m_visited);
			if (origin == nullptr)
				invalidPipeConnection();
			// These links point into data held by other interfaces, so that data must not be
			// replaced once they are stored.
			D.m_upstream = upstreamData;
			D.m_origin = origin;
			D.m_chainResolved = true;
		}
		U = D.m_upstream;
		O = D.m_origin;
	}

	const double pipeFraction = D.m_boundaryCond->m_para[BC::BP_PipeCollectorModelFraction].value;
	D.m_surfaceTemperature = surfaceTemperature(iface, pipeFraction, m_idxTemperature, D.m_surfaceTemperature);
	// With supply and return preset to the surface temperature, a pipe that turns out inactive
	// hands its surface temperature on to the next pipe.
	D.m_supplyTemperature = D.m_surfaceTemperature;
	D.m_returnTemperature = D.m_surfaceTemperature;

	const BC * B = activeInterfaceBoundaryCond(iface, BC::BT_HeatConduction);
	// a condition of another kind in force leaves the pipe without flow
	if (B == nullptr || B->m_kind != BC::BK_PipeCollectorModel) {
		D.m_inactive = true;
		return;
	}
	const BC & supplyCond = O != nullptr ? *O->m_boundaryCond : *B;
	if (!hasRef(supplyCond, CCT::CT_MassFlowRate)) {
		D.m_inactive = true;
		return;
	}
	const double m = refValue(supplyCond, CCT::CT_MassFlowRate);
	// Below this limit, zero and negative flow included, the pipe counts as standing; W is a
	// divisor further down and would vanish with m.
	if (m < 1e-10) {
		D.m_inactive = true;
		return;
	}

	const double D0 = B->m_para[BC::BP_PipeCollectorDiameter].value;
	const double s = B->m_para[BC::BP_PipeCollectorThickness].value;
	const double lw = B->m_para[BC::BP_PipeCollectorThermalConductivity].value;
	const double L = B->m_para[BC::BP_PipeCollectorLength].value;
	const double F = B->m_para[BC::BP_PipeCollectorModelFraction].value;
	// A diameter of 0.02 and a thickness of 0.002 give ro = 0.01, ri = 0.008 and di = 0.016; ri
	// must stay positive for the logarithm and the divisions below.
	const double ro = D0 / 2;
	const double ri = ro - s;
	const double di = D0 - 2 * s;

	const int mode = pipeMode(*B);
	const ZEK::FluidPhysics * fluid = mode == 2 ? D.fluidFor(B) : nullptr;
	double cp = 0;
	double T0 = 0;
	if (mode != 0) {
		if (U != nullptr)
			T0 = U->m_returnTemperature;
		else if (hasRef(*B, CCT::CT_Temperature))
			T0 = refValue(*B, CCT::CT_Temperature);
		else {
			D.m_inactive = true;
			return;
		}
		D.m_supplyTemperature = T0;
	}
	if (fluid != nullptr) {
		// Fluid properties are taken at the supply temperature in degrees Celsius: T0 = 293.15
		// gives 20.
		const double theta = T0 - 273.15;
		const double lf = fluid->thermalConductivity(theta);
		const double rho = fluid->density(theta);
		const double nu = fluid->kinematicViscosity(theta);
		cp = fluid->specificHeatCapacity(theta);
		const double Pr = fluid->prandtlNumber(theta);
		const double u = m / (rho * PI * ri * ri);
		const double Re = u * di / nu;
		const double Nu = ZEK::FluidPhysics::nusseltNumber(Re, Pr, L, di);
		D.m_innerHeatTransferCoefficient = ZEK::FluidPhysics::heatTransferCoefficient(Nu, lf, di);
	}
	else {
		if (!hasRef(*B, CCT::CT_HeatTransferCoefficient)) {
			D.m_inactive = true;
			return;
		}
		D.m_innerHeatTransferCoefficient = refValue(*B, CCT::CT_HeatTransferCoefficient);
		cp = supplyCond.m_para[BC::BP_PipeCollectorFluidHeatCapacity].value;
	}

	const double alpha = D.m_innerHeatTransferCoefficient;
	// The resistances of the inner surface and of the pipe wall act in series, here per unit of
	// pipe length.
	D.m_conductancePerLength = 2 * PI / (1 / (ri * alpha) + std::log(ro / ri) / lw);
	const double W = m * cp;
	// The temperature difference between fluid and surface decays exponentially along the pipe,
	// and e is the part left at its end. When conductance times L equals W, e is about 0.368, so
	// about 63.2 % of the largest possible heat flow is transferred.
	const double e = std::exp(-D.m_conductancePerLength * L / W);
	if (mode != 0) {
		D.m_heatFlow = (T0 - D.m_surfaceTemperature) * W * (1 - e);
		D.m_returnTemperature = T0 - D.m_heatFlow / W;
	}
	else {
		D.m_heatFlow = refValue(*B, CCT::CT_Power);
		// Solves the heat flow relation of the other branch for the supply temperature, since here
		// the power is given.
		D.m_supplyTemperature = D.m_heatFlow / (W * (1 - e)) + D.m_surfaceTemperature;
		D.m_returnTemperature = D.m_supplyTemperature - D.m_heatFlow / W;
	}
	// an interface without area (no sides assigned yet) has no mean flux density, not a NaN
	const double spread = L * iface.m_totalArea / firstZWidth();
	D.m_meanHeatFluxDensity = spread > 0 ? F * D.m_heatFlow / spread : 0.0;
}


void ModuleBCFluxHeatConduction::updateFlux(unsigned int side) {
	const ModelImpl & model = *currentModel();
	double * fluxes = model.m_sideFluxes[side];
	fluxes[m_idxFlux] = 0;
	fluxes[m_idxGain] = 0;
	fluxes[m_idxLoss] = 0;
	const Side & s = model.m_sides[side];
	const unsigned int element = BoundaryFluxTools::boundaryElement(s);
	const BC * C = activeBoundaryCond(s, BC::BT_HeatConduction);
	if (C == nullptr)
		return;
	const double T = model.m_elementStates[element][m_idxTemperature];

	double q = 0;
	switch (C->m_kind) {
		case BC::BK_ImposedFlux :
			q = refValue(*C, CCT::CT_HeatFlux);
			break;
		case BC::BK_SurfaceValue :
			// The large factor pulls the element towards the given temperature: a gap of 0.01
			// yields 1000.
			q = (refValue(*C, CCT::CT_Temperature) - T) * 100000;
			break;
		case BC::BK_Exchange :
			q = (refValue(*C, CCT::CT_Temperature) - T) * C->m_para[BC::BP_ExchangeCoefficient].value;
			break;
		case BC::BK_ExchangeVelocity :
			q = (refValue(*C, CCT::CT_Temperature) - T) *
				(C->m_para[BC::BP_ExchangeCoefficient].value +
				 C->m_para[BC::BP_ExchangeSlope].value *
				 ZEK::f_pow(refValue(*C, CCT::CT_WindVelocity), C->m_para[BC::BP_ExchangeExponent].value));
			break;
		case BC::BK_PipeCollectorModel : {
			const ModelData * D = dynamic_cast<const ModelData*>(s.m_interface->m_modelData.get());
			if (D == nullptr || D->m_inactive)
				break;
			const double L = C->m_para[BC::BP_PipeCollectorLength].value;
			// The fraction comes from the stored condition, as in evaluatePipe, so that the shares
			// match the weights of the surface temperature.
			const double share = ModuleGridAccess::pipeShare(s, D->m_boundaryCond->m_para[BC::BP_PipeCollectorModelFraction].value);
			// The first term shifts heat towards cooler elements. Weighted by share it cancels out
			// over the interface, because the surface temperature is the share-weighted mean, so
			// the total still follows the heat flow of the pipe. For T at that mean, heat flow
			// 500, share 0.5, L = 50, area 0.02 and width 1, the result is 250 / 1 = 250.
			q = (L * D->m_conductancePerLength * (D->m_surfaceTemperature - T) + D->m_heatFlow) * share /
				(L * s.m_area / firstZWidth());
			break;
		}
		default :
			break;
	}

	if (C->m_kind == BC::BK_SurfaceValue || C->m_kind == BC::BK_Exchange || C->m_kind == BC::BK_ExchangeVelocity) {
		const ZEK::IntParameter & hc = C->m_intPara[BC::BI_HeatingCooling];
		// Value 1 lets only heat into the element through and 2 only heat out of it; with 1, q =
		// -40 becomes 0. This must come before storedValue, while a positive q still means gain.
		if (!hc.name.empty()) {
			if (hc.value == 1)
				q = std::max(q, 0.0);
			else if (hc.value == 2)
				q = std::min(q, 0.0);
		}
	}

	// the gain enters the element; side values count in the direction of increasing coordinate
	const double v = BoundaryFluxTools::storedValue(s, q);
	fluxes[m_idxFlux] = v;
	// A stored value of -5 gives loss 5 and gain 0. The split goes by coordinate direction, not by
	// whether the element itself gains heat.
	if (v > 0)
		fluxes[m_idxGain] = v;
	else
		fluxes[m_idxLoss] = -v;
}

} // namespace KORVINA_MODEL
