#ifndef TestMatrixHelpersH
#define TestMatrixHelpersH

#include <cmath>
#include <functional>
#include <string>
#include <random>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEKMK/DenseMatrix.h>

/*! Helpers shared by the matrix tests: reproducible random numbers and a dense reference solve. */
namespace TestMatrix {

/*! Uniform numbers in [lo, hi) from a fixed seed. */
class Random {
public:
	explicit Random(unsigned int seed = 12345) : m_gen(seed) {}
	double operator()(double lo = -1.0, double hi = 1.0) {
		return std::uniform_real_distribution<double>(lo, hi)(m_gen);
	}
private:
	std::mt19937	m_gen;
};

/*! Solves A x = b with the pivoted dense LU; A is n x n by columns. */
inline std::vector<double> denseSolve(unsigned int n, const std::vector<double> & A, std::vector<double> b) {
	ZEKMK::DenseMatrix m(n);
	m.m_data = A;
	m.lu();
	m.backsolve(b.data());
	return b;
}

/*! y = A x for a dense n x n matrix by columns. */
inline std::vector<double> denseMultiply(unsigned int n, const std::vector<double> & A, const std::vector<double> & x) {
	std::vector<double> y(n, 0.0);
	for (unsigned int c = 0; c < n; ++c)
		for (unsigned int r = 0; r < n; ++r)
			y[r] += A[r + c*n]*x[c];
	return y;
}

/*! Largest |a_i - b_i| relative to the largest |b_i|. */
inline double relativeDifference(const std::vector<double> & a, const std::vector<double> & b) {
	double diff = 0.0;
	double scale = 0.0;
	for (std::size_t i = 0; i < a.size(); ++i) {
		diff = std::max(diff, std::fabs(a[i] - b[i]));
		scale = std::max(scale, std::fabs(b[i]));
	}
	return scale == 0.0 ? diff : diff/scale;
}

/*! The what() text of the ZEK::Exception that f throws, or "<no exception>". */
inline std::string exceptionText(const std::function<void()> & f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		return ex.what();
	}
	return "<no exception>";
}

} // namespace TestMatrix

#endif // TestMatrixHelpersH
