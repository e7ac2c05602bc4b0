#include <ODEKIT/ILUT.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

namespace ODEKIT {

namespace {

/*! A row record with n zero row lengths and null row arrays. */
SparseRowMatrix * newEmptyRows(int n) {
	SparseRowMatrix * m = new SparseRowMatrix;
	m->n = n;
	m->rowLength = new int[static_cast<std::size_t>(n)]();
	m->columns = new int*[static_cast<std::size_t>(n)]();
	m->values = new double*[static_cast<std::size_t>(n)]();
	return m;
}

void deleteRows(SparseRowMatrix * m) {
	if (m == nullptr)
		return;
	for (int i = 0; i < m->n; ++i) {
		if (m->rowLength[i] > 0) {
			delete[] m->columns[i];
			delete[] m->values[i];
		}
	}
	delete[] m->rowLength;
	delete[] m->columns;
	delete[] m->values;
	delete m;
}

/*! Stores the ncut selected entries (given by their places in 'places') as row i of m. */
void storeRow(SparseRowMatrix & m, int i, int ncut, const int * places, const int * col, const double * val) {
	m.rowLength[i] = ncut;
	if (ncut <= 0)
		return;
	m.columns[i] = new int[static_cast<std::size_t>(ncut)];
	m.values[i] = new double[static_cast<std::size_t>(ncut)];
	for (int q = 0; q < ncut; ++q) {
		m.columns[i][q] = col[places[q]];
		m.values[i][q] = val[places[q]];
	}
}

} // namespace


ILUFactors::~ILUFactors() {
	freeILUFactors(*this);
}


int ilut(const SparseRowMatrix & A, ILUFactors & factors, int lfil, double tol, std::ostream & out) {
	if (lfil < 0) {
		out << "ilut: Illegal value for lfil.\n";
		return -1;
	}
	freeILUFactors(factors);

	const int n = A.n;
	factors.n = n;
	factors.invDiagonal = new double[static_cast<std::size_t>(n)]();
	factors.lower = newEmptyRows(n);
	factors.upper = newEmptyRows(n);
	SparseRowMatrix & L = *factors.lower;
	SparseRowMatrix & U = *factors.upper;
	double * D = factors.invDiagonal;

	// work arrays: place of a column in the current row (-1 = absent), columns and values by place
	std::vector<int> pos(static_cast<std::size_t>(n), -1);
	std::vector<int> col(static_cast<std::size_t>(n), 0);
	std::vector<double> val(static_cast<std::size_t>(n), 0.0);
	std::vector<double> mag(static_cast<std::size_t>(n), 0.0);

	for (int i = 0; i < n; ++i) {
		const int len = A.rowLength[i];
		const int * aCol = A.columns[i];
		const double * aVal = A.values[i];

		double norm = 0.0;
		for (int p = 0; p < len; ++p)
			norm += std::fabs(aVal[p]);
		if (norm == 0.0) {
			out << "ilut: zero row encountered.\n";
			return -2;
		}
		const double threshold = tol*norm/len;

		// split the row: L part at places 0..., diagonal at place i, U part at places i+1...
		int lenL = 0;
		int lenU = 0;
		col[i] = i;
		val[i] = 0.0;
		pos[i] = i;
		for (int p = 0; p < len; ++p) {
			const int c = aCol[p];
			if (pos[c] != -1) {
				val[pos[c]] += aVal[p]; // a column given twice counts once, with the sum
				continue;
			}
			if (c < i) {
				col[lenL] = c;
				val[lenL] = aVal[p];
				pos[c] = lenL;
				++lenL;
			}
			else {
				const int place = i + 1 + lenU;
				col[place] = c;
				val[place] = aVal[p];
				pos[c] = place;
				++lenU;
			}
		}

		// elimination in ascending column order of the L part (which grows with fill-in)
		for (int jj = 0; jj < lenL; ++jj) {
			int minPlace = jj;
			for (int p = jj + 1; p < lenL; ++p)
				if (col[p] < col[minPlace])
					minPlace = p;
			if (minPlace != jj) {
				std::swap(col[jj], col[minPlace]);
				std::swap(val[jj], val[minPlace]);
				pos[col[minPlace]] = minPlace;
				pos[col[jj]] = jj;
			}

			const int k = col[jj];
			const double f = val[jj]*D[k];
			val[jj] = f;
			pos[k] = -1;

			const int lenUk = U.rowLength[k];
			const int * uCol = U.columns[k];
			const double * uVal = U.values[k];
			for (int q = 0; q < lenUk; ++q) {
				const int c = uCol[q];
				const double s = -f*uVal[q];
				const int place = pos[c];
				if (place == -1 && std::fabs(s) < threshold)
					continue; // fill-in below the threshold is dropped
				if (place != -1) {
					val[place] += s;
				}
				else if (c < i) {
					col[lenL] = c;
					val[lenL] = s;
					pos[c] = lenL;
					++lenL;
				}
				else {
					const int newPlace = i + 1 + lenU;
					col[newPlace] = c;
					val[newPlace] = s;
					pos[c] = newPlace;
					++lenU;
				}
			}
		}

		// reset the places of the diagonal and the U part (the L part was reset above)
		pos[i] = -1;
		for (int q = 0; q < lenU; ++q)
			pos[col[i + 1 + q]] = -1;

		if (val[i] == 0.0) {
			out << "zero diagonal encountered.\n";
			return -2;
		}
		D[i] = 1.0/val[i];

		// keep the lfil largest entries of the L part; pos serves as index array
		const int ncutL = std::min(lenL, lfil);
		for (int p = 0; p < lenL; ++p) {
			mag[p] = std::fabs(val[p]);
			pos[p] = p;
		}
		selectLargest(mag.data(), pos.data(), lenL, ncutL);
		storeRow(L, i, ncutL, pos.data(), col.data(), val.data());
		for (int p = 0; p < lenL; ++p)
			pos[p] = -1;

		// the same for the U part at the places i+1 ... i+lenU
		const int ncutU = std::min(lenU, lfil);
		for (int p = i + 1; p < i + 1 + lenU; ++p) {
			mag[p] = std::fabs(val[p]);
			pos[p] = p;
		}
		selectLargest(mag.data() + i + 1, pos.data() + i + 1, lenU, ncutU);
		storeRow(U, i, ncutU, pos.data() + i + 1, col.data(), val.data());
		for (int p = i + 1; p < i + 1 + lenU; ++p)
			pos[p] = -1;
	}
	return 0;
}


int luSolve(const double * b, double * x, const ILUFactors & factors) {
	if (factors.lower == nullptr || factors.upper == nullptr || factors.invDiagonal == nullptr)
		return 0;
	const int n = factors.n;
	const SparseRowMatrix & L = *factors.lower;
	const SparseRowMatrix & U = *factors.upper;
	const double * D = factors.invDiagonal;
	for (int i = 0; i < n; ++i) {
		double s = b[i];
		for (int q = 0; q < L.rowLength[i]; ++q)
			s -= L.values[i][q]*x[L.columns[i][q]];
		x[i] = s;
	}
	for (int i = n - 1; i >= 0; --i) {
		double s = x[i];
		for (int q = 0; q < U.rowLength[i]; ++q)
			s -= U.values[i][q]*x[U.columns[i][q]];
		x[i] = D[i]*s;
	}
	return 0;
}


void selectLargest(double * values, int * indices, int count, int ncut) {
	if (ncut < 1 || ncut > count)
		return;
	int first = 0;
	int last = count - 1;
	const int target = ncut - 1;
	for (;;) {
		const double pivot = std::fabs(values[first]);
		int mid = first;
		for (int j = first + 1; j <= last; ++j) {
			if (std::fabs(values[j]) > pivot) {
				++mid;
				std::swap(values[mid], values[j]);
				std::swap(indices[mid], indices[j]);
			}
		}
		std::swap(values[mid], values[first]);
		std::swap(indices[mid], indices[first]);
		if (mid == target)
			return;
		if (mid > target)
			last = mid - 1;
		else
			first = mid + 1;
	}
}


void freeILUFactors(ILUFactors & factors) {
	if (factors.lower == nullptr && factors.invDiagonal == nullptr && factors.upper == nullptr)
		return;
	deleteRows(factors.lower);
	deleteRows(factors.upper);
	delete[] factors.invDiagonal;
	factors.lower = nullptr;
	factors.upper = nullptr;
	factors.invDiagonal = nullptr;
}

} // namespace ODEKIT

