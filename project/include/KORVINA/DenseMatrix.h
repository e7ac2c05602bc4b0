#ifndef KORVINA_DenseMatrixH
#define KORVINA_DenseMatrixH

#include <string>
#include <vector>

namespace KORVINA {

/*! A small matrix of doubles, stored column by column: m_data[column][row]. */
class DenseMatrix {
public:
	/*! Sets the size; new entries are 0, entries inside the new size keep their values. */
	void resize(unsigned int rows, unsigned int columns);

	/*! Entry at row r and column c (no range check). */
	double operator()(unsigned int r, unsigned int c) const { return m_data[c][r]; }
	/*! Entry at row r and column c (no range check). */
	double & operator()(unsigned int r, unsigned int c) { return m_data[c][r]; }

	/*! The columns, each a vector of m_rows values. */
	std::vector<std::vector<double> >	m_data;
	/*! Number of columns. */
	unsigned int						m_cols = 0;
	/*! Number of rows. */
	unsigned int						m_rows = 0;
};

/*! Fills a square matrix from its text form: rows separated by ";", values in a row separated
	by ",", the whole optionally enclosed in "[" and "]", e.g. "[1,0,0;0,1,0;0,0,1]".
	The matrix is resized to n x n (n = number of rows); entries that no value reaches keep
	their previous values. Throws a ZEK::Exception for a value that is no number and for a row
	with more values than the matrix has columns.
*/
void matrixFromText(const std::string & text, DenseMatrix & m);

} // namespace KORVINA

#endif // KORVINA_DenseMatrixH
