/*
 * Factorises and solves block tridiagonal systems in place, where the first and last block rows
 * each carry one extra corner block. The corners sit in the otherwise unused end slots: L[0] is
 * the block at column 2 of row 0, and U[nb-1] is the block at column nb-3 of the last row. Rows
 * are divided by their diagonal block, so the upper factor has unit diagonal blocks, and the
 * solves work on the factors that the LU step left behind. For m = 1 the scalar tridiag routines
 * take over from blockLU and blockSolve.
 */
#include <ZEKMK/BlockTridiagKernels.h>

#include <ZEKMK/DenseKernels.h>

#include <cstddef>

namespace ZEKMK {

namespace {

// The operations of the block algorithm for one block size, with or without pivots.
// Fixed-size kernels are used for m = 2, 3, 4 where they exist; the pivoted factorisation
// and solves are general.

/*! Factorises the block; true when it is singular. */
bool factorise(unsigned int m, double * A, int * piv) {
	// A null pivot array selects the factorisation without row exchanges. solveBlock and
	// solveVector choose by the same test, so a solve must get the same kind of pivots as the
	// factorisation.
	if (piv != nullptr)
		return lu_decomposition_pivot(m, A, piv) != 0;
	switch (m) {
		case 2 : return lu_decomposition2(A) != 0;
		case 3 : return lu_decomposition3(A) != 0;
		case 4 : return lu_decomposition4(A) != 0;
		default : return lu_decomposition(m, A) != 0;
	}
}

/*! X := A^-1 * X */
void solveBlock(unsigned int m, const double * A, const int * piv, double * X) {
	if (piv != nullptr) {
		lu_backsolve_matrix_pivot(m, A, piv, X);
		return;
	}
	switch (m) {
		case 2 : lu_backsolve_matrix2(A, X); break;
		case 3 : lu_backsolve_matrix3(A, X); break;
		case 4 : lu_backsolve_matrix4(A, X); break;
		default : lu_backsolve_matrix(m, A, X);
	}
}

/*! b := A^-1 * b */
void solveVector(unsigned int m, const double * A, const int * piv, double * b) {
	if (piv != nullptr) {
		lu_backsolve_pivot(m, A, piv, b);
		return;
	}
	switch (m) {
		case 2 : lu_backsolve2(A, b); break;
		case 3 : lu_backsolve3(A, b); break;
		case 4 : lu_backsolve4(A, b); break;
		default : lu_backsolve(m, A, b);
	}
}

/*! C := C - A*B */
void multSub(unsigned int m, const double * A, const double * B, double * C) {
	switch (m) {
		case 2 : matrix_mult_sub2(A, B, C); break;
		case 3 : matrix_mult_sub3(A, B, C); break;
		case 4 : matrix_mult_sub4(A, B, C); break;
		default : matrix_mult_sub(m, A, B, C);
	}
}

/*! y := y - A*x */
void vecMultSub(unsigned int m, const double * A, const double * x, double * y) {
	switch (m) {
		case 2 : matrix_vector_mult_sub2(A, x, y); break;
		case 3 : matrix_vector_mult_sub3(A, x, y); break;
		case 4 : matrix_vector_mult_sub4(A, x, y); break;
		default : matrix_vector_mult_sub(m, A, x, y);
	}
}


// Returns 0, or the 1-based number of the block row whose diagonal block is singular; the blocks
// are then left partly factorised. Needs nb >= 4: with three rows the corner of row 0 would lie in
// the last column, which the steps for the last row do not account for.
int blockLU(unsigned int nb, unsigned int m, double * const * L, double * const * D, double * const * U, int * pivots) {
	auto piv = [&](unsigned int i) -> int * { return pivots == nullptr ? nullptr : pivots + i*m; };

	// block row 0
	if (factorise(m, D[0], piv(0)))
		return 1;
	solveBlock(m, D[0], piv(0), U[0]);
	solveBlock(m, D[0], piv(0), L[0]);			// corner block at column 2

	// block row 1: eliminate column 0, which also brings the corner into column 2
	multSub(m, L[1], U[0], D[1]);
	if (factorise(m, D[1], piv(1)))
		return 2;
	// The corner of row 0 fills into column 2 of row 1, which is the slot of U[1], so this must
	// happen before U[1] is multiplied by the inverse of D[1].
	multSub(m, L[1], L[0], U[1]);
	solveBlock(m, D[1], piv(1), U[1]);

	for (unsigned int i = 2; i + 1 < nb; ++i) {
		multSub(m, L[i], U[i-1], D[i]);
		if (factorise(m, D[i], piv(i)))
			return static_cast<int>(i) + 1;
		solveBlock(m, D[i], piv(i), U[i]);
	}

	// last block row: the corner block at column nb-3 first
	const unsigned int last = nb - 1;
	// Clearing column nb-3 changes column nb-2, which is L[last]. Only the updated L[last] may be
	// used for D[last].
	multSub(m, U[last], U[nb-3], L[last]);
	multSub(m, L[last], U[nb-2], D[last]);
	if (factorise(m, D[last], piv(last)))
		return static_cast<int>(nb);
	return 0;
}


void blockSolve(unsigned int nb, unsigned int m, const double * const * L, const double * const * D,
				const double * const * U, const int * pivots, double * b)
{
	auto piv = [&](unsigned int i) -> const int * { return pivots == nullptr ? nullptr : pivots + i*m; };
	auto blk = [&](unsigned int i) -> double * { return b + static_cast<std::size_t>(i)*m; };

	solveVector(m, D[0], piv(0), blk(0));
	for (unsigned int i = 1; i + 1 < nb; ++i) {
		vecMultSub(m, L[i], blk(i-1), blk(i));
		solveVector(m, D[i], piv(i), blk(i));
	}
	const unsigned int last = nb - 1;
	vecMultSub(m, L[last], blk(last-1), blk(last));
	vecMultSub(m, U[last], blk(last-2), blk(last));
	solveVector(m, D[last], piv(last), blk(last));

	// Row i needs the finished solution of row i+1, so the rows run upwards. Row 0 stays outside
	// the loop because its corner also needs block 2.
	for (unsigned int i = nb - 2; i >= 1; --i)
		vecMultSub(m, U[i], blk(i+1), blk(i));
	vecMultSub(m, U[0], blk(1), blk(0));
	vecMultSub(m, L[0], blk(2), blk(0));
}

} // namespace


int btridiag_lu(unsigned int nb, unsigned int m, double * const * L, double * const * D, double * const * U) {
	if (m == 1)
		return tridiag_lu(nb, L[0], D[0], U[0]);
	return blockLU(nb, m, L, D, U, nullptr);
}


int btridiag_lu_pivot(unsigned int nb, unsigned int m, double * const * L, double * const * D, double * const * U,
					  int * pivots)
{
	// A 1x1 block has no rows to exchange, so the pivots are neither written here nor read by the
	// matching solve. The scalar routines use L[0], D[0] and U[0] as runs of nb consecutive
	// values.
	if (m == 1)
		return tridiag_lu(nb, L[0], D[0], U[0]);
	return blockLU(nb, m, L, D, U, pivots);
}


void btridiag_backsolve(unsigned int nb, unsigned int m, const double * const * L, const double * const * D,
						const double * const * U, double * b)
{
	if (m == 1) {
		tridiag_backsolve(nb, L[0], D[0], U[0], b);
		return;
	}
	blockSolve(nb, m, L, D, U, nullptr, b);
}


void btridiag_backsolve_pivot(unsigned int nb, unsigned int m, const double * const * L, const double * const * D,
							  const double * const * U, const int * pivots, double * b)
{
	if (m == 1) {
		tridiag_backsolve(nb, L[0], D[0], U[0], b);
		return;
	}
	blockSolve(nb, m, L, D, U, pivots, b);
}


// Scalar form of blockLU with the same return values. For diag[0] = 2, super[0] = 4, sub[0] = 6,
// row 0 gets super 2 and corner 3; a row 1 with sub 1, diag 5, super 9 then gets diag 5 - 1*2 = 3
// and super (9 - 1*3)/3 = 2.
int tridiag_lu(unsigned int nb, double * sub, double * diag, double * super) {
	// row 0: normalise super-diagonal and corner
	if (diag[0] == 0.0)
		return 1;
	super[0] /= diag[0];
	sub[0] /= diag[0];

	// row 1
	diag[1] -= sub[1]*super[0];
	if (diag[1] == 0.0)
		return 2;
	super[1] -= sub[1]*sub[0];
	super[1] /= diag[1];

	for (unsigned int i = 2; i + 1 < nb; ++i) {
		diag[i] -= sub[i]*super[i-1];
		if (diag[i] == 0.0)
			return static_cast<int>(i) + 1;
		super[i] /= diag[i];
	}

	const unsigned int last = nb - 1;
	sub[last] -= super[last]*super[nb-3];
	diag[last] -= sub[last]*super[nb-2];
	if (diag[last] == 0.0)
		return static_cast<int>(nb);
	return 0;
}


void tridiag_backsolve(unsigned int nb, const double * sub, const double * diag, const double * super, double * b) {
	b[0] /= diag[0];
	for (unsigned int i = 1; i + 1 < nb; ++i)
		b[i] = (b[i] - sub[i]*b[i-1])/diag[i];
	const unsigned int last = nb - 1;
	b[last] -= sub[last]*b[last-1];
	b[last] -= super[last]*b[last-2];
	b[last] /= diag[last];

	for (unsigned int i = nb - 2; i >= 1; --i)
		b[i] -= super[i]*b[i+1];
	b[0] -= super[0]*b[1];
	b[0] -= sub[0]*b[2];
}


// out must not overlap x: out[0] is written before row 1 reads x[0].
void tridiag_multiply(unsigned int nb, const double * sub, const double * diag, const double * super,
					  const double * x, double * out)
{
	if (nb == 0)
		return;
	// A single row has no neighbour, so super[0]*x[1] would read past the end of x.
	if (nb == 1) {
		out[0] = diag[0]*x[0];
		return;
	}
	out[0] = diag[0]*x[0] + super[0]*x[1];
	for (unsigned int i = 1; i + 1 < nb; ++i)
		out[i] = sub[i]*x[i-1] + diag[i]*x[i] + super[i]*x[i+1];
	const unsigned int last = nb - 1;
	out[last] = sub[last]*x[last-1] + diag[last]*x[last];
}

} // namespace ZEKMK
