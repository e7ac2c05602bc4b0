// Splitting element widths into step series and the automatic discretisation of a range.

#include <KORVINA/Disc.h>
#include <KORVINA/Discretization.h>
#include <KORVINA/MaterialReference.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include "GridTestSupport.h"

#include <gtest/gtest.h>

using namespace KORVINA;
using namespace gridtest;

namespace {

// Checks how element widths are cut into step series and how those series are put into a grid. The
// first tests call the series functions on bare vectors and compare counts, sums, ratios and error
// texts. The later ones run autoDisc or discretizeRange on x, y and z widths, a range and
// assignments, which these calls change in place. For autoDisc, Fixture::update has to build the
// grid from the current element counts and assignments first, so a test that moves on to another
// layout calls it again.
const double NO_MAX = std::numeric_limits<double>::max();

/*! Materials A and B and an assignment grid for the assignments. */
struct Fixture {
	std::vector<MaterialReference> mats;
	Discretization::AssignmentGrid grid;
	Fixture() {
		// The tests assign their elements by these two names, so a further name in a test needs
		// its own entry here.
		for (const char * n : { "A", "B" }) {
			MaterialReference m;
			m.m_displayName = n;
			mats.push_back(m);
		}
	}
	void update(const std::vector<double> & x, const std::vector<double> & y, const std::vector<double> & z,
		const std::vector<Assignment> & a)
	{
		// The grid depends on the number of elements per axis and not on their widths. After
		// switching to vectors of another length, the grid has to be rebuilt before it goes to
		// autoDisc.
		Discretization::updateDiscAssignmentGrid(static_cast<unsigned int>(x.size()), static_cast<unsigned int>(y.size()),
			static_cast<unsigned int>(z.size()), a, mats, grid);
	}
};

/*! True when the steps read the same from both ends. */
bool mirrored(const std::vector<double> & s) {
	// Each pair is compared from both ends and a middle step with itself, so an empty series
	// passes. The absolute tolerance allows for rounding when the two halves are summed
	// differently.
	for (std::size_t i = 0; i < s.size(); ++i)
		if (std::fabs(s[i] - s[s.size() - 1 - i]) > 1e-12)
			return false;
	return true;
}

} // namespace


TEST(AutoDisc, LimitMaximumStepMergesTheOversizedStretch) {
	// The 0.05 needs three steps to get below 0.02, because two would still be 0.025. Its
	// neighbours are smaller than the new 0.05/3 and keep their widths, which gives 1 + 3 + 1 = 5
	// steps.
	std::vector<double> s = { 0.001, 0.05, 0.01 };
	Disc::limitMaximumStep(s, 0.02);
	ASSERT_EQ(s.size(), 5u);
	EXPECT_DOUBLE_EQ(s[0], 0.001);
	for (int i = 1; i < 4; ++i)
		EXPECT_NEAR(s[i], 0.05 / 3, 1e-15);
	EXPECT_DOUBLE_EQ(s[4], 0.01);

	// the steps between two oversized ones are merged into the run too
	std::vector<double> t = { 0.001, 0.015, 0.05, 0.001, 0.03, 0.001 };
	// The run reaches from 0.05 to 0.03 and takes in the 0.001 between them, together 0.081. Four
	// steps would be 0.02025 and still too wide, so it takes at least five. The outer 0.001 steps
	// lie outside the run and must come back unchanged.
	Disc::limitMaximumStep(t, 0.02);
	EXPECT_EQ(t.front(), 0.001);
	EXPECT_EQ(t.back(), 0.001);
	EXPECT_NEAR(sum(t), 0.098, 1e-15);
	EXPECT_LE(*std::max_element(t.begin(), t.end()), 0.02);
	// thrownMessage gives the message, a bar and the location of the throw, so the test fixes both
	// the wording and the function that refuses.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { Disc::limitMaximumStep(t, 0); }),
		"Invalid maximum step size 0, must be greater than 0.|[Disc::limitMaximumStep]");
}


