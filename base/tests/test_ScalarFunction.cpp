#include <ZEK/MoisturePhysics.h>
#include <ZEK/ScalarFunction.h>
#include <ZEK/matrix_3d.h>
#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

/*! f(x) = x^2, remembering every argument it was evaluated at. */
class Square : public ZEK::ScalarFunction {
public:
	double value(double x) const override {
		m_args.push_back(x);
		return x*x;
	}
	mutable std::vector<double> m_args;
};

} // namespace


TEST(MoisturePhysics, SaturationVaporPressure) {
	struct Case { double T; double expected; double tol; };
	const Case cases[] = {
		{ 273.15,  610.7799961, 1e-9 },	// water polynomial at 0 C: its constant term
		{ 293.15,  2337.0,      1.0 },
		{ 273.12,  609.41,      0.01 },	// ice polynomial (below 273.1269 K)
		{ 129.99,  1.35e-15,    0 },
		{ 100,     1.35e-15,    0 },
		{ 373,     102076.09,   0.01 },	// still the water polynomial, below the clipped value
		{ 373.01,  109347,      0 },	// clipped above 373 K
		{ 400,     109347,      0 },
	};
	for (const Case & c : cases)
		EXPECT_NEAR(ZEK::saturationVaporPressure(c.T), c.expected, c.tol) << "T = " << c.T;
	// the ice branch ends at 273.1269 K, not at 273.15 K
	const double ice = 100*(6.109177956 + (273.1268 - 273.15)*0.503469897);
	EXPECT_NEAR(ZEK::saturationVaporPressure(273.1268), ice, 1e-2);
	EXPECT_NEAR(ZEK::saturationVaporPressure(273.1269), 100*(6.107799961 + (273.1269 - 273.15)*0.4436518521), 1e-2);
	// the ice polynomial is used down to 130 K, whatever it gives there
	EXPECT_GT(ZEK::saturationVaporPressure(130), 1.35e-15);
}


TEST(MoisturePhysics, CapillaryPressureFromRelHum) {
	const double T = 293.15;
	EXPECT_NEAR(ZEK::capillaryPressureFromRelHum(0.5, T), -9.3854e7, 1e3);
	EXPECT_DOUBLE_EQ(ZEK::capillaryPressureFromRelHum(0.5, T), std::log(0.5)*1000*461.89*T);
	// clipped at phi = 1e-10
	EXPECT_DOUBLE_EQ(ZEK::capillaryPressureFromRelHum(0, T), -10635410.2860577*T);
	EXPECT_DOUBLE_EQ(ZEK::capillaryPressureFromRelHum(1e-12, 250), -10635410.2860577*250);
	// |pC| below 1 Pa gives -1 Pa
	EXPECT_DOUBLE_EQ(ZEK::capillaryPressureFromRelHum(1, T), -1);
	EXPECT_DOUBLE_EQ(ZEK::capillaryPressureFromRelHum(0.999999995, T), -1);
	EXPECT_NEAR(ZEK::capillaryPressureFromRelHum(0.99999999, T), -1.354, 1e-3);
	// always negative at positive temperatures
	for (double phi : {1e-10, 0.1, 0.9, 0.999})
		EXPECT_LT(ZEK::capillaryPressureFromRelHum(phi, 283.15), 0) << phi;
}


TEST(ScalarFunction, DefaultDerivativeIsBackwardDifference) {
	Square f;
	// step 1e-8 at x = 0
	EXPECT_NEAR(f.derivative(0), -1e-8, 1e-15);
	ASSERT_EQ(f.m_args.size(), 2u);
	EXPECT_EQ(f.m_args[0], -1e-8);
	EXPECT_EQ(f.m_args[1], 0);

	// step |x|*1e-8 otherwise
	f.m_args.clear();
	const double d = f.derivative(100);
	ASSERT_EQ(f.m_args.size(), 2u);
	EXPECT_EQ(f.m_args[0], 100 - 1e-6);
	EXPECT_EQ(f.m_args[1], 100);
	EXPECT_NEAR(d, 200, 1e-4);

	f.m_args.clear();
	EXPECT_NEAR(f.derivative(-3), -6, 1e-6);
	EXPECT_EQ(f.m_args[0], -3 - 3e-8);
}


TEST(matrix_3d, RangeCheckedAccess) {
	ZEK::matrix_3d<int> m(3, 2, 1);
	EXPECT_EQ(m.xSize(), 3u);
	EXPECT_EQ(m.ySize(), 2u);
	EXPECT_EQ(m.zSize(), 1u);
	EXPECT_EQ(m.at(2, 1, 0), 0);
	m.at(2, 1, 0) = 7;
	EXPECT_EQ(m[0][1][2], 7);	// element i of row j of plane k

	const std::pair<std::vector<unsigned int>, std::string> bad[] = {
		{ {3, 0, 0}, "Matrix index [3,0,0] out of range! Matrix dimensions are [3,2,1]." },
		{ {0, 2, 0}, "Matrix index [0,2,0] out of range! Matrix dimensions are [3,2,1]." },
		{ {0, 0, 1}, "Matrix index [0,0,1] out of range! Matrix dimensions are [3,2,1]." },
	};
	const ZEK::matrix_3d<int> & cm = m;
	for (const auto & b : bad) {
		try {
			m.at(b.first[0], b.first[1], b.first[2]);
			FAIL() << b.second;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(ex.what(), b.second);
			EXPECT_EQ(ex.messageStack().back().m_location, "[ZEK::matrix_3d::at()]");
		}
		try {
			cm.at(b.first[0], b.first[1], b.first[2]);
			FAIL() << b.second;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(ex.what(), b.second);
			EXPECT_EQ(ex.messageStack().back().m_location, "[ZEK::matrix_3d::at() const]");
		}
	}
}


TEST(matrix_3d, ResizeKeepsElements) {
	ZEK::matrix_3d<double> m(2, 2, 1);
	m.at(0, 0, 0) = 1;
	m.at(1, 0, 0) = 2;
	m.at(0, 1, 0) = 3;
	m.at(1, 1, 0) = 4;
	m.resize(3, 2, 2);
	EXPECT_EQ(m.xSize(), 3u);
	EXPECT_EQ(m.zSize(), 2u);
	EXPECT_EQ(m.at(0, 0, 0), 1);
	EXPECT_EQ(m.at(1, 0, 0), 2);
	EXPECT_EQ(m.at(0, 1, 0), 3);
	EXPECT_EQ(m.at(1, 1, 0), 4);
	EXPECT_EQ(m.at(2, 0, 0), 0);
	EXPECT_EQ(m.at(2, 1, 0), 0);
	for (unsigned int j = 0; j < 2; ++j)
		for (unsigned int i = 0; i < 3; ++i)
			EXPECT_EQ(m.at(i, j, 1), 0);
	EXPECT_THROW(m.at(3, 0, 0), ZEK::Exception);

	// shrinking drops elements and narrows the range check
	m.resize(1, 1, 1);
	EXPECT_EQ(m.at(0, 0, 0), 1);
	EXPECT_THROW(m.at(1, 0, 0), ZEK::Exception);
	EXPECT_EQ(m[0].size(), 1u);

	// element type of the grid of element indices
	ZEK::matrix_3d<std::pair<unsigned int, unsigned int> > idx(2, 1, 1);
	EXPECT_EQ(idx.at(1, 0, 0).first, 0u);
}
