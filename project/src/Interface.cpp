/*
 * Describes how a surface of the construction meets its surroundings, reads that description and
 * turns it into boundary conditions. createInterfaceData is the centre: it fills the record of the
 * chosen climate model from the parameters, for readXML, generateDetailedInterface and
 * checkParameters alike, and can list what it took so that the limits are checked for just those
 * parameters. The generated conditions are tied to an interface by name, and assignBoundaryCond
 * resolves the names into pointers. updatePipeParameters relies on these pointers and must
 * therefore run after it.
 */
#include <KORVINA/Interface.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/InterfaceModelKey.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>

#include "SectionReading.h"

#include "XmlTextHelpers.h"

namespace KORVINA {

namespace {

/*! A unit of the quantity of an interface parameter as the climate models take it: "---" for a
	ratio (percent taken), "-" for a plain factor or a count (no percent); empty for the
	ventilation rate, which no model reads. */
std::string parameterUnit(Interface::para_t p) {
	// readXML compares the unit in the file with this one. A parameter added to the enumeration
	// but not here falls to the default and gets an empty unit.
	switch (p) {
		case Interface::IP_Orientation :
		case Interface::IP_Inclination :							return "Deg";
		case Interface::IP_Area :									return "m2";
		case Interface::IP_CustomIndoorTemperature :
		case Interface::IP_WTALowTemperature :
		case Interface::IP_WTAHighTemperature :						return "C";
		case Interface::IP_CustomIndoorRelativeHumidity :
		case Interface::IP_WTALowRelativeHumidity :
		case Interface::IP_WTAHighRelativeHumidity :
		case Interface::IP_ASHRAE160HumiditySetpoint :
		case Interface::IP_GroundRelativeHumidity :					return "%";
		case Interface::IP_CustomIndoorHeatTransferCoefficient :
		case Interface::IP_OutdoorHeatTransferCoefficient :
		case Interface::IP_OutdoorConvectiveHeatTransferCoefficient :
		case Interface::IP_OutdoorRadiantHeatTransferCoefficient :	return "W/m2K";
		case Interface::IP_CustomIndoorVaporTransferCoefficient :
		case Interface::IP_OutdoorVaporTransferCoefficient :		return "s/m";
		case Interface::IP_OutdoorSdValue :
		case Interface::IP_GroundDepth :							return "m";
		case Interface::IP_OutdoorAdsorptionCoefficient :
		case Interface::IP_OutdoorEmissionCoefficient :
		case Interface::IP_OutdoorRainShelteringCoefficient :		return "---";
		case Interface::IP_ASHRAE160RainExposureFactor :
		case Interface::IP_ASHRAE160RainDepositionFactor :
		case Interface::IP_ASHRAE160Bedrooms :						return "-";
		case Interface::IP_ASHRAE160MoistureGenerationRate :		return "kg/s";
		case Interface::IP_ASHRAE160BuildingVolume :				return "m3";
		case Interface::IP_ASHRAE160AirChangeRate :					return "1/h";
		case Interface::IP_GroundMaterialDiffusivity :				return "m2/h";
		case Interface::IP_GroundPhaseShiftSurface :				return "h";
		case Interface::IP_GroundCapillaryPressure :				return "Pa";
		default :													return std::string();
	}
}

/*! The type of the boundary condition an exchange coefficient of the interface feeds. */
BoundaryCond::condition_t exchangeConditionType(Interface::para_t p) {
	// Everything but the two vapour coefficients counts as heat, so the function is meant for
	// exchange coefficients alone.
	return p == Interface::IP_CustomIndoorVaporTransferCoefficient || p == Interface::IP_OutdoorVaporTransferCoefficient
		? BoundaryCond::BT_VaporDiffusion : BoundaryCond::BT_HeatConduction;
}

} // namespace


Interface::Interface() {
	// These two are set from the start, so the angle checks find a value even if the file gives
	// none. The other parameters begin unset, which createInterfaceData takes as a sign to keep
	// the record's default.
	m_para[IP_Orientation] = ZEK::Parameter("Orientation", 0, "Deg");
	m_para[IP_Inclination] = ZEK::Parameter("Inclination", 90, "Deg");
}


// Copies member by member, because the model data cannot be shared. A new member has to be added
// here by hand, or copies silently get its default. The interface model is a shared pointer, so
// original and copy use the same model object.
Interface::Interface(const Interface & other) :
	m_name(other.m_name),
	m_type(other.m_type),
	m_climateTypeIndoor(other.m_climateTypeIndoor),
	m_indoorWTAType(other.m_indoorWTAType),
	m_indoorASHRAE160OccupancyType(other.m_indoorASHRAE160OccupancyType),
	m_indoorASHRAE160VentilationType(other.m_indoorASHRAE160VentilationType),
	m_climateTypeOutdoor(other.m_climateTypeOutdoor),
	m_climateTypeGround(other.m_climateTypeGround),
	m_fmuInterfaceType(other.m_fmuInterfaceType),
	m_bcReferences(other.m_bcReferences),
	m_otherSideType(other.m_otherSideType),
	m_radiationSurfaceId(other.m_radiationSurfaceId),
	m_sideIndices(other.m_sideIndices),
	m_totalArea(other.m_totalArea),
	m_interfaceModel(other.m_interfaceModel)
{
	for (int i = 0; i < NUM_IP; ++i)
		m_para[i] = other.m_para[i];
	for (int i = 0; i < NUM_IF; ++i)
		m_flag[i] = other.m_flag[i];
	for (int i = 0; i < NUM_FIV; ++i)
		m_fmuInputs[i] = other.m_fmuInputs[i];
	// Copies the pointers, not the conditions: both interfaces then refer to the same boundary
	// conditions and depend on these staying where they are.
	for (int i = 0; i < BoundaryCond::NUM_BT; ++i)
		m_assignedBoundaryConds[i] = other.m_assignedBoundaryConds[i];
	// m_modelData has a single owner: the copy starts without physics data
}


Interface::Interface(Interface && other) noexcept = default;
Interface & Interface::operator=(Interface && other) noexcept = default;
Interface::~Interface() = default;


Interface & Interface::operator=(const Interface & other) {
	if (this != &other) {
		// The copy is finished before this object is touched, so an exception while copying leaves
		// it as it was. As the copy has no model data, the assigned interface ends up without any
		// too.
		Interface copy(other);
		*this = std::move(copy);
	}
	return *this;
}


// Reads attributes and children, derives the other side, then creates the model and lets it
// generate its conditions. The model comes last, because its key is built from the types that the
// children supply.
void Interface::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[Interface::readXML]";

