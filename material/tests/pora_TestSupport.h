#ifndef pora_TestSupportH
#define pora_TestSupportH

// Helpers shared by the material model tests: a scratch directory for fixture files,
// a handler that records messages and a check of an exception's message stack.

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace pora {

/*! A fresh scratch directory per test, removed afterwards. */
class ScratchDir {
public:
	ScratchDir() {
		const ::testing::TestInfo * info = ::testing::UnitTest::GetInstance()->current_test_info();
		std::string name = std::string("korvina_pora_") + std::to_string(::getpid()) + "_" +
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

	/*! Writes the bytes to a file in the directory and returns its path. */
	std::string write(const std::string & name, const std::string & bytes) const {
		std::filesystem::path p = m_dir / name;
		std::ofstream out(p, std::ios::binary);
		out << bytes;
		return p.string();
	}

	std::string path(const std::string & name) const { return (m_dir / name).string(); }

private:
	std::filesystem::path m_dir;
};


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

	/*! Number of messages of that type whose text contains the part. */
	int count(ZEK::MessageType type, const std::string & part) const {
		return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry & e) {
			return e.type == type && e.msg.find(part) != std::string::npos;
		}));
	}

	/*! The first message of that type whose text contains the part, or nullptr. */
	const Entry * find(ZEK::MessageType type, const std::string & part) const {
		for (const Entry & e : m_entries)
			if (e.type == type && e.msg.find(part) != std::string::npos)
				return &e;
		return nullptr;
	}

	std::vector<Entry> m_entries;
};


/*! The messages of the exception's stack, oldest first. */
inline std::vector<std::string> messages(const ZEK::Exception & ex) {
	std::vector<std::string> res;
	for (const auto & e : ex.messageStack())
		res.push_back(e.m_message);
	return res;
}

} // namespace pora

#endif // pora_TestSupportH
