/*
 * Dense LU factorisation, substitution and product kernels for small square matrices stored by
 * columns, with element (r,c) at A[r + c*n]. The factorisations overwrite A with a lower factor,
 * whose diagonal of ones is not stored, and an upper factor that includes the diagonal; the
 * backsolve functions then overwrite a right-hand side with the solution. Factors made with pivots
 * need the pivoted solve and the same pivot array, the others the plain solve. Sizes 2, 3 and 4
 * have their own versions built from templates.
 */
#include <ZEKMK/DenseKernels.h>

#include <cmath>
#include <utility>

namespace ZEKMK {

namespace {

// Fixed-size kernels: the loop bounds are compile-time constants, so the compiler writes
// every element operation out. Sums of products are formed first and then subtracted.

template <unsigned int N>
int luFixed(double * A) {
	for (unsigned int i = 0; i + 1 < N; ++i) {
		const double pivot = A[i + i*N];
		if (pivot == 0.0)
			return -2;
		for (unsigned int j = i + 1; j < N; ++j) {
			const double f = A[j + i*N] / pivot;
			A[j + i*N] = f;
			for (unsigned int c = i + 1; c < N; ++c)
				A[j + c*N] -= A[i + c*N]*f;
		}
	}
	// The last pivot has no rows below it, so the loop does not test it, yet backsolveFixed
	// divides by it.
	return A[(N-1) + (N-1)*N] == 0.0 ? -2 : 0;
}

template <unsigned int N>
void backsolveFixed(const double * A, double * b) {
	// Forward step with the lower factor; it needs no division because the diagonal of that factor
	// is one.
	for (unsigned int i = 1; i < N; ++i) {
		double s = 0.0;
		for (unsigned int c = 0; c < i; ++c)
			s += A[i + c*N]*b[c];
		b[i] -= s;
	}
	// ii runs one ahead of the row index, since an unsigned index cannot drop below 0 to end the
	// loop.
	for (unsigned int ii = N; ii > 0; --ii) {
		const unsigned int i = ii - 1;
		double s = 0.0;
		for (unsigned int c = i + 1; c < N; ++c)
			s += A[i + c*N]*b[c];
		b[i] = (b[i] - s)/A[i + i*N];
	}
}

template <unsigned int N>
void multSubFixed(const double * A, const double * B, double * C) {
	for (unsigned int i = 0; i < N; ++i) {
		for (unsigned int r = 0; r < N; ++r) {
			double s = 0.0;
			for (unsigned int k = 0; k < N; ++k)
				s += A[r + k*N]*B[k + i*N];
			C[r + i*N] -= s;
		}
	}
}

template <unsigned int N>
void vectorMultFixed(const double * A, const double * x, double * y) {
	for (unsigned int r = 0; r < N; ++r) {
		double s = 0.0;
		for (unsigned int c = 0; c < N; ++c)
			s += A[r + c*N]*x[c];
		y[r] = s;
	}
}

template <unsigned int N>
void vectorMultSubFixed(const double * A, const double * x, double * y) {
	for (unsigned int r = 0; r < N; ++r) {
		double s = 0.0;
		for (unsigned int c = 0; c < N; ++c)
			s += A[r + c*N]*x[c];
		y[r] -= s;
	}
}

} // namespace


int lu_decomposition(unsigned int n, double * A) {
	// For n = 0 the index n-1 in the final test would wrap around.
	if (n == 0)
		return 0;
	for (unsigned int i = 0; i + 1 < n; ++i) {
		for (unsigned int j = i + 1; j < n; ++j) {
			const double pivot = A[i + i*n];
			if (pivot == 0.0)
				return -2;
			A[j + i*n] /= pivot;
			const double f = A[j + i*n];
			for (unsigned int c = i + 1; c < n; ++c)
				A[j + c*n] -= A[i + c*n]*f;
		}
	}
	return A[(n-1) + (n-1)*n] == 0.0 ? -2 : 0;
}

int lu_decomposition2(double * A) { return luFixed<2>(A); }
int lu_decomposition3(double * A) { return luFixed<3>(A); }
int lu_decomposition4(double * A) { return luFixed<4>(A); }


// Returns 0, or k+1 when column k offers no nonzero pivot. For the rows (1,2) and (4,6), row 1 is
// chosen, pivots[0] = 1 and the rows are swapped; the multiplier is 1/4 = 0.25 and the last pivot
// 2 - 6*0.25 = 0.5.
int lu_decomposition_pivot(unsigned int n, double * A, int * pivots) {
	for (unsigned int k = 0; k < n; ++k) {
		double * colK = A + k*n;
		// pivot row: largest magnitude, the first one on ties
		unsigned int l = k;
		double maxAbs = std::fabs(colK[k]);
		for (unsigned int i = k + 1; i < n; ++i) {
			const double v = std::fabs(colK[i]);
			if (v > maxAbs) {
				maxAbs = v;
				l = i;
			}
		}
		pivots[k] = static_cast<int>(l);
		// The largest magnitude is zero, so there is nothing at or below the diagonal to divide
		// by.
		if (colK[l] == 0.0)
			return static_cast<int>(k) + 1;
		if (l != k) {
			// The whole row is swapped, including the multipliers in the columns before k. This
			// lets lu_backsolve_pivot apply all exchanges to b before it starts the forward step.
			for (unsigned int c = 0; c < n; ++c)
				std::swap(A[l + c*n], A[k + c*n]);
		}
		const double mult = 1.0/colK[k];
		for (unsigned int i = k + 1; i < n; ++i)
			colK[i] *= mult;
		for (unsigned int j = k + 1; j < n; ++j) {
			double * colJ = A + j*n;
			const double akj = colJ[k];
			if (akj != 0.0) {
				for (unsigned int i = k + 1; i < n; ++i)
					colJ[i] -= akj*colK[i];
			}
		}
	}
	return 0;
}


void lu_backsolve(unsigned int n, const double * A, double * b) {
	for (unsigned int i = 1; i < n; ++i)
		for (unsigned int c = 0; c < i; ++c)
			b[i] -= A[i + c*n]*b[c];
	for (unsigned int ii = n; ii > 0; --ii) {
		const unsigned int i = ii - 1;
		for (unsigned int c = i + 1; c < n; ++c)
			b[i] -= A[i + c*n]*b[c];
		b[i] /= A[i + i*n];
	}
}

void lu_backsolve2(const double * A, double * b) { backsolveFixed<2>(A, b); }
void lu_backsolve3(const double * A, double * b) { backsolveFixed<3>(A, b); }
void lu_backsolve4(const double * A, double * b) { backsolveFixed<4>(A, b); }


// Continuing the example of lu_decomposition_pivot with b = (5,16): the exchange gives (16,5), the
// forward step 5 - 0.25*16 = 1, and the backward step x1 = 1/0.5 = 2 and x0 = (16 - 6*2)/4 = 1.
void lu_backsolve_pivot(unsigned int n, const double * A, const int * pivots, double * b) {
	if (n == 0)
		return;
	// The exchanges must run in the order in which they were recorded, as later ones act on rows
	// already moved.
	for (unsigned int k = 0; k < n; ++k) {
		const unsigned int l = static_cast<unsigned int>(pivots[k]);
		if (l != k)
			std::swap(b[k], b[l]);
	}
	for (unsigned int k = 0; k + 1 < n; ++k) {
		const double * colK = A + k*n;
		const double bk = b[k];
		for (unsigned int i = k + 1; i < n; ++i)
			b[i] -= colK[i]*bk;
	}
	// Works by columns: once b[k] is final, its share is taken from the rows above. Row 0 has none
	// above it and is only divided, after the loop.
	for (unsigned int k = n - 1; k > 0; --k) {
		const double * colK = A + k*n;
		b[k] /= colK[k];
		const double bk = b[k];
		for (unsigned int i = 0; i < k; ++i)
			b[i] -= colK[i]*bk;
	}
	b[0] /= A[0];
}


// Each column of X is a right-hand side of its own and starts n values after the previous one.
void lu_backsolve_matrix(unsigned int n, const double * A, double * X) {
	for (unsigned int c = 0; c < n; ++c)
		lu_backsolve(n, A, X + c*n);
}

void lu_backsolve_matrix2(const double * A, double * X) {
	backsolveFixed<2>(A, X);
	backsolveFixed<2>(A, X + 2);
}

void lu_backsolve_matrix3(const double * A, double * X) {
	backsolveFixed<3>(A, X);
	backsolveFixed<3>(A, X + 3);
	backsolveFixed<3>(A, X + 6);
}

void lu_backsolve_matrix4(const double * A, double * X) {
	backsolveFixed<4>(A, X);
	backsolveFixed<4>(A, X + 4);
	backsolveFixed<4>(A, X + 8);
	backsolveFixed<4>(A, X + 12);
}


void lu_backsolve_matrix_pivot(unsigned int n, const double * A, const int * pivots, double * X) {
	for (unsigned int c = 0; c < n; ++c)
		lu_backsolve_pivot(n, A, pivots, X + c*n);
}


// Products are subtracted one at a time, while the fixed sizes subtract a finished sum, so the
// last digits can differ between the two. C must not overlap A or B.
void matrix_mult_sub(unsigned int n, const double * A, const double * B, double * C) {
	for (unsigned int i = 0; i < n; ++i) {
		double * colC = C + i*n;
		for (unsigned int k = 0; k < n; ++k) {
			const double bki = B[k + i*n];
			const double * colA = A + k*n;
			for (unsigned int r = 0; r < n; ++r)
				colC[r] -= colA[r]*bki;
		}
	}
}

void matrix_mult_sub2(const double * A, const double * B, double * C) { multSubFixed<2>(A, B, C); }
void matrix_mult_sub3(const double * A, const double * B, double * C) { multSubFixed<3>(A, B, C); }
void matrix_mult_sub4(const double * A, const double * B, double * C) { multSubFixed<4>(A, B, C); }


// y must not overlap x, because elements of y are written while x is still being read.
void matrix_vector_mult(unsigned int n, const double * A, const double * x, double * y) {
	switch (n) {
		case 2 : vectorMultFixed<2>(A, x, y); return;
		case 3 : vectorMultFixed<3>(A, x, y); return;
		case 4 : vectorMultFixed<4>(A, x, y); return;
		default : ;
	}
	for (unsigned int r = 0; r < n; ++r)
		y[r] = 0.0;
	for (unsigned int c = 0; c < n; ++c) {
		const double * colA = A + c*n;
		const double xc = x[c];
		for (unsigned int r = 0; r < n; ++r)
			y[r] += colA[r]*xc;
	}
}


void matrix_vector_mult_add(unsigned int n, const double * A, const double * x, double * y) {
	for (unsigned int c = 0; c < n; ++c) {
		const double * colA = A + c*n;
		const double xc = x[c];
		for (unsigned int r = 0; r < n; ++r)
			y[r] += colA[r]*xc;
	}
}


void matrix_vector_mult_sub(unsigned int n, const double * A, const double * x, double * y) {
	for (unsigned int c = 0; c < n; ++c) {
		const double * colA = A + c*n;
		const double xc = x[c];
		for (unsigned int r = 0; r < n; ++r)
			y[r] -= colA[r]*xc;
	}
}

void matrix_vector_mult_sub2(const double * A, const double * x, double * y) { vectorMultSubFixed<2>(A, x, y); }
void matrix_vector_mult_sub3(const double * A, const double * x, double * y) { vectorMultSubFixed<3>(A, x, y); }
void matrix_vector_mult_sub4(const double * A, const double * x, double * y) { vectorMultSubFixed<4>(A, x, y); }

} // namespace ZEKMK
