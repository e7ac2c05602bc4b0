#include <KORVINA_MODEL/ModelImpl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ODEKIT/SolverControlFramework.h>
#include <ODEKIT/SolverSession.h>
#include <ODEKIT/StatisticsFileNames.h>
#include <ODEKIT/StatisticsFormat.h>
#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/SolverArgsParser.h>
#include <ZEK/Version.h>

#include <KORVINA/FileNameCheck.h>
#include <KORVINA/InputRecord.h>
#include <KORVINA/PhysicalRange.h>
#include <KORVINA/KeywordList.h>

#include <TABLO/GeoFile.h>
#include <TABLO/Tablo.h>

#include <KORVINA_MODEL/AbstractModuleBE.h>
#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/AbstractModuleSource.h>
#include <KORVINA_MODEL/KilledRunFiles.h>
#include <KORVINA_MODEL/ModuleOrdering.h>
#include <KORVINA_MODEL/ModuleRegistry.h>

namespace KORVINA_MODEL {

namespace {

void progress(const ZEK::MessageFormatter & msg, const char * location, int verbosity = 1) {
	ZEK::postFormattedMessage(msg, ZEK::MessageType::Progress, location, verbosity);
}

void progress(const std::string & msg, const char * location, int verbosity = 1) {
	ZEK::postMessage(msg, ZEK::MessageType::Progress, location, verbosity);
}

/*! Applies a user module list: adds each module, removes what it replaces. */
void applyUserModules(const std::map<std::string, std::string> & userModules, std::set<std::string> & ids,
					  const char * location)
{
	for (const auto & entry : userModules) {
		progress(ZEK::MessageFormatter("  %1 [replaces %2]\n").arg(entry.first).arg(entry.second), location);
		ids.insert(entry.first);
		if (entry.second.empty())
			continue;
		if (ids.erase(entry.second) == 0)
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Module '%1' is not used in this simulation model.\n")
									  .arg(entry.second), ZEK::MessageType::Warning, location, 1);
	}
}

/*! Lists a module as "  [identifier]  description". */
template <typename T>
void listModules(const std::vector<std::unique_ptr<T> > & modules, const char * location) {
	for (const std::unique_ptr<T> & m : modules)
		progress(ZEK::MessageFormatter("  %2 %1 \n").arg(m->description())
				 .arg(std::string("[") + m->identifier() + "]", 30, std::ios_base::left), location);
}

} // namespace


namespace {

/*! Writes the record of the run's inputs next to its results; when it cannot be written, a record
	of an earlier run is removed, so that the results are not taken for those of that run. A
	continued run keeps the record of the run it continues instead: it was checked to differ from
	the inputs by the end of the run only, the next continuation is checked against it, and the
	rows past its span are not taken for its run's. */
void writeInputRecord(const KORVINA::InputRecord & record, const ZEK::Path & file, bool continued) {
	try {
		if (record.m_sections.empty())
			throw ZEK::Exception("The project's inputs could not be recorded.", "[ModelImpl::init]");
		record.write(file);
	}
	catch (ZEK::Exception & ex) {
		if (continued && !record.m_sections.empty()) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot write the record of the run's inputs '%1': %2 The "
				"record of the run it continues is kept.").arg(file).arg(ex.what()), ZEK::MessageType::Warning,
				"[ModelImpl::init]", 1);
			return;
		}
		// a record that stays (a folder, a read-only directory) would vouch for this run's results
		namespace fs = std::filesystem;
		const fs::path path = fs::u8path(file.str());
		std::error_code ec;
		const bool there = fs::exists(fs::symlink_status(path, ec));
		if (there && !ZEK::OutputRootLock::removeByName(file.str(), ec))
			throw ZEK::Exception(ZEK::MessageFormatter("Cannot write the record of the run's inputs '%1' (%2) nor "
				"remove the record of an earlier run (%3): it would be taken for the record of this run's results.")
				.arg(file).arg(ex.what()).arg(ec ? ec.message() : std::string("it is a folder that is not empty")),
				"[ModelImpl::init]");
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot write the record of the run's inputs '%1': %2")
			.arg(file).arg(ex.what()), ZEK::MessageType::Warning, "[ModelImpl::init]", 1);
	}
}

/*! Throws, naming the file, when a file of the run's own is write-protected: the user marked it
	read-only, so it is neither replaced nor removed, and the run is refused before it writes
	anything. A link at the name is the run's to replace (the file it names is not written). */
void refuseWriteProtected(const ZEK::Path & file) {
	struct stat st;
	if (::lstat(file.str().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
		return;
	if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0
		&& (::access(file.str().c_str(), W_OK) == 0 || (errno != EACCES && errno != EPERM)))
		return;
	throw ZEK::Exception(ZEK::MessageFormatter("Couldn't write file '%1': the file is write-protected.").arg(file),
						 "[ModelImpl::init]");
}

/*! Why a record of the inputs that is there was not read, as a clause of a message. */
std::string recordFaultText(const KORVINA::InputRecord::ReadFault & fault) {
	if (fault.m_kind == KORVINA::InputRecord::ReadFault::UnknownLine)
		return ZEK::MessageFormatter("its line %1 \"%2\" is none a record of this version holds").arg(fault.m_line)
			.arg(fault.m_text).str();
	return fault.m_kind == KORVINA::InputRecord::ReadFault::NoSections ? "it names no part of the project"
																	   : "it cannot be opened";
}

/*! The record of the earlier run below the output root as a fresh run's set-up reads it, once:
	what the run's first row removes with it is decided from this reading. */
struct EarlierRecord {
	/*! A record of this version was read. */
	bool						m_read = false;
	/*! Why a record that is there could not be read; empty when read or when none is there. */
	std::string					m_unreadable;
	/*! The names of the result files the record names. */
	std::vector<std::string>	m_resultNames;
	/*! The names of the geometry files the record names (a record of an older version names none). */
	std::vector<std::string>	m_geometryNames;
};

EarlierRecord readEarlierRecord(const ZEK::Path & recordFile) {
	EarlierRecord earlier;
	KORVINA::InputRecord record;
	KORVINA::InputRecord::ReadFault fault;
	if (record.read(recordFile, &fault)) {
		earlier.m_read = true;
		for (const std::pair<std::string, std::string> & file : record.m_resultFiles)
			earlier.m_resultNames.push_back(file.first);
		earlier.m_geometryNames = record.m_geometryFiles;
	}
	else if (fault.m_kind != KORVINA::InputRecord::ReadFault::Missing)
		earlier.m_unreadable = recordFaultText(fault);
	return earlier;
}

/*! The result files of the names the earlier run's record names (earlierNames) in resultsDir that
	a fresh run, writing the files named own, does not write: the run's first row removes them with
	the earlier record (a file or link of the folder no record names is a user's and stays). */
std::vector<ZEK::Path> earlierResultsNotWritten(const std::vector<std::string> & earlierNames,
												const ZEK::Path & resultsDir, const std::vector<std::string> & own)
{
	std::vector<ZEK::Path> files;
	if (!resultsDir.isValid())
		return files;
	for (const std::string & name : earlierNames) {
		// (a name with a folder in it is none the record's writer made)
		if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".."
			|| std::find(own.begin(), own.end(), name) != own.end())
			continue;
		const ZEK::Path path(resultsDir.str() + "/" + name);
		// (a link goes, the file it names stays)
		struct stat st;
		if (::lstat(path.str().c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
			files.push_back(path);
	}
	return files;
}

/*! The names of the result files of the project's output definitions (pipe outputs of interfaces
	are known once the model is set up). */
std::vector<std::string> outputDefinitionFileNames(const KORVINA::Project & project) {
	const bool binary = !project.m_outputs.m_binaryFormat.name.empty() && project.m_outputs.m_binaryFormat.state;
	std::vector<std::string> names;
	for (const KORVINA::OutputFile & of : project.m_outputs.m_outputFiles)
		names.push_back(KORVINA::resultFileName(of.m_name, binary));
	return names;
}

/*! Throws, naming the first one, when a file the run writes anew is write-protected, before the
	run changes any file: the logs it starts again (progress, summary, solver statistics), the
	geometry report and, for a fresh run, its result files (a continued run checks those with their
	rows; the geometry files a fresh run writes or removes are known once it is set up). */
void refuseWriteProtectedOwnFiles(const KORVINA::Project & project, const ZEK::Path & logDir,
								  const ZEK::Path & resultsDir, bool restart)
{
	std::vector<ZEK::Path> files;
	if (logDir.isValid()) {
		files.emplace_back(logDir.str() + "/progress.tsv");
		files.emplace_back(logDir.str() + "/summary.txt");
		// (the statistics files by their exact names: a user's "notes_stats.tsv" there is none)
		for (const std::string & name : ODEKIT::StatisticsFileNames::all())
			files.emplace_back(logDir.str() + "/" + name);
	}
	if (resultsDir.isValid()) {
		files.emplace_back(resultsDir.str() + "/GeometryInfo.txt");
		if (!restart) {
			const bool binary = !project.m_outputs.m_binaryFormat.name.empty() && project.m_outputs.m_binaryFormat.state;
			for (const KORVINA::OutputFile & of : project.m_outputs.m_outputFiles) {
				if (!KORVINA::isSafeOutputFileName(of.m_name))
					continue;	// refused by name when the files are set up
				files.emplace_back(resultsDir.str() + "/" + KORVINA::resultFileName(of.m_name, binary));
			}
		}
	}
	for (const ZEK::Path & file : files)
		refuseWriteProtected(file);
}

/*! The project's geometry files in resultsDir other than the one of the name own: files and links
	"<project>_<number>.g6a" or ".g6b", the name of the project file without its extension and a
	number that stands for a geometry, of either form (a run on another grid or in the other form
	wrote them). Throws, naming the folder and the reason, when the folder cannot be listed. */
std::vector<ZEK::Path> otherGeometryFiles(const ZEK::Path & resultsDir, const std::string & projectFileName,
										  const ZEK::Path & own)
{
	namespace fs = std::filesystem;
	std::vector<ZEK::Path> files;
	if (!resultsDir.isValid())
		return files;
	const std::string prefix = ZEK::Path(projectFileName).withoutExtension().filename().str() + "_";
	const std::string ownName = own.isValid() ? own.filename().str() : std::string();
	std::error_code ec;
	for (fs::directory_iterator it(fs::u8path(resultsDir.str()), ec), end; !ec && it != end; it.increment(ec)) {
		const std::string name = it->path().filename().u8string();
		if (name == ownName || name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0)
			continue;
		const std::string extension = name.substr(name.size() - 4);
		const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - 4);
		if ((extension != ".g6a" && extension != ".g6b") || number.find_first_not_of("0123456789") != std::string::npos)
			continue;
		struct stat st;
		if (::lstat(it->path().c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
			files.emplace_back(it->path().u8string());
	}
	if (ec)
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot list the results folder '%1' (%2): the earlier run's "
			"geometry files in it are not known.").arg(resultsDir).arg(ec.message()), "[ModelImpl::init]");
	std::sort(files.begin(), files.end(), [](const ZEK::Path & a, const ZEK::Path & b) { return a.str() < b.str(); });
	return files;
}

/*! The geometry files ("*.g6a", "*.g6b") of the names the earlier run's record names (earlierNames)
	in resultsDir, other than the one of this run (own): the earlier run wrote them, whatever its
	project was called. */
std::vector<ZEK::Path> recordedGeometryFiles(const std::vector<std::string> & earlierNames, const ZEK::Path & resultsDir,
											 const ZEK::Path & own)
{
	std::vector<std::string> geometryNames;
	for (const std::string & name : earlierNames)
		if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".g6a") == 0 || name.compare(name.size() - 4, 4, ".g6b") == 0))
			geometryNames.push_back(name);
	std::vector<ZEK::Path> files = earlierResultsNotWritten(geometryNames, resultsDir,
		own.isValid() ? std::vector<std::string>{ own.filename().str() } : std::vector<std::string>());
	std::sort(files.begin(), files.end(), [](const ZEK::Path & a, const ZEK::Path & b) { return a.str() < b.str(); });
	files.erase(std::unique(files.begin(), files.end(), [](const ZEK::Path & a, const ZEK::Path & b) {
		return a.str() == b.str(); }), files.end());
	return files;
}

