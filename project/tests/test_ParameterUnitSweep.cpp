#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Interval.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Outputs.h>
#include <KORVINA/SolverSettings.h>

#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include "TestHelpers.h"

using namespace KORVINA;
using namespace KORVINA_TEST;

namespace {

/*! One unit of every quantity the unit list knows (the base unit of each group), and the other
	members of the dimensionless group, which a plain number or a ratio must not take either. */
std::vector<std::string> unitOfEveryQuantity() {
	std::vector<std::string> units;
	for (const ZEK::UnitData * u : ZEK::UnitList::instance())
		if (u->m_id == u->m_baseUnit && u->m_name != "undefined")
			units.push_back(u->m_name);
	for (const char * u : { "%", "1", "1/10", "1/8", "mm", "min", "kPa" })
		units.push_back(u);
	return units;
}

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

std::string parameterElement(const char * tag, const std::string & name, const std::string & unit,
							 const char * value = "1") {
	return std::string("<") + tag + " name=\"" + name + "\" unit=\"" + unit + "\">" + value + "</" + tag + ">";
}

/*! Whether a parameter whose quantity has the unit expected takes a value in unit: its own
	quantity's units, the unit-less forms, and for a ratio ("---") percent. */
bool taken(const std::string & expected, const std::string & unit, bool count) {
	if (unit == "undefined")
		return true;
	if (expected == "---" || expected == "-")
		return unit == "---" || unit == "-" || (unit == "%" && expected == "---" && !count);
	return ZEK::Unit(unit).baseId() == ZEK::Unit(expected).baseId();
}

/*! One parameter list of the project file: its keyword list, the reader of one of its
	parameters in a unit, and the parameters that count something (no percent). */
struct ParameterList {
	const char *										enumType;
	std::function<std::string(const std::string &, const std::string &)>	read;
	std::function<bool(int)>							count;
};

/*! Every keyword of the list (each has a quantity) in every unit: the own quantity's units and the
	unit-less forms taken, every other unit refused naming the unit and the parameter. Returns the
	number refused. */
int sweep(const ParameterList & list) {
	int refused = 0;
	const std::vector<std::string> units = unitOfEveryQuantity();
	for (int p = 0; p <= KeywordList::MaxIndex(list.enumType); ++p) {
		const std::string name = KeywordList::Keyword(list.enumType, p);
		const std::string expected = KeywordList::Unit(list.enumType, p);
		// a keyword without a unit of its quantity would take any unit
		EXPECT_NE(expected, "") << list.enumType << " " << name << " has no quantity";
		if (expected.empty())
			continue;
		SCOPED_TRACE(std::string(list.enumType) + " " + name + " [" + expected + "]");
		const bool count = list.count && list.count(p);
		for (const std::string & unit : units) {
			SCOPED_TRACE("unit " + unit);
			const std::string error = list.read(name, unit);
			if (taken(expected, unit, count)) {
				EXPECT_EQ(error, "");
			}
			else {
				EXPECT_NE(error.find("Invalid unit '" + unit + "' of parameter '" + name + "'"), std::string::npos)
					<< error;
				++refused;
			}
		}
		EXPECT_EQ(list.read(name, expected), "");
		EXPECT_EQ(list.read(name, "undefined"), "");
	}
	return refused;
}

std::string readInit(const std::string & xml) {
	return errorOf([&]() {
		XmlFixture f("<Init>" + xml + "</Init>");
		Init init;
		init.readXML(f.root());
	});
}

bool isSolverCount(int p) {
	switch (p) {
		case SolverSettings::P_MaxOrder :
		case SolverSettings::P_MaxNonlinIter :
		case SolverSettings::P_MaxKrylovDim :
		case SolverSettings::P_LESBandWidth :
		case SolverSettings::P_PreBandWidth :
		case SolverSettings::P_PreILUWidth :
			return true;
		default :
			return false;
	}
}

} // namespace


