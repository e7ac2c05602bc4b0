/*
 * Runs the linear equation solvers, preconditioners and sparse Jacobians on a small grid model and
 * checks their results, counters and messages. Solver combinations come from a table whose entries
 * fill an owning bundle; the bundle is handed to an integrator and the end state is compared with
 * a dense solver's run at the same tolerances. Other tests call init(), setup() and solve()
 * directly to reach refusals and limits that a normal run does not show. Solver, preconditioner
 * and Jacobian are passed on as raw pointers, so each test keeps them alive for as long as its
 * integrator works with them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <ZEK/Exception.h>

#include <ODEKIT/IntegratorImplicitEuler.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/JacobianSparseCSR.h>
#include <ODEKIT/JacobianSparseEID.h>
#include <ODEKIT/LESBiCGStab.h>
#include <ODEKIT/LESDense.h>
#include <ODEKIT/LESGMRES.h>
#include <ODEKIT/LESKLU.h>
#include <ODEKIT/PrecondADI.h>
#include <ODEKIT/PrecondADISparse.h>
#include <ODEKIT/PrecondBand.h>
#include <ODEKIT/PrecondILU.h>
#include <ODEKIT/PrecondILUT.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include "GridTestModel.h"
#include "IntegrationHelper.h"

using ODEKIT_Test::GridTestModel;

namespace {

// NX also sets the half-bandwidths of the band preconditioners below, so a change of the grid
// width carries over to them.
const unsigned int NX = 6;
const unsigned int NY = 5;

/*! The numerics of one run; the model hands them out. */
struct Numerics {
	// The three owning pointers may stay empty; an empty one reaches the integrator as a null
	// pointer.
	std::unique_ptr<ODEKIT::LESInterface>		les;
	std::unique_ptr<ODEKIT::PrecondInterface>	precond;
	std::unique_ptr<ODEKIT::JacobianInterface>	jacobian;
	// Borrowed, not owned: set when the preconditioner is itself the Jacobian. It is read if the
	// jacobian member is empty.
	ODEKIT::JacobianInterface *					jacobianPtr = nullptr;
};

// The model writes its pattern as a table with perRow entries for each row and sets perRow itself,
// so both variables must be filled before the Jacobian is constructed.
std::unique_ptr<ODEKIT::JacobianSparseEID> eidJacobian(const GridTestModel & model) {
	std::vector<unsigned int> index;
	unsigned int perRow = 0;
	model.sparsityPattern(index, perRow);
	std::unique_ptr<ODEKIT::JacobianSparseEID> jac(new ODEKIT::JacobianSparseEID(model.n(), perRow, index.data(), true));
	jac->setColoringType(2);
	return jac;
}

// Starts from the same pattern as eidJacobian() and converts it to compressed rows first, because
// LESKLU::init() refuses a JacobianSparseEID. The entry count m_nnz of this pattern turns up again
// in the KLU diagnostics.
std::unique_ptr<ODEKIT::JacobianSparseCSR> csrJacobian(const GridTestModel & model) {
	std::vector<unsigned int> index;
	unsigned int perRow = 0;
	model.sparsityPattern(index, perRow);
	ZEKMK::SparseMatrixCSR pattern;
	pattern.resizeFromEID(model.n(), perRow, index.data());
	return std::unique_ptr<ODEKIT::JacobianSparseCSR>(new ODEKIT::JacobianSparseCSR(model.n(), pattern.m_nnz,
		pattern.m_ia.data(), pattern.m_ja.data(), nullptr, nullptr));
}

struct SolverCase {
	const char * name;
	// Fills an empty Numerics; the model is needed for the sparsity pattern of the Jacobian.
	std::function<void(Numerics &, const GridTestModel &)> make;
};

// The Krylov dimension is set while the concrete type T is still known; afterwards release()
// passes ownership to a pointer of the base type.
template <typename T>
std::unique_ptr<ODEKIT::LESInterface> iterative() {
	std::unique_ptr<T> les(new T);
	les->m_maxKrylovDim = 20;
	return std::unique_ptr<ODEKIT::LESInterface>(les.release());
}

