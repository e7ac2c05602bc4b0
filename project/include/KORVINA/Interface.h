#ifndef KORVINA_InterfaceH
#define KORVINA_InterfaceH

#include <memory>
#include <string>
#include <vector>

#include <ZEK/Flag.h>
#include <ZEK/Parameter.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>

class TiXmlElement;

namespace KORVINA {

class InterfaceModelBase;
class InterfaceDataBase;

/*! One surface of the construction and how it exchanges heat, moisture and other quantities
	with its surroundings. A Detailed interface lists its boundary conditions by name; the
	engineering types (indoor, outdoor, ground contact) name a standard climate model whose
	interface model generates the boundary and climate conditions.

	Copies share the interface model (a std::shared_ptr). The per-interface data of the physics
	modules (m_modelData) has one owner: a copy starts without it.
*/
class Interface {
public:
	/*! Kind of interface (keywords of "Interface::type_t"). */
	enum type_t {
		IT_EngineeringIndoor,	// Keyword: EngineeringIndoor
		IT_EngineeringOutdoor,	// Keyword: EngineeringOutdoor
		IT_Detailed,			// Keyword: Detailed
		IT_GroundContact,		// Keyword: GroundContact
		IT_External,			// Keyword: External
		NUM_IT
	};

	/*! Indoor climate models (keywords of "Interface::climateTypeIndoor_t"). */
	enum climateTypeIndoor_t {
		CTI_IndoorDIN4108_2001Downwards,
		CTI_IndoorDIN4108_2001Horizontal,
		CTI_IndoorDIN4108_2014,
		CTI_IndoorWTA,
		CTI_IndoorWTA2025,
		CTI_IndoorASHRAE160Simplified,
		CTI_IndoorASHRAE160Intermediate,
		CTI_IndoorUserData,
		NUM_CTI
	};

	/*! Moisture-load classes of the WTA indoor models (keywords of "Interface::indoorWTAType_t"). */
	enum indoorWTAType_t {
		IWTA_IndoorWTALowLoad,
		IWTA_IndoorWTANormalLoad,
		IWTA_IndoorWTANormalp5Load,
		IWTA_IndoorWTAHighLoad,
		IWTA_IndoorWTAUserData,
		NUM_IWTA
	};

	/*! Moisture generation of the ASHRAE 160 intermediate model
		(keywords of "Interface::indoorASHRAE160Occupancy_t").
	*/
	enum indoorASHRAE160Occupancy_t {
		IAO_ASHRAE160Residential,
		IAO_ASHRAE160UserDefinedMoisture,
		NUM_IAO
	};

	/*! Ventilation of the ASHRAE 160 intermediate model
		(keywords of "Interface::indoorASHRAE160Ventilation_t").
	*/
	enum indoorASHRAE160Ventilation_t {
		IAV_ASHRAE160VentDefaultStandard,
		IAV_ASHRAE160VentDefaultAirtight,
		IAV_ASHRAE160VentUserDefined,
		NUM_IAV
	};

	/*! Outdoor climate models (keywords of "Interface::climateTypeOutdoor_t"). */
	enum climateTypeOutdoor_t {
		CTO_OutdoorDIN4108,
		CTO_OutdoorUserData,
		CTO_OutdoorASHRAE160,
		NUM_CTO
	};

	/*! Ground climate models (keywords of "Interface::climateTypeGround_t"). */
	enum climateTypeGround_t {
		CTG_GroundDIN4108_B2_G1M,
		CTG_GroundDIN4108_3_L1M,
		CTG_GroundDIN4108_3_Critical,
		CTG_GroundWTA_6_2_2025,
		NUM_CTG
	};

	/*! Kinds of co-simulation exchange (keywords of "Interface::fmuInterface_t"). */
	enum fmuInterface_t {
		FMU_Thermal,		// Keyword: FMUThermal
		FMU_Hygrothermal,	// Keyword: FMUHygrothermal
		NUM_FMU
	};

	/*! What lies on the other side of the surface (keywords of "Interface::otherSideType_t"). */
	enum otherSideType_t {
		OST_SideIndoor,
		OST_SideOutdoor,
		OST_SideGround,
		OST_SideWater,
		OST_SideOther,
		NUM_OST
	};

	/*! Co-simulation input variables (keywords of "Interface::fmuInputVariables_t"). */
	enum fmuInputVariables_t {
		FIV_Temperature,
		FIV_RelativeHumidity,
		FIV_WaterFlux,
		FIV_WaterFluxTemperature,
		NUM_FIV
	};

