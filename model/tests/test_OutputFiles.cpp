// Result and geometry files of whole runs of a small wall project (model and solver framework in
// this process): headers, values of the space and time types, flux signs, units, continued runs.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>

#include <KORVINA/ArgParser.h>
#include <KORVINA/InputRecord.h>

#include <TABLO/Tablo.h>

#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA_MODEL/Model.h>
#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;

namespace {

std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

std::string fixture(const std::string & name) {
	return readFile(std::string(KORVINA_TEST_DATA_DIR) + "/" + name);
}

/*! Replaces the one occurrence of a part of the text (the test fails when it is missing). */
std::string replaced(std::string text, const std::string & from, const std::string & to) {
	const std::size_t pos = text.find(from);
	EXPECT_NE(pos, std::string::npos) << from;
	if (pos != std::string::npos)
		text.replace(pos, from.size(), to);
	return text;
}

/*! The wall project in a scratch directory, run through the model and the solver framework. */
struct WallRun {
	/*! The project in its own folder of the test's scratch directory. */
	explicit WallRun(const KorvinaTest::ScratchDir & dir, const std::string & project = fixture("out_wall.k6p"),
					 const std::string & folder = "a")
		: folder(folder), dir(dir)
	{
		dir.write(folder + "/out_Masonry_2002.m6", fixture("out_Masonry_2002.m6"));
		projectFile = dir.write(folder + "/wall.k6p", project);
	}

	/*! Replaces the project file (for a continued run). */
	void rewrite(const std::string & project) {
		dir.write(folder + "/wall.k6p", project);
	}

	/*! Saves the project under another file name, which the next run runs. */
	void saveAs(const std::string & fileName) {
		projectFile = dir.write(folder + "/" + fileName, readFile(projectFile));
	}

	/*! Sets up the model and integrates to the end (continuing from the restart file when asked);
		restart mode 2 keeps every block in the restart file. */
	void run(bool restart = false, unsigned int restartMode = 1) {
		KORVINA::ArgParser args;
		std::vector<const char *> argv = { "KorvinaSolver" };
		if (restart)
			argv.push_back("-r");
		const std::string outputOption = "--output-dir=" + outputRoot;
		if (!outputRoot.empty())
			argv.push_back(outputOption.c_str());
		argv.push_back(projectFile.c_str());
		args.parse(static_cast<int>(argv.size()), argv.data());
		Model model;
		model.setupDirectories(args, args.m_projectFile);
		model.init(args);
		ODEKIT::SolverControlFramework framework(model.modelInterface());
		framework.m_logDir = model.dirs().logDir;
		framework.m_restartFilename = model.dirs().varDir.str() + "/restart.bin";
		framework.m_restartMode = restartMode;
		framework.restart(restart ? -1 : 0);
	}

	std::string results(const std::string & file) const {
		return dir.path(folder + "/wall/results/" + file);
	}

	/*! The result file read back. */
	std::unique_ptr<TABLO::Tablo> read(const std::string & output) const {
		std::unique_ptr<TABLO::Tablo> t(new TABLO::Tablo);
		t->read(results(output + ".k6o"));
		return t;
	}

	/*! Column c of every row, in the file's unit. */
	static std::vector<double> column(TABLO::Tablo & t, unsigned int c) {
		std::vector<double> values;
		for (unsigned int i = 0; i < t.m_timePoints.size(); ++i)
			values.push_back(t.data(i)[c]);
		return values;
	}

	std::string						folder;
	KorvinaTest::MessageRecorder	rec;
	const KorvinaTest::ScratchDir &	dir;
	std::string						projectFile;
	/*! The output root named with -o; empty for the project's own. */
	std::string						outputRoot;
};

/*! The text that names the geometry file: lines after "<Materials>" up to "</Discretization>". */
std::uint32_t geometryNameHash(const std::string & project) {
	std::istringstream in(project);
	std::string line, text;
	bool inside = false;
	while (std::getline(in, line)) {
		if (!inside) {
			inside = line.find("<Materials>") != std::string::npos;
			continue;
		}
		if (line.find("</Discretization>") != std::string::npos)
			break;
		text += line;
	}
	return ZEK::superFastHash(text);
}

std::vector<double> hours(const TABLO::Tablo & t) {
	std::vector<double> h;
	for (double s : t.m_timePoints)
		h.push_back(s / 3600);
	return h;
}

const std::vector<double> SIX_HOURS = { 0, 1, 2, 3, 4, 5, 6 };

} // namespace


