/*
 * Preconditions with two sparse matrices, one for each grid direction. init() builds their
 * patterns from the model's element orderings, setupODE() fills both Jacobians by grouped finite
 * differences and factors I - gamma*J for each, and solveODE() applies the factors one after the
 * other. Saved copies of the Jacobians let a later setup with another gamma skip the differences.
 */
#include "ODEKIT/PrecondADISparse.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/Path.h>
#include <ZEKMK/VectorOperations.h>

#include "ODEKIT/ModelInterfaceADI.h"
#include "ODEKIT/PrecondADICommon.h"

namespace ODEKIT {

PrecondADISparse::PrecondADISparse(unsigned int n, side_t side) :
	PrecondInterface(side),
	m_n(n)
{
}


// Row u holds u and those neighbours in the ordering whose numbers rise along it, so its columns
// ascend. For the order 0,2,1,3 row 2 becomes {0,2,2} and row 1 becomes {1,3,3}. The result d is
// the largest distance from the diagonal. Columns 2*d + 1 apart share no row: with d = 1, column 0
// reaches rows 0 and 1, column 3 rows 2 to 4.
unsigned int PrecondADISparse::buildIndex(const unsigned int * order, std::vector<unsigned int> & index) const {
	index.assign(3*static_cast<std::size_t>(m_n), 0);
	unsigned int distance = 0;
	for (unsigned int i = 0; i < m_n; ++i) {
		const unsigned int u = order[i];
		unsigned int * row = index.data() + 3*static_cast<std::size_t>(u);
		unsigned int k = 0;
		if (i > 0 && order[i-1] < u)
			row[k++] = order[i-1];
		row[k++] = u;
		if (i + 1 < m_n && order[i+1] > u)
			row[k++] = order[i+1];
		// Each row has three slots; spare ones repeat the last column, which generateDirection()
		// takes as the end of the row.
		for (unsigned int f = k; f < 3; ++f)
			row[f] = row[k-1];
		for (unsigned int f = 0; f < k; ++f)
			distance = std::max(distance, row[f] > u ? row[f] - u : u - row[f]);
	}
	return distance;
}


void PrecondADISparse::init(ModelInterface * model, IntegratorInterface * integrator, JacobianInterface *) {
	m_integrator = integrator;
	m_model = model;
	m_adiModel = dynamic_cast<ModelInterfaceADI *>(model);
	if (m_adiModel == nullptr)
		throw ZEK::Exception("Error initializing ADI linear solver: solver is only defined for model types "
							 "derived from ModelInterfaceADI", "[PrecondADISparse::init]");
	m_n = m_adiModel->n();
	// The element numbers of the orderings serve directly as row and column numbers of the
	// matrices.
	if (m_adiModel->nElements() != m_n)
		throw ZEK::Exception("The sparse ADI preconditioner needs one unknown per grid element.",
							 "[PrecondADISparse::init]");
	const unsigned int dx = buildIndex(m_adiModel->elementOrderingX(), m_xIndex);
	const unsigned int dy = buildIndex(m_adiModel->elementOrderingY(), m_yIndex);
	m_matrixX.reset(new ZEKMK::SparseMatrixEID(m_n, 3, m_xIndex.data()));
	m_savedX.reset(new ZEKMK::SparseMatrixEID(m_n, 3, m_xIndex.data()));
	m_matrixY.reset(new ZEKMK::SparseMatrixEID(m_n, 3, m_yIndex.data()));
	m_savedY.reset(new ZEKMK::SparseMatrixEID(m_n, 3, m_yIndex.data()));
	const unsigned int maxSpacing = m_n > 1 ? m_n - 1 : 1;
	m_spacingX = std::min(2*dx + 1, maxSpacing);
	m_spacingY = std::min(2*dy + 1, maxSpacing);
	for (std::vector<double> * v : {&m_ydotX, &m_ydotY, &m_yMod, &m_ydotMod, &m_dy, &m_work})
		v->assign(m_n, 0.0);
	m_factorFailed = false;
}


// Expects the ADI direction to be set, m_yMod to equal y, and ydotRef to be the derivative at y
// for that direction. One model evaluation serves a whole group of columns, and m_yMod equals y
// again on return.
void PrecondADISparse::generateDirection(unsigned int spacing, const std::vector<unsigned int> & index,
										 const double * y, const double * ydotRef, ZEKMK::SparseMatrixEID & M)
{
	for (unsigned int g = 0; g < spacing; ++g) {
		for (unsigned int c = g; c < m_n; c += spacing)
			m_yMod[c] += m_dy[c];
		m_adiModel->setY(m_yMod.data());
		m_adiModel->ydot(m_ydotMod.data());
		++m_rhsEvals;
		for (unsigned int c = g; c < m_n; c += spacing) {
			// Neighbours are recorded both ways, so row c of the index also lists the rows that
			// column c touches.
			const unsigned int * row = index.data() + 3*static_cast<std::size_t>(c);
			for (unsigned int k = 0; k < 3; ++k) {
				if (k > 0 && row[k] == row[k-1])
					break;
				const unsigned int r = row[k];
				const unsigned int pos = M.storageIndex(r, c);
				if (pos < M.dataSize())
					M.m_data[pos] = (m_ydotMod[r] - ydotRef[r])/m_dy[c];
			}
			// Copying y back, instead of subtracting the increment, leaves no rounding residue for
			// the next group.
			m_yMod[c] = y[c];
		}
	}
}


int PrecondADISparse::setupODE(double, const double * y, const double *, bool jacobianOk,
							   bool & jacobianUpdated, double gamma)
{
	if (m_adiModel == nullptr)
		return -1;
	if (jacobianOk) {
		// The working matrices hold scaled values from the last setup, so the plain Jacobians must
		// come back before the new gamma is applied.
		m_matrixX->m_data = m_savedX->m_data;
		m_matrixY->m_data = m_savedY->m_data;
		jacobianUpdated = false;
	}
	else {
		// The increment grows with the size of the state; m_absTol is what remains of it where y
		// is 0.
		for (unsigned int u = 0; u < m_n; ++u)
			m_dy[u] = std::fabs(y[u])*m_relTol + m_absTol;
		std::copy(y, y + m_n, m_yMod.begin());
		m_adiModel->setY(y);
		m_adiModel->setADIDirection(0);
		m_adiModel->ydot(m_ydotX.data());
		generateDirection(m_spacingX, m_xIndex, y, m_ydotX.data(), *m_matrixX);
		m_savedX->m_data = m_matrixX->m_data;
		++m_jacEvals;
		// The X pass leaves the model at its last perturbed state, so y is set again before the Y
		// reference is taken.
		m_adiModel->setY(y);
		m_adiModel->setADIDirection(1);
		m_adiModel->ydot(m_ydotY.data());
		generateDirection(m_spacingY, m_yIndex, y, m_ydotY.data(), *m_matrixY);
		m_savedY->m_data = m_matrixY->m_data;
		++m_jacEvals;
		jacobianUpdated = true;
	}
	m_adiModel->setADIDirection(3);
	m_factorFailed = false;
	// Both matrices are processed even when the first one fails; a single failure is enough to
	// block solveODE().
	for (ZEKMK::SparseMatrixEID * M : {m_matrixX.get(), m_matrixY.get()}) {
		ZEKMK::vector_scale_by(M->dataSize(), -gamma, M->data());
		M->addIdentity();
		if (M->ilu() != 0)
			m_factorFailed = true;
	}
	return m_factorFailed ? 1 : 0;
}


int PrecondADISparse::solveODE(double, const double *, const double *, const double * r, double * z,
							   double, double, int lr)
{
	if (m_adiModel == nullptr || m_factorFailed)
		return -1;
	bool applyX, applyY;
	PrecondADICommon::directions(m_side, lr, applyX, applyY);
	// Solving in m_work leaves r untouched and also allows z and r to be the same array.
	std::copy(r, r + m_n, m_work.begin());
	if (applyX)
		m_matrixX->backsolveILU(m_work.data());
	if (applyY)
		m_matrixY->backsolveILU(m_work.data());
	std::copy(m_work.begin(), m_work.end(), z);
	return 0;
}


void PrecondADISparse::writeStatisticsHeader(const ZEK::Path & logDir, bool restart) {
	m_statsStream = PrecondADICommon::openStatistics(logDir, m_side, restart, nullptr);
}


void PrecondADISparse::writeStatistics(double t) {
	if (m_statsStream == nullptr)
		return;
	PrecondADICommon::writeStatisticsRow(*m_statsStream, t, m_jacEvals, m_rhsEvals);
	*m_statsStream << '\n';
}

} // namespace ODEKIT
