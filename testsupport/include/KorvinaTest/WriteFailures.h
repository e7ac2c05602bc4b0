#ifndef KorvinaTest_WriteFailuresH
#define KorvinaTest_WriteFailuresH

#include <csignal>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace KorvinaTest {

/*! While it lives, no file of the process can grow beyond the given size: a write past it fails
	as on a full disk (SIGXFSZ is ignored meanwhile). Works for every user and needs no mount. */
class FullDisk {
public:
	explicit FullDisk(rlim_t bytes = 64) {
		::getrlimit(RLIMIT_FSIZE, &m_previous);
		m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
		rlimit limit = m_previous;
		limit.rlim_cur = bytes;
		::setrlimit(RLIMIT_FSIZE, &limit);
	}
	~FullDisk() {
		::setrlimit(RLIMIT_FSIZE, &m_previous);
		std::signal(SIGXFSZ, m_previousHandler);
	}
	FullDisk(const FullDisk &) = delete;
	FullDisk & operator=(const FullDisk &) = delete;

private:
	rlimit		m_previous{};
	void		(*m_previousHandler)(int) = SIG_DFL;
};


/*! While it lives, the folder is read-only for this thread: its permissions allow reading only,
	and a root user loses the right to override them (CAP_DAC_OVERRIDE leaves the thread's
	effective set and is given back afterwards). */
class ReadOnlyFolder {
public:
	explicit ReadOnlyFolder(const std::string & folder) : m_folder(folder) {
		namespace fs = std::filesystem;
		fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
			| fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
		m_header.version = _LINUX_CAPABILITY_VERSION_3;
		m_header.pid = 0;
		if (::syscall(SYS_capget, &m_header, m_saved) == 0) {
			__user_cap_data_struct reduced[2] = { m_saved[0], m_saved[1] };
			reduced[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
			m_reduced = ::syscall(SYS_capset, &m_header, reduced) == 0;
		}
	}
	~ReadOnlyFolder() {
		if (m_reduced)
			::syscall(SYS_capset, &m_header, m_saved);
		std::error_code ec;
		std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ec);
	}
	ReadOnlyFolder(const ReadOnlyFolder &) = delete;
	ReadOnlyFolder & operator=(const ReadOnlyFolder &) = delete;

	/*! False when the folder could still be written (a root user whose rights could not be reduced). */
	bool holds() const {
		const std::string probe = m_folder + "/.probe";
		const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0600);
		if (fd < 0)
			return true;
		::close(fd);
		::unlink(probe.c_str());
		return false;
	}

private:
	std::string						m_folder;
	__user_cap_header_struct		m_header{};
	__user_cap_data_struct			m_saved[2]{};
	bool							m_reduced = false;
};

} // namespace KorvinaTest

#endif // KorvinaTest_WriteFailuresH
