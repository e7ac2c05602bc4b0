// The coupled heat and moisture engine end to end: small projects set up and integrated by the
// model and the solver framework, checked against balances and closed-form steady states.

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/MoisturePhysics.h>

#include <KORVINA/ArgParser.h>

#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;

namespace {

/*! A model that, at every output time, adds up what each balance holds and what enters it
	through the boundary sides, and integrates the boundary gain over time (trapezoidal rule). */
class BalanceRecordingModel : public ModelImpl {
public:
	void writeOutputs(double t, const double * y) override {
		ModelImpl::writeOutputs(t, y);	// brings states and fluxes to (t, y)
		m_times.push_back(t);
		// the balance starts after the first hour: the step change of the climate at the start
		// gives boundary fluxes that no quadrature over output times follows
		if (t < BALANCE_START)
			return;
		const unsigned int nbe = m_nBalanceEquations;
		std::vector<double> content(nbe, 0);
		for (unsigned int i = 0; i < static_cast<unsigned int>(m_nElements); ++i)
			for (unsigned int b = 0; b < nbe; ++b)
				content[b] += y[i*nbe + b]*m_elements[i].m_volume;
		const std::vector<double> gain = boundaryGain();
		if (m_initialContent.empty()) {
			m_initialContent = content;
			m_integratedGain.assign(nbe, 0);
		}
		else {
			for (unsigned int b = 0; b < nbe; ++b)
				m_integratedGain[b] += 0.5*(gain[b] + m_lastGain[b])*(t - m_lastTime);
		}
		m_content = content;
		m_lastGain = gain;
		m_lastTime = t;
	}

	/*! Per balance equation: what enters the construction through all boundary sides, per second. */
	std::vector<double> boundaryGain() const {
		std::vector<double> gain(m_nBalanceEquations, 0);
		for (const Side & s : m_sides) {
			if (s.m_interface == nullptr)
				continue;
			// flux densities are positive towards increasing coordinates
			const double sign = s.m_rightElement >= 0 ? 1.0 : -1.0;
			for (unsigned int b = 0; b < m_nBalanceEquations; ++b)
				gain[b] += sign*m_sideFluxes[static_cast<unsigned int>(s.m_number)][b]*s.m_area;
		}
		return gain;
	}

	/*! Boundary flux density of one balance at the interface's side, positive in x. */
	double boundaryFlux(const std::string & interfaceName, unsigned int balance) const {
		for (const Side & s : m_sides)
			if (s.m_interface != nullptr && s.m_interface->m_name == interfaceName)
				return m_sideFluxes[static_cast<unsigned int>(s.m_number)][balance];
		throw std::logic_error("no side of the interface");
	}

	static constexpr double BALANCE_START = 3600;

	std::vector<double>	m_times;
	double				m_lastTime = 0;
	std::vector<double>	m_initialContent;
	std::vector<double>	m_content;
	std::vector<double>	m_integratedGain;
	std::vector<double>	m_lastGain;
};

/*! Sets up the project of the folder and runs it to its end (or only initialises the integrator),
	results in a scratch folder. */
void runProject(BalanceRecordingModel & model, const std::string & projectFile, const KorvinaTest::ScratchDir & scratch,
				const std::string & dataDir = KORVINA_TEST_DATA_DIR, bool initOnly = false)
{
	KORVINA::ArgParser args;
	const std::string path = dataDir + "/" + projectFile;
	const char * argv[] = { "KorvinaSolver", path.c_str() };
	args.parse(2, argv);
	model.m_projectDir = ZEK::Path(dataDir);
	model.m_projectFileName = projectFile;
	model.m_dirs.create(ZEK::Path(dataDir), ZEK::Path(scratch.str()));
	model.init(args);
	model.lesInterface();
	model.integratorInterface();
	ODEKIT::SolverControlFramework framework(&model);
	framework.m_logDir = model.m_dirs.logDir;
	framework.m_restartFilename = model.m_dirs.varDir.str() + "/restart.bin";
	framework.m_restartMode = 0;
	framework.m_stopAfterInit = initOnly;
	framework.restart(0);
}

/*! Runs the project; true when it reached its end, else the test fails with the error messages. */
bool run(BalanceRecordingModel & model, const std::string & projectFile, const KorvinaTest::ScratchDir & scratch) {
	const std::string stack = KorvinaModelTest::thrownStack([&] { runProject(model, projectFile, scratch); });
	EXPECT_EQ(stack, "<no exception>");
	return stack == "<no exception>";
}

} // namespace


