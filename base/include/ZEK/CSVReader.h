#ifndef ZEK_CSVReaderH
#define ZEK_CSVReaderH

#include <iosfwd>
#include <string>
#include <vector>

namespace ZEK {

class Path;

/*! Reads a table of numbers with a caption line from a tab- or comma-separated file.
	Lines may end with LF, CR LF or CR; a UTF-8 byte-order mark before the captions is skipped.
*/
class CSVReader {
public:
	CSVReader() :
		m_separationCharacter('\t'),
		m_nColumns(0),
		m_nRows(0)
	{}

	/*! Reads the file; errors are reported with the file name as context.
		\param headerOnly Read only the caption line.
		\param extractUnits Split "Caption [unit]" into caption and unit.
	*/
	void read(const Path & filename, bool headerOnly, bool extractUnits);

	/*! Parses the text of a stream; replaces all earlier content. */
	void parse(std::istream & in, bool headerOnly, bool extractUnits);

	/*! Column separator; tab by default. */
	char								m_separationCharacter;
	/*! Column captions from the first line. */
	std::vector<std::string>			m_captions;
	/*! Unit text per column (only when units are extracted). */
	std::vector<std::string>			m_units;
	/*! One row per data line, each of m_nColumns values. */
	std::vector<std::vector<double> >	m_values;
	/*! Number of captions. */
	unsigned int						m_nColumns;
	/*! Number of rows read. */
	unsigned int						m_nRows;
};

} // namespace ZEK

#endif // ZEK_CSVReaderH
