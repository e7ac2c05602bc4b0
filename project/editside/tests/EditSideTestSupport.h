#ifndef EditSideTestSupportH
#define EditSideTestSupportH

// Helpers of the editor-side library tests; the scratch directory and the message recorder
// come from the shared test support.

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace edittest {

/*! Reads a whole file; empty when it cannot be opened. */
inline std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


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