	const char * nameAttrib = element->Attribute("name");
	if (nameAttrib == nullptr)
		throw ZEK::Exception("Expected 'name' attribute in element 'Interface'.", FUNC_ID);
	m_name = nameAttrib;
	const char * typeAttrib = element->Attribute("type");
	if (typeAttrib == nullptr)
		throw ZEK::Exception("Expected 'type' attribute in element 'Interface'.", FUNC_ID);
	m_type = static_cast<type_t>(SectionReading::keyword(typeAttrib, "type", "Interface::type_t"));
	// NUM_OST stands for "not given". If no OtherSideType element follows, the side is derived
	// from the interface type below, also when the object is read a second time.
	m_otherSideType = NUM_OST;

	// These elements hold one choice each. Parameters, flags and boundary condition references may
	// occur many times and are not listed.
	SectionReading::refuseRepeated(element, nullptr, { "ClimateTypeIndoor", "IndoorWTAType", "IndoorASHRAE160OccupancyType",
		"IndoorASHRAE160VentilationType", "ClimateTypeOutdoor", "ClimateTypeGround", "FMUInterfaceType", "OtherSideType" });
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string & cName = c->ValueStr();
		// The try block sits inside the loop so that the message can name the element that failed.
		try {
			if (cName == "ZEK:Parameter") {
				std::string name, unit;
				double value = 0;
				ZEK::readParameterElement(c, name, unit, value);
				const int idx = SectionReading::keywordName(name, "Interface::para_t");
				SectionReading::checkParameterUnit("Interface::para_t", idx, name, unit, value);
				// Rejects a unit of another quantity, such as an area in m, before the value is
				// stored.
				SectionReading::checkUnitOfQuantity(name, unit, parameterUnit(static_cast<para_t>(idx)));
				m_para[idx].set(name, value, ZEK::Unit(unit));
			}
			else if (cName == "ZEK:Flag") {
				std::string name, text;
				readFlagElement(c, name, text);
				m_flag[SectionReading::keywordName(name, "Interface::flag_t")].set(name, text);
			}
			else if (cName == "BCReference")
				m_bcReferences.push_back(elementText(c));
			else if (cName == "ClimateTypeIndoor")
				m_climateTypeIndoor = static_cast<climateTypeIndoor_t>(SectionReading::readKeyword(c, "Interface::climateTypeIndoor_t"));
			else if (cName == "IndoorWTAType")
				m_indoorWTAType = static_cast<indoorWTAType_t>(SectionReading::readKeyword(c, "Interface::indoorWTAType_t"));
			else if (cName == "IndoorASHRAE160OccupancyType")
				m_indoorASHRAE160OccupancyType = static_cast<indoorASHRAE160Occupancy_t>(
							SectionReading::readKeyword(c, "Interface::indoorASHRAE160Occupancy_t"));
			else if (cName == "IndoorASHRAE160VentilationType")
				m_indoorASHRAE160VentilationType = static_cast<indoorASHRAE160Ventilation_t>(
							SectionReading::readKeyword(c, "Interface::indoorASHRAE160Ventilation_t"));
			else if (cName == "ClimateTypeOutdoor")
				m_climateTypeOutdoor = static_cast<climateTypeOutdoor_t>(SectionReading::readKeyword(c, "Interface::climateTypeOutdoor_t"));
			else if (cName == "ClimateTypeGround")
				m_climateTypeGround = static_cast<climateTypeGround_t>(SectionReading::readKeyword(c, "Interface::climateTypeGround_t"));
			else if (cName == "FMUInterfaceType")
				m_fmuInterfaceType = static_cast<fmuInterface_t>(SectionReading::readKeyword(c, "Interface::fmuInterface_t"));
			else if (cName == "OtherSideType")
				m_otherSideType = static_cast<otherSideType_t>(SectionReading::readKeyword(c, "Interface::otherSideType_t"));
			else
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown XML tag with name '%1' in 'Interface' element.").arg(cName), FUNC_ID);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading element '%1' in 'Interface' element.").arg(cName), FUNC_ID);
		}
		catch (std::exception & ex) {
			// Errors of other kinds are turned into a ZEK::Exception too, so the caller deals with
			// a single type.
			throw ZEK::Exception(ZEK::MessageFormatter("%1\nError reading element '%2 in 'Interface' element.")
								 .arg(ex.what()).arg(cName), FUNC_ID);
		}
	}

	if (m_otherSideType == NUM_OST) {
		switch (m_type) {
			case IT_EngineeringIndoor :		m_otherSideType = OST_SideIndoor; break;
			case IT_EngineeringOutdoor :	m_otherSideType = OST_SideOutdoor; break;
			case IT_GroundContact :			m_otherSideType = OST_SideGround; break;
			default :						m_otherSideType = OST_SideOther; break;
		}
	}

	// Built from the finished interface: creating the key before the loop would pick the model for
	// the old climate types.
	m_interfaceModel = std::shared_ptr<InterfaceModelBase>(createInterfaceModel(InterfaceModelKey(*this)));
	if (!m_interfaceModel)
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot create model for interface '%1'.").arg(m_name), FUNC_ID);
	// an External interface exchanges through the co-simulation interface: like a Detailed one
	// it generates nothing and keeps what it was read with
	if (m_type == IT_External)
		return;
	// Called without lists, so the limits of the parameters are not checked while reading;
	// checkParameters does that. The record may be null, for example for a Detailed interface, and
	// it is destroyed when the function ends.
	std::unique_ptr<InterfaceDataBase> data = createInterfaceData();
	if (!m_interfaceModel->setupAndGenerate(*this, data.get()))
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot create model for interface '%1'.").arg(m_name), FUNC_ID);
}


