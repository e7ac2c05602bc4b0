/*
 * Checks that a CVODE integrator and its linear solvers can be written to a flat byte buffer in
 * mid-run and read back. The tests integrate a small grid model for some steps, take the bytes,
 * restore or edit them, and compare counters, times, step sizes or solutions. The serialising
 * calls move a void pointer past the bytes they handled, so its offset is a second check of the
 * size, and an unmoved pointer marks a refused block. Byte offsets are written out by hand here,
 * so a change of the stored layout has to be repeated in them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <cvode/cvode.h>
#include <ZEKMK/SparseMatrixCSR.h>

#include <ZEK/Exception.h>

#include <ODEKIT/CVodeMemorySerialization.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/LESBTridiag.h>
#include <ODEKIT/LESBand.h>
#include <ODEKIT/LESDense.h>
#include <ODEKIT/LESGMRES.h>
#include <ODEKIT/LESKLU.h>
#include <ODEKIT/JacobianSparseCSR.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include "GridTestModel.h"
#include "IntegrationHelper.h"

using ODEKIT_Test::GridTestModel;

namespace {

// SetUp() leaves the integrator uninitialised, so a test can still change the tolerances. start()
// has to come before steps() and before the two helpers that take bytes from the integrator.
class CVodeMemorySerializationTest : public ::testing::Test {
protected:
	void SetUp() override {
		ODEKIT::registerCVodeMemorySerialization();
		m_cvode.m_relTol = 1e-8;
		m_cvode.m_absTol = 1e-10;
	}
	void start() {
		m_cvode.init(&m_model, 0, m_model.y0(), &m_les, nullptr, nullptr);
	}
	// A failing ASSERT returns from this helper only; the calling test carries on.
	void steps(int count) {
		for (int i = 0; i < count; ++i)
			ASSERT_EQ(m_cvode.step(), 1);
	}
	/*! The CVODE memory block alone. */
	std::vector<char> memoryBlock() {
		std::vector<char> buffer(ODEKIT::CVodeSerializationSize(m_cvode.cvodeMem()));
		void * p = buffer.data();
		ODEKIT::CVodeSerialize(m_cvode.cvodeMem(), p);
		EXPECT_EQ(static_cast<char*>(p) - buffer.data(), static_cast<long>(buffer.size()));
		return buffer;
	}
	// The bytes begin with the block that memoryBlock() returns, so offsets into the block hold
	// here as well. The state of m_les is not included.
	std::vector<char> integratorState() {
		std::vector<char> buffer(m_cvode.serializationSize());
		void * p = buffer.data();
		m_cvode.serialize(p);
		EXPECT_EQ(static_cast<char*>(p) - buffer.data(), static_cast<long>(buffer.size()));
		return buffer;
	}
	void restore(std::vector<char> & state) {
		void * p = state.data();
		m_cvode.deserialize(p);
		EXPECT_EQ(static_cast<char*>(p) - state.data(), static_cast<long>(state.size()));
	}
	// Declared first, so the recorder is built before the model, integrator and solver and
	// destroyed after them.
	KorvinaTest::MessageRecorder		m_recorder;
	GridTestModel						m_model{10, 1, 2};
	ODEKIT::IntegratorSundialsCVODE		m_cvode;
	ODEKIT::LESBTridiag					m_les{10, 2};
};

} // namespace


