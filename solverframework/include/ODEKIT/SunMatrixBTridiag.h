#ifndef ODEKIT_SunMatrixBTridiagH
#define ODEKIT_SunMatrixBTridiagH

#include <sundials/sundials_matrix.h>

#include <ZEKMK/BlockTridiagMatrix.h>

namespace ODEKIT {

/*! Content of the block-tridiagonal SUNDIALS matrix: a ZEKMK::BlockTridiagMatrix without
	pivots (the CVODE module factorises without pivoting) and an opaque pointer to the
	object that fills the matrix in CVODE's Jacobian callback. Clones share that pointer.
*/
struct SunMatrixBTridiagContent {
	/*! Blocks L, D, U with the two corner blocks (layout of ZEKMK::BlockTridiagMatrix). */
	ZEKMK::BlockTridiagMatrix	m_matrix;
	/*! Borrowed; handed on to clones. */
	void *						m_jacobianOwner = nullptr;
};

/*! Creates a block-tridiagonal SUNMatrix of nb blocks of size bs x bs, all values 0.
	Operations: getid (SUNMATRIX_CUSTOM), clone, destroy, zero, copy, scaleaddi, space.
	Returns null for nb = 0, bs = 0 or a missing context.
*/
SUNMatrix SunMatrixBTridiag_New(unsigned int nb, unsigned int bs, void * jacobianOwner, SUNContext ctx);

/*! True when A was created by SunMatrixBTridiag_New() (or cloned from such a matrix). */
bool SunMatrixBTridiag_Is(SUNMatrix A);

/*! The block matrix of A; A must be a block-tridiagonal SUNMatrix. */
ZEKMK::BlockTridiagMatrix & SunMatrixBTridiag_Matrix(SUNMatrix A);

/*! The object registered with A at creation. */
void * SunMatrixBTridiag_JacobianOwner(SUNMatrix A);

} // namespace ODEKIT

#endif // ODEKIT_SunMatrixBTridiagH
