// Absorbed short-wave radiation from the location climate: the surfaces of a wall, set up from a
// project with a weather file of known direct and diffuse radiation, against a hand computation
// at the sun position of the moment; a weather file without radiation; and the WallHM example
// with its facade switched from imposed radiation to the standard model, run for a day and a half.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include "FakeModules.h"
#include "ModelRunFixture.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::ModelRun;
using KorvinaModelTest::dataFileText;
using KorvinaModelTest::thrownStack;

namespace {

const double PI = 3.14159265358979323846;
const double DEG = PI / 180;

/*! An hourly EPW year with the same values in every hour; the radiation fields as given
	(direct normal and diffuse horizontal, W/m2; "9999" marks a missing value). */
std::string constantEPW(const std::string & directNormal, const std::string & diffuse) {
	static const unsigned int DAYS_IN_MONTH[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	std::ostringstream s;
	s << "LOCATION,Testtown,,DEU,Synthetic,000000,50.0,15.0,1.0,100.0\n"
	  << "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
	  << "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,constant values\nCOMMENTS 2,\n"
	  << "DATA PERIODS,1,1,Data,Friday, 1/ 1,12/31\n";
	for (unsigned int month = 0; month < 12; ++month)
		for (unsigned int day = 1; day <= DAYS_IN_MONTH[month]; ++day)
			for (unsigned int hour = 1; hour <= 24; ++hour) {
				std::vector<std::string> f(35, "0");
				f[0] = "2021";
				f[1] = std::to_string(month + 1);
				f[2] = std::to_string(day);
				f[3] = std::to_string(hour);
				f[4] = "60";
				f[5] = "-";
				f[6] = "15";			// temperature, C
				f[8] = "60";			// relative humidity, %
				f[9] = "101325";		// air pressure, Pa
				f[12] = "300";			// long-wave counter radiation
				f[14] = directNormal;
				f[15] = diffuse;
				f[20] = "180";
				f[21] = "2";
				f[22] = "5";
				for (std::size_t i = 0; i < f.size(); ++i)
					s << (i ? "," : "") << f[i];
				s << "\n";
			}
	return s.str();
}

double bcFlux(const ModelImpl & m, unsigned int side, const char * name) {
	return m.m_sideFluxes[side][m.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::BCFLUX, name))];
}

/*! The boundary side of the interface. */
unsigned int sideOf(const ModelImpl & m, const std::string & interfaceName) {
	for (const Side & s : m.m_sides)
		if (s.m_interface != nullptr && s.m_interface->m_name == interfaceName)
			return static_cast<unsigned int>(s.m_number);
	ADD_FAILURE() << "no side of " << interfaceName;
	return 0;
}

/*! An angle parameter of the interface in rad (90 and 270 Deg, converted as the project reads them). */
double angle(const ModelImpl & m, const std::string & interfaceName, KORVINA::Interface::para_t para) {
	for (const KORVINA::Interface & iface : m.m_project.m_conditions.m_interfaces)
		if (iface.m_name == interfaceName)
			return iface.m_para[para].value;
	ADD_FAILURE() << "no interface " << interfaceName;
	return 0;
}

} // namespace


