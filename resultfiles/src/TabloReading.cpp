// Reading of result files of versions 5, 6 and 7 into a Tablo: header, index of time points and
// rows loaded on request. Other versions, and text files without their INDICES line, are refused.

#include <TABLO/Tablo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/FileReader.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Time.h>
#include <ZEK/UnitList.h>
#include <ZEK/Version.h>

#include <TABLO/FileReaderDataProcessorAddData.h>
#include <TABLO/GeoFile.h>

#include "BinaryInput.h"
#include "FileMagic.h"

namespace TABLO {

namespace {

// Limits passed on with the strings and index vectors of a binary header. The version 5 reader
// takes the smaller limit of 1000 for QUANTITY, versions 6 and 7 allow 500000.
const std::uint32_t MAX_PROJECT_FILE_LENGTH = 10000;
const std::uint32_t MAX_GEO_FILE_LENGTH = 10000;
const std::uint32_t MAX_QUANTITY_LENGTH = 500000;
const std::uint32_t MAX_QUANTITY_LENGTH_V5 = 1000;
const std::uint32_t MAX_UNIT_LENGTH = 100;
const std::uint32_t MAX_INDICES = 1000000;

/*! Marker text of result files of version 5, and of their binary form. */
const char * const V5_MARKER = "Korvina 5 Output file";
const char * const V5_BINARY_MARKER = "- binary";
// Size in bytes of the leading text block. At most 39 characters of it are used as text, and in
// the binary form the first header field follows directly at byte 40.
const std::size_t V5_TEXT_BLOCK = 40;

/*! Reads a counted string of a binary header; failures get "Error reading <key> property in header: " in front. */
void readHeaderString(BinaryInput & bin, std::string & str, std::uint32_t maxLength, const char * key,
	bool zeroTerminated, const char * funcId)
{
	try {
		if (zeroTerminated)
			bin.readStringWithTermination(str, maxLength);
		else
			bin.readString(str, maxLength);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, std::string("Error reading ") + key + " property in header: " + ex.what(), funcId);
	}
}

/*! Reads the INDICES vector of a binary header. */
void readHeaderIndices(BinaryInput & bin, std::vector<std::uint32_t> & indices, const char * funcId) {
	try {
		bin.readVector(indices, MAX_INDICES);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, std::string("Error reading element/sides numbers vector: ") + ex.what(), funcId);
	}
}

/*! Unsigned numbers separated by white space, up to the first text that is none. */
std::vector<std::uint32_t> readIndexList(const std::string & text) {
	// The list ends without an error at the first word holding anything but digits: "4 5 x 6"
	// gives 4 and 5, and so does "4 5 -1". Order and duplicates are kept, because the position in
	// the list is also the position of the value within a row.
	std::vector<std::uint32_t> indices;
	std::string::size_type pos = 0;
	for (;;) {
		const std::string::size_type first = text.find_first_not_of(" \t\r\n", pos);
		if (first == std::string::npos)
			break;
		std::string::size_type last = text.find_first_of(" \t\r\n", first);
		const std::string word = text.substr(first, last == std::string::npos ? std::string::npos : last - first);
		if (word.find_first_not_of("0123456789") != std::string::npos)
			break;
		indices.push_back(ZEK::string2val<unsigned int>(word));
		if (last == std::string::npos)
			break;
		pos = last;
	}
	return indices;
}

/*! The value of a key line: the text from the second character behind the first "=". */
std::string keyValue(const std::string & line) {
	const std::string::size_type eq = line.find('=');
	// substr() throws when its start lies beyond the end, hence the test. For "TYPE = FIELD" the
	// "=" is at 5 and the value starts at 7. A start equal to the line length is allowed and gives
	// an empty value.
	if (eq == std::string::npos || eq + 2 > line.size())
		return std::string();
	return line.substr(eq + 2);
}