TEST_F(CVodeMemorySerializationTest, BlockHeaderAndSize) {
	const unsigned int n = m_model.n();
	// The second pass initialises the same integrator again, now with one absolute tolerance per
	// unknown instead of a single one.
	for (int kind = 1; kind <= 2; ++kind) {
		SCOPED_TRACE(kind);
		if (kind == 2)
			m_cvode.m_absTolVec.assign(n, 1e-10);
		start();
		const std::size_t sizeAtStart = ODEKIT::CVodeSerializationSize(m_cvode.cvodeMem());
		steps(10);
		std::vector<char> block = memoryBlock();
		// 700 + A + (q_max+5)*(8+8n) + 16*q_max with q_max = 5 and no root functions
		const std::size_t A = (kind == 1) ? 8 : 8 + 8*n;
		// With n = 20 this is 700 + 8 + 1680 + 80 = 2468 bytes for a scalar tolerance and 2628
		// bytes for a tolerance vector.
		EXPECT_EQ(block.size(), 700 + A + 10*(8 + 8*n) + 80);
		EXPECT_EQ(sizeAtStart, block.size());		// constant over the run
		EXPECT_EQ(std::string(block.data(), 4), "2IMF");
		std::int32_t version = 0;
		std::memcpy(&version, block.data() + 4, 4);
		EXPECT_EQ(version, 1);
		// size = bytes written = bytes read
		void * p = block.data();
		// The first argument 1 selects reading: the integrator takes back its own block, and the
		// return value counts the bytes read.
		EXPECT_EQ(ODEKIT::cvSerializeMem(1, m_cvode.cvodeMem(), p), static_cast<long>(block.size()));
		EXPECT_EQ(static_cast<char*>(p) - block.data(), static_cast<long>(block.size()));
		// the integrator's own state: the block, y (count and values), t and dt
		EXPECT_EQ(m_cvode.serializationSize(), block.size() + 8*n + 24);
	}
}


TEST_F(CVodeMemorySerializationTest, RefusedBlocksChangeNothing) {
	start();
	steps(10);
	std::vector<char> block = memoryBlock();
	const double t = m_cvode.t();
	const int stepsBefore = m_cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps);

	// Each refusal starts from a fresh copy with one field changed, so the return code belongs to
	// that field: -1 for the leading characters, -2 for the version, -3 for contents that do not
	// fit this integrator.
	std::vector<char> bad(block);
	bad[0] = 'X';
	void * p = bad.data();
	EXPECT_EQ(ODEKIT::CVodeDeserialize(m_cvode.cvodeMem(), p), -1);
	EXPECT_EQ(p, static_cast<void*>(bad.data()));
	bad = block;
	const std::int32_t two = 2;
	std::memcpy(bad.data() + 4, &two, 4);
	p = bad.data();
	EXPECT_EQ(ODEKIT::CVodeDeserialize(m_cvode.cvodeMem(), p), -2);
	// a stored vector of another length (first Nordsieck column)
	bad = block;
	const std::int64_t wrongLength = 19;
	// The sum is 44, the position of the eight-byte length in front of the first stored vector.
	// BlockOffsets starts its vector section at the same place.
	std::memcpy(bad.data() + 4 + 4 + 8 + 4 + 4 + 4 + 8 + 8, &wrongLength, 8);
	p = bad.data();
	EXPECT_EQ(ODEKIT::CVodeDeserialize(m_cvode.cvodeMem(), p), -3);
	// another tolerance kind
	bad = block;
	const std::int32_t vectorKind = 2;
	// Byte 24 holds the tolerance kind. This integrator runs with a scalar tolerance, so a block
	// that claims kind 2 does not fit it.
	std::memcpy(bad.data() + 4 + 4 + 8 + 4 + 4, &vectorKind, 4);
	p = bad.data();
	EXPECT_EQ(ODEKIT::CVodeDeserialize(m_cvode.cvodeMem(), p), -3);

	// the integrator continues as if nothing happened
	EXPECT_EQ(m_cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps), stepsBefore);
	steps(1);
	EXPECT_GT(m_cvode.t(), t);

	// a block of a differently sized problem
	GridTestModel other(12, 1, 2);
	ODEKIT::IntegratorSundialsCVODE cv2;
	ODEKIT::LESDense dense;
	cv2.init(&other, 0, other.y0(), &dense, nullptr, nullptr);
	// The block is unedited this time. It is refused because its vectors have the length of
	// m_model and not that of the larger problem.
	p = block.data();
	EXPECT_EQ(ODEKIT::CVodeDeserialize(cv2.cvodeMem(), p), -3);
}


