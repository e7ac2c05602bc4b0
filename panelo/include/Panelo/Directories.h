#ifndef Panelo_DirectoriesH
#define Panelo_DirectoriesH

#include <QString>

namespace Panelo {

/*! The places in the file system that a program of the widget library uses outside its
	project files, all built from one application name, and three file-system services.

	Per-user data lives in the application's data location, downloaded installers in the
	subdirectory "updates" of its cache location, and temporary files in a private directory
	(mode 0700, owned by the user) below the system's temporary location.
*/
class Directories {
public:
	/*! The application name; set once by the program start before any path is asked for. */
	static QString appname;

	/*! Application directory + "/resources". */
	static QString resourcesRootDir();
	/*! The resources directory; callers append "/DB_materials", "/DB_climate", "/examples". */
	static QString databasesDir();
	/*! The Qt translation file "qt_<langId>.qm" in resources/translations. */
	static QString qtTranslationFilePath(const QString & langId);
	/*! The program's translation file "<appname>_<langId>.qm" in resources/translations. */
	static QString appTranslationFilePath(const QString & langId);
	/*! The per-user data directory (absolute path, native separators). */
	static QString userDataDir();
	/*! The directory into which update installers are downloaded (native separators). */
	static QString updatesDir();
	/*! userDataDir() + "/" + appname + ".log". */
	static QString globalLogFile();
	/*! The private temporary directory of the user below the system's temporary location.
		The directory is not created here, see makePrivateDir(). Empty when the system has no
		usable temporary location. */
	static QString tmpDir();

	/*! Creates the directory with mode 0700 when it is missing (parents as needed), and checks
		that it is a real directory (no symbolic link) owned by the user that no one else can
		enter; a directory of the user with wider permissions is narrowed to 0700.
		Returns false when the directory cannot be used privately. */
	static bool makePrivateDir(const QString & path);

	/*! A path to a temporary file that does not exist yet and can be written, or an empty text.
		Nothing is left behind. */
	static QString generateTempFileName();
	/*! True only when no file of that name exists and one can be created; the probe is removed. */
	static bool canCreateFile(const QString & path);
	/*! Removes the directory with everything in it. Symbolic links are removed as links; what
		they point to is never touched. False when the directory does not exist or an entry
		cannot be removed (the rest then stays). */
	static bool removeDirRecursively(const QString & path);
};

} // namespace Panelo

#endif // Panelo_DirectoriesH