TEST(Hygrothermal, MoistureAndEnergyChangeEqualTheIntegratedBoundaryFluxes) {
	KorvinaTest::ScratchDir scratch;
	KorvinaTest::MessageRecorder rec;
	BalanceRecordingModel model;
	ASSERT_TRUE(run(model, "field_closedwall.k6p", scratch));
	ASSERT_GT(model.m_times.size(), 250u) << "outputs every five minutes drive the quadrature";
	ASSERT_TRUE(model.m_sourceModules.empty()) << "a closed run: nothing but the boundaries changes the content";

	const char * names[] = { "energy", "moisture" };
	for (unsigned int b = 0; b < 2; ++b) {
		const double change = model.m_content[b] - model.m_initialContent[b];
		const double boundary = model.m_integratedGain[b];
		// the wall must really take up or lose something for the check to mean anything
		EXPECT_GT(std::fabs(change), 1e-3*std::fabs(model.m_initialContent[b])) << names[b];
		// solver tolerance and the quadrature over five-minute outputs
		EXPECT_NEAR(change, boundary, 5e-4*std::fabs(change)) << names[b];
	}
}


TEST(Hygrothermal, SteadyVapourDiffusionThroughLayersAndFoil) {
	KorvinaTest::ScratchDir scratch;
	KorvinaTest::MessageRecorder rec;
	BalanceRecordingModel model;
	ASSERT_TRUE(run(model, "field_foilwall.k6p", scratch));
	const unsigned int moisture = model.m_balanceEquationIndex.at(BE_MOISTURE);

	// still-air vapour permeabilities of the materials' vapour model and of the foil's sd value
	const double deltaAirMaterial = 2.662e-5/(461.89*296.15);
	const double deltaAirFoil = 2.662e-5/(461.89*293.15);
	const double resistance = 1/3e-8 + 0.1*10/deltaAirMaterial + 0.05*40/deltaAirMaterial +
							  1.5/deltaAirFoil + 1/2e-8;
	const double dp = ZEK::saturationVaporPressure(293.15)*(0.7 - 0.3);
	const double g = dp/resistance;

	const double in = model.boundaryFlux("Inside", moisture);
	const double out = model.boundaryFlux("Outside", moisture);
	EXPECT_NEAR(in, g, 0.005*g);
	EXPECT_NEAR(out, g, 0.005*g);
}


TEST(Hygrothermal, BundledWallExampleSetsUp) {
	// the example reads an hourly climate data file and a tabulated facade radiation
	KorvinaTest::ScratchDir scratch;
	KorvinaTest::MessageRecorder rec;
	BalanceRecordingModel model;
	const std::string dir = std::string(KORVINA_TEST_DATA_DIR) + "/../../../examples/WallHM";
	ASSERT_EQ(KorvinaModelTest::thrownStack([&] { runProject(model, "WallHM.k6p", scratch, dir, true); }),
			  "<no exception>");
	EXPECT_EQ(model.m_nElements, 193);
	EXPECT_EQ(model.m_nBoundarySides, 2);
	std::set<const PORA::Material *> materials;
	for (const Element & e : model.m_elements)
		materials.insert(e.m_material);
	EXPECT_EQ(materials.size(), 3u);
	EXPECT_EQ(model.m_solarRadiationModel.m_climateDataLoader.m_data[WTX::ClimateDataLoader::Rain].size(), 8760u);
	EXPECT_NE(rec.find(ZEK::MessageType::Progress, "Stopping after successful initialization of integrator."), nullptr);
}