// Two restores of one snapshot must agree bit for bit, while the uninterrupted run is matched
// within a tolerance only. The snapshot holds the integrator's state without that of the linear
// solver, which has its own serialize().
TEST_F(CVodeMemorySerializationTest, RestoredRunsContinueAlike) {
	start();
	steps(15);
	std::vector<char> snapshot = integratorState();
	const double tSnap = m_cvode.t();
	const int stepsSnap = m_cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps);

	// uninterrupted run to T
	const double T = 300;
	// Stepping goes on until T is reached or passed, so that y_out(T) is asked for a time the run
	// has already covered.
	while (m_cvode.t() < T)
		steps(1);
	const double * p = m_cvode.y_out(T);
	// Copied out before the restores, so the later runs cannot alter the reference values.
	const std::vector<double> yUninterrupted(p, p + m_model.n());

	// restore twice: identical continuations
	std::vector<std::vector<double> > runs;
	for (int k = 0; k < 2; ++k) {
		restore(snapshot);
		// Time and step counter must fall back to the snapshot, although the run before went on to
		// T.
		EXPECT_EQ(m_cvode.t(), tSnap);
		EXPECT_EQ(m_cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps), stepsSnap);
		while (m_cvode.t() < T)
			steps(1);
		p = m_cvode.y_out(T);
		runs.push_back(std::vector<double>(p, p + m_model.n()));
		EXPECT_GT(m_cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps), stepsSnap);
	}
	EXPECT_EQ(runs[0], runs[1]);
	EXPECT_LT(ODEKIT_Test::maxRelDeviation(runs[0], yUninterrupted), 1e-6);
}


TEST(CVDlsMemorySerialization, DenseAndBandBlocks) {
	KorvinaTest::MessageRecorder recorder;
	ODEKIT::registerCVodeMemorySerialization();
	GridTestModel model(6, 1, 2);
	const std::size_t n = model.n();
	ODEKIT::LESDense dense;
	ODEKIT::LESBand band(3, 3);
	// The casts give both pointers the same type, which a braced list in a range-based for needs.
	for (ODEKIT::LESInterfaceDirect * les : {static_cast<ODEKIT::LESInterfaceDirect *>(&dense),
											 static_cast<ODEKIT::LESInterfaceDirect *>(&band)})
	{
		const bool isBand = (les == &band);
		SCOPED_TRACE(isBand ? "band" : "dense");
		ODEKIT::IntegratorSundialsCVODE cvode;
		cvode.init(&model, 0, model.y0(), les, nullptr, nullptr);
		for (int i = 0; i < 20; ++i)
			ASSERT_EQ(cvode.step(), 1);
		// Band storage takes ml extra upper diagonals, the room that row exchanges in the
		// factorisation need: 6 upper, 3 lower and the main diagonal make 10 values per column.
		const std::size_t ldata = isBand ? n*(6 + 3 + 1) : n*n;	// stored upper bandwidth mu + ml
		const std::size_t size = les->serializationSize();
		// With n = 12 the dense block has 8 + 2*(8 + 1152) + 48 + 16 = 2392 bytes and the band
		// block 20 + 2*(8 + 960) + 48 + 16 = 2020 bytes.
		EXPECT_EQ(size, (isBand ? 20u : 8u) + 2*(8 + 8*ldata) + 4*n + 16);
		std::vector<char> block(size);
		void * p = block.data();
		les->serialize(p);
		EXPECT_EQ(static_cast<char*>(p) - block.data(), static_cast<long>(size));
		// Brings the solver's counters up to date before the count is read. After deserialize()
		// below, the count is compared without this call, so it has to come from the block.
		les->updateCounters();
		const int jacEvals = les->numJacEvals();
		EXPECT_GT(jacEvals, 0);

		p = block.data();
		les->deserialize(p);
		EXPECT_EQ(static_cast<char*>(p) - block.data(), static_cast<long>(size));
		EXPECT_EQ(les->numJacEvals(), jacEvals);

		// a block of another problem size is refused before anything changes
		std::vector<char> bad(block);
		// The block starts with the problem size as a four-byte integer, so overwriting the first
		// four bytes is enough.
		const std::int32_t wrongN = static_cast<std::int32_t>(n + 1);
		std::memcpy(bad.data(), &wrongN, 4);
		p = bad.data();
		EXPECT_THROW(les->deserialize(p), ZEK::Exception);
		EXPECT_EQ(p, static_cast<void*>(bad.data()));
		// so is a negative Jacobian evaluation count
		bad = block;
		const std::int32_t negative = -1;
		// The evaluation count lies 12 bytes before the end, within the 16 bytes that close the
		// block.
		std::memcpy(bad.data() + size - 12, &negative, 4);
		p = bad.data();
		EXPECT_THROW(les->deserialize(p), ZEK::Exception);
		EXPECT_EQ(les->numJacEvals(), jacEvals);
	}
}


