// A run continued from a check point carries on with the model's whole state: its rows are those
// of an uninterrupted run that starts its integrator afresh at the same step end and keeps its
// model in memory, to the last digit.
// (Against a run that keeps its integrator going they differ within the integrator's tolerances:
// a continued integrator starts with its first order and its initial step again.)
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/ArgParser.h>

#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/ModelInterface.h>
#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA_MODEL/Model.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

namespace {

std::string fileText(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

/*! The rows of every result file of a results folder (the header, with its creation time, left out). */
std::map<std::string, std::vector<std::string> > resultRows(const std::string & resultsDir) {
	std::map<std::string, std::vector<std::string> > files;
	for (const auto & entry : std::filesystem::directory_iterator(resultsDir)) {
		if (entry.path().extension() != ".k6o")
			continue;
		std::vector<std::string> & rows = files[entry.path().filename().string()];
		std::istringstream in(fileText(entry.path().string()));
		std::string line;
		while (std::getline(in, line))
			if (!line.empty() && line[0] >= '0' && line[0] <= '9')
				rows.push_back(line);
	}
	return files;
}

/*! A framework that starts its integrator afresh at the end of the step reaching a given time, as
	a run continued from a check point there does, while the model keeps its state in memory. */
class FrameworkReinitialisingAt : public ODEKIT::SolverControlFramework {
public:
	FrameworkReinitialisingAt(ODEKIT::ModelInterface * model, double t) :
		ODEKIT::SolverControlFramework(model), m_at(t)
	{}

	void writeProgress(double t, bool atOutputTime) override {
		if (atOutputTime || m_done || t != m_at)
			return;
		m_done = true;
		// the model goes on with everything it holds in memory, the integrator from the state alone
		const double * y = m_integrator->y_out(t);
		const std::vector<double> state(y, y + m_model->n());
		initIntegrator(t, state.data(), "[FrameworkReinitialisingAt::writeProgress]");
		const double ti = m_integrator->t();
		m_model->setTime(ti);
		m_model->stepCompleted(ti, m_integrator->y_out(ti));
	}

	const double	m_at;
	bool			m_done = false;
};

/*! A project in a folder of its own, run as the solver program runs it. */
struct ProjectRun {
	ProjectRun(const KorvinaTest::ScratchDir & dir, const std::string & folder, const std::string & project,
			   const std::vector<std::pair<std::string, std::string> > & files) :
		m_dir(dir), m_folder(folder)
	{
		for (const auto & f : files)
			dir.write(folder + "/" + f.first, f.second);
		m_projectFile = dir.write(folder + "/project.k6p", project);
	}

	/*! Fresh (a check point after every step with outputs, all kept), continued from the restart
		file's last block, or fresh with the integrator started afresh at reinitAt. */
	void run(bool continued, double reinitAt = -1) {
		KORVINA::ArgParser args;
		std::vector<const char *> argv = { "KorvinaSolver" };
		if (continued)
			argv.push_back("-r");
		argv.push_back(m_projectFile.c_str());
		args.parse(static_cast<int>(argv.size()), argv.data());
		KORVINA_MODEL::Model model;
		model.setupDirectories(args, args.m_projectFile);
		model.init(args);
		FrameworkReinitialisingAt framework(model.modelInterface(), reinitAt);
		framework.m_logDir = model.dirs().logDir;
		if (reinitAt < 0) {
			framework.m_restartFilename = restartFile();
			framework.m_restartMode = 2;
		}
		framework.restart(continued ? -1 : 0);
		if (reinitAt >= 0) {
			EXPECT_TRUE(framework.m_done) << "no step ended at " << reinitAt;
		}
	}

	std::string restartFile() const { return m_dir.path(m_folder + "/project/var/restart.bin"); }
	std::string resultsDir() const { return m_dir.path(m_folder + "/project/results"); }

	const KorvinaTest::ScratchDir &	m_dir;
	std::string						m_folder;
	std::string						m_projectFile;
};

/*! Times of the blocks of a restart file and the length of one block. */
std::vector<double> blockTimes(const std::string & path, std::size_t & blockLength) {
	const std::string bytes = fileText(path);
	std::vector<double> times;
	if (bytes.size() < 12)
		return times;
	std::uint32_t count = 0;
	std::memcpy(&count, bytes.data() + 8, 4);
	blockLength = 12 + 8*static_cast<std::size_t>(count);
	for (std::size_t pos = 0; pos + blockLength <= bytes.size(); pos += blockLength) {
		double t = 0;
		std::memcpy(&t, bytes.data() + pos, 8);
		times.push_back(t);
	}
	return times;
}

std::string dataText(const std::string & name) {
	return fileText(std::string(KORVINA_TEST_DATA_DIR) + "/" + name);
}

} // namespace


TEST(ContinuedRunState, ContinuedRowsAreThoseOfARunStartingItsIntegratorAfreshThere) {
	const std::string example = std::string(KORVINA_TEST_DATA_DIR) + "/../../../examples/WallHM";
	std::string hygrothermal = dataText("wallhm_3d.k6p");
	for (const auto & r : { std::make_pair(std::string("${Project Directory}/materials"), example + "/materials"),
							std::make_pair(std::string("${Project Directory}/climate"), example + "/climate") })
	{
		const std::size_t pos = hygrothermal.find(r.first);
		ASSERT_NE(pos, std::string::npos) << r.first;
		hygrothermal.replace(pos, r.first.size(), r.second);
	}
	const struct {
		const char *										m_name;
		std::string											m_project;
		std::vector<std::pair<std::string, std::string> >	m_files;
		double												m_checkPointAfter;	// s
	} cases[] = {
		// mean, integral, minimum and maximum outputs of a sinusoidal climate, cut in the second day
		{ "condensed outputs", dataText("output_restart/wall.k6p"),
		  { { "out_Masonry_2002.m6", dataText("out_Masonry_2002.m6") } }, 30*3600.0 },
		// heat and moisture under rain, sun and sky radiation of a climate file: in the first hour,
		// and in the second day
		{ "hygrothermal, first hour", hygrothermal, {}, 0.0 },
		{ "hygrothermal, second day", hygrothermal, {}, 30*3600.0 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		KorvinaTest::MessageRecorder messages;
		// a run stopped after a check point: its restart file ends with that block
		ProjectRun stopped(dir, "stopped", c.m_project, c.m_files);
		stopped.run(false);
		std::size_t blockLength = 0;
		const std::vector<double> times = blockTimes(stopped.restartFile(), blockLength);
		std::size_t kept = 0;
		while (kept < times.size() && times[kept] <= c.m_checkPointAfter)
			++kept;
		ASSERT_LT(kept + 1, times.size());
		const double tCheckPoint = times[kept];
		std::filesystem::resize_file(stopped.restartFile(), (kept + 1)*blockLength);
		stopped.run(true);

		ProjectRun reinitialised(dir, "reinitialised", c.m_project, c.m_files);
		reinitialised.run(false, tCheckPoint);

		const auto expected = resultRows(reinitialised.resultsDir());
		const auto continued = resultRows(stopped.resultsDir());
		ASSERT_FALSE(expected.empty());
		ASSERT_EQ(continued.size(), expected.size());
		for (const auto & file : expected) {
			SCOPED_TRACE(file.first + ", check point at " + std::to_string(tCheckPoint) + " s");
			ASSERT_EQ(continued.count(file.first), 1u);
			EXPECT_EQ(continued.at(file.first), file.second);
		}
	}
}
