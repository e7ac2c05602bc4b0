#ifndef KorvinaTest_ScratchDirH
#define KorvinaTest_ScratchDirH

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace KorvinaTest {

/*! A fresh scratch directory for the fixture files of one test, removed afterwards.
	Its name holds the process id and the running test's name, so that test executables
	running side by side never share a directory.
*/
class ScratchDir {
public:
	ScratchDir() {
		const ::testing::TestInfo * info = ::testing::UnitTest::GetInstance()->current_test_info();
		std::string name = "korvina_" + std::to_string(::getpid()) + "_";
		if (info != nullptr)
			name += std::string(info->test_suite_name()) + "_" + info->name();
		else
			name += "outside_test";
		for (char & c : name)
			if (c == '/') c = '_';
		m_dir = std::filesystem::temp_directory_path() / name;
		std::filesystem::remove_all(m_dir);
		std::filesystem::create_directories(m_dir);
	}
	~ScratchDir() {
		std::error_code ec;
		std::filesystem::remove_all(m_dir, ec);
	}
	ScratchDir(const ScratchDir &) = delete;
	ScratchDir & operator=(const ScratchDir &) = delete;

	/*! Full path of a file in the directory. */
	std::string path(const std::string & name) const { return (m_dir / name).string(); }

	/*! The directory itself. */
	std::string str() const { return m_dir.string(); }

	/*! Writes the bytes to a file below the directory (parent folders created) and returns its path. */
	std::string write(const std::string & name, const std::string & bytes) const {
		const std::filesystem::path p = m_dir / name;
		std::filesystem::create_directories(p.parent_path());
		std::ofstream out(p, std::ios::binary);
		out << bytes;
		return path(name);
	}

	/*! Names of the entries in the directory. */
	std::vector<std::string> entries() const {
		std::vector<std::string> names;
		for (const auto & e : std::filesystem::directory_iterator(m_dir))
			names.push_back(e.path().filename().string());
		return names;
	}

private:
	std::filesystem::path m_dir;
};

} // namespace KorvinaTest

#endif // KorvinaTest_ScratchDirH
