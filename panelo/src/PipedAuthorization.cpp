#include "Panelo/PipedAuthorization.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Panelo/BoundedCall.h"

namespace {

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
	const std::optional<std::pair<Result, std::string>> reading = BoundedCall::within(timeoutMs, [path]() {
		std::string bytes;
		const Result result = readPipe(path, bytes);
		return std::make_pair(result, std::move(bytes));
	});
	if (!reading)
		return Unreadable;
	if (reading->first != Kept)
		return reading->first;
	// (open for the programs started too, as the pipe was: the name means the same file there)
	const int fd = ::memfd_create("authorization", 0);
	if (fd < 0)
		return Unreadable;
	const std::string & bytes = reading->second;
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
