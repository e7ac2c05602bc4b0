#ifndef ChemistryTestSupportH
#define ChemistryTestSupportH

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <ZEK/MessageHandler.h>

namespace chemtest {

/*! Path of a file in the test data folder. */
inline std::string dataFile(const std::string & name) {
	return std::string(KORVINA_TEST_DATA_DIR) + "/" + name;
}

/*! Whole content of a file. */
inline std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

/*! A temporary directory that is removed with the object. */
class TempDir {
public:
	TempDir() {
		std::string tmpl = (std::filesystem::temp_directory_path() / "korvina_chem_XXXXXX").string();
		std::vector<char> buf(tmpl.begin(), tmpl.end());
		buf.push_back('\0');
		m_path = ::mkdtemp(buf.data());
	}
	~TempDir() {
		std::error_code ec;
		std::filesystem::remove_all(m_path, ec);
	}
	/*! Writes a file into the directory and returns its path. */
	std::string write(const std::string & name, const std::string & content) const {
		const std::string p = (m_path / name).string();
		std::ofstream out(p, std::ios::binary);
		out << content;
		return p;
	}
	std::filesystem::path m_path;
};

/*! Collects every message while it is the active handler. */
class CapturingHandler : public ZEK::MessageHandler {
public:
	CapturingHandler() : m_previous(ZEK::MessageRouter::instance().active()) {
		m_consoleVerbosity = 0;
		m_logfileVerbosity = 0;
		ZEK::MessageRouter::instance().setActive(this);
	}
	~CapturingHandler() override {
		ZEK::MessageRouter::instance().setActive(m_previous);
	}
	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID, int) override {
		m_messages.push_back(Message{msg, type, functionID});
	}
	struct Message {
		std::string			m_text;
		ZEK::MessageType	m_type;
		std::string			m_functionID;
	};
	std::vector<Message>	m_messages;
	ZEK::MessageHandler *	m_previous;
};

} // namespace chemtest

#endif // ChemistryTestSupportH
