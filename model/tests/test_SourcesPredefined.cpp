// Predefined and controlled sources: energy with sensor ramp, controlled heating, moisture,
// VOC, heat exchanger and the salt marker.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <KORVINA/Schedule.h>

#include <KORVINA_MODEL/ModuleRegistry.h>
#include <KORVINA_MODEL/ModuleSourceControlledHeating.h>
#include <KORVINA_MODEL/ModuleSourceEnergy.h>
#include <KORVINA_MODEL/ModuleSourceHeatExchanger.h>
#include <KORVINA_MODEL/ModuleSourceMoisture.h>
#include <KORVINA_MODEL/ModuleSourceSaltCrystallization.h>
#include <KORVINA_MODEL/ModuleSourceVOC.h>
#include <KORVINA_MODEL/OutputSensor.h>

#include "FakeModules.h"
#include "SourceTestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::SourceTestModel;
using KorvinaModelTest::thrownText;
using FC = KORVINA::FieldCond;
using CC = KORVINA::ClimateCond;

namespace {

/*! Sensor values by output index for the installed reader. */
double g_sensorValues[4] = { 0, 0, 0, 0 };
// Set to false, it makes the reader behave like an output that has not produced a row.
bool g_sensorRows = true;

// On failure value is left untouched and false is returned, which lets the caller keep its
// previous reading. The index is the position of the output in the project's list.
bool testSensorReader(unsigned int index, double & value) {
	if (!g_sensorRows || index >= 4)
		return false;
	value = g_sensorValues[index];
	return true;
}

/*! Installs the test reader for one test. */
struct SensorReaderScope {
	// The reader is shared by the whole process. The flag is set again because an earlier test may
	// have left it false; the sensor values are not reset, so tests write them before reading.
	SensorReaderScope() { OutputSensor::setReader(&testSensorReader); g_sensorRows = true; }
	// Runs on every way out of the test, so no later test reads from this reader by accident.
	~SensorReaderScope() { OutputSensor::setReader(nullptr); }
};

} // namespace


TEST(SourcesPredefined, RegistryCreatesModulesWithTheirTexts) {
	const char * const CASES[][2] = {
		{ "SourceEnergy", "Simple predefined energy source (ZEK)" },
		{ "SourceControlledHeating", "An energy source that depends on a temperature sensor (ZEK)" },
		{ "SourceMoisture", "Simple predefined moisture source (ZEK)" },
		{ "SourceVOC", "Simple predefined VOC source (ZEK)" },
		{ "SourceHeatExchanger", "Simple predefined energy source (ZEK)" },
		{ "SourceSaltCrystallization", "Salt crystallization and dissolution (ZEK)" }
	};
	for (const auto & c : CASES) {
		std::unique_ptr<AbstractModuleSource> m(ModuleRegistry::createModuleSource(c[0]));
		EXPECT_STREQ(m->identifier(), c[0]);
		EXPECT_STREQ(m->description(), c[1]) << c[0];
		EXPECT_DOUBLE_EQ(m->priority(), 1.0);
	}
	// The salt module only marks the model: it can be created and named like the others but
	// provides no quantity.
	ModuleSourceSaltCrystallization salt;
	std::set<QuantityKey> keys;
	salt.providedQuantities(keys);
	EXPECT_TRUE(keys.empty());
}


