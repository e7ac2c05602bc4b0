#include <gtest/gtest.h>

#include <KORVINA/ClimateModelData.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/InterfaceModelBaseTemplate.h>

using namespace KORVINA;

namespace {

Interface makeInterface(const std::string & name, Interface::type_t type) {
	Interface iface;
	iface.m_name = name;
	iface.m_type = type;
	return iface;
}

/*! Runs the model of the interface's key with the given record, as the interface reader does. */
std::shared_ptr<InterfaceModelBase> setupModel(Interface & iface, const InterfaceDataBase * data, bool * ok = nullptr) {
	std::shared_ptr<InterfaceModelBase> model = createInterfaceModel(InterfaceModelKey(iface));
	const bool res = model->setupAndGenerate(iface, data);
	if (ok != nullptr)
		*ok = res;
	return model;
}

} // namespace


TEST(InterfaceModelKey, DefaultIsNotSetAndInterfaceKeyCopiesSelectors) {
	const InterfaceModelKey k;
	EXPECT_EQ(k, InterfaceModelKey(5, 8, 3, 4));
	Interface iface;
	iface.m_type = Interface::IT_GroundContact;
	iface.m_climateTypeGround = Interface::CTG_GroundDIN4108_3_Critical;
	EXPECT_EQ(InterfaceModelKey(iface), InterfaceModelKey(3, 8, 3, 2));
}


TEST(InterfaceModelKey, NeedsLocationClimate) {
	struct Case { InterfaceModelKey key; bool needs; };
	const Case cases[] = {
		{ {0, 3, 3, 4}, true }, { {0, 4, 3, 4}, true }, { {0, 5, 3, 4}, true }, { {0, 6, 3, 4}, true },
		{ {0, 7, 3, 4}, false }, { {0, 2, 3, 4}, false },
		{ {1, 8, 0, 4}, false }, { {1, 8, 1, 4}, true }, { {1, 8, 2, 4}, true },
		{ {3, 8, 3, 0}, false }, { {3, 8, 3, 1}, true }, { {3, 8, 3, 2}, false }, { {3, 8, 3, 3}, true },
		{ {2, 3, 1, 1}, false }, { {4, 3, 1, 1}, false }, { {5, 3, 1, 1}, false },
	};
	for (const Case & c : cases)
		EXPECT_EQ(c.key.needsLocationClimate(), c.needs) << c.key.m_type << " " << c.key.m_climateTypeIndoor
														 << " " << c.key.m_climateTypeOutdoor << " " << c.key.m_climateTypeGround;
}


template <typename T>
bool modelIs(const InterfaceModelKey & key) {
	return dynamic_cast<T*>(createInterfaceModel(key).get()) != nullptr;
}


TEST(InterfaceModelFactory, ChoosesModelByKey) {
	EXPECT_TRUE((modelIs<InterfaceModelBaseTemplate<0, 3> >({0, 3, 1, 1})));
	EXPECT_TRUE((modelIs<InterfaceModelBaseTemplate<1, 2> >({1, 0, 2, 0})));
	EXPECT_TRUE((modelIs<InterfaceModelBaseTemplate<2, -1> >({2, 9, 9, 9})));
	EXPECT_TRUE((modelIs<InterfaceModelBaseTemplate<3, 3> >({3, 8, 3, 3})));
	// External, selectors not set or out of range, type not set
	for (const InterfaceModelKey & k : {InterfaceModelKey(4, 0, 0, 0), InterfaceModelKey(0, 8, 3, 4), InterfaceModelKey(0, -1, 3, 4),
										InterfaceModelKey(1, 8, 3, 4), InterfaceModelKey(3, 8, 3, 4), InterfaceModelKey(5, 0, 0, 0)})
		EXPECT_TRUE(modelIs<InterfaceModelBaseDefault>(k));

	std::unique_ptr<InterfaceModelBase> m = createInterfaceModel({0, 2, 3, 4});
	EXPECT_FALSE(m->isValid());
	EXPECT_EQ(m->key(), InterfaceModelKey());
	EXPECT_TRUE(m->climateConditions().empty());
	EXPECT_TRUE(m->boundaryConditions().empty());
}


TEST(InterfaceModelFactory, DefaultModelFailsAndHasNothingData) {
	Interface iface = makeInterface("Ext", Interface::IT_External);
	bool ok = true;
	std::shared_ptr<InterfaceModelBase> model = setupModel(iface, nullptr, &ok);
	EXPECT_FALSE(ok);
	ASSERT_NE(model->climateModelData(), nullptr);
	EXPECT_NE(dynamic_cast<ClimateModelDataNothing*>(model->climateModelData().get()), nullptr);
	EXPECT_TRUE(model->boundaryConditions().empty());
}


