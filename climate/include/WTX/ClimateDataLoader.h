#ifndef WTX_ClimateDataLoaderH
#define WTX_ClimateDataLoaderH

#include <array>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include <ZEK/Path.h>
#include <ZEK/Unit.h>

namespace WTX {

/*! One location's climate data set.

	Holds header information about the location, nine climate component series (one hourly
	year, or any span with explicit time points) and the interpolated values of all components
	at the time of the last setTime().

	The data set is read from one container file, chosen by extension: the own binary climate
	file (c6b), EPW, WAC or test-reference-year (dat) weather files. The class also offers the
	readers of single-quantity files (ccd, csv/tsv), which leave the loader's members alone.

	Conventions: missing values are stored as -9999; years have 365 days (31,536,000 s); an
	empty m_dataTimePoints means annual hourly data of 8760 values per series; direct radiation
	is always stored normal to the sun's rays.
*/
class ClimateDataLoader {
public:
	/*! Index of each climate component in m_data, m_currentData and the binary file. */
	enum ClimateComponents {
		Temperature,					///< air temperature in degC
		RelativeHumidity,				///< relative humidity in %
		DirectRadiationNormal,			///< direct short-wave radiation normal to the sun's rays in W/m2
		DiffuseRadiationHorizontal,		///< diffuse short-wave radiation on the horizontal plane in W/m2
		WindDirection,					///< wind direction in degrees
		WindVelocity,					///< wind velocity in m/s
		LongWaveCounterRadiation,		///< long-wave counter radiation on the horizontal plane in W/m2
		AirPressure,					///< air pressure in Pa
		Rain,							///< rain on the horizontal plane in mm/h
		NUM_CLIMATE_COMPONENTS
	};

	/*! Bits of the quality flags in m_dataStatus. */
	enum DataStatusFlags {
		DS_NoData		= 1,	///< series empty, all values missing or all values (near) zero
		DS_Missing		= 2,	///< at least one value missing
		DS_OutOfRange	= 4		///< at least one value outside the accepted range
	};

	/*! The marker of a missing value. */
	static constexpr double MISSING_VALUE = -9999;
	/*! Number of values of one hourly year. */
	static constexpr unsigned int HOURS_PER_YEAR = 8760;
	/*! Seconds of a 365-day year. */
	static constexpr double SECONDS_PER_YEAR = 31536000;

	/*! A check of one value read from a climate data container: the component and the value in
		the loader's unit of it (degC, %, W/m2, Deg, m/s, Pa, mm/h), as the file gives it (direct
		radiation still on the horizontal plane where the file gives it so). Returns the reason
		why the value cannot be used, or the empty text; it may change the value (for example
		clip a measured value lying a sensor's tolerance outside the range).
	*/
	typedef std::function<std::string(unsigned int component, double & value)> ValueCheck;

	ClimateDataLoader();

	// *** Container files ***

	/*! Reads a climate data container, dispatching on the extension (epw, c6b, wac, dat; any
		letter case). With headerOnly only the header members are set.
		Throws ZEK::Exception, with "Error reading climate data file." on top of the cause.
	*/
	void readClimateData(const ZEK::Path & fname, bool headerOnly);

	/*! Reads the binary climate file from a stream opened in binary mode. Throws ZEK::Exception. */
	void readClimateDataZEK(std::istream & in, bool headerOnly);

	/*! Reads an EPW weather file. Throws ZEK::Exception. */
	void readClimateDataEPW(const ZEK::Path & fname, bool headerOnly);
	/*! Reads a WAC weather file. Throws ZEK::Exception. */
	void readClimateDataWAC(const ZEK::Path & fname, bool headerOnly);
	/*! Reads a DWD/BBSR test reference year (2017 format). Throws ZEK::Exception. */
	void readClimateDataBBSRDat(const ZEK::Path & fname, bool headerOnly);

	/*! The number after the first ":" of a header line "<keyword> : <value> <unit>".
		Throws ZEK::Exception for a line without ":" or without a number after it.
	*/
	static double valueFromParaString(const std::string & line);

	/*! Recomputes m_dataStatus, m_firstMissingIndex and m_firstOutOfRangeIndex from m_data. */
	void checkDataQuality();