bool startsWith(const std::string & text, const char * prefix) {
	// compare() clips the range to the text's length, so a text shorter than the prefix compares
	// unequal instead of failing.
	return text.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace


// Common entry of read() and reopenForWriting(). The file's version and form choose one of three
// header readers, which fill the members and m_dataOffset, the start of the rows. Afterwards the
// stream is still open for a binary file, but closed for a text file. A failure behind clear()
// leaves a partly filled object without a file name, because m_filename is set last.
void Tablo::openAndReadHeader(const ZEK::Path & fname, std::ifstream & in, ZEK::ProgressNotifier * notify) {
	const char * const FUNC_ID = "[Tablo::openAndReadHeader]";
	try {
		if (!fname.isValid())
			throw ZEK::Exception("No filename or invalid file path given.", FUNC_ID);
		if (!fname.exists())
			throw ZEK::Exception(ZEK::MessageFormatter("File '%1' doesn't exist.").arg(fname), FUNC_ID);
		{
			// a directory, a FIFO or a device is no result file: opening a FIFO would wait for a writer
			std::error_code ec;
			const std::filesystem::file_status status = std::filesystem::status(std::filesystem::u8path(fname.str()), ec);
			if (ec || !std::filesystem::is_regular_file(status))
				throw ZEK::Exception(ZEK::MessageFormatter("'%1' is not a regular file.").arg(fname), FUNC_ID);
		}

		// number format and precision are settings of the writer, not contents of the file:
		// they survive, so that rewriting a read file keeps the digits of its rows
		const int notation = m_notation;
		const int precision = m_precision;
		clear();
		m_notation = notation;
		m_precision = precision;
		if (in.is_open())
			in.close();
		in.clear();
		if (!ZEK::openInputFileStream(in, fname, std::ios_base::binary))
			throw ZEK::Exception(ZEK::MessageFormatter("Cannot open file '%1'").arg(fname), FUNC_ID);
		const std::int64_t size = fname.fileSize();
		// A size that can't be determined counts as 0, which also switches off the progress
		// messages in readBinaryData(), where it is the divisor.
		m_fileSize = size > 0 ? static_cast<std::uint64_t>(size) : 0;
		m_dataOffset = 0;

		bool binary = false;
		unsigned int major = 0;
		unsigned int minor = 0;
		// A failed version check is not yet an error: files of version 5 don't start with this
		// version record and are recognised by their marker text below.
		bool recognised = true;
		try {
			ZEK::Version::read(in, MAGIC_RESULT_BINARY, MAGIC_SECOND, MAGIC_RESULT_TEXT, MAGIC_SECOND, binary, major, minor);
		}
		catch (ZEK::Exception &) {
			recognised = false;
		}

		bool preV6 = false;
		if (recognised) {
			// the header of versions 6 and 7; a file of another version has a layout unknown here
			if (major != 6 && major != 7)
				throw ZEK::Exception("File format not recognized!", FUNC_ID);
			m_binary = binary;
			m_majorFileVersion = major;
			m_minorFileVersion = minor;
		}
		else {
			// previous generation: a text block of 40 bytes with the marker text
			in.clear();
			// The failed version check may have left error flags, and a stream in that state
			// ignores seeks, so they are cleared first. They are cleared again after the read,
			// since a file shorter than the block sets them too. The zeroed block then still ends
			// the text properly.
			in.seekg(0);
			char block[V5_TEXT_BLOCK] = {0};
			in.read(block, V5_TEXT_BLOCK);
			in.clear();
			std::size_t len = 0;
			while (len < V5_TEXT_BLOCK - 1 && block[len] != '\0')
				++len;
			const std::string text(block, len);
			// 21 is the length of the marker text, so anything shorter can't contain it.
			if (text.size() < 21 || text.find(V5_MARKER) == std::string::npos)
				throw ZEK::Exception("File format not recognized!", FUNC_ID);
			m_majorFileVersion = 5;
			m_minorFileVersion = 0;
			m_binary = text.find(V5_BINARY_MARKER) != std::string::npos;
			preV6 = true;
			if (m_binary)
				in.seekg(static_cast<std::streamoff>(V5_TEXT_BLOCK));
		}

		if (m_binary) {
			try {
				if (preV6)
					readBinaryHeaderPreV6(in);
				else
					readBinaryHeader(in);
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, "Error on reading binary header from file.", FUNC_ID);
			}
		}
		else {
			// The text header is read by file name through the FileReader, not through this
			// stream. readASCIIData() opens the file by name as well.
			in.close();
			try {
				readASCIIHeader(fname, notify);
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, "Error on reading ASCII header from file.", FUNC_ID);
			}
		}
		m_filename = fname;
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading Tablo file '%1'").arg(fname), FUNC_ID);
	}
}


