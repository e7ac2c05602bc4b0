#ifndef EditSideTestSupportH
#define EditSideTestSupportH

// Helpers of the editor-side library tests: a scratch directory and a handler that records
// the messages posted while it is active.

#include <ZEK/MessageHandler.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace edittest {

/*! A fresh scratch directory per test, removed afterwards. */
class ScratchDir {
public:
	ScratchDir() {
		const ::testing::TestInfo * info = ::testing::UnitTest::GetInstance()->current_test_info();
		std::string name = std::string("korvina_edit_") + std::to_string(::getpid()) + "_" +
				info->test_suite_name() + "_" + info->name();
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

	/*! Writes the bytes to a file below the directory (parents created) and returns its path. */
	std::string write(const std::string & name, const std::string & bytes) const {
		std::filesystem::path p = m_dir / name;
		std::filesystem::create_directories(p.parent_path());
		std::ofstream out(p, std::ios::binary);
		out << bytes;
		return p.string();
	}

	/*! Path of an entry below the directory. */
	std::string path(const std::string & name) const { return (m_dir / name).string(); }
	/*! The directory itself. */
	std::string str() const { return m_dir.string(); }

private:
	std::filesystem::path m_dir;
};


/*! Reads a whole file; empty when it cannot be opened. */
inline std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


/*! Records every message while it is the active handler. */
class RecordingHandler : public ZEK::MessageHandler {
public:
	struct Entry {
		std::string			msg;
		ZEK::MessageType	type;
		std::string			fid;
		int					verbose;
	};

	RecordingHandler() { ZEK::MessageRouter::instance().setActive(this); }
	~RecordingHandler() override { ZEK::MessageRouter::instance().resetToDefault(); }

	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & fid, int verbose) override {
		m_entries.push_back(Entry{msg, type, fid, verbose});
	}

	std::vector<Entry> m_entries;
};


/*! Restores the working directory when the test ends. */
class WorkingDirGuard {
public:
	WorkingDirGuard() : m_dir(std::filesystem::current_path()) {}
	~WorkingDirGuard() {
		std::error_code ec;
		std::filesystem::current_path(m_dir, ec);
	}
private:
	std::filesystem::path m_dir;
};

} // namespace edittest

#endif // EditSideTestSupportH