/*! The name "<name>" of an entry "<name>.tmp<pid>.tmp<pid>" (one pid twice), under which a fresh
	run's first row sets an earlier file aside until its own files are in place; empty for another
	name. */
std::string nameSetAside(const std::string & entry) {
	const std::size_t second = entry.rfind(".tmp");
	if (second == std::string::npos || second == 0 || second + 4 == entry.size()
		|| entry.find_first_not_of("0123456789", second + 4) != std::string::npos)
		return std::string();
	const std::string mark = entry.substr(second);
	if (second < mark.size() || entry.compare(second - mark.size(), mark.size(), mark) != 0)
		return std::string();
	return entry.substr(0, second - mark.size());
}

/*! The name "<name>" of an entry a fresh run set aside as "<name>.tmp<pid>.tmp<pid>", also of one set
	aside that way more than once (earlier versions set the record a killed run had set aside aside
	again so); pid is the process that set it aside last. Empty for another name. */
std::string nameSetAsideOnceOrMore(const std::string & entry, long & pid) {
	std::string name = nameSetAside(entry);
	if (name.empty())
		return name;
	pid = std::strtol(entry.c_str() + entry.rfind(".tmp") + 4, nullptr, 10);
	for (std::string inner; !(inner = nameSetAside(name)).empty();)
		name = inner;
	return name;
}

/*! True when this process holds the lock of the output root the path lies in: no other run can
	be writing there, and what another process set aside there is a killed run's, whatever process
	has its number now. */
bool rootHeldByThisProcess(const ZEK::Path & path) {
	return KilledRunFiles::rootHeldByThisProcess(path);
}

/*! True for the process of the number that set an entry aside (or wrote it) in an output root,
	when the entry is what a killed run left: below a root this process holds any process's (see
	rootHeldByThisProcess()), elsewhere one no longer running. */
bool ofAKilledRun(long pid, bool rootHeld) {
	if (pid <= 0)
		return false;
	if (rootHeld)
		return true;
	return pid != static_cast<long>(::getpid()) && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

/*! The record of an earlier run a fresh run killed in its first row set aside next to recordFile
	("<record>.tmp<pid>.tmp<pid>", also one set aside so more than once, the newest of them), when
	none is at its name: that run's record of the files below the root, which the next fresh run
	takes for the earlier record. A file, or a link to one (set aside as the record was). Invalid
	when there is none. */
ZEK::Path deadRunsSetAsideRecord(const ZEK::Path & recordFile) {
	namespace fs = std::filesystem;
	const fs::path path = fs::u8path(recordFile.str());
	std::error_code ec;
	if (fs::exists(fs::symlink_status(path, ec)))
		return ZEK::Path();
	const bool rootHeld = rootHeldByThisProcess(recordFile);
	const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
	const std::string name = path.filename().u8string();
	fs::path newest;
	fs::file_time_type newestTime;
	for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
		long pid = 0;
		if (nameSetAsideOnceOrMore(it->path().filename().u8string(), pid) != name || !ofAKilledRun(pid, rootHeld))
			continue;
		std::error_code statEc;
		const fs::file_status status = fs::symlink_status(it->path(), statEc);
		if (!fs::is_regular_file(status) && !(fs::is_symlink(status) && fs::is_regular_file(fs::status(it->path(), statEc))))
			continue;
		const fs::file_time_type time = fs::last_write_time(it->path(), statEc);
		if (newest.empty() || time > newestTime) {
			newest = it->path();
			newestTime = time;
		}
	}
	return newest.empty() ? ZEK::Path() : ZEK::Path(newest.u8string());
}

/*! Removes the earlier records fresh runs killed in their first row set aside next to recordFile
	(once or more, files and links), once this run's files are in place: of processes no longer
	running or, below a root this process holds, of any other process. */
void removeKilledRunsRecords(const ZEK::Path & recordFile) {
	namespace fs = std::filesystem;
	const fs::path path = fs::u8path(recordFile.str());
	const bool rootHeld = rootHeldByThisProcess(recordFile);
	const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
	const std::string name = path.filename().u8string();
	const long own = static_cast<long>(::getpid());
	std::vector<fs::path> left;
	std::error_code ec;
	for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
		long pid = 0;
		if (nameSetAsideOnceOrMore(it->path().filename().u8string(), pid) != name || pid == own || !ofAKilledRun(pid, rootHeld))
			continue;
		std::error_code statEc;
		const fs::file_status status = fs::symlink_status(it->path(), statEc);
		if (fs::is_regular_file(status) || fs::is_symlink(status))
			left.push_back(it->path());
	}
	for (const fs::path & entry : left)
		ZEK::OutputRootLock::removeIfHeld(entry.u8string());
}

/*! Removes what fresh runs killed in their first row (or unable to remove it) left of the earlier
	result files they set aside, also of names this run does not write: the temporary files of
	processes no longer running for every result file name ("*.k6o", "*.k6b") of which such a
	set-aside file is there, and below a root this process holds the files set aside by any other
	process (see rootHeldByThisProcess()). */
void removeStaleSetAsideResults(const ZEK::Path & resultsDir) {
	namespace fs = std::filesystem;
	if (!resultsDir.isValid())
		return;
	const bool rootHeld = rootHeldByThisProcess(resultsDir);
	const long own = static_cast<long>(::getpid());
	std::set<std::string> names;
	std::vector<fs::path> setAside;
	std::error_code ec;
	for (fs::directory_iterator it(fs::u8path(resultsDir.str()), ec), end; !ec && it != end; it.increment(ec)) {
		const std::string entry = it->path().filename().u8string();
		const std::string name = nameSetAside(entry);
		if (name.size() <= 4 || (name.compare(name.size() - 4, 4, ".k6o") != 0 && name.compare(name.size() - 4, 4, ".k6b") != 0))
			continue;
		names.insert(name);
		const long pid = std::strtol(entry.c_str() + entry.rfind(".tmp") + 4, nullptr, 10);
		std::error_code statEc;
		const fs::file_status status = fs::symlink_status(it->path(), statEc);
		if (rootHeld && pid != own && ofAKilledRun(pid, rootHeld) && (fs::is_regular_file(status) || fs::is_symlink(status)))
			setAside.push_back(it->path());
	}
	for (const fs::path & entry : setAside)
		ZEK::OutputRootLock::removeIfHeld(entry.u8string());
	for (const std::string & name : names)
		KilledRunFiles::removeLeftFor(ZEK::Path(resultsDir.str() + "/" + name), true);
}

/*! What the records of their inputs that runs killed before they put them in place (beside
	recordFile) name: the names of their result and geometry files. */
EarlierRecord killedRunsRecords(const ZEK::Path & recordFile) {
	EarlierRecord names;
	for (const ZEK::Path & record : KilledRunFiles::uncommittedRecords(recordFile)) {
		const EarlierRecord read = readEarlierRecord(record);
		if (!read.m_read)
			continue;
		names.m_read = true;
		names.m_resultNames.insert(names.m_resultNames.end(), read.m_resultNames.begin(), read.m_resultNames.end());
		names.m_geometryNames.insert(names.m_geometryNames.end(), read.m_geometryNames.begin(), read.m_geometryNames.end());
	}
	return names;
}

/*! True for a name of a file of the results folder a fresh run's first row may set aside: a result
	file ("*.k6o", "*.k6b"), a geometry file ("*.g6a", "*.g6b"), the geometry report. */
bool setAsideInResults(const std::string & name) {
	if (name == "GeometryInfo.txt")
		return true;
	if (name.size() <= 4)
		return false;
	const std::string extension = name.substr(name.size() - 4);
	return extension == ".k6o" || extension == ".k6b" || extension == ".g6a" || extension == ".g6b";
}

/*! Removes what killed runs left below the results of the names (their temporary files, the earlier
	files they set aside, see KilledRunFiles), and of every file a fresh run's first row sets aside
	there what they set aside, once this run's files are in place; each file removed is told. */
void removeKilledRunsFiles(const ZEK::Path & resultsDir, std::vector<std::string> names) {
	namespace fs = std::filesystem;
	if (!resultsDir.isValid())
		return;
	std::error_code ec;
	for (fs::directory_iterator it(fs::u8path(resultsDir.str()), ec), end; !ec && it != end; it.increment(ec)) {
		const std::string name = nameSetAside(it->path().filename().u8string());
		if (setAsideInResults(name))
			names.push_back(name);
	}
	std::sort(names.begin(), names.end());
	names.erase(std::unique(names.begin(), names.end()), names.end());
	for (const std::string & name : names) {
		// (a name with a folder in it is none a record's writer made)
		if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
			continue;
		for (const ZEK::Path & left : KilledRunFiles::leftFor(ZEK::Path(resultsDir.str() + "/" + name))) {
			std::error_code removeEc;
			if (ZEK::OutputRootLock::removeIfHeld(left.str(), removeEc))
				ZEK::postMessage(ZEK::MessageFormatter("Removed the file '%1' that a killed run left: it is none of "
					"this run's results.\n").arg(left).str(), ZEK::MessageType::Progress, "[ModelImpl::init]", 1);
		}
	}
}

/*! The result files ("*.k6o", "*.k6b") and the project's geometry files in resultsDir that are
	none of this run's (own, ownGeometry): what an earlier run whose record could not be read may
	have left beside this run's results; a folder that cannot be listed is told among them. */
