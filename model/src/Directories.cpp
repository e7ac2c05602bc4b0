#include <KORVINA_MODEL/Directories.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include <pwd.h>
#include <unistd.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/OutputRootLock.h>

namespace KORVINA_MODEL {

namespace fs = std::filesystem;

namespace {

/*! The path with symbolic links and dots resolved as far as it exists. */
fs::path resolved(const std::string & path) {
	std::error_code ec;
	const fs::path r = fs::weakly_canonical(fs::path(path), ec);
	return ec ? fs::path(path).lexically_normal() : r;
}

} // namespace


std::string Directories::homeDirectory() {
	const char * home = std::getenv("HOME");
	if (home != nullptr && home[0] != '\0')
		return home;
	const passwd * pw = ::getpwuid(::getuid());
	if (pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] != '\0')
		return pw->pw_dir;
	return std::string();
}

bool Directories::isRootOrHome(const std::string & path) {
	const fs::path p = resolved(path);
	if (p == p.root_path())
		return true;
	const std::string home = homeDirectory();
	return !home.empty() && p == resolved(home);
}


ZEK::Path Directories::defaultOutputRoot(const ZEK::Path & projectFile) {
	const ZEK::Path name = projectFile.filename();
	const ZEK::Path root = name.withoutExtension();
	if (root.str() == name.str())
		throw ZEK::Exception(ZEK::MessageFormatter("Project file name '%1' has no extension, so the output root would "
												   "be the project file itself; choose an output directory with the "
												   "-o option.").arg(name.str()), "[Directories::defaultOutputRoot]");
	return root;
}


void Directories::create(const ZEK::Path & projectDirectory, const ZEK::Path & outputRoot,
						 ZEK::OutputRootLock * rootLock, bool makingOnly)
{
	rootDir.clear();
	logDir.clear();
	varDir.clear();
	resultsDir.clear();
	projectDir = projectDirectory;

	const std::string rootText = outputRoot.str();
	const bool absolute = (!rootText.empty() && rootText[0] == '/') || (rootText.size() > 1 && rootText[1] == ':');
	const ZEK::Path root = absolute ? outputRoot : ZEK::Path(projectDirectory.str() + "/" + rootText);

	// the run's directories would be spread over the top of the file system or the user's profile
	if (isRootOrHome(root.str()))
		throw ZEK::Exception(ZEK::MessageFormatter("Output directory '%1' must not be the root or the home directory.")
							 .arg(root.str()), "[Directories::create]");

	const ZEK::Path dirs[4] = { root, root.str() + "/log", root.str() + "/var", root.str() + "/results" };
	for (const ZEK::Path & dir : dirs) {
		// the root (there now) is locked before the first directory of the run is made in it
		const bool lockNow = makingOnly ? &dir != &dirs[0] && !dir.isDirectory() : &dir == &dirs[1];
		if (rootLock != nullptr && lockNow) {
			long holder = 0;
			std::string errmsg;
			const bool held = rootLock->isHeld()
				&& rootLock->path() == root.str() + "/" + ZEK::OutputRootLock::FILE_NAME;
			bool acquired = held || rootLock->acquire(root.str(), holder, errmsg);
			// a reading finding another one (or a run) making the folders waits for them a moment:
			// one made meanwhile is read without the lock; a root held for longer is refused
			for (int wait = 0; !acquired && makingOnly && holder > 0 && wait < 100; ++wait) {
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
				if (dir.isDirectory())
					break;
				acquired = rootLock->acquire(root.str(), holder, errmsg);
			}
			if (!acquired && !(makingOnly && dir.isDirectory()))
				throw ZEK::Exception(errmsg, "[Directories::create]");
		}
		if (dir.isDirectory())
			continue;
		// a link to nothing in the place of a directory: the system would say only "File exists"
		std::error_code linkError;
		if (fs::is_symlink(fs::symlink_status(fs::path(dir.str()), linkError)) && !dir.exists())
			throw ZEK::Exception("Cannot create directory '" + dir.str() + "': it is a symbolic link to '"
								 + fs::read_symlink(fs::path(dir.str()), linkError).string() + "', which is not there.",
								 "[Directories::create]");
		// a file in the place of a directory is as fatal as a directory that cannot be made
		if (dir.exists())
			throw ZEK::Exception("Cannot create directory '" + dir.str() + "': a file of this name is in the way.",
								 "[Directories::create]");
		// (below the root held in the directory locked, never by the root's name alone; a folder
		// of the run is held as it is made: a link put at its name a moment later is never taken)
		std::error_code ec;
		if (&dir == &dirs[0])
			ZEK::OutputRootLock::makeDirectories(dir.str(), ec);
		else
			ZEK::OutputRootLock::makeFolderHeld(dir.str(), ec);
		// a directory the user may not write into keeps the usual hint; any other failure (a full
		// disk, a read error) names the system's reason
		const bool privileges = ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted
			|| ec == std::errc::read_only_file_system;
		if (privileges)
			throw ZEK::Exception("Cannot create directory '" + dir.str() + "'. Perhaps missing privileges?",
								 "[Directories::create]");
		if (ec || !dir.isDirectory())
			throw ZEK::Exception("Cannot create directory '" + dir.str() + "': "
								 + (ec ? ec.message() : std::string("it is not there after its creation")) + ".",
								 "[Directories::create]");
	}
	rootDir = dirs[0];
	logDir = dirs[1];
	varDir = dirs[2];
	resultsDir = dirs[3];
	// (held with the root: every write below them goes through the folder held, and one renamed
	// on its own is found where it is now)
	for (const ZEK::Path & folder : { logDir, varDir, resultsDir })
		ZEK::OutputRootLock::holdFolder(folder.str());
}

} // namespace KORVINA_MODEL
