/*
 * Solves the implicit systems of an alternating direction integrator with one block-tridiagonal
 * matrix per direction. The model tells which direction is active and supplies the element
 * ordering along its lines. Setup builds and factorises the matrix of that direction by difference
 * quotients, and solve then reorders the right-hand side, substitutes and reorders back. Each
 * direction keeps its own factorisation, so it must have been set up once before it can be solved.
 */
#include "ODEKIT/LESADIDirect.h"

#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/IntegratorADI.h"
#include "ODEKIT/ModelInterfaceADI.h"

namespace ODEKIT {

void LESADIDirect::init(ModelInterface * model, IntegratorInterface * integrator,
						PrecondInterface * precond, JacobianInterface *)
{
	const char * const FUNC_ID = "[LESADIDirect::init]";
	m_integrator = integrator;
	m_model = model;
	m_adiModel = dynamic_cast<ModelInterfaceADI *>(model);
	if (m_adiModel == nullptr)
		throw ZEK::Exception("Error initializing ADI direct  linear solver: solver is only defined for model types "
							 "derived from ModelInterfaceADI", FUNC_ID);
	if (precond != nullptr)
		ZEK::postMessage("LESADIDirect linear solver is chosen: Preconditioner will be ignored.",
						 ZEK::MessageType::Warning, FUNC_ID, -1);
	m_nElements = m_adiModel->nElements();
	m_blockSize = m_adiModel->nBalanceEquations();
	if (dynamic_cast<IntegratorADI *>(integrator) == nullptr)
		throw ZEK::Exception("Error initializing ADI direct linear solver: solver is only defined for ADI integrator",
							 FUNC_ID);
	if (m_blockSize == 0 || m_nElements*m_blockSize != m_adiModel->n())
		throw ZEK::Exception(ZEK::MessageFormatter("ADI direct linear solver: %1 elements with %2 balance equations "
			"do not match the %3 unknowns of the model.").arg(m_nElements).arg(m_blockSize).arg(m_adiModel->n()),
			FUNC_ID);
	// the block factorisation along the lines needs at least 4 elements
	if (m_nElements < 4)
		throw ZEK::Exception(ZEK::MessageFormatter("ADI direct linear solver needs at least 4 grid elements, got %1; "
			"use another integrator.").arg(m_nElements), FUNC_ID);
	const std::size_t N = static_cast<std::size_t>(m_nElements)*m_blockSize;
	for (int d = 0; d < 2; ++d) {
		m_matrix[d] = ZEKMK::BlockTridiagMatrix(m_nElements, m_blockSize);
		m_ydotRef[d].assign(N, 0.0);
		// Old factors no longer belong to the new matrix, so solve() refuses to run until setup()
		// succeeds for this direction.
		m_factorised[d] = false;
	}
	for (std::vector<double> * v : {&m_yMod, &m_ydotMod, &m_dy, &m_work[0], &m_work[1], &m_work[2]})
		v->assign(N, 0.0);
}


// Builds I - gamma*J for the active direction. Returns -1 without a model, 1 when the
// factorisation fails and 0 on success.
int LESADIDirect::setup(const double * y, const double *, double gamma) {
	if (m_adiModel == nullptr)
		return -1;
	const int d = (m_adiModel->adiDirection() == 0) ? 0 : 1;
	const unsigned int * O = (d == 0) ? m_adiModel->elementOrderingX() : m_adiModel->elementOrderingY();
	const unsigned int bs = m_blockSize, ne = m_nElements;
	const std::size_t N = static_cast<std::size_t>(ne)*bs;
	ZEKMK::BlockTridiagMatrix & M = m_matrix[d];
	std::vector<double> & fref = m_ydotRef[d];

	for (std::size_t j = 0; j < N; ++j)
		m_dy[j] = std::fabs(y[j])*m_relTol + m_absTol;
	std::copy(y, y + N, m_yMod.begin());
	m_adiModel->setY(y);
	// The reference derivative is evaluated here for the active direction; the derivative passed
	// in by the caller is not used.
	m_adiModel->ydot(fref.data());

	double * const * L = M.L();
	double * const * D = M.D();
	double * const * U = M.U();
	for (unsigned int c = 0; c < bs; ++c) {
		// Every third element along the ordering is perturbed at once, because an element affects
		// only itself and its two neighbours there. With 7 elements the first pass takes positions
		// 0, 3 and 6, whose affected positions 0-1, 2-4 and 5-6 do not overlap. A whole matrix
		// takes 3 passes per balance equation.
		for (unsigned int k0 = 0; k0 < 3; ++k0) {
			for (unsigned int p = k0; p < ne; p += 3)
				m_yMod[O[p]*bs + c] += m_dy[O[p]*bs + c];
			m_adiModel->setY(m_yMod.data());
			m_adiModel->ydot(m_ydotMod.data());
			++m_statNumRHSEvals;
			for (unsigned int p = k0; p < ne; p += 3) {
				const unsigned int j = O[p]*bs + c;
				// Fills column c of one block, stored column by column, with the change at
				// position pos divided by the increment of the perturbed unknown.
				auto column = [&](double * block, unsigned int pos) {
					for (unsigned int r = 0; r < bs; ++r) {
						const unsigned int w = O[pos]*bs + r;
						block[r + c*bs] = (m_ydotMod[w] - fref[w])/m_dy[j];
					}
				};
				if (p > 0)
					column(U[p-1], p-1);
				column(D[p], p);
				if (p + 1 < ne)
					column(L[p+1], p+1);
				// Restored from y rather than by subtraction, so no rounding error carries into
				// the next pass.
				m_yMod[j] = y[j];
			}
		}
	}
	++m_statNumJacEvals;
	for (double & v : M.m_data)
		v *= -gamma;
	// The identity is added after the scaling, otherwise it would be multiplied by -gamma too.
	// With gamma 0.1, a diagonal derivative of -20 becomes 2 and then 3.
	for (unsigned int k = 0; k < ne; ++k)
		for (unsigned int i = 0; i < bs; ++i)
			D[k][i*bs + i] += 1.0;
	m_factorised[d] = (M.lu() == 0);
	return m_factorised[d] ? 0 : 1;
}


int LESADIDirect::solve(double * b) {
	if (m_adiModel == nullptr)
		return -1;
	const int d = (m_adiModel->adiDirection() == 0) ? 0 : 1;
	if (!m_factorised[d])
		return -1;
	const unsigned int * O = (d == 0) ? m_adiModel->elementOrderingX() : m_adiModel->elementOrderingY();
	const unsigned int bs = m_blockSize;
	std::vector<double> & work = m_work[0];
	// The factors follow the line ordering, while b is ordered by element. With two equations and
	// O[0] equal to 4, b[8] and b[9] move to work[0] and work[1].
	for (unsigned int p = 0; p < m_nElements; ++p)
		for (unsigned int c = 0; c < bs; ++c)
			work[p*bs + c] = b[O[p]*bs + c];
	m_matrix[d].backsolve(work.data());
	for (unsigned int p = 0; p < m_nElements; ++p)
		for (unsigned int c = 0; c < bs; ++c)
			b[O[p]*bs + c] = work[p*bs + c];
	return 0;
}

} // namespace ODEKIT