	// *** Time handling ***

	/*! Interpolates all nine components at time t (s since the start of simulationStartYear,
		local standard time) and stores them in m_currentData. Allocates nothing.
		Throws ZEK::Exception when the data cannot serve the time; m_currentData is then unchanged.
	*/
	void setTime(int simulationStartYear, double t);

	/*! Throws ZEK::Exception unless m_dataTimePoints can be repeated yearly. */
	void checkForValidCyclicData() const;

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! Writes the binary climate file (c6b) through a temporary file in the target's directory.
		Defined in the editor-side library.
		\param fname Path of the file, UTF-8.
		\throw ZEK::Exception when the file cannot be written; an existing file then stays unchanged.
	*/
	void writeClimateDataZEK(const std::string & fname) const;

	/*! True when no time point is smaller than its predecessor. Otherwise false, and errText (when
		given) describes the first offending position. Defined in the editor-side library.
	*/
	bool checkForMonotonicTimePoints(std::string * errText = nullptr) const;

	// *** Single-quantity files (return error codes, do not touch the loader's members) ***

	/*! Reads a CCD file.
		\return 0 on success, 1 file cannot be opened, 2 bad header, 3 time points not strictly
			increasing, 4 bad data line; errorLine then holds "#NNN: <line text>".
		lineNumbers, when given, receives the line number (from 1) of each value.
	*/
	int readCCDFile(const ZEK::Path & fname, std::vector<double> & timePoints, std::vector<double> & values,
					std::string & comment, std::string & quantity, ZEK::Unit & unit, std::string & errorLine,
					std::vector<std::size_t> * lineNumbers = nullptr) const;

	/*! Reads a tab-separated table (csv/tsv); the value column is taken from a "?N" suffix of
		the file name (default 1), column 0 is the time in the unit of its caption.
		\return 0 on success, 1 file missing, 2 bad header or column index, 4 bad table.
	*/
	int readCSVFile(const ZEK::Path & fname, std::vector<double> & timePoints, std::vector<double> & values,
					std::string & quantity, ZEK::Unit & unit, std::string & errorLine) const;

	/*! The message text for an error code of the single-quantity readers. */
	static std::string errorMessage(int errorCode, const ZEK::Path & fname, const std::string & errorLine);

	/*! The time zones a location may have, in whole hours: from the date line's west side to the
		islands east of it that keep their own day (+13, +14). Every reader and the project take this range. */
	static const int MIN_TIME_ZONE = -12;
	static const int MAX_TIME_ZONE = 14;

	// *** Data members ***

	/*! Longitude in degrees, east positive. */
	double									m_longitudeInDeg = 0;
	/*! Latitude in degrees, north positive. */
	double									m_latitudeInDeg = 0;
	/*! Elevation above sea level in m. */
	double									m_elevation = 0;
	/*! Time zone in whole hours relative to UTC. */
	int										m_timeZone = 0;
	/*! Location name. */
	std::string								m_city;
	/*! Country. */
	std::string								m_country;
	/*! WMO station code. */
	std::string								m_wmoCode;
	/*! Data source. */
	std::string								m_source;
	/*! Free text, may hold line breaks. */
	std::string								m_comment;
	/*! One series per climate component, indexed by ClimateComponents. */
	std::array<std::vector<double>, NUM_CLIMATE_COMPONENTS>	m_data;
	/*! Cloud cover series (EPW only). */
	std::vector<double>						m_cloudCover;
	/*! Time point of each value in s from the start of m_startYear; empty for annual hourly data. */
	std::vector<double>						m_dataTimePoints;
	/*! Values of 29 February the last read left out (the model's years have 365 days). */
	unsigned int							m_leapDayValuesSkipped = 0;
	/*! Calendar year in which time point 0 lies. */
	int										m_startYear = 2007;
	/*! Component values at the time of the last setTime(). */
	std::array<double, NUM_CLIMATE_COMPONENTS>	m_currentData;
	/*! Quality flags per component, see DataStatusFlags. */
	std::array<int, NUM_CLIMATE_COMPONENTS>	m_dataStatus;
	/*! Index of the first missing value per component; -1 for none. */
	std::array<int, NUM_CLIMATE_COMPONENTS>	m_firstMissingIndex;
	/*! Index of the first value out of range per component; -1 for none. */
	std::array<int, NUM_CLIMATE_COMPONENTS>	m_firstOutOfRangeIndex;
	/*! When set, the full reads of the container files pass every value that is not missing
		through it and throw, naming the file, the line (or row) and the column, for a value it
		refuses; values it changed are reported in one warning per column. Unset (the default),
		values are only flagged by checkDataQuality(). */
	ValueCheck								m_valueCheck;

private:
	/*! Reads all lines of a text file: lines end at LF, CR or CR LF (as the base line reader
		splits them), a UTF-8 byte-order mark is skipped, empty lines are kept and a last line
		without line break is delivered. \return False when the file cannot be opened or read. */
	static bool readTextLines(const ZEK::Path & fname, std::vector<std::string> & lines);
	/*! True when something other than a regular file (a pipe, a device, a directory) is at the
		name: such an entry is never opened, it would wait for a writer. */
	static bool isOtherThanRegularFile(const ZEK::Path & fname);
	/*! readTextLines(); throws "Climate data file '%1' does not exist or is not accessible."
		with the given location when the file cannot be opened. */
	static void readClimateTextLines(const ZEK::Path & fname, std::vector<std::string> & lines, const char * functionId);

