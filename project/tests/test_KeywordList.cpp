/*
 * Checks the lookups between enumeration type names, indexes, keywords, descriptions and default
 * units in KORVINA::KeywordList. TYPES holds the expected number of values per type, and the first
 * test walks through all of them, turning each index into a keyword and back. The remaining tests
 * pick single entries for what the walk cannot show: an alternative keyword, exact matching, the
 * fallback for descriptions, and the texts of errors. thrown() reduces an exception to its message
 * and location for those comparisons.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <KORVINA/KeywordList.h>

#include <ZEK/Exception.h>

namespace KL = KORVINA::KeywordList;

namespace {

/*! The enumeration types in lookup order with their number of values. */
const std::vector<std::pair<const char *, int> > TYPES = {
	{"Assessment::AssessmentType", 6}, {"Assessment::AssignmentType", 4}, {"Assignment::type_t", 6},
	{"Assignment::location_t", 8}, {"Assignment::AnisotropyInitType", 16}, {"BoundaryCond::condition_t", 9},
	{"BoundaryCond::kind_t", 11}, {"BoundaryCond::para_t", 19}, {"BoundaryCond::flag_t", 4},
	{"BoundaryCond::output_t", 4}, {"BoundaryCond::intpara_t", 2}, {"ClimateCond::condition_t", 31},
	{"ClimateCond::kind_t", 6}, {"ClimateCond::para_t", 11}, {"ClimateCond::flag_t", 3},
	{"Conditions::conditionList_t", 8}, {"Conditions::conditionType_t", 7}, {"ContactCond::condition_t", 5},
	{"ContactCond::kind_t", 4}, {"ContactCond::para_t", 21}, {"ContactCond::flag_t", 1},
	{"ContactCond::function_t", 2}, {"Disc::geometry_t", 3}, {"FieldCond::condition_t", 11},
	{"FieldCond::para_t", 25}, {"FieldCond::intpara_t", 2}, {"FieldCond::flag_t", 5},
	{"FieldCond::additionalClimate_t", 1}, {"Init::flag_t", 8}, {"Init::para_t", 5},
	{"Init::intpara_t", 2}, {"Init::defaultInitialCondition_t", 2}, {"Init::lambdaSelection_t", 3},
	{"InitialCond::condition_t", 10}, {"Interface::type_t", 5}, {"Interface::climateTypeIndoor_t", 8},
	{"Interface::indoorWTAType_t", 5}, {"Interface::indoorASHRAE160Occupancy_t", 2},
	{"Interface::indoorASHRAE160Ventilation_t", 3}, {"Interface::climateTypeOutdoor_t", 3},
	{"Interface::climateTypeGround_t", 4}, {"Interface::fmuInterface_t", 2}, {"Interface::otherSideType_t", 5},
	{"Interface::fmuInputVariables_t", 4}, {"Interface::para_t", 32}, {"Interface::flag_t", 9},
	{"Interval::para_t", 4}, {"OutputFile::space_type_t", 5}, {"OutputFile::time_type_t", 5},
	{"Outputs::para_t", 3}, {"Outputs::intpara_t", 1}, {"SolverSettings::para_t", 17},
	{"SolverSettings::flag_t", 2}, {"SolverSettings::integrator_t", 6}, {"SolverSettings::lesSolver_t", 7},
	{"SolverSettings::precond_t", 9}
};

/*! Runs f and returns the message and location of the single-entry ZEK::Exception it throws. */
template <typename F>
std::pair<std::string, std::string> thrown(F f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		// These errors are raised directly by the lookup, without outer messages added, so more
		// than one entry means that something wrapped them.
		EXPECT_EQ(ex.messageStack().size(), 1u);
		return {ex.what(), ex.messageStack().back().m_location};
	}
	ADD_FAILURE() << "no ZEK::Exception thrown";
	// The failure is already recorded. The empty pair lets the caller go on, and its own
	// comparisons then fail as well.
	return {};
}

} // namespace


