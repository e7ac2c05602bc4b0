#include <WTX/ClimateDataLoader.h>

#include "WholeNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>

#include <ZEK/BinaryIO.h>
#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/FileReader.h>
#include <ZEK/FileReaderDataProcessor.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Time.h>

namespace WTX {

namespace {

/*! Accepted value range of each component, bounds inclusive. */
const double VALUE_RANGE[ClimateDataLoader::NUM_CLIMATE_COMPONENTS][2] = {
	{ -100, 100 },		// Temperature
	{ 0, 100 },			// RelativeHumidity
	{ 0, 1500 },		// DirectRadiationNormal
	{ 0, 1500 },		// DiffuseRadiationHorizontal
	{ 0, 360 },			// WindDirection
	{ 0, 120 },			// WindVelocity
	{ 0, 1500 },		// LongWaveCounterRadiation
	{ 0, 200000 },		// AirPressure
	{ 0, 100 }			// Rain
};

/*! Value that replaces a missing interpolation result, per component. */
const double DEFAULT_VALUE[ClimateDataLoader::NUM_CLIMATE_COMPONENTS] = {
	20,			// Temperature
	80,			// RelativeHumidity
	0, 0, 0, 0, 0,
	101325,		// AirPressure
	0			// Rain
};

/*! Components whose hourly value holds at the middle of the hour (accumulated over the hour);
	all others hold at the end of the hour. */
bool isMidHourComponent(int component) {
	return component == ClimateDataLoader::DirectRadiationNormal
		|| component == ClimateDataLoader::DiffuseRadiationHorizontal
		|| component == ClimateDataLoader::Rain;
}

// the binary climate file stores 8-byte IEEE 754 doubles, read as raw bytes
static_assert(sizeof(double) == 8, "double must be an 8-byte IEEE 754 value");

/*! Upper limit of values per series and of time points in a binary climate file. */
const unsigned int MAX_VECTOR_SIZE = 10000000;
/*! Upper limit of the length of a header line in a binary climate file. */
const unsigned int MAX_HEADER_LINE_LENGTH = 2000;

/*! Bytes between the current read position and the end of the stream; -1 when the stream
	cannot tell (not seekable). The read position is left unchanged. */
std::int64_t bytesLeft(std::istream & in) {
	const std::streampos pos = in.tellg();
	if (pos == std::streampos(-1))
		return -1;
	in.seekg(0, std::ios_base::end);
	const std::streampos end = in.tellg();
	in.seekg(pos);
	if (end == std::streampos(-1) || !in)
		return -1;
	return static_cast<std::int64_t>(end - pos);
}

/*! Reads the next uint32 without consuming it; false when fewer than 4 bytes are left. */
bool peekCount(std::istream & in, std::uint32_t & n) {
	const std::streampos pos = in.tellg();
	unsigned char b[4];
	in.read(reinterpret_cast<char *>(b), 4);
	const bool ok = in.gcount() == 4;
	in.clear();
	in.seekg(pos);
	n = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
	return ok;
}

/*! Checks the count at the read position (not consumed) against the bytes left in the stream:
	a count within the reader's maximum whose elements would reach past the end of the stream
	throws, so that no allocation is made for data that is not there. A count above the maximum
	is left to the reader, which names it as such. */
void checkCountAgainstBytesLeft(std::istream & in, std::size_t elementSize, unsigned int maxCount,
								const char * functionId)
{
	const std::int64_t left = bytesLeft(in);
	if (left < 0)
		return;		// the stream cannot tell; the reader's maximum still bounds the allocation
	std::uint32_t n = 0;
	if (!peekCount(in, n) || (n <= maxCount && std::int64_t(n)*std::int64_t(elementSize) > left - 4))
		throw ZEK::Exception("Error reading from input stream!", functionId);
}

/*! Reads a counted vector of doubles, checking the count against the bytes left in the
	stream before anything is allocated, and the stream state afterwards. */
void readCheckedVector(std::istream & in, std::vector<double> & vec) {
	const char * const FUNC_ID = "[read_vector_binary]";
	checkCountAgainstBytesLeft(in, sizeof(double), MAX_VECTOR_SIZE, FUNC_ID);
	ZEK::read_vector_binary(in, vec, MAX_VECTOR_SIZE);
	if (!in)
		throw ZEK::Exception("Error reading from input stream!", FUNC_ID);
}

} // namespace


ClimateDataLoader::ClimateDataLoader() {
	m_currentData.fill(0);
	m_currentData[Temperature] = 5.0;
	m_currentData[RelativeHumidity] = 10.0;
	m_dataStatus.fill(1);
	m_firstMissingIndex.fill(0);
	m_firstOutOfRangeIndex.fill(0);
}


bool ClimateDataLoader::isOtherThanRegularFile(const ZEK::Path & fname) {
	std::error_code ec;
	const std::filesystem::file_status status = std::filesystem::status(fname.str(), ec);
	return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}


bool ClimateDataLoader::readTextLines(const ZEK::Path & fname, std::vector<std::string> & lines) {
	lines.clear();
	// a pipe or a device would wait for a writer: only regular files are opened
	if (isOtherThanRegularFile(fname))
		return false;
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, fname, std::ios_base::binary))
		return false;
	// the base line reader: files written with CR, LF or CR LF line ends read alike
	try {
		ZEK::FileReaderDataProcessorLinesVector processor(&lines);
		ZEK::FileReader::readFunct(in, &processor, 0, std::vector<std::string>(), 0, nullptr, 0);
	}
	catch (ZEK::Exception &) {
		lines.clear();
		return false;
	}
	if (!lines.empty() && lines[0].compare(0, 3, "\xEF\xBB\xBF") == 0)
		lines[0].erase(0, 3);
	return true;
}


