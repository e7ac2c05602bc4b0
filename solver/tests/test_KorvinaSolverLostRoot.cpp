// Runs the built KorvinaSolver as a process whose output folder loses its name while it runs:
// the run ends with the reason, and the folder that has the name then stays as it is.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <KorvinaTest/ScratchDir.h>

namespace {

std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

/*! A copy of the example wall, run for ten years, in the scratch directory. */
std::string longRunningProject(const KorvinaTest::ScratchDir & dir) {
	const std::filesystem::path target = dir.path("s");
	std::filesystem::copy(std::string(KORVINA_EXAMPLES_DIR) + "/Wall1D", target, std::filesystem::copy_options::recursive);
	const std::string project = (target / "Wall1D.k6p").string();
	std::string text = readFile(project);
	const std::string duration = "<ZEK:Parameter name=\"Duration\" unit=\"d\">365<";
	const std::size_t pos = text.find(duration);
	if (pos == std::string::npos)
		return std::string();
	text.replace(pos, duration.size(), "<ZEK:Parameter name=\"Duration\" unit=\"d\">3650<");
	std::ofstream(project, std::ios::binary | std::ios::trunc) << text;
	return project;
}

/*! Every regular file below the folder (path relative to it) with its content. */
std::map<std::string, std::string> filesBelow(const std::string & folder) {
	std::map<std::string, std::string> files;
	for (const auto & e : std::filesystem::recursive_directory_iterator(folder))
		if (e.is_regular_file())
			files[std::filesystem::relative(e.path(), folder).string()] = readFile(e.path().string());
	return files;
}

/*! The number of lines of the file that begin with a digit (the rows of a result file). */
std::size_t rowCount(const std::string & path) {
	std::istringstream in(readFile(path));
	std::size_t rows = 0;
	for (std::string line; std::getline(in, line); )
		if (!line.empty() && line[0] >= '0' && line[0] <= '9')
			++rows;
	return rows;
}

} // namespace


/*! The output folder of a running run is renamed and a copy of it made of hard links (as backup
	tools make one) takes its name, so that the files the run has open are shared with the copy:
	the run ends by itself, or when stopped, with 1 and the reason (never by a signal of its own),
	and writes nothing more into the copy's files. */
TEST(KorvinaSolverLostRoot, ARunWhoseRootIsTakenByACopyOfHardLinksEndsAndLeavesTheCopy) {
	for (const bool interrupted : { false, true }) {
		SCOPED_TRACE(interrupted ? "stopped by the user" : "running on");
		KorvinaTest::ScratchDir dir;
		const std::string project = longRunningProject(dir);
		ASSERT_FALSE(project.empty());
		const std::string root = dir.path("s/Wall1D");
		const std::string outPath = dir.path("stdout.txt");
		const std::string errPath = dir.path("stderr.txt");
		const pid_t pid = ::fork();
		if (pid == 0) {
			::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
			::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
			::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
			::execl(KORVINA_SOLVER_EXE, KORVINA_SOLVER_EXE, "--close-on-exit", project.c_str(), static_cast<char *>(nullptr));
			::_exit(127);
		}
		ASSERT_GT(pid, 0);
		const std::string hourly = root + "/results/HeatFluxOutside.k6o";
		const auto start = std::chrono::steady_clock::now();
		while (rowCount(hourly) < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		ASSERT_EQ(::kill(pid, SIGSTOP), 0);
		ASSERT_GE(rowCount(hourly), 2u) << "the run writes results";
		std::filesystem::rename(root, root + ".keep");
		ASSERT_EQ(std::system(("cp -al '" + root + ".keep' '" + root + "'").c_str()), 0);
		const auto copy = filesBelow(root);
		ASSERT_EQ(::kill(pid, SIGCONT), 0);
		if (interrupted)
			::kill(pid, SIGINT);

		int status = 0;
		bool ended = false;
		for (const auto begin = std::chrono::steady_clock::now(); !ended
			 && std::chrono::steady_clock::now() - begin < std::chrono::seconds(120); )
		{
			ended = ::waitpid(pid, &status, WNOHANG) == pid;
			if (!ended)
				std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		if (!ended) {
			::kill(pid, SIGKILL);
			::waitpid(pid, &status, 0);
		}
		const std::string texts = readFile(outPath) + readFile(errPath);
		ASSERT_TRUE(ended) << "the run goes on writing into the copy";
		ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n" << texts;
		EXPECT_EQ(WEXITSTATUS(status), 1) << texts;
		EXPECT_NE(texts.find("The output folder '" + root + "' was renamed or removed while this run held it"),
				  std::string::npos) << texts;
		EXPECT_EQ(texts.find("terminate called"), std::string::npos) << texts;
		const auto now = filesBelow(root);
		for (const auto & file : copy) {
			const auto found = now.find(file.first);
			// the run was stopped at any point, perhaps between the check of its root and the write
			// of a row: that one row may still end up in the file it had open; nothing after it
			const bool unchanged = found != now.end() && found->second == file.second;
			const bool rowInFlight = found != now.end() && found->second.size() > file.second.size()
				&& found->second.compare(0, file.second.size(), file.second) == 0
				&& std::count(found->second.begin() + static_cast<std::ptrdiff_t>(file.second.size()), found->second.end(), '\n') <= 1;
			EXPECT_TRUE(unchanged || rowInFlight) << "the copy's file changed: " << file.first;
		}
		for (const auto & file : now)
			EXPECT_EQ(copy.count(file.first), 1u) << "a file was made in the copy: " << file.first;
	}
}
