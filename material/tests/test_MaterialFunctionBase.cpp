/*
 * Checks the reading and writing that material function groups share, and the model blocks they
 * hold. extractModelData() splits a section into the function part, which it returns, and the
 * "[MODEL]" blocks, which it stores in m_modelData under their TYPE. The function part goes on to
 * the function reader, and the writer puts both parts together again. A small group with three
 * functions drives these helpers. Errors are compared as a list of messages that starts with the
 * innermost cause and ends with the outermost wrapper.
 */
#include <PORA/MaterialFunctionBase.h>
#include <PORA/ModelDataContainer.h>

#include <ZEK/Exception.h>
#include <ZEK/LinearSpline.h>

#include <gtest/gtest.h>

#include <sstream>

#include "pora_TestSupport.h"

using namespace PORA;

namespace {

/*! A function group with the three thermal conduction functions, built only from the base's
	reader and writer helpers.
*/
class SampleGroup : public MaterialFunctionBase {
public:
	// A virtual call in a constructor stops at the class being built, so this runs the clear()
	// below and not that of a class derived from this one.
	SampleGroup() { clear(); }
	void read(const std::vector<std::string> & data) override {
		try {
			// The blocks are taken out before the function lines are read, because the argument is
			// evaluated first. It also stands inside the try, so an error in a block is wrapped
			// like one in a function.
			readFunctionLines(extractModelData(data), "ThermalTransport::Functions", m_functions, "[SampleGroup::read]");
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error reading sample data!", "[SampleGroup::read]");
		}
	}
	void read(const std::string & data) override {
		// The blocks are cut out of the text before it is split. The line form then calls
		// extractModelData() again on lines without blocks, and that second call must leave
		// m_modelData as the first one filled it.
		read(splitLines(extractModelData(data)));
	}
	void readBinary(std::istream & in) override { readModelsBinary(in); }
	void write(std::ostream & out, unsigned int indent, int direction, bool writeEmpty) const override {
		writeFunctionSection(out, indent, direction, writeEmpty, "HEAT_TRANSPORT", true,
							 "ThermalTransport::Functions", m_functions, true, "[SampleGroup::write]");
	}
	void writeBinary(std::ostream & out) const override { writeModelsBinary(out); }
	void clear() override {
		// The base drops the model blocks, but it doesn't know the splines of this class, so they
		// are cleared here.
		MaterialFunctionBase::clear();
		for (ZEK::LinearSpline & s : m_functions)
			s.clear();
	}
	// The index follows the keyword list "ThermalTransport::Functions": 0 is lambda(Theta_l), 1 is
	// lambda(T) and 2 is lambda(Theta_ice).
	ZEK::LinearSpline m_functions[3];
};

// A function part followed by two blocks. It includes an indented "[MODEL]", a comment after a
// semicolon, a blank line between the blocks and a function inside a block.
const char * const TWO_BLOCKS =
		"FUNCTION = lambda(Theta_l)\n"
		"  0 0.3\n"
		"  0.5 0.7\n"
		"  [MODEL]\n"
		"TYPE = GAUSS\n"
		"GAUSS_MODALITY = 2 ; comment is cut\n"
		"\n"
		"[MODEL]\n"
		"TYPE = SERIAL_PARALLEL\n"
		"SP_SP = 0.5\n"
		"FUNCTION = f\n"
		"1 2 3\n"
		"4 5 6\n";

} // namespace


