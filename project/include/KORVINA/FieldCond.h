#ifndef KORVINA_FieldCondH
#define KORVINA_FieldCondH

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <ZEK/Flag.h>
#include <ZEK/IntParameter.h>
#include <ZEK/Parameter.h>

#include <KORVINA/ClimateCond.h>

class TiXmlElement;

namespace KORVINA {

class Schedule;

/*! A source or sink inside the material (energy or water source, long-wave radiation in a cavity,
	air exchange, convective moisture source, ground-water flow, VOC source, rain source, heat
	exchanger, water convection, volume absorption). Assignments place it on element ranges.

	Like a boundary condition it refers to climate conditions by name or by a constant
	"value unit" text, one reference per climate quantity plus one additional climate
	(the ambient temperature). assignClimateCond() resolves them; constants become climate
	conditions owned by this field condition.

	Copies: a copy owns its own generated climate conditions; resolved references that point to
	generated conditions are re-linked to the copy's own ones, all other resolved references
	(into the model's climate conditions, the schedule) are kept.
*/
class FieldCond {
public:
	/*! Kinds of source (keywords of "FieldCond::condition_t"; GroundWaterFlow also reads "MediaFlow"). */
	enum condition_t {
		FT_EnergySource,
		FT_WaterSource,
		FT_LongWaveRadiation,
		FT_AirChange,
		FT_ConvectiveSource,
		FT_GroundWaterFlow,
		FT_VOCSource,
		FT_RainSource,
		FT_HeatExchanger,
		FT_WaterConvection,
		FT_VolumeAbsorption,
		NUM_FT
	};

	/*! Parameters (keywords of "FieldCond::para_t"). */
	enum para_t {
		FP_LeftEmissionCoefficient,		// ---
		FP_RightEmissionCoefficient,	// ---
		FP_TopEmissionCoefficient,		// ---
		FP_BottomEmissionCoefficient,	// ---
		FP_BackEmissionCoefficient,		// ---
		FP_FrontEmissionCoefficient,	// ---
		FP_AirPressure,					// Pa
		FP_MaxWaterContent,				// m3/m3
		FP_MinWaterContent,				// m3/m3
		FP_GasConvectionGastype,		// -
		FP_GasConvectionProportion,		// %
		FP_GasConvectionInclination,	// Deg
		FP_ConvectiveSourcekCL,			// m3/m2hPa
		FP_ConvectiveSourceHeight,		// m
		FP_ConvectiveSourcePressure,	// Pa
		FP_LimitT,						// C
		FP_LimitDeltaT,					// K
		FP_RainFraction,				// ---
		FP_HeatTransferCoefficient,		// W/K
		FP_Damping,						// ---
		FP_PhysicalHeight,				// m
		FP_Reflection,					// ---
		FP_Extinction,					// 1/m
		FP_Extinction2,					// 1/m
		FP_Extinction2Weight,			// ---
		NUM_FP
	};

	/*! Integer parameters (keywords of "FieldCond::intpara_t"). */
	enum intpara_t {
		FI_FlowDirection,
		FI_HeatingCooling,
		NUM_FI
	};

	/*! Flags (keywords of "FieldCond::flag_t"). */
	enum flag_t {
		FF_UseFlowRate,
		FF_LongWaveRadiationX,
		FF_LongWaveRadiationY,
		FF_LongWaveRadiationZ,
		FF_UseSource,
		NUM_FF
	};

	/*! Additional climate references (keywords of "FieldCond::additionalClimate_t"). */
	enum additionalClimate_t {
		AC_AmbientTemperature,
		NUM_AC
	};

	/*! One link of the water convection model: two element indices (-1 = none) and three numbers. */
	struct WaterConvectionLink {
		int		m_elementIndex1 = -1;
		int		m_elementIndex2 = -1;
		double	m_values[3] = {0, 0, 0};
	};

	/*! Grid indices (i, j, k) of an element. */
	typedef std::tuple<unsigned int, unsigned int, unsigned int> GridIndex;

	/*! The climate quantity each additional climate must have (AmbientTemperature -> Temperature).
		Built once at start-up and never changed, so it may be read from any thread.
	*/
	static const std::map<int, ClimateCond::condition_t> additionalClimateQuantity;

