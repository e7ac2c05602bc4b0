// What a run removes of the files that runs killed while writing left below its output root: the
// temporary and kept earlier files of the names it writes itself, never a user's file named like
// them. Whole runs of the small wall project through the session, as the solver programs run them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA/ArgParser.h>

#include <ODEKIT/SolverControlFramework.h>
#include <ODEKIT/SolverSession.h>

#include <KORVINA_MODEL/Model.h>
#include <KORVINA_MODEL/SolverFrameworkSettings.h>

#include <KorvinaTest/RunningProcess.h>
#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fixture(const std::string & name) {
	return readFile(std::string(KORVINA_TEST_DATA_DIR) + "/" + name);
}

/*! A run of the project as the console solver makes it: the session holds the output root and
	cleans up before the model is set up; a fresh run or a continued one. */
void runInSession(const std::string & projectFile, bool continued) {
	KORVINA::ArgParser args;
	std::vector<const char *> argv = { "KorvinaSolver" };
	if (continued)
		argv.push_back("-r");
	argv.push_back(projectFile.c_str());
	args.parse(static_cast<int>(argv.size()), argv.data());
	KORVINA_MODEL::Model model;
	model.setupDirectories(args, args.m_projectFile);
	const KORVINA_MODEL::Directories & dirs = model.dirs();
	ODEKIT::SolverSession session("[test]", 1);
	std::string errmsg;
	ASSERT_TRUE(session.start({ dirs.rootDir, dirs.logDir, dirs.varDir, dirs.resultsDir },
							  *ZEK::MessageRouter::instance().active(), 0, continued, errmsg)) << errmsg;
	model.init(args);
	ODEKIT::SolverControlFramework framework(model.modelInterface());
	KORVINA_MODEL::applySolverArguments(framework, args, dirs);
	ODEKIT::SolverSession::Start start;
	start.m_continue = continued;
	const ODEKIT::SolverSession::Outcome outcome = session.run(framework, start);
	EXPECT_TRUE(ODEKIT::SolverSession::succeeded(outcome));
}

