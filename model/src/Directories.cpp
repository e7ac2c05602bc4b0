#include <KORVINA_MODEL/Directories.h>

#include <ZEK/Exception.h>

namespace KORVINA_MODEL {

void Directories::create(const ZEK::Path & projectDirectory, const ZEK::Path & outputRoot) {
	rootDir.clear();
	logDir.clear();
	varDir.clear();
	resultsDir.clear();
	projectDir = projectDirectory;

	const std::string rootText = outputRoot.str();
	const bool absolute = (!rootText.empty() && rootText[0] == '/') || (rootText.size() > 1 && rootText[1] == ':');
	const ZEK::Path root = absolute ? outputRoot : ZEK::Path(projectDirectory.str() + "/" + rootText);

	const ZEK::Path dirs[4] = { root, root.str() + "/log", root.str() + "/var", root.str() + "/results" };
	for (const ZEK::Path & dir : dirs) {
		if (dir.isDirectory())
			continue;
		// a file in the place of a directory is as fatal as a directory that cannot be made
		if (dir.exists() || !dir.makePath())
			throw ZEK::Exception("Cannot create directory '" + dir.str() + "'. Perhaps missing priviliges?",
								 "[Directories::create]");
	}
	rootDir = dirs[0];
	logDir = dirs[1];
	varDir = dirs[2];
	resultsDir = dirs[3];
}

} // namespace KORVINA_MODEL
