/*
 * Checks the integer-to-text functions of KorInterfaceData from two sides. The first test compares
 * chosen calls with exact wordings, mainly at the edges: error texts for values out of range, and
 * the version argument of the WTA functions. The second test runs over whole enumerations and
 * needs no wording apart from the error text, so a new enumeration value is covered as soon as its
 * NUM_ constant grows. Both are driven by local tables and share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <QString>

#include <KORVINA/Interface.h>

#include "KorInterfaceData.h"

using KORVINA::Interface;

namespace {

// A std::function rather than a plain pointer, so that one table can hold the one-argument
// functions directly as well as lambdas that fix the first argument of the WTA functions.
typedef std::function<QString(int)> TextFunction;

/*! A text function, the size of its enumeration and its error text. */
struct Enumeration {
	// Goes into the trace of a failure, since the loop over the table is the same code for each
	// function.
	const char *	name;
	TextFunction	text;
	// Valid values run from 0 to count - 1, so count itself is the first value that must give the
	// error text.
	int				count;
	// Compared exactly, including the final full stop that some description functions have and
	// their name functions lack.
	QString			errorText;
};

} // namespace


TEST(KorInterfaceDataTest, SelectedTexts) {
	// The call is kept as a string because the table holds only results by the time they are
	// compared.
	struct Case {
		const char *	call;
		QString			actual;
		QString			expected;
	};
	// All calls run while this table is built, before the first comparison. For the WTA functions
	// the first argument selects the model: value 2 gives different texts for 3 and 4, but an
	// empty text for 0 and 5, where no error text is expected.
	const Case cases[] = {
		{ "basicTypeName(2)", KorInterfaceData::basicTypeName(2), "Detailed surface" },
		{ "basicTypeName(9)", KorInterfaceData::basicTypeName(9), "Unknown basic interface type" },
		{ "basicTypeName(-1)", KorInterfaceData::basicTypeName(-1), "Unknown basic interface type" },
		{ "indoorTypeName(8)", KorInterfaceData::indoorTypeName(8), "Unknown indoor interface type" },
		{ "indoorTypeDescription(8)", KorInterfaceData::indoorTypeDescription(8), "Unknown indoor interface type" },
		{ "indoorTypeName(7)", KorInterfaceData::indoorTypeName(7), "User-defined indoor climate" },
		{ "indoorWTATypeName(0, 2)", KorInterfaceData::indoorWTATypeName(0, 2), "" },
		{ "indoorWTATypeDescription(5, 2)", KorInterfaceData::indoorWTATypeDescription(5, 2), "" },
		{ "indoorWTATypeName(3, 2)", KorInterfaceData::indoorWTATypeName(3, 2),
		  "WTA 6.2 2014 indoor climate model for increased moisture load (plus 5%)" },
		{ "indoorWTATypeName(4, 2)", KorInterfaceData::indoorWTATypeName(4, 2),
		  "WTA 6.2 2025 indoor climate model for increased moisture load" },
		{ "indoorWTATypeDescription(4, 4)", KorInterfaceData::indoorWTATypeDescription(4, 4),
		  "User-defined values for WTA 6.2 2025 model." },
		{ "indoorWTATypeName(4, 7)", KorInterfaceData::indoorWTATypeName(4, 7), "Unknown indoor WTA interface type" },
		{ "indoorWTATypeDescription(4, 7)", KorInterfaceData::indoorWTATypeDescription(4, 7),
		  "Unknown indoor WTA interface type." },
		{ "indoorWTATypeName(3, 5)", KorInterfaceData::indoorWTATypeName(3, 5), "Unknown indoor WTA interface type" },
		{ "occupancyTypeName(2)", KorInterfaceData::occupancyTypeName(2), "Unknown ASHRAE 160 occupancy type" },
		{ "occupancyTypeDescription(2)", KorInterfaceData::occupancyTypeDescription(2), "Unknown ASHRAE 160 occupancy type." },
		{ "ventilationTypeName(1)", KorInterfaceData::ventilationTypeName(1), "Default ventilation, airtight construction" },
		{ "ventilationTypeDescription(3)", KorInterfaceData::ventilationTypeDescription(3), "Unknown ASHRAE 160 ventilation type." },
		{ "outdoorTypeName(3)", KorInterfaceData::outdoorTypeName(3), "Unknown outdoor interface type" },
		{ "outdoorTypeDescription(3)", KorInterfaceData::outdoorTypeDescription(3), "Unknown outdoor interface type" },
		{ "groundTypeName(3)", KorInterfaceData::groundTypeName(3), "WTA 6.2 2025 ground climate" },
		{ "groundTypeDescription(4)", KorInterfaceData::groundTypeDescription(4), "Unknown ground interface type" },
		{ "fmuInterfaceDescription(1)", KorInterfaceData::fmuInterfaceDescription(1),
		  "External hygrothermal interface exchanging temperature, humidity and optional moisture fluxes." },
		{ "fmuInterfaceDescription(2)", KorInterfaceData::fmuInterfaceDescription(2), "Unknown FMU interface type" },
	};
	// EXPECT rather than ASSERT, so one wrong text does not hide the others.
	for (const Case & c : cases)
		EXPECT_EQ(c.actual, c.expected) << c.call;
}


