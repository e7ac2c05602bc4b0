#ifndef ZEKMK_DenseMatrixH
#define ZEKMK_DenseMatrixH

#include <vector>

namespace ZEKMK {

/*! A square dense matrix stored by columns, with pivoted LU factorisation and solve.

	Element (r, c) is m_data[r + c*n]. lu() overwrites the values with the factors.
	Singularity is reported only through the result of lu(); the caller decides.
*/
class DenseMatrix {
public:
	DenseMatrix() = default;
	explicit DenseMatrix(unsigned int n) { resize(n); }

	/*! Sets the dimension; values already stored keep their places, new ones are 0.0. */
	void resize(unsigned int n);

	/*! Element (r, c). */
	double & operator()(unsigned int r, unsigned int c) { return m_data[r + c*m_n]; }
	/*! Element (r, c), read-only. */
	double operator()(unsigned int r, unsigned int c) const { return m_data[r + c*m_n]; }

	/*! Factorises in place with row pivoting. Returns 0, or k+1 for a zero pivot in column k. */
	int lu();

	/*! Solves A*x = b in place with the factors and pivots of lu(). */
	void backsolve(double * b) const;

	/*! The values, n*n doubles by columns. */
	std::vector<double>	m_data;
	/*! The dimension. */
	unsigned int		m_n = 0;
	/*! Row pivots of the factorisation, n entries. */
	std::vector<int>	m_pivots;
};

} // namespace ZEKMK

#endif // ZEKMK_DenseMatrixH
