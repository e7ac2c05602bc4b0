// Version-5 CONDITIONS: climate, boundary, field, contact and initial conditions, schedules,
// interfaces made from the boundary-condition assignments, default initial values.
#include "test_KorProjectImportFixture.h"

#include <ZEK/Unit.h>

namespace {

typedef KORVINA::ClimateCond CC;

/*! A boundary-condition assignment of one element's side. */
std::string bcSelection(const std::string & name, const std::string & range, const std::string & location) {
	// The range gives the corners of the assignment: "2 0 2 0" comes out as [2, 0, 0] - [2, 0, 0],
	// a single element. The section text is built by joining such blocks, so their order is the
	// order of the assignments.
	return "[SELECTION]\n  NAME = " + name + "\n  RANGE = " + range + "\n  TYPE = BOUNDARYCOND\n  LOCATION = "
		+ location + "\n";
}

// The additional text lands inside the same block and must consist of complete lines. "Room" is
// not defined as a climate condition in these tests; such a reference is taken over without an
// error.
std::string heatBC(const std::string & name, const std::string & more = std::string()) {
	return "[BOUND_COND]\n  NAME = " + name + "\n  TYPE = HEATCOND\n  KIND = EXCHANGE\n  EXCOEFF = 8 W/m2K\n"
		"  TEMPER = Room\n" + more;
}

} // namespace


TEST_F(KorProjectImportTest, ClimateConditionsByTypeKindAndFile) {
	const std::string climate =
		"[CLIMATE_CONDITIONS]\n"
		"[CLIMATE_COND]\n  NAME = m\n  TYPE = MASSFLUXDENS\n  KIND = CONSTANT\n  CONSTVALUE = 0.001 kg/m2s\n"
		"[CLIMATE_COND]\n  NAME = w\n  TYPE = WATFLUXDENS\n  KIND = SINUS\n  MEANVALUE = 1 kg/m2s\n  AMPLITUDE1 = 2 kg/m2s\n"
		"[CLIMATE_COND]\n  NAME = a\n  TYPE = AIRFLOWRATE\n  KIND = 2SINUS\n  CYCLIC_DATA = yes\n"
		"[CLIMATE_COND]\n  NAME = v\n  TYPE = VOLFLUIDFLUX\n  KIND = DATLINEAR\n  FILENAME = $(CLIMATE_DIR)/x.ccd\n"
		"  CYCLIC_DATA = no\n  USE_INTERPOLATION = no\n  EXTEND_DATA = yes\n"
		"[CLIMATE_COND]\n  NAME = u\n  TYPE = TEMPER\n  KIND = DATLINEAR\n  FILENAME = $(USER_CLIMATE_DIR)/t.ccd\n"
		"[CLIMATE_COND]\n  NAME = p\n  TYPE = RELHUM\n  KIND = DATLINEAR\n  FILENAME = $(PROJECT_DIR)/c/r.ccd\n"
		"[CLIMATE_COND]\n  NAME = plain\n  TYPE = RELHUM\n  KIND = DATLINEAR\n  FILENAME = /c/r.ccd\n"
		"[CLIMATE_COND]\n  NAME = nokind\n  TYPE = TEMPER\n"
		"[CLIMATE_COND]\n  NAME = <odd>\n  TYPE = ICE\n  KIND = CONSTANT\n";
	convertSections({ { "CONDITIONS", climate } });
	const std::vector<CC> & c = project().m_conditions.m_climateConditions;
	// Nine definitions go in. "nokind" and "<odd>" are dropped and the others keep their order.
	ASSERT_EQ(c.size(), 7u);
	// Several old types share a new one: MASSFLUXDENS and WATFLUXDENS both become WaterFlux,
	// AIRFLOWRATE and VOLFLUIDFLUX both become FluidFlowRate.
	const CC::condition_t types[] = { CC::CT_WaterFlux, CC::CT_WaterFlux, CC::CT_FluidFlowRate, CC::CT_FluidFlowRate,
		CC::CT_Temperature, CC::CT_RelativeHumidity, CC::CT_RelativeHumidity };
	const CC::kind_t kinds[] = { CC::CK_Constant, CC::CK_Sinus, CC::CK_DoubleSinus, CC::CK_TabulatedData,
		CC::CK_TabulatedData, CC::CK_TabulatedData, CC::CK_TabulatedData };
	for (std::size_t i = 0; i < c.size(); ++i) {
		EXPECT_EQ(c[i].m_type, types[i]) << i;
		EXPECT_EQ(c[i].m_kind, kinds[i]) << i;
	}
	// toString() puts the parameter name in front, while toString(true) gives value and unit
	// alone.
	EXPECT_EQ(c[0].m_para[CC::CP_ConstantValue].toString(), "ConstantValue = 0.001 kg/m2s");
	EXPECT_EQ(c[1].m_para[CC::CP_Amplitude1].toString(true), "2 kg/m2s");
	// The old directory variables turn into the placeholders of the new format, and the rest of
	// the path stays. A path without such a variable, as in the last of these checks, is not
	// touched.
	EXPECT_EQ(c[3].m_filename.str(), "${Climate Database}/x.ccd");
	EXPECT_EQ(c[4].m_filename.str(), "${User Climate Database}/t.ccd");
	EXPECT_EQ(c[5].m_filename.str(), "${Project Directory}/c/r.ccd");
	EXPECT_EQ(c[6].m_filename.str(), "/c/r.ccd");
	// flags: only "no" and "yes" as named change the defaults
	for (const CC * cc : { &c[0], &c[2] }) {
		// The first condition names no flag and the third says CYCLIC_DATA = yes, and both end
		// with the defaults: cyclic and interpolated, but not extended.
		EXPECT_TRUE(cc->m_flag[CC::CF_Cyclic].state);
		EXPECT_TRUE(cc->m_flag[CC::CF_UseInterpolation].state);
		EXPECT_FALSE(cc->m_flag[CC::CF_ExtendData].state);
	}
	// This condition states the opposite of each default, so all three flags flip.
	EXPECT_FALSE(c[3].m_flag[CC::CF_Cyclic].state);
	EXPECT_FALSE(c[3].m_flag[CC::CF_UseInterpolation].state);
	EXPECT_TRUE(c[3].m_flag[CC::CF_ExtendData].state);
	// A missing KIND is treated like an unrecognized one and appears in the message as empty text.
	EXPECT_EQ(logCount(error("Invalid or unrecognized kind '' in climate condition definition 'nokind', skipped")), 1);
	// The log is HTML, so a name from the file must arrive escaped.
	EXPECT_EQ(logCount(error("Invalid or unrecognized type 'ICE' in climate condition definition '&lt;odd&gt;', "
		"skipped")), 1) << log().toStdString();
	// The total makes sure that no red line appears besides the ones checked by text; the other
	// tests count for the same reason.
	EXPECT_EQ(errorCount(), 2);
}


