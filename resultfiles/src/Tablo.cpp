#include <TABLO/Tablo.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <iomanip>
#include <sstream>
#include <system_error>

#include <sys/stat.h>

#include <ZEK/BinaryIO.h>
#include <ZEK/Chronometer.h>
#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Time.h>
#include <ZEK/UnitList.h>
#include <ZEK/Version.h>

#include <TABLO/GeoFile.h>

#include "FileMagic.h"
#include <ZEK/SafeFileReplacement.h>

namespace TABLO {

namespace {

/*! The offset of the data offset field in binary files. */
const std::size_t DATA_OFFSET_POSITION = 16;

template <typename T>
void writePOD(std::ostream & out, const T & value) {
	out.write(reinterpret_cast<const char *>(&value), sizeof(T));
}

/*! The shortest text that reads back as exactly the same double (NaN as "1.#QNAN"). */
std::string roundTripText(double value) {
	if (std::isnan(value))
		return ZEK::QUIET_NAN_TEXT;
	char buf[64];
	const std::to_chars_result res = std::to_chars(buf, buf + sizeof(buf), value);
	return std::string(buf, res.ptr);
}

/*! Text form of the current local time in the layout of the C library's ctime(), line break included. */
std::string ctimeText() {
	return ZEK::Time::dateRFC2822("%a %b %e %H:%M:%S %Y") + "\n";
}

/*! Throws unless the output file name is valid and the one the file's contents call for. */
void checkOutputFileName(const ZEK::Path & filename, const ZEK::Path & expected, const char * funcId) {
	if (!filename.isValid())
		throw ZEK::Exception("Invalid filename or no filename set.", funcId);
	if (expected != filename)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid filename (extension) of output file '%1', should have been '%2'!\n")
			.arg(filename).arg(expected), funcId);
}

/*! The time in seconds in the given unit; throws when the unit is no time unit. */
double timeInUnit(double t, const std::string & unit, const char * funcId) {
	try {
		const ZEK::Unit seconds("s");
		const ZEK::Unit target(unit);
		ZEK::UnitList::instance().convert(seconds.id(), target.id(), t);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Invalid time unit in Tablo container.", funcId);
	}
	return t;
}

/*! Writes one row (the time already in the file's unit). */
void writeRow(std::ostream & out, bool binary, double t, const double * values, std::uint32_t nValues) {
	if (binary) {
		writePOD(out, t);
		if (nValues != 0)
			out.write(reinterpret_cast<const char *>(values), static_cast<std::streamsize>(nValues * sizeof(double)));
	}
	else {
		// time points with all their digits, so that close output times never look equal
		out << std::left << std::setw(12) << roundTripText(t) << " \t";
		for (std::uint32_t i = 0; i < nValues; ++i)
			out << std::left << std::setw(15) << values[i] << '\t';
		out << '\n';
	}
}

/*! The size of the file's first size bytes up to the end of their last whole row: whole records
	after the data offset of a binary file, the last line break of a text file. */
std::uintmax_t wholeRowsSize(const ZEK::Path & path, bool binary, std::uint64_t dataOffset, std::uint32_t nValues,
							 std::uintmax_t size)
{
	if (size <= dataOffset)
		return size;
	if (binary) {
		const std::uintmax_t recordSize = 8u * (nValues + 1u);
		return dataOffset + (size - dataOffset) / recordSize * recordSize;
	}
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, path, std::ios_base::binary))
		return size;
	// search backwards for the last line break of the data section
	std::uintmax_t pos = size;
	char c = 0;
	while (pos > dataOffset) {
		in.seekg(static_cast<std::streamoff>(pos - 1));
		if (!in.get(c))
			break;
		if (c == '\n' || c == '\r')
			break;
		--pos;
	}
	return pos;
}

} // namespace


Tablo::Tablo() {
}


Tablo::~Tablo() {
}


void Tablo::clear() {
	m_out.reset();
	m_pendingHeader.reset();
	m_rowsAside = false;
	m_written = ZEK::SafeFileReplacement::FileIdentity();

	m_filename.clear();
	m_binary = true;
	m_notation = 0;
	m_precision = -1;
	m_indices.clear();
	m_type = NUM_T;
	m_projectFile.clear();
	m_quantity.clear();
	m_quantityKW.clear();
	m_spaceType = NUM_ST;
	m_timeType = NUM_TT;
	m_valueUnit.clear();
	m_timeUnit.clear();
	m_geoFile.clear();
	m_geoFileHash = 0;
	m_startYear = -10000;

	m_timePoints.clear();
	m_values.clear();
	m_nValues = 0;

	m_majorFileVersion = 0;
	m_minorFileVersion = 0;
	m_createdTime = 0;
	m_created.clear();
	m_fileSize = 0;
	m_dataOffset = 0;
	m_tUnit = ZEK::Unit();
	m_rawTextRows.clear();
	m_firstValues.clear();
	m_iMin = m_iMax = m_jMin = m_jMax = m_kMin = m_kMax = -1;
	m_dataFormat = DF_UNDEFINED;
	m_geometry.reset();
}