std::vector<std::string> filesBesideOwn(const ZEK::Path & resultsDir, const std::vector<std::string> & own,
										const std::string & projectFileName, const ZEK::Path & ownGeometry)
{
	namespace fs = std::filesystem;
	std::vector<std::string> names;
	if (!resultsDir.isValid())
		return names;
	std::error_code ec;
	for (fs::directory_iterator it(fs::u8path(resultsDir.str()), ec), end; !ec && it != end; it.increment(ec)) {
		const std::string name = it->path().filename().u8string();
		struct stat st;
		if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".k6o") == 0 || name.compare(name.size() - 4, 4, ".k6b") == 0)
			&& std::find(own.begin(), own.end(), name) == own.end()
			&& ::lstat(it->path().c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
			names.push_back(name);
	}
	std::string listingFailure = ec ? ec.message() : std::string();
	try {
		for (const ZEK::Path & geo : otherGeometryFiles(resultsDir, projectFileName, ownGeometry))
			names.push_back(geo.filename().str());
	}
	catch (ZEK::Exception & ex) {
		listingFailure = ex.what();
	}
	std::sort(names.begin(), names.end());
	if (!listingFailure.empty())
		names.push_back(ZEK::MessageFormatter("those of the folder that could not be listed (%1)").arg(listingFailure).str());
	return names;
}

/*! The refusal of a fresh run over a record of an earlier run that cannot be removed. */
ZEK::Exception unremovableEarlierRecord(const ZEK::Path & file, const std::string & reason) {
	return ZEK::Exception(ZEK::MessageFormatter("Cannot remove the record of an earlier run's inputs '%1' (%2): it "
		"would be taken for the record of this run's results.").arg(file).arg(reason), "[ModelImpl::init]");
}

/*! A fresh run removes the record of an earlier run before its first row is written, so that a
	run stopped before its own record is written leaves no record vouching for its results; throws
	when the record is there and cannot be removed. */
void removeEarlierInputRecord(const ZEK::Path & file) {
	namespace fs = std::filesystem;
	const fs::path path = fs::u8path(file.str());
	std::error_code ec;
	if (!fs::exists(fs::symlink_status(path, ec)) || ZEK::OutputRootLock::removeByName(file.str(), ec))
		return;
	throw unremovableEarlierRecord(file, ec ? ec.message() : std::string("it is a folder that is not empty"));
}

/*! Throws, before a fresh run changes any file, when the record of an earlier run is there and its
	first row could not remove it (a folder that is not empty, a folder the record lies in that
	cannot be changed): it would be taken for the record of this run's results. */
void refuseUnremovableEarlierRecord(const ZEK::Path & file) {
	namespace fs = std::filesystem;
	const fs::path path = fs::u8path(file.str());
	std::error_code ec;
	const fs::file_status status = fs::symlink_status(path, ec);
	if (!fs::exists(status))
		return;
	if (fs::is_directory(status) && !fs::is_empty(path, ec))
		throw unremovableEarlierRecord(file, ec ? ec.message() : std::string("it is a folder that is not empty"));
	const std::string folder = path.parent_path().empty() ? std::string(".") : path.parent_path().string();
	if (::access(folder.c_str(), W_OK | X_OK) != 0)
		throw unremovableEarlierRecord(file, std::error_code(errno, std::generic_category()).message());
}

/*! Writes what a fresh run puts in place of an earlier run's files with its first rows, once its
	set-up has completed: until then every earlier file stays as it was, also when the disk fills or
	the set-up fails. The record of the inputs is written beside the earlier one (what needs room is
	written now); the geometry file, the geometry report and every result header stay beside the
	files of their names, also where there is none: a run that writes no row of its own (a test of
	the initialisation, a run refused or failing after its set-up, one stopped or killed before its
	first output) leaves nothing of its own, and the unchanged project may continue the earlier run.
	The first rows go into the files aside too; ModelImpl::putFreshRunRecordInPlace() then puts them
	all in place. A record that cannot be written leaves the run without one, with a warning. */
void setFreshRunFilesAside(ModelImpl & model, const KORVINA::InputRecord & record, const ZEK::Path & recordFile) {
	const char * const FUNC_ID = "[ModelImpl::init]";
	std::shared_ptr<ZEK::SafeFileReplacement> newRecord = std::make_shared<ZEK::SafeFileReplacement>(recordFile, true);
	std::string recordFailure;
	try {
		if (record.m_sections.empty())
			throw ZEK::Exception("The project's inputs could not be recorded.", FUNC_ID);
		// written into the replacement's own temporary file (a replacement of that file would
		// put a second temporary mark on its name), its bytes on the disk before the next file
		std::ostream & out = newRecord->open(FUNC_ID);
		errno = 0;
		out << record.text();
		out.flush();
		if (!out)
			throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Couldn't write file '%1'.")
								 .arg(recordFile).str(), errno), FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		recordFailure = ex.what();
		newRecord.reset();
	}
	if (model.m_pendingGeoFile != nullptr) {
		const std::shared_ptr<const TABLO::GeoFile> geo = std::move(model.m_pendingGeoFile);
		model.m_pendingGeoFile.reset();
		// (its name does not tell every input its content depends on: the materials' names and
		// colours, say; an earlier file of the name stays until the first row, as the headers do)
		model.m_pendingGeoFileReplacement = ModelImpl::writeGeometryFileAside(*geo);
		model.m_pendingGeoFileName = geo->m_filename;
	}
	if (!recordFailure.empty())
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot write the record of the run's inputs '%1': %2")
			.arg(recordFile).arg(recordFailure), ZEK::MessageType::Warning, FUNC_ID, 1);
	// (also where no earlier record is: a run without a row of its own leaves no record)
	model.m_freshRunRecord = newRecord;
	model.m_freshRunRecordPending = true;
}


/*! The names of the log files a fresh run writes anew in its log folder (a continued run goes on
	after their earlier rows). */
std::vector<std::string> earlierLogFileNames() {
	std::vector<std::string> names = { "progress.tsv", "summary.txt" };
	for (const std::string & name : ODEKIT::StatisticsFileNames::all())
		names.push_back(name);
	return names;
}


/*! Removes the earlier log files, check points and geometry report that runs killed on the way set
	aside ("<name>.tmp<pid>.tmp<pid>"), and a continuation's copies of its check point of that form:
	done once this run's own files are in place (before, they are the earlier run's only copy). */
void removeSetAsideLogsAndCheckPoints(const Directories & dirs) {
	if (dirs.logDir.isValid()) {
		for (const std::string & name : earlierLogFileNames()) {
			const ZEK::Path path(dirs.logDir.str() + "/" + name);
			// (the log folder renamed on its own meanwhile is no longer this run's to remove in: the
			// earlier file a killed run set aside there goes back at its name, or is named)
			const std::string now = ZEK::OutputRootLock::folderNow(path.str());
			if (!now.empty()) {
				const std::string folderNow = now.substr(0, now.rfind('/'));
				for (const ZEK::Path & left : KilledRunFiles::leftFor(ZEK::Path(now))) {
					const std::string entry = std::filesystem::u8path(left.str()).filename().u8string();
					const long pid = KilledRunFiles::processOf(entry, name);
					const std::string mark = ".tmp" + std::to_string(pid);
					if (entry != name + mark + mark)
						continue;
					std::error_code ec;
					const std::string kept = dirs.logDir.str() + "/" + entry;
					if (ZEK::OutputRootLock::putBackInFolder(kept, path.str(), false, ec))
						ZEK::postMessage(ZEK::MessageFormatter("The folder of the earlier run's file '%1' was renamed "
							"to '%2' meanwhile: the file is back at its name there.").arg(path).arg(folderNow).str(),
							ZEK::MessageType::Warning, "[ModelImpl::putFreshRunRecordInPlace]", 1);
					else
						ZEK::postMessage(ZEK::MessageFormatter("The folder of the earlier run's file '%1' was renamed "
							"to '%2' meanwhile: the file stays there under the name a killed run set it aside as, "
							"'%3'.").arg(path).arg(folderNow).arg(left).str(),
							ZEK::MessageType::Warning, "[ModelImpl::putFreshRunRecordInPlace]", 1);
				}
				continue;
			}
			KilledRunFiles::removeLeftFor(path, true);
		}
		KilledRunFiles::removeLeftFor(ZEK::Path(dirs.logDir.str() + "/screenlog.txt"), true);
	}
	if (dirs.varDir.isValid())
		for (const char * name : { "restart.bin", "restart.bin.bak" })
			KilledRunFiles::removeLeftFor(ZEK::Path(dirs.varDir.str() + "/" + name), true);
	if (!dirs.resultsDir.isValid())
		return;
	KilledRunFiles::removeLeftFor(ZEK::Path(dirs.resultsDir.str() + "/GeometryInfo.txt"), true);
	// (and the geometry files of any grid set aside so: the mark twice, of one process)
	namespace fs = std::filesystem;
	const bool rootHeld = KilledRunFiles::rootHeldByThisProcess(dirs.resultsDir);
	std::vector<fs::path> setAside;
	std::error_code ec;
	for (fs::directory_iterator it(fs::u8path(dirs.resultsDir.str()), ec), end; !ec && it != end; it.increment(ec)) {
		const std::string entry = it->path().filename().u8string();
		for (const char * extension : { ".g6a.tmp", ".g6b.tmp" }) {
			const std::size_t at = entry.find(extension);
			if (at == std::string::npos || at == 0)
				continue;
			const std::string name = entry.substr(0, at + 4);
			const long pid = KilledRunFiles::processOf(entry, name);
			std::error_code statEc;
			if (pid > 0 && entry != name + ".tmp" + std::to_string(pid) && KilledRunFiles::ofAKilledRun(pid, rootHeld)
				&& fs::is_regular_file(fs::symlink_status(it->path(), statEc)))
				setAside.push_back(it->path());
		}
	}
	for (const fs::path & entry : setAside)
		ZEK::OutputRootLock::removeIfHeld(entry.u8string());
}


/*! The earlier run's files at the names a fresh run's files take, set aside one by one just before
	each new file takes its name, so that a failure on the way can put them back; dropped once every
	new file is in place. Set aside under the name of a temporary file of this process's, which the
	next start removes when this one was killed on the way. */
class EarlierFilesAside {
public:
	/*! Sets the file at the name aside (none there: nothing to put back, the new file goes on
		failure); throws, naming it, when it cannot be: the caller puts back what went before. An
		entry that is no file nor link (a folder) stays, and the new file is refused in its place.
		True when a file was set aside. */
	bool setAside(const ZEK::Path & target) {
		return setAside(target, target, false);
	}

