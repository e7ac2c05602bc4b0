#ifndef ZEKMK_VectorOperationsH
#define ZEKMK_VectorOperationsH

namespace ZEKMK {

/*! Element-wise operations on dense vectors of doubles owned by the caller.

	All functions act on the elements 0 ... n-1, neither allocate nor check their
	arguments, and write only the last vector of their argument list. The loops are
	unrolled by hand (the leading n mod 8 elements one by one, then groups of eight);
	every element is computed on its own, so the unrolling has no visible effect.
*/

/*! y := y + a*x. When a is exactly 1.0 the product is skipped (y := y + x). */
void vector_add(unsigned int n, double a, const double * x, double * y);

/*! y := x (one block copy). */
void vector_copy(unsigned int n, const double * x, double * y);

/*! z := a*x + b*y. z may be the same array as x or y. */
void vector_linear_sum(unsigned int n, double a, const double * x, double b, const double * y, double * z);

/*! y := a*x. */
void vector_scale(unsigned int n, double a, const double * x, double * y);

/*! x := a*x. */
void vector_scale_by(unsigned int n, double a, double * x);

/*! y := y - x. */
void vector_sub(unsigned int n, const double * x, double * y);

} // namespace ZEKMK

#endif // ZEKMK_VectorOperationsH
