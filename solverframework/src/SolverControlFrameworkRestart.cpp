// The restart file of SolverControlFramework: writer, reader and listing.

#include "ODEKIT/SolverControlFramework.h"

#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/SafeFileReplacement.h>

#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

namespace {

/*! Length of the block header: t (8 bytes) and count (4 bytes). */
const std::int64_t BLOCK_HEADER_SIZE = 12;

/*! What the note of a failed restart block beside the file says (a general text when the note
	itself could not be written whole); empty without a note. */
std::string restartFailureNote(const ZEK::Path & restartFile) {
	std::ifstream in(std::filesystem::u8path(SolverControlFramework::restartFailureNotePath(restartFile).str()));
	if (!in.is_open())
		return std::string();
	std::string reason;
	// (the run that failed named the reason on its closing lines, and in its screen log if it could)
	if (!std::getline(in, reason) || in.eof() || reason.empty())
		return ZEK::MessageFormatter("Couldn't write file '%1'. Its reason could not be written to the note '%2' "
			"either (a full disk, say); the closing lines of that run named it.").arg(restartFile)
			.arg(SolverControlFramework::restartFailureNotePath(restartFile)).str();
	return reason;
}

/*! For a restart file in the var folder of an output root: that a solver run holds the root now
	(its check points are still to come); empty when none does. */
std::string runningRunNote(const ZEK::Path & restartFile) {
	const std::filesystem::path root = std::filesystem::u8path(restartFile.str()).parent_path().parent_path();
	const long pid = root.empty() ? 0 : ZEK::OutputRootLock::holder(root.u8string());
	if (pid <= 0)
		return std::string();
	return ZEK::MessageFormatter(" A solver run or FMU instance (process %1) is writing into this output root now: a "
		"solver run writes its check points as it goes on.").arg(std::to_string(pid)).str();
}

void postRestartError(const std::string & msg) {
	ZEK::postMessage(msg, ZEK::MessageType::Error, std::string(), -1);
}

/*! True for an existing entry that is not a regular file: opening a pipe or a device for reading would
	wait for a writer. */
bool isOtherThanRegularFile(const ZEK::Path & path) {
	std::error_code ec;
	const std::filesystem::file_status status = std::filesystem::status(path.str(), ec);
	return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

/*! True for a regular file at the name (not a link, which the run replaces) that the user marked
	read-only or that this user may not write. */
bool isWriteProtectedFile(const ZEK::Path & path) {
	struct stat st;
	if (::lstat(path.str().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
		return false;
	return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
		|| (::access(path.str().c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM));
}

std::string notRegularRestartFile(const ZEK::Path & path) {
	return ZEK::MessageFormatter("The restart file '%1' is not a regular file.").arg(path).str();
}

/*! Restart time format: fixed with 3 decimals in 6 characters and the unit. */
std::string restartTimeText(double t) {
	double value = t;
	const char * unit = " s";
	if (t < 60) {
		value = t;
		unit = " s";
	}
	else if (t < 3600) {
		value = t/60;
		unit = " min";
	}
	else if (t < 86400) {
		value = t/3600;
		unit = " h";
	}
	else if (t < 31536000) {
		value = t/86400;
		unit = " d";
	}
	else {
		value = t/31536000;
		unit = " a";
	}
	std::ostringstream strm;
	strm << std::fixed << std::setprecision(3) << std::setw(6) << value << unit;
	return strm.str();
}

/*! 64-bit FNV-1a over bytes, continued from hash. */
std::uint64_t fnv1a(const void * data, std::size_t size, std::uint64_t hash) {
	const unsigned char * bytes = static_cast<const unsigned char *>(data);
	for (std::size_t i = 0; i < size; ++i) {
		hash ^= bytes[i];
		hash *= 1099511628211ull;
	}
	return hash;
}

const std::uint64_t FNV_OFFSET = 14695981039346656037ull;

/*! Checksum of a block: over t, count and the values before the checksum word. */
std::uint64_t blockChecksum(double t, std::uint32_t count, const double * y, unsigned int n,
							const double * modelData, std::size_t modelDoubles)
{
	std::uint64_t hash = fnv1a(&t, sizeof(double), FNV_OFFSET);
	hash = fnv1a(&count, sizeof(std::uint32_t), hash);
	hash = fnv1a(y, n*sizeof(double), hash);
	if (modelDoubles > 0)
		hash = fnv1a(modelData, modelDoubles*sizeof(double), hash);
	return hash;
}

/*! Writes one block: t, count and the values, the last of which holds the block's checksum. */
void writeBlock(std::ostream & out, double t, std::uint32_t count, const double * y, unsigned int n,
				const std::vector<double> & modelData)
{
	const std::uint64_t checksum = blockChecksum(t, count, y, n, modelData.data(), modelData.size());
	out.write(reinterpret_cast<const char *>(&t), sizeof(double));
	out.write(reinterpret_cast<const char *>(&count), sizeof(std::uint32_t));
	out.write(reinterpret_cast<const char *>(y), static_cast<std::streamsize>(n*sizeof(double)));
	if (!modelData.empty())
		out.write(reinterpret_cast<const char *>(modelData.data()),
				  static_cast<std::streamsize>(modelData.size()*sizeof(double)));
	out.write(reinterpret_cast<const char *>(&checksum), sizeof(std::uint64_t));
}

/*! The one warning of restart data that cannot be written, at the set-up or at a check point
	(tried again at the next one unless last is set: the run stops after it). */
void warnOfRestartWriteFailure(const ZEK::Path & restartFile, const std::string & reason, const char * funcId,
							   bool last)
{
	ZEK::postMessage(ZEK::MessageFormatter(last ? "Cannot write restart file '%1'." : "Cannot write restart file '%1', "
		"trying again shortly.").arg(restartFile).str() + " " + reason, ZEK::MessageType::Warning, funcId, 1);
}

/*! True when the last of the count values read after t holds the checksum of the block. */
bool checksumMatches(double t, std::uint32_t count, const std::vector<double> & values) {
	if (count == 0 || values.size() < count)
		return false;
	std::uint64_t stored = 0;
	std::memcpy(&stored, &values[count - 1], sizeof(std::uint64_t));
	return stored == blockChecksum(t, count, values.data(), count - 1, nullptr, 0);
}

} // namespace


void SolverControlFramework::appendRestartInfo(double t, const double * y, bool last) {
	const char * const FUNC_ID = "[SolverControlFramework::appendRestartInfo]";
	if (!m_restartFilename.isValid() || m_model == nullptr)
		return;
	// the statistics rows up to the check point are in their files before it is written: a run
	// killed right after it keeps them, and a continuation from it finds them
	flushStatistics();

	const unsigned int n = m_model->n();
	const std::size_t modelDoubles = m_model->serializationSize()/8;
	// the state, the model's data and the checksum word
	const std::uint32_t count = static_cast<std::uint32_t>(n + modelDoubles + 1);
	std::vector<double> modelData(modelDoubles, 0.0);
	if (modelDoubles > 0) {
		void * dataPtr = modelData.data();
		m_model->serialize(dataPtr);
	}

	const std::string path = m_restartFilename.str();
	const ZEK::Path backupPath = m_restartFilename + ".bak";
	// every ten minutes of wall-clock time the last complete file becomes the backup
	bool makeBackup = m_restartFileClock.elapsed() > 600000 && m_restartFilename.isFile();

	// (the first block of a fresh run replaces an earlier run's file whole)
	if (m_restartMode == 2 && !m_restartFileOfEarlierRun) {
		// all blocks are kept: the file is continued; the history is copied, never moved away
		if (makeBackup) {
			// a new file in the backup's place (a copy of the output folder made with hard links keeps its own)
			std::string ignored;
			copyFile(m_restartFilename, backupPath, ignored);
			m_restartFileClock.start();
		}
		// whole blocks only: a block cut short (a killed run, a failed write that could not be cut
		// off again) would misalign every block after it
		const std::uintmax_t blockLength = 8u*count + static_cast<std::uintmax_t>(BLOCK_HEADER_SIZE);
		std::error_code ec;
		std::uintmax_t oldSize = std::filesystem::file_size(std::filesystem::u8path(path), ec);
		if (ec)
			oldSize = 0;
		const std::uintmax_t kept = oldSize - oldSize % blockLength;
		// the run's own file: one of one name is continued in place, one shared with a backup
		// through a hard link or a link at the name becomes a file of its own first, so that the
		// new block (and cutting a failed one off again) leaves the backup or the linked file as it was
		std::ofstream out;
		std::string reason;
		if (!ZEK::SafeFileReplacement::openAsNewFile(out, m_restartFilename, kept, reason)) {
			noteRestartWriteFailure(reason, FUNC_ID, last);
			return;
		}
		errno = 0;
		writeBlock(out, t, count, y, n, modelData);
		out.flush();
		const bool written = out.good();
		int error = written ? 0 : errno;
		out.close();
		if (written && out.fail())
			error = errno;
		if (!written || out.fail()) {
			// the file is the run's own now: the partly written block is cut off where it is
			std::string failure = ZEK::SafeFileReplacement::withReason(
				ZEK::MessageFormatter("Couldn't write file '%1'.").arg(m_restartFilename).str(), error);
			{
				// (cut in the directory held: what has the name once the root lost it is not this run's)
				const ZEK::OutputRootLock::Place place(path);
				place.resize(kept, ec);
			}
			if (ec)
				failure += " " + ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Couldn't cut "
					"file '%1' back to its complete blocks.").arg(m_restartFilename).str(), ec.value())
					+ " The next block written cuts it.";
			noteRestartWriteFailure(failure, FUNC_ID, last);
			return;
		}
		m_lastRestartBlock = restartClockNow();
		noteRestartWritten();
		return;
	}

	// modes 0 and 1 (and a fresh run's first block): the new content goes to a new file that
	// replaces the old one when complete
	std::string failure;
	try {
		ZEK::SafeFileReplacement replacement(m_restartFilename, true);	// a backup's copy stays
		std::ofstream out;
		errno = 0;
		if (!ZEK::openOutputFileStream(out, replacement.createTemporary(FUNC_ID), std::ios_base::binary | std::ios_base::trunc)) {
			failure = ZEK::SafeFileReplacement::withReason(
				ZEK::MessageFormatter("Couldn't write file '%1'.").arg(m_restartFilename).str(), errno);
		}
		else {
			errno = 0;
			writeBlock(out, t, count, y, n, modelData);
			out.flush();
			int error = out.good() ? 0 : errno;
			out.close();
			if (out.fail() && error == 0)
				error = errno;
			if (out.fail())
				failure = ZEK::SafeFileReplacement::withReason(
					ZEK::MessageFormatter("Couldn't write file '%1'.").arg(m_restartFilename).str(), error);
		}
		if (failure.empty()) {
			if (makeBackup) {
				// copied, so that the restart file stays even when the replacement fails (to a new file
				// in the backup's place)
				std::string ignored;
				copyFile(m_restartFilename, backupPath, ignored);
				m_restartFileClock.start();
			}
			replacement.commit(FUNC_ID);
			m_lastRestartBlock = restartClockNow();
		}
	}
	catch (ZEK::Exception & ex) {
		failure = ex.what();
		if (failure.empty())
			failure = ZEK::MessageFormatter("Couldn't write file '%1'.").arg(m_restartFilename).str();
	}
	// (the replacement's temporary file is gone here: its room may take the note)
	if (failure.empty()) {
		m_restartFileOfEarlierRun = false;
		noteRestartWritten();
	}
	else
		noteRestartWriteFailure(failure, FUNC_ID, last);
}


void SolverControlFramework::noteRestartWriteFailure(const std::string & reason, const char * funcId, bool last) {
	// a root that lost its name is no failure to write a check point: the run ends here, told
	// of no block tried again
	ZEK::OutputRootLock::checkPlace(m_restartFilename.str());
	// warned of at the first failure only: the outputs after it try again quietly, and the run's
	// closing lines name the last reason
	if (m_restartWriteFailure.empty())
		warnOfRestartWriteFailure(m_restartFilename, reason, funcId, last);
	m_restartWriteFailure = reason;
	// a small file of its own beside the restart file: a continued run names the true state
	// (a note that cannot be made is named with the failure, on the run's closing lines: a
	// continued run cannot tell then why the restart file holds no check point)
	const ZEK::Path notePath = restartFailureNotePath(m_restartFilename);
	// (a new file: an earlier note a copy of the folder shares through a hard link stays with it)
	std::ofstream note;
	std::string noteFailure;
	if (!ZEK::SafeFileReplacement::openAsNewFile(note, notePath, 0, noteFailure)) {
		m_restartWriteFailure += " " + ZEK::MessageFormatter("Couldn't create the note '%1' of this failure "
			"either.").arg(notePath).str() + " " + noteFailure;
	}
	else {
		errno = 0;
		note << reason << '\n';
		note.flush();
		int error = note.good() ? 0 : errno;
		note.close();
		if (note.fail()) {
			if (error == 0)
				error = errno;
			m_restartWriteFailure += " " + ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter(
				"Couldn't write the reason to the note '%1' of this failure.").arg(notePath).str(), error);
		}
	}
	m_restartFailureNoteGone = false;
}


