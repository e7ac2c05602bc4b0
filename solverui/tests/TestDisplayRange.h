#ifndef SolverUI_Tests_TestDisplayRangeH
#define SolverUI_Tests_TestDisplayRangeH

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include <QString>
#include <QStringList>

/*! The display numbers the tests' own X servers may take: 150 to 249, or the range
	KORVINA_TEST_X_DISPLAYS names ("first-last"; a malformed one is ignored). */
inline std::pair<int, int> testDisplayRange() {
	const QStringList range = qEnvironmentVariable("KORVINA_TEST_X_DISPLAYS").split('-');
	if (range.size() == 2 && range[0].toInt() > 0 && range[1].toInt() >= range[0].toInt())
		return { range[0].toInt(), range[1].toInt() };
	return { 150, 249 };
}

/*! The local socket of the X display number n. */
inline std::string testDisplaySocketPath(int n) {
	return "/tmp/.X11-unix/X" + std::to_string(n);
}


/*! The lock file that takes the X display number n. */
inline std::string testDisplayLockPath(int n) {
	return "/tmp/.X" + std::to_string(n) + "-lock";
}


/*! Takes the last free display number of the test range for a server of the test's own: one with
	neither a socket nor a lock file, whose lock file this process makes first (as a server takes its
	number) and on which listen(n) makes the server's socket; where listen fails, the lock file goes
	again and the next number is tried. -1: none could be taken. The caller removes the lock file
	(testDisplayLockPath()) with its server. */
inline int takeFreeTestDisplay(const std::function<bool(int)> & listen) {
	const std::pair<int, int> range = testDisplayRange();
	for (int n = range.second; n >= range.first; --n) {
		const std::string lock = testDisplayLockPath(n);
		if (std::filesystem::exists(testDisplaySocketPath(n)) || std::filesystem::exists(lock))
			continue;
		std::FILE * lockFile = std::fopen(lock.c_str(), "wx");
		if (lockFile == nullptr)
			continue;
		std::fprintf(lockFile, "%10d\n", static_cast<int>(::getpid()));
		std::fclose(lockFile);
		if (listen(n))
			return n;
		std::filesystem::remove(lock);
	}
	return -1;
}

#endif // SolverUI_Tests_TestDisplayRangeH