TEST(KeywordList, EveryTypeHasItsValuesAndEveryKeywordReadsBack) {
	// Guards TYPES against a lost or added row. No lookup used here reports how many types exist,
	// so a new enumeration needs its row and a higher number here by hand.
	ASSERT_EQ(TYPES.size(), 56u);
	for (const auto & t : TYPES) {
		SCOPED_TRACE(t.first);
		// MaxIndex() gives the last index, not the count: 3 for the four values of
		// Interval::para_t. A wrong count ends the whole test, since the loop below relies on it.
		ASSERT_EQ(KL::MaxIndex(t.first), t.second - 1);
		for (int i = 0; i < t.second; ++i) {
			std::string kw = KL::Keyword(t.first, i);
			EXPECT_FALSE(kw.empty());
			// An entry can accept several words, such as GroundWaterFlow and MediaFlow. A blank in
			// the result would mean that the list was returned instead of the main keyword.
			EXPECT_EQ(kw.find(' '), std::string::npos);
			// keywords are unique within a type: the keyword finds its own index
			bool alt = true;
			// The flag starts as true, so finding it false afterwards proves that the lookup wrote
			// it.
			EXPECT_EQ(KL::Enumeration(t.first, kw, &alt), i) << kw;
			EXPECT_FALSE(alt);
			EXPECT_TRUE(KL::IsValidKeyword(t.first, kw));
			EXPECT_NE(KL::Description(t.first, i), nullptr);
			// Only null is excluded. The text may be empty, as it is for BoundaryCond::para_t at
			// index 0.
			EXPECT_NE(KL::Unit(t.first, i), nullptr);
		}
		// The count itself is the first index past the end: 4 for Interval::para_t.
		EXPECT_THROW(KL::Keyword(t.first, t.second), ZEK::Exception);
	}
}


TEST(KeywordList, AlternativeKeywordOfGroundWaterFlow) {
	// Index 5 gives the main keyword even though two words lead to it, so text written from the
	// index never contains MediaFlow.
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", 5), "GroundWaterFlow");
	bool alt = false;
	EXPECT_EQ(KL::Enumeration("FieldCond::condition_t", "MediaFlow", &alt), 5);
	EXPECT_TRUE(alt);
	// The flag is still true from the call before, which shows that a match on the main keyword
	// resets it.
	EXPECT_EQ(KL::Enumeration("FieldCond::condition_t", "GroundWaterFlow", &alt), 5);
	EXPECT_FALSE(alt);
	EXPECT_EQ(KL::Enumeration("FieldCond::condition_t", "MediaFlow"), 5); // null flag accepted
	EXPECT_TRUE(KL::IsValidKeyword("FieldCond::condition_t", "MediaFlow"));

	// the whole accepted-keyword text is no keyword; a failed lookup leaves the flag alone
	alt = true;
	auto e = thrown([&]{ KL::Enumeration("FieldCond::condition_t", "GroundWaterFlow MediaFlow", &alt); });
	EXPECT_EQ(e.first, "Cannot determine enumeration value for enumeration type 'FieldCond::condition_t' "
					   "and keyword 'GroundWaterFlow MediaFlow'.");
	EXPECT_EQ(e.second, "[KeywordList::Enumeration]");
	// Description() behaves differently: it clears its flag even when it throws.
	EXPECT_TRUE(alt);
	// MediaFlow belongs to no other type
	EXPECT_FALSE(KL::IsValidKeyword("ClimateCond::condition_t", "MediaFlow"));
}


