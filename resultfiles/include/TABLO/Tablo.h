#ifndef TABLO_TabloH
#define TABLO_TabloH

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <ZEK/Path.h>
#include <ZEK/ProgressNotifier.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/Unit.h>

namespace TABLO {

class GeoFile;

/*! One result file: the time series of one output of a simulation.

	Text form ".k6o" and binary form ".k6b", both behind the 16-byte file header ("K6OA"/"K6OB",
	"PQX!", version 7.0). The header names what was output, where (INDICES into the element or
	side table of the geometry file GEO_FILE), how it was condensed and in which units; then one
	row of values follows per output time.

	Writing: set the header fields, writeHeader(), then appendData() per output time. On a restart:
	read(), truncateData(), write() when rows were removed, then reopenForWriting() and appendData().
	Reading: read() loads the header and an index of the time points; the values of a row are
	loaded when data() or dataVector() asks for them, so the file must stay in place until then.

	Number of values per row, in writers and readers alike: 1 when SPACE_TYPE is not SINGLE,
	otherwise the number of INDICES (whatever the TYPE).
*/
class Tablo {
public:
	/*! What the INDICES refer to. */
	enum type_t {
		T_FIELD,		///< element values
		T_FLUX,			///< side values
		T_REFERENCE,	///< values not tied to the grid
		NUM_T			///< undefined
	};

	/*! How the values of the INDICES are condensed into a row. */
	enum spaceType_t {
		ST_SINGLE,		///< one value per index
		ST_MEAN,		///< mean over the indices
		ST_INTEGRAL,	///< integral over the indices
		NUM_ST			///< undefined
	};

	/*! How values are condensed over an output interval. */
	enum timeType_t {
		TT_NONE,		///< value at the output time
		TT_MEAN,		///< mean over the output interval
		TT_INTEGRAL,	///< integral over the output interval
		NUM_TT			///< undefined
	};

	/*! Along how many grid axes the locations of an output vary. */
	enum dataFormat_t {
		DF_SINGLE,		///< one location or one value per row (or TYPE REFERENCE)
		DF_1D,			///< locations vary along one grid axis
		DF_2D,			///< along two grid axes
		DF_3D,			///< along three grid axes
		DF_UNDEFINED	///< not determined
	};

	/*! All fields at their defaults, no stream, no rows. */
	Tablo();
	/*! Closes an open output stream. */
	~Tablo();

	Tablo(const Tablo &) = delete;
	Tablo & operator=(const Tablo &) = delete;

	/*! Back to the defaults: rows, raw text rows and cache emptied, output stream closed,
		embedded geometry deleted. */
	void clear();

	// *** Writing ***

	/*! Replaces an extension "k6o", "k6b" or "out" of the file name by the one of the chosen
		form; any other extension stays and the proper one is appended. */
	void adjustFileName();

	/*! Creates (or truncates) the file and writes the header; the stream stays open for rows. */
	void writeHeader();

	/*! Writes the header like writeHeader(), but into a temporary file next to the file, which
		stays open for rows: an earlier file of the name stays as it was until commitHeader()
		moves the new one over it (the first appendData() does so at the latest). With rowsAside
		the rows go on into the temporary file until commitHeader(), so that a writer that puts
		several files in place together writes every first row before it moves any. Uncommitted,
		the temporary file goes with clear() or the object. */
	void writeHeaderAside(bool rowsAside = false);

	/*! Moves the file written by writeHeaderAside() over the file of its name (another hard link
		of the old file keeps the old content); the stream goes on writing the moved file. Does
		nothing when no header waits. */
	void commitHeader();

	/*! True while a header written by writeHeaderAside() waits for commitHeader(). */
	bool headerAside() const { return m_pendingHeader != nullptr; }

	/*! Appends one row: time point t in seconds and m_nValues values from the pointer. */
	void appendData(double t, const double * values);

	/*! Throws when time points and rows disagree in number or a row has the wrong number of values. */
	void checkDataConsistency() const;

	/*! Rewrites the whole file from memory (header with a new creation time and every row); the old
		file is replaced only when all was written, and another hard link of it (a backup) keeps the
		old content. Closes the file at the end. */
	void write(ZEK::ProgressNotifier * notify = nullptr);

