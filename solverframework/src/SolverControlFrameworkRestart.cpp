// The restart file of SolverControlFramework: writer, reader and listing.

#include "ODEKIT/SolverControlFramework.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/SafeFileReplacement.h>

#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

namespace {

/*! Length of the block header: t (8 bytes) and count (4 bytes). */
const std::int64_t BLOCK_HEADER_SIZE = 12;

void postRestartError(const std::string & msg) {
	ZEK::postMessage(msg, ZEK::MessageType::Error, std::string(), -1);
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

} // namespace


void SolverControlFramework::composeRestartBlock(double t, const double * y) {
	const unsigned int n = m_model->n();
	const std::size_t modelDoubles = m_model->serializationSize()/8;
	const std::uint32_t count = static_cast<std::uint32_t>(n + modelDoubles);
	m_restartModelData.assign(modelDoubles, 0.0);
	if (modelDoubles > 0) {
		void * dataPtr = m_restartModelData.data();
		m_model->serialize(dataPtr);
	}
	const std::size_t stateBytes = n*sizeof(double);
	const std::size_t modelBytes = modelDoubles*sizeof(double);
	m_restartBlock.resize(static_cast<std::size_t>(BLOCK_HEADER_SIZE) + stateBytes + modelBytes);
	char * pos = m_restartBlock.data();
	std::memcpy(pos, &t, sizeof(double));
	pos += sizeof(double);
	std::memcpy(pos, &count, sizeof(std::uint32_t));
	pos += sizeof(std::uint32_t);
	if (stateBytes > 0)
		std::memcpy(pos, y, stateBytes);
	pos += stateBytes;
	if (modelBytes > 0)
		std::memcpy(pos, m_restartModelData.data(), modelBytes);
}


void SolverControlFramework::appendRestartInfo(double t, const double * y) {
	const char * const FUNC_ID = "[SolverControlFramework::appendRestartInfo]";
	if (!m_restartFilename.isValid() || m_model == nullptr)
		return;

	composeRestartBlock(t, y);
	const std::streamsize blockBytes = static_cast<std::streamsize>(m_restartBlock.size());

	const std::string path = m_restartFilename.str();
	// every ten minutes of wall-clock time the last complete file becomes the backup
	const bool makeBackup = m_restartFileClock.elapsed() > 600000 && m_restartFilename.isFile();
	if (makeBackup) {
		// copied, so that the restart file stays even when the next write fails
		const ZEK::Path backupPath = m_restartFilename + ".bak";
		std::error_code ec;
		std::filesystem::copy_file(path, backupPath.str(), std::filesystem::copy_options::overwrite_existing, ec);
		m_restartFileClock.start();
	}

	if (m_restartMode == 2) {
		// all blocks are kept: append in place
		std::error_code ec;
		std::uintmax_t oldSize = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
		if (ec)
			oldSize = 0;
		std::ofstream out;
		if (!ZEK::openOutputFileStream(out, m_restartFilename, std::ios_base::binary | std::ios_base::app)) {
			ZEK::MessageFormatter openWarning("Cannot open restart file '%1' for writing, trying again shortly.");
			openWarning.arg(m_restartFilename);
			ZEK::postFormattedMessage(openWarning, ZEK::MessageType::Warning, FUNC_ID, 1);
			return;
		}
		out.write(m_restartBlock.data(), blockBytes);
		out.flush();
		bool ok = out.good();
		out.close();
		if (!ok || out.fail()) {
			// a partly written block would misalign every later read: cut it off again
			std::filesystem::resize_file(path, oldSize, ec);
			ZEK::MessageFormatter openWarning("Cannot open restart file '%1' for writing, trying again shortly.");
			openWarning.arg(m_restartFilename);
			ZEK::postFormattedMessage(openWarning, ZEK::MessageType::Warning, FUNC_ID, 1);
		}
		return;
	}

	// modes 0 and 1: the file holds one block. Once it has the block's length, the new block is
	// written over the old one in place: the file never shrinks or empties on the way, and the
	// frequent writes cost one system call instead of a new file renamed over the old one.
	if (m_restartFileWriter.overwrite(m_restartFilename, m_restartBlock.data(), m_restartBlock.size()))
		return;

	// otherwise the new content goes to a new file that replaces the old one when complete
	ZEK::MessageFormatter openWarning("Cannot open restart file '%1' for writing, trying again shortly.");
	openWarning.arg(m_restartFilename);
	try {
		ZEK::SafeFileReplacement replacement(m_restartFilename);
		std::ofstream out;
		if (!ZEK::openOutputFileStream(out, replacement.temporaryPath(), std::ios_base::binary | std::ios_base::trunc)) {
			ZEK::postFormattedMessage(openWarning, ZEK::MessageType::Warning, FUNC_ID, 1);
			return;
		}
		out.write(m_restartBlock.data(), blockBytes);
		out.flush();
		out.close();
		if (out.fail()) {
			ZEK::postFormattedMessage(openWarning, ZEK::MessageType::Warning, FUNC_ID, 1);
			return;
		}
		replacement.commit(FUNC_ID);
	}
	catch (ZEK::Exception &) {
		ZEK::postFormattedMessage(openWarning, ZEK::MessageType::Warning, FUNC_ID, 1);
	}
}


void SolverControlFramework::startEmptyRestartFile() {
	m_restartFileWriter.close();
	if (!m_restartFilename.isValid())
		return;
	try {
		ZEK::SafeFileReplacement replacement(m_restartFilename);
		std::ofstream out;
		if (!ZEK::openOutputFileStream(out, replacement.temporaryPath(), std::ios_base::binary | std::ios_base::trunc))
			return;
		out.close();
		if (!out.fail())
			replacement.commit("[SolverControlFramework::restart]");
	}
	catch (ZEK::Exception &) {
		// a fresh start goes on without an emptied restart file; the first block replaces it
	}
}


bool SolverControlFramework::copyFile(const ZEK::Path & source, const ZEK::Path & target) {
	try {
		std::ifstream in;
		if (!ZEK::openInputFileStream(in, source, std::ios_base::binary))
			return false;
		ZEK::SafeFileReplacement replacement(target);
		std::ofstream out;
		if (!ZEK::openOutputFileStream(out, replacement.temporaryPath(), std::ios_base::binary | std::ios_base::trunc))
			return false;
		out << in.rdbuf();
		out.flush();
		out.close();
		if (out.fail() || in.bad())
			return false;
		replacement.commit("[SolverControlFramework::restart]");
		return true;
	}
	catch (ZEK::Exception &) {
		return false;
	}
}


bool SolverControlFramework::readRestartInfo(int selection, double t, double & tBlock, double * values,
											 std::ostream * copy)
{
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, m_restartFilename, std::ios_base::binary)) {
		postRestartError(ZEK::MessageFormatter("Cannot open restart file '%1' for reading.").arg(m_restartFilename).str());
		return false;
	}
	const std::uint32_t expected = static_cast<std::uint32_t>(m_model->n() + m_model->serializationSize()/8);

	double tFirst = 0;
	std::uint32_t count = 0;
	in.read(reinterpret_cast<char *>(&tFirst), sizeof(double));
	in.read(reinterpret_cast<char *>(&count), sizeof(std::uint32_t));
	if (!in) {
		postRestartError("Failed to read first block in restart file.");
		return false;
	}
	if (count != expected) {
		postRestartError(ZEK::MessageFormatter("Size mismatch between restart file (n = %1) and size returned by "
											   "model (n = %2)").arg(count).arg(m_model->n()).str());
		return false;
	}
	// the caller's buffer holds exactly 'expected' values; no block may deliver more
	const std::streamsize valueBytes = static_cast<std::streamsize>(count)*static_cast<std::streamsize>(sizeof(double));
	in.read(reinterpret_cast<char *>(values), valueBytes);
	if (!in) {
		postRestartError("Failed to read first block in restart file.");
		return false;
	}
	const std::int64_t blockLength = 8*static_cast<std::int64_t>(count) + BLOCK_HEADER_SIZE;

	if (selection == -1) {
		in.seekg(-static_cast<std::streamoff>(blockLength), std::ios_base::end);
		if (!in)
			postRestartError("Error seeking.");
		double tLast = 0;
		std::uint32_t countLast = 0;
		in.read(reinterpret_cast<char *>(&tLast), sizeof(double));
		in.read(reinterpret_cast<char *>(&countLast), sizeof(std::uint32_t));
		if (in && countLast == count)
			in.read(reinterpret_cast<char *>(values), valueBytes);
		if (!in || countLast != count) {
			postRestartError("Error reading last block in restart file.");
			return false;
		}
		tBlock = tLast;
		if (copy != nullptr) {
			in.clear();
			in.seekg(0, std::ios_base::beg);
			*copy << in.rdbuf();
		}
		return true;
	}

	// selection -2: the last block whose time is not after t - 1e-10 and that has a successor
	in.seekg(0, std::ios_base::beg);
	double tKept = tFirst;
	std::vector<double> candidate(count);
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
			in.read(reinterpret_cast<char *>(candidate.data()), valueBytes);
		if (!in || countK != count) {
			postRestartError(ZEK::MessageFormatter("Error reading block after time t = %1 in restart file.").arg(tKept).str());
			return false;
		}
		std::copy(candidate.begin(), candidate.end(), values);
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


