/*
 * Checks how a model turns project settings and command line options into an integrator, a linear
 * solver, a preconditioner and a Jacobian generator. A test writes values into the solver settings
 * of a fresh ModelImpl, gives it a small grid where sizes matter, and passes parsed options to
 * setupSolverParameter. That call validates and stores the choices; the objects are asked for
 * afterwards through the interface getters, so the setup has to come first. Results are judged by
 * the exact text of a thrown error or of a recorded progress message, and by the concrete type and
 * fields of the created objects.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ODEKIT/IntegratorADI.h>
#include <ODEKIT/IntegratorExplicitEuler.h>
#include <ODEKIT/IntegratorImplicitEuler.h>
#include <ODEKIT/IntegratorRungeKutta45.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/JacobianSparseCSR.h>
#include <ODEKIT/JacobianSparseEID.h>
#include <ODEKIT/LESBand.h>
#include <ODEKIT/LESBTridiag.h>
#include <ODEKIT/LESGMRES.h>
#include <ODEKIT/LESKLU.h>
#include <ODEKIT/PrecondADI.h>
#include <ODEKIT/PrecondBand.h>
#include <ODEKIT/PrecondILU.h>
#include <ODEKIT/PrecondILUT.h>

#include <KORVINA/ArgParser.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;
typedef KORVINA::SolverSettings SS;

namespace {

/*! A parsed solver command line with the given options and a project file argument. */
std::unique_ptr<KORVINA::ArgParser> commandLine(std::vector<std::string> options) {
	std::unique_ptr<KORVINA::ArgParser> args(new KORVINA::ArgParser);
	std::vector<std::string> texts = { "KorvinaSolver" };
	texts.insert(texts.end(), options.begin(), options.end());
	texts.push_back("project.k6p");
	// The pointers refer to the strings inside texts, so they are collected after the last
	// insertion; a growing vector could move the strings and leave the pointers dangling.
	std::vector<const char *> argv;
	for (const std::string & t : texts)
		argv.push_back(t.c_str());
	args->parse(static_cast<int>(argv.size()), argv.data());
	return args;
}

/*! A model with nx x ny elements of nbe balance equations (energy, then moisture). */
void makeGrid(ModelImpl & model, unsigned int nx, unsigned int ny, unsigned int nbe, int halfBandwidth) {
	// Starting from an empty list keeps the element numbers below counting from 0, also for a
	// model that already had a grid.
	model.m_elements.clear();
	for (unsigned int j = 0; j < ny; ++j)
		for (unsigned int i = 0; i < nx; ++i) {
			Element e;
			e.m_i = i;
			e.m_j = j;
			// The size before the insertion is the next free number, so elements are numbered
			// along i first: with nx = 3 the element i = 1, j = 1 gets number 4.
			e.m_number = static_cast<unsigned int>(model.m_elements.size());
			model.m_elements.push_back(e);
		}
	model.m_nElements = static_cast<int>(model.m_elements.size());
	model.m_nBalanceEquations = nbe;
	model.m_balanceEquationTypes.clear();
	// Codes alternate by equation index: one balance is energy alone, two are energy and moisture,
	// and a third would be energy again.
	const int codes[] = { static_cast<int>(BE_ENERGY), static_cast<int>(BE_MOISTURE) };
	for (unsigned int b = 0; b < nbe; ++b)
		model.m_balanceEquationTypes.push_back(codes[b % 2]);
	// The number of unknowns, for example 3 x 3 elements with 2 balances give 18. The Krylov
	// dimension cases rely on this value as their upper limit.
	model.m_n = model.m_elements.size() * nbe;
	// The caller's value is stored as it is and not derived from nx; it counts elements, not
	// unknowns.
	model.m_halfBandwidth = halfBandwidth;
	model.m_usedGridSize[0] = static_cast<int>(nx);
	model.m_usedGridSize[1] = static_cast<int>(ny);
	model.m_usedGridSize[2] = 1;
}

