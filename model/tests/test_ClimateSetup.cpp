/*
 * Checks how the model prepares climate data and surfaces and then links interfaces with their
 * boundary conditions. Small text builders compose a project, which ClimateModel writes into a
 * scratch directory and reads back. A test then writes its data file or container beside it,
 * changes loaded members where needed, and calls setupClimateData, followed by setupConnections
 * where links matter. Data files have to exist before setupClimateData, because that call reads
 * them. Results are judged by the project's members, the recorded messages and the texts of a
 * thrown exception.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/ClimateCond.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"
#include "../../climate/tests/wtx_TestSupport.h"

using namespace KORVINA_MODEL;

namespace {

/*! A project of ten days with the given interfaces, climate and boundary conditions. */
std::string projectText(const std::string & interfaces, const std::string & climateConds,
						const std::string & boundaryConds)
{
	// The three fragments are inserted as they are, so each must consist of whole elements. The
	// climate condition Outside is written ahead of the caller's own, which therefore start at
	// index 1 after reading; OutsideHeat is there for each interface to refer to.
	return
		"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
		"<KorvinaProject fileVersion=\"6.1\">\n"
		"	<Init>\n"
		"		<SimulationParameter>\n"
		"			<BalanceEquationModule>BEHeat</BalanceEquationModule>\n"
		"			<Interval>\n"
		"				<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>\n"
		"				<ZEK:Parameter name=\"Duration\" unit=\"d\">10</ZEK:Parameter>\n"
		"			</Interval>\n"
		"		</SimulationParameter>\n"
		"	</Init>\n"
		"	<Discretization>\n"
		"		<XSteps unit=\"m\">0.01 0.02</XSteps>\n"
		"		<YSteps unit=\"m\">1</YSteps>\n"
		"		<ZSteps unit=\"m\">1</ZSteps>\n"
		"	</Discretization>\n"
		"	<Conditions>\n"
		"		<Interfaces>\n" + interfaces + "		</Interfaces>\n"
		"		<ClimateConditions>\n"
		"			<ClimateCondition name=\"Outside\" type=\"Temperature\" kind=\"Constant\">\n"
		"				<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">-5</ZEK:Parameter>\n"
		"			</ClimateCondition>\n" + climateConds +
		"		</ClimateConditions>\n"
		"		<BoundaryConditions>\n"
		"			<BoundaryCondition name=\"OutsideHeat\" type=\"HeatConduction\" kind=\"Exchange\">\n"
		"				<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">25</ZEK:Parameter>\n"
		"				<CCReference type=\"Temperature\">Outside</CCReference>\n"
		"			</BoundaryCondition>\n" + boundaryConds +
		"		</BoundaryConditions>\n"
		"	</Conditions>\n"
		"</KorvinaProject>\n";
}

// Several boundary condition references can be passed in bcs simply by joining their lines.
std::string detailedInterface(const std::string & name, const std::string & angles, const std::string & bcs) {
	return "			<Interface name=\"" + name + "\" type=\"Detailed\">\n" + angles + bcs + "			</Interface>\n";
}

// Both angles are in degrees. The tests use inclination 0 for a roof (the horizontal plane), 90
// for a wall and 180 for a floor.
std::string angles(const std::string & orientation, const std::string & inclination) {
	return "				<ZEK:Parameter name=\"Orientation\" unit=\"Deg\">" + orientation + "</ZEK:Parameter>\n"
		   "				<ZEK:Parameter name=\"Inclination\" unit=\"Deg\">" + inclination + "</ZEK:Parameter>\n";
}

// Refers to the boundary condition that projectText writes into each project, so an interface with
// this line needs no further definitions to be linked.
const char * const OUTSIDE_HEAT = "				<BCReference>OutsideHeat</BCReference>\n";

