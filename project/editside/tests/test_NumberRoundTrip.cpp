// Every writer of numbers into project, material, condition and climate files: a value written and
// read back by the program's own reader is the same double, bit for bit. One table of writers, each
// run over the same awkward values.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/LinearSpline.h>
#include <ZEK/Parameter.h>
#include <ZEK/UnitList.h>
#include <ZEK/UnitVector.h>
#include <ZEK/XmlElementWriters.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/Init.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Outputs.h>
#include <KORVINA/SolverSettings.h>
#include <KORVINA/Project.h>
#include <PORA/Material.h>
#include <WTX/ClimateDataLoader.h>

#include <KorvinaTest/ScratchDir.h>

#include "MaterialTestSupport.h"

namespace {

/*! Values that 6 or 10 significant digits do not carry, and the extremes of the range. */
const std::vector<double> AWKWARD = {
	0.1144755, 1.0 / 3, 1e-300, 6.02214076e23, 0.1666666667, 1.000000123, 25.0000001, 0.41907265,
	-2.0 / 3, 123456.7891011, 0.5
};

/*! The values in unitName converted into its base unit. */
std::vector<double> toBase(const std::vector<double> & values, const std::string & unitName) {
	// The comparison is bit for bit, so the expected values are converted by the library itself. A
	// factor written out here could differ from it in the last bit. The input is copied, as
	// convert() changes its argument.
	const ZEK::Unit unit(unitName);
	std::vector<double> base = values;
	for (double & v : base)
		ZEK::UnitList::instance().convert(unit.id(), unit.baseId(), v);
	return base;
}

/*! One writer: writes the values (held as the writer holds them) and returns what its reader gives. */
struct WriterCase {
	const char *	m_name;
	// Gives the values expected from the reader. Where a unit is involved these are the values in
	// the base unit, because that is how a parameter holds them.
	std::function<std::vector<double>(const std::vector<double> &)>	m_heldValues;
	// Gets the raw values, not the held ones, and therefore has to do any conversion itself. The
	// result must have the same number of values in the same order.
	std::function<std::vector<double>(const std::vector<double> &, KorvinaTest::ScratchDir &)>	m_writeAndRead;
};

// For writers whose reader returns the numbers as they were given, without a unit conversion.
std::vector<double> same(const std::vector<double> & v) { return v; }

/*! The values brought into the height range of a site (-500 to 9000 m) with their digits: those
	beyond it are divided by a power of ten. */
std::vector<double> siteHeights(const std::vector<double> & v) {
	// 6.02214076e23 is divided seven times and becomes about 602.214076, and 123456.7891011
	// becomes about 123.4567891011, so many digits remain within the range. Rounding in the
	// division does no harm, since the expected and the written values both come from this
	// function.
	std::vector<double> heights = v;
	for (double & h : heights)
		while (h > 9000 || h < -500)
			h /= 1000;
	return heights;
}

/*! A parameter in that unit written as XML element and read back as the project reader does. */
WriterCase parameterElementCase(const char * name, const char * unitName) {
	// The lambdas keep only the pointer to the unit name, and the table of cases lives until the
	// program ends. Callers must pass text that lives as long, as the string literals below do.
	return { name, [unitName](const std::vector<double> & v) { return toBase(v, unitName); },
		[unitName](const std::vector<double> & values, KorvinaTest::ScratchDir &) {
			std::vector<double> result;
			for (double v : values) {
				ZEK::Parameter p("Value", v, unitName);
				TiXmlElement parent("Parent");
				ZEK::appendParameterElement(&parent, p.name, p);
				std::string n, u;
				double read = 0;
				// The reader returns the number in the unit of the element, not in the base unit.
				// The conversion happens only in set() below, so both ways through the unit are
				// part of the test.
				ZEK::readParameterElement(parent.FirstChildElement(), n, u, read);
				ZEK::Parameter back;
				back.set(n, read, ZEK::Unit(u));
				result.push_back(back.value);
			}
			return result;
		} };
}

/*! A parameter in that unit written as material keyword line and read back by the material reader. */
WriterCase keywordLineCase(const char * name, const char * unitName) {
	return { name, [unitName](const std::vector<double> & v) { return toBase(v, unitName); },
		[unitName](const std::vector<double> & values, KorvinaTest::ScratchDir &) {
			std::vector<double> result;
			for (double v : values) {
				std::ostringstream out;
				// The classic locale keeps the decimal point independent of the global locale.
				out.imbue(std::locale::classic());
				// RHO is only a keyword to write and find again. The cases use it with units such
				// as % too, because the unit is what matters here.
				ZEK::Parameter("RHO", v, unitName).writeKeywordLine(out, 2, 10, false);
				ZEK::Parameter back;
				back.set("RHO", out.str());
				result.push_back(back.value);
			}
			return result;
		} };
}

// The table is built at the first call and then shared by reference, so later calls cost nothing
// and nothing is built before the tests start.
const std::vector<WriterCase> & writerCases() {
	static const std::vector<WriterCase> cases = {
		{ "parameter element, plain value", same, [](const std::vector<double> & values, KorvinaTest::ScratchDir &) {
			std::vector<double> result;
			for (double v : values) {
				TiXmlElement parent("Parent");
				// This form takes the number itself and not a parameter, so no unit conversion
				// takes part and the raw value must come back.
				ZEK::appendParameterElement(&parent, "A", "m", v);
				std::string n, u;
				double read = 0;
				ZEK::readParameterElement(parent.FirstChildElement(), n, u, read);
				result.push_back(read);
			}
			return result; } },
		parameterElementCase("parameter element in m", "m"),
		parameterElementCase("parameter element in h", "h"),
		parameterElementCase("parameter element in C", "C"),
		parameterElementCase("parameter element in g/h", "g/h"),
		parameterElementCase("parameter element in %", "%"),
		parameterElementCase("parameter element in g/m3", "g/m3"),
		{ "unit vector element", same, [](const std::vector<double> & values, KorvinaTest::ScratchDir &) {
			TiXmlElement parent("Parent");
			ZEK::appendUnitVectorElement(&parent, "XSteps", "m", values, true);
			std::string n, u;
			std::vector<double> read;
			ZEK::readUnitVectorElement(parent.FirstChildElement(), n, u, read, true);
			return read; } },
		{ "spline element", same, [](const std::vector<double> & values, KorvinaTest::ScratchDir &) {
			TiXmlElement parent("Parent");
			// The same list serves as x and as y, although its values do not ascend. That works
			// because the element functions only carry numbers; a spline object gets an ascending
			// x in the spline text case below.
			ZEK::appendLinearSplineElement(&parent, "F", "linear", "-", values, "-", values);
			std::string n, i, xu, yu;
			std::vector<double> x, y;
			ZEK::readLinearSplineElement(parent.FirstChildElement(), n, i, xu, x, yu, y);
			EXPECT_EQ(x, y);
			return y; } },
		{ "point element", same, [](const std::vector<double> & values, KorvinaTest::ScratchDir &) {
			std::vector<double> result;
			for (double v : values) {
				TiXmlElement parent("Parent");
				// The second coordinate has the opposite sign, so each value is also tried as a
				// negative number. The third is the one returned for the comparison.
				ZEK::appendPoint3DElement(&parent, 1, std::string(), v, -v, v);
				unsigned int id = 0;
				std::string hint;
				double x = 0, y = 0, z = 0;
				ZEK::readPoint3DElement(parent.FirstChildElement(), id, hint, x, y, z);
				EXPECT_EQ(-x, y);
				result.push_back(z);
			}
			return result; } },
		keywordLineCase("material keyword line in kg/m3", "kg/m3"),
		keywordLineCase("material keyword line in g/m2s", "g/m2s"),
		keywordLineCase("material keyword line in %", "%"),
		{ "unit vector text in mm", [](const std::vector<double> & v) { return toBase(v, "mm"); },
			[](const std::vector<double> & values, KorvinaTest::ScratchDir &) {
			ZEK::UnitVector vec;
			vec.m_unit = ZEK::Unit("mm");
			// The data is held in the base unit while m_unit names the unit of the text. So the
			// writer converts to mm and the reader converts back.
			vec.m_data = toBase(values, "mm");
			std::ostringstream out;
			out.imbue(std::locale::classic());
			vec.write(out, 0, true);
			ZEK::UnitVector back;
			back.read(out.str(), true);
			return back.m_data; } },
		{ "spline text", same, [](const std::vector<double> & values, KorvinaTest::ScratchDir &) {
			// A spline needs ascending x values, which the awkward ones are not. The index plus a
			// fraction gives 0.1144755, 1.1144755 and so on, and the awkward values go to y.
			std::vector<double> x;
			for (size_t i = 0; i < values.size(); ++i)
				x.push_back(static_cast<double>(i) + 0.1144755);
			ZEK::LinearSpline spline;
			spline.setValues(x, values);
			std::ostringstream out;
			out.imbue(std::locale::classic());
			spline.write(out, 4);
			// The text has the x values in its first line and the y values in the second, while
			// read() wants them as two separate texts.
			std::istringstream in(out.str());
			std::string xText, yText;
			std::getline(in, xText);
			std::getline(in, yText);
			ZEK::LinearSpline back;
			back.read(xText, yText);
			EXPECT_EQ(x, back.x());
			return back.y(); } },
		{ "material file", [](const std::vector<double> & v) { return toBase(v, "1/K"); },
			[](const std::vector<double> & values, KorvinaTest::ScratchDir & dir) {
			std::vector<double> result;
			PORA::Material material;
			// The fixture is read once as a complete material, and then only one parameter changes
			// from pass to pass.
			material.read(ZEK::Path(edittest::materialFixtureDir() + "/wall_123.m6"));
			std::filesystem::create_directories(dir.path("m"));
			for (double v : values) {
				// the expansion coefficient has no bound, so every awkward value is a material's
				material.m_paraMechanical[PORA::Material::MP_ALPHA] = ZEK::Parameter("ALPHA", v, "1/K");
				// Each pass replaces the file of the pass before, so the value read below is the
				// one just written.
				material.write(ZEK::Path(dir.path("m/wall_123.m6")), false, false);
				PORA::Material back;
				back.read(ZEK::Path(dir.path("m/wall_123.m6")));
				result.push_back(back.m_paraMechanical[PORA::Material::MP_ALPHA].value);
			}
			return result; } },
		{ "climate data file (CCD) in C", [](const std::vector<double> & v) { return toBase(v, "C"); },
			[](const std::vector<double> & values, KorvinaTest::ScratchDir & dir) {
			KORVINA::ClimateCond cc;
			cc.m_type = KORVINA::ClimateCond::CT_Temperature;
			std::vector<double> times;
			// The samples are one hour apart, in seconds: 0, 3600, 7200 and so on. They too must
			// come back unchanged, which is checked after reading.
			for (size_t i = 0; i < values.size(); ++i)
				times.push_back(3600.0 * static_cast<double>(i));
			cc.m_data.setValues(times, toBase(values, "C"));
			const std::string path = dir.path("T.ccd");
			cc.writeCCDFile(ZEK::Path(path), "awkward values", true);
			std::vector<double> t, v;
			std::string comment, quantity, errorLine;
			ZEK::Unit unit;
			// A result of 0 means success. On failure the text of the error line is added to the
			// test's message.
			EXPECT_EQ(0, WTX::ClimateDataLoader().readCCDFile(ZEK::Path(path), t, v, comment, quantity, unit, errorLine))
				<< errorLine;
			EXPECT_EQ(times, t);
			// The reader leaves the values in the unit named in the file, so they are converted
			// before they can be compared with the held ones.
			return toBase(v, unit.name()); } },
		// elevations are read within the height range of a site (-500 to 9000 m), so the hard digits
		// are written inside it
		{ "binary climate data file: elevation", siteHeights, [](const std::vector<double> & values, KorvinaTest::ScratchDir & dir) {
			std::vector<double> result;
			// The function receives the raw values, so the heights are worked out here again,
			// exactly as for the expected ones.
			for (double v : siteHeights(values)) {
				WTX::ClimateDataLoader c;
				c.m_elevation = v;
				c.writeClimateDataZEK(dir.path("climate.c6b"));
				WTX::ClimateDataLoader back;
				back.readClimateData(ZEK::Path(dir.path("climate.c6b")), true);
				result.push_back(back.m_elevation);
			}
			return result; } },
		{ "project file: grid widths, point, climate and interval parameters", same,
			[](const std::vector<double> & values, KorvinaTest::ScratchDir & dir) {
			KORVINA::Project project;
			project.readXML(ZEK::Path(std::string(KORVINA_TEST_DATA_DIR) + "/Wall1D.k6p"));
			project.m_disc.XSteps.m_data = values;
			// ASSERT cannot be used here, because it returns without a value and this lambda has
			// to return one. The project file must keep at least one climate condition and one
			// output grid with an interval, as the first of each is used below.
			EXPECT_FALSE(project.m_conditions.m_climateConditions.empty());
			EXPECT_FALSE(project.m_outputs.m_grids.empty());
			EXPECT_FALSE(project.m_outputs.m_grids[0].m_intervals.empty());
			// The values are picked by position: 0.1144755 C here and 0.1666666667 h for the step
			// size below. Reordering the table of awkward values changes what is tested here.
			project.m_conditions.m_climateConditions[0].m_para[KORVINA::ClimateCond::CP_ConstantValue] =
				ZEK::Parameter("ConstantValue", values[0], "C");
			project.m_outputs.m_grids[0].m_intervals[0].m_para[KORVINA::Interval::IP_STEPSIZE] =
				ZEK::Parameter("StepSize", values[4], "h");
			const std::string path = dir.path("written.k6p");
			project.writeXML(path, false);
			KORVINA::Project back;
			back.readXML(ZEK::Path(path));
			std::vector<double> read = back.m_disc.XSteps.m_data;
			// Only the grid widths are returned to the caller, so the two parameters are compared
			// on the spot.
			EXPECT_EQ(project.m_conditions.m_climateConditions[0].m_para[KORVINA::ClimateCond::CP_ConstantValue].value,
				back.m_conditions.m_climateConditions[0].m_para[KORVINA::ClimateCond::CP_ConstantValue].value);
			EXPECT_EQ(project.m_outputs.m_grids[0].m_intervals[0].m_para[KORVINA::Interval::IP_STEPSIZE].value,
				back.m_outputs.m_grids[0].m_intervals[0].m_para[KORVINA::Interval::IP_STEPSIZE].value);
			return read; } },
	};
	return cases;
}

/*! The values that differ in any bit, as "held -> read" lines. */
std::string bitDifferences(const std::vector<double> & held, const std::vector<double> & read) {
	std::string text;
	// Must come before the loop, which uses the index of the first list for both.
	if (held.size() != read.size())
		return "count " + std::to_string(held.size()) + " -> " + std::to_string(read.size());
	for (size_t i = 0; i < held.size(); ++i) {
		// Comparing with == would take 0.0 and -0.0 as the same and a NaN as different from
		// itself. Seventeen digits are enough to show any two different doubles as different
		// texts.
		if (std::memcmp(&held[i], &read[i], sizeof(double)) != 0)
			text += ZEK::roundTripText(held[i], 17) + " -> " + ZEK::roundTripText(read[i], 17) + "\n";
	}
	return text;
}

} // namespace