// Returns the message thrown by setupSolverParameter, or "<no exception>" when it passes. The
// options are parsed outside the lambda, so the returned text can come from the setup alone.
std::string setupError(ModelImpl & model, std::vector<std::string> options) {
	auto args = commandLine(options);
	return KorvinaModelTest::thrownText([&] { model.setupSolverParameter(*args); });
}

} // namespace


// The factor is left unset so that the setup has to choose it. For RelTol 1e-4 it is 0.01, as 1e-4
// * 0.01 = 1e-6. For RelTol 1e-6 the same product would need a factor of 1, but 0.1 is expected.
TEST(SolverParameter, AutomaticConvergenceFactors) {
	struct Case { double relTol; double expected; const char * message; };
	const Case cases[] = {
		{ 1e-4, 0.01, "Automatically setting NonLinSolverConvCoeff to 0.01, so that product of reltol and factor is 1e-6.\n" },
		{ 1e-6, 0.1, "Automatically setting NonLinSolverConvCoeff to 0.1\n" }
	};
	for (const Case & c : cases) {
		ModelImpl model;
		model.m_project.m_init.m_solverSettings.m_para[SS::P_RelTol].value = c.relTol;
		// The recorder has to exist before the setup runs, because the message is sent during that
		// call.
		KorvinaTest::MessageRecorder rec;
		model.setupSolverParameter(*commandLine({}));
		const ZEK::Parameter & f = model.m_project.m_init.m_solverSettings.m_para[SS::P_NonlinSolverConvCoeff];
		// The setup fills in the keyword along with the value. It is spelled with a small l here
		// but with a capital L in the message, and both texts are compared literally.
		EXPECT_EQ(f.name, "NonlinSolverConvCoeff");
		EXPECT_NEAR(f.value, c.expected, 1e-12) << c.relTol;
		EXPECT_EQ(rec.count(ZEK::MessageType::Progress, c.message), 1) << c.relTol;
	}
}


TEST(SolverParameter, InvalidSettings) {
	struct Case { SS::para_t para; double value; const char * message; };
	// One setting is spoiled per row while the others keep their defaults, so the message can be
	// traced to it. The value 5e-324 is positive and would pass a plain test against zero, which
	// is why a lower limit is needed as well. The tolerance -1e-12 shows that no rounding margin
	// is granted below zero.
	const Case cases[] = {
		{ SS::P_InitialTimeStep, -1, "Invalid value for initial dt found." },
		// a first step the integrators cannot take ended every run at t = 0 after --test-init passed
		{ SS::P_InitialTimeStep, 5e-324, "Error initializing solver: SolverParameter 'InitialTimeStep' 4.94066e-324 s is "
		  "below the smallest initial step of 1e-12 s." },
		{ SS::P_InitialTimeStep, std::numeric_limits<double>::infinity(),
		  "Error initializing solver: SolverParameter 'InitialTimeStep' inf s is not a finite number." },
		{ SS::P_RelTol, 0, "Error initializing solver: SolverParameter 'RelTol' is smaller than/ equal to zero." },
		{ SS::P_MaxKrylovDim, 0.5, "Error initializing solver: SolverParameter 'MaxKrylovDim' is smaller than/ equal to zero." },
		{ SS::P_AbsTolEnergy, -1, "Error initializing solver: SolverParameter 'AbsTolEnergy' must not be smaller than zero." },
		{ SS::P_AbsTolSalt, -1e-12, "Error initializing solver: SolverParameter 'AbsTolSalt' must not be smaller than zero." },
		{ SS::P_AbsTolPollutant, -1, "Error initializing solver: SolverParameter 'AbsTolPollutant' must not be smaller than zero." }
	};
	for (const Case & c : cases) {
		ModelImpl model;
		KorvinaTest::MessageRecorder rec;
		// Replacing the number alone leaves the name and unit of the default parameter in place.
		model.m_project.m_init.m_solverSettings.m_para[c.para].value = c.value;
		EXPECT_EQ(setupError(model, {}), c.message);
	}
	ModelImpl model;
	KorvinaTest::MessageRecorder rec;
	model.m_project.m_init.m_solverSettings.m_para[SS::P_AbsTolSalt].value = 0;
	// A factor set explicitly is not replaced by the automatic choice, so the 0 reaches the range
	// check.
	model.m_project.m_init.m_solverSettings.m_para[SS::P_NonlinSolverConvCoeff].set("NonlinSolverConvCoeff", 0.0);
	EXPECT_EQ(setupError(model, {}),
			  "Error initializing solver: SolverParameter 'NonLinSolverConvCoeff' is smaller than/ equal to zero.")
		<< "AbsTolSalt 0 is valid, the convergence factor is checked after it";
}


