#ifndef FileSizeLimitH
#define FileSizeLimitH

#include <csignal>

#include <sys/resource.h>

namespace EditorTest {

/*! While it lives, no file of the process can grow beyond the given size: a write past it fails
	as on a full disk (SIGXFSZ is ignored meanwhile). Unlike a read-only directory this stops
	writes of the root user too, so that failed replacements can be tested everywhere. */
class FileSizeLimit {
public:
	explicit FileSizeLimit(rlim_t bytes) {
		::getrlimit(RLIMIT_FSIZE, &m_previous);
		m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
		rlimit limit = m_previous;
		limit.rlim_cur = bytes;
		::setrlimit(RLIMIT_FSIZE, &limit);
	}
	~FileSizeLimit() {
		::setrlimit(RLIMIT_FSIZE, &m_previous);
		std::signal(SIGXFSZ, m_previousHandler);
	}
	FileSizeLimit(const FileSizeLimit &) = delete;
	FileSizeLimit & operator=(const FileSizeLimit &) = delete;

private:
	rlimit		m_previous{};
	void		(*m_previousHandler)(int) = SIG_DFL;
};

} // namespace EditorTest

#endif // FileSizeLimitH
