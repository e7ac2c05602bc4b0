#include <limits>

#include <gtest/gtest.h>

#include <ZEK/Unit.h>

#include <KORVINA/OutputFile.h>
#include <KORVINA/OutputGrid.h>
#include <KORVINA/OutputGridRules.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KorvinaTest::MessageRecorder;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;
using Chain = std::vector<std::string>;

namespace {

const double DBL_MAXIMUM = std::numeric_limits<double>::max();

/*! An interval from the parameter texts ("" leaves a parameter unset; Start "" keeps 0 d). */
Interval interval(const char * start, const char * end, const char * duration, const char * step) {
	Interval iv;
	if (*start != '\0')
		iv.m_para[Interval::IP_START].set("Start", start);
	if (*end != '\0')
		iv.m_para[Interval::IP_END].set("End", end);
	if (*duration != '\0')
		iv.m_para[Interval::IP_DURATION].set("Duration", duration);
	if (*step != '\0')
		iv.m_para[Interval::IP_STEPSIZE].set("StepSize", step);
	return iv;
}

OutputGrid grid(std::vector<Interval> intervals) {
	OutputGrid g;
	g.m_name = "G";
	g.m_intervals = std::move(intervals);
	return g;
}

} // namespace


TEST(OutputGrid, ReadXML) {
	XmlFixture f("<OutputGrid name=\"Hourly\">\n"
				 "  <Interval><ZEK:Parameter name=\"Duration\" unit=\"d\">1</ZEK:Parameter>"
				 "<ZEK:Parameter name=\"StepSize\" unit=\"h\">1</ZEK:Parameter></Interval>\n"
				 "  <Interval><ZEK:Parameter name=\"End\" unit=\"d\">3</ZEK:Parameter></Interval>\n"
				 "</OutputGrid>");
	OutputGrid g;
	g.readXML(f.root());
	EXPECT_EQ(g.m_name, "Hourly");
	ASSERT_EQ(g.m_intervals.size(), 2u);
	EXPECT_EQ(g.m_intervals[0].m_para[Interval::IP_STEPSIZE].value, 3600);
	EXPECT_EQ(g.m_intervals[1].m_para[Interval::IP_START].value, 0); // default start 0 d
	EXPECT_EQ(g.m_intervals[1].m_para[Interval::IP_END].value, 3 * 86400);

	XmlFixture noName("<OutputGrid/>");
	OutputGrid h;
	EXPECT_EQ(thrownChain([&]() { h.readXML(noName.root()); }), Chain{"Missing name attribute in OutputGrid definition."});

	// intervals read before the bad child stay
	XmlFixture bad("<OutputGrid name=\"G\"><Interval/><Step/></OutputGrid>");
	EXPECT_EQ(thrownChain([&]() { h.readXML(bad.root()); }),
			  (Chain{"Unknown XML tag with name 'Step' in OutputGrid.", "Error reading OutputGrid data."}));
	EXPECT_EQ(h.m_intervals.size(), 1u);
}


TEST(OutputGrid, CheckParameters) {
	MessageRecorder rec;
	EXPECT_EQ(thrownChain([&]() { grid({}).checkParameters(); }), Chain{"Output Grid 'G' does not have any intervals."});

	EXPECT_NO_THROW(grid({interval("", "", "0 d", "1 h")}).checkParameters());

	EXPECT_EQ(thrownChain([&]() { grid({interval("", "", "1 d", "1 h"), interval("", "", "2 d", "")}).checkParameters(); }),
			  Chain{"Interval #2 in Output Grid 'G' does not have a STEPSIZE  parameter."});
	EXPECT_EQ(thrownChain([&]() { grid({interval("", "", "1 d", "0 h")}).checkParameters(); }),
			  Chain{"STEPSIZE  parameter of interval #1 in Output Grid 'G' is <= 0 (which is invalid)."});
	EXPECT_EQ(thrownChain([&]() { grid({interval("", "", "1 d", "1 h"), interval("", "", "", "1 h")}).checkParameters(); }),
			  (Chain{"Interval has neither END nor DURATION parameter.",
					 "Interval #2 from Output Grid 'G' has invalid parameters."}));
	EXPECT_TRUE(rec.m_entries.empty());

	// a start time in a later interval is only a warning
	grid({interval("", "", "1 d", "1 h"), interval("5 d", "", "2 d", "1 d")}).checkParameters();
	ASSERT_EQ(rec.m_entries.size(), 1u);
	EXPECT_EQ(rec.m_entries[0].msg, "Interval #2 in output grid 'G' defines a start time '5 d' which is ignored. "
									"Only the first interval may define a start time.");
	EXPECT_EQ(rec.m_entries[0].type, ZEK::MessageType::Warning);
	EXPECT_EQ(rec.m_entries[0].verbose, -1);
	EXPECT_EQ(rec.m_entries[0].fid, "[OutputGrid::checkParameters]");
}