// the step limits are checked together: CVODE would drop a smallest step above the largest one
// and the run would report success; the refusal quotes both values in their own units
TEST(SolverParameter, StepLimitsThatDoNotFitAreRefused) {
	struct Case { double minValue; const char * minUnit; double maxValue; const char * maxUnit; const char * message; };
	// The rows with mixed units fail if the bare numbers are compared: 3 sqrt(s) is 9 s and thus
	// above 8 s, although 3 < 8. Likewise 0.011 h is 39.6 s, so those limits are equal. NaN needs
	// a check of its own, since a comparison with NaN is false and would let it through.
	const Case cases[] = {
		{ 2, "min", 1, "min", "Error initializing solver: MinTimeStep 2 min is larger than MaxTimeStep 1 min." },
		{ 61, "s", 1, "min", "Error initializing solver: MinTimeStep 61 s is larger than MaxTimeStep 1 min." },
		{ 3, "sqrt(s)", 8, "s", "Error initializing solver: MinTimeStep 3 sqrt(s) is larger than MaxTimeStep 8 s." },
		{ -1, "s", 30, "min", "Error initializing solver: SolverParameter 'MinTimeStep' -1 s is negative." },
		{ 60, "s", 1, "min", "<no exception>" },		// equal limits are one step size
		{ 39.6, "s", 0.011, "h", "<no exception>" },	// also when the units do not convert back exactly
		{ std::numeric_limits<double>::quiet_NaN(), "s", 30, "min",
		  "Error initializing solver: SolverParameter 'MinTimeStep' is not a number." },
		{ 0, "s", 30, "min", "<no exception>" },
		{ 1e-10, "s", 30, "min", "<no exception>" },	// the defaults
	};
	for (const Case & c : cases) {
		// std::to_string prints six decimals, so 1e-10 appears in the trace as 0.000000, just like
		// 0; the message tells the two rows apart.
		SCOPED_TRACE(std::to_string(c.minValue) + " " + c.minUnit);
		ModelImpl model;
		KorvinaTest::MessageRecorder rec;
		SS & s = model.m_project.m_init.m_solverSettings;
		// The whole parameter is replaced, because the unit matters both for the comparison and
		// for the quoted text.
		s.m_para[SS::P_MinTimeStep] = ZEK::Parameter("MinTimeStep", c.minValue, c.minUnit);
		s.m_para[SS::P_MaxTimeStep] = ZEK::Parameter("MaxTimeStep", c.maxValue, c.maxUnit);
		EXPECT_EQ(setupError(model, {}), c.message);
	}
}


