/*
 * Tests how a Disc is filled from XML, which errors and warnings that gives, and how its grid is
 * judged afterwards. Step widths reach a Disc in two ways: through readXML, fed with a small XML
 * text, or by writing m_data directly, which gets past the reader and allows empty, negative and
 * NaN widths. Failures are compared as a whole chain of messages, innermost cause first. Two
 * levels of checking are kept apart: checkParameters for what can be loaded, checkCellWidths for
 * what can be calculated.
 */
#include <gtest/gtest.h>

#include <KORVINA/Disc.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KorvinaTest::MessageRecorder;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;
using Chain = std::vector<std::string>;

namespace {

const char * const X_MISSING = "Invalid discretization found in section 'Discretization', x-steps vector is missing.";

// An exception from readXML passes through to the caller. Each call starts from a default Disc, so
// elements left out of children keep their default values.
Disc readDisc(const std::string & children) {
	XmlFixture f("<Discretization>" + children + "</Discretization>");
	Disc d;
	d.readXML(f.root());
	return d;
}

} // namespace


TEST(Disc, Defaults) {
	const Disc d;
	EXPECT_TRUE(d.XSteps.m_data.empty());
	EXPECT_EQ(d.YSteps.m_data, std::vector<double>{1.0});
	EXPECT_EQ(d.ZSteps.m_data, std::vector<double>{1.0});
	EXPECT_EQ(d.XSteps.m_unit.name(), "m");
	EXPECT_EQ(d.ThetaZ.name, "ThetaZ");
	EXPECT_EQ(d.ThetaZ.value, 0);
	EXPECT_EQ(d.ThetaZ.IO_unit.name(), "Deg");
}


TEST(Disc, ReadsStepsInBaseUnit) {
	Disc d = readDisc("<XSteps unit=\"m\">0.1 0.2</XSteps>");
	EXPECT_EQ(d.XSteps.m_data, (std::vector<double>{0.1, 0.2}));
	// The range holds the first and the last cell index, both included: two x-steps end at 1, the
	// single default y- and z-steps at 0.
	const Range r = d.fullRange();
	EXPECT_EQ(r.formattedString(), "[0, 0, 0] - [1, 0, 0]");
	EXPECT_EQ(d.geometry(), Disc::GT_2D);

	d = readDisc("<XSteps unit=\"mm\">10 20 20</XSteps><YSteps unit=\"cm\">\n 5 \n</YSteps>"
				 "<ZEK:Parameter name=\"ThetaZ\" unit=\"Deg\">90</ZEK:Parameter>");
	ASSERT_EQ(d.XSteps.m_data.size(), 3u);
	EXPECT_DOUBLE_EQ(d.XSteps.m_data[0], 0.01);
	EXPECT_DOUBLE_EQ(d.XSteps.m_data[2], 0.02);
	EXPECT_EQ(d.XSteps.m_unit.name(), "m");
	EXPECT_DOUBLE_EQ(d.YSteps.m_data[0], 0.05);
	EXPECT_NEAR(d.ThetaZ.value, 1.5707963, 1e-6); // base unit Rad

	// YSteps is left out and keeps its one default step, so y ends at 0; two z-steps are enough
	// for GT_3D.
	d = readDisc("<XSteps unit=\"m\">4</XSteps><ZSteps unit=\"m\">1 2</ZSteps>");
	EXPECT_EQ(d.fullRange().formattedString(), "[0, 0, 0] - [0, 0, 1]");
	EXPECT_EQ(d.geometry(), Disc::GT_3D);
}


TEST(Disc, UnknownChildrenWarnAndReadingGoesOn) {
	MessageRecorder rec;
	const Disc d = readDisc("<ZEK:Parameter name=\"Theta\" unit=\"Deg\">3</ZEK:Parameter><Steps>1</Steps>"
							"<XSteps unit=\"m\">1</XSteps>");
	EXPECT_EQ(d.XSteps.m_data.size(), 1u);
	EXPECT_EQ(d.ThetaZ.value, 0);
	// The entries are indexed below, so a wrong count has to end the test here.
	ASSERT_EQ(rec.m_entries.size(), 2u);
	EXPECT_EQ(rec.m_entries[0].msg, "Unknown parameter 'Theta' in 'Discretization' section.");
	EXPECT_EQ(rec.m_entries[1].msg, "Unknown element 'Steps' in 'Discretization' section.");
	for (const auto & e : rec.m_entries) {
		EXPECT_EQ(e.type, ZEK::MessageType::Warning);
		EXPECT_EQ(e.verbose, -1);
		EXPECT_EQ(e.fid, "");
	}
}


TEST(Disc, ReadErrors) {
	MessageRecorder quiet;
	struct Case {
		const char *	children;
		Chain			chain;
	};
	const Case CASES[] = {
		{ "<YSteps unit=\"m\">1</YSteps><ZSteps unit=\"m\">1</ZSteps>", {X_MISSING} },
		{ "<XSteps unit=\"m\">abc</XSteps>",
		  {"Error reading vector data. String was empty or did not contain any values (started with string or similar)!",
		   "Invalid format of xml element 'XSteps' in section 'Discretization'"} },
		{ "<XSteps unit=\"inch\">1</XSteps>",
		  {"Invalid vector unit 'inch'!", "Invalid format of xml element 'XSteps' in section 'Discretization'"} },
		{ "<XSteps unit=\"m\">0.0003 0,0003</XSteps>",
		  {"'0,0003' is not one number (with '.' as decimal point).",
		   "Invalid format of xml element 'XSteps' in section 'Discretization'"} },
		{ "<XSteps unit=\"m\">1</XSteps>\n<ZEK:Parameter name=\"ThetaZ\">1</ZEK:Parameter>",
		  {"Error in XML file, line 2: Missing 'unit' attribute in ZEK:Parameter element.\n"
		   "Invalid format of xml element 'ZEK:Parameter' in section 'Discretization'"} },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(c.children);
		// The fixture is built outside the lambda, so a text that fails to load cannot pass for an
		// error of readXML.
		XmlFixture f(std::string("<Discretization>") + c.children + "</Discretization>");
		Disc d;
		EXPECT_EQ(thrownChain([&]() { d.readXML(f.root()); }), c.chain);
	}
}


