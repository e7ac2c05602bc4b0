// Time and state updates of the model, the right-hand side with its flux and source sums, and
// the post-step evaluation.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/SolverSettings.h>

#include <KORVINA_MODEL/AirSolver.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBEAir.h>

#include <KorvinaTest/MessageRecorder.h>

#include "FakeModules.h"
#include "PhysATestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::FakeBE;

namespace {

typedef KORVINA::ClimateCond CC;
typedef WTX::ClimateDataLoader Loader;

/*! Inner flux module that counts its calls and writes a fixed value into its flux slot. */
class CountingFlux : public KorvinaModelTest::NamedModule<AbstractModuleFlux> {
public:
	CountingFlux() : NamedModule("CountingFlux", 1) {}
	void updateFlux(unsigned int side) override {
		++m_calls;
		currentModel()->m_sideFluxes[side][1] = m_value;
	}
	bool requiresPostStepUpdate(double) override { return m_post; }
	int		m_calls = 0;
	double	m_value = 0;
	bool	m_post = false;
};

/*! Source module writing two terms into the slots behind the summation slot. */
class TwoTermSource : public KorvinaModelTest::NamedModule<AbstractModuleSource> {
public:
	TwoTermSource() : NamedModule("TwoTermSource", 1) {}
	void updateSources(unsigned int element) override {
		double * row = currentModel()->m_elementSources[element].data();
		row[1] = 1.5 * (element + 1);
		row[2] = 0.25;
	}
};

/*! Two elements with one balance equation, linked by one inner side (flux row: total, one
	term); each element has a source row of the summation slot and two source terms. */
struct TwoCells {
	TwoCells() {
		be = new FakeBE({ static_cast<int>(BE_ENERGY) });
		model.setupEquations(be);
		model.m_elements.resize(2);
		for (unsigned int i = 0; i < 2; ++i) {
			model.m_elements[i].m_number = i;
			model.m_elements[i].m_volume = 1;
		}
		model.m_sides.resize(1);
		model.m_sides[0].m_area = 1;
		model.m_sides[0].m_direction = 0;
		model.m_elements[0].m_sides[Element::SL_UpperX] = 0;
		model.m_elements[1].m_sides[Element::SL_LowerX] = 0;
		fluxRow.assign(2, 0);
		model.m_sideFluxes.push_back(fluxRow.data());
		model.m_innerFluxTermCounts = { 1 };
		model.m_nElementSources = 3;
		model.m_sourceTermCounts = { 2 };
		model.m_elementSources.assign(2, std::vector<double>(3, 0));
		model.m_elementSourceSums.assign(2, std::vector<double>(1, 0));
		model.m_nElements = 2;
		model.m_n = 2;
		model.m_y = { 1, 1 };
		model.m_yNew = { 1, 1 };
		model.m_ydot = { 0, 0 };
		flux = new CountingFlux;
		model.m_fluxModules.emplace_back(flux);
		source = new TwoTermSource;
		model.m_sourceModules.emplace_back(source);
	}
	KorvinaTest::MessageRecorder	rec;
	ModelImpl						model;
	std::vector<double>				fluxRow;
	FakeBE *						be = nullptr;
	CountingFlux *					flux = nullptr;
	TwoTermSource *					source = nullptr;
};

/*! A daily sine of the temperature around mean with amplitude 5 K, prepared for evaluation. */
CC dailySine(const std::string & name, double mean) {
	CC cc;
	cc.m_name = name;
	cc.m_type = CC::CT_Temperature;
	cc.m_kind = CC::CK_Sinus;
	cc.m_para[CC::CP_MeanValue] = ZEK::Parameter("MeanValue", mean, "K");
	cc.m_para[CC::CP_Amplitude1] = ZEK::Parameter("Amplitude1", 5, "K");
	cc.m_para[CC::CP_OscPeriod1] = ZEK::Parameter("OscPeriod1", 86400, "s");
	cc.m_para[CC::CP_PhaseShift1] = ZEK::Parameter("PhaseShift1", 0, "s");
	cc.prepareCalculation();
	return cc;
}

} // namespace


