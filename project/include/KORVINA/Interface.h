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

namespace KORVINA_MODEL {
	class BoundarySide;
}

namespace KORVINA {

class InterfaceModelBase;
class InterfaceDataBase;

/*! One surface of the construction and the way it exchanges heat, moisture and other
	quantities with its surroundings.

	A Detailed interface lists its boundary conditions by name. Engineering interfaces
	(indoor, outdoor, ground contact) select a standard climate model; their interface model
	generates the boundary and climate conditions. Copies share the interface model; the
	per-interface data of the physics modules (m_modelData) has one owner and is never copied.
*/
class Interface {
public:
	/*! Kinds of interfaces (keywords of "Interface::type_t"). */
	enum type_t {
		IT_EngineeringIndoor,
		IT_EngineeringOutdoor,
		IT_Detailed,
		IT_GroundContact,
		IT_External,
		NUM_IT
	};

	/*! Standard indoor climates (keywords of "Interface::climateTypeIndoor_t"). */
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

	/*! Moisture-load classes of the WTA indoor climates (keywords of "Interface::indoorWTAType_t"). */
	enum indoorWTAType_t {
		IWTA_IndoorWTALowLoad,
		IWTA_IndoorWTANormalLoad,
		IWTA_IndoorWTANormalp5Load,
		IWTA_IndoorWTAHighLoad,
		IWTA_IndoorWTAUserData,
		NUM_IWTA
	};

	/*! Moisture generation of the ASHRAE 160 intermediate model. */
	enum indoorASHRAE160Occupancy_t {
		IAO_ASHRAE160Residential,
		IAO_ASHRAE160UserDefinedMoisture,
		NUM_IAO
	};

	/*! Ventilation of the ASHRAE 160 intermediate model. */
	enum indoorASHRAE160Ventilation_t {
		IAV_ASHRAE160VentDefaultStandard,
		IAV_ASHRAE160VentDefaultAirtight,
		IAV_ASHRAE160VentUserDefined,
		NUM_IAV
	};

	/*! Standard outdoor climates (keywords of "Interface::climateTypeOutdoor_t"). */
	enum climateTypeOutdoor_t {
		CTO_OutdoorDIN4108,
		CTO_OutdoorUserData,
		CTO_OutdoorASHRAE160,
		NUM_CTO
	};

	/*! Standard ground climates (keywords of "Interface::climateTypeGround_t"). */
	enum climateTypeGround_t {
		CTG_GroundDIN4108_B2_G1M,
		CTG_GroundDIN4108_3_L1M,
		CTG_GroundDIN4108_3_Critical,
		CTG_GroundWTA_6_2_2025,
		NUM_CTG
	};

	/*! Kinds of co-simulation exchange (keywords of "Interface::fmuInterface_t"). */
	enum fmuInterface_t {
		FMU_Thermal,
		FMU_Hygrothermal,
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

	/*! Undefined type and selectors, Orientation 0 Deg and Inclination 90 Deg, all else empty. */
	Interface() {
		m_para[IP_Orientation] = ZEK::Parameter("Orientation", 0, "Deg");
		m_para[IP_Inclination] = ZEK::Parameter("Inclination", 90, "Deg");
	}
	/*! Copies every member except m_modelData (the copy starts without it); shares the model. */
	Interface(const Interface & other) { copyFrom(other); }
	/*! Copy assignment with the same rules as the copy constructor. */
	Interface & operator=(const Interface & other) {
		if (this != &other) {
			copyFrom(other);
			m_modelData.reset();
		}
		return *this;
	}
	Interface(Interface && other) noexcept = default;
	Interface & operator=(Interface && other) noexcept = default;
	~Interface() = default;

	/*! Reads an Interface element, creates the interface model and lets it generate once. */
	void readXML(const TiXmlElement * element);
	/*! Checks orientation, inclination and (External only) area. */
	void checkParameters() const;
	/*! Resolves m_bcReferences against the given boundary conditions. */
	void assignBoundaryCond(const std::vector<BoundaryCond> & boundaryConds);
	/*! The climate-model input record matching the selectors, or none. */
	std::unique_ptr<InterfaceDataBase> createInterfaceData() const;
	/*! Fills target with the detailed form of this (engineering) interface and appends the
		generated conditions. */
	void generateDetailedInterface(Interface & target, std::vector<BoundaryCond> & boundaryConds,
								   std::vector<ClimateCond> & climateConds) const;
	/*! Pipe collector geometry: writes the weights of the sides that carry this interface. */
	void updatePipeParameters(std::vector<KORVINA_MODEL::BoundarySide> & sides);
	/*! The interface model (non-owning view). */
	InterfaceModelBase * interfaceModel() const { return m_interfaceModel.get(); }