TEST(OutputFiles, HeadersAndGeometryFile) {
	KorvinaTest::ScratchDir dir;
	WallRun w(dir);
	w.run();

	const std::string geoName = "wall_" + std::to_string(geometryNameHash(fixture("out_wall.k6p"))) + ".g6a";
	const std::string geo = readFile(w.results(geoName));
	ASSERT_FALSE(geo.empty()) << geoName;
	EXPECT_EQ(geo.substr(0, 8), "K6GAPQX!");
	// one material, four cells of 5 cm, four elements and the sides between and around them
	EXPECT_NE(geo.find("TABLE  MATERIALS\n2002"), std::string::npos) << geo;
	EXPECT_NE(geo.find("Example masonry"), std::string::npos);
	EXPECT_NE(geo.find("TABLE  GRID\n0.05 0.05 0.05 0.05"), std::string::npos) << geo;
	const std::size_t elements = geo.find("TABLE  ELEMENT_GEOMETRY\n");
	const std::size_t sides = geo.find("TABLE  SIDES_GEOMETRY\n");
	ASSERT_NE(elements, std::string::npos);
	ASSERT_NE(sides, std::string::npos);
	const std::string elementTable = geo.substr(elements, sides - elements);
	EXPECT_EQ(std::count(elementTable.begin(), elementTable.end(), '\n'), 4 + 2) << elementTable;
	EXPECT_NE(elementTable.find("0.175"), std::string::npos) << "centre of the last cell";
	// the geometry body (behind the 16-byte file header) is what the hash covers
	const std::uint32_t bodyHash = ZEK::superFastHash(geo.substr(16));

	struct Case { const char * output; const char * kw; int type; int space; int time; const char * unit;
				  std::vector<std::uint32_t> indices; };
	const Case cases[] = {
		{ "TemperatureProfile",	"Temperature",			TABLO::Tablo::T_FIELD,	TABLO::Tablo::ST_SINGLE,	TABLO::Tablo::TT_NONE,		"C",		{ 0, 1, 2, 3 } },
		{ "TemperatureMean",	"Temperature",			TABLO::Tablo::T_FIELD,	TABLO::Tablo::ST_MEAN,		TABLO::Tablo::TT_MEAN,		"C",		{ 0, 1, 2, 3 } },
		{ "TemperatureMax",		"Temperature",			TABLO::Tablo::T_FIELD,	TABLO::Tablo::ST_MEAN,		TABLO::Tablo::TT_NONE,		"C",		{ 0, 1, 2, 3 } },
		{ "TemperatureColdest",	"Temperature",			TABLO::Tablo::T_FIELD,	TABLO::Tablo::ST_SINGLE,	TABLO::Tablo::TT_MEAN,		"C",		{ 0, 1 } },
		{ "HeatLoadIntegral",	"ThermalLoad",			TABLO::Tablo::T_FIELD,	TABLO::Tablo::ST_SINGLE,	TABLO::Tablo::TT_INTEGRAL,	"kJ/m3",	{ 0, 1 } },
		{ "HeatLoadTotal",		"ThermalLoad",			TABLO::Tablo::T_FIELD,	TABLO::Tablo::ST_INTEGRAL,	TABLO::Tablo::TT_NONE,		"J/s",		{ 0, 1, 2, 3 } },
		{ "HeatFluxInside",		"FluxHeatConduction",	TABLO::Tablo::T_FLUX,	TABLO::Tablo::ST_SINGLE,	TABLO::Tablo::TT_NONE,		"W/m2",		{ 4 } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.output);
		std::unique_ptr<TABLO::Tablo> t = w.read(c.output);
		EXPECT_EQ(t->m_quantityKW, c.kw);
		EXPECT_EQ(t->m_type, c.type);
		EXPECT_EQ(t->m_spaceType, c.space);
		EXPECT_EQ(t->m_timeType, c.time);
		EXPECT_EQ(t->m_valueUnit, c.unit);
		EXPECT_EQ(t->m_timeUnit, "h");
		EXPECT_EQ(t->m_startYear, 2020);
		EXPECT_EQ(t->m_projectFile, "wall.k6p");
		EXPECT_EQ(t->m_geoFile.str(), geoName);
		EXPECT_EQ(t->m_geoFileHash, bodyHash);
		EXPECT_EQ(t->m_indices, c.indices);
		EXPECT_EQ(hours(*t), SIX_HOURS);
	}
	const std::string header = readFile(w.results("TemperatureProfile.k6o"));
	EXPECT_NE(header.find("QUANTITY_KW   = Temperature\n"), std::string::npos) << header;
	EXPECT_NE(header.find("GEO_FILE      = " + geoName + "\n"), std::string::npos) << header;
}


TEST(OutputFiles, GeometryFileNameFollowsMaterialsAndGrid) {
	const std::string project = fixture("out_wall.k6p");
	// line ends written on Windows give the same name
	std::string crlf;
	for (char c : project) {
		if (c == '\n')
			crlf += '\r';
		crlf += c;
	}
	KorvinaTest::ScratchDir dir;
	WallRun a(dir, crlf);
	a.run();
	const std::string name = "wall_" + std::to_string(geometryNameHash(project)) + ".g6a";
	EXPECT_TRUE(std::filesystem::exists(a.results(name))) << name;
	EXPECT_EQ(a.read("TemperatureProfile")->m_geoFile.str(), name);

	// a changed cell width names another geometry file
	const std::string wider = replaced(project, "0.05 0.05 0.05 0.05", "0.05 0.05 0.05 0.06");
	WallRun b(dir, wider, "b");
	b.run();
	const std::string other = b.read("TemperatureProfile")->m_geoFile.str();
	EXPECT_NE(other, name);
	EXPECT_EQ(other, "wall_" + std::to_string(geometryNameHash(wider)) + ".g6a");
}


/*! A project saved under another name and run into the same output root: the geometry file the
	earlier run wrote goes, as its record names it; geometry files no record names stay (a user's,
	one of the new name). A record of an older version names no geometry file: the files of the
	project's present name go then, as before. */
TEST(OutputFiles, ARenamedProjectRemovesTheGeometryFileTheEarlierRunWrote) {
	namespace fs = std::filesystem;
	for (const bool olderRecord : { false, true }) {
		SCOPED_TRACE(olderRecord ? "a record that names no geometry file" : "a record of this version");
		KorvinaTest::ScratchDir dir;
		WallRun w(dir);
		w.outputRoot = dir.path("a/out");
		w.run();
		const std::string hash = std::to_string(geometryNameHash(fixture("out_wall.k6p")));
		const std::string earlier = dir.path("a/out/results/wall_" + hash + ".g6a");
		ASSERT_TRUE(fs::exists(earlier));
		const std::string recordPath = dir.path("a/out/var/inputs.txt");
		std::string record = readFile(recordPath);
		const std::string line = "result\tgeometry\twall_" + hash + ".g6a\n";
		ASSERT_NE(record.find(line), std::string::npos) << record;
		if (olderRecord)
			dir.write("a/out/var/inputs.txt", record.replace(record.find(line), line.size(), std::string()));
		dir.write("a/out/results/wall_7.g6a", "the user's\n");
		dir.write("a/out/results/house_9.g6b", "of the new name\n");

		w.saveAs("house.k6p");
		w.run();
		EXPECT_TRUE(fs::exists(dir.path("a/out/results/house_" + hash + ".g6a")));
		EXPECT_EQ(fs::exists(earlier), olderRecord);
		EXPECT_EQ(w.rec.count(ZEK::MessageType::Progress, "Removed the earlier geometry file '" + earlier + "'"),
				  olderRecord ? 0 : 1);
		EXPECT_EQ(readFile(dir.path("a/out/results/wall_7.g6a")), "the user's\n");
		EXPECT_EQ(fs::exists(dir.path("a/out/results/house_9.g6b")), !olderRecord);
		EXPECT_NE(readFile(recordPath).find("result\tgeometry\thouse_" + hash + ".g6a\n"), std::string::npos);
	}
}