TEST(SourcesPredefined, EnergyDensityTotalPowerAndLaterAssignmentWins) {
	SourceTestModel t(3, { "Temperature" });
	// Unequal volumes make sure the total power is divided by the volume of the region and not by
	// the number of elements, which would give 100.
	t.model.m_elements[2].m_volume = 3;
	ModuleSourceEnergy m;
	t.attach(m);
	FC & dens = t.addFieldCond(FC::FT_EnergySource, "density", { 0 });
	t.addClimate(dens, CC::CT_EnergySource, 50);
	FC & total = t.addFieldCond(FC::FT_EnergySource, "total", { 1, 2 });
	// With UseSource set, the value is a total power taken from CT_Power; otherwise
	// CT_EnergySource holds a density that is used as it stands.
	total.m_flag[FC::FF_UseSource].set("UseSource", true);
	t.addClimate(total, CC::CT_Power, 200);
	// a later condition on element 0 whose schedule is not active now
	KORVINA::Schedule off;
	// A condition with an inactive schedule is skipped, so the earlier assignment of 50 stays in
	// force for element 0.
	off.m_enabled = false;
	FC & later = t.addFieldCond(FC::FT_EnergySource, "later", { 0 });
	// The condition stores only the address of the schedule. It is set back to null below, before
	// the local object ends.
	later.m_schedule = &off;
	t.addClimate(later, CC::CT_EnergySource, 999);
	for (unsigned int i = 0; i < 3; ++i) {
		m.prepareCalculations(i);
		m.updateSources(i);
	}
	EXPECT_DOUBLE_EQ(t.source(0, "ThermalLoad"), 50);
	EXPECT_DOUBLE_EQ(t.source(1, "ThermalLoad"), 50);	// 200 W over 4 m3
	EXPECT_DOUBLE_EQ(t.source(2, "ThermalLoad"), 50);
	later.m_schedule = nullptr;	// now in force
	// No schedule means in force at all times. The later condition replaces the earlier one and
	// does not add to it: 999, not 1049.
	m.updateSources(0);
	EXPECT_DOUBLE_EQ(t.source(0, "ThermalLoad"), 999);
}


TEST(SourcesPredefined, EnergyMissingReferences) {
	SourceTestModel t(1, { "Temperature" });
	ModuleSourceEnergy m;
	t.attach(m);
	FC & fc = t.addFieldCond(FC::FT_EnergySource, "E1", { 0 });
	fc.m_flag[FC::FF_UseSource].set("UseSource", true);
	// The density is given although UseSource asks for a power: it does not stand in for the
	// missing reference.
	t.addClimate(fc, CC::CT_EnergySource, 1);
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Missing reference in field condition 'E1' with type 'Simple energy source'.\n"
			  "A climate condition of type 'Heat load/power' needs to be specified.");
	EXPECT_EQ(thrownText([&] { m.updateSources(0); }),
			  "Could not find climate condition with type 'Power' in energy source model 'E1'!");
}


TEST(SourcesPredefined, EnergySensorMatchesOutputNameExactly) {
	SourceTestModel t(1, { "Temperature" });
	ModuleSourceEnergy m;
	t.attach(m);
	// T10 comes before T1 so that a search by prefix or substring would stop at index 0. The exact
	// match is at index 1.
	t.addOutput("T10", "Temperature");
	t.addOutput("T1", "Temperature");
	t.addOutput("RH", "RelativeHumidity");
	FC & fc = t.addFieldCond(FC::FT_EnergySource, "E", { 0 });
	t.addClimate(fc, CC::CT_EnergySource, 1);
	fc.m_para[FC::FP_LimitT].set("LimitT", 293.15);
	fc.m_para[FC::FP_LimitDeltaT].set("LimitDeltaT", 1.0);
	fc.m_sensorOutputReference = "T1";
	m.prepareCalculations(0);
	EXPECT_EQ(fc.m_sensorOutputIndex, 1);

	// The index is set back to unresolved so that prepareCalculations looks the name up again. "T"
	// is a prefix of both temperature outputs and must match neither.
	fc.m_sensorOutputIndex = -1;
	fc.m_sensorOutputReference = "T";
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }), "Missing output file definition with name 'T'");
	fc.m_sensorOutputReference = "RH";
	// The name exists here, but the sensor value is compared with a temperature limit, so any
	// other quantity is refused.
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Output file definition with name 'RH' (reference from energy source) must be a 'Temperature'.");
}


