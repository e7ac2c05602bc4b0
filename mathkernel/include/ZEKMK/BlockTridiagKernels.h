#ifndef ZEKMK_BlockTridiagKernelsH
#define ZEKMK_BlockTridiagKernelsH

namespace ZEKMK {

/*! Block LU factorisation and solve of a block-tridiagonal matrix with two corner blocks.

	L, D and U are arrays of nb pointers to m x m blocks stored by columns. Block row 0
	holds D_0 (column 0), U_0 (column 1) and the corner block L_0 (column 2); block row
	i = 1 ... nb-2 holds L_i, D_i, U_i in the columns i-1, i, i+1; the last block row holds
	the corner block U_(nb-1) (column nb-3), L_(nb-1) (column nb-2) and D_(nb-1).
	b is a vector of nb*m doubles, block i at entries i*m ... i*m+m-1.

	All kernels need nb >= 4 and check no arguments. The factorisations return 0, or the
	number (from 1) of the first block row whose diagonal block is singular; the blocks
	before it are already overwritten.

	For m = 1 the block kernels hand over to the scalar kernels, which take L[0], D[0] and
	U[0] as the starts of three runs of nb consecutive numbers (the layout of
	BlockTridiagMatrix).
*/

/*! Block LU without pivoting, in place. */
int btridiag_lu(unsigned int nb, unsigned int m, double * const * L, double * const * D, double * const * U);

/*! Block LU with row pivoting inside the diagonal blocks (pivots: nb*m entries). */
int btridiag_lu_pivot(unsigned int nb, unsigned int m, double * const * L, double * const * D, double * const * U,
					  int * pivots);

/*! Solves with the factors of btridiag_lu, in place. */
void btridiag_backsolve(unsigned int nb, unsigned int m, const double * const * L, const double * const * D,
						const double * const * U, double * b);

/*! Solves with the factors of btridiag_lu_pivot, in place. */
void btridiag_backsolve_pivot(unsigned int nb, unsigned int m, const double * const * L, const double * const * D,
							  const double * const * U, const int * pivots, double * b);

/*! Factorisation for m = 1 (sub-, main and super-diagonal as runs of nb numbers, corner
	values in sub[0] and super[nb-1]). Returns 0 or the failing row number (from 1). */
int tridiag_lu(unsigned int nb, double * sub, double * diag, double * super);

/*! Solve for m = 1 with the factors of tridiag_lu, in place, including the corner terms. */
void tridiag_backsolve(unsigned int nb, const double * sub, const double * diag, const double * super, double * b);

/*! out := A*x for m = 1 over the three diagonals (the corner values are not included). */
void tridiag_multiply(unsigned int nb, const double * sub, const double * diag, const double * super,
					  const double * x, double * out);

} // namespace ZEKMK

#endif // ZEKMK_BlockTridiagKernelsH
