#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <sstream>
#include <vector>

#include <ODEKIT/ILUT.h>

namespace {

/*! Owns the arrays of a SparseRowMatrix built from a dense row-major matrix (zeros skipped,
	columns ascending). */
class RowMatrix {
public:
	RowMatrix(int n, const std::vector<double> & rowMajor) :
		m_len(n), m_cols(n), m_vals(n), m_colPtr(n), m_valPtr(n)
	{
		for (int i = 0; i < n; ++i) {
			for (int j = 0; j < n; ++j) {
				const double v = rowMajor[i*n + j];
				if (v != 0.0) {
					m_cols[i].push_back(j);
					m_vals[i].push_back(v);
				}
			}
			m_len[i] = static_cast<int>(m_cols[i].size());
			m_colPtr[i] = m_cols[i].data();
			m_valPtr[i] = m_vals[i].data();
		}
		m_matrix.n = n;
		m_matrix.rowLength = m_len.data();
		m_matrix.columns = m_colPtr.data();
		m_matrix.values = m_valPtr.data();
	}
	const ODEKIT::SparseRowMatrix & matrix() const { return m_matrix; }

private:
	std::vector<int>					m_len;
	std::vector<std::vector<int> >		m_cols;
	std::vector<std::vector<double> >	m_vals;
	std::vector<int*>					m_colPtr;
	std::vector<double*>				m_valPtr;
	ODEKIT::SparseRowMatrix				m_matrix;
};

/*! Value of row i, column j of a factor (0 when absent). */
double factorValue(const ODEKIT::SparseRowMatrix & m, int i, int j) {
	for (int q = 0; q < m.rowLength[i]; ++q)
		if (m.columns[i][q] == j)
			return m.values[i][q];
	return 0.0;
}

std::vector<double> multiply(int n, const std::vector<double> & rowMajor, const std::vector<double> & x) {
	std::vector<double> y(n, 0.0);
	for (int i = 0; i < n; ++i)
		for (int j = 0; j < n; ++j)
			y[i] += rowMajor[i*n + j]*x[j];
	return y;
}

/*! Incomplete factors of a reference computation: rows of (column, value), and D. */
struct ReferenceFactors {
	std::vector<std::vector<std::pair<int, double> > > lower, upper;
	std::vector<double> invDiagonal;
	unsigned int keptFillIn = 0;
	unsigned int droppedFillIn = 0;
};

/*! The threshold incomplete factorisation written with a dense working row: eliminate the lower
	columns in ascending order with the kept rows of U, drop new entries below tol times the
	average magnitude of the row, then keep the lfil largest entries of each part. */
ReferenceFactors referenceILUT(int n, const std::vector<double> & rowMajor, int lfil, double tol) {
	ReferenceFactors r;
	r.lower.resize(n);
	r.upper.resize(n);
	r.invDiagonal.resize(n);
	for (int i = 0; i < n; ++i) {
		std::vector<double> w(n, 0.0);
		std::vector<char> present(n, 0);
		double norm = 0;
		int count = 0;
		for (int j = 0; j < n; ++j) {
			const double a = rowMajor[i*n + j];
			if (a != 0.0) {
				w[j] = a;
				present[j] = 1;
				norm += std::fabs(a);
				++count;
			}
		}
		present[i] = 1;
		const double threshold = tol*norm/count;
		for (int k = 0; k < i; ++k) {
			if (!present[k])
				continue;
			const double f = w[k]*r.invDiagonal[k];
			w[k] = f;
			for (const std::pair<int, double> & u : r.upper[k]) {
				const double s = -f*u.second;
				if (present[u.first]) {
					w[u.first] += s;
				}
				else if (std::fabs(s) < threshold) {
					++r.droppedFillIn;
				}
				else {
					present[u.first] = 1;
					w[u.first] = s;
					++r.keptFillIn;
				}
			}
		}
		r.invDiagonal[i] = 1.0/w[i];
		auto keepLargest = [&](int first, int last, std::vector<std::pair<int, double> > & row) {
			for (int j = first; j < last; ++j)
				if (present[j])
					row.emplace_back(j, w[j]);
			std::sort(row.begin(), row.end(), [](const std::pair<int, double> & a, const std::pair<int, double> & b) {
				return std::fabs(a.second) > std::fabs(b.second); });
			if (static_cast<int>(row.size()) > lfil)
				row.resize(lfil);
			std::sort(row.begin(), row.end());
		};
		keepLargest(0, i, r.lower[i]);
		keepLargest(i + 1, n, r.upper[i]);
	}
	return r;
}

/*! The rows of a factor, sorted by column. */
std::vector<std::pair<int, double> > sortedRow(const ODEKIT::SparseRowMatrix & m, int i) {
	std::vector<std::pair<int, double> > row;
	for (int q = 0; q < m.rowLength[i]; ++q)
		row.emplace_back(m.columns[i][q], m.values[i][q]);
	std::sort(row.begin(), row.end());
	return row;
}

/*! A 2D five-point stencil on an nx x ny grid, numbered row by row, with random coefficients:
	diagonal about 4, neighbours about -1. */
std::vector<double> fivePointStencil(int nx, int ny, unsigned int seed) {
	std::mt19937 gen(seed);
	std::uniform_real_distribution<double> rnd(-0.3, 0.3);
	const int n = nx*ny;
	std::vector<double> a(n*n, 0.0);
	for (int y = 0; y < ny; ++y)
		for (int x = 0; x < nx; ++x) {
			const int i = x + y*nx;
			a[i*n + i] = 4.0 + rnd(gen);
			if (x > 0) a[i*n + i - 1] = -1.0 + rnd(gen);
			if (x + 1 < nx) a[i*n + i + 1] = -1.0 + rnd(gen);
			if (y > 0) a[i*n + i - nx] = -1.0 + rnd(gen);
			if (y + 1 < ny) a[i*n + i + nx] = -1.0 + rnd(gen);
		}
	return a;
}

} // namespace