TEST(SourcesPredefined, EnergySensorNeedsBothLimits) {
	// without a limit the source followed a limit of 0 K: a heating never switched on
	const struct { bool limitT, deltaT; const char * thrown; } cases[] = {
		{ false, true, "Missing parameter 'LimitT' in energy source 'E' that is limited by the sensor output 'S'." },
		{ true, false, "Missing parameter 'LimitDeltaT' in energy source 'E' that is limited by the sensor output 'S'." },
		{ false, false, "Missing parameter 'LimitT' in energy source 'E' that is limited by the sensor output 'S'." },
		{ true, true, "<no exception>" },
	};
	// Each case gets a fresh model so that no limit is carried over. When both limits are missing,
	// LimitT is reported because it is checked first. The text "<no exception>" is what thrownText
	// returns when nothing was thrown.
	for (const auto & c : cases) {
		SourceTestModel t(1, { "Temperature" });
		ModuleSourceEnergy m;
		t.attach(m);
		t.addOutput("S", "Temperature");
		FC & fc = t.addFieldCond(FC::FT_EnergySource, "E", { 0 });
		t.addClimate(fc, CC::CT_EnergySource, 1);
		fc.m_sensorOutputReference = "S";
		if (c.limitT)
			fc.m_para[FC::FP_LimitT].set("LimitT", 293.15);
		if (c.deltaT)
			fc.m_para[FC::FP_LimitDeltaT].set("LimitDeltaT", 1.0);
		EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }), c.thrown) << c.limitT << c.deltaT;
	}
	// without a sensor the limits are not used
	SourceTestModel t(1, { "Temperature" });
	ModuleSourceEnergy m;
	t.attach(m);
	FC & fc = t.addFieldCond(FC::FT_EnergySource, "E", { 0 });
	t.addClimate(fc, CC::CT_EnergySource, 1);
	// Same source without a sensor reference: it must pass with neither limit set.
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }), "<no exception>");
}


TEST(SourcesPredefined, EnergySensorRampForHeatingAndCooling) {
	// Has to live until the last prepareEvaluation, since that call reads the sensor through it.
	SensorReaderScope reader;
	SourceTestModel t(1, { "Temperature" });
	ModuleSourceEnergy m;
	t.attach(m);
	t.addOutput("Sensor", "Temperature");
	FC & fc = t.addFieldCond(FC::FT_EnergySource, "E", { 0 });
	// Kept as a reference so that the loop can switch between heating (positive) and cooling
	// (negative) on the same condition.
	CC & power = t.addClimate(fc, CC::CT_EnergySource, 100);
	fc.m_sensorOutputReference = "Sensor";
	fc.m_para[FC::FP_LimitT].set("LimitT", 293.15);
	fc.m_para[FC::FP_LimitDeltaT].set("LimitDeltaT", 1.0);
	// Resolves the sensor name to an output index; prepareEvaluation needs that index to read a
	// value.
	m.prepareCalculations(0);

	// a is the source strength, Ts the sensor temperature. Heating fades as (293.15 - Ts)/1.0 and
	// cooling as (Ts - 293.15)/1.0, both kept within 0 and 1. At 292.65 K heating runs at 0.5,
	// giving 50; at 293.65 K cooling does the same, giving -50.
	struct Case { double a, Ts, expected; };
	const Case CASES[] = {
		{ 100, 291.0, 100 }, { 100, 292.15, 100 }, { 100, 292.65, 50 }, { 100, 293.15, 0 }, { 100, 294.0, 0 },
		{ -100, 295.0, -100 }, { -100, 294.15, -100 }, { -100, 293.65, -50 }, { -100, 293.0, 0 }
	};
	for (const Case & c : CASES) {
		power.m_currentValue = c.a;
		g_sensorValues[0] = c.Ts;
		// The order matters: prepareEvaluation fetches the sensor value and updateSources then
		// uses the stored one. Without the first call the source would follow the previous case.
		m.prepareEvaluation();
		m.updateSources(0);
		EXPECT_NEAR(t.source(0, "ThermalLoad"), c.expected, 1e-9) << "a " << c.a << " Ts " << c.Ts;
	}
	// without a produced row the last sensor value stays
	g_sensorRows = false;
	// 200 K would replace the stored value if it were read. The 293.0 K of the last case has to
	// remain.
	g_sensorValues[0] = 200;
	m.prepareEvaluation();
	EXPECT_DOUBLE_EQ(fc.m_lastSensorValue, 293.0);
}