TEST(InterfaceModelBase, DetailedKeepsReferencesAndGeneratesNothing) {
	Interface iface = makeInterface("Left", Interface::IT_Detailed);
	iface.m_bcReferences = {"A", "B"};
	bool ok = false;
	std::shared_ptr<InterfaceModelBase> model = setupModel(iface, nullptr, &ok);
	EXPECT_TRUE(ok);
	EXPECT_EQ(iface.m_bcReferences, (std::vector<std::string>{"A", "B"}));
	EXPECT_TRUE(model->boundaryConditions().empty());
	EXPECT_TRUE(model->isValid());
	std::vector<ClimateCond> none;
	EXPECT_TRUE(model->completeClimateData(none, nullptr, true, ClimateDataFileOptions()));
}


namespace {

/*! Names of the generated boundary conditions in map order. */
std::vector<std::string> bcNames(const InterfaceModelBase & model) {
	std::vector<std::string> names;
	for (const auto & bc : model.boundaryConditions())
		names.push_back(bc.second.m_name);
	return names;
}

double para(const BoundaryCond & bc, BoundaryCond::para_t p) {
	return bc.m_para[p].value;
}

} // namespace


TEST(InterfaceModelBase, OutdoorUserDataGeneratesEnabledConditionsOnly) {
	Interface iface = makeInterface("Facade", Interface::IT_EngineeringOutdoor);
	iface.m_climateTypeOutdoor = Interface::CTO_OutdoorUserData;
	iface.m_bcReferences = {"Stale"};
	InterfaceDataOutdoorUser rec;
	rec.m_boundaryConditions = {BoundaryCond::BT_HeatConduction, BoundaryCond::BT_WindDrivenRain};
	rec.m_heatTransferCoefficient = 17;
	bool ok = false;
	std::shared_ptr<InterfaceModelBase> model = setupModel(iface, &rec, &ok);
	ASSERT_TRUE(ok);
	EXPECT_EQ(iface.m_bcReferences, (std::vector<std::string>{"Facade:OutdoorHeatConduction", "Facade:OutdoorWindDrivenRain"}));
	EXPECT_TRUE(model->climateConditions().empty());
	EXPECT_EQ(iface.m_otherSideType, Interface::OST_SideOutdoor);
	const BoundaryCond & hc = model->boundaryConditions().at(BoundaryCond::BT_HeatConduction);
	EXPECT_DOUBLE_EQ(para(hc, BoundaryCond::BP_ExchangeCoefficient), 17);
	EXPECT_EQ(hc.m_ccReferences[ClimateCond::CT_Temperature], "[current location]::Temperature");
	const BoundaryCond & rain = model->boundaryConditions().at(BoundaryCond::BT_WindDrivenRain);
	EXPECT_EQ(rain.m_kind, BoundaryCond::BK_StandardRainModel);
	EXPECT_DOUBLE_EQ(para(rain, BoundaryCond::BP_ExposureCoefficient), 0.7);
	EXPECT_EQ(rain.m_ccReferences[ClimateCond::CT_RainFluxHorizontal], "[current location]::RainFluxHorizontal");
	EXPECT_EQ(rain.m_ccReferences[ClimateCond::CT_WindVelocity], "[current location]::WindVelocity");

	// ASHRAE 160 outdoor: all five kinds, rain by the ASHRAE model
	Interface a = makeInterface("South", Interface::IT_EngineeringOutdoor);
	a.m_climateTypeOutdoor = Interface::CTO_OutdoorASHRAE160;
	InterfaceDataOutdoorASHRAE160 arec;
	arec.m_boundaryConditions = {0, 1, 2, 3, 4};
	arec.m_rainDepositionFactor = 0.35;
	model = setupModel(a, &arec, &ok);
	ASSERT_TRUE(ok);
	EXPECT_EQ(a.m_bcReferences, (std::vector<std::string>{"South:OutdoorHeatConduction", "South:OutdoorVaporDiffusion",
		"South:OutdoorWindDrivenRain", "South:OutdoorShortWaveRadiation", "South:OutdoorLongWaveRadiation"}));
	const BoundaryCond & arain = model->boundaryConditions().at(BoundaryCond::BT_WindDrivenRain);
	EXPECT_EQ(arain.m_kind, BoundaryCond::BK_ASHRAE160RainModel);
	EXPECT_DOUBLE_EQ(para(arain, BoundaryCond::BP_RainDepositionFactor), 0.35);
	EXPECT_EQ(model->boundaryConditions().at(BoundaryCond::BT_LongWaveRadiation).m_ccReferences[ClimateCond::CT_LWRadiationSkyEmission],
			  "[current location]::LWRadiationSkyEmission");

	// without any enabled kind nothing is generated, but generation succeeds
	Interface n = makeInterface("Bare", Interface::IT_EngineeringOutdoor);
	n.m_climateTypeOutdoor = Interface::CTO_OutdoorUserData;
	InterfaceDataOutdoorUser empty;
	model = setupModel(n, &empty, &ok);
	EXPECT_TRUE(ok);
	EXPECT_TRUE(n.m_bcReferences.empty());
}


