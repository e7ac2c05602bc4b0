#ifndef KORVINA_FMI_OutputRootH
#define KORVINA_FMI_OutputRootH

#include <string>

#include <ZEK/Path.h>

namespace KORVINA_FMI {

/*! The output root of an FMU instance: a directory that the library creates and marks with a
	marker file, and whose log, var and results directories (also marked) it clears at each
	initialisation. Directories without the marker are never cleared or reused, symbolic links
	are never followed, and neither the file-system root nor the home directory is ever used.
*/
class OutputRoot {
public:
	/*! Name of the marker file. */
	static const char * const MARKER_FILE;

	/*! The user's home directory ($HOME, else the password database); empty when unknown. */
	static ZEK::Path homeDirectory();

	/*! Korvina6/<instance name> in the home directory (the name reduced to a safe single
		directory name); Korvina6 itself is created when missing. Empty when there is no home
		directory. */
	static ZEK::Path defaultOutputRoot(const std::string & instanceName);

	/*! Checks root (absolute) and clears or creates it: its parent must exist; an existing root
		must be a marked directory, whose marked log, var and results directories are removed
		while everything else stays; a missing root is created and marked. Throws ZEK::Exception. */
	static void prepare(const ZEK::Path & root);

	/*! Marks the directory (as created by the library). Throws ZEK::Exception on failure. */
	static void mark(const ZEK::Path & dir);

	/*! True when the directory is a real directory (not a link) that carries the marker. */
	static bool isMarked(const ZEK::Path & dir);
};

} // namespace KORVINA_FMI

#endif // KORVINA_FMI_OutputRootH