	/*! Parameters (keywords of "Interface::para_t"). */
	enum para_t {
		IP_Orientation,
		IP_Inclination,
		IP_Area,
		IP_CustomIndoorTemperature,
		IP_CustomIndoorRelativeHumidity,
		IP_CustomIndoorHeatTransferCoefficient,
		IP_CustomIndoorVaporTransferCoefficient,
		IP_OutdoorHeatTransferCoefficient,
		IP_OutdoorConvectiveHeatTransferCoefficient,
		IP_OutdoorRadiantHeatTransferCoefficient,
		IP_OutdoorVaporTransferCoefficient,
		IP_OutdoorSdValue,
		IP_OutdoorAdsorptionCoefficient,
		IP_OutdoorEmissionCoefficient,
		IP_OutdoorRainShelteringCoefficient,
		IP_ASHRAE160RainExposureFactor,
		IP_ASHRAE160RainDepositionFactor,
		IP_WTALowTemperature,
		IP_WTAHighTemperature,
		IP_WTALowRelativeHumidity,
		IP_WTAHighRelativeHumidity,
		IP_ASHRAE160Bedrooms,
		IP_ASHRAE160MoistureGenerationRate,
		IP_ASHRAE160BuildingVolume,
		IP_ASHRAE160AirChangeRate,
		IP_ASHRAE160VentilationRate,
		IP_ASHRAE160HumiditySetpoint,
		IP_GroundDepth,
		IP_GroundMaterialDiffusivity,
		IP_GroundPhaseShiftSurface,
		IP_GroundRelativeHumidity,
		IP_GroundCapillaryPressure,
		NUM_IP
	};

	/*! Flags (keywords of "Interface::flag_t"). */
	enum flag_t {
		IF_UseHeatCond,
		IF_UseVapDiff,
		IF_UseShortWaveRadiation,
		IF_UseLongWaveRadiation,
		IF_UseStandardRain,
		IF_UseIndoorCooling,
		IF_ASHRAE160JettedTub,
		IF_ASHRAE160Dehumidify,
		IF_UseGroundLiquidTransport,
		NUM_IF
	};

	/*! Per-interface data of the physics modules; owned by the interface. */
	class ModelData {
	public:
		virtual ~ModelData() = default;
	};

	/*! One boundary side of the calculation grid as the pipe collector geometry needs it. The
		simulation model fills one entry per side (the side number is the index), with the
		extents of the element that lies next to the side inside the construction; the weight
		is written back by updatePipeParameters().
	*/
	struct PipeSide {
		/*! 0 = face normal to x, 1 = face normal to y, other values = other faces. */
		int		m_direction = 0;
		/*! True when an element lies on the lower-coordinate side of the face. */
		bool	m_hasLowerElement = false;
		/*! Centre of the face, in m. */
		double	m_x = 0;
		double	m_y = 0;
		/*! Width (x extent) and height (y extent) of the element next to the face, in m. */
		double	m_elementWidth = 0;
		double	m_elementHeight = 0;
		/*! Area of the face, in m2. */
		double	m_area = 0;
		/*! Share of the pipe circumference seen through this face (written). */
		double	m_weight = 0;
	};

	/*! The lowest temperature in K the solver computes a construction's state with: it holds a
		colder state there. An indoor temperature an interface gives must not lie below it. */
	static constexpr double TEMPERATURE_MIN = 150;
	/*! The highest temperature in K the solver computes a moist material's state with: it holds a
		warmer state there. An indoor temperature an interface gives must not lie above it. */
	static constexpr double TEMPERATURE_MAX = 373.15;

	/*! Undefined type and selectors, Orientation 0 Deg and Inclination 90 Deg, nothing else set. */
	Interface();
	/*! Copies every member except the physics data; the interface model is shared. */
	Interface(const Interface & other);
	Interface(Interface && other) noexcept;
	Interface & operator=(const Interface & other);
	Interface & operator=(Interface && other) noexcept;
	~Interface();

	/*! Reads an Interface element, then creates the interface model and lets it generate.
		Throws a ZEK::Exception.
	*/
	void readXML(const TiXmlElement * element);

	/*! Checks orientation and inclination (and the area of External interfaces), the heat and
		vapour exchange coefficients the selected climate model takes over by the rule of the
		boundary conditions (BoundaryCond::checkExchangeCoefficient()), and every parameter the model
		takes against what it computes with (checkModelLimits()). Throws a ZEK::Exception.
	*/
	void checkParameters() const;

	/*! Resolves m_bcReferences against the boundary conditions (first of equal name) into
		m_assignedBoundaryConds. The references point into bcs, which must not change while they
		are used. Throws a ZEK::Exception for an undefined name.
	*/
	void assignBoundaryCond(const std::vector<BoundaryCond> & bcs);

	/*! The climate-model input record of the selected standard model, or none. Throws a
		ZEK::Exception for a parameter in a wrong unit or out of range ("ASHRAE160Bedrooms" below 1,
		beyond the integer range or not a number; a negative "GroundDepth"). When
		exchangeCoefficients is given, the heat and vapour exchange coefficients the record takes
		over from the parameters are appended to it; when taken is given, every parameter the record
		takes over is appended to it.
	*/
	std::unique_ptr<InterfaceDataBase> createInterfaceData(std::vector<para_t> * exchangeCoefficients = nullptr,
														   std::vector<para_t> * taken = nullptr) const;

