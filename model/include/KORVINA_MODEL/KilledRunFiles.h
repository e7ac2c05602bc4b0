#ifndef KORVINA_MODEL_KilledRunFilesH
#define KORVINA_MODEL_KilledRunFilesH

#include <string>
#include <vector>

#include <ZEK/Path.h>

namespace KORVINA_MODEL {

/*! What runs killed below an output root left beside the files of their names: a file a run wrote
	and had not yet put in place ("<name>.tmp<pid>"), an earlier file a fresh run's first row set
	aside ("<name>.tmp<pid>.tmp<pid>"). What processes no longer running left is a killed run's.
	Below a root this process holds, no other process can be setting files aside there: what any
	other process set aside is a killed run's, also when its number was given to a process running
	now (a file of a running process's number that was not set aside may be a user's copy). */
class KilledRunFiles {
public:
	/*! True when this process holds the lock of the output root the path lies in. */
	static bool rootHeldByThisProcess(const ZEK::Path & path);

	/*! True for the process of the number that set an entry aside below an output root when the
		entry is what a killed run left: below a root this process holds any other process, elsewhere
		one no longer running (see the class). */
	static bool ofAKilledRun(long pid, bool rootHeld);

	/*! The process number of a temporary entry "<name>.tmp<pid>" written for name, or of an entry
		"<name>.tmp<pid>.tmp<pid>" set aside for it; 0 for another entry. */
	static long processOf(const std::string & entry, const std::string & name);

	/*! The files and links beside target that killed runs left for it (see the class), sorted. */
	static std::vector<ZEK::Path> leftFor(const ZEK::Path & target);

	/*! Removes what killed runs left for target (see leftFor()) and the temporary files processes
		no longer running left for it of the short form a name near the longest the folder takes
		gets. With setAsideToo unset (as a writer of the file does when it opens it, before this run's
		files take the place of the earlier run's) the earlier files set aside ("<name>.tmp<pid>.tmp<pid>")
		stay: they are the earlier run's only copy until this run's files are in place. */
	static void removeLeftFor(const ZEK::Path & target, bool setAsideToo = false);

	/*! The files beside recordFile (the record of a run's inputs) that killed runs began and had not
		put in place ("<record>.tmp<pid>"): each names the files its run wrote. Sorted. */
	static std::vector<ZEK::Path> uncommittedRecords(const ZEK::Path & recordFile);
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_KilledRunFilesH