TEST(OutputFiles, BinaryFormat) {
	KorvinaTest::ScratchDir dir;
	WallRun w(dir, replaced(fixture("out_wall.k6p"), "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>",
							"<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>\n\t\t<ZEK:Flag name=\"BinaryFormat\">true</ZEK:Flag>"));
	w.run();
	EXPECT_FALSE(std::filesystem::exists(w.results("HeatLoadMean.k6o")));
	TABLO::Tablo t;
	t.read(w.results("HeatLoadIntegral.k6b"));
	EXPECT_TRUE(t.m_binary);
	const std::string geo = t.m_geoFile.str();
	ASSERT_GE(geo.size(), 4u);
	EXPECT_EQ(geo.substr(geo.size() - 4), ".g6b");
	EXPECT_EQ(readFile(w.results(geo)).substr(0, 8), "K6GBPQX!");
	EXPECT_EQ(hours(t), SIX_HOURS);
	EXPECT_NEAR(t.data(6)[0], 250 * 6 * 3600 / 1000.0, 1e-9);
}


TEST(OutputFiles, ValuesOfSpaceAndTimeTypes) {
	KorvinaTest::ScratchDir dir;
	WallRun w(dir);
	w.run();

	// a constant source: its time mean is the constant, its time integral grows by value x time
	std::unique_ptr<TABLO::Tablo> mean = w.read("HeatLoadMean");
	for (double v : WallRun::column(*mean, 0))
		EXPECT_NEAR(v, 250, 1e-9);
	std::unique_ptr<TABLO::Tablo> integral = w.read("HeatLoadIntegral");
	const std::vector<double> heated = WallRun::column(*integral, 0);
	const std::vector<double> unheated = WallRun::column(*integral, 1);
	for (std::size_t i = 0; i < heated.size(); ++i) {
		EXPECT_NEAR(heated[i], 250 * 3600 * SIX_HOURS[i] / 1000, 1e-6) << i;	// kJ/m3
		EXPECT_EQ(unheated[i], 0);
	}
	// integral over the elements: 250 W/m3 in 0.05 m3
	for (double v : WallRun::column(*w.read("HeatLoadTotal"), 0))
		EXPECT_NEAR(v, 12.5, 1e-9);

	// temperatures in C; the wall starts at 20 C and cools towards the outside
	std::unique_ptr<TABLO::Tablo> profile = w.read("TemperatureProfile");
	std::unique_ptr<TABLO::Tablo> tmin = w.read("TemperatureMin");
	std::unique_ptr<TABLO::Tablo> tmax = w.read("TemperatureMax");
	std::unique_ptr<TABLO::Tablo> tmean = w.read("TemperatureMean");
	std::unique_ptr<TABLO::Tablo> coldest = w.read("TemperatureColdest");
	EXPECT_NEAR(profile->data(0)[0], 20, 1e-9);
	EXPECT_NEAR(tmean->data(0)[0], 20, 1e-9) << "a mean at the start time is the current value";
	for (unsigned int i = 0; i < profile->m_timePoints.size(); ++i) {
		const double * row = profile->data(i);
		const std::vector<double> cells(row, row + 4);
		EXPECT_DOUBLE_EQ(tmin->data(i)[0], *std::min_element(cells.begin(), cells.end())) << i;
		EXPECT_DOUBLE_EQ(tmax->data(i)[0], *std::max_element(cells.begin(), cells.end())) << i;
		// the coldest value since the last row includes the step that reached beyond this row
		EXPECT_LE(coldest->data(i)[0], row[0] + 1e-12) << i;
		EXPECT_LE(coldest->data(i)[1], row[1] + 1e-12) << i;
	}
	const double * last = profile->data(6);
	EXPECT_LT(last[0], 15) << "the outermost cell has cooled";
	// the mean over the last hour lies between the space means at its ends
	const double meanAt5 = (profile->data(5)[0] + profile->data(5)[1] + profile->data(5)[2] + profile->data(5)[3]) / 4;
	const double meanAt6 = (last[0] + last[1] + last[2] + last[3]) / 4;
	EXPECT_LT(tmean->data(6)[0], meanAt5);
	EXPECT_GT(tmean->data(6)[0], meanAt6 - 1e-3);
}


TEST(OutputFiles, FluxSignOnBoundarySides) {
	KorvinaTest::ScratchDir dir;
	WallRun w(dir);
	w.run();
	EXPECT_EQ(w.rec.count(ZEK::MessageType::Progress, "Output definition 'HeatFluxInside' is only assigned to boundary "
						  "sides, therefore boundary flux sign convention is used.\n"), 1);
	EXPECT_EQ(w.rec.count(ZEK::MessageType::Progress, "Output definition 'HeatFluxField' is assigned to at least one "
						  "internal side, therefore field flux sign convention is used.\n"), 1);

	// the room warms the cooling wall: heat enters at the inside surface, the upper end of the wall
	std::unique_ptr<TABLO::Tablo> inside = w.read("HeatFluxInside");
	std::unique_ptr<TABLO::Tablo> field = w.read("HeatFluxField");
	ASSERT_EQ(field->m_indices, (std::vector<std::uint32_t>{ 3, 4 }));
	for (unsigned int i = 1; i < inside->m_timePoints.size(); ++i) {
		EXPECT_GT(inside->data(i)[0], 0) << i;
		// with an inner side in the output the same boundary value follows the coordinate
		EXPECT_DOUBLE_EQ(field->data(i)[1], -inside->data(i)[0]) << i;
		EXPECT_LT(field->data(i)[0], 0) << "inner side: heat flows outwards, against the coordinate";
	}
}


TEST(OutputFiles, ContinuedRunAppends) {
	const std::string project = fixture("out_wall.k6p");
	KorvinaTest::ScratchDir dir;
	WallRun whole(dir, project);
	whole.run();

	// the first half, then the duration is extended and the run continued from the restart file
	WallRun parts(dir, replaced(project, "<ZEK:Parameter name=\"Duration\" unit=\"h\">6</ZEK:Parameter>",
						   "<ZEK:Parameter name=\"Duration\" unit=\"h\">3</ZEK:Parameter>"), "parts");
	parts.run();
	EXPECT_EQ(hours(*parts.read("TemperatureProfile")), (std::vector<double>{ 0, 1, 2, 3 }));
	parts.rewrite(project);
	parts.run(true);

	// the continued run takes other steps: the rectangle rule of a varying temperature differs a little
	struct Case { const char * output; double tolerance; };
	const Case cases[] = {
		{ "TemperatureProfile", 1e-3 }, { "TemperatureMean", 0.1 }, { "HeatLoadIntegral", 1e-6 },
		{ "HeatLoadMean", 1e-6 }, { "HeatFluxInside", 1e-2 }
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.output);
		std::unique_ptr<TABLO::Tablo> a = whole.read(c.output);
		std::unique_ptr<TABLO::Tablo> b = parts.read(c.output);
		// every time point once, the one the run continued from included
		EXPECT_EQ(hours(*b), SIX_HOURS);
		ASSERT_EQ(a->m_nValues, b->m_nValues);
		for (unsigned int i = 0; i < a->m_timePoints.size() && i < b->m_timePoints.size(); ++i)
			for (unsigned int col = 0; col < a->m_nValues; ++col)
				EXPECT_NEAR(b->data(i)[col], a->data(i)[col], c.tolerance * (1 + std::fabs(a->data(i)[col]))) << i;
	}
}


