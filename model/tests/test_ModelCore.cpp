/*
 * Tests the parts of the model core that can be checked without a project file: balances, lookup
 * of initial and boundary conditions, shared error messages, directional material values, times,
 * restart data, state updates and diagnostics. The tests fill the members of ModelImpl, Element
 * and Side by hand and call the functions directly, with FakeBE standing in for the balance
 * equation module. TwoElements supplies a small linked grid to the two tests that need fluxes or
 * state updates. Members that a normal setup would fill must therefore be given their sizes here
 * before a call uses them.
 */
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/Unit.h>

#include <KORVINA/InitialCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Schedule.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::FakeBE;

namespace {

/*! Two elements in x (volumes 2 and 4) between three x sides and with one y side each;
	flux row entry 0 of every side is its balance flux. */
struct TwoElements {
	TwoElements() {
		model.setupEquations(new FakeBE({ static_cast<int>(BE_ENERGY) }));
		model.m_elements.resize(2);
		model.m_elements[0].m_volume = 2;
		model.m_elements[1].m_volume = 4;
		model.m_elements[1].m_number = 1;
		model.m_elements[1].m_i = 1;
		model.m_sides.resize(5);
		// Distinct areas make a mixed-up side visible in the result. Sides 0 to 2 are normal to x,
		// sides 3 and 4 normal to y.
		const double areas[] = { 1, 2, 3, 5, 7 };
		const int dirs[] = { 0, 0, 0, 1, 1 };
		for (int k = 0; k < 5; ++k) {
			model.m_sides[k].m_area = areas[k];
			model.m_sides[k].m_direction = dirs[k];
		}
		// The links are ordered lower x, upper x, lower y, upper y, then the z pair, with -1 for
		// no side. Side 1 is the upper x side of element 0 and the lower one of element 1, so its
		// flux leaves one and enters the other.
		int links0[6] = { 0, 1, 3, -1, -1, -1 };
		int links1[6] = { 1, 2, -1, 4, -1, -1 };
		for (int s = 0; s < 6; ++s) {
			model.m_elements[0].m_sides[s] = links0[s];
			model.m_elements[1].m_sides[s] = links1[s];
		}
		fluxes.assign(5, std::vector<double>(1, 0));
		// The model gets raw pointers into the rows. Tests may write fluxes[k][0], but resizing a
		// row, or copying the struct, would leave the model with pointers to other storage.
		for (auto & row : fluxes)
			model.m_sideFluxes.push_back(row.data());
		model.m_elementSourceSums.assign(2, std::vector<double>(1, 0));
		model.m_nElements = 2;
		model.m_n = 2;
	}
	KorvinaTest::MessageRecorder		rec;
	ModelImpl							model;
	std::vector<std::vector<double> >	fluxes;
};

KORVINA::InitialCond initialCond(KORVINA::InitialCond::condition_t type, const std::string & name) {
	KORVINA::InitialCond ic;
	ic.m_type = type;
	ic.m_name = name;
	return ic;
}

} // namespace


TEST(ModelCore, BalanceOfFluxesAndSources) {
	TwoElements g;
	// fluxes in W/m2, positive towards increasing coordinate
	g.fluxes[0][0] = 10;	// into element 0 through its lower x side (area 1)
	g.fluxes[1][0] = 4;		// from 0 to 1 (area 2)
	g.fluxes[2][0] = -1;	// into element 1 through its upper x side (area 3)
	g.fluxes[3][0] = 6;		// into element 0 through its lower y side (area 5)
	g.fluxes[4][0] = 2;		// out of element 1 through its upper y side (area 7)
	g.model.m_elementSourceSums[0][0] = 0.5;
	double ydot = 0;

	AbstractModuleBE & be = *g.model.m_moduleBE;
	// The last argument selects the direction: 0 for x, 1 for y, and 3 takes the sides of all
	// directions. Fluxes times areas give 10 - 8 + 30 = 32, divided by the volume 2 that is 16,
	// and the source adds 0.5.
	be.calculateBalance(0, &ydot, 3);
	EXPECT_DOUBLE_EQ(ydot, (10*1 - 4*2 + 6*5) / 2.0 + 0.5);
	// The flux of -1 at the upper side points towards decreasing x and so enters the element: (8 +
	// 3 - 14)/4 = -0.75.
	be.calculateBalance(1, &ydot, 3);
	EXPECT_DOUBLE_EQ(ydot, (4*2 - (-1)*3 - 2*7) / 4.0);
	// direction 1: only the y sides, the source in full
	be.calculateBalance(0, &ydot, 1);
	EXPECT_DOUBLE_EQ(ydot, 6*5 / 2.0 + 0.5);
	// Since both single directions contain the full source, their results do not add up to the
	// total: 15.5 + 1.5 is 17, not 16.5.
	be.calculateBalance(0, &ydot, 0);
	EXPECT_DOUBLE_EQ(ydot, (10*1 - 4*2) / 2.0 + 0.5);

	// no balance equations: nothing is written
	FakeBE none;
	// A marker value that an unwanted write would replace.
	ydot = 42;
	none.calculateBalance(0, &ydot, 3);
	EXPECT_EQ(ydot, 42);
}


