/*
 * Dense square matrix that is factorised in place by lu() with row pivoting; backsolve() then
 * needs those factors and pivots unchanged.
 */
#include <ZEKMK/DenseMatrix.h>

#include <ZEKMK/DenseKernels.h>

namespace ZEKMK {

void DenseMatrix::resize(unsigned int n) {
	m_n = n;
	// Old values keep their array position, not their row and column: going from n = 2 to 3,
	// element (0,1) at index 2 becomes (2,0).
	m_data.resize(static_cast<std::size_t>(n)*n, 0.0);
	m_pivots.resize(n, 0);
}


int DenseMatrix::lu() {
	return lu_decomposition_pivot(m_n, m_data.data(), m_pivots.data());
}


void DenseMatrix::backsolve(double * b) const {
	lu_backsolve_pivot(m_n, m_data.data(), m_pivots.data(), b);
}

} // namespace ZEKMK
