/*
 * Holds the general settings of a simulation: the constructor sets defaults, readXML overwrites
 * those that the project section gives, and checkParameters later judges the time interval.
 * readXML hands the solver, salt and VOC parts to their own objects and the general part to
 * readGeneralParametersXML. Settings that the section leaves out keep their defaults. Reading
 * checks units, keywords and the location at once, while the length of the run is judged only in
 * checkParameters, which needs start, end and duration together.
 */
#include <KORVINA/Init.h>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/Parameter.h>
#include <ZEK/Unit.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/ParameterRules.h>
#include <KORVINA/PhysicalRange.h>

#include "SectionReading.h"

namespace KORVINA {

namespace {

/*! The value of the parameter as written, in its unit ("1e+20 s", "inf a"). */
std::string valueText(const ZEK::Parameter & p) {
	return p.valueText(6) + " " + p.IO_unit.name();
}

/*! Reads the Module children of a FluxModules or SourceModules element into modules. */
void readModules(const TiXmlElement * element, std::map<std::string, std::string> & modules, const char * funcId) {
	for (const TiXmlElement * m = element->FirstChildElement(); m != nullptr; m = m->NextSiblingElement()) {
		// A foreign child ends the reading, so a misspelt module is not dropped unnoticed.
		if (m->ValueStr() != "Module")
			throw ZEK::Exception(ZEK::MessageFormatter("Expected child element 'Module' in element '%1'.")
								 .arg(element->ValueStr()), funcId);
		// Attribute returns null when the attribute is absent, and a std::string must not be built
		// from null; such a module gets an empty entry. A module name occurring twice keeps the
		// later entry.
		const char * overrides = m->Attribute("overrides");
		modules[SectionReading::text(m)] = overrides != nullptr ? overrides : "";
	}
}

} // namespace


Init::Init() :
	m_balanceEquationModule("BEHeat")
{
	// The default run starts at 0 and lasts 5 days. An Interval element replaces this object as a
	// whole.
	m_interval.setStartAndDuration(0, 5, ZEK::Unit("d"));

	m_para[P_IsothermalTRef] = ZEK::Parameter(KeywordList::Keyword("Init::para_t", P_IsothermalTRef), 20, "C");
	m_para[P_Albedo] = ZEK::Parameter(KeywordList::Keyword("Init::para_t", P_Albedo), 0.2, "---");

	m_intpara[IP_StartYear].set(KeywordList::Keyword("Init::intpara_t", IP_StartYear), 2007);

	// Flags and parameters get their keyword as name, which marks them as set. The two flags that
	// are off by default are therefore written out below as well.
	const flag_t FLAGS_ON[] = { F_UseKirchhoffPotential, F_PreventOverfilling, F_UseStrictMaterialChecks,
								F_UseUpperTemperatureLimit };
	for (flag_t f : FLAGS_ON)
		m_flags[f].set(KeywordList::Keyword("Init::flag_t", f), true);
	m_flags[F_UseBouyancyLiquid].set(KeywordList::Keyword("Init::flag_t", F_UseBouyancyLiquid), false);
	m_flags[F_UseBouyancyGas].set(KeywordList::Keyword("Init::flag_t", F_UseBouyancyGas), false);

	m_defaultInitialCondition[DIC_DefaultTemperature] =
		ZEK::Parameter(KeywordList::Keyword("Init::defaultInitialCondition_t", DIC_DefaultTemperature), 20, "C");
	m_defaultInitialCondition[DIC_DefaultRelativeHumidity] =
		ZEK::Parameter(KeywordList::Keyword("Init::defaultInitialCondition_t", DIC_DefaultRelativeHumidity), 80, "%");
}


// An unknown element at this level brings a warning and reading goes on, whereas
// readGeneralParametersXML throws for one.
void Init::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[Init::readXML]";
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		SectionReading::readChild(c, "Init", FUNC_ID, [&]() {
			const std::string & cName = c->ValueStr();
			if (cName == "SimulationParameter")
				readGeneralParametersXML(c);
			else if (cName == "SolverParameter")
				m_solverSettings.readXML(c);
			else if (cName == "ModelSettingsSalt")
				m_modelSettingsSalt.readXML(c);
			else if (cName == "ModelSettingsVOC")
				m_modelSettingsVOC.readXML(c);
			else
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Unknown element '%1' in 'Init' section.").arg(cName),
										  ZEK::MessageType::Warning, nullptr, -1);
		});
	}
}