// Creates the record that fits interface type and climate type and overwrites its defaults with
// the parameters that are set. Returns null where there is no record, which is not an error here.
// Both lists are optional and are appended to, and they name parameters that were really used, so
// a leftover value for another climate type does not fail a check. The caller owns the record.
std::unique_ptr<InterfaceDataBase> Interface::createInterfaceData(std::vector<para_t> * exchangeCoefficients,
																   std::vector<para_t> * taken) const
{
	const char * const FUNC_ID = "[Interface::createInterfaceData]";
	// a set parameter the record takes over, listed for the caller's check
	auto isTaken = [this, taken](para_t p) {
		// An unset parameter leaves the record's default in place and does not appear in the list.
		if (!paraSet(p))
			return false;
		if (taken != nullptr)
			taken->push_back(p);
		return true;
	};
	// value of a set parameter converted into the unit, else the default
	auto take = [this, &isTaken](para_t p, const char * unit, double & target) {
		if (isTaken(p))
			target = m_para[p].get_value(ZEK::Unit(unit));
	};
	// Takes the stored base value without converting it, unlike take, which asks for the unit that
	// the record needs.
	auto takeBase = [this, &isTaken](para_t p, double & target) {
		if (isTaken(p))
			target = m_para[p].value;
	};
	// an exchange coefficient taken over (in its base unit, W/m2K or s/m) is listed for the
	// caller's check
	auto takeCoefficient = [this, exchangeCoefficients, &isTaken](para_t p, double & target) {
		if (!isTaken(p))
			return;
		// The coefficient goes into both lists, because its sign and its physical range are
		// checked by different methods.
		target = m_para[p].value;
		if (exchangeCoefficients != nullptr)
			exchangeCoefficients->push_back(p);
	};

	switch (m_type) {
		case IT_EngineeringIndoor :
			switch (m_climateTypeIndoor) {
				case CTI_IndoorWTA : {
					std::unique_ptr<InterfaceDataIndoorWTA2014> d(new InterfaceDataIndoorWTA2014(m_indoorWTAType));
					// The predefined WTA types get their numbers from the record's constructor;
					// parameters are read for the user-defined type alone.
					if (m_indoorWTAType == IWTA_IndoorWTAUserData) {
						d->m_loadType = IWTA_IndoorWTAUserData;
						takeCoefficient(IP_CustomIndoorHeatTransferCoefficient, d->m_heatTransferCoefficient);
						takeCoefficient(IP_CustomIndoorVaporTransferCoefficient, d->m_vaporTransferCoefficient);
						// the record holds the limits in C and %, the parameters in base units
						take(IP_WTAHighTemperature, "C", d->m_temperatureHigh);
						take(IP_WTALowTemperature, "C", d->m_temperatureLow);
						take(IP_WTAHighRelativeHumidity, "%", d->m_relativeHumidityHigh);
						take(IP_WTALowRelativeHumidity, "%", d->m_relativeHumidityLow);
					}
					return d;
				}
				case CTI_IndoorWTA2025 : {
					std::unique_ptr<InterfaceDataIndoorWTA2025> d(new InterfaceDataIndoorWTA2025(m_indoorWTAType));
					// A flag that was never set counts as on here, so cooling has to be switched
					// off explicitly.
					d->m_useIndoorCooling = m_flag[IF_UseIndoorCooling].name.empty() ? true : m_flag[IF_UseIndoorCooling].state;
					return d;
				}
				case CTI_IndoorASHRAE160Simplified : {
					std::unique_ptr<InterfaceDataIndoorASHRAE160Simplified> d(new InterfaceDataIndoorASHRAE160Simplified);
					d->m_useIndoorCooling = m_flag[IF_UseIndoorCooling].name.empty() ? true : m_flag[IF_UseIndoorCooling].state;
					takeCoefficient(IP_CustomIndoorHeatTransferCoefficient, d->m_heatTransferCoefficient);
					takeCoefficient(IP_CustomIndoorVaporTransferCoefficient, d->m_vaporTransferCoefficient);
					return d;
				}
				case CTI_IndoorASHRAE160Intermediate : {
					std::unique_ptr<InterfaceDataIndoorASHRAE160Intermediate> d(new InterfaceDataIndoorASHRAE160Intermediate);
					d->m_useIndoorCooling = flagOn(IF_UseIndoorCooling);
					d->m_dehumidify = flagOn(IF_ASHRAE160Dehumidify);
					d->m_jettedTub = flagOn(IF_ASHRAE160JettedTub);
					// NUM_IAO and NUM_IAV mean that no choice was made; both fall back to type 0.
					d->m_occupancy = m_indoorASHRAE160OccupancyType == NUM_IAO ? 0 : m_indoorASHRAE160OccupancyType;
					d->m_ventilation = m_indoorASHRAE160VentilationType == NUM_IAV ? 0 : m_indoorASHRAE160VentilationType;
					takeCoefficient(IP_CustomIndoorHeatTransferCoefficient, d->m_heatTransferCoefficient);
					takeCoefficient(IP_CustomIndoorVaporTransferCoefficient, d->m_vaporTransferCoefficient);
					if (isTaken(IP_ASHRAE160Bedrooms)) {
						// truncated to a count (the plain number, written in "-" or "---"); a value that
						// is no count of at least one is refused before the cast, which would turn -1
						// into 4294967295 bedrooms
						const double bedrooms = m_para[IP_ASHRAE160Bedrooms].value;
						// Example: 3.7 is accepted and becomes 3, while 0.5 is refused. The
						// negated condition also refuses NaN, and the upper bound keeps the cast
						// to a signed 32 bit number within its range.
						if (!(bedrooms >= 1 && bedrooms < 2147483648.0))
							throw ZEK::Exception(ZEK::MessageFormatter("Parameter 'ASHRAE160Bedrooms' of interface '%1' "
								"must lie between 1 and 2147483647 (value %2).").arg(m_name).arg(bedrooms), FUNC_ID);
						d->m_bedrooms = static_cast<std::uint32_t>(static_cast<std::int32_t>(bedrooms));
					}
					take(IP_ASHRAE160MoistureGenerationRate, "kg/s", d->m_moistureGenerationRate);
					take(IP_ASHRAE160BuildingVolume, "m3", d->m_buildingVolume);
					take(IP_ASHRAE160AirChangeRate, "1/h", d->m_airChangeRate);
					// Taken as a fraction, so 50 % arrives as 0.5, in contrast to the WTA limits
					// above, which stay in %.
					take(IP_ASHRAE160HumiditySetpoint, "---", d->m_humiditySetpoint);
					return d;
				}
				case CTI_IndoorUserData : {
					std::unique_ptr<InterfaceDataIndoorUser> d(new InterfaceDataIndoorUser(m_climateTypeIndoor));
					// This record holds K and a fraction: 20 C becomes 293.15 and 50 % becomes
					// 0.5.
					if (isTaken(IP_CustomIndoorTemperature))
						d->m_temperature = m_para[IP_CustomIndoorTemperature].get_value(ZEK::Unit("C")) + 273.15;
					if (isTaken(IP_CustomIndoorRelativeHumidity))
						d->m_relativeHumidity = m_para[IP_CustomIndoorRelativeHumidity].get_value(ZEK::Unit("%")) / 100;
					takeCoefficient(IP_CustomIndoorHeatTransferCoefficient, d->m_heatTransferCoefficient);
					takeCoefficient(IP_CustomIndoorVaporTransferCoefficient, d->m_vaporTransferCoefficient);
					return d;
				}
				default :
					return nullptr;
			}

		case IT_EngineeringOutdoor : {
			// The ASHRAE 160 record derives from the user record, so it fills its two rain factors
			// first and then shares the code for the common outdoor values below.
			std::unique_ptr<InterfaceDataOutdoorUser> d;
			if (m_climateTypeOutdoor == CTO_OutdoorUserData)
				d.reset(new InterfaceDataOutdoorUser);
			else if (m_climateTypeOutdoor == CTO_OutdoorASHRAE160) {
				std::unique_ptr<InterfaceDataOutdoorASHRAE160> a(new InterfaceDataOutdoorASHRAE160);
				takeBase(IP_ASHRAE160RainExposureFactor, a->m_rainExposureFactor);
				takeBase(IP_ASHRAE160RainDepositionFactor, a->m_rainDepositionFactor);
				d = std::move(a);
			}
			else
				return nullptr;
			takeCoefficient(IP_OutdoorHeatTransferCoefficient, d->m_heatTransferCoefficient);
			takeCoefficient(IP_OutdoorVaporTransferCoefficient, d->m_vaporTransferCoefficient);
			takeBase(IP_OutdoorSdValue, d->m_sdValue);
			takeBase(IP_OutdoorAdsorptionCoefficient, d->m_absorptionCoefficient);
			takeBase(IP_OutdoorEmissionCoefficient, d->m_emissionCoefficient);
			takeBase(IP_OutdoorRainShelteringCoefficient, d->m_rainExposureCoefficient);
			// Drops the processes that the record starts with, so that it finally holds just those
			// whose flag is on.
			d->m_boundaryConditions.clear();
			if (flagOn(IF_UseHeatCond))
				d->m_boundaryConditions.insert(BoundaryCond::BT_HeatConduction);
			if (flagOn(IF_UseVapDiff))
				d->m_boundaryConditions.insert(BoundaryCond::BT_VaporDiffusion);
			if (flagOn(IF_UseShortWaveRadiation))
				d->m_boundaryConditions.insert(BoundaryCond::BT_ShortWaveRadiation);
			if (flagOn(IF_UseLongWaveRadiation))
				d->m_boundaryConditions.insert(BoundaryCond::BT_LongWaveRadiation);
			if (flagOn(IF_UseStandardRain))
				d->m_boundaryConditions.insert(BoundaryCond::BT_WindDrivenRain);
			return d;
		}

		case IT_GroundContact : {
			// The climate type is handed to the record's constructor, so a value outside the
			// enumeration is turned away first.
			if (m_climateTypeGround < 0 || m_climateTypeGround >= NUM_CTG)
				return nullptr;
			std::unique_ptr<InterfaceDataGround> d(new InterfaceDataGround(m_climateTypeGround));
			d->m_useLiquidTransport = flagOn(IF_UseGroundLiquidTransport);
			// unit errors are reported: a wrong ground definition must not silently run with defaults
			if (m_climateTypeGround == CTG_GroundDIN4108_3_Critical) {
				takeCoefficient(IP_OutdoorHeatTransferCoefficient, d->m_heatTransferCoefficient);
				takeCoefficient(IP_OutdoorVaporTransferCoefficient, d->m_vaporTransferCoefficient);
			}
			else if (m_climateTypeGround == CTG_GroundWTA_6_2_2025) {
				take(IP_GroundDepth, "m", d->m_depth);
				// the damping of the ground temperature wave grows with depth: a negative depth
				// would amplify it
				if (!(d->m_depth >= 0))
					throw ZEK::Exception(ZEK::MessageFormatter("Parameter 'GroundDepth' of interface '%1' must not be "
						"negative (value %2 m).").arg(m_name).arg(d->m_depth), FUNC_ID);
				take(IP_GroundMaterialDiffusivity, "m2/h", d->m_diffusivity);
				take(IP_GroundPhaseShiftSurface, "h", d->m_phaseShift);
			}
			// Picks the humidity field that belongs to the chosen ground model; the lines below
			// read and write it through this reference.
			double & relHum = (m_climateTypeGround == CTG_GroundWTA_6_2_2025) ? d->m_relativeHumidityWTA : d->m_relativeHumidity;
			// A given capillary pressure takes precedence over the record's humidity.
			if (isTaken(IP_GroundCapillaryPressure))
				d->m_capillaryPressure = m_para[IP_GroundCapillaryPressure].get_value(ZEK::Unit("Pa"));
			else
				d->m_capillaryPressure = capillaryPressureFromRelHum(relHum);
			// Computed back from the pressure in both cases, so the two values in the record
			// describe the same moisture state.
			relHum = relHumFromCapillaryPressure(d->m_capillaryPressure);
			return d;
		}

		default :
			return nullptr;
	}
}