	/*! Takes over the header of an existing file and opens it for appending rows. The caller's
		number format and precision of text rows are kept. */
	void reopenForWriting(const ZEK::Path & fname);

	/*! Removes every time point at or after t (seconds) with its row; true when anything was removed. */
	bool truncateData(double t);

	// *** Reading ***

	/*! Reads header and, unless headerOnly, the index of time points of a result file of version
		5, 6 or 7. The object is cleared first (see openAndReadHeader()). */
	void read(const ZEK::Path & fname, bool headerOnly = false, ZEK::ProgressNotifier * notify = nullptr);

	/*! Recognises form and version of the file and reads its header. Leaves data offset and file
		size set. The stream is the one opened for the file (it may be closed for text files).
		All fields are replaced by the file's, except the writer settings m_notation and m_precision.
		A file header of another version than 6 or 7 is refused as an unknown format. */
	void openAndReadHeader(const ZEK::Path & fname, std::ifstream & in, ZEK::ProgressNotifier * notify = nullptr);

	/*! Header of binary files of version 6 and later, from byte 16. */
	void readBinaryHeader(std::istream & in);
	/*! Header of binary files of version 5, from byte 40. */
	void readBinaryHeaderPreV6(std::istream & in);
	/*! Header of text files of all versions; from version 6 on the INDICES line must be there. */
	void readASCIIHeader(const ZEK::Path & fname, ZEK::ProgressNotifier * notify = nullptr);
	/*! Index of time points of a binary file. */
	void readBinaryData(std::istream & in, ZEK::ProgressNotifier * notify = nullptr);
	/*! Time points and raw text rows of a text file. */
	void readASCIIData(const ZEK::Path & fname, ZEK::ProgressNotifier * notify = nullptr);
	/*! Takes one data line of a text file: time point and the raw text of its values. */
	void addValueLine(const std::string & line);

	/*! The m_nValues values of time index i, loaded from the file when needed. The pointer stays
		valid until the rows change. */
	const double * data(unsigned int i);

	/*! The first value of every row, in time order (cached). */
	const std::vector<double> & dataVector();

	/*! Sets m_dataFormat and the index range from the locations of INDICES in the geometry.
		Problems are reported as error messages; nothing is thrown. */
	void determineDataFormat(const GeoFile & geometry);

	/*! Number of the first of "FIELD", "FLUX", "REFERENCE" contained in the text; NUM_T when none. */
	static type_t string2type(const std::string & str);
	/*! Number of the first of "SINGLE", "MEAN", "INTEGRAL" contained in the text; NUM_ST when none. */
	static spaceType_t string2spaceType(const std::string & str);
	/*! Number of the first of "NONE", "MEAN", "INTEGRAL" contained in the text; NUM_TT when none. */
	static timeType_t string2timeType(const std::string & str);
	/*! "FIELD", "FLUX" or "REFERENCE"; throws for any other type. */
	static std::string type2string(int type);
	/*! "SINGLE", "MEAN", "INTEGRAL" or "UNKNOWN". */
	static std::string spaceType2string(int spaceType);
	/*! "NONE", "MEAN", "INTEGRAL" or "UNKNOWN". */
	static std::string timeType2string(int timeType);

	// *** Header fields ***

	/*! Path of the result file. */
	ZEK::Path					m_filename;
	/*! Binary form when true, text form when false. */
	bool						m_binary = true;
	/*! Stream format flags of text rows (std::ios_base::fixed or scientific); 0 = general notation. */
	int							m_notation = 0;
	/*! Digits of text rows; -1 = the stream default of 6. */
	int							m_precision = -1;
	/*! Element numbers (FIELD) or side numbers (FLUX) of the values of a row. */
	std::vector<std::uint32_t>	m_indices;
	/*! TYPE (type_t). */
	int							m_type = NUM_T;
	/*! PROJECT_FILE. */
	std::string					m_projectFile;
	/*! QUANTITY: description of the output quantity. */
	std::string					m_quantity;
	/*! QUANTITY_KW: keyword of the output quantity. */
	std::string					m_quantityKW;
	/*! SPACE_TYPE (spaceType_t). */
	int							m_spaceType = NUM_ST;
	/*! TIME_TYPE (timeType_t). */
	int							m_timeType = NUM_TT;
	/*! VALUE_UNIT. */
	std::string					m_valueUnit;
	/*! TIME_UNIT: unit of the time points in the file. */
	std::string					m_timeUnit;
	/*! GEO_FILE. */
	ZEK::Path					m_geoFile;
	/*! GEO_FILE_HASH. */
	std::uint32_t				m_geoFileHash = 0;
	/*! START_YEAR: calendar year of time point 0. */
	std::int32_t				m_startYear = -10000;