// Each entry sets just the parts its combination needs. "GMRES+Jacobian", for example, leaves
// precond empty and so runs without a preconditioner, while "GMRES+ILU" fills all three owned
// parts.
const SolverCase CASES[] = {
	{"KLU", [](Numerics & x, const GridTestModel & m) {
		x.les.reset(new ODEKIT::LESKLU);
		x.jacobian = csrJacobian(m);
	}},
	{"GMRES+ILU", [](Numerics & x, const GridTestModel & m) {
		x.les = iterative<ODEKIT::LESGMRES>();
		x.precond.reset(new ODEKIT::PrecondILU(ODEKIT::PrecondInterface::Right));
		x.jacobian = eidJacobian(m);
	}},
	{"GMRES+band", [](Numerics & x, const GridTestModel & m) {
		x.les = iterative<ODEKIT::LESGMRES>();
		// Both half-bandwidths are equal here: together with a Jacobian, PrecondBand refuses
		// different ones, as InitRefusals shows for 2 and 3.
		x.precond.reset(new ODEKIT::PrecondBand(NX, NX, ODEKIT::PrecondInterface::Right));
		x.jacobian = eidJacobian(m);
	}},
	{"GMRES+CVODE band", [](Numerics & x, const GridTestModel &) {
		x.les = iterative<ODEKIT::LESGMRES>();
		// Without a Jacobian the half-bandwidths may differ under CVODE, here 5 and 6 for NX = 6.
		x.precond.reset(new ODEKIT::PrecondBand(NX - 1, NX, ODEKIT::PrecondInterface::Left));
	}},
	{"BiCGStab+ILUT", [](Numerics & x, const GridTestModel & m) {
		x.les = iterative<ODEKIT::LESBiCGStab>();
		x.precond.reset(new ODEKIT::PrecondILUT(ODEKIT::PrecondInterface::Right, 5));
		x.jacobian = eidJacobian(m);
	}},
	{"GMRES+ADI", [](Numerics & x, const GridTestModel &) {
		x.les = iterative<ODEKIT::LESGMRES>();
		// One object plays both roles. The unique_ptr in precond owns it and jacobianPtr merely
		// refers to it; an owning pointer in x.jacobian as well would delete it twice.
		ODEKIT::PrecondADI * adi = new ODEKIT::PrecondADI(NX*NY, 1, ODEKIT::PrecondInterface::Right);
		x.precond.reset(adi);
		x.jacobianPtr = adi;
	}},
	{"GMRES+ADI sparse", [](Numerics & x, const GridTestModel &) {
		x.les = iterative<ODEKIT::LESGMRES>();
		x.precond.reset(new ODEKIT::PrecondADISparse(NX*NY, ODEKIT::PrecondInterface::Right));
	}},
	{"GMRES+Jacobian", [](Numerics & x, const GridTestModel & m) {
		x.les = iterative<ODEKIT::LESGMRES>();
		x.jacobian = eidJacobian(m);
	}},
};

} // namespace


TEST(SparseLinearSolvers, GiveTheDenseSolutionOfA2DModel) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(NX, NY, 1);
	ODEKIT::IntegratorSundialsCVODE reference;
	// The reference uses the same tolerances as the runs compared with it, so that the remaining
	// deviation comes mainly from the linear solver.
	reference.m_relTol = 1e-8;
	reference.m_absTol = 1e-10;
	ODEKIT::LESDense dense;
	const std::vector<double> yRef = ODEKIT_Test::integrateTo(reference, model, 600, &dense);
	ASSERT_EQ(yRef.size(), model.n());
	// The state must have moved by more than 1 % from its start values. Otherwise a solver that
	// changes nothing would also agree with the reference.
	ASSERT_GT(ODEKIT_Test::maxRelDeviation(model.m_y0, yRef), 1e-2);

	for (const SolverCase & c : CASES) {
		SCOPED_TRACE(c.name);
		// Declared before the integrator and hence destroyed after it, so the raw pointers given
		// to cvode stay valid throughout its life.
		Numerics x;
		c.make(x, model);
		// The owned Jacobian goes first, then the borrowed one; if both are missing the result is
		// null and the integrator runs without a Jacobian.
		ODEKIT::JacobianInterface * jac = x.jacobian ? x.jacobian.get() : x.jacobianPtr;
		ODEKIT::IntegratorSundialsCVODE cvode;
		cvode.m_relTol = 1e-8;
		cvode.m_absTol = 1e-10;
		const std::vector<double> y = ODEKIT_Test::integrateTo(cvode, model, 600, x.les.get(), x.precond.get(), jac);
		ASSERT_EQ(y.size(), model.n());
		// The bound is 1000 times the relative tolerance of 1e-8, which leaves room for the errors
		// both runs collect over their steps.
		EXPECT_LT(ODEKIT_Test::maxRelDeviation(y, yRef), 1e-5);
	}
}


