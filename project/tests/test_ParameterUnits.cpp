#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Disc.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/KeywordList.h>

#include <ZEK/Unit.h>

#include "TestHelpers.h"

using namespace KORVINA;
using namespace KORVINA_TEST;

namespace {

/*! Units of several quantities; each parameter must refuse those not of its own. */
const char * const SAMPLE_UNITS[] = { "mm", "C", "s", "min", "h", "kg/m3", "W/mK", "W/m2K", "s/m", "Pa", "W/m2", "m/s" };

/*! The messages f throws, joined (empty when it throws nothing). */
std::string errorOf(const std::function<void()> & f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		std::string all;
		for (const std::string & s : KorvinaTest::messages(ex))
			all += s + "\n";
		return all;
	}
	return std::string();
}

/*! Reads the element given as text with a reader of type T. */
template <typename T>
std::string readError(const std::string & xml) {
	return errorOf([&]() {
		XmlFixture f(xml);
		T t;
		t.readXML(f.root());
	});
}

std::string parameter(const std::string & name, const std::string & unit) {
	return "<ZEK:Parameter name=\"" + name + "\" unit=\"" + unit + "\">1</ZEK:Parameter>";
}

/*! Checks that read(unit) succeeds for the quantity's own unit and every sample unit of the same
	quantity, and refuses every other sample unit naming it. Returns the number refused. */
int checkUnits(const std::string & what, const std::string & expected,
			   const std::function<std::string(const std::string &)> & read)
{
	SCOPED_TRACE(what + " in " + expected);
	EXPECT_EQ(read(expected), "");
	int refused = 0;
	for (const char * unit : SAMPLE_UNITS) {
		SCOPED_TRACE(unit);
		const std::string error = read(unit);
		if (ZEK::Unit(unit).baseId() == ZEK::Unit(expected).baseId()) {
			EXPECT_EQ(error, "");
		}
		else {
			EXPECT_NE(error.find("Invalid unit '" + std::string(unit) + "'"), std::string::npos) << error;
			++refused;
		}
	}
	return refused;
}

} // namespace


// Every value of every climate condition type is one of the type's quantity, its periods and
// phase shifts are times: a unit of another quantity would be converted silently ("280 s" of a
// temperature taken as 280 K).
TEST(ParameterUnits, ClimateConditionParameters) {
	int refused = 0;
	for (int t = 0; t <= KeywordList::MaxIndex("ClimateCond::condition_t"); ++t) {
		const std::string type = KeywordList::Keyword("ClimateCond::condition_t", t);
		const std::string quantity = KeywordList::Unit("ClimateCond::condition_t", t);
		for (int p = 0; p <= KeywordList::MaxIndex("ClimateCond::para_t"); ++p) {
			const std::string name = KeywordList::Keyword("ClimateCond::para_t", p);
			const bool time = name.find("Period") != std::string::npos || name.find("PhaseShift") != std::string::npos;
			refused += checkUnits(type + "/" + name, time ? "s" : quantity, [&](const std::string & unit) {
				return readError<ClimateCond>("<ClimateCondition name=\"cc\" type=\"" + type + "\" kind=\"Constant\">"
											  + parameter(name, unit) + "</ClimateCondition>");
			});
		}
	}
	EXPECT_GT(refused, 1000);
}


TEST(ParameterUnits, InitialConditionValues) {
	for (int t = 0; t <= KeywordList::MaxIndex("InitialCond::condition_t"); ++t) {
		const std::string type = KeywordList::Keyword("InitialCond::condition_t", t);
		checkUnits(type, KeywordList::Unit("InitialCond::condition_t", t), [&](const std::string & unit) {
			return readError<InitialCond>("<InitialCondition name=\"ic\" type=\"" + type + "\">"
										  + parameter("Value", unit) + "</InitialCondition>");
		});
	}
}


TEST(ParameterUnits, BoundaryConditionParameters) {
	struct Case {
		const char * type;
		const char * name;
		const char * unit;
	};
	const Case CASES[] = {
		{ "HeatConduction", "ExchangeCoefficient", "W/m2K" },
		{ "VaporDiffusion", "ExchangeCoefficient", "s/m" },
		{ "WindDrivenRain", "MinRainTemperature", "C" },
		{ "VaporDiffusion", "SDValue", "m" },
		{ "HeatConduction", "PipeCollectorDiameter", "m" },
		{ "HeatConduction", "PipeCollectorThickness", "m" },
		{ "HeatConduction", "PipeCollectorLength", "m" },
		{ "HeatConduction", "PipeCollectorThermalConductivity", "W/mK" },
		{ "HeatConduction", "PipeCollectorFluidHeatCapacity", "J/kgK" },
	};
	for (const Case & c : CASES) {
		checkUnits(std::string(c.type) + "/" + c.name, c.unit, [&](const std::string & unit) {
			return readError<BoundaryCond>(std::string("<BoundaryCondition name=\"bc\" type=\"") + c.type
										   + "\" kind=\"Exchange\">" + parameter(c.name, unit) + "</BoundaryCondition>");
		});
	}
}


TEST(ParameterUnits, DiscretizationSteps) {
	for (const char * steps : { "XSteps", "YSteps", "ZSteps" }) {
		checkUnits(steps, "m", [&](const std::string & unit) {
			const std::string x = std::string(steps) == "XSteps" ? "" : "<XSteps unit=\"m\">1</XSteps>";
			return readError<Disc>("<Discretization>" + x + "<" + steps + " unit=\"" + unit + "\">0.1 0.2</" + steps
								   + "></Discretization>");
		});
	}
}