TEST(SolverParameter, CommandLineOverrides) {
	struct Case { std::vector<std::string> options; int integrator; int les; int precond; const char * error; };
	// An empty error text marks a row that must pass, and then the three enum values are compared.
	// In the refused rows the zeros are placeholders that are not looked at. Option values are
	// matched without regard to case, as "rk" and "adi(1)" show, and a choice not named on the
	// command line stays on Auto.
	const Case cases[] = {
		{ { "--integrator=auto" }, SS::I_Auto, SS::LES_Auto, SS::PC_Auto, "" },
		{ { "--integrator=rk" }, SS::I_RK, SS::LES_Auto, SS::PC_Auto, "" },
		{ { "--integrator=ImplicitEuler" }, SS::I_ImplicitEuler, SS::LES_Auto, SS::PC_Auto, "" },
		{ { "--integrator=Magic" }, 0, 0, 0, "Unknown/unsupported integrator 'Magic'." },
		{ { "--les-solver=auto" }, SS::I_Auto, SS::LES_Auto, SS::PC_Auto, "" },
		{ { "--les-solver=KLU(5)" }, SS::I_Auto, SS::LES_KLU, SS::PC_Auto, "" },
		{ { "--les-solver=dense" }, SS::I_Auto, SS::LES_Dense, SS::PC_Auto, "" },
		{ { "--les-solver=BTridiag(2)" }, 0, 0, 0, "Invalid format of --les-solver=BTRIDIAG option." },
		{ { "--les-solver=Dense(2)" }, 0, 0, 0, "Invalid format of --les-solver=DENSE option." },
		{ { "--les-solver=ADI" }, 0, 0, 0, "Unknown/unsupported LES-solver 'ADI'." },
		{ { "--precond=ILU" }, 0, 0, 0, "Cannot use --precond option with direct LES-solver." },
		{ { "--les-solver=Band", "--precond=ILU" }, 0, 0, 0, "Cannot use --precond option with direct LES-solver." },
		{ { "--les-solver=GMRES", "--precond=ADIBOTH" }, SS::I_Auto, SS::LES_GMRES, SS::PC_ADIBoth, "" },
		{ { "--les-solver=BiCGStab", "--precond=adi(1)" }, 0, 0, 0, "Invalid format of --precond=ADI option." },
		{ { "--les-solver=GMRES", "--precond=Jacobi" }, 0, 0, 0, "Unknown/unsupported preconditioner 'Jacobi'." }
	};
	for (const Case & c : cases) {
		ModelImpl model;
		KorvinaTest::MessageRecorder rec;
		const std::string err = setupError(model, c.options);
		if (*c.error != 0) {
			EXPECT_EQ(err, c.error) << c.options[0];
			// After a refused setup the stored choices are not part of the expectation, so the row
			// ends here.
			continue;
		}
		EXPECT_EQ(err, "<no exception>") << c.options[0];
		const SS & s = model.m_project.m_init.m_solverSettings;
		EXPECT_EQ(s.m_integrator, c.integrator) << c.options[0];
		EXPECT_EQ(s.m_lesSolver, c.les) << c.options[0];
		EXPECT_EQ(s.m_preconditioner, c.precond) << c.options[0];
	}

	// integers in parentheses become solver parameters named by their keywords
	ModelImpl model;
	KorvinaTest::MessageRecorder rec;
	// The number in parentheses lands in a different parameter depending on the word before it: 30
	// becomes the Krylov dimension and 1 the preconditioner's band width.
	model.setupSolverParameter(*commandLine({ "--les-solver=GMRES(30)", "--precond=Band(1)" }));
	const SS & s = model.m_project.m_init.m_solverSettings;
	EXPECT_EQ(s.m_para[SS::P_MaxKrylovDim].name, "MaxKrylovDim");
	EXPECT_EQ(s.m_para[SS::P_MaxKrylovDim].value, 30);
	EXPECT_EQ(s.m_para[SS::P_PreBandWidth].value, 1);
}


