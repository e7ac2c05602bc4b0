#include "ODEKIT/InPlaceFileWriter.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ODEKIT {

InPlaceFileWriter::~InPlaceFileWriter() {
	close();
}


void InPlaceFileWriter::close() {
	if (m_fd >= 0)
		::close(m_fd);
	m_fd = -1;
}


bool InPlaceFileWriter::open(const ZEK::Path & file) {
	close();
	// never creates the file: only an existing one is written in place
	int fd = -1;
	do {
		fd = ::open(file.str().c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
	} while (fd < 0 && errno == EINTR);
	if (fd < 0)
		return false;
	struct stat info;
	if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
		::close(fd);
		return false;
	}
	m_fd = fd;
	m_file = file;
	return true;
}


bool InPlaceFileWriter::overwrite(const ZEK::Path & file, const void * data, std::size_t size) {
	if (size == 0)
		return false;
	if (m_fd < 0 || !(m_file == file)) {
		if (!open(file))
			return false;
	}
	// the name must still lead to this file (not removed or replaced meanwhile) and the file
	// must already have the new content's length, so that nothing of it is left over or cut off
	struct stat info;
	if (::fstat(m_fd, &info) != 0 || info.st_nlink == 0 || info.st_size != static_cast<off_t>(size)) {
		close();
		return false;
	}
	const char * bytes = static_cast<const char *>(data);
	std::size_t written = 0;
	while (written < size) {
		const ssize_t res = ::pwrite(m_fd, bytes + written, size - written, static_cast<off_t>(written));
		if (res < 0 && errno == EINTR)
			continue;
		if (res <= 0) {
			close();
			return false;
		}
		written += static_cast<std::size_t>(res);
	}
	return true;
}

} // namespace ODEKIT
