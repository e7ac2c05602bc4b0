/*
 * Reads interfaces from XML snippets and checks what is left afterwards: the references and the
 * other side, the record that createInterfaceData builds from the stored parameters and flags, and
 * the messages thrown for bad input. Reading also runs the climate model chosen by the selection
 * elements, so an engineering interface without a selection fails there already. Negative exchange
 * coefficients pass the read and are refused later, by checkParameters and
 * generateDetailedInterface. Error chains are compared from the innermost cause to the outermost
 * context.
 */
#include <gtest/gtest.h>

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/InterfaceModelBase.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;

namespace {

// The fixture has to live through readXML but ends with this function, so the returned interface
// must not depend on the XML document.
Interface readInterface(const std::string & xml) {
	XmlFixture fx(xml);
	Interface i;
	i.readXML(fx.root());
	return i;
}

// The first entry is the message of the original error, and each later one is context added
// further up. The partly read interface is dropped.
std::vector<std::string> readError(const std::string & xml) {
	XmlFixture fx(xml);
	Interface i;
	return thrownChain([&]() { i.readXML(fx.root()); });
}

} // namespace


TEST(InterfaceReading, DetailedAndExternalKeepTheirReferences) {
	Interface d = readInterface("<Interface name=\"In\" type=\"Detailed\"><BCReference>A</BCReference>"
								"<BCReference>B</BCReference></Interface>");
	EXPECT_EQ(d.m_bcReferences, (std::vector<std::string>{"A", "B"}));
	// Without an OtherSideType element a detailed interface ends up with SideOther, whereas the
	// engineering types below get their side from the type.
	EXPECT_EQ(d.m_otherSideType, Interface::OST_SideOther);
	ASSERT_NE(d.interfaceModel(), nullptr);

	// a co-simulation interface reads and generates nothing, like a detailed one
	Interface e = readInterface("<Interface name=\"Fmu\" type=\"External\"><BCReference>A</BCReference>"
								"<FMUInterfaceType>FMUHygrothermal</FMUInterfaceType></Interface>");
	EXPECT_EQ(e.m_bcReferences, (std::vector<std::string>{"A"}));
	EXPECT_EQ(e.m_fmuInterfaceType, Interface::FMU_Hygrothermal);
	EXPECT_EQ(e.m_otherSideType, Interface::OST_SideOther);
}


TEST(InterfaceReading, EngineeringInterfacesReferenceTheirGeneratedConditions) {
	Interface facade = readInterface(
		"<Interface name=\"Facade\" type=\"EngineeringOutdoor\">"
		"<ClimateTypeOutdoor>OutdoorUserData</ClimateTypeOutdoor>"
		"<ZEK:Flag name=\"UseHeatCond\">true</ZEK:Flag>"
		"<ZEK:Flag name=\"UseVapDiff\">false</ZEK:Flag>"
		"<ZEK:Flag name=\"UseStandardRain\">true</ZEK:Flag>"
		"<BCReference>Dropped</BCReference>"
		"</Interface>");
	// A generated condition is named after the interface, a colon and its kind. Only the two flags
	// set to true yield one, and the reference given in the XML is replaced rather than extended.
	EXPECT_EQ(facade.m_bcReferences, (std::vector<std::string>{"Facade:OutdoorHeatConduction", "Facade:OutdoorWindDrivenRain"}));
	EXPECT_EQ(facade.m_otherSideType, Interface::OST_SideOutdoor);

	// a Detailed interface keeps a given other side
	Interface kept = readInterface("<Interface name=\"F\" type=\"Detailed\">"
								   "<OtherSideType>SideWater</OtherSideType></Interface>");
	EXPECT_EQ(kept.m_otherSideType, Interface::OST_SideWater);

	// Here the old reference stands before the climate selection, in the facade after it. It is
	// dropped both times, so the order of the child elements does not matter. This climate
	// generates heat and vapour conditions without any flags.
	Interface room = readInterface("<Interface name=\"Room\" type=\"EngineeringIndoor\">"
								   "<BCReference>Dropped</BCReference>"
								   "<ClimateTypeIndoor>IndoorDIN4108_2014</ClimateTypeIndoor></Interface>");
	EXPECT_EQ(room.m_bcReferences, (std::vector<std::string>{"Room:IndoorHeatConduction", "Room:IndoorVaporDiffusion"}));
	EXPECT_EQ(room.m_otherSideType, Interface::OST_SideIndoor);
}


