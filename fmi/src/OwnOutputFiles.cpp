#include <KORVINA_FMI/OwnOutputFiles.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <signal.h>

#include <ODEKIT/StatisticsFileNames.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/SafeFileReplacement.h>

#include <KORVINA_FMI/OutputRoot.h>

namespace KORVINA_FMI {

namespace fs = std::filesystem;

namespace {

/*! The directory in var/ that holds the result files of the earlier instance. */
const char * const KEPT_RESULTS_DIR = "previous-results";

/*! The identity of the result files in var/ and in a directory of kept results. */
const char * const IDENTITY_FILE = "results.id";

/*! The entries of a directory, sorted (none when it cannot be read). */
std::vector<fs::path> entriesOf(const fs::path & dir) {
	std::vector<fs::path> entries;
	std::error_code ec;
	for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
		entries.push_back(it->path());
	std::sort(entries.begin(), entries.end());
	return entries;
}

bool isRegularFile(const fs::path & path) {
	std::error_code ec;
	return fs::is_regular_file(fs::symlink_status(path, ec)) && !ec;
}

bool isEmptyRealDirectory(const fs::path & path) {
	std::error_code ec;
	return fs::is_directory(fs::symlink_status(path, ec)) && !ec && fs::is_empty(path, ec) && !ec;
}

/*! The process a temporary file's name gives ("<name>.tmp<pid>", ".<extension>.tmp<pid>-<n>");
	0 for another name. */
long temporaryProcess(const std::string & name) {
	const std::size_t at = name.rfind(".tmp");
	if (at == std::string::npos)
		return 0;
	std::string digits = name.substr(at + 4);
	const std::size_t dash = digits.find('-');
	if (dash != std::string::npos)
		digits.resize(dash);
	if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
		return 0;
	return std::stol(digits);
}

bool processGone(long pid) {
	return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace


OwnOutputFiles::OwnOutputFiles(Kind kind, const ZEK::Path & dir, const std::vector<std::string> & resultNames) :
	m_kind(kind),
	m_dir(dir),
	m_resultNames(resultNames)
{
	const OutputRoot::Marker marker = OutputRoot::readMarker(dir);
	m_pid = marker.m_pid;
	m_names = { OutputRoot::MARKER_FILE };
	switch (kind) {
		case Kind::Log :
			m_names.insert(m_names.end(), { "screenlog.txt", "progress.tsv", "summary.txt" });
			m_names.insert(m_names.end(), ODEKIT::StatisticsFileNames::all().begin(),
						   ODEKIT::StatisticsFileNames::all().end());
			break;
		case Kind::Var :
			m_names.insert(m_names.end(), { "inputs.txt", "restart.bin", IDENTITY_FILE, "restoring-results.id" });
			break;
		case Kind::Results :
			m_names.insert(m_names.end(), { "GeometryInfo.txt", IDENTITY_FILE });
			m_names.insert(m_names.end(), resultNames.begin(), resultNames.end());
			m_names.insert(m_names.end(), marker.m_names.begin(), marker.m_names.end());
			break;
	}
}


bool OwnOutputFiles::owns(const std::string & name) const {
	if (std::find(m_names.begin(), m_names.end(), name) != m_names.end())
		return true;
	// the temporaries of the process that made the directory, and the earlier files of the logs it
	// wrote anew
	if (m_pid > 0)
		for (const std::string & own : m_names)
			if (ZEK::SafeFileReplacement::isLeftoverOf(name, m_dir, own, m_pid, m_kind == Kind::Log))
				return true;
	// the identity of the result files is written by later instances too (one that keeps the
	// files, one that finishes a restore): its temporaries that a process no longer running left
	// are leftovers as well
	const long writer = temporaryProcess(name);
	return m_kind != Kind::Log && writer > 0 && writer != m_pid && processGone(writer)
		&& ZEK::SafeFileReplacement::isLeftoverOf(name, m_dir, IDENTITY_FILE, writer, false);
}


bool OwnOutputFiles::isEmptiedKeptResults(const fs::path & entry) const {
	// (what a removal of the kept results cut short after their last file leaves)
	return m_kind == Kind::Var && entry.filename() == KEPT_RESULTS_DIR && isEmptyRealDirectory(entry);
}


bool OwnOutputFiles::isKeptResults(const std::string & name) const {
	return m_kind == Kind::Var && name == KEPT_RESULTS_DIR
		&& OutputRoot::isMarked(ZEK::Path(m_dir.str() + "/" + KEPT_RESULTS_DIR));
}


OwnOutputFiles OwnOutputFiles::keptResults() const {
	return OwnOutputFiles(Kind::Results, ZEK::Path(m_dir.str() + "/" + KEPT_RESULTS_DIR), m_resultNames);
}


std::vector<ZEK::Path> OwnOutputFiles::foreignEntries() const {
	std::vector<ZEK::Path> foreign;
	for (const fs::path & entry : entriesOf(fs::u8path(m_dir.str()))) {
		const std::string name = entry.filename().u8string();
		if (isKeptResults(name)) {
			const std::vector<ZEK::Path> below = keptResults().foreignEntries();
			foreign.insert(foreign.end(), below.begin(), below.end());
		}
		else if (!isEmptiedKeptResults(entry) && (!isRegularFile(entry) || !owns(name))) {
			foreign.emplace_back(entry.u8string());
		}
	}
	return foreign;
}


std::vector<ZEK::Path> OwnOutputFiles::removeOwnFiles(KeptResults keptResults) const {
	std::vector<ZEK::Path> foreign;
	const fs::path dir = fs::u8path(m_dir.str());
	std::error_code ec;
	for (const fs::path & entry : entriesOf(dir)) {
		const std::string name = entry.filename().u8string();
		if (isEmptiedKeptResults(entry)) {
			ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(entry).u8string(), ec);
		}
		else if (isKeptResults(name) && keptResults == KeptResults::Stay) {
			foreign.emplace_back(entry.u8string());
		}
		else if (isKeptResults(name)) {
			const std::vector<ZEK::Path> below = this->keptResults().removeOwnFiles();
			foreign.insert(foreign.end(), below.begin(), below.end());
		}
		else if (!isRegularFile(entry) || !owns(name)) {
			foreign.emplace_back(entry.u8string());
		}
		// (a file that cannot be removed stays: the directory is kept with it)
		else if (name != OutputRoot::MARKER_FILE) {
			ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(entry).u8string(), ec);
		}
	}
	// the marker last, so that what is left is still known as the instance's
	if (foreign.empty() && entriesOf(dir).size() <= 1) {
		ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(dir / OutputRoot::MARKER_FILE).u8string(), ec);
		ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(dir).u8string(), ec);
	}
	return foreign;
}

} // namespace KORVINA_FMI
