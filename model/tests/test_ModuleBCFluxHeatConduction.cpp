/*
 * Checks the boundary heat fluxes that the module stores for a small wall, and the heat balance of
 * pipes attached to its interfaces. BCFixture builds the wall; a test adds conditions, assigns
 * them to an interface, calls prepareCalculations for the side and then updateFlux. Pipes also
 * need createModelData after the assignment, and prepareEvaluation before updateFlux, because it
 * puts temperatures and heat flow into the interface's model data, from which the flux is taken.
 * Expected values are worked out again from closed formulas. The tests of the chain search and of
 * the file output use hand-made ModelData without the wall.
 */
#include <cmath>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>

#include <KORVINA_MODEL/ModuleBCFluxHeatConduction.h>

#include <TABLO/Tablo.h>

#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"
#include "PhysATestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::RowModel;
using KorvinaModelTest::fixtureMaterial;
using KorvinaModelTest::thrownText;
using BC = KORVINA::BoundaryCond;
using CCT = KORVINA::ClimateCond;

namespace {

const double PI = 3.14159265358979323846;

/*! Two brick elements (0.1 m, 0.2 m) with boundary sides at both outer faces; interfaces
	"Left" (side 1, element 0 is its right element) and "Right" (side 2, element 1 is its left
	element). Conditions and climate values live in deques so that pointers stay valid. */
struct BCFixture {
	BCFixture() : row({ 0.1, 0.2 }) {
		row.setMaterial(fixtureMaterial("pa_brick_901.m6"));
		std::vector<KORVINA::Interface> & ifaces = row.model.m_project.m_conditions.m_interfaces;
		// The vector gets its final size before addresses of its elements are handed to the sides;
		// growing it afterwards could move the elements and leave those pointers dangling.
		ifaces.resize(2);
		ifaces[0].m_name = "Left";
		ifaces[1].m_name = "Right";
		row.addBoundarySide(0, false, &ifaces[0]);
		row.addBoundarySide(1, true, &ifaces[1]);
		for (unsigned int k = 0; k < 2; ++k) {
			// Sides are counted from 1, interfaces from 0: interface 0 belongs to side 1 and
			// interface 1 to side 2.
			ifaces[k].m_sideIndices = { 1 + k };
			ifaces[k].m_totalArea = 1;
		}
		row.setupQuantities({ &module }, { QuantityKey(ZEK::Quantity::STATE, "Temperature", BE_STATE) });
		// Both elements start at 283.15 K (10 C), the reference for the temperature differences in
		// the tests below.
		row.state(0, "Temperature") = 283.15;
		row.state(1, "Temperature") = 283.15;
	}

	KORVINA::Interface & iface(unsigned int k) { return row.model.m_project.m_conditions.m_interfaces[k]; }

	/*! A climate value (base unit) referenced by the condition. */
	void reference(BC & bc, CCT::condition_t type, double value) {
		// Values are appended in call order, and some tests change them later by index, so the
		// order of the reference calls matters.
		climates.emplace_back();
		climates.back().m_type = type;
		climates.back().m_currentValue = value;
		bc.m_climateConds[type] = &climates.back();
	}
	BC & condition(BC::kind_t kind, const std::string & name = "BC") {
		conds.emplace_back();
		conds.back().m_type = BC::BT_HeatConduction;
		conds.back().m_kind = kind;
		conds.back().m_name = name;
		return conds.back();
	}
	// Only the address is stored, so the condition has to outlive the interface's use of it; those
	// from condition() live in the fixture's deque.
	void assign(unsigned int k, const BC & bc) { iface(k).m_assignedBoundaryConds[BC::BT_HeatConduction].push_back(&bc); }
	static void para(BC & bc, BC::para_t p, double v) { bc.m_para[p].set("P", v); }