TEST_F(KorProjectImportTest, BoundaryConditionsAndSchedules) {
	const std::string conditions =
		"[BOUNDARY_CONDITIONS]\n"
		"[BOUND_COND]\n  NAME = nokind\n  TYPE = HEATCOND\n  WALLDATA = W\n"
		"[BOUND_COND]\n  NAME = unknown\n  TYPE = FIRE\n  KIND = EXCHANGE\n"
		"[BOUND_COND]\n  NAME = vap\n  TYPE = VAPDIFF\n  KIND = EXCHANGE\n  EXCOEFF = 3e-8 s/m\n"
		"  BF_USE_VAPOR_PRESSURE = yes\n  RELHUM = Outdoor RH\n  VAPPRESS = nowhere\n"
		"  START_TIME = 10 d\n  END_TIME = 20 d\n"
		"[BOUND_COND]\n  NAME = same\n  TYPE = HEATCOND\n  KIND = EXCHANGE\n  START_TIME = 240 h\n  END_TIME = 480 h\n"
		"[BOUND_COND]\n  NAME = onlystart\n  TYPE = HEATCOND\n  KIND = EXCHANGE\n  START_TIME = 1 d\n"
		"[BOUND_COND]\n  NAME = bad\n  TYPE = HEATCOND\n  KIND = EXCHANGE\n  START_TIME = soon\n  END_TIME = 2 d\n"
		"[FIELD_CONDITIONS]\n"
		"[FIELD_COND]\n  NAME = src\n  TYPE = ENESOURCE\n  ENESOURCE = Heat\n  START_TIME = 10 d\n  END_TIME = 20 d\n"
		"[FIELD_COND]\n  NAME = other\n  TYPE = WATSOURCE\n  START_TIME = 1 d\n  END_TIME = 2 d\n"
		"[FIELD_COND]\n  NAME = badtime\n  TYPE = WATSOURCE\n  START_TIME = 1 d\n  END_TIME = later\n";
	convertSections({ { "CONDITIONS", conditions } });
	const std::vector<KORVINA::BoundaryCond> & b = project().m_conditions.m_boundaryConditions;
	// Of six definitions "nokind" and "unknown" are dropped. "bad" stays in the list: its invalid
	// times cost it the schedule, not the definition.
	ASSERT_EQ(b.size(), 4u);
	EXPECT_EQ(logCount(error("Invalid or unrecognized kind '' in boundary condition definition 'nokind', skipped")), 1);
	EXPECT_EQ(logCount(error("Invalid or unrecognized type 'FIRE' in boundary condition definition 'unknown', "
		"skipped")), 1);
	EXPECT_EQ(logCount(error("Invalid START_TIME or END_TIME parameters in boundary condition definition 'bad', "
		"skipped")), 1);
	EXPECT_EQ(logCount(error("Invalid START_TIME or END_TIME parameters in field condition definition 'badtime', "
		"skipped")), 1);
	EXPECT_EQ(b[0].m_type, KORVINA::BoundaryCond::BT_VaporDiffusion);
	EXPECT_EQ(b[0].m_kind, KORVINA::BoundaryCond::BK_Exchange);
	EXPECT_EQ(b[0].m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient].toString(), "ExchangeCoefficient = 3e-08 s/m");
	EXPECT_TRUE(b[0].m_flag[KORVINA::BoundaryCond::BF_UseVaporPressure].state);
	EXPECT_EQ(b[0].m_ccReferences[CC::CT_RelativeHumidity], "Outdoor RH");
	// References are copied as names without a check that the condition exists, so "nowhere"
	// raises no error.
	EXPECT_EQ(b[0].m_ccReferences[CC::CT_VaporPressure], "nowhere");

	// equal times (also in other units) share one schedule, a field condition reuses it
	const std::vector<KORVINA::Schedule> & s = project().m_conditions.m_schedules;
	// 240 h and 480 h equal 10 d and 20 d, so "same" shares the schedule of "vap", as does the
	// field condition "src". The second schedule, 1 d to 2 d, comes from the field condition
	// "other".
	ASSERT_EQ(s.size(), 2u);
	EXPECT_EQ(s[0].m_name, "On-off 10 d-20 d");
	EXPECT_EQ(b[0].m_scheduleName, "On-off 10 d-20 d");
	EXPECT_EQ(b[1].m_scheduleName, "On-off 10 d-20 d");
	// A start without an end makes no schedule and no error, unlike the unreadable start of "bad",
	// which is reported.
	EXPECT_EQ(b[2].m_scheduleName, "");
	EXPECT_EQ(b[3].m_scheduleName, "");
	ASSERT_EQ(s[0].m_intervals.size(), 1u);
	EXPECT_EQ(s[0].m_intervals[0].m_para[KORVINA::Interval::IP_START].toString(), "Start = 10 d");
	EXPECT_EQ(s[0].m_intervals[0].m_para[KORVINA::Interval::IP_END].toString(), "End = 20 d");
	// The interval is described by start and end alone. An empty name is how these tests recognise
	// a parameter that was not set.
	EXPECT_TRUE(s[0].m_intervals[0].m_para[KORVINA::Interval::IP_DURATION].name.empty());
	EXPECT_TRUE(s[0].m_enabled);
	// Logged when the schedule is created, not each time it is used: one line for three
	// conditions.
	EXPECT_EQ(logCount("Creating SCHEDULE: On-off 10 d-20 d"), 1);
	EXPECT_EQ(logCount("Creating SCHEDULE: On-off 1 d-2 d"), 1);
	const std::vector<KORVINA::FieldCond> & f = project().m_conditions.m_fieldConditions;
	ASSERT_EQ(f.size(), 3u);
	EXPECT_EQ(f[0].m_scheduleName, "On-off 10 d-20 d");
	EXPECT_EQ(f[0].m_ccReferences[CC::CT_EnergySource], "Heat");
	EXPECT_EQ(f[1].m_scheduleName, "On-off 1 d-2 d");
	// Like "bad" above, the field condition with the unreadable end time is kept without a
	// schedule.
	EXPECT_EQ(f[2].m_scheduleName, "");
	// Two dropped boundary conditions and two invalid time pairs.
	EXPECT_EQ(errorCount(), 4);
}


