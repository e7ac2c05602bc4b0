#include <ZEKMK/BandMatrix.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "BinaryBlock.h"

namespace ZEKMK {

namespace {
const std::uint8_t BAND_MATRIX_TYPE = 2;
}

BandMatrix::BandMatrix(unsigned int n, unsigned int mu, unsigned int ml, unsigned int smu) {
	resize(n, mu, ml, smu);
}


BandMatrix::BandMatrix(const BandMatrix & other) :
	m_n(other.m_n), m_mu(other.m_mu), m_ml(other.m_ml), m_smu(other.m_smu), m_ldim(other.m_ldim),
	m_data(other.m_data), m_pivots(other.m_pivots)
{
	rebuildColumnPointers();
}


BandMatrix::BandMatrix(BandMatrix && other) noexcept :
	m_n(other.m_n), m_mu(other.m_mu), m_ml(other.m_ml), m_smu(other.m_smu), m_ldim(other.m_ldim),
	m_cols(std::move(other.m_cols)), m_data(std::move(other.m_data)), m_pivots(std::move(other.m_pivots))
{
	// moving a vector keeps its storage, so the column pointers stay valid
}


BandMatrix & BandMatrix::operator=(const BandMatrix & other) {
	if (this != &other) {
		m_n = other.m_n;
		m_mu = other.m_mu;
		m_ml = other.m_ml;
		m_smu = other.m_smu;
		m_ldim = other.m_ldim;
		m_data = other.m_data;
		m_pivots = other.m_pivots;
		rebuildColumnPointers();
	}
	return *this;
}


BandMatrix & BandMatrix::operator=(BandMatrix && other) noexcept {
	if (this != &other) {
		m_n = other.m_n;
		m_mu = other.m_mu;
		m_ml = other.m_ml;
		m_smu = other.m_smu;
		m_ldim = other.m_ldim;
		m_cols = std::move(other.m_cols);
		m_data = std::move(other.m_data);
		m_pivots = std::move(other.m_pivots);
	}
	return *this;
}


void BandMatrix::resize(unsigned int n, unsigned int mu, unsigned int ml, unsigned int smu) {
	// the factorisation works on the rows smu - mu above the band: they cannot be fewer than none
	if (smu < mu)
		throw ZEK::Exception(ZEK::MessageFormatter("Storage upper bandwidth smu = %1 is smaller than the upper "
												   "bandwidth mu = %2.").arg(smu).arg(mu), "[BandMatrix::resize]");
	m_n = n;
	m_mu = mu;
	m_ml = ml;
	m_smu = smu;
	m_ldim = smu + ml + 1;
	m_data.resize(static_cast<std::size_t>(n)*m_ldim, 0.0);
	m_pivots.resize(n, 0);
	rebuildColumnPointers();
}


void BandMatrix::rebuildColumnPointers() {
	m_cols.resize(m_n);
	for (unsigned int j = 0; j < m_n; ++j)
		m_cols[j] = m_data.data() + static_cast<std::size_t>(j)*m_ldim;
}


int BandMatrix::lu() {
	const char * const FUNC_ID = "[BandMatrix::lu]";
	if (m_n == 0)
		throw ZEK::Exception("Matrix is empty.", FUNC_ID);
	if (m_pivots.size() != m_n)
		throw ZEK::Exception(ZEK::MessageFormatter("Mismatching sizes of matrix (n = %1) and pivots vector (size = %2).")
							 .arg(m_n).arg(m_pivots.size()), FUNC_ID);

	const unsigned int n = m_n;
	const unsigned int smu = m_smu;
	const unsigned int ml = m_ml;

	// clear the fill-in rows above the band of the matrix
	if (smu != m_mu) {
		const unsigned int fillRows = smu - m_mu;
		for (unsigned int j = 0; j < n; ++j)
			std::fill(m_cols[j], m_cols[j] + fillRows, 0.0);
	}

	// a(i, k) is m_cols[k][i - k + smu]
	for (unsigned int k = 0; k + 1 < n; ++k) {
		double * colK = m_cols[k];
		double * diagK = colK + smu;			// a(k, k); a(k + d, k) is diagK[d]
		const unsigned int r = std::min(n - 1, k + ml);

		// pivot row: largest magnitude, the first one on ties
		unsigned int l = k;
		double maxAbs = std::fabs(diagK[0]);
		for (unsigned int i = k + 1; i <= r; ++i) {
			const double v = std::fabs(diagK[i - k]);
			if (v > maxAbs) {
				maxAbs = v;
				l = i;
			}
		}
		m_pivots[k] = static_cast<int>(l);

		if (diagK[l - k] == 0.0)
			return static_cast<int>(k) + 1;

		if (l != k)
			std::swap(diagK[l - k], diagK[0]);

		// negated multipliers; zeros stay as they are
		const double f = -1.0/diagK[0];
		for (unsigned int i = k + 1; i <= r; ++i) {
			if (diagK[i - k] != 0.0)
				diagK[i - k] *= f;
		}

		const unsigned int lastCol = std::min(k + smu, n - 1);
		for (unsigned int j = k + 1; j <= lastCol; ++j) {
			double * colJ = m_cols[j];
			// a(i, j) is colJ[i - j + smu]; i - j + smu >= 0 for all rows used here
			double * ajk = colJ + (k + smu - j);	// a(k, j); a(k + d, j) is ajk[d]
			const double t = ajk[l - k];
			if (l != k) {
				ajk[l - k] = ajk[0];
				ajk[0] = t;
			}
			if (t != 0.0) {
				for (unsigned int i = k + 1; i <= r; ++i)
					ajk[i - k] += t*diagK[i - k];
			}
		}
	}

	m_pivots[n - 1] = static_cast<int>(n - 1);
	if (m_cols[n - 1][smu] == 0.0)
		return static_cast<int>(2*n);
	return 0;
}


void BandMatrix::backsolve(double * b) const {
	const unsigned int n = m_n;
	if (n == 0)
		return;
	const unsigned int smu = m_smu;
	const unsigned int ml = m_ml;

	// forward: apply the row exchanges and the (negated) multipliers
	for (unsigned int k = 0; k + 1 < n; ++k) {
		const unsigned int l = static_cast<unsigned int>(m_pivots[k]);
		const double t = b[l];
		if (l != k) {
			b[l] = b[k];
			b[k] = t;
		}
		const double * diagK = m_cols[k] + smu;
		const unsigned int r = std::min(n - 1, k + ml);
		for (unsigned int i = k + 1; i <= r; ++i)
			b[i] += t*diagK[i - k];
	}

	// backward with U
	for (unsigned int kk = n; kk > 0; --kk) {
		const unsigned int k = kk - 1;
		const double * colK = m_cols[k];
		b[k] /= colK[smu];
		const double bk = b[k];
		const unsigned int first = (k > smu) ? k - smu : 0;
		for (unsigned int i = first; i < k; ++i)
			b[i] -= bk*colK[i + smu - k];
	}
}


std::size_t BandMatrix::serializationSize() const {
	return 17 + 8*m_data.size() + 4*m_pivots.size();
}


void BandMatrix::serialize(void *& dataPtr) const {
	BlockWriter w(dataPtr);
	w.byte(BAND_MATRIX_TYPE);
	w.u32(m_n);
	w.u32(m_mu);
	w.u32(m_ml);
	w.u32(m_smu);
	w.values(m_data.data(), m_data.size());
	w.values(m_pivots.data(), m_pivots.size());
}


void BandMatrix::deserialize(void *& dataPtr, const void * dataEnd) {
	const char * const FUNC_ID = "[BandMatrix::deserialize]";
	BlockReader r(dataPtr, dataEnd, FUNC_ID);
	if (r.byte() != BAND_MATRIX_TYPE)
		throw ZEK::Exception("Invalid matrix type in binary data storage.", FUNC_ID);
	const std::uint32_t n = r.u32();
	const std::uint32_t mu = r.u32();
	const std::uint32_t ml = r.u32();
	const std::uint32_t smu = r.u32();
	if (n != m_n || mu != m_mu || ml != m_ml || smu != m_smu)
		throw ZEK::Exception("Invalid matrix dimensions in binary data storage (target matrix not properly resized?).", FUNC_ID);
	const char * values = r.takeValues<double>(m_data.size());
	const char * pivots = r.takeValues<std::int32_t>(m_pivots.size());
	// a pivot row outside the matrix would make the solve address memory beyond b
	for (std::size_t k = 0; k < m_pivots.size(); ++k) {
		const std::int32_t p = storedAt<std::int32_t>(pivots, k);
		if (p < 0 || p >= static_cast<std::int64_t>(m_n))
			throw ZEK::Exception("Inconsistent binary matrix data.", FUNC_ID);
	}
	copyStored(values, m_data.size(), m_data);
	copyStored(pivots, m_pivots.size(), m_pivots);
	dataPtr = const_cast<char*>(r.position());
}


void BandMatrix::deserialize(void *& dataPtr) {
	// with matching dimensions exactly serializationSize() bytes belong to the stored form
	deserialize(dataPtr, static_cast<const char*>(dataPtr) + serializationSize());
}

} // namespace ZEKMK
