#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <ZEK/MessageFormatter.h>

#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KORVINA_TEST::thrownChain;

namespace {

BoundaryCond makeBC(const std::string & name, BoundaryCond::condition_t type,
					BoundaryCond::kind_t kind = BoundaryCond::BK_Exchange)
{
	BoundaryCond bc;
	bc.m_name = name;
	bc.m_type = type;
	bc.m_kind = kind;
	return bc;
}

/*! A square pipe cell of 0.2 m x 0.2 m made of one element: side 0 left, 1 right, 2 bottom, 3 top. */
std::vector<Interface::PipeSide> squareCell() {
	std::vector<Interface::PipeSide> sides(4);
	for (auto & s : sides) {
		s.m_elementWidth = 0.2;
		s.m_elementHeight = 0.2;
		s.m_area = 0.2;
	}
	sides[0].m_direction = 0; sides[0].m_hasLowerElement = false; sides[0].m_x = 0;   sides[0].m_y = 0.1;
	sides[1].m_direction = 0; sides[1].m_hasLowerElement = true;  sides[1].m_x = 0.2; sides[1].m_y = 0.1;
	sides[2].m_direction = 1; sides[2].m_hasLowerElement = false; sides[2].m_x = 0.1; sides[2].m_y = 0;
	sides[3].m_direction = 1; sides[3].m_hasLowerElement = true;  sides[3].m_x = 0.1; sides[3].m_y = 0.2;
	return sides;
}

struct PipeFixture {
	PipeFixture(double fraction) {
		bcs.push_back(makeBC("Pipe", BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel));
		bcs.back().m_para[BoundaryCond::BP_PipeCollectorModelFraction].set("PipeCollectorModelFraction", fraction);
		iface.m_name = "Collector";
		iface.m_bcReferences = {"Pipe"};
		iface.assignBoundaryCond(bcs);
	}
	std::vector<BoundaryCond> bcs;
	Interface iface;
};

} // namespace


TEST(Interface, DefaultsAndCopiesShareNothingButTheModel) {
	Interface i;
	EXPECT_EQ(i.m_type, Interface::NUM_IT);
	EXPECT_EQ(i.m_otherSideType, Interface::NUM_OST);
	EXPECT_EQ(i.m_climateTypeIndoor, Interface::NUM_CTI);
	EXPECT_EQ(i.m_para[Interface::IP_Orientation].name, "Orientation");
	EXPECT_NEAR(i.m_para[Interface::IP_Inclination].get_value(ZEK::Unit("Deg")), 90, 1e-9);
	EXPECT_FALSE(i.paraSet(Interface::IP_Area));

	struct Data : Interface::ModelData { int v = 7; };
	i.m_name = "A";
	i.m_modelData.reset(new Data);
	Interface copy(i);
	EXPECT_EQ(copy.m_name, "A");
	EXPECT_EQ(copy.m_modelData, nullptr);  // single owner: never shared
	Interface assigned;
	assigned = i;
	EXPECT_EQ(assigned.m_modelData, nullptr);
	EXPECT_NE(i.m_modelData, nullptr);
}


TEST(Interface, CheckParametersBounds) {
	struct Case { double orientation; double inclination; Interface::type_t type; double area; bool ok; };
	const Case cases[] = {
		{360, 180, Interface::IT_Detailed, -1, true},
		{0, 0, Interface::IT_Detailed, -1, true},
		{360.0001, 90, Interface::IT_Detailed, -1, false},
		{-0.5, 90, Interface::IT_Detailed, -1, false},
		{10, 180.5, Interface::IT_Detailed, -1, false},
		{10, 90, Interface::IT_External, 0, false},
		{10, 90, Interface::IT_External, 2, true},
		{10, 90, Interface::IT_EngineeringIndoor, 0, true},
	};
	for (const Case & c : cases) {
		Interface i;
		i.m_name = "Surf";
		i.m_type = c.type;
		i.m_para[Interface::IP_Orientation] = ZEK::Parameter("Orientation", c.orientation, "Deg");
		i.m_para[Interface::IP_Inclination] = ZEK::Parameter("Inclination", c.inclination, "Deg");
		if (c.area >= 0)
			i.m_para[Interface::IP_Area] = ZEK::Parameter("Area", c.area, "m2");
		if (c.ok)
			EXPECT_NO_THROW(i.checkParameters()) << c.orientation << " " << c.inclination;
		else {
			auto chain = thrownChain([&]() { i.checkParameters(); });
			ASSERT_FALSE(chain.empty());
			EXPECT_EQ(chain.back(), "Error in Interface definition 'Surf'.");
		}
	}
	// External without Area: "Area is required"
	Interface ext;
	ext.m_type = Interface::IT_External;
	auto chain = thrownChain([&]() { ext.checkParameters(); });
	ASSERT_GE(chain.size(), 2u);
	EXPECT_NE(chain.front().find("Area"), std::string::npos);
}


