#include "Panelo/PipedAuthorization.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
		if (n < 0) {
			result = Panelo::PipedAuthorization::Unreadable;
			break;
		}
		if (bytes.size() + static_cast<std::size_t>(n) > Panelo::PipedAuthorization::MAX_BYTES) {
			result = Panelo::PipedAuthorization::TooLarge;
			break;
		}
		if (n == 0)
			break;
		bytes.append(chunk, static_cast<std::size_t>(n));
	}
	::close(fd);
	return result;
}


/*! Writes all the bytes to the descriptor. */
bool writeAll(int fd, const std::string & bytes) {
	for (std::size_t written = 0; written < bytes.size();) {
		const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		written += static_cast<std::size_t>(n);
	}
	return true;
}


/*! The cookies in a file of no name in memory, on a descriptor past the standard streams (-1: none
	could be made). It is open for the programs started too, as the pipe was. */
int keptInMemory(const std::string & bytes) {
	const int made = ::memfd_create("authorization", 0);
	if (made < 0)
		return -1;
	// (a process started without a standard stream would have its output written into the cookies)
	const int fd = made > STDERR_FILENO ? made : ::fcntl(made, F_DUPFD, STDERR_FILENO + 1);
	if (fd != made)
		::close(made);
	if (fd >= 0 && !writeAll(fd, bytes)) {
		::close(fd);
		return -1;
	}
	return fd;
}


/*! True when the name reaches the file open on the descriptor. */
bool reaches(const std::string & name, int fd) {
	struct stat named{};
	struct stat open{};
	return ::stat(name.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}


/*! The file and folder the cookies are kept in where no descriptor's name reaches them (empty:
	none), and the process that made them; fixed buffers, so that they are removed also on the
	way out of a process that ends at once. */
char keptFile[4096];
char keptFolder[4096];
pid_t keptBy = 0;


/*! Keeps the cookies in a file of the user's own (0600) in a new folder of its own (0700) in the
	folder given; its name (empty: it could not be made there). */
std::string keptInFolder(const std::string & bytes, const std::string & base) {
	std::string folder = base + "/korvina-authorization-XXXXXX";
	const std::string file = "/Xauthority";
	if (base.empty() || folder.size() + file.size() >= sizeof(keptFile) || ::mkdtemp(&folder[0]) == nullptr)
		return std::string();
	const std::string name = folder + file;
	const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
	const bool written = fd >= 0 && writeAll(fd, bytes);
	if (fd >= 0 && ::close(fd) != 0)
		return std::string();
	if (!written) {
		::unlink(name.c_str());
		::rmdir(folder.c_str());
		return std::string();
	}
	Panelo::PipedAuthorization::forget();
	std::strcpy(keptFolder, folder.c_str());
	std::strcpy(keptFile, name.c_str());
	keptBy = ::getpid();
	static const bool removedAtExit = std::atexit(&Panelo::PipedAuthorization::forget) == 0;
	(void)removedAtExit;
	return name;
}

} // namespace

namespace Panelo {

PipedAuthorization::Result PipedAuthorization::keep(const std::string & path, int timeoutMs, std::string & keptPath,
													const std::string & descriptorFolder) {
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
	const std::string & bytes = reading->second;
	const int fd = keptInMemory(bytes);
	if (fd >= 0) {
		const std::string name = descriptorFolder + "/" + std::to_string(fd);
		if (reaches(name, fd)) {
			keptPath = name;
			return Kept;
		}
		::close(fd);
	}
	// no descriptor's name reaches them (no /proc): a file of the user's own, in the runtime folder
	// of the session where there is one
	const char * runtime = std::getenv("XDG_RUNTIME_DIR");
	if (runtime != nullptr && *runtime != '\0')
		keptPath = keptInFolder(bytes, runtime);
	if (keptPath.empty())
		keptPath = keptInFolder(bytes, "/tmp");
	return keptPath.empty() ? Unkept : Kept;
}


void PipedAuthorization::forget() {
	// (a process forked from the one that made them, which ends, leaves them to it)
	if (keptFile[0] == '\0' || keptBy != ::getpid())
		return;
	::unlink(keptFile);
	::rmdir(keptFolder);
	keptFile[0] = '\0';
	keptFolder[0] = '\0';
}

} // namespace Panelo