	/*! Sets a record of the earlier run's inputs aside as setAside() does: the one at the
		record's name (recordFile), or one a killed run set aside, which is kept under the name
		this run's own would have (a name the next run knows, also when this one is killed too),
		or under a name of its own where that is taken. When files are lost, the records go. */
	bool setRecordAside(const ZEK::Path & record, const ZEK::Path & recordFile) {
		const bool nameTaken = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry & e) {
			return e.m_kept.isValid() && e.m_target.str() == recordFile.str(); });
		return setAside(record, nameTaken ? record : recordFile, true);
	}

	/*! The file set aside last has the new file in its place. */
	void taken() {
		m_entries.back().m_taken = true;
	}

	/*! Puts every earlier file back at its name, the records set aside first (that vouch for the
		others) only when every other one came back; returns the names of the earlier files that
		could not be put back. A file that could not be removed on the way is named in a warning;
		recordLeft() then tells whether a record is left. Once the output root lost its name nothing
		more is moved there: the files not put back stay whole under the names they were set aside
		as (leftAside()), with the records, as a killed run leaves them; none is lost then. */
	std::vector<std::string> putBack() {
		std::vector<std::string> lost;
		// (the places the files not put back are kept at)
		std::vector<std::string> notBack;
		m_recordLeft = false;
		m_leftAside.clear();
		m_backInRenamedFolder.clear();
		m_leftInRenamedFolder.clear();
		m_leftInRemovedFolder.clear();
		bool rootGone = false;
		for (std::size_t i = m_entries.size(); i-- > 0;) {
			const Entry & entry = m_entries[i];
			std::error_code ec;
			if (!rootGone)
				rootGone = rootLost(entry.m_kept.isValid() ? entry.m_kept : entry.m_target);
			if (rootGone) {
				if (entry.m_kept.isValid())
					notBack.push_back(entry.m_kept.str());
			}
			else if (entry.m_kept.isValid()) {
				if (entry.m_record && !lost.empty()) {
					if (!ZEK::OutputRootLock::removeIfHeld(entry.m_kept.str(), ec) && ec) {
						warnNotRemoved(ZEK::MessageFormatter("Couldn't remove the record of the earlier run's inputs, "
							"set aside as '%1'.").arg(entry.m_kept).str(), ec);
						m_recordLeft = true;
					}
				}
				else if (!ZEK::OutputRootLock::renameIfHeld(entry.m_kept.str(), entry.m_target.str())) {
					// (its folder renamed on its own, the log folder: back at its name where that is now)
					const std::string movedTo = ZEK::OutputRootLock::folderNow(entry.m_target.str());
					if (!movedTo.empty()) {
						const std::string target = entry.m_target.str();
						const std::pair<std::string, std::string> folder(target.substr(0, target.rfind('/')),
																		 movedTo.substr(0, movedTo.rfind('/')));
						if (std::find(m_renamedFolders.begin(), m_renamedFolders.end(), folder) == m_renamedFolders.end())
							m_renamedFolders.push_back(folder);
						if (ZEK::OutputRootLock::putBackInFolder(entry.m_kept.str(), entry.m_target.str(), false, ec))
							m_backInRenamedFolder.push_back(movedTo);
						else
							m_leftInRenamedFolder.push_back(ZEK::OutputRootLock::folderNow(entry.m_kept.str()));
						continue;
					}
					// (its folder removed meanwhile, a move to another file system: the copy holds it under
					// the name it was set aside as)
					if (ZEK::OutputRootLock::folderRemoved(entry.m_kept.str())) {
						const std::string target = entry.m_target.str();
						const std::string folder = target.substr(0, target.rfind('/'));
						if (std::find(m_removedFolders.begin(), m_removedFolders.end(), folder) == m_removedFolders.end())
							m_removedFolders.push_back(folder);
						m_leftInRemovedFolder.push_back(entry.m_kept.str());
						continue;
					}
					rootGone = rootLost(entry.m_kept);
					lost.push_back(entry.m_target.str());
					notBack.push_back(entry.m_kept.str());
				}
			}
			else if (entry.m_taken && !ZEK::OutputRootLock::removeIfHeld(entry.m_target.str(), ec) && ec)
				warnNotRemoved(ZEK::MessageFormatter("Couldn't remove this run's file '%1', where no file of the "
					"earlier run was.").arg(entry.m_target).str(), ec);
		}
		m_entries.clear();
		if (!rootGone)
			return lost;
		m_leftAside = notBack;
		return std::vector<std::string>();
	}

	/*! True when putBack() lost files and could not remove a record of the earlier run's inputs. */
	bool recordLeft() const {
		return m_recordLeft;
	}

	/*! The earlier files putBack() left under the names they were set aside as, in the output
		root that lost its name (empty while it has its name). */
	const std::vector<std::string> & leftAside() const {
		return m_leftAside;
	}

	/*! The earlier files putBack() put back at their names in a folder of the root renamed on its
		own meanwhile (the log folder), and those it left there under the names they were set aside
		as: the paths where they are now. */
	const std::vector<std::string> & backInRenamedFolder() const {
		return m_backInRenamedFolder;
	}
	const std::vector<std::string> & leftInRenamedFolder() const {
		return m_leftInRenamedFolder;
	}
	/*! The folders of the root renamed on its own that putBack() found: their names as the run
		knew them, and where they are now. */
	const std::vector<std::pair<std::string, std::string>> & renamedFolders() const {
		return m_renamedFolders;
	}
	/*! The earlier files putBack() found in a folder of the root removed on its own meanwhile (the
		log folder moved to another file system): the paths they were set aside as, and the folders. */
	const std::vector<std::string> & leftInRemovedFolder() const {
		return m_leftInRemovedFolder;
	}
	const std::vector<std::string> & removedFolders() const {
		return m_removedFolders;
	}

	/*! True once the output root of the path lost its name. */
	static bool rootLost(const ZEK::Path & path) {
		try {
			ZEK::OutputRootLock::checkPlace(path.str());
			return false;
		}
		catch (ZEK::Exception &) {
			return true;
		}
	}

	/*! Removes the earlier files set aside: the new files are in place. One that cannot be removed
		stays under the name it was set aside as, named in a warning; returns the names of those. */
	std::vector<std::string> drop() {
		std::vector<std::string> left;
		for (const Entry & entry : m_entries) {
			std::error_code ec;
			// (one in a folder renamed on its own meanwhile, the log folder, is no longer this
			// run's to remove: it goes back at its name there, where nothing took it, or is named)
			// (also where its removal found nothing: the folder renamed in that moment)
			const auto inRenamedFolder = [&entry]() {
				return entry.m_kept.isValid() ? ZEK::OutputRootLock::folderNow(entry.m_kept.str()) : std::string();
			};
			std::string keptNow = inRenamedFolder();
			bool removed = false;
			if (keptNow.empty() && entry.m_kept.isValid()) {
				removed = ZEK::OutputRootLock::removeIfHeld(entry.m_kept.str(), ec);
				if (!removed && !ec)
					keptNow = inRenamedFolder();
			}
			if (!keptNow.empty()) {
				const std::string targetNow = ZEK::OutputRootLock::folderNow(entry.m_target.str());
				const std::string folderNow = targetNow.substr(0, targetNow.rfind('/'));
				if (ZEK::OutputRootLock::putBackInFolder(entry.m_kept.str(), entry.m_target.str(), false, ec))
					ZEK::postMessage(ZEK::MessageFormatter("The folder of the earlier run's file '%1' was renamed to "
						"'%2' meanwhile: the file is back at its name there.").arg(entry.m_target).arg(folderNow).str(),
						ZEK::MessageType::Warning, "[ModelImpl::putFreshRunRecordInPlace]", 1);
				else
					ZEK::postMessage(ZEK::MessageFormatter("The folder of the earlier run's file '%1' was renamed to "
						"'%2' meanwhile: the file stays there under the name it was set aside as, '%3'.")
						.arg(entry.m_target).arg(folderNow).arg(keptNow).str(),
						ZEK::MessageType::Warning, "[ModelImpl::putFreshRunRecordInPlace]", 1);
				continue;
			}
			// (one in a folder of the root removed on its own meanwhile, the log folder moved to another
			// file system: the copy the move made holds it)
			if (entry.m_kept.isValid() && !removed && !ec && ZEK::OutputRootLock::folderRemoved(entry.m_kept.str())) {
				ZEK::postMessage(ZEK::MessageFormatter("The folder of the earlier run's file '%1' was removed meanwhile: "
					"if it was moved to another file system, the copy the move made holds the file under the name it "
					"was set aside as, '%2'.").arg(entry.m_target).arg(entry.m_kept).str(),
					ZEK::MessageType::Warning, "[ModelImpl::putFreshRunRecordInPlace]", 1);
				continue;
			}
			// (one of a root removed meanwhile is told with the loss: a move's copy holds it)
			if (entry.m_kept.isValid() && !removed && !ec)
				ZEK::OutputRootLock::removeKeptIfHeld(entry.m_kept.str());
			if (entry.m_kept.isValid() && ec) {
				warnNotRemoved(ZEK::MessageFormatter("Couldn't remove the earlier run's file '%1', set aside as '%2' "
					"when this run's file took its place.").arg(entry.m_target).arg(entry.m_kept).str(), ec);
				left.push_back(entry.m_target.str());
			}
		}
		m_entries.clear();
		return left;
	}

	/*! The warning of a file that stays where it is: text (ending in a full stop) with the reason. */
	static void warnNotRemoved(const std::string & text, const std::error_code & ec) {
		ZEK::postMessage(ZEK::SafeFileReplacement::withReason(text, ec.value()) + " It is left there; it is "
			"none of this run's results and may be removed.", ZEK::MessageType::Warning,
			"[ModelImpl::putFreshRunRecordInPlace]", 1);
	}

private:
	/*! Sets the file at target aside under the name of a temporary file of keptFor (see setAside()). */
	bool setAside(const ZEK::Path & target, const ZEK::Path & keptFor, bool record) {
		Entry entry;
		entry.m_target = target;
		entry.m_record = record;
		struct stat st;
		if (::lstat(target.str().c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
			const std::string mark = ".tmp" + std::to_string(static_cast<long long>(::getpid()));
			const ZEK::Path kept = ZEK::SafeFileReplacement::temporaryPathFor(
				ZEK::SafeFileReplacement::temporaryPathFor(keptFor, mark), mark);
			std::error_code ec;
			ZEK::OutputRootLock::renameByName(target.str(), kept.str(), ec);
			if (ec)
				throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Couldn't replace "
					"file '%1'.").arg(target).str(), ec.value()), "[ModelImpl::putFreshRunRecordInPlace]");
			entry.m_kept = kept;
		}
		m_entries.push_back(entry);
		return entry.m_kept.isValid();
	}

	struct Entry {
		ZEK::Path	m_target;
		/*! Where the earlier file is kept; invalid where none was there. */
		ZEK::Path	m_kept;
		/*! Set once the new file took the name. */
		bool		m_taken = false;
		/*! Set for a record of the earlier run's inputs. */
		bool		m_record = false;
	};
	std::vector<Entry>	m_entries;
	/*! Set by putBack() when it lost files and a record could not be removed. */
	bool				m_recordLeft = false;
	/*! See leftAside(). */
	std::vector<std::string>	m_leftAside;
	/*! See backInRenamedFolder() and leftInRenamedFolder(). */
	std::vector<std::string>	m_backInRenamedFolder;
	std::vector<std::string>	m_leftInRenamedFolder;
	std::vector<std::pair<std::string, std::string>>	m_renamedFolders;
	std::vector<std::string>	m_leftInRemovedFolder;
	std::vector<std::string>	m_removedFolders;
};


/*! Throws unless the run below the output root may be continued with the inputs as they are:
	its record must be there and differ from the present inputs by the end of the run only
	(Duration or End). Nothing is changed before, so a refused continuation leaves the result
	files and the record as they were. */