TEST(InterfaceReading, Errors) {
	struct Case { std::string xml; std::vector<std::string> chain; };
	// Each chain lists the cause first. The third row has no climate selection, so it gets the
	// default model, whose setup fails; its message carries no further context. The fourth uses
	// Parameter without the ZEK prefix, which is an unknown tag even though its attributes are
	// complete.
	const Case cases[] = {
		{"<Interface type=\"Detailed\"/>", {"Expected 'name' attribute in element 'Interface'."}},
		{"<Interface name=\"X\"/>", {"Expected 'type' attribute in element 'Interface'."}},
		{"<Interface name=\"X\" type=\"EngineeringIndoor\"/>", {"Cannot create model for interface 'X'."}},
		{"<Interface name=\"X\" type=\"Detailed\"><Parameter name=\"Area\" unit=\"m2\">1</Parameter></Interface>",
			{"Unknown XML tag with name 'Parameter' in 'Interface' element.", "Error reading element 'Parameter' in 'Interface' element."}},
		{"<Interface name=\"X\" type=\"Detailed\"><ClimateTypeIndoor>Cellar</ClimateTypeIndoor></Interface>",
			{"", "Error reading element 'ClimateTypeIndoor' in 'Interface' element."}},
	};
	for (const Case & c : cases) {
		auto chain = readError(c.xml);
		// The sizes must match before the loop, which uses the index of one chain for the other.
		ASSERT_EQ(chain.size(), c.chain.size()) << c.xml;
		for (size_t i = 0; i < chain.size(); ++i) {
			// An empty entry leaves the wording of that message open, but still counts in the size
			// check.
			if (!c.chain[i].empty()) {
				EXPECT_EQ(chain[i], c.chain[i]) << c.xml;
			}
		}
	}
	// the parameter element reader's own error is kept in the text
	auto chain = readError("<Interface name=\"X\" type=\"Detailed\"><ZEK:Parameter unit=\"m2\">1</ZEK:Parameter></Interface>");
	// Calling back() on an empty vector is undefined, so the test stops here if nothing was
	// thrown.
	ASSERT_FALSE(chain.empty());
	// The element lacks its name attribute. Only a part of the outermost text is searched for,
	// since it also holds the inner reader's message.
	EXPECT_NE(chain.back().find("Error reading element 'ZEK:Parameter in 'Interface' element."), std::string::npos) << chain.back();
}