TEST(InterfaceModelBase, IndoorDIN4108GeneratesConstantClimate) {
	Interface iface = makeInterface("Inner", Interface::IT_EngineeringIndoor);
	iface.m_climateTypeIndoor = Interface::CTI_IndoorDIN4108_2014;
	bool ok = false;
	std::shared_ptr<InterfaceModelBase> model = setupModel(iface, nullptr, &ok);
	ASSERT_TRUE(ok);
	ASSERT_EQ(model->climateConditions().size(), 2u);
	const ClimateCond & t = model->climateConditions().at(ClimateCond::CT_Temperature);
	EXPECT_EQ(t.m_name, "Inner:IndoorTemperatureDIN4108_2014");
	EXPECT_EQ(t.m_kind, ClimateCond::CK_Constant);
	EXPECT_NEAR(t.m_para[ClimateCond::CP_ConstantValue].value, 293.15, 1e-9);
	const ClimateCond & rh = model->climateConditions().at(ClimateCond::CT_RelativeHumidity);
	EXPECT_EQ(rh.m_name, "Inner:IndoorRelativeHumidityDIN4108_2014");
	EXPECT_NEAR(rh.m_para[ClimateCond::CP_ConstantValue].get_value(ZEK::Unit("%")), 50, 1e-9);

	EXPECT_EQ(bcNames(*model), (std::vector<std::string>{"Inner:IndoorHeatConduction", "Inner:IndoorVaporDiffusion"}));
	const BoundaryCond & hc = model->boundaryConditions().at(BoundaryCond::BT_HeatConduction);
	EXPECT_DOUBLE_EQ(para(hc, BoundaryCond::BP_ExchangeCoefficient), 8);
	EXPECT_EQ(hc.m_ccReferences[ClimateCond::CT_Temperature], t.m_name);
	const BoundaryCond & vd = model->boundaryConditions().at(BoundaryCond::BT_VaporDiffusion);
	EXPECT_DOUBLE_EQ(para(vd, BoundaryCond::BP_ExchangeCoefficient), 5e-6);
	EXPECT_EQ(vd.m_ccReferences[ClimateCond::CT_RelativeHumidity], rh.m_name);
	EXPECT_EQ(iface.m_otherSideType, Interface::OST_SideIndoor);
	EXPECT_EQ(model->key(), InterfaceModelKey(0, 2, 3, 4));
	EXPECT_TRUE(model->isValid());
	// constant climate: nothing to complete
	std::vector<ClimateCond> none;
	EXPECT_TRUE(model->completeClimateData(none, nullptr, true, ClimateDataFileOptions()));
}


TEST(InterfaceModelBase, IndoorUserDataNamesCarryValues) {
	Interface iface = makeInterface("Room", Interface::IT_EngineeringIndoor);
	iface.m_climateTypeIndoor = Interface::CTI_IndoorUserData;
	InterfaceDataIndoorUser rec;
	rec.m_temperature = 21.5 + 273.15;
	rec.m_relativeHumidity = 0.48;
	rec.m_heatTransferCoefficient = 6;
	bool ok = false;
	std::shared_ptr<InterfaceModelBase> model = setupModel(iface, &rec, &ok);
	ASSERT_TRUE(ok);
	EXPECT_EQ(model->climateConditions().at(0).m_name, "Room:IndoorTemperatureUser_21.5");
	EXPECT_EQ(model->climateConditions().at(1).m_name, "Room:IndoorRelativeHumidityUser_48.0");
	EXPECT_DOUBLE_EQ(para(model->boundaryConditions().at(0), BoundaryCond::BP_ExchangeCoefficient), 6);
	EXPECT_EQ(model->boundaryConditions().at(0).m_ccReferences[0], "Room:IndoorTemperatureUser_21.5");
}