	/*! A pipe of mode 1 (supply temperature, heat transfer coefficient, heat capacity). */
	BC & pipe(const std::string & upstream, double supplyT, double massFlow) {
		BC & bc = condition(BC::BK_PipeCollectorModel, "Pipe");
		// Diameter 0.02 m and wall 0.002 m give the radii 0.01 m and 0.008 m used in
		// fixtureConductance; the two have to be changed together.
		para(bc, BC::BP_PipeCollectorDiameter, 0.02);
		para(bc, BC::BP_PipeCollectorThickness, 0.002);
		para(bc, BC::BP_PipeCollectorThermalConductivity, 0.4);
		para(bc, BC::BP_PipeCollectorLength, 10);
		para(bc, BC::BP_PipeCollectorModelFraction, 1);
		para(bc, BC::BP_PipeCollectorFluidHeatCapacity, 4000);
		reference(bc, CCT::CT_HeatTransferCoefficient, 500);
		bc.m_otherInterfaceReference = upstream;
		// Only a pipe without upstream gets a supply temperature and a mass flow; otherwise both
		// arguments are ignored. The climates of a first pipe are therefore 0 heat transfer
		// coefficient, 1 supply temperature, 2 mass flow rate.
		if (upstream.empty()) {
			reference(bc, CCT::CT_Temperature, supplyT);
			reference(bc, CCT::CT_MassFlowRate, massFlow);
		}
		return bc;
	}
	void createModelData() {
		// Call this after the conditions are assigned, since they decide the result: an interface
		// without a pipe gets a null pointer.
		for (unsigned int k = 0; k < 2; ++k)
			iface(k).m_modelData.reset(module.createModelData(iface(k)));
	}
	ModuleBCFluxHeatConduction::ModelData & data(unsigned int k) {
		// Valid only for an interface with pipe data, because the pointer is dereferenced without
		// a check.
		return dynamic_cast<ModuleBCFluxHeatConduction::ModelData &>(*iface(k).m_modelData);
	}
	double stored(unsigned int side, const char * name) { return row.flux(side, name, ZEK::Quantity::BCFLUX); }

	RowModel					row;
	ModuleBCFluxHeatConduction	module;
	std::deque<BC>				conds;
	std::deque<CCT>				climates;
};

/*! UA' of the fixture pipe with alpha 500: ro 0.01 m, ri 0.008 m, wall 0.4 W/mK. */
double fixtureConductance() { return 2 * PI / (1 / (0.008 * 500) + std::log(0.01 / 0.008) / 0.4); }

} // namespace


TEST(ModuleBCFluxHeatConduction, ExchangeSignRuleGainAndLoss) {
	BCFixture f;
	BC & bc = f.condition(BC::BK_Exchange);
	f.para(bc, BC::BP_ExchangeCoefficient, 8);
	f.reference(bc, CCT::CT_Temperature, 293.15);
	f.assign(0, bc);
	f.assign(1, bc);
	f.module.prepareCalculations(1);
	f.module.updateFlux(1);
	f.module.updateFlux(2);
	// 80 W/m2 into each element: at the lower face stored as is, at the upper face negated
	EXPECT_NEAR(f.stored(1, "FluxHeatConduction"), 80, 1e-9);
	// Gain and Loss split the stored value by its sign and not by whether the element is heated:
	// the same 80 W/m2 entering at side 2 is stored as -80 and so counts as Loss.
	EXPECT_NEAR(f.stored(1, "FluxHeatConductionGain"), 80, 1e-9);
	EXPECT_EQ(f.stored(1, "FluxHeatConductionLoss"), 0);
	EXPECT_NEAR(f.stored(2, "FluxHeatConduction"), -80, 1e-9);
	EXPECT_NEAR(f.stored(2, "FluxHeatConductionLoss"), 80, 1e-9);
	EXPECT_EQ(f.stored(2, "FluxHeatConductionGain"), 0);

	// cooling-only allows this heating flux no more; heating-only keeps it
	bc.m_intPara[BC::BI_HeatingCooling].set("HeatingCooling", 2);
	// updateFlux reads the setting anew on each call; no further prepareCalculations is needed
	// after the change.
	f.module.updateFlux(1);
	EXPECT_EQ(f.stored(1, "FluxHeatConduction"), 0);
	EXPECT_EQ(f.stored(1, "FluxHeatConductionGain"), 0);
	EXPECT_EQ(f.stored(1, "FluxHeatConductionLoss"), 0);
	bc.m_intPara[BC::BI_HeatingCooling].set("HeatingCooling", 1);
	f.module.updateFlux(1);
	EXPECT_NEAR(f.stored(1, "FluxHeatConduction"), 80, 1e-9);
}


