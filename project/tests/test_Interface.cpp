/*
 * Exercises the interface record: which parameter values it refuses and in which words, how it
 * resolves boundary conditions by name, and how the faces of a pipe cell get their weights. Most
 * tests walk a table, build a fresh Interface for each row and compare the chain of thrown
 * messages, innermost first. checkParameters wraps the cause in an outer text naming the
 * interface, whereas generateDetailedInterface is expected to throw the cause alone. The pipe
 * tests depend on order: the boundary condition must be assigned before updatePipeParameters,
 * which then rewrites the side indices and the weights in a list held by the test.
 */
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

// Name, type and kind are enough here, since conditions are looked up by name and filed by type.
// The pipe fixture replaces the default kind with the pipe collector one.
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
		// Four faces of 0.2 add up to the m_totalArea of 0.8 expected for the full cell.
		s.m_area = 0.2;
	}
	// Left and right faces have direction 0, bottom and top direction 1. The faces at coordinate 0
	// have no lower element, the opposite ones do. m_x and m_y give the middle of the face, such
	// as (0, 0.1) for the left one. The tests put positions of this list into m_sideIndices, so
	// the order must not change.
	sides[0].m_direction = 0; sides[0].m_hasLowerElement = false; sides[0].m_x = 0;   sides[0].m_y = 0.1;
	sides[1].m_direction = 0; sides[1].m_hasLowerElement = true;  sides[1].m_x = 0.2; sides[1].m_y = 0.1;
	sides[2].m_direction = 1; sides[2].m_hasLowerElement = false; sides[2].m_x = 0.1; sides[2].m_y = 0;
	sides[3].m_direction = 1; sides[3].m_hasLowerElement = true;  sides[3].m_x = 0.1; sides[3].m_y = 0.2;
	return sides;
}

// An interface with its pipe condition already assigned. The assignment stores pointers to the
// elements of bcs, so bcs must not grow after construction, and a copied fixture would still point
// into the vector of its source. Declaring bcs before iface also makes it outlive the interface.
struct PipeFixture {
	PipeFixture(double fraction) {
		bcs.push_back(makeBC("Pipe", BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel));
		// The weights of the faces have to add up to this fraction: 4 x 0.25 for a fraction of 1,
		// or 0.125 + 0.125 + 0.25 for 0.5.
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
	// The three selectors start at their count enumerators, which means that nothing is chosen
	// yet. The inclination comes with a default of 90 Deg, whereas the area starts unset, so an
	// external interface has to be given one.
	EXPECT_EQ(i.m_type, Interface::NUM_IT);
	EXPECT_EQ(i.m_otherSideType, Interface::NUM_OST);
	EXPECT_EQ(i.m_climateTypeIndoor, Interface::NUM_CTI);
	EXPECT_EQ(i.m_para[Interface::IP_Orientation].name, "Orientation");
	EXPECT_NEAR(i.m_para[Interface::IP_Inclination].get_value(ZEK::Unit("Deg")), 90, 1e-9);
	EXPECT_FALSE(i.paraSet(Interface::IP_Area));

	// Any subclass serves as model data here, as its content is not read back. Copy construction
	// and assignment are separate functions, so both are tried: each must leave the target without
	// a model and the source with its own.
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
	// An area of -1 means that the parameter is left unset. The ends of both angle ranges are
	// valid, 0 and 360 Deg as well as 0 and 180 Deg. An area of 0 is refused for an external
	// interface but ignored for an engineering indoor one, which does not use it.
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
			// Calling back() on an empty chain would be undefined behaviour, so the test has to
			// stop here if nothing was thrown.
			ASSERT_FALSE(chain.empty());
			EXPECT_EQ(chain.back(), "Error in Interface definition 'Surf'.");
		}
	}
	// External without Area: "Area is required"
	Interface ext;
	// Only the type is set, so the missing area is what the check trips over. Its message stands
	// at the front of the chain and the wrapper behind it, hence at least two entries.
	ext.m_type = Interface::IT_External;
	auto chain = thrownChain([&]() { ext.checkParameters(); });
	ASSERT_GE(chain.size(), 2u);
	EXPECT_NE(chain.front().find("Area"), std::string::npos);
}


