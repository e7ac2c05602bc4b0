#ifndef KORVINA_MODEL_DirectoriesH
#define KORVINA_MODEL_DirectoriesH

#include <string>

#include <ZEK/Path.h>

namespace ZEK {
class OutputRootLock;
}

namespace KORVINA_MODEL {

/*! The directories of one simulation run: the project directory and the output root with its
	log, var and results directories.
*/
class Directories {
public:
	/*! Stores the project directory and creates the output root and its three directories.
		The root is projectDir/outputRoot, or outputRoot itself when that is absolute (leading
		"/" or a drive letter). The output paths are stored only after all four exist.
		Throws ZEK::Exception when a directory cannot be created, and before creating anything
		when the root is the file system root or the user's home directory. With rootLock, the
		root's lock is taken (unless rootLock holds it) once the root is there and before its
		directories are made: another run or FMU instance finding the root meanwhile is refused
		by the lock, never takes it for its own. Throws naming the holder when it cannot be taken.
		With makingOnly, the lock is taken only when one of the three directories must be made (a
		reading of a root whose directories are all there takes none). Below a root this process
		holds, the directories are made in the directory held with the lock, never by the root's
		name alone (ZEK::OutputRootLock::makeDirectories()).
	*/
	void create(const ZEK::Path & projectDir, const ZEK::Path & outputRoot, ZEK::OutputRootLock * rootLock = nullptr,
				bool makingOnly = false);

	/*! The output root used without an explicit one: the project file's name without its
		extension. Throws ZEK::Exception when the name has no extension (the root would be the
		project file itself).
	*/
	static ZEK::Path defaultOutputRoot(const ZEK::Path & projectFile);

	/*! The user's home directory: HOME, else the password database; empty when neither names one. */
	static std::string homeDirectory();

	/*! True when the path is the file system root or the user's home directory, after resolving
		links and dots: no run may spread its directories there.
	*/
	static bool isRootOrHome(const std::string & path);

	/*! Directory of the project file. */
	ZEK::Path	projectDir;
	/*! Output root. */
	ZEK::Path	rootDir;
	/*! rootDir/log */
	ZEK::Path	logDir;
	/*! rootDir/var */
	ZEK::Path	varDir;
	/*! rootDir/results */
	ZEK::Path	resultsDir;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_DirectoriesH