TEST(NumberRoundTrip, EveryWriterReadsBackBitIdentical) {
	for (const WriterCase & c : writerCases()) {
		SCOPED_TRACE(c.m_name);
		// Each writer gets its own directory, so no case can read a file left by another.
		KorvinaTest::ScratchDir dir;
		const std::vector<double> held = c.m_heldValues(AWKWARD);
		const std::vector<double> read = c.m_writeAndRead(AWKWARD, dir);
		EXPECT_EQ(std::string(), bitDifferences(held, read)) << c.m_name;
	}
}


TEST(NumberRoundTrip, ShortTextsStayAsWritten) {
	// values read from short texts come back as those texts, at the writer's least digits
	const struct {
		double		m_value;
		int			m_precision;
		const char *	m_text;
	} cases[] = {
		{ 0.1, 6, "0.1" }, { 25, 6, "25" }, { 100000, 6, "100000" }, { 1234567, 6, "1234567" },
		{ 1e-300, 6, "1e-300" }, { 6.02214076e23, 6, "6.02214076e+23" }, { 0.1144755, 6, "0.1144755" },
		{ 1.0 / 3, 6, "0.3333333333333333" }, { 1234567.891, 10, "1234567.891" }, { 1e6, 6, "1e+06" },
		{ -0.5, 10, "-0.5" },
	};
	for (const auto & c : cases)
		EXPECT_EQ(c.m_text, ZEK::roundTripText(c.m_value, c.m_precision)) << c.m_text;
	// NaN has a fixed text of its own, which does not depend on how the platform prints it.
	EXPECT_EQ("1.#QNAN", ZEK::roundTripText(std::nan("")));

	// a value given in a unit is written in that unit without the noise of the conversion
	EXPECT_EQ("300", ZEK::Parameter("Flow", 300, "g/h").valueText());
	EXPECT_EQ("55", ZEK::Parameter("RH", 55, "%").valueText());
	// All ten digits have to stay. Neither a cut to six digits nor the longer text of 1/6 would be
	// the number entered.
	EXPECT_EQ("0.1666666667", ZEK::Parameter("StepSize", 0.1666666667, "h").valueText());
	EXPECT_EQ("20", ZEK::Parameter("T", 20, "C").valueText());
}