TEST(SparseLinearSolvers, KLUCountsAndDiagnostics) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(NX, NY, 1);
	ODEKIT::LESKLU klu;
	// Before the first setup the counts are 0, the row numbers -1 and the values NaN, which this
	// message spells 1.#QNAN.
	EXPECT_EQ(klu.jacobianDiagnostics(), "Last KLU Jacobian diagnostics at t=1.#QNAN s: nnz=0, nonFinite=0, missingDiagonal=0, "
			  "firstMissingDiagonalRow=-1, nearZeroDiagonal=0, firstNearZeroDiagonalRow=-1, minAbsDiagonal=1.#QNAN, "
			  "maxAbsDiagonal=1.#QNAN, maxAbsEntry=1.#QNAN.\n");
	std::unique_ptr<ODEKIT::JacobianSparseCSR> jac = csrJacobian(model);
	ODEKIT::IntegratorSundialsCVODE cvode;
	ODEKIT_Test::integrateTo(cvode, model, 100, &klu, nullptr, jac.get());
	klu.updateCounters();
	EXPECT_GT(klu.numJacEvals(), 0);
	// KLU spends no model evaluations of its own: its count is the one the Jacobian needed to fill
	// its values.
	EXPECT_EQ(klu.numRHSEvals(), static_cast<int>(jac->nRHSEvals()));
	EXPECT_EQ(klu.m_diagNnz, jac->m_nnz);
	EXPECT_EQ(klu.m_diagMissingDiagonal, 0u);
	EXPECT_EQ(klu.m_diagFirstMissingDiagonalRow, -1);

	// a pattern without diagonal in rows 4 and 9
	std::vector<unsigned int> ia = {0}, ja;
	std::vector<double> values;
	for (unsigned int i = 0; i < 12; ++i) {
		// Row i gets the columns i-1 and i. Row 0 has no left neighbour, so its list is {0, 0} and
		// the second entry must be dropped below.
		for (unsigned int j : {i > 0 ? i - 1 : i, i}) {
			if ((i == 4 || i == 9) && j == i)
				continue;
			// Skips a column already stored in this row. The test ia.back() < ja.size() says that
			// the row has an entry: in row 1, ja.back() is still the 0 of row 0, but ia.back() and
			// ja.size() are both 1, so column 0 is kept.
			if (!ja.empty() && ia.back() < ja.size() && ja.back() == j)
				continue;
			ja.push_back(j);
			// Diagonal entries are -2 and the others 1. Row 7 stores an explicit zero, which has
			// to count as near zero and not as missing.
			values.push_back(j == i ? (i == 7 ? 0.0 : -2.0) : 1.0);
		}
		// Closes the row even if its diagonal was left out: row 4 then holds the single column 3.
		ia.push_back(static_cast<unsigned int>(ja.size()));
	}
	klu.updateDiagnostics(5.0, 12, ia.data(), ja.data(), values.data());
	EXPECT_EQ(klu.m_diagMissingDiagonal, 2u);
	EXPECT_EQ(klu.m_diagFirstMissingDiagonalRow, 4);
	EXPECT_EQ(klu.m_diagNearZeroDiagonal, 1u);
	EXPECT_EQ(klu.m_diagFirstNearZeroDiagonalRow, 7);
	// Magnitudes are compared: the entries of -2 give the maximum 2, the zero of row 7 gives the
	// minimum.
	EXPECT_EQ(klu.m_diagMaxAbsDiagonal, 2.0);
	EXPECT_EQ(klu.m_diagMinAbsDiagonal, 0.0);
}