TEST(AutoDisc, LimitMaximumStepWidensTheStretchOnceOverLargerNeighbours) {
	// maximum 0.02; the oversized 0.05 alone would become three steps of 0.05/3
	struct Case { const char * label; std::vector<double> steps; std::vector<double> expected; };
	const double third = 0.05 / 3;
	// The new step is the merged width divided by the smallest count that keeps it within 0.02.
	// With a left neighbour of 0.019 the stretch is 0.069, which takes four steps of 0.01725; with
	// both neighbours it is 0.087, which takes five of 0.0174. A neighbour of 0.016 is below
	// 0.05/3 and stays. In the last case the first 0.019 is still larger than 0.01725, yet it
	// stays too, because a side is not widened a second time.
	const Case cases[] = {
		{ "left neighbour above the new step joins", { 0.001, 0.019, 0.05, 0.001 },
		  { 0.001, 0.01725, 0.01725, 0.01725, 0.01725, 0.001 } },
		{ "right neighbour above the new step joins", { 0.001, 0.05, 0.019, 0.001 },
		  { 0.001, 0.01725, 0.01725, 0.01725, 0.01725, 0.001 } },
		{ "both neighbours join", { 0.001, 0.019, 0.05, 0.018, 0.001 },
		  { 0.001, 0.0174, 0.0174, 0.0174, 0.0174, 0.0174, 0.001 } },
		{ "neighbours below the new step stay", { 0.001, 0.016, 0.05, 0.016 }, { 0.001, 0.016, third, third, third, 0.016 } },
		{ "each side widens once only", { 0.019, 0.019, 0.05 }, { 0.019, 0.01725, 0.01725, 0.01725, 0.01725 } },
	};
	for (const Case & c : cases) {
		std::vector<double> s = c.steps;
		Disc::limitMaximumStep(s, 0.02);
		// The size is asserted fatally, since the loop below indexes the expected steps by the
		// positions of the result.
		ASSERT_EQ(s.size(), c.expected.size()) << c.label;
		for (std::size_t i = 0; i < s.size(); ++i)
			EXPECT_NEAR(s[i], c.expected[i], 1e-15) << c.label << ", step " << i;
	}
}