TEST(ModelDataContainer, ReadsTypeParametersAndFunctions) {
	pora::RecordingHandler rec;
	ModelDataContainer m;
	// The last definition wins for the type, the parameter and the function. The second g runs
	// from 5 to 6, so its value at 0.5 is 5.5, where the first one would give 3.
	m.read(std::string("TYPE = GAUSS\nGAUSS_Si = 1\t2 \r\nGAUSS_Si = 3\nFUNCTION = g\n0 1\n2 4\n"
					   "FUNCTION = g\n0 1\n5 6\nTYPE = SERIAL_PARALLEL\n"));
	EXPECT_EQ(m.m_type, "SERIAL_PARALLEL");
	EXPECT_EQ(m.parameter("GAUSS_Si"), "3");
	EXPECT_EQ(m.parameter("none"), "");
	ASSERT_EQ(m.m_functions.count("g"), 1u);
	EXPECT_DOUBLE_EQ(m.m_functions["g"].value(0.5), 5.5);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Duplicate definition of parameter 'GAUSS_Si' within model data block."), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Duplicate definition of function 'g' within model data block."), 1);

	// the line form skips the "[MODEL]" line
	ModelDataContainer m2;
	m2.read(std::vector<std::string>{ "  [MODEL]", "  TYPE = GAUSS", "  GAUSS_Wi = 0.5\t0.5" });
	EXPECT_EQ(m2.m_type, "GAUSS");
	// The tab inside the value must survive the trimming, since it separates the numbers of a
	// list.
	EXPECT_EQ(m2.parameter("GAUSS_Wi"), "0.5\t0.5");
}

TEST(ModelDataContainer, ReadErrors) {
	struct Case { std::vector<std::string> lines; const char * inner; };
	// A function needs two lines after its keyword, first the x and then the y values. Both must
	// hold the same count of numbers, and x must rise: "1 2" with "1 2 3" has two against three,
	// and "2 1" falls.
	const Case cases[] = {
		{ { "TYPE = GAUSS", "two words" }, "Expected keyword, got 'two words'!" },
		{ { "TYPE = " }, "Missing value for keyword 'TYPE'!" },
		{ { "FUNCTION = f", "1 2" }, "Error reading data for function 'f'." },
		{ { "FUNCTION = f", "1 2", "1 2 3" }, "Error reading data for function 'f'." },
		{ { "FUNCTION = f", "2 1", "1 2" }, "Error reading data for function 'f'." },
	};
	for (const Case & c : cases) {
		ModelDataContainer m;
		try {
			m.read(c.lines);
			FAIL() << c.inner;
		}
		catch (ZEK::Exception & ex) {
			const std::vector<std::string> msgs = pora::messages(ex);
			// The cause stands just before the wrapper's message. It may have deeper causes of its
			// own, so only a minimum size is asked for.
			ASSERT_GE(msgs.size(), 2u);
			EXPECT_EQ(msgs.back(), "Error reading model data!");
			EXPECT_EQ(msgs[msgs.size() - 2], c.inner);
			EXPECT_EQ(ex.messageStack().back().m_location, "[ModelDataContainer::read]");
		}
	}
	// text form: missing data lines are read as empty texts, the spline reader fails
	ModelDataContainer m;
	EXPECT_THROW(m.read(std::string("TYPE = X\nFUNCTION = f\n1 2\n")), ZEK::Exception);
}

TEST(ModelDataContainer, WriteLayout) {
	ModelDataContainer m;
	m.m_type = "GAUSS";
	std::ostringstream empty;
	m.write(empty, 0);
	EXPECT_EQ(empty.str(), "");		// type alone is not written

	m.m_parameters["GAUSS_Wi"] = "0.5";
	m.m_parameters["GAUSS_MODALITY"] = "1";
	// A parameter without a name and a function without points are both left out of the output.
	// For the function, the bare operator[] below is enough to create an empty entry.
	m.m_parameters[""] = "ignored";
	m.m_functions["f"].read("0 1", "2 3");
	m.m_functions["empty"];
	std::ostringstream out;
	m.write(out, 2);
	// Parameters are written in the order of their names, not in the order they were set, so
	// GAUSS_MODALITY comes before GAUSS_Wi. The keywords stand two blanks deeper than the block's
	// title.
	EXPECT_EQ(out.str(),
			  "  [MODEL]\n"
			  "    TYPE                     = GAUSS\n"
			  "    GAUSS_MODALITY           = 1\n"
			  "    GAUSS_Wi                 = 0.5\n"
			  "    FUNCTION =              f\n"
			  "                      0                1  \n"
			  "                      2                3  \n");

	// written text reads back to the same block
	ModelDataContainer back;
	// The first line, "[MODEL]", is cut off before the text is read back.
	back.read(out.str().substr(out.str().find('\n') + 1));
	EXPECT_EQ(back.m_type, "GAUSS");
	EXPECT_EQ(back.m_parameters.size(), 2u);
	EXPECT_EQ(back.m_functions.size(), 1u);
	EXPECT_EQ(back.m_functions["f"].y(), (std::vector<double>{2, 3}));
}