void checkContinuation(const KORVINA::InputRecord & present, const ZEK::Path & recordFile) {
	const char * const FUNC_ID = "[ModelImpl::init]";
	const std::string advice = " Start the run again without -r.";
	if (present.m_sections.empty())
		throw ZEK::Exception("The project's inputs could not be recorded, so they cannot be compared with those of "
			"the run to be continued: it is not continued." + advice, FUNC_ID);
	KORVINA::InputRecord recorded;
	KORVINA::InputRecord::ReadFault fault;
	if (!recorded.read(recordFile, &fault)) {
		if (fault.m_kind == KORVINA::InputRecord::ReadFault::Missing)
			throw ZEK::Exception(ZEK::MessageFormatter("The run holds no record of the inputs it was started with ('%1' "
				"is missing): whether the project was changed since cannot be checked, so the run is not "
				"continued; the result files are left as they are.").arg(recordFile).str() + advice, FUNC_ID);
		const std::string why = recordFaultText(fault);
		throw ZEK::Exception(ZEK::MessageFormatter("The record of the inputs the run was started with ('%1') cannot "
			"be read: %2. Whether the project was changed since cannot be checked, so the run is not continued; "
			"the result files are left as they are.").arg(recordFile).arg(why).str() + advice, FUNC_ID);
	}
	const std::vector<std::string> changes = recorded.continuationMismatch(present);
	if (changes.empty())
		return;
	static const std::map<std::string, const char *> SECTION_TEXTS = {
		{ "Init", "the simulation settings (other than the end of the run)" },
		{ "Materials", "the material references" },
		{ "Discretization", "the grid" },
		{ "Conditions", "the conditions" },
		{ "Outputs", "the outputs" },
		{ "Assignments", "the assignments" },
		{ "Assessments", "the assessments" },
	};
	std::string names;
	bool singular = false;
	for (const std::string & c : changes) {
		const auto it = SECTION_TEXTS.find(c);
		names += (names.empty() ? "" : ", ") + (it != SECTION_TEXTS.end() ? std::string(it->second) : "the file '" + c + "'");
		singular = it == SECTION_TEXTS.end() || c == "Discretization";
	}
	throw ZEK::Exception(ZEK::MessageFormatter("The project was changed since the run was started: %1 %2 from "
		"what its results were computed from. A continued run would append rows of the changed project to those of "
		"the old one, so it is not continued; the result files are left as they are. Only the end of the run "
		"(Duration or End) may change for a continued run.").arg(names).arg(changes.size() == 1 && singular ? "differs" : "differ")
		.str() + advice, FUNC_ID);
}

} // namespace


void ModelImpl::init(const ZEK::SolverArgsParser & args) {
	const char * const FUNC_ID = "[ModelImpl::init]";

	const ZEK::Path installDir = args.m_executablePath.parentPath();
	progress(ZEK::MessageFormatter("Executable path:    '%1'\n").arg(args.m_executablePath), FUNC_ID, 2);
	progress(ZEK::MessageFormatter("Install directory   '%1'\n").arg(installDir), FUNC_ID, 2);
	progress(ZEK::MessageFormatter("Project file:       '%1'\n").arg(args.m_projectFile), FUNC_ID, 1);
	progress(ZEK::MessageFormatter("Project directory:  '%1'\n").arg(m_projectDir), FUNC_ID, 2);
	progress(ZEK::MessageFormatter("Output root dir:    '%1'\n").arg(m_dirs.rootDir), FUNC_ID, 1);
	progress("Project specific output directories:\n", FUNC_ID, 2);
	{
		ZEK::MessageIndentor indent;
		progress(ZEK::MessageFormatter("log directory:      '%1'\n").arg(m_dirs.logDir), FUNC_ID, 2);
		progress(ZEK::MessageFormatter("var/data directory: '%1'\n").arg(m_dirs.varDir), FUNC_ID, 2);
		progress(ZEK::MessageFormatter("results directory:  '%1'\n").arg(m_dirs.resultsDir), FUNC_ID, 2);
	}

	// the directory placeholders belong to the program and resolve paths while the project is read
	m_project.m_placeholders["Project Directory"] = m_projectDir;
	m_project.m_placeholders["Install Directory"] = installDir;

	progress(ZEK::MessageFormatter("Reading project file  : %1\n").arg(m_projectFileName), FUNC_ID, 1);
	m_project.readXML(ZEK::Path(m_projectDir.str() + "/" + m_projectFileName));
	progress("Project read successfully.\n", FUNC_ID, 1);
	// what the results are computed from, as read (setup completes the project in memory); a
	// project the writer cannot render gets no record, the reports then say they cannot check it
	KORVINA::InputRecord inputRecord;
	try {
		inputRecord = KORVINA::InputRecord::of(m_project, m_projectDir);
	}
	catch (std::exception & ex) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("No record of the run's inputs: %1").arg(ex.what()),
								  ZEK::MessageType::Warning, FUNC_ID, 1);
	}

	m_continuationHash = continuationHash(inputRecord);
	// a continued run must have been started with the same inputs, checked before any file is touched
	const ZEK::Path recordFile = KORVINA::InputRecord::recordFile(m_dirs.rootDir);
	// the record and the restart data are replaced by every run, fresh or continued
	refuseWriteProtected(recordFile);
	refuseWriteProtected(ZEK::Path(m_dirs.varDir.str() + "/restart.bin"));
	refuseWriteProtectedOwnFiles(m_project, m_dirs.logDir, m_dirs.resultsDir, args.m_restartRequested);
	// a fresh run removes the earlier results it does not write, as the earlier record read now
	// names them: one the user protected refuses it
	m_earlierRun = EarlierRunFiles();
	EarlierRecord earlierRecord;
	std::vector<std::string> killedRunsGeometry;
	if (!args.m_restartRequested) {
		earlierRecord = readEarlierRecord(recordFile);
		// what runs killed before they put their record in place wrote, as those records name it:
		// their temporary files go; where no record is at its name (a killed run's first row had
		// set it aside), also their files they had put in place, whatever the project is called now
		const EarlierRecord killedRuns = killedRunsRecords(recordFile);
		const bool noRecordAtItsName = !earlierRecord.m_read && earlierRecord.m_unreadable.empty();
		// a fresh run killed in its first row after it set the earlier record aside: that record
		// still tells which files below the root are the earlier run's, and goes with them
		if (noRecordAtItsName) {
			const ZEK::Path aside = deadRunsSetAsideRecord(recordFile);
			if (aside.isValid()) {
				earlierRecord = readEarlierRecord(aside);
				m_earlierRun.m_setAsideRecord = aside;
			}
		}
		m_earlierRun.m_killedRunsNames = earlierRecord.m_resultNames;
		for (const std::vector<std::string> * names : std::initializer_list<const std::vector<std::string> *>{
				&earlierRecord.m_geometryNames, &killedRuns.m_resultNames, &killedRuns.m_geometryNames })
			m_earlierRun.m_killedRunsNames.insert(m_earlierRun.m_killedRunsNames.end(), names->begin(), names->end());
		if (noRecordAtItsName && killedRuns.m_read) {
			earlierRecord.m_resultNames.insert(earlierRecord.m_resultNames.end(), killedRuns.m_resultNames.begin(),
											   killedRuns.m_resultNames.end());
			// (a record of an older version named no geometry file: those of the project's name go
			// as before, with those the killed runs name)
			if (earlierRecord.m_read && earlierRecord.m_geometryNames.empty())
				killedRunsGeometry = killedRuns.m_geometryNames;
			else
				earlierRecord.m_geometryNames.insert(earlierRecord.m_geometryNames.end(),
													 killedRuns.m_geometryNames.begin(), killedRuns.m_geometryNames.end());
			earlierRecord.m_read = true;
		}
		for (const ZEK::Path & path : earlierResultsNotWritten(earlierRecord.m_resultNames, m_dirs.resultsDir,
															   outputDefinitionFileNames(m_project)))
			refuseWriteProtected(path);
	}
	// (a fresh run replaces the earlier record with its first row; what runs killed before they put
	// their record in place left beside it goes once the run can no more be refused, with its rows)
	if (args.m_restartRequested) {
		checkContinuation(inputRecord, recordFile);
		// (a refused continuation leaves them as they are, with every other file)
		ODEKIT::SolverSession::settleLeftovers({ m_dirs.rootDir, m_dirs.logDir, m_dirs.varDir, m_dirs.resultsDir });
	}
	else
		refuseUnremovableEarlierRecord(recordFile);

	progress("Path Placeholders\n", FUNC_ID, 2);
	{
		ZEK::MessageIndentor indent;
		for (const auto & placeholder : m_project.m_placeholders)
			progress(ZEK::MessageFormatter("%1 -> %2\n").arg(placeholder.first, 25, std::ios_base::left)
					 .arg(placeholder.second), FUNC_ID, 2);
	}

	m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
	const ZEK::Path userQuantities(m_projectDir.str() + "/quantities.txt");
	if (userQuantities.isFile())
		m_quantityManager.readFromFile(userQuantities);

	// every flux quantity also exists as boundary flux
	std::vector<ZEK::Quantity> fluxQuantities;
	for (const ZEK::Quantity & q : m_quantityManager.quantities())
		if (q.m_type == ZEK::Quantity::FLUX)
			fluxQuantities.push_back(q);
	for (ZEK::Quantity q : fluxQuantities) {
		q.m_type = ZEK::Quantity::BCFLUX;
		m_quantityManager.addQuantity(q);
	}

	setupCalculation(args);
	// the files the run writes and the times it covers tell its results from those of other runs
	if (!inputRecord.m_sections.empty()) {
		for (const OutputFileState & state : m_outputFiles)
			if (state.m_file != nullptr)
				inputRecord.m_resultFiles.emplace_back(state.m_file->m_filename.filename().str(),
													   state.m_file->m_binary ? "binary" : "text");
		for (const PipeOutputFile & pipe : m_interfaceModelOutputs)
			if (pipe.m_file != nullptr)
				inputRecord.m_resultFiles.emplace_back(pipe.m_file->m_filename.filename().str(),
													   pipe.m_file->m_binary ? "binary" : "text");
		// (the geometry file by its name: the next fresh run removes it when it writes another,
		// also when the project was renamed meanwhile)
		if (m_pendingGeoFile != nullptr)
			inputRecord.m_geometryFiles.push_back(m_pendingGeoFile->m_filename.filename().str());
		inputRecord.m_spanStart = intervalStart();
		inputRecord.m_spanEnd = intervalStart() + tEnd();
	}
	if (args.m_restartRequested) {
		m_pendingInputRecord = std::make_shared<const KORVINA::InputRecord>(inputRecord);
		return;
	}
	// the earlier files the first row removes: the results the earlier record names that this run
	// does not write and, where that record was read, the project's geometry files of other grids
	// or the other form; protected ones refuse the run, as a protected geometry file of its own does
	const ZEK::Path ownGeometry = m_pendingGeoFile != nullptr ? m_pendingGeoFile->m_filename : ZEK::Path();
	m_earlierRun.m_recordUnreadable = earlierRecord.m_unreadable;
	m_earlierRun.m_results = earlierResultsNotWritten(earlierRecord.m_resultNames, m_dirs.resultsDir, ownResultFileNames());
	// (the geometry files the record names; a record of an older version names none: then those of
	// the project's name)
	if (earlierRecord.m_read) {
		m_earlierRun.m_geometryFiles = !earlierRecord.m_geometryNames.empty()
			? recordedGeometryFiles(earlierRecord.m_geometryNames, m_dirs.resultsDir, ownGeometry)
			: otherGeometryFiles(m_dirs.resultsDir, m_projectFileName, ownGeometry);
		if (!killedRunsGeometry.empty()) {
			std::vector<ZEK::Path> & files = m_earlierRun.m_geometryFiles;
			for (const ZEK::Path & path : recordedGeometryFiles(killedRunsGeometry, m_dirs.resultsDir, ownGeometry))
				if (std::none_of(files.begin(), files.end(), [&](const ZEK::Path & f) { return f.str() == path.str(); }))
					files.push_back(path);
		}
	}
	if (ownGeometry.isValid())
		refuseWriteProtected(ownGeometry);
	for (const ZEK::Path & path : m_earlierRun.m_results)
		refuseWriteProtected(path);
	for (const ZEK::Path & path : m_earlierRun.m_geometryFiles)
		refuseWriteProtected(path);
	setFreshRunFilesAside(*this, inputRecord, recordFile);
}


