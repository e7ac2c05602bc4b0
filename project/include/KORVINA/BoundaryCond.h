#ifndef KORVINA_BoundaryCondH
#define KORVINA_BoundaryCondH

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <ZEK/Flag.h>
#include <ZEK/IntParameter.h>
#include <ZEK/Parameter.h>

#include <KORVINA/ClimateCond.h>

class TiXmlElement;

namespace KORVINA {

class ContactCond;
class Schedule;

/*! One exchange process at a construction surface (heat conduction, vapour diffusion,
	wind-driven rain, radiation, water contact, ...). Interfaces list the boundary conditions
	that act on them by name.

	The climate references (one per climate quantity) name climate conditions or hold a
	constant "value unit" text; assignClimateCond() resolves them. Constants become climate
	conditions owned by this boundary condition (m_generatedClimateConds).

	Copies: a copy owns its own generated climate conditions; resolved references that point to
	generated conditions are re-linked to the copy's own ones, all other resolved references
	(into the model's climate conditions, schedule, contact condition) are kept.
*/
class BoundaryCond {
public:
	/*! Exchange processes (keywords of "BoundaryCond::condition_t"). */
	enum condition_t {
		BT_HeatConduction,
		BT_VaporDiffusion,
		BT_WindDrivenRain,
		BT_ShortWaveRadiation,
		BT_LongWaveRadiation,
		BT_WaterContact,
		BT_AirConvection,
		BT_VOCDiffusion,
		BT_SolutionContact,
		NUM_BT
	};

	/*! Models (keywords of "BoundaryCond::kind_t"). */
	enum kind_t {
		BK_SurfaceValue,
		BK_ImposedFlux,
		BK_Exchange,
		BK_ExchangeVelocity,
		BK_PipeCollectorModel,
		BK_StandardRainModel,
		BK_ASHRAE160RainModel,
		BK_StandardRadiationModel,
		BK_LongWaveComponents,
		BK_HydrostaticProfile,
		BK_FlowCoefficientModel,
		NUM_BK
	};

	/*! Parameters (keywords of "BoundaryCond::para_t"). */
	enum para_t {
		BP_ExchangeCoefficient,
		BP_ExchangeSlope,
		BP_ExchangeExponent,
		BP_ExposureCoefficient,
		BP_RainExposureFactor,
		BP_RainDepositionFactor,
		BP_MinRainTemperature,
		BP_SurfaceAbsorptionCoefficient,
		BP_SurfaceEmissionCoefficient,
		BP_SDValue,
		BP_PipeCollectorDiameter,
		BP_PipeCollectorThickness,
		BP_PipeCollectorLength,
		BP_PipeCollectorThermalConductivity,
		BP_PipeCollectorFluidHeatCapacity,
		BP_PipeCollectorModelFraction,
		BP_PipeCollectorGlycolContent,
		BP_FlowCoefficient,
		BP_SurfaceLiquidFraction,
		NUM_BP
	};

	/*! Integer parameters (keywords of "BoundaryCond::intpara_t"). */
	enum intpara_t {
		BI_HeatingCooling,
		BI_HP_GlycolKind,
		NUM_BI
	};

	/*! Flags (keywords of "BoundaryCond::flag_t"). */
	enum flag_t {
		BF_UseVaporPressure,
		BF_IncludeRHandClouds,
		BF_IncludeGround,
		BF_FluidSettingsHeatPipe,
		NUM_BF
	};

	/*! Output switches of the pipe collector model (keywords of "BoundaryCond::output_t"). */
	enum output_t {
		BO_PipeCollectorTr,
		BO_PipeCollectorQdot,
		BO_PipeCollectorT0,
		BO_PipeCollectorHP,
		NUM_BO
	};

	/*! Outputs that a boundary condition of a type and kind offers: condition_t ->
		list of (kind_t, output_t). Filled by the first construction when empty.
	*/
	static std::map<int, std::vector<std::pair<int, int> > > availableOutputs;

	/*! Undefined type and kind, everything empty; fills availableOutputs when it is empty. */
	BoundaryCond();
	/*! Copy; see the class description for what a copy keeps. */
	BoundaryCond(const BoundaryCond & other);
	/*! Move; resolved references stay valid (the generated conditions move with their storage). */
	BoundaryCond(BoundaryCond && other) noexcept = default;
	/*! Copy assignment; see the class description. */
	BoundaryCond & operator=(const BoundaryCond & other);
	/*! Move assignment. */
	BoundaryCond & operator=(BoundaryCond && other) noexcept = default;

	/*! Reads a BoundaryCondition element. */
	void readXML(const TiXmlElement * element);

	/*! Validates the heat and vapour exchange coefficients (not negative, finite) and the pipe
		collector model. */
	void checkParameters() const;

	/*! The rule for an exchange coefficient of a condition of type HeatConduction or
		VaporDiffusion, wherever it is given (here or on an interface that generates the
		condition): throws, at location, when para is set and its value (in the base unit) is
		negative or no finite number. Large values stay: stored projects use them for a surface
		that follows its climate. Other types: nothing is checked. */
	static void checkExchangeCoefficient(condition_t type, const ZEK::Parameter & para, const char * location);

	/*! Resolves the climate references against the model's climate conditions. The references
		point into climateConds or into m_generatedClimateConds, which must not be resized or
		moved while they are used.
	*/
	void assignClimateCond(const std::vector<ClimateCond> & climateConds);

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends an empty comment and the BoundaryCondition element. Throws for an undefined type
		or kind. */
	void writeXML(TiXmlElement * parent) const;

	/*! True when the flag is set and on. */
	bool flagOn(flag_t f) const { return !m_flag[f].name.empty() && m_flag[f].state; }

	/*! The exchange process. */
	condition_t				m_type = NUM_BT;
	/*! The model used for it. */
	kind_t					m_kind = NUM_BK;
	/*! Identifies the condition; interfaces refer to it. */
	std::string				m_name;
	/*! Parameters, indexed by para_t. */
	ZEK::Parameter			m_para[NUM_BP];
	/*! Integer parameters, indexed by intpara_t. */
	ZEK::IntParameter		m_intPara[NUM_BI];
	/*! Flags, indexed by flag_t. */
	ZEK::Flag				m_flag[NUM_BF];
	/*! Output switches of the pipe collector model, indexed by output_t. */
	ZEK::Flag				m_outputs[NUM_BO];
	/*! Name of the schedule in which the condition is active; empty = always. */
	std::string				m_scheduleName;
	/*! Per climate quantity: name of a climate condition or a constant "value unit"; empty = not used. */
	std::string				m_ccReferences[ClimateCond::NUM_CT];
	/*! Name of another interface (pipe collector model). */
	std::string				m_otherInterfaceReference;
	/*! Name of a contact condition. */
	std::string				m_contactConditionName;

	/*! Resolved climate conditions per quantity (non-owning), filled by assignClimateCond(). */
	const ClimateCond *		m_climateConds[ClimateCond::NUM_CT] = {};
	/*! Climate conditions generated for constant references, one slot per quantity. */
	std::vector<ClimateCond>	m_generatedClimateConds;
	/*! Resolved schedule (non-owning), set by the simulation model from m_scheduleName. */
	const Schedule *		m_schedule = nullptr;
	/*! Resolved foil contact condition of a vapour diffusion condition (non-owning), set by the model. */
	const ContactCond *		m_contactCond = nullptr;
};

} // namespace KORVINA

#endif // KORVINA_BoundaryCondH