// Sorts the children by element name. Names that are keywords of Init::intpara_t are themselves
// the elements of integer parameters; they are looked up last, so the fixed names above take
// precedence.
void Init::readGeneralParametersXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[Init::readGeneralParametersXML]";
	// Lists the elements that hold a single setting, where a second one would silently replace the
	// first. Parameters, flags and default initial conditions are not listed, because they share
	// one element name and occur once per entry.
	SectionReading::refuseRepeated(element, "Init::intpara_t", { "BalanceEquationModule", "FluxModules", "SourceModules",
		"Interval", "ClimateDataFilePath", "LambdaSelection" });
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		SectionReading::readChild(c, "Init", FUNC_ID, [&]() {
			const std::string & cName = c->ValueStr();
			if (cName == "BalanceEquationModule")
				m_balanceEquationModule = SectionReading::text(c);
			else if (cName == "FluxModules")
				readModules(c, m_fluxModules, FUNC_ID);
			else if (cName == "SourceModules")
				readModules(c, m_sourceModules, FUNC_ID);
			else if (cName == "Interval") {
				// the interval of the file replaces the default one as a whole, so that a file
				// giving Start and End does not keep the default Duration as well
				Interval iv;
				// Read into a local object first: if this throws, m_interval is still the previous
				// one.
				iv.readXML(c);
				m_interval = iv;
			}
			else if (cName == "ClimateDataFilePath")
				m_climateDataFilePath = ZEK::Path(SectionReading::text(c));
			else if (cName == "ZEK:Parameter") {
				// After each parameter all four location entries are checked, not just the one
				// read, so an entry that has not been read yet must pass the rule too.
				SectionReading::readParameter(c, "Init::para_t", m_para);
				// the location as the location widget takes it (a latitude of 200 Deg is none)
				for (para_t p : { P_Latitude, P_Longitude, P_Height, P_Albedo }) {
					const std::string problem = ParameterRules::locationProblem(m_para[p]);
					if (!problem.empty())
						throw ZEK::Exception(problem, FUNC_ID);
				}
			}
			else if (cName == "ZEK:Flag")
				SectionReading::readFlag(c, "Init::flag_t", m_flags);
			else if (cName == "DefaultInitialCondition")
				SectionReading::readParameter(c, "Init::defaultInitialCondition_t", m_defaultInitialCondition);
			else if (cName == "LambdaSelection") {
				try {
					m_lambdaSelection = SectionReading::readKeyword(c, "Init::lambdaSelection_t");
				}
				catch (ZEK::Exception & ex) {
					// Keeps the original error and adds which property it belongs to.
					throw ZEK::Exception(ex, "Invalid parameter value for LambdaSelection property.", FUNC_ID);
				}
			}
			else if (KeywordList::IsValidKeyword("Init::intpara_t", cName))
				m_intpara[KeywordList::Enumeration("Init::intpara_t", cName)].set(cName,
																				   ParameterRules::readInteger(c, FUNC_ID));
			else
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown element '%1' in 'Init' section.").arg(cName), FUNC_ID);
		});
	}
}


// Checks the interval's own rules first, then that start and duration stay within a size that time
// arithmetic can resolve.
void Init::checkParameters() const {
	const char * const FUNC_ID = "[Init::checkParameters]";
	try {
		m_interval.checkParameters();
		// a run whose end cannot be told from its start never ends
		const ZEK::Parameter & start = m_interval.m_para[Interval::IP_START];
		// Doubles get coarser with size: at 1e22 s neighbouring numbers lie about 2e6 s apart, so
		// adding 5 days (432000 s) changes nothing. The negated comparison refuses NaN as well.
		if (!(start.value <= PhysicalRange::maximum(PhysicalRange::SimulationDuration)))
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid simulation start %1: more than 1000 a after the start "
				"of the start year.").arg(valueText(start)), FUNC_ID);
		const ZEK::Parameter & duration = m_interval.m_para[Interval::IP_DURATION];
		// A named Duration decides; otherwise the length is End minus Start, for example 518400 -
		// 86400 = 432000 s.
		const bool byDuration = !duration.name.empty();
		const double seconds = byDuration ? duration.value
										  : m_interval.m_para[Interval::IP_END].value - start.value;
		const std::string problem = PhysicalRange::problem(PhysicalRange::SimulationDuration, seconds);
		if (!problem.empty()) {
			// The message quotes the duration as the user wrote it, or the computed seconds when
			// it came from Start and End.
			const std::string shown = byDuration ? valueText(duration)
				: ZEK::valueTextInUnit(seconds, ZEK::Unit("s"), 6) + " s from Start to End";
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid simulation duration %1: %2").arg(shown).arg(problem),
								 FUNC_ID);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Init has invalid parameters.", "[Init::checkParameters]");
	}
}

} // namespace KORVINA