void SolverControlFramework::printRestartFileInfo(const ZEK::Path & restartFile) {
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, restartFile, std::ios_base::binary)) {
		postRestartError(ZEK::MessageFormatter("Cannot open restart file '%1' for reading.").arg(restartFile).str());
		return;
	}
	double t = 0;
	std::uint32_t count = 0;
	in.read(reinterpret_cast<char *>(&t), sizeof(double));
	in.read(reinterpret_cast<char *>(&count), sizeof(std::uint32_t));
	if (!in) {
		postRestartError("Failed to read first block in restart file.");
		return;
	}
	ZEK::postMessage("Time points stored in restart file:\n", ZEK::MessageType::Progress,
					 "[SolverControlFramework::printRestartFileInfo]", 1);
	const std::int64_t blockLength = 8*static_cast<std::int64_t>(count) + BLOCK_HEADER_SIZE;
	for (std::int64_t d = 0; ; ++d) {
		in.seekg(static_cast<std::streamoff>(d*blockLength), std::ios_base::beg);
		if (!in)
			break;
		in.read(reinterpret_cast<char *>(&t), sizeof(double));
		if (!in)
			break;
		ZEK::postFormattedMessage(ZEK::MessageFormatter("%1\n").arg(restartTimeText(t), 10),
								  ZEK::MessageType::Progress, nullptr, -1);
	}
}

} // namespace ODEKIT
