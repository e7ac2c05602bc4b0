#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <ZEK/Exception.h>

#include <KORVINA/FileNameCheck.h>

using namespace KORVINA;

namespace {

/*! A text of count characters of three bytes each in UTF-8. */
std::string cjkName(int count) {
	std::string name;
	for (int i = 0; i < count; ++i)
		name += "\xe6\xb8\xa9";
	return name;
}

} // namespace


// one rule for every name that becomes a file name: the name stays a plain file name in its
// directory, and there is room for an ending and the mark of a temporary file
TEST(FileNameCheck, NamesThatCannotBeFileNamesAreRefusedWithTheirReason) {
	struct Case { std::string name; std::string reason; };		// empty reason: taken
	const Case cases[] = {
		{ "HeatFluxInside", "" },
		{ "Temperature profile (1 h).k6o", "" },
		{ "", "" },									// callers tell an empty name themselves
		{ "a.b", "" },
		{ ".hidden", "" },
		{ "a/b", "the name contains a path separator" },
		{ "a\\b", "the name contains a path separator" },
		{ "..", "the name contains '..'" },
		{ "a..b", "the name contains '..'" },
		{ ".", "the name is '.'" },
		{ std::string("a\0b", 3), "the name contains a NUL character" },
		{ "a\tb", "the name contains a control character" },
		{ "a\x7f", "the name contains a control character" },
		{ std::string(200, 'T'), "" },
		{ std::string(201, 'T'), "the name is longer than 200 bytes" },
		{ std::string(252, 'T'), "the name is longer than 200 bytes" },
		{ cjkName(66), "" },						// 198 bytes
		{ cjkName(67), "the name is longer than 200 bytes" },
		{ cjkName(90), "the name is longer than 200 bytes" },	// 270 bytes in 90 characters
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		std::string reason = "unchanged";
		EXPECT_EQ(isSafeFileName(c.name, &reason), c.reason.empty());
		EXPECT_EQ(reason, c.reason.empty() ? std::string("unchanged") : c.reason);
		EXPECT_EQ(isSafeFileName(c.name), c.reason.empty());
	}
	// the message of the readers shows control characters as "?"
	try {
		checkSafeFileName("a\tb/c", "output file", "[test]");
		FAIL() << "not refused";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Invalid name 'a?b/c' of output file: the name contains a control "
				  "character, which is not allowed in a name that is used as file name.");
	}
	EXPECT_NO_THROW(checkSafeFileName(std::string(200, 'T'), "output file", "[test]"));
}


// the file an output's results go to: every ending the solver takes off, with the blanks a path
// loses at its end
TEST(FileNameCheck, ResultFileNameOfAnOutput) {
	struct Case { std::string name; std::string text; std::string binary; };
	const Case cases[] = {
		{ "Flux", "Flux.k6o", "Flux.k6b" },
		{ "Flux.k6o", "Flux.k6o", "Flux.k6b" },
		{ "Flux.k6b", "Flux.k6o", "Flux.k6b" },
		{ "Flux.out", "Flux.k6o", "Flux.k6b" },
		{ "Flux ", "Flux.k6o", "Flux.k6b" },
		{ "Flux.out  ", "Flux.k6o", "Flux.k6b" },
		{ "Flux .k6o", "Flux.k6o", "Flux.k6b" },
		{ " Flux", " Flux.k6o", " Flux.k6b" },			// a path keeps the blanks inside it
		{ "Flux.k6o.k6o", "Flux.k6o.k6o", "Flux.k6o.k6b" },	// one ending only
		{ "Flux.K6O", "Flux.K6O.k6o", "Flux.K6O.k6b" },	// the endings as written
		{ "Flux.tsv", "Flux.tsv.k6o", "Flux.tsv.k6b" },
		{ "Flux.", "Flux..k6o", "Flux..k6b" },
		{ "Flux.outside", "Flux.outside.k6o", "Flux.outside.k6b" },
		{ "a.b.out", "a.b.k6o", "a.b.k6b" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(resultFileName(c.name, false), c.text);
		EXPECT_EQ(resultFileName(c.name, true), c.binary);
	}
	// of these nothing is left but the ending: the file would be written beside the results directory
	struct Refused { std::string name; std::string reason; };
	const Refused refused[] = {
		{ ".k6o", "nothing but the ending of a result file is left of the name" },
		{ ".out", "nothing but the ending of a result file is left of the name" },
		{ " .k6b ", "nothing but the ending of a result file is left of the name" },
		{ "   ", "the name is empty" },
		{ "", "the name is empty" },
		{ ".", "the name is '.'" },
		{ "a/b.k6o", "the name contains a path separator" },
		{ std::string(201, 'T'), "the name is longer than 200 bytes" },
	};
	for (const Refused & r : refused) {
		SCOPED_TRACE(r.name);
		std::string reason;
		EXPECT_FALSE(isSafeOutputFileName(r.name, &reason));
		EXPECT_EQ(reason, r.reason);
	}
	for (const char * name : { "Flux", "Flux.k6o", ".k6oFlux", "k6o", "a.out" })
		EXPECT_TRUE(isSafeOutputFileName(name)) << name;
}


// two outputs whose result files are one are told with both names and the file, in list order
TEST(FileNameCheck, OutputsWritingOneResultFileAreTold) {
	const std::string REPLACE = ": the one written last would replace the other. Give one of them another name.";
	struct Case { std::vector<std::string> names; bool binary; std::string text; };
	const Case cases[] = {
		{ {}, false, "" },
		{ { "Flux" }, false, "" },
		{ { "Flux", "Flux2", "flux", "Flux.K6O", "Flux.tsv" }, false, "" },	// bytes as the file system compares them
		{ { "Flux", "Flux.k6o" }, false, "Output files 'Flux' and 'Flux.k6o' would both be written to "
		  "'results/Flux.k6o'" + REPLACE },
		{ { "Flux.out", "Temp", "Flux.k6b" }, true, "Output files 'Flux.out' and 'Flux.k6b' would both be written to "
		  "'results/Flux.k6b'" + REPLACE },
		{ { "Flux ", "Flux" }, false, "Output files 'Flux ' and 'Flux' would both be written to 'results/Flux.k6o'"
		  + REPLACE },
		{ { "A", "B", "B.k6o", "A.out" }, false, "Output files 'A' and 'A.out' would both be written to "
		  "'results/A.k6o'" + REPLACE },
		{ { "Flux", "Flux" }, false, "Output files 'Flux' and 'Flux' would both be written to 'results/Flux.k6o'"
		  + REPLACE },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(::testing::PrintToString(c.names));
		EXPECT_EQ(resultFileClash(c.names, c.binary), c.text);
	}
}