TEST(Disc, Check) {
	const char * const X_WIDTH = "Invalid discretization found in section 'Discretization', x-steps vector contains negative or zero width.";
	const char * const Y_WIDTH = "Invalid discretization found in section 'Discretization', y-steps vector contains negative or zero width.";
	const char * const Z_WIDTH = "Invalid discretization found in section 'Discretization', z-steps vector contains negative or zero width.";
	struct Case {
		std::vector<double>	x, y, z;
		const char *		error; // nullptr: valid
		Disc::geometry_t	geometry;
	};
	// geometry() follows the z-steps in these cases: one step of 0 gives GT_RSym, one other step
	// GT_2D, and none or several GT_3D, whether or not the grid is valid. A NaN width compares
	// false with everything, so a plain test for "zero or less" would let it through; it has to be
	// refused as well.
	const Case CASES[] = {
		{ {0.1}, {1}, {1}, nullptr, Disc::GT_2D },
		{ {0.1}, {1}, {0}, nullptr, Disc::GT_RSym },
		{ {0.1}, {1}, {0, 0.1}, Z_WIDTH, Disc::GT_3D },
		{ {0.1}, {1}, {-1}, Z_WIDTH, Disc::GT_2D },
		{ {0.1}, {1}, {}, "Invalid discretization found in section 'Discretization', z-steps vector is missing.", Disc::GT_3D },
		{ {}, {1}, {1}, X_MISSING, Disc::GT_2D },
		{ {0.1}, {}, {1}, "Invalid discretization found in section 'Discretization', y-steps vector is missing.", Disc::GT_2D },
		{ {0.1, 0}, {1}, {1}, X_WIDTH, Disc::GT_2D },
		{ {0.1, std::numeric_limits<double>::quiet_NaN()}, {1}, {1}, X_WIDTH, Disc::GT_2D },
		{ {0.1}, {1, -0.1}, {1}, Y_WIDTH, Disc::GT_2D },
	};
	for (const Case & c : CASES) {
		Disc d;
		d.XSteps.m_data = c.x;
		d.YSteps.m_data = c.y;
		d.ZSteps.m_data = c.z;
		EXPECT_EQ(d.geometry(), c.geometry);
		if (c.error == nullptr)
			EXPECT_NO_THROW(d.checkParameters());
		else
			EXPECT_EQ(thrownChain([&]() { d.checkParameters(); }), (Chain{c.error, "Disc has invalid parameters."}));
	}
}


// The run's own rule: no cell below 1 um (nor of absurd size); the editor's load check leaves
// such grids to be mended, the solver refuses them.
TEST(Disc, CellWidthsARunCanWorkWith) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	struct Case {
		std::vector<double>	x, y, z;
		const char *		problem; // empty: accepted
	};
	// The lower limit is inclusive: 1e-6 m passes, 2e-7 m does not. A z width of 0 is accepted as
	// the single step, but refused as the second of two. 2e6 m is 2e9 mm and so above the upper
	// limit. Column, row and stack plane numbers count from 0.
	const Case CASES[] = {
		{ {1e-6, 0.2}, {1}, {1}, "" },
		{ {0.1}, {1}, {0}, "" },	// the rotation axis
		{ {0.1, 1e-9}, {1}, {1}, "x-steps vector: width 1e-09 m of column 1 is below the smallest cell width of 0.001 mm (1 um)." },
		{ {0.1}, {2e-7}, {1}, "y-steps vector: width 2e-07 m of row 0 is below the smallest cell width of 0.001 mm (1 um)." },
		{ {0.1}, {1}, {0.1, 0}, "z-steps vector: width 0 m of stack plane 1 is below the smallest cell width of 0.001 mm (1 um)." },
		{ {0.1}, {1}, {2e6}, "z-steps vector: width 2e+06 m of stack plane 0 is above 1e+09 mm." },
		{ {nan}, {1}, {1}, "x-steps vector: width 1.#QNAN m of column 0 is not a finite number." },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(c.problem);
		Disc d;
		d.XSteps.m_data = c.x;
		d.YSteps.m_data = c.y;
		d.ZSteps.m_data = c.z;
		EXPECT_EQ(d.cellWidthProblem(), c.problem);
		if (*c.problem == 0)
			EXPECT_NO_THROW(d.checkCellWidths());
		else
			EXPECT_EQ(thrownChain([&]() { d.checkCellWidths(); }),
					  (Chain{ std::string("Invalid discretization found in section 'Discretization', ") + c.problem }));
	}
	// the load check of the editor keeps taking a grid the user has yet to mend
	Disc fine;
	fine.XSteps.m_data = { 0.1, 1e-9 };
	EXPECT_NO_THROW(fine.checkParameters());
}


TEST(Disc, FullRangeNeedsWidths) {
	Disc d;
	// A default Disc has no x-steps, so nothing needs to be set up to reach the error.
	EXPECT_EQ(thrownChain([&]() { d.fullRange(); }), Chain{X_MISSING});
	EXPECT_EQ(KORVINA_TEST::thrownLocations([&]() { d.fullRange(); }), Chain{"[Disc::fullRange]"});
}