TEST(ModelCore, InitialConditionLookup) {
	typedef KORVINA::InitialCond IC;
	const IC t1 = initialCond(IC::IT_Temperature, "T1");
	const IC t2 = initialCond(IC::IT_Temperature, "T2");
	const IC rh = initialCond(IC::IT_RelativeHumidity, "RH");
	Element e;
	// The number and grid position matter only for the error message at the end.
	e.m_number = 7;
	e.m_i = 3;
	e.m_j = 4;
	e.m_initialConds = { &t1, &rh, &t2 };
	EXPECT_EQ(AbstractModuleBE::findInitialCond(e, IC::IT_Temperature, true), &t2) << "the last assigned wins";
	EXPECT_EQ(AbstractModuleBE::findInitialCond(e, { IC::IT_RelativeHumidity, IC::IT_MoistureContent }, true), &rh);
	EXPECT_EQ(AbstractModuleBE::findInitialCond(e, IC::IT_CapillaryPressure, false), nullptr);
	// When several types are acceptable and none is found, the message names the last type of the
	// list, not the first.
	EXPECT_EQ(KorvinaModelTest::thrownText([&] {
				  AbstractModuleBE::findInitialCond(e, { IC::IT_CapillaryPressure, IC::IT_MoistureContent }, true);
			  }), "Missing initial condition of type 'MoistureContent' for element 7 (grid cell 3,4).");
}


TEST(ModelCore, ActiveBoundaryConditionFollowsSchedules) {
	ModelImpl model;
	KORVINA::BoundaryCond early, late;
	early.m_name = "Early";
	late.m_name = "Late";
	KORVINA::Schedule schedule;
	// The late condition applies from 100 to 200; the early one has no schedule and thus stays
	// available at any time.
	schedule.m_enabled = true;
	KORVINA::Interval interval;
	interval.m_para[KORVINA::Interval::IP_START].set("Start", 100);
	interval.m_para[KORVINA::Interval::IP_END].set("End", 200);
	schedule.m_intervals.push_back(interval);
	late.m_schedule = &schedule;

	KORVINA::Interface iface;
	// The order matters: at time 150 both conditions apply and the later entry wins, while at 50
	// the scheduled one is passed over.
	iface.m_assignedBoundaryConds[KORVINA::BoundaryCond::BT_HeatConduction] = { &early, &late };
	Side side;
	side.m_interface = &iface;

	// The lookup takes no model argument, yet its result follows the time of the model created
	// above.
	model.m_t = 50;
	EXPECT_EQ(AbstractModule::activeBoundaryCond(side, KORVINA::BoundaryCond::BT_HeatConduction), &early);
	model.m_t = 150;
	EXPECT_EQ(AbstractModule::activeBoundaryCond(side, KORVINA::BoundaryCond::BT_HeatConduction), &late);
	// Neither a type without assigned conditions nor a side without an interface is an error; both
	// give null.
	EXPECT_EQ(AbstractModule::activeBoundaryCond(side, KORVINA::BoundaryCond::BT_VaporDiffusion), nullptr);
	EXPECT_EQ(AbstractModule::activeBoundaryCond(Side(), KORVINA::BoundaryCond::BT_HeatConduction), nullptr);
}


TEST(ModelCore, SharedErrorMessages) {
	KORVINA::BoundaryCond bc;
	bc.m_name = "Outside";
	bc.m_type = KORVINA::BoundaryCond::BT_HeatConduction;
	const std::string missing = KorvinaModelTest::thrownText([&] {
		AbstractModule::checkBoundaryCondParameter("[Test]", bc, KORVINA::BoundaryCond::BP_ExchangeCoefficient);
	});
	// A position of 0 means that the message starts with this text. The keyword description in
	// between is not compared.
	EXPECT_EQ(missing.find("Missing parameter '"), 0u) << missing;
	EXPECT_NE(missing.find("] in boundary condition 'Outside'."), std::string::npos) << missing;
	bc.m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 8.0);
	EXPECT_EQ(KorvinaModelTest::thrownText([&] {
				  AbstractModule::checkBoundaryCondParameter("[Test]", bc, KORVINA::BoundaryCond::BP_ExchangeCoefficient);
			  }), "<no exception>");
	const std::string climate = KorvinaModelTest::thrownText([&] {
		AbstractModule::raiseInvalidClimateReference("[Test]", KORVINA::ClimateCond::CT_Temperature, bc);
	});
	EXPECT_EQ(climate.find("Invalid reference in boundary condition 'Outside' with type '"), 0u) << climate;
	EXPECT_NE(climate.find("'.\nA climate condition of type '"), std::string::npos) << climate;
}