// Reads the fields in exactly the order in which writeHeaderTo() writes them. They carry no tags,
// so a field added or moved in one place must be changed in the other too. The version record in
// front has already been consumed by the caller.
void Tablo::readBinaryHeader(std::istream & in) {
	const char * const FUNC_ID = "[Tablo::readBinaryHeader]";
	try {
		BinaryInput bin(in);
		std::uint32_t dataOffset = 0;
		std::uint32_t nValues = 0;
		std::int32_t i32 = 0;
		bin.read(dataOffset);
		bin.read(nValues);
		bin.read(i32);
		m_type = i32;
		readHeaderString(bin, m_projectFile, MAX_PROJECT_FILE_LENGTH, "PROJECT_FILE", false, FUNC_ID);
		std::string geoFile;
		readHeaderString(bin, geoFile, MAX_GEO_FILE_LENGTH, "GEO_FILE", false, FUNC_ID);
		m_geoFile = geoFile;
		bin.read(m_geoFileHash);
		bin.read(m_createdTime);
		readHeaderString(bin, m_quantity, MAX_QUANTITY_LENGTH, "QUANTITY", false, FUNC_ID);
		readHeaderString(bin, m_quantityKW, MAX_QUANTITY_LENGTH, "QUANTITY_KW", false, FUNC_ID);
		bin.read(i32);
		m_spaceType = i32;
		bin.read(i32);
		m_timeType = i32;
		readHeaderString(bin, m_valueUnit, MAX_UNIT_LENGTH, "VALUE_UNIT", false, FUNC_ID);
		readHeaderString(bin, m_timeUnit, MAX_UNIT_LENGTH, "TIME_UNIT", false, FUNC_ID);
		bin.read(m_startYear);
		readHeaderIndices(bin, m_indices, FUNC_ID);

		// The row width is computed from SPACE_TYPE and the indices and must equal the stored one:
		// 5 indices give 5 values with SINGLE, but 1 with MEAN. Otherwise the rows would be cut at
		// the wrong places. With several values per row the data format stays undefined here, as
		// the file holds just the name and hash of its geometry.
		m_nValues = computeValuesPerRow();
		if (m_nValues == 1 || m_type == T_REFERENCE)
			m_dataFormat = DF_SINGLE;
		if (m_nValues != nValues)
			throw ZEK::Exception(ZEK::MessageFormatter("Number of values in data section %1  defined at header start does not match number of values computed from INDICES and SPACE_TYPE = %2.")
				.arg(nValues).arg(m_nValues), FUNC_ID);
		// The end of the last field must be where the header says the rows begin. A wrong string
		// or vector length shows up here before its consequences reach the time points.
		const std::streamoff pos = in.tellg();
		if (pos != static_cast<std::streamoff>(dataOffset))
			throw ZEK::Exception("Data section offset defined at header start does not match file offset after reading header section.", FUNC_ID);
		m_dataOffset = dataOffset;
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading binary header.", FUNC_ID);
	}
}


// Version 5 embeds the whole geometry in the header, uses zero-terminated strings and has a 32 bit
// creation time. It holds no geometry file name, hash, start year or row count, so those members
// keep the values from clear() or are computed below.
void Tablo::readBinaryHeaderPreV6(std::istream & in) {
	const char * const FUNC_ID = "[Tablo::readBinaryHeaderPreV6]";
	try {
		BinaryInput bin(in);
		std::int32_t i32 = 0;
		bin.read(i32);
		m_type = i32;
		readHeaderString(bin, m_projectFile, MAX_PROJECT_FILE_LENGTH, "PROJECT_FILE", true, FUNC_ID);
		bin.read(i32);
		m_createdTime = i32; // sign-extended
		readHeaderString(bin, m_quantity, MAX_QUANTITY_LENGTH_V5, "QUANTITY", true, FUNC_ID);
		bin.read(i32);
		m_spaceType = i32;
		bin.read(i32);
		m_timeType = i32;
		readHeaderString(bin, m_valueUnit, MAX_UNIT_LENGTH, "VALUE_UNIT", true, FUNC_ID);
		readHeaderString(bin, m_timeUnit, MAX_UNIT_LENGTH, "TIME_UNIT", true, FUNC_ID);
		std::uint32_t geometryLength = 0;
		bin.read(geometryLength);
		const std::streamoff geometryStart = in.tellg();

		m_geometry.reset(new GeoFile);
		// determineDataFormat() takes version 0 for an uninitialised geometry and refuses it.
		m_geometry->m_version = 5;
		try {
			try {
				m_geometry->readBinaryGeometryData(in);
				// The outline compares material indices only for equality, so it can be built
				// while the elements still hold material IDs. read() replaces these by table
				// positions later.
				m_geometry->m_gridCoordinates.update(*m_geometry);
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, "Error reading geometry data:\n", FUNC_ID);
			}
			// The geometry section must end exactly at its announced length, or the indices behind
			// it would be read from the wrong place.
			if (in.tellg() != geometryStart + static_cast<std::streamoff>(geometryLength))
				throw ZEK::Exception("[Tablo::readBinaryHeader]  Size mismatch in geometry section!", FUNC_ID);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error in Tablo or embedded geometry data.", FUNC_ID);
		}

		readHeaderIndices(bin, m_indices, FUNC_ID);
		std::string endTag;
		try {
			bin.readStringWithTermination(endTag, MAX_UNIT_LENGTH);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Binary header data corrupt! Failed to read HDR_END tag.", FUNC_ID);
		}
		// The closing tag confirms that the index vector was read with the right length. No data
		// offset is stored in this version: the rows start right behind the tag.
		if (endTag != "HDR_END")
			throw ZEK::Exception("Binary header data corrupt!", FUNC_ID);

		m_nValues = computeValuesPerRow();
		if (m_nValues == 1 || m_type == T_REFERENCE)
			m_dataFormat = DF_SINGLE;
		else
			determineDataFormat(*m_geometry);
		m_dataOffset = static_cast<std::uint64_t>(static_cast<std::streamoff>(in.tellg()));
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading binary header (pre V6 version).", FUNC_ID);
	}
}