	// *** Data ***

	/*! Time points in seconds. */
	std::vector<double>					m_timePoints;
	/*! One row of values per time point; rows of a read file stay empty until requested. */
	std::vector<std::vector<double>>	m_values;
	/*! Number of values per row. */
	std::uint32_t						m_nValues = 0;

	// *** Reader state ***

	/*! Version found in the file. */
	std::uint32_t				m_majorFileVersion = 0;
	std::uint32_t				m_minorFileVersion = 0;
	/*! Creation time of a binary file, seconds since 1970-01-01 UTC. */
	std::int64_t				m_createdTime = 0;
	/*! CREATED text of a text file. */
	std::string					m_created;
	/*! Size of the file in bytes. */
	std::uint64_t				m_fileSize = 0;
	/*! Binary: byte position of the first record; text: position where the data lines start. */
	std::uint64_t				m_dataOffset = 0;
	/*! TIME_UNIT resolved against the unit list. */
	ZEK::Unit					m_tUnit;
	/*! Text files: the rest of each data line behind the time, until the row is loaded. */
	std::vector<std::string>	m_rawTextRows;
	/*! First value of every row (dataVector()). */
	std::vector<double>			m_firstValues;
	/*! Smallest and largest grid indices i, j, k of the output's locations; -1 when unset. */
	std::int32_t				m_iMin = -1;
	std::int32_t				m_iMax = -1;
	std::int32_t				m_jMin = -1;
	std::int32_t				m_jMax = -1;
	std::int32_t				m_kMin = -1;
	std::int32_t				m_kMax = -1;
	/*! Along how many axes the locations vary. */
	dataFormat_t				m_dataFormat = DF_UNDEFINED;
	/*! Geometry embedded in files of version 5. */
	std::unique_ptr<GeoFile>	m_geometry;

private:
	/*! Number of values per row by the rule of the class (see above). */
	std::uint32_t computeValuesPerRow() const;
	/*! The expected file name with the proper extension. */
	ZEK::Path expectedFileName() const;
	/*! Opens the output stream on the replacement's temporary file and writes the header. */
	void writeHeaderTo(ZEK::SafeFileReplacement & target, const char * funcId);
	/*! Before a row is appended: a file that got other names (hard links of a backup) since it was
		opened goes on as a new file of its own, so that the other names keep their bytes; a name
		that no longer names the open file (renamed away, removed, replaced) throws, naming it. */
	void splitFromOtherNames(const char * funcId);
	/*! Applies notation and precision to the text output stream. */
	void applyNumberFormat();
	/*! Loads the values of an empty row; the binary file stream is opened on first use. */
	void loadRow(unsigned int i, std::unique_ptr<std::ifstream> & binaryStream);
	/*! Converts material IDs of the embedded geometry's elements into table positions. */
	void resolveEmbeddedMaterialIDs();

	/*! Output stream while writing. */
	std::unique_ptr<std::ofstream>	m_out;
	/*! The replacement of a header written aside, until it is committed. */
	std::unique_ptr<ZEK::SafeFileReplacement>	m_pendingHeader;
	/*! Set by writeHeaderAside(true): rows are written into the file aside until commitHeader(). */
	bool										m_rowsAside = false;
	/*! Device and inode of the file the rows go to, once it is at its name. */
	ZEK::SafeFileReplacement::FileIdentity		m_written;
};

} // namespace TABLO

#endif // TABLO_TabloH