// The solver, simulation and output settings: "RelTol = 1e-5 m", "MaxOrder = 500 %" or
// "IsothermalTRef = 20 m" would be converted or taken silently; every value takes only units of
// its own quantity.
TEST(ParameterUnitSweep, SolverAndSimulationSettings) {
	const ParameterList LISTS[] = {
		{ "SolverSettings::para_t", [](const std::string & name, const std::string & unit) {
			// a value within every range: counts are whole, tolerances and convergence factors below one
			const bool count = isSolverCount(KeywordList::Enumeration("SolverSettings::para_t", name));
			return readInit("<SolverParameter>" + parameterElement("ZEK:Parameter", name, unit, count ? "1" : "0.5")
							+ "</SolverParameter>");
		}, isSolverCount },
		{ "Init::para_t", [](const std::string & name, const std::string & unit) {
			return readInit("<SimulationParameter>" + parameterElement("ZEK:Parameter", name, unit)
							+ "</SimulationParameter>");
		}, nullptr },
		{ "Init::defaultInitialCondition_t", [](const std::string & name, const std::string & unit) {
			return readInit("<SimulationParameter>" + parameterElement("DefaultInitialCondition", name, unit)
							+ "</SimulationParameter>");
		}, nullptr },
		{ "Outputs::para_t", [](const std::string & name, const std::string & unit) {
			return errorOf([&]() {
				XmlFixture f("<Outputs>" + parameterElement("ZEK:Parameter", name, unit) + "</Outputs>");
				Outputs outputs;
				outputs.readXML(f.root());
			});
		}, nullptr },
		{ "Interval::para_t", [](const std::string & name, const std::string & unit) {
			return errorOf([&]() {
				XmlFixture f("<Interval>" + parameterElement("ZEK:Parameter", name, unit) + "</Interval>");
				Interval iv;
				iv.readXML(f.root());
			});
		}, nullptr },
	};
	int refused = 0;
	for (const ParameterList & list : LISTS)
		refused += sweep(list);
	// the sweep reached the dimensionless solver parameters and the timed ones alike
	EXPECT_GT(refused, 1500);
}


// Conditions: an initial value takes its type's quantity, a climate parameter the quantity of its
// condition (a time for periods and shifts), boundary parameters the quantity of their model.
TEST(ParameterUnitSweep, Conditions) {
	const std::vector<std::string> units = unitOfEveryQuantity();
	auto check = [&](const std::string & what, const std::string & name, const std::string & expected,
					 const std::function<std::string(const std::string &)> & read) {
		SCOPED_TRACE(what + " [" + expected + "]");
		EXPECT_EQ(read(expected), "");
		EXPECT_EQ(read("undefined"), "");
		for (const std::string & unit : units) {
			SCOPED_TRACE("unit " + unit);
			const std::string error = read(unit);
			if (taken(expected, unit, false)) {
				EXPECT_EQ(error, "");
			}
			else {
				EXPECT_NE(error.find("Invalid unit '" + unit + "' of parameter '" + name + "'"), std::string::npos)
					<< error;
			}
		}
	};
	for (int t = 0; t <= KeywordList::MaxIndex("InitialCond::condition_t"); ++t) {
		const std::string type = KeywordList::Keyword("InitialCond::condition_t", t);
		check("initial " + type, "Value", KeywordList::Unit("InitialCond::condition_t", t), [&](const std::string & unit) {
			return errorOf([&]() {
				XmlFixture f("<InitialCondition name=\"ic\" type=\"" + type + "\">"
							 + parameterElement("ZEK:Parameter", "Value", unit) + "</InitialCondition>");
				InitialCond ic;
				ic.readXML(f.root());
			});
		});
	}
	for (const char * type : { "Temperature", "RelativeHumidity", "CloudCoverage", "WindVelocity" }) {
		const int t = KeywordList::Enumeration("ClimateCond::condition_t", type);
		for (int p = 0; p <= KeywordList::MaxIndex("ClimateCond::para_t"); ++p) {
			const std::string name = KeywordList::Keyword("ClimateCond::para_t", p);
			const bool time = name.find("Period") != std::string::npos || name.find("PhaseShift") != std::string::npos;
			check(std::string("climate ") + type + " " + name, name,
				  time ? "s" : KeywordList::Unit("ClimateCond::condition_t", t), [&](const std::string & unit) {
				return errorOf([&]() {
					XmlFixture f(std::string("<ClimateCondition name=\"cc\" type=\"") + type + "\" kind=\"Constant\">"
								 + parameterElement("ZEK:Parameter", name, unit) + "</ClimateCondition>");
					ClimateCond cc;
					cc.readXML(f.root());
				});
			});
		}
	}
	check("boundary exchange coefficient", "ExchangeCoefficient", "W/m2K", [&](const std::string & unit) {
		return errorOf([&]() {
			XmlFixture f("<BoundaryCondition name=\"bc\" type=\"HeatConduction\" kind=\"Exchange\">"
						 + parameterElement("ZEK:Parameter", "ExchangeCoefficient", unit) + "</BoundaryCondition>");
			BoundaryCond bc;
			bc.readXML(f.root());
		});
	});
}