TEST(OutputGrid, SingleIntervalTimes) {
	OutputGrid g = grid({interval("0 d", "10 d", "", "1 h")});
	g.setupIntervals();
	EXPECT_DOUBLE_EQ(g.nextOutputTime(0), 3600);
	EXPECT_DOUBLE_EQ(g.nextOutputTime(3600), 7200);
	EXPECT_TRUE(g.isOutputTime(7200));
	EXPECT_FALSE(g.isOutputTime(7000));
	EXPECT_EQ(g.nextOutputTime(864000), DBL_MAXIMUM);
	EXPECT_DOUBLE_EQ(g.nextOutputTime(864000 - 3600), 864000); // the end itself is an output time
	// slightly below an output time (within the tolerance): next treats it as reached, and the
	// test agrees, so that the row is written
	EXPECT_DOUBLE_EQ(g.nextOutputTime(7200 - 1e-9), 10800);
	EXPECT_TRUE(g.isOutputTime(7200 - 1e-9));
	EXPECT_FALSE(g.isOutputTime(7200 - 1e-3));
	EXPECT_TRUE(g.isOutputTime(7200));
	EXPECT_DOUBLE_EQ(g.nextOutputTime(7200), 10800);
}


TEST(OutputGrid, ChainedIntervals) {
	MessageRecorder rec;
	OutputGrid g = grid({interval("", "", "1 d", "1 h"), interval("", "", "2 d", "1 d")});
	g.setupIntervals();
	EXPECT_TRUE(rec.m_entries.empty());
	EXPECT_DOUBLE_EQ(g.m_intervals[1].m_para[Interval::IP_START].value, 86400);
	EXPECT_EQ(g.m_intervals[1].m_para[Interval::IP_START].IO_unit.name(), "s");
	EXPECT_DOUBLE_EQ(g.m_intervals[1].endTime(), 259200);
	// the first interval's candidate 90000 s lies beyond its end
	EXPECT_DOUBLE_EQ(g.nextOutputTime(86400), 2 * 86400);
	EXPECT_DOUBLE_EQ(g.nextOutputTime(3600 * 5.5), 3600 * 6);
	EXPECT_TRUE(g.isOutputTime(86400));
	EXPECT_TRUE(g.isOutputTime(2 * 86400));
	EXPECT_FALSE(g.isOutputTime(86400 + 3600));
	EXPECT_EQ(g.nextOutputTime(259200), DBL_MAXIMUM);

	// a Start in the second interval is replaced, with a warning naming interval 2
	OutputGrid h = grid({interval("", "", "1 d", "1 h"), interval("5 d", "", "2 d", "1 d")});
	h.setupIntervals();
	ASSERT_EQ(rec.m_entries.size(), 1u);
	EXPECT_EQ(rec.m_entries[0].fid, "[OutputGrid::setupIntervals]");
	EXPECT_NE(rec.m_entries[0].msg.find("Interval #2 in output grid 'G'"), std::string::npos);
	EXPECT_DOUBLE_EQ(h.m_intervals[1].m_para[Interval::IP_START].value, 86400);

	// a first interval that starts later: times before it lead to its start
	OutputGrid late = grid({interval("2 h", "", "1 d", "1 h")});
	late.setupIntervals();
	EXPECT_DOUBLE_EQ(late.nextOutputTime(0), 7200);
	EXPECT_FALSE(late.isOutputTime(3600));
}


