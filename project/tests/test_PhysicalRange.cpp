/*
 * Checks the verdict texts and limits of PhysicalRange in two complementary ways. A table pins the
 * exact message for chosen values, so wording, limits and the order of the checks are all fixed by
 * it. A loop over the enumeration then tests the properties that every quantity must share,
 * whatever its limits are. Both go through PhysicalRange::problem, where an empty text means the
 * value is accepted, and neither keeps state between the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <KORVINA/PhysicalRange.h>

using KORVINA::PhysicalRange;

namespace {

struct RangeCase {
	PhysicalRange::Quantity	quantity;
	// Already in the quantity's base unit, while the message may quote another one: 473.16 is in K
	// and gives "above 200 C.", 2e6 is in m and gives "above 1e+09 mm."
	double					baseValue;
	// Compared as a whole, so even a changed number format or a missing full stop fails the case.
	const char *			expected;	///< empty: accepted
};

} // namespace

TEST(PhysicalRange, ValuesAndTheirVerdicts) {
	// Infinities must be reported as not finite rather than as above or below a limit, so the
	// finiteness check has to come before the range checks.
	const double inf = std::numeric_limits<double>::infinity();
	// NaN compares false with any limit, so range comparisons alone would let it pass as accepted.
	const double nan = std::numeric_limits<double>::quiet_NaN();
	// Products such as 1e308 * 3600 overflow to infinity and expect the non-finite text, whereas
	// 1e300 is still finite and expects the upper limit. The longest duration, 1000 * 31536000 =
	// 3.1536e10 s, is itself accepted.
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
		{ PhysicalRange::VaporTransferCoefficient, 2.5e-8, "" },
		{ PhysicalRange::VaporTransferCoefficient, -1e-8, "negative, which this quantity cannot be." },
		{ PhysicalRange::VaporTransferCoefficient, 1e12, "above 100 s/m." },
		{ PhysicalRange::SurfaceCoefficient, 0.6, "" },
		{ PhysicalRange::SurfaceCoefficient, 1.5, "outside 0 to 1." },
		{ PhysicalRange::SurfaceCoefficient, -0.1, "outside 0 to 1." },
		{ PhysicalRange::VolumetricMoistureContent, -0.01, "negative, which this quantity cannot be." },
		{ PhysicalRange::VolumetricMoistureContent, 1.5, "above 1 m3/m3." },
		// an output step: 1e-9 h, 5e-324 h and 1e308 h (infinite after the conversion) are refused
		{ PhysicalRange::OutputStepSize, 1, "" },
		{ PhysicalRange::OutputStepSize, 3.6e-6, "below 1 s." },
		{ PhysicalRange::OutputStepSize, 5e-324 * 3600, "below 1 s." },
		{ PhysicalRange::OutputStepSize, 1e308 * 3600, "not a finite number." },
		{ PhysicalRange::OutputStepSize, 1e300, "above 1e+12 s." },
		// cell widths: the 1 um of the imports; 5e-324 mm and 1e-22 m are no cells
		{ PhysicalRange::CellWidth, 1e-6, "" },
		{ PhysicalRange::CellWidth, 5e-324, "below the smallest cell width of 0.001 mm (1 um)." },
		{ PhysicalRange::CellWidth, 1e-22, "below the smallest cell width of 0.001 mm (1 um)." },
		{ PhysicalRange::CellWidth, 0, "below the smallest cell width of 0.001 mm (1 um)." },
		{ PhysicalRange::CellWidth, 2e6, "above 1e+09 mm." },
		// a simulation of 1e308 a (infinite in s) or 1e20 s never ends; 1e-9 s writes no output step
		{ PhysicalRange::SimulationDuration, 1, "" },
		{ PhysicalRange::SimulationDuration, 1000 * 31536000.0, "" },
		{ PhysicalRange::SimulationDuration, 1e20, "above 1000 a." },
		{ PhysicalRange::SimulationDuration, 1e308 * 31536000.0, "not a finite number." },
		{ PhysicalRange::SimulationDuration, 1e-9, "below 1 s." },
		{ PhysicalRange::SimulationDuration, 0, "below 1 s." },
		{ PhysicalRange::HeatExchangerCoefficient, 200, "" },
		{ PhysicalRange::HeatExchangerCoefficient, 1e25, "above 1e+06 W/K." },
		{ PhysicalRange::HeatExchangerCoefficient, -1, "negative, which this quantity cannot be." },
		{ PhysicalRange::AirPermeance, 100 / 3600.0, "" },
		{ PhysicalRange::AirPermeance, 1e308, "above 100 m3/m2hPa." },
		{ PhysicalRange::BuildingHeight, 1e308, "above 1000 m." },
		{ PhysicalRange::MechanicalPressure, 1e308, "above 10000 Pa." },
		{ PhysicalRange::MechanicalPressure, -1, "negative, which this quantity cannot be." },
		{ PhysicalRange::TemperatureDifference, 1e308, "above 473.15 K." },
	};
	for (const RangeCase & c : cases)
		EXPECT_EQ(PhysicalRange::problem(c.quantity, c.baseValue), c.expected)
			<< "quantity " << c.quantity << ", value " << c.baseValue;
}

TEST(PhysicalRange, EveryQuantityHasAFiniteOrderedRange) {
	// Runs over the enumerators by number, so one added before NUM_Quantity is covered without a
	// change here.
	for (int i = 0; i < PhysicalRange::NUM_Quantity; ++i) {
		const auto q = static_cast<PhysicalRange::Quantity>(i);
		const double lo = PhysicalRange::minimum(q);
		const double hi = PhysicalRange::maximum(q);
		EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi) && lo < hi) << "quantity " << i;
		// Both limits belong to the range: 0 K and 473.15 K are valid temperatures.
		EXPECT_EQ(PhysicalRange::problem(q, lo), "") << "quantity " << i;
		EXPECT_EQ(PhysicalRange::problem(q, hi), "") << "quantity " << i;
		// The next representable double above the maximum must already be refused, so no tolerance
		// is allowed. The + 1 keeps the target above hi even if hi were 0; for hi = 1 the target
		// is 3 and the tested value about 1 + 2.2e-16.
		EXPECT_NE(PhysicalRange::problem(q, std::nextafter(hi, 2 * hi + 1)), "") << "quantity " << i;
		// Wrapped in std::string so that characters are compared; two plain C strings would be
		// compared by address.
		EXPECT_NE(std::string(PhysicalRange::baseUnit(q)), "");
	}
}
