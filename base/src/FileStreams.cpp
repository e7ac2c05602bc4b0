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
	// (never into the output root of another run that took a lost root's name)
	OutputRootLock::checkPlace(path.str());
	out.imbue(std::locale::classic());
	out.open(path.str(), mode | std::ios_base::out);
	return out.good();
}


std::ofstream * newOutputFileStream(const Path & path, std::ios_base::openmode mode) {
	std::ofstream * out = new std::ofstream;
	openOutputFileStream(*out, path, mode);
	return out;
}

} // namespace ZEK
