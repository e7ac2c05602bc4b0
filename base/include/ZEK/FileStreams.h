#ifndef ZEK_FileStreamsH
#define ZEK_FileStreamsH

#include <fstream>
#include <ios>

namespace ZEK {

class Path;

/*! Opens an input file stream on a path; the mode is combined with "in".
	The stream reads numbers in the classic locale.
	\return True when the stream is good afterwards.
*/
bool openInputFileStream(std::ifstream & in, const Path & path, std::ios_base::openmode mode = std::ios_base::in);

/*! Opens an output file stream on a path; the mode is combined with "out".
	The stream writes numbers in the classic locale. Below an output root this process holds the
	file is opened in the directory held with the lock (OutputRootLock::Place); throws
	(ZEK::Exception) for a path in such a root that has lost its name, also when it lost it while
	the file was opened (a file made then is removed again).
	\return True when the stream is good afterwards.
*/
bool openOutputFileStream(std::ofstream & out, const Path & path, std::ios_base::openmode mode = std::ios_base::out);

/*! Creates an output file stream on the heap and opens it on a path; the mode is combined
	with "out". On failure the returned stream is in the fail state.
	The caller owns the stream and deletes it.
*/
std::ofstream * newOutputFileStream(const Path & path, std::ios_base::openmode mode = std::ios_base::out);

} // namespace ZEK

#endif // ZEK_FileStreamsH