int ClimateDataLoader::wholeHourTimeZone(const std::string & text, const std::string & place, const ZEK::Path & fname,
										 const char * functionId)
{
	// the whole text must be one number: "1x" or "1,5" are no time zone of 1 h
	const std::string number = ZEK::trimmed(text, " \t\r\n");
	double hours = std::nan("");
	if (!wholeDouble(number, hours))
		hours = std::nan("");
	if (number.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Missing time zone in %1%2.").arg(place).arg(inFileText(fname)), functionId);
	if (number.find(',') != std::string::npos && std::isnan(hours))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid time zone '%1' in %2%3: not one number (with '.' as "
												   "decimal point).").arg(text).arg(place).arg(inFileText(fname)), functionId);
	// also refuses not-a-number; only a value in range can be converted to an int
	if (!(hours >= -24 && hours <= 24))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid time zone '%1' in %2%3.").arg(text).arg(place)
							 .arg(inFileText(fname)), functionId);
	// cutting off half an hour would put the sun 30 min off without a word
	if (hours != std::trunc(hours))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid time zone '%1' in %2%3: %4 h is no whole number of hours: "
												   "the project takes whole-hour time zones.")
							 .arg(number).arg(place).arg(inFileText(fname)).arg(hours), functionId);
	return static_cast<int>(hours);
}


void ClimateDataLoader::readClimateData(const ZEK::Path & fname, bool headerOnly) {
	const char * const FUNC_ID = "[ClimateDataLoader::readClimateData]";
	try {
		const std::string ext = fname.extension();
		if (ZEK::equalNoCase(ext, "epw")) {
			readClimateDataEPW(fname, headerOnly);
		}
		else if (ZEK::equalNoCase(ext, "c6b")) {
			if (isOtherThanRegularFile(fname))
				throw ZEK::Exception(ZEK::MessageFormatter("Climate data file '%1' cannot be opened: it is not a regular "
														   "file.").arg(fname), "[ClimateDataLoader::readClimateDataZEK]");
			std::ifstream in;
			if (!ZEK::openInputFileStream(in, fname, std::ios_base::binary))
				throw ZEK::Exception(ZEK::MessageFormatter("Climate data file '%1' does not exist or is not accessible.")
									 .arg(fname), "[ClimateDataLoader::readClimateDataZEK]");
			try {
				readClimateDataZEK(in, headerOnly);
				if (!headerOnly)
					checkBinaryValues(fname);
			}
			catch (ZEK::Exception & ex) {
				// the stream reader cannot name the file; the text readers add the same entry
				throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading file '%1'.").arg(fname),
									 "[ClimateDataLoader::readClimateDataZEK]");
			}
		}
		else if (ZEK::equalNoCase(ext, "wac")) {
			readClimateDataWAC(fname, headerOnly);
		}
		else if (ZEK::equalNoCase(ext, "dat")) {
			readClimateDataBBSRDat(fname, headerOnly);
		}
		else {
			throw ZEK::Exception("Unknown/unsupported climate data file format.", FUNC_ID);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading climate data file.", FUNC_ID);
	}
}


