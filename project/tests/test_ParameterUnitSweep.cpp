#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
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
	quantity's units, the unit-less forms, and for a ratio ("---") percent. A parameter without a
	quantity (expected empty) takes any unit. */
bool taken(const std::string & expected, const std::string & unit, bool count) {
	if (unit == "undefined" || expected.empty())
		return true;
	if (expected == "---" || expected == "-")
		return unit == "---" || unit == "-" || (unit == "%" && expected == "---" && !count);
	return ZEK::Unit(unit).baseId() == ZEK::Unit(expected).baseId();
}

/*! One parameter in every unit: its own quantity's units and the unit-less forms taken, every other
	unit refused naming the unit and the parameter. Returns the number refused. */
int sweepUnits(const std::string & what, const std::string & name, const std::string & expected, bool count,
			   const std::function<std::string(const std::string &)> & read)
{
	static const std::vector<std::string> UNITS = unitOfEveryQuantity();
	SCOPED_TRACE(what + " [" + expected + "]");
	if (!expected.empty()) {
		EXPECT_EQ(read(expected), "");
	}
	EXPECT_EQ(read("undefined"), "");
	int refused = 0;
	for (const std::string & unit : UNITS) {
		SCOPED_TRACE("unit " + unit);
		const std::string error = read(unit);
		if (taken(expected, unit, count)) {
			EXPECT_EQ(error, "");
		}
		else {
			EXPECT_NE(error.find("Invalid unit '" + unit + "' of parameter '" + name + "'"), std::string::npos)
				<< error;
			++refused;
		}
	}
	return refused;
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
	auto check = [&](const std::string & what, const std::string & name, const std::string & expected,
					 const std::function<std::string(const std::string &)> & read) {
		sweepUnits(what, name, expected, false, read);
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


namespace {

/*! The quantity (a unit of it) of each boundary parameter in a condition of the given type, as the
	models and the condition dialogs use it: "---" a ratio (percent taken), "-" a plain factor or
	exponent, empty where the type has no use for the parameter (any unit taken). */
std::string boundaryQuantity(BoundaryCond::condition_t type, BoundaryCond::para_t p) {
	typedef BoundaryCond B;
	switch (p) {
		case B::BP_ExchangeCoefficient :
			switch (type) {
				case B::BT_HeatConduction :	return "W/m2K";
				case B::BT_VaporDiffusion :	return "s/m";
				case B::BT_AirConvection :	return "s/m";
				case B::BT_VOCDiffusion :	return "m/s";
				default :					return "";
			}
		case B::BP_ExchangeSlope :
			if (type == B::BT_HeatConduction)	return "J/m3K";
			if (type == B::BT_VaporDiffusion)	return "s2/m2";
			return "";
		case B::BP_ExchangeExponent :					return "-";
		case B::BP_ExposureCoefficient :				return "---";
		case B::BP_RainExposureFactor :					return "-";
		case B::BP_RainDepositionFactor :				return "-";
		case B::BP_MinRainTemperature :					return "C";
		case B::BP_SurfaceAbsorptionCoefficient :		return "---";
		case B::BP_SurfaceEmissionCoefficient :			return "---";
		case B::BP_SDValue :							return "m";
		case B::BP_PipeCollectorDiameter :				return "mm";
		case B::BP_PipeCollectorThickness :				return "mm";
		case B::BP_PipeCollectorLength :				return "m";
		case B::BP_PipeCollectorThermalConductivity :	return "W/mK";
		case B::BP_PipeCollectorFluidHeatCapacity :		return "J/kgK";
		case B::BP_PipeCollectorModelFraction :			return "---";
		case B::BP_PipeCollectorGlycolContent :			return "---";
		case B::BP_FlowCoefficient :					return "";	// read by no model
		case B::BP_SurfaceLiquidFraction :				return "-";
		default :										return "?";
	}
}

/*! The quantity of each interface parameter as the climate models take it; empty for the one no
	model reads. */
std::string interfaceQuantity(Interface::para_t p) {
	typedef Interface I;
	switch (p) {
		case I::IP_Orientation :
		case I::IP_Inclination :							return "Deg";
		case I::IP_Area :									return "m2";
		case I::IP_CustomIndoorTemperature :
		case I::IP_WTALowTemperature :
		case I::IP_WTAHighTemperature :						return "C";
		case I::IP_CustomIndoorRelativeHumidity :
		case I::IP_WTALowRelativeHumidity :
		case I::IP_WTAHighRelativeHumidity :
		case I::IP_ASHRAE160HumiditySetpoint :
		case I::IP_GroundRelativeHumidity :					return "%";
		case I::IP_CustomIndoorHeatTransferCoefficient :
		case I::IP_OutdoorHeatTransferCoefficient :
		case I::IP_OutdoorConvectiveHeatTransferCoefficient :
		case I::IP_OutdoorRadiantHeatTransferCoefficient :	return "W/m2K";
		case I::IP_CustomIndoorVaporTransferCoefficient :
		case I::IP_OutdoorVaporTransferCoefficient :		return "s/m";
		case I::IP_OutdoorSdValue :							return "m";
		case I::IP_OutdoorAdsorptionCoefficient :
		case I::IP_OutdoorEmissionCoefficient :
		case I::IP_OutdoorRainShelteringCoefficient :		return "---";
		case I::IP_ASHRAE160RainExposureFactor :
		case I::IP_ASHRAE160RainDepositionFactor :
		case I::IP_ASHRAE160Bedrooms :						return "-";
		case I::IP_ASHRAE160MoistureGenerationRate :		return "g/h";
		case I::IP_ASHRAE160BuildingVolume :				return "m3";
		case I::IP_ASHRAE160AirChangeRate :					return "1/h";
		case I::IP_ASHRAE160VentilationRate :				return "";	// read by no model
		case I::IP_GroundDepth :							return "m";
		case I::IP_GroundMaterialDiffusivity :				return "m2/h";
		case I::IP_GroundPhaseShiftSurface :				return "h";
		case I::IP_GroundCapillaryPressure :				return "Pa";
		default :											return "?";
	}
}

std::string readBoundaryParameter(const std::string & type, const std::string & name, const std::string & unit) {
	return errorOf([&]() {
		XmlFixture f("<BoundaryCondition name=\"bc\" type=\"" + type + "\" kind=\"Exchange\">"
					 + parameterElement("ZEK:Parameter", name, unit) + "</BoundaryCondition>");
		BoundaryCond bc;
		bc.readXML(f.root());
	});
}

} // namespace


// Every boundary parameter of every condition type: "ExposureCoefficient = 0.7 m",
// "ExchangeSlope = 2 s" or "PipeCollectorModelFraction = 50 Pa" were taken as plain numbers; each
// takes only its quantity's units, a ratio percent, a factor or exponent no percent.
TEST(ParameterUnitSweep, BoundaryParametersOfEveryType) {
	int refused = 0;
	for (int t = 0; t < BoundaryCond::NUM_BT; ++t) {
		const std::string type = KeywordList::Keyword("BoundaryCond::condition_t", t);
		for (int p = 0; p < BoundaryCond::NUM_BP; ++p) {
			const std::string name = KeywordList::Keyword("BoundaryCond::para_t", p);
			const std::string expected = boundaryQuantity(static_cast<BoundaryCond::condition_t>(t),
														  static_cast<BoundaryCond::para_t>(p));
			ASSERT_NE(expected, "?") << name;
			const bool plain = expected == "-";
			refused += sweepUnits("boundary " + type + " " + name, name, expected, plain,
								  [&](const std::string & unit) { return readBoundaryParameter(type, name, unit); });
		}
	}
	// most of the 171 pairs have a quantity, each refusing dozens of units
	EXPECT_GT(refused, 10000);

	// the error says what the parameter takes, and where it stands
	struct Case { const char * type; const char * name; const char * unit; const char * text; };
	const Case CASES[] = {
		{ "HeatConduction", "ExchangeSlope", "s2/m2", "Invalid unit 's2/m2' of parameter 'ExchangeSlope': not a unit of "
		  "its quantity (a unit convertible to 'J/m3K' is expected)." },
		{ "VaporDiffusion", "ExchangeSlope", "J/m3K", "Invalid unit 'J/m3K' of parameter 'ExchangeSlope': not a unit of "
		  "its quantity (a unit convertible to 's2/m2' is expected)." },
		{ "HeatConduction", "ExchangeExponent", "%", "Invalid unit '%' of parameter 'ExchangeExponent': the parameter is "
		  "dimensionless ('---' or '-' is expected)." },
		{ "ShortWaveRadiation", "SurfaceAbsorptionCoefficient", "m", "Invalid unit 'm' of parameter "
		  "'SurfaceAbsorptionCoefficient': the parameter is dimensionless ('---' or '-' or '%' is expected)." },
	};
	for (const Case & c : CASES) {
		const std::string error = readBoundaryParameter(c.type, c.name, c.unit);
		EXPECT_NE(error.find(c.text), std::string::npos) << error;
		EXPECT_NE(error.find("Error reading BoundaryCondition element."), std::string::npos) << error;
	}

	// a ratio in percent is converted, a plain number and a stored unit-less value stay as written
	XmlFixture f("<BoundaryCondition name=\"pipe\" type=\"HeatConduction\" kind=\"PipeCollectorModel\">"
				 "<ZEK:Parameter name=\"PipeCollectorModelFraction\" unit=\"%\">50</ZEK:Parameter>"
				 "<ZEK:Parameter name=\"SurfaceLiquidFraction\" unit=\"-\">2</ZEK:Parameter>"
				 "<ZEK:Parameter name=\"ExchangeExponent\" unit=\"undefined\">0.8</ZEK:Parameter></BoundaryCondition>");
	BoundaryCond bc;
	ASSERT_EQ(errorOf([&]() { bc.readXML(f.root()); }), "");
	EXPECT_DOUBLE_EQ(bc.m_para[BoundaryCond::BP_PipeCollectorModelFraction].value, 0.5);
	EXPECT_DOUBLE_EQ(bc.m_para[BoundaryCond::BP_SurfaceLiquidFraction].value, 2);
	EXPECT_DOUBLE_EQ(bc.m_para[BoundaryCond::BP_ExchangeExponent].value, 0.8);
}


// Contact and field conditions checked no unit when reading ("HeatExchangeCoefficient = 5 m" was
// refused by a conversion only when the run needed it, "RainFraction = 0.5 m" never); each
// parameter takes the units of the quantity its keyword list gives it.
TEST(ParameterUnitSweep, ContactAndFieldConditions) {
	const ParameterList LISTS[] = {
		{ "ContactCond::para_t", [](const std::string & name, const std::string & unit) {
			return errorOf([&]() {
				XmlFixture f("<ContactCondition name=\"cc\" type=\"AdditionalResistance\">"
							 + parameterElement("ZEK:Parameter", name, unit) + "</ContactCondition>");
				ContactCond cc;
				cc.readXML(f.root());
			});
		}, [](int p) {
			// an exponent is a plain number
			return p == ContactCond::CP_HeatExchangeExponent || p == ContactCond::CP_VaporExchangeExponent;
		} },
		{ "FieldCond::para_t", [](const std::string & name, const std::string & unit) {
			return errorOf([&]() {
				XmlFixture f("<FieldCondition name=\"fc\" type=\"EnergySource\">"
							 + parameterElement("ZEK:Parameter", name, unit) + "</FieldCondition>");
				FieldCond fc;
				fc.readXML(f.root());
			});
		}, nullptr },
	};
	int refused = 0;
	for (const ParameterList & list : LISTS)
		refused += sweep(list);
	EXPECT_GT(refused, 2500);

	// the air permeability at 50 Pa, read into the kCL value, is an air flow per area
	refused = sweepUnits("field ConvectiveSourceQ50Value", "ConvectiveSourceQ50Value", "m3/m2h", false,
						 [](const std::string & unit) {
		return errorOf([&]() {
			XmlFixture f("<FieldCondition name=\"fc\" type=\"ConvectiveSource\">"
						 + parameterElement("ZEK:Parameter", "ConvectiveSourceQ50Value", unit) + "</FieldCondition>");
			FieldCond fc;
			fc.readXML(f.root());
		});
	});
	EXPECT_GT(refused, 50);

	struct Case { const char * xml; const char * text; const char * section; };
	const Case CASES[] = {
		{ "<ContactCondition name=\"cc\" type=\"AirMaterialBoundary\" kind=\"Exchange\">"
		  "<ZEK:Parameter name=\"HeatExchangeCoefficient\" unit=\"m\">5</ZEK:Parameter></ContactCondition>",
		  "Invalid unit 'm' of parameter 'HeatExchangeCoefficient': not a unit of its quantity (a unit convertible to "
		  "'W/m2K' is expected).", "Error reading ContactCondition element." },
		{ "<ContactCondition name=\"cc\" type=\"AirMaterialBoundary\" kind=\"ExchangeVelocityDependent\">"
		  "<ZEK:Parameter name=\"VaporExchangeExponent\" unit=\"%\">80</ZEK:Parameter></ContactCondition>",
		  "Invalid unit '%' of parameter 'VaporExchangeExponent': the parameter is dimensionless ('---' or '-' is "
		  "expected).", "Error reading ContactCondition element." },
		{ "<FieldCondition name=\"fc\" type=\"RainSource\">"
		  "<ZEK:Parameter name=\"RainFraction\" unit=\"m\">0.5</ZEK:Parameter></FieldCondition>",
		  "Invalid unit 'm' of parameter 'RainFraction': the parameter is dimensionless ('---' or '-' or '%' is "
		  "expected).", "Error reading FieldCondition element." },
		{ "<FieldCondition name=\"fc\" type=\"ConvectiveSource\">"
		  "<ZEK:Parameter name=\"ConvectiveSourceQ50Value\" unit=\"Pa\">3</ZEK:Parameter></FieldCondition>",
		  "Invalid unit 'Pa' of parameter 'ConvectiveSourceQ50Value': not a unit of its quantity (a unit convertible "
		  "to 'm3/m2h' is expected).", "Error reading FieldCondition element." },
	};
	for (const Case & c : CASES) {
		const std::string error = errorOf([&]() {
			XmlFixture f(c.xml);
			if (std::string(c.xml).compare(0, 17, "<ContactCondition") == 0) {
				ContactCond cc;
				cc.readXML(f.root());
			}
			else {
				FieldCond fc;
				fc.readXML(f.root());
			}
		});
		EXPECT_NE(error.find(c.text), std::string::npos) << error;
		EXPECT_NE(error.find(c.section), std::string::npos) << error;
	}
}


// Interface parameters took any unit: "CustomIndoorHeatTransferCoefficient = 8 m" became 8 W/m2K
// for the generated condition, "OutdoorAdsorptionCoefficient = 0.6 Pa" a surface absorption of 0.6.
TEST(ParameterUnitSweep, InterfaceParameters) {
	int refused = 0;
	for (int p = 0; p < Interface::NUM_IP; ++p) {
		const std::string name = KeywordList::Keyword("Interface::para_t", p);
		const std::string expected = interfaceQuantity(static_cast<Interface::para_t>(p));
		ASSERT_NE(expected, "?") << name;
		const bool plain = expected == "-";
		refused += sweepUnits("interface " + name, name, expected, plain, [&](const std::string & unit) {
			return errorOf([&]() {
				XmlFixture f("<Interface name=\"i\" type=\"Detailed\">" + parameterElement("ZEK:Parameter", name, unit)
							 + "</Interface>");
				Interface iface;
				iface.readXML(f.root());
			});
		});
	}
	EXPECT_GT(refused, 2500);

	const std::string error = errorOf([]() {
		XmlFixture f("<Interface name=\"Room\" type=\"EngineeringIndoor\"><ClimateTypeIndoor>IndoorUserData</ClimateTypeIndoor>"
					 "<ZEK:Parameter name=\"CustomIndoorHeatTransferCoefficient\" unit=\"m\">8</ZEK:Parameter></Interface>");
		Interface iface;
		iface.readXML(f.root());
	});
	EXPECT_NE(error.find("Invalid unit 'm' of parameter 'CustomIndoorHeatTransferCoefficient': not a unit of its "
						 "quantity (a unit convertible to 'W/m2K' is expected)."), std::string::npos) << error;
	EXPECT_NE(error.find("Error reading element 'ZEK:Parameter' in 'Interface' element."), std::string::npos) << error;

	// a count or a factor written with a plain dash is taken as the number it is
	XmlFixture f("<Interface name=\"Home\" type=\"EngineeringIndoor\">"
				 "<ClimateTypeIndoor>IndoorASHRAE160Intermediate</ClimateTypeIndoor>"
				 "<ZEK:Parameter name=\"ASHRAE160Bedrooms\" unit=\"-\">4</ZEK:Parameter></Interface>");
	Interface home;
	ASSERT_EQ(errorOf([&]() { home.readXML(f.root()); }), "");
	const std::unique_ptr<InterfaceDataBase> data = home.createInterfaceData();
	ASSERT_NE(dynamic_cast<InterfaceDataIndoorASHRAE160Intermediate *>(data.get()), nullptr);
	EXPECT_EQ(dynamic_cast<InterfaceDataIndoorASHRAE160Intermediate &>(*data).m_bedrooms, 4u);
}