// The expected strings are compared whole, with the source of the exception after the bar, so any
// change of wording or spacing in a message has to be made here too.
TEST(SparseLinearSolvers, InitRefusals) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(NX, NY, 1);
	ODEKIT::IntegratorSundialsCVODE cvode;
	ODEKIT::LESKLU klu;
	std::unique_ptr<ODEKIT::JacobianSparseEID> eid = eidJacobian(model);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { klu.init(&model, &cvode, nullptr, eid.get()); }),
			  "Error initializing LESKLU linear solver: only JacobianSparseCSR  is allowed.|[LESKLU::init]");
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { klu.init(&model, &cvode, nullptr, nullptr); }),
			  "Error initializing LESKLU linear solver: missing Jacobian.|[LESKLU::init]");
	ODEKIT::IntegratorImplicitEuler euler;
	ODEKIT::LESBiCGStab bicg;
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { bicg.init(&model, &euler, nullptr, nullptr); }),
			  "Error initializing LESBiCGStab linear solver: Only 'IntegratorSundialsCVODE' is currently supported."
			  "|[LESBiCGStab::init]");
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { bicg.serializationSize(); }),
			  "Currently, when generating FMUs with rollback capabilities, LESBiCGStab linear equation system solver "
			  "cannot be used.|[LESBiCGStab::serializationSize]");
	ODEKIT::LESGMRES gmres;
	// init() succeeds with this integrator; the refusal comes later from serializationSize(),
	// which depends on the integrator given here. With CVODE the same call returns 64.
	gmres.init(&model, &euler, nullptr, nullptr);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { gmres.serializationSize(); }),
			  "Currently, when generating FMUs with rollback capabilities, LESGMRES linear equation system solver can "
			  "only be used together with CVODE.|[LESGMRES::serializationSize]");
	// A Jacobian is passed, so the different half-bandwidths 2 and 3 are what causes the refusal.
	ODEKIT::PrecondBand band(2, 3, ODEKIT::PrecondInterface::Right);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { band.init(&model, &euler, eid.get()); }),
			  "No band preconditioner implementation available for ml != mu or missing Jacobian interface."
			  "|[PrecondBand::init]");
}


TEST(SparseLinearSolvers, KrylovStateAndKLUCountersOverReinitialisation) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(NX, NY, 1);
	// GMRES: the 64-byte state block restores the counters
	ODEKIT::IntegratorSundialsCVODE cvode;
	ODEKIT::LESGMRES gmres;
	std::unique_ptr<ODEKIT::JacobianSparseEID> eid = eidJacobian(model);
	ODEKIT::PrecondILU ilu(ODEKIT::PrecondInterface::Right);
	ODEKIT_Test::integrateTo(cvode, model, 50, &gmres, &ilu, eid.get());
	ASSERT_EQ(gmres.serializationSize(), 64u);
	std::vector<char> block(64);
	void * p = block.data();
	gmres.serialize(p);
	// serialize() moves the pointer past the bytes it wrote, which lets several objects write one
	// after the other into the same buffer.
	EXPECT_EQ(static_cast<char*>(p) - block.data(), 64);
	const int iters = gmres.counter(ODEKIT::LESInterfaceIterative::C_LinIters);
	EXPECT_GT(iters, 0);
	// Back to the start of the block, since serialize() left the pointer at its end.
	p = block.data();
	gmres.deserialize(p);
	EXPECT_EQ(gmres.counter(ODEKIT::LESInterfaceIterative::C_LinIters), iters);

	// KLU: the Jacobian's evaluation count is not offset a second time
	ODEKIT::IntegratorSundialsCVODE cv2;
	ODEKIT::LESKLU klu;
	std::unique_ptr<ODEKIT::JacobianSparseCSR> csr = csrJacobian(model);
	ODEKIT_Test::integrateTo(cv2, model, 50, &klu, nullptr, csr.get());
	klu.updateCounters();
	const int jac = klu.numJacEvals(), rhs = klu.numRHSEvals();
	// A copy, so that the start values stay put while init() sets the integrator up again.
	const std::vector<double> y(cv2.y_out(cv2.t()), cv2.y_out(cv2.t()) + model.n());
	cv2.init(&model, cv2.t(), y.data(), &klu, nullptr, csr.get());
	klu.setCounterOffsets(jac, rhs);
	klu.updateCounters();
	// No step was taken since init(), so the offsets alone must come back. Adding the Jacobian's
	// own count on top of them would turn 40 evaluations into 80.
	EXPECT_EQ(klu.numRHSEvals(), rhs);
	EXPECT_EQ(klu.numJacEvals(), jac);
	std::vector<char> kluState(klu.serializationSize());
	EXPECT_EQ(kluState.size(), 8u);
}