TEST_F(CVodeMemorySerializationTest, RestoredRunTakesTheStoredNextStep) {
	start();
	steps(15);
	double hNext = 0;
	ASSERT_EQ(CVodeGetCurrentStep(m_cvode.cvodeMem(), &hNext), CV_SUCCESS);
	// The stored step must differ from the model's initial step, otherwise the comparison below
	// could not tell a restored step size from a fresh start.
	ASSERT_NE(hNext, m_model.dt0());
	std::vector<char> snapshot = integratorState();
	steps(5);
	restore(snapshot);
	steps(1);
	// the first step after the restore is attempted with the stored next step size
	double hFirst = 0;
	// CVODE reports the step size used at the start of an integration. After a restore this has to
	// be the stored next step, not the one from the first start().
	ASSERT_EQ(CVodeGetActualInitStep(m_cvode.cvodeMem(), &hFirst), CV_SUCCESS);
	EXPECT_EQ(hFirst, hNext);
	// 15 steps from the snapshot plus one; the 5 steps taken in between are forgotten.
	EXPECT_EQ(m_cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps), 16);
}


namespace {

/*! Byte offsets in the CVODE block of a scalar-tolerance integrator with n unknowns. */
struct BlockOffsets {
	// The vector section begins at byte 44 and holds 10 vectors, each with an eight-byte length
	// and n values. For n = 20 it ends at 44 + 1680 = 1724, which puts time() at 1804. A tolerance
	// vector would shift these positions.
	explicit BlockOffsets(std::size_t n) : afterVectors(44 + 10*(8 + 8*n)) {}
	std::size_t afterVectors;
	std::size_t absTol() const { return 36; }
	std::size_t firstStateValue() const { return 52; }
	std::size_t nextOrder() const { return afterVectors + 20; }
	std::size_t nextStep() const { return afterVectors + 56; }
	std::size_t time() const { return afterVectors + 80; }
	std::size_t steps() const { return afterVectors + 356; }
	std::size_t lastOrder() const { return afterVectors + 424; }
	std::size_t lastStep() const { return afterVectors + 440; }
};

} // namespace