TEST(SolverParameter, LinearSolverSelection) {
	struct Case {
		const char * beModule; unsigned int nx, ny, nbe; int hbw; std::vector<std::string> options;
		const char * report;
	};
	// Rows without options test the automatic choice: the one-dimensional grid gets a band solver,
	// the 3 x 3 grid gets KLU for heat alone and GMRES with ILU for heat and moisture. Bandwidth 7
	// follows from the blocks: neighbouring elements with 2 balances couple unknowns up to 3
	// places off the diagonal, and 2 * 3 + 1 = 7. GMRES(30) on 4 x 4 elements is kept because
	// there are 32 unknowns, while 100 on 18 unknowns is cut to 18.
	const Case cases[] = {
		{ "BEHeatMoisture", 10, 1, 2, 1, {}, "Using generic Band solver with bandwidth 7!\n" },
		{ "BEHeat", 3, 3, 1, 3, {}, "Using KLU sparse direct solver!\n" },
		{ "BEHeatMoisture", 3, 3, 2, 3, {}, "Using GMRES(10) solver, ILU(0) preconditioner.\n" },
		{ "BEHeatMoisture", 4, 4, 2, 3, { "--les-solver=GMRES(30)" }, "Using GMRES(30) solver, ILU(0) preconditioner.\n" },
		// no more Krylov vectors than unknowns (3 x 3 elements with 2 balances)
		{ "BEHeatMoisture", 3, 3, 2, 3, { "--les-solver=GMRES(100)" }, "Using GMRES(18) solver, ILU(0) preconditioner.\n" },
		{ "BEHeatMoisture", 3, 3, 2, 3, { "--les-solver=GMRES", "--precond=Band(1)" },
		  "Using GMRES(10) solver, band preconditioner with bandwidth (3).\n" },
		{ "BEHeatMoisture", 3, 3, 2, 3, { "--les-solver=BiCGStab", "--precond=ILU(4)" },
		  "Using BiCGStab(10) solver, ILUT(4) preconditioner.\n" },
		{ "BEHeatMoisture", 3, 3, 2, 3, { "--les-solver=GMRES", "--precond=ADI" },
		  "Using GMRES(10) solver, ADI(left) preconditioner.\n" },
		{ "BEHeatMoisture", 4, 1, 2, 1, { "--les-solver=BTridiag" },
		  "Using Block-Tridiagonal solver, with block dimension 2x2!\n" },
		{ "BEHeatMoisture", 4, 1, 2, 1, { "--les-solver=Dense" }, "Using generic Dense solver!\n" }
	};
	for (const Case & c : cases) {
		ModelImpl model;
		// The module name is part of the input of the automatic choice, so it is set before the
		// setup.
		model.m_project.m_init.m_balanceEquationModule = c.beModule;
		makeGrid(model, c.nx, c.ny, c.nbe, c.hbw);
		KorvinaTest::MessageRecorder rec;
		model.setupSolverParameter(*commandLine(c.options));
		ASSERT_NE(model.lesInterface(), nullptr) << c.report;
		// The report is counted after the getter has run once. A count of exactly 1 fails for a
		// missing message as well as for a repeated one.
		EXPECT_EQ(rec.count(ZEK::MessageType::Progress, c.report), 1) << c.report;
		EXPECT_EQ(model.lesInterface(), model.lesInterface()) << "created once";
	}

	// the capped dimension is told in the log
	{
		ModelImpl model;
		model.m_project.m_init.m_balanceEquationModule = "BEHeatMoisture";
		makeGrid(model, 3, 3, 2, 3);
		// This is the largest 32-bit integer. It is accepted as a parameter value and reduced to
		// the 18 unknowns for the solver, so a huge setting does not end in an error.
		model.m_project.m_init.m_solverSettings.m_para[SS::P_MaxKrylovDim].value = 2147483647;
		KorvinaTest::MessageRecorder rec;
		model.setupSolverParameter(*commandLine({ "--les-solver=BiCGStab" }));
		ASSERT_NE(model.lesInterface(), nullptr);
		EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "SolverParameter 'MaxKrylovDim' 2147483647 is larger than the "
							"number of unknowns 18: using 18.\n"), 1);
		EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Using BiCGStab(18) solver, ILU(0) preconditioner.\n"), 1);
	}
	// which objects exist beside the solver
	{
		// A direct sparse solver needs a matrix in CSR form but no preconditioner, hence the null
		// pointer in the last check.
		ModelImpl model;
		model.m_project.m_init.m_balanceEquationModule = "BEHeat";
		makeGrid(model, 3, 3, 1, 3);
		KorvinaTest::MessageRecorder rec;
		model.setupSolverParameter(*commandLine({}));
		EXPECT_NE(dynamic_cast<ODEKIT::LESKLU *>(model.lesInterface()), nullptr);
		EXPECT_NE(dynamic_cast<ODEKIT::JacobianSparseCSR *>(model.jacobianInterface()), nullptr);
		EXPECT_EQ(model.preconditionerInterface(), nullptr);
	}
	{
		ModelImpl model;
		model.m_project.m_init.m_balanceEquationModule = "BEHeatMoisture";
		makeGrid(model, 3, 3, 2, 3);
		KorvinaTest::MessageRecorder rec;
		model.setupSolverParameter(*commandLine({ "--les-solver=GMRES", "--precond=ADI" }));
		EXPECT_NE(dynamic_cast<ODEKIT::PrecondADI *>(model.preconditionerInterface()), nullptr);
		// The two getters return different interface types, so the preconditioner is cast across
		// to the Jacobian interface before the addresses are compared. Both must belong to one
		// object.
		EXPECT_EQ(model.jacobianInterface(), dynamic_cast<ODEKIT::JacobianInterface *>(model.preconditionerInterface()))
			<< "the ADI preconditioner is the Jacobian generator";
		// The order has one entry per element, 9 for 3 x 3, and not one per unknown, which would
		// be 18.
		EXPECT_EQ(model.m_adiOrderX.size(), 9u);
	}
	{
		// An explicit integrator solves no equation system, so the three getters must return null
		// and callers have to expect that.
		ModelImpl model;
		makeGrid(model, 3, 3, 2, 3);
		KorvinaTest::MessageRecorder rec;
		model.setupSolverParameter(*commandLine({ "--integrator=EXPLICITEULER" }));
		EXPECT_EQ(model.lesInterface(), nullptr);
		EXPECT_EQ(model.preconditionerInterface(), nullptr);
		EXPECT_EQ(model.jacobianInterface(), nullptr);
	}
}