// On a five-point stencil the elimination creates fill-in between the outer diagonals; the
// factors must be the ones of the reference, with the same fill-in kept and dropped.
TEST(ILUT, fivePointStencilMatchesReferenceWithDroppedFillIn) {
	const int nx = 6, ny = 5, n = nx*ny;
	const std::vector<double> a = fivePointStencil(nx, ny, 7);
	const RowMatrix A(n, a);
	struct Case { int lfil; double tol; };
	const Case cases[] = {
		{ n, 0.02 },		// only the threshold drops fill-in
		{ n, 0.1 },
		{ 3, 0.001 },		// mostly the count per part decides
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << "lfil " << c.lfil << " tol " << c.tol);
		const ReferenceFactors ref = referenceILUT(n, a, c.lfil, c.tol);
		// the case keeps some fill-in and drops some
		EXPECT_GT(ref.keptFillIn, 0u);
		if (c.lfil == n) {
			EXPECT_GT(ref.droppedFillIn, 0u);
		}

		ODEKIT::ILUFactors f;
		std::ostringstream out;
		ASSERT_EQ(ODEKIT::ilut(A.matrix(), f, c.lfil, c.tol, out), 0);
		for (int i = 0; i < n; ++i) {
			EXPECT_NEAR(f.invDiagonal[i], ref.invDiagonal[i], 1e-14) << "row " << i;
			const std::vector<std::pair<int, double> > lower = sortedRow(*f.lower, i);
			const std::vector<std::pair<int, double> > upper = sortedRow(*f.upper, i);
			ASSERT_EQ(lower.size(), ref.lower[i].size()) << "row " << i;
			ASSERT_EQ(upper.size(), ref.upper[i].size()) << "row " << i;
			for (std::size_t q = 0; q < lower.size(); ++q) {
				EXPECT_EQ(lower[q].first, ref.lower[i][q].first) << "row " << i;
				EXPECT_NEAR(lower[q].second, ref.lower[i][q].second, 1e-14) << "row " << i;
			}
			for (std::size_t q = 0; q < upper.size(); ++q) {
				EXPECT_EQ(upper[q].first, ref.upper[i][q].first) << "row " << i;
				EXPECT_NEAR(upper[q].second, ref.upper[i][q].second, 1e-14) << "row " << i;
			}
		}

		// the solve applies the factors: compare with a forward and backward sweep of the reference
		std::vector<double> b(n);
		for (int i = 0; i < n; ++i)
			b[i] = std::sin(1.0 + i);
		std::vector<double> expected(b);
		for (int i = 0; i < n; ++i)
			for (const std::pair<int, double> & e : ref.lower[i])
				expected[i] -= e.second*expected[e.first];
		for (int i = n - 1; i >= 0; --i) {
			for (const std::pair<int, double> & e : ref.upper[i])
				expected[i] -= e.second*expected[e.first];
			expected[i] *= ref.invDiagonal[i];
		}
		std::vector<double> x(n);
		ODEKIT::luSolve(b.data(), x.data(), f);
		for (int i = 0; i < n; ++i)
			EXPECT_NEAR(x[i], expected[i], 1e-12) << i;
		// an incomplete factorisation: not the exact solution of A
		double residual = 0;
		const std::vector<double> Ax = multiply(n, a, x);
		for (int i = 0; i < n; ++i)
			residual = std::max(residual, std::fabs(Ax[i] - b[i]));
		EXPECT_GT(residual, 1e-6);
		ODEKIT::freeILUFactors(f);
	}
}


