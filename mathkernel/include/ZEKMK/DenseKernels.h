#ifndef ZEKMK_DenseKernelsH
#define ZEKMK_DenseKernelsH

namespace ZEKMK {

/*! Kernels on small dense n x n blocks stored by columns: element (r, c) is entry r + c*n.

	The factorisations overwrite the block with L\U: the strictly lower part holds the
	multipliers of the unit lower factor, the upper part with the diagonal holds U.
	A pivot array holds for every column k the row that was exchanged with row k.

	The sizes 2, 3 and 4 have fixed-size variants; they compute the same quantities as the
	general kernels and may differ only in rounding (a fixed-size kernel forms a sum of
	products first and then subtracts it, the general kernels subtract column by column).

	No kernel allocates, throws or checks its arguments. A solve with a singular
	factorisation divides by zero and yields infinities or NaN.
*/

/*! LU factorisation without pivoting (Doolittle). Returns 0, or -2 at the first zero pivot. */
int lu_decomposition(unsigned int n, double * A);
int lu_decomposition2(double * A);
int lu_decomposition3(double * A);
int lu_decomposition4(double * A);

/*! LU factorisation with row pivoting, P*A = L\U. Returns 0, or k+1 for a zero pivot in column k. */
int lu_decomposition_pivot(unsigned int n, double * A, int * pivots);

/*! b := A^-1 * b with the factors of lu_decomposition. */
void lu_backsolve(unsigned int n, const double * A, double * b);
void lu_backsolve2(const double * A, double * b);
void lu_backsolve3(const double * A, double * b);
void lu_backsolve4(const double * A, double * b);

/*! b := A^-1 * b with the factors and pivots of lu_decomposition_pivot. */
void lu_backsolve_pivot(unsigned int n, const double * A, const int * pivots, double * b);

/*! X := A^-1 * X, column by column, with the factors of lu_decomposition. */
void lu_backsolve_matrix(unsigned int n, const double * A, double * X);
void lu_backsolve_matrix2(const double * A, double * X);
void lu_backsolve_matrix3(const double * A, double * X);
void lu_backsolve_matrix4(const double * A, double * X);

/*! X := A^-1 * X, column by column, with the factors and pivots of lu_decomposition_pivot. */
void lu_backsolve_matrix_pivot(unsigned int n, const double * A, const int * pivots, double * X);

/*! C := C - A*B. */
void matrix_mult_sub(unsigned int n, const double * A, const double * B, double * C);
void matrix_mult_sub2(const double * A, const double * B, double * C);
void matrix_mult_sub3(const double * A, const double * B, double * C);
void matrix_mult_sub4(const double * A, const double * B, double * C);

/*! y := A*x (fixed-size code inside for n = 2, 3 and 4). */
void matrix_vector_mult(unsigned int n, const double * A, const double * x, double * y);

/*! y := y + A*x. */
void matrix_vector_mult_add(unsigned int n, const double * A, const double * x, double * y);

/*! y := y - A*x. */
void matrix_vector_mult_sub(unsigned int n, const double * A, const double * x, double * y);
void matrix_vector_mult_sub2(const double * A, const double * x, double * y);
void matrix_vector_mult_sub3(const double * A, const double * x, double * y);
void matrix_vector_mult_sub4(const double * A, const double * x, double * y);

} // namespace ZEKMK

#endif // ZEKMK_DenseKernelsH