void SolverControlFramework::noteRestartWritten() {
	m_restartWriteFailure.clear();
	if (m_restartFailureNoteGone)
		return;
	// (through the output root held: in a root that lost its name nothing is removed, and the run
	// fails saying so)
	std::error_code ec;
	ZEK::OutputRootLock::removeByName(restartFailureNotePath(m_restartFilename).str(), ec);
	m_restartFailureNoteGone = !ec;
}


double SolverControlFramework::restartClockNow() const {
	if (m_restartClock)
		return m_restartClock();
	return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}


void SolverControlFramework::startRestartPeriod() {
	m_lastRestartBlock = restartClockNow();
}


bool SolverControlFramework::restartBlockDue() const {
	if (m_restartMode == 0)
		return false;
	// a failed write leaves the last block time, so the next output tries again
	return m_restartRealtimeDt <= 0 || restartClockNow() - m_lastRestartBlock >= m_restartRealtimeDt*1000;
}


void SolverControlFramework::startRestartFile() {
	const char * const FUNC_ID = "[SolverControlFramework::restart]";
	m_restartWriteFailure.clear();
	m_restartFileOfEarlierRun = false;
	if (!m_restartFilename.isValid())
		return;
	namespace fs = std::filesystem;
	const fs::path path = fs::u8path(m_restartFilename.str());
	std::error_code ec;
	const bool earlier = fs::exists(fs::symlink_status(path, ec));
	// an earlier run's file and the note of its failed check point stay until this run's first
	// block replaces the file (which removes the note); a note beside no file speaks of nothing
	m_restartFailureNoteGone = false;
	if (!earlier) {
		std::error_code noteError;
		ZEK::OutputRootLock::removeByName(restartFailureNotePath(m_restartFilename).str(), noteError);
		m_restartFailureNoteGone = !noteError;
	}
	std::string failure;
	try {
		ZEK::SafeFileReplacement replacement(m_restartFilename, true);	// a backup's copy stays
		// (opened only to see that the file can be replaced: the earlier file stays untouched)
		replacement.open(FUNC_ID);
		if (!earlier)
			replacement.commit(FUNC_ID);
		else
			m_restartFileOfEarlierRun = true;
		return;
	}
	catch (ZEK::Exception & ex) {
		failure = ex.what();
	}
	// a root that lost its name is no failure to write a check point: the run ends here
	ZEK::OutputRootLock::checkPlace(m_restartFilename.str());
	// a file the user marked read-only is never replaced: the run is refused
	if (isWriteProtectedFile(m_restartFilename))
		throw ZEK::Exception(failure, FUNC_ID);
	m_restartFileOfEarlierRun = earlier;
	// told once, as the check points tell it: the first check point failing too keeps quiet (and
	// notes its failure beside the file; an earlier run's file and note stay as they are until then)
	warnOfRestartWriteFailure(m_restartFilename, failure, FUNC_ID, false);
	m_restartWriteFailure = failure;
}