/*! A model of a project written to a scratch directory. */
struct ClimateModel {
	// The placeholder is set before reading, so that file names beginning with ${Project
	// Directory} lead into the scratch directory. Data files may still be written after
	// construction, as long as setupClimateData has not run.
	explicit ClimateModel(const std::string & project) {
		const std::string file = dir.write("p.k6p", project);
		model.m_project.m_placeholders["Project Directory"] = ZEK::Path(dir.str());
		model.m_project.readXML(ZEK::Path(file));
		model.m_dirs.varDir = ZEK::Path(dir.str());
	}
	// The order of these members matters: the directory exists before the constructor body writes
	// into it, and the recorder is there before the model, so it also catches messages from
	// reading the project. Destruction runs the other way round, with the directory last.
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder rec;
	ModelImpl model;
};

} // namespace


// Interfaces with equal angles share one surface: three interfaces lead to two surfaces. South is
// the first interface and still gets number 1, as number 0 belongs to the horizontal plane that
// Roof uses.
TEST(ClimateSetup, SurfacesAreRegisteredPerOrientationAndInclination) {
	ClimateModel m(projectText(detailedInterface("South", angles("180", "90"), OUTSIDE_HEAT) +
							   detailedInterface("South2", angles("180", "90"), OUTSIDE_HEAT) +
							   detailedInterface("Roof", angles("0", "0"), OUTSIDE_HEAT), "", ""));
	m.model.setupClimateData();
	// A reference to the model's own list, so the assignments made by setupConnections further
	// down show up in it too.
	const std::vector<KORVINA::Interface> & ifaces = m.model.m_project.m_conditions.m_interfaces;
	ASSERT_EQ(ifaces.size(), 3u);
	EXPECT_EQ(ifaces[0].m_radiationSurfaceId, 1);
	EXPECT_EQ(ifaces[1].m_radiationSurfaceId, 1);
	EXPECT_EQ(ifaces[2].m_radiationSurfaceId, 0);	// the horizontal plane came first
	EXPECT_EQ(m.model.m_solarRadiationModel.m_surfaces.size(), 2u);
	// The number of messages is not the number of surfaces: surface 1 is reported for both South
	// and South2, surface 0 once although Roof uses it as well.
	EXPECT_EQ(m.rec.count(ZEK::MessageType::Progress, "Surface #0 registered for horizontal plane\n"), 1);
	EXPECT_EQ(m.rec.count(ZEK::MessageType::Progress, "Surface #1 registered: orientation/inclination = 180.00/ 90.00 Deg\n"), 2);
	// without a container no location climate conditions are added
	EXPECT_EQ(m.model.m_project.m_conditions.m_climateConditions.size(), 1u);

	// Linking comes after the climate set-up and sorts the conditions of an interface by their
	// type.
	m.model.setupConnections();
	ASSERT_EQ(ifaces[0].m_assignedBoundaryConds[KORVINA::BoundaryCond::BT_HeatConduction].size(), 1u);
	EXPECT_EQ(ifaces[0].m_assignedBoundaryConds[KORVINA::BoundaryCond::BT_HeatConduction][0]->m_name, "OutsideHeat");
}