void ClimateDataLoader::readClimateDataZEK(std::istream & in, bool headerOnly) {
	const char * const FUNC_ID = "[ClimateDataLoader::readClimateDataZEK]";

	char magic[4];
	in.read(magic, 4);
	if (in.gcount() != 4 || std::memcmp(magic, "CLDF", 4) != 0)
		throw ZEK::Exception("Wrong first magic number!", FUNC_ID);
	in.read(magic, 4);
	if (in.gcount() != 4 || std::memcmp(magic, "PQX!", 4) != 0)
		throw ZEK::Exception("Wrong second magic number!", FUNC_ID);
	char version[4];
	in.read(version, 4);
	if (in.gcount() != 4 || version[0] != 1)
		throw ZEK::Exception("Unsupported file version.", FUNC_ID);
	in.read(version, 4);		// second version word, not checked
	if (in.gcount() != 4)
		throw ZEK::Exception("Error reading from input stream!", FUNC_ID);

	// header lines: each takes at least its 4-byte length, which bounds a corrupt count
	checkCountAgainstBytesLeft(in, 4, 0xffffffffu, FUNC_ID);
	unsigned char countBytes[4];
	in.read(reinterpret_cast<char *>(countBytes), 4);
	if (in.gcount() != 4)
		throw ZEK::Exception("Error reading from input stream!", FUNC_ID);
	const std::uint32_t headerLineCount = std::uint32_t(countBytes[0]) | (std::uint32_t(countBytes[1]) << 8)
			| (std::uint32_t(countBytes[2]) << 16) | (std::uint32_t(countBytes[3]) << 24);

	// a value that is not wholly a number ("50,5") is refused, not read as its leading digits
	auto headerNumber = [&](const std::string & text, std::uint32_t i) {
		double number = 0;
		if (!wholeDouble(ZEK::trimmed(text, " \t\r"), number))
			throw ZEK::Exception(notANumberText(ZEK::trimmed(text, " \t\r"),
												ZEK::MessageFormatter("in header line #%1").arg(i + 1).str()), FUNC_ID);
		return number;
	};
	std::string line, key, value;
	for (std::uint32_t i = 0; i < headerLineCount; ++i) {
		checkCountAgainstBytesLeft(in, 1, MAX_HEADER_LINE_LENGTH, "[read_string_binary]");
		ZEK::read_string_binary(in, line, MAX_HEADER_LINE_LENGTH);
		if (!in)
			throw ZEK::Exception("Error reading from input stream!", FUNC_ID);
		// split at the first '=' only, so values may hold '=' themselves
		if (!ZEK::splitKeyValue(line, key, value)) {
			if (ZEK::trimmed(line) == "COMMENT") {
				m_comment.clear();
				continue;
			}
			throw ZEK::Exception("Invalid key-value format.", FUNC_ID);
		}
		if (key == "COUNTRY")			m_country = value;
		else if (key == "CITY")			m_city = value;
		else if (key == "WMO")			m_wmoCode = value;
		else if (key == "SOURCE")		m_source = value;
		else if (key == "TIMEZONE") {
			const std::string place = ZEK::MessageFormatter("header line #%1").arg(i + 1).str();
			m_timeZone = wholeHourTimeZone(value, place, ZEK::Path(), FUNC_ID);
			checkTimeZone(m_timeZone, place, ZEK::Path(), FUNC_ID);
		}
		else if (key == "LATITUDE") {
			m_latitudeInDeg = headerNumber(value, i);
			checkLocation(m_latitudeInDeg, true, ZEK::MessageFormatter("header line #%1").arg(i + 1).str(), ZEK::Path(), FUNC_ID);
		}
		else if (key == "LONGITUDE") {
			m_longitudeInDeg = headerNumber(value, i);
			checkLocation(m_longitudeInDeg, false, ZEK::MessageFormatter("header line #%1").arg(i + 1).str(), ZEK::Path(), FUNC_ID);
		}
		else if (key == "STARTYEAR")	m_startYear = wholeField(value, -9999, 9999,
															 ZEK::MessageFormatter("header line #%1").arg(i + 1).str(),
															 ZEK::Path(), FUNC_ID);
		else if (key == "ELEVATION") {
			m_elevation = headerNumber(value, i);
			checkElevation(m_elevation, ZEK::MessageFormatter("header line #%1").arg(i + 1).str(), ZEK::Path(), FUNC_ID);
		}
		else if (key == "COMMENT")		m_comment = value;
		// unknown keys are ignored
	}

	if (m_city.empty()) {
		ZEK::postMessage("Missing CITY name.", ZEK::MessageType::Warning, FUNC_ID, 1);
		m_city = "---";
	}
	if (headerOnly)
		return;

	m_cloudCover.clear();
	for (unsigned int i = 0; i < NUM_CLIMATE_COMPONENTS; ++i) {
		readCheckedVector(in, m_data[i]);
		if (i > 0 && m_data[i].size() != m_data[0].size())
			throw ZEK::Exception(ZEK::MessageFormatter("Error reading data file, data vector #%1 has length %2, "
													   "but should have length %3 as all previous vectors.")
								 .arg(i).arg(m_data[i].size()).arg(m_data[0].size()), FUNC_ID);
	}
	readCheckedVector(in, m_dataTimePoints);

	// Annual data are looked up by hour index: anything but a full hourly year would be read
	// past its end. Empty series (a file holding no data) are accepted and flagged as unusable.
	if (m_dataTimePoints.empty() && !m_data[0].empty() && m_data[0].size() != HOURS_PER_YEAR)
		throw ZEK::Exception(ZEK::MessageFormatter("Climate data without time points must hold %1 hourly values "
												   "per component, but the file holds %2 values.")
							 .arg(HOURS_PER_YEAR).arg(m_data[0].size()), FUNC_ID);

	checkDataQuality();
}