// a ground capillary pressure above -1 Pa (a ground at or above saturation) is refused by the
// check, naming the interface and the parameter, on every ground model; -1 Pa itself is taken
TEST(Interface, GroundCapillaryPressureAboveSaturationIsRefused) {
	struct Case { Interface::climateTypeGround_t model; double pressure; const char * message; };
	const Case cases[] = {
		{ Interface::CTG_GroundWTA_6_2_2025, 1000, "Parameter 'GroundCapillaryPressure' of interface 'Soil' must be "
		  "-1 Pa or less (value 1000 Pa): the ground model takes no ground at or above saturation." },
		{ Interface::CTG_GroundDIN4108_3_Critical, 0, "Parameter 'GroundCapillaryPressure' of interface 'Soil' must be "
		  "-1 Pa or less (value 0 Pa): the ground model takes no ground at or above saturation." },
		{ Interface::CTG_GroundDIN4108_B2_G1M, -0.5, "Parameter 'GroundCapillaryPressure' of interface 'Soil' must be "
		  "-1 Pa or less (value -0.5 Pa): the ground model takes no ground at or above saturation." },
		{ Interface::CTG_GroundWTA_6_2_2025, std::numeric_limits<double>::quiet_NaN(), nullptr },
		{ Interface::CTG_GroundWTA_6_2_2025, -1, nullptr },
		{ Interface::CTG_GroundDIN4108_B2_G1M, -1e9, nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.pressure);
		Interface i;
		i.m_name = "Soil";
		i.m_type = Interface::IT_GroundContact;
		i.m_climateTypeGround = c.model;
		i.m_para[Interface::IP_GroundCapillaryPressure] = ZEK::Parameter("GroundCapillaryPressure", c.pressure, "Pa");
		if (std::isnan(c.pressure)) {
			const std::vector<std::string> chain = thrownChain([&]() { i.checkParameters(); });
			ASSERT_EQ(chain.size(), 2u);
			EXPECT_EQ(chain.front().find("Parameter 'GroundCapillaryPressure' of interface 'Soil' must be -1 Pa or less"), 0u);
		}
		else if (c.message == nullptr)
			EXPECT_NO_THROW(i.checkParameters());
		else {
			EXPECT_EQ(thrownChain([&]() { i.checkParameters(); }),
					  (std::vector<std::string>{ c.message, "Error in Interface definition 'Soil'." }));
			// a run makes the detailed interface first: it refuses the same
			Interface detailed;
			std::vector<BoundaryCond> bcs;
			std::vector<ClimateCond> ccs;
			EXPECT_EQ(thrownChain([&]() { i.generateDetailedInterface(detailed, bcs, ccs); }),
					  (std::vector<std::string>{ c.message }));
		}
	}
}