TEST(ClimateSetup, SetupErrors) {
	// The expected stack is compared whole: the messages are separated by '|', with the cause
	// first and the outer context last.
	struct Case { const char * label; std::string project; const char * stack; };
	// No t.dat is written for the second case; the refusal is about the format. The messages show
	// the path with its placeholder, as the project gives it.
	const std::vector<Case> cases = {
		{ "short-wave radiation without container",
		  projectText(detailedInterface("Wall", angles("180", "90"), OUTSIDE_HEAT), "",
					  "			<BoundaryCondition name=\"Sun\" type=\"ShortWaveRadiation\" kind=\"StandardRadiationModel\">\n"
					  "				<ZEK:Parameter name=\"SurfaceAbsorptionCoefficient\" unit=\"---\">0.6</ZEK:Parameter>\n"
					  "			</BoundaryCondition>\n"),
		  "Boundary conditions of type 'Short wave radiation' require weather data (a climate data container)." },
		{ "unknown data file format",
		  projectText("", "			<ClimateCondition name=\"Data\" type=\"Temperature\" kind=\"TabulatedData\">\n"
						  "				<Filename>${Project Directory}/t.dat</Filename>\n"
						  "			</ClimateCondition>\n", ""),
		  "Unrecognized file format or invalid extension in climate data file '${Project Directory}/t.dat'.|"
		  "Error reading climate data file '${Project Directory}/t.dat'." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		// Reading the project happens outside thrownStack, so an error there fails the test
		// instead of passing for a set-up error.
		ClimateModel m(c.project);
		EXPECT_EQ(KorvinaModelTest::thrownStack([&] { m.model.setupClimateData(); }), c.stack);
	}
	// the project reader gives an interface default angles: an interface can lose them only later
	ClimateModel m(projectText(detailedInterface("Wall", angles("180", "90"), OUTSIDE_HEAT), "", ""));
	// A default-constructed parameter has an empty name, which marks it as not set.
	m.model.m_project.m_conditions.m_interfaces[0].m_para[KORVINA::Interface::IP_Inclination] = ZEK::Parameter();
	EXPECT_EQ(KorvinaModelTest::thrownStack([&] { m.model.setupClimateData(); }),
			  "Interface definition 'Wall' requires orientation and inclination parameters.");
}


// The simulation covers days 0 to 10. Data that are not cyclic and whose last point lies exactly
// at that end get the ExtendData flag. Data ending one second earlier do not, nor do cyclic data,
// which repeat anyway. The first case also shows that the file extension may be in capitals.
TEST(ClimateSetup, TabulatedDataEndingAtTheSimulationEndAreExtended) {
	struct Case { const char * file; const char * lastLine; bool cyclic; bool extended; };
	const std::vector<Case> cases = {
		{ "a.CCD", "10 00:00:00 6\n", false, true },
		{ "b.ccd", "9 23:59:59 6\n", false, false },
		{ "c.ccd", "10 00:00:00 6\n", true, false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.file);
		const std::string cc = std::string("			<ClimateCondition name=\"Data\" type=\"Temperature\" kind=\"TabulatedData\">\n"
										   "				<Filename>${Project Directory}/") + c.file + "</Filename>\n"
										   "				<ZEK:Flag name=\"Cyclic\">" + (c.cyclic ? "true" : "false") +
										   "</ZEK:Flag>\n"
										   "			</ClimateCondition>\n";
		ClimateModel m(projectText("", cc, ""));
		// Written after the project was read but before the set-up that loads it. Each row holds
		// the day, the time of day and the value.
		m.dir.write(c.file, std::string("TEMPER C\n0 00:00:00 5\n") + c.lastLine);
		m.model.setupClimateData();
		// Index 0 is the condition Outside that projectText puts first.
		const KORVINA::ClimateCond & data = m.model.m_project.m_conditions.m_climateConditions[1];
		ASSERT_EQ(data.m_data.size(), 2u);
		const ZEK::Flag & extend = data.m_flag[KORVINA::ClimateCond::CF_ExtendData];
		// A flag with an empty name was not set at all, so its state counts only together with a
		// name.
		EXPECT_EQ(!extend.name.empty() && extend.state, c.extended);
	}
}


// Each quantity has its own limits: temperatures are bounded by absolute zero, relative humidity
// on both sides, radiation, transfer coefficients and mass flow by zero. A value that is not a
// number is refused as well.
TEST(ClimateSetup, TabulatedValuesOutsideThePhysicalRangeNameTheFileAndLine) {
	struct Case { const char * type; const char * unit; const char * value; const char * problem; };
	const std::vector<Case> cases = {
		{ "Temperature", "C", "-300", "below absolute zero (-273.15 C)." },
		{ "Temperature", "C", "nan", "not a finite number." },
		{ "RelativeHumidity", "%", "150", "outside 0 to 100 %." },
		{ "RelativeHumidity", "%", "-20", "outside 0 to 100 %." },
		{ "SWRadiationImposed", "W/m2", "-1000", "negative, which this quantity cannot be." },
		{ "HeatTransferCoefficient", "W/m2K", "-500", "negative, which this quantity cannot be." },
		{ "MassFlowRate", "kg/s", "-0.01", "negative, which this quantity cannot be." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.type) + " " + c.value);
		const std::string cc = std::string("			<ClimateCondition name=\"Data\" type=\"") + c.type
				+ "\" kind=\"TabulatedData\">\n"
				  "				<Filename>${Project Directory}/t.ccd</Filename>\n"
				  "				<ZEK:Flag name=\"Cyclic\">true</ZEK:Flag>\n"
				  "			</ClimateCondition>\n";
		ClimateModel m(projectText("", cc, ""));
		// comments and a blank line before the values: the line is the file's own
		m.dir.write("t.ccd", std::string("# data\n\n") + c.type + " " + c.unit + "\n0 00:00:00 0\n1 00:00:00 "
					+ c.value + "\n2 00:00:00 0\n");
		const std::string stack = KorvinaModelTest::thrownStack([&] { m.model.setupClimateData(); });
		EXPECT_NE(stack.find(std::string("Invalid value ") + c.value + " " + c.unit + " in line 5 of climate data file '"),
				  std::string::npos) << stack;
		// Starts with the end of the file name, because the directory in front of it depends on
		// the scratch directory. That is why the message is searched in two pieces.
		EXPECT_NE(stack.find("t.ccd' of climate condition 'Data': " + std::string(c.problem)), std::string::npos) << stack;
	}
	// the limits themselves are values
	ClimateModel m(projectText("", "			<ClimateCondition name=\"Data\" type=\"RelativeHumidity\" kind=\"TabulatedData\">\n"
									 "				<Filename>${Project Directory}/t.ccd</Filename>\n"
									 "				<ZEK:Flag name=\"Cyclic\">true</ZEK:Flag>\n"
									 "			</ClimateCondition>\n", ""));
	m.dir.write("t.ccd", "RelativeHumidity %\n0 00:00:00 0\n1 00:00:00 100\n");
	EXPECT_NO_THROW(m.model.setupClimateData());
}