TEST(AutoDisc, SeriesRefuseWhatWouldNeverEndOrNotFitIntoMemory) {
	// Both series functions share this signature, so one table can drive them through a pointer.
	// The expected location is doubleSidedDisc even for the single-sided calls.
	struct Case { const char * label; void (*series)(double, double, double, std::vector<double> &);
		double width, minStep, stretch; const char * message; };
	// The step counts in the labels follow from the geometric sum. With 1e-9 as first step and a
	// factor of 1 + 1e-9, a width of 0.2 takes ln(1.2) / 1e-9, about 1.8e8 steps. With 1.0000001
	// it takes ln(21) / 1e-7, about 3e7. With 1 + 1e-12 the growth hardly counts and 0.2 / 1e-9 =
	// 2e8 remains. These have to be refused before the vector is filled, or the test itself would
	// run out of time or memory.
	const Case cases[] = {
		{ "single, stretch 1", &Disc::singleSidedDisc, 0.3, 0.001, 1,
		  "Invalid stretch factor 1, must be greater than 1.|[Disc::doubleSidedDisc]" },
		{ "double, stretch 1", &Disc::doubleSidedDisc, 0.3, 0.001, 1,
		  "Invalid stretch factor 1, must be greater than 1.|[Disc::doubleSidedDisc]" },
		// the stretch factor with the digits that show why it was refused
		{ "single, about 1.8e8 steps", &Disc::singleSidedDisc, 0.2, 1e-9, 1 + 1e-9,
		  "Minimum step size 1e-09 with stretch factor 1.000000001 is too small for the element width 0.2."
		  "|[Disc::doubleSidedDisc]" },
		{ "double, about 2e8 steps", &Disc::doubleSidedDisc, 0.2, 1e-9, 1 + 1e-12,
		  "Minimum step size 1e-09 with stretch factor 1.000000000001 is too small for the element width 0.2."
		  "|[Disc::doubleSidedDisc]" },
		{ "single, about 3e7 steps", &Disc::singleSidedDisc, 0.2, 1e-9, 1.0000001,
		  "Minimum step size 1e-09 with stretch factor 1.0000001 is too small for the element width 0.2."
		  "|[Disc::doubleSidedDisc]" },
	};
	for (const Case & c : cases) {
		std::vector<double> s;
		EXPECT_EQ(KorvinaTest::thrownMessage([&]() { c.series(c.width, c.minStep, c.stretch, s); }), c.message) << c.label;
	}
	// just above 1 and below the cap the series still works
	std::vector<double> s;
	// Over 1e4 steps this factor adds only about 1e-5 of a step, so the count is practically 0.01
	// / 1e-6. The tolerance of 2 leaves room for the closing steps.
	Disc::singleSidedDisc(0.01, 1e-6, 1 + 1e-9, s);
	EXPECT_NEAR(static_cast<double>(s.size()), 1e4, 2);
	EXPECT_NEAR(sum(s), 0.01, 1e-15);

	std::vector<double> wide = { 0.2 };
	// 0.2 / 1e-9 would be 2e8 steps, so the maximum step is refused although it is greater than
	// zero.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { Disc::limitMaximumStep(wide, 1e-9); }),
		"Maximum step size 1e-09 is too small for the element width 0.2.|[Disc::limitMaximumStep]");
	// a layer of 1000 km would become 50 million steps of 2 cm
	std::vector<double> huge = { 1e6 };
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { Disc::limitMaximumStep(huge, 0.02); }),
		"Maximum step size 0.02 is too small for the element width 1e+06.|[Disc::limitMaximumStep]");
	// The vector is edited in place, so a refusal must come before the first change to it.
	EXPECT_EQ(huge, std::vector<double>{ 1e6 });
	std::vector<double> equidistant;
	// The same 50 million steps are refused by the equidistant split. Only the fact of the
	// exception is tested, as thrownMessage returns this marker when nothing was thrown.
	EXPECT_NE(KorvinaTest::thrownMessage([&]() { Disc::equidistantDisc(1e6, 0.02, equidistant); }), "<no exception>");
	EXPECT_TRUE(equidistant.empty());
}