	/*! True when the flag is set and on. */
	bool flagOn(flag_t f) const { return !m_flag[f].name.empty() && m_flag[f].state; }
	/*! True when the parameter is set. */
	bool paraSet(para_t p) const { return !m_para[p].name.empty(); }

	/*! Identifies the interface; assignments refer to it. */
	std::string				m_name;
	/*! Kind of interface. */
	type_t					m_type = NUM_IT;
	/*! Parameters, indexed by para_t. */
	ZEK::Parameter			m_para[NUM_IP];
	/*! Flags, indexed by flag_t. */
	ZEK::Flag				m_flag[NUM_IF];
	/*! Standard indoor climate. */
	climateTypeIndoor_t		m_climateTypeIndoor = NUM_CTI;
	/*! Moisture-load class of the WTA indoor climates. */
	indoorWTAType_t			m_indoorWTAType = NUM_IWTA;
	/*! Moisture generation of the ASHRAE 160 intermediate model. */
	indoorASHRAE160Occupancy_t		m_indoorASHRAE160OccupancyType = NUM_IAO;
	/*! Ventilation of the ASHRAE 160 intermediate model. */
	indoorASHRAE160Ventilation_t	m_indoorASHRAE160VentilationType = NUM_IAV;
	/*! Standard outdoor climate. */
	climateTypeOutdoor_t	m_climateTypeOutdoor = NUM_CTO;
	/*! Standard ground climate. */
	climateTypeGround_t		m_climateTypeGround = NUM_CTG;
	/*! Kind of co-simulation exchange. */
	fmuInterface_t			m_fmuInterfaceType = FMU_Thermal;
	/*! Co-simulation inputs (not read from the project file). */
	ZEK::Parameter			m_fmuInputs[NUM_FIV];
	/*! Names of the boundary conditions acting on the interface, in file order. */
	std::vector<std::string>	m_bcReferences;
	/*! Resolved boundary conditions per BoundaryCond::condition_t (non-owning). */
	std::vector<const BoundaryCond*>	m_assignedBoundaryConds[BoundaryCond::NUM_BT];
	/*! What lies on the other side of the surface. */
	otherSideType_t			m_otherSideType = NUM_OST;
	/*! Surface number in the solar radiation model. */
	int						m_radiationSurfaceId = 0;
	/*! Boundary sides of the simulation model that carry this interface. */
	std::vector<unsigned int>	m_sideIndices;
	/*! Sum of the areas of those sides in m2. */
	double					m_totalArea = 0;
	/*! Per-interface data of the physics modules (one owner, never copied). */
	std::unique_ptr<ModelData>	m_modelData;
	/*! Generator of boundary and climate conditions; shared by copies. */
	std::shared_ptr<InterfaceModelBase>	m_interfaceModel;

private:
	/*! Copies all members but m_modelData. */
	void copyFrom(const Interface & other) {
		m_name = other.m_name;
		m_type = other.m_type;
		for (int i = 0; i < NUM_IP; ++i)
			m_para[i] = other.m_para[i];
		for (int i = 0; i < NUM_IF; ++i)
			m_flag[i] = other.m_flag[i];
		m_climateTypeIndoor = other.m_climateTypeIndoor;
		m_indoorWTAType = other.m_indoorWTAType;
		m_indoorASHRAE160OccupancyType = other.m_indoorASHRAE160OccupancyType;
		m_indoorASHRAE160VentilationType = other.m_indoorASHRAE160VentilationType;
		m_climateTypeOutdoor = other.m_climateTypeOutdoor;
		m_climateTypeGround = other.m_climateTypeGround;
		m_fmuInterfaceType = other.m_fmuInterfaceType;
		for (int i = 0; i < NUM_FIV; ++i)
			m_fmuInputs[i] = other.m_fmuInputs[i];
		m_bcReferences = other.m_bcReferences;
		for (int i = 0; i < BoundaryCond::NUM_BT; ++i)
			m_assignedBoundaryConds[i] = other.m_assignedBoundaryConds[i];
		m_otherSideType = other.m_otherSideType;
		m_radiationSurfaceId = other.m_radiationSurfaceId;
		m_sideIndices = other.m_sideIndices;
		m_totalArea = other.m_totalArea;
		m_interfaceModel = other.m_interfaceModel;
	}
};

} // namespace KORVINA

#endif // KORVINA_InterfaceH