// The interface does not refer to the condition Timed, yet its unknown schedule stops the linking:
// references are checked for conditions that no interface uses, too.
TEST(ClimateSetup, MissingScheduleFailsTheLinking) {
	ClimateModel m(projectText(detailedInterface("Wall", angles("180", "90"), OUTSIDE_HEAT), "",
							   "			<BoundaryCondition name=\"Timed\" type=\"HeatConduction\" kind=\"Exchange\">\n"
							   "				<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">8</ZEK:Parameter>\n"
							   "				<CCReference type=\"Temperature\">Outside</CCReference>\n"
							   "				<Schedule>S</Schedule>\n"
							   "			</BoundaryCondition>\n"));
	// Called outside thrownStack: the climate set-up has to accept this project, so that the error
	// belongs to the linking.
	m.model.setupClimateData();
	EXPECT_EQ(KorvinaModelTest::thrownStack([&] { m.model.setupConnections(); }),
			  "Invalid schedule reference 'S'. There is no schedule with this ID.|Error linking definitions!");
}


namespace {

/*! A climate data container of one hourly year; the counter radiation is missing unless asked for. */
std::string writeContainer(const KorvinaTest::ScratchDir & dir, bool counterRadiation) {
	// Gives the value of component c for any hour; the hour itself is ignored, so each series is
	// constant.
	const auto f = [counterRadiation](int c, std::size_t) {
		// A series of zeros from end to end is what the model takes for missing counter radiation.
		if (c == WTX::ClimateDataLoader::LongWaveCounterRadiation && !counterRadiation)
			return 0.0;
		// Adding the component number gives each series a value of its own.
		return 10.0 + c;
	};
	// 8760 values are 365 days of 24 hours. The location lines are the source of the longitude,
	// latitude, height and time zone that the tests expect from the container.
	return dir.write("Town.c6b", wtxtest::c6bImage({ "CITY=Town", "LONGITUDE=13.5", "LATITUDE=51.25",
													  "ELEVATION=120", "TIMEZONE=1" },
												   wtxtest::nineSeries(8760, f), {}));
}

// Must name the same file as writeContainer. The placeholder is kept so that resolving it is
// tested along with the reading.
const char * const CONTAINER = "${Project Directory}/Town.c6b";

} // namespace