namespace {

/*! Unit of each component in the loader. */
const char * const COMPONENT_UNIT[ClimateDataLoader::NUM_CLIMATE_COMPONENTS] = {
	"C", "%", "W/m2", "W/m2", "Deg", "m/s", "W/m2", "Pa", "mm/h"
};

/*! The value as it reads back, with the unit of its component. */
std::string componentValueText(unsigned int component, double value) {
	return ZEK::MessageFormatter("%1 %2").arg(ZEK::roundTripText(value)).arg(COMPONENT_UNIT[component]).str();
}

} // namespace


bool ClimateDataLoader::valueFits(unsigned int component, double value) const {
	if (!m_valueCheck || isMissingClimateValue(value))
		return true;
	double checked = value;
	return m_valueCheck(component, checked).empty() && checked == value;
}


void ClimateDataLoader::checkReadValue(unsigned int component, double & value, const std::string & place,
									   const ZEK::Path & fname, const char * functionId,
									   std::array<std::pair<unsigned int, std::string>, NUM_CLIMATE_COMPONENTS> & changes) const
{
	// a missing value is no value: it is replaced when the data are interpolated
	if (!m_valueCheck || isMissingClimateValue(value))
		return;
	const double read = value;
	const std::string problem = m_valueCheck(component, value);
	if (!problem.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid value %1 in %2 of climate data file '%3': %4")
							 .arg(componentValueText(component, read)).arg(place).arg(fname).arg(problem), functionId);
	if (!(value == read)) {
		if (changes[component].first == 0)
			changes[component].second = ZEK::MessageFormatter("%1 (%2 read, %3 used)").arg(place)
					.arg(componentValueText(component, read)).arg(componentValueText(component, value)).str();
		++changes[component].first;
	}
}


void ClimateDataLoader::reportChangedValues(const std::array<std::pair<unsigned int, std::string>, NUM_CLIMATE_COMPONENTS> & changes,
											const ZEK::Path & fname, const char * functionId)
{
	for (const std::pair<unsigned int, std::string> & c : changes) {
		if (c.first == 0)
			continue;
		ZEK::postFormattedMessage(ZEK::MessageFormatter("%1 value(s) of climate data file '%2' lay within the measuring "
														"tolerance outside the physical range and were clipped into it, "
														"the first in %3.").arg(c.first).arg(fname).arg(c.second),
								  ZEK::MessageType::Warning, functionId, 1);
	}
}


