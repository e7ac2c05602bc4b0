// The discretiser's command-line vocabulary and the key-press wait at exit.

#include <CMD/KeywordList.h>
#include <CMD/Keywords.h>
#include <CMD/PauseOnExit.h>

#include <set>

#include <KorvinaTest/ExceptionText.h>

#include <gtest/gtest.h>

using namespace CMD;

// Both tables are indexed by the enumerator's number, so their order must follow the enumeration
// in Keywords. The loop bounds come from NUM_F and NUM_O: a new flag or option needs its name and
// its letter here at the same position.
TEST(DiscretiserKeywords, TableHasOneEntryPerEnumerator) {
	const char * const flags[] = { "allBoundaries", "left", "right", "top", "bottom", "front", "back", "close-on-exit" };
	const char * const flagLetters = "a123456q";
	for (int f = 0; f < Keywords::NUM_F; ++f) {
		EXPECT_EQ(KeywordList::Keyword("Keywords::flags_t", f), flags[f]);
		EXPECT_EQ(KeywordList::Unit("Keywords::flags_t", f), std::string(1, flagLetters[f]));
		EXPECT_FALSE(KeywordList::Description("Keywords::flags_t", f).empty());
	}
	const char * const options[] = { "verbosity-level", "mode", "direction", "level-of-detail", "selection",
		"stretchX", "stretchY", "stretchZ", "minimumX", "minimumY", "minimumZ", "maximumX", "maximumY", "maximumZ",
		"nXYZ", "nXYZEach", "dXYZ", "output-file" };
	// One letter per option in the order of the names above; "verbosity-level" is the one whose
	// unit is a blank.
	const char * const optionLetters = " mdlcFGHxyzXYZnbto";
	std::set<std::string> letters;
	for (int o = 0; o < Keywords::NUM_O; ++o) {
		EXPECT_EQ(KeywordList::Keyword("Keywords::options_t", o), options[o]);
		EXPECT_EQ(KeywordList::Unit("Keywords::options_t", o), std::string(1, optionLetters[o]));
		letters.insert(KeywordList::Unit("Keywords::options_t", o));
	}
	// The set drops duplicates, so its size matches only if no two options share a letter: with 18
	// options, one shared letter would leave 17. The blank counts as a letter too.
	EXPECT_EQ(letters.size(), static_cast<std::size_t>(Keywords::NUM_O));
	EXPECT_EQ(KeywordList::Description("Keywords::options_t", Keywords::O_OutputFile),
		"Set the output file. If omitted, the original file is overwritten.");
}


// The index 8 is one past the last flag, "close-on-exit" at 7, and -1 lies below the first option.
TEST(DiscretiserKeywords, UnknownTypeOrIndexThrows) {
	EXPECT_EQ(KorvinaTest::thrownMessage([]() { KeywordList::Keyword("Keywords::flags_t", 8); }),
		"Cannot determine keyword for enumeration type 'Keywords::flags_t' and index '8'.|[KeywordList::Keyword]");
	// The type name differs from the real one only in its small "k", so the lookup must respect
	// case.
	EXPECT_EQ(KorvinaTest::thrownMessage([]() { KeywordList::Description("keywords::options_t", 0); }),
		"Cannot determine description for enumeration type 'keywords::options_t' and index '0'.|[KeywordList::Description]");
	EXPECT_EQ(KorvinaTest::thrownMessage([]() { KeywordList::Unit("Keywords::options_t", -1); }),
		"Cannot determine default unit for enumeration type 'Keywords::options_t' and index '-1'.|[KeywordList::Unit]");
}


// One call has all three conditions true and each of the others turns a single one off, so no
// condition can be dropped unnoticed.
TEST(DiscretiserKeywords, KeyWaitOnlyWithTwoTerminals) {
	EXPECT_TRUE(PauseOnExit::shouldWait(true, true, true));
	EXPECT_FALSE(PauseOnExit::shouldWait(false, true, true));
	EXPECT_FALSE(PauseOnExit::shouldWait(true, false, true));
	EXPECT_FALSE(PauseOnExit::shouldWait(true, true, false));
}
