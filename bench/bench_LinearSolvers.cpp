// Cost of the direct linear solvers on the Newton matrix of a 1D grid with 2 unknowns per
// element (block-tridiagonal, half bandwidth 3 in element-wise numbering). items_per_second
// counts unknowns, so its inverse is the time per unknown and grid sizes can be compared.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <ZEKMK/BandMatrix.h>
#include <ZEKMK/BlockTridiagMatrix.h>

namespace {

const unsigned int UNKNOWNS_PER_ELEMENT = 2;

/*! Coupling between unknowns r and c (r, c = 0, 1) of element i and element i + d (d = -1, 0, 1):
	a diagonally dominant matrix as an implicit step of a diffusion problem gives. */
double coefficient(unsigned int i, int d, unsigned int r, unsigned int c) {
	if (d == 0)
		return r == c ? 4.0 + 0.001*(i % 7) : 0.3;
	return r == c ? -1.0 : -0.1;
}

void fillBand(ZEKMK::BandMatrix & A, unsigned int nElements) {
	const unsigned int m = UNKNOWNS_PER_ELEMENT;
	for (unsigned int i = 0; i < nElements; ++i)
		for (int d = -1; d <= 1; ++d) {
			if ((d < 0 && i == 0) || (d > 0 && i + 1 == nElements))
				continue;
			const unsigned int j = i + d;
			for (unsigned int r = 0; r < m; ++r)
				for (unsigned int c = 0; c < m; ++c)
					A(i*m + r, j*m + c) = coefficient(i, d, r, c);
		}
}

void fillBlockTridiag(ZEKMK::BlockTridiagMatrix & A, unsigned int nElements) {
	const unsigned int m = UNKNOWNS_PER_ELEMENT;
	std::fill(A.m_data.begin(), A.m_data.end(), 0.0);
	for (unsigned int i = 0; i < nElements; ++i)
		for (unsigned int r = 0; r < m; ++r)
			for (unsigned int c = 0; c < m; ++c) {
				A.D()[i][r + c*m] = coefficient(i, 0, r, c);
				if (i > 0)
					A.L()[i][r + c*m] = coefficient(i, -1, r, c);
				if (i + 1 < nElements)
					A.U()[i][r + c*m] = coefficient(i, 1, r, c);
			}
}

void setCounters(benchmark::State & state, unsigned int n) {
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations())*n);
}


// factorisation (on a fresh copy of the matrix values, as every Newton matrix update does)
void BM_BandLU(benchmark::State & state) {
	const unsigned int nElements = static_cast<unsigned int>(state.range(0));
	const unsigned int n = nElements*UNKNOWNS_PER_ELEMENT;
	const unsigned int hbw = 2*UNKNOWNS_PER_ELEMENT - 1;
	ZEKMK::BandMatrix source(n, hbw, hbw, std::min(2*hbw, n - 1));
	fillBand(source, nElements);
	ZEKMK::BandMatrix A(source);
	for (auto _ : state) {
		std::copy(source.m_data.begin(), source.m_data.end(), A.m_data.begin());
		benchmark::DoNotOptimize(A.lu());
	}
	setCounters(state, n);
}

void BM_BandBacksolve(benchmark::State & state) {
	const unsigned int nElements = static_cast<unsigned int>(state.range(0));
	const unsigned int n = nElements*UNKNOWNS_PER_ELEMENT;
	const unsigned int hbw = 2*UNKNOWNS_PER_ELEMENT - 1;
	ZEKMK::BandMatrix A(n, hbw, hbw, std::min(2*hbw, n - 1));
	fillBand(A, nElements);
	if (A.lu() != 0)
		state.SkipWithError("singular");
	std::vector<double> b(n, 1.0);
	for (auto _ : state) {
		A.backsolve(b.data());
		benchmark::DoNotOptimize(b.data());
	}
	setCounters(state, n);
}

void BM_BlockTridiagLU(benchmark::State & state) {
	const unsigned int nElements = static_cast<unsigned int>(state.range(0));
	const unsigned int n = nElements*UNKNOWNS_PER_ELEMENT;
	ZEKMK::BlockTridiagMatrix source(nElements, UNKNOWNS_PER_ELEMENT);
	fillBlockTridiag(source, nElements);
	ZEKMK::BlockTridiagMatrix A(source);
	for (auto _ : state) {
		A = source;		// same layout: copies the values only
		benchmark::DoNotOptimize(A.lu());
	}
	setCounters(state, n);
}

void BM_BlockTridiagBacksolve(benchmark::State & state) {
	const unsigned int nElements = static_cast<unsigned int>(state.range(0));
	const unsigned int n = nElements*UNKNOWNS_PER_ELEMENT;
	ZEKMK::BlockTridiagMatrix A(nElements, UNKNOWNS_PER_ELEMENT);
	fillBlockTridiag(A, nElements);
	if (A.lu() != 0)
		state.SkipWithError("singular");
	std::vector<double> b(n, 1.0);
	for (auto _ : state) {
		A.backsolve(b.data());
		benchmark::DoNotOptimize(b.data());
	}
	setCounters(state, n);
}

} // namespace

BENCHMARK(BM_BandLU)->Arg(1000)->Arg(100000);
BENCHMARK(BM_BandBacksolve)->Arg(1000)->Arg(100000);
BENCHMARK(BM_BlockTridiagLU)->Arg(1000)->Arg(100000);
BENCHMARK(BM_BlockTridiagBacksolve)->Arg(1000)->Arg(100000);
