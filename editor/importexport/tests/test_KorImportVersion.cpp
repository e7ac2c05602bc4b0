/*
 * Checks how a version text turns into a list of unsigned components, and how such lists compare
 * and bound a range. The comparison cases build their values with fromString, so they rest on the
 * parsing that the first test pins down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "KorImportVersion.h"

TEST(KorImportVersion, TextsParseToTheirDigitRuns) {
	struct Case { const char * text; std::vector<quint32> components; };
	// Everything that is not a digit merely separates: "3..5-beta7" gives 3, 5 and 7, so the
	// doubled dot adds no component but the suffix does.
	const Case cases[] = {
		{ "3.4", { 3, 4 } },
		{ " 3.4 ", { 3, 4 } },
		{ "v3.4", { 3, 4 } },
		{ "3.4.0", { 3, 4, 0 } },
		{ " v3.4.1", { 3, 4, 1 } },
		{ "3.50", { 3, 50 } },
		{ "3..5-beta7", { 3, 5, 7 } },
		{ "4294967295", { 4294967295u } },
		// a component beyond 32 bits reads as 0
		{ "99999999999", { 0 } },
		{ "3.99999999999", { 3, 0 } },
		{ "", {} },
		{ "   ", {} },
		{ "beta", {} },
	};
	for (const Case & c : cases)
		EXPECT_EQ(KorImportVersion::fromString(c.text).m_components, c.components) << "'" << c.text << "'";
}


TEST(KorImportVersion, ComparisonPadsWithZerosAndRangesAreInclusive) {
	auto v = [](const char * text) { return KorImportVersion::fromString(text); };
	EXPECT_EQ(v("3.4").compare(v("3.4.0")), 0);
	EXPECT_EQ(v("3.4.0").compare(v("3.4")), 0);
	// Components compare as whole numbers, not as decimals: 50 is greater than 5, which also puts
	// "3.50" outside 3.4 to 3.5 below.
	EXPECT_EQ(v("3.50").compare(v("3.5")), 1);
	EXPECT_EQ(v("3.4.9").compare(v("3.5")), -1);
	EXPECT_EQ(v("10").compare(v("9.9")), 1);
	// An empty version pads to zeros and so equals "0.0".
	EXPECT_EQ(v("").compare(v("0.0")), 0);

	const KorImportVersion min = v("3.4");
	const KorImportVersion max = v("3.5");
	struct Case { const char * text; bool inside; };
	const Case cases[] = {
		{ " 3.4 ", true }, { "v3.4", true }, { "3.4.0", true }, { "3.4.2", true }, { "3.5", true },
		{ "3.5.0", true }, { "3.5.1", false }, { "3.50", false }, { "3.3.9", false }, { "3.6", false },
		{ "", false },
	};
	for (const Case & c : cases)
		EXPECT_EQ(v(c.text).isInRange(min, max), c.inside) << "'" << c.text << "'";
	// an empty bound takes nothing
	EXPECT_FALSE(v("3.4").isInRange(KorImportVersion(), max));
	EXPECT_FALSE(v("3.4").isInRange(min, KorImportVersion()));
}