TEST(ModuleBCFluxHeatConduction, KindsOfBoundaryHeatFlux) {
	BCFixture f;
	BC & surface = f.condition(BC::BK_SurfaceValue);
	// Only 0.01 K above the element, because a prescribed surface value acts through a very large
	// coefficient: 0.01 * 100000 gives 1000 W/m2.
	f.reference(surface, CCT::CT_Temperature, 283.16);
	BC & imposed = f.condition(BC::BK_ImposedFlux);
	f.reference(imposed, CCT::CT_HeatFlux, -12.5);
	BC & wind = f.condition(BC::BK_ExchangeVelocity);
	// The coefficient grows with the wind speed: 5 + 4 * 4^0.5 = 13, times 10 K gives 130 W/m2.
	f.para(wind, BC::BP_ExchangeCoefficient, 5);
	f.para(wind, BC::BP_ExchangeSlope, 4);
	f.para(wind, BC::BP_ExchangeExponent, 0.5);
	f.reference(wind, CCT::CT_Temperature, 293.15);
	f.reference(wind, CCT::CT_WindVelocity, 4);

	struct Case { const BC * bc; double q; } cases[] = {
		{ &surface, 0.01 * 100000 }, { &imposed, -12.5 }, { &wind, 10 * (5 + 4 * 2) }
	};
	for (const Case & c : cases) {
		// Replaces the whole list, so that one condition at a time is in force and fluxes do not
		// add up.
		f.iface(0).m_assignedBoundaryConds[BC::BT_HeatConduction] = { c.bc };
		f.module.prepareCalculations(1);
		f.module.updateFlux(1);
		EXPECT_NEAR(f.stored(1, "FluxHeatConduction"), c.q, 1e-6) << c.bc->m_kind;
	}
	// nothing in force: all entries 0
	f.iface(0).m_assignedBoundaryConds[BC::BT_HeatConduction].clear();
	// The wind case left 130 in the entries, so zeros here show that updateFlux writes them even
	// when the list is empty.
	f.module.updateFlux(1);
	EXPECT_EQ(f.stored(1, "FluxHeatConduction"), 0);
	EXPECT_EQ(f.stored(1, "FluxHeatConductionGain"), 0);
}


// One condition is mended or changed step by step to reach each message: first the climate
// reference is missing, then the parameter.
TEST(ModuleBCFluxHeatConduction, ChecksBeforeFirstStep) {
	BCFixture f;
	BC & bc = f.condition(BC::BK_Exchange, "Outside");
	f.assign(0, bc);
	EXPECT_EQ(thrownText([&] { f.module.prepareCalculations(1); }),
			  std::string("Invalid reference in boundary condition 'Outside' with type '") +
			  KORVINA::KeywordList::Description("BoundaryCond::condition_t", BC::BT_HeatConduction) +
			  "'.\nA climate condition of type '" +
			  KORVINA::KeywordList::Description("ClimateCond::condition_t", CCT::CT_Temperature) + "' needs to be specified.");
	f.reference(bc, CCT::CT_Temperature, 293.15);
	const std::string exchange = KORVINA::KeywordList::Description("BoundaryCond::para_t", BC::BP_ExchangeCoefficient);
	EXPECT_EQ(thrownText([&] { f.module.prepareCalculations(1); }),
			  "Missing parameter '" + exchange + "' [" + exchange + "] in boundary condition 'Outside'.");
	// The exchange coefficient is still missing here, yet the kind is what gets reported, so the
	// kind is checked before its parameters.
	bc.m_kind = BC::BK_StandardRainModel;
	EXPECT_EQ(thrownText([&] { f.module.prepareCalculations(1); }),
			  std::string("Invalid kind type of the boundary condition 'Outside' with type '") +
			  KORVINA::KeywordList::Description("BoundaryCond::condition_t", BC::BT_HeatConduction) + "'.");
}