TEST(MaterialFunctionBase, ExtractModelDataTextForm) {
	pora::RecordingHandler rec;
	SampleGroup g;
	// without blocks the text is returned unchanged
	EXPECT_EQ(g.extractModelData(std::string("FUNCTION = lambda(T)\n1 2\n3 4\n")), "FUNCTION = lambda(T)\n1 2\n3 4\n");
	// The text ends in the middle of the marker. It is no block and must come back whole.
	EXPECT_EQ(g.extractModelData(std::string("[MODE")), "[MODE");
	EXPECT_TRUE(g.m_modelData.empty());

	const std::string functionPart = g.extractModelData(std::string(TWO_BLOCKS));
	// The returned part ends before the line break and the indentation that lead to the first
	// "[MODEL]".
	EXPECT_EQ(functionPart, "FUNCTION = lambda(Theta_l)\n  0 0.3\n  0.5 0.7");
	ASSERT_EQ(g.m_modelData.size(), 2u);
	EXPECT_EQ(g.m_modelData["GAUSS"].parameter("GAUSS_MODALITY"), "2");
	EXPECT_EQ(g.m_modelData["SERIAL_PARALLEL"].parameter("SP_SP"), "0.5");
	EXPECT_EQ(g.m_modelData["SERIAL_PARALLEL"].m_functions["f"].y(), (std::vector<double>{4, 5, 6}));

	// a section that starts with a block has an empty function part
	SampleGroup g2;
	// Blocks are stored under their type, so the second A replaces the first and X ends as 2.
	EXPECT_EQ(g2.extractModelData(std::string("[MODEL]\nTYPE = A\nX = 1\n[MODEL]\nTYPE = A\nX = 2\n")), "");
	ASSERT_EQ(g2.m_modelData.size(), 1u);
	EXPECT_EQ(g2.m_modelData["A"].parameter("X"), "2");
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Duplicate model parametrization block with type 'A' found."), 1);
}

TEST(MaterialFunctionBase, ExtractModelDataLineForm) {
	SampleGroup g;
	const std::vector<std::string> noBlocks = { "FUNCTION = lambda(T)", "1 2", "3 4" };
	EXPECT_EQ(g.extractModelData(noBlocks), noBlocks);
	EXPECT_TRUE(g.m_modelData.empty());

	// The marker is recognised with blanks on both sides of it.
	const std::vector<std::string> lines = { "FUNCTION = lambda(T)", "1 2", "3 4", "  [MODEL]  ", "TYPE = GAUSS",
		"GAUSS_Ri = 1", "[MODEL]", "TYPE = SERIAL_PARALLEL", "SP_KScale = 2" };
	EXPECT_EQ(g.extractModelData(lines), (std::vector<std::string>{ "FUNCTION = lambda(T)", "1 2", "3 4" }));
	ASSERT_EQ(g.m_modelData.size(), 2u);
	EXPECT_EQ(g.m_modelData["GAUSS"].parameter("GAUSS_Ri"), "1");

	SampleGroup g2;
	EXPECT_TRUE(g2.extractModelData(std::vector<std::string>{ "[MODEL]", "TYPE = GAUSS" }).empty());
	EXPECT_EQ(g2.m_modelData.size(), 1u);
}