// A dimensionless setting refused in a unit of another quantity names the parameter, the unit
// and what it takes; a ratio takes percent (converted), a count does not.
TEST(ParameterUnitSweep, DimensionlessSolverSettingsTexts) {
	XmlFixture percent("<SolverParameter><ZEK:Parameter name=\"RelTol\" unit=\"%\">0.001</ZEK:Parameter>"
					   "<ZEK:Parameter name=\"MaxOrder\" unit=\"---\">3</ZEK:Parameter>"
					   "<ZEK:Parameter name=\"MaxKrylovDim\" unit=\"-\">20</ZEK:Parameter>"
					   "<ZEK:Parameter name=\"MaxNonlinIter\" unit=\"undefined\">4</ZEK:Parameter></SolverParameter>");
	SolverSettings s;
	ASSERT_EQ(errorOf([&]() { s.readXML(percent.root()); }), "");
	EXPECT_DOUBLE_EQ(s.m_para[SolverSettings::P_RelTol].value, 1e-5);
	EXPECT_DOUBLE_EQ(s.m_para[SolverSettings::P_MaxOrder].value, 3);
	EXPECT_DOUBLE_EQ(s.m_para[SolverSettings::P_MaxKrylovDim].value, 20);
	EXPECT_DOUBLE_EQ(s.m_para[SolverSettings::P_MaxNonlinIter].value, 4);

	struct Case {
		const char * name;
		const char * unit;
		const char * text;
	};
	const Case CASES[] = {
		{ "RelTol", "m", "Invalid unit 'm' of parameter 'RelTol': the parameter is dimensionless ('---' or '-' or '%' "
						 "is expected)." },
		{ "IterativeSolverConvCoeff", "s", "Invalid unit 's' of parameter 'IterativeSolverConvCoeff'" },
		{ "MaxOrder", "%", "Invalid unit '%' of parameter 'MaxOrder': the parameter is dimensionless ('---' or '-' "
						   "is expected)." },
		{ "MaxOrder", "1/8", "Invalid unit '1/8' of parameter 'MaxOrder'" },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(std::string(c.name) + " " + c.unit);
		XmlFixture f("<SolverParameter>" + parameterElement("ZEK:Parameter", c.name, c.unit) + "</SolverParameter>");
		SolverSettings settings;
		const std::string error = errorOf([&]() { settings.readXML(f.root()); });
		EXPECT_NE(error.find(c.text), std::string::npos) << error;
		EXPECT_NE(error.find("section 'SolverParameter'"), std::string::npos) << error;
		// the default stays, nothing converted from the refused unit
		EXPECT_EQ(settings.m_para[KeywordList::Enumeration("SolverSettings::para_t", c.name)].value,
				  SolverSettings().m_para[KeywordList::Enumeration("SolverSettings::para_t", c.name)].value);
	}
}