TEST(ModuleBCFluxHeatConduction, PipeWithOwnSupply) {
	BCFixture f;
	BC & p = f.pipe("", 313.15, 0.01);
	f.assign(0, p);
	f.createModelData();
	// No pipe is assigned to the second interface, so it has no model data.
	ASSERT_EQ(f.iface(1).m_modelData, nullptr);
	f.module.prepareCalculations(1);
	f.module.prepareEvaluation();

	// The reference stays in use for the rest of the test; each prepareEvaluation updates the same
	// object.
	const ModuleBCFluxHeatConduction::ModelData & d = f.data(0);
	const double UA = fixtureConductance();
	// Mass flow times heat capacity: 40 W/K.
	const double W = 0.01 * 4000;
	// The fluid approaches the surface temperature exponentially along the 10 m: the exponent is
	// 77.8 / 40 = 1.94, so 85.7 % of the 30 K is given off. That makes Q about 1028 W and the
	// return temperature about 287.4 K.
	const double Q = 30 * W * (1 - std::exp(-UA * 10 / W));
	EXPECT_NEAR(d.m_surfaceTemperature, 283.15, 1e-12);
	EXPECT_NEAR(d.m_conductancePerLength, UA, 1e-12);
	EXPECT_NEAR(d.m_heatFlow, Q, 1e-9);
	EXPECT_NEAR(d.m_returnTemperature, 313.15 - Q / W, 1e-9);
	EXPECT_NEAR(d.outputValue(BC::BO_PipeCollectorQdot), Q, 1e-9);
	EXPECT_NEAR(d.outputValue(BC::BO_PipeCollectorT0), 313.15, 1e-12);
	EXPECT_NEAR(d.m_meanHeatFluxDensity, Q / 10, 1e-9);	// interface area 1 m2, depth 1 m
	// an interface whose area is not known gives no NaN
	f.iface(0).m_totalArea = 0;
	f.module.prepareEvaluation();
	EXPECT_EQ(d.m_meanHeatFluxDensity, 0);
	EXPECT_NEAR(d.m_surfaceTemperature, 283.15, 1e-12);
	f.iface(0).m_totalArea = 1;
	// With the area back, the evaluation has to be repeated, as the density in the model data is
	// still 0 and updateFlux would use it.
	f.module.prepareEvaluation();
	// element at the surface temperature: the side receives the heat flow per pipe length and area
	f.module.updateFlux(1);
	EXPECT_NEAR(f.stored(1, "FluxHeatConduction"), Q / 10, 1e-9);

	// below the flow threshold the pipe is inactive
	f.climates[2].m_currentValue = 1e-11;	// the mass flow rate
	f.module.prepareEvaluation();
	EXPECT_TRUE(d.m_inactive);
	EXPECT_EQ(d.m_heatFlow, 0);
	// An inactive pipe reports the surface temperature as supply and return, not the 313.15 K of
	// its climate condition.
	EXPECT_NEAR(d.m_supplyTemperature, 283.15, 1e-12);
	EXPECT_NEAR(d.m_returnTemperature, 283.15, 1e-12);
	f.module.updateFlux(1);
	EXPECT_EQ(f.stored(1, "FluxHeatConduction"), 0);
}