TEST(InterfaceModelBase, LocationDependentIndoorModelsNeedCompletion) {
	Interface iface = makeInterface("Inner", Interface::IT_EngineeringIndoor);
	iface.m_climateTypeIndoor = Interface::CTI_IndoorWTA;
	const InterfaceDataIndoorWTA2014 rec(Interface::IWTA_IndoorWTAHighLoad);
	bool ok = false;
	std::shared_ptr<InterfaceModelBase> model = setupModel(iface, &rec, &ok);
	ASSERT_TRUE(ok);
	EXPECT_EQ(iface.m_indoorWTAType, Interface::IWTA_IndoorWTAHighLoad);
	EXPECT_EQ(model->climateConditions().at(0).m_name, "Inner:IndoorTemperatureWTA");
	EXPECT_EQ(model->climateConditions().at(0).m_kind, ClimateCond::CK_WTX);
	EXPECT_DOUBLE_EQ(para(model->boundaryConditions().at(1), BoundaryCond::BP_ExchangeCoefficient), 2.5e-8);
	// the project does not hold the generated conditions: incomplete
	std::vector<ClimateCond> conds;
	EXPECT_FALSE(model->completeClimateData(conds, nullptr, true, ClimateDataFileOptions()));
	// the conditions are there but no climate data: generation fails
	conds.push_back(model->climateConditions().at(0));
	conds.push_back(model->climateConditions().at(1));
	EXPECT_FALSE(model->completeClimateData(conds, nullptr, true, ClimateDataFileOptions()));
}


TEST(InterfaceModelBase, ASHRAE160IntermediateMarksInterface) {
	Interface target = makeInterface("Inner", Interface::IT_Detailed);
	Interface source = makeInterface("Inner", Interface::IT_EngineeringIndoor);
	source.m_climateTypeIndoor = Interface::CTI_IndoorASHRAE160Intermediate;
	InterfaceDataIndoorASHRAE160Intermediate rec;
	rec.m_occupancy = 1;
	rec.m_ventilation = 2;
	rec.m_dehumidify = true;
	rec.m_bedrooms = 3;
	rec.m_airChangeRate = 0.5;
	std::shared_ptr<InterfaceModelBase> model = createInterfaceModel(InterfaceModelKey(source));
	model->setup(source, &rec);
	// generating into another interface (the detailed form) marks that one, which stays Detailed
	ASSERT_TRUE(model->generateConditions(target, &rec));
	EXPECT_EQ(target.m_type, Interface::IT_Detailed);
	EXPECT_EQ(target.m_climateTypeIndoor, Interface::CTI_IndoorASHRAE160Intermediate);
	EXPECT_EQ(target.m_indoorASHRAE160OccupancyType, Interface::IAO_ASHRAE160UserDefinedMoisture);
	EXPECT_EQ(target.m_indoorASHRAE160VentilationType, Interface::IAV_ASHRAE160VentUserDefined);
	EXPECT_TRUE(target.flagOn(Interface::IF_ASHRAE160Dehumidify));
	EXPECT_FALSE(target.flagOn(Interface::IF_UseIndoorCooling));
	EXPECT_EQ(target.m_flag[Interface::IF_UseIndoorCooling].name, "UseIndoorCooling");
	EXPECT_EQ(target.m_para[Interface::IP_ASHRAE160Bedrooms].name, "ASHRAE160Bedrooms");
	EXPECT_DOUBLE_EQ(target.m_para[Interface::IP_ASHRAE160Bedrooms].value, 3);
	EXPECT_DOUBLE_EQ(target.m_para[Interface::IP_ASHRAE160AirChangeRate].get_value(ZEK::Unit("1/h")), 0.5);
	EXPECT_TRUE(target.m_para[Interface::IP_ASHRAE160VentilationRate].name.empty());
	EXPECT_EQ(target.m_otherSideType, Interface::OST_SideIndoor);
}