TEST(ILUT, diagonalMatrix) {
	const RowMatrix A(3, {2, 0, 0,   0, -4, 0,   0, 0, 8});
	ODEKIT::ILUFactors f;
	std::ostringstream out;
	ASSERT_EQ(ODEKIT::ilut(A.matrix(), f, 5, 0.001, out), 0);
	EXPECT_EQ(out.str(), "");
	for (int i = 0; i < 3; ++i) {
		EXPECT_EQ(f.lower->rowLength[i], 0);
		EXPECT_EQ(f.upper->rowLength[i], 0);
	}
	EXPECT_EQ(f.invDiagonal[0], 0.5);
	EXPECT_EQ(f.invDiagonal[1], -0.25);
	EXPECT_EQ(f.invDiagonal[2], 0.125);
	std::vector<double> x = {1, 2, 3};
	EXPECT_EQ(ODEKIT::luSolve(x.data(), x.data(), f), 0);
	EXPECT_EQ(x, (std::vector<double>{0.5, -0.5, 0.375}));
}


// Tridiagonal: no fill-in arises, the factors are the exact LU factors.
TEST(ILUT, tridiagonalFactorsAreExact) {
	const std::vector<double> a = {2, 1, 0, 0,   1, 2, 1, 0,   0, 1, 2, 1,   0, 0, 1, 2};
	const RowMatrix A(4, a);
	ODEKIT::ILUFactors f;
	std::ostringstream out;
	ASSERT_EQ(ODEKIT::ilut(A.matrix(), f, 1, 0.0, out), 0);
	// pivots 2, 3/2, 4/3, 5/4; multipliers 1/2, 2/3, 3/4; U keeps the upper entries 1
	EXPECT_DOUBLE_EQ(1.0/f.invDiagonal[0], 2.0);
	EXPECT_DOUBLE_EQ(1.0/f.invDiagonal[1], 1.5);
	EXPECT_DOUBLE_EQ(1.0/f.invDiagonal[2], 4.0/3.0);
	EXPECT_DOUBLE_EQ(1.0/f.invDiagonal[3], 1.25);
	EXPECT_DOUBLE_EQ(factorValue(*f.lower, 1, 0), 0.5);
	EXPECT_DOUBLE_EQ(factorValue(*f.lower, 2, 1), 2.0/3.0);
	EXPECT_DOUBLE_EQ(factorValue(*f.lower, 3, 2), 0.75);
	EXPECT_DOUBLE_EQ(factorValue(*f.upper, 0, 1), 1.0);
	EXPECT_DOUBLE_EQ(factorValue(*f.upper, 2, 3), 1.0);

	const std::vector<double> xTrue = {1, -2, 3, 0.5};
	std::vector<double> b = multiply(4, a, xTrue);
	std::vector<double> x(4);
	ODEKIT::luSolve(b.data(), x.data(), f);
	for (int i = 0; i < 4; ++i)
		EXPECT_NEAR(x[i], xTrue[i], 1e-14);
}