TEST(KeywordList, LookupsAreExactAndCaseSensitive) {
	EXPECT_TRUE(KL::IsValidKeyword("Init::intpara_t", "StartYear"));
	EXPECT_FALSE(KL::IsValidKeyword("Init::intpara_t", "startyear"));
	// The lookup does not trim. Readers that accept blanks around a keyword have to strip them
	// before they ask.
	EXPECT_FALSE(KL::IsValidKeyword("Init::intpara_t", "StartYear "));
	// The beginning of a keyword is not enough: "Start" does not find StartYear.
	EXPECT_FALSE(KL::IsValidKeyword("Init::intpara_t", "Start"));
	EXPECT_FALSE(KL::IsValidKeyword("Init::intpara_t", ""));
	EXPECT_EQ(KL::Enumeration("OutputFile::time_type_t", "Mean"), 1);
	EXPECT_EQ(KL::Enumeration("OutputFile::space_type_t", "Mean"), 1);
	// A keyword counts only within its type: None is a value of OutputFile::time_type_t, whereas
	// Mean exists in both types.
	EXPECT_THROW(KL::Enumeration("OutputFile::space_type_t", "None"), ZEK::Exception);
	EXPECT_EQ(KL::Enumeration("Conditions::conditionList_t", "SolutionDefinitions"), 7);
	EXPECT_EQ(KL::MaxIndex("Interface::para_t"), 31);
	EXPECT_STREQ(KL::Keyword("Interface::para_t", 31), "GroundCapillaryPressure");
	// Keywords need not be valid identifiers: this one begins with a digit, and the next contains
	// a plus sign and brackets.
	EXPECT_STREQ(KL::Keyword("Assessment::AssignmentType", 3), "1DLayer");
	EXPECT_STREQ(KL::Keyword("ContactCond::function_t", 0), "sd+(rh)");
	// a type name must match as a whole
	EXPECT_THROW(KL::MaxIndex("interval::para_t"), ZEK::Exception);
	EXPECT_THROW(KL::MaxIndex("Interval::para_t "), ZEK::Exception);
}


TEST(KeywordList, DescriptionsAndTheNoDescriptionFlag) {
	// noDesc is true where an entry has no description of its own and the keyword is returned in
	// its place, as with "Element".
	struct Case { const char * type; int idx; const char * text; bool noDesc; };
	// One literal below is split after \xB0 because the following C is a hexadecimal digit and
	// would otherwise become part of the escape.
	const Case cases[] = {
		{"Assignment::location_t", 0, "Element", true},
		{"Assignment::type_t", 0, "Material", false},
		{"SolverSettings::flag_t", 1, "EnableAutoIntegratorReinitHeuristic", true},
		{"Init::lambdaSelection_t", 2, "LambdaMoistureDependent", true},
		{"ClimateCond::condition_t", 22, "Energy production rate", false},
		{"ClimateCond::flag_t", 0, "Interpolate linearly between tabulated values", false},
		{"FieldCond::condition_t", 9, "Convection caused by buoyancy in pure water", false},
		{"Init::flag_t", 7, "If enabled a upper temperature limit of 100\xC2\xB0" "C is used for hygrothermal simulations.", false},
		{"Interface::fmuInputVariables_t", 3, "Temperature", false},
		{"BoundaryCond::condition_t", 0, "Heat conduction", false},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.idx));
		// The flag starts as the opposite of the expected result, so a call that leaves it
		// untouched fails.
		bool flag = !c.noDesc;
		EXPECT_STREQ(KL::Description(c.type, c.idx, &flag), c.text);
		EXPECT_EQ(flag, c.noDesc);
		EXPECT_STREQ(KL::Description(c.type, c.idx), c.text); // null flag pointer
	}
	// the flag is reset even when the call fails
	bool flag = true;
	// Assignment::location_t has eight values, so 8 is the first invalid index.
	EXPECT_THROW(KL::Description("Assignment::location_t", 8, &flag), ZEK::Exception);
	EXPECT_FALSE(flag);
}


