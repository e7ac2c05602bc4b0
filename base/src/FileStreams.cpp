#include <ZEK/FileStreams.h>

#include <locale>

#include <fcntl.h>
#include <unistd.h>

#include <ZEK/OutputRootLock.h>
#include <ZEK/Path.h>

namespace ZEK {

bool openInputFileStream(std::ifstream & in, const Path & path, std::ios_base::openmode mode) {
	in.imbue(std::locale::classic());
	in.open(path.str(), mode | std::ios_base::in);
	return in.good();
}


bool openOutputFileStream(std::ofstream & out, const Path & path, std::ios_base::openmode mode) {
	// below a held root the file is opened in the directory held, never by the root's name: a
	// root that loses its name meanwhile takes the file along, which then goes again (never into
	// the output root of another run that took the lost root's name)
	const OutputRootLock::Place place(path.str());
	out.imbue(std::locale::classic());
	if (place.isHeld() && !place.pathReachesHeldDirectory()) {
		// (no /proc: the file is made or emptied in the directory held, then opened by its name
		// without emptying it, so that a file of the name in a folder that took the root's name
		// meanwhile is never emptied; the root's name is confirmed below)
		const bool append = (mode & std::ios_base::app) != 0;
		const bool reads = (mode & std::ios_base::in) != 0;
		const bool empties = (mode & std::ios_base::trunc) != 0 || (!append && !reads);
		// ("in" without "trunc" or "app" opens only a file that is there, as by its name)
		const bool creates = empties || append || !reads;
		const int fd = place.open(O_WRONLY | O_CLOEXEC | O_NONBLOCK | (creates ? O_CREAT : 0) | (empties ? O_TRUNC : 0), 0666);
		if (fd < 0) {
			out.setstate(std::ios_base::failbit);
			return false;
		}
		::close(fd);
		std::ios_base::openmode byName = (mode & ~std::ios_base::trunc & ~std::ios_base::app) | std::ios_base::in;
		out.open(place.path(), byName | std::ios_base::out);
		// (the file's own buffer is moved: a stream may write through a filter buffer of its own,
		// which takes no seek)
		if (append && out.is_open()
			&& out.std::ofstream::rdbuf()->pubseekoff(0, std::ios_base::end, std::ios_base::out) == std::streampos(std::streamoff(-1)))
			out.setstate(std::ios_base::failbit);
		if (!place.rootStillNamed()) {
			out.close();
			place.confirmMade();
		}
	}
	else
		out.open(place.path(), mode | std::ios_base::out);
	if (out.is_open() && !place.rootStillNamed()) {
		out.close();
		place.confirmMade();
	}
	return out.good();
}


std::ofstream * newOutputFileStream(const Path & path, std::ios_base::openmode mode) {
	std::ofstream * out = new std::ofstream;
	openOutputFileStream(*out, path, mode);
	return out;
}

} // namespace ZEK