// Overwrites one stored number per case and expects an exception that names it, with the
// integrator left as it was. The same integrator serves all cases, so a partly applied state would
// also show up in the following ones.
TEST_F(CVodeMemorySerializationTest, AbsurdStoredValuesAreRefusedAndChangeNothing) {
	start();
	steps(10);
	std::vector<char> state = integratorState();
	const std::size_t blockSize = ODEKIT::CVodeSerializationSize(m_cvode.cvodeMem());
	const BlockOffsets at(m_model.n());
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	const double t = m_cvode.t();
	const double dt = m_cvode.dt();
	// Behind the block come the eight-byte count of y, its n values, then t and dt. For n = 20 and
	// a block of 2468 bytes, t is at 2636 and dt at 2644.
	const std::size_t ownTime = blockSize + 8 + 8*m_model.n();
	const std::size_t ownStep = blockSize + 16 + 8*m_model.n();
	// Integers are kept as doubles, which hold these small values exactly; isInt decides whether
	// four or eight bytes are overwritten.
	struct Case {
		const char *	name;
		std::size_t		offset;
		bool			isInt;
		double			value;
		const char *	message;
	};
	// The step t*1e-17 is positive and finite but less than half the spacing of doubles near t, so
	// adding it to t gives t again.
	const Case cases[] = {
		{"time nan", at.time(), false, nan, "Invalid time"},
		{"time inf", at.time(), false, inf, "Invalid time"},
		// finite but absurd: CVODE would step from there towards the integrator's own time for ever
		{"time -1e12", at.time(), false, -1e12, "Invalid time -1e+12 in stored integrator state"},
		{"time 1e12", at.time(), false, 1e12, "Invalid time 1e+12 in stored integrator state"},
		{"time one second off", at.time(), false, t + 1, "Invalid time"},
		{"last step above limit", at.lastStep(), false, 1e9, "Invalid step size 1e+09 in stored integrator state."},
		{"last step nan", at.lastStep(), false, nan, "Invalid step size"},
		{"next step too small to advance the time", at.nextStep(), false, t*1e-17, "Invalid step size"},
		{"step 0", at.nextStep(), false, 0, "Invalid step size 0 in stored integrator state."},
		{"step < 0", at.nextStep(), false, -1, "Invalid step size -1 in stored integrator state."},
		{"step nan", at.nextStep(), false, nan, "Invalid step size"},
		{"step above limit", at.nextStep(), false, 1e9, "Invalid step size 1e+09 in stored integrator state."},
		{"last order 6", at.lastOrder(), true, 6, "Invalid method order 6 in stored integrator state, expected 1 to 5."},
		{"last order < 0", at.lastOrder(), true, -1, "Invalid method order -1"},
		{"next order 0", at.nextOrder(), true, 0, "Invalid method order 0"},
		{"step counter", at.steps(), true, -5, "Invalid step counter -5 in stored integrator state."},
		{"state nan", at.firstStateValue(), false, nan, "Invalid (not finite) solution values in stored integrator state."},
		{"tolerance", at.absTol(), false, -1e-10, "Invalid tolerances in stored integrator state."},
		// the integrator's own time and step size behind the block
		{"own time", ownTime, false, inf, "Invalid time"},
		{"own step", ownStep, false, -2, "Invalid step size -2 in stored integrator state."},
		{"own step above limit", ownStep, false, 1e9, "Invalid step size 1e+09 in stored integrator state."},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<char> bad(state);
		if (c.isInt) {
			const std::int32_t v = static_cast<std::int32_t>(c.value);
			std::memcpy(bad.data() + c.offset, &v, 4);
		}
		else {
			std::memcpy(bad.data() + c.offset, &c.value, 8);
		}
		void * p = bad.data();
		// The lambda captures p by reference, so the check below sees whether deserialize() moved
		// it before throwing.
		const std::string message = KorvinaTest::thrownMessage([&] { m_cvode.deserialize(p); });
		EXPECT_NE(message.find(c.message), std::string::npos) << message;
		EXPECT_EQ(p, static_cast<void*>(bad.data()));
		EXPECT_EQ(m_cvode.t(), t);
		EXPECT_EQ(m_cvode.dt(), dt);
		EXPECT_EQ(m_cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps), 10);
	}
	// the integrator steps on from where it was
	steps(1);
	EXPECT_GT(m_cvode.t(), t);
	EXPECT_EQ(m_cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps), 11);
}


// The largest int is a valid step counter, unlike the -5 refused above. Two more steps must leave
// it there, since counting on would overflow.
TEST_F(CVodeMemorySerializationTest, HugeStoredCountersSaturate) {
	start();
	steps(10);
	std::vector<char> state = integratorState();
	const BlockOffsets at(m_model.n());
	const std::int32_t largest = INT_MAX;
	std::memcpy(state.data() + at.steps(), &largest, 4);
	restore(state);
	EXPECT_EQ(m_cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps), INT_MAX);
	steps(2);
	EXPECT_EQ(m_cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps), INT_MAX);
}