TEST(ClimateSetup, ContainerGivesLocationAndLocationConditions) {
	ClimateModel m(projectText(detailedInterface("Wall", angles("180", "90"), OUTSIDE_HEAT), "", ""));
	writeContainer(m.dir, true);
	// The path is set on the loaded project, since projectText has no place for it; this has to
	// happen before the set-up.
	m.model.m_project.m_init.m_climateDataFilePath = ZEK::Path(CONTAINER);
	m.model.setupClimateData();

	const KORVINA::Init & init = m.model.m_project.m_init;
	// Angles are held in radians: 13.5 degrees become about 0.2356, the latitude of 51.25 degrees
	// about 0.8945. The log gives them in degrees.
	EXPECT_NEAR(init.m_para[KORVINA::Init::P_Longitude].value, 13.5*M_PI/180, 1e-6);
	EXPECT_NEAR(m.model.m_solarRadiationModel.m_sunPosition.m_latitude, 51.25*M_PI/180, 1e-6);
	EXPECT_EQ(init.m_intpara[KORVINA::Init::IP_TimeZone].value, 1);
	EXPECT_EQ(m.rec.count(ZEK::MessageType::Progress, "Using longitude 13.5 Deg from weather data file.\n"), 1);
	EXPECT_EQ(m.rec.count(ZEK::MessageType::Progress, "Using height 120 m from weather data file.\n"), 1);

	const std::vector<KORVINA::ClimateCond> & ccs = m.model.m_project.m_conditions.m_climateConditions;
	// The order counts: the generated conditions follow the project's own one in exactly this
	// sequence, which makes 1 + 9 = 10 in all.
	const std::vector<std::string> names = { "Temperature", "RelativeHumidity", "WindDirection", "WindVelocity",
											 "SWRadiationDirect", "SWRadiationDiffuse", "RainFluxHorizontal",
											 "LWRadiationSkyEmission", "GasPressure" };
	// Has to stop the test on a mismatch, as the loop below indexes the list without looking at
	// its size.
	ASSERT_EQ(ccs.size(), 1 + names.size());
	for (std::size_t i = 0; i < names.size(); ++i) {
		EXPECT_EQ(ccs[1 + i].m_name, "[current location]::" + names[i]);
		EXPECT_EQ(ccs[1 + i].m_kind, KORVINA::ClimateCond::CK_WTX);
	}
}


