/*
 * Fills a block tridiagonal Jacobian, with one extra corner block in the first and last block row,
 * by difference quotients of the right hand side. Block columns three apart share no block row, so
 * they are perturbed together and 3*blockSize calls of f are enough, whatever the number of
 * blocks. Each result is split by block row into L, D and U while the perturbed values are put
 * back.
 */
#include "ODEKIT/BTridiagDQJacobian.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <ZEKMK/BlockTridiagMatrix.h>

namespace ODEKIT {

namespace {

/*! Writes column c of the block at (block row r) with the difference quotients of that row. */
inline void writeColumn(double * block, unsigned int bs, unsigned int c, unsigned int r,
						const double * ftemp, const double * fy, double inc)
{
	double * col = block + c*bs;
	const unsigned int offset = r*bs;
	for (unsigned int i = 0; i < bs; ++i)
		col[i] = (ftemp[offset + i] - fy[offset + i])/inc;
}

} // namespace


int BTridiagDQJacobian::generate(ZEKMK::BlockTridiagMatrix & J, const double * y, const double * fy,
								 const double * ewt, double h, double * ytemp, double * ftemp,
								 RhsFunction f, void * fdata, unsigned int & rhsEvals)
{
	const unsigned int nb = J.m_numBlocks;
	const unsigned int bs = J.m_blockSize;
	const unsigned int N = nb*bs;
	const double uround = DBL_EPSILON;
	const double srur = std::sqrt(uround);

	std::copy(y, y + N, ytemp);

	double sum = 0;
	for (unsigned int i = 0; i < N; ++i) {
		const double v = fy[i]*ewt[i];
		sum += v*v;
	}
	const double fnorm = std::sqrt(sum/N);
	// Lower limit of the increments, scaled by 1/ewt[j]: for y[j] = 0 the term srur*|y[j]| is 0
	// and this limit alone sets the increment.
	const double minInc = (fnorm != 0.0) ? 1000*std::fabs(h)*uround*N*fnorm : 1.0;

	double * const * L = J.L();
	double * const * D = J.D();
	double * const * U = J.U();

	for (unsigned int g = 0; g < 3; ++g) {
		for (unsigned int c = 0; c < bs; ++c) {
			for (unsigned int k = g; k < nb; k += 3) {
				const unsigned int j = k*bs + c;
				ytemp[j] += std::max(srur*std::fabs(y[j]), minInc/ewt[j]);
			}
			const int res = f(ytemp, ftemp, fdata);
			++rhsEvals;
			// An early return leaves ytemp perturbed and J partly filled.
			if (res != 0)
				return res;
			for (unsigned int k = g; k < nb; k += 3) {
				const unsigned int j = k*bs + c;
				ytemp[j] = y[j];
				const double inc = std::max(srur*std::fabs(y[j]), minInc/ewt[j]);
				// With nb = 5, block column 2 fills U[1], L[0], D[2], L[3] and U[4], that is, one
				// block in each row.
				if (k > 0)
					writeColumn(U[k-1], bs, c, k-1, ftemp, fy, inc);
				if (k == 2)
					writeColumn(L[0], bs, c, 0, ftemp, fy, inc);	// corner block of row 0
				writeColumn(D[k], bs, c, k, ftemp, fy, inc);
				if (k + 1 < nb)
					writeColumn(L[k+1], bs, c, k+1, ftemp, fy, inc);
				if (nb >= 3 && k == nb - 3)
					writeColumn(U[nb-1], bs, c, nb-1, ftemp, fy, inc); // corner block of the last row
			}
		}
	}
	return 0;
}

} // namespace ODEKIT