bool SolverControlFramework::copyFile(const ZEK::Path & source, const ZEK::Path & target, std::string & reason) {
	const char * const FUNC_ID = "[SolverControlFramework::restart]";
	reason.clear();
	try {
		if (isOtherThanRegularFile(source)) {
			reason = ZEK::MessageFormatter("Couldn't read file '%1': it is not a regular file.").arg(source).str();
			return false;
		}
		std::ifstream in;
		errno = 0;
		if (!ZEK::openInputFileStream(in, source, std::ios_base::binary)) {
			reason = ZEK::SafeFileReplacement::withReason(
				ZEK::MessageFormatter("Couldn't open file '%1'.").arg(source).str(), errno);
			return false;
		}
		// the run's own file: a backup sharing it through a hard link keeps the old one
		ZEK::SafeFileReplacement replacement(target, true);
		std::ostream & out = replacement.open(FUNC_ID);
		errno = 0;
		out << in.rdbuf();
		if (in.bad()) {
			reason = ZEK::SafeFileReplacement::withReason(
				ZEK::MessageFormatter("Couldn't read file '%1'.").arg(source).str(), errno);
			return false;
		}
		replacement.commit(FUNC_ID);
		return true;
	}
	catch (ZEK::Exception & ex) {
		reason = ex.what();
		return false;
	}
}