TEST_F(KorProjectImportTest, InterfacesFromBoundaryConditionAssignments) {
	// Eight assignments on five element sides, written in a different order from the one expected
	// below. Left and right of element 0 both collect A then B, while the bottom of element 1
	// collects B then A.
	const std::string assignments =
		bcSelection("A", "2 0 2 0", "TOP") + bcSelection("A", "0 0 0 0", "RIGHT")
		+ bcSelection("B", "0 0 0 0", "RIGHT") + bcSelection("A", "0 0 0 0", "LEFT")
		+ bcSelection("B", "0 0 0 0", "LEFT") + bcSelection("B", "1 0 1 0", "BOTTOM")
		+ bcSelection("A", "1 0 1 0", "BOTTOM") + bcSelection("ghost", "2 0 2 0", "BOTTOM");
	convertSections({ { "ASSIGNMENTS", assignments },
		{ "CONDITIONS", "[BOUNDARY_CONDITIONS]\n" + heatBC("A") + heatBC("B") } });

	const std::vector<KORVINA::Interface> & i = project().m_conditions.m_interfaces;
	std::vector<std::string> names;
	for (const KORVINA::Interface & iface : i) {
		names.push_back(iface.m_name);
		EXPECT_EQ(iface.m_type, KORVINA::Interface::IT_Detailed);
		// Without a wall the interface gets orientation 0 and inclination 90, here and in the
		// fallback cases of the next test.
		EXPECT_EQ(iface.m_para[KORVINA::Interface::IP_Orientation].toString(), "Orientation = 0 Deg");
		EXPECT_EQ(iface.m_para[KORVINA::Interface::IP_Inclination].toString(), "Inclination = 90 Deg");
	}
	// sides in the order Left, Right, Bottom, Top; equal lists share one interface
	EXPECT_EQ(names, std::vector<std::string>({ "[0, 0, 0] - [0, 0, 0] : Left", "[1, 0, 0] - [1, 0, 0] : Bottom",
		"[2, 0, 0] - [2, 0, 0] : Bottom", "[2, 0, 0] - [2, 0, 0] : Top" }));
	// The order of the names counts: A, B and B, A are two lists and give two interfaces. The
	// shared interface is named after the left side, since sides are visited Left first, even
	// though the right side comes first in the input.
	EXPECT_EQ(i[0].m_bcReferences, std::vector<std::string>({ "A", "B" }));
	EXPECT_EQ(i[1].m_bcReferences, std::vector<std::string>({ "B", "A" }));
	// The unknown condition still gets its interface and assignment; the reference check reports
	// it afterwards.
	EXPECT_EQ(i[2].m_bcReferences, std::vector<std::string>({ "ghost" }));
	EXPECT_EQ(i[3].m_bcReferences, std::vector<std::string>({ "A" }));

	// Each of the five sides gets its own assignment, while the interfaces number four, because
	// Left and Right point to the same one.
	std::vector<std::string> assigned;
	for (const KORVINA::Assignment & a : project().m_assignments.m_assignments) {
		EXPECT_EQ(a.m_type, KORVINA::Assignment::AT_Interface);
		assigned.push_back(a.rangeAndLocationString() + " -> " + a.m_reference);
	}
	EXPECT_EQ(assigned, std::vector<std::string>({
		"[0, 0, 0] - [0, 0, 0] : Left -> [0, 0, 0] - [0, 0, 0] : Left",
		"[0, 0, 0] - [0, 0, 0] : Right -> [0, 0, 0] - [0, 0, 0] : Left",
		"[1, 0, 0] - [1, 0, 0] : Bottom -> [1, 0, 0] - [1, 0, 0] : Bottom",
		"[2, 0, 0] - [2, 0, 0] : Bottom -> [2, 0, 0] - [2, 0, 0] : Bottom",
		"[2, 0, 0] - [2, 0, 0] : Top -> [2, 0, 0] - [2, 0, 0] : Top" }));
	EXPECT_EQ(logCount(error("Reference error (bc references from interface not in bc list)")), 1);
	EXPECT_EQ(errorCount(), 1);
}


