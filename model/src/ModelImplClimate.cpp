/*
 * Prepares the climate input of a calculation and then links the definitions of the project to one
 * another. The first step reads an optional climate data container, settles the location, appends
 * the location conditions, registers the radiation surfaces, loads the tabulated conditions and
 * lets the interface models supply what is still open. The second step resolves names and refuses
 * interfaces that depend on data the container lacks. They must run in this order, since appending
 * to the climate conditions can move the vector and invalidate pointers taken before. Both work
 * with the loader inside the solar radiation model.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/Unit.h>

#include <KORVINA/ClimateDataFileOptions.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/SetupChecks.h>

#include <TABLO/Tablo.h>

#include <ODEKIT/NumberText.h>

namespace KORVINA_MODEL {

namespace {

const char * const CLIMATE_ID = "[ModelImpl::setupClimateData]";
const char * const CONNECT_ID = "[ModelImpl::setupConnections]";

void progress(const ZEK::MessageFormatter & msg, const char * location, int verbosity) {
	ZEK::postFormattedMessage(msg, ZEK::MessageType::Progress, location, verbosity);
}

/*! Degrees per radian as the surface messages show it. */
const double DEG_TO_RAD = 0.01745329252;

/*! Angle in degrees, fixed format, width 6, two decimals. */
std::string degreeText(double rad) {
	// The classic locale keeps the decimal point whatever the global locale is. The constant is
	// the size of one degree in radians, hence the division: 1.570796 rad gives " 90.00", padded
	// to six characters.
	std::ostringstream s;
	s.imbue(std::locale::classic());
	s << std::fixed << std::setw(6) << std::setprecision(2) << rad / DEG_TO_RAD;
	return s.str();
}

/*! Plain number text of a location value. */
std::string numberText(double value) {
	// Default stream precision, that is six significant digits: 13.123456 becomes "13.1235".
	std::ostringstream s;
	s.imbue(std::locale::classic());
	s << value;
	return s.str();
}

/*! The location climate conditions generated from a climate data container, in their order. */
const KORVINA::ClimateCond::condition_t LOCATION_CONDITIONS[] = {
	KORVINA::ClimateCond::CT_Temperature,
	KORVINA::ClimateCond::CT_RelativeHumidity,
	KORVINA::ClimateCond::CT_WindDirection,
	KORVINA::ClimateCond::CT_WindVelocity,
	KORVINA::ClimateCond::CT_SWRadiationDirect,
	KORVINA::ClimateCond::CT_SWRadiationDiffuse,
	KORVINA::ClimateCond::CT_RainFluxHorizontal,
	KORVINA::ClimateCond::CT_LWRadiationSkyEmission,
	KORVINA::ClimateCond::CT_GasPressure
};

bool flagSet(const KORVINA::Init & init, KORVINA::Init::flag_t flag) {
	// A flag without a name counts as not given, whatever its state.
	const ZEK::Flag & f = init.m_flags[flag];
	return !f.name.empty() && f.state;
}

/*! Lower-cased text after the last "." of the file name; empty without one. */
std::string lowerExtension(const ZEK::Path & path) {
	// "Weather.CCD" gives "ccd". Just the last dot counts, so "a.b.csv" gives "csv".
	const std::string name = path.filename().str();
	const std::size_t dot = name.rfind('.');
	std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
	std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return ext;
}

