/*
 * Wraps a ZEKMK block tridiagonal matrix as a custom SUNMatrix. SunMatrixBTridiag_New builds the
 * shell, its ops table and the content; SUNDIALS then clones, zeroes, copies and shifts the matrix
 * through that table. The accessors cast the content unchecked, so callers test a foreign matrix
 * with SunMatrixBTridiag_Is first.
 */
#include "ODEKIT/SunMatrixBTridiag.h"

#include <algorithm>
#include <new>

namespace ODEKIT {

namespace {

SunMatrixBTridiagContent * content(SUNMatrix A) {
	return static_cast<SunMatrixBTridiagContent*>(A->content);
}

SUNMatrix_ID btridiagGetID(SUNMatrix) {
	return SUNMATRIX_CUSTOM;
}

void btridiagDestroy(SUNMatrix A) {
	if (A == nullptr)
		return;
	delete content(A);
	A->content = nullptr;
	SUNMatFreeEmpty(A);
}

// Makes a matrix of the same shape, context and Jacobian owner but, as SUNDIALS expects of a
// clone, does not copy the values; btridiagCopy does that.
SUNMatrix btridiagClone(SUNMatrix A) {
	const ZEKMK::BlockTridiagMatrix & m = content(A)->m_matrix;
	return SunMatrixBTridiag_New(m.m_numBlocks, m.m_blockSize, content(A)->m_jacobianOwner, A->sunctx);
}

int btridiagZero(SUNMatrix A) {
	std::vector<double> & d = content(A)->m_matrix.m_data;
	std::fill(d.begin(), d.end(), 0.0);
	return SUNMAT_SUCCESS;
}

// B := A
int btridiagCopy(SUNMatrix A, SUNMatrix B) {
	if (!SunMatrixBTridiag_Is(B))
		return SUNMAT_ILL_INPUT;
	const ZEKMK::BlockTridiagMatrix & a = content(A)->m_matrix;
	ZEKMK::BlockTridiagMatrix & b = content(B)->m_matrix;
	if (a.m_numBlocks != b.m_numBlocks || a.m_blockSize != b.m_blockSize)
		return SUNMAT_ILL_INPUT;
	// Equal block counts and sizes were checked above, so the target already has room and is not
	// resized.
	std::copy(a.m_data.begin(), a.m_data.end(), b.m_data.begin());
	return SUNMAT_SUCCESS;
}

// A := c*A + I
int btridiagScaleAddI(realtype c, SUNMatrix A) {
	ZEKMK::BlockTridiagMatrix & m = content(A)->m_matrix;
	for (double & v : m.m_data)
		v *= c;
	// Entry i*m_blockSize + i is the diagonal of a block: for block size 3 these are entries 0, 4
	// and 8. The identity touches only the diagonal blocks, and is added after scaling so that it
	// is not multiplied by c.
	double * const * D = m.D();
	for (unsigned int k = 0; k < m.m_numBlocks; ++k)
		for (unsigned int i = 0; i < m.m_blockSize; ++i)
			D[k][i*m.m_blockSize + i] += 1.0;
	return SUNMAT_SUCCESS;
}

int btridiagSpace(SUNMatrix A, long int * lenrw, long int * leniw) {
	const ZEKMK::BlockTridiagMatrix & m = content(A)->m_matrix;
	*lenrw = static_cast<long int>(m.m_data.size());
	*leniw = 3 + static_cast<long int>(m.m_blocks.size());
	return SUNMAT_SUCCESS;
}

} // namespace


SUNMatrix SunMatrixBTridiag_New(unsigned int nb, unsigned int bs, void * jacobianOwner, SUNContext ctx) {
	if (nb == 0 || bs == 0 || ctx == nullptr)
		return nullptr;
	SUNMatrix A = SUNMatNewEmpty(ctx);
	if (A == nullptr)
		return nullptr;
	A->ops->getid = btridiagGetID;
	A->ops->clone = btridiagClone;
	A->ops->destroy = btridiagDestroy;
	A->ops->zero = btridiagZero;
	A->ops->copy = btridiagCopy;
	A->ops->scaleaddi = btridiagScaleAddI;
	A->ops->space = btridiagSpace;
	SunMatrixBTridiagContent * c = new (std::nothrow) SunMatrixBTridiagContent;
	if (c == nullptr) {
		SUNMatFreeEmpty(A);
		return nullptr;
	}
	try {
		c->m_matrix.resize(nb, bs);
	}
	catch (std::bad_alloc &) {
		// The content is not yet attached to A, so it has to be deleted separately from the shell.
		delete c;
		SUNMatFreeEmpty(A);
		return nullptr;
	}
	c->m_matrix.m_pivots.clear(); // factorisation without pivoting
	c->m_jacobianOwner = jacobianOwner;
	A->content = c;
	return A;
}


bool SunMatrixBTridiag_Is(SUNMatrix A) {
	// SUNMATRIX_CUSTOM may be shared by other matrix types, so the address of the destroy function
	// serves as the type mark.
	return A != nullptr && A->ops != nullptr && A->ops->destroy == btridiagDestroy;
}


ZEKMK::BlockTridiagMatrix & SunMatrixBTridiag_Matrix(SUNMatrix A) {
	return content(A)->m_matrix;
}


void * SunMatrixBTridiag_JacobianOwner(SUNMatrix A) {
	return content(A)->m_jacobianOwner;
}

} // namespace ODEKIT
