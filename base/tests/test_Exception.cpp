/*
 * Checks how an exception carries a stack of message and location pairs from the first throw to
 * the final handler. Three helper functions throw, catch and throw again in turn, each handing the
 * caught exception to the new one, which keeps the earlier entries and adds its own at the end.
 * The tests compare the flattened stack with the expected order, while what() has to give just the
 * newest message.
 */
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using ZEK::Exception;
using ZEK::MessageFormatter;

namespace {

// Joins each entry to "message|location" in stack order, so that one vector comparison covers
// texts, locations and order together.
std::vector<std::string> messages(const Exception & ex) {
	std::vector<std::string> res;
	for (const Exception::MessageEntry & e : ex.messageStack())
		res.push_back(e.m_message + "|" + e.m_location);
	return res;
}

void innermost() {
	throw Exception(MessageFormatter("Could not convert '%1' into value.").arg("abc"), "[string2val]");
}

void middle() {
	try {
		innermost();
	}
	catch (const Exception & ex) {
		// The caught exception has to be passed on as first argument; without it the entry from
		// innermost() would be missing from the new stack.
		throw Exception(ex, MessageFormatter("Error reading parameter '%1'.").arg("Temperature"), "[Parameter::read]");
	}
}

void outermost() {
	try {
		middle();
	}
	catch (const Exception & ex) {
		throw Exception(ex, "Error reading project.", "[Project::read]");
	}
}

} // namespace


TEST(Exception, SingleEntry) {
	Exception a("Something failed.", "[A::b]");
	EXPECT_STREQ(a.what(), "Something failed.");
	EXPECT_EQ(messages(a), std::vector<std::string>{"Something failed.|[A::b]"});

	Exception b(MessageFormatter("Value %1 out of range.").arg(5), "no brackets");
	EXPECT_STREQ(b.what(), "Value 5 out of range.");
	EXPECT_EQ(messages(b), std::vector<std::string>{"Value 5 out of range.|no brackets"});

	// Empty texts still make an entry, so the stack size is 1 and not 0.
	Exception empty("", "");
	EXPECT_STREQ(empty.what(), "");
	EXPECT_EQ(empty.messageStack().size(), 1u);
}


TEST(Exception, ChainingKeepsInnermostFirst) {
	try {
		outermost();
		FAIL() << "no exception";
	}
	catch (const Exception & ex) {
		EXPECT_STREQ(ex.what(), "Error reading project.");
		const std::vector<std::string> expected = {
			"Could not convert 'abc' into value.|[string2val]",
			"Error reading parameter 'Temperature'.|[Parameter::read]",
			"Error reading project.|[Project::read]"
		};
		EXPECT_EQ(messages(ex), expected);

		// chaining from a copy gives the same stack as chaining from the original
		const Exception copy(ex);
		Exception fromCopy(copy, "outer", "[X]");
		Exception fromOriginal(ex, "outer", "[X]");
		EXPECT_EQ(messages(fromCopy), messages(fromOriginal));
		// Three entries from the helper chain plus "outer" make 4.
		EXPECT_EQ(messages(fromCopy).size(), 4u);
		// the copy is independent of the original
		EXPECT_EQ(messages(copy), expected);
	}
}


TEST(Exception, WrapsStandardException) {
	const std::runtime_error err("Error in XML file, line 12: bad value");
	// A std::runtime_error carries no location, so its entry takes the one given for the new
	// exception and "[fmi2DoStep]" appears twice.
	Exception ex(err, MessageFormatter("Exception caught: %1").arg(err.what()), "[fmi2DoStep]");
	const std::vector<std::string> expected = {
		"Error in XML file, line 12: bad value|[fmi2DoStep]",
		"Exception caught: Error in XML file, line 12: bad value|[fmi2DoStep]"
	};
	EXPECT_EQ(messages(ex), expected);
	EXPECT_STREQ(ex.what(), "Exception caught: Error in XML file, line 12: bad value");

	// a ZEK::Exception passed as a previous exception keeps its stack (chaining form)
	Exception inner("inner", "[I]");
	// If inner were handled like a plain std::exception, its entry would read "inner|[O]"; "[I]"
	// proves that its own stack was taken over.
	Exception outer(inner, MessageFormatter("outer"), "[O]");
	EXPECT_EQ(messages(outer), (std::vector<std::string>{"inner|[I]", "outer|[O]"}));
}


TEST(Exception, CaughtAsStdException) {
	try {
		throw Exception("text", "[loc]");
	}
	catch (const std::exception & ex) {
		EXPECT_STREQ(ex.what(), "text");
	}
}
