#ifndef OutputReportFixtureH
#define OutputReportFixtureH

// A finished (or half-finished) run of a small wall, written by the tests: the project, the
// assessment result files the solver writes and its restart file.

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include <KORVINA/InputRecord.h>
#include <KORVINA/Project.h>
#include <TABLO/GeoFile.h>
#include <TABLO/Tablo.h>
#include <ZEK/Path.h>

#include "../../reportframes/tests/ConstructionReportFixture.h"

// readable QString values in test failure messages
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString & s, std::ostream * os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace OutputReportTest {

/*! Seconds of a year of 365 days. */
const double YEAR = 365*24*3600.0;

/*! Project "wall.k6p" in dir: five 10 mm elements, material A in 0-2 and B in 3-4, the indoor
	interface "Inside" on the left, the outdoor interface "Outside" on the right, heat and
	moisture balanced, every assessment on, a simulation of durationYears years. Only the
	project's file name is set; nothing is written. */
inline KORVINA::Project wallProject(const QString & dir, double durationYears = 2) {
	using namespace ConstructionReportTest;
	using A = KORVINA::Assignment;
	KORVINA::Project p = gridProject({ 0.01, 0.01, 0.01, 0.01, 0.01 }, { 1 });
	addMaterial(p, "A", dataFile("Plaster_101.m6"), ZEK::Color(160, 80, 40));
	addMaterial(p, "B", dataFile("Insulation_102.m6"), ZEK::Color(240, 224, 0));
	std::vector<A> & a = p.m_assignments.m_assignments;
	a.push_back(assignment(A::AT_Material, "A", 0, 2));
	a.push_back(assignment(A::AT_Material, "B", 3, 4));
	a.push_back(assignment(A::AT_Interface, "Inside", 0, 0, 0, 0, A::AL_Left));
	a.push_back(assignment(A::AT_Interface, "Outside", 4, 4, 0, 0, A::AL_Right));
	p.m_conditions.m_interfaces.push_back(makeInterface("Inside", KORVINA::Interface::IT_EngineeringIndoor, 8));
	p.m_conditions.m_interfaces.push_back(makeInterface("Outside", KORVINA::Interface::IT_EngineeringOutdoor, 25));
	p.m_init.m_balanceEquationModule = "BEHeatMoisture";
	p.m_init.m_interval.setStartAndDuration(0, durationYears, ZEK::Unit("a"));
	for (int t = 0; t < KORVINA::Assessment::NUM_AT; ++t)
		p.m_assessment.m_selectedTypes.insert(static_cast<KORVINA::Assessment::AssessmentType>(t));
	p.m_projectFile = (dir + "/wall.k6p").toStdString();
	return p;
}

/*! The results directory of the wall project in dir (created). */
inline std::string resultsDir(const QString & dir) {
	QDir().mkpath(dir + "/wall/results");
	return (dir + "/wall/results").toStdString();
}

/*! Writes the restart file of the run in dir: one block (time, count, count doubles) per time. */
inline void writeRestartFile(const QString & dir, const std::vector<double> & times, std::uint32_t count = 10) {
	QDir().mkpath(dir + "/wall/var");
	std::ofstream out((dir + "/wall/var/restart.bin").toStdString(), std::ios::binary);
	const std::vector<double> state(count, 293.15);
	for (double t : times) {
		out.write(reinterpret_cast<const char *>(&t), sizeof(double));
		out.write(reinterpret_cast<const char *>(&count), sizeof(std::uint32_t));
		out.write(reinterpret_cast<const char *>(state.data()), static_cast<std::streamsize>(8*count));
	}
}

/*! Writes a text result file: one row of values per time point (s); the element or side numbers
	of the columns are indices (0, 1, ... when empty). */
inline void writeResultFile(const std::string & path, const std::string & quantity, const std::string & unit,
							const std::vector<double> & times, const std::vector<std::vector<double> > & rows,
							TABLO::Tablo::type_t type = TABLO::Tablo::T_FIELD,
							std::vector<std::uint32_t> indices = {}, const std::string & geoFile = std::string(),
							TABLO::Tablo::spaceType_t spaceType = TABLO::Tablo::ST_SINGLE)
{
	TABLO::Tablo result;
	result.m_filename = ZEK::Path(path);
	result.m_binary = false;
	result.m_type = type;
	result.m_spaceType = spaceType;
	result.m_timeType = TABLO::Tablo::TT_NONE;
	result.m_valueUnit = unit;
	result.m_timeUnit = "s";
	result.m_quantity = quantity;
	result.m_quantityKW = quantity;
	if (indices.empty())
		for (std::uint32_t i = 0; i < (rows.empty() ? 1u : rows.front().size()); ++i)
			indices.push_back(i);
	result.m_indices = indices;
	if (!geoFile.empty())
		result.m_geoFile = ZEK::Path(geoFile);
	result.writeHeader();
	for (std::size_t i = 0; i < times.size(); ++i)
		result.appendData(times[i], rows[i].data());
}

/*! Writes a moisture-mass series (one value per time point, kg) into the results directory: the
	integral over the elements of the wall (0-4), of a layer file "_1h_0" over material A (0-2),
	of "_1h_1" over B (3-4). */
inline void writeMoistureMass(const QString & dir, const std::string & fileName,
							  const std::vector<double> & times, const std::vector<double> & values)
{
	std::vector<std::vector<double> > rows;
	for (double v : values)
		rows.push_back({ v });
	std::vector<std::uint32_t> elements = { 0, 1, 2, 3, 4 };
	if (fileName.find("_1h_0.") != std::string::npos)
		elements = { 0, 1, 2 };
	else if (fileName.find("_1h_1.") != std::string::npos)
		elements = { 3, 4 };
	writeResultFile(resultsDir(dir) + "/" + fileName, "MoistureMassIntegral", "kg", times, rows,
					TABLO::Tablo::T_FIELD, elements, std::string(), TABLO::Tablo::ST_INTEGRAL);
}

/*! Writes the record of the inputs the run of the project in dir was computed from, as the solver
	does: the results then belong to the project as it is. */
inline void writeInputRecord(const QString & dir, const KORVINA::Project & project) {
	QDir().mkpath(dir + "/wall/var");
	KORVINA::InputRecord::of(project, ZEK::Path(dir.toStdString()))
		.write(KORVINA::InputRecord::recordFile(ZEK::Path((dir + "/wall").toStdString())));
}

/*! Time points 0, 1, ..., n-1 years in s. */
inline std::vector<double> yearlyTimes(std::size_t n) {
	std::vector<double> t;
	for (std::size_t i = 0; i < n; ++i)
		t.push_back(i*YEAR);
	return t;
}

/*! Writes the frost result Internal_IceCheckIntegral.k6o with its geometry file "wall_1.g6a" into
	the results directory: a grid of the x and y widths, elements numbered with x outer and y inner
	(element e = ix*ny + iy) of material position materials[e] (0 when not given), one column per
	element and one row of values per time point (years 1, 2, ...). Without geometry only the result
	file is written and its header names a geometry file that does not exist. With columns, only
	those elements get a column (rows then hold one value per listed element). */
inline void writeFrostResult(const QString & dir, const std::vector<double> & xWidths, const std::vector<double> & yWidths,
							 const std::vector<std::vector<double> > & rows, const std::vector<std::uint32_t> & materials = {},
							 bool geometry = true, std::vector<std::uint32_t> columns = {})
{
	const std::string results = resultsDir(dir);
	TABLO::GeoFile geo;
	TABLO::GeoFile::MaterialData a, b;
	// the ids of the project's materials A (Plaster_101.m6) and B (Insulation_102.m6)
	a.m_ID = 101; a.m_name = "A";
	b.m_ID = 102; b.m_name = "B";
	geo.m_materialsVector = { a, b };
	geo.m_grid.m_xWidths = xWidths;
	geo.m_grid.m_yWidths = yWidths;
	geo.m_grid.m_zWidths = { 1 };
	geo.m_grid.updateGridType();
	for (std::uint32_t ix = 0; ix < xWidths.size(); ++ix) {
		for (std::uint32_t iy = 0; iy < yWidths.size(); ++iy) {
			TABLO::GeoFile::ElementGeometry e;
			e.m_number = static_cast<std::uint32_t>(geo.m_elementsVector.size());
			e.m_i = ix;
			e.m_j = iy;
			const bool wall = materials.empty() && xWidths.size() == 5 && yWidths.size() == 1;
			e.m_matIdx = e.m_number < materials.size() ? materials[e.m_number] : (wall && ix >= 3 ? 1 : 0);
			geo.m_elementsVector.push_back(e);
		}
	}
	if (columns.empty())
		for (const TABLO::GeoFile::ElementGeometry & e : geo.m_elementsVector)
			columns.push_back(e.m_number);
	geo.m_filename = ZEK::Path(results + "/wall_1.g6a");
	if (geometry)
		geo.write();
	std::vector<double> times;
	for (std::size_t i = 0; i < rows.size(); ++i)
		times.push_back((i + 1)*YEAR);
	writeResultFile(results + "/Internal_IceCheckIntegral.k6o", "IceCriteriaDIN4108_3", "h", times, rows,
					TABLO::Tablo::T_FIELD, columns, "wall_1.g6a");
}

/*! Writes the mould results (hourly surface temperature in C and relative humidity in %) with
	temperatureSamples and humiditySamples rows; a file with no samples is not written. */
inline void writeMouldResults(const QString & dir, double temperature, double relativeHumidity,
							  std::size_t temperatureSamples, std::size_t humiditySamples)
{
	const std::string results = resultsDir(dir);
	auto write = [&](const std::string & file, const std::string & quantity, const std::string & unit, double value,
					 std::size_t n) {
		if (n == 0)
			return;
		std::vector<double> times;
		std::vector<std::vector<double> > rows;
		for (std::size_t i = 0; i < n; ++i) {
			times.push_back(3600.0*i);
			rows.push_back({ value });
		}
		writeResultFile(results + "/" + file, quantity, unit, times, rows);
	};
	write("Internal_MouldCheckTemperature.k6o", "Temperature", "C", temperature, temperatureSamples);
	write("Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", relativeHumidity, humiditySamples);
}

} // namespace OutputReportTest

#endif // OutputReportFixtureH