TEST(SourcesPredefined, ControlledHeatingFindsItsSensor) {
	SourceTestModel t(2, { "Temperature" });
	ModuleSourceControlledHeating m;
	t.attach(m);
	t.addFieldCond(FC::FT_EnergySource, "heated", { 0 });
	// element 1 carries no condition: no sensor needed for it
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(1); }), "<no exception>");
	// A longer name that merely begins with the wanted one is not accepted as the sensor.
	t.addOutput("T_SensorSurface2", "Temperature");
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }), "Missing output file definition with name 'T_Sensor'");
	t.addOutput("T_SensorSurface", "RelativeHumidity");
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Output file definition with name 'T_Sensor' must be a Temperature.");
	// Corrects the quantity in place. The sensor is the second output, so the index found is 1.
	t.model.m_project.m_outputs.m_outputFiles[1].m_quantity = "Temperature";
	m.prepareCalculations(0);
	EXPECT_EQ(m.m_sensorIndex, 1);
}


TEST(SourcesPredefined, ControlledHeatingHysteresisAndSwitchDelay) {
	SensorReaderScope reader;
	SourceTestModel t(2, { "Temperature" });
	ModuleSourceControlledHeating m;
	t.attach(m);
	t.addOutput("T_SensorSurface", "Temperature");
	t.addFieldCond(FC::FT_EnergySource, "heated", { 0 });
	m.prepareCalculations(0);

	// t is the time in s, Ts the sensor temperature and power the state expected after the step.
	// The steps build on each other, because power and switch time carry over; they cannot be
	// reordered.
	struct Step { double t, Ts, power; };
	const Step STEPS[] = {
		{ 0, 280.0, 0 },			// warm: stays off
		{ 10, 274.0, 240000 },		// below 275.15 K: on
		{ 20, 280.0, 240000 },		// within 30 s of the switch: no change
		{ 45, 275.8, 240000 },		// inside the hysteresis band: stays on
		{ 50, 276.5, 0 },			// above 276.15 K: off
		{ 60, 270.0, 0 },			// 10 s later: no change
		{ 80, 275.5, 0 },			// inside the band: stays off
		{ 81, 275.0, 240000 }		// below again: on
	};
	for (const Step & s : STEPS) {
		g_sensorValues[0] = s.Ts;
		// requiresPostStepUpdate holds back changes during the 30 s after a switch, and
		// stepCompleted decides on the new power. Calling the second without asking the first
		// would bypass the delay.
		if (m.requiresPostStepUpdate(s.t))
			m.stepCompleted(s.t);
		EXPECT_DOUBLE_EQ(m.m_power, s.power) << "t " << s.t;
	}
	// The last switch was at 81 s: 100 s is 19 s later and still blocked, 111.5 s is 30.5 s later
	// and free again.
	EXPECT_FALSE(m.requiresPostStepUpdate(100));
	EXPECT_TRUE(m.requiresPostStepUpdate(111.5));
	// The power is one state of the module, but it is written only to elements that carry the
	// condition.
	m.updateSources(0);
	m.updateSources(1);
	EXPECT_DOUBLE_EQ(t.source(0, "ThermalLoad"), 240000);
	EXPECT_DOUBLE_EQ(t.source(1, "ThermalLoad"), 0);
}