// A full 3x3 matrix with enough room keeps all fill-in: the factorisation is exact.
TEST(ILUT, fillInIsKeptOrDroppedByThreshold) {
	const std::vector<double> a = {4, 0, 1,   1, 4, 0,   0, 1, 4};
	const RowMatrix A(3, a);
	std::ostringstream out;
	{
		ODEKIT::ILUFactors f;
		ASSERT_EQ(ODEKIT::ilut(A.matrix(), f, 3, 0.0, out), 0);
		// row 1: l10 = 1/4, fill-in u12 = -1/4 * 1
		EXPECT_DOUBLE_EQ(factorValue(*f.upper, 1, 2), -0.25);
		const std::vector<double> xTrue = {1, 2, 3};
		std::vector<double> x = multiply(3, a, xTrue);
		ODEKIT::luSolve(x.data(), x.data(), f);
		for (int i = 0; i < 3; ++i)
			EXPECT_NEAR(x[i], xTrue[i], 1e-14);
	}
	{
		// threshold 0.5 * (1+4)/2 = 1.25 in row 1: the fill-in 0.25 is dropped
		ODEKIT::ILUFactors f;
		ASSERT_EQ(ODEKIT::ilut(A.matrix(), f, 3, 0.5, out), 0);
		EXPECT_EQ(f.upper->rowLength[1], 0);
		EXPECT_DOUBLE_EQ(factorValue(*f.lower, 1, 0), 0.25);	// multipliers are never dropped
	}
	EXPECT_EQ(out.str(), "");
}


TEST(ILUT, lfilLimitsEntriesPerRow) {
	const std::vector<double> a = {5, 1, 0, 0,   0, 5, 0, 0,   0, 0, 5, 0,   1, 3, 2, 9};
	const RowMatrix A(4, a);
	std::ostringstream out;
	ODEKIT::ILUFactors f;
	ASSERT_EQ(ODEKIT::ilut(A.matrix(), f, 1, 0.0, out), 0);
	// row 3 has the L entries 1/5 (col 0), 3/5 - ... (col 1), 2/5 (col 2): only the largest stays
	ASSERT_EQ(f.lower->rowLength[3], 1);
	EXPECT_EQ(f.lower->columns[3][0], 1);

	// lfil = 0 keeps no off-diagonal entries: x_i = b_i / a_ii
	ODEKIT::ILUFactors g;
	ASSERT_EQ(ODEKIT::ilut(A.matrix(), g, 0, 0.001, out), 0);
	for (int i = 0; i < 4; ++i) {
		EXPECT_EQ(g.lower->rowLength[i], 0);
		EXPECT_EQ(g.upper->rowLength[i], 0);
	}
	std::vector<double> b = {10, 20, 30, 45}, x(4);
	ODEKIT::luSolve(b.data(), x.data(), g);
	EXPECT_EQ(x, (std::vector<double>{2, 4, 6, 5}));
}