TEST(MaterialFunctionBase, ExtractModelDataErrors) {
	// missing TYPE in the second block: the first block stays, the error names block 2
	for (int form = 0; form < 2; ++form) {
		SampleGroup g;
		try {
			if (form == 0)
				g.extractModelData(std::string("[MODEL]\nTYPE = A\n[MODEL]\nX = 1\n"));
			else
				g.extractModelData(std::vector<std::string>{ "[MODEL]", "TYPE = A", "[MODEL]", "X = 1" });
			FAIL() << "expected exception";
		}
		catch (ZEK::Exception & ex) {
			const std::vector<std::string> msgs = pora::messages(ex);
			ASSERT_EQ(msgs.size(), 2u);
			// The first 37 characters are the fixed start of the message. What follows quotes the
			// block, so only a part of it is looked for.
			EXPECT_EQ(msgs[0].substr(0, 37), "Missing TYPE keyword in model data bl");
			EXPECT_NE(msgs[0].find("X = 1"), std::string::npos);
			EXPECT_EQ(msgs[1], "Error reading model parameter #2.");
		}
		EXPECT_EQ(g.m_modelData.size(), 1u);
	}
	SampleGroup g;
	try {
		g.extractModelData(std::string("[MODEL]\nTYPE = A\ntwo words\n"));
		FAIL() << "expected exception";
	}
	catch (ZEK::Exception & ex) {
		// There is one message per level: the bad line, the block reader, and the block's number,
		// which counts from 1.
		const std::vector<std::string> msgs = pora::messages(ex);
		ASSERT_EQ(msgs.size(), 3u);
		EXPECT_EQ(msgs[0], "Expected keyword, got 'two words'!");
		EXPECT_EQ(msgs[1], "Error reading model data!");
		EXPECT_EQ(msgs[2], "Error reading model parameter #1.");
	}
}

TEST(MaterialFunctionBase, OldGaussNotation) {
	SampleGroup g;
	// The old notation is one line with the number of modes and then three numbers per mode in the
	// order Wi, Ri, Si. Here the two modes are 0.5 1 2 and 0.5 3 4, so Wi becomes 0.5 and 0.5, Ri
	// 1 and 3, Si 2 and 4, joined by tabs.
	g.readModelsASCII(std::string("2 0.5 1 2 0.5 3 4"), "GAUSS");
	const ModelDataContainer & m = g.m_modelData["GAUSS"];
	EXPECT_EQ(m.m_type, "GAUSS");
	EXPECT_EQ(m.parameter("GAUSS_MODALITY"), "2");
	EXPECT_EQ(m.parameter("GAUSS_Si"), "2\t4");
	EXPECT_EQ(m.parameter("GAUSS_Wi"), "0.5\t0.5");
	EXPECT_EQ(m.parameter("GAUSS_Ri"), "1\t3");

	// mode count and number of triples differ: empty block under the identifier, with a warning
	pora::RecordingHandler rec;
	// Three modes would need nine numbers after the count, but only three follow. The call
	// replaces the entry that m refers to, so the checks on m must come before it.
	g.readModelsASCII(std::string("3 0.5 1 2"), "GAUSS");
	EXPECT_EQ(g.m_modelData["GAUSS"].m_type, "");
	EXPECT_TRUE(g.m_modelData["GAUSS"].m_parameters.empty());
	const pora::RecordingHandler::Entry * e = rec.find(ZEK::MessageType::Warning, "Multiple definitions of model identifier 'GAUSS'!");
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->verbose, -1);

	// stream variant takes the next line; unknown identifiers give empty blocks
	std::istringstream in("1 1.25 -3e7 0.123456789\r\nrest");
	SampleGroup g2;
	g2.readModelsASCII(in, "GAUSS");
	// The numbers are converted and written anew with six significant digits, so the text differs
	// from the input: 0.123456789 becomes 0.123457 and -3e7 becomes -3e+07.
	EXPECT_EQ(g2.m_modelData["GAUSS"].parameter("GAUSS_Si"), "0.123457");
	EXPECT_EQ(g2.m_modelData["GAUSS"].parameter("GAUSS_Ri"), "-3e+07");
	g2.readModelsASCII(std::string("1 2 3"), "OTHER");
	EXPECT_EQ(g2.m_modelData["OTHER"].m_type, "");
}