// Collects the lines up to and including the one with the index list, then takes the key lines
// apart. The position returned by the FileReader becomes m_dataOffset, from which readASCIIData()
// continues. m_majorFileVersion must be set before the call, as it decides which keyword ends the
// header.
void Tablo::readASCIIHeader(const ZEK::Path & fname, ZEK::ProgressNotifier * notify) {
	const char * const FUNC_ID = "[Tablo::readASCIIHeader]";
	const bool version5 = m_majorFileVersion < 6;
	std::vector<std::string> stopTokens;
	if (version5) {
		stopTokens.push_back("ELEMENTS");
		stopTokens.push_back("SIDES");
	}
	else {
		stopTokens.push_back("INDICES");
	}

	std::vector<std::string> lines;
	try {
		const std::streampos end = ZEK::FileReader::readAllLines(fname, lines, stopTokens, 0, notify);
		if (end == std::streampos(-1))
			throw ZEK::Exception("Error reading geometry file.", FUNC_ID);
		m_dataOffset = static_cast<std::uint64_t>(static_cast<std::streamoff>(end));
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading geometry file.", FUNC_ID);
	}

	// without the INDICES line the reader would take the whole file for the header and find
	// no rows at all
	if (!version5 && (lines.empty() || !startsWith(ZEK::trimmed(lines.back(), " \t"), "INDICES")))
		throw ZEK::Exception("Missing value for ELEMENTS|SIDES|INDICES keyword.", FUNC_ID);

	// Stays at the number of lines when there is no TABLE line, so that the geometry section below
	// comes out empty.
	std::size_t tableLine = lines.size();
	for (std::size_t n = 0; n < lines.size(); ++n) {
		const std::string line = ZEK::trimmed(lines[n], "\t #\n\r");
		if (line.empty())
			continue;
		if (line.find('=') == std::string::npos) {
			// From here on the lines belong to the embedded geometry. Its own lines may contain
			// "=" and must not be taken for header keys.
			if (startsWith(line, "TABLE")) {
				tableLine = n;
				break;
			}
			continue;
		}
		const std::string value = keyValue(line);
		// A key without a value leaves its member as clear() set it. This also covers the line
		// "INDICES = " that the writer produces for an empty list: trimming removes the blank
		// behind "=", so the list stays empty and no error is raised.
		if (line.substr(line.find('=') + 1).empty())
			continue;

		// Prefixes are compared, so the longer key has to be tested first: GEO_FILE_HASH before
		// GEO_FILE and QUANTITY_KW before QUANTITY. In the other order the hash would be stored as
		// the file name.
		if (startsWith(line, "TYPE"))				m_type = string2type(value);
		else if (startsWith(line, "PROJECT_FILE"))	m_projectFile = value;
		else if (startsWith(line, "GEO_FILE_HASH")) {
			const std::string v = ZEK::trimmed(value);
			if (v.empty())
				throw ZEK::Exception("Missing value for GEO_FILE_HASH keyword.", FUNC_ID);
			try {
				m_geoFileHash = ZEK::string2val<unsigned int>(v);
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, "Invalid value for GEO_FILE_HASH keyword.", FUNC_ID);
			}
		}
		else if (startsWith(line, "GEO_FILE"))		m_geoFile = value;
		else if (startsWith(line, "CREATED"))		m_created = value;
		else if (startsWith(line, "QUANTITY_KW"))	m_quantityKW = value;
		else if (startsWith(line, "QUANTITY"))		m_quantity = value;
		else if (startsWith(line, "SPACE_TYPE"))	m_spaceType = string2spaceType(value);
		else if (startsWith(line, "TIME_TYPE"))		m_timeType = string2timeType(value);
		else if (startsWith(line, "VALUE_UNIT"))	m_valueUnit = value;
		else if (startsWith(line, "TIME_UNIT"))		m_timeUnit = value;
		else if (startsWith(line, "START_YEAR")) {
			const std::string v = ZEK::trimmed(value);
			if (v.empty())
				throw ZEK::Exception("Missing value for START_YEAR keyword.", FUNC_ID);
			try {
				m_startYear = ZEK::string2val<int>(v);
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, "Invalid value for START_YEAR keyword.", FUNC_ID);
			}
		}
		else if (startsWith(line, "ELEMENTS") || startsWith(line, "SIDES") || startsWith(line, "INDICES")) {
			const std::string v = ZEK::trimmed(value);
			if (v.empty())
				throw ZEK::Exception("Missing value for ELEMENTS|SIDES|INDICES keyword.", FUNC_ID);
			try {
				m_indices = readIndexList(v);
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, "Invalid value for ELEMENTS|SIDES|INDICES keyword.", FUNC_ID);
			}
			break;
		}
	}

	// In version 5 the loop above normally stops at TABLE, before it reaches the index list. That
	// list is the last line collected, so it is read separately here.
	if (version5) {
		if (lines.empty() || lines.back().find('=') == std::string::npos)
			throw ZEK::Exception("Missing = character in last line of geometry header.", FUNC_ID);
		const std::string v = ZEK::trimmed(keyValue(lines.back()));
		if (v.empty())
			throw ZEK::Exception("Missing value for ELEMENTS|SIDES|INDICES keyword.", FUNC_ID);
		try {
			m_indices = readIndexList(v);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Invalid value for ELEMENTS|SIDES|INDICES keyword.", FUNC_ID);
		}
		std::vector<std::string> geometryLines;
		// The geometry runs from the TABLE line up to the line before the index list. With TABLE
		// at position 10 of 40 lines, positions 10 to 38 are passed on.
		if (tableLine + 1 < lines.size())
			geometryLines.assign(lines.begin() + static_cast<std::ptrdiff_t>(tableLine), lines.end() - 1);
		try {
			m_geometry.reset(new GeoFile);
			m_geometry->m_version = 5;
			m_geometry->parseGeometryData(geometryLines);
			m_geometry->m_gridCoordinates.update(*m_geometry);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error reading geometry section.", FUNC_ID);
		}
	}

	m_nValues = computeValuesPerRow();
	if (m_nValues == 1 || m_type == T_REFERENCE)
		m_dataFormat = DF_SINGLE;
	else if (m_geometry)
		determineDataFormat(*m_geometry);
}