TEST(SparseLinearSolvers, OwnGMRESWithImplicitEuler) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(4, 4, 1);
	ODEKIT::IntegratorSundialsCVODE reference;
	reference.m_relTol = 1e-8;
	reference.m_absTol = 1e-10;
	ODEKIT::LESDense dense;
	const std::vector<double> yRef = ODEKIT_Test::integrateTo(reference, model, 100, &dense);

	// Variant 0 runs without preconditioner and Jacobian, variant 1 with ILU on the right side and
	// variant 2 with ILU on the left side.
	for (int variant = 0; variant < 3; ++variant) {
		SCOPED_TRACE(variant);
		ODEKIT::IntegratorImplicitEuler euler;
		euler.m_relTol = 1e-5;
		euler.m_absTol = 1e-8;
		ODEKIT::LESGMRES gmres;
		std::unique_ptr<ODEKIT::JacobianSparseEID> jac = eidJacobian(model);
		ODEKIT::PrecondILU ilu(variant == 2 ? ODEKIT::PrecondInterface::Left : ODEKIT::PrecondInterface::Right);
		ODEKIT::PrecondInterface * precond = variant >= 1 ? &ilu : nullptr;
		ODEKIT::JacobianInterface * jacobian = variant >= 1 ? jac.get() : nullptr;
		const std::vector<double> y = ODEKIT_Test::integrateTo(euler, model, 100, &gmres, precond, jacobian);
		ASSERT_EQ(y.size(), model.n());
		// first order in time: agreement within a few per mille
		EXPECT_LT(ODEKIT_Test::maxRelDeviation(y, yRef), 5e-3);
		gmres.updateCounters();
		EXPECT_GT(gmres.counter(ODEKIT::LESInterfaceIterative::C_LinIters), 0);
		// Without a Jacobian the matrix-vector products cost evaluations of the model; with one
		// they cost none.
		if (variant == 0) {
			EXPECT_GT(gmres.counter(ODEKIT::LESInterfaceIterative::C_RHSEvals), 0);
		}
		else {
			EXPECT_EQ(gmres.counter(ODEKIT::LESInterfaceIterative::C_RHSEvals), 0);
			EXPECT_GT(gmres.counter(ODEKIT::LESInterfaceIterative::C_PrecondSolves), 0);
		}
	}
}