TEST(ModelCore, DirectionalValues) {
	Element e;
	const double identity[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
	std::copy(identity, identity + 9, e.m_orientation);
	const double uvw[3] = { 1, 2, 3 };
	// One row per kind, one column per direction: kinds 0 and 3 use U everywhere, kind 1 uses V
	// for the second direction and U again for the third, kind 2 uses all three values.
	const double expected[][3] = { { 1, 1, 1 }, { 1, 2, 1 }, { 1, 2, 3 }, { 1, 1, 1 } };
	for (int kind = 0; kind < 4; ++kind)
		for (int d = 0; d < 3; ++d)
			EXPECT_EQ(AbstractModule::directionalValue(kind, e, uvw, d), expected[kind][d]) << kind << " " << d;
	// An unknown kind gives 0 instead of an exception.
	EXPECT_EQ(AbstractModule::directionalValue(7, e, uvw, 0), 0);
	// a rotated element (U along y): the x value comes from V
	const double rotation[9] = { 0, 1, 0, 1, 0, 0, 0, 0, 1 };
	std::copy(rotation, rotation + 9, e.m_orientation);
	EXPECT_EQ(AbstractModule::directionalValue(2, e, uvw, 0), 2);
	EXPECT_EQ(AbstractModule::directionalValue(2, e, uvw, 1), 1);

	PORA::Material material;
	EXPECT_EQ(AbstractModule::directionalThermalExpansion(material, e, 0), 0) << "no ALPHA parameters";
	// The element still has the rotated orientation from above, so direction 0 reads the V value,
	// 3e-5, while direction 2 falls back to ALPHA.
	material.m_anisotropy = 1;
	material.m_paraMechanical[PORA::Material::MP_ALPHA].set("ALPHA", 1e-5);
	material.m_paraMechanical[PORA::Material::MP_ALPHA_V].set("ALPHA_V", 3e-5);
	EXPECT_DOUBLE_EQ(AbstractModule::directionalThermalExpansion(material, e, 0), 3e-5);
	EXPECT_DOUBLE_EQ(AbstractModule::directionalThermalExpansion(material, e, 2), 1e-5) << "kind 1 uses ALPHA for W";
}


TEST(ModelCore, TimesAndRestartData) {
	ModelImpl model;
	KORVINA::Interval & interval = model.m_project.m_init.m_interval;
	interval.m_para[KORVINA::Interval::IP_START].set("Start", 86400.0);
	interval.m_para[KORVINA::Interval::IP_DURATION].set("Duration", 3600.0);
	interval.m_para[KORVINA::Interval::IP_END].set("End", 100000.0);
	EXPECT_EQ(model.tEnd(), 3600) << "Duration wins, as in the interval's own end time";
	interval.m_para[KORVINA::Interval::IP_DURATION].clear();
	// The end time counts from the start of the simulation, not from the start of the year: 100000
	// - 86400 = 13600.
	EXPECT_EQ(model.tEnd(), 100000 - 86400);
	// At this magnitude subtracting 86400 does not change a double, so the result equals the
	// largest double itself.
	EXPECT_EQ(model.nextOutputTime(0), std::numeric_limits<double>::max() - 86400) << "no output grid: never";

	EXPECT_EQ(model.serializationSize(), 24u) << "the tag and digest of the inputs only";
	model.m_outputFiles.resize(3);
	// Output 0 has two columns and needs 3*2 + 1 = 7 words, output 2 has one and needs 4. Output 1
	// has none and stores not even a time, but still counts among the files with digests. The
	// total is 27 words, 216 bytes.
	model.m_outputFiles[0].m_integrals = { 1, 2 };
	model.m_outputFiles[2].m_integrals = { 3 };
	// a tag and the time of the last step, then per output three values per column and the time of its last row;
	// before the inputs' tag and digest the digests of the result files' rows (three words per file, count, tag)
	ASSERT_EQ(model.serializationSize(), 8*(2 + 7 + 4u + 3*3 + 2 + 3));
	std::vector<double> buffer(model.serializationSize()/8, 0);
	void * ptr = buffer.data();
	model.serialize(ptr);
	EXPECT_EQ(ptr, buffer.data()) << "the buffer position is not advanced";
	ModelImpl restarted;
	// The outputs must have the same column counts as in the saved model before reading, since
	// these determine the layout. The zeros make sure that the compared values come from the
	// buffer.
	restarted.m_outputFiles.resize(3);
	restarted.m_outputFiles[0].m_integrals.assign(2, 0);
	restarted.m_outputFiles[2].m_integrals.assign(1, 0);
	restarted.deserialize(ptr);
	EXPECT_EQ(restarted.m_outputFiles[0].m_integrals, (std::vector<double>{ 1, 2 }));
	EXPECT_EQ(restarted.m_outputFiles[2].m_integrals, (std::vector<double>{ 3 }));
}


TEST(ModelCore, StateUpdateStatusesAndChangedElements) {
	TwoElements g;
	FakeBE & be = static_cast<FakeBE &>(*g.model.m_moduleBE);
	// The fixture does not size the solver vectors. They start equal to y, so the first update can
	// be caused only by the new time.
	g.model.m_y = { 1, 1 };
	g.model.m_yNew = { 1, 1 };
	g.model.m_ydot = { 0, 0 };
	g.model.setTime(0);
	double y[2] = { 1, 1 };
	g.model.setY(y);
	EXPECT_EQ(g.model.ydot(nullptr), 0);
	EXPECT_EQ(be.m_updated, (std::vector<unsigned int>{ 0, 1 })) << "a new time updates all elements";

	be.m_updated.clear();
	y[1] = 2;
	g.model.setY(y);
	g.model.ydot(nullptr);
	EXPECT_EQ(be.m_updated, (std::vector<unsigned int>{ 1 })) << "only changed elements";

	be.m_updated.clear();
	// A plain comparison for inequality is also true for NaN, but a test against a tolerance would
	// miss it. Element 1 keeps its 2 and must not be updated.
	y[0] = std::nan("");
	g.model.setY(y);
	g.model.ydot(nullptr);
	EXPECT_EQ(be.m_updated, (std::vector<unsigned int>{ 0 })) << "NaN counts as a change";

	be.m_status = { 1, 2 };
	// A new time forces both elements to be updated, so both statuses enter the result. With
	// unchanged time and states neither would be asked.
	g.model.setTime(10);
	EXPECT_EQ(g.model.ydot(nullptr), 2) << "statuses 1 and 2 combine to 2";
	be.m_status = { 1, 0 };
	g.model.setTime(20);
	EXPECT_EQ(g.model.ydot(nullptr), 1);
}


TEST(ModelCore, StateDiagnostics) {
	ModelImpl model;
	model.m_stateQuantities = { QuantityKey(ZEK::Quantity::STATE, "Temperature", BE_STATE) };
	model.m_elements.resize(3);
	for (unsigned int i = 0; i < 3; ++i) {
		model.m_elements[i].m_number = i;
		model.m_elements[i].m_i = i;
		model.m_elements[i].m_x = 0.5 + i;
	}
	// The NaN in the middle must be skipped, and the equal values around it test the tie rule for
	// minimum and maximum.
	model.m_elementStates = { { 280 }, { std::nan("") }, { 280 } };
	model.m_t = 0;
	std::ostringstream out;
	model.writeStateDiagnostics(out);
	const std::string text = out.str();
	EXPECT_EQ(text.find("Model state diagnostics at t=0 s ("), 0u) << text;
	EXPECT_NE(text.find("  Temperature min=280 K at #0 grid=(0,0,0) center=(0.5,0,0) material='<no material>'\n"),
			  std::string::npos) << "ties keep the earliest element\n" << text;
	EXPECT_NE(text.find("  Temperature max=280 K at #0 "), std::string::npos) << text;
	// Quantities missing from m_stateQuantities still get a line, so the report shows that they
	// were looked for.
	EXPECT_NE(text.find("  RelativeHumidity: quantity not available\n"), std::string::npos) << text;
	EXPECT_NE(text.find("  TotalLiquidPressurePotential: quantity not available\n"), std::string::npos) << text;

	// Infinity is excluded like NaN; otherwise element 1 would be reported as the maximum.
	model.m_elementStates = { { std::nan("") }, { INFINITY }, { std::nan("") } };
	std::ostringstream none;
	model.writeStateDiagnostics(none);
	EXPECT_NE(none.str().find("  Temperature: no finite values available\n"), std::string::npos) << none.str();
}