TEST(ModuleBCFluxHeatConduction, PipesInSeriesAndModePerInterface) {
	BCFixture f;
	BC & first = f.pipe("", 313.15, 0.01);
	BC & second = f.pipe("Left", 0, 0);
	// With its own value the second pipe would get 0.01 * 1 = 0.01 W/K; the expected values need
	// the 40 W/K of the pipe at the start of the chain.
	f.para(second, BC::BP_PipeCollectorFluidHeatCapacity, 1);	// the origin's heat capacity counts
	f.assign(0, first);
	f.assign(1, second);
	f.createModelData();
	f.module.prepareCalculations(1);
	f.module.prepareCalculations(2);
	f.module.prepareEvaluation();
	const double UA = fixtureConductance();
	const double W = 40;
	const double e = std::exp(-UA * 10 / W);
	const double Tr1 = 313.15 - 30 * (1 - e);
	EXPECT_NEAR(f.data(0).m_returnTemperature, Tr1, 1e-9);
	EXPECT_NEAR(f.data(1).m_supplyTemperature, Tr1, 1e-9);
	// The second pipe starts only 4.3 K above the surface, so it gives off about 147 W against
	// 1028 W in the first.
	EXPECT_NEAR(f.data(1).m_heatFlow, (Tr1 - 283.15) * W * (1 - e), 1e-9);

	// the first pipe now imposes its heat flow; the second keeps its own mode
	f.reference(first, CCT::CT_Power, 0);
	f.module.prepareCalculations(1);
	f.module.prepareEvaluation();
	EXPECT_NEAR(f.data(0).m_supplyTemperature, 283.15, 1e-12);
	EXPECT_NEAR(f.data(0).m_returnTemperature, 283.15, 1e-12);
	EXPECT_NEAR(f.data(1).m_supplyTemperature, 283.15, 1e-12);
	// The last climate value added is the power.
	f.climates.back().m_currentValue = 100;
	f.module.prepareEvaluation();
	EXPECT_NEAR(f.data(0).m_heatFlow, 100, 1e-12);
	// The exponential law solved for the supply temperature: 100 / (40 * 0.857) is about 2.9 K
	// above the surface.
	EXPECT_NEAR(f.data(0).m_supplyTemperature, 100 / (W * (1 - e)) + 283.15, 1e-9);
	EXPECT_NEAR(f.data(1).m_supplyTemperature, f.data(0).m_returnTemperature, 1e-12);
}


TEST(ModuleBCFluxHeatConduction, ChainedPipesAreEvaluatedInFlowOrder) {
	// the downstream pipe comes first in the project: one evaluation still feeds it with the return
	// temperature of its upstream pipe of the same evaluation, whatever the supply was before
	BCFixture f;
	BC & downstream = f.pipe("Right", 0, 0);
	BC & upstream = f.pipe("", 303.15, 0.01);
	f.assign(0, downstream);
	f.assign(1, upstream);
	f.createModelData();
	f.module.prepareCalculations(1);
	f.module.prepareCalculations(2);
	const double UA = fixtureConductance();
	const double W = 40;
	const double e = std::exp(-UA * 10 / W);
	// The values lie on both sides of the surface temperature. At 273.15 K the pipe takes up heat
	// and returns at about 281.7 K. As the supply changes in each pass, a downstream pipe fed from
	// the pass before would be noticed.
	for (double supply : { 303.15, 273.15, 353.15 }) {
		SCOPED_TRACE(supply);
		f.climates[2].m_currentValue = supply;	// the upstream pipe's supply temperature (after its coefficient)
		f.module.prepareEvaluation();
		const double Tr1 = supply - (supply - 283.15) * (1 - e);
		EXPECT_NEAR(f.data(1).m_returnTemperature, Tr1, 1e-9);
		EXPECT_NEAR(f.data(0).m_supplyTemperature, Tr1, 1e-9);
		EXPECT_NEAR(f.data(0).m_returnTemperature, Tr1 - (Tr1 - 283.15) * (1 - e), 1e-9);
	}
}


TEST(ModuleBCFluxHeatConduction, InvalidPipeConnections) {
	{
		BCFixture f;
		f.assign(0, f.pipe("", 313.15, 0.01));
		f.assign(1, f.pipe("Nowhere", 0, 0));
		f.createModelData();
		// createModelData accepts the unknown name; the connection is checked in
		// prepareEvaluation.
		EXPECT_EQ(thrownText([&] { f.module.prepareEvaluation(); }), "Pipe connection not valid");
	}
	{
		// two pipes feeding each other: refused, not followed forever
		BCFixture f;
		f.assign(0, f.pipe("Right", 0, 0));
		f.assign(1, f.pipe("Left", 0, 0));
		f.createModelData();
		EXPECT_EQ(thrownText([&] { f.module.prepareEvaluation(); }), "Pipe connection not valid");
	}
	{
		// upstream interface without pipe data
		BCFixture f;
		// The interface "Left" exists, but without a pipe its model data is null, which must be
		// refused just like an unknown name.
		f.assign(1, f.pipe("Left", 0, 0));
		f.createModelData();
		EXPECT_EQ(thrownText([&] { f.module.prepareEvaluation(); }), "Pipe connection not valid");
	}
}