bool SolverControlFramework::readRestartInfo(int selection, double t, double & tBlock, double * values,
											 std::ostream * copy)
{
	if (isOtherThanRegularFile(m_restartFilename)) {
		postRestartError(notRegularRestartFile(m_restartFilename));
		return false;
	}
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, m_restartFilename, std::ios_base::binary)) {
		postRestartError(ZEK::MessageFormatter("Cannot open restart file '%1' for reading.").arg(m_restartFilename).str());
		return false;
	}
	// the state, the model's data and the checksum word
	const std::uint32_t expected = static_cast<std::uint32_t>(m_model->n() + m_model->serializationSize()/8 + 1);
	// a run stopped before its first check point leaves an empty file (or a first block cut short)
	in.seekg(0, std::ios_base::end);
	const std::int64_t restartFileSize = static_cast<std::int64_t>(in.tellg());
	in.seekg(0, std::ios_base::beg);
	// (without a note nothing tells a run stopped early from a check point whose note was lost too)
	std::string noCheckPoint = ZEK::MessageFormatter("The restart file '%1' holds no check point: either the "
		"run stopped before its first check point or its check point could not be written. Start the run "
		"again without -r.").arg(m_restartFilename).str();
	// the run wrote its rows, but its check point failed (a full disk): that is said, not a stop
	const std::string failureNote = restartFailureNote(m_restartFilename);
	if (!failureNote.empty())
		noCheckPoint = ZEK::MessageFormatter("The restart file '%1' holds no check point: the last check point "
			"could not be written: %2 Start the run again without -r.").arg(m_restartFilename).arg(failureNote).str();
	if (restartFileSize >= 0 && restartFileSize < BLOCK_HEADER_SIZE) {
		postRestartError(noCheckPoint);
		return false;
	}

	double tFirst = 0;
	std::uint32_t count = 0;
	in.read(reinterpret_cast<char *>(&tFirst), sizeof(double));
	in.read(reinterpret_cast<char *>(&count), sizeof(std::uint32_t));
	if (!in) {
		postRestartError(ZEK::MessageFormatter("Failed to read first block in restart file '%1'.")
						 .arg(m_restartFilename).str());
		return false;
	}
	// the first block is read whole: its checksum tells a block of another model from one written
	// without a checksum
	const std::int64_t blockLength = 8*static_cast<std::int64_t>(count) + BLOCK_HEADER_SIZE;
	if (count == 0 || (restartFileSize >= 0 && restartFileSize < blockLength)) {
		if (count == expected || count == 0) {
			postRestartError(noCheckPoint);
			return false;
		}
		postRestartError(ZEK::MessageFormatter("Size mismatch between restart file (n = %1) and size returned by "
											   "model (n = %2)").arg(count).arg(expected).str());
		return false;
	}
	const std::streamsize valueBytes = static_cast<std::streamsize>(count)*static_cast<std::streamsize>(sizeof(double));
	std::vector<double> block(count);
	in.read(reinterpret_cast<char *>(block.data()), valueBytes);
	if (!in) {
		postRestartError(ZEK::MessageFormatter("Failed to read first block in restart file '%1'.")
						 .arg(m_restartFilename).str());
		return false;
	}
	if (count != expected) {
		if (count + 1 == expected && !checksumMatches(tFirst, count, block))
			// blocks of this model's size without their checksum word: written before blocks were checked
			postRestartError(ZEK::MessageFormatter("The restart file '%1' holds no checksums (it was written by an "
				"older solver version), so its data cannot be checked. Start the run again without -r.")
				.arg(m_restartFilename).str());
		else
			postRestartError(ZEK::MessageFormatter("Size mismatch between restart file (n = %1) and size returned by "
												   "model (n = %2)").arg(count).arg(expected).str());
		return false;
	}
	// a block whose checksum does not match is refused, naming its time and number
	auto checked = [&](double tk, std::int64_t index) {
		if (checksumMatches(tk, count, block))
			return true;
		postRestartError(ZEK::MessageFormatter("Restart file '%1': the checksum of block #%2 (t = %3 s) does not "
			"match its data: the file is damaged. Start the run again without -r.")
			.arg(m_restartFilename).arg(static_cast<int>(index + 1)).arg(tk).str());
		return false;
	};
	// the caller's buffer holds the values without the checksum word
	auto deliver = [&]() { std::copy(block.begin(), block.end() - 1, values); };

	if (selection == -1) {
		// the last complete block: a run killed while appending may have left a block cut short
		in.seekg(0, std::ios_base::end);
		const std::int64_t fileSize = static_cast<std::int64_t>(in.tellg());
		const std::int64_t completeBlocks = fileSize > 0 ? fileSize/blockLength : 0;
		in.seekg(static_cast<std::streamoff>((completeBlocks - 1)*blockLength), std::ios_base::beg);
		if (!in)
			postRestartError("Error seeking.");
		double tLast = 0;
		std::uint32_t countLast = 0;
		in.read(reinterpret_cast<char *>(&tLast), sizeof(double));
		in.read(reinterpret_cast<char *>(&countLast), sizeof(std::uint32_t));
		if (in && countLast == count)
			in.read(reinterpret_cast<char *>(block.data()), valueBytes);
		if (!in || countLast != count) {
			postRestartError("Error reading last block in restart file.");
			return false;
		}
		if (!checked(tLast, completeBlocks - 1))
			return false;
		deliver();
		tBlock = tLast;
		if (copy != nullptr) {
			// the complete blocks only, so that blocks appended later stay aligned
			in.clear();
			in.seekg(0, std::ios_base::beg);
			std::vector<char> bytes(static_cast<std::size_t>(blockLength));
			for (std::int64_t b = 0; b < completeBlocks && in.read(bytes.data(), blockLength); ++b)
				copy->write(bytes.data(), blockLength);
		}
		return true;
	}

	// selection -2: the last block whose time is not after t - 1e-10 and that has a successor (the
	// first block for a time before it)
	if (!checked(tFirst, 0))
		return false;
	deliver();
	in.seekg(0, std::ios_base::beg);
	double tKept = tFirst;
	std::int64_t k = 0;
	for (;;) {
		double tk = 0;
		in.read(reinterpret_cast<char *>(&tk), sizeof(double));
		if (!in) {
			postRestartError(ZEK::MessageFormatter("Error reading block after time t = %1 in restart file.").arg(tKept).str());
			return false;
		}
		if (tk > t - 1e-10) {
			tBlock = tKept;
			return true;
		}
		std::uint32_t countK = 0;
		in.read(reinterpret_cast<char *>(&countK), sizeof(std::uint32_t));
		if (in && countK == count)
			in.read(reinterpret_cast<char *>(block.data()), valueBytes);
		if (!in || countK != count) {
			postRestartError(ZEK::MessageFormatter("Error reading block after time t = %1 in restart file.").arg(tKept).str());
			return false;
		}
		if (!checked(tk, k))
			return false;
		deliver();
		tKept = tk;
		++k;
		in.seekg(static_cast<std::streamoff>(k*blockLength), std::ios_base::beg);
		if (!in) {
			postRestartError(ZEK::MessageFormatter("Restart file has only %1 steps stored, so we cannot continue from "
												   "step #%2").arg(static_cast<int>(k)).arg(selection).str());
			return false;
		}
	}
}