// The same project can be valid or not depending on the container: a name with the prefix of the
// generated conditions collides once the container really generates that condition.
TEST(ClimateSetup, ContainerErrors) {
	const std::string ownLocationName =
			"			<ClimateCondition name=\"[current location]::Temperature\" type=\"Temperature\" kind=\"Constant\">\n"
			"				<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">3</ZEK:Parameter>\n"
			"			</ClimateCondition>\n";
	{
		// accepted without a container
		ClimateModel m(projectText("", ownLocationName, ""));
		// thrownStack returns this fixed text when nothing was thrown, so success can be compared
		// like an error.
		EXPECT_EQ(KorvinaModelTest::thrownStack([&] { m.model.setupClimateData(); }), "<no exception>");
	}
	{
		ClimateModel m(projectText("", ownLocationName, ""));
		writeContainer(m.dir, true);
		m.model.m_project.m_init.m_climateDataFilePath = ZEK::Path(CONTAINER);
		EXPECT_EQ(KorvinaModelTest::thrownStack([&] { m.model.setupClimateData(); }),
				  "ID name '[current location]::Temperature' of climate condition matches auto-generated ID name from "
				  "climate data loader. Please rename your own ClimateCond definition.");
	}
	{
		// a custom location needs its time zone; the height is not required
		ClimateModel m(projectText("", "", ""));
		writeContainer(m.dir, true);
		KORVINA::Init & init = m.model.m_project.m_init;
		init.m_climateDataFilePath = ZEK::Path(CONTAINER);
		// With a custom location the project has to supply the place itself. The container's
		// TIMEZONE=1 does not fill the gap, and the set-up stops although longitude and latitude
		// are given.
		init.m_flags[KORVINA::Init::F_UseCustomLocation].set("UseCustomLocation", true);
		init.m_para[KORVINA::Init::P_Longitude] = ZEK::Parameter("Longitude", 10, "Deg");
		init.m_para[KORVINA::Init::P_Latitude] = ZEK::Parameter("Latitude", 50, "Deg");
		EXPECT_EQ(KorvinaModelTest::thrownStack([&] { m.model.setupClimateData(); }),
				  "Missing TimeZone parameter (since custom location is selected).");
	}
	{
		ClimateModel m(projectText("", "", ""));
		m.model.m_project.m_init.m_climateDataFilePath = ZEK::Path("${Project Directory}/none.c6b");
		const std::string stack = KorvinaModelTest::thrownStack([&] { m.model.setupClimateData(); });
		// The leading '|' asks for a message of the cause in front of this one but leaves its
		// wording open. The path appears twice, as written in the project and as resolved.
		EXPECT_NE(stack.find("|Climate data container file '${Project Directory}/none.c6b' (with full path '" +
							 m.dir.path("none.c6b") + "') could not be read correctly!"), std::string::npos) << stack;
	}
}


// The same project is run with and without counter radiation in the container, so the difference
// in outcome can come from nothing but that series.
TEST(ClimateSetup, LongWaveComponentsNeedCounterRadiationData) {
	const std::string longWave =
			"			<BoundaryCondition name=\"LW\" type=\"LongWaveRadiation\" kind=\"LongWaveComponents\">\n"
			"				<ZEK:Parameter name=\"SurfaceEmissionCoefficient\" unit=\"---\">0.9</ZEK:Parameter>\n"
			"				<CCReference type=\"LWRadiationSkyEmission\">[current location]::LWRadiationSkyEmission</CCReference>\n"
			"				<CCReference type=\"LWRadiationGroundEmission\">Ground</CCReference>\n"
			"			</BoundaryCondition>\n";
	for (bool counterRadiation : { false, true }) {
		SCOPED_TRACE(counterRadiation);
		ClimateModel m(projectText(detailedInterface("Wall", angles("180", "90"),
													 std::string(OUTSIDE_HEAT) + "				<BCReference>LW</BCReference>\n"),
								   "			<ClimateCondition name=\"Ground\" type=\"LWRadiationGroundEmission\" kind=\"Constant\">\n"
								   "				<ZEK:Parameter name=\"ConstantValue\" unit=\"W/m2\">300</ZEK:Parameter>\n"
								   "			</ClimateCondition>\n", longWave));
		writeContainer(m.dir, counterRadiation);
		m.model.m_project.m_init.m_climateDataFilePath = ZEK::Path(CONTAINER);
		// Has to come before the linking: the condition LW refers to a generated sky emission
		// condition that exists only after this call. It also has to succeed without the counter
		// radiation, since the lack of it is reported by setupConnections.
		m.model.setupClimateData();
		EXPECT_EQ(KorvinaModelTest::thrownStack([&] { m.model.setupConnections(); }),
				  counterRadiation ? "<no exception>"
								   : "Longwave radiation in interface 'Wall' set but no valid climate data for counter "
									 "radiation exist.");
	}
}


