#ifndef KorProjectPackageH
#define KorProjectPackageH

#include <QString>

namespace KORVINA {
	class Project;
}

class QWidget;
class KorProjectHandler;

/*! Project packages (".k6pp"): a zip archive holding a project file together with every material
	file (folder "materials/") and climate data file (folder "climate/") it references, the
	references rewritten to "${Project Directory}/...", so that the unpacked project reads its
	files from its own directory.

	Every operation shows its failures itself, with the given parent for the message boxes.
*/
namespace KorProjectPackage {

/*! Fills targetDir with the project file named by the handler, "materials/" and "climate/".
	The material references, climate conditions and Init block come from project, everything
	else from the saved project file (reduced to the definitions in use). On failure one message
	has been shown and targetDir has been deleted.
*/
bool collectProjectFiles(QWidget * parent, const KorProjectHandler & handler, const QString & targetDir,
	const KORVINA::Project & project);

/*! Writes the package of the handler's project into packageFile; with topFolder the files lie in
	one folder "<project base name>_package" inside the archive. An existing packageFile is
	replaced only by the complete new package.
*/
bool createProjectPackage(QWidget * parent, const KorProjectHandler & handler, const QString & packageFile,
	bool topFolder);

/*! Extracts every entry of the package into targetDir and sets projectFile to the first extracted
	file ending in ".k6p" (version6) or ".kpj"; projectFile stays unchanged when none does.
	The package is unpacked into a fresh staging folder inside targetDir and checked completely
	first: an entry that would land outside targetDir (a "..", an absolute path, a link), a package
	that would unpack to more than a project can plausibly hold (4 GiB in all, or beyond 16 MiB
	more than 200 times its own size), an entry that fails its checksum, gives other bytes than
	announced or whose local header disagrees with the central directory, and a file entry where
	targetDir holds a folder (or the reverse) refuse the whole package. Only then are the entries
	moved in; files of targetDir of the same names are replaced (each by a complete file) only
	after the user agreed. Files the package does not hold are never touched.
	False when the package was refused (reported) or the user declined to replace files (not
	reported); targetDir then is as it was, and folders made for the extraction are gone.
*/
bool extractProjectPackage(QWidget * parent, const QString & packageFile, const QString & targetDir,
	QString & projectFile, bool version6);

/*! A file name ending in ".k6pp" is extracted into a directory the user chooses and replaced by
	the extracted project file; with askForProjectFile the user names the project file instead and
	the extracted one is renamed over it (an existing file of that name is replaced only by the
	complete project file). Other names are left alone (true). False when cancelled or failed.
*/
bool extractIfProjectPackage(QWidget * parent, QString & fileName, bool askForProjectFile);

} // namespace KorProjectPackage

#endif // KorProjectPackageH