TEST_F(KorProjectImportTest, InterfacesFromWallsAndShortWaveRadiation) {
	// Four sides: the left one has a heat condition and two radiation conditions, the right one
	// heat alone, the top one heat and radiation, the bottom one a heat condition with an unknown
	// wall.
	const std::string assignments =
		bcSelection("H1", "0 0 0 0", "LEFT") + bcSelection("S1", "0 0 0 0", "LEFT") + bcSelection("S2", "0 0 0 0", "LEFT")
		+ bcSelection("H2", "2 0 2 0", "RIGHT")
		+ bcSelection("H3", "1 0 1 0", "TOP") + bcSelection("S3", "1 0 1 0", "TOP")
		+ bcSelection("H4", "1 0 1 0", "BOTTOM");
	const std::string conditions =
		"[WALLS]\n"
		"[WALL_DATA]\n  NAME = W\n  ORIENTATION = 180 Deg\n  INCLINATION = 45 Deg\n"
		"[WALL_DATA]\n  NAME = Flat\n  ORIENTATION = 90 Deg\n"
		"[BOUNDARY_CONDITIONS]\n"
		+ heatBC("H1", "  WALLDATA = W\n") + heatBC("H2", "  WALLDATA = W\n") + heatBC("H3", "  WALLDATA = Flat\n")
		+ heatBC("H4", "  WALLDATA = Nowhere\n")
		+ "[BOUND_COND]\n  NAME = S1\n  TYPE = SHWRAD\n  KIND = SUNRADM\n  SURABSOR = 0.6 ---\n"
		"[BOUND_COND]\n  NAME = S2\n  TYPE = SHWRAD\n  KIND = SUNRADM\n  SURABSOR = 0.7 ---\n"
		"[BOUND_COND]\n  NAME = S3\n  TYPE = SHWRAD\n  KIND = SUNRADM\n";
	convertSections({ { "ASSIGNMENTS", assignments }, { "CONDITIONS", conditions } });

	const std::vector<KORVINA::Interface> & i = project().m_conditions.m_interfaces;
	// The interfaces follow the order of sides Left, Right, Bottom, Top, which is why the top side
	// of element 1 comes last.
	ASSERT_EQ(i.size(), 4u);
	// one wall with two lists
	EXPECT_EQ(i[0].m_name, "W");
	// H1 and H2 name the same wall but sit in different lists, so they cannot share an interface.
	// The second one gets a suffix to keep the names distinct, while the orientation and
	// inclination of the wall belong to both.
	EXPECT_EQ(i[1].m_name, "W_1");
	EXPECT_EQ(i[0].m_para[KORVINA::Interface::IP_Orientation].toString(true), "180 Deg");
	EXPECT_EQ(i[0].m_para[KORVINA::Interface::IP_Inclination].toString(true), "45 Deg");
	// S1 comes first in the list of this side, so its 0.6 stands; the 0.7 of S2 is reported and
	// not used.
	EXPECT_EQ(i[0].m_para[KORVINA::Interface::IP_OutdoorAdsorptionCoefficient].toString(),
		"OutdoorAdsorptionCoefficient = 0.6 ---");
	// No radiation condition lies on the right side, so the interface has no such coefficient,
	// although it comes from the same wall.
	EXPECT_TRUE(i[1].m_para[KORVINA::Interface::IP_OutdoorAdsorptionCoefficient].name.empty());
	EXPECT_EQ(logCount(error("Parameter 'SURABSOR' in BC 'S2' differs from previously defined adsorption "
		"coefficient for same surface/interface, skipped.")), 1);
	// a wall without inclination: named after it, orientation and inclination kept
	EXPECT_EQ(i[3].m_name, "Flat");
	// The two angles are taken as a pair. The wall states an orientation of 90 Deg, but as its
	// inclination is missing both stay at the defaults 0 and 90.
	EXPECT_EQ(i[3].m_para[KORVINA::Interface::IP_Orientation].toString(true), "0 Deg");
	EXPECT_EQ(i[3].m_para[KORVINA::Interface::IP_Inclination].toString(true), "90 Deg");
	EXPECT_EQ(logCount(error("Invalid/missing INCLINATION or ORIENTATION parameter in wall definition 'Flat'")), 1);
	// S3 has no SURABSOR line, which is reported like an invalid one.
	EXPECT_EQ(logCount(error("Invalid parameter 'SURABSOR' in BC 'S3'")), 1);
	EXPECT_TRUE(i[3].m_para[KORVINA::Interface::IP_OutdoorAdsorptionCoefficient].name.empty());
	// an unknown wall
	EXPECT_EQ(i[2].m_name, "[1, 0, 0] - [1, 0, 0] : Bottom");
	EXPECT_EQ(logCount(error("Unknown wall reference with name 'Nowhere' referenced from BC 'H4'")), 1);
	// One error each from S2, S3, the wall "Flat" and the reference of H4.
	EXPECT_EQ(errorCount(), 4) << log().toStdString();
}


