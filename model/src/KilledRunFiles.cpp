#include <KORVINA_MODEL/KilledRunFiles.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <signal.h>
#include <unistd.h>

#include <ZEK/OutputRootLock.h>
#include <ZEK/SafeFileReplacement.h>

namespace KORVINA_MODEL {

namespace {

const char * const MARK = ".tmp";

/*! The number after a mark at the end of text ("<text>.tmp<digits>"); 0 when it ends otherwise. */
long trailingNumber(const std::string & text, std::size_t & markAt) {
	markAt = text.rfind(MARK);
	if (markAt == std::string::npos || markAt == 0 || markAt + 4 == text.size() || text.size() - markAt - 4 > 18
		|| text.find_first_not_of("0123456789", markAt + 4) != std::string::npos)
		return 0;
	return std::strtol(text.c_str() + markAt + 4, nullptr, 10);
}

} // namespace


bool KilledRunFiles::rootHeldByThisProcess(const ZEK::Path & path) {
	try {
		return ZEK::OutputRootLock::Place(path.str()).isHeld();
	}
	catch (std::exception &) {
		return false;
	}
}


bool KilledRunFiles::ofAKilledRun(long pid, bool rootHeld) {
	if (pid <= 0 || pid == static_cast<long>(::getpid()))
		return false;
	if (rootHeld)
		return true;
	return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}


long KilledRunFiles::processOf(const std::string & entry, const std::string & name) {
	if (name.empty() || entry.size() <= name.size() || entry.compare(0, name.size(), name) != 0)
		return 0;
	std::size_t at = 0;
	const long pid = trailingNumber(entry, at);
	if (pid <= 0)
		return 0;
	if (at == name.size())
		return pid;
	// set aside: the same mark twice
	const std::string inner = entry.substr(0, at);
	std::size_t innerAt = 0;
	return inner.size() > name.size() && trailingNumber(inner, innerAt) == pid && innerAt == name.size()
		&& inner.compare(innerAt, std::string::npos, entry, at, std::string::npos) == 0 ? pid : 0;
}


std::vector<ZEK::Path> KilledRunFiles::leftFor(const ZEK::Path & target) {
	namespace fs = std::filesystem;
	std::vector<ZEK::Path> left;
	const fs::path path = fs::u8path(target.str());
	const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
	const std::string name = path.filename().u8string();
	const bool rootHeld = rootHeldByThisProcess(target);
	std::error_code ec;
	for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
		const std::string entry = it->path().filename().u8string();
		// (a file written and not yet in place: of a process no longer running only, as a user's
		// "<name>.tmp1" may be a copy of their own)
		const bool setAside = entry.size() > name.size() && entry.find(MARK, name.size() + 1) != std::string::npos;
		if (!ofAKilledRun(processOf(entry, name), rootHeld && setAside))
			continue;
		std::error_code statEc;
		const fs::file_status status = fs::symlink_status(it->path(), statEc);
		if (fs::is_regular_file(status) || fs::is_symlink(status))
			left.emplace_back(it->path().u8string());
	}
	std::sort(left.begin(), left.end(), [](const ZEK::Path & a, const ZEK::Path & b) { return a.str() < b.str(); });
	return left;
}


void KilledRunFiles::removeLeftFor(const ZEK::Path & target, bool setAsideToo) {
	const std::string name = std::filesystem::u8path(target.str()).filename().u8string();
	// (a name that is itself a temporary's: what is left for it is an earlier file set aside)
	std::size_t nameAt = 0;
	if (!setAsideToo && trailingNumber(name, nameAt) > 0)
		return;
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(target);
	for (const ZEK::Path & left : leftFor(target)) {
		const std::string entry = std::filesystem::u8path(left.str()).filename().u8string();
		std::size_t at = 0;
		std::size_t innerAt = 0;
		// (set aside: the mark twice, also where the name given is the set-aside name's inner part)
		const long pid = trailingNumber(entry, at);
		const bool setAside = pid > 0 && (at > name.size() || trailingNumber(entry.substr(0, at), innerAt) == pid);
		if (setAsideToo || !setAside)
			ZEK::OutputRootLock::removeIfHeld(left.str());
	}
}


std::vector<ZEK::Path> KilledRunFiles::uncommittedRecords(const ZEK::Path & recordFile) {
	std::vector<ZEK::Path> records;
	const std::string name = std::filesystem::u8path(recordFile.str()).filename().u8string();
	for (const ZEK::Path & entry : leftFor(recordFile)) {
		std::size_t at = 0;
		const std::string entryName = std::filesystem::u8path(entry.str()).filename().u8string();
		std::error_code ec;
		if (trailingNumber(entryName, at) > 0 && at == name.size()
			&& std::filesystem::is_regular_file(std::filesystem::symlink_status(std::filesystem::u8path(entry.str()), ec)))
			records.push_back(entry);
	}
	return records;
}

} // namespace KORVINA_MODEL