void Tablo::readASCIIData(const ZEK::Path & fname, ZEK::ProgressNotifier * notify) {
	const char * const FUNC_ID = "[Tablo::readASCIIData]";
	try {
		// The unit has to be set before the first row arrives, since addValueLine() converts each
		// time point with it.
		m_tUnit.set(m_timeUnit);
		m_timePoints.clear();
		m_values.clear();
		m_rawTextRows.clear();
		FileReaderDataProcessorAddData processor(this);
		try {
			ZEK::FileReader::readAll(fname, &processor, std::vector<std::string>(),
				static_cast<std::streamoff>(m_dataOffset), notify);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error reading file with FileReader.", FUNC_ID);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading ASCII data.", FUNC_ID);
	}
}


// Parses just the time and keeps the rest of the line as text, which loadRow() turns into numbers
// on request. Blank lines add nothing.
void Tablo::addValueLine(const std::string & line) {
	const char * const FUNC_ID = "[Tablo::addValueLine]";
	const std::string::size_type first = line.find_first_not_of(" \t");
	if (first == std::string::npos)
		return;
	const std::string::size_type end = line.find_first_of(" \t", first);
	const std::string timeText = line.substr(0, end);
	double t = 0;
	try {
		// a time is one finite number: a decimal comma or trailing text would be cut off without a word
		std::vector<double> time;
		ZEK::string2numberVector(timeText, time);
		if (time.size() != 1)
			throw ZEK::Exception(ZEK::MessageFormatter("'%1' is not one number (with '.' as decimal point).")
				.arg(timeText), FUNC_ID);
		t = time[0];
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error parsing time point from line '%1', using substr '%2'.")
			.arg(line).arg(timeText), FUNC_ID);
	}
	ZEK::UnitList::instance().convert(m_tUnit.id(), m_tUnit.baseId(), t);
	// Whatever can throw lies above, so a bad line adds to none of the three vectors and index i
	// means the same row in each. The empty value vector marks the row as not yet loaded.
	m_timePoints.push_back(t);
	m_rawTextRows.push_back(end == std::string::npos ? std::string() : line.substr(end));
	m_values.emplace_back();
}


