/*
 * Checks an ADI integrator, its direct line solver and two ADI preconditioners on small grid
 * models. Integration tests initialise the integrator with a model, step it and measure the result
 * against a dense CVODE run with much tighter tolerances. Preconditioner tests go through init,
 * setup and solve or multiply, and compare with identity factors or a difference quotient.
 * Statistics tests write a header, then rows, and flush before reading the file back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <ODEKIT/IntegratorADI.h>
#include <ODEKIT/IntegratorImplicitEuler.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/LESADIDirect.h>
#include <ODEKIT/LESDense.h>
#include <ODEKIT/PrecondADI.h>
#include <ODEKIT/PrecondADISparse.h>
#include <ODEKIT/SolverControlFramework.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "GridTestModel.h"
#include "IntegrationHelper.h"
#include "TestModels.h"

using ODEKIT_Test::GridTestModel;

namespace {

// Binary mode keeps line ends as written, so callers can search for '\n' and compare whole files
// exactly. A file that can't be opened gives an empty string, which shows up as a text mismatch in
// the calling test.
std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

} // namespace


TEST(IntegratorADI, RefusesModelsWithoutTheADIInterface) {
	KorvinaTest::MessageRecorder recorder;
	ODEKIT_Test::DecayModel model(4, 1.0);
	ODEKIT::IntegratorADI adi;
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { adi.init(&model, 0, model.y0(), nullptr, nullptr, nullptr); }),
			  "Invalid model implementation, expected model implementing the interface of ModelInterfaceADI."
			  "|[IntegratorADI::init]");
	// the line solver only works with the ADI integrator
	GridTestModel grid(4, 4, 1);
	// The grid passes the model check here, so only the type of the integrator can cause the
	// refusal. The Euler object needs no init for that.
	ODEKIT::IntegratorImplicitEuler euler;
	ODEKIT::LESADIDirect les;
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { les.init(&grid, &euler, nullptr, nullptr); }),
			  "Error initializing ADI direct linear solver: solver is only defined for ADI integrator"
			  "|[LESADIDirect::init]");
	// Both arguments are wrong in this call. The expected text names the model, so the model check
	// has to come before the integrator check.
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { les.init(&model, &euler, nullptr, nullptr); }),
			  "Error initializing ADI direct  linear solver: solver is only defined for model types derived from "
			  "ModelInterfaceADI|[LESADIDirect::init]");
}


TEST(IntegratorADI, Integrates2DModelLikeCVODE) {
	KorvinaTest::MessageRecorder recorder;
	for (unsigned int m : {1u, 2u}) {
		SCOPED_TRACE(m);
		GridTestModel model(6, 5, m);
		ODEKIT::IntegratorSundialsCVODE cvode;
		// The reference is four orders tighter than the ADI run below (1e-8 against 1e-4), so the
		// deviation is almost wholly the error of the ADI run. The accepted 2e-3 is twenty times
		// its relative tolerance.
		cvode.m_relTol = 1e-8;
		cvode.m_absTol = 1e-10;
		ODEKIT::LESDense dense;
		const std::vector<double> yRef = ODEKIT_Test::integrateTo(cvode, model, 600, &dense);
		ODEKIT::IntegratorADI adi;
		adi.m_relTol = 1e-4;
		adi.m_absTol = 1e-6;
		const std::vector<double> y = ODEKIT_Test::integrateTo(adi, model, 600, nullptr);
		ASSERT_EQ(y.size(), model.n());
		EXPECT_LT(ODEKIT_Test::maxRelDeviation(y, yRef), 2e-3);
		EXPECT_EQ(model.adiDirection(), 3);
		EXPECT_GT(adi.numSteps(), 0u);
		// Each Jacobian setup costs 3*m evaluations: with m = 2 and 10 setups the counter must
		// read 60.
		EXPECT_EQ(adi.lesADIDirect()->numRHSEvals(), static_cast<int>(3*m*adi.numJacSetups()));
	}
}


TEST(IntegratorADI, FirstStepUsesTheYCouplingsOfTheStartState) {
	KorvinaTest::MessageRecorder recorder;
	// only y couplings: the x half step must carry dt/2 of the y fluxes at the start state
	GridTestModel model(4, 4, 1);
	model.m_xCoupling = false;
	model.m_dt0 = 2;
	ODEKIT::IntegratorADI adi;
	adi.init(&model, 0, model.y0(), nullptr, nullptr, nullptr);
	ASSERT_EQ(adi.step(), 1);
	const double t1 = adi.t();
	std::vector<double> y(adi.y_out(t1), adi.y_out(t1) + model.n());
	ODEKIT::IntegratorSundialsCVODE cvode;
	cvode.m_relTol = 1e-10;
	cvode.m_absTol = 1e-12;
	ODEKIT::LESDense dense;
	// The reference runs to the time the ADI step really reached, not to a preset one, so both
	// solutions belong to the same instant.
	const std::vector<double> yRef = ODEKIT_Test::integrateTo(cvode, model, t1, &dense);
	// change over the step compared with the exact change
	double dev = 0, change = 0;
	for (unsigned int i = 0; i < model.n(); ++i) {
		dev = std::max(dev, std::fabs(y[i] - yRef[i]));
		change = std::max(change, std::fabs(yRef[i] - model.m_y0[i]));
	}
	// The error is judged against the largest change rather than the values, because after a
	// single step even an unchanged state could look close. With a change of 0.5 the deviation
	// must stay below 0.005. If the reference doesn't move at all, the bound is 0 and the check
	// fails.
	EXPECT_LT(dev, 0.01*change);
}


TEST(IntegratorADI, SolverFrameworkUsesTheOwnLineSolver) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(4, 4, 1);
	ODEKIT::IntegratorADI adi;
	ODEKIT::LESDense dense;
	// The model offers a dense solver together with the ADI integrator; the framework has to pass
	// over it and take the integrator's line solver. Both are stack objects, so nobody may delete
	// them through these pointers.
	model.m_integrator = &adi;
	model.m_les = &dense;
	ODEKIT::SolverControlFramework framework;
	framework.setModel(&model);
	EXPECT_EQ(framework.lesSolver(), adi.lesADIDirect());
}


TEST(IntegratorADI, StatisticsFile) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	const ZEK::Path logDir(dir.str());
	GridTestModel model(4, 4, 1);
	ODEKIT::IntegratorADI adi;
	adi.init(&model, 0, model.y0(), nullptr, nullptr, nullptr);
	adi.writeStatisticsHeader(logDir, false);
	adi.step();
	adi.writeStatistics();
	adi.flushStatistics();	// rows are buffered
	const std::string text = readFile(dir.path("integrator_ADI_stats.tsv"));
	const std::string header = text.substr(0, text.find('\n'));
	EXPECT_EQ(header, "                    Time\t    Steps\t RhsEvals\t NJacEvals\t NIters\t  NDiverged\t NConvFails\t"
					  "  NErrFails\t   TruncError\t  ResError\t   SplitError\t  StepSize [s]");
	const std::string row = text.substr(text.find('\n') + 1);
	// Twelve columns need 11 tabs. The count covers all text after the header, so a second row
	// would break it.
	EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 11);
	EXPECT_NE(row.find("        1\t"), std::string::npos) << row;
}


TEST(PrecondADI, StatisticsHeaders) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	const ZEK::Path logDir(dir.str());
	// The file name carries the side handed to the constructor, so the two objects write to
	// separate files. No init or setup has run, which is why the counters are expected to be zero.
	ODEKIT::PrecondADI adi(16, 1, ODEKIT::PrecondInterface::Right);
	adi.writeStatisticsHeader(logDir, false);
	adi.writeStatistics(12.5);
	ODEKIT::PrecondADISparse sparse(16, ODEKIT::PrecondInterface::Both);
	sparse.writeStatisticsHeader(logDir, false);
	sparse.writeStatistics(3);
	adi.flushStatistics();	// rows are buffered
	sparse.flushStatistics();
	const std::string a = readFile(dir.path("precond_adiright_stats.tsv"));
	EXPECT_EQ(a, "                    Time\tBTriDiagJacEvals\t BTriDiagRhsEvals     ADIParameter\n"
				 "            12.5000000000\t                0\t                0                0\n");
	const std::string b = readFile(dir.path("precond_adiboth_stats.tsv"));
	EXPECT_EQ(b, "                    Time\tBTriDiagJacEvals\t BTriDiagRhsEvals\n"
				 "             3.0000000000\t                0\t                0\n");
	// a restarted run appends without header
	ODEKIT::PrecondADI again(16, 1, ODEKIT::PrecondInterface::Right);
	// The second argument selects appending. Three line ends are then expected: the header, the
	// row for 12.5 and the row for 13.
	again.writeStatisticsHeader(logDir, true);
	again.writeStatistics(13);
	again.flushStatistics();
	const std::string c = readFile(dir.path("precond_adiright_stats.tsv"));
	EXPECT_EQ(c.substr(0, a.size()), a);
	EXPECT_EQ(std::count(c.begin(), c.end(), '\n'), 3);
}


TEST(IntegratorADI, NoStatisticsFilesWithoutLogDirectory) {
	KorvinaTest::MessageRecorder recorder;
	const ZEK::Path noDir;
	GridTestModel model(4, 4, 1);
	ODEKIT::IntegratorADI adi;
	adi.init(&model, 0, model.y0(), nullptr, nullptr, nullptr);
	ODEKIT::PrecondADI precond(16, 1, ODEKIT::PrecondInterface::Right);
	ODEKIT::PrecondADISparse sparse(16, ODEKIT::PrecondInterface::Left);
	// With an empty directory path no file may appear, for a new run and a restart alike, while
	// stepping and the row calls go on working.
	for (bool restart : {false, true}) {
		adi.writeStatisticsHeader(noDir, restart);
		precond.writeStatisticsHeader(noDir, restart);
		sparse.writeStatisticsHeader(noDir, restart);
		adi.step();
		adi.writeStatistics();
		precond.writeStatistics(1);
		sparse.writeStatistics(1);
	}
	for (const char * name : {"integrator_ADI_stats.tsv", "precond_adiright_stats.tsv", "precond_adileft_stats.tsv"}) {
		const ZEK::Path misplaced = noDir / name;
		EXPECT_FALSE(misplaced.exists()) << misplaced.str();
		if (misplaced.exists())
			std::remove(misplaced.str().c_str());
	}
}


TEST(PrecondADI, SidesAndModelChecks) {
	KorvinaTest::MessageRecorder recorder;
	ODEKIT_Test::DecayModel plain(4, 1.0);
	ODEKIT::PrecondADI adi(4, 1, ODEKIT::PrecondInterface::Both);
	const std::string msg = "Error initializing ADI linear solver: solver is only defined for model types derived "
							"from ModelInterfaceADI";
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { adi.init(&plain, nullptr, nullptr); }), msg + "|[PrecondADI::init]");
	// The cast picks the one-argument init of the Jacobian interface, which has to refuse the
	// model just like the preconditioner's own init.
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { static_cast<ODEKIT::JacobianInterface &>(adi).init(&plain); }),
			  msg + "|[PrecondADI::init]");
	ODEKIT::PrecondADISparse sparse(4, ODEKIT::PrecondInterface::Right);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { sparse.init(&plain, nullptr, nullptr); }), msg + "|[PrecondADISparse::init]");

	// gamma = 0: each factor is the identity
	GridTestModel model(4, 3, 1);
	const unsigned int n = model.n();
	ODEKIT::PrecondADI both(12, 1, ODEKIT::PrecondInterface::Both);
	ODEKIT::PrecondADI right(12, 1, ODEKIT::PrecondInterface::Right);
	std::vector<double> y(model.m_y0), f(n), r(n), z(n);
	for (unsigned int i = 0; i < n; ++i)
		r[i] = 1.0 + i;
	for (ODEKIT::PrecondADI * p : {&both, &right}) {
		static_cast<ODEKIT::JacobianInterface *>(p)->init(&model);
		p->init(&model, nullptr, nullptr);
		ASSERT_EQ(p->setup(0, y.data(), f.data(), 0.0), 0);
		EXPECT_EQ(model.adiDirection(), 3);
		EXPECT_EQ(p->nRHSEvals(), 6u);
	}
	// With identity factors only a scaling by one half is left for the right side: r[3] = 4 must
	// give z[3] = 2.
	right.solveODE(0, y.data(), f.data(), r.data(), z.data(), 0, 0, 2);
	for (unsigned int i = 0; i < n; ++i)
		EXPECT_DOUBLE_EQ(z[i], 0.5*r[i]);
	both.solveODE(0, y.data(), f.data(), r.data(), z.data(), 0, 0, 1);	// x factor only
	for (unsigned int i = 0; i < n; ++i)
		EXPECT_DOUBLE_EQ(z[i], r[i]);
	both.solveODE(0, y.data(), f.data(), r.data(), z.data(), 0, 0, 0);	// nothing
	EXPECT_EQ(z, r);

	// J*v = (J_x + J_y)*v matches the full model's difference quotient
	std::vector<double> v(n, 0.0), Jv(n), fp(n), yp(y);
	// A unit vector picks out column 5 of the Jacobian, so a single perturbed evaluation is enough
	// for the comparison.
	v[5] = 1.0;
	right.jacTimesVec(v.data(), Jv.data());
	model.setY(y.data());
	model.ydot(f.data());
	yp[5] += 1e-7;
	model.setY(yp.data());
	model.ydot(fp.data());
	for (unsigned int i = 0; i < n; ++i)
		EXPECT_NEAR(Jv[i], (fp[i] - f[i])/1e-7, 1e-5);
}


TEST(PrecondADISparse, SpacingAndEvaluations) {
	KorvinaTest::MessageRecorder recorder;
	for (unsigned int n : {3u, 6u}) {
		SCOPED_TRACE(n);
		GridTestModel line(n, 1, 1);
		ODEKIT::PrecondADISparse p(n, ODEKIT::PrecondInterface::Right);
		p.init(&line, nullptr, nullptr);
		EXPECT_EQ(p.m_spacingX, n == 3 ? 2u : 3u);
		std::vector<double> y(line.m_y0), f(n);
		bool updated = false;
		ASSERT_EQ(p.setupODE(0, y.data(), f.data(), false, updated, 1.0), 0);
		EXPECT_TRUE(updated);
		EXPECT_EQ(p.nRHSEvals(), p.m_spacingX + p.m_spacingY);
		EXPECT_EQ(line.adiDirection(), 3);
		// saved Jacobians: no further evaluations
		ASSERT_EQ(p.setupODE(0, y.data(), f.data(), true, updated, 2.0), 0);
		// The flag was true after the first call, so the second has to reset it. The last argument
		// changed from 1 to 2, yet the reused Jacobians keep the evaluation count where it was.
		EXPECT_FALSE(updated);
		EXPECT_EQ(p.nRHSEvals(), p.m_spacingX + p.m_spacingY);
	}
}