TEST(OutputGrid, OpenEndedLastInterval) {
	OutputGrid g = grid({interval("0 s", "", "0 d", "1 h")});
	g.setupIntervals();
	const Interval & iv = g.m_intervals[0];
	EXPECT_TRUE(iv.m_para[Interval::IP_DURATION].name.empty());
	EXPECT_EQ(iv.m_para[Interval::IP_END].name, "End");
	EXPECT_EQ(iv.m_para[Interval::IP_END].value, DBL_MAXIMUM);
	EXPECT_DOUBLE_EQ(g.nextOutputTime(3.1536e8), 3.1536e8 + 3600);
	EXPECT_TRUE(g.isOutputTime(3600.0 * 24 * 365 * 10));

	// last interval without End and Duration runs on as well
	OutputGrid h = grid({interval("", "", "1 d", "1 h"), interval("", "", "", "1 d")});
	h.setupIntervals();
	EXPECT_EQ(h.m_intervals[1].m_para[Interval::IP_END].value, DBL_MAXIMUM);
	EXPECT_DOUBLE_EQ(h.nextOutputTime(100 * 86400.0), 101 * 86400.0);

	// at very large times an hour is below the spacing of doubles: the search must still end,
	// with a time after t (it used to add the step forever without moving)
	for (double t : {1e17, 1e20, 1e300}) {
		const double next = g.nextOutputTime(t);
		EXPECT_GT(next, t) << t;
		EXPECT_LT(next, t * (1 + 1e-11) + 7200) << t;
	}
}


TEST(OutputGrid, SetupErrors) {
	// the first interval's own error propagates unchanged
	OutputGrid g = grid({interval("", "", "", "1 h")});
	EXPECT_EQ(thrownChain([&]() { g.setupIntervals(); }), Chain{"Interval has neither END nor DURATION parameter."});
	// an earlier interval's error is nested with its number; re-chaining happened before it
	OutputGrid h = grid({interval("", "", "1 d", "1 h"), interval("", "", "-1 d", "1 h"), interval("", "", "1 d", "1 h")});
	EXPECT_EQ(thrownChain([&]() { h.setupIntervals(); }),
			  (Chain{"DURATION parameter is negative in interval.", "Interval #2 from Output Grid 'G' has invalid parameters."}));
	EXPECT_DOUBLE_EQ(h.m_intervals[1].m_para[Interval::IP_START].value, 86400);
	// no interval at all is refused rather than read past the end
	OutputGrid empty = grid({});
	EXPECT_EQ(thrownChain([&]() { empty.setupIntervals(); }), Chain{"Output Grid 'G' does not have any intervals."});
}


TEST(OutputGrid, StepSizeZeroNeverHangs) {
	// an unchecked grid with a zero step gives no output times instead of looping forever
	OutputGrid g = grid({interval("", "", "1 d", "")});
	EXPECT_EQ(g.nextOutputTime(10), DBL_MAXIMUM);
	EXPECT_FALSE(g.isOutputTime(0));
}


