// Binary climate files (c6b) written by the editor, and the order check of the time points
// that the climate data table uses.

#include <WTX/ClimateDataLoader.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <ios>
#include <locale>
#include <sstream>

#include <ZEK/BinaryIO.h>
#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/SafeFileReplacement.h>

namespace WTX {

namespace {

/*! Writes a uint32 in little-endian byte order. */
void writeUInt32(std::ostream & out, std::uint32_t v) {
	const unsigned char bytes[4] = {
		static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>((v >> 8) & 0xff),
		static_cast<unsigned char>((v >> 16) & 0xff), static_cast<unsigned char>((v >> 24) & 0xff)
	};
	out.write(reinterpret_cast<const char *>(bytes), 4);
}

/*! Writes a count and the doubles (IEEE 754 binary64, little-endian). */
void writeSeries(std::ostream & out, const std::vector<double> & values) {
	writeUInt32(out, static_cast<std::uint32_t>(values.size()));
	for (double v : values) {
		std::uint64_t bits = 0;
		std::memcpy(&bits, &v, sizeof(bits));
		unsigned char bytes[8];
		for (int i = 0; i < 8; ++i)
			bytes[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xff);
		out.write(reinterpret_cast<const char *>(bytes), 8);
	}
}

/*! The text that reads back as exactly the same double; not-a-number as the usual marker text.
	Six significant digits would move a position by up to some metres. */
std::string exactNumberText(double v) {
	return ZEK::roundTripText(v);
}

} // namespace


void ClimateDataLoader::writeClimateDataZEK(const std::string & fname) const {
	const char * const FUNC_ID = "[ClimateDataLoader::writeClimateDataZEK]";
	const ZEK::Path target(fname);
	// counts are stored as uint32
	bool tooLong = m_dataTimePoints.size() > 0xffffffffu;
	for (const std::vector<double> & series : m_data)
		tooLong = tooLong || series.size() > 0xffffffffu;
	if (tooLong)
		throw ZEK::Exception("Too many values for a climate data file.", FUNC_ID);

	// the old file is replaced only by a completely written new one; a failure names the file and
	// the system's reason
	ZEK::SafeFileReplacement replacement(target);
	{
		std::ostream & out = replacement.open(FUNC_ID);

		out.write("CLDF", 4);
		out.write("PQX!", 4);
		const char version[8] = { 1, 0, 0, 0, 0, 0, 0, 0 };
		out.write(version, 8);

		const std::string entries[10] = {
			"COUNTRY=" + m_country,
			"CITY=" + m_city,
			"WMO=" + m_wmoCode,
			"SOURCE=" + m_source,
			"TIMEZONE=" + ZEK::valueToString<int>(m_timeZone),
			"LATITUDE=" + exactNumberText(m_latitudeInDeg),
			"LONGITUDE=" + exactNumberText(m_longitudeInDeg),
			"STARTYEAR=" + ZEK::valueToString<int>(m_startYear),
			"ELEVATION=" + exactNumberText(m_elevation),
			"COMMENT=" + m_comment
		};
		writeUInt32(out, 10);
		for (const std::string & e : entries)
			ZEK::write_string_binary(out, e);
		for (const std::vector<double> & series : m_data)
			writeSeries(out, series);
		writeSeries(out, m_dataTimePoints);

		// a full disk or a lost device shows only in the stream state, checked before the rename
		replacement.commit(FUNC_ID);
	}
}


bool ClimateDataLoader::checkForMonotonicTimePoints(std::string * errText) const {
	for (std::size_t i = 1; i < m_dataTimePoints.size(); ++i) {
		if (m_dataTimePoints[i - 1] > m_dataTimePoints[i]) {
			if (errText != nullptr) {
				std::ostringstream strm;
				strm.imbue(std::locale::classic());
				strm << "Error at position " << i << "  at data point " << std::fixed << std::setprecision(6)
					 << m_dataTimePoints[i - 1];
				*errText = strm.str();
			}
			return false;
		}
	}
	return true;
}

} // namespace WTX