TEST(ModuleBCFluxHeatConduction, FluidPropertiesPipe) {
	BCFixture f;
	BC & p = f.pipe("", 313.15, 0.05);
	p.m_flag[BC::BF_FluidSettingsHeatPipe].set("FluidSettingsHeatPipe", true);
	f.assign(0, p);
	f.createModelData();
	f.module.prepareCalculations(1);
	// Fluid data is kept per condition and looked up by its address; the flag set above asks for
	// it.
	ASSERT_NE(f.data(0).fluidFor(&p), nullptr);
	f.module.prepareEvaluation();
	const ModuleBCFluxHeatConduction::ModelData & d = f.data(0);
	// The inner coefficient is now computed from the flow, so only bounds are checked: a hot pipe
	// must give off heat and return between surface and supply temperature.
	EXPECT_GT(d.m_innerHeatTransferCoefficient, 0);
	EXPECT_GT(d.m_heatFlow, 0);
	EXPECT_LT(d.m_returnTemperature, 313.15);
	EXPECT_GT(d.m_returnTemperature, 283.15);
}


// The names form two groups: A leads to B, and B and C lead to each other; E leads to D, which has
// no upstream and so is an origin. A is outside the loop, so a search that only watched for its
// starting point would never end.
TEST(ModuleBCFluxHeatConduction, ChainOriginStopsAtLoops) {
	using Data = ModuleBCFluxHeatConduction::ModelData;
	std::vector<KORVINA::Interface> ifaces(5);
	const char * const names[] = { "A", "B", "C", "D", "E" };
	const char * const upstream[] = { "B", "C", "B", "", "D" };
	for (int k = 0; k < 5; ++k) {
		ifaces[k].m_name = names[k];
		Data * d = new Data;
		d->m_upstreamInterface = upstream[k];
		// The interface takes over ownership of the data.
		ifaces[k].m_modelData.reset(d);
	}
	std::vector<const KORVINA::Interface*> visited;
	// A -> B -> C -> B: a loop beside a valid chain
	EXPECT_EQ(ModuleBCFluxHeatConduction::findPipeChainOrigin("A", ifaces, visited), nullptr);
	// The list holds the interfaces of one walk and belongs to the caller, who empties it before
	// the next.
	visited.clear();
	EXPECT_EQ(ModuleBCFluxHeatConduction::findPipeChainOrigin("E", ifaces, visited), ifaces[3].m_modelData.get());
	visited.clear();
	EXPECT_EQ(ModuleBCFluxHeatConduction::findPipeChainOrigin("Nowhere", ifaces, visited), nullptr);
}


TEST(ModuleBCFluxHeatConduction, PipeOutputInTheFilesUnit) {
	ModuleBCFluxHeatConduction::ModelData d;
	d.m_supplyTemperature = 313.15;
	d.m_heatFlow = 250;
	// An output id that is not known gives 0 and no exception.
	EXPECT_EQ(d.outputValue(99), 0);

	KorvinaTest::ScratchDir dir;
	{
		TABLO::Tablo file;
		// Text output, so that the value can be read back below with plain stream input.
		file.m_binary = false;
		file.m_filename = dir.path("pipe.k6o");
		file.m_type = TABLO::Tablo::T_REFERENCE;
		file.m_spaceType = TABLO::Tablo::ST_SINGLE;
		file.m_timeType = TABLO::Tablo::TT_NONE;
		// The value is held in K and converted to the unit of the file when written: 313.15 K
		// becomes 40 C.
		file.m_valueUnit = "C";
		file.m_timeUnit = "h";
		file.m_quantity = "PipeCollectorT0";
		file.m_quantityKW = "PipeCollectorT0";
		file.m_indices = { 0 };
		file.m_startYear = 2011;
		file.writeHeader();
		d.appendOutput(file, 3600, BC::BO_PipeCollectorT0);
	}	// closes the file

	// the last line of the text file holds the time and the value in C
	std::ifstream in(dir.path("pipe.k6o"));
	std::string line, last;
	// Keeps the last line that is not empty, so the test does not depend on the length of the
	// header or on a trailing blank line.
	while (std::getline(in, line))
		if (!line.empty())
			last = line;
	std::istringstream row(last);
	double t = 0, value = 0;
	row >> t >> value;
	EXPECT_NEAR(value, 40, 1e-6) << last;
}