TEST(OutputFile, ReadXML) {
	MessageRecorder rec;
	XmlFixture f("<OutputFile name=\"T_left\">"
				 "<Quantity unit=\"W\">ThermalLoadMediaFlow</Quantity>"
				 "<TimeType>Mean</TimeType><SpaceType>Integral</SpaceType><OutputGrid>Hourly</OutputGrid>"
				 "</OutputFile>");
	OutputFile o;
	o.readXML(f.root());
	EXPECT_EQ(o.m_name, "T_left");
	EXPECT_EQ(o.m_quantity, "ThermalLoadGroundWaterFlow");
	EXPECT_EQ(o.m_unit, "W");
	EXPECT_EQ(o.m_timeType, OutputFile::OTT_MEAN);
	EXPECT_EQ(o.m_spaceType, OutputFile::OST_INTEGRAL);
	EXPECT_EQ(o.m_gridName, "Hourly");
	ASSERT_EQ(rec.m_entries.size(), 1u);
	EXPECT_EQ(rec.m_entries[0].msg, "Renaming output quantity 'ThermalLoadMediaFlow' -> 'ThermalLoadGroundWaterFlow'.\n");
	EXPECT_EQ(rec.m_entries[0].verbose, 1);
	EXPECT_EQ(rec.m_entries[0].fid, "[OutputFile::readXML]");

	// the grid reference and the unit are names: white space around them is no part of them, so the
	// reference finds the grid whose name attribute was written with blanks as well
	XmlFixture spaced("<OutputFile name=\"T\"><Quantity unit=\" C\t\">Temperature</Quantity><TimeType>None</TimeType>"
					  "<SpaceType>Mean</SpaceType><OutputGrid>\n\tHourly </OutputGrid></OutputFile>");
	OutputFile s;
	s.readXML(spaced.root());
	EXPECT_EQ(s.m_unit, "C");
	EXPECT_EQ(s.m_gridName, "Hourly");
	XmlFixture gridXml("<OutputGrid name=\" Hourly\t\"><Interval><ZEK:Parameter name=\"Duration\" unit=\"d\">1"
					   "</ZEK:Parameter><ZEK:Parameter name=\"StepSize\" unit=\"h\">1</ZEK:Parameter></Interval></OutputGrid>");
	std::vector<OutputGrid> grids(1);
	grids[0].readXML(gridXml.root());
	EXPECT_EQ(grids[0].m_name, "Hourly");
	EXPECT_NO_THROW(s.assignGrid(grids));
	EXPECT_EQ(s.m_grid, &grids[0]);

	const OutputFile d;
	EXPECT_EQ(d.m_timeType, OutputFile::NUM_OTT);
	EXPECT_EQ(int(OutputFile::NUM_OST), 5);
	EXPECT_EQ(d.m_grid, nullptr);
}


TEST(OutputFile, ReadErrors) {
	struct Case {
		const char *	xml;
		Chain			chain;
	};
	const std::string WRAP = "Error reading OutputFile data.";
	const Case CASES[] = {
		{ "<OutputFile/>", {"Missing name attribute in OutputFile definition."} },
		{ "<OutputFile name=\"a\"><SpaceType>Mean</SpaceType><OutputGrid>G</OutputGrid></OutputFile>",
		  {"Missing TimeType element in output definition 'a'.", WRAP} },
		{ "<OutputFile name=\"a\"><TimeType>None</TimeType><OutputGrid>G</OutputGrid></OutputFile>",
		  {"Missing SpaceType element in output definition 'a'.", WRAP} },
		{ "<OutputFile name=\"a\"><TimeType>None</TimeType><SpaceType>Mean</SpaceType></OutputFile>",
		  {"Missing OutputGrid element in output definition 'a'.", WRAP} },
		{ "<OutputFile name=\"a\"><Grid>G</Grid></OutputFile>", {"Unknown XML tag with name 'Grid' in OutputFile.", WRAP} },
		{ "<OutputFile name=\"a\"><Quantity unit=\"degC\">Temperature</Quantity></OutputFile>",
		  {"Unit 'degC' not found.", "Invalid unit 'degC' of output file 'a'.", WRAP} },
		{ "<OutputFile name=\"a\"><TimeType>Average</TimeType></OutputFile>",
		  {"Invalid value 'Average' of 'TimeType': allowed are 'None', 'Mean', 'Integral', 'Min', 'Max'.", WRAP} },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(c.xml);
		XmlFixture f(c.xml);
		OutputFile o;
		EXPECT_EQ(thrownChain([&]() { o.readXML(f.root()); }), c.chain);
	}
}