/*! Reads the data file of a tabulated climate condition and hands its data to the condition. */
void readTabulatedData(KORVINA::ClimateCond & cc, const ZEK::Path & resolved, int startYear,
					   const WTX::ClimateDataLoader & loader)
{
	// The extension alone selects the reader; the content is not inspected. Each branch must fill
	// time points, values, quantity and unit, which are checked together before the condition
	// receives them.
	const std::string ext = lowerExtension(resolved);
	std::vector<double> timePoints, values;
	std::string quantity, errorLine;
	ZEK::Unit unit;
	int errorCode = 0;
	// Filled by the ccd reader only. For the other formats it stays empty, and a bad value is
	// located by its time instead.
	std::vector<std::size_t> lineNumbers;
	if (ext == "ccd") {
		std::string comment;
		errorCode = loader.readCCDFile(resolved, timePoints, values, comment, quantity, unit, errorLine, &lineNumbers);
	}
	else if (ext.compare(0, 3, "csv") == 0 || ext.compare(0, 3, "tsv") == 0) {
		// Compares the first three characters, so longer extensions that begin with csv or tsv are
		// read as well.
		errorCode = loader.readCSVFile(resolved, timePoints, values, quantity, unit, errorLine);
	}
	else if (ext == "k6o" || ext == "k6b") {
		// This reader returns no error code, so errorCode stays 0 here and the check below has no
		// effect on this branch.
		TABLO::Tablo tablo;
		tablo.read(resolved);
		timePoints = tablo.m_timePoints;
		values = tablo.dataVector();
		quantity = tablo.m_quantity;
		// The container spells this quantity with a blank, the conditions write it as one word.
		if (quantity == "Relative humidity")
			quantity = "RelativeHumidity";
		unit = ZEK::Unit(tablo.m_valueUnit);
	}
	else {
		throw ZEK::Exception(ZEK::MessageFormatter("Unrecognized file format or invalid extension in climate data "
												   "file '%1'.").arg(cc.m_filename), CLIMATE_ID);
	}
	if (errorCode != 0)
		throw ZEK::Exception(WTX::ClimateDataLoader::errorMessage(errorCode, resolved, errorLine), CLIMATE_ID);
	// every value of the table lies in the physical range of the quantity, as a constant value must
	std::size_t bad = 0;
	// On a problem, bad receives the index of the offending value; it is used below just when the
	// text is not empty.
	const std::string problem = cc.tabulatedValueProblem(values, unit, bad);
	if (!problem.empty()) {
		std::string where;
		if (bad < lineNumbers.size())
			where = ZEK::MessageFormatter("line %1").arg(lineNumbers[bad]).str();
		else if (bad < timePoints.size())
			where = ZEK::MessageFormatter("the row of time %1 s").arg(ODEKIT::exactNumberText(timePoints[bad])).str();
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid value %1 %2 in %3 of climate data file '%4' of climate "
												   "condition '%5': %6").arg(ODEKIT::exactNumberText(values[bad]))
							 .arg(unit.name()).arg(where).arg(resolved).arg(cc.m_name).arg(problem), CLIMATE_ID);
	}
	// Reached after all checks, so a refused table never gets into the condition.
	cc.setData(startYear, timePoints, values, quantity, unit);
}

} // namespace