// Builds the index of time points and passes over the values. For each row an empty vector is
// stored, to be filled by loadRow().
void Tablo::readBinaryData(std::istream & in, ZEK::ProgressNotifier * notify) {
	const char * const FUNC_ID = "[Tablo::readBinaryData]";
	try {
		in.clear();
		in.seekg(static_cast<std::streamoff>(m_dataOffset));
		m_timePoints.clear();
		m_values.clear();
		m_tUnit.set(m_timeUnit);

		// With 8 bytes per value the limit of 65536 is passed from 8193 values per row on.
		const std::uint64_t valueBytes = 8ull * m_nValues;
		// large rows are jumped over, small ones skipped within the stream buffer
		const bool seekOverRows = valueBytes > 65536;
		std::uint64_t position = m_dataOffset;
		while (in.good()) {
			if (notify != nullptr && m_fileSize > 0)
				notify->notify(double(position) / m_fileSize);
			double t = 0;
			in.read(reinterpret_cast<char *>(&t), sizeof(t));
			// Fewer than 8 bytes left means the end of the data. A row with a complete time but
			// incomplete values still gets its entry; loadRow() throws when its values are
			// requested.
			if (in.gcount() != static_cast<std::streamsize>(sizeof(t)))
				break;
			m_timePoints.push_back(t);
			m_values.emplace_back();
			position += 8 + valueBytes;
			if (valueBytes != 0) {
				if (seekOverRows)
					in.seekg(static_cast<std::streamoff>(valueBytes), std::ios_base::cur);
				else
					in.ignore(static_cast<std::streamsize>(valueBytes));
			}
		}
		const ZEK::UnitList & units = ZEK::UnitList::instance();
		for (double & t : m_timePoints)
			units.convert(m_tUnit.id(), m_tUnit.baseId(), t);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error on read binary data.", FUNC_ID);
	}
}


void Tablo::read(const ZEK::Path & fname, bool headerOnly, ZEK::ProgressNotifier * notify) {
	const char * const FUNC_ID = "[Tablo::read]";
	try {
		std::ifstream in;
		openAndReadHeader(fname, in, notify);
		if (headerOnly)
			return;
		try {
			if (m_binary)
				readBinaryData(in, notify);
			else
				readASCIIData(fname, notify);
			// The rows don't depend on this step, but users of the element table do: after a
			// headerOnly read the elements still hold material IDs instead of positions.
			if (m_majorFileVersion == 5 && m_geometry)
				resolveEmbeddedMaterialIDs();
		}
		catch (ZEK::Exception & ex) {
			const char * msg = !m_binary ? "Error on reading ASCII content from file."
				: (m_majorFileVersion == 5 ? "Error on reading binary data from file." : "Error on reading binary content from file.");
			throw ZEK::Exception(ex, msg, FUNC_ID);
		}
		if (notify != nullptr)
			notify->notify(1.0);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading Tablo file '%1'").arg(fname), FUNC_ID);
	}
}