// every parameter of the record, in the order of its list, on a record whose model takes it: one
// beyond its physical range is refused by the check and on the road a run takes, naming the
// interface and the parameter; a value in range passes, and so does one no model of the record takes
TEST(Interface, ParametersBeyondTheirPhysicalRangeAreRefused) {
	enum Model { IndoorUser, WTAUser, ASHRAEIntermediate, OutdoorUser, OutdoorASHRAE, GroundWTA, NoModel };
	struct Row { Interface::para_t para; Model model; const char * unit; double inRange; double beyond; const char * problem; };
	const char * const NEGATIVE = "negative, which this quantity cannot be.";
	const char * const SHARE = "outside 0 to 1.";
	const char * const PERCENT = "outside 0 to 100 %.";
	// beyond is unused where problem is null: an angle, area, exchange coefficient, bedroom count or
	// capillary pressure has a rule of its own, a phase no range, a ventilation rate and a ground
	// humidity (taken from the capillary pressure) no model that takes them
	const Row rows[] = {
		{ Interface::IP_Orientation, OutdoorUser, "Deg", 90, 0, nullptr },
		{ Interface::IP_Inclination, OutdoorUser, "Deg", 90, 0, nullptr },
		{ Interface::IP_Area, OutdoorUser, "m2", 1, 0, nullptr },
		{ Interface::IP_CustomIndoorTemperature, IndoorUser, "C", 20, -300, "below absolute zero (-273.15 C)." },
		{ Interface::IP_CustomIndoorRelativeHumidity, IndoorUser, "%", 100, 100.5, PERCENT },
		{ Interface::IP_CustomIndoorHeatTransferCoefficient, IndoorUser, "W/m2K", 0, 0, nullptr },
		{ Interface::IP_CustomIndoorVaporTransferCoefficient, IndoorUser, "s/m", 0, 0, nullptr },
		{ Interface::IP_OutdoorHeatTransferCoefficient, OutdoorUser, "W/m2K", 17, 0, nullptr },
		{ Interface::IP_OutdoorConvectiveHeatTransferCoefficient, OutdoorUser, "W/m2K", 12, 0, nullptr },
		{ Interface::IP_OutdoorRadiantHeatTransferCoefficient, OutdoorUser, "W/m2K", 5, 0, nullptr },
		{ Interface::IP_OutdoorVaporTransferCoefficient, OutdoorUser, "s/m", 9e-08, 0, nullptr },
		{ Interface::IP_OutdoorSdValue, OutdoorUser, "m", 0, -0.5, NEGATIVE },
		{ Interface::IP_OutdoorAdsorptionCoefficient, OutdoorUser, "---", 1, 1.5, SHARE },
		{ Interface::IP_OutdoorEmissionCoefficient, OutdoorASHRAE, "---", 0, -0.2, SHARE },
		{ Interface::IP_OutdoorRainShelteringCoefficient, OutdoorUser, "---", 0.7, 2, SHARE },
		{ Interface::IP_ASHRAE160RainExposureFactor, OutdoorASHRAE, "-", 1, -1, NEGATIVE },
		{ Interface::IP_ASHRAE160RainDepositionFactor, OutdoorASHRAE, "-", 0.5, -0.5, NEGATIVE },
		{ Interface::IP_WTALowTemperature, WTAUser, "C", 20, -274, "below absolute zero (-273.15 C)." },
		{ Interface::IP_WTAHighTemperature, WTAUser, "C", 22, 250, "above 200 C." },
		{ Interface::IP_WTALowRelativeHumidity, WTAUser, "%", 0, -5, PERCENT },
		{ Interface::IP_WTAHighRelativeHumidity, WTAUser, "%", 60, 150, PERCENT },
		{ Interface::IP_ASHRAE160Bedrooms, ASHRAEIntermediate, "-", 2, 0, nullptr },
		{ Interface::IP_ASHRAE160MoistureGenerationRate, ASHRAEIntermediate, "kg/s", 8e-05, -8e-05, NEGATIVE },
		{ Interface::IP_ASHRAE160BuildingVolume, ASHRAEIntermediate, "m3", 250, -250, NEGATIVE },
		{ Interface::IP_ASHRAE160AirChangeRate, ASHRAEIntermediate, "1/h", 0.2, -0.2, NEGATIVE },
		{ Interface::IP_ASHRAE160VentilationRate, NoModel, "m3/h", -10, 0, nullptr },
		{ Interface::IP_ASHRAE160HumiditySetpoint, ASHRAEIntermediate, "%", 70, 101, PERCENT },
		{ Interface::IP_GroundDepth, GroundWTA, "m", 0, 0, nullptr },
		{ Interface::IP_GroundMaterialDiffusivity, GroundWTA, "m2/h", 0.003, -0.003, NEGATIVE },
		{ Interface::IP_GroundPhaseShiftSurface, GroundWTA, "h", -100, 0, nullptr },
		{ Interface::IP_GroundRelativeHumidity, NoModel, "%", 150, 0, nullptr },
		{ Interface::IP_GroundCapillaryPressure, GroundWTA, "Pa", -1000, 0, nullptr },
	};
	static_assert(sizeof(rows) / sizeof(rows[0]) == Interface::NUM_IP, "a row for every parameter of the record");
	for (std::size_t n = 0; n < Interface::NUM_IP; ++n) {
		const Row & r = rows[n];
		ASSERT_EQ(r.para, static_cast<Interface::para_t>(n));
		const std::string name = KeywordList::Keyword("Interface::para_t", r.para);
		SCOPED_TRACE(name);
		Interface i;
		i.m_name = "Surf";
		switch (r.model) {
			case IndoorUser : i.m_type = Interface::IT_EngineeringIndoor; i.m_climateTypeIndoor = Interface::CTI_IndoorUserData; break;
			case WTAUser :
				i.m_type = Interface::IT_EngineeringIndoor;
				i.m_climateTypeIndoor = Interface::CTI_IndoorWTA;
				i.m_indoorWTAType = Interface::IWTA_IndoorWTAUserData;
				break;
			case ASHRAEIntermediate :
				i.m_type = Interface::IT_EngineeringIndoor;
				i.m_climateTypeIndoor = Interface::CTI_IndoorASHRAE160Intermediate;
				break;
			case OutdoorUser : i.m_type = Interface::IT_EngineeringOutdoor; i.m_climateTypeOutdoor = Interface::CTO_OutdoorUserData; break;
			case OutdoorASHRAE : i.m_type = Interface::IT_EngineeringOutdoor; i.m_climateTypeOutdoor = Interface::CTO_OutdoorASHRAE160; break;
			case GroundWTA : i.m_type = Interface::IT_GroundContact; i.m_climateTypeGround = Interface::CTG_GroundWTA_6_2_2025; break;
			// the indoor user data model, which takes neither
			case NoModel : i.m_type = Interface::IT_EngineeringIndoor; i.m_climateTypeIndoor = Interface::CTI_IndoorUserData; break;
		}
		i.m_para[r.para] = ZEK::Parameter(name, r.inRange, r.unit);
		EXPECT_NO_THROW(i.checkParameters());
		if (r.problem == nullptr)
			continue;
		i.m_para[r.para] = ZEK::Parameter(name, r.beyond, r.unit);
		const std::string message = ZEK::MessageFormatter("Parameter '%1' of interface 'Surf' (value %2 %3) is %4")
			.arg(name).arg(r.beyond).arg(r.unit).arg(r.problem).str();
		EXPECT_EQ(thrownChain([&]() { i.checkParameters(); }),
				  (std::vector<std::string>{ message, "Error in Interface definition 'Surf'." }));
		Interface detailed;
		std::vector<BoundaryCond> bcs;
		std::vector<ClimateCond> ccs;
		EXPECT_EQ(thrownChain([&]() { i.generateDetailedInterface(detailed, bcs, ccs); }),
				  (std::vector<std::string>{ message }));
		// a model that does not take it leaves it unjudged
		Interface other = i;
		other.m_type = Interface::IT_EngineeringIndoor;
		other.m_climateTypeIndoor = Interface::CTI_IndoorWTA2025;
		EXPECT_NO_THROW(other.checkParameters());
	}
	// hand-written beside a complete outdoor record, process on or off, both outdoor models
	for (Interface::climateTypeOutdoor_t model : { Interface::CTO_OutdoorUserData, Interface::CTO_OutdoorASHRAE160 }) {
		for (const bool on : { true, false }) {
			const struct { Interface::para_t para; Interface::flag_t flag; double value; const char * unit; const char * message; } cases[] = {
				{ Interface::IP_OutdoorSdValue, Interface::IF_UseVapDiff, -0.5, "m",
				  "Parameter 'OutdoorSdValue' of interface 'Surf' (value -0.5 m) is negative, which this quantity cannot be." },
				{ Interface::IP_OutdoorAdsorptionCoefficient, Interface::IF_UseShortWaveRadiation, 1.5, "-",
				  "Parameter 'OutdoorAdsorptionCoefficient' of interface 'Surf' (value 1.5 -) is outside 0 to 1." },
				{ Interface::IP_OutdoorEmissionCoefficient, Interface::IF_UseLongWaveRadiation, -0.2, "-",
				  "Parameter 'OutdoorEmissionCoefficient' of interface 'Surf' (value -0.2 -) is outside 0 to 1." },
			};
			for (const auto & c : cases) {
				const std::string name = KeywordList::Keyword("Interface::para_t", c.para);
				SCOPED_TRACE(name + (on ? " on" : " off") + std::to_string(model));
				Interface i;
				i.m_name = "Surf";
				i.m_type = Interface::IT_EngineeringOutdoor;
				i.m_climateTypeOutdoor = model;
				for (int f = Interface::IF_UseHeatCond; f <= Interface::IF_UseStandardRain; ++f)
					i.m_flag[f].set(KeywordList::Keyword("Interface::flag_t", f), true);
				i.m_flag[c.flag].set(KeywordList::Keyword("Interface::flag_t", c.flag), on);
				i.m_para[Interface::IP_OutdoorHeatTransferCoefficient] = ZEK::Parameter("OutdoorHeatTransferCoefficient", 13.75, "W/m2K");
				i.m_para[Interface::IP_OutdoorVaporTransferCoefficient] = ZEK::Parameter("OutdoorVaporTransferCoefficient", 9e-08, "s/m");
				i.m_para[c.para] = ZEK::Parameter(name, c.value, c.unit);
				EXPECT_EQ(thrownChain([&]() { i.checkParameters(); }),
						  (std::vector<std::string>{ c.message, "Error in Interface definition 'Surf'." }));
				Interface detailed;
				std::vector<BoundaryCond> bcs;
				std::vector<ClimateCond> ccs;
				EXPECT_EQ(thrownChain([&]() { i.generateDetailedInterface(detailed, bcs, ccs); }),
						  (std::vector<std::string>{ c.message }));
			}
		}
	}
}


