/*
 * Turns the type and climate selector of an interface into its climate conditions and boundary
 * conditions. createInterfaceModel picks the model object for a key, setup resets it and builds
 * the climate data, and setupAndGenerate goes on to the boundary conditions and stores their names
 * in the interface. The decisions sit in two switches over type and selector,
 * createClimateModelDataFor and generateConditionsFor, which have to agree on each pair. The
 * second copies what the first left in m_climateModelData, so setup must run before it. Climate
 * data that is not ready by then is generated through completeClimateData.
 */
#include <KORVINA/InterfaceModelBase.h>

#include <algorithm>
#include <cmath>

#include <ZEK/Parameter.h>

#include <KORVINA/ClimateModelData.h>
#include <KORVINA/ConditionBuilders.h>
#include <KORVINA/DefaultClimateData.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/InterfaceModelBaseTemplate.h>
#include <KORVINA/KeywordList.h>

namespace KORVINA {

namespace {

// Passed as the last argument to the condition builders. The numbers agree with the first number
// of the model keys used below, where 2 is the detailed type; that type gets no boundary
// conditions here, hence the gap.
const int LOCATION_INDOOR = 0;
const int LOCATION_OUTDOOR = 1;
const int LOCATION_GROUND = 3;

/*! The record of the expected class, or a default one when the caller gave none (or another
	class): the models then work with the standard values instead of failing on a missing record.
*/
template <typename T>
const T & recordOr(const InterfaceDataBase * data, const T & fallback) {
	// dynamic_cast yields null for a null pointer as well as for a record of another class, so one
	// test covers both. The result may refer to fallback, which therefore has to live as long as
	// the returned reference is used.
	const T * r = dynamic_cast<const T *>(data);
	return r != nullptr ? *r : fallback;
}

double heatCoefficient(const DefaultClimateData & d) {
	return d.m_convectiveHeatTransferCoefficient + d.m_radiantHeatTransferCoefficient;
}

void setFlag(Interface & iface, Interface::flag_t f, bool state) {
	iface.m_flag[f].set(KeywordList::Keyword("Interface::flag_t", f), state);
}

/*! Sets the parameter to the model's value; a stored parameter of that value (in the base unit)
	stays as it was read, with its own unit. */
void setPara(Interface & iface, Interface::para_t p, double value, const char * unit) {
	const ZEK::Parameter set(KeywordList::Keyword("Interface::para_t", p), value, unit);
	const ZEK::Parameter & stored = iface.m_para[p];
	// Name and base unit are compared first because the numbers can only be compared within one
	// unit. The tolerance is relative: for 500 a difference of up to 5e-10 counts as equal, while
	// a model value of 0 needs an exact match.
	if (!stored.name.empty() && stored.name == set.name && stored.IO_unit.baseId() == set.IO_unit.baseId()
		&& std::fabs(stored.value - set.value) <= 1e-12 * std::fabs(set.value))
	{
		return;
	}
	iface.m_para[p] = set;
}

// The selector and the side are set together so that they cannot disagree. The cast does not check
// the range; callers get here only after the selector has matched one of their cases. The same
// holds for markOutdoor and markGround.
void markIndoor(Interface & iface, int selector) {
	iface.m_climateTypeIndoor = static_cast<Interface::climateTypeIndoor_t>(selector);
	iface.m_otherSideType = Interface::OST_SideIndoor;
}

void markOutdoor(Interface & iface, int selector) {
	iface.m_climateTypeOutdoor = static_cast<Interface::climateTypeOutdoor_t>(selector);
	iface.m_otherSideType = Interface::OST_SideOutdoor;
}

void markGround(Interface & iface, int selector) {
	iface.m_climateTypeGround = static_cast<Interface::climateTypeGround_t>(selector);
	iface.m_otherSideType = Interface::OST_SideGround;
}

} // namespace


// Brings the model back to a clean start, so it can be called again after the interface has
// changed: without the clearing, a pressure head condition of an earlier ground setup, for
// example, would survive a change to another type.
void InterfaceModelBase::setup(Interface & iface, const InterfaceDataBase * data) {
	m_climateConditions.clear();
	m_boundaryConditions.clear();
	// The key has to be set before the climate data is created, since createClimateModelDataFor
	// hands m_key on for the selectors that work with location data.
	m_key = InterfaceModelKey(iface);
	createClimateModelData(iface, data);
	// The references of the other types are derived from the model and are written again by
	// setupAndGenerate. Those of a detailed interface are its own input and must be kept.
	if (iface.m_type != Interface::IT_Detailed)
		iface.m_bcReferences.clear();
}


// On false the interface has already lost its old references through setup, unless it is a
// detailed one, and no new ones are added.
bool InterfaceModelBase::setupAndGenerate(Interface & iface, const InterfaceDataBase * data) {
	setup(iface, data);
	if (!generateConditions(iface, data))
		return false;
	// Appending is enough here because setup has emptied the list, so repeated calls do not pile
	// up duplicates. For a detailed interface generateConditionsFor creates no boundary
	// conditions, which leaves its own references as they are.
	for (const auto & bc : m_boundaryConditions)
		iface.m_bcReferences.push_back(bc.second.m_name);
	return true;
}


// Tells whether setup has run with a usable type. It does not prove that the selector was known:
// createClimateModelDataFor stores a ClimateModelDataNothing object for those without a case, so
// the pointer is set then too.
bool InterfaceModelBase::isValid() const {
	return m_climateModelData != nullptr && m_key.m_type != Interface::NUM_IT;
}


// Second stage for models whose climate data has to be computed. It needs the climate data object
// from setup and returns false without it.
bool InterfaceModelBase::completeClimateData(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
											 bool checkNames, const ClimateDataFileOptions & options)
{
	if (m_climateModelData == nullptr)
		return false;
	// Checked before the condition list, so a model that needs no generation succeeds even if
	// climateConds lacks its conditions.
	if (m_climateModelData->isReadyWithoutGeneration())
		return true;
	// generate works on the conditions in climateConds, so they have to be there before it is
	// called.
	if (!m_climateModelData->hasConditions(climateConds, checkNames))
		return false;
	return m_climateModelData->generate(climateConds, climateData, options);
}


// Both entries exist afterwards in any case: a quantity missing from the climate data gets a
// default constructed condition, which also replaces an older entry. The conditions are copies, so
// later changes to m_climateModelData do not show up here until the next call.
void InterfaceModelBase::copyTemperatureAndHumidity() {
	for (int q : {ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity}) {
		ClimateCond cc;
		if (m_climateModelData != nullptr) {
			std::map<int, ClimateCond>::const_iterator it = m_climateModelData->m_climateConditions.find(q);
			if (it != m_climateModelData->m_climateConditions.end())
				cc = it->second;
		}
		m_climateConditions[q] = cc;
	}
}


// Gives an empty name for a quantity without an entry. It uses find instead of operator[] so that
// a query does not insert an empty condition.
std::string InterfaceModelBase::climateCondName(int quantity) const {
	std::map<int, ClimateCond>::const_iterator it = m_climateConditions.find(quantity);
	return it == m_climateConditions.end() ? std::string() : it->second.m_name;
}


// Adds liquid contact on top of the heat and vapour conditions, and only if a ground record asks
// for it. The key is built from iface.m_climateTypeGround, so markGround must have run before;
// otherwise the pressure head would be created for the previous ground type. temperatureName
// should be the one used for heat conduction, so that both conditions refer to the same
// temperature.
void InterfaceModelBase::addGroundWaterContact(const Interface & iface, const InterfaceDataGround * data,
											   const std::string & temperatureName)
{
	if (data == nullptr || !data->m_useLiquidTransport)
		return;
	const InterfaceModelKey key(Interface::IT_GroundContact, Interface::NUM_CTI, Interface::NUM_CTO, iface.m_climateTypeGround);
	ClimateCond ph = createPressureHeadClimateCond(data->m_capillaryPressure, key, iface.m_name);
	const std::string phName = ph.m_name;
	m_climateConditions[ClimateCond::CT_PressureHead] = ph;
	m_boundaryConditions[BoundaryCond::BT_WaterContact] = createWaterContactBC(temperatureName, phName, iface.m_name, LOCATION_GROUND);
}


// Chooses the climate data class and leaves it in m_climateModelData, which is never null
// afterwards. The keys are ordered type, indoor, outdoor, ground. A slot that does not apply holds
// 8, 3 or 4, each one above the highest selector handled for that slot: indoor selector 1 gives
// (0, 1, 3, 4).
void InterfaceModelBase::createClimateModelDataFor(int type, int selector, const Interface & iface,
												   const InterfaceDataBase * data)
{
	const std::string & name = iface.m_name;
	std::shared_ptr<ClimateModelDataBase> cmd;
	switch (type) {
		case Interface::IT_EngineeringIndoor :
			switch (selector) {
				case 0 : case 1 : case 2 : {
					// The records hold kelvin and fractions, while the constant climate model
					// takes degrees Celsius and percent: 293.15 and 0.5 become 20 and 50.
					const DefaultClimateData d = defaultIndoorClimateData(selector);
					cmd = std::make_shared<ClimateModelDataConstantTemperatureRH>(InterfaceModelKey(0, selector, 3, 4), name,
																			   d.m_temperature - 273.15, d.m_relativeHumidity * 100);
				} break;
				case 3 :
					// The temporary fallback lives until the end of this statement, which is long
					// enough for the constructor call. NUM_IWTA selects the default branch of the
					// record's constructor; the same applies to selector 4.
					cmd = std::make_shared<ClimateModelDataWTA2014Indoor>(InterfaceModelKey(0, 3, 3, 4), name,
						recordOr(data, InterfaceDataIndoorWTA2014(Interface::NUM_IWTA)));
					break;
				case 4 :
					cmd = std::make_shared<ClimateModelDataWTA2025Indoor>(InterfaceModelKey(0, 4, 3, 4), name,
						recordOr(data, InterfaceDataIndoorWTA2025(Interface::NUM_IWTA)));
					break;
				case 5 :
					cmd = std::make_shared<ClimateModelDataASHRAE160SimplifiedIndoor>(InterfaceModelKey(0, 5, 3, 4), name,
						recordOr(data, InterfaceDataIndoorASHRAE160Simplified()));
					break;
				case 6 :
					cmd = std::make_shared<ClimateModelDataASHRAE160IntermediateIndoor>(InterfaceModelKey(0, 6, 3, 4), name,
						recordOr(data, InterfaceDataIndoorASHRAE160Intermediate()));
					break;
				case 7 : {
					// The fallback needs a name here because r is still read in the next
					// statement; a temporary would be gone by then.
					const InterfaceDataIndoorUser fallback;
					const InterfaceDataIndoorUser & r = recordOr(data, fallback);
					cmd = std::make_shared<ClimateModelDataConstantTemperatureRH>(InterfaceModelKey(0, 7, 3, 4), name,
																			   r.m_temperature - 273.15, r.m_relativeHumidity * 100);
				} break;
				default : ;
			}
			break;

		// Selector 0 has a constant climate, 1 and 2 use the climate of the location. Any other
		// value leaves cmd null and ends in the fallback after the switch.
		case Interface::IT_EngineeringOutdoor :
			if (selector == 0) {
				const DefaultClimateData d = defaultOutdoorClimateData(0);
				cmd = std::make_shared<ClimateModelDataConstantTemperatureRH>(InterfaceModelKey(1, 8, 0, 4), name,
																		   d.m_temperature - 273.15, d.m_relativeHumidity * 100);
			}
			else if (selector == 1 || selector == 2)
				cmd = std::make_shared<ClimateModelDataLocationData>(m_key, name);
			break;

		case Interface::IT_Detailed :
			// Returns at once because a detailed interface brings its own conditions, so there is
			// nothing to set up. Unlike the fallback at the end, the object keeps a key with the
			// detailed type.
			m_climateModelData = std::make_shared<ClimateModelDataNothing>(InterfaceModelKey(2, 8, 3, 4), name);
			return;

		case Interface::IT_GroundContact : {
			// The cast is done by hand instead of with recordOr, since the missing record is
			// replaced by different values for each selector.
			const InterfaceDataGround * r = dynamic_cast<const InterfaceDataGround *>(data);
			switch (selector) {
				case 0 : {
					const DefaultClimateData d = defaultGroundClimateData(0);
					const double T = (r != nullptr ? r->m_temperature : d.m_temperature) - 273.15;
					// a positive capillary pressure gives a record humidity above 1: limit it like the other ground models
					const double rh = std::max(std::min((r != nullptr ? r->m_relativeHumidity : d.m_relativeHumidity) * 100, 100.0), 0.0);
					cmd = std::make_shared<ClimateModelDataConstantTemperatureRH>(InterfaceModelKey(3, 8, 3, 0), name, T, rh);
				} break;
				// This selector takes its temperature from the location, and generateConditionsFor
				// builds its humidity condition itself, so no climate conditions are needed from
				// here.
				case 1 :
					m_climateModelData = std::make_shared<ClimateModelDataNothing>(m_key, name);
					return;
				case 2 : {
					// The record holds a fraction, so the limits apply after the conversion to
					// percent: 1.02 becomes 102 and is cut to 100, a negative value ends at 0.
					// Without a ground record 99.97 % is used.
					const double rh = r != nullptr ? std::max(std::min(r->m_relativeHumidity * 100, 100.0), 0.0) : 99.97;
					cmd = std::make_shared<ClimateModelDataDIN4108CriticalGround>(InterfaceModelKey(3, 8, 3, 2), name, rh);
				} break;
				case 3 :
					cmd = std::make_shared<ClimateModelDataWTA2025Ground>(InterfaceModelKey(3, 8, 3, 3), name,
						r != nullptr ? *r : InterfaceDataGround(Interface::CTG_GroundWTA_6_2_2025));
					break;
				default : ;
			}
		} break;

		default : ;
	}

	// Reached for each type or selector without a case. Storing an object with a default key
	// instead of null spares later code a special case.
	if (cmd == nullptr) {
		m_climateModelData = std::make_shared<ClimateModelDataNothing>(InterfaceModelKey(), name);
		return;
	}
	// Creates the conditions that copyTemperatureAndHumidity reads later, so it has to run before
	// the object is used for generation.
	cmd->setupClimateConditions();
	m_climateModelData = cmd;
}


// Fills the condition maps and writes the selector and options in use back to iface. Boundary
// conditions refer to climate conditions by name, so these are copied or built first and their
// names looked up afterwards. Every false return comes before iface is marked and before a
// boundary condition is stored, though copied climate conditions may remain.
bool InterfaceModelBase::generateConditionsFor(int type, int selector, Interface & iface, const InterfaceDataBase * data) {
	const std::string & name = iface.m_name;
	auto ready = [this]() { return m_climateModelData != nullptr && m_climateModelData->isReadyWithoutGeneration(); };

	switch (type) {
		case Interface::IT_EngineeringIndoor : {
			double hc = 0, vd = 0;
			switch (selector) {
				case 0 : case 1 : case 2 : {
					copyTemperatureAndHumidity();
					// A constant climate must be complete at this point. The check stands before
					// markIndoor so that a failure leaves the selector and side of the interface
					// untouched.
					if (!ready())
						return false;
					markIndoor(iface, selector);
					const DefaultClimateData d = defaultIndoorClimateData(selector);
					hc = heatCoefficient(d);
					vd = d.m_vaporTransferCoefficient;
				} break;
				// Selectors 3 to 6 do not ask ready(): the boundary conditions need just the
				// names, and the data behind them may still have to be generated by
				// completeClimateData. Without a matching record, selectors 3 and 4 write NUM_IWTA
				// to iface as the load type.
				case 3 : {
					const InterfaceDataIndoorWTA2014 fallback(Interface::NUM_IWTA);
					const InterfaceDataIndoorWTA2014 & r = recordOr(data, fallback);
					copyTemperatureAndHumidity();
					markIndoor(iface, selector);
					iface.m_indoorWTAType = static_cast<Interface::indoorWTAType_t>(r.m_loadType);
					hc = r.m_heatTransferCoefficient;
					vd = r.m_vaporTransferCoefficient;
				} break;
				case 4 : {
					const InterfaceDataIndoorWTA2025 fallback(Interface::NUM_IWTA);
					const InterfaceDataIndoorWTA2025 & r = recordOr(data, fallback);
					copyTemperatureAndHumidity();
					markIndoor(iface, selector);
					iface.m_indoorWTAType = static_cast<Interface::indoorWTAType_t>(r.m_loadType);
					hc = r.m_heatTransferCoefficient;
					vd = r.m_vaporTransferCoefficient;
				} break;
				case 5 : {
					const InterfaceDataIndoorASHRAE160Simplified fallback;
					const InterfaceDataIndoorASHRAE160Simplified & r = recordOr(data, fallback);
					copyTemperatureAndHumidity();
					markIndoor(iface, selector);
					setFlag(iface, Interface::IF_UseIndoorCooling, r.m_useIndoorCooling);
					hc = r.m_heatTransferCoefficient;
					vd = r.m_vaporTransferCoefficient;
				} break;
				case 6 : {
					const InterfaceDataIndoorASHRAE160Intermediate fallback;
					const InterfaceDataIndoorASHRAE160Intermediate & r = recordOr(data, fallback);
					copyTemperatureAndHumidity();
					markIndoor(iface, selector);
					// Writes the record in use back to the interface, so that it shows the values
					// the model works with, including the standard ones when the caller gave no
					// matching record.
					iface.m_indoorASHRAE160OccupancyType = static_cast<Interface::indoorASHRAE160Occupancy_t>(r.m_occupancy);
					iface.m_indoorASHRAE160VentilationType = static_cast<Interface::indoorASHRAE160Ventilation_t>(r.m_ventilation);
					setFlag(iface, Interface::IF_UseIndoorCooling, r.m_useIndoorCooling);
					setFlag(iface, Interface::IF_ASHRAE160Dehumidify, r.m_dehumidify);
					setFlag(iface, Interface::IF_ASHRAE160JettedTub, r.m_jettedTub);
					setPara(iface, Interface::IP_CustomIndoorHeatTransferCoefficient, r.m_heatTransferCoefficient, "W/m2K");
					setPara(iface, Interface::IP_CustomIndoorVaporTransferCoefficient, r.m_vaporTransferCoefficient, "s/m");
					setPara(iface, Interface::IP_ASHRAE160Bedrooms, static_cast<double>(r.m_bedrooms), "---");
					setPara(iface, Interface::IP_ASHRAE160MoistureGenerationRate, r.m_moistureGenerationRate, "kg/s");
					setPara(iface, Interface::IP_ASHRAE160BuildingVolume, r.m_buildingVolume, "m3");
					setPara(iface, Interface::IP_ASHRAE160AirChangeRate, r.m_airChangeRate, "1/h");
					setPara(iface, Interface::IP_ASHRAE160HumiditySetpoint, r.m_humiditySetpoint, "---");
					hc = r.m_heatTransferCoefficient;
					vd = r.m_vaporTransferCoefficient;
				} break;
				case 7 : {
					const InterfaceDataIndoorUser fallback;
					const InterfaceDataIndoorUser & r = recordOr(data, fallback);
					copyTemperatureAndHumidity();
					if (!ready())
						return false;
					markIndoor(iface, selector);
					hc = r.m_heatTransferCoefficient;
					vd = r.m_vaporTransferCoefficient;
				} break;
				default :
					return false;
			}
			// Common end of the indoor selectors. The names can be read only now, after
			// copyTemperatureAndHumidity has run in the chosen case.
			const std::string tName = climateCondName(ClimateCond::CT_Temperature);
			const std::string rhName = climateCondName(ClimateCond::CT_RelativeHumidity);
			m_boundaryConditions[BoundaryCond::BT_HeatConduction] = createHeatConductionBC(hc, tName, name, LOCATION_INDOOR);
			// The 0 stands where the outdoor models pass m_sdValue, so no extra surface resistance
			// is added indoors.
			m_boundaryConditions[BoundaryCond::BT_VaporDiffusion] = createVaporDiffusionBC(vd, 0, tName, rhName, name, LOCATION_INDOOR);
			return true;
		}

		case Interface::IT_EngineeringOutdoor : {
			if (selector == 0) {
				copyTemperatureAndHumidity();
				if (!ready())
					return false;
				markOutdoor(iface, selector);
				const DefaultClimateData d = defaultOutdoorClimateData(0);
				const std::string tName = climateCondName(ClimateCond::CT_Temperature);
				const std::string rhName = climateCondName(ClimateCond::CT_RelativeHumidity);
				m_boundaryConditions[BoundaryCond::BT_HeatConduction] = createHeatConductionBC(heatCoefficient(d), tName, name, LOCATION_OUTDOOR);
				m_boundaryConditions[BoundaryCond::BT_VaporDiffusion] =
						createVaporDiffusionBC(d.m_vaporTransferCoefficient, 0, tName, rhName, name, LOCATION_OUTDOOR);
				return true;
			}
			if (selector != 1 && selector != 2)
				return false;
			markOutdoor(iface, selector);
			// The fallback is of the derived class while the lookup asks for
			// InterfaceDataOutdoorUser, which is why the template argument is written out. Both
			// kinds of outdoor record are accepted that way, and without one the ASHRAE 160
			// defaults apply.
			const InterfaceDataOutdoorASHRAE160 defaultRecord;
			const InterfaceDataOutdoorUser & r = recordOr<InterfaceDataOutdoorUser>(data, defaultRecord);
			// These conditions refer to the climate of the location by name, so
			// m_climateConditions gets no entries for selectors 1 and 2.
			auto loc = [](ClimateCond::condition_t q) { return locationClimateReference(q); };
			// Each boundary condition is created only if the record asks for it. A record that
			// asks for none still counts as success and leaves the interface without references.
			if (r.hasBoundaryCondition(BoundaryCond::BT_HeatConduction))
				m_boundaryConditions[BoundaryCond::BT_HeatConduction] =
						createHeatConductionBC(r.m_heatTransferCoefficient, loc(ClimateCond::CT_Temperature), name, LOCATION_OUTDOOR);
			if (r.hasBoundaryCondition(BoundaryCond::BT_VaporDiffusion))
				m_boundaryConditions[BoundaryCond::BT_VaporDiffusion] =
						createVaporDiffusionBC(r.m_vaporTransferCoefficient, r.m_sdValue, loc(ClimateCond::CT_Temperature),
											   loc(ClimateCond::CT_RelativeHumidity), name, LOCATION_OUTDOOR);
			if (r.hasBoundaryCondition(BoundaryCond::BT_ShortWaveRadiation))
				m_boundaryConditions[BoundaryCond::BT_ShortWaveRadiation] =
						createShortWaveRadiationBC(r.m_absorptionCoefficient, loc(ClimateCond::CT_SWRadiationDirect),
												   loc(ClimateCond::CT_SWRadiationDiffuse), name, LOCATION_OUTDOOR);
			if (r.hasBoundaryCondition(BoundaryCond::BT_LongWaveRadiation))
				m_boundaryConditions[BoundaryCond::BT_LongWaveRadiation] =
						createLongWaveRadiationBC(r.m_emissionCoefficient, loc(ClimateCond::CT_LWRadiationSkyEmission), name, LOCATION_OUTDOOR);
			if (r.hasBoundaryCondition(BoundaryCond::BT_WindDrivenRain)) {
				// Null if the caller gave a plain user record. The two rain factors then come from
				// defaultRecord, while the minimum rain temperature is still the user's. Only
				// selector 2 uses these factors; selector 1 works with the single exposure
				// coefficient.
				const InterfaceDataOutdoorASHRAE160 * ra = dynamic_cast<const InterfaceDataOutdoorASHRAE160 *>(&r);
				if (selector == 2)
					m_boundaryConditions[BoundaryCond::BT_WindDrivenRain] =
						createASHRAE160RainBC(ra != nullptr ? ra->m_rainExposureFactor : defaultRecord.m_rainExposureFactor,
											  ra != nullptr ? ra->m_rainDepositionFactor : defaultRecord.m_rainDepositionFactor,
											  r.m_minRainTemperature, loc(ClimateCond::CT_RainFluxHorizontal),
											  loc(ClimateCond::CT_WindDirection), loc(ClimateCond::CT_WindVelocity),
											  loc(ClimateCond::CT_RelativeHumidity), loc(ClimateCond::CT_Temperature), name, LOCATION_OUTDOOR);
				else
					m_boundaryConditions[BoundaryCond::BT_WindDrivenRain] =
						createStandardRainBC(r.m_rainExposureCoefficient, r.m_minRainTemperature, loc(ClimateCond::CT_RainFluxHorizontal),
											 loc(ClimateCond::CT_WindDirection), loc(ClimateCond::CT_WindVelocity),
											 loc(ClimateCond::CT_RelativeHumidity), loc(ClimateCond::CT_Temperature), name, LOCATION_OUTDOOR);
			}
			return true;
		}

		// Success without any condition: the interface keeps the references it came with.
		case Interface::IT_Detailed :
			return true;

		case Interface::IT_GroundContact : {
			const InterfaceDataGround * r = dynamic_cast<const InterfaceDataGround *>(data);
			double hc = 0, vd = 0;
			std::string tName;
			std::string rhName;
			switch (selector) {
				// Both selectors have a constant climate from createClimateModelDataFor. The
				// coefficients come from the record if there is one, otherwise from the defaults
				// of the selector.
				case 0 : case 2 : {
					copyTemperatureAndHumidity();
					if (!ready())
						return false;
					markGround(iface, selector);
					const DefaultClimateData d = defaultGroundClimateData(selector);
					hc = r != nullptr ? r->m_heatTransferCoefficient : heatCoefficient(d);
					vd = r != nullptr ? r->m_vaporTransferCoefficient : d.m_vaporTransferCoefficient;
					tName = climateCondName(ClimateCond::CT_Temperature);
					rhName = climateCondName(ClimateCond::CT_RelativeHumidity);
				} break;
				// Mixed case: the temperature is a reference to the location, the humidity a
				// constant built here. Only the humidity therefore gets an entry in
				// m_climateConditions, and ready() is not asked.
				case 1 : {
					ClimateCond rh(ClimateCond::CT_RelativeHumidity);
					rh.m_name = ClimateModelDataBase::generatedClimateCondName(ClimateCond::CT_RelativeHumidity,
																			  InterfaceModelKey(3, 8, 3, 1), name);
					rh.m_kind = ClimateCond::CK_Constant;
					// Same limits as for the other ground selectors: 0.8 becomes 80 %, and
					// anything above 1 ends at 100 %. The default is 99.97 %.
					const double value = r != nullptr ? std::max(std::min(r->m_relativeHumidity * 100, 100.0), 0.0) : 0.9997 * 100;
					rh.m_para[ClimateCond::CP_ConstantValue] =
							ZEK::Parameter(KeywordList::Keyword("ClimateCond::para_t", ClimateCond::CP_ConstantValue), value, "%");
					m_climateConditions[ClimateCond::CT_RelativeHumidity] = rh;
					markGround(iface, selector);
					const DefaultClimateData d = defaultGroundClimateData(selector);
					hc = heatCoefficient(d);
					vd = d.m_vaporTransferCoefficient;
					tName = locationClimateReference(ClimateCond::CT_Temperature);
					rhName = rh.m_name;
				} break;
				// The coefficients are fixed for this selector and do not depend on the record,
				// which still supplies the climate data and the water contact.
				case 3 :
					copyTemperatureAndHumidity();
					markGround(iface, selector);
					hc = 1000.0;
					vd = 0.01;
					tName = climateCondName(ClimateCond::CT_Temperature);
					rhName = climateCondName(ClimateCond::CT_RelativeHumidity);
					break;
				default :
					return false;
			}
			m_boundaryConditions[BoundaryCond::BT_HeatConduction] = createHeatConductionBC(hc, tName, name, LOCATION_GROUND);
			m_boundaryConditions[BoundaryCond::BT_VaporDiffusion] = createVaporDiffusionBC(vd, 0, tName, rhName, name, LOCATION_GROUND);
			// Comes last because it needs the ground type set by markGround and the temperature
			// name chosen in the switch.
			addGroundWaterContact(iface, r, tName);
			return true;
		}

		default :
			return false;
	}
}


// Maps the runtime key to a class, spelled out case by case because template arguments must be
// constants. The result is never null. A new selector needs a case here as well as in
// createClimateModelDataFor and generateConditionsFor, otherwise it ends in the default model. The
// caller owns the object and still has to call setup or setupAndGenerate.
std::unique_ptr<InterfaceModelBase> createInterfaceModel(const InterfaceModelKey & key) {
	switch (key.m_type) {
		case Interface::IT_EngineeringIndoor :
			switch (key.m_climateTypeIndoor) {
				case 0 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<0, 0>);
				case 1 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<0, 1>);
				case 2 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<0, 2>);
				case 3 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<0, 3>);
				case 4 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<0, 4>);
				case 5 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<0, 5>);
				case 6 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<0, 6>);
				case 7 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<0, 7>);
				default : break;
			}
			break;
		case Interface::IT_EngineeringOutdoor :
			switch (key.m_climateTypeOutdoor) {
				case 0 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<1, 0>);
				case 1 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<1, 1>);
				case 2 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<1, 2>);
				default : break;
			}
			break;
		case Interface::IT_Detailed :
			// The detailed type has no climate selector, so -1 fills the second argument.
			return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<2, -1>);
		case Interface::IT_GroundContact :
			switch (key.m_climateTypeGround) {
				case 0 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<3, 0>);
				case 1 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<3, 1>);
				case 2 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<3, 2>);
				case 3 : return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseTemplate<3, 3>);
				default : break;
			}
			break;
		default : break;
	}
	// Reached for unknown types and for known types with a selector outside their cases, such as
	// an outdoor value of 3.
	return std::unique_ptr<InterfaceModelBase>(new InterfaceModelBaseDefault);
}

} // namespace KORVINA