	/*! The time zone of a header value in whole hours. The whole text (blanks around it aside)
		must be one number: a text that is none ("1x", a decimal comma) or lies outside -24..24 h
		throws "Invalid time zone '%1' in %2 of climate data file '%3'." (%1 the text, %2 the
		place, such as "line 8"; the file part left out when fname is empty) with the given
		location, an empty one "Missing time zone in ...", a fractional one ("5.5") "... 5.5 h is
		no whole number of hours: the project takes whole-hour time zones.". */
	static int wholeHourTimeZone(const std::string & text, const std::string & place, const ZEK::Path & fname,
								 const char * functionId);

	void readEPW(const ZEK::Path & fname, bool headerOnly);
	void readWAC(const ZEK::Path & fname, bool headerOnly);
	void readBBSRDat(const ZEK::Path & fname, bool headerOnly);

	/*! Runs m_valueCheck (when set) on the value of the component just read; throws "Invalid value
		%1 %2 in %3 of climate data file '%4': %5" (%3 the place, such as "line 14, column 'TA'")
		for a refused value. Counts changed values in changes. */
	void checkReadValue(unsigned int component, double & value, const std::string & place, const ZEK::Path & fname,
						const char * functionId, std::array<std::pair<unsigned int, std::string>, NUM_CLIMATE_COMPONENTS> & changes) const;
	/*! As above, with the place text made by placeText() only for a value that is refused or
		changed: a file of a year holds some 80000 values. */
	template <typename PlaceText>
	void checkReadValue(unsigned int component, double & value, const PlaceText & placeText, const ZEK::Path & fname,
						const char * functionId, std::array<std::pair<unsigned int, std::string>, NUM_CLIMATE_COMPONENTS> & changes) const
	{
		if (!valueFits(component, value))
			checkReadValue(component, value, std::string(placeText()), fname, functionId, changes);
	}
	/*! True when the value is missing, unchecked, or taken by m_valueCheck as it is. */
	bool valueFits(unsigned int component, double value) const;
	/*! Runs checkReadValue() on every value of a binary file just read. */
	void checkBinaryValues(const ZEK::Path & fname);
	/*! Posts one warning per component with changed values. */
	static void reportChangedValues(const std::array<std::pair<unsigned int, std::string>, NUM_CLIMATE_COMPONENTS> & changes,
									const ZEK::Path & fname, const char * functionId);

	/*! Replaces the horizontal direct radiation values by direct normal values, using the
		loader's location and time zone. */
	void convertDirectRadiationToNormal();
};

/*! True when the value marks a missing value (truncated towards zero it equals -9999). */
inline bool isMissingClimateValue(double v) {
	return v > -10000 && v <= -9999;
}

} // namespace WTX

#endif // WTX_ClimateDataLoaderH
