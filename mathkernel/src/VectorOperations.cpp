/*
 * Elementwise kernels on plain double arrays, which the caller provides with at least n elements
 * each. The arithmetic ones handle the first n % 8 elements singly and the rest in blocks of
 * eight, so no block reaches past n. With n = 0 nothing is read or written.
 */
#include <ZEKMK/VectorOperations.h>

#include <cstring>

namespace ZEKMK {

// Adds a*x to y in place; a factor of exactly 1.0 takes a branch without the multiplication.
void vector_add(unsigned int n, double a, const double * x, double * y) {
	// For n = 19 this is 3: blocks then start at 3 and 11 and end exactly at 19.
	const unsigned int lead = n % 8;
	if (a == 1.0) {
		for (unsigned int i = 0; i < lead; ++i)
			y[i] += x[i];
		for (unsigned int i = lead; i < n; i += 8) {
			y[i]   += x[i];
			y[i+1] += x[i+1];
			y[i+2] += x[i+2];
			y[i+3] += x[i+3];
			y[i+4] += x[i+4];
			y[i+5] += x[i+5];
			y[i+6] += x[i+6];
			y[i+7] += x[i+7];
		}
	}
	else {
		for (unsigned int i = 0; i < lead; ++i)
			y[i] += a*x[i];
		for (unsigned int i = lead; i < n; i += 8) {
			y[i]   += a*x[i];
			y[i+1] += a*x[i+1];
			y[i+2] += a*x[i+2];
			y[i+3] += a*x[i+3];
			y[i+4] += a*x[i+4];
			y[i+5] += a*x[i+5];
			y[i+6] += a*x[i+6];
			y[i+7] += a*x[i+7];
		}
	}
}


void vector_copy(unsigned int n, const double * x, double * y) {
	// memcpy must not see null pointers, not even for zero bytes
	if (n == 0)
		return;
	// The arrays must not overlap, as memcpy requires.
	std::memcpy(y, x, n*sizeof(double));
}


// z may be the same array as x or y, since each element is read before its own index is written.
void vector_linear_sum(unsigned int n, double a, const double * x, double b, const double * y, double * z) {
	const unsigned int lead = n % 8;
	for (unsigned int i = 0; i < lead; ++i)
		z[i] = a*x[i] + b*y[i];
	for (unsigned int i = lead; i < n; i += 8) {
		z[i]   = a*x[i]   + b*y[i];
		z[i+1] = a*x[i+1] + b*y[i+1];
		z[i+2] = a*x[i+2] + b*y[i+2];
		z[i+3] = a*x[i+3] + b*y[i+3];
		z[i+4] = a*x[i+4] + b*y[i+4];
		z[i+5] = a*x[i+5] + b*y[i+5];
		z[i+6] = a*x[i+6] + b*y[i+6];
		z[i+7] = a*x[i+7] + b*y[i+7];
	}
}


void vector_scale(unsigned int n, double a, const double * x, double * y) {
	const unsigned int lead = n % 8;
	for (unsigned int i = 0; i < lead; ++i)
		y[i] = a*x[i];
	for (unsigned int i = lead; i < n; i += 8) {
		y[i]   = a*x[i];
		y[i+1] = a*x[i+1];
		y[i+2] = a*x[i+2];
		y[i+3] = a*x[i+3];
		y[i+4] = a*x[i+4];
		y[i+5] = a*x[i+5];
		y[i+6] = a*x[i+6];
		y[i+7] = a*x[i+7];
	}
}


void vector_scale_by(unsigned int n, double a, double * x) {
	const unsigned int lead = n % 8;
	for (unsigned int i = 0; i < lead; ++i)
		x[i] *= a;
	for (unsigned int i = lead; i < n; i += 8) {
		x[i]   *= a;
		x[i+1] *= a;
		x[i+2] *= a;
		x[i+3] *= a;
		x[i+4] *= a;
		x[i+5] *= a;
		x[i+6] *= a;
		x[i+7] *= a;
	}
}


// The subtrahend comes first: the result is y - x, stored in y.
void vector_sub(unsigned int n, const double * x, double * y) {
	const unsigned int lead = n % 8;
	for (unsigned int i = 0; i < lead; ++i)
		y[i] -= x[i];
	for (unsigned int i = lead; i < n; i += 8) {
		y[i]   -= x[i];
		y[i+1] -= x[i+1];
		y[i+2] -= x[i+2];
		y[i+3] -= x[i+3];
		y[i+4] -= x[i+4];
		y[i+5] -= x[i+5];
		y[i+6] -= x[i+6];
		y[i+7] -= x[i+7];
	}
}

} // namespace ZEKMK