TEST_F(KorProjectImportTest, FieldContactAndInitialConditions) {
	const std::string conditions =
		"[FIELD_CONDITIONS]\n"
		"[FIELD_COND]\n  NAME = f0\n  TYPE = MEDIAFLOW\n  FLOW_DIRECTION = 0\n  USE_FLOWRATE = yes\n  MAX_WATCONT = 0.3 m3/m3\n"
		"[FIELD_COND]\n  NAME = f2\n  TYPE = MEDIAFLOW\n  FLOW_DIRECTION = 2\n"
		"[FIELD_COND]\n  NAME = f3\n  TYPE = MEDIAFLOW\n  FLOW_DIRECTION = 3\n"
		"[FIELD_COND]\n  NAME = f5\n  TYPE = MEDIAFLOW\n  FLOW_DIRECTION = 5\n"
		"[FIELD_COND]\n  NAME = fx\n  TYPE = AIRCHANGE\n  FLOW_DIRECTION = up\n  LW_RADIATION_X = no\n"
		"[FIELD_COND]\n  NAME = fbad\n  TYPE = RAIN\n"
		"[CONTACT_CONDITIONS]\n"
		"[CONTACT_COND]\n  NAME = air\n  TYPE = AIR_MAT_VAPDIFF\n  KIND = EXCHANGE\n  EXCOEFF = 7 W/m2K\n"
		"  VAPDIFFRES = 2 m\n"
		"[CONTACT_COND]\n  NAME = foil\n  TYPE = FOIL\n  FOIL_NAME = PE\n  SD_POSITIVE_DIRECTION = YES\n"
		"  FUNCTION = sd+(rh)\n  0 50 100\n  1 2\n"
		"  FUNCTION = sd-(rx)\n  FUNCTION = sd+(rh)\n  0 1\n"
		"  FUNCTION = sd-(rh)\n  0 50 100\n  10 5 1\n"
		"  FUNCTION = sd+(rh)\n  0 100\n"
		"[CONTACT_COND]\n  NAME = res\n  TYPE = ADDITIONAL_RESISTANCE\n  KIND = SIDEWAYS\n"
		"[CONTACT_COND]\n  NAME = what\n  TYPE = GLUE\n"
		"[INITIAL_CONDITIONS]\n"
		"[INIT_COND]\n  NAME = u\n  TYPE = MSTMASSBYMASS\n  VALUE = 0.05 kg/kg\n  REFERENCED_NAME = r\n"
		"[INIT_COND]\n  NAME = t\n  TYPE = TEMPER\n  VALUE = 5 C\n"
		"[INIT_COND]\n  NAME = z\n  TYPE = ZINC\n";
	convertSections({ { "CONDITIONS", conditions } });

	const std::vector<KORVINA::FieldCond> & f = project().m_conditions.m_fieldConditions;
	// Six definitions go in and "fbad" with its unknown type is dropped.
	ASSERT_EQ(f.size(), 5u);
	// The codes 2 and 3 change places between the two formats, while 0 and 5 stay as they are.
	// Mapping them straight through would turn the flow of "f2" and "f3" without any error.
	const int directions[] = { 0, 3, 2, 5 };
	for (int i = 0; i < 4; ++i) {
		EXPECT_EQ(f[i].m_intPara[KORVINA::FieldCond::FI_FlowDirection].value, directions[i]) << i;
		EXPECT_EQ(f[i].m_intPara[KORVINA::FieldCond::FI_FlowDirection].name, "FlowDirection");
	}
	EXPECT_TRUE(f[0].m_flag[KORVINA::FieldCond::FF_UseFlowRate].state);
	EXPECT_EQ(f[0].m_para[KORVINA::FieldCond::FP_MaxWaterContent].toString(true), "0.3 m3/m3");
	// "up" is not a number: the parameter stays unset and is reported, but the condition is kept
	// with its other settings.
	EXPECT_TRUE(f[4].m_intPara[KORVINA::FieldCond::FI_FlowDirection].name.empty());
	EXPECT_EQ(f[4].m_flag[KORVINA::FieldCond::FF_LongWaveRadiationX].name, "LongWaveRadiationX");
	EXPECT_EQ(logCount(error("Invalid FLOW_DIRECTION parameter in field condition definition 'fx'.")), 1);
	EXPECT_EQ(logCount(error("Invalid or unrecognized type 'RAIN' in field condition definition 'fbad', skipped")), 1);

	const std::vector<KORVINA::ContactCond> & c = project().m_conditions.m_contactConditions;
	// "what" is dropped for its unknown type. The other three stay, whatever is wrong with their
	// kind or functions.
	ASSERT_EQ(c.size(), 3u);
	EXPECT_EQ(c[0].m_type, KORVINA::ContactCond::CT_AirMaterialBoundary);
	EXPECT_EQ(c[0].m_kind, KORVINA::ContactCond::CK_Exchange);
	EXPECT_EQ(c[0].m_para[KORVINA::ContactCond::CP_HeatExchangeCoefficient].toString(true), "7 W/m2K");
	EXPECT_EQ(c[0].m_para[KORVINA::ContactCond::CP_VaporDiffusionSD].toString(true), "2 m");
	EXPECT_EQ(c[1].m_type, KORVINA::ContactCond::CT_Foil);
	// The foil names no KIND, and NUM_CK stands for that.
	EXPECT_EQ(c[1].m_kind, KORVINA::ContactCond::NUM_CK);
	EXPECT_EQ(c[1].m_foilName, "PE");
	EXPECT_TRUE(c[1].m_flag[KORVINA::ContactCond::CF_SDPositiveDirection].state);
	// the sd+ data are broken, then cut short by the block's end; the sd- data after an unknown
	// function are found
	EXPECT_TRUE(c[1].m_sdFunctions[KORVINA::ContactCond::FT_SdPositive].empty());
	// Three positions, 0, 50 and 100, match three values, 10, 5 and 1. The first sd+ block has
	// three positions but two values, so it is refused.
	EXPECT_EQ(c[1].m_sdFunctions[KORVINA::ContactCond::FT_SdNegative].size(), 3u);
	EXPECT_EQ(logCount(error("Error parsing function 'sd+(rh)' in contact condition definition 'foil', skipped")), 2)
		<< log().toStdString();
	EXPECT_EQ(logCount(error("Invalid or unrecognized function 'sd-(rx)' in contact condition definition 'foil', "
		"skipped")), 1);
	// An unrecognized kind also ends as NUM_CK, here without an error, whereas climate and
	// boundary conditions are dropped for it.
	EXPECT_EQ(c[2].m_kind, KORVINA::ContactCond::NUM_CK);
	EXPECT_EQ(logCount(error("Invalid or unrecognized type 'GLUE' in contact condition definition 'what', skipped")), 1);

	const std::vector<KORVINA::InitialCond> & i = project().m_conditions.m_initialConditions;
	// "z" is dropped for its unknown type. The second one that stays has no REFERENCED_NAME, so
	// its reference is empty.
	ASSERT_EQ(i.size(), 2u);
	EXPECT_EQ(i[0].m_type, KORVINA::InitialCond::IT_MoistureMassByMass);
	EXPECT_EQ(i[0].m_value.toString(), "Value = 0.05 kg/kg");
	EXPECT_EQ(i[0].m_reference, "r");
	EXPECT_EQ(i[1].m_reference, "");
	EXPECT_EQ(logCount(error("Invalid or unrecognized type 'ZINC' in initial condition definition 'z', skipped")), 1);
	// One for the flow direction, three for the types RAIN, GLUE and ZINC, two for sd+(rh) and one
	// for sd-(rx).
	EXPECT_EQ(errorCount(), 7);
}


