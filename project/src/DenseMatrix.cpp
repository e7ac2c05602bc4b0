/*
 * Sizes a matrix stored as a vector of columns and fills a square one from text such as
 * "[1,2;3,4]", where ';' ends a row and ',' a value.
 */
#include <KORVINA/DenseMatrix.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>

namespace KORVINA {

void DenseMatrix::resize(unsigned int rows, unsigned int columns) {
	m_rows = rows;
	m_cols = columns;
	m_data.resize(columns);
	// Only entries added by growth become 0; those within both the old and the new size keep their
	// values.
	for (std::vector<double> & col : m_data)
		col.resize(rows, 0.0);
}


void matrixFromText(const std::string & text, DenseMatrix & m) {
	std::vector<std::string> rows;
	ZEK::explode(text, rows, ';', false);
	const unsigned int n = static_cast<unsigned int>(rows.size());
	m.resize(n, n);

	// The brackets are optional. In a single-row text, first and last row are the same string, so
	// the search for ']' runs on the text already shortened at its front.
	std::string::size_type pos = rows.front().find('[');
	if (pos != std::string::npos)
		rows.front().erase(0, pos + 1);
	pos = rows.back().rfind(']');
	if (pos != std::string::npos)
		rows.back().erase(pos);

	std::vector<std::string> values;
	for (unsigned int i = 0; i < n; ++i) {
		ZEK::explode(rows[i], values, ',', false);
		// a row longer than the square matrix would write past its columns
		if (values.size() > n)
			throw ZEK::Exception(ZEK::MessageFormatter("Row #%1 of matrix '%2' has %3 values, but the matrix "
													   "has only %4 columns.")
								 .arg(i + 1).arg(text).arg(values.size()).arg(n), "[matrixFromText]");
		for (unsigned int j = 0; j < values.size(); ++j)
			m(i, j) = ZEK::string2val<double>(ZEK::trimmed(values[j], " \t\r\n"));
	}
}

} // namespace KORVINA