std::vector<std::string> ModelImpl::ownResultFileNames() const {
	std::vector<std::string> own;
	for (const OutputFileState & state : m_outputFiles)
		if (state.m_file != nullptr)
			own.push_back(state.m_file->m_filename.filename().str());
	for (const PipeOutputFile & pipe : m_interfaceModelOutputs)
		if (pipe.m_file != nullptr)
			own.push_back(pipe.m_file->m_filename.filename().str());
	return own;
}


namespace {

/*! What a run tells of the earlier run's files it set aside once the output root (named root
	when held) lost its name: they are whole where the directory held is now, each at its name or at
	the path it was set aside or kept as (keptAt, below the root's old name: the files set aside and
	the earlier log files kept aside that could not be put back), in the folder itself when only
	its lock file was changed; where that place cannot be found, so only if the folder was renamed;
	nothing is promised of a folder that was removed. */
std::string earlierFilesLeftInLostRoot(const std::string & root, const std::vector<std::string> & keptAt) {
	const std::string lock = root + "/" + ZEK::OutputRootLock::FILE_NAME;
	const std::string lead = ZEK::MessageFormatter("The run's files could not take the place of the earlier run's, and "
		"the output folder '%1' ").arg(root).str();
	std::string names;
	for (const std::string & path : keptAt) {
		// (one in a folder of the root renamed too, the log folder, by its path there)
		const std::string now = ZEK::OutputRootLock::folderNow(path);
		const std::string name = !now.empty() ? now
			: path.compare(0, root.size() + 1, root + "/") == 0 ? path.substr(root.size() + 1) : path;
		names += (names.empty() ? "'" : ", '") + name + "'";
	}
	// (a folder of the root renamed on its own as well holds its files at their names where it is)
	std::string folders;
	for (const std::pair<std::string, std::string> & folder : ZEK::OutputRootLock::movedFolders(lock)) {
		const std::string name = folder.first.compare(0, root.size() + 1, root + "/") == 0
			? folder.first.substr(root.size() + 1) : folder.first;
		folders += folder.second.empty()
			? ZEK::MessageFormatter(" Its folder '%1' was moved away or removed meanwhile too: the files in it are "
				"not there.").arg(name).str()
			: ZEK::MessageFormatter(" Its folder '%1' was renamed meanwhile too: the files in it are in '%2'.")
				.arg(name).arg(folder.second).str();
	}
	// (a move to another file system is a copy and a removal: the copy holds them)
	if (ZEK::OutputRootLock::lostRootRemoved(lock))
		return lead + "was removed meanwhile, with the earlier run's files in it" + (names.empty() ? std::string(".")
			: "; if it was moved to another file system, the copy the move made holds those not put back under "
			  "the names they were set aside as: " + names + ".");
	const std::string how = (names.empty() ? (folders.empty() ? std::string(", each at its name.")
			: std::string(", every one at its name in its folder."))
		: "; those not put back stayed there under the names they were set aside as: " + names + ".") + folders;
	// (only its lock file was removed or replaced: the folder is where it was)
	if (ZEK::OutputRootLock::lostRootStillNamed(lock))
		return lead + ZEK::MessageFormatter("lost its lock file '%1' meanwhile (removed or replaced). The earlier "
			"run's files are whole in that folder itself").arg(ZEK::OutputRootLock::FILE_NAME).str() + how;
	const std::string now = ZEK::OutputRootLock::lostRootNow(lock);
	if (now.empty())
		return lead + "lost its name meanwhile (renamed or removed). If it was renamed, the earlier run's files are "
			"whole in it" + how;
	return lead + ZEK::MessageFormatter("lost its name meanwhile. The earlier run's files are whole in the folder '%1' "
		"the output folder was renamed to").arg(now).str() + how;
}

/*! What a fresh run tells of the earlier run's files it set aside in folders of the output root
	(its log, results or var folder) once they were renamed on its own (the output root kept its
	name): each folder's present place (folders: the name as the run knew it, the place now), the
	files put back at their names there (back, present paths) and those left under the names they
	were set aside as (left); the log files this run kept the earlier ones of are given back first
	(one that cannot be is named in a warning). */
std::string earlierFilesInRenamedFolders(const ZEK::Path & logDir,
										 const std::vector<std::pair<std::string, std::string>> & folders,
										 const std::vector<std::string> & back, const std::vector<std::string> & left,
										 const std::vector<std::string> & removedFolders,
										 const std::vector<std::string> & leftInRemoved)
{
	ODEKIT::keepEarlierLogFiles(logDir.str() + "/");
	const auto names = [](const std::vector<std::string> & paths) {
		std::string text;
		for (const std::string & path : paths)
			text += (text.empty() ? "'" : ", '") + path + "'";
		return text;
	};
	std::string renamed;
	for (const std::pair<std::string, std::string> & folder : folders)
		renamed += (renamed.empty() ? "" : " and ") + ZEK::MessageFormatter("the folder '%1' was renamed to '%2'")
			.arg(folder.first).arg(folder.second).str();
	for (const std::string & folder : removedFolders)
		renamed += (renamed.empty() ? "" : " and ") + ZEK::MessageFormatter("the folder '%1' was removed").arg(folder).str();
	std::string text = "The run's files could not take the place of the earlier run's, and " + renamed + " meanwhile.";
	if (!back.empty())
		text += " These files of the earlier run are back at their names there: " + names(back) + ".";
	if (!left.empty())
		text += " These could not be put back and stay there under the names they were set aside as: " + names(left)
			+ ".";
	if (!leftInRemoved.empty())
		text += " If a folder removed was moved to another file system, the copy the move made holds these earlier "
			"files under the names they were set aside as: " + names(leftInRemoved) + ".";
	return text;
}

} // namespace