TEST_F(KorProjectImportTest, ParameterTextsThatAreNoFiniteValueAreReportedAndLeftOut) {
	convertSections({ { "CONDITIONS",
		"[CLIMATE_CONDITIONS]\n"
		"[CLIMATE_COND]\n  NAME = c\n  TYPE = TEMPER\n  KIND = CONSTANT\n  CONSTVALUE = nan C\n"
		"[BOUNDARY_CONDITIONS]\n"
		"[BOUND_COND]\n  NAME = b\n  TYPE = HEATCOND\n  KIND = EXCHANGE\n  EXCOEFF = 1e999 W/m2K\n"
		"  START_TIME = 0 d\n  END_TIME = inf d\n"
		"[FIELD_CONDITIONS]\n"
		"[FIELD_COND]\n  NAME = f\n  TYPE = MEDIAFLOW\n  MAX_WATCONT = 0.3\n  MIN_WATCONT = 0.1 m3/m3\n"
		"[CONTACT_CONDITIONS]\n"
		"[CONTACT_COND]\n  NAME = k\n  TYPE = FOIL\n  HEATCONDRES = -inf m2K/W\n"
		"[INITIAL_CONDITIONS]\n"
		"[INIT_COND]\n  NAME = i\n  TYPE = TEMPER\n  VALUE = 1e400 C\n" },
		{ "INIT", "  DURATION = 0 d\n" } });
	// The placeholders are filled in one pass, with the parameter name first and the value second,
	// although the value comes first in the sentence.
	const QString line = "Invalid value '%2' of parameter '%1' in %3 '%4', parameter skipped";
	EXPECT_EQ(logCount(error(line.arg("CONSTVALUE", "nan C", "climate condition definition", "c"))), 1)
		<< log().toStdString();
	// 1e999 looks like a normal number but exceeds the range of a double, so it counts as not
	// finite, as 1e400 does below.
	EXPECT_EQ(logCount(error(line.arg("EXCOEFF", "1e999 W/m2K", "boundary condition definition", "b"))), 1);
	// 0.3 is finite but has no unit, so it is refused too. MIN_WATCONT in the same block has one
	// and is kept, which shows that one bad parameter does not affect its neighbours.
	EXPECT_EQ(logCount(error(line.arg("MAX_WATCONT", "0.3", "field condition definition", "f"))), 1);
	EXPECT_EQ(logCount(error(line.arg("HEATCONDRES", "-inf m2K/W", "contact condition definition", "k"))), 1);
	EXPECT_EQ(logCount(error(line.arg("VALUE", "1e400 C", "initial condition definition", "i"))), 1);
	// The start of 0 d is valid; the infinite end alone is enough to leave out the schedule.
	EXPECT_EQ(logCount(error("Invalid START_TIME or END_TIME parameters in boundary condition definition 'b', "
		"skipped")), 1);
	// Zero is finite, yet it is no usable duration, so the default remains. The last check of this
	// test confirms that the duration is above zero.
	EXPECT_EQ(logCount(error("Invalid DURATION '0 d', the default duration is kept")), 1);
	// Five parameters, one pair of times and the duration.
	EXPECT_EQ(errorCount(), 7);

	// the definitions stay, without those parameters
	const KORVINA::Conditions & c = project().m_conditions;
	EXPECT_TRUE(c.m_climateConditions.at(0).m_para[KORVINA::ClimateCond::CP_ConstantValue].name.empty());
	EXPECT_TRUE(c.m_boundaryConditions.at(0).m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient].name.empty());
	EXPECT_TRUE(c.m_boundaryConditions.at(0).m_scheduleName.empty());
	EXPECT_TRUE(c.m_schedules.empty());
	EXPECT_TRUE(c.m_fieldConditions.at(0).m_para[KORVINA::FieldCond::FP_MaxWaterContent].name.empty());
	EXPECT_EQ(c.m_fieldConditions.at(0).m_para[KORVINA::FieldCond::FP_MinWaterContent].toString(true), "0.1 m3/m3");
	EXPECT_TRUE(c.m_contactConditions.at(0).m_para[KORVINA::ContactCond::CP_HeatConductionResistance].name.empty());
	EXPECT_TRUE(c.m_initialConditions.at(0).m_value.name.empty());
	EXPECT_GT(project().m_init.m_interval.m_para[KORVINA::Interval::IP_DURATION].value, 0);
}