std::uint32_t Tablo::computeValuesPerRow() const {
	// MEAN and INTEGRAL condense all listed locations into one value; the same rule for every TYPE,
	// so that writers and readers agree on REFERENCE files as well
	if (m_spaceType != ST_SINGLE)
		return 1;
	return static_cast<std::uint32_t>(m_indices.size());
}


ZEK::Path Tablo::expectedFileName() const {
	ZEK::Path p = m_filename;
	const std::string ext = p.extension();
	if (ext == "k6o" || ext == "k6b" || ext == "out")
		p = p.withoutExtension();
	p.addExtension(m_binary ? "k6b" : "k6o");
	return p;
}


void Tablo::adjustFileName() {
	if (!m_filename.isValid())
		throw ZEK::Exception("Missing or invalid filename.", "[Tablo::adjustFileName]");
	m_filename = expectedFileName();
}


std::string Tablo::type2string(int type) {
	switch (type) {
		case T_FIELD		: return "FIELD";
		case T_FLUX			: return "FLUX";
		case T_REFERENCE	: return "REFERENCE";
		default				: throw ZEK::Exception("Invalid/undefined type.", "[Tablo::type2string]");
	}
}


std::string Tablo::spaceType2string(int spaceType) {
	switch (spaceType) {
		case ST_SINGLE		: return "SINGLE";
		case ST_MEAN		: return "MEAN";
		case ST_INTEGRAL	: return "INTEGRAL";
		default				: return "UNKNOWN";
	}
}


std::string Tablo::timeType2string(int timeType) {
	switch (timeType) {
		case TT_NONE		: return "NONE";
		case TT_MEAN		: return "MEAN";
		case TT_INTEGRAL	: return "INTEGRAL";
		default				: return "UNKNOWN";
	}
}


Tablo::type_t Tablo::string2type(const std::string & str) {
	if (str.find("FIELD") != std::string::npos)		return T_FIELD;
	if (str.find("FLUX") != std::string::npos)		return T_FLUX;
	if (str.find("REFERENCE") != std::string::npos)	return T_REFERENCE;
	return NUM_T;
}


Tablo::spaceType_t Tablo::string2spaceType(const std::string & str) {
	if (str.find("SINGLE") != std::string::npos)	return ST_SINGLE;
	if (str.find("MEAN") != std::string::npos)		return ST_MEAN;
	if (str.find("INTEGRAL") != std::string::npos)	return ST_INTEGRAL;
	return NUM_ST;
}


Tablo::timeType_t Tablo::string2timeType(const std::string & str) {
	if (str.find("NONE") != std::string::npos)		return TT_NONE;
	if (str.find("MEAN") != std::string::npos)		return TT_MEAN;
	if (str.find("INTEGRAL") != std::string::npos)	return TT_INTEGRAL;
	return NUM_TT;
}


void Tablo::writeHeader() {
	const char * const FUNC_ID = "[Tablo::writeHeader]";
	m_out.reset();
	m_pendingHeader.reset();
	m_rowsAside = false;
	checkOutputFileName(m_filename, expectedFileName(), FUNC_ID);

	// the header replaces the old file only once it is complete: a full disk leaves the old file,
	// never an emptied or cut one
	ZEK::SafeFileReplacement target(m_filename, true);
	try {
		writeHeaderTo(target, FUNC_ID);
		errno = 0;
		m_out->close();
		const bool failed = m_out->fail();
		const int error = errno;
		m_out.reset();
		if (failed)
			throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Error writing file '%1'.")
								 .arg(m_filename).str(), error), FUNC_ID);
		try {
			target.commit(FUNC_ID);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Couldn't open output file '%1'.").arg(m_filename), FUNC_ID);
		}
	}
	catch (...) {
		m_out.reset();
		throw;
	}
	// the rows follow in place
	m_out.reset(new std::ofstream);
	std::string reason;
	if (!ZEK::SafeFileReplacement::openAsNewFile(*m_out, m_filename, std::numeric_limits<std::uintmax_t>::max(), reason)) {
		m_out.reset();
		throw ZEK::Exception(ZEK::Exception(reason, FUNC_ID),
			ZEK::MessageFormatter("Couldn't open output file '%1'.").arg(m_filename), FUNC_ID);
	}
	m_written = ZEK::SafeFileReplacement::identityOf(m_filename);
	applyNumberFormat();
}