bool SolverControlFramework::lastRestartBlockTime(const ZEK::Path & restartFile, double & t) {
	std::vector<double> values;
	return lastRestartBlock(restartFile, t, values);
}


bool SolverControlFramework::lastRestartBlock(const ZEK::Path & restartFile, double & t, std::vector<double> & values) {
	std::ifstream in;
	if (isOtherThanRegularFile(restartFile) || !ZEK::openInputFileStream(in, restartFile, std::ios_base::binary))
		return false;
	in.seekg(0, std::ios_base::end);
	const std::int64_t fileSize = static_cast<std::int64_t>(in.tellg());
	in.seekg(0, std::ios_base::beg);
	double tBlock = 0;
	std::uint32_t count = 0;
	if (!in.read(reinterpret_cast<char *>(&tBlock), sizeof(double)) || !in.read(reinterpret_cast<char *>(&count), 4)
		|| count == 0)
		return false;
	const std::int64_t blockLength = 8*static_cast<std::int64_t>(count) + BLOCK_HEADER_SIZE;
	const std::int64_t completeBlocks = fileSize/blockLength;
	if (completeBlocks < 1)
		return false;
	in.seekg(static_cast<std::streamoff>((completeBlocks - 1)*blockLength), std::ios_base::beg);
	std::uint32_t countLast = 0;
	std::vector<double> block(count);
	if (!in.read(reinterpret_cast<char *>(&tBlock), sizeof(double)) || !in.read(reinterpret_cast<char *>(&countLast), 4)
		|| countLast != count || !in.read(reinterpret_cast<char *>(block.data()), 8*static_cast<std::streamsize>(count))
		|| !checksumMatches(tBlock, count, block))
		return false;
	t = tBlock;
	values.swap(block);
	return true;
}