void ClimateDataLoader::checkBinaryValues(const ZEK::Path & fname) {
	const char * const FUNC_ID = "[ClimateDataLoader::readClimateDataZEK]";
	static const char * const NAMES[NUM_CLIMATE_COMPONENTS] = {
		"Temperature", "RelativeHumidity", "DirectRadiationNormal", "DiffuseRadiationHorizontal", "WindDirection",
		"WindVelocity", "LongWaveCounterRadiation", "AirPressure", "Rain"
	};
	if (!m_valueCheck)
		return;
	std::array<std::pair<unsigned int, std::string>, NUM_CLIMATE_COMPONENTS> changes;
	for (unsigned int i = 0; i < NUM_CLIMATE_COMPONENTS; ++i) {
		for (std::size_t k = 0; k < m_data[i].size(); ++k) {
			// a binary file has no lines: the value is named by its row of the series
			checkReadValue(i, m_data[i][k], [&]() { return ZEK::MessageFormatter("row %1, column '%2'")
						   .arg(static_cast<unsigned int>(k + 1)).arg(NAMES[i]).str(); }, fname, FUNC_ID, changes);
		}
	}
	reportChangedValues(changes, fname, FUNC_ID);
	checkDataQuality();
}


void ClimateDataLoader::checkDataQuality() {
	for (unsigned int i = 0; i < NUM_CLIMATE_COMPONENTS; ++i) {
		m_dataStatus[i] = 0;
		m_firstMissingIndex[i] = -1;
		m_firstOutOfRangeIndex[i] = -1;
		const std::vector<double> & series = m_data[i];
		std::size_t missingCount = 0;
		std::size_t zeroCount = 0;
		std::size_t outOfRangeCount = 0;
		for (std::size_t k = 0; k < series.size(); ++k) {
			const double v = series[k];
			if (isMissingClimateValue(v)) {
				++missingCount;
				if (m_firstMissingIndex[i] == -1)
					m_firstMissingIndex[i] = static_cast<int>(k);
				continue;
			}
			if (v >= -0.001 && v <= 0.001)
				++zeroCount;
			if (!(v >= VALUE_RANGE[i][0] && v <= VALUE_RANGE[i][1])) {
				++outOfRangeCount;
				if (m_firstOutOfRangeIndex[i] == -1)
					m_firstOutOfRangeIndex[i] = static_cast<int>(k);
			}
		}
		if (series.empty() || missingCount == series.size() || zeroCount == series.size())
			m_dataStatus[i] |= DS_NoData;
		if (missingCount > 0)
			m_dataStatus[i] |= DS_Missing;
		if (outOfRangeCount > 0)
			m_dataStatus[i] |= DS_OutOfRange;
	}
}


void ClimateDataLoader::checkForValidCyclicData() const {
	const char * const FUNC_ID = "[ClimateDataLoader::checkForValidCyclicData]";
	if (m_dataTimePoints.size() < 2)
		throw ZEK::Exception("Missing data, at least two time points are required.", FUNC_ID);
	if (m_dataTimePoints.back() > SECONDS_PER_YEAR)
		throw ZEK::Exception("Time points must not exceed 365 d for cyclic use.", FUNC_ID);
	if (m_dataTimePoints.front() == 0 && m_dataTimePoints.back() == SECONDS_PER_YEAR)
		throw ZEK::Exception("Must not have time point 0 d and 365 d for cyclic use.", FUNC_ID);
}


namespace {

/*! Folds a time into [0, one year). */
double foldIntoYear(double t) {
	t = std::fmod(t, ClimateDataLoader::SECONDS_PER_YEAR);
	if (t < 0)
		t += ClimateDataLoader::SECONDS_PER_YEAR;
	// a tiny negative time rounds up to the full year when a year is added
	if (t >= ClimateDataLoader::SECONDS_PER_YEAR)
		t = 0;
	return t;
}

/*! Weighted value of two neighbours; a missing neighbour is never blended into a number:
	the valid neighbour is used, or the default when both are missing. */
double interpolate(double earlier, double later, double w, double defaultValue) {
	const bool earlierMissing = isMissingClimateValue(earlier);
	const bool laterMissing = isMissingClimateValue(later);
	if (earlierMissing && laterMissing)
		return defaultValue;
	if (earlierMissing)
		return later;
	if (laterMissing)
		return earlier;
	const double v = w * earlier + (1 - w) * later;
	return isMissingClimateValue(v) ? defaultValue : v;
}

} // namespace