	/*! Undefined type, everything empty. */
	FieldCond();
	/*! Copy; see the class description for what a copy keeps. */
	FieldCond(const FieldCond & other);
	/*! Move; resolved references stay valid. */
	FieldCond(FieldCond && other) noexcept = default;
	/*! Copy assignment; see the class description. */
	FieldCond & operator=(const FieldCond & other);
	/*! Move assignment. */
	FieldCond & operator=(FieldCond && other) noexcept = default;

	/*! Reads a FieldCondition element. */
	void readXML(const TiXmlElement * element);

	/*! Validates the parameters of the type; throws a ZEK::Exception on the first violation. */
	void checkParameters() const;

	/*! Resolves the climate references and the additional climate reference against the model's
		climate conditions. The references point into climateConds or into m_generatedClimateConds,
		which must not be resized or moved while they are used.
	*/
	void assignClimateCond(const std::vector<ClimateCond> & climateConds);

	/*! The stored depths (element height, depth of top face, depth of bottom face) of element
		(i, j, k), or three zeros. */
	std::array<double, 3> elementDepths(unsigned int i, unsigned int j, unsigned int k) const;

	/*! The stored (lower, upper) water convection links of element (i, j, k), or two empty links. */
	std::pair<WaterConvectionLink, WaterConvectionLink> waterConvectionLinks(unsigned int i, unsigned int j,
																			 unsigned int k) const;

	/*! True when the flag is set and on. */
	bool flagOn(flag_t f) const { return !m_flag[f].name.empty() && m_flag[f].state; }
	/*! True when the parameter is set. */
	bool paraSet(para_t p) const { return !m_para[p].name.empty(); }

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends an empty comment and the FieldCondition element. Throws for an undefined type. */
	void writeXML(TiXmlElement * parent) const;

	/*! The kind of source. */
	condition_t				m_type = NUM_FT;
	/*! Identifies the condition. */
	std::string				m_name;
	/*! Parameters, indexed by para_t. */
	ZEK::Parameter			m_para[NUM_FP];
	/*! Integer parameters, indexed by intpara_t. */
	ZEK::IntParameter		m_intPara[NUM_FI];
	/*! Flags, indexed by flag_t. */
	ZEK::Flag				m_flag[NUM_FF];
	/*! Schedule in which the condition is active; empty = always. */
	std::string				m_scheduleName;
	/*! Per climate quantity: climate condition name or constant "value unit"; empty = not used. */
	std::string				m_ccReferences[ClimateCond::NUM_CT];
	/*! Additional climate references, indexed by additionalClimate_t. */
	std::string				m_additionalCCReferences[NUM_AC];
	/*! Name of an output file definition whose value controls the source. */
	std::string				m_sensorOutputReference;
	/*! Name of an interface. */
	std::string				m_otherInterfaceReference;

	/*! Resolved climate conditions (non-owning): NUM_CT by quantity, then NUM_AC additional ones. */
	const ClimateCond *		m_climateConds[ClimateCond::NUM_CT + NUM_AC] = {};
	/*! Climate conditions generated for constant references, one slot per entry of m_climateConds. */
	std::vector<ClimateCond>	m_generatedClimateConds;
	/*! Resolved schedule (non-owning), set by the simulation model. */
	const Schedule *		m_schedule = nullptr;
	/*! Elements the condition acts on, filled by the simulation model. */
	std::vector<unsigned int>	m_elementIndices;
	/*! Index of the resolved sensor output, -1 = not resolved. */
	int						m_sensorOutputIndex = -1;
	/*! Latest value of the sensor output. */
	double					m_lastSensorValue = -1.0;
	/*! Per column (j, k): coordinate of the top of the column. */
	std::map<std::pair<unsigned int, unsigned int>, double>		m_surfaceLevel;
	/*! Per element (i, j, k): element height, depth of its top face and of its bottom face below the surface. */
	std::map<GridIndex, std::array<double, 3> >						m_elementDepths;
	/*! Per element (i, j, k): lower and upper water convection link. */
	std::map<GridIndex, std::pair<WaterConvectionLink, WaterConvectionLink> >	m_waterConvectionLinks;
};

} // namespace KORVINA

#endif // KORVINA_FieldCondH