/*! The names of the regular files directly in the folder, hidden ones included. */
std::vector<std::string> namesIn(const std::string & folder) {
	std::vector<std::string> names;
	for (const fs::directory_entry & e : fs::directory_iterator(folder))
		if (e.is_regular_file())
			names.push_back(e.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

using KorvinaTest::RunningProcess;

const char * const USER_TEXT = "a user's own file, keep me\n";

} // namespace


/*! For every name a run of the project writes (its results and geometry file, the statistics and
	the other logs, the restart data and the record of its inputs) the temporary files of a process
	gone go, in the folder the run writes that name in, and so do the earlier files its logs keep.
	Every other file stays byte-identical at its name: those of running processes, the run's names
	in other folders, names that only end like the run's (other results, another project's geometry
	file, a user's statistics), the short forms of temporaries where no name is that long, and a
	user's file beside an earlier file kept for it. Fresh and continued runs alike. */
TEST(RunCleanUp, OnlyTheRunsOwnLeftoversGo) {
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	RunningProcess live;
	ASSERT_GT(live.m_pid, 0);
	const std::string deadPid = std::to_string(dead);
	const std::string livePid = std::to_string(static_cast<long>(live.m_pid));
	// the endings of the names the writers give the files of a project
	const std::string endings[] = { ".k6o", ".k6b", ".g6a", ".g6b", "_stats.tsv", ".tsv", ".txt", ".bin" };
	const char * const folders[] = { "", "log/", "var/", "results/" };

	for (bool continued : { false, true }) {
		SCOPED_TRACE(continued ? "continued run" : "fresh run");
		KorvinaTest::MessageRecorder recorder;
		KorvinaTest::ScratchDir dir;
		dir.write("a/out_Masonry_2002.m6", fixture("out_Masonry_2002.m6"));
		// the run to be continued ends half-way
		const std::string full = fixture("out_wall.k6p");
		const std::string duration = "<ZEK:Parameter name=\"Duration\" unit=\"h\">";
		ASSERT_NE(full.find(duration + "6<"), std::string::npos);
		std::string firstHalf = full;
		firstHalf.replace(firstHalf.find(duration + "6<"), duration.size() + 1, duration + "3");
		const std::string project = dir.write("a/wall.k6p", continued ? firstHalf : full);
		const std::string root = dir.path("a/wall/");
		runInSession(project, false);
		dir.write("a/wall.k6p", full);

		// the names the run writes, by folder
		std::map<std::string, std::vector<std::string> > own;
		for (const char * folder : folders)
			if (*folder != '\0')
				own[folder] = namesIn(root + folder);
		ASSERT_FALSE(own["results/"].empty());
		ASSERT_NE(std::find(own["log/"].begin(), own["log/"].end(), "progress.tsv"), own["log/"].end());

		std::set<std::string> gone;
		std::set<std::string> stays;
		auto ownName = [&](const std::string & folder, const std::string & name) {
			const auto names = own.find(folder);
			return names != own.end() && std::find(names->second.begin(), names->second.end(), name) != names->second.end();
		};
		// the logs of every project: the session settles their earlier files; the statistics
		// files (named by the solver's parts, kept aside while a continuation writes them) are
		// settled by their writers
		const std::set<std::string> logs = { "screenlog.txt", "summary.txt", "progress.tsv" };
		auto keepsEarlier = [&](const std::string & name) {
			const std::string stats = "_stats.tsv";
			return logs.count(name) != 0 || (name.size() > stats.size()
				&& name.compare(name.size() - stats.size(), stats.size(), stats) == 0);
		};
		for (const auto & folder : own)
			for (const std::string & name : folder.second) {
				gone.insert(folder.first + name + ".tmp" + deadPid);
				// as earlier versions left it for the record of the inputs
				gone.insert(folder.first + name + ".tmp" + deadPid + ".tmp" + deadPid);
				stays.insert(folder.first + name + ".tmp" + livePid);
				stays.insert(folder.first + name + ".tmp1");
				stays.insert(folder.first + name + ".tmp" + deadPid + "x");
				(folder.first == "log/" && keepsEarlier(name) ? gone : stays)
					.insert(folder.first + "." + name + ".kept" + deadPid + "-0");
				stays.insert(folder.first + "." + name + ".kept" + livePid + "-0");
				// in the other folders the name is none of the run's
				for (const char * other : folders)
					if (other != folder.first && !ownName(other, name)) {
						stays.insert(other + name + ".tmp" + deadPid);
						stays.insert(std::string(other) + "." + name + ".kept" + deadPid + "-0");
					}
			}
		for (const char * folder : folders)
			for (const std::string & ending : endings) {
				stays.insert(folder + std::string("notes") + ending + ".tmp" + deadPid);
				stays.insert(folder + std::string("OldWall_1234") + ending + ".tmp" + deadPid);
				stays.insert(folder + std::string(".notes") + ending + ".kept" + deadPid + "-0");
				const std::string kind = ending.substr(ending.rfind('.') + 1);
				stays.insert(folder + std::string(".") + kind + ".tmp" + deadPid + "-0");
			}
		stays.insert("log/mine_stats.tsv");
		stays.insert("log/.mine_stats.tsv.kept" + deadPid + "-0");
		for (const std::string & name : gone)
			ASSERT_EQ(stays.count(name), 0u) << name;
		for (const std::set<std::string> * names : { &gone, &stays })
			for (const std::string & name : *names)
				dir.write("a/wall/" + name, USER_TEXT);

		runInSession(project, continued);

		for (const std::string & name : gone)
			EXPECT_FALSE(fs::exists(root + name)) << name;
		for (const std::string & name : stays)
			EXPECT_EQ(readFile(root + name), USER_TEXT) << name;
		// no user's file turns up at a name of the run's
		for (const auto & folder : own)
			for (const std::string & name : folder.second)
				EXPECT_NE(readFile(root + folder.first + name), USER_TEXT) << folder.first + name;
		for (const fs::directory_entry & e : fs::recursive_directory_iterator(root))
			if (e.is_regular_file() && readFile(e.path().string()) == USER_TEXT) {
				EXPECT_EQ(stays.count(fs::relative(e.path(), root).string()), 1u) << e.path();
			}
	}
}


/*! The earlier run's files that a fresh run killed (or losing its output root) on the way left set
	aside ("<name>.tmp<pid>.tmp<pid>", next to the names its own files took) are the earlier run's
	only copy: a later run that ends before its own files take their place (stopped or failing in
	its set-up) leaves every one of them as it was; one that puts its files in place removes them. */
TEST(RunCleanUp, EarlierFilesAKilledRunSetAsideStayUntilARunsFilesTakeTheirPlace) {
	const long dead = KorvinaTest::deadProcessId();
	ASSERT_GT(dead, 0);
	const std::string mark = ".tmp" + std::to_string(dead);
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	dir.write("a/out_Masonry_2002.m6", fixture("out_Masonry_2002.m6"));
	const std::string project = dir.write("a/wall.k6p", fixture("out_wall.k6p"));
	const std::string root = dir.path("a/wall/");
	runInSession(project, false);
	// what the killed run set aside: a copy of every file of the run (the record of the inputs aside)
	std::map<std::string, std::string> setAside;
	for (const char * folder : { "log/", "var/", "results/" })
		for (const std::string & name : namesIn(root + folder))
			if (name != "inputs.txt" && name != "solver.lock")
				setAside[std::string(folder) + name + mark + mark] = "the earlier run's " + name + "\n";
	ASSERT_GT(setAside.size(), 6u);
	for (const auto & file : setAside)
		dir.write("a/wall/" + file.first, file.second);

	{
		// a set-up that ends before its first row (as a run stopped then)
		KORVINA::ArgParser args;
		std::vector<const char *> argv = { "KorvinaSolver", project.c_str() };
		args.parse(static_cast<int>(argv.size()), argv.data());
		KORVINA_MODEL::Model model;
		model.setupDirectories(args, args.m_projectFile);
		const KORVINA_MODEL::Directories & dirs = model.dirs();
		ODEKIT::SolverSession session("[test]", 1);
		std::string errmsg;
		ASSERT_TRUE(session.start({ dirs.rootDir, dirs.logDir, dirs.varDir, dirs.resultsDir },
								  *ZEK::MessageRouter::instance().active(), 0, false, errmsg)) << errmsg;
		model.init(args);
		session.keepEarlierLogFiles();
	}
	for (const auto & file : setAside)
		EXPECT_EQ(readFile(root + file.first), file.second) << "removed before a run's files took its place: " << file.first;

	runInSession(project, false);
	for (const auto & file : setAside)
		EXPECT_FALSE(fs::exists(root + file.first)) << "left after the run's files took its place: " << file.first;
}
