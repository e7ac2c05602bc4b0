/*
 * Replaces selected operations of a SUNDIALS serial vector with plain loops over its data array.
 * useOptimizedSerialOps() writes the functions into the operation table of one vector, and
 * SUNDIALS then calls them through that table. The loops take the length from the first vector and
 * expect the others to be as long. Apart from the branches of linearSum(), they work entry by
 * entry in index order, which fixes the rounding of the sums.
 */
#include "ODEKIT/SerialVectorOps.h"

#include <cmath>

#include <nvector/nvector_serial.h>

namespace ODEKIT {

namespace {

inline sunindextype length(N_Vector v) {
	return NV_LENGTH_S(v);
}

inline realtype * data(N_Vector v) {
	return NV_DATA_S(v);
}

// z = a*x + b*y, with the special cases of the serial vector, which round differently
// (a == b: a*(x + y), a == -b: a*(x - y)).
void linearSum(realtype a, N_Vector x, realtype b, N_Vector y, N_Vector z) {
	const sunindextype n = length(x);
	const realtype * xd = data(x);
	const realtype * yd = data(y);
	realtype * zd = data(z);
	// in place: y += a*x or x += b*y
	if ((b == 1 && z == y) || (a == 1 && z == x)) {
		// c and v are the coefficient and the vector that are not being overwritten: a = 3, b = 1
		// with z == y gives y += 3*x.
		const realtype c = z == y ? a : b;
		const realtype * v = z == y ? xd : yd;
		if (c == 1)
			for (sunindextype i = 0; i < n; ++i) zd[i] += v[i];
		else if (c == -1)
			for (sunindextype i = 0; i < n; ++i) zd[i] -= v[i];
		else
			for (sunindextype i = 0; i < n; ++i) zd[i] += c*v[i];
		return;
	}
	// The order of the tests matters: the pair 1 and 1 would also match the single-coefficient and
	// the a == b branches below.
	if (a == 1 && b == 1) {
		for (sunindextype i = 0; i < n; ++i) zd[i] = xd[i] + yd[i];
		return;
	}
	if ((a == 1 && b == -1) || (a == -1 && b == 1)) {
		// Picks the operands so that one loop serves both signs: a = -1, b = 1 gives y - x.
		const realtype * plus = a == 1 ? xd : yd;
		const realtype * minus = a == 1 ? yd : xd;
		for (sunindextype i = 0; i < n; ++i) zd[i] = plus[i] - minus[i];
		return;
	}
	if (a == 1 || b == 1) {
		// The other coefficient is neither 1 nor -1 here. With a = 1 and b = 2.5 the loop computes
		// 2.5*y + x and saves one multiplication.
		const realtype c = a == 1 ? b : a;
		const realtype * scaled = a == 1 ? yd : xd;
		const realtype * other = a == 1 ? xd : yd;
		for (sunindextype i = 0; i < n; ++i) zd[i] = c*scaled[i] + other[i];
		return;
	}
	if (a == -1 || b == -1) {
		// With a = -1 and b = 4 the loop computes 4*y - x. When both are -1, c is -1 and the
		// result is -y - x, so that pair never reaches the a == b branch.
		const realtype c = a == -1 ? b : a;
		const realtype * scaled = a == -1 ? yd : xd;
		const realtype * other = a == -1 ? xd : yd;
		for (sunindextype i = 0; i < n; ++i) zd[i] = c*scaled[i] - other[i];
		return;
	}
	if (a == b) {
		// Adding first needs one multiplication for each entry instead of two, and may differ from
		// a*x + b*y in the last digits.
		for (sunindextype i = 0; i < n; ++i) zd[i] = a*(xd[i] + yd[i]);
		return;
	}
	if (a == -b) {
		for (sunindextype i = 0; i < n; ++i) zd[i] = a*(xd[i] - yd[i]);
		return;
	}
	for (sunindextype i = 0; i < n; ++i) zd[i] = a*xd[i] + b*yd[i];
}

void constant(realtype c, N_Vector z) {
	const sunindextype n = length(z);
	realtype * zd = data(z);
	for (sunindextype i = 0; i < n; ++i) zd[i] = c;
}

void product(N_Vector x, N_Vector y, N_Vector z) {
	const sunindextype n = length(x);
	const realtype * xd = data(x);
	const realtype * yd = data(y);
	realtype * zd = data(z);
	for (sunindextype i = 0; i < n; ++i) zd[i] = xd[i]*yd[i];
}

// Zeros in y are not tested for; in IEEE arithmetic they give infinities or NaN in z. The caller
// has to rule them out.
void quotient(N_Vector x, N_Vector y, N_Vector z) {
	const sunindextype n = length(x);
	const realtype * xd = data(x);
	const realtype * yd = data(y);
	realtype * zd = data(z);
	for (sunindextype i = 0; i < n; ++i) zd[i] = xd[i]/yd[i];
}

// Each entry depends on the same entry of x only, so z may be x itself.
void scale(realtype c, N_Vector x, N_Vector z) {
	const sunindextype n = length(x);
	const realtype * xd = data(x);
	realtype * zd = data(z);
	for (sunindextype i = 0; i < n; ++i) zd[i] = c*xd[i];
}

void absolute(N_Vector x, N_Vector z) {
	const sunindextype n = length(x);
	const realtype * xd = data(x);
	realtype * zd = data(z);
	for (sunindextype i = 0; i < n; ++i) zd[i] = std::fabs(xd[i]);
}

// As in quotient(), a zero entry is not caught and becomes an infinity.
void inverse(N_Vector x, N_Vector z) {
	const sunindextype n = length(x);
	const realtype * xd = data(x);
	realtype * zd = data(z);
	for (sunindextype i = 0; i < n; ++i) zd[i] = 1/xd[i];
}

void addConstant(N_Vector x, realtype b, N_Vector z) {
	const sunindextype n = length(x);
	const realtype * xd = data(x);
	realtype * zd = data(z);
	for (sunindextype i = 0; i < n; ++i) zd[i] = xd[i] + b;
}

realtype dotProduct(N_Vector x, N_Vector y) {
	const sunindextype n = length(x);
	const realtype * xd = data(x);
	const realtype * yd = data(y);
	realtype sum = 0;
	for (sunindextype i = 0; i < n; ++i) sum += xd[i]*yd[i];
	return sum;
}

realtype maxNorm(N_Vector x) {
	const sunindextype n = length(x);
	const realtype * xd = data(x);
	// Starting at 0 also makes 0 the result for an empty vector.
	realtype m = 0;
	for (sunindextype i = 0; i < n; ++i)
		if (std::fabs(xd[i]) > m)
			m = std::fabs(xd[i]);
	return m;
}

// Returns the bare sum, without division or root, because it also serves as the local part of a
// norm that SUNDIALS completes itself.
realtype weightedSquareSum(N_Vector x, N_Vector w) {
	const sunindextype n = length(x);
	const realtype * xd = data(x);
	const realtype * wd = data(w);
	realtype sum = 0;
	for (sunindextype i = 0; i < n; ++i) {
		const realtype p = xd[i]*wd[i];
		sum += p*p;
	}
	return sum;
}

// For x = {3, 4} and weights of 1 the sum is 25, the mean 12.5 and the norm about 3.54.
realtype weightedRMSNorm(N_Vector x, N_Vector w) {
	const realtype mean = weightedSquareSum(x, w)/static_cast<realtype>(length(x));
	// A NaN fails the comparison and passes through the root, so it stays visible to the caller.
	return mean <= 0 ? 0 : std::sqrt(mean);
}

realtype minimum(N_Vector x) {
	const sunindextype n = length(x);
	const realtype * xd = data(x);
	// Needs at least one entry, since the search starts from the first.
	realtype m = xd[0];
	for (sunindextype i = 1; i < n; ++i)
		if (xd[i] < m)
			m = xd[i];
	return m;
}

} // namespace


void useOptimizedSerialOps(N_Vector v) {
	// The loops reach the data through the serial vector macros, which would misread the content
	// of another vector type. Such vectors keep their own operations.
	if (v == nullptr || v->ops == nullptr || N_VGetVectorID(v) != SUNDIALS_NVEC_SERIAL)
		return;
	// The table belongs to this vector. N_VClone copies it, so clones made afterwards use these
	// functions too, while earlier clones keep theirs.
	N_Vector_Ops ops = v->ops;
	ops->nvlinearsum = linearSum;
	ops->nvconst = constant;
	ops->nvprod = product;
	ops->nvdiv = quotient;
	ops->nvscale = scale;
	ops->nvabs = absolute;
	ops->nvinv = inverse;
	ops->nvaddconst = addConstant;
	ops->nvdotprod = dotProduct;
	ops->nvmaxnorm = maxNorm;
	ops->nvwrmsnorm = weightedRMSNorm;
	ops->nvmin = minimum;
	// A serial vector has a single part, so its local reductions equal the global ones and can
	// share the functions.
	ops->nvdotprodlocal = dotProduct;
	ops->nvmaxnormlocal = maxNorm;
	ops->nvminlocal = minimum;
	ops->nvwsqrsumlocal = weightedSquareSum;
}

} // namespace ODEKIT