TEST(SourcesPredefined, ControlledHeatingStateSurvivesRestartData) {
	ModuleSourceControlledHeating a;
	a.m_power = 240000;
	// The switch time belongs to the restart data as well; without it the switch delay would not
	// continue correctly after a restart.
	a.m_lastSwitchTime = 1234.5;
	std::vector<char> buffer(ModuleSourceControlledHeating::serializationSize());
	void * p = buffer.data();
	// serialize takes the pointer by reference and moves it past the written bytes. The distance
	// must equal serializationSize(), or data stored behind this module would be misplaced.
	a.serialize(p);
	EXPECT_EQ(static_cast<char*>(p) - buffer.data(), static_cast<long>(buffer.size()));
	ModuleSourceControlledHeating b;
	// Back to the start of the buffer, since serialize left the pointer at its end.
	p = buffer.data();
	b.deserialize(p);
	EXPECT_DOUBLE_EQ(b.m_power, 240000);
	EXPECT_DOUBLE_EQ(b.m_lastSwitchTime, 1234.5);
	EXPECT_EQ(static_cast<char*>(p) - buffer.data(), static_cast<long>(buffer.size()));
}


TEST(SourcesPredefined, MoistureSourceFadesAtItsLimits) {
	SourceTestModel t(1, { "Temperature", "LiquidContent" });
	ModuleSourceMoisture m;
	t.attach(m);
	// The argument is the material's THETA_EFF, the upper limit for sources when no
	// MaxWaterContent is given.
	t.model.m_elements[0].m_material = &t.material(0.3);
	FC & fc = t.addFieldCond(FC::FT_WaterSource, "W", { 0 });
	CC & rate = t.addClimate(fc, CC::CT_WaterSource, 1e-5);
	t.state(0, "Temperature") = 290;

	// A negative maxW or minW means the limit is not set. factor is the expected share of the
	// rate. The ramps are 1e-6 wide: at 0.3 - 0.5e-6 half of the width is left, so half of the
	// rate remains.
	struct Case { double rate, thetaL, maxW, minW, factor; };
	const Case CASES[] = {
		{ 1e-5, 0.1, -1, -1, 1 },				// far from the limits
		{ 1e-5, 0.3, -1, -1, 0 },				// source at THETA_EFF adds nothing
		{ 1e-5, 0.3 - 0.5e-6, -1, -1, 0.5 },	// half-way in the ramp below THETA_EFF
		{ 1e-5, 0.2, 0.2, -1, 0 },				// at MaxWaterContent
		{ -1e-5, 0.05, -1, 0.05, 0 },			// sink at MinWaterContent removes nothing
		{ -1e-5, 0.05 + 0.5e-6, -1, 0.05, 0.5 },
		{ -1e-5, 0.1, -1, 0.05, 1 },
		{ -1e-5, 0, -1, -1, 0 }					// dry element: nothing to remove
	};
	for (const Case & c : CASES) {
		rate.m_currentValue = c.rate;
		t.state(0, "LiquidContent") = c.thetaL;
		// Both limits are cleared first, as a limit from the previous case would otherwise still
		// apply.
		fc.m_para[FC::FP_MaxWaterContent] = ZEK::Parameter();
		fc.m_para[FC::FP_MinWaterContent] = ZEK::Parameter();
		if (c.maxW >= 0)
			fc.m_para[FC::FP_MaxWaterContent].set("MaxWaterContent", c.maxW);
		if (c.minW >= 0)
			fc.m_para[FC::FP_MinWaterContent].set("MinWaterContent", c.minW);
		m.updateSources(0);
		EXPECT_NEAR(t.source(0, "MoistureLoad"), c.rate*c.factor, 1e-15) << "thetaL " << c.thetaL;
		// The enthalpy follows the reduced load, not the nominal rate. Undamped: 1e-5*4180*290,
		// about 12.1 W/m3.
		EXPECT_NEAR(t.source(0, "MoistureLoadEnthalpy"), c.rate*c.factor*4180*290, 1e-9);
	}
}