void Tablo::writeHeaderAside(bool rowsAside) {
	const char * const FUNC_ID = "[Tablo::writeHeader]";
	m_out.reset();
	m_pendingHeader.reset();
	m_rowsAside = false;
	m_written = ZEK::SafeFileReplacement::FileIdentity();
	checkOutputFileName(m_filename, expectedFileName(), FUNC_ID);
	std::unique_ptr<ZEK::SafeFileReplacement> target(new ZEK::SafeFileReplacement(m_filename, true));
	try {
		writeHeaderTo(*target, FUNC_ID);
	}
	catch (...) {
		m_out.reset();
		throw;
	}
	m_pendingHeader = std::move(target);
	m_rowsAside = rowsAside;
}


void Tablo::commitHeader() {
	const char * const FUNC_ID = "[Tablo::commitHeader]";
	if (m_pendingHeader == nullptr)
		return;
	// (writeHeaderTo() flushed and checked the header; rows written since are checked here)
	errno = 0;
	if (m_out != nullptr)
		m_out->flush();
	if (m_out == nullptr || !*m_out) {
		const int error = errno;
		m_out.reset();
		m_pendingHeader.reset();
		m_rowsAside = false;
		throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Error writing file '%1'.")
							 .arg(m_filename).str(), error), FUNC_ID);
	}
	try {
		m_pendingHeader->commit(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		m_out.reset();
		m_pendingHeader.reset();
		m_rowsAside = false;
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Couldn't open output file '%1'.").arg(m_filename), FUNC_ID);
	}
	m_pendingHeader.reset();
	m_rowsAside = false;
	m_written = ZEK::SafeFileReplacement::identityOf(m_filename);
}


void Tablo::writeHeaderTo(ZEK::SafeFileReplacement & target, const char * funcId) {
	// (only the file the replacement made is written: a link or a FIFO at its name is never opened)
	ZEK::Path path;
	try {
		path = target.createTemporary(funcId);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Couldn't open output file '%1'.").arg(m_filename), funcId);
	}
	// the type must be known before anything is written in the text form
	const std::string typeText = m_binary ? std::string() : type2string(m_type);

	// the replacement's temporary file (renamed into the old one's place: a backup sharing the old
	// file through a hard link keeps it), by the name that reaches only the file it made
	m_out.reset(new std::ofstream);
	errno = 0;
	if (!ZEK::openOutputFileStream(*m_out, path, std::ios_base::out | std::ios_base::trunc | std::ios_base::binary))
		throw ZEK::Exception(ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter(
			"Couldn't create file '%1'.").arg(m_filename).str(), errno), funcId),
			ZEK::MessageFormatter("Couldn't open output file '%1'.").arg(m_filename), funcId);
	std::ofstream & out = *m_out;
	errno = 0;

	m_nValues = computeValuesPerRow();

	if (m_binary) {
		// the header is put together in memory and written in one go: the data offset in it is
		// known only at its end, and a stream that continues an old file in place only appends
		std::ostringstream header(std::ios_base::out | std::ios_base::binary);
		ZEK::Version::write(header, MAGIC_RESULT_BINARY, MAGIC_SECOND, MAGIC_RESULT_TEXT, MAGIC_SECOND, m_binary, 7, 0);
		writePOD(header, std::uint32_t(0)); // data offset, set below
		writePOD(header, m_nValues);
		writePOD(header, static_cast<std::int32_t>(m_type));
		ZEK::write_string_binary(header, m_projectFile);
		ZEK::write_string_binary(header, m_geoFile.str());
		writePOD(header, m_geoFileHash);
		writePOD(header, static_cast<std::int64_t>(std::time(nullptr)));
		ZEK::write_string_binary(header, m_quantity);
		ZEK::write_string_binary(header, m_quantityKW);
		writePOD(header, static_cast<std::int32_t>(m_spaceType));
		writePOD(header, static_cast<std::int32_t>(m_timeType));
		ZEK::write_string_binary(header, m_valueUnit);
		ZEK::write_string_binary(header, m_timeUnit);
		writePOD(header, m_startYear);
		writePOD(header, static_cast<std::uint32_t>(m_indices.size()));
		if (!m_indices.empty())
			header.write(reinterpret_cast<const char *>(m_indices.data()),
				static_cast<std::streamsize>(m_indices.size() * sizeof(std::uint32_t)));
		std::string bytes = header.str();
		const std::uint32_t dataOffset = static_cast<std::uint32_t>(bytes.size());
		std::memcpy(&bytes[DATA_OFFSET_POSITION], &dataOffset, sizeof(dataOffset));
		out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
		out.flush();
		m_dataOffset = dataOffset;
	}
	else {
		ZEK::Version::write(out, MAGIC_RESULT_BINARY, MAGIC_SECOND, MAGIC_RESULT_TEXT, MAGIC_SECOND, m_binary, 7, 0);
		out << '\n';
		out << "TYPE          = " << typeText << '\n';
		out << "PROJECT_FILE  = " << m_projectFile << '\n';
		out << "CREATED       = " << ctimeText();
		out << "GEO_FILE      = " << m_geoFile.str() << '\n';
		out << "GEO_FILE_HASH = " << m_geoFileHash << '\n';
		out << "QUANTITY      = " << m_quantity << '\n';
		out << "QUANTITY_KW   = " << m_quantityKW << '\n';
		out << "SPACE_TYPE    = " << spaceType2string(m_spaceType) << '\n';
		out << "TIME_TYPE     = " << timeType2string(m_timeType) << '\n';
		out << "VALUE_UNIT    = " << m_valueUnit << '\n';
		out << "TIME_UNIT     = " << m_timeUnit << '\n';
		out << "START_YEAR    = " << m_startYear << '\n';
		out << "INDICES       = ";
		for (std::uint32_t idx : m_indices)
			out << idx << ' ';
		out << "\n\n";
		out.flush();
		applyNumberFormat();
	}
	if (!out)
		throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Error writing file '%1'.").arg(m_filename).str(), errno), funcId);
}