/*! What a run killed while it wrote result files left of them (their temporary files) goes with a
	later fresh run or the first row of a later continued run; a continued run refused once it was
	set up leaves them as they are. A file of such a name of a result no run writes now is none of
	the run's, and stays. */
TEST(OutputFiles, AKilledRunsResultTemporariesGoWithARunThatCanNoLongerBeRefused) {
	namespace fs = std::filesystem;
	const std::string project = fixture("out_wall.k6p");
	const std::string half = replaced(project, "<ZEK:Parameter name=\"Duration\" unit=\"h\">6</ZEK:Parameter>",
		"<ZEK:Parameter name=\"Duration\" unit=\"h\">3</ZEK:Parameter>");
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	enum Later { RefusedContinuation, Continuation, FreshRun };
	const struct {
		const char *	m_name;
		Later			m_later;
	} cases[] = {
		{ "a continued run refused once set up", RefusedContinuation },
		{ "a continued run", Continuation },
		{ "a fresh run", FreshRun },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		WallRun w(dir, half);
		w.run();
		const std::vector<std::string> left = {
			w.results("TemperatureProfile.k6o.tmp" + std::to_string(dead)),
			w.results("HeatFluxInside.k6o.tmp" + std::to_string(dead)),
		};
		for (const std::string & path : left)
			std::ofstream(path) << "a killed run's rows\n";
		const std::string users = w.results("NoLongerWritten.k6o.tmp" + std::to_string(dead));
		std::ofstream(users) << "mine\n";
		w.rewrite(project);
		if (c.m_later == RefusedContinuation) {
			std::ofstream(dir.path("a/wall/var/restart.bin"), std::ios_base::trunc);
			EXPECT_THROW(w.run(true), std::exception);
		}
		else
			w.run(c.m_later == Continuation);
		for (const std::string & path : left)
			EXPECT_EQ(fs::exists(path), c.m_later == RefusedContinuation) << path;
		EXPECT_TRUE(fs::exists(users));
	}
}


TEST(OutputFiles, ContinuedRunReplacesRowsAfterTheRestartTime) {
	// the interval starts one day into the year: time points and the restart time are shifted by it
	std::string project = replaced(fixture("out_wall.k6p"), "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>",
								   "<ZEK:Parameter name=\"Start\" unit=\"d\">1</ZEK:Parameter>");
	project = replaced(project, "<ZEK:Parameter name=\"End\" unit=\"d\">1</ZEK:Parameter>",
					   "<ZEK:Parameter name=\"End\" unit=\"d\">2</ZEK:Parameter>");
	const std::string shortRun = replaced(project, "<ZEK:Parameter name=\"Duration\" unit=\"h\">6</ZEK:Parameter>",
										  "<ZEK:Parameter name=\"Duration\" unit=\"h\">3</ZEK:Parameter>");
	KorvinaTest::ScratchDir dir;
	WallRun whole(dir, project);
	whole.run();
	const std::vector<double> shifted = { 24, 25, 26, 27, 28, 29, 30 };
	EXPECT_EQ(hours(*whole.read("HeatLoadIntegral")), shifted);

	// a run that stopped at 27 h, but whose result files already hold rows up to 30 h; its restart
	// file keeps a block per output, the run continues from the last one
	WallRun parts(dir, shortRun, "parts");
	parts.run(false, 2);
	for (const char * file : { "HeatLoadIntegral.k6o", "TemperatureProfile.k6o" })
		std::filesystem::copy_file(whole.results(file), parts.results(file),
								   std::filesystem::copy_options::overwrite_existing);
	parts.rewrite(project);
	parts.run(true);
	std::unique_ptr<TABLO::Tablo> integral = parts.read("HeatLoadIntegral");
	EXPECT_EQ(hours(*integral), shifted);
	EXPECT_EQ(hours(*parts.read("TemperatureProfile")), shifted);
	// integrals count from the start of the simulation
	EXPECT_NEAR(integral->data(6)[0], 250 * 6 * 3600 / 1000.0, 1e-6);
}


TEST(OutputFiles, ContinuedRunWithOtherSelectionIsRefused) {
	const std::string project = fixture("out_wall.k6p");
	KorvinaTest::ScratchDir dir;
	WallRun w(dir, replaced(project, "<ZEK:Parameter name=\"Duration\" unit=\"h\">6</ZEK:Parameter>",
					   "<ZEK:Parameter name=\"Duration\" unit=\"h\">3</ZEK:Parameter>"));
	w.run();
	const std::string before = readFile(w.results("TemperatureColdest.k6o"));
	// the output now covers three cells instead of two
	w.rewrite(replaced(project, "<Reference>TemperatureColdest</Reference>\n\t\t\t<Range>0 0 1 0</Range>",
									 "<Reference>TemperatureColdest</Reference>\n\t\t\t<Range>0 0 2 0</Range>"));
	// the record of the run's inputs tells first
	const std::string changed = KorvinaModelTest::thrownStack([&] { w.run(true); });
	EXPECT_NE(changed.find("The project was changed since the run was started: the assignments differ"),
			  std::string::npos) << changed;
	EXPECT_EQ(readFile(w.results("TemperatureColdest.k6o")), before) << "a refused continuation keeps the file";
	// a record that does not tell (as if of the changed project): the file's header does
	KORVINA::Project changedProject;
	changedProject.readXML(ZEK::Path(w.projectFile));
	KORVINA::InputRecord::of(changedProject, ZEK::Path(w.projectFile).parentPath())
		.write(KORVINA::InputRecord::recordFile(ZEK::Path(dir.path("a/wall"))));
	const std::string stack = KorvinaModelTest::thrownStack([&] { w.run(true); });
	// the restart data carry the digest of the inputs they were computed from
	EXPECT_NE(stack.find("restart.bin' was computed from other inputs than the project's"), std::string::npos) << stack;
	EXPECT_EQ(readFile(w.results("TemperatureColdest.k6o")), before) << "a refused continuation keeps the file";
}