TEST(OutputFile, NamesThatWouldEscapeTheResultsDirectoryAreRefused) {
	// also the names that leave nothing for the result file but its ending: "results/.k6o" is "results.k6o"
	for (const char * name : { "../x", "a/b", "a\\b", "..", ".", ".k6o", " .out", "   " }) {
		SCOPED_TRACE(name);
		XmlFixture f(std::string("<OutputFile name=\"") + name + "\"><TimeType>None</TimeType><SpaceType>Mean</SpaceType>"
					 "<OutputGrid>G</OutputGrid></OutputFile>");
		OutputFile o;
		const Chain chain = thrownChain([&]() { o.readXML(f.root()); });
		ASSERT_EQ(chain.size(), 2u);
		EXPECT_EQ(chain[0].rfind(std::string("Invalid name '") + name + "' of output file", 0), 0u) << chain[0];
		EXPECT_EQ(chain[1], "Error reading OutputFile data.");
	}
}


TEST(OutputFile, AssignGrid) {
	std::vector<OutputGrid> grids(2);
	grids[0].m_name = "Hourly";
	grids[1].m_name = "Daily";
	OutputFile o;
	o.m_name = "T";
	o.m_gridName = "Daily";
	o.assignGrid(grids);
	EXPECT_EQ(o.m_grid, &grids[1]);
	o.m_gridName = "daily";
	EXPECT_EQ(thrownChain([&]() { o.assignGrid(grids); }),
			  Chain{"Output grid 'daily' referenced from output file 'T' is not defined."});
}


TEST(OutputGrid, EveryTimeOfAFractionalStepIsDueOnce) {
	// steps that are no whole number of seconds, in every unit; walking the grid as the solvers
	// do (next time, then the test whether it is due) must meet each time k*D once
	struct Case { const char * step; const char * end; double stepSeconds; int count; };
	const Case cases[] = {
		// the 12000th time lies 1.44 s after the end
		{ "0.1666666667 h", "2000 h", 600.00000012, 11999 },
		{ "0.1 h", "100 h", 360, 1000 },
		{ "7.3 min", "3000 min", 438, 410 },
		{ "1.7 min", "100 h", 102, 3529 },
		{ "0.3 s", "300 s", 0.3, 1000 },
		{ "2.5 s", "10 h", 2.5, 14400 },
		{ "10 min", "2000 h", 600, 12000 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.step);
		for (const char * start : { "0 h", "3 d" }) {
			SCOPED_TRACE(start);
			OutputGrid g = grid({interval(start, "", c.end, c.step)});
			g.setupIntervals();
			const double S = g.m_intervals[0].m_para[Interval::IP_START].value;
			const double E = g.m_intervals[0].endTime();
			EXPECT_TRUE(g.isOutputTime(S));
			int due = 0, missed = 0;
			double t = S;
			for (int k = 1; k <= c.count + 1; ++k) {
				const double next = g.nextOutputTime(t);
				if (next > E * (1 + 1e-12))
					break;
				ASSERT_GT(next, t);
				EXPECT_NEAR(next, S + k * c.stepSeconds, 1e-9 * (S + k * c.stepSeconds)) << "step " << k;
				if (g.isOutputTime(next))
					++due;
				else if (++missed < 5)
					ADD_FAILURE() << "time " << next << " (step " << k << ") is not due";
				// halfway between two times nothing is due
				EXPECT_FALSE(g.isOutputTime(0.5 * (t + next))) << "step " << k;
				t = next;
			}
			EXPECT_EQ(due, c.count);
			EXPECT_EQ(g.nextOutputTime(t), DBL_MAXIMUM);
		}
	}
}


/*! Steps the run cannot survive and grids with more output times than it can write are refused
	by the check the solver runs, as the editor's roads refuse them. */