TEST(InterfaceReading, InterfaceDataRecords) {
	// The interface is a temporary that ends with this call, so the returned record has to stand
	// on its own.
	auto data = [](const std::string & xml) { return readInterface(xml).createInterfaceData(); };

	// WTA: custom values only for user data
	const std::string custom = "<ZEK:Parameter name=\"CustomIndoorHeatTransferCoefficient\" unit=\"W/m2K\">5</ZEK:Parameter>";
	auto normal = data("<Interface name=\"I\" type=\"EngineeringIndoor\"><ClimateTypeIndoor>IndoorWTA</ClimateTypeIndoor>"
					   "<IndoorWTAType>IndoorWTANormalLoad</IndoorWTAType>" + custom + "</Interface>");
	// The cast checks which record type was created and gives null for another one. The pointer
	// only borrows the record, so the owner has to stay in scope while it is used.
	auto * wta = dynamic_cast<InterfaceDataIndoorWTA2014 *>(normal.get());
	ASSERT_NE(wta, nullptr);
	EXPECT_EQ(wta->m_heatTransferCoefficient, 8.0);
	auto user = data("<Interface name=\"I\" type=\"EngineeringIndoor\"><ClimateTypeIndoor>IndoorWTA</ClimateTypeIndoor>"
					 "<IndoorWTAType>IndoorWTAUserData</IndoorWTAType>" + custom + "</Interface>");
	EXPECT_EQ(dynamic_cast<InterfaceDataIndoorWTA2014 *>(user.get())->m_heatTransferCoefficient, 5.0);

	// cooling: on by default for the simplified model, off for the intermediate one
	auto simple = data("<Interface name=\"I\" type=\"EngineeringIndoor\">"
					   "<ClimateTypeIndoor>IndoorASHRAE160Simplified</ClimateTypeIndoor></Interface>");
	EXPECT_TRUE(dynamic_cast<InterfaceDataIndoorASHRAE160Simplified *>(simple.get())->m_useIndoorCooling);
	auto inter = data("<Interface name=\"I\" type=\"EngineeringIndoor\">"
					  "<ClimateTypeIndoor>IndoorASHRAE160Intermediate</ClimateTypeIndoor>"
					  "<ZEK:Parameter name=\"ASHRAE160AirChangeRate\" unit=\"1/h\">0.5</ZEK:Parameter>"
					  "<ZEK:Parameter name=\"ASHRAE160Bedrooms\" unit=\"---\">3.7</ZEK:Parameter></Interface>");
	auto * ashrae = dynamic_cast<InterfaceDataIndoorASHRAE160Intermediate *>(inter.get());
	ASSERT_NE(ashrae, nullptr);
	EXPECT_FALSE(ashrae->m_useIndoorCooling);
	EXPECT_NEAR(ashrae->m_airChangeRate, 0.5, 1e-12);
	// A fractional count is cut, not rounded: 3.7 gives 3.
	EXPECT_EQ(ashrae->m_bedrooms, 3u);

	auto indoorUser = data("<Interface name=\"I\" type=\"EngineeringIndoor\"><ClimateTypeIndoor>IndoorUserData</ClimateTypeIndoor>"
						   "<ZEK:Parameter name=\"CustomIndoorTemperature\" unit=\"C\">22</ZEK:Parameter>"
						   "<ZEK:Parameter name=\"CustomIndoorRelativeHumidity\" unit=\"%\">40</ZEK:Parameter></Interface>");
	auto * iu = dynamic_cast<InterfaceDataIndoorUser *>(indoorUser.get());
	ASSERT_NE(iu, nullptr);
	// Parameters arrive in base units: 22 C becomes 22 + 273.15 = 295.15 K, and 40 % becomes the
	// fraction 0.4. The WTA records, by contrast, hold humidities as percentages such as 65.
	EXPECT_NEAR(iu->m_temperature, 295.15, 1e-9);
	EXPECT_NEAR(iu->m_relativeHumidity, 0.4, 1e-12);

	// outdoor: enabled processes from the flags
	auto outdoor = data("<Interface name=\"O\" type=\"EngineeringOutdoor\"><ClimateTypeOutdoor>OutdoorUserData</ClimateTypeOutdoor>"
						"<ZEK:Flag name=\"UseHeatCond\">1</ZEK:Flag></Interface>");
	// A flag may be written as 1 as well as true. Once one process is named, those left out count
	// as off.
	EXPECT_EQ(dynamic_cast<InterfaceDataOutdoorUser *>(outdoor.get())->m_boundaryConditions, (std::set<int>{BoundaryCond::BT_HeatConduction}));
	// every process named as off: none (the record is no new one, which the editor gives every process)
	const Interface allOff = readInterface("<Interface name=\"O\" type=\"EngineeringOutdoor\"><ClimateTypeOutdoor>OutdoorUserData"
		"</ClimateTypeOutdoor><ZEK:Flag name=\"UseHeatCond\">false</ZEK:Flag><ZEK:Flag name=\"UseVapDiff\">false</ZEK:Flag>"
		"<ZEK:Flag name=\"UseShortWaveRadiation\">false</ZEK:Flag><ZEK:Flag name=\"UseLongWaveRadiation\">false</ZEK:Flag>"
		"<ZEK:Flag name=\"UseStandardRain\">false</ZEK:Flag></Interface>");
	// The cast to a reference throws on a wrong type instead of giving null. The temporary record
	// lives until the end of the statement, which is long enough for this check.
	EXPECT_TRUE(dynamic_cast<InterfaceDataOutdoorUser &>(*allOff.createInterfaceData()).m_boundaryConditions.empty());
	EXPECT_TRUE(allOff.m_bcReferences.empty());
	// The stored name tells a flag that was read as false from one that was not given at all; the
	// value alone could not.
	EXPECT_FALSE(allOff.m_flag[Interface::IF_UseHeatCond].name.empty());

	// ground: humidity and capillary pressure kept consistent
	auto ground = data("<Interface name=\"G\" type=\"GroundContact\"><ClimateTypeGround>GroundDIN4108_3_Critical</ClimateTypeGround></Interface>");
	auto * g = dynamic_cast<InterfaceDataGround *>(ground.get());
	ASSERT_NE(g, nullptr);
	// No ground parameter is given, so both values come from the record's defaults, which already
	// match each other.
	EXPECT_NEAR(g->m_capillaryPressure, -41042.8, 0.1);
	EXPECT_NEAR(g->m_relativeHumidity, 0.9997, 1e-12);
	// Only the pressure is given, so the humidity must be derived from it. A pressure of 0 gives
	// exp(0), which is exactly 1, so the check below needs no tolerance.
	auto wet = data("<Interface name=\"G\" type=\"GroundContact\"><ClimateTypeGround>GroundDIN4108_B2_G1M</ClimateTypeGround>"
					"<ZEK:Parameter name=\"GroundCapillaryPressure\" unit=\"Pa\">0</ZEK:Parameter></Interface>");
	EXPECT_EQ(dynamic_cast<InterfaceDataGround *>(wet.get())->m_relativeHumidity, 1.0);

	// no record for detailed interfaces and for the DIN indoor climates
	EXPECT_EQ(data("<Interface name=\"D\" type=\"Detailed\"/>"), nullptr);
	// A null record is no error: the same climate generates its heat and vapour conditions when
	// the interface is read, as the Room case above shows. Callers have to expect null here.
	EXPECT_EQ(data("<Interface name=\"I\" type=\"EngineeringIndoor\"><ClimateTypeIndoor>IndoorDIN4108_2014</ClimateTypeIndoor></Interface>"), nullptr);
}


