#ifndef KORVINA_InitH
#define KORVINA_InitH

#include <map>
#include <string>

#include <ZEK/Flag.h>
#include <ZEK/IntParameter.h>
#include <ZEK/Parameter.h>
#include <ZEK/Path.h>

#include <KORVINA/Interval.h>
#include <KORVINA/ModelSettingsSalt.h>
#include <KORVINA/ModelSettingsVOC.h>
#include <KORVINA/SolverSettings.h>

class TiXmlElement;

namespace KORVINA {

/*! The Init section of a project: model modules, simulation period, location and time settings,
	physical model switches, default initial conditions, the location's climate data file and
	the solver, salt and VOC model settings.
*/
class Init {
public:
	/*! Parameters (keywords of "Init::para_t"). */
	enum para_t {
		P_IsothermalTRef,	// Keyword: IsothermalTRef	[C]
		P_Longitude,		// Keyword: Longitude		[Deg]
		P_Latitude,			// Keyword: Latitude		[Deg]
		P_Height,			// Keyword: Height			[m]
		P_Albedo,			// Keyword: Albedo			[---]
		NUM_P
	};

	/*! Integer parameters (keywords of "Init::intpara_t"). */
	enum intpara_t {
		IP_StartYear,		// Keyword: StartYear
		IP_TimeZone,		// Keyword: TimeZone
		NUM_IP
	};

	/*! Flags (keywords of "Init::flag_t"). */
	enum flag_t {
		F_UseKirchhoffPotential,	// Keyword: UseKirchhoffPotential
		F_UseBouyancyLiquid,		// Keyword: UseBouyancyLiquid
		F_UseBouyancyGas,			// Keyword: UseBouyancyGas
		F_PreventOverfilling,		// Keyword: PreventOverfilling
		F_UseIce,					// Keyword: UseIce
		F_UseCustomLocation,		// Keyword: UseCustomLocation
		F_UseStrictMaterialChecks,	// Keyword: UseStrictMaterialChecks
		F_UseUpperTemperatureLimit,	// Keyword: UseUpperTemperatureLimit
		NUM_F
	};

	/*! Default initial conditions (keywords of "Init::defaultInitialCondition_t"). */
	enum defaultInitialCondition_t {
		DIC_DefaultTemperature,			// Keyword: DefaultTemperature		[C]
		DIC_DefaultRelativeHumidity,	// Keyword: DefaultRelativeHumidity	[%]
		NUM_DIC
	};

	/*! Which thermal conductivity of the materials is used (keywords of "Init::lambdaSelection_t"). */
	enum lambdaSelection_t {
		LS_LambdaDry,				// Keyword: LambdaDry
		LS_LambdaDesign,			// Keyword: LambdaDesign
		LS_LambdaMoistureDependent,	// Keyword: LambdaMoistureDependent
		NUM_LS
	};

	/*! The defaults: module "BEHeat", 0 d + 5 d, start year 2007, 20 C / 80 %, and so on. */
	Init();

	/*! Reads an Init element. Unknown children give a warning. Throws a ZEK::Exception. */
	void readXML(const TiXmlElement * element);

	/*! Reads a SimulationParameter element. Unknown children are errors. Throws a ZEK::Exception. */
	void readGeneralParametersXML(const TiXmlElement * element);

	/*! Checks the simulation interval: the interval's own rules, a start within 1000 a of the
		start year and a duration in the range of PhysicalRange::SimulationDuration. Throws a
		ZEK::Exception naming the refused value. */
	void checkParameters() const;

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends the comment, the Init element and the separator when this Init differs from a
		default Init; with detailedOutput also values equal to the defaults are written. */
	void writeXML(TiXmlElement * parent, bool detailedOutput) const;
	/*! Appends the SimulationParameter element. */
	void writeGeneralParametersXML(TiXmlElement * parent, bool detailedOutput) const;
	/*! True when any setting differs from other's. */
	bool operator!=(const Init & other) const;
	bool operator==(const Init & other) const { return !(*this != other); }

	/*! Identifier of the balance-equation module. */
	std::string							m_balanceEquationModule;
	/*! Extra flux modules: identifier to the text of its overrides attribute. */
	std::map<std::string, std::string>	m_fluxModules;
	/*! Extra source modules: identifier to the text of its overrides attribute. */
	std::map<std::string, std::string>	m_sourceModules;
	/*! The simulated time interval. */
	Interval							m_interval;
	/*! Parameters, indexed by para_t. */
	ZEK::Parameter						m_para[NUM_P];
	/*! Integer parameters, indexed by intpara_t. */
	ZEK::IntParameter					m_intpara[NUM_IP];
	/*! Flags, indexed by flag_t. */
	ZEK::Flag							m_flags[NUM_F];
	/*! Default initial conditions, indexed by defaultInitialCondition_t. */
	ZEK::Parameter						m_defaultInitialCondition[NUM_DIC];
	/*! Numerical solver settings. */
	SolverSettings						m_solverSettings;
	/*! Salt model settings. */
	ModelSettingsSalt					m_modelSettingsSalt;
	/*! VOC model settings. */
	ModelSettingsVOC					m_modelSettingsVOC;
	/*! Climate data file of the location; emptied when nothing needs it. */
	ZEK::Path							m_climateDataFilePath;
	/*! Which thermal conductivity is used (lambdaSelection_t). */
	int									m_lambdaSelection = LS_LambdaMoistureDependent;
};

} // namespace KORVINA

#endif // KORVINA_InitH