	/*! Turns this engineering interface into a detailed one: target gets the name, parameters and
		flags, a fresh model of this interface's key, and the names of the generated boundary
		conditions; the generated climate and boundary conditions are appended to the vectors.
		A generation that fails throws a ZEK::Exception (the surface must not become adiabatic
		silently), and so does a parameter taken over that the check refuses (an exchange
		coefficient by the boundary conditions' rule, any other by checkModelLimits()); nothing is
		appended then.
	*/
	void generateDetailedInterface(Interface & target, std::vector<BoundaryCond> & bcs,
								   std::vector<ClimateCond> & ccs) const;

	/*! Computes the pipe weights of the sides in m_sideIndices for the first pipe collector
		boundary condition of type HeatConduction among m_assignedBoundaryConds; without one
		nothing changes. Also sorts m_sideIndices and sets m_totalArea. Throws a ZEK::Exception
		when the assigned sides do not fit the pipe fraction.
	*/
	void updatePipeParameters(std::vector<PipeSide> & sides);

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Sets up the interface model for the current type and climate choices: creates the model,
		builds the interface data and lets the model generate its climate data and conditions;
		on success the generated boundary conditions are added to m_bcReferences. A previous model
		is released (copies made before keep it). Throws a ZEK::Exception. */
	void setInterfaceModel();

	/*! Appends the Interface element: set parameters (Orientation 0 Deg and Inclination 90 Deg left
		out), named flags, boundary-condition references and the climate model choices that differ
		from a new interface. Throws for an undefined type. */
	void writeXML(TiXmlElement * parent) const;

	/*! The interface model (non-owning view), null when none was created. */
	InterfaceModelBase * interfaceModel() const { return m_interfaceModel.get(); }

	/*! True when the parameter is set. */
	bool paraSet(para_t p) const { return !m_para[p].name.empty(); }
	/*! True when the flag is set and on. */
	bool flagOn(flag_t f) const { return !m_flag[f].name.empty() && m_flag[f].state; }

	/*! Identifies the interface; assignments refer to it. */
	std::string						m_name;
	/*! Kind of interface. */
	type_t							m_type = NUM_IT;
	/*! Parameters, indexed by para_t. */
	ZEK::Parameter					m_para[NUM_IP];
	/*! Flags, indexed by flag_t. */
	ZEK::Flag						m_flag[NUM_IF];
	climateTypeIndoor_t				m_climateTypeIndoor = NUM_CTI;
	indoorWTAType_t					m_indoorWTAType = NUM_IWTA;
	indoorASHRAE160Occupancy_t		m_indoorASHRAE160OccupancyType = NUM_IAO;
	indoorASHRAE160Ventilation_t	m_indoorASHRAE160VentilationType = NUM_IAV;
	climateTypeOutdoor_t			m_climateTypeOutdoor = NUM_CTO;
	climateTypeGround_t				m_climateTypeGround = NUM_CTG;
	fmuInterface_t					m_fmuInterfaceType = FMU_Thermal;
	/*! Co-simulation inputs, indexed by fmuInputVariables_t (not read from the project file). */
	ZEK::Parameter					m_fmuInputs[NUM_FIV];
	/*! Names of the boundary conditions acting on the interface, in file order. */
	std::vector<std::string>		m_bcReferences;
	/*! Resolved boundary conditions per BoundaryCond::condition_t (non-owning). */
	std::vector<const BoundaryCond*>	m_assignedBoundaryConds[BoundaryCond::NUM_BT];
	/*! What lies on the other side of the surface. */
	otherSideType_t					m_otherSideType = NUM_OST;
	/*! Surface number in the solar radiation model; -1 while none is registered (interfaces
		without orientation never get one). */
	int								m_radiationSurfaceId = -1;
	/*! Numbers of the simulation model's boundary sides that carry the interface. */
	std::vector<unsigned int>		m_sideIndices;
	/*! Sum of the areas of those sides, in m2. */
	double							m_totalArea = 0;
	/*! Physics data of the interface (one owner; copies start without). */
	std::unique_ptr<ModelData>		m_modelData;
	/*! Generator of boundary and climate conditions, shared by copies. */
	std::shared_ptr<InterfaceModelBase>	m_interfaceModel;

private:
	/*! Throws, at location, for the first of the listed exchange coefficients that the boundary
		conditions' rule refuses, naming the parameter and the interface. */
	void checkExchangeCoefficients(const std::vector<para_t> & coefficients, const char * location) const;
	/*! Throws, at location, for a value beyond what the record's model can compute with (a ground
		capillary pressure above -1 Pa; of the taken parameters, one that is no finite number or lies
		outside its physical range: a share outside 0 to 1, a negative sd value, factor or rate, a
		zero volume, air change rate or diffusivity the model divides by, a temperature outside
		TEMPERATURE_MIN to TEMPERATURE_MAX, an exchange coefficient above its physical range), naming
		the parameter and the interface. */
	void checkModelLimits(const std::vector<para_t> & taken, const char * location) const;
};

} // namespace KORVINA

#endif // KORVINA_InterfaceH