void ModelImpl::putFreshRunRecordInPlace() {
	if (!m_freshRunRecordPending)
		return;
	const char * const FUNC_ID = "[ModelImpl::init]";
	m_freshRunRecordPending = false;
	const std::shared_ptr<ZEK::SafeFileReplacement> record = std::move(m_freshRunRecord);
	m_freshRunRecord.reset();
	const std::shared_ptr<ZEK::SafeFileReplacement> geo = std::move(m_pendingGeoFileReplacement);
	m_pendingGeoFileReplacement.reset();
	const std::shared_ptr<ZEK::SafeFileReplacement> report = std::move(m_pendingGeometryInfo);
	m_pendingGeometryInfo.reset();
	const ZEK::Path recordFile = KORVINA::InputRecord::recordFile(m_dirs.rootDir);
	// the earlier record goes first, so that no record vouches for a mix of both runs' files, and
	// the earlier check point with it: a continuation is offered what this run can continue only;
	// then every file with its first rows takes its place (each written and checked aside before)
	// the earlier run's result files its record names that this run does not write go with it,
	// and the project's geometry files of another grid or form (as the set-up found them)
	const EarlierRunFiles earlierRun = std::move(m_earlierRun);
	m_earlierRun = EarlierRunFiles();
	EarlierFilesAside earlier;
	try {
		earlier.setRecordAside(recordFile, recordFile);
		// (an empty folder at its name stands in the new record's way)
		removeEarlierInputRecord(recordFile);
		if (earlierRun.m_setAsideRecord.isValid())
			earlier.setRecordAside(earlierRun.m_setAsideRecord, recordFile);
		for (const ZEK::Path & path : earlierRun.m_results)
			earlier.setAside(path);
		for (const ZEK::Path & path : earlierRun.m_geometryFiles)
			earlier.setAside(path);
		if (m_dirs.varDir.isValid()) {
			const ZEK::Path restartFile(m_dirs.varDir.str() + "/restart.bin");
			// an empty file in its place until the first check point, as a fresh root holds: a
			// continuation is told that the run stopped before it
			if (earlier.setAside(restartFile)) {
				const int fd = ZEK::OutputRootLock::openFile(restartFile.str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
				if (fd >= 0) {
					::close(fd);
					earlier.taken();
				}
			}
			// (the note of the earlier run's failed check point speaks of that file only)
			earlier.setAside(ODEKIT::SolverControlFramework::restartFailureNotePath(restartFile));
		}
		// the earlier run's log files this run writes anew: those its streams do not write yet (the
		// statistics files open after this row, the summary at the end, one that could not be opened)
		// go with the rest, so that a run ending or killed before it writes them has no earlier
		// run's statistics or summary beside its rows
		if (m_dirs.logDir.isValid())
			for (const std::string & name : earlierLogFileNames()) {
				const ZEK::Path path(m_dirs.logDir.str() + "/" + name);
				if (!ODEKIT::logFileOfThisProcessAt(path.str()))
					earlier.setAside(path);
			}
		if (geo != nullptr) {
			earlier.setAside(m_pendingGeoFileName);
			geo->commit("[ModelImpl::createGeometryFile]");
			earlier.taken();
		}
		for (OutputFileState & state : m_outputFiles)
			if (state.m_file != nullptr && state.m_file->headerAside()) {
				earlier.setAside(state.m_file->m_filename);
				state.m_file->commitHeader();
				earlier.taken();
			}
		for (PipeOutputFile & pipe : m_interfaceModelOutputs)
			if (pipe.m_file != nullptr && pipe.m_file->headerAside()) {
				earlier.setAside(pipe.m_file->m_filename);
				pipe.m_file->commitHeader();
				earlier.taken();
			}
		if (report != nullptr) {
			earlier.setAside(ZEK::Path(m_dirs.resultsDir.str() + "/GeometryInfo.txt"));
			report->commit("[ModelImpl::setupDiscretization]");
			earlier.taken();
		}
	}
	catch (ZEK::Exception & ex) {
		const std::vector<std::string> lost = earlier.putBack();
		// (the log files set up anew give the earlier ones they kept back first, so that what is told
		// below holds for those too: the root or a folder of it lost meanwhile is told)
		if (lost.empty() && m_dirs.logDir.isValid())
			ODEKIT::keepEarlierLogFiles(m_dirs.logDir.str() + "/");
		if (!earlier.leftAside().empty() || EarlierFilesAside::rootLost(recordFile)) {
			// the log files set up anew give the earlier ones they kept back now (no row of this
			// run goes anywhere), so that the text tells where those are too: back at their names
			// in the directory held, or named with the files left there
			std::vector<std::string> keptAt = earlier.leftAside();
			if (m_dirs.logDir.isValid()) {
				ODEKIT::keepEarlierLogFiles(m_dirs.logDir.str() + "/");
				const std::string lock = m_dirs.rootDir.str() + "/" + ZEK::OutputRootLock::FILE_NAME;
				for (const std::string & name : ZEK::OutputRootLock::leftInLostRoot(lock)) {
					const std::string path = m_dirs.rootDir.str() + "/" + name;
					if (std::find(keptAt.begin(), keptAt.end(), path) == keptAt.end())
						keptAt.push_back(path);
				}
			}
			throw ZEK::Exception(ex, earlierFilesLeftInLostRoot(m_dirs.rootDir.str(), keptAt), FUNC_ID);
		}
		// (a folder of the root renamed or removed on its own, where the run kept an earlier file too
		// (the log folder its progress file): told so, never "as it was")
		std::vector<std::pair<std::string, std::string>> renamedFolders = earlier.renamedFolders();
		std::vector<std::string> removedFolders = earlier.removedFolders();
		for (const std::pair<std::string, std::string> & folder
			 : ZEK::OutputRootLock::movedFolders(m_dirs.rootDir.str() + "/" + ZEK::OutputRootLock::FILE_NAME))
		{
			const auto named = [&folder](const std::pair<std::string, std::string> & known) {
				return known.first == folder.first; };
			if (!folder.second.empty() && std::none_of(renamedFolders.begin(), renamedFolders.end(), named))
				renamedFolders.push_back(folder);
			else if (folder.second.empty()
					 && ZEK::OutputRootLock::folderRemoved(folder.first + "/" + ZEK::OutputRootLock::FILE_NAME)
					 && std::find(removedFolders.begin(), removedFolders.end(), folder.first) == removedFolders.end())
				removedFolders.push_back(folder.first);
		}
		if (lost.empty() && (!earlier.backInRenamedFolder().empty() || !earlier.leftInRenamedFolder().empty()
							 || !earlier.leftInRemovedFolder().empty() || !renamedFolders.empty() || !removedFolders.empty()))
			throw ZEK::Exception(ex, earlierFilesInRenamedFolders(m_dirs.logDir, renamedFolders,
								 earlier.backInRenamedFolder(), earlier.leftInRenamedFolder(), removedFolders,
								 earlier.leftInRemovedFolder()), FUNC_ID);
		if (lost.empty())
			throw ZEK::Exception(ex, "The run's files could not take the place of the earlier run's: every file of "
								 "the earlier run was put back as it was.", FUNC_ID);
		std::string names;
		for (const std::string & name : lost)
			names += (names.empty() ? "'" : ", '") + name + "'";
		throw ZEK::Exception(ex, ZEK::MessageFormatter("The run's files could not take the place of the earlier "
			"run's, and these files of the earlier run could not be put back: %1. They are lost; %2").arg(names)
			.arg(earlier.recordLeft() ? "the record of the earlier run's inputs could not be removed (see the "
				"warning): remove it, as it vouches for the files left." : "the record of the earlier run's inputs "
				"was removed, so that it does not vouch for the files left."), FUNC_ID);
	}
	const std::vector<std::string> notRemoved = earlier.drop();
	// what fresh runs killed on the way left of the earlier files they set aside and of their records
	removeKilledRunsFiles(m_dirs.resultsDir, earlierRun.m_killedRunsNames);
	removeStaleSetAsideResults(m_dirs.resultsDir);
	KilledRunFiles::removeLeftFor(recordFile, true);
	removeKilledRunsRecords(recordFile);
	removeSetAsideLogsAndCheckPoints(m_dirs);
	// the log files open since the set-up (the progress file) give the earlier files they kept up
	if (m_dirs.logDir.isValid())
		for (const std::pair<std::string, int> & kept
			 : ODEKIT::dropEarlierFilesOfLogFilesWrittenAnew(m_dirs.logDir.str() + "/"))
			EarlierFilesAside::warnNotRemoved(ZEK::MessageFormatter("Couldn't remove the earlier run's log file, kept "
				"as '%1' while this run's file took its place.").arg(kept.first).str(),
				std::error_code(kept.second, std::generic_category()));
	for (const ZEK::Path & path : earlierRun.m_results)
		if (std::find(notRemoved.begin(), notRemoved.end(), path.str()) == notRemoved.end())
			ZEK::postMessage(ZEK::MessageFormatter("Removed the earlier run's result file '%1': this run does not "
				"write it.\n").arg(path).str(), ZEK::MessageType::Progress, FUNC_ID, 1);
	for (const ZEK::Path & path : earlierRun.m_geometryFiles)
		if (std::find(notRemoved.begin(), notRemoved.end(), path.str()) == notRemoved.end())
			ZEK::postMessage(ZEK::MessageFormatter("Removed the earlier geometry file '%1': this run does not "
				"write it.\n").arg(path).str(), ZEK::MessageType::Progress, FUNC_ID, 1);
	// an earlier record that could not be read names no file: what that run wrote beside this
	// run's files stays, and the user is told which they may be
	if (!earlierRun.m_recordUnreadable.empty()) {
		std::string names;
		for (const std::string & name : filesBesideOwn(m_dirs.resultsDir, ownResultFileNames(), m_projectFileName,
													   m_pendingGeoFileName))
			names += (names.empty() ? "'" : ", '") + name + "'";
		ZEK::postMessage(ZEK::MessageFormatter("The record of the earlier run's inputs '%1' could not be read (%2), so "
			"the files of that run that this run does not write are not known and stay beside its results%3")
			.arg(recordFile).arg(earlierRun.m_recordUnreadable)
			.arg(names.empty() ? std::string(".") : ": " + names + ". Remove those that are the earlier run's.").str(),
			ZEK::MessageType::Warning, FUNC_ID, 1);
	}
	if (record == nullptr)
		return;	// (the set-up told why it could not be written)
	try {
		record->commit(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot write the record of the run's inputs '%1': %2")
			.arg(recordFile).arg(ex.what()), ZEK::MessageType::Warning, FUNC_ID, 1);
	}
}


namespace {

/*! True when no entry is at the name. */
bool noEntryAt(const ZEK::Path & path) {
	struct stat st;
	return ::lstat(path.str().c_str(), &st) != 0 && errno == ENOENT;
}

} // namespace


void ModelImpl::putSetUpFilesInPlaceWhereNoEarlierFiles() {
	if (!m_freshRunRecordPending)
		return;
	if (m_pendingGeoFileReplacement != nullptr && noEntryAt(m_pendingGeoFileName)) {
		m_pendingGeoFileReplacement->commit("[ModelImpl::createGeometryFile]");
		m_pendingGeoFileReplacement.reset();
	}
	for (OutputFileState & state : m_outputFiles)
		if (state.m_file != nullptr && state.m_file->headerAside() && noEntryAt(state.m_file->m_filename))
			state.m_file->commitHeader();
	for (PipeOutputFile & pipe : m_interfaceModelOutputs)
		if (pipe.m_file != nullptr && pipe.m_file->headerAside() && noEntryAt(pipe.m_file->m_filename))
			pipe.m_file->commitHeader();
	if (m_pendingGeometryInfo != nullptr && noEntryAt(ZEK::Path(m_dirs.resultsDir.str() + "/GeometryInfo.txt"))) {
		m_pendingGeometryInfo->commit("[ModelImpl::setupDiscretization]");
		m_pendingGeometryInfo.reset();
	}
}


void ModelImpl::putSetUpFilesInPlace() {
	if (!m_setUpFilesPending)
		return;
	m_setUpFilesPending = false;
	if (m_freshRunRecordPending) {
		putFreshRunRecordInPlace();
		return;
	}
	// a continued run: its result files were cut back with its first rows; the geometry report
	// takes its place, then its record, of the present inputs from its first row on (outputs set
	// up without a record put their headers in place too)
	if (m_pendingGeoFileReplacement != nullptr) {
		const std::shared_ptr<ZEK::SafeFileReplacement> geo = std::move(m_pendingGeoFileReplacement);
		m_pendingGeoFileReplacement.reset();
		geo->commit("[ModelImpl::createGeometryFile]");
	}
	for (OutputFileState & state : m_outputFiles)
		if (state.m_file != nullptr)
			state.m_file->commitHeader();
	for (PipeOutputFile & pipe : m_interfaceModelOutputs)
		if (pipe.m_file != nullptr)
			pipe.m_file->commitHeader();
	if (m_pendingGeometryInfo != nullptr) {
		const std::shared_ptr<ZEK::SafeFileReplacement> report = std::move(m_pendingGeometryInfo);
		m_pendingGeometryInfo.reset();
		report->commit("[ModelImpl::setupDiscretization]");
	}
	writePendingInputRecord();
	// what runs killed before they put their record in place left beside it, and what runs killed
	// while writing this run's result files left beside them (of their names only): a continued run
	// refused once set up (its check point unreadable) leaves them as they are
	KilledRunFiles::removeLeftFor(KORVINA::InputRecord::recordFile(m_dirs.rootDir), true);
	if (m_dirs.resultsDir.isValid())
		for (const std::string & name : ownResultFileNames())
			KilledRunFiles::removeLeftFor(ZEK::Path(m_dirs.resultsDir.str() + "/" + name), true);
	removeSetAsideLogsAndCheckPoints(m_dirs);
}


void ModelImpl::writePendingInputRecord() {
	if (m_pendingInputRecord == nullptr)
		return;
	writeInputRecord(*m_pendingInputRecord, KORVINA::InputRecord::recordFile(m_dirs.rootDir), true);
	m_pendingInputRecord.reset();
}


void ModelImpl::setupCalculation(const ZEK::SolverArgsParser & args) {
	const char * const FUNC_ID = "[ModelImpl::setupCalculation]";
	try {
		progress("Initializing model\n", FUNC_ID);
		ZEK::MessageIndentor indent;

		setupSolverParameter(args);
		setupSaltModel();
		setupEquations();
		setupDefinitions();
		setupMaterials();
		if (m_project.m_init.m_balanceEquationModule.find("Pollutant") != std::string::npos)
			setupPollutants();
		setupClimateData();
		setupConnections();
		setupModules();
		setupAuxiliaryModelData();
		setupQuantities();
		setupDiscretization();
		setupDataStorage();
		setupOutputs(args.m_restartRequested);

		// progress file, written anew also when a run is continued
		const ZEK::Path progressPath(m_dirs.logDir.str() + "/progress.tsv");
		// watched like the statistics files: a write that fails on the way is reported at the end
		m_progressStream = ODEKIT::openLogFile(progressPath, std::ios_base::trunc);
		if (!m_progressStream->is_open())
			throw ZEK::Exception(ZEK::MessageFormatter("Cannot create progress file '%1'.").arg(progressPath), FUNC_ID);
		m_feedback.setup(m_progressStream.get(), t0(), tEnd(), m_projectFileName, t0(), 0, this);

		// state slots read by progress monitors
		m_profileData = ProfileData();
		try {
			m_profileData.m_temperatureIndex = static_cast<int>(
						resolveReadQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "Temperature")));
		}
		catch (ZEK::Exception &) {}
		m_rangeTemperatureIndex = m_profileData.m_temperatureIndex;
		m_rangeTemperatureMin = KORVINA::PhysicalRange::minimum(KORVINA::PhysicalRange::Temperature);
		// the entered temperatures end at 200 C, but sources (sun, heat exchangers) may lift a
		// construction above them: only a temperature no construction reaches ends the run
		m_rangeTemperatureMax = SOLUTION_TEMPERATURE_MAX;
		try {
			const int rh = static_cast<int>(resolveReadQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "RelativeHumidity")));
			const int mmd = static_cast<int>(resolveReadQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "MoistureMassDensity")));
			const int pv = static_cast<int>(resolveReadQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "VaporPressure")));
			const int ohw = static_cast<int>(resolveReadQuantityIndex(
							ZEK::Quantity(ZEK::Quantity::STATE, "OverhygroscopicWaterMassDensity")));
			m_profileData.m_relativeHumidityIndex = rh;
			m_profileData.m_moistureMassDensityIndex = mmd;
			m_profileData.m_vaporPressureIndex = pv;
			m_profileData.m_overhygroscopicWaterIndex = ohw;
		}
		catch (ZEK::Exception &) {}
		m_profileData.m_elementStates = &m_elementStates;
		m_profileData.m_tEnd = tEnd();

		progress("Composing initial condition vector\n", FUNC_ID);
		m_y0.resize(m_n);
		for (unsigned int i = 0; i < static_cast<unsigned int>(m_nElements); ++i)
			m_moduleBE->setInitialConditions(i, m_y0.data() + i*m_nBalanceEquations);

		progress("Input value checks\n", FUNC_ID);
		{
			ZEK::MessageIndentor checkIndent;
			progress("Checking modules for runtime exceptions before starting calculation.\n", FUNC_ID);
			for (unsigned int i = 0; i < static_cast<unsigned int>(m_nElements); ++i)
				m_moduleBE->prepareCalculations(i);
			progress("Checking sources for runtime exceptions before starting calculation.\n", FUNC_ID);
			for (std::unique_ptr<AbstractModuleSource> & source : m_sourceModules)
				for (unsigned int i = 0; i < static_cast<unsigned int>(m_nElements); ++i)
					source->prepareCalculations(i);
			progress("Checking flux modules for runtime exceptions before starting calculation.\n", FUNC_ID);
			for (std::unique_ptr<AbstractModuleFlux> & flux : m_fluxModules) {
				const bool boundaryModule = flux->isBoundaryFlux();
				for (unsigned int k = 0; k < m_sides.size(); ++k) {
					if (boundaryModule == (m_sides[k].m_interface != nullptr))
						flux->prepareCalculations(k);
				}
			}
		}
		m_y = m_y0;
		m_t = -1;
		m_tChanged = false;
		m_yChanged = false;
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error during model setup.", FUNC_ID);
	}
}