TEST(Evaluation, ClimateFollowsTimeChangesOnly) {
	TwoCells g;
	std::vector<CC> & conds = g.model.m_project.m_conditions.m_climateConditions;
	conds.push_back(dailySine("Outside", 263.15));
	g.model.setTime(0);
	EXPECT_NEAR(conds[0].m_currentValue, 263.15, 1e-9);
	EXPECT_DOUBLE_EQ(g.model.m_tLastCompletedStep, 0) << "the first time starts the output integration";

	// a marker survives a second call with the same time: the climate is updated once
	conds[0].m_currentValue = -1;
	g.model.setTime(0);
	EXPECT_EQ(conds[0].m_currentValue, -1);
	g.model.setTime(21600);
	EXPECT_NEAR(conds[0].m_currentValue, 268.15, 1e-9) << "a quarter of the period later: the crest";
	EXPECT_DOUBLE_EQ(g.model.t(), 21600);
}


TEST(Evaluation, LocationClimateValuesByConditionType) {
	TwoCells g;
	KORVINA::Project & project = g.model.m_project;
	project.m_init.m_climateDataFilePath = ZEK::Path("location.c6b");
	project.m_init.m_intpara[KORVINA::Init::IP_StartYear].set("StartYear", 2020);
	WTX::SolarRadiationModel & solar = g.model.m_solarRadiationModel;
	Loader & loader = solar.m_climateDataLoader;
	const double annual[Loader::NUM_CLIMATE_COMPONENTS] = { 10, 60, 500, 100, 90, 4, 300, 99000, 3.6 };
	for (int c = 0; c < Loader::NUM_CLIMATE_COMPONENTS; ++c)
		loader.m_data[c].assign(Loader::HOURS_PER_YEAR, annual[c]);
	loader.checkDataQuality();
	solar.addSurface(0, 0);

	const struct {
		CC::condition_t	type;
		double			expected;	// NaN: compare with the solar model's horizontal direct radiation
	} cases[] = {
		{ CC::CT_Temperature,				283.15 },
		{ CC::CT_RelativeHumidity,			0.6 },
		{ CC::CT_RainFluxHorizontal,		0.001 },
		{ CC::CT_WindDirection,				90 * 0.01745329252 },
		{ CC::CT_WindVelocity,				4 },
		{ CC::CT_SWRadiationDirect,			std::nan("") },
		{ CC::CT_SWRadiationDiffuse,		100 },
		{ CC::CT_LWRadiationSkyEmission,	300 },
		{ CC::CT_GasPressure,				12345 },	// not taken from the location data: keeps its value
	};
	std::vector<CC> & conds = project.m_conditions.m_climateConditions;
	for (const auto & c : cases) {
		conds.emplace_back(c.type);
		conds.back().m_kind = CC::CK_WTX;	// also the gas pressure, as the location set-up creates it
		conds.back().m_currentValue = 12345;
	}
	const double noon = 172 * 86400 + 12 * 3600;
	g.model.setTime(noon);
	double direct = 0, diffuse = 0, incidence = 0;
	solar.radiationLoad(0, direct, diffuse, incidence);
	EXPECT_GT(direct, 0) << "a summer noon has sun";
	for (std::size_t i = 0; i < conds.size(); ++i) {
		const double expected = std::isnan(cases[i].expected) ? direct : cases[i].expected;
		EXPECT_NEAR(conds[i].m_currentValue, expected, 1e-9) << conds[i].m_name;
	}
}