// Builds a Detailed interface with written-out conditions from a standard climate model. target is
// overwritten completely and must be another object than this one, since it is reset before the
// members here are read. The conditions are appended to bcs and ccs; what these already hold
// stays. Nothing is appended if a check or the generation throws.
void Interface::generateDetailedInterface(Interface & target, std::vector<BoundaryCond> & bcs,
										  std::vector<ClimateCond> & ccs) const
{
	const char * const FUNC_ID = "[Interface::generateDetailedInterface]";
	target = Interface();
	target.m_type = IT_Detailed;
	target.m_name = m_name;
	// Parameters and flags travel along, although the new type no longer creates a record from
	// them.
	for (int i = 0; i < NUM_IP; ++i)
		target.m_para[i] = m_para[i];
	for (int i = 0; i < NUM_IF; ++i)
		target.m_flag[i] = m_flag[i];

	// The key comes from this interface and not from target, whose type is already Detailed and
	// would not lead to the standard model.
	target.m_interfaceModel = std::shared_ptr<InterfaceModelBase>(createInterfaceModel(InterfaceModelKey(*this)));
	if (!target.m_interfaceModel)
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot create model for interface '%1'.").arg(m_name), FUNC_ID);
	std::vector<para_t> coefficients;
	std::vector<para_t> taken;
	// Gathers the parameters that the record took, so that both checks below can run before the
	// model sees the data.
	std::unique_ptr<InterfaceDataBase> data = createInterfaceData(&coefficients, &taken);
	// the generated conditions must not carry what their own rule refuses, nor what the model cannot take
	checkExchangeCoefficients(coefficients, FUNC_ID);
	checkModelLimits(taken, FUNC_ID);
	// Setup works with a copy of this interface, while the conditions are generated for target.
	Interface source(*this);
	target.m_interfaceModel->setup(source, data.get());
	// a surface whose conditions cannot be generated must not become adiabatic without a word
	if (!target.m_interfaceModel->generateConditions(target, data.get()))
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot generate the boundary conditions of interface '%1' "
												   "from its standard climate model.").arg(m_name), FUNC_ID);

	const auto & genBCs = target.m_interfaceModel->boundaryConditions();
	const auto & genCCs = target.m_interfaceModel->climateConditions();
	// target stores names only; the conditions themselves go into the caller's lists, where
	// assignBoundaryCond finds them by these names.
	for (const auto & bc : genBCs)
		target.m_bcReferences.push_back(bc.second.m_name);
	for (const auto & cc : genCCs)
		ccs.push_back(cc.second);
	// Appending may move the vector's elements in memory, which would leave pointers from an
	// earlier assignBoundaryCond dangling. The assignment therefore belongs after the last append.
	for (const auto & bc : genBCs)
		bcs.push_back(bc.second);
}