TEST(OutputFiles, SetupErrorsAndDroppedOutputs) {
	const std::string project = fixture("out_wall.k6p");
	struct Case { std::string from; std::string to; std::string message; bool inSetup; };
	const Case cases[] = {
		// a unit name that names no unit is refused already when the project is read
		{ "<Quantity unit=\"kJ/m3\">ThermalLoad</Quantity>", "<Quantity unit=\"furlong\">ThermalLoad</Quantity>",
		  "Unit 'furlong' not found.|Invalid unit 'furlong' of output file 'HeatLoadIntegral'.", false },
		{ "<Quantity unit=\"kJ/m3\">ThermalLoad</Quantity>", "<Quantity unit=\"W/m3\">ThermalLoad</Quantity>",
		  "Unit W/m3 requested for output file HeatLoadIntegral cannot be converted to base unit J/m3 defined for "
		  "output quantity ThermalLoad.", true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.message);
		KorvinaTest::ScratchDir dir;
		WallRun w(dir, replaced(project, c.from, c.to));
		const std::string stack = KorvinaModelTest::thrownStack([&] { w.run(); });
		EXPECT_NE(stack.find(c.message), std::string::npos) << stack;
		EXPECT_EQ(stack.find("Error during model setup.") != std::string::npos, c.inSetup) << stack;
	}

	// names that would put the result file beside the results directory
	for (const char * name : { "", "." }) {
		SCOPED_TRACE(std::string("name '") + name + "'");
		std::string text = replaced(project, "<OutputFile name=\"HeatFluxField\">",
									std::string("<OutputFile name=\"") + name + "\">");
		text = replaced(text, "<Reference>HeatFluxField</Reference>", std::string("<Reference>") + name + "</Reference>");
		KorvinaTest::ScratchDir dir;
		WallRun w(dir, text);
		const std::string stack = KorvinaModelTest::thrownStack([&] { w.run(); });
		const std::string reason = name[0] == '\0' ? "the name is empty" : "the name is '.'";
		EXPECT_NE(stack.find(std::string("Invalid name '") + name + "' of output file: " + reason + ", which is not "
							 "allowed in a name that is used as file name."), std::string::npos) << stack;
		EXPECT_FALSE(std::filesystem::exists(dir.path("a/wall/results.k6o")));
		EXPECT_FALSE(std::filesystem::exists(dir.path("a/wall/results/..k6o")));
	}

	// a boundary flux on an inner side
	std::string gain = replaced(project, "<Quantity>FluxHeatConduction</Quantity>\n\t\t\t\t<TimeType>None</TimeType>\n"
								"\t\t\t\t<SpaceType>Single</SpaceType>\n\t\t\t\t<OutputGrid>Hourly</OutputGrid>\n"
								"\t\t\t</OutputFile>\n\t\t</OutputFiles>",
								"<Quantity>FluxHeatConductionGain</Quantity>\n\t\t\t\t<TimeType>None</TimeType>\n"
								"\t\t\t\t<SpaceType>Single</SpaceType>\n\t\t\t\t<OutputGrid>Hourly</OutputGrid>\n"
								"\t\t\t</OutputFile>\n\t\t</OutputFiles>");
	{
		KorvinaTest::ScratchDir dir;
		WallRun w(dir, gain);
		const std::string stack = KorvinaModelTest::thrownStack([&] { w.run(); });
		EXPECT_NE(stack.find("Quantity 'FluxHeatConductionGain' selects a boundary flux [BCFLUX] but is assigned to an "
							 "internal side.|Error opening/creating output file #9, 'HeatFluxField'."), std::string::npos)
			<< stack;
	}

	// a quantity no module of a heat model provides is dropped; the others are written
	KorvinaTest::ScratchDir dir;
	WallRun w(dir, replaced(project, "<Quantity unit=\"W/m3\">ThermalLoad</Quantity>",
					   "<Quantity>MoistureMassDensity</Quantity>"));
	w.run();
	EXPECT_EQ(w.rec.count(ZEK::MessageType::Warning, "Quantity with ID name 'MoistureMassDensity' is not being "
						  "generated with current set of selected modules. Output is ignored."), 1);
	EXPECT_FALSE(std::filesystem::exists(w.results("HeatLoadMean.k6o")));
	EXPECT_EQ(hours(*w.read("TemperatureProfile")), SIX_HOURS);
}


TEST(OutputFiles, EveryOutputSelectsElementsOrSides) {
	// (a project file cannot hold such a definition: unused outputs are removed when it is read)
	KorvinaTest::MessageRecorder rec;
	ModelImpl model;
	KORVINA::OutputFile of;
	of.m_name = "Nowhere";
	model.m_project.m_outputs.m_outputFiles = { of };
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { model.setupOutputs(false); }),
			  "Output file definition 'Nowhere' is not assigned to valid and used sides/elements. Possibly the output "
			  "was assigned to a side that has no interface assigned (hence this side would be adiabat/tight). "
			  "Consequently, the side was removed and flux outputs may not be defined, there.");
	EXPECT_TRUE(model.m_outputFiles.empty());
}


/*! A fresh run never leaves the record of an earlier run's inputs next to its own results: a record
	that cannot be removed (a folder holding files) stops the run before any result file is written;
	a folder at the restart file's name lets the run go on, with a warning (write-protected ones:
	see below). */
TEST(OutputFiles, EarlierRecordNeverStaysWithNewResults) {
	enum Kind { RecordFolder, RestartFolder };
	const struct {
		const char *	m_name;
		Kind			m_kind;
	} cases[] = {
		{ "a folder in the record's place", RecordFolder }, { "a folder in the restart file's place", RestartFolder },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		WallRun w(dir);
		w.run();
		const std::string record = dir.path("a/wall/var/inputs.txt");
		const std::string restart = dir.path("a/wall/var/restart.bin");
		const std::string recordBefore = readFile(record);
		const std::string restartBefore = readFile(restart);
		// an earlier run of other inputs: a record and restart data that are not of this project
		std::filesystem::remove(record);
		std::filesystem::remove(restart);
		switch (c.m_kind) {
			case RecordFolder :
				dir.write("a/wall/var/inputs.txt/file", "x");
				dir.write("a/wall/var/restart.bin", restartBefore);
				break;
			case RestartFolder :
				dir.write("a/wall/var/inputs.txt", recordBefore);
				std::filesystem::create_directories(restart);
				break;
		}
		const std::string resultsBefore = readFile(w.results("TemperatureColdest.k6o"));
		if (c.m_kind == RecordFolder) {
			const std::string stack = KorvinaModelTest::thrownStack([&] { w.run(); });
			EXPECT_NE(stack.find("Cannot remove the record of an earlier run's inputs '" + record + "'"),
					  std::string::npos) << stack;
			EXPECT_EQ(readFile(w.results("TemperatureColdest.k6o")), resultsBefore)
				<< "stopped before a result file is written";
			continue;
		}
		ASSERT_NO_THROW(w.run());
		EXPECT_EQ(readFile(record), recordBefore) << "the record is this run's";
		EXPECT_EQ(w.rec.count(ZEK::MessageType::Warning, "Cannot write restart file '" + restart + "'"), 1);
	}
}