TEST(ShortWaveStandardModel, SurfacesReceiveDirectAndDiffuseRadiationOfTheLocation) {
	const double DIRECT_NORMAL = 600;
	const double DIFFUSE = 100;
	const double ABSORPTION = 0.6;
	const double ALBEDO = 0.3;
	ModelRun run("shortwave/sw_wall.k6p", { "pa_brick_901.m6" });
	run.dir.write("location.epw", constantEPW("600", "100"));
	ASSERT_TRUE(run.initOrReport());
	ModelImpl & m = run.impl();

	// the morning of 21 June (8:00 and 9:00 local standard time): the sun in the south-east
	for (double t : { 8 * 3600.0, 9 * 3600.0 }) {
		std::vector<double> ydot;
		ASSERT_EQ(run.evaluate(t, m.m_y0, ydot), 0);
		const double h = m.m_solarRadiationModel.m_sunPosition.m_elevation;
		const double az = m.m_solarRadiationModel.m_sunPosition.m_azimuth;
		ASSERT_GT(h, 20 * DEG);
		ASSERT_GT(az, 45 * DEG);
		ASSERT_LT(az, 180 * DEG);

		// by hand: cos of the incidence angle of the sun's rays on a surface (orientation g,
		// inclination b), the sky view factor cos^2(b/2), and the ground reflecting the global
		// horizontal radiation
		const auto surface = [&](double g, double b, double & direct, double & diffuse) {
			const double c = std::cos(az - g) * std::sin(b) * std::cos(h) + std::cos(b) * std::sin(h);
			direct = ABSORPTION * DIRECT_NORMAL * std::max(c, 0.0);
			const double k = std::cos(b / 2) * std::cos(b / 2);
			diffuse = ABSORPTION * (k * DIFFUSE + (1 - k) * ALBEDO * (DIFFUSE + DIRECT_NORMAL * std::sin(h)));
		};
		double eastDirect, eastDiffuse, westDirect, westDiffuse;
		surface(angle(m, "East", KORVINA::Interface::IP_Orientation), angle(m, "East", KORVINA::Interface::IP_Inclination),
				eastDirect, eastDiffuse);
		surface(angle(m, "West", KORVINA::Interface::IP_Orientation), angle(m, "West", KORVINA::Interface::IP_Inclination),
				westDirect, westDiffuse);
		ASSERT_GT(eastDirect, 100) << "the east facade is in the sun";
		ASSERT_EQ(westDirect, 0) << "the west facade is in the shade";

		// the east facade is the left boundary: a gain is stored as it is (positive in x)
		const unsigned int east = sideOf(m, "East");
		EXPECT_NEAR(bcFlux(m, east, "FluxShortWaveRadiationDirect"), eastDirect, 1e-9) << t;
		EXPECT_NEAR(bcFlux(m, east, "FluxShortWaveRadiationDiffuse"), eastDiffuse, 1e-9) << t;
		EXPECT_NEAR(bcFlux(m, east, "FluxShortWaveRadiationGlobal"), eastDirect + eastDiffuse, 1e-9) << t;
		// the west surface is the right boundary: its gain is stored negated
		const unsigned int west = sideOf(m, "West");
		EXPECT_EQ(bcFlux(m, west, "FluxShortWaveRadiationDirect"), 0) << t;
		EXPECT_NEAR(bcFlux(m, west, "FluxShortWaveRadiationDiffuse"), -westDiffuse, 1e-9) << t;
		EXPECT_NEAR(bcFlux(m, west, "FluxShortWaveRadiationGlobal"), -westDiffuse, 1e-9) << t;
	}

	// at night only the diffuse radiation of the data reaches the surfaces
	std::vector<double> ydot;
	ASSERT_EQ(run.evaluate(23.5 * 3600, m.m_y0, ydot), 0);
	ASSERT_LT(m.m_solarRadiationModel.m_sunPosition.m_elevation, 0);
	const unsigned int east = sideOf(m, "East");
	EXPECT_EQ(bcFlux(m, east, "FluxShortWaveRadiationDirect"), 0);
	const double b = angle(m, "East", KORVINA::Interface::IP_Inclination);
	const double k = std::cos(b / 2) * std::cos(b / 2);
	EXPECT_NEAR(bcFlux(m, east, "FluxShortWaveRadiationDiffuse"), ABSORPTION * (k * DIFFUSE + (1 - k) * ALBEDO * DIFFUSE),
				1e-9);
}