void Tablo::applyNumberFormat() {
	if (!m_out || m_binary)
		return;
	if (m_precision >= 0)
		m_out->precision(m_precision);
	const std::ios_base::fmtflags notation = static_cast<std::ios_base::fmtflags>(m_notation) & std::ios_base::floatfield;
	if (notation == std::ios_base::fixed || notation == std::ios_base::scientific)
		m_out->setf(notation, std::ios_base::floatfield);
}


void Tablo::appendData(double t, const double * values) {
	const char * const FUNC_ID = "[Tablo::appendData]";
	if (!m_out)
		throw ZEK::Exception("File not opened for writing.", FUNC_ID);
	// rows belong to the file in its place: a header written aside is moved there by the first row
	// at the latest, unless its rows wait aside with it (the file there is then no file of this run's)
	if (m_pendingHeader != nullptr && !m_rowsAside)
		commitHeader();
	if (m_pendingHeader == nullptr)
		splitFromOtherNames(FUNC_ID);
	t = timeInUnit(t, m_timeUnit, FUNC_ID);

	std::ofstream & out = *m_out;
	errno = 0;
	writeRow(out, m_binary, t, values, m_nValues);
	out.flush();
	if (out)
		return;
	// a row cut by a full disk would garble what is read or appended behind it: the file ends
	// with its last whole row
	const int error = errno;
	out.close();
	m_out.reset();
	std::string message = ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Error writing file '%1'.")
															   .arg(m_filename).str(), error);
	if (m_pendingHeader != nullptr) {
		// the file aside goes: the file at the name (an earlier run's) was never touched
		m_pendingHeader.reset();
		m_rowsAside = false;
		throw ZEK::Exception(message, FUNC_ID);
	}
	std::error_code ec;
	const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(m_filename.str()), ec);
	std::string reason;
	if (!ec && !ZEK::SafeFileReplacement::cutToOwnFile(m_filename,
			wholeRowsSize(m_filename, m_binary, m_dataOffset, m_nValues, size), reason))
		message += " " + reason;
	throw ZEK::Exception(message, FUNC_ID);
}


void Tablo::splitFromOtherNames(const char * funcId) {
	// one look at the name per row: a backup taken with hard links while the run goes on shows in
	// the link count (the rows written so far go with a new file of their own), a file renamed
	// away or replaced in a new inode shows in the identity (its rows would go where the name no
	// longer leads: the run stops and names the file)
	std::string reason;
	if (!ZEK::SafeFileReplacement::keepOwnFile(*m_out, m_filename, m_written, reason)) {
		m_out.reset();
		throw ZEK::Exception(reason, funcId);
	}
	applyNumberFormat();
}


