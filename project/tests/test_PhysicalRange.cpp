#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <KORVINA/PhysicalRange.h>

using KORVINA::PhysicalRange;

namespace {

struct RangeCase {
	PhysicalRange::Quantity	quantity;
	double					baseValue;
	const char *			expected;	///< empty: accepted
};

} // namespace

TEST(PhysicalRange, ValuesAndTheirVerdicts) {
	const double inf = std::numeric_limits<double>::infinity();
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const RangeCase cases[] = {
		{ PhysicalRange::Temperature, 293.15, "" },
		{ PhysicalRange::Temperature, 0, "" },
		{ PhysicalRange::Temperature, -1e-12, "below absolute zero (-273.15 C)." },
		{ PhysicalRange::Temperature, 473.15, "" },
		{ PhysicalRange::Temperature, 473.16, "above 200 C." },
		{ PhysicalRange::Temperature, 1e308, "above 200 C." },
		{ PhysicalRange::Temperature, inf, "not a finite number." },
		{ PhysicalRange::Temperature, -inf, "not a finite number." },
		{ PhysicalRange::Temperature, nan, "not a finite number." },
		{ PhysicalRange::RelativeHumidity, 1, "" },
		{ PhysicalRange::RelativeHumidity, 1.5, "outside 0 to 100 %." },
		{ PhysicalRange::RelativeHumidity, -0.05, "outside 0 to 100 %." },
		{ PhysicalRange::CloudCover, 2, "outside 0 to 100 %." },
		{ PhysicalRange::WindVelocity, -3, "negative, which this quantity cannot be." },
		{ PhysicalRange::WindVelocity, 151, "above 150 m/s." },
		{ PhysicalRange::ShortWaveRadiation, -1000, "negative, which this quantity cannot be." },
		{ PhysicalRange::HeatTransferCoefficient, 25, "" },
		{ PhysicalRange::HeatTransferCoefficient, -25, "negative, which this quantity cannot be." },
		{ PhysicalRange::HeatTransferCoefficient, 1e12, "above 10000 W/m2K." },
		{ PhysicalRange::MassFlow, -0.01, "negative, which this quantity cannot be." },
		{ PhysicalRange::SdValue, -1, "negative, which this quantity cannot be." },
		{ PhysicalRange::VOCTransferCoefficient, -1, "negative, which this quantity cannot be." },
		{ PhysicalRange::MoistureContent, -1, "negative, which this quantity cannot be." },
	};
	for (const RangeCase & c : cases)
		EXPECT_EQ(PhysicalRange::problem(c.quantity, c.baseValue), c.expected)
			<< "quantity " << c.quantity << ", value " << c.baseValue;
}

TEST(PhysicalRange, EveryQuantityHasAFiniteOrderedRange) {
	for (int i = 0; i < PhysicalRange::NUM_Quantity; ++i) {
		const auto q = static_cast<PhysicalRange::Quantity>(i);
		const double lo = PhysicalRange::minimum(q);
		const double hi = PhysicalRange::maximum(q);
		EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi) && lo < hi) << "quantity " << i;
		EXPECT_EQ(PhysicalRange::problem(q, lo), "") << "quantity " << i;
		EXPECT_EQ(PhysicalRange::problem(q, hi), "") << "quantity " << i;
		EXPECT_NE(PhysicalRange::problem(q, std::nextafter(hi, 2 * hi + 1)), "") << "quantity " << i;
		EXPECT_NE(std::string(PhysicalRange::baseUnit(q)), "");
	}
}