// an orientation or inclination in another unit (an import's "90 ---") or without a finite number
// is called so; before, the user read that '---' was not convertible into Rad
TEST(Interface, AnglesThatAreNoAnglesAreNamed) {
	struct Case { const char * name; double value; const char * unit; const char * message; };
	const Case cases[] = {
		{ "Orientation", 90, "---", "Orientation '90 ---' is not an angle: an angle from 0 to 360 Deg is expected." },
		{ "Inclination", 2, "m", "Inclination '2 m' is not an angle: an angle from 0 to 180 Deg is expected." },
		{ "Orientation", std::numeric_limits<double>::quiet_NaN(), "Deg",
		  "Orientation is not a finite number: an angle from 0 to 360 Deg is expected." },
		{ "Inclination", 1.5, "Rad", nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		Interface i;
		i.m_name = "Surf";
		i.m_type = Interface::IT_Detailed;
		i.m_para[Interface::IP_Orientation] = ZEK::Parameter("Orientation", 180, "Deg");
		i.m_para[Interface::IP_Inclination] = ZEK::Parameter("Inclination", 90, "Deg");
		const int index = std::string(c.name) == "Orientation" ? Interface::IP_Orientation : Interface::IP_Inclination;
		i.m_para[index] = ZEK::Parameter(c.name, c.value, c.unit);
		if (c.message == nullptr) {
			EXPECT_NO_THROW(i.checkParameters());
			continue;
		}
		EXPECT_EQ(thrownChain([&]() { i.checkParameters(); }),
				  (std::vector<std::string>{ c.message, "Error in Interface definition 'Surf'." }));
	}
}


TEST(Interface, AssignBoundaryCondFilesByTypeFirstOfEqualName) {
	std::vector<BoundaryCond> bcs = {
		makeBC("HC", BoundaryCond::BT_HeatConduction),
		makeBC("VD", BoundaryCond::BT_VaporDiffusion),
		makeBC("HC", BoundaryCond::BT_WindDrivenRain),
	};
	Interface i;
	i.m_name = "Wall";
	i.m_bcReferences = {"VD", "HC", "HC"};
	i.assignBoundaryCond(bcs);
	ASSERT_EQ(i.m_assignedBoundaryConds[BoundaryCond::BT_HeatConduction].size(), 2u);
	EXPECT_EQ(i.m_assignedBoundaryConds[BoundaryCond::BT_HeatConduction][0], &bcs[0]);
	EXPECT_EQ(i.m_assignedBoundaryConds[BoundaryCond::BT_VaporDiffusion].size(), 1u);
	EXPECT_TRUE(i.m_assignedBoundaryConds[BoundaryCond::BT_WindDrivenRain].empty());

	i.m_bcReferences = {"VD", "Missing"};
	auto chain = thrownChain([&]() { i.assignBoundaryCond(bcs); });
	ASSERT_EQ(chain.size(), 2u);
	EXPECT_EQ(chain[0], "Boundary condition 'Missing' referenced from interface 'Wall' not defined.");
	EXPECT_EQ(chain[1], "Error assigning boundary conditions to interface.");
	EXPECT_EQ(i.m_assignedBoundaryConds[BoundaryCond::BT_VaporDiffusion].size(), 1u);  // kept as far as it got
}


TEST(Interface, PipeWeightsOfAFullCell) {
	PipeFixture fx(1.0);
	auto sides = squareCell();
	fx.iface.m_sideIndices = {3, 1, 0, 2, 1};
	fx.iface.updatePipeParameters(sides);
	EXPECT_EQ(fx.iface.m_sideIndices, (std::vector<unsigned int>{0, 1, 2, 3}));
	EXPECT_NEAR(fx.iface.m_totalArea, 0.8, 1e-12);
	for (const auto & s : sides)
		EXPECT_NEAR(s.m_weight, 0.25, 1e-12);
}


TEST(Interface, PipeWeightsOfHalfAndQuarterCells) {
	{
		// three faces (left, right, bottom), the top is a plane of symmetry through the pipe
		PipeFixture fx(0.5);
		auto sides = squareCell();
		for (int i : {0, 1}) { sides[i].m_elementHeight = 0.1; sides[i].m_y = 0.05; }
		sides[2].m_elementHeight = 0.1;
		fx.iface.m_sideIndices = {0, 1, 2};
		fx.iface.updatePipeParameters(sides);
		EXPECT_NEAR(sides[0].m_weight, 0.125, 1e-12);
		EXPECT_NEAR(sides[1].m_weight, 0.125, 1e-12);
		EXPECT_NEAR(sides[2].m_weight, 0.25, 1e-12);
	}
	{
		// a corner: left and bottom
		PipeFixture fx(0.25);
		auto sides = squareCell();
		fx.iface.m_sideIndices = {0, 2};
		fx.iface.updatePipeParameters(sides);
		EXPECT_NEAR(sides[0].m_weight + sides[2].m_weight, 0.25, 1e-12);
	}
}


TEST(Interface, PipeGeometryErrors) {
	const std::string prefix = "Boundary condition 'Pipe' referenced from interface 'Collector'. ";
	struct Case { double fraction; std::vector<unsigned int> sides; std::string message; };
	const Case cases[] = {
		{0.25, {0, 1}, "Assignment doesn't fit to heat pipe fraction"},	// left and right: no corner
		{0.985, {0, 1, 2, 3}, "Assignment doesn't fit to heat pipe fraction"},
		{0.995, {0, 1, 2, 3}, "Assignment doesn't fit to heat pipe fraction"},	// weights add up to 1
		{0.5, {0, 1, 2, 3}, "Assignment doesn't fit to heat pipe fraction"},
		{1, {1}, "Too less assigned sides."},
	};
	for (const Case & c : cases) {
		PipeFixture fx(c.fraction);
		auto sides = squareCell();
		fx.iface.m_sideIndices = c.sides;
		auto chain = thrownChain([&]() { fx.iface.updatePipeParameters(sides); });
		ASSERT_EQ(chain.size(), 1u);
		EXPECT_EQ(chain[0], prefix + c.message) << c.fraction;
	}
	// unequal left and right faces
	PipeFixture fx(1.0);
	auto sides = squareCell();
	sides[0].m_elementHeight = 0.3;
	fx.iface.m_sideIndices = {0, 1, 2, 3};
	auto chain = thrownChain([&]() { fx.iface.updatePipeParameters(sides); });
	ASSERT_EQ(chain.size(), 1u);
	EXPECT_EQ(chain[0], prefix + "Assignment on left and right not equal.");

	// without pipe collector condition nothing changes
	Interface plain;
	plain.m_sideIndices = {2, 1};
	auto untouched = squareCell();
	plain.updatePipeParameters(untouched);
	EXPECT_EQ(plain.m_sideIndices, (std::vector<unsigned int>{2, 1}));
	EXPECT_EQ(untouched[1].m_weight, 0);
}