// The order of the steps matters: the location must be known before the radiation surfaces are
// used, the location conditions must be in the list before the interface models complete the data,
// and a condition needs its data before prepareCalculation.
void ModelImpl::setupClimateData() {
	typedef KORVINA::Init Init;
	typedef KORVINA::Interface Interface;
	progress(ZEK::MessageFormatter("\n"), CLIMATE_ID, 1);
	progress(ZEK::MessageFormatter("Reading climate data files and initializing calculation\n"), CLIMATE_ID, 1);
	ZEK::MessageIndentor indent;

	Init & init = m_project.m_init;
	KORVINA::Conditions & conditions = m_project.m_conditions;
	// A reference, so the settings made here act on the radiation model itself.
	WTX::ClimateDataLoader & loader = m_solarRadiationModel.m_climateDataLoader;

	if (!init.m_climateDataFilePath.str().empty()) {
		progress(ZEK::MessageFormatter("Initializing climate calculation module (WTX)\n"), CLIMATE_ID, 2);
		ZEK::MessageIndentor wtxIndent;
		const ZEK::Path & written = init.m_climateDataFilePath;
		// The project keeps the path as written; the resolved one serves for reading and for error
		// texts.
		const ZEK::Path resolved = written.withReplacedPlaceholders(m_project.m_placeholders);
		progress(ZEK::MessageFormatter("Reading climate data container '%1'\n").arg(written), CLIMATE_ID, 2);
		// The check has to be installed before reading starts, as it is applied to the values
		// while they are read.
		try {
			// every value read keeps to the range of its location climate condition
			loader.m_valueCheck = &KORVINA::ClimateCond::locationValueProblem;
			loader.readClimateData(resolved, false);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Climate data container file '%1' (with full path '%2') "
														   "could not be read correctly!").arg(written).arg(resolved),
								 CLIMATE_ID);
		}

		// With a custom location the project must name longitude, latitude and time zone. A height
		// is not demanded. Without the flag these values are overwritten in the project by those
		// of the container, so the code below can read them from one place.
		if (flagSet(init, Init::F_UseCustomLocation)) {
			if (init.m_para[Init::P_Longitude].name.empty())
				throw ZEK::Exception("Missing Longitude parameter (since custom location is selected).", CLIMATE_ID);
			if (init.m_para[Init::P_Latitude].name.empty())
				throw ZEK::Exception("Missing Latitude parameter (since custom location is selected).", CLIMATE_ID);
			if (init.m_intpara[Init::IP_TimeZone].name.empty())
				throw ZEK::Exception("Missing TimeZone parameter (since custom location is selected).", CLIMATE_ID);
		}
		else {
			// The value is passed with its unit "Deg" and held in radians afterwards, which is why
			// the message prints the loader's number and not the parameter.
			init.m_para[Init::P_Longitude] = ZEK::Parameter(KORVINA::KeywordList::Keyword("Init::para_t", Init::P_Longitude),
															loader.m_longitudeInDeg, "Deg");
			progress(ZEK::MessageFormatter("Using longitude %1 Deg from weather data file.\n")
					 .arg(numberText(loader.m_longitudeInDeg)), CLIMATE_ID, 1);
			init.m_para[Init::P_Latitude] = ZEK::Parameter(KORVINA::KeywordList::Keyword("Init::para_t", Init::P_Latitude),
														   loader.m_latitudeInDeg, "Deg");
			progress(ZEK::MessageFormatter("Using latitude %1 Deg from weather data file.\n")
					 .arg(numberText(loader.m_latitudeInDeg)), CLIMATE_ID, 1);
			init.m_para[Init::P_Height] = ZEK::Parameter(KORVINA::KeywordList::Keyword("Init::para_t", Init::P_Height),
														 loader.m_elevation, "m");
			progress(ZEK::MessageFormatter("Using height %1 m from weather data file.\n")
					 .arg(numberText(loader.m_elevation)), CLIMATE_ID, 1);
			init.m_intpara[Init::IP_TimeZone].set(KORVINA::KeywordList::Keyword("Init::intpara_t", Init::IP_TimeZone),
												  loader.m_timeZone);
			progress(ZEK::MessageFormatter("Using timezone %1 UTC from weather data file.\n")
					 .arg(loader.m_timeZone), CLIMATE_ID, 1);
		}

		// parameter values are held in their base unit (rad for angles)
		m_solarRadiationModel.m_sunPosition.m_latitude = init.m_para[Init::P_Latitude].value;
		m_solarRadiationModel.m_sunPosition.m_longitude = init.m_para[Init::P_Longitude].value;
		// Matters for a custom location, whose time zone must replace that of the container;
		// otherwise the value is written back unchanged.
		loader.m_timeZone = init.m_intpara[Init::IP_TimeZone].value;
		m_solarRadiationModel.m_albedo = init.m_para[Init::P_Albedo].value;
		// Data with time points of its own keeps its start year, data without them takes over that
		// of the project.
		if (loader.m_dataTimePoints.empty())
			loader.m_startYear = init.m_intpara[Init::IP_StartYear].value;

		// Collected in a separate vector first, so the project list stays as it is if one of the
		// nine generated names clashes with a condition of the user.
		std::vector<KORVINA::ClimateCond> locationConds;
		for (KORVINA::ClimateCond::condition_t type : LOCATION_CONDITIONS) {
			locationConds.emplace_back(type);
			for (const KORVINA::ClimateCond & cc : conditions.m_climateConditions)
				if (cc.m_name == locationConds.back().m_name)
					throw ZEK::Exception(ZEK::MessageFormatter("ID name '%1' of climate condition matches auto-generated "
															   "ID name from climate data loader. Please rename your own "
															   "ClimateCond definition.").arg(cc.m_name), CLIMATE_ID);
		}
		// Added at the end, which leaves the indices of the existing conditions as they are. The
		// vector may reallocate here, so no pointer to a climate condition may be held across this
		// line.
		conditions.m_climateConditions.insert(conditions.m_climateConditions.end(), locationConds.begin(),
											  locationConds.end());
	}
	else {
		// what needs the data of a climate data container, one rule with the editor's check on opening
		KORVINA::SetupChecks::checkClimateDataNeeds(m_project);
	}

	progress(ZEK::MessageFormatter("Initializing surfaces (radiation calculation) in WTX\n"), CLIMATE_ID, 2);
	{
		ZEK::MessageIndentor surfaceIndent;
		// The horizontal plane is registered first and also when no container is given.
		const unsigned int horizontal = m_solarRadiationModel.addSurface(0, 0);
		progress(ZEK::MessageFormatter("Surface #%1 registered for horizontal plane\n").arg(horizontal), CLIMATE_ID, 2);
		for (Interface & iface : conditions.m_interfaces) {
			// Other interface types get no surface, and their m_radiationSurfaceId is left
			// untouched.
			if (iface.m_type != Interface::IT_EngineeringOutdoor && iface.m_type != Interface::IT_Detailed)
				continue;
			// Has to precede the reading of the two angles, which are used unchecked below.
			KORVINA::SetupChecks::checkSurfaceDirection(iface);
			const double orientation = iface.m_para[Interface::IP_Orientation].value;
			const double inclination = iface.m_para[Interface::IP_Inclination].value;
			const unsigned int id = m_solarRadiationModel.addSurface(orientation, inclination);
			iface.m_radiationSurfaceId = static_cast<int>(id);
			progress(ZEK::MessageFormatter("Surface #%1 registered: orientation/inclination = %2/%3 Deg\n").arg(id)
					 .arg(degreeText(orientation)).arg(degreeText(inclination)), CLIMATE_ID, 2);
		}
	}

	progress(ZEK::MessageFormatter("Reading CCD files\n"), CLIMATE_ID, 2);
	{
		ZEK::MessageIndentor ccdIndent;
		const int startYear = init.m_intpara[Init::IP_StartYear].value;
		const double tEndInterval = init.m_interval.endTime();
		// Covers the user's conditions and the location conditions appended above. Tables are
		// loaded just for the tabulated ones, whereas prepareCalculation runs for all.
		for (KORVINA::ClimateCond & cc : conditions.m_climateConditions) {
			const bool tabulated = cc.m_kind == KORVINA::ClimateCond::CK_TabulatedData;
			if (tabulated) {
				const ZEK::Path resolved = cc.m_filename.withReplacedPlaceholders(m_project.m_placeholders);
				progress(ZEK::MessageFormatter("%1\n").arg(cc.m_filename), CLIMATE_ID, 1);
				// A ZEK::Exception is wrapped and keeps its own message chain. From other standard
				// exceptions, such as a failed allocation, just the text is taken over.
				try {
					readTabulatedData(cc, resolved, startYear, loader);
				}
				catch (ZEK::Exception & ex) {
					throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading climate data file '%1'.")
										 .arg(cc.m_filename), CLIMATE_ID);
				}
				catch (std::exception & ex) {
					throw ZEK::Exception(ZEK::MessageFormatter("Climate data file '%1' (with full path '%2') could not "
															   "be read correctly!\n%3").arg(cc.m_filename)
										 .arg(resolved).arg(ex.what()), CLIMATE_ID);
				}
			}
			// Must follow the loading of the table, which it works on.
			cc.prepareCalculation();
			const ZEK::Flag & cyclic = cc.m_flag[KORVINA::ClimateCond::CF_Cyclic];
			// A table that is not cyclic and ends exactly at the end of the simulation, within
			// 1e-10, gets CF_ExtendData. With an end time of 86400 s this applies to a last time
			// point of 86400 but not to one of 82800. The test for empty data protects back().
			if (tabulated && !(!cyclic.name.empty() && cyclic.state) && !cc.m_data.empty() &&
				std::fabs(cc.m_data.x().back() - tEndInterval) < 1e-10)
			{
				cc.m_flag[KORVINA::ClimateCond::CF_ExtendData].set(
							KORVINA::KeywordList::Keyword("ClimateCond::flag_t", KORVINA::ClimateCond::CF_ExtendData), true);
			}
		}
	}

	KORVINA::ClimateDataFileOptions options;
	options.m_directory = m_dirs.varDir;
	options.m_referToFile = false;
	// the conditions that the interface climate models fill below are still without data
	std::vector<bool> awaitingData(conditions.m_climateConditions.size());
	// Remembers by index which conditions have no table yet. The loop after the interface models
	// uses the same indices, so the models must leave the order of the list unchanged.
	for (std::size_t i = 0; i < awaitingData.size(); ++i)
		awaitingData[i] = conditions.m_climateConditions[i].m_kind != KORVINA::ClimateCond::CK_TabulatedData;
	for (Interface & iface : conditions.m_interfaces) {
		const std::shared_ptr<KORVINA::InterfaceModelBase> model = iface.m_interfaceModel;
		// Every interface needs a model here; a missing or invalid one ends the set-up before its
		// data is requested.
		if (!model)
			throw ZEK::Exception("Error getting interface model.", CLIMATE_ID);
		if (!model->isValid())
			throw ZEK::Exception("Interface model is not valid. Maybe type not existing.", CLIMATE_ID);
		// The model may turn conditions of the list into tabulated ones, which the last loop
		// detects by their changed kind. A return value of false is treated as an error.
		if (!model->completeClimateData(conditions.m_climateConditions, &loader, true, options))
			throw ZEK::Exception(ZEK::MessageFormatter("Cannot complete the climate data if this interface '%1'. for "
													   "writing").arg(iface.m_name), CLIMATE_ID);
	}
	// A generated condition holds one year of hourly values computed from the location climate
	// from the start of its year on; like the location climate it repeats every year. It got its
	// data only now and is prepared now.
	for (std::size_t i = 0; i < awaitingData.size(); ++i) {
		// Skips conditions that were tabulated from the start, since they are prepared already,
		// and those that no model has filled.
		KORVINA::ClimateCond & cc = conditions.m_climateConditions[i];
		if (!awaitingData[i] || cc.m_kind != KORVINA::ClimateCond::CK_TabulatedData)
			continue;
		ZEK::Flag & cyclic = cc.m_flag[KORVINA::ClimateCond::CF_Cyclic];
		// A negative start year marks data not bound to a certain year. The flag is set before
		// prepareCalculation so that the preparation takes it into account; a flag already set is
		// left alone.
		if (cc.m_dataStartYear < 0 && !(!cyclic.name.empty() && cyclic.state))
			cyclic.set(KORVINA::KeywordList::Keyword("ClimateCond::flag_t", KORVINA::ClimateCond::CF_Cyclic), true);
		cc.prepareCalculation();
	}
}