namespace {

/*! Every file below the folder with its bytes and permissions, by its path relative to it. */
std::map<std::string, std::pair<std::string, std::filesystem::perms> > filesBelow(const std::string & folder) {
	namespace fs = std::filesystem;
	std::map<std::string, std::pair<std::string, fs::perms> > files;
	for (const fs::directory_entry & e : fs::recursive_directory_iterator(folder))
		if (e.is_regular_file())
			files[fs::relative(e.path(), folder).string()] = { readFile(e.path().string()), e.status().permissions() };
	return files;
}

} // namespace


/*! The record of the inputs and the restart data are the run's own files like its results: marked
	read-only, they refuse a fresh and a continued run before anything is written, naming the file
	and that it is write-protected, and every file of the earlier run stays as it was. */
TEST(OutputFiles, WriteProtectedRecordOrRestartDataRefuseTheRun) {
	namespace fs = std::filesystem;
	const std::string project = fixture("out_wall.k6p");
	const std::string firstHalf = replaced(project, "<ZEK:Parameter name=\"Duration\" unit=\"h\">6</ZEK:Parameter>",
										   "<ZEK:Parameter name=\"Duration\" unit=\"h\">3</ZEK:Parameter>");
	for (const char * file : { "inputs.txt", "restart.bin" })
		for (bool continued : { false, true }) {
			SCOPED_TRACE(std::string(file) + (continued ? ", continued run" : ", fresh run"));
			KorvinaTest::ScratchDir dir;
			WallRun w(dir, continued ? firstHalf : project);
			w.run();
			if (continued)
				w.rewrite(project);
			const std::string path = dir.path("a/wall/var/" + std::string(file));
			fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
			const auto before = filesBelow(dir.path("a/wall"));
			const std::string stack = KorvinaModelTest::thrownStack([&] { w.run(continued); });
			EXPECT_NE(stack.find("Couldn't write file '" + path + "': the file is write-protected."), std::string::npos)
				<< stack;
			EXPECT_TRUE(before == filesBelow(dir.path("a/wall"))) << "nothing is written";
			std::error_code ec;
			fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
		}
}


/*! The line break closing a whole last row is written as to the run's own file: another hard link
	of it (a backup) and the file a symbolic link at its name names keep their bytes, and a
	write-protected file is refused (named) and left as it was. */