// Replaces the material ID in each element by the position of that ID in the materials table. With
// the IDs 7 and 3 in the table, an element with 3 gets 1, while one with 9 gets 0 and a warning.
// It may run only once per geometry, as a second run would take the positions for IDs.
void Tablo::resolveEmbeddedMaterialIDs() {
	std::vector<GeoFile::ElementGeometry> & elements = m_geometry->m_elementsVector;
	const std::vector<GeoFile::MaterialData> & materials = m_geometry->m_materialsVector;
	for (std::size_t e = 0; e < elements.size(); ++e) {
		const std::int32_t id = static_cast<std::int32_t>(elements[e].m_matIdx);
		std::size_t pos = 0;
		while (pos < materials.size() && materials[pos].m_ID != id)
			++pos;
		if (pos == materials.size()) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Error in geometry data, element #%1 references material with ID #%2, which does not exist in materials table.\n")
				.arg(e).arg(id), ZEK::MessageType::Warning, "[Tablo::read]", 1);
			pos = 0;
		}
		elements[e].m_matIdx = static_cast<std::uint32_t>(pos);
	}
}


// Fills row i on its first use; a non-empty row counts as loaded. The caller owns the stream, so
// that a loop over many rows opens the binary file just once. Text rows don't need it.
void Tablo::loadRow(unsigned int i, std::unique_ptr<std::ifstream> & binaryStream) {
	const char * const FUNC_ID = "[Tablo::data]";
	std::vector<double> & row = m_values[i];
	if (!row.empty() || m_nValues == 0)
		return;
	if (m_binary) {
		if (!binaryStream) {
			binaryStream.reset(new std::ifstream);
			if (!ZEK::openInputFileStream(*binaryStream, m_filename, std::ios_base::binary)) {
				binaryStream.reset();
				throw ZEK::Exception("Cannot open output file for reading.", FUNC_ID);
			}
		}
		std::ifstream & in = *binaryStream;
		in.clear();
		// A record is the time followed by the values, and the added 1 skips the time. With a data
		// offset of 200, 3 values and row 2 this gives 200 + (2 * 4 + 1) * 8 = 272. The ull
		// operands keep the product in 64 bits for large files.
		const std::uint64_t offset = m_dataOffset + (static_cast<std::uint64_t>(i) * (m_nValues + 1ull) + 1) * 8;
		in.seekg(static_cast<std::streamoff>(offset));
		std::vector<double> values(m_nValues);
		in.read(reinterpret_cast<char *>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(double)));
		if (in.gcount() != static_cast<std::streamsize>(values.size() * sizeof(double)))
			throw ZEK::Exception("Error reading data for this time index.", FUNC_ID);
		row.swap(values);
	}
	else {
		std::vector<double> values;
		if (i < m_rawTextRows.size())
			ZEK::string2numberVector(m_rawTextRows[i], values, true);
		// Too many values are refused just like too few. The row is filled only after this test,
		// so it still counts as not loaded after a failure.
		if (values.size() != m_nValues)
			throw ZEK::Exception(ZEK::MessageFormatter("Not enough values for time index %1 in output file, only got %2 values, but needed %3.")
				.arg(i).arg(values.size()).arg(m_nValues), FUNC_ID);
		row.swap(values);
		// Swapping with an empty string gives the memory back, which clear() need not do. The
		// index is valid here: without a text there would be no values, and the test above would
		// have thrown.
		std::string().swap(m_rawTextRows[i]);
	}
}


// The pointer leads into the stored row and holds until the rows are dropped or read anew, for
// instance by clear(), truncateData() or read(). With 0 values per row it must not be
// dereferenced.
const double * Tablo::data(unsigned int i) {
	if (i >= m_timePoints.size() || i >= m_values.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid time index %1, the file holds %2 time points.")
			.arg(i).arg(m_timePoints.size()), "[Tablo::data]");
	std::unique_ptr<std::ifstream> binaryStream;
	loadRow(i, binaryStream);
	return m_values[i].data();
}


// Gives the first value of each row as a time series. This loads all rows completely and keeps
// them in memory. The result is cached until clear() or truncateData() empties it.
const std::vector<double> & Tablo::dataVector() {
	const char * const FUNC_ID = "[Tablo::dataVector]";
	if (m_timePoints.empty() || m_nValues == 0)
		throw ZEK::Exception("No data in output file.", FUNC_ID);
	if (!m_firstValues.empty())
		return m_firstValues;

	std::vector<double> firstValues;
	firstValues.reserve(m_timePoints.size());
	std::unique_ptr<std::ifstream> binaryStream;
	for (unsigned int i = 0; i < m_timePoints.size(); ++i) {
		// A time running backwards is only reported; the series keeps the order of the file.
		if (i > 0 && m_timePoints[i] < m_timePoints[i - 1]) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Time value %1 follows %2, not monotonically increasing time points found.")
				.arg(ZEK::Time::formatDurationInUnit(m_timePoints[i], m_timeUnit))
				.arg(ZEK::Time::formatDurationInUnit(m_timePoints[i - 1], m_timeUnit)),
				ZEK::MessageType::Debug, FUNC_ID, 1);
		}
		try {
			if (i >= m_values.size())
				throw ZEK::Exception("Time points and value vector have different sizes.", FUNC_ID);
			loadRow(i, binaryStream);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error retrieving values for time index %1.").arg(i), FUNC_ID);
		}
		firstValues.push_back(m_values[i][0]);
	}
	// The cache is filled only after all rows were read, so an exception never leaves a partial
	// series behind.
	m_firstValues.swap(firstValues);
	return m_firstValues;
}


