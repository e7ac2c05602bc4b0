/*
 * Checks the search for the smallest number of digits whose text, read back as a number, satisfies
 * a given rule. Each row gives a value, a rule, the expected digits and the text made with them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <QString>

#include "KorExactValueText.h"

namespace {

const double LARGEST = std::numeric_limits<double>::max();
// The nearest double above 0.1. With 15 or 16 digits it reads back as 0.1 itself, so exact reading
// needs 17.
const double AFTER_TENTH = std::nextafter(0.1, 1.0);

} // namespace


TEST(KorExactValueText, FewestDigitsWhoseTextTheRuleTakes) {
	typedef KorExactValueText T;
	const struct {
		const char *		name;
		double				value;
		T::ReadBackRule		rule;
		// Zero means that no digit count satisfies the rule; text() is then not called.
		int					digits;
		const char *		text;
	} cases[] = {
		{ "typed number, exactly", 0.1, T::givesBack(0.1), 15, "0.1" },
		{ "one step past it, exactly", AFTER_TENTH, T::givesBack(AFTER_TENTH), 17, "0.10000000000000002" },
		{ "a third, exactly", 1.0 / 3, T::givesBack(1.0 / 3), 16, "0.3333333333333333" },
		// a rule that takes the rounder reading (a value converted into the field's unit)
		{ "one step past, read as the tenth", AFTER_TENTH, [](double read) { return read == 0.1; }, 15, "0.1" },
		// fifteen and sixteen digits round the largest number up past the limit
		{ "largest, any number", LARGEST, T::anyNumber(), 17, "1.7976931348623157e+308" },
		{ "largest, exactly", LARGEST, T::givesBack(LARGEST), 17, "1.7976931348623157e+308" },
		{ "any number", AFTER_TENTH, T::anyNumber(), 15, "0.1" },
		{ "infinity", std::numeric_limits<double>::infinity(), T::anyNumber(), 0, nullptr },
		{ "no number", std::numeric_limits<double>::quiet_NaN(), T::anyNumber(), 0, nullptr },
		{ "a rule taking none", 0.1, [](double) { return false; }, 0, nullptr },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		const int digits = T::digits(c.value, c.rule);
		// Even the short text "0.1" reports 15, as trailing zeros are not written.
		EXPECT_EQ(digits, c.digits);
		if (c.text != nullptr) {
			EXPECT_EQ(T::text(c.value, digits).toStdString(), std::string(c.text));
		}
	}
}
