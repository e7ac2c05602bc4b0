/*
 * Defines the system's link, rename and removal functions inside the test program, so that its
 * calls arrive here first. Each shim runs the hooks that are due and then passes its arguments
 * unchanged to the real function. Hooks and counters are plain globals without a lock, so a test
 * sets them before the code it checks runs.
 */
#include "FolderStepShims.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace FolderStepShims {

std::function<void()> beforeRenameTo;
std::string beforeRenameToEnding;
std::function<void()> beforeRemovalOf;
std::string beforeRemovalOfEnding;
StepHook stepHook;

} // namespace FolderStepShims

namespace {

using namespace FolderStepShims;

bool endsWith(const std::string & name, const std::string & ending) {
	// The size check comes first because the subtraction would wrap for a shorter name. An empty
	// ending matches every name.
	return name.size() >= ending.size() && name.compare(name.size() - ending.size(), std::string::npos, ending) == 0;
}

/*! Runs the hook once (it is cleared first: a step it makes itself does not run it again). */
void runOnce(std::function<void()> & hook) {
	// A moved-from function has no defined content, hence the explicit reset below.
	const std::function<void()> run = std::move(hook);
	hook = nullptr;
	run();
}

void beforeRemoval(const char * path) {
	if (beforeRemovalOf && endsWith(path, beforeRemovalOfEnding))
		runOnce(beforeRemovalOf);
}

void beforeRename(const char * to) {
	if (beforeRenameTo && endsWith(to, beforeRenameToEnding))
		runOnce(beforeRenameTo);
}

void beforeStep() {
	// The count rises only while counting is on. With m_seen 0 and m_at 3 the third step runs the
	// hook; m_at 0 just counts.
	if (!stepHook.m_counting || ++stepHook.m_seen != stepHook.m_at || !stepHook.m_hook)
		return;
	runOnce(stepHook.m_hook);
}

template <typename Function>
Function realCall(const char * name) {
	// RTLD_NEXT skips this program's own definition; a direct call would end in the shim again.
	return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace


extern "C" int linkat(int fromDirectory, const char * from, int toDirectory, const char * to, int flags) {
	static const auto real = realCall<int (*)(int, const char *, int, const char *, int)>("linkat");
	beforeStep();
	return real(fromDirectory, from, toDirectory, to, flags);
}


extern "C" int renameat2(int fromDirectory, const char * from, int toDirectory, const char * to, unsigned int flags) {
	static const auto real = realCall<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
	beforeStep();
	beforeRename(to);
	return real(fromDirectory, from, toDirectory, to, flags);
}


extern "C" int unlinkat(int directory, const char * name, int flags) {
	static const auto real = realCall<int (*)(int, const char *, int)>("unlinkat");
	beforeStep();
	beforeRemoval(name);
	return real(directory, name, flags);
}


extern "C" int unlink(const char * name) {
	static const auto real = realCall<int (*)(const char *)>("unlink");
	// This call does not advance the step count.
	beforeRemoval(name);
	return real(name);
}


extern "C" int renameat(int fromDirectory, const char * from, int toDirectory, const char * to) {
	static const auto real = realCall<int (*)(int, const char *, int, const char *)>("renameat");
	beforeStep();
	beforeRename(to);
	return real(fromDirectory, from, toDirectory, to);
}


extern "C" int rename(const char * from, const char * to) {
	static const auto real = realCall<int (*)(const char *, const char *)>("rename");
	beforeRename(to);
	return real(from, to);
}