// Checks the angles and then what the record would take over. Errors from all steps are wrapped
// with the interface name.
void Interface::checkParameters() const {
	const char * const FUNC_ID = "[Interface::checkParameters]";
	try {
		// an angle given in another unit or without a number, in the user's words (the bound checks
		// below would only say that its unit is not convertible into Rad)
		const struct { para_t para; double maximum; } angles[] = { { IP_Orientation, 360 }, { IP_Inclination, 180 } };
		for (const auto & a : angles) {
			const ZEK::Parameter & p = m_para[a.para];
			if (p.name.empty())
				continue;
			std::string given;
			// Units that convert into each other share a base unit, so an angle in Rad passes,
			// while one in m is refused with the text that the user wrote.
			if (p.IO_unit.baseId() != ZEK::Unit("Deg").baseId())
				given = ZEK::MessageFormatter("%1 '%2 %3' is not an angle").arg(p.name).arg(p.valueText(6))
						.arg(p.IO_unit.name()).str();
			else if (!std::isfinite(p.value))
				given = p.name + " is not a finite number";
			if (!given.empty())
				throw ZEK::Exception(ZEK::MessageFormatter("%1: an angle from 0 to %2 Deg is expected.").arg(given)
									 .arg(a.maximum), FUNC_ID);
		}
		// The method names are meant from the parameter's side: it shall be an upper bound of 0,
		// thus at least 0, and a lower bound of 360, thus at most 360. The last argument allows
		// the limit itself.
		m_para[IP_Orientation].checkIfValueIsUpperBound(ZEK::Parameter("Orientation", 0, "Deg"), true);
		m_para[IP_Orientation].checkIfValueIsLowerBound(ZEK::Parameter("Orientation", 360, "Deg"), true);
		m_para[IP_Inclination].checkIfValueIsUpperBound(ZEK::Parameter("Inclination", 0, "Deg"), true);
		m_para[IP_Inclination].checkIfValueIsLowerBound(ZEK::Parameter("Inclination", 180, "Deg"), true);
		std::vector<para_t> coefficients;
		std::vector<para_t> taken;
		if (m_type == IT_External) {
			// An External interface has no record, so its area is checked directly. It must be
			// greater than zero, as the last argument excludes the limit, and it is listed so that
			// checkModelLimits tests it for being finite.
			m_para[IP_Area].checkIfValueIsUpperBound(ZEK::Parameter("Area", 0, "m2"), false);
			taken.push_back(IP_Area);
		}
		// Called for its lists and for the errors it throws itself; the record is discarded at
		// once.
		createInterfaceData(&coefficients, &taken);
		checkExchangeCoefficients(coefficients, FUNC_ID);
		checkModelLimits(taken, FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error in Interface definition '%1'.").arg(m_name), FUNC_ID);
	}
}


// Goes through a table of rules and applies those whose parameter is in taken. The ground's
// capillary pressure is tested first and independently of that list.
void Interface::checkModelLimits(const std::vector<para_t> & taken, const char * location) const {
	// the ground model holds the ground's moisture below saturation: from a capillary pressure
	// above -1 Pa it would take a relative humidity of 100 % or more (a pressure that is no finite
	// number is refused with the other parameters below)
	if (m_type == IT_GroundContact && paraSet(IP_GroundCapillaryPressure)) {
		const double capillaryPressure = m_para[IP_GroundCapillaryPressure].get_value(ZEK::Unit("Pa"));
		// A value that is not finite is left to the table below, which has its own message for it.
		if (std::isfinite(capillaryPressure) && capillaryPressure > GROUND_CAPILLARY_PRESSURE_MAX)
			throw ZEK::Exception(ZEK::MessageFormatter("Parameter 'GroundCapillaryPressure' of interface '%1' must "
				"be %2 Pa or less (value %3 Pa): the ground model takes no ground at or above saturation.")
				.arg(m_name).arg(GROUND_CAPILLARY_PRESSURE_MAX).arg(capillaryPressure), location);
	}
	// every parameter that the record's model takes, stored (hand-written, imported) beyond what
	// the model computes with, whether its process is on now or switched on later: a number that is
	// not finite, a share outside 0 to 1, a negative sd value, factor or rate, a zero the model
	// divides by, a temperature the solver would hold at its limits, an exchange coefficient beyond
	// its physical range (a negative one and the bedroom count have their own rules)
	enum Rule { FINITE = PhysicalRange::NUM_Quantity, NON_NEGATIVE, POSITIVE, SOLVER_TEMPERATURE };
	// A user-defined ventilation divides by the rate, so zero is not allowed there; with a
	// predefined ventilation a stored zero does no harm.
	const int airChangeRule = m_indoorASHRAE160VentilationType == IAV_ASHRAE160VentUserDefined ? POSITIVE : NON_NEGATIVE;
	// The order of the rows decides which problem is reported first. A parameter that a record
	// newly takes over needs a row here, otherwise it goes unchecked by this method.
	const struct { para_t para; int rule; } ranges[] = {
		{ IP_Area,										FINITE },
		{ IP_CustomIndoorTemperature,					SOLVER_TEMPERATURE },
		{ IP_WTALowTemperature,							SOLVER_TEMPERATURE },
		{ IP_WTAHighTemperature,						SOLVER_TEMPERATURE },
		{ IP_CustomIndoorRelativeHumidity,				PhysicalRange::RelativeHumidity },
		{ IP_WTALowRelativeHumidity,					PhysicalRange::RelativeHumidity },
		{ IP_WTAHighRelativeHumidity,					PhysicalRange::RelativeHumidity },
		{ IP_ASHRAE160HumiditySetpoint,					PhysicalRange::RelativeHumidity },
		{ IP_GroundRelativeHumidity,					PhysicalRange::RelativeHumidity },
		{ IP_CustomIndoorHeatTransferCoefficient,		PhysicalRange::HeatTransferCoefficient },
		{ IP_OutdoorHeatTransferCoefficient,			PhysicalRange::HeatTransferCoefficient },
		{ IP_OutdoorConvectiveHeatTransferCoefficient,	PhysicalRange::HeatTransferCoefficient },
		{ IP_OutdoorRadiantHeatTransferCoefficient,		PhysicalRange::HeatTransferCoefficient },
		{ IP_CustomIndoorVaporTransferCoefficient,		PhysicalRange::VaporTransferCoefficient },
		{ IP_OutdoorVaporTransferCoefficient,			PhysicalRange::VaporTransferCoefficient },
		{ IP_OutdoorSdValue,							NON_NEGATIVE },
		{ IP_OutdoorAdsorptionCoefficient,				PhysicalRange::SurfaceCoefficient },
		{ IP_OutdoorEmissionCoefficient,				PhysicalRange::SurfaceCoefficient },
		{ IP_OutdoorRainShelteringCoefficient,			PhysicalRange::SurfaceCoefficient },
		{ IP_ASHRAE160MoistureGenerationRate,			NON_NEGATIVE },
		{ IP_ASHRAE160RainExposureFactor,				NON_NEGATIVE },
		{ IP_ASHRAE160RainDepositionFactor,				NON_NEGATIVE },
		// the indoor vapour pressure rises by the moisture generation over the ventilation, the
		// air change rate (of a user-defined ventilation) times the volume
		{ IP_ASHRAE160BuildingVolume,					POSITIVE },
		{ IP_ASHRAE160AirChangeRate,					airChangeRule },
		{ IP_ASHRAE160VentilationRate,					NON_NEGATIVE },
		{ IP_GroundDepth,								NON_NEGATIVE },
		// the damping depth of the ground temperature wave grows with the root of the diffusivity
		{ IP_GroundMaterialDiffusivity,					POSITIVE },
		{ IP_GroundPhaseShiftSurface,					FINITE },
		{ IP_GroundCapillaryPressure,					FINITE },
	};
	for (const auto & r : ranges) {
		// Parameters that are set but not used by the chosen model are passed over.
		if (std::find(taken.begin(), taken.end(), r.para) == taken.end())
			continue;
		const ZEK::Parameter & p = m_para[r.para];
		std::string problem;
		// units without an offset: the sign and size of the base value are those of any other
		if (!std::isfinite(p.value))
			problem = "not a finite number.";
		else if (r.rule == NON_NEGATIVE) {
			if (p.value < 0)
				problem = "negative, which this quantity cannot be.";
		}
		else if (r.rule == POSITIVE) {
			// The second test catches numbers below the smallest normal double, about 2.2e-308:
			// they are positive, but 1 / 1e-310 already overflows to infinity.
			if (p.value <= 0)
				problem = "zero or negative: the model divides by it.";
			else if (p.value < std::numeric_limits<double>::min())
				problem = "too close to zero for the model to divide by it.";
		}
		else if (r.rule == SOLVER_TEMPERATURE) {
			// a tolerance for the rounding of the limits written in C
			const double T = p.get_value(ZEK::Unit("K"));
			// The conversion to K may end a few digits beside the limit, so a temperature entered
			// exactly at the limit needs the small margin.
			if (!(T >= TEMPERATURE_MIN - 1e-9 && T <= TEMPERATURE_MAX + 1e-9))
				problem = ZEK::MessageFormatter("outside %1 to %2 C, the temperatures the solver computes with.")
						  .arg(TEMPERATURE_MIN - 273.15).arg(TEMPERATURE_MAX - 273.15).str();
		}
		else if (r.rule != FINITE) {
			// as the data records take them: a surface coefficient as its plain number (written in "-"
			// or "---"), the others converted into the quantity's base unit
			const PhysicalRange::Quantity q = static_cast<PhysicalRange::Quantity>(r.rule);
			problem = PhysicalRange::problem(q, q == PhysicalRange::SurfaceCoefficient ? p.value
											 : p.get_value(ZEK::Unit(PhysicalRange::baseUnit(q))));
		}
		// Shows the value in the unit that the user chose, not in the base unit used for checking.
		if (!problem.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Parameter '%1' of interface '%2' (value %3 %4) is %5")
								 .arg(KeywordList::Keyword("Interface::para_t", r.para)).arg(m_name)
								 .arg(p.get_value(p.IO_unit)).arg(p.IO_unit.name()).arg(problem), location);
	}
}


void Interface::checkExchangeCoefficients(const std::vector<para_t> & coefficients, const char * location) const {
	for (para_t p : coefficients) {
		try {
			// Uses the rule of the boundary conditions themselves, so a coefficient refused there
			// cannot slip in through an interface parameter.
			BoundaryCond::checkExchangeCoefficient(exchangeConditionType(p), m_para[p], location);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Invalid parameter '%1' of interface '%2'.")
								 .arg(KeywordList::Keyword("Interface::para_t", p)).arg(m_name), location);
		}
	}
}


