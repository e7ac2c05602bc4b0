#ifndef FolderStepShimsH
#define FolderStepShimsH

#include <functional>
#include <string>

/*! The steps this test program makes in folders (links, renames, removals) pass through shims of
	the system's calls (FolderStepShims.cpp): a test puts something (a folder exchanged for another
	one, a file written) between a step's last check and the step itself. */
namespace FolderStepShims {

/*! Run once by the next rename of this program to a name of that ending (renameat(), rename()), just before it. */
extern std::function<void()> beforeRenameTo;
extern std::string beforeRenameToEnding;

/*! Run once by the next removal of this program of a name of that ending (unlinkat(), unlink()),
	just before it. */
extern std::function<void()> beforeRemovalOf;
extern std::string beforeRemovalOfEnding;

/*! Run once just before the at-th step of this program in a folder (linkat(), renameat2(),
	unlinkat(), renameat()) once counting is on. */
struct StepHook {
	bool					m_counting = false;
	int						m_seen = 0;
	int						m_at = 0;
	std::function<void()>	m_hook;
};
extern StepHook stepHook;

} // namespace FolderStepShims

#endif // FolderStepShimsH