TEST(ShortWaveStandardModel, WeatherDataWithoutRadiationStopTheSetUp) {
	const std::string message = "Missing short wave solar radiation data in WTX for condition 'Sun' with type '"
								"Short wave radiation'.";
	struct Case { const char * direct; const char * diffuse; bool refused; };
	const Case cases[] = {
		{ "9999", "9999", true },		// neither column
		{ "9999", "100", true },		// no direct radiation
		{ "600", "9999", true },		// no diffuse radiation
		{ "0", "0", false }				// radiation data of a dark year are data
	};
	for (const Case & c : cases) {
		ModelRun run("shortwave/sw_wall.k6p", { "pa_brick_901.m6" });
		run.dir.write("location.epw", constantEPW(c.direct, c.diffuse));
		const std::string stack = thrownStack([&] { run.init(); });
		if (c.refused)
			EXPECT_NE(stack.find(message), std::string::npos) << c.direct << " " << c.diffuse << ": " << stack;
		else
			EXPECT_EQ(stack, "<no exception>");
	}
}


TEST(ShortWaveStandardModel, ExampleWallWithItsFacadeInTheStandardModel) {
	const std::string example = "../../../examples/WallHM/";
	ModelRun run(example + "WallHM.k6p", {}, {
		{ "<BoundaryCondition name=\"OutsideSun\" type=\"ShortWaveRadiation\" kind=\"ImposedFlux\">",
		  "<BoundaryCondition name=\"OutsideSun\" type=\"ShortWaveRadiation\" kind=\"StandardRadiationModel\">" },
		{ "<CCReference type=\"SWRadiationImposed\">FacadeRadiation</CCReference>", "" },
		// a day and a half from 1 June: the run ends at noon
		{ "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>\n\t\t\t\t<ZEK:Parameter name=\"Duration\" unit=\"a\">1</ZEK:Parameter>",
		  "<ZEK:Parameter name=\"Start\" unit=\"d\">151</ZEK:Parameter>\n\t\t\t\t<ZEK:Parameter name=\"Duration\" unit=\"h\">36</ZEK:Parameter>" }
	});
	for (const char * f : { "materials/Render_4001.m6", "materials/CapillaryBrick_4002.m6",
							"materials/InteriorPlaster_4003.m6", "climate/SampleTown.wac",
							"climate/FacadeSW_Radiation.ccd" })
		run.dir.write(f, dataFileText(example + f));
	ASSERT_TRUE(run.initOrReport());
	ModelImpl & m = run.impl();
	const unsigned int facade = sideOf(m, "Facade");

	ODEKIT::SolverControlFramework framework(run.model.modelInterface());
	framework.m_logDir = run.model.dirs().logDir;
	framework.m_restartFilename = run.model.dirs().varDir.str() + "/restart.bin";
	framework.m_restartMode = 0;
	ASSERT_EQ(thrownStack([&] { framework.restart(0); }), "<no exception>");
	ASSERT_GE(framework.integrator()->t(), 36 * 3600.0);

	// the facade's absorbed radiation at the end (noon) is the radiation model's load on the
	// facade's surface; the facade is the left boundary, its gain is stored as it is
	const double * yEnd = framework.integrator()->y_out(36 * 3600);
	const std::vector<double> y(yEnd, yEnd + m.n());
	std::vector<double> ydot;
	ASSERT_EQ(run.evaluate(36 * 3600, y, ydot), 0);
	double direct = 0, diffuse = 0, incidence = 0;
	m.m_solarRadiationModel.radiationLoad(static_cast<unsigned int>(m.m_sides[facade].m_interface->m_radiationSurfaceId),
										  direct, diffuse, incidence);
	ASSERT_GT(diffuse, 0) << "daylight at noon";
	EXPECT_NEAR(bcFlux(m, facade, "FluxShortWaveRadiationDirect"), 0.6 * direct, 1e-9);
	EXPECT_NEAR(bcFlux(m, facade, "FluxShortWaveRadiationDiffuse"), 0.6 * diffuse, 1e-9);
	EXPECT_NEAR(bcFlux(m, facade, "FluxShortWaveRadiationGlobal"), 0.6 * (direct + diffuse), 1e-9);
	EXPECT_GT(bcFlux(m, facade, "FluxShortWaveRadiationGlobal"), 10);
}