TEST(Evaluation, AirFlowFollowsLaterTimeChanges) {
	// one air-permeable element exchanging air with an ambient pressure 10 Pa above the reference
	KorvinaModelTest::RowModel row({ 0.1 });
	row.setMaterial(PORA::Material());
	row.model.m_halfBandwidth = 1;
	KORVINA::SolverSettings & settings = row.model.m_project.m_init.m_solverSettings;
	settings.m_para[KORVINA::SolverSettings::P_AbsTolAir].set("AbsTolAir", 1e-8);
	settings.m_para[KORVINA::SolverSettings::P_RelTol].set("RelTol", 1e-5);
	CC ambient;
	ambient.m_type = CC::CT_GasPressure;
	ambient.m_currentValue = AirSolver::P_REF + 10;
	KORVINA::BoundaryCond bc;
	bc.m_type = KORVINA::BoundaryCond::BT_AirConvection;
	bc.m_kind = KORVINA::BoundaryCond::BK_Exchange;
	bc.m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 1e-3);
	bc.m_climateConds[CC::CT_GasPressure] = &ambient;
	KORVINA::Interface iface;
	iface.m_assignedBoundaryConds[KORVINA::BoundaryCond::BT_AirConvection].push_back(&bc);
	row.addBoundarySide(0, false, &iface);

	ModuleBEAir * air = new ModuleBEAir;
	row.model.m_moduleBE.reset(air);
	row.setupQuantities({ air }, { QuantityKey(ZEK::Quantity::STATE, "Temperature") });
	air->setInitialConditions(0, nullptr);
	row.state(0, "AirPermeability") = 1e-6;
	row.state(0, "Temperature") = 293.15;

	row.model.setTime(0);
	row.model.setTime(0);
	EXPECT_EQ(row.state(0, "GasPressure"), AirSolver::P_REF) << "the first time does not solve the air flow";
	row.model.setTime(3600);
	EXPECT_NEAR(row.state(0, "GasPressure"), AirSolver::P_REF + 10, 1e-3) << "a later time change solves the air flow";
}


TEST(Evaluation, RightHandSideSumsFluxesAndSources) {
	TwoCells g;
	g.flux->m_value = 2;
	g.model.setTime(0);
	double y[2] = { 1, 1 };
	g.model.setY(y);
	double ydot[2] = { 0, 0 };
	ASSERT_EQ(g.model.ydot(ydot), 0);
	EXPECT_EQ(g.be->m_updated, (std::vector<unsigned int>{ 0, 1 }));
	EXPECT_EQ(g.fluxRow[0], 2) << "total of the side's flux terms";
	for (unsigned int i = 0; i < 2; ++i) {
		const double sum = 1.5 * (i + 1) + 0.25;
		EXPECT_DOUBLE_EQ(g.model.m_elementSourceSums[i][0], sum);
		EXPECT_DOUBLE_EQ(g.model.m_elementSources[i][0], sum) << "the TotalSource slot holds the sum as well";
	}
	EXPECT_DOUBLE_EQ(ydot[0], -2 + 1.75);
	EXPECT_DOUBLE_EQ(ydot[1], 2 + 3.25);

	// the same states again: fluxes and balances are evaluated, element states are not
	g.be->m_updated.clear();
	const int callsBefore = g.flux->m_calls;
	g.flux->m_value = 4;
	g.model.setY(y);
	ASSERT_EQ(g.model.ydot(ydot), 0);
	EXPECT_TRUE(g.be->m_updated.empty());
	EXPECT_EQ(g.flux->m_calls, callsBefore + 1);
	EXPECT_DOUBLE_EQ(ydot[1], 4 + 3.25);

	// without new input nothing is recomputed, the balance is
	g.model.ydot(ydot);
	EXPECT_EQ(g.flux->m_calls, callsBefore + 1);
}


TEST(Evaluation, StepCompletedWithoutWorkDoesNothing) {
	TwoCells g;
	g.model.setTime(0);
	double y[2] = { 1, 1 };
	g.model.setY(y);
	g.model.ydot(nullptr);
	g.be->m_updated.clear();
	const int calls = g.flux->m_calls;

	double y2[2] = { 3, 4 };
	g.model.stepCompleted(100, y2);
	EXPECT_EQ(g.model.t(), 0) << "no evaluation at the completed step";
	EXPECT_EQ(g.model.m_tLastCompletedStep, 0);
	EXPECT_TRUE(g.be->m_updated.empty());
	EXPECT_EQ(g.flux->m_calls, calls);

	// a module asking for the post-step update makes the model evaluate the step
	g.flux->m_post = true;
	g.model.stepCompleted(100, y2);
	EXPECT_EQ(g.model.t(), 100);
	EXPECT_EQ(g.model.m_tLastCompletedStep, 100);
	EXPECT_EQ(g.be->m_updated, (std::vector<unsigned int>{ 0, 1 }));
	EXPECT_EQ(g.model.m_y, (std::vector<double>{ 3, 4 }));
}