// Every value of an enumeration has its own text, none of them the error text; the first value
// outside gives the error text. A table entry that is missing or shifted shows up here.
TEST(KorInterfaceDataTest, EveryValueHasItsOwnText) {
	// The WTA functions appear once for 3 and once for 4, as each of these has its own texts.
	// Distinctness is required only within one row: the same text may appear in two rows.
	const Enumeration enumerations[] = {
		{ "basicTypeName", KorInterfaceData::basicTypeName, Interface::NUM_IT, "Unknown basic interface type" },
		{ "indoorTypeName", KorInterfaceData::indoorTypeName, Interface::NUM_CTI, "Unknown indoor interface type" },
		{ "indoorTypeDescription", KorInterfaceData::indoorTypeDescription, Interface::NUM_CTI, "Unknown indoor interface type" },
		{ "indoorWTATypeName(3)", [](int v) { return KorInterfaceData::indoorWTATypeName(3, v); }, Interface::NUM_IWTA,
		  "Unknown indoor WTA interface type" },
		{ "indoorWTATypeDescription(3)", [](int v) { return KorInterfaceData::indoorWTATypeDescription(3, v); },
		  Interface::NUM_IWTA, "Unknown indoor WTA interface type." },
		{ "indoorWTATypeName(4)", [](int v) { return KorInterfaceData::indoorWTATypeName(4, v); }, Interface::NUM_IWTA,
		  "Unknown indoor WTA interface type" },
		{ "indoorWTATypeDescription(4)", [](int v) { return KorInterfaceData::indoorWTATypeDescription(4, v); },
		  Interface::NUM_IWTA, "Unknown indoor WTA interface type." },
		{ "occupancyTypeName", KorInterfaceData::occupancyTypeName, Interface::NUM_IAO, "Unknown ASHRAE 160 occupancy type" },
		{ "occupancyTypeDescription", KorInterfaceData::occupancyTypeDescription, Interface::NUM_IAO,
		  "Unknown ASHRAE 160 occupancy type." },
		{ "ventilationTypeName", KorInterfaceData::ventilationTypeName, Interface::NUM_IAV, "Unknown ASHRAE 160 ventilation type" },
		{ "ventilationTypeDescription", KorInterfaceData::ventilationTypeDescription, Interface::NUM_IAV,
		  "Unknown ASHRAE 160 ventilation type." },
		{ "outdoorTypeName", KorInterfaceData::outdoorTypeName, Interface::NUM_CTO, "Unknown outdoor interface type" },
		{ "outdoorTypeDescription", KorInterfaceData::outdoorTypeDescription, Interface::NUM_CTO, "Unknown outdoor interface type" },
		{ "groundTypeName", KorInterfaceData::groundTypeName, Interface::NUM_CTG, "Unknown ground interface type" },
		{ "groundTypeDescription", KorInterfaceData::groundTypeDescription, Interface::NUM_CTG, "Unknown ground interface type" },
		{ "fmuInterfaceDescription", KorInterfaceData::fmuInterfaceDescription, Interface::NUM_FMU, "Unknown FMU interface type" },
	};
	for (const Enumeration & e : enumerations) {
		SCOPED_TRACE(e.name);
		std::set<QString> texts;
		// The value is streamed into both checks, so a failure names the entry as well as the
		// function.
		for (int v = 0; v < e.count; ++v) {
			const QString text = e.text(v);
			EXPECT_FALSE(text.isEmpty()) << v;
			EXPECT_NE(text, e.errorText) << v;
			texts.insert(text);
		}
		// The set drops duplicates. With three values of which two share a text it holds 2 entries
		// instead of 3, and the check fails.
		EXPECT_EQ(texts.size(), static_cast<std::size_t>(e.count));
		EXPECT_EQ(e.text(e.count), e.errorText);
		// A negative value must be caught by the range check too, not only one that is too large.
		EXPECT_EQ(e.text(-1), e.errorText);
	}
}