TEST(InterfaceReading, GroundUnitErrorsAreReported) {
	// A depth is a length, and W/m2K cannot be converted to one. The error has to come from the
	// read itself, not from a later use of the value.
	XmlFixture fx("<Interface name=\"G\" type=\"GroundContact\"><ClimateTypeGround>GroundWTA_6_2_2025</ClimateTypeGround>"
				  "<ZEK:Parameter name=\"GroundDepth\" unit=\"W/m2K\">2</ZEK:Parameter></Interface>");
	Interface i;
	EXPECT_THROW(i.readXML(fx.root()), ZEK::Exception);
}


TEST(InterfaceReading, OutOfRangeCountsAndDepthsAreRefused) {
	// The para text closes the quote of the name attribute and opens that of unit, so one string
	// supplies both attributes when the XML is put together below.
	struct Case { const char * climate; const char * para; const char * value; const char * message; };
	// The bedroom count is checked before it is cut to an integer: 0.5 is reported as 0.5, not as
	// 0. 3e9 lies above 2147483647, the largest 32-bit signed value. 1.#QNAN is how older Visual
	// C++ runtimes print NaN; every ordered comparison with NaN is false, so a check that only
	// asks for "too small" or "too large" would let it through.
	const Case cases[] = {
		{ "IndoorASHRAE160Intermediate", "ASHRAE160Bedrooms\" unit=\"---", "-1",
		  "Parameter 'ASHRAE160Bedrooms' of interface 'X' must lie between 1 and 2147483647 (value -1)." },
		{ "IndoorASHRAE160Intermediate", "ASHRAE160Bedrooms\" unit=\"---", "0.5",
		  "Parameter 'ASHRAE160Bedrooms' of interface 'X' must lie between 1 and 2147483647 (value 0.5)." },
		{ "IndoorASHRAE160Intermediate", "ASHRAE160Bedrooms\" unit=\"---", "3e9",
		  "Parameter 'ASHRAE160Bedrooms' of interface 'X' must lie between 1 and 2147483647 (value 3e+09)." },
		{ "IndoorASHRAE160Intermediate", "ASHRAE160Bedrooms\" unit=\"---", "1.#QNAN",
		  "Parameter 'ASHRAE160Bedrooms' of interface 'X' must lie between 1 and 2147483647 (value 1.#QNAN)." },
		{ "GroundWTA_6_2_2025", "GroundDepth\" unit=\"m", "-0.5",
		  "Parameter 'GroundDepth' of interface 'X' must not be negative (value -0.5 m)." },
	};
	for (const Case & c : cases) {
		// Searching backwards from position 0 can match only at the start, so this tests for the
		// prefix. The result picks both the interface type and the name of the climate element,
		// which have to fit together.
		const bool ground = std::string(c.climate).rfind("Ground", 0) == 0;
		const std::string xml = std::string("<Interface name=\"X\" type=\"") + (ground ? "GroundContact" : "EngineeringIndoor") +
			"\"><ClimateType" + (ground ? "Ground>" : "Indoor>") + c.climate + "</ClimateType" + (ground ? "Ground>" : "Indoor>") +
			"<ZEK:Parameter name=\"" + c.para + "\">" + c.value + "</ZEK:Parameter></Interface>";
		// The whole chain is compared, so the range message must be the only entry, without added
		// context.
		EXPECT_EQ(readError(xml), std::vector<std::string>{c.message}) << xml;
	}
	// the ends of the ranges are taken
	auto bedrooms = [](const char * value) {
		Interface i = readInterface(std::string("<Interface name=\"X\" type=\"EngineeringIndoor\">"
			"<ClimateTypeIndoor>IndoorASHRAE160Intermediate</ClimateTypeIndoor>"
			"<ZEK:Parameter name=\"ASHRAE160Bedrooms\" unit=\"---\">") + value + "</ZEK:Parameter></Interface>");
		// The count is copied out before the temporary record is destroyed, so the lambda returns
		// a value and not a reference into it.
		return dynamic_cast<InterfaceDataIndoorASHRAE160Intermediate &>(*i.createInterfaceData()).m_bedrooms;
	};
	EXPECT_EQ(bedrooms("1"), 1u);
	EXPECT_EQ(bedrooms("2147483647"), 2147483647u);
	Interface surface = readInterface("<Interface name=\"X\" type=\"GroundContact\"><ClimateTypeGround>GroundWTA_6_2_2025"
		"</ClimateTypeGround><ZEK:Parameter name=\"GroundDepth\" unit=\"m\">0</ZEK:Parameter></Interface>");
	// Only negative depths are refused, so 0, the ground surface, is kept as it is.
	EXPECT_EQ(dynamic_cast<InterfaceDataGround &>(*surface.createInterfaceData()).m_depth, 0.0);
}