TEST(InterfaceModelBase, GroundModels) {
	// depth below 1 m: humidity generated, temperature from the location climate
	Interface l1m = makeInterface("Floor", Interface::IT_GroundContact);
	l1m.m_climateTypeGround = Interface::CTG_GroundDIN4108_3_L1M;
	InterfaceDataGround rec(Interface::CTG_GroundDIN4108_3_L1M);
	rec.m_relativeHumidity = 1.2;
	bool ok = false;
	std::shared_ptr<InterfaceModelBase> model = setupModel(l1m, &rec, &ok);
	ASSERT_TRUE(ok);
	ASSERT_EQ(model->climateConditions().size(), 1u);
	const ClimateCond & rh = model->climateConditions().at(ClimateCond::CT_RelativeHumidity);
	EXPECT_EQ(rh.m_name, "Floor_GroundRelativeHumidityDIN4108_3_L1M");
	EXPECT_NEAR(rh.m_para[ClimateCond::CP_ConstantValue].get_value(ZEK::Unit("%")), 100, 1e-9);
	const BoundaryCond & hc = model->boundaryConditions().at(BoundaryCond::BT_HeatConduction);
	EXPECT_EQ(hc.m_name, "Floor:GroundHeatConduction");
	EXPECT_EQ(hc.m_ccReferences[ClimateCond::CT_Temperature], "[current location]::Temperature");
	EXPECT_DOUBLE_EQ(para(hc, BoundaryCond::BP_ExchangeCoefficient), 109);
	EXPECT_EQ(model->boundaryConditions().at(1).m_ccReferences[ClimateCond::CT_RelativeHumidity], rh.m_name);
	EXPECT_EQ(l1m.m_otherSideType, Interface::OST_SideGround);

	// liquid transport: water contact and a constant pressure head
	Interface g = makeInterface("Cellar", Interface::IT_GroundContact);
	g.m_climateTypeGround = Interface::CTG_GroundDIN4108_B2_G1M;
	InterfaceDataGround wet(Interface::CTG_GroundDIN4108_B2_G1M);
	wet.m_useLiquidTransport = true;
	wet.m_capillaryPressure = -9807 * 2;
	wet.m_relativeHumidity = 1.05;
	model = setupModel(g, &wet, &ok);
	ASSERT_TRUE(ok);
	EXPECT_EQ(g.m_bcReferences, (std::vector<std::string>{"Cellar:GroundHeatConduction", "Cellar:GroundVaporDiffusion",
														  "Cellar:GroundWaterContact"}));
	const ClimateCond & ph = model->climateConditions().at(ClimateCond::CT_PressureHead);
	EXPECT_EQ(ph.m_name, "Cellar_GroundPressureHeadDIN4108");
	EXPECT_DOUBLE_EQ(ph.m_para[ClimateCond::CP_ConstantValue].value, -2.0);
	const BoundaryCond & wc = model->boundaryConditions().at(BoundaryCond::BT_WaterContact);
	EXPECT_EQ(wc.m_ccReferences[ClimateCond::CT_PressureHead], ph.m_name);
	EXPECT_EQ(wc.m_ccReferences[ClimateCond::CT_Temperature], "Cellar_GroundTemperatureDIN4108");
	EXPECT_DOUBLE_EQ(para(model->boundaryConditions().at(0), BoundaryCond::BP_ExchangeCoefficient), 1000);
	// the ground humidity is limited to 100 %
	EXPECT_NEAR(model->climateConditions().at(ClimateCond::CT_RelativeHumidity).m_para[ClimateCond::CP_ConstantValue]
				.get_value(ZEK::Unit("%")), 100, 1e-9);

	// critical ground without record: defaults, sine temperature
	Interface c = makeInterface("Deep", Interface::IT_GroundContact);
	c.m_climateTypeGround = Interface::CTG_GroundDIN4108_3_Critical;
	model = setupModel(c, nullptr, &ok);
	ASSERT_TRUE(ok);
	EXPECT_EQ(model->climateConditions().at(0).m_kind, ClimateCond::CK_Sinus);
	EXPECT_DOUBLE_EQ(para(model->boundaryConditions().at(0), BoundaryCond::BP_ExchangeCoefficient), 109);
	EXPECT_EQ(model->boundaryConditions().size(), 2u);

	// WTA 2025 ground: generated pair, fixed coefficients
	Interface w = makeInterface("Cellar", Interface::IT_GroundContact);
	w.m_climateTypeGround = Interface::CTG_GroundWTA_6_2_2025;
	model = setupModel(w, nullptr, &ok);
	ASSERT_TRUE(ok);
	EXPECT_EQ(model->climateConditions().at(0).m_name, "Cellar_GroundTemperatureWTA2025");
	EXPECT_DOUBLE_EQ(para(model->boundaryConditions().at(0), BoundaryCond::BP_ExchangeCoefficient), 1000);
}


TEST(InterfaceModelBase, SharedBetweenInterfaceCopies) {
	Interface a = makeInterface("Inner", Interface::IT_EngineeringIndoor);
	a.m_climateTypeIndoor = Interface::CTI_IndoorDIN4108_2014;
	a.m_interfaceModel = createInterfaceModel(InterfaceModelKey(a));
	std::weak_ptr<InterfaceModelBase> watch = a.m_interfaceModel;
	{
		Interface b(a);
		Interface c;
		c = b;
		EXPECT_EQ(c.m_interfaceModel.get(), a.m_interfaceModel.get());
		a = Interface();
		EXPECT_FALSE(watch.expired());
	}
	EXPECT_TRUE(watch.expired());
}