TEST(SparseLinearSolvers, OwnGMRESEdgeCases) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(4, 3, 1);
	const unsigned int n = model.n();
	ODEKIT::IntegratorImplicitEuler euler;
	std::vector<double> y(model.m_y0), f(n);
	// The state must be set first, because ydot() evaluates the model at the state it currently
	// holds.
	model.setY(y.data());
	model.ydot(f.data());

	// a right-hand side below the tolerance stays as it is, nothing is counted
	ODEKIT::LESGMRES small;
	small.init(&model, &euler, nullptr, nullptr);
	ASSERT_EQ(small.setup(y.data(), f.data(), 1.0), 0);
	std::vector<double> b(n, 1e-12);
	ASSERT_EQ(small.solve(b.data()), 0);
	EXPECT_EQ(b, std::vector<double>(n, 1e-12));
	EXPECT_EQ(small.counter(ODEKIT::LESInterfaceIterative::C_LinIters), 0);
	EXPECT_EQ(small.counter(ODEKIT::LESInterfaceIterative::C_LinConvFails), 0);

	// no Krylov vectors: zero correction and one convergence failure
	ODEKIT::LESGMRES none;
	none.m_maxKrylovDim = 0;
	none.init(&model, &euler, nullptr, nullptr);
	none.setup(y.data(), f.data(), 1.0);
	// solve() overwrites its argument, so b is filled anew and differs clearly from the expected
	// zeros.
	b.assign(n, 1.0);
	none.solve(b.data());
	EXPECT_EQ(b, std::vector<double>(n, 0.0));
	EXPECT_EQ(none.counter(ODEKIT::LESInterfaceIterative::C_LinConvFails), 1);

	// at most n Arnoldi steps; with the Jacobian's products the result solves (I - gamma*J) x = b
	std::unique_ptr<ODEKIT::JacobianSparseEID> jac = eidJacobian(model);
	// Called by hand, as no integrator run prepares the Jacobian in this test.
	jac->init(&model);
	ODEKIT::LESGMRES full;
	full.m_maxKrylovDim = 50;
	full.init(&model, &euler, nullptr, jac.get());
	// The last argument is the gamma of the system; the check below has to use the same 10.0.
	full.setup(y.data(), f.data(), 10.0);
	std::vector<double> rhs(n);
	for (unsigned int i = 0; i < n; ++i)
		rhs[i] = 1.0 + 0.1*i;
	// solve() puts the solution in place of the right-hand side, so rhs keeps the original for the
	// check.
	b = rhs;
	full.solve(b.data());
	EXPECT_LE(full.counter(ODEKIT::LESInterfaceIterative::C_LinIters), static_cast<int>(n));
	EXPECT_EQ(full.counter(ODEKIT::LESInterfaceIterative::C_RHSEvals), 0);
	for (unsigned int i = 0; i < n; ++i) {
		// Row i of (I - 10*J)*b: it starts with b[i] from the unit matrix and subtracts
		// 10*J(i,j)*b[j] for each column. With J(i,i) = -2 and b[i] = 1, for example, the diagonal
		// gives 1 + 20 = 21.
		double Mb = b[i];
		for (unsigned int j = 0; j < n; ++j)
			Mb -= 10.0*jac->value(i, j)*b[j];
		EXPECT_NEAR(Mb, rhs[i], 1e-6*rhs[i]);
	}
}


namespace {

/*! The grid model failing for good after a given time. */
class FailingGridModel : public GridTestModel {
public:
	FailingGridModel() : GridTestModel(NX, NY, 1) {}
	// Works up to and including m_t = 50 and returns 2 for any later time. A shorter step does not
	// help beyond that point, so the integrator has to give up in the end.
	int ydot(double * ydot) override {
		if (m_t > 50)
			return 2;
		return GridTestModel::ydot(ydot);
	}
};

} // namespace


TEST(SparseLinearSolvers, FailedStepReportsTheKLUDiagnostics) {
	KorvinaTest::MessageRecorder recorder;
	FailingGridModel model;
	ODEKIT::LESKLU klu;
	std::unique_ptr<ODEKIT::JacobianSparseCSR> jac = csrJacobian(model);
	model.m_les = &klu;
	ODEKIT::IntegratorSundialsCVODE cvode;
	cvode.init(&model, 0, model.y0(), &klu, nullptr, jac.get());
	int res = 1;
	// Goes on while step() returns 1. The limit of 10000 ends a run that never fails; res is then
	// still 1 and the check for -1 reports it.
	for (int i = 0; i < 10000 && res == 1; ++i)
		res = cvode.step();
	EXPECT_EQ(res, -1);
	const KorvinaTest::MessageRecorder::Entry * e =
		recorder.find(ZEK::MessageType::Warning, "Last KLU Jacobian diagnostics at t=");
	ASSERT_NE(e, nullptr);
	// The pattern from the model contains the whole diagonal, so the warning must report no
	// missing row.
	EXPECT_NE(e->msg.find("missingDiagonal=0, firstMissingDiagonalRow=-1"), std::string::npos) << e->msg;
}