namespace {

// Turns the model's table, with the same number of column indices in each row, into the compressed
// row form that the Jacobian is built from. The caller owns the result.
std::unique_ptr<ODEKIT::JacobianSparseCSR> csrJacobian(const GridTestModel & model) {
	std::vector<unsigned int> index;
	unsigned int perRow = 0;
	model.sparsityPattern(index, perRow);
	ZEKMK::SparseMatrixCSR pattern;
	pattern.resizeFromEID(model.n(), perRow, index.data());
	return std::unique_ptr<ODEKIT::JacobianSparseCSR>(new ODEKIT::JacobianSparseCSR(model.n(), pattern.m_nnz,
		pattern.m_ia.data(), pattern.m_ja.data(), nullptr, nullptr));
}

} // namespace


// Saves the state before any step, runs to T, restores and runs again. The second run therefore
// starts with an integrator and a solver that have already worked, and must still behave like a
// first start.
TEST(CVodeStateBeforeFirstStep, RestoresLikeAFreshStartWithEveryLinearSolver) {
	KorvinaTest::MessageRecorder recorder;
	ODEKIT::registerCVodeMemorySerialization();
	GridTestModel model(10, 1, 1);
	struct Case {
		const char * name;
		std::function<ODEKIT::LESInterface *()> make;
		bool withJacobian;
	};
	const Case cases[] = {
		{"dense", [] { return new ODEKIT::LESDense; }, false},
		{"band", [] { return new ODEKIT::LESBand(3, 3); }, false},
		{"block-tridiagonal", [] { return new ODEKIT::LESBTridiag(10, 1); }, false},
		{"KLU", [] { return new ODEKIT::LESKLU; }, true},
		{"GMRES", [] { return new ODEKIT::LESGMRES; }, false},
	};
	const double T = 300;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		// Solver and Jacobian are declared ahead of the integrator that gets pointers to them, so
		// they are destroyed after it.
		std::unique_ptr<ODEKIT::LESInterface> les(c.make());
		std::unique_ptr<ODEKIT::JacobianSparseCSR> jacobian;
		if (c.withJacobian)
			jacobian = csrJacobian(model);
		ODEKIT::IntegratorSundialsCVODE cvode;
		cvode.m_relTol = 1e-8;
		cvode.m_absTol = 1e-10;
		cvode.init(&model, 0, model.y0(), les.get(), nullptr, jacobian.get());

		// the state right after the initialisation
		std::vector<char> state(cvode.serializationSize() + les->serializationSize());
		void * p = state.data();
		// Both states share one buffer, the integrator's first. Reading has to follow the same
		// order, as nothing but the advancing pointer separates them.
		cvode.serialize(p);
		les->serialize(p);
		ASSERT_EQ(p, static_cast<void*>(state.data() + state.size()));

		std::vector<std::vector<double> > results;
		std::vector<int> stepCounts;
		for (int run = 0; run < 2; ++run) {
			if (run == 1) {
				p = state.data();
				cvode.deserialize(p);
				les->deserialize(p);
				ASSERT_EQ(p, static_cast<void*>(state.data() + state.size()));
				EXPECT_EQ(cvode.t(), 0);
				EXPECT_EQ(cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps), 0);
			}
			while (cvode.t() < T)
				ASSERT_EQ(cvode.step(), 1);
			const double * y = cvode.y_out(T);
			results.push_back(std::vector<double>(y, y + model.n()));
			stepCounts.push_back(cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps));
		}
		// the restored start is the start: the same steps and the same solution
		EXPECT_EQ(stepCounts[1], stepCounts[0]);
		EXPECT_LT(ODEKIT_Test::maxRelDeviation(results[1], results[0]), 1e-12);
		// Guards the comparison above: the solution has to move away from the initial values, or
		// two runs that did nothing would agree as well.
		EXPECT_GT(ODEKIT_Test::maxRelDeviation(model.m_y0, results[0]), 1e-3);
	}
}
