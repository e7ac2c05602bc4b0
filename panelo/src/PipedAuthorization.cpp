#include "Panelo/PipedAuthorization.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/*! What the reading thread and the waiting caller share; the thread keeps it while it is blocked
	past the caller's wait. */
struct Reading {
	std::mutex						m_mutex;
	std::condition_variable			m_done;
	bool							m_ended = false;
	Panelo::PipedAuthorization::Result	m_result = Panelo::PipedAuthorization::Unreadable;
	std::string						m_bytes;
};


/*! Reads the file at path when it is a pipe; blocks as long as the pipe (or the file system) does. */
Panelo::PipedAuthorization::Result readPipe(const std::string & path, std::string & bytes) {
	struct stat status{};
	if (::stat(path.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode))
		return Panelo::PipedAuthorization::NotPiped;
	// (a pipe no one writes blocks in the opening)
	const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return Panelo::PipedAuthorization::NotPiped;
	char chunk[4096];
	Panelo::PipedAuthorization::Result result = Panelo::PipedAuthorization::Kept;
	for (;;) {
		const ssize_t n = ::read(fd, chunk, sizeof(chunk));
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > Panelo::PipedAuthorization::MAX_BYTES) {
			result = Panelo::PipedAuthorization::Unreadable;
			break;
		}
		if (n == 0)
			break;
		bytes.append(chunk, static_cast<std::size_t>(n));
	}
	::close(fd);
	return result;
}

} // namespace

namespace Panelo {

PipedAuthorization::Result PipedAuthorization::keep(const std::string & path, int timeoutMs, std::string & keptPath) {
	keptPath.clear();
	const std::shared_ptr<Reading> reading = std::make_shared<Reading>();
	std::thread([reading, path]() {
		std::string bytes;
		const Result result = readPipe(path, bytes);
		std::lock_guard<std::mutex> lock(reading->m_mutex);
		reading->m_result = result;
		reading->m_bytes.swap(bytes);
		reading->m_ended = true;
		reading->m_done.notify_all();
	}).detach();
	std::unique_lock<std::mutex> lock(reading->m_mutex);
	if (!reading->m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&reading]() { return reading->m_ended; }))
		return Unreadable;
	if (reading->m_result != Kept)
		return reading->m_result;
	// (open for the programs started too, as the pipe was: the name means the same file there)
	const int fd = ::memfd_create("authorization", 0);
	if (fd < 0)
		return Unreadable;
	const std::string & bytes = reading->m_bytes;
	for (std::size_t written = 0; written < bytes.size();) {
		const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0) {
			::close(fd);
			return Unreadable;
		}
		written += static_cast<std::size_t>(n);
	}
	keptPath = "/proc/self/fd/" + std::to_string(fd);
	return Kept;
}

} // namespace Panelo