TEST(OutputFiles, ClosingTheLastRowKeepsOtherNamesAsTheyWere) {
	namespace fs = std::filesystem;
	enum Kind { Plain, HardLink, Symlink, WriteProtected };
	const struct { const char * m_name; Kind m_kind; } cases[] = {
		{ "plain", Plain }, { "hard link", HardLink }, { "symbolic link", Symlink }, { "write-protected", WriteProtected },
	};
	const std::string OLD = "0\t1\t\n3600\t2\t";
	auto contents = [](const std::string & path) {
		std::ifstream in(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string target = dir.path("Temperature.k6o");
		const std::string other = dir.path("backup.k6o");
		switch (c.m_kind) {
			case Plain : dir.write("Temperature.k6o", OLD); break;
			case HardLink : dir.write("Temperature.k6o", OLD); fs::create_hard_link(target, other); break;
			case Symlink : dir.write("backup.k6o", OLD); fs::create_symlink("backup.k6o", target); break;
			case WriteProtected :
				dir.write("Temperature.k6o", OLD);
				fs::permissions(target, fs::perms::owner_read | fs::perms::group_read); break;
		}
		TABLO::Tablo existing;
		existing.m_filename = ZEK::Path(target);
		existing.m_binary = false;
		existing.m_timePoints = { 0, 3600 };
		existing.m_rawTextRows = { "0\t1\t", "3600\t2\t" };
		if (c.m_kind == WriteProtected) {
			try {
				KORVINA_MODEL::ModelImpl::closeLastRow(existing);
				ADD_FAILURE() << "a write-protected file was written";
			}
			catch (ZEK::Exception & ex) {
				EXPECT_NE(std::string::npos, std::string(ex.what()).find(target)) << ex.what();
			}
			EXPECT_EQ(OLD, contents(target));
			continue;
		}
		EXPECT_EQ("", KORVINA_MODEL::ModelImpl::closeLastRow(existing));
		EXPECT_EQ(OLD + "\n", contents(target));
		EXPECT_EQ(2u, existing.m_timePoints.size());
		EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
		if (c.m_kind != Plain) {
			EXPECT_EQ(OLD, contents(other));
		}
		for (const fs::directory_entry & e : fs::directory_iterator(dir.path("")))
			EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp")) << e.path();
	}
}


/*! A continued run whose record of the inputs cannot be replaced (something stands in the way of
	its new file) keeps the earlier run's record, which differs from the inputs by the end of the
	run only: a warning names it, and the run can be continued again once the way is clear. */
TEST(OutputFiles, ContinuedRunKeepsTheEarlierRecordWhenItCannotReplaceIt) {
	namespace fs = std::filesystem;
	const std::string project = fixture("out_wall.k6p");
	const std::string firstHalf = replaced(project, "<ZEK:Parameter name=\"Duration\" unit=\"h\">6</ZEK:Parameter>",
										   "<ZEK:Parameter name=\"Duration\" unit=\"h\">3</ZEK:Parameter>");
	KorvinaTest::ScratchDir dir;
	WallRun w(dir, firstHalf);
	w.run();
	w.rewrite(project);
	const std::string record = dir.path("a/wall/var/inputs.txt");
	const std::string earlier = readFile(record);
	const std::string blocker = record + ".tmp" + std::to_string(::getpid());
	fs::create_directories(blocker);
	ASSERT_NO_THROW(w.run(true));
	EXPECT_EQ(readFile(record), earlier);
	EXPECT_EQ(w.rec.count(ZEK::MessageType::Warning, "Cannot write the record of the run's inputs '" + record + "'"), 1);
	EXPECT_EQ(hours(*w.read("TemperatureProfile")), SIX_HOURS);
	fs::remove(blocker);
	// (continued to a later end: a continuation writes its record with its first row)
	w.rewrite(replaced(project, "<ZEK:Parameter name=\"Duration\" unit=\"h\">6</ZEK:Parameter>",
					   "<ZEK:Parameter name=\"Duration\" unit=\"h\">9</ZEK:Parameter>"));
	ASSERT_NO_THROW(w.run(true)) << "continued again from the earlier record";
	EXPECT_NE(readFile(record), earlier) << "the record is the continued run's now";
	EXPECT_NE(readFile(record).find("span\t0\t32400"), std::string::npos) << readFile(record);
}


namespace {

/*! The files of a run below the output root that a new run must not change before its set-up has
	completed: results and var (the logs are the new run's). */
std::map<std::string, std::pair<std::string, std::filesystem::perms> > earlierRun(const std::string & root) {
	std::map<std::string, std::pair<std::string, std::filesystem::perms> > files;
	for (const char * folder : { "results", "var" })
		for (const auto & f : filesBelow(root + "/" + folder))
			files[std::string(folder) + "/" + f.first] = f.second;
	return files;
}

/*! Sets the model of a fresh run of the project up (no integration). */
void setUpFreshRun(const std::string & projectFile) {
	KORVINA::ArgParser args;
	const char * argv[] = { "KorvinaSolver", projectFile.c_str() };
	args.parse(2, argv);
	Model model;
	model.setupDirectories(args, args.m_projectFile);
	model.init(args);
}

} // namespace


/*! A fresh run over a complete earlier one whose set-up fails (a later output it cannot set up, a
	progress file it cannot create) leaves every file of the earlier run as it was, the record of
	its inputs included, and no temporary file. */
TEST(OutputFiles, FreshRunFailingInItsSetUpKeepsTheEarlierRun) {
	const std::string project = fixture("out_wall.k6p");
	enum Fault { LastOutputUnit, ProgressFolder, OutputClash };
	const struct { const char * m_name; Fault m_fault; const char * m_message; } cases[] = {
		{ "the last output's unit is unknown", LastOutputUnit, "Invalid unit 'furlong' of output file 'HeatFluxField'." },
		{ "a folder in the progress file's place", ProgressFolder, "Cannot create progress file" },
		// the second header replaced the results of the first
		{ "HeatFluxInside.k6o", OutputClash, "Output files 'HeatFluxInside' and 'HeatFluxInside.k6o' would both be "
		  "written to 'results/HeatFluxInside.k6o'" },
		{ "HeatFluxInside.out ", OutputClash, "Output files 'HeatFluxInside' and 'HeatFluxInside.out ' would both be "
		  "written to 'results/HeatFluxInside.k6o'" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		WallRun w(dir);
		w.run();
		const auto before = earlierRun(dir.path("a/wall"));
		ASSERT_TRUE(before.count("var/inputs.txt"));
		if (c.m_fault == LastOutputUnit)
			w.rewrite(replaced(project, "<Quantity>FluxHeatConduction</Quantity>\n\t\t\t\t<TimeType>None</TimeType>\n"
							   "\t\t\t\t<SpaceType>Single</SpaceType>\n\t\t\t\t<OutputGrid>Hourly</OutputGrid>\n"
							   "\t\t\t</OutputFile>\n\t\t</OutputFiles>",
							   "<Quantity unit=\"furlong\">FluxHeatConduction</Quantity>\n\t\t\t\t<TimeType>None</TimeType>\n"
							   "\t\t\t\t<SpaceType>Single</SpaceType>\n\t\t\t\t<OutputGrid>Hourly</OutputGrid>\n"
							   "\t\t\t</OutputFile>\n\t\t</OutputFiles>"));
		else if (c.m_fault == OutputClash)
			w.rewrite(replaced(replaced(project, "<OutputFile name=\"HeatFluxField\">",
										std::string("<OutputFile name=\"") + c.m_name + "\">"),
							   "<Reference>HeatFluxField</Reference>", std::string("<Reference>") + c.m_name + "</Reference>"));
		else {
			std::filesystem::remove(dir.path("a/wall/log/progress.tsv"));
			dir.write("a/wall/log/progress.tsv/file", "x");
		}
		const std::string stack = KorvinaModelTest::thrownStack([&] { setUpFreshRun(w.projectFile); });
		EXPECT_NE(stack.find(c.m_message), std::string::npos) << stack;
		EXPECT_TRUE(earlierRun(dir.path("a/wall")) == before) << "every earlier file as it was, no temporary";
	}
}


namespace {

/*! The result files below the folder (not the geometry files, which only the grid names). */
std::map<std::string, std::pair<std::string, std::filesystem::perms> > resultFilesBelow(const std::string & folder) {
	std::map<std::string, std::pair<std::string, std::filesystem::perms> > files = filesBelow(folder);
	for (auto it = files.begin(); it != files.end();) {
		const std::string ext = std::filesystem::path(it->first).extension().string();
		if (ext == ".g6a" || ext == ".g6b")
			it = files.erase(it);
		else
			++it;
	}
	return files;
}

} // namespace


/*! A fresh run that writes no row of its own over a complete earlier run (its set-up only, as a
	test of the initialisation; one killed after its set-up) leaves every earlier result file byte
	for byte, in text and binary form, and the next set-up removes what the killed one left beside
	them; a run that writes rows replaces them, and a set-up over the earlier record without its
	result files leaves none of its own either. */
TEST(OutputFiles, FreshRunWithoutARowOfItsOwnKeepsTheEarlierResults) {
	const std::string text = fixture("out_wall.k6p");
	const struct { const char * m_name; std::string m_project; const char * m_file; } cases[] = {
		{ "text", text, "HeatLoadIntegral.k6o" },
		{ "binary", replaced(text, "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>",
							 "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>\n\t\t<ZEK:Flag name=\"BinaryFormat\">true</ZEK:Flag>"),
		  "HeatLoadIntegral.k6b" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		WallRun w(dir, c.m_project);
		w.run();
		const std::string results = dir.path("a/wall/results");
		const auto before = resultFilesBelow(results);
		ASSERT_TRUE(before.count(c.m_file));
		ASSERT_GE(before.size(), 7u);

		setUpFreshRun(w.projectFile);
		EXPECT_TRUE(resultFilesBelow(results) == before) << "every result file as it was, no temporary";

		// killed after its set-up, before its first row
		const pid_t child = ::fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			try {
				KORVINA::ArgParser args;
				const char * argv[] = { "KorvinaSolver", w.projectFile.c_str() };
				args.parse(2, argv);
				Model * model = new Model;
				model->setupDirectories(args, args.m_projectFile);
				model->init(args);
			}
			catch (...) {
				::_exit(1);
			}
			::_exit(0);
		}
		int status = 0;
		ASSERT_EQ(::waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
		auto afterKill = resultFilesBelow(results);
		for (const auto & f : before)
			EXPECT_TRUE(afterKill.count(f.first) && afterKill[f.first] == f.second) << f.first;
		setUpFreshRun(w.projectFile);
		EXPECT_TRUE(resultFilesBelow(results) == before) << "the killed run's headers are gone";

		// rows of its own replace the earlier file (not appended to it)
		w.run();
		TABLO::Tablo t;
		t.read(w.results(c.m_file));
		EXPECT_EQ(hours(t), SIX_HOURS);

		// without earlier files the set-up leaves none of its own: its headers wait for its rows
		for (const auto & f : before)
			std::filesystem::remove(results + "/" + f.first);
		setUpFreshRun(w.projectFile);
		EXPECT_FALSE(std::filesystem::exists(w.results(c.m_file)));
		EXPECT_TRUE(resultFilesBelow(results).empty()) << "no file of a run without rows";
	}
}


namespace {

/*! Outcomes of a set-up on a small disk, as exit codes of the child process that ran it. */
enum SmallDiskOutcome { Ready = 0, Kept = 1, Changed = 2, NoRoom = 3, NoDisk = 4 };

/*! In a child process with its own mounts: copies the folder of the earlier run onto a file system
	of the given size mounted at the mount point (with a backup of its results through hard links), sets a fresh run of the copied project up there
	and compares the earlier run's files with the expected ones when the set-up fails. */
SmallDiskOutcome setUpOnSmallDisk(const std::string & from, const std::string & mountPoint, std::size_t bytes,
	const std::map<std::string, std::pair<std::string, std::filesystem::perms> > & expected, std::string & changed)
{
	int out[2];
	if (::pipe(out) != 0)
		return NoDisk;
	const pid_t child = ::fork();
	if (child == 0) {
		::close(out[0]);
		auto finish = [&](SmallDiskOutcome outcome, const std::string & text = std::string()) {
			if (!text.empty() && ::write(out[1], text.data(), text.size()) < 0)
				outcome = NoDisk;
			::_exit(outcome);
		};
		if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
			finish(NoDisk);
		const std::string options = "size=" + std::to_string(bytes);
		if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0)
			finish(NoDisk);
		std::error_code ec;
		std::filesystem::copy(from, mountPoint + "/a", std::filesystem::copy_options::recursive, ec);
		// a backup of the results through hard links: replacing a file frees no room
		for (const char * folder : { "results", "var" }) {
			const std::string backup = mountPoint + "/backup/" + folder;
			std::filesystem::create_directories(backup, ec);
			for (std::filesystem::directory_iterator it(mountPoint + "/a/wall/" + folder, ec), end; !ec && it != end;
				 it.increment(ec))
				std::filesystem::create_hard_link(it->path(), backup + "/" + it->path().filename().string(), ec);
		}
		try {
			if (ec || earlierRun(mountPoint + "/a/wall") != expected)
				finish(NoRoom);
		}
		catch (std::exception &) {
			finish(NoRoom);
		}
		try {
			setUpFreshRun(mountPoint + "/a/wall.k6p");
		}
		catch (ZEK::Exception &) {
			const auto found = earlierRun(mountPoint + "/a/wall");
			std::string differing;
			for (const auto & f : expected)
				if (!found.count(f.first) || found.at(f.first) != f.second)
					differing += " " + f.first;
			for (const auto & f : found)
				if (!expected.count(f.first))
					differing += " +" + f.first;
			finish(differing.empty() ? Kept : Changed, differing);
		}
		catch (std::exception & ex) {
			finish(Changed, std::string(" (not a failure with its reason: ") + ex.what() + ")");
		}
		catch (...) {
			finish(Changed, " (not a failure with its reason)");
		}
		finish(Ready);
	}
	::close(out[1]);
	char buffer[4096];
	for (ssize_t n; (n = ::read(out[0], buffer, sizeof(buffer))) > 0;)
		changed.append(buffer, static_cast<std::size_t>(n));
	::close(out[0]);
	int status = 0;
	if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
		return NoDisk;
	return static_cast<SmallDiskOutcome>(WEXITSTATUS(status));
}

} // namespace


/*! A fresh run over a complete earlier run on a disk that fills while it is set up, cut at every
	4 KiB step of the room left (a backup through hard links keeps the room of the files replaced
	taken): every result file, the record of the inputs and the restart data of
	the earlier run stay byte for byte as they were until the set-up succeeds. */
TEST(OutputFiles, FreshRunOnAFillingDiskKeepsTheEarlierRun) {
	KorvinaTest::ScratchDir dir;
	WallRun w(dir);
	w.run();
	const auto before = earlierRun(dir.path("a/wall"));
	const std::string disk = dir.path("disk");
	std::filesystem::create_directories(disk);
	const std::size_t PAGE = 4096;
	int kept = 0;
	bool setUp = false;
	for (std::size_t bytes = PAGE; bytes <= 1024 * PAGE && !setUp; bytes += PAGE) {
		std::string changed;
		switch (setUpOnSmallDisk(dir.path("a"), disk, bytes, before, changed)) {
			case NoDisk :
				GTEST_SKIP() << "no file system of its own can be mounted here";
			case NoRoom :
				continue;
			case Kept :
				++kept;
				break;
			case Changed :
				ADD_FAILURE() << "set-up cut with " << bytes / PAGE << " pages changed:" << changed;
				break;
			case Ready :
				setUp = true;
				break;
		}
	}
	EXPECT_TRUE(setUp);
	EXPECT_GT(kept, 0) << "the sweep met a cut set-up";
}