TEST_F(KorProjectImportTest, DefaultsAreFoundAnywhereInTheSection) {
	// DEFAULT_TEMPERATURE stands inside an initial-condition block, before the header of the
	// default conditions, and is still found.
	convertSections({ { "CONDITIONS", "[INITIAL_CONDITIONS]\n[INIT_COND]\n  NAME = t\n  TYPE = TEMPER\n"
		"  DEFAULT_TEMPERATURE = 5 C\n[DEFAULT_CONDITIONS]\n  DEFAULT_RELHUM = 60\n" } });
	const ZEK::Parameter * d = project().m_init.m_defaultInitialCondition;
	EXPECT_EQ(d[KORVINA::Init::DIC_DefaultTemperature].toString(), "DefaultTemperature = 5 C");
	// a number without unit is not taken: the default stays, with a red line
	EXPECT_DOUBLE_EQ(d[KORVINA::Init::DIC_DefaultRelativeHumidity].get_value(ZEK::Unit("%")), 80);
	EXPECT_EQ(logCount(error("Invalid value '60' of default condition 'DEFAULT_RELHUM', default kept")), 1)
		<< log().toStdString();
	EXPECT_EQ(errorCount(), 1) << log().toStdString();

	// This time there is a unit, but not one that is known. That ends in a different message,
	// about the default conditions as a whole.
	convertBytes(kpj({ { "CONDITIONS", "[DEFAULT_CONDITIONS]\n  DEFAULT_RELHUM = 60 percent\n" } }));
	EXPECT_TRUE(log().contains("Error converting default initial conditions.")) << log().toStdString();
}