TEST(ClimateSetup, GroundInterfaceNeedsLocationTemperatures) {
	ClimateModel m(projectText(detailedInterface("Floor", angles("0", "180"), OUTSIDE_HEAT), "", ""));
	// The type is set on the loaded interface. No container path is given, so there are no
	// location temperatures from which ground temperatures could be derived.
	m.model.m_project.m_conditions.m_interfaces[0].m_climateTypeGround = KORVINA::Interface::CTG_GroundDIN4108_3_L1M;
	EXPECT_EQ(KorvinaModelTest::thrownStack([&] { m.model.setupClimateData(); }),
			  "Ground interface 'Floor' of type 'GroundDIN4108_3_L1M' requires location temperature climate data "
			  "(a climate data container).");
}


TEST(ClimateSetup, IndoorClimateGeneratedFromTheLocationClimateIsPreparedAndRepeatsYearly) {
	// This interface gives no angles and no boundary conditions of its own; the latter are
	// generated from its indoor climate settings further down.
	const std::string indoor =
		"			<Interface name=\"Inside\" type=\"EngineeringIndoor\">\n"
		"				<ZEK:Parameter name=\"CustomIndoorHeatTransferCoefficient\" unit=\"W/m2K\">8</ZEK:Parameter>\n"
		"				<ZEK:Parameter name=\"CustomIndoorVaporTransferCoefficient\" unit=\"s/m\">2.5e-08</ZEK:Parameter>\n"
		"				<ClimateTypeIndoor>IndoorWTA</ClimateTypeIndoor>\n"
		"				<IndoorWTAType>IndoorWTANormalp5Load</IndoorWTAType>\n"
		"				<OtherSideType>SideIndoor</OtherSideType>\n"
		"			</Interface>\n";
	ClimateModel m(projectText(detailedInterface("Wall", angles("180", "90"), OUTSIDE_HEAT) + indoor, "", ""));
	writeContainer(m.dir, true);
	m.model.m_project.m_init.m_climateDataFilePath = ZEK::Path(CONTAINER);
	// the engineering interface becomes detailed with its generated conditions, as the model's
	// definitions set-up does it
	KORVINA::Conditions & conditions = m.model.m_project.m_conditions;
	KORVINA::Interface detailed;
	// Both lists are passed in so that the generated conditions land in the project itself. This
	// has to happen before setupClimateData, which prepares them together with the rest. The
	// result goes into a separate object first, because the source is the very element it
	// replaces.
	conditions.m_interfaces[1].generateDetailedInterface(detailed, conditions.m_boundaryConditions,
														 conditions.m_climateConditions);
	conditions.m_interfaces[1] = detailed;
	m.model.setupClimateData();

	int generated = 0;
	for (KORVINA::ClimateCond & cc : conditions.m_climateConditions) {
		// Searching backwards from position 0 can match only at the start of the name, so this is
		// a test for the prefix. It skips Outside and the conditions of the location.
		if (cc.m_name.rfind("Inside:", 0) != 0)
			continue;
		++generated;
		SCOPED_TRACE(cc.m_name);
		EXPECT_EQ(cc.m_kind, KORVINA::ClimateCond::CK_TabulatedData);
		// the values of the first hours come back one and two years later
		const unsigned int startYear = 2020;
		// The streamed part is evaluated only after a failure: it repeats the call to put the
		// exception's messages into the report.
		ASSERT_NO_THROW(cc.calcCurrentValue(startYear, 5 * 3600.0)) << KorvinaModelTest::thrownStack([&] {
			cc.calcCurrentValue(startYear, 5 * 3600.0); });
		const double first = cc.m_currentValue;
		// 31536000 s are 365 days of 86400 s, the length of the container's 8760 hours. The value
		// at 18000 s is thus compared with those at 31554000 s and 63090000 s.
		cc.calcCurrentValue(startYear, 31536000.0 + 5 * 3600.0);
		EXPECT_DOUBLE_EQ(cc.m_currentValue, first);
		cc.calcCurrentValue(startYear, 2 * 31536000.0 + 5 * 3600.0);
		EXPECT_DOUBLE_EQ(cc.m_currentValue, first);
	}
	// Also guards the loop: if no name had the prefix, its checks would pass without having run.
	EXPECT_EQ(generated, 2);
}