void Tablo::checkDataConsistency() const {
	const char * const FUNC_ID = "[Tablo::checkDataConsistency]";
	if (m_timePoints.size() != m_values.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Time points and value vector have different sizes: %1 <-> %2 elements.")
			.arg(m_timePoints.size()).arg(m_values.size()), FUNC_ID);
	for (std::size_t i = 0; i < m_values.size(); ++i) {
		if (m_values[i].size() != m_nValues)
			throw ZEK::Exception(ZEK::MessageFormatter("Vector of values for time index %1 does not hold the right amount of values: has %2, should be %3.")
				.arg(i).arg(m_values[i].size()).arg(m_nValues), FUNC_ID);
	}
}


void Tablo::write(ZEK::ProgressNotifier * notify) {
	const char * const FUNC_ID = "[Tablo::write]";

	// rows only indexed by the reader come from the file, which is about to be replaced
	if (m_majorFileVersion != 0 && m_nValues != 0) {
		std::unique_ptr<std::ifstream> binaryStream;
		for (unsigned int i = 0; i < m_values.size(); ++i)
			loadRow(i, binaryStream);
	}
	m_nValues = computeValuesPerRow();
	checkDataConsistency();

	m_out.reset();
	checkOutputFileName(m_filename, expectedFileName(), FUNC_ID);

	// the new content replaces the old file only once it is complete
	ZEK::SafeFileReplacement target(m_filename, true);
	try {
		writeHeaderTo(target, "[Tablo::writeHeader]");
		ZEK::Chronometer timer;
		timer.setInterval(1);
		// (a failed write leaves the old file: the temporary one goes)
		for (std::size_t i = 0; i < m_timePoints.size(); ++i) {
			errno = 0;
			writeRow(*m_out, m_binary, timeInUnit(m_timePoints[i], m_timeUnit, FUNC_ID), m_values[i].data(), m_nValues);
			if (!*m_out)
				throw ZEK::Exception(ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter(
					"Error writing file '%1'.").arg(m_filename).str(), errno), "[Tablo::appendData]"),
					ZEK::MessageFormatter("Error writing data at time index %1.").arg(i), FUNC_ID);
			if (notify != nullptr && timer.intervalCompleted())
				notify->notify(double(i + 1) / m_timePoints.size());
		}
		errno = 0;
		m_out->close();
		const bool failed = m_out->fail();
		const int error = errno;
		m_out.reset();
		if (failed)
			throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Error writing file '%1'.")
								 .arg(m_filename).str(), error), FUNC_ID);
		target.commit(FUNC_ID);
	}
	catch (...) {
		m_out.reset();
		throw;
	}
	if (notify != nullptr)
		notify->notify(1.0);
}


void Tablo::reopenForWriting(const ZEK::Path & fname) {
	const char * const FUNC_ID = "[Tablo::reopenForWriting]";
	// (the caller's number format of text rows survives reading the header)
	try {
		std::ifstream in;
		openAndReadHeader(fname, in, nullptr);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading Tablo file '%1'").arg(fname), FUNC_ID);
	}

	// an incomplete last record or line (an aborted run) would garble the rows appended behind it
	const std::filesystem::path fsPath = std::filesystem::u8path(m_filename.str());
	std::error_code ec;
	const std::uintmax_t size = std::filesystem::file_size(fsPath, ec);
	std::uintmax_t keep = std::numeric_limits<std::uintmax_t>::max();
	if (!ec && size > m_dataOffset)
		keep = wholeRowsSize(m_filename, m_binary, m_dataOffset, m_nValues, size);

	// the rows are appended to a new file that starts with the old one's complete records, so
	// that a backup sharing the old file through a hard link keeps it as it was
	m_out.reset(new std::ofstream);
	std::string reason;
	if (!ZEK::SafeFileReplacement::openAsNewFile(*m_out, m_filename, keep, reason)) {
		m_out.reset();
		throw ZEK::Exception(ZEK::Exception(reason, FUNC_ID),
			ZEK::MessageFormatter("Couldn't open output file '%1'.").arg(m_filename), FUNC_ID);
	}
	m_written = ZEK::SafeFileReplacement::identityOf(m_filename);
	m_nValues = computeValuesPerRow();
	applyNumberFormat();
}


bool Tablo::truncateData(double t) {
	if (m_timePoints.empty())
		return false;
	const std::vector<double>::iterator it = std::lower_bound(m_timePoints.begin(), m_timePoints.end(), t);
	if (it == m_timePoints.end())
		return false;
	const std::size_t pos = static_cast<std::size_t>(it - m_timePoints.begin());
	m_timePoints.resize(pos);
	if (m_values.size() > pos)
		m_values.resize(pos);
	if (m_rawTextRows.size() > pos)
		m_rawTextRows.resize(pos);
	m_firstValues.clear();
	return true;
}

} // namespace TABLO