// Looks up each referenced name and files a pointer to the condition under its type. The pointers
// lead into bcs, so the vector must outlive their use and must not be resized meanwhile; after a
// change the method has to be called again.
void Interface::assignBoundaryCond(const std::vector<BoundaryCond> & bcs) {
	const char * const FUNC_ID = "[Interface::assignBoundaryCond]";
	// Emptied first, so that a repeated call does not file conditions twice. After an exception
	// the lists hold what was found before the missing reference.
	for (auto & v : m_assignedBoundaryConds)
		v.clear();
	try {
		for (const std::string & ref : m_bcReferences) {
			// With duplicate names the first condition in bcs is used.
			auto it = std::find_if(bcs.begin(), bcs.end(),
								   [&ref](const BoundaryCond & bc) { return bc.m_name == ref; });
			if (it == bcs.end())
				throw ZEK::Exception(ZEK::MessageFormatter("Boundary condition '%1' referenced from interface '%2' not defined.")
									 .arg(ref).arg(m_name), FUNC_ID);
			// types outside the enumeration cannot be filed (readers never produce them)
			if (it->m_type >= 0 && it->m_type < BoundaryCond::NUM_BT)
				m_assignedBoundaryConds[it->m_type].push_back(&*it);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error assigning boundary conditions to interface.", FUNC_ID);
	}
}


namespace {

/*! A group of sides on one face of the pipe cell. */
struct SideGroup {
	// Points into the caller's vector of sides, so the weights are written straight into it.
	std::vector<Interface::PipeSide*> sides;

	bool empty() const { return sides.empty(); }

	/*! Sorts the sides along the face and returns the group's length along the face. */
	double sortAndMeasure(bool alongY) {
		if (sides.empty())
			return 0;
		std::stable_sort(sides.begin(), sides.end(), [alongY](const Interface::PipeSide * a, const Interface::PipeSide * b) {
			return alongY ? a->m_y < b->m_y : a->m_x < b->m_x;
		});
		// Spans from the outer edge of the first side to that of the last: centres 0.05 and 0.2
		// with heights 0.1 and 0.2 reach from 0 to 0.3.
		return upperEdge(*sides.back(), alongY) - lowerEdge(*sides.front(), alongY);
	}

	static double lowerEdge(const Interface::PipeSide & s, bool alongY) {
		// Positions are element centres, so half the element size leads to the edge.
		return alongY ? s.m_y - 0.5*s.m_elementHeight : s.m_x - 0.5*s.m_elementWidth;
	}
	static double upperEdge(const Interface::PipeSide & s, bool alongY) {
		return alongY ? s.m_y + 0.5*s.m_elementHeight : s.m_x + 0.5*s.m_elementWidth;
	}

	/*! Writes the weights: the angle each side subtends at the pipe axis, divided by 2 pi.
		along = distance of the axis from the group's lower edge along the face,
		across = distance of the axis from the face.
	*/
	void computeWeights(bool alongY, double along, double across) {
		if (sides.empty())
			return;
		// The positions are shifted so that the group begins at 0, which is the origin that along
		// refers to.
		const double m = lowerEdge(*sides.front(), alongY);
		for (Interface::PipeSide * s : sides) {
			const double extent = alongY ? s->m_elementHeight : s->m_elementWidth;
			const double lo = lowerEdge(*s, alongY) - m;
			const double hi = upperEdge(*s, alongY) - m;
			// Distances from the axis to both ends of the side. across has to be greater than
			// zero, or an end level with the axis would make the division below one by zero.
			const double d1 = std::sqrt((along - lo)*(along - lo) + across*across);
			const double d2 = std::sqrt((along - hi)*(along - hi) + across*across);
			// Law of cosines for the triangle formed by the axis and the two ends. A side from 0
			// to 0.1 with along and across of 0.05 has d1*d1 = d2*d2 = 0.005, so c = 0, the angle
			// is pi/2 and the weight 0.25, a quarter of the full circle.
			double c = (d2*d2 + d1*d1 - extent*extent) * 0.5 / d1 / d2;
			// rounding may push the cosine a hair beyond [-1, 1]
			c = std::max(-1.0, std::min(1.0, c));
			s->m_weight = std::acos(c) * 0.5 / M_PI;
		}
	}
};

bool fractionFits(double f, double x, double tol) {
	return f == x || (f + tol >= x && f <= x + tol);
}

} // namespace


// Distributes a heat pipe over the sides around it. The sides are grouped by face, the number of
// covered faces must agree with the fraction of the pipe in the boundary condition, and each
// grouped side is weighted by the angle it takes up as seen from the pipe axis. Needs the pointers
// from assignBoundaryCond. Without a pipe collector condition it returns and changes nothing.
void Interface::updatePipeParameters(std::vector<PipeSide> & sides) {
	const char * const FUNC_ID = "[Interface::updatePipeParameters]";
	const BoundaryCond * pipeBC = nullptr;
	for (const BoundaryCond * bc : m_assignedBoundaryConds[BoundaryCond::BT_HeatConduction]) {
		if (bc->m_kind == BoundaryCond::BK_PipeCollectorModel) {
			pipeBC = bc;
			// The first pipe condition counts; the order is that of the interface's references.
			break;
		}
	}
	if (pipeBC == nullptr)
		return;
	const double f = pipeBC->m_para[BoundaryCond::BP_PipeCollectorModelFraction].value;
	// Returns the exception instead of throwing it, so that the throw stays visible at the place
	// of the check.
	auto error = [&](const char * text) {
		return ZEK::Exception(ZEK::MessageFormatter(std::string("Boundary condition '%1' referenced from interface '%2'. ") + text)
							  .arg(pipeBC->m_name).arg(m_name), FUNC_ID);
	};

	// unique removes equal neighbours only, hence the sort. A side listed twice would otherwise
	// count double in the area, its group and the sum of weights.
	std::sort(m_sideIndices.begin(), m_sideIndices.end());
	m_sideIndices.erase(std::unique(m_sideIndices.begin(), m_sideIndices.end()), m_sideIndices.end());
	// All indices are checked before the first side is used, so a bad index leaves area and
	// weights untouched.
	for (unsigned int idx : m_sideIndices) {
		if (idx >= sides.size())
			throw ZEK::Exception(ZEK::MessageFormatter("Side index %1 of interface '%2' is out of range.")
								 .arg(idx).arg(m_name), FUNC_ID);
	}

	m_totalArea = 0;
	SideGroup right, left, bottom, top;
	for (unsigned int idx : m_sideIndices) {
		PipeSide & s = sides[idx];
		m_totalArea += s.m_area;
		// Direction 0 marks sides on the left or right face, direction 1 those at top or bottom.
		// With a lower element next to it, a side belongs to the right or top group.
		if (s.m_direction == 0)
			(s.m_hasLowerElement ? right : left).sides.push_back(&s);
		else if (s.m_direction == 1)
			(s.m_hasLowerElement ? top : bottom).sides.push_back(&s);
	}

	// Left and right are measured along y, bottom and top along x. Two opposite faces must agree
	// to within 1e-6; if one of them is empty, the other alone gives the length.
	double H = right.sortAndMeasure(true);
	const double lengthL = left.sortAndMeasure(true);
	if (!left.empty()) {
		if (H > 0) {
			if (!(lengthL <= H + 1e-6 && H <= lengthL + 1e-6))
				throw error("Assignment on left and right not equal.");
		}
		else
			H = lengthL;
	}
	double W = bottom.sortAndMeasure(false);
	const double lengthT = top.sortAndMeasure(false);
	if (!top.empty()) {
		if (W > 0) {
			if (!(lengthT <= W + 1e-6 && W <= lengthT + 1e-6))
				throw error("Assignment on top and bottom not equal.");
		}
		else
			W = lengthT;
	}

	// The count of covered faces tells how much of the pipe is modelled: four for a whole one,
	// three for a half and two for a quarter.
	const int n = int(!right.empty()) + int(!left.empty()) + int(!bottom.empty()) + int(!top.empty());
	const char * const NO_FIT = "Assignment doesn't fit to heat pipe fraction";
	switch (n) {
		case 4:
			if (!fractionFits(f, 1.0, 0.01))
				throw error(NO_FIT);
			break;
		case 3:
			if (!fractionFits(f, 0.5, 0.01))
				throw error(NO_FIT);
			// Half a pipe: the two opposite faces are cut by the symmetry plane and show half of
			// their length, so this length is doubled to that of the full cell. With left and
			// right covered it is the height, otherwise the width.
			if (!right.empty() && !left.empty())
				H *= 2;
			else
				W *= 2;
			break;
		case 2:
			if (!fractionFits(f, 0.25, 0.01))
				throw error(NO_FIT);
			// Two faces must meet in a corner; two opposite ones are no quarter of a pipe.
			if ((right.empty() && left.empty()) || (bottom.empty() && top.empty()))
				throw error(NO_FIT);
			// In a quarter both faces are cut: measured lengths of 0.05 become 0.1 and give a = e
			// = 0.05 below.
			H *= 2;
			W *= 2;
			break;
		// Reached with one covered face or none.
		default:
			throw error("Too less assigned sides.");
	}

	// Half the full cell is the distance from the axis to a face. Left and right lie e away and
	// run along a; for bottom and top the two change places.
	const double a = H / 2;
	const double e = W / 2;
	right.computeWeights(true, a, e);
	left.computeWeights(true, a, e);
	bottom.computeWeights(false, e, a);
	top.computeWeights(false, e, a);

	// The weights are shares of the full circle, so they have to add up to the pipe fraction, here
	// with a tighter tolerance than above. In the quarter example each of the two faces takes 45
	// degrees, so 0.125 + 0.125 = 0.25. The weights are already written when this check throws.
	double S = 0;
	for (unsigned int idx : m_sideIndices)
		S += sides[idx].m_weight;
	if (!fractionFits(S, f, 0.001))
		throw error(NO_FIT);
}

} // namespace KORVINA