TEST(MaterialFunctionBase, OldSerialParallelNotation) {
	SampleGroup g;
	// The numbers are SP_KScale, SP_SP, SP_UNSAT, SP_UseAdsorption, SP_pCmax and the count of the
	// pairs that follow. The two switches turn from 1 and 0 into true and false. With a count of 0
	// the pair parameters are not created at all.
	g.readModelsASCII(std::string("1.5 0.3 1 0 1e8 0"), "SP_MODEL");
	const ModelDataContainer & m = g.m_modelData["SP_MODEL"];
	EXPECT_EQ(m.m_type, "SERIAL_PARALLEL");
	EXPECT_EQ(m.parameter("SP_KScale"), "1.5");
	EXPECT_EQ(m.parameter("SP_SP"), "0.3");
	EXPECT_EQ(m.parameter("SP_UNSAT"), "true");
	EXPECT_EQ(m.parameter("SP_UseAdsorption"), "false");
	EXPECT_EQ(m.parameter("SP_pCmax"), "1e+08");
	EXPECT_EQ(m.m_parameters.count("SP_Kl"), 0u);
	EXPECT_EQ(m.m_parameters.count("SP_ThetaLAdditional"), 0u);

	// A longer identifier that ends in SP_MODEL is converted as well. The count is 2, and each
	// pair gives one SP_ThetaLAdditional and one SP_Kl, so 0.1 1e-9 0.2 2e-9 is sorted into two
	// lists.
	g.readModelsASCII(std::string("1 1 0 1 5 2 0.1 1e-9 0.2 2e-9"), "MY_SP_MODEL");
	EXPECT_EQ(g.m_modelData["MY_SP_MODEL"].parameter("SP_ThetaLAdditional"), "0.1\t0.2");
	EXPECT_EQ(g.m_modelData["MY_SP_MODEL"].parameter("SP_Kl"), "1e-09\t2e-09");

	// a missing pair number spoils the whole conversion
	g.readModelsASCII(std::string("1 1 0 1 5 2 0.1 1e-9 0.2"), "SP_MODEL");
	EXPECT_EQ(g.m_modelData["SP_MODEL"].m_type, "");
}

TEST(MaterialFunctionBase, FunctionSectionReader) {
	pora::RecordingHandler rec;
	SampleGroup g;
	// The data lines of the unknown function must be passed over with it. Taken as keyword lines,
	// "1 2" and "3 4" would end the reading with an error, as "lambda" does further down.
	g.read(std::vector<std::string>{
		"FUNCTION = lambda(Ol)", "0 1", "0.5 0.9",
		"FUNCTION = lambda(t)", "1 2", "3 4",			// unknown: warned, data lines skipped
		"OTHER = 5",									// unknown keyword: warned
		"FUNCTION = lambda(T)", "-10 30", "1 2" });
	// lambda(Ol) is read as another spelling of lambda(Theta_l) and fills index 0.
	EXPECT_EQ(g.m_functions[0].y(), (std::vector<double>{0.5, 0.9}));
	EXPECT_EQ(g.m_functions[1].x(), (std::vector<double>{-10, 30}));
	EXPECT_TRUE(g.m_functions[2].empty());
	const pora::RecordingHandler::Entry * e = rec.find(ZEK::MessageType::Warning, "Unknown function type 'lambda(t)'.");
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->verbose, 3);
	EXPECT_EQ(e->fid, "[SampleGroup::read]");
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Invalid or deprecated keyword 'OTHER' in this section!"), 1);

	// text form with model blocks
	SampleGroup g2;
	g2.read(std::string(TWO_BLOCKS));
	EXPECT_EQ(g2.m_functions[0].x(), (std::vector<double>{0, 0.3}));
	EXPECT_EQ(g2.m_modelData.size(), 2u);

	struct Case { std::vector<std::string> lines; const char * inner; };
	const Case cases[] = {
		{ { "FUNCTION = lambda(T)", "1 2" }, "Error reading data for function 'lambda(T)'." },
		{ { "FUNCTION = lambda(T)", "1 x", "1 2" }, "Error reading data for function 'lambda(T)'." },
		{ { "lambda" }, "Expected keyword, got 'lambda'!" },
		{ { "FUNCTION =  " }, "Missing value for keyword 'FUNCTION'!" },
	};
	for (const Case & c : cases) {
		SampleGroup bad;
		try {
			bad.read(c.lines);
			FAIL() << c.inner;
		}
		catch (ZEK::Exception & ex) {
			const std::vector<std::string> msgs = pora::messages(ex);
			ASSERT_GE(msgs.size(), 2u);
			EXPECT_EQ(msgs[msgs.size() - 2], c.inner);
			EXPECT_EQ(msgs.back(), "Error reading sample data!");
		}
	}
}

