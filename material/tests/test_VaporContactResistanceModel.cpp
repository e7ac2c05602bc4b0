/*
 * Checks the text and binary forms of the vapor contact resistance parameters and functions, and
 * the errors raised for malformed input. Text is read into m_functions and m_para, written again
 * and compared either literally or by reading it into a second model. Weights default to 1 and
 * scalings to 0, and these defaults decide what the writer leaves out. The reader takes the
 * content of a section without its header line, as a list of lines or as one string, and the two
 * forms end their error messages differently.
 */
#include <PORA/VaporContactResistanceModel.h>

#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <sstream>

#include "pora_TestSupport.h"

using namespace PORA;

namespace {

std::string written(const VaporContactResistanceModel & model, bool writeEmpty) {
	std::ostringstream out;
	model.write(out, 0, 0, writeEmpty);
	return out.str();
}

} // namespace


TEST(VaporContactResistanceModel, WrittenParameters) {
	struct Case {
		std::vector<std::string> lines;
		bool writeEmpty;
		const char * expected;
	};
	// Without writeEmpty a value at its default is omitted, but one scaling that differs brings
	// out its whole A, B, C group: SCALING_B_POS = 2 also writes A and C as 0. Blank input lines
	// are ignored.
	const Case cases[] = {
		{ {}, false,
		  "\n[VAPOR_CONTACT_RESISTANCE]\n\n" },
		{ {"WEIGHT_FACTOR_NEG = 0.5"}, false,
		  "\n[VAPOR_CONTACT_RESISTANCE]\n"
		  "  WEIGHT_FACTOR_NEG        = 0.5\n\n" },
		{ {"", "SCALING_B_POS = 2", "   "}, false,
		  "\n[VAPOR_CONTACT_RESISTANCE]\n"
		  "  SCALING_A_POS            = 0\n"
		  "  SCALING_B_POS            = 2\n"
		  "  SCALING_C_POS            = 0\n\n" },
		// with writeEmpty: both weights and the NEG scalings, never the POS scalings or empty functions
		{ {}, true,
		  "\n[VAPOR_CONTACT_RESISTANCE]\n"
		  "  WEIGHT_FACTOR_POS        = 1\n"
		  "  WEIGHT_FACTOR_NEG        = 1\n"
		  "  SCALING_A_NEG            = 0\n"
		  "  SCALING_B_NEG            = 0\n"
		  "  SCALING_C_NEG            = 0\n\n" },
	};
	for (const Case & c : cases) {
		// A new model for each case makes sure that unmentioned parameters hold their defaults.
		VaporContactResistanceModel model;
		model.read(c.lines);
		EXPECT_EQ(written(model, c.writeEmpty), c.expected);
	}
}

TEST(VaporContactResistanceModel, FunctionsRoundTrip) {
	pora::RecordingHandler rec;
	VaporContactResistanceModel model;
	model.read(std::string(
		"FUNCTION = sd+(rh)\n"
		"0 0.5 1\n"
		"10 5 1\n"
		"\n"
		"FUNCTION = sd(rh)\n"
		"0 1\n"
		"1 2\n"
		"SCALING_C_NEG = 3\n"
		"COLOUR = #ff0000\n"));
	EXPECT_EQ(model.m_functions[VaporContactResistanceModel::F_sdPos_rh].size(), 3u);
	// The unknown sd(rh) is dropped together with its data lines and must not end up in the
	// sd-(rh) table.
	EXPECT_TRUE(model.m_functions[VaporContactResistanceModel::F_sdNeg_rh].empty());
	EXPECT_EQ(model.m_para[VaporContactResistanceModel::P_ScalingCNeg], 3);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Unknown function type 'sd(rh)'."), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Invalid or deprecated keyword 'COLOUR' in this section!"), 1);

	const std::string text = written(model, false);
	EXPECT_EQ(text.find("\n[VAPOR_CONTACT_RESISTANCE]\n  FUNCTION =              sd+(rh)\n"), 0u);
	VaporContactResistanceModel back;
	// Skips the header up to and including the line break after the closing bracket, because read
	// expects only the section content.
	back.read(text.substr(text.find("]\n") + 2));
	EXPECT_EQ(back.m_functions[VaporContactResistanceModel::F_sdPos_rh].y(),
			  model.m_functions[VaporContactResistanceModel::F_sdPos_rh].y());
	EXPECT_EQ(back.m_para[VaporContactResistanceModel::P_ScalingCNeg], 3);

	std::stringstream bin;
	model.writeBinary(bin);
	VaporContactResistanceModel fromBin;
	fromBin.readBinary(bin);
	EXPECT_EQ(fromBin.m_functions[VaporContactResistanceModel::F_sdPos_rh].x(),
			  model.m_functions[VaporContactResistanceModel::F_sdPos_rh].x());
	EXPECT_EQ(fromBin.m_para[VaporContactResistanceModel::P_ScalingCNeg], 3);
	// The weight was never set, so the binary form must carry or restore the default of 1, not 0.
	EXPECT_EQ(fromBin.m_para[VaporContactResistanceModel::P_WeightFactorPos], 1);

	model.clear();
	EXPECT_TRUE(model.m_functions[VaporContactResistanceModel::F_sdPos_rh].empty());
	EXPECT_EQ(model.m_para[VaporContactResistanceModel::P_ScalingCNeg], 0);
	// Clearing resets to defaults rather than to zero: the scaling returns to 0, the weight to 1.
	EXPECT_EQ(model.m_para[VaporContactResistanceModel::P_WeightFactorNeg], 1);
}

TEST(VaporContactResistanceModel, ReadErrors) {
	pora::RecordingHandler rec;
	VaporContactResistanceModel model;
	try {
		model.read(std::vector<std::string>{ "SCALING_A_POS = abc" });
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		const std::vector<std::string> msgs = pora::messages(ex);
		// The first message is the cause and the last the outermost context.
		EXPECT_EQ(msgs.front(), "Could not convert 'abc' into value.");
		EXPECT_EQ(msgs.back(), "Error reading material vapor transport resistance section!");
	}
	try {
		model.read(std::string("FUNCTION = sd-(rh)\n0 1\n"));
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		const std::vector<std::string> msgs = pora::messages(ex);
		// One data line is missing, as a function needs two. The message naming the function comes
		// directly before the outermost one, so it is addressed from the end, whatever deeper
		// causes precede it.
		EXPECT_EQ(msgs[msgs.size() - 2], "Error reading data for function 'sd-(rh)'.");
		EXPECT_EQ(msgs.back(), "Error reading vapor transport resistance section!");
	}
	try {
		// The same incomplete function given as a list of lines: here the message naming the
		// function is itself the root cause.
		model.read(std::vector<std::string>{ "FUNCTION = sd-(rh)", "0 1" });
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(pora::messages(ex).front(), "Error reading data for function 'sd-(rh)'.");
	}
	try {
		// Without an equals sign the line cannot be split into keyword and value, so the whole
		// line is quoted in the error.
		model.read(std::vector<std::string>{ "WEIGHT_FACTOR_POS 2" });
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(pora::messages(ex).front(), "Expected keyword, got 'WEIGHT_FACTOR_POS 2'!");
	}
}