void ModelImpl::setupEquations() {
	setupEquations(ModuleRegistry::createModuleBE(m_project.m_init.m_balanceEquationModule));
}


void ModelImpl::setupEquations(AbstractModuleBE * module) {
	const char * const FUNC_ID = "[ModelImpl::setupEquations]";
	m_moduleBE.reset(module);

	progress("\n", FUNC_ID);
	progress("Instantiating Balance Equation Module:\n", FUNC_ID);
	ZEK::MessageIndentor indent;
	progress(ZEK::MessageFormatter("'%1' [%2]\n").arg(m_moduleBE->description())
			 .arg(m_project.m_init.m_balanceEquationModule), FUNC_ID);
	try {
		m_moduleBE->checkParameters();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error initializing BE module.", FUNC_ID);
	}

	ZEK::MessageIndentor indent2;
	m_nBalanceEquations = m_moduleBE->balanceEquationCount();
	progress(ZEK::MessageFormatter("%1 balance equation(s)\n").arg(m_nBalanceEquations), FUNC_ID, 2);
	m_balanceEquationTypes.assign(m_nBalanceEquations, 0);
	if (m_nBalanceEquations > 0)
		m_moduleBE->balanceEquationTypes(m_balanceEquationTypes.data());

	m_balanceFlags = 0;
	for (int code : m_balanceEquationTypes)
		m_balanceFlags |= static_cast<unsigned int>(code);
	if (ModuleRegistry::hasConvectiveAirFlow(m_project.m_init.m_balanceEquationModule))
		m_balanceFlags |= BE_AIR;

	m_balanceEquationIndex.clear();
	for (unsigned int i = 0; i < m_nBalanceEquations; ++i)
		m_balanceEquationIndex[static_cast<unsigned int>(m_balanceEquationTypes[i])] = i;
}


void ModelImpl::setupModules() {
	const char * const FUNC_ID = "[ModelImpl::setupModules]";
	progress("\n", FUNC_ID);
	progress("Module Setup\n", FUNC_ID);
	ZEK::MessageIndentor indent;

	const KORVINA::Init & init = m_project.m_init;
	const bool anisotropic = ModuleRegistry::isAnisotropicBEModule(init.m_balanceEquationModule);

	std::set<std::string> fluxIds;
	ModuleRegistry::retrieveTransportFluxModuleIdentifiers(m_balanceFlags, anisotropic, fluxIds);
	progress("Selecting standard flux modules:\n", FUNC_ID);
	for (const std::string & id : fluxIds)
		progress(ZEK::MessageFormatter("  %1\n").arg(id), FUNC_ID);

	std::set<std::string> bcFluxIds;
	for (const KORVINA::BoundaryCond & bc : m_project.m_conditions.m_boundaryConditions)
		ModuleRegistry::retrieveBoundaryFluxModuleIdentifier(bc, m_balanceFlags, anisotropic, bcFluxIds);
	if (bcFluxIds.empty()) {
		progress("No boundary conditions parameterized.\n", FUNC_ID);
	}
	else {
		progress("Selecting standard boundary flux modules:\n", FUNC_ID);
		for (const std::string & id : bcFluxIds) {
			progress(ZEK::MessageFormatter("  %1\n").arg(id), FUNC_ID);
			fluxIds.insert(id);
		}
	}

	if (!init.m_fluxModules.empty()) {
		progress("Selecting user-defined flux modules:\n", FUNC_ID);
		applyUserModules(init.m_fluxModules, fluxIds, FUNC_ID);
	}

	progress("Instantiating flux modules\n", FUNC_ID);
	for (const std::string & id : fluxIds) {
		m_fluxModules.emplace_back(m_createFluxModule(id));
		try {
			m_fluxModules.back()->checkParameters();
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error initializing module.", FUNC_ID);
		}
	}
	orderModules(m_fluxModules);
	listModules(m_fluxModules, FUNC_ID);

	// without field conditions there are no sources, user source modules included
	if (!m_project.m_conditions.m_fieldConditions.empty()) {
		std::set<std::string> sourceIds;
		progress("Selecting standard source modules:\n", FUNC_ID);
		for (const KORVINA::FieldCond & fc : m_project.m_conditions.m_fieldConditions) {
			std::string keyword;
			try {
				keyword = KORVINA::KeywordList::Keyword("FieldCond::condition_t", fc.m_type);
			}
			catch (ZEK::Exception &) {
				keyword = std::to_string(static_cast<int>(fc.m_type));
			}
			progress(ZEK::MessageFormatter("  %1\n").arg(keyword), FUNC_ID);
			ModuleRegistry::retrieveSourceModuleIdentifier(fc, m_balanceFlags, sourceIds);
		}
		if (!init.m_sourceModules.empty()) {
			progress("Selecting user-defined source modules:\n", FUNC_ID);
			applyUserModules(init.m_sourceModules, sourceIds, FUNC_ID);
		}
		progress("Instantiating source modules\n", FUNC_ID);
		for (const std::string & id : sourceIds) {
			m_sourceModules.emplace_back(m_createSourceModule(id));
			try {
				m_sourceModules.back()->checkParameters();
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, "Error initializing module.", FUNC_ID);
			}
		}
		orderModules(m_sourceModules);
		listModules(m_sourceModules, FUNC_ID);
	}
}


unsigned int ModelImpl::resolveQuantityIndex(const ZEK::Quantity & quantity) const {
	const char * const FUNC_ID = "[ModelImpl::resolveQuantityIndex]";
	const std::vector<QuantityKey> * list = nullptr;
	switch (quantity.m_type) {
		case ZEK::Quantity::STATE :		list = &m_stateQuantities; break;
		case ZEK::Quantity::FLUX :		list = &m_fluxQuantities; break;
		case ZEK::Quantity::BCFLUX :	list = &m_boundaryFluxQuantities; break;
		case ZEK::Quantity::SOURCE :	list = &m_sourceQuantities; break;
		default :
			throw ZEK::Exception(ZEK::MessageFormatter("Unknown quantity %1 of type '%2' found. Not implemented yet!")
								 .arg(quantity.m_name).arg(static_cast<int>(quantity.m_type)), FUNC_ID);
	}
	for (std::size_t i = 0; i < list->size(); ++i) {
		const QuantityKey & key = (*list)[i];
		if (key.m_type == quantity.m_type && key.m_name == quantity.m_name)
			return static_cast<unsigned int>(i);
	}
	throw ZEK::Exception(ZEK::MessageFormatter("Quantity with ID name '%1' is not defined or not being calculated "
											   "with the currently selected set of calculation modules.")
						 .arg(quantity.m_name), FUNC_ID);
}


unsigned int ModelImpl::resolveReadQuantityIndex(const ZEK::Quantity & quantity) {
	const unsigned int index = resolveQuantityIndex(quantity);
	if (quantity.m_type == ZEK::Quantity::STATE)
		recordStateRead(index);
	return index;
}


void ModelImpl::recordStateRead(unsigned int slot) {
	if (slot >= m_stateReads.size())
		m_stateReads.resize(std::max<std::size_t>(slot + 1, m_stateQuantities.size()), 0);
	m_stateReads[slot] = 1;
}


void ModelImpl::printVersionStrings() {
	const char * const FUNC_ID = "[ModelImpl::printVersionStrings]";
	ZEK::Version::printCompilerVersion();
	progress("\n", FUNC_ID);
	static const char * const VERSIONS[][2] = {
		{ "Korvina model and file format library version", "6.1.8" },
		{ "Material model and file format library version", "6.2.0" },
		{ "ZEK library version", "5.0.0" },
		{ "TABLO library version", "7.1.5" },
		{ "WTX library version", "1.1.1" },
		{ "MIRKA library version", "1.3.1" },
		{ "OSTRA library version", "1.6.0" },
		{ "Salt library version", "1.0.0" },
		{ "Pollutant library version", "1.3.0" }
	};
	for (const auto & line : VERSIONS)
		progress(ZEK::MessageFormatter("%1%2\n").arg(line[0], 49, std::ios_base::left).arg(line[1]), FUNC_ID);
	progress("\n", FUNC_ID);
}

} // namespace KORVINA_MODEL