TEST_F(KorProjectImportTest, RadiationReferencesGoToTheLocationClimate) {
	const std::string conditions =
		"[CLIMATE_CONDITIONS]\n"
		"[CLIMATE_COND]\n  NAME = Direct\n  TYPE = DIRRAD\n  KIND = DATLINEAR\n  FILENAME = d.ccd\n"
		"[CLIMATE_COND]\n  NAME = Diffuse\n  TYPE = DIFRAD\n  KIND = CONSTANT\n  CONSTVALUE = 0 W/m2\n"
		"[CLIMATE_COND]\n  NAME = Outdoor\n  TYPE = TEMPER\n  KIND = DATLINEAR\n  FILENAME = t.ccd\n"
		"[BOUNDARY_CONDITIONS]\n"
		"[BOUND_COND]\n  NAME = Sun\n  TYPE = SHWRAD\n  KIND = SUNRADM\n  SURABSOR = 0.6 ---\n  SHWRAD = Direct\n"
		"  TEMPER = Outdoor\n"
		"[FIELD_CONDITIONS]\n"
		"[FIELD_COND]\n  NAME = F\n  TYPE = ENESOURCE\n  HEATFLUXDENS = Diffuse\n  RELHUM = Missing\n";
	// No station is chosen and nothing is ticked, so the changed references below come from the
	// rule for solar radiation alone.
	convertSections({ { "CONDITIONS", conditions } });
	const KORVINA::BoundaryCond & bc = project().m_conditions.m_boundaryConditions.at(0);
	// a quantity the location climate does not supply gets the empty reference
	EXPECT_EQ(bc.m_ccReferences[CC::CT_SWRadiationImposed], "[current location]::SWRadiationDirect");
	// A tabulated temperature that was not ticked keeps its own condition.
	EXPECT_EQ(bc.m_ccReferences[CC::CT_Temperature], "Outdoor");
	const KORVINA::FieldCond & fc = project().m_conditions.m_fieldConditions.at(0);
	EXPECT_EQ(fc.m_ccReferences[CC::CT_HeatFlux], "[current location]::SWRadiationDiffuse");
	EXPECT_EQ(fc.m_ccReferences[CC::CT_RelativeHumidity], "Missing");
	// The two lines are joined into one search text, so a count of 1 also proves that they follow
	// each other directly, the boundary condition before the field condition.
	EXPECT_EQ(logCount(info("Referencing climate condition '[current location]::SWRadiationDirect' from boundary "
		"condition 'Sun'") + info("Referencing climate condition '[current location]::SWRadiationDiffuse' from field "
		"condition 'F'")), 1) << log().toStdString();
	// The references point to the location climate even while the project has no climate file set.
	EXPECT_TRUE(project().m_init.m_climateDataFilePath.str().empty());
}