TEST(SolverParameter, IntegratorsAndTolerances) {
	ModelImpl model;
	// Two elements with two balances give four unknowns, enough to show the order of the
	// tolerances in the vector.
	makeGrid(model, 2, 1, 2, 1);
	SS & s = model.m_project.m_init.m_solverSettings;
	s.m_para[SS::P_AbsTolEnergy].value = 2;
	s.m_para[SS::P_AbsTolMoisture].value = 3e-6;
	KorvinaTest::MessageRecorder rec;
	model.setupSolverParameter(*commandLine({}));
	// The cast gives null for another integrator type, so it tests the choice and opens access to
	// the fields checked below.
	ODEKIT::IntegratorSundialsCVODE * cvode = dynamic_cast<ODEKIT::IntegratorSundialsCVODE *>(model.integratorInterface());
	ASSERT_NE(cvode, nullptr) << "Auto means CVODE";
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Using CVODE integrator.\n"), 1);
	// Tolerances are laid out element by element, energy before moisture in each, matching the
	// order of the unknowns. Grouping them by equation would give 2, 2, 3e-6, 3e-6.
	EXPECT_EQ(cvode->m_absTolVec, (std::vector<double>{ 2, 3e-6, 2, 3e-6 }));
	EXPECT_EQ(cvode->m_maxNumSteps, 100000000);
	EXPECT_EQ(cvode->m_maxOrder, 5);
	EXPECT_TRUE(cvode->m_stabLimDet);
	EXPECT_EQ(model.integratorInterface(), cvode) << "created once";

	struct Kind { const char * option; const char * report; };
	const Kind kinds[] = {
		{ "--integrator=ImplicitEuler", "Using Implicit Euler integrator.\n" },
		{ "--integrator=ADI", "Using ADI integrator.\n" },
		{ "--integrator=RK", "Using Runge-Kutta integrator.\n" },
		{ "--integrator=ExplicitEuler", "Using Explicit Euler integrator.\n" }
	};
	for (const Kind & k : kinds) {
		// A new model is needed for each kind, because an integrator is kept once it has been
		// created.
		ModelImpl m;
		makeGrid(m, 2, 1, 2, 1);
		KorvinaTest::MessageRecorder r;
		m.setupSolverParameter(*commandLine({ k.option }));
		ASSERT_NE(m.integratorInterface(), nullptr) << k.option;
		EXPECT_EQ(r.count(ZEK::MessageType::Progress, k.report), 1) << k.option;
	}

	// the explicit Euler step is the initial step within the step limits (a day's step ran past
	// MaxTimeStep into -nan results)
	{
		ModelImpl m;
		makeGrid(m, 2, 1, 2, 1);
		KorvinaTest::MessageRecorder r;
		// Both limits mean 39.6 s, but the smallest one is given in hours. Its conversion need not
		// give the same double as 39.6, so it can end up a rounding error above the largest one.
		m.m_project.m_init.m_solverSettings.m_para[SS::P_MinTimeStep] = ZEK::Parameter("MinTimeStep", 0.011, "h");
		m.m_project.m_init.m_solverSettings.m_para[SS::P_MaxTimeStep] = ZEK::Parameter("MaxTimeStep", 39.6, "s");
		m.setupSolverParameter(*commandLine({ "--integrator=ExplicitEuler" }));
		ODEKIT::IntegratorExplicitEuler * ee = dynamic_cast<ODEKIT::IntegratorExplicitEuler *>(m.integratorInterface());
		ASSERT_NE(ee, nullptr);
		// An exact comparison works because this limit was given in seconds.
		EXPECT_EQ(ee->m_dtMax, 39.6);
		EXPECT_LE(ee->m_dtMin, ee->m_dtMax) << "equal limits within rounding";
		// The same pair of limits is tried with CVODE, which keeps them in its own fields.
		ModelImpl c;
		makeGrid(c, 2, 1, 2, 1);
		c.m_project.m_init.m_solverSettings.m_para[SS::P_MinTimeStep] = ZEK::Parameter("MinTimeStep", 0.011, "h");
		c.m_project.m_init.m_solverSettings.m_para[SS::P_MaxTimeStep] = ZEK::Parameter("MaxTimeStep", 39.6, "s");
		c.setupSolverParameter(*commandLine({}));
		ODEKIT::IntegratorSundialsCVODE * cv = dynamic_cast<ODEKIT::IntegratorSundialsCVODE *>(c.integratorInterface());
		ASSERT_NE(cv, nullptr);
		EXPECT_LE(cv->m_minStep, cv->m_maxStep) << "CVODE refuses a smallest step a rounding error above the largest";
	}

	// salt and pollutant codes are matched by their bits; anything else is refused
	ModelImpl salty;
	makeGrid(salty, 1, 1, 2, 0);
	// Adding 1 makes the codes differ from the plain flags, so a test for equality would not
	// recognise them.
	salty.m_balanceEquationTypes = { static_cast<int>(BE_SALT + 1), static_cast<int>(BE_POLLUTANT + 1) };
	// The vector is filled directly into a separate integrator without a setup before it, so the
	// expected 1e-12 and 1e-10 are the default tolerances for salt and pollutants.
	ODEKIT::IntegratorImplicitEuler euler;
	salty.createAbsTolErrorVector(euler);
	EXPECT_EQ(euler.m_absTolVec, (std::vector<double>{ 1e-12, 1e-10 }));
	// The unknown code 7 comes first and is the one quoted in the message.
	salty.m_balanceEquationTypes = { 7, 0 };
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { salty.createAbsTolErrorVector(euler); }),
			  "Invalid balance equation type: '7' found.");
	// The stack text joins the messages with '|', the original cause first and the context added
	// by the caller after it.
	EXPECT_EQ(KorvinaModelTest::thrownStack([&] {
				  salty.setupSolverParameter(*commandLine({}));
				  salty.integratorInterface();
			  }), "Invalid balance equation type: '7' found.|Error initializing integrator and setting integrator options.");
}
