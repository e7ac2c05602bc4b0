/*
 * Runs vector operations twice on equal data, once with SUNDIALS' serial operations and once on
 * vectors passed through useOptimizedSerialOps(), and requires identical results. The fixture
 * builds both sets in one context. A test fills them, applies the same call to m_v and m_f, and
 * compares the target vectors byte by byte or the returned scalars with each other.
 */
#include <ODEKIT/SerialVectorOps.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>

namespace {

/*! Pairs of serial vectors, one with SUNDIALS' own operations and one with the replacements,
	filled with the same values that round differently under reordered arithmetic. */
class SerialVectorOps : public ::testing::Test {
protected:
	// 37 is no multiple of 2, 4 or 8, so a loop working in blocks of such a size has leftover
	// elements too.
	static constexpr sunindextype N = 37;

	void SetUp() override {
		ASSERT_EQ(SUNContext_Create(nullptr, &m_ctx), 0);
		m_template = N_VNew_Serial(N, m_ctx);
		m_fastTemplate = N_VNew_Serial(N, m_ctx);
		// Has to come before the cloning below: clones made earlier would carry SUNDIALS'
		// operations, and the tests would compare these with themselves.
		ODEKIT::useOptimizedSerialOps(m_fastTemplate);
		for (int k = 0; k < 3; ++k) {
			m_v[k] = N_VClone(m_template);
			m_f[k] = N_VClone(m_fastTemplate);	// clones take the operations along
		}
	}
	void TearDown() override {
		for (int k = 0; k < 3; ++k) {
			N_VDestroy(m_v[k]);
			N_VDestroy(m_f[k]);
		}
		N_VDestroy(m_template);
		N_VDestroy(m_fastTemplate);
		// The context goes last because the vectors were created in it.
		SUNContext_Free(&m_ctx);
	}
	/*! Same values in m_v[k] and m_f[k], of mixed signs and magnitudes. */
	void fill() {
		for (int k = 0; k < 3; ++k)
			for (sunindextype i = 0; i < N; ++i) {
				// For k = 0, element 0 is -0.47*1e-7 = -4.7e-8 and element 1 is 0.84*1.3 = 1.092;
				// no value is zero.
				const double v = (0.1 + 0.37*(i + 1)*(k + 1))*((i + k) % 3 == 0 ? -1 : 1)*(i % 5 == 0 ? 1e-7 : 1.3);
				NV_Ith_S(m_v[k], i) = v;
				NV_Ith_S(m_f[k], i) = v;
			}
	}
	void expectSame(int k) {
		// Comparing bytes tells 0 from -0 and accepts equal NaN patterns, unlike ==.
		EXPECT_EQ(std::memcmp(NV_DATA_S(m_v[k]), NV_DATA_S(m_f[k]), N*sizeof(double)), 0) << "vector " << k;
	}

	SUNContext	m_ctx = nullptr;
	N_Vector	m_template = nullptr;
	N_Vector	m_fastTemplate = nullptr;
	N_Vector	m_v[3] = {};
	N_Vector	m_f[3] = {};
};


TEST_F(SerialVectorOps, LinearSumBitForBit) {
	// the coefficient pairs of all special cases, into a third vector and in place
	const double coefficients[][2] = {
		{ 1, 1 }, { 1, -1 }, { -1, 1 }, { 1, 0.3 }, { 0.3, 1 }, { -1, 0.3 }, { 0.3, -1 }, { 0.7, 0.7 },
		{ 0.7, -0.7 }, { 0.3, 1.9 }, { -1, -1 }, { 0, 0 },
	};
	for (const auto & c : coefficients) {
		for (int target : { 0, 1, 2 }) {
			// Targets 0 and 1 overwrite an operand, so the inputs are set anew for each target.
			fill();
			N_VLinearSum(c[0], m_v[0], c[1], m_v[1], m_v[target]);
			N_VLinearSum(c[0], m_f[0], c[1], m_f[1], m_f[target]);
			SCOPED_TRACE(::testing::Message() << "a=" << c[0] << " b=" << c[1] << " into " << target);
			expectSame(target);
		}
	}
}


TEST_F(SerialVectorOps, ElementwiseOperationsAndNormsBitForBit) {
	fill();
	NV_Ith_S(m_v[1], 4) = NV_Ith_S(m_f[1], 4) = 0;	// a zero divisor
	N_VScale(-0.37, m_v[0], m_v[2]);	N_VScale(-0.37, m_f[0], m_f[2]);	expectSame(2);
	N_VProd(m_v[0], m_v[1], m_v[2]);	N_VProd(m_f[0], m_f[1], m_f[2]);	expectSame(2);
	// Element 4 divides 2.535 by zero; both sides must give the same infinity.
	N_VDiv(m_v[0], m_v[1], m_v[2]);		N_VDiv(m_f[0], m_f[1], m_f[2]);		expectSame(2);
	N_VAbs(m_v[0], m_v[2]);				N_VAbs(m_f[0], m_f[2]);				expectSame(2);
	N_VInv(m_v[0], m_v[2]);				N_VInv(m_f[0], m_f[2]);				expectSame(2);
	N_VAddConst(m_v[0], 0.1, m_v[2]);	N_VAddConst(m_f[0], 0.1, m_f[2]);	expectSame(2);
	N_VConst(2.5, m_v[2]);				N_VConst(2.5, m_f[2]);				expectSame(2);

	fill();
	EXPECT_EQ(N_VDotProd(m_v[0], m_v[1]), N_VDotProd(m_f[0], m_f[1]));
	EXPECT_EQ(N_VMaxNorm(m_v[0]), N_VMaxNorm(m_f[0]));
	EXPECT_EQ(N_VMin(m_v[0]), N_VMin(m_f[0]));
	EXPECT_EQ(N_VWrmsNorm(m_v[0], m_v[1]), N_VWrmsNorm(m_f[0], m_f[1]));
	EXPECT_EQ(N_VWSqrSumLocal(m_v[0], m_v[1]), N_VWSqrSumLocal(m_f[0], m_f[1]));
	N_VConst(0, m_v[0]);
	N_VConst(0, m_f[0]);
	EXPECT_EQ(N_VWrmsNorm(m_f[0], m_f[1]), 0);
}

} // namespace