// a ground capillary pressure above -1 Pa (a ground at or above saturation) is refused by the
// check, naming the interface and the parameter, on every ground model; -1 Pa itself is taken
TEST(Interface, GroundCapillaryPressureAboveSaturationIsRefused) {
	// A null message has two meanings: the value must pass, or, for NaN, the expected text is put
	// together in the loop.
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
		// No other ground parameter is set. As -1 Pa and -1e9 Pa must pass on this record, the
		// check may not demand the remaining ones.
		i.m_para[Interface::IP_GroundCapillaryPressure] = ZEK::Parameter("GroundCapillaryPressure", c.pressure, "Pa");
		// NaN has to be sorted out before the test for a null message, because its row carries
		// null too and would otherwise be expected to pass.
		if (std::isnan(c.pressure)) {
			// no pressure at all: refused as not finite
			EXPECT_EQ(thrownChain([&]() { i.checkParameters(); }), (std::vector<std::string>{
				ZEK::MessageFormatter("Parameter 'GroundCapillaryPressure' of interface 'Soil' (value %1 Pa) is not a "
									  "finite number.").arg(c.pressure).str(), "Error in Interface definition 'Soil'." }));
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


namespace {

// Each value stands for a minimal record whose model reads a certain group of parameters, and the
// rows of the table below choose the one that takes their parameter. NoModel marks parameters that
// are not judged at all, which ends their row after the passing values.
enum RangeModel { IndoorUser, WTAUser, ASHRAEIntermediate, ASHRAEUserVentilation, OutdoorUser, OutdoorASHRAE,
				  GroundWTA, GroundCritical, External, NoModel };

/*! A record named "Surf" of the model. */
Interface rangeRecord(RangeModel model) {
	// Besides the name, only the selectors of the model are set, plus the area where it is
	// mandatory. The record must pass the check once a single valid parameter is added, so that a
	// refusal can be blamed on the value of the row.
	Interface i;
	i.m_name = "Surf";
	switch (model) {
		case IndoorUser : i.m_type = Interface::IT_EngineeringIndoor; i.m_climateTypeIndoor = Interface::CTI_IndoorUserData; break;
		case WTAUser :
			i.m_type = Interface::IT_EngineeringIndoor;
			i.m_climateTypeIndoor = Interface::CTI_IndoorWTA;
			i.m_indoorWTAType = Interface::IWTA_IndoorWTAUserData;
			break;
		case ASHRAEIntermediate :
		case ASHRAEUserVentilation :
			i.m_type = Interface::IT_EngineeringIndoor;
			i.m_climateTypeIndoor = Interface::CTI_IndoorASHRAE160Intermediate;
			// The two ASHRAE records differ in this selector alone. The air change rate is taken
			// with user defined ventilation and left unread otherwise, which the zero rate tried
			// after the table relies on.
			if (model == ASHRAEUserVentilation)
				i.m_indoorASHRAE160VentilationType = Interface::IAV_ASHRAE160VentUserDefined;
			break;
		case OutdoorUser : i.m_type = Interface::IT_EngineeringOutdoor; i.m_climateTypeOutdoor = Interface::CTO_OutdoorUserData; break;
		case OutdoorASHRAE : i.m_type = Interface::IT_EngineeringOutdoor; i.m_climateTypeOutdoor = Interface::CTO_OutdoorASHRAE160; break;
		case GroundWTA : i.m_type = Interface::IT_GroundContact; i.m_climateTypeGround = Interface::CTG_GroundWTA_6_2_2025; break;
		case GroundCritical :
			i.m_type = Interface::IT_GroundContact;
			i.m_climateTypeGround = Interface::CTG_GroundDIN4108_3_Critical;
			break;
		case External :
			i.m_type = Interface::IT_External;
			// An external interface without an area is refused, so a valid one is needed here; the
			// row for the area overwrites it.
			i.m_para[Interface::IP_Area] = ZEK::Parameter("Area", 2, "m2");
			break;
		// the indoor user data model, which takes neither
		case NoModel : i.m_type = Interface::IT_EngineeringIndoor; i.m_climateTypeIndoor = Interface::CTI_IndoorUserData; break;
	}
	return i;
}

} // namespace


// every parameter of the record, in the order of its list, on a record whose model takes it: one
// beyond what the model computes with (outside its physical range, a zero the model divides by, a
// temperature the solver would hold at its limits, not a finite number) is refused by the check and
// on the road a run takes, naming the interface and the parameter; a value in range passes, and so
// does one no model of the record takes
TEST(Interface, ParametersBeyondTheirPhysicalRangeAreRefused) {
	// a rule of the table; an exchange coefficient's table rule for the bounds and the boundary
	// conditions' rule for a number that is not finite; or one of the parameter's own (an angle, the
	// area, the bedroom count, a depth, a pressure above saturation)
	enum Rule { Table, Coefficient, Own, OwnAtCheck };
	struct Bound { double value; const char * problem; };
	// Values in inRange must pass and values in beyond must be refused. The loop appends NaN and
	// both infinities to beyond, so a row with an empty list is still tested with these three
	// unless its model is NoModel.
	struct Row {
		Interface::para_t para; RangeModel model; const char * unit; Rule rule;
		std::vector<double> inRange; std::vector<Bound> beyond;
	};
	// These texts complete the sentence "Parameter ... of interface ... (value ...) is ...", so
	// they start in lower case and carry the full stop.
	const char * const NEGATIVE = "negative, which this quantity cannot be.";
	const char * const SHARE = "outside 0 to 1.";
	const char * const PERCENT = "outside 0 to 100 %.";
	const char * const ZERO = "zero or negative: the model divides by it.";
	const char * const TINY = "too close to zero for the model to divide by it.";
	const char * const TEMPERATURE = "outside -123.15 to 100 C, the temperatures the solver computes with.";
	// The smallest positive double is greater than zero, yet dividing 1 by it overflows to
	// infinity. The 1e-310 in the rows overflows as well, since 1e310 exceeds the largest double
	// of about 1.8e308. A value of 1e-300 is accepted because its reciprocal, 1e300, is still
	// finite.
	const double tiny = std::numeric_limits<double>::denorm_min();
	// The rows follow the order of para_t, because the loop takes the row number as the
	// enumerator. Limits are tested from both sides: -123.15 and 100 C stand among the valid
	// temperatures, -123.16 and 100.01 C among the refused ones.
	const Row rows[] = {
		{ Interface::IP_Orientation, OutdoorUser, "Deg", OwnAtCheck, { 90 }, {} },
		{ Interface::IP_Inclination, OutdoorUser, "Deg", OwnAtCheck, { 90 }, {} },
		{ Interface::IP_Area, External, "m2", OwnAtCheck, { 1, 1e-300 }, {} },
		{ Interface::IP_CustomIndoorTemperature, IndoorUser, "C", Table, { -123.15, 20, 100 },
		  { { -123.16, TEMPERATURE }, { -273.15, TEMPERATURE }, { 100.01, TEMPERATURE }, { 200, TEMPERATURE } } },
		{ Interface::IP_CustomIndoorRelativeHumidity, IndoorUser, "%", Table, { 0, 100 }, { { 100.5, PERCENT }, { -1, PERCENT } } },
		{ Interface::IP_CustomIndoorHeatTransferCoefficient, IndoorUser, "W/m2K", Coefficient, { 0, 10000 },
		  { { 10000.5, "above 10000 W/m2K." }, { 1e308, "above 10000 W/m2K." } } },
		{ Interface::IP_CustomIndoorVaporTransferCoefficient, IndoorUser, "s/m", Coefficient, { 0, 100 }, { { 1000, "above 100 s/m." } } },
		{ Interface::IP_OutdoorHeatTransferCoefficient, OutdoorUser, "W/m2K", Coefficient, { 17, 10000 }, { { 20000, "above 10000 W/m2K." } } },
		// the dialog's parts of the total, which no model takes
		{ Interface::IP_OutdoorConvectiveHeatTransferCoefficient, NoModel, "W/m2K", Own, { 20000 }, {} },
		{ Interface::IP_OutdoorRadiantHeatTransferCoefficient, NoModel, "W/m2K", Own, { -5 }, {} },
		{ Interface::IP_OutdoorVaporTransferCoefficient, GroundCritical, "s/m", Coefficient, { 0.01, 100 }, { { 100.5, "above 100 s/m." } } },
		{ Interface::IP_OutdoorSdValue, OutdoorUser, "m", Table, { 0, 1e308 }, { { -0.5, NEGATIVE } } },
		{ Interface::IP_OutdoorAdsorptionCoefficient, OutdoorUser, "---", Table, { 0, 1 }, { { 1.5, SHARE } } },
		{ Interface::IP_OutdoorEmissionCoefficient, OutdoorASHRAE, "---", Table, { 0 }, { { -0.2, SHARE } } },
		{ Interface::IP_OutdoorRainShelteringCoefficient, OutdoorUser, "---", Table, { 0.7 }, { { 2, SHARE } } },
		{ Interface::IP_ASHRAE160RainExposureFactor, OutdoorASHRAE, "-", Table, { 1, 0 }, { { -1, NEGATIVE } } },
		{ Interface::IP_ASHRAE160RainDepositionFactor, OutdoorASHRAE, "-", Table, { 0.5 }, { { -0.5, NEGATIVE } } },
		{ Interface::IP_WTALowTemperature, WTAUser, "C", Table, { 20, -123.15 }, { { -274, TEMPERATURE }, { -150, TEMPERATURE } } },
		{ Interface::IP_WTAHighTemperature, WTAUser, "C", Table, { 22, 100 }, { { 250, TEMPERATURE }, { 150, TEMPERATURE } } },
		{ Interface::IP_WTALowRelativeHumidity, WTAUser, "%", Table, { 0 }, { { -5, PERCENT } } },
		{ Interface::IP_WTAHighRelativeHumidity, WTAUser, "%", Table, { 60 }, { { 150, PERCENT } } },
		{ Interface::IP_ASHRAE160Bedrooms, ASHRAEIntermediate, "-", Own, { 2 }, {} },
		{ Interface::IP_ASHRAE160MoistureGenerationRate, ASHRAEIntermediate, "kg/s", Table, { 8e-05, 0 }, { { -8e-05, NEGATIVE } } },
		{ Interface::IP_ASHRAE160BuildingVolume, ASHRAEIntermediate, "m3", Table, { 250, 1e-300 },
		  { { -250, ZERO }, { 0, ZERO }, { tiny, TINY } } },
		{ Interface::IP_ASHRAE160AirChangeRate, ASHRAEUserVentilation, "1/h", Table, { 0.2 },
		  { { -0.2, ZERO }, { 0, ZERO }, { 1e-310, TINY } } },
		{ Interface::IP_ASHRAE160VentilationRate, NoModel, "m3/h", Own, { -10 }, {} },
		{ Interface::IP_ASHRAE160HumiditySetpoint, ASHRAEIntermediate, "%", Table, { 70, 0 }, { { 101, PERCENT } } },
		{ Interface::IP_GroundDepth, GroundWTA, "m", Own, { 0, 1e308 }, {} },
		{ Interface::IP_GroundMaterialDiffusivity, GroundWTA, "m2/h", Table, { 0.003, 1e-5 },
		  { { -0.003, ZERO }, { 0, ZERO }, { 1e-310, TINY } } },
		{ Interface::IP_GroundPhaseShiftSurface, GroundWTA, "h", Table, { -100, 0, 1e6 }, {} },
		{ Interface::IP_GroundRelativeHumidity, NoModel, "%", Own, { 150 }, {} },
		{ Interface::IP_GroundCapillaryPressure, GroundWTA, "Pa", Table, { -1000, -1 }, {} },
	};
	// A parameter added to the enumeration stops the build here until it has a row. A row in the
	// wrong place is caught at run time by the first ASSERT in the loop.
	static_assert(sizeof(rows) / sizeof(rows[0]) == Interface::NUM_IP, "a row for every parameter of the record");
	for (std::size_t n = 0; n < Interface::NUM_IP; ++n) {
		const Row & r = rows[n];
		ASSERT_EQ(r.para, static_cast<Interface::para_t>(n));
		// The name is looked up instead of typed, so the parameter and the expected message share
		// the spelling of the keyword list.
		const std::string name = KeywordList::Keyword("Interface::para_t", r.para);
		SCOPED_TRACE(name);
		// The base stays const and is copied for each value, so that one value cannot influence
		// the next.
		const Interface base = rangeRecord(r.model);
		for (double v : r.inRange) {
			SCOPED_TRACE(v);
			Interface i = base;
			i.m_para[r.para] = ZEK::Parameter(name, v, r.unit);
			EXPECT_NO_THROW(i.checkParameters());
		}
		// No refusal is expected for these parameters: values such as -10 m3/h or 150 % already
		// stand among the passing ones.
		if (r.model == NoModel)
			continue;
		std::vector<Bound> beyond = r.beyond;
		// Marks where the row's own values end and the three appended ones begin. Coefficient rows
		// need this, because the exact table wording applies to their bounds but not to their
		// non-finite values.
		const std::size_t bounds = beyond.size();
		for (double v : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
						  -std::numeric_limits<double>::infinity() })
			beyond.push_back(Bound{ v, "not a finite number." });
		for (std::size_t k = 0; k < beyond.size(); ++k) {
			const Bound & b = beyond[k];
			SCOPED_TRACE(b.value);
			Interface i = base;
			i.m_para[r.para] = ZEK::Parameter(name, b.value, r.unit);
			// (thrownChain fails the test when nothing is thrown)
			const std::vector<std::string> checked = thrownChain([&]() { i.checkParameters(); });
			// thrownChain has already reported the failure, and going on would call back() and
			// front() on an empty vector.
			if (checked.empty())
				continue;
			EXPECT_EQ(checked.back(), "Error in Interface definition 'Surf'.");
			if (r.rule == Table || (r.rule == Coefficient && k < bounds)) {
				// For a relative humidity of 100.5 this gives "Parameter
				// 'CustomIndoorRelativeHumidity' of interface 'Surf' (value 100.5 %) is outside 0
				// to 100 %."
				const std::string message = ZEK::MessageFormatter("Parameter '%1' of interface 'Surf' (value %2 %3) is %4")
					.arg(name).arg(b.value).arg(r.unit).arg(b.problem).str();
				EXPECT_EQ(checked, (std::vector<std::string>{ message, "Error in Interface definition 'Surf'." }));
			}
			else {
				// The other rules have wordings of their own, so it is enough that the parameter
				// is named somewhere in the chain. The joined text is printed on failure.
				std::string all;
				for (const std::string & m : checked)
					all += m + "\n";
				EXPECT_NE(all.find(name), std::string::npos) << all;
			}
			// a run makes the detailed interface first: it refuses the same (an angle and the area it
			// checks on the interface it made)
			if (r.rule != OwnAtCheck) {
				Interface detailed;
				std::vector<BoundaryCond> bcs;
				std::vector<ClimateCond> ccs;
				const std::vector<std::string> generated = thrownChain([&]() { i.generateDetailedInterface(detailed, bcs, ccs); });
				// Only the innermost messages are compared, because the outer text of
				// checkParameters has no counterpart here. An empty chain is turned into an empty
				// string, which makes the comparison fail instead of calling front() on nothing.
				EXPECT_EQ(generated.empty() ? std::string() : generated.front(), checked.front());
				// The refusal has to come before any generated condition is added to the caller's
				// list.
				EXPECT_TRUE(bcs.empty());
			}
			// a model that does not take it leaves it unjudged
			Interface other = i;
			// The copy keeps the bad value and changes just the selectors, so passing the check
			// shows that a value is judged by the model that uses it and not by its mere presence.
			other.m_type = Interface::IT_EngineeringIndoor;
			other.m_climateTypeIndoor = Interface::CTI_IndoorWTA2025;
			if (r.rule != OwnAtCheck) {
				EXPECT_NO_THROW(other.checkParameters());
			}
		}
	}
	// the air change rate of a standard ventilation is none the model takes: a zero stays
	Interface standard = rangeRecord(ASHRAEIntermediate);
	standard.m_para[Interface::IP_ASHRAE160AirChangeRate] = ZEK::Parameter("ASHRAE160AirChangeRate", 0, "1/h");
	EXPECT_NO_THROW(standard.checkParameters());
	// hand-written beside a complete outdoor record, process on or off, both outdoor models
	for (Interface::climateTypeOutdoor_t model : { Interface::CTO_OutdoorUserData, Interface::CTO_OutdoorASHRAE160 }) {
		// The expected message is the same for both states: switching a process off does not
		// excuse a value out of range in its parameter.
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
				// The loop counts through the enumerators, so the flags from IF_UseHeatCond to
				// IF_UseStandardRain must stay contiguous. All of them are switched on first and
				// the flag of the row is set afterwards; in the opposite order the "off" cases
				// would be lost.
				for (int f = Interface::IF_UseHeatCond; f <= Interface::IF_UseStandardRain; ++f)
					i.m_flag[f].set(KeywordList::Keyword("Interface::flag_t", f), true);
				i.m_flag[c.flag].set(KeywordList::Keyword("Interface::flag_t", c.flag), on);
				// Both transfer coefficients get values in range, which leaves the parameter of
				// the row as the only one to object to.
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
	// A null message marks a valid angle: 1.5 Rad is about 85.9 Deg and thus within 0 to 180 Deg.
	// Another angular unit is therefore accepted, while a length or a plain number is not.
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
		// Both angles are made valid first and then one is replaced, so the other cannot be the
		// source of the message.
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
	// Two conditions share the name 'HC' but differ in type. The lookup takes the first, so the
	// wind driven rain condition is not reached and its list stays empty.
	std::vector<BoundaryCond> bcs = {
		makeBC("HC", BoundaryCond::BT_HeatConduction),
		makeBC("VD", BoundaryCond::BT_VaporDiffusion),
		makeBC("HC", BoundaryCond::BT_WindDrivenRain),
	};
	Interface i;
	i.m_name = "Wall";
	i.m_bcReferences = {"VD", "HC", "HC"};
	i.assignBoundaryCond(bcs);
	// A condition is filed under its own type, whatever its place among the references, and a
	// repeated reference is filed again instead of being merged: 'HC' appears twice and gives two
	// entries.
	ASSERT_EQ(i.m_assignedBoundaryConds[BoundaryCond::BT_HeatConduction].size(), 2u);
	EXPECT_EQ(i.m_assignedBoundaryConds[BoundaryCond::BT_HeatConduction][0], &bcs[0]);
	EXPECT_EQ(i.m_assignedBoundaryConds[BoundaryCond::BT_VaporDiffusion].size(), 1u);
	EXPECT_TRUE(i.m_assignedBoundaryConds[BoundaryCond::BT_WindDrivenRain].empty());

	// 'VD' is resolved before 'Missing' throws. The single entry found afterwards also shows that
	// a new call clears the earlier assignment, as appending would have left two.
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
	// The list is unsorted and names side 1 twice. The update has to sort it and drop the
	// duplicate; otherwise the right face would count double and the total area would come to 1.0
	// instead of 0.8.
	fx.iface.m_sideIndices = {3, 1, 0, 2, 1};
	fx.iface.updatePipeParameters(sides);
	EXPECT_EQ(fx.iface.m_sideIndices, (std::vector<unsigned int>{0, 1, 2, 3}));
	EXPECT_NEAR(fx.iface.m_totalArea, 0.8, 1e-12);
	// Four equal faces share the fraction of 1 evenly, 1 / 4 = 0.25 each.
	for (const auto & s : sides)
		EXPECT_NEAR(s.m_weight, 0.25, 1e-12);
}


TEST(Interface, PipeWeightsOfHalfAndQuarterCells) {
	{
		// three faces (left, right, bottom), the top is a plane of symmetry through the pipe
		PipeFixture fx(0.5);
		auto sides = squareCell();
		// Cut by the symmetry plane, the side faces are 0.1 m high with their middle at 0.05 m.
		// Each weighs 0.125, half as much as the uncut bottom face, and the three add up to the
		// fraction of 0.5. m_area keeps its 0.2 on every face, so the expected weights follow from
		// the element sizes and not from the area.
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
		// Only the sum is pinned to the fraction; how the two faces share it is left open.
		EXPECT_NEAR(sides[0].m_weight + sides[2].m_weight, 0.25, 1e-12);
	}
}


TEST(Interface, PipeGeometryErrors) {
	const std::string prefix = "Boundary condition 'Pipe' referenced from interface 'Collector'. ";
	// Four full faces weigh 1 in total, so fractions of 0.5, 0.985 and 0.995 do not fit them. The
	// last one misses by 0.005, which means that the tolerance of the comparison has to be
	// narrower than that. A single face is refused with a message of its own, even though its
	// fraction of 1 is valid elsewhere.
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
		// These errors come without an outer text, so the chain holds exactly one message, and the
		// ASSERT protects the index that follows.
		ASSERT_EQ(chain.size(), 1u);
		EXPECT_EQ(chain[0], prefix + c.message) << c.fraction;
	}
	// unequal left and right faces
	PipeFixture fx(1.0);
	auto sides = squareCell();
	// The left face becomes 0.3 m high against 0.2 m on the right. All four faces are assigned and
	// the fraction is 1, so the mismatch is what must be reported.
	sides[0].m_elementHeight = 0.3;
	fx.iface.m_sideIndices = {0, 1, 2, 3};
	auto chain = thrownChain([&]() { fx.iface.updatePipeParameters(sides); });
	ASSERT_EQ(chain.size(), 1u);
	EXPECT_EQ(chain[0], prefix + "Assignment on left and right not equal.");

	// without pipe collector condition nothing changes
	Interface plain;
	// The unsorted order reveals any interference: with a pipe condition the list would come back
	// as {1, 2}. The weight is compared with 0 because squareCell leaves it at its default.
	plain.m_sideIndices = {2, 1};
	auto untouched = squareCell();
	plain.updatePipeParameters(untouched);
	EXPECT_EQ(plain.m_sideIndices, (std::vector<unsigned int>{2, 1}));
	EXPECT_EQ(untouched[1].m_weight, 0);
}
