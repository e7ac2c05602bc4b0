#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <ZEK/Exception.h>

#include <ODEKIT/CVodeMemorySerialization.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/LESBTridiag.h>
#include <ODEKIT/LESBand.h>
#include <ODEKIT/LESDense.h>

#include <KorvinaTest/MessageRecorder.h>

#include "GridTestModel.h"
#include "IntegrationHelper.h"

using ODEKIT_Test::GridTestModel;

namespace {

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
	KorvinaTest::MessageRecorder		m_recorder;
	GridTestModel						m_model{10, 1, 2};
	ODEKIT::IntegratorSundialsCVODE		m_cvode;
	ODEKIT::LESBTridiag					m_les{10, 2};
};

} // namespace


TEST_F(CVodeMemorySerializationTest, BlockHeaderAndSize) {
	const unsigned int n = m_model.n();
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
		EXPECT_EQ(block.size(), 700 + A + 10*(8 + 8*n) + 80);
		EXPECT_EQ(sizeAtStart, block.size());		// constant over the run
		EXPECT_EQ(std::string(block.data(), 4), "2IMF");
		std::int32_t version = 0;
		std::memcpy(&version, block.data() + 4, 4);
		EXPECT_EQ(version, 1);
		// size = bytes written = bytes read
		void * p = block.data();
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
	std::memcpy(bad.data() + 4 + 4 + 8 + 4 + 4 + 4 + 8 + 8, &wrongLength, 8);
	p = bad.data();
	EXPECT_EQ(ODEKIT::CVodeDeserialize(m_cvode.cvodeMem(), p), -3);
	// another tolerance kind
	bad = block;
	const std::int32_t vectorKind = 2;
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
	p = block.data();
	EXPECT_EQ(ODEKIT::CVodeDeserialize(cv2.cvodeMem(), p), -3);
}


TEST_F(CVodeMemorySerializationTest, RestoredRunsContinueAlike) {
	start();
	steps(15);
	std::vector<char> snapshot = integratorState();
	const double tSnap = m_cvode.t();
	const int stepsSnap = m_cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps);

	// uninterrupted run to T
	const double T = 300;
	while (m_cvode.t() < T)
		steps(1);
	const double * p = m_cvode.y_out(T);
	const std::vector<double> yUninterrupted(p, p + m_model.n());

	// restore twice: identical continuations
	std::vector<std::vector<double> > runs;
	for (int k = 0; k < 2; ++k) {
		restore(snapshot);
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
	for (ODEKIT::LESInterfaceDirect * les : {static_cast<ODEKIT::LESInterfaceDirect *>(&dense),
											 static_cast<ODEKIT::LESInterfaceDirect *>(&band)})
	{
		const bool isBand = (les == &band);
		SCOPED_TRACE(isBand ? "band" : "dense");
		ODEKIT::IntegratorSundialsCVODE cvode;
		cvode.init(&model, 0, model.y0(), les, nullptr, nullptr);
		for (int i = 0; i < 20; ++i)
			ASSERT_EQ(cvode.step(), 1);
		const std::size_t ldata = isBand ? n*(6 + 3 + 1) : n*n;	// stored upper bandwidth mu + ml
		const std::size_t size = les->serializationSize();
		EXPECT_EQ(size, (isBand ? 20u : 8u) + 2*(8 + 8*ldata) + 4*n + 16);
		std::vector<char> block(size);
		void * p = block.data();
		les->serialize(p);
		EXPECT_EQ(static_cast<char*>(p) - block.data(), static_cast<long>(size));
		les->updateCounters();
		const int jacEvals = les->numJacEvals();
		EXPECT_GT(jacEvals, 0);

		p = block.data();
		les->deserialize(p);
		EXPECT_EQ(static_cast<char*>(p) - block.data(), static_cast<long>(size));
		EXPECT_EQ(les->numJacEvals(), jacEvals);

		// a block of another problem size is refused before anything changes
		std::vector<char> bad(block);
		const std::int32_t wrongN = static_cast<std::int32_t>(n + 1);
		std::memcpy(bad.data(), &wrongN, 4);
		p = bad.data();
		EXPECT_THROW(les->deserialize(p), ZEK::Exception);
		EXPECT_EQ(p, static_cast<void*>(bad.data()));
	}
}
