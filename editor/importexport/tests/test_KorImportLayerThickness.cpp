// The thickness rules every import shares: the texts read, the bound and the messages.
#include <gtest/gtest.h>

#include <cmath>

#include "KorImportLayerThickness.h"

// A single comma counts as the decimal sign, also before an exponent ("2,5e-3" gives 0.0025), and
// outer blanks are ignored; a second comma, a comma mixed with a point, or a trailing unit makes
// the text no number.
TEST(KorImportLayerThickness, TextsAreReadWithPointOrOneDecimalComma) {
	struct Case { const char * text; bool number; double value; };
	const Case cases[] = {
		{ "0.24", true, 0.24 },
		{ " 0,24 ", true, 0.24 },
		{ "2,5e-3", true, 0.0025 },
		{ "1e300", true, 1e300 },
		{ "-0.1", true, -0.1 },
		// a comma that is no decimal comma, thousands separators, no number
		{ "1,5,0", false, 0 },
		{ "1.000,5", false, 0 },
		{ "1,000.5", false, 0 },
		{ "0.24 m", false, 0 },
		{ "", false, 0 },
		{ "abc", false, 0 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.text);
		// The 7 shows that a refused text overwrites the value with NaN instead of leaving the old
		// one.
		double value = 7;
		EXPECT_EQ(KorImportLayerThickness::read(c.text, value), c.number);
		if (c.number) {
			EXPECT_DOUBLE_EQ(value, c.value);
		}
		else {
			EXPECT_TRUE(std::isnan(value));
		}
	}
}


TEST(KorImportLayerThickness, BoundAndMessagesOfLayersAndGridWidths) {
	// Both ends belong to the range: 1e-6 and 10 pass, while 9e-7 and 10.000001 fail.
	for (double d : { 1e-6, 0.0004, 10.0 })
		EXPECT_TRUE(KorImportLayerThickness::isValid(d)) << d;
	// NaN compares false with everything, so testing only for too small or too large would let it
	// through.
	for (double d : { 0.0, -0.1, 9e-7, 10.000001, HUGE_VAL, std::nan("") })
		EXPECT_FALSE(KorImportLayerThickness::isValid(d)) << d;

	EXPECT_EQ(KorImportLayerThickness::errorText("Wall", 2, " "), "Layer 2 of construction 'Wall' has no thickness.");
	EXPECT_EQ(KorImportLayerThickness::errorText("Wall", 1, "12"), "Layer 1 of construction 'Wall' has the thickness "
		"'12' m; a layer must be thicker than 0 m and not thicker than 10 m.");
	// Reading takes 1e-9 as a number above 0, so the message gives the lower bound as reason.
	EXPECT_EQ(KorImportLayerThickness::errorText("Wall", 1, "1e-9"), "Layer 1 of construction 'Wall' has the "
		"thickness '1e-9' m; a layer thinner than 1e-06 m cannot be calculated.");
	// grid widths name their column, row or plane and quote the width with its unit
	EXPECT_EQ(KorImportLayerThickness::gridWidthErrorText("X_STEPS", 3, "20 km", 20000), "Column 3 of X_STEPS has "
		"the width '20 km'; a grid width must be greater than 0 m and not greater than 10 m.");
	// The last argument is the width in metres: 1e-5 mm is 1e-8 m, positive but below 1e-6.
	EXPECT_EQ(KorImportLayerThickness::gridWidthErrorText("Y_STEPS", 1, "1e-5 mm", 1e-8), "Row 1 of Y_STEPS has the "
		"width '1e-5 mm'; a grid width below 1e-06 m cannot be calculated.");
	EXPECT_EQ(KorImportLayerThickness::gridWidthErrorText("Z_STEPS", 2, "nan m", std::nan("")), "Plane 2 of Z_STEPS "
		"has the width 'nan m'; a grid width must be greater than 0 m and not greater than 10 m.");
}
