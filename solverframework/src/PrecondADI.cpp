/*
 * Preconditions the Newton system by treating the couplings along X and Y separately, each as a
 * block tridiagonal matrix. init(model) sizes the storage and must run before setup. setup
 * generates both Jacobians by finite differences, turns them into I - adiParameter*gamma*J and
 * factorizes them; solveODE then applies the factors. m_factorFailed carries the outcome of setup
 * to setupODE and solveODE, while jacTimesVec works on unscaled copies of the Jacobians.
 */
#include "ODEKIT/PrecondADI.h"

#include <cmath>
#include <iomanip>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/Path.h>

#include "ODEKIT/ModelInterfaceADI.h"
#include "ODEKIT/PrecondADICommon.h"

namespace ODEKIT {

namespace {
const char * const NO_ADI_MODEL =
	"Error initializing ADI linear solver: solver is only defined for model types derived from ModelInterfaceADI";
}


PrecondADI::PrecondADI(unsigned int numElements, unsigned int blockSize, side_t side) :
	PrecondInterface(side),
	m_numElements(numElements),
	m_blockSize(blockSize)
{
}


// Stores the model and integrator but sizes nothing; that is left to the overload that takes just
// the model.
void PrecondADI::init(ModelInterface * model, IntegratorInterface * integrator, JacobianInterface *) {
	m_integrator = integrator;
	m_model = model;
	m_adiModel = dynamic_cast<ModelInterfaceADI *>(model);
	if (m_adiModel == nullptr)
		throw ZEK::Exception(NO_ADI_MODEL, "[PrecondADI::init]");
}


void PrecondADI::init(ModelInterface * model) {
	m_model = model;
	m_adiModel = dynamic_cast<ModelInterfaceADI *>(model);
	if (m_adiModel == nullptr)
		throw ZEK::Exception(NO_ADI_MODEL, "[PrecondADI::init]");
	if (m_adiModel->n() != m_numElements*m_blockSize)
		throw ZEK::Exception("Mismatching dimensions in PrecondADI and model.", "[PrecondADI::init]");
	for (ZEKMK::BlockTridiagMatrix * m : {&m_precondX, &m_precondY, &m_jacobianX, &m_jacobianY}) {
		*m = ZEKMK::BlockTridiagMatrix();
		m->resize(m_numElements, m_blockSize);
	}
	const std::size_t N = static_cast<std::size_t>(m_numElements)*m_blockSize;
	for (std::vector<double> * v : {&m_ydotX, &m_ydotY, &m_yMod, &m_ydotMod, &m_dy, &m_work, &m_lineX, &m_lineY})
		v->assign(N, 0.0);
	m_factorFailed = false;
}


// Fills J by finite differences, perturbing every third element at once. As an element couples
// only to its neighbours along the line, each row sees one perturbed element per pass. Six
// elements with two states take 3*2 = 6 evaluations instead of 12. On entry m_yMod must equal y
// and m_dy must hold the increments; on return m_yMod equals y again.
void PrecondADI::generateDirection(const unsigned int * order, const double * y, const double * ydotRef,
								   ZEKMK::BlockTridiagMatrix & J)
{
	const unsigned int m = m_blockSize, ne = m_numElements;
	double * const * L = J.L();
	double * const * D = J.D();
	double * const * U = J.U();
	for (unsigned int i = 0; i < m; ++i) {
		for (unsigned int j = 0; j < 3; ++j) {
			for (unsigned int k = j; k < ne; k += 3)
				m_yMod[order[k]*m + i] += m_dy[order[k]*m + i];
			m_adiModel->setY(m_yMod.data());
			m_adiModel->ydot(m_ydotMod.data());
			for (unsigned int k = j; k < ne; k += 3) {
				// order maps a position along the line to the element number used in y and ydot.
				const unsigned int u = order[k]*m + i;
				// entry (l, i) of the block of the named block row: state l of the element at that position
				auto column = [&](double * block, unsigned int pos) {
					for (unsigned int l = 0; l < m; ++l) {
						const unsigned int w = order[pos]*m + l;
						// Blocks are stored by columns: l is the row of the changed derivative, i
						// the column of the perturbed state.
						block[l + i*m] = (m_ydotMod[w] - ydotRef[w])/m_dy[u];
					}
				};
				// Element k appears in the upper block of row k-1 and the lower block of row k+1;
				// the ends of the line lack one neighbour.
				if (k > 0)
					column(U[k-1], k-1);
				column(D[k], k);
				if (k + 1 < ne)
					column(L[k+1], k+1);
			}
			++m_rhsEvals;
			// Copying the old values back, rather than subtracting the increment, leaves no
			// rounding error for the next pass.
			for (unsigned int k = j; k < ne; k += 3)
				m_yMod[order[k]*m + i] = y[order[k]*m + i];
		}
	}
	++m_jacEvals;
}


int PrecondADI::setup(double, const double * y, const double *, double gamma) {
	const unsigned int N = m_numElements*m_blockSize;
	for (unsigned int u = 0; u < N; ++u)
		m_dy[u] = std::fabs(y[u])*m_relTol + m_absTol;
	const unsigned int * X = m_adiModel->elementOrderingX();
	const unsigned int * Y = m_adiModel->elementOrderingY();
	std::copy(y, y + N, m_yMod.begin());

	m_adiModel->setY(y);
	m_adiModel->setADIDirection(0);
	m_adiModel->ydot(m_ydotX.data());
	generateDirection(X, y, m_ydotX.data(), m_precondX);

	// generateDirection leaves the model at a perturbed state, so y has to be set again before the
	// reference evaluation for Y.
	m_adiModel->setY(y);
	m_adiModel->setADIDirection(1);
	m_adiModel->ydot(m_ydotY.data());
	generateDirection(Y, y, m_ydotY.data(), m_precondY);

	m_adiModel->setADIDirection(3);
	// Copied before the scaling below, since jacTimesVec needs the plain Jacobians.
	m_jacobianX = m_precondX;
	m_jacobianY = m_precondY;
	// With m_adiParameter 0.5 and gamma 0.2 the factor is -0.1, so a diagonal entry of -10 becomes
	// 1 and, with the identity added, 2.
	const double f = -m_adiParameter*gamma;
	for (ZEKMK::BlockTridiagMatrix * P : {&m_precondX, &m_precondY}) {
		for (double & v : P->m_data)
			v *= f;
		for (unsigned int k = 0; k < m_numElements; ++k)
			for (unsigned int i = 0; i < m_blockSize; ++i)
				P->D()[k][i*m_blockSize + i] += 1.0;
	}
	const int resX = m_precondX.lu();
	const int resY = m_precondY.lu();
	m_factorFailed = (resX != 0 || resY != 0);
	return m_factorFailed ? 1 : 0;
}


// Does no new work and only repeats the outcome of the last setup, whatever state or gamma is
// passed.
int PrecondADI::setupODE(double, const double *, const double *, bool, bool &, double) {
	return m_factorFailed ? 1 : 0;
}


// Gathers m_work in line order, solves with the factorized matrix and scatters the result back, so
// m_work is both input and output.
void PrecondADI::solveDirection(const unsigned int * order, const ZEKMK::BlockTridiagMatrix & P,
								std::vector<double> & line) const
{
	const unsigned int m = m_blockSize;
	for (unsigned int k = 0; k < m_numElements; ++k)
		for (unsigned int l = 0; l < m; ++l)
			line[k*m + l] = m_work[order[k]*m + l];
	P.backsolve(line.data());
	for (unsigned int k = 0; k < m_numElements; ++k)
		for (unsigned int l = 0; l < m; ++l)
			m_work[order[k]*m + l] = line[k*m + l];
}


int PrecondADI::solveODE(double, const double *, const double *, const double * r, double * z,
						 double, double, int lr)
{
	if (m_adiModel == nullptr || m_factorFailed)
		return -1;
	bool applyX, applyY;
	// m_side and lr decide which directions take part. If both do, Y is solved on the result of X.
	PrecondADICommon::directions(m_side, lr, applyX, applyY);
	const unsigned int N = m_numElements*m_blockSize;
	std::copy(r, r + N, m_work.begin());
	if (applyX)
		solveDirection(m_adiModel->elementOrderingX(), m_precondX, m_lineX);
	if (applyY) {
		solveDirection(m_adiModel->elementOrderingY(), m_precondY, m_lineY);
		for (double & v : m_work)
			v *= m_adiParameter;
	}
	std::copy(m_work.begin(), m_work.end(), z);
	return 0;
}


// Adds the products with the X and Y Jacobians. Jv must not overlap v, as it is cleared before v
// is read; m_lineX and m_lineY are overwritten.
int PrecondADI::jacTimesVec(const double * v, double * Jv) const {
	if (m_adiModel == nullptr)
		return -1;
	const unsigned int m = m_blockSize, N = m_numElements*m_blockSize;
	std::fill(Jv, Jv + N, 0.0);
	const unsigned int * orders[2] = { m_adiModel->elementOrderingX(), m_adiModel->elementOrderingY() };
	const ZEKMK::BlockTridiagMatrix * mats[2] = { &m_jacobianX, &m_jacobianY };
	for (int d = 0; d < 2; ++d) {
		const unsigned int * order = orders[d];
		for (unsigned int k = 0; k < m_numElements; ++k)
			for (unsigned int l = 0; l < m; ++l)
				m_lineX[k*m + l] = v[order[k]*m + l];
		mats[d]->multiply(m_lineX.data(), m_lineY.data());
		for (unsigned int k = 0; k < m_numElements; ++k)
			for (unsigned int l = 0; l < m; ++l)
				Jv[order[k]*m + l] += m_lineY[k*m + l];
	}
	return 0;
}


void PrecondADI::writeStatisticsHeader(const ZEK::Path & logDir, bool restart) {
	m_statsStream = PrecondADICommon::openStatistics(logDir, m_side, restart, "ADIParameter");
}


void PrecondADI::writeStatistics(double t) {
	if (m_statsStream == nullptr)
		return;
	PrecondADICommon::writeStatisticsRow(*m_statsStream, t, m_jacEvals, m_rhsEvals);
	*m_statsStream << std::setprecision(0) << std::setw(17) << m_adiParameter << '\n';
}

} // namespace ODEKIT
