// Interface-model set-up of the editor and the questions about a model key.

#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/InterfaceModelKey.h>

#include <gtest/gtest.h>

using namespace KORVINA;

namespace {

// The climate types come in as plain int and default to the NUM_ value of their enumeration, which
// the tests below pass for a side without a choice. Defaults fill from the right, so a ground type
// can only be given after both an indoor and an outdoor value.
Interface makeInterface(Interface::type_t type, int indoor = Interface::NUM_CTI, int outdoor = Interface::NUM_CTO,
	int ground = Interface::NUM_CTG)
{
	Interface i;
	i.m_name = "Surface";
	i.m_type = type;
	// An int does not convert to an enumeration by itself, hence the casts here and in the next
	// two lines.
	i.m_climateTypeIndoor = static_cast<Interface::climateTypeIndoor_t>(indoor);
	i.m_climateTypeOutdoor = static_cast<Interface::climateTypeOutdoor_t>(outdoor);
	i.m_climateTypeGround = static_cast<Interface::climateTypeGround_t>(ground);
	return i;
}

} // namespace

// References entered by hand must survive the set-up: one goes in, and the same single entry has
// to be there afterwards, next to a model that is not null.
TEST(InterfaceModelSetup, ExternalInterfaceKeepsItsReferences) {
	Interface i = makeInterface(Interface::IT_External);
	i.m_bcReferences = { "HeatFromFMU" };
	i.setInterfaceModel();
	EXPECT_NE(i.interfaceModel(), nullptr);
	EXPECT_EQ(i.m_bcReferences, std::vector<std::string>{ "HeatFromFMU" });
}

// No reference is entered here, so whatever the list holds after the set-up was put there by
// setInterfaceModel().
TEST(InterfaceModelSetup, EngineeringIndoorGeneratesConditions) {
	Interface i = makeInterface(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorDIN4108_2014);
	i.setInterfaceModel();
	// An ASSERT, because the pointer is dereferenced below and a null model has to end the test
	// first.
	ASSERT_NE(i.interfaceModel(), nullptr);
	EXPECT_FALSE(i.m_bcReferences.empty());
	const std::shared_ptr<ClimateModelDataBase> data = i.interfaceModel()->climateModelData();
	EXPECT_NE(data, nullptr);
	// a second set-up does not pile up references
	const std::vector<std::string> refs = i.m_bcReferences;
	// The whole list is compared with the one kept from the first call, so a lost or reordered
	// reference fails as well as a repeated one.
	i.setInterfaceModel();
	EXPECT_EQ(i.m_bcReferences, refs);
}

// Copies of an interface point to the same model object. A new set-up must give the interface
// another object instead of changing the shared one, or earlier copies would change with it.
TEST(InterfaceModelSetup, SecondSetUpReplacesModelButCopiesKeepTheFirst) {
	Interface i = makeInterface(Interface::IT_EngineeringOutdoor, Interface::NUM_CTI, Interface::CTO_OutdoorDIN4108);
	i.setInterfaceModel();
	const InterfaceModelBase * first = i.interfaceModel();
	// The copy has to be made before the second set-up. It is expected to go on holding the first
	// model, so that the address in first stays taken and differs from that of the new model.
	const Interface copy = i;
	EXPECT_EQ(copy.interfaceModel(), first);
	i.setInterfaceModel();
	EXPECT_NE(i.interfaceModel(), first);
	EXPECT_EQ(copy.interfaceModel(), first);
}

// The climate type alone does not decide. CTI_IndoorDIN4108_2014 under IT_Detailed is expected to
// be false, and user data counts as constant indoors but not outdoors.
TEST(InterfaceModelSetup, ConstantTemperatureRHKeys) {
	struct Case { InterfaceModelKey key; bool constant; };
	const Case cases[] = {
		{ InterfaceModelKey(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorDIN4108_2001Downwards, 3, 4), true },
		{ InterfaceModelKey(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorUserData, 3, 4), true },
		{ InterfaceModelKey(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA, 3, 4), false },
		{ InterfaceModelKey(Interface::IT_EngineeringOutdoor, 8, Interface::CTO_OutdoorDIN4108, 4), true },
		{ InterfaceModelKey(Interface::IT_EngineeringOutdoor, 8, Interface::CTO_OutdoorUserData, 4), false },
		{ InterfaceModelKey(Interface::IT_GroundContact, 8, 3, Interface::CTG_GroundDIN4108_B2_G1M), true },
		{ InterfaceModelKey(Interface::IT_GroundContact, 8, 3, Interface::CTG_GroundDIN4108_3_L1M), true },
		{ InterfaceModelKey(Interface::IT_GroundContact, 8, 3, Interface::CTG_GroundDIN4108_3_Critical), false },
		{ InterfaceModelKey(Interface::IT_Detailed, Interface::CTI_IndoorDIN4108_2014, 0, 0), false },
	};
	// The four parts of the key are printed on failure, since the rows carry no name to tell them
	// apart.
	for (const Case & c : cases)
		EXPECT_EQ(c.key.isConstantTemperatureRH(), c.constant) << c.key.m_type << " " << c.key.m_climateTypeIndoor
			<< " " << c.key.m_climateTypeOutdoor << " " << c.key.m_climateTypeGround;
}

// An interface gets either two generated names or none. None are expected without an indoor type,
// for outdoor user data, and for detailed and external interfaces.
TEST(InterfaceModelSetup, GeneratedClimateConditionNames) {
	struct Case { Interface iface; std::size_t count; };
	const Case cases[] = {
		{ makeInterface(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA), 2 },
		{ makeInterface(Interface::IT_EngineeringIndoor), 0 },
		{ makeInterface(Interface::IT_EngineeringOutdoor, Interface::NUM_CTI, Interface::CTO_OutdoorDIN4108), 2 },
		{ makeInterface(Interface::IT_EngineeringOutdoor, Interface::NUM_CTI, Interface::CTO_OutdoorUserData), 0 },
		{ makeInterface(Interface::IT_GroundContact, Interface::NUM_CTI, Interface::NUM_CTO, Interface::CTG_GroundWTA_6_2_2025), 2 },
		{ makeInterface(Interface::IT_Detailed), 0 },
		{ makeInterface(Interface::IT_External), 0 },
	};
	for (const Case & c : cases) {
		const InterfaceModelKey key(c.iface);
		const std::map<int, std::string> names = ClimateModelDataBase::generatedClimateCondNames(key, c.iface);
		ASSERT_EQ(names.size(), c.count) << key.m_type;
		// With no names expected, the lookups below would fail, so such a row ends here.
		if (c.count == 0)
			continue;
		// Both quantities are looked up in a map of size two, which leaves no room for a third.
		// The casts are needed because the map is keyed by int.
		for (int q : { static_cast<int>(ClimateCond::CT_Temperature), static_cast<int>(ClimateCond::CT_RelativeHumidity) }) {
			// Checked with ASSERT because at() throws for a key that is not in the map.
			ASSERT_EQ(names.count(q), 1u);
			// The name in the map and the one asked for singly must agree, so that a condition can
			// be found by either way.
			EXPECT_EQ(names.at(q), ClimateModelDataBase::generatedClimateCondName(q, key, c.iface.m_name));
			EXPECT_FALSE(names.at(q).empty());
		}
	}
}