bool SolverControlFramework::printRestartFileInfo(const ZEK::Path & restartFile) {
	const char * const FUNC_ID = "[SolverControlFramework::printRestartFileInfo]";
	if (isOtherThanRegularFile(restartFile)) {
		postRestartError(notRegularRestartFile(restartFile));
		return false;
	}
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, restartFile, std::ios_base::binary)) {
		postRestartError(ZEK::MessageFormatter("Cannot open restart file '%1' for reading.").arg(restartFile).str());
		return false;
	}
	in.seekg(0, std::ios_base::end);
	const std::int64_t fileSize = static_cast<std::int64_t>(in.tellg());
	in.seekg(0, std::ios_base::beg);
	// a failed last check point left its reason beside the file
	const std::string failureNote = restartFailureNote(restartFile);
	double t = 0;
	std::uint32_t count = 0;
	in.read(reinterpret_cast<char *>(&t), sizeof(double));
	in.read(reinterpret_cast<char *>(&count), sizeof(std::uint32_t));
	if (!in) {
		std::string msg = ZEK::MessageFormatter("Failed to read first block in restart file '%1'.").arg(restartFile).str();
		if (!failureNote.empty())
			msg += " The last check point could not be written: " + failureNote;
		// what the file holds instead: nothing (a fresh run before its first check point) or the
		// start of a block
		else if (fileSize == 0)
			msg += " The file is empty: no check point has been written yet.";
		else if (fileSize > 0)
			msg += ZEK::MessageFormatter(" It holds no check point: its %1 bytes are a first block cut short (the run "
				"stopped while writing it).").arg(std::to_string(static_cast<long long>(fileSize))).str();
		postRestartError(msg + runningRunNote(restartFile));
		return false;
	}
	// the blocks as a continued run reads them: whole, and each matching its checksum (a block
	// cut short by a run stopped while writing it is no check point)
	const std::int64_t blockLength = 8*static_cast<std::int64_t>(count) + BLOCK_HEADER_SIZE;
	const std::int64_t wholeBlocks = count > 0 && fileSize >= 0 ? fileSize/blockLength : 0;
	std::vector<double> times;
	// the numbers of the blocks that do not match their checksum
	std::vector<std::int64_t> damaged;
	if (wholeBlocks > 0) {
		std::vector<double> block(count);
		for (std::int64_t b = 0; b < wholeBlocks; ++b) {
			double tb = 0;
			std::uint32_t countB = 0;
			in.seekg(static_cast<std::streamoff>(b*blockLength), std::ios_base::beg);
			in.read(reinterpret_cast<char *>(&tb), sizeof(double));
			in.read(reinterpret_cast<char *>(&countB), sizeof(std::uint32_t));
			if (in && countB == count)
				in.read(reinterpret_cast<char *>(block.data()), 8*static_cast<std::streamsize>(count));
			if (!in || countB != count || !checksumMatches(tb, count, block)) {
				in.clear();
				damaged.push_back(b + 1);
				continue;
			}
			times.push_back(tb);
		}
	}
	const std::int64_t cutBytes = wholeBlocks > 0 ? fileSize - wholeBlocks*blockLength : fileSize;
	if (times.empty()) {
		std::string msg = !damaged.empty()
			? ZEK::MessageFormatter("Restart file '%1': none of its %2 block(s) matches its checksum: the file is "
				"damaged and holds no check point.").arg(restartFile).arg(std::to_string(static_cast<long long>(damaged.size()))).str()
			: ZEK::MessageFormatter("The restart file '%1' holds no check point: its %2 bytes are a first block cut "
				"short (the run stopped while writing it).").arg(restartFile).arg(std::to_string(static_cast<long long>(fileSize))).str();
		if (!failureNote.empty())
			msg += " The last check point could not be written: " + failureNote;
		postRestartError(msg + runningRunNote(restartFile));
		return false;
	}
	ZEK::postMessage("Time points stored in restart file:\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	for (double tb : times)
		ZEK::postFormattedMessage(ZEK::MessageFormatter("%1\n").arg(restartTimeText(tb), 10),
								  ZEK::MessageType::Progress, nullptr, -1);
	if (!damaged.empty()) {
		std::string numbers;
		for (std::int64_t b : damaged)
			numbers += (numbers.empty() ? "#" : ", #") + std::to_string(static_cast<long long>(b));
		ZEK::postMessage(ZEK::MessageFormatter(damaged.size() == 1
			? "Restart file '%1': block %2 does not match its checksum: it is damaged and not listed."
			: "Restart file '%1': blocks %2 do not match their checksums: they are damaged and not listed.")
			.arg(restartFile).arg(numbers).str(), ZEK::MessageType::Warning, FUNC_ID, -1);
		// a continued run starts from the last whole block only: it refuses a damaged one
		if (damaged.back() == wholeBlocks)
			ZEK::postMessage(ZEK::MessageFormatter("Restart file '%1': its last block is damaged, so a run continued "
				"with -r is refused: the time points listed cannot be continued from with -r. Start the run again "
				"without -r.").arg(restartFile).str(), ZEK::MessageType::Warning, FUNC_ID, -1);
	}
	if (cutBytes > 0)
		ZEK::postMessage(ZEK::MessageFormatter("The restart file '%1' ends in a block cut short (its last %2 bytes; the "
			"run stopped while writing it): it is no check point and not listed.").arg(restartFile)
			.arg(std::to_string(static_cast<long long>(cutBytes))).str(), ZEK::MessageType::Warning, FUNC_ID, -1);
	// the time points listed are older than the run's end: its last check point failed
	if (!failureNote.empty())
		ZEK::postMessage("A later check point could not be written: " + failureNote, ZEK::MessageType::Warning, FUNC_ID, -1);
	return true;
}

} // namespace ODEKIT
