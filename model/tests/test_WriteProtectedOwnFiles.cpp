// A run refuses to start when a file it writes anew is marked read-only: it names the file and
// changes nothing of the earlier run (its record, its results, its logs).

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/ArgParser.h>

#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA_MODEL/Model.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

std::string fixture(const std::string & name) {
	return readFile(std::string(KORVINA_TEST_DATA_DIR) + "/" + name);
}

/*! Runs the project below the scratch directory through the model and the solver framework. */
void runWall(const std::string & projectFile, bool restart) {
	KORVINA::ArgParser args;
	std::vector<const char *> argv = { "KorvinaSolver" };
	if (restart)
		argv.push_back("-r");
	argv.push_back(projectFile.c_str());
	args.parse(static_cast<int>(argv.size()), argv.data());
	KORVINA_MODEL::Model model;
	model.setupDirectories(args, args.m_projectFile);
	model.init(args);
	ODEKIT::SolverControlFramework framework(model.modelInterface());
	framework.m_logDir = model.dirs().logDir;
	framework.m_restartFilename = model.dirs().varDir.str() + "/restart.bin";
	framework.restart(restart ? -1 : 0);
	framework.writeStatistics();
}

/*! Every file below the folder with its bytes and permissions. */
std::map<std::string, std::pair<std::string, fs::perms> > filesBelow(const std::string & folder) {
	std::map<std::string, std::pair<std::string, fs::perms> > files;
	for (const fs::directory_entry & e : fs::recursive_directory_iterator(folder))
		if (e.is_regular_file())
			files[fs::relative(e.path(), folder).string()] = { readFile(e.path().string()), e.status().permissions() };
	return files;
}

/*! The first file in the folder whose name ends in the suffix (empty when there is none). */
std::string fileEndingIn(const std::string & folder, const std::string & suffix) {
	for (const fs::directory_entry & e : fs::directory_iterator(folder)) {
		const std::string name = e.path().filename().string();
		if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
			return name;
	}
	return std::string();
}

} // namespace


/*! A fresh re-run of a complete run with one of its files marked read-only: the logs started
	anew, the geometry report, a result file and the geometry file. The run stops before it
	writes anything; every file of the earlier run (the record of its inputs too) stays. */
TEST(WriteProtectedOwnFiles, FreshRunRefusedBeforeAnyFileChanges) {
	struct Case {
		const char *	m_folder;
		const char *	m_suffix;	// the file: the first in the folder with a name ending so
	};
	const Case cases[] = {
		{ "log", "progress.tsv" },
		{ "log", "summary.txt" },
		{ "log", "_stats.tsv" },
		{ "results", "GeometryInfo.txt" },
		{ "results", "TemperatureProfile.k6o" },
		{ "results", ".g6a" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.m_folder) + "/*" + c.m_suffix);
		KorvinaTest::ScratchDir dir;
		KorvinaTest::MessageRecorder rec;
		dir.write("a/out_Masonry_2002.m6", fixture("out_Masonry_2002.m6"));
		const std::string project = dir.write("a/wall.k6p", fixture("out_wall.k6p"));
		runWall(project, false);
		const std::string folder = dir.path("a/wall/" + std::string(c.m_folder));
		const std::string name = fileEndingIn(folder, c.m_suffix);
		ASSERT_FALSE(name.empty());
		const std::string path = folder + "/" + name;
		fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
		const auto before = filesBelow(dir.path("a/wall"));
		ASSERT_TRUE(before.count("var/inputs.txt"));

		const std::string stack = KorvinaModelTest::thrownStack([&] { runWall(project, false); });
		EXPECT_NE(stack.find("Couldn't write file '" + path + "': the file is write-protected."), std::string::npos)
			<< stack;
		EXPECT_TRUE(before == filesBelow(dir.path("a/wall"))) << "nothing is written";

		// once writable again, the run goes through
		fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
		EXPECT_NO_THROW(runWall(project, false));
	}
}


/*! A user's read-only file in the log folder whose name merely ends like a statistics file's is
	none of the run's: the run goes on and leaves it as it was. */
TEST(WriteProtectedOwnFiles, LookAlikesOfTheStatisticsFilesAreNotTheRuns) {
	for (const char * name : { "notes_stats.tsv", "my_integrator_cvode_stats.tsv", "LES_direct_stats.tsv.old_stats.tsv" }) {
		SCOPED_TRACE(name);
		KorvinaTest::ScratchDir dir;
		KorvinaTest::MessageRecorder rec;
		dir.write("a/out_Masonry_2002.m6", fixture("out_Masonry_2002.m6"));
		const std::string project = dir.write("a/wall.k6p", fixture("out_wall.k6p"));
		runWall(project, false);
		const std::string path = dir.write("a/wall/log/" + std::string(name), "the user's notes\n");
		fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

		EXPECT_EQ("<no exception>", KorvinaModelTest::thrownStack([&] { runWall(project, false); }));
		EXPECT_EQ("the user's notes\n", readFile(path));
		fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
	}
}