TEST(ILUT, failures) {
	std::ostringstream out;
	{
		const RowMatrix A(2, {1, 0,   0, 1});
		ODEKIT::ILUFactors f;
		EXPECT_EQ(ODEKIT::ilut(A.matrix(), f, -1, 0.001, out), -1);
		EXPECT_EQ(out.str(), "ilut: Illegal value for lfil.\n");
		EXPECT_EQ(f.lower, nullptr);
		EXPECT_EQ(f.invDiagonal, nullptr);
	}
	{
		out.str("");
		const RowMatrix A(3, {2, 1, 0,   0, 0, 0,   0, 1, 2});
		ODEKIT::ILUFactors f;
		EXPECT_EQ(ODEKIT::ilut(A.matrix(), f, 2, 0.001, out), -2);
		EXPECT_EQ(out.str(), "ilut: zero row encountered.\n");
		// rows before the failing row are complete, the others empty
		EXPECT_EQ(f.upper->rowLength[0], 1);
		EXPECT_EQ(f.upper->rowLength[1], 0);
		EXPECT_EQ(f.lower->rowLength[2], 0);
		EXPECT_EQ(f.invDiagonal[2], 0.0);
		ODEKIT::freeILUFactors(f);
		EXPECT_EQ(f.lower, nullptr);
		EXPECT_EQ(f.upper, nullptr);
		EXPECT_EQ(f.invDiagonal, nullptr);
		ODEKIT::freeILUFactors(f);		// an empty record stays untouched
	}
	{
		out.str("");
		const RowMatrix A(2, {1, 1,   1, 1});	// the second pivot cancels to 0
		ODEKIT::ILUFactors f;
		EXPECT_EQ(ODEKIT::ilut(A.matrix(), f, 2, 0.0, out), -2);
		EXPECT_EQ(out.str(), "zero diagonal encountered.\n");
		EXPECT_EQ(f.lower->rowLength[1], 0);
		// a new factorisation on the same record releases the old factors
		const RowMatrix B(2, {1, 1,   1, 2});
		out.str("");
		EXPECT_EQ(ODEKIT::ilut(B.matrix(), f, 2, 0.0, out), 0);
		EXPECT_EQ(out.str(), "");
	}
}


TEST(ILUT, selectLargest) {
	std::vector<double> v = {1, -7, 3, 7.5, -2};
	std::vector<int> idx = {0, 1, 2, 3, 4};
	ODEKIT::selectLargest(v.data(), idx.data(), 5, 1);
	EXPECT_EQ(v[0], 7.5);
	EXPECT_EQ(idx[0], 3);

	for (int ncut : {0, 6}) {
		std::vector<double> w = {1, -7, 3};
		std::vector<int> wi = {0, 1, 2};
		ODEKIT::selectLargest(w.data(), wi.data(), 3, ncut == 6 ? 4 : 0);
		EXPECT_EQ(w, (std::vector<double>{1, -7, 3}));
		EXPECT_EQ(wi, (std::vector<int>{0, 1, 2}));
	}

	// the ncut first entries are the ncut of largest magnitude; indices move alongside
	std::vector<double> vals = {0.5, -9, 4, 3, -8, 1, 7, -2, 6, 0};
	for (int ncut = 1; ncut <= 10; ++ncut) {
		std::vector<double> w = vals;
		std::vector<int> wi(10);
		for (int k = 0; k < 10; ++k)
			wi[k] = k;
		ODEKIT::selectLargest(w.data(), wi.data(), 10, ncut);
		for (int k = 0; k < 10; ++k)
			EXPECT_EQ(w[k], vals[wi[k]]);
		std::vector<double> mags(10);
		std::transform(vals.begin(), vals.end(), mags.begin(), [](double x) { return std::fabs(x); });
		std::sort(mags.rbegin(), mags.rend());
		std::vector<double> top(ncut);
		std::transform(w.begin(), w.begin() + ncut, top.begin(), [](double x) { return std::fabs(x); });
		std::sort(top.rbegin(), top.rend());
		EXPECT_EQ(top, std::vector<double>(mags.begin(), mags.begin() + ncut)) << ncut;
	}
}