// Derives the format from the number of grid axes along which the listed elements or sides differ.
// The index ranges found on the way stay in m_iMin to m_kMax. Problems are posted as messages, not
// thrown, and leave the format undefined.
void Tablo::determineDataFormat(const GeoFile & geometry) {
	const char * const FUNC_ID = "[Tablo::determineDataFormat]";
	if (m_nValues == 1 || m_type == T_REFERENCE) {
		m_dataFormat = DF_SINGLE;
		return;
	}
	m_dataFormat = DF_UNDEFINED;
	if (geometry.m_version == 0) {
		ZEK::postMessage("Empty/uninitialized geometry data.", ZEK::MessageType::Error, FUNC_ID, 1);
		return;
	}
	// The indices of a FLUX file point into the sides table, those of other types into the
	// elements table.
	const bool sides = (m_type == T_FLUX);
	const std::size_t tableSize = sides ? geometry.m_sidesVector.size() : geometry.m_elementsVector.size();
	if (tableSize == 0) {
		ZEK::postMessage(sides ? "Missing/empty sides vector in Geometry file." : "Missing/empty elements vector in Geometry file.",
			ZEK::MessageType::Error, FUNC_ID, 1);
		return;
	}

	if (m_indices.empty()) {
		ZEK::postMessage("Cannot determine data format.", ZEK::MessageType::Error, FUNC_ID, 1);
		return;
	}
	// The minima start above every valid grid index and the maxima below, so that the first
	// location sets both.
	m_iMin = static_cast<std::int32_t>(geometry.m_grid.m_xWidths.size() + 1);
	m_jMin = static_cast<std::int32_t>(geometry.m_grid.m_yWidths.size() + 1);
	m_kMin = static_cast<std::int32_t>(geometry.m_grid.m_zWidths.size() + 1);
	m_iMax = m_jMax = m_kMax = -1;
	for (std::uint32_t idx : m_indices) {
		if (idx >= tableSize) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter(sides ? "Invalid side index #%1, sides vector has only %2 entries."
				: "Invalid element index #%1, elements vector has only %2 entries.").arg(idx).arg(tableSize),
				ZEK::MessageType::Error, FUNC_ID, 1);
			return;
		}
		std::int32_t i, j, k;
		if (sides) {
			const GeoFile::SideGeometry & s = geometry.m_sidesVector[idx];
			i = static_cast<std::int32_t>(s.m_i); j = static_cast<std::int32_t>(s.m_j); k = static_cast<std::int32_t>(s.m_k);
		}
		else {
			const GeoFile::ElementGeometry & e = geometry.m_elementsVector[idx];
			i = static_cast<std::int32_t>(e.m_i); j = static_cast<std::int32_t>(e.m_j); k = static_cast<std::int32_t>(e.m_k);
		}
		m_iMin = std::min(m_iMin, i); m_iMax = std::max(m_iMax, i);
		m_jMin = std::min(m_jMin, j); m_jMax = std::max(m_jMax, j);
		m_kMin = std::min(m_kMin, k); m_kMax = std::max(m_kMax, k);
	}
	// Locations with i from 0 to 4, j fixed at 2 and k from 0 to 3 differ along two axes. Zero
	// axes remain possible with several indices, when all of them share one grid position.
	const int axes = (m_iMin != m_iMax ? 1 : 0) + (m_jMin != m_jMax ? 1 : 0) + (m_kMin != m_kMax ? 1 : 0);
	if (axes == 0) {
		ZEK::postMessage("Cannot determine data format.", ZEK::MessageType::Error, FUNC_ID, 1);
		return;
	}
	// The cast needs the dataFormat_t values 1, 2 and 3 to stand for that number of axes;
	// renumbering the enumeration would break it.
	m_dataFormat = static_cast<dataFormat_t>(axes);
}

} // namespace TABLO