namespace {

/*! The parameters of a section list. */
template <typename T, std::size_t N>
std::vector<ZEK::Parameter> asVector(const T (&a)[N]) { return std::vector<ZEK::Parameter>(a, a + N); }

} // namespace


// A writer may leave out a parameter that equals its default, so it has to decide what counts as
// equal. If it allowed a tolerance, a value just beside the default would be missing from the file
// and come back as the default, which the comparison of bits would show.
TEST(NumberRoundTrip, ValuesNextToTheirDefaultsAreWritten) {
	// the section lists and their defaults as the writers take them
	const KORVINA::SolverSettings solver;
	const KORVINA::Init init;
	const KORVINA::Outputs outputs;
	struct Section {
		const char *	m_name;
		std::vector<ZEK::Parameter>	m_defaults;
		// Returns the parameter itself and not a copy, so one function serves both to set it in
		// one project and to look it up in the one read back. That is why the lambdas below state
		// their return type. The index must mean the same parameter as in m_defaults.
		std::function<ZEK::Parameter &(KORVINA::Project &, std::size_t)>	m_parameter;
	};
	const Section sections[] = {
		{ "solver settings", asVector(solver.m_para),
			[](KORVINA::Project & p, std::size_t i) -> ZEK::Parameter & { return p.m_init.m_solverSettings.m_para[i]; } },
		{ "simulation parameters", asVector(init.m_para),
			[](KORVINA::Project & p, std::size_t i) -> ZEK::Parameter & { return p.m_init.m_para[i]; } },
		{ "default initial conditions", asVector(init.m_defaultInitialCondition),
			[](KORVINA::Project & p, std::size_t i) -> ZEK::Parameter & { return p.m_init.m_defaultInitialCondition[i]; } },
		{ "outputs", asVector(outputs.m_para),
			[](KORVINA::Project & p, std::size_t i) -> ZEK::Parameter & { return p.m_outputs.m_para[i]; } },
		{ "interface orientation and inclination",
			{ ZEK::Parameter("Orientation", 0, "Deg"), ZEK::Parameter("Inclination", 90, "Deg") },
			[](KORVINA::Project & p, std::size_t i) -> ZEK::Parameter & {
				// The two defaults of this section are listed by hand above, so the index is
				// translated: 0 is the orientation and 1 the inclination.
				return p.m_conditions.m_interfaces[0].m_para[i == 0 ? KORVINA::Interface::IP_Orientation
					: KORVINA::Interface::IP_Inclination]; } },
	};
	KorvinaTest::ScratchDir dir;
	KORVINA::Project original;
	original.readXML(ZEK::Path(std::string(KORVINA_TEST_DATA_DIR) + "/Wall1D.k6p"));
	// The last section uses the first interface of the project, so the test cannot go on without
	// one.
	ASSERT_FALSE(original.m_conditions.m_interfaces.empty());
	int checked = 0;
	for (const Section & s : sections) {
		for (std::size_t i = 0; i < s.m_defaults.size(); ++i) {
			const ZEK::Parameter & d = s.m_defaults[i];
			// Entries without a name are unused places in the list and have no default to stand
			// beside.
			if (d.name.empty())
				continue;
			// 1e-9 is lost by a writer with few digits, and 1e-15 is only a few steps of a double
			// away from 1. The negative one approaches the default from below.
			for (const double relative : { 1e-9, 1e-15, -1e-15 }) {
				SCOPED_TRACE(std::string(s.m_name) + " " + d.name + " " + ZEK::roundTripText(relative));
				// the IO value next to the default, as a user enters it in the shown unit
				const double ioDefault = d.get_value();
				// Scaling a zero would give zero again, so there the small number itself is used.
				// The orientation 0 becomes 1e-9 Deg, while the inclination 90 becomes 90.00000009
				// Deg.
				const double io = ioDefault == 0 ? relative : ioDefault * (1 + relative);
				if (io == ioDefault)
					continue;
				// A fresh copy each time, so that just one parameter differs from the project file
				// and the changes of earlier passes do not add up.
				KORVINA::Project p = original;
				ZEK::Parameter & held = s.m_parameter(p, i);
				held = ZEK::Parameter(d.name, io, d.IO_unit);
				const std::string path = dir.path("written.k6p");
				p.writeXML(path, false);
				KORVINA::Project back;
				// Parameters that must be whole numbers are refused by the reader when they lie
				// beside one, and that is accepted. Any other refusal is a failure. The two are
				// told apart by the wording of the message, so a new wording there has to be
				// followed here.
				try {
					back.readXML(ZEK::Path(path));
				}
				catch (const ZEK::Exception & e) {
					// a count next to its default is no whole number: its rule refuses it
					const std::string text = e.messageStackText();
					if (text.find("must be a whole number") == std::string::npos)
						ADD_FAILURE() << "refused on reading: " << text;
					continue;
				}
				const ZEK::Parameter & read = s.m_parameter(back, i);
				// The name is checked as well as the value, so that a parameter missing after
				// reading is reported by name.
				EXPECT_EQ(d.name, read.name);
				EXPECT_EQ(std::string(), bitDifferences({ held.value }, { read.value }));
				++checked;
			}
		}
	}
	// Several branches above skip a value without comparing it. This lower bound keeps the test
	// from passing when hardly anything was compared.
	EXPECT_GT(checked, 40);
}