// Replaces references by name with links between the definitions. As these include addresses of
// vector elements, the vectors concerned must keep their size and order from here on. The final
// loop depends on the links made first and therefore can't be moved up.
void ModelImpl::setupConnections() {
	typedef KORVINA::BoundaryCond BC;
	progress(ZEK::MessageFormatter("\n"), CONNECT_ID, 1);
	progress(ZEK::MessageFormatter("Connecting Definitions\n"), CONNECT_ID, 1);
	ZEK::MessageIndentor indent;

	KORVINA::Conditions & conditions = m_project.m_conditions;
	// A failure in any of the links is reported under one common heading, with the original
	// exception kept as its cause.
	try {
		for (BC & bc : conditions.m_boundaryConditions)
			bc.assignClimateCond(conditions.m_climateConditions);
		for (KORVINA::FieldCond & fc : conditions.m_fieldConditions)
			fc.assignClimateCond(conditions.m_climateConditions);
		for (KORVINA::Interface & iface : conditions.m_interfaces)
			iface.assignBoundaryCond(conditions.m_boundaryConditions);

		// Throws instead of returning null, so its callers can store the result without a check.
		// The address points into the schedule vector of the project; with equal names the first
		// schedule is taken.
		auto findSchedule = [&](const std::string & name) -> const KORVINA::Schedule * {
			for (const KORVINA::Schedule & s : conditions.m_schedules)
				if (s.m_name == name)
					return &s;
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid schedule reference '%1'. There is no schedule with "
													   "this ID.").arg(name), "[ModelImpl::assignSchedule]");
		};
		// An empty name means that no schedule was requested, and the pointer stays as it was.
		for (BC & bc : conditions.m_boundaryConditions)
			if (!bc.m_scheduleName.empty())
				bc.m_schedule = findSchedule(bc.m_scheduleName);
		for (KORVINA::FieldCond & fc : conditions.m_fieldConditions)
			if (!fc.m_scheduleName.empty())
				fc.m_schedule = findSchedule(fc.m_scheduleName);

		for (KORVINA::OutputFile & of : m_project.m_outputs.m_outputFiles)
			of.assignGrid(m_project.m_outputs.m_grids);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error linking definitions!", CONNECT_ID);
	}

	// location climate conditions without the data they are generated from
	const WTX::ClimateDataLoader & loader = m_solarRadiationModel.m_climateDataLoader;
	// The status can combine several bits, so the "no data" bit is masked out rather than compared
	// with the whole value.
	const bool noCounterRadiation =
			(loader.m_dataStatus[WTX::ClimateDataLoader::LongWaveCounterRadiation] & WTX::ClimateDataLoader::DS_NoData) != 0;
	const bool noWindDirection =
			(loader.m_dataStatus[WTX::ClimateDataLoader::WindDirection] & WTX::ClimateDataLoader::DS_NoData) != 0;
	// The generated names tell location conditions from the user's own. An interface that takes
	// its sky emission or wind direction from a condition of another name does not depend on the
	// container and passes the checks below.
	const std::string skyEmission = KORVINA::ClimateCond::locationDataName(KORVINA::ClimateCond::CT_LWRadiationSkyEmission);
	const std::string windDirection = KORVINA::ClimateCond::locationDataName(KORVINA::ClimateCond::CT_WindDirection);
	for (const KORVINA::Interface & iface : conditions.m_interfaces) {
		for (int type = 0; type < BC::NUM_BT; ++type) {
			// Types without an assignment have nothing to check, and those with several are
			// skipped too. Index 0 is valid after this line.
			if (iface.m_assignedBoundaryConds[type].size() != 1)
				continue;
			const BC & bc = *iface.m_assignedBoundaryConds[type][0];
			if (bc.m_type == BC::BT_LongWaveRadiation && bc.m_kind == BC::BK_LongWaveComponents) {
				// Indexed by condition type; null means that no such condition is linked, which is
				// not an error at this point.
				const KORVINA::ClimateCond * cc = bc.m_climateConds[KORVINA::ClimateCond::CT_LWRadiationSkyEmission];
				if (cc != nullptr && cc->m_name == skyEmission && noCounterRadiation)
					throw ZEK::Exception(ZEK::MessageFormatter("Longwave radiation in interface '%1' set but no valid "
															   "climate data for counter radiation exist.")
										 .arg(iface.m_name), CONNECT_ID);
			}
			// The same test for driving rain, limited to the standard rain model, with the wind
			// direction in place of the sky emission.
			if (bc.m_type == BC::BT_WindDrivenRain && bc.m_kind == BC::BK_StandardRainModel) {
				const KORVINA::ClimateCond * cc = bc.m_climateConds[KORVINA::ClimateCond::CT_WindDirection];
				if (cc != nullptr && cc->m_name == windDirection && noWindDirection)
					throw ZEK::Exception(ZEK::MessageFormatter("Driving rain in interface '%1' set but no valid climate "
															   "data for wind direction exist.")
										 .arg(iface.m_name), CONNECT_ID);
			}
		}
	}
}

} // namespace KORVINA_MODEL