TEST(MaterialFunctionBase, FunctionSectionWriter) {
	SampleGroup g;
	std::ostringstream none;
	// Without content and without writeEmpty not even the section title is written.
	g.write(none, 0, 0, false);
	EXPECT_EQ(none.str(), "");

	std::ostringstream empties;
	// With writeEmpty each function appears as a template with a single 0 for x and y. The
	// direction sets the ending of the title: 1 gives _V and 2 gives _W.
	g.write(empties, 0, 2, true);
	EXPECT_EQ(empties.str(),
			  "\n[HEAT_TRANSPORT_W]\n"
			  "  FUNCTION                 = lambda(Theta_l)\n  0\n  0\n"
			  "  FUNCTION                 = lambda(T)\n  0\n  0\n"
			  "  FUNCTION                 = lambda(Theta_ice)\n  0\n  0\n"
			  "\n");

	g.read(std::string(TWO_BLOCKS));
	std::ostringstream out;
	g.write(out, 0, 1, false);
	const std::string text = out.str();
	// 68 characters cover the title with its line breaks (20), the function line (42) and the
	// first six blanks of the number columns.
	EXPECT_EQ(text.substr(0, 68),
			  "\n[HEAT_TRANSPORT_V]\n"
			  "  FUNCTION =              lambda(Theta_l)\n"
			  "      ");
	EXPECT_NE(text.find("\n\n  [MODEL]\n    TYPE                     = GAUSS\n"), std::string::npos);
	EXPECT_NE(text.find("  [MODEL]\n    TYPE                     = SERIAL_PARALLEL\n"), std::string::npos);

	// what was written reads back (title line removed as the file reader does)
	SampleGroup back;
	// The section title comes before the blocks, so the first bracket found is its own and not
	// that of a "[MODEL]" line.
	back.read(text.substr(text.find(']') + 1));
	EXPECT_EQ(back.m_functions[0].y(), g.m_functions[0].y());
	EXPECT_EQ(back.m_modelData.size(), 2u);
	EXPECT_EQ(back.m_modelData["SERIAL_PARALLEL"].m_functions["f"].x(), (std::vector<double>{1, 2, 3}));

	std::ostringstream bad;
	try {
		// 3 is the first value past the known directions, and it must throw instead of writing a
		// title without a valid ending.
		g.write(bad, 0, 3, false);
		FAIL() << "expected exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Invalid material transport direction type!");
		EXPECT_EQ(ex.messageStack().back().m_location, "[SampleGroup::write]");
	}
}

TEST(MaterialFunctionBase, BinaryModelList) {
	SampleGroup g;
	g.read(std::string(TWO_BLOCKS));
	std::ostringstream out;
	g.writeBinary(out);
	// Eight bytes come first, then four bytes and the letters of each type name: 8 + 4 + 5 for
	// GAUSS and 4 + 15 for SERIAL_PARALLEL, 36 in all. This leaves no room for parameters, so the
	// blocks come back empty.
	EXPECT_EQ(out.str().size(), 8u + 4 + 5 + 4 + 15);

	SampleGroup back;
	// Reading must replace the list, not add to it, so this entry has to be gone afterwards.
	back.m_modelData["OLD"];
	std::istringstream in(out.str());
	back.readBinary(in);
	ASSERT_EQ(back.m_modelData.size(), 2u);
	EXPECT_EQ(back.m_modelData.count("GAUSS"), 1u);
	EXPECT_TRUE(back.m_modelData["GAUSS"].m_parameters.empty());

	// 14 bytes end inside the first name: after 8 + 4 only two of the five letters of GAUSS are
	// left.
	std::istringstream truncated(out.str().substr(0, 14));
	EXPECT_THROW(back.readBinary(truncated), ZEK::Exception);

	g.clear();
	EXPECT_TRUE(g.m_modelData.empty());
}