TEST(AutoDisc, LayerTooWideForItsMaximumStepIsRefusedWithTheProgressLineEnded) {
	// the new-project wizard's automatic discretisation of an imported layer of 1000 km
	Fixture f;
	std::vector<double> x = { 0.1, 1e6 }, y = { 1 }, z = { 1 };
	std::vector<Assignment> a = { material("A", 0, 0, 0, 0), material("B", 1, 0, 1, 0) };
	f.update(x, y, z, a);
	// autoDisc works on x itself, so the comparison after the failure needs a copy taken
	// beforehand.
	const std::vector<double> x0 = x;
	Range r = range(0, 0, 0, 1, 0, 0);
	KorvinaTest::MessageRecorder rec;
	// The first 1 after the assignments selects the x direction alone; a 3, as used further down,
	// takes in y as well.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { Disc::autoDisc(f.grid, x, y, z, a, 1, r, 0.001, 0.02, 1.3, true); }),
		"Maximum step size 0.02 is too small for the element width 1e+06.|[Disc::limitMaximumStep]");
	// The failure comes at column 1, when column 0 has already had its turn. Widths and range must
	// still be the old ones, so new steps may be put in place only once the whole direction has
	// succeeded.
	EXPECT_EQ(x, x0);
	EXPECT_EQ(text(r), "0 0 0 1 0 0");
	// the error is not appended to the column's progress line
	ASSERT_FALSE(rec.m_entries.empty());
	// A progress line stays open after "into " until the element count follows. When the column
	// fails, a bare line break has to close it, or the error text would end up on the same line.
	EXPECT_EQ(rec.m_entries.back().msg, "\n");
	EXPECT_EQ(rec.m_entries.back().type, ZEK::MessageType::Raw);
	EXPECT_EQ(rec.m_entries.back().verbose, 3);
	ASSERT_GE(rec.m_entries.size(), 2u);
	EXPECT_EQ(rec.m_entries[rec.m_entries.size() - 2].msg, "  Discretizing column 1 (dx=1e+06) with discMode 1 into ");

	// layers that each stay below the cap, but not together
	std::vector<double> layers = { 0.1, 8000, 8000, 8000 };
	std::vector<Assignment> b = { material("A", 0, 0, 0, 0), material("B", 1, 0, 1, 0), material("A", 2, 0, 2, 0),
		material("B", 3, 0, 3, 0) };
	// Each layer of 8000 m needs 8000 / 0.02 = 400000 steps, and three of them make 1.2 million.
	// The limit of 1000000 therefore has to hold for the total as well as for one element.
	f.update(layers, y, z, b);
	r = range(0, 0, 0, 3, 0, 0);
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { Disc::autoDisc(f.grid, layers, y, z, b, 1, r, 0.001, 0.02, 1.3, true); }),
		"The discretization would give more than 1000000 elements in one direction.|[Disc::autoDisc]");
	EXPECT_EQ(layers.size(), 4u);

	// the same with a stretch factor that is no stretch
	std::vector<double> x1 = { 0.1, 0.3 };
	// The grid still describes the four columns of the case before, so it is rebuilt for these
	// two.
	f.update(x1, y, z, a);
	r = range(0, 0, 0, 1, 0, 0);
	// Clearing the recorder makes the check of the last entry refer to this call and not to the
	// first failure.
	rec.m_entries.clear();
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { Disc::autoDisc(f.grid, x1, y, z, a, 1, r, 0.001, 0.02, 1, true); }),
		"Invalid stretch factor 1, must be greater than 1.|[Disc::doubleSidedDisc]");
	ASSERT_FALSE(rec.m_entries.empty());
	EXPECT_EQ(rec.m_entries.back().msg, "\n");
}


TEST(AutoDisc, EquidistantSplitRoundsTheCount) {
	struct Case { double width, step; std::size_t n; };
	// The count is width / step rounded to the nearest integer, but at least 1. So 0.1 / 0.03 =
	// 3.33 gives 3 steps that are wider than asked for, 0.1 / 0.04 = 2.5 goes up to 3, and 0.1 /
	// 0.5 = 0.2 is raised from 0 to 1.
	const Case cases[] = { { 0.1, 0.03, 3 }, { 0.1, 0.04, 3 }, { 0.2, 0.03, 7 }, { 0.1, 0.1, 1 }, { 0.1, 0.5, 1 }, { 0.1, 0.19, 1 } };
	for (const Case & c : cases) {
		// The old value 9 shows that the result replaces the contents of the vector and is not
		// appended to them.
		std::vector<double> s = { 9 };
		Disc::equidistantDisc(c.width, c.step, s);
		ASSERT_EQ(s.size(), c.n) << c.width << "/" << c.step;
		EXPECT_NEAR(s[0], c.width / c.n, 1e-15);
		EXPECT_DOUBLE_EQ(sum(s), c.width);
	}
	std::vector<double> s;
	EXPECT_NE(KorvinaTest::thrownMessage([&]() { Disc::equidistantDisc(0.1, 0, s); }), "<no exception>");
}