TEST(OutputGrid, StepsAndOutputTimesTheRunCanWrite) {
	const struct { const char * m_step; const char * m_problem; } steps[] = {
		{ "1e308 h", "The step size is not a finite number." },	// infinite in s
		{ "5e-324 h", "The step size is below 1 s." },
		{ "1e-9 h", "The step size is below 1 s." },
		{ "0.5 s", "The step size is below 1 s." },
		{ "1e300 h", "The step size is above 1e+12 s." },
	};
	for (const auto & s : steps) {
		EXPECT_EQ(thrownChain([&]() { grid({interval("", "", "1 d", s.m_step)}).checkParameters(); }),
				  Chain{std::string("Invalid STEPSIZE parameter of interval #1 in Output Grid 'G': ") + s.m_problem})
			<< s.m_step;
	}
	EXPECT_NO_THROW(grid({interval("", "", "1 d", "1 s")}).checkParameters());

	// output times: finite intervals count in the check, an open one up to the simulation's end
	EXPECT_EQ(thrownChain([&]() { grid({interval("", "", "1 a", "1 s")}).checkParameters(); }),
			  Chain{"Output Grid 'G': The steps give 3.1536e+07 output times, more than 10000000."});
	EXPECT_NO_THROW(grid({interval("", "", "1 a", "1 min"), interval("", "", "0 d", "1 s")}).checkParameters());
	const std::vector<Interval> open = {interval("", "", "1 d", "1 h"), interval("", "", "0 d", "1 s")};
	EXPECT_EQ(OutputGridRules::outputTimeCounts(open, 86400 + 100), (std::vector<double>{25, 101}));
	EXPECT_EQ(OutputGridRules::outputTimesProblem(open, 86400 * 365.0),
			  "The steps give 3.14496e+07 output times, more than 10000000.");
	EXPECT_EQ(OutputGridRules::outputTimesProblem(open, 86400 * 30.0), "");
	// an open interval after the end of the simulation writes nothing
	EXPECT_EQ(OutputGridRules::outputTimeCounts(open, 100), (std::vector<double>{25, 0}));
	// a grid whose open end was set up for the run is still open: the check after the set-up
	// gives the same verdict as before it
	OutputGrid setUp = grid({interval("", "", "0 d", "1 h")});
	setUp.setupIntervals();
	EXPECT_NO_THROW(setUp.checkParameters());
	EXPECT_EQ(OutputGridRules::outputTimeCounts(setUp.m_intervals, 86400), (std::vector<double>{25}));
}


// a grid the run never reaches is refused: every file on it stayed without rows while the run
// reported success
TEST(OutputGrid, GridOutsideTheSimulationIsRefused) {
	const double day = 86400;
	struct Case { std::vector<Interval> intervals; double simStart; double simEnd; const char * problem; };
	const Case cases[] = {
		{ {interval("400 d", "500 d", "", "1 h")}, 0, 365 * day,
		  "The grid starts at 400 d, after the end of the simulation at 365 d: the run writes none of its output times." },
		{ {interval("400 d", "", "0 d", "1 h")}, 0, 365 * day,
		  "The grid starts at 400 d, after the end of the simulation at 365 d: the run writes none of its output times." },
		{ {interval("", "", "10 d", "1 h"), interval("", "", "5 d", "1 d")}, 100 * day, 200 * day,
		  "The grid ends at 15 d, before the start of the simulation at 100 d: the run writes none of its output times." },
		{ {interval("365 d", "400 d", "", "1 h")}, 0, 365 * day, "" },		// its first time is the end
		{ {interval("300 d", "500 d", "", "1 h")}, 0, 365 * day, "" },
		{ {interval("", "", "10 d", "1 h"), interval("", "", "0 d", "1 d")}, 100 * day, 200 * day, "" },	// open end
		{ {interval("", "100 d", "", "1 h")}, 100 * day, 200 * day, "" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.problem);
		EXPECT_EQ(OutputGridRules::simulationSpanProblem(c.intervals, c.simStart, c.simEnd), c.problem);
	}
}


TEST(OutputGrid, LastIntervalEndingBeforeThePreviousOneIsRefused) {
	OutputGrid g = grid({interval("", "", "2 d", "1 h"), interval("", "1 d", "", "1 h")});
	EXPECT_NO_THROW(g.checkParameters()) << "each interval alone holds";
	EXPECT_EQ(thrownChain([&]() { g.setupIntervals(); }),
			  (Chain{"End time point precedes start time point in interval.",
					 "Interval #2 from Output Grid 'G' has invalid parameters."}));
}
