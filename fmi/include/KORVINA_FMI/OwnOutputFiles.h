#ifndef KORVINA_FMI_OwnOutputFilesH
#define KORVINA_FMI_OwnOutputFilesH

#include <filesystem>
#include <string>
#include <vector>

#include <ZEK/Path.h>

namespace KORVINA_FMI {

/*! The files an FMU instance wrote into one directory it made in its output root (log, var,
	results, or the earlier instance's results kept in var), told by their exact names from every
	other entry there: the user's files, folders and links, which are never removed.

	The instance's files are the fixed names of the directory's kind, the result and geometry
	files (the project's, and those the directory's marker records) and the temporary and kept
	earlier files of these names made by the process the marker names (a writer cut short), the
	temporaries of the identity of the result files (written by later instances too) that any
	process no longer running left, and below var an emptied directory of the kept results (a
	removal cut short). Other names are the user's, also
	those named like a temporary of another process still running, and so is anything at one of
	these names that is not a regular file.
*/
class OwnOutputFiles {
public:
	/*! The kind of a directory of the output root. */
	enum class Kind {
		Log,
		/*! var/, with the earlier results kept there (a directory of the Results kind). */
		Var,
		/*! results/, and the earlier results kept in var/. */
		Results
	};

	/*! The files of dir; resultNames are the names of the project's result and geometry files
		(added to those the marker records). */
	OwnOutputFiles(Kind kind, const ZEK::Path & dir, const std::vector<std::string> & resultNames = {});

	/*! True when the regular file of that name in the directory is one of the instance's. */
	bool owns(const std::string & name) const;

	/*! Every entry of the directory that is not the instance's (below var, those in the kept
		results too), sorted by path. */
	std::vector<ZEK::Path> foreignEntries() const;

	/*! What removeOwnFiles() does with the earlier results kept below var/. */
	enum class KeptResults {
		/*! Their files are removed too (they are the instance's). */
		Removed,
		/*! They stay, with the directory and its marker (they belong to an earlier instance). */
		Stay
	};

	/*! Removes the instance's files (below var, the kept results' too unless they stay) and the
		directories left empty, the marker last; every other entry stays where it is, and is
		returned (sorted by path). */
	std::vector<ZEK::Path> removeOwnFiles(KeptResults keptResults = KeptResults::Removed) const;

private:
	/*! True for an emptied directory of the kept results below var/. */
	bool isEmptiedKeptResults(const std::filesystem::path & entry) const;
	/*! The kept results below var/, of the Results kind. */
	OwnOutputFiles keptResults() const;
	/*! True for the kept results directory below var/. */
	bool isKeptResults(const std::string & name) const;

	Kind						m_kind;
	ZEK::Path					m_dir;
	std::vector<std::string>	m_resultNames;
	/*! The fixed names and the result names. */
	std::vector<std::string>	m_names;
	/*! The process that made the directory (0: unknown, no temporary is the instance's). */
	long						m_pid = 0;
};

} // namespace KORVINA_FMI

#endif // KORVINA_FMI_OwnOutputFilesH