TEST(AutoDisc, GeometricSeriesKeepTheirIdentities) {
	std::vector<double> single, twice;
	Disc::singleSidedDisc(0.3, 0.001, 1.3, single);
	EXPECT_NEAR(sum(single), 0.3, 1e-15);
	EXPECT_DOUBLE_EQ(single[0], 0.001);
	// growth by the stretch factor until the equal closing steps
	std::size_t i = 1;
	// Counts how far each step is 1.3 times the one before and stops at the first that is not. It
	// starts at 1 because the first step has no predecessor. From the stop onwards the remaining
	// steps must equal the last one; they take up the width the growing steps could not fill
	// exactly.
	for (; i < single.size() && std::fabs(single[i] / single[i - 1] - 1.3) < 1e-9; ++i) {}
	EXPECT_GT(i, 10u);
	for (std::size_t k = i; k < single.size(); ++k)
		EXPECT_NEAR(single[k], single.back(), 1e-12);

	Disc::doubleSidedDisc(0.3, 0.001, 1.3, twice);
	EXPECT_NEAR(sum(twice), 0.3, 1e-15);
	EXPECT_TRUE(mirrored(twice));
	EXPECT_DOUBLE_EQ(twice[1], 0.0013);

	// 0.002 / 3 is about 0.00067 and thus below the minimum step of 0.001, so the series refuses.
	// discretizeElement accepts the same numbers by splitting into thirds instead.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { Disc::singleSidedDisc(0.002, 0.001, 1.3, single); }),
		"Minimum step size is too large, must be smaller than minimum element width / 3.|[Disc::doubleSidedDisc]");
	// a factor below 1 or no minimum would never end the series
	EXPECT_NE(KorvinaTest::thrownMessage([&]() { Disc::doubleSidedDisc(0.3, 0.001, 0.5, twice); }), "<no exception>");
	EXPECT_NE(KorvinaTest::thrownMessage([&]() { Disc::singleSidedDisc(0.3, 0, 1.3, single); }), "<no exception>");
}


TEST(AutoDisc, OneElementByModeAndSeries) {
	struct Case { double width; int mode; bool geometric; };
	const Case cases[] = { { 0.3, 1, true }, { 0.3, 1, false }, { 0.3, 3, true }, { 0.3, 3, false }, { 0.05, 3, false } };
	for (const Case & c : cases) {
		std::vector<double> s;
		// The two kinds of series take this parameter on different scales: 1.3 as stretch factor
		// for the geometric one, 2.25 for the other.
		const double p = c.geometric ? 1.3 : 1.3 * 0.5 + 1.6;
		Disc::discretizeElement(c.width, c.mode, 0.001, 0.02, p, c.geometric, s);
		EXPECT_NEAR(sum(s), c.width, 1e-14) << c.mode << c.geometric;
		EXPECT_LE(*std::max_element(s.begin(), s.end()), 0.02 + 1e-15);
		if (c.geometric) {
			// The first step is compared with the minimum step for the geometric series alone; the
			// other kind is held just to the sum, the maximum and the symmetry.
			EXPECT_DOUBLE_EQ(s.front(), 0.001);
		}
		if (c.mode == 3) {
			EXPECT_TRUE(mirrored(s)) << c.geometric;
		}
		else {
			// mode 2 is the mirror image of mode 1
			std::vector<double> high;
			Disc::discretizeElement(c.width, 2, 0.001, 0.02, p, c.geometric, high);
			std::reverse(high.begin(), high.end());
			ASSERT_EQ(s.size(), high.size());
			for (std::size_t i = 0; i < s.size(); ++i)
				EXPECT_NEAR(s[i], high[i], 1e-12) << c.geometric;
		}
	}
	std::vector<double> s;
	// The width lies between one and three minimum steps, too narrow for a series, so it becomes
	// three equal parts of about 0.00067, which are below the minimum step.
	Disc::discretizeElement(0.002, 3, 0.001, 0.02, 1.3, true, s);
	ASSERT_EQ(s.size(), 3u);
	EXPECT_NEAR(s[0], 0.002 / 3, 1e-15);
	EXPECT_DOUBLE_EQ(sum(s), 0.002);
	// A width equal to the minimum step or below it stays one element. The vector still holds the
	// three steps from before, so this also shows that it is overwritten.
	for (double w : { 0.001, 0.0005 }) {
		Disc::discretizeElement(w, 3, 0.001, 0.02, 1.3, true, s);
		EXPECT_EQ(s, std::vector<double>{ w });
	}
	// Mode 0 leaves the element whole, however wide it is.
	Disc::discretizeElement(0.3, 0, 0.001, 0.02, 1.3, true, s);
	EXPECT_EQ(s, std::vector<double>{ 0.3 });
}


