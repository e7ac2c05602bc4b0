#include <ZEK/FileStreams.h>

#include <locale>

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