TEST(InterfaceReading, FailedDetailedGenerationThrows) {
	Interface engineering;
	engineering.m_name = "Broken";
	// The interface is filled by hand because readXML would already throw for the missing climate.
	// Type 0 with unset selectors leads to the default model, whose setup fails during generation.
	engineering.m_type = Interface::IT_EngineeringIndoor;	// no indoor climate selected
	Interface target;
	std::vector<BoundaryCond> bcs;
	std::vector<ClimateCond> ccs;
	auto chain = thrownChain([&]() { engineering.generateDetailedInterface(target, bcs, ccs); });
	ASSERT_EQ(chain.size(), 1u);
	EXPECT_NE(chain[0].find("'Broken'"), std::string::npos);
	// A failed generation leaves both output lists as they were, so a caller does not end up with
	// half of the conditions.
	EXPECT_TRUE(bcs.empty());
	EXPECT_TRUE(ccs.empty());
}


// A heat or vapour exchange coefficient the interface's climate model takes over is refused, by
// the rule of the boundary conditions, when it is negative: the project opens, but neither the
// run nor a conversion into a detailed interface generates a condition from it. Values no model
// of the interface takes stay unjudged.
TEST(InterfaceReading, NegativeExchangeCoefficientsRefusedByTheirParameter) {
	struct Case {
		const char * type;
		const char * climate;		// the climate selection elements
		const char * para;
		const char * unit;
		const char * value;
		const char * message;		// null: generated without complaint
	};
	// A row names a parameter that its climate model takes over, or, further down, one that it
	// ignores. The ground contact row uses an outdoor coefficient. kg/m2sPa and s/m are the same
	// unit, as Pa is kg/(m s2), so the simplified ASHRAE row is reported in s/m. Values are
	// printed as numbers and not as typed: -3e-8 comes out as -3e-08.
	const Case cases[] = {
		{ "EngineeringIndoor", "<ClimateTypeIndoor>IndoorUserData</ClimateTypeIndoor>",
		  "CustomIndoorHeatTransferCoefficient", "W/m2K", "-8", "The exchange coefficient -8 W/m2K is negative, which "
		  "this quantity cannot be." },
		{ "EngineeringIndoor", "<ClimateTypeIndoor>IndoorUserData</ClimateTypeIndoor>",
		  "CustomIndoorVaporTransferCoefficient", "s/m", "-3e-8", "The exchange coefficient -3e-08 s/m is negative, "
		  "which this quantity cannot be." },
		{ "EngineeringIndoor", "<ClimateTypeIndoor>IndoorWTA</ClimateTypeIndoor><IndoorWTAType>IndoorWTAUserData"
		  "</IndoorWTAType>", "CustomIndoorHeatTransferCoefficient", "W/m2K", "-0.5", "The exchange coefficient -0.5 "
		  "W/m2K is negative, which this quantity cannot be." },
		{ "EngineeringIndoor", "<ClimateTypeIndoor>IndoorASHRAE160Simplified</ClimateTypeIndoor>",
		  "CustomIndoorVaporTransferCoefficient", "kg/m2sPa", "-1e-8", "The exchange coefficient -1e-08 s/m is "
		  "negative, which this quantity cannot be." },
		{ "EngineeringOutdoor", "<ClimateTypeOutdoor>OutdoorUserData</ClimateTypeOutdoor><ZEK:Flag name=\"UseHeatCond\">"
		  "true</ZEK:Flag>", "OutdoorHeatTransferCoefficient", "W/m2K", "-25", "The exchange coefficient -25 W/m2K is "
		  "negative, which this quantity cannot be." },
		{ "GroundContact", "<ClimateTypeGround>GroundDIN4108_3_Critical</ClimateTypeGround>",
		  "OutdoorVaporTransferCoefficient", "s/m", "-1e-9", "The exchange coefficient -1e-09 s/m is negative, which "
		  "this quantity cannot be." },
		// the ends of the physical range are taken
		{ "EngineeringIndoor", "<ClimateTypeIndoor>IndoorUserData</ClimateTypeIndoor>",
		  "CustomIndoorHeatTransferCoefficient", "W/m2K", "0", nullptr },
		{ "EngineeringIndoor", "<ClimateTypeIndoor>IndoorUserData</ClimateTypeIndoor>",
		  "CustomIndoorHeatTransferCoefficient", "W/m2K", "10000", nullptr },
		// the standard models use their own coefficients
		{ "EngineeringIndoor", "<ClimateTypeIndoor>IndoorDIN4108_2014</ClimateTypeIndoor>",
		  "CustomIndoorHeatTransferCoefficient", "W/m2K", "-8", nullptr },
		{ "EngineeringIndoor", "<ClimateTypeIndoor>IndoorWTA</ClimateTypeIndoor><IndoorWTAType>IndoorWTANormalLoad"
		  "</IndoorWTAType>", "CustomIndoorHeatTransferCoefficient", "W/m2K", "-8", nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.climate) + " " + c.para + " " + c.value);
		// This read lies outside any expectation, yet it must succeed for the refused rows too: an
		// exception from it fails the test.
		const Interface iface = readInterface(std::string("<Interface name=\"Surf\" type=\"") + c.type + "\">" + c.climate
			+ "<ZEK:Parameter name=\"" + c.para + "\" unit=\"" + c.unit + "\">" + c.value + "</ZEK:Parameter></Interface>");
		// The outputs are new for each row, so the checks for empty lists cannot be disturbed by
		// conditions of an earlier one.
		Interface target;
		std::vector<BoundaryCond> bcs;
		std::vector<ClimateCond> ccs;
		if (c.message == nullptr) {
			EXPECT_NO_THROW(iface.checkParameters());
			EXPECT_NO_THROW(iface.generateDetailedInterface(target, bcs, ccs));
			// Without this check a model that silently generated nothing would pass as well.
			EXPECT_FALSE(bcs.empty());
			// The rest of the loop builds a string from the message, which must not be null.
			continue;
		}
		// The rule that was broken comes first, then the parameter it was applied to.
		const std::vector<std::string> expected = { c.message,
			std::string("Invalid parameter '") + c.para + "' of interface 'Surf'." };
		const std::vector<std::string> generated = thrownChain([&]() { iface.generateDetailedInterface(target, bcs, ccs); });
		// At least two entries are required, as begin() + 2 would otherwise run past the end.
		ASSERT_GE(generated.size(), 2u);
		// Only the two innermost messages are compared, because they are common to both calls;
		// what the callers add around them may differ.
		EXPECT_EQ(std::vector<std::string>(generated.begin(), generated.begin() + 2), expected);
		EXPECT_TRUE(bcs.empty());
		EXPECT_TRUE(ccs.empty());
		// Both ways must refuse the value with the same reason, as a conversion can be asked for
		// without a preceding check.
		const std::vector<std::string> checked = thrownChain([&]() { iface.checkParameters(); });
		ASSERT_GE(checked.size(), 2u);
		EXPECT_EQ(std::vector<std::string>(checked.begin(), checked.begin() + 2), expected);
		// The outermost entry names the interface, so the user can find it among others.
		EXPECT_EQ(checked.back(), "Error in Interface definition 'Surf'.");
	}
}
