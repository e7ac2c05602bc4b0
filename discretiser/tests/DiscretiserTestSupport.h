#ifndef DiscretiserTestSupportH
#define DiscretiserTestSupportH

// Runs the built KorvinaDiscretiser and copies fixture projects into scratch directories.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <KorvinaTest/ScratchDir.h>

extern char ** environ;

namespace disctest {

/*! Reads a whole file; empty when it cannot be opened. */
inline std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/*! Copies the fixture project from the test data folder into the directory. */
inline std::string copyFixture(const KorvinaTest::ScratchDir & dir, const std::string & name) {
	const std::string target = dir.path(name);
	std::filesystem::copy_file(std::string(KORVINA_TEST_DATA_DIR) + "/" + name, target,
		std::filesystem::copy_options::overwrite_existing);
	return target;
}

/*! Writes the wall fixture with its single layer of the width (in m, as written) under the name. */
inline std::string writeWallOfWidth(const KorvinaTest::ScratchDir & dir, const std::string & name,
									const std::string & width)
{
	std::string text = readFile(std::string(KORVINA_TEST_DATA_DIR) + "/wall.k6p");
	const std::string layer = "<XSteps unit=\"m\">0.2</XSteps>";
	text.replace(text.find(layer), layer.size(), "<XSteps unit=\"m\">" + width + "</XSteps>");
	const std::string target = dir.path(name);
	std::ofstream(target, std::ios::binary) << text;
	return target;
}

/*! Sets an environment variable for the programs started in its lifetime. */
class ScopedEnvironment {
public:
	ScopedEnvironment(const char * name, const char * value) : m_name(name) {
		const char * old = std::getenv(name);
		m_hadValue = old != nullptr;
		if (m_hadValue)
			m_old = old;
		setenv(name, value, 1);
	}
	~ScopedEnvironment() {
		if (m_hadValue)
			setenv(m_name.c_str(), m_old.c_str(), 1);
		else
			unsetenv(m_name.c_str());
	}
	ScopedEnvironment(const ScopedEnvironment &) = delete;
	ScopedEnvironment & operator=(const ScopedEnvironment &) = delete;

private:
	std::string	m_name;
	std::string	m_old;
	bool		m_hadValue = false;
};

/*! Exit code and console output of one program run. */
struct RunResult {
	int			exitCode = -1;
	std::string	output;
};

/*! Runs the program with the arguments in the directory, standard input from /dev/null and both
	output streams into a file; never through a shell. */
inline RunResult runDiscretiser(const std::vector<std::string> & args, const KorvinaTest::ScratchDir & dir) {
	const std::string outFile = dir.path("console.txt");
	std::vector<std::string> argStore = { KORVINA_DISCRETISER_EXE };
	argStore.insert(argStore.end(), args.begin(), args.end());
	std::vector<char *> argv;
	for (std::string & a : argStore)
		argv.push_back(&a[0]);
	argv.push_back(nullptr);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	posix_spawn_file_actions_adddup2(&actions, 1, 2);
	// the program resolves relative paths against the scratch directory
	const std::filesystem::path previous = std::filesystem::current_path();
	std::filesystem::current_path(dir.str());
	pid_t pid = 0;
	const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
	std::filesystem::current_path(previous);
	posix_spawn_file_actions_destroy(&actions);

	RunResult res;
	if (rc != 0)
		return res;
	int status = 0;
	if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
		res.exitCode = WEXITSTATUS(status);
	res.output = readFile(outFile);
	return res;
}

/*! The numbers of the XSteps, YSteps or ZSteps element of a written project file. */
inline std::vector<double> stepsOf(const std::string & fileText, const std::string & element) {
	std::vector<double> v;
	const std::size_t start = fileText.find("<" + element);
	if (start == std::string::npos)
		return v;
	const std::size_t textStart = fileText.find('>', start) + 1;
	const std::size_t textEnd = fileText.find('<', textStart);
	std::istringstream in(fileText.substr(textStart, textEnd - textStart));
	double d;
	while (in >> d)
		v.push_back(d);
	return v;
}

} // namespace disctest

#endif // DiscretiserTestSupportH