TEST(AutoDisc, LayerBetweenTwoMaterialsIsRefinedFromBothSides) {
	Fixture f;
	std::vector<double> x = { 0.1, 0.3, 0.1 }, y = { 1 }, z = { 1 };
	std::vector<Assignment> a = { material("A", 0, 0, 0, 0), material("B", 1, 0, 1, 0), material("A", 2, 0, 2, 0) };
	f.update(x, y, z, a);
	Range r = range(1, 0, 0, 1, 0, 0);
	Disc::autoDisc(f.grid, x, y, z, a, 1, r, 0.001, 0.02, 1.3, true);
	// Columns outside the range stay as they are, so leaving out the first and the last width
	// leaves exactly the steps that replaced the layer.
	const std::vector<double> layer(x.begin() + 1, x.end() - 1);
	EXPECT_EQ(r.m_right, x.size() - 2);
	EXPECT_DOUBLE_EQ(layer[0], 0.001);
	EXPECT_NEAR(layer[1], 0.0013, 1e-15);
	EXPECT_NEAR(layer[2], 0.00169, 1e-15);
	EXPECT_TRUE(mirrored(layer));
	EXPECT_LE(*std::max_element(layer.begin(), layer.end()), 0.02);
	EXPECT_NEAR(sum(layer), 0.3, 1e-12);
	// The assignment of the layer has to span its new columns, and the one behind it has to move
	// along to the new last index.
	EXPECT_EQ(text(a[1].m_range), "1 0 0 " + std::to_string(x.size() - 2) + " 0 0");
	EXPECT_EQ(a[2].m_range.m_left, x.size() - 1);
}


TEST(AutoDisc, DiscModeFollowsMaterialsAndInterfaces) {
	struct Case { std::vector<Assignment> extra; int expectedMode; };
	const Case cases[] = {
		{ {}, 1 },												// void on the right, no interface
		{ { iface(Assignment::AL_Right, "I", 1, 0, 1, 0) }, 3 },	// interface on the right side
	};
	for (const Case & c : cases) {
		Fixture f;
		// Material A covers columns 0 and 1 and nothing is assigned to column 2. The range starts
		// at 1, so the messages count from the range: their column 0 is column 1 of the grid.
		std::vector<double> x = { 0.1, 0.1, 0.1 }, y = { 1 }, z = { 1 };
		std::vector<Assignment> a = { material("A", 0, 0, 1, 0) };
		a.insert(a.end(), c.extra.begin(), c.extra.end());
		f.update(x, y, z, a);
		Range r = range(1, 0, 0, 2, 0, 0);
		KorvinaTest::MessageRecorder rec;
		Disc::autoDisc(f.grid, x, y, z, a, 1, r, 0.001, 0.02, 1.3, true);
		EXPECT_TRUE(rec.find(ZEK::MessageType::Progress,
			"  Discretizing column 0 (dx=0.1) with discMode " + std::to_string(c.expectedMode) + " into ") != nullptr);
		// the void column stays one element
		ASSERT_NE(rec.find(ZEK::MessageType::Progress, "  Discretizing column 1 (dx=0.1) with discMode 0 into "), nullptr);
		// The count goes out as a separate raw message that completes the progress line before it.
		EXPECT_EQ(rec.m_entries.back().msg, "1 elements\n");
		EXPECT_EQ(rec.m_entries.back().type, ZEK::MessageType::Raw);
		EXPECT_EQ(rec.m_entries.back().fid, "[Disc::autoDisc]");
		EXPECT_EQ(rec.m_entries.back().verbose, 3);
		EXPECT_DOUBLE_EQ(x.back(), 0.1);
		EXPECT_EQ(r.m_right, x.size() - 1);
	}
}