void ClimateDataLoader::setTime(int simulationStartYear, double t) {
	const char * const FUNC_ID = "[ClimateDataLoader::setTime]";
	std::array<double, NUM_CLIMATE_COMPONENTS> values;
	// the hourly lookup turns the time into an index: it must be a number
	if (!std::isfinite(t))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid time point %1.").arg(t), FUNC_ID);

	if (m_dataTimePoints.empty()) {
		// annual hourly data, repeated every year
		for (unsigned int i = 0; i < NUM_CLIMATE_COMPONENTS; ++i) {
			if (m_data[i].size() != HOURS_PER_YEAR)
				throw ZEK::Exception(ZEK::MessageFormatter("Annual climate data must hold %1 hourly values per component, "
														   "but component #%2 has %3 values.")
									 .arg(HOURS_PER_YEAR).arg(i).arg(m_data[i].size()), FUNC_ID);
		}
		const double tYear = foldIntoYear(t);

		// values that hold at the end of each hour
		std::size_t endEarlier, endLater;
		double endW;
		if (tYear < 3600) {
			endEarlier = HOURS_PER_YEAR - 1;
			endLater = 0;
			endW = 1 - tYear/3600;
		}
		else {
			endLater = static_cast<std::size_t>(std::floor(tYear/3600));
			endEarlier = endLater - 1;
			endW = 1 - (tYear - 3600.0*endLater)/3600;
		}

		// values that hold at the middle of each hour
		const double s = tYear >= SECONDS_PER_YEAR - 1800 ? tYear - SECONDS_PER_YEAR : tYear;
		std::size_t midEarlier, midLater;
		double midW;
		if (s < 1800) {
			midEarlier = HOURS_PER_YEAR - 1;
			midLater = 0;
			midW = 1 - (s + 1800)/3600;
		}
		else {
			midEarlier = static_cast<std::size_t>(std::floor((tYear - 1800)/3600));
			midLater = midEarlier + 1;
			midW = 1 - ((tYear - 1800) - 3600.0*midEarlier)/3600;
		}

		for (unsigned int i = 0; i < NUM_CLIMATE_COMPONENTS; ++i) {
			const std::vector<double> & series = m_data[i];
			if (isMidHourComponent(static_cast<int>(i)))
				values[i] = interpolate(series[midEarlier], series[midLater], midW, DEFAULT_VALUE[i]);
			else
				values[i] = interpolate(series[endEarlier], series[endLater], endW, DEFAULT_VALUE[i]);
		}
	}
	else {
		const std::vector<double> & tp = m_dataTimePoints;
		for (unsigned int i = 0; i < NUM_CLIMATE_COMPONENTS; ++i) {
			if (m_data[i].size() != tp.size())
				throw ZEK::Exception("Mismatching sizes of time points vector and data vectors.", FUNC_ID);
		}

		const bool cyclic = tp.size() >= 2 && tp.back() <= SECONDS_PER_YEAR
				&& !(tp.front() == 0 && tp.back() == SECONDS_PER_YEAR);
		double lookup;
		if (cyclic) {
			lookup = foldIntoYear(t);
		}
		else {
			lookup = double(simulationStartYear - m_startYear)*SECONDS_PER_YEAR + t;
			if (lookup < tp.front() || lookup > tp.back())
				throw ZEK::Exception(ZEK::MessageFormatter("Time point out of range of time points vector (%1;%2), "
														   "data available for interval %3 - %4, start year of simulation %5, "
														   "start year of climate data %6.")
									 .arg(simulationStartYear).arg(ZEK::Time::formatDuration(t))
									 .arg(ZEK::Time::formatDuration(tp.front())).arg(ZEK::Time::formatDuration(tp.back()))
									 .arg(simulationStartYear).arg(m_startYear), FUNC_ID);
		}

		std::size_t earlier, later;
		double w;
		const std::vector<double>::const_iterator it = std::lower_bound(tp.begin(), tp.end(), lookup);
		if (it == tp.begin()) {
			earlier = later = 0;
			w = 1;
		}
		else if (it == tp.end()) {
			earlier = later = tp.size() - 1;
			w = 1;
		}
		else {
			later = static_cast<std::size_t>(it - tp.begin());
			earlier = later - 1;
			w = 1 - (lookup - tp[earlier])/(tp[later] - tp[earlier]);
		}
		for (unsigned int i = 0; i < NUM_CLIMATE_COMPONENTS; ++i)
			values[i] = interpolate(m_data[i][earlier], m_data[i][later], w, DEFAULT_VALUE[i]);
	}

	m_currentData = values;
}

} // namespace WTX