TEST(SourcesPredefined, MoistureMassFlowAndMissingReference) {
	SourceTestModel t(2, { "Temperature", "LiquidContent" });
	ModuleSourceMoisture m;
	t.attach(m);
	t.model.m_elements[0].m_material = t.model.m_elements[1].m_material = &t.material(0.3);
	FC & fc = t.addFieldCond(FC::FT_WaterSource, "W", { 0, 1 });
	// UseSource makes the value a total mass flow for the region, read from CT_MassFlowRate.
	fc.m_flag[FC::FF_UseSource].set("UseSource", true);
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Missing reference in field condition 'W' with type 'Simple liquid water source'.\n"
			  "A climate condition of type 'Mass flow rate' needs to be specified.");
	EXPECT_EQ(thrownText([&] { m.updateSources(0); }),
			  "Could not find climate condition with type 'MassFlowRate' in moisture source model 'W'!");
	t.addClimate(fc, CC::CT_MassFlowRate, 4e-6);
	m.updateSources(1);
	// 4e-6 kg/s over two elements of 1 m3 each.
	EXPECT_DOUBLE_EQ(t.source(1, "MoistureLoad"), 2e-6);
}


TEST(SourcesPredefined, VOCSource) {
	SourceTestModel t(2, {});
	ModuleSourceVOC m;
	t.attach(m);
	FC & fc = t.addFieldCond(FC::FT_VOCSource, "V", { 0 });
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Missing reference in field condition 'V' with type 'Simple VOC/pollutant source'.\n"
			  "A climate condition of type 'Pollutant production rate' needs to be specified.");
	EXPECT_EQ(thrownText([&] { m.updateSources(0); }),
			  "Could not find climate condition with type 'VOCSource' in VOC source model 'V'!");
	t.addClimate(fc, CC::CT_VOCSource, 3e-9);
	m.updateSources(0);
	// Element 1 carries no condition and must end up with zero.
	m.updateSources(1);
	EXPECT_DOUBLE_EQ(t.source(0, "VOCSource"), 3e-9);
	EXPECT_DOUBLE_EQ(t.source(1, "VOCSource"), 0);
}


TEST(SourcesPredefined, HeatExchangerUsesVolumeWeightedMean) {
	SourceTestModel t(3, { "Temperature" });
	ModuleSourceHeatExchanger m;
	t.attach(m);
	// Volumes of 1 and 3 set the weighted mean of 295 K apart from the plain mean of 290 K, which
	// would give 12.5 instead of 10 W/m3.
	t.model.m_elements[0].m_volume = 1;
	t.model.m_elements[1].m_volume = 3;
	t.state(0, "Temperature") = 280;
	t.state(1, "Temperature") = 300;	// mean (280 + 900) / 4 = 295
	FC & fc = t.addFieldCond(FC::FT_HeatExchanger, "HX", { 0, 1 });
	EXPECT_EQ(thrownText([&] { m.prepareCalculations(0); }),
			  "Missing reference in field condition 'HX' with type 'Heat transfer from a heat exchanger to surrounding'.\n"
			  "A climate condition of type 'Temperature' needs to be specified.");
	t.addClimate(fc, CC::CT_Temperature, 315);
	fc.m_para[FC::FP_HeatTransferCoefficient].set("HeatTransferCoefficient", 2.0);
	for (unsigned int i = 0; i < 3; ++i)
		m.updateSources(i);
	// The exchanged heat is (315 - 295)*2.0 = 40 W, spread over 4 m3 to 10 W/m3. Both elements get
	// the same load although their own temperatures differ, since the module uses the mean of the
	// region.
	EXPECT_DOUBLE_EQ(t.source(0, "ThermalLoad"), (315 - 295)*2.0/4);
	EXPECT_DOUBLE_EQ(t.source(1, "ThermalLoad"), (315 - 295)*2.0/4);
	EXPECT_DOUBLE_EQ(t.source(2, "ThermalLoad"), 0);
}