TEST(AutoDisc, AppliedStepsShiftLaterAssignments) {
	Fixture f;
	std::vector<double> x = { 0.1, 0.1, 0.2, 0.3, 0.1 }, y = { 1 }, z = { 1 };
	std::vector<Assignment> a = { material("A", 0, 0, 1, 0), material("B", 2, 0, 2, 0), material("A", 3, 0, 3, 0),
		material("B", 4, 0, 4, 0) };
	f.update(x, y, z, a);
	Range r = range(2, 0, 0, 3, 0, 0);
	Disc::autoDisc(f.grid, x, y, z, a, 1, r, 0.001, 0.02, 1.3, true);
	// Columns 0, 1 and 4 are outside the range, so what remains after taking off 3 is the number
	// of steps that replaced columns 2 and 3. The last assignment moves from index 4 to 2 +
	// inserted, and the total width stays 0.8.
	const unsigned int inserted = static_cast<unsigned int>(x.size()) - 3;
	EXPECT_EQ(r.m_right, 2 + inserted - 1);
	EXPECT_EQ(text(a[3].m_range), text(range(2 + inserted, 0, 0, 2 + inserted, 0, 0)));
	EXPECT_NEAR(sum(x), 0.8, 1e-12);
}


TEST(AutoDisc, FailedRefinementChangesNothing) {
	Fixture f;
	std::vector<double> x = { 0.1, 0.3, 0.1 }, y = { 0.2, 0.3 }, z = { 1 };
	std::vector<Assignment> a = { material("A", 0, 0, 0, 1), material("B", 1, 0, 2, 1) };
	f.update(x, y, z, a);
	const std::vector<double> x0 = x, y0 = y;
	Range r = range(0, 0, 0, 2, 1, 0);
	// A stretch factor of 0.5 is invalid, and direction 3 asks for x and y. Both axes, the range
	// and the assignments must be unchanged afterwards, as a partly refined grid would no longer
	// match its assignments.
	EXPECT_NE(KorvinaTest::thrownMessage([&]() { Disc::autoDisc(f.grid, x, y, z, a, 3, r, 0.001, 0.02, 0.5, true); }),
		"<no exception>");
	EXPECT_EQ(x, x0);
	EXPECT_EQ(y, y0);
	EXPECT_EQ(text(r), "0 0 0 2 1 0");
	EXPECT_EQ(text(a[1].m_range), "1 0 0 2 1 0");
}


TEST(AutoDisc, DiscretizeRangeStopsAtAnElementNotWiderThanTheStep) {
	std::vector<double> x = { 0.02, 0.3 }, y = { 0.5 }, z = { 1 };
	std::vector<Assignment> a = { material("A", 0, 0, 1, 0) };
	Range r = range(0, 0, 0, 0, 0, 0);
	// The x element of 0.02 is not wider than the step of 0.03, and that ends the whole call. The
	// y element of 0.5 stays whole too, although it could have been split.
	Disc::discretizeRange(x, y, z, a, 3, r, true, 0, 0.03, 0, 0, false);
	EXPECT_EQ(x.size(), 2u);
	EXPECT_EQ(y.size(), 1u);

	r = range(1, 0, 0, 1, 0, 0);
	// 0.3 / 0.1 gives three columns and 0.5 / 0.1 five rows. With the untouched first column there
	// are four widths in x, and both the range and the assignment grow to right index 3 and bottom
	// index 4.
	Disc::discretizeRange(x, y, z, a, 3, r, true, 0, 0.1, 0, 0, false);
	EXPECT_EQ(x.size(), 4u);
	EXPECT_EQ(y.size(), 5u);
	EXPECT_EQ(text(r), "1 0 0 3 4 0");
	EXPECT_EQ(text(a[0].m_range), "0 0 0 3 4 0");

	std::vector<double> v = { 0.3 };
	r = range(0, 0, 0, 0, 0, 0);
	// With the equidistant flag off, the mode counts and the step, maximum and stretch values feed
	// a graded series.
	Disc::discretizeRange(v, y, z, a, 1, r, false, 2, 0.001, 0.02, 1.3, false);
	EXPECT_GT(v.front(), v.back());		// small steps at the high side
	EXPECT_EQ(r.m_right, v.size() - 1);
}