TEST(KeywordList, DefaultUnits) {
	struct Case { const char * type; int idx; const char * unit; };
	// The unit belongs to the single entry, not to the type: Interval::para_t has d at index 0 and
	// h at index 3. The texts must match exactly, so "-" and "---" are different units.
	const Case cases[] = {
		{"Init::para_t", 0, "C"}, {"Init::para_t", 1, "Deg"}, {"Init::para_t", 4, "---"},
		{"FieldCond::para_t", 9, "-"}, {"FieldCond::para_t", 17, "---"},
		{"ClimateCond::condition_t", 0, "C"}, {"ClimateCond::condition_t", 20, "\xC2\xB5g/m3"},
		{"ContactCond::para_t", 6, "m/s"}, {"Interval::para_t", 3, "h"}, {"Interval::para_t", 0, "d"},
		{"BoundaryCond::output_t", 3, "W/m2K"}, {"InitialCond::condition_t", 4, "%"},
		{"Init::defaultInitialCondition_t", 0, "C"}, {"SolverSettings::para_t", 0, "min"},
		{"BoundaryCond::para_t", 0, ""}, {"Interface::para_t", 0, ""}, {"ClimateCond::para_t", 0, ""},
		{"Outputs::para_t", 0, "%"}, {"Outputs::para_t", 1, "C"},
	};
	for (const Case & c : cases)
		EXPECT_STREQ(KL::Unit(c.type, c.idx), c.unit) << c.type << " " << c.idx;
}


TEST(KeywordList, ErrorMessages) {
	struct Case {
		std::function<void()> call;
		const char * message;
		const char * location;
	};
	// The location tells which function gave up. Enumeration() and IsValidKeyword() report an
	// unknown type from MaxIndex(), so IsValidKeyword() throws for a wrong type name and returns
	// false only for a wrong keyword. Keyword(), Description() and Unit() use one message of their
	// own for a bad type and a bad index. A null type name is reported like an empty one.
	const Case cases[] = {
		{[]{ KL::Keyword("Interval::para_t", 4); },
		 "Cannot determine keyword for enumeration type 'Interval::para_t' and index '4'.", "[KeywordList::Keyword]"},
		{[]{ KL::Keyword("Interval::para_t", -1); },
		 "Cannot determine keyword for enumeration type 'Interval::para_t' and index '-1'.", "[KeywordList::Keyword]"},
		{[]{ KL::Keyword("Nothing::t", 0); },
		 "Cannot determine keyword for enumeration type 'Nothing::t' and index '0'.", "[KeywordList::Keyword]"},
		{[]{ KL::Description("Interval::para_t", 4); },
		 "Cannot determine description for enumeration type 'Interval::para_t' and index '4'.", "[KeywordList::Description]"},
		{[]{ KL::Unit("Init::para", 1); },
		 "Cannot determine default unit for enumeration type 'Init::para' and index '1'.", "[KeywordList::Unit]"},
		{[]{ KL::MaxIndex("Init::intpara"); },
		 "Invalid enumeration type 'Init::intpara'.", "[KeywordList::MaxIndex]"},
		{[]{ KL::IsValidKeyword("Init::intpara", "StartYear"); },
		 "Invalid enumeration type 'Init::intpara'.", "[KeywordList::MaxIndex]"},
		{[]{ KL::Enumeration("Init::intpara", "StartYear"); },
		 "Invalid enumeration type 'Init::intpara'.", "[KeywordList::MaxIndex]"},
		{[]{ KL::Enumeration("Interval::para_t", "start"); },
		 "Cannot determine enumeration value for enumeration type 'Interval::para_t' and keyword 'start'.",
		 "[KeywordList::Enumeration]"},
		{[]{ KL::MaxIndex(nullptr); }, "Invalid enumeration type ''.", "[KeywordList::MaxIndex]"},
	};
	for (const Case & c : cases) {
		// If a call does not throw, both texts come back empty, so this case fails and the loop
		// still tries the others.
		auto e = thrown(c.call);
		EXPECT_EQ(e.first, c.message);
		EXPECT_EQ(e.second, c.location);
	}
}
