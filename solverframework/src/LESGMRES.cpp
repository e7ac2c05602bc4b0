/*
 * Solves the Newton system (I - gamma*J)*x = b by GMRES, scaled with error weights and
 * preconditioned from the left, the right, both sides or not at all. With the implicit Euler
 * integrator, init sizes the work arrays, setup stores the point of linearisation and the weights,
 * and solve iterates on them, so setup must come before solve. With CVODE, init passes the
 * settings to IterativeSolverSetup, and setup and solve return at once. The counters feed the
 * statistics and, for CVODE, the saved state.
 */
#include "ODEKIT/LESGMRES.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <cvode/cvode.h>
#include <cvode/cvode_ls.h>
#include <sunlinsol/sunlinsol_spgmr.h>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/CVodeDataBlock.h"
#include "ODEKIT/IntegratorImplicitEuler.h"
#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/IterativeSolverSetup.h"
#include "ODEKIT/JacobianInterface.h"
#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/PrecondInterface.h"

namespace ODEKIT {

LESGMRES::LESGMRES() {
}


bool LESGMRES::ownPath() const {
	return m_n != 0 && dynamic_cast<const IntegratorImplicitEuler *>(m_integrator) != nullptr;
}


void LESGMRES::init(ModelInterface * model, IntegratorInterface * integrator,
					PrecondInterface * precond, JacobianInterface * jacobian)
{
	const char * const FUNC_ID = "[LESGMRES::init]";
	m_model = model;
	m_integrator = integrator;
	m_precond = precond;
	m_jacobian = jacobian;
	m_n = 0;
	if (precond == nullptr)
		ZEK::postMessage("No Preconditioner is set for LESGMRES linear equation solver.",
						 ZEK::MessageType::Warning, FUNC_ID, -1);
	if (IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(integrator)) {
		IterativeSolverSetup::attach(*cvode, IterativeSolverSetup::GMRES, precond, jacobian,
									 m_maxKrylovDim, m_linIterConvCoeff, FUNC_ID);
		return;
	}
	IntegratorImplicitEuler * euler = dynamic_cast<IntegratorImplicitEuler *>(integrator);
	if (euler == nullptr)
		throw ZEK::Exception("Error initializing Sundials GMRES linear solver: Only 'IntegratorSundialsIDA' or "
							 "'IntegratorSundialsCVODE' are suitable integrators.", FUNC_ID);
	if (model == nullptr)
		throw ZEK::Exception("Missing model.", FUNC_ID);
	const unsigned int n = model->n();
	const unsigned int m = static_cast<unsigned int>(std::max(m_maxKrylovDim, 0));
	m_hessenberg.resize(m + 1, m, 1, m + 1);
	m_krylovBasis.assign(m + 1, std::vector<double>(n, 0.0));
	m_givens.assign(2*(m + 1), 0.0);
	m_g.assign(m + 1, 0.0);
	for (std::vector<double> * v : {&m_y, &m_ydot, &m_weights, &m_x, &m_z, &m_u, &m_work, &m_rhs,
									&m_yPerturbed, &m_ydotPerturbed, &m_precIn})
		v->assign(n, 0.0);
	if (m_linIterConvCoeff == 0)
		m_linIterConvCoeff = 0.1;
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Setting LinIterConvCoeff to %1.").arg(m_linIterConvCoeff),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
	// The factor sqrt(n) turns a root-mean-square limit into one for the Euclidean norm() used in
	// solve. For n = 100 and coefficients 0.2 and 0.1 the limit is 10*0.02 = 0.2.
	m_delta = std::sqrt(static_cast<double>(n))*(euler->m_nonLinConvCoeff*m_linIterConvCoeff);
	// Set last, because a non-zero m_n is what lets ownPath() switch on setup and solve.
	m_n = n;
}


// Keeps copies of y and ydot, since solve needs them for the difference quotient and the
// preconditioner. A failing Jacobian setup returns before the preconditioner is touched, and only
// the sign of a failure code is passed on.
int LESGMRES::setup(const double * y, const double * ydot, double gamma) {
	if (!ownPath())
		return 0;
	const IntegratorImplicitEuler * euler = static_cast<const IntegratorImplicitEuler *>(m_integrator);
	std::copy(y, y + m_n, m_y.begin());
	m_gamma = gamma;
	if (m_model->hasErrorWeightsFunction()) {
		m_model->calculateErrorWeights(y, m_weights.data());
	}
	else {
		for (unsigned int i = 0; i < m_n; ++i) {
			const double absTol = euler->m_absTolVec.empty() ? euler->m_absTol : euler->m_absTolVec[i];
			// With m_relTol 1e-5 and absTol 1e-6, a component of 300 gets the weight 1/0.003001,
			// about 333. For y = 0 only absTol keeps the divisor from zero.
			m_weights[i] = 1.0/(euler->m_relTol*std::fabs(y[i]) + absTol);
		}
	}
	std::copy(ydot, ydot + m_n, m_ydot.begin());
	const double t = euler->t();
	if (m_jacobian != nullptr) {
		const int res = m_jacobian->setup(t, y, ydot, gamma);
		if (res != 0)
			return res > 0 ? 1 : -1;
	}
	if (m_precond != nullptr) {
		bool jacobianUpdated = false;
		const int res = m_precond->setupODE(t, y, ydot, false, jacobianUpdated, gamma);
		++m_statNumPrecondSetups;
		if (res != 0)
			return res > 0 ? 1 : -1;
	}
	return 0;
}


double LESGMRES::dot(const double * a, const double * b) const {
	double s = 0;
	for (unsigned int i = 0; i < m_n; ++i)
		s += a[i]*b[i];
	return s;
}


double LESGMRES::norm(const double * v) const {
	return ZEK::f_sqrt(dot(v, v));
}


// Computes p = v - gamma*J*v. p must not overlap v, because the Jacobian branch fills p with J*v
// before it reads v again. With v = 2, gamma = 0.1 and J*v = 5 the entry is 1.5.
void LESGMRES::multiplyNewton(const double * v, double * p) {
	++m_statNumJacTimesVecEvals;
	if (m_jacobian != nullptr) {
		m_jacobian->jacTimesVec(v, p);
		for (unsigned int i = 0; i < m_n; ++i)
			p[i] = v[i] - m_gamma*p[i];
		return;
	}
	// Without a Jacobian, J*v is taken as (f(y + sigma*v) - f(y))/sigma, where f(y) is the ydot
	// given to setup. sigma falls back to m_absTol for y = 0. The model is left at the perturbed
	// state.
	const double sigma = (norm(m_y.data())/m_n)*m_relTol + m_absTol;
	for (unsigned int i = 0; i < m_n; ++i)
		m_yPerturbed[i] = m_y[i] + sigma*v[i];
	m_model->setY(m_yPerturbed.data());
	m_model->ydot(m_ydotPerturbed.data());
	++m_statNumRHSEvals;
	for (unsigned int i = 0; i < m_n; ++i)
		p[i] = v[i] - m_gamma*(m_ydotPerturbed[i] - m_ydot[i])/sigma;
}


// Replaces v by the preconditioned vector; the copy gives the preconditioner separate input and
// output arrays. lr is 1 for the left and 2 for the right side. m_precond must be set, which holds
// in solve because side is 0 without one.
void LESGMRES::precondSolve(double * v, int lr) {
	std::copy(v, v + m_n, m_precIn.begin());
	m_precond->solveODE(0, m_y.data(), m_ydot.data(), m_precIn.data(), v, m_gamma, 0, lr);
	++m_statNumPrecondSolves;
}


int LESGMRES::solve(double * b) {
	if (!ownPath())
		return 0;
	const unsigned int n = m_n;
	const unsigned int m = static_cast<unsigned int>(m_krylovBasis.size()) - 1;
	const int side = (m_precond != nullptr) ? m_precond->preconditionerSide() : 0;
	const bool left = (side == 1 || side == 3);
	const bool right = (side == 2 || side == 3);

	std::fill(m_x.begin(), m_x.end(), 0.0);
	std::copy(b, b + n, m_rhs.begin());
	for (std::vector<double> & v : m_krylovBasis)
		std::fill(v.begin(), v.end(), 0.0);

	double * v0 = m_krylovBasis[0].data();
	std::copy(b, b + n, v0);
	if (left)
		precondSolve(v0, 1);
	for (unsigned int k = 0; k < n; ++k)
		v0[k] *= m_weights[k];
	const double beta = norm(v0);
	// A right-hand side already below the tolerance ends the solve with b unchanged. With a
	// positive m_delta this also keeps a zero beta out of the division below.
	if (beta < m_delta)
		return 0;
	for (unsigned int k = 0; k < n; ++k)
		v0[k] /= beta;
	std::fill(m_hessenberg.m_data.begin(), m_hessenberg.m_data.end(), 0.0);
	ZEKMK::BandMatrix & H = m_hessenberg;
	// Product of the rotation sines: |rho|*beta gives the residual norm without forming the
	// solution. With beta = 8 and sines -0.5 and 0.25 it is 1.
	double rho = 1;
	unsigned int l = 0;
	bool converged = false;
	for (unsigned int i = 0; i < m; ++i) {
		// z = P_R^-1 (v_i / w)
		const double * vi = m_krylovBasis[i].data();
		for (unsigned int k = 0; k < n; ++k)
			m_z[k] = vi[k]/m_weights[k];
		if (right)
			precondSolve(m_z.data(), 2);
		// q = w * P_L^-1 (M z)
		double * q = m_work.data();
		multiplyNewton(m_z.data(), q);
		if (left)
			precondSolve(q, 1);
		for (unsigned int k = 0; k < n; ++k)
			q[k] *= m_weights[k];
		// Arnoldi step, classical Gram-Schmidt with conditional re-orthogonalisation
		const double a = norm(q);
		double * vn = m_krylovBasis[i+1].data();
		std::copy(q, q + n, vn);
		for (unsigned int j = 0; j <= i; ++j) {
			const double * vj = m_krylovBasis[j].data();
			H(j, i) = dot(q, vj);
			for (unsigned int k = 0; k < n; ++k)
				vn[k] -= H(j, i)*vj[k];
		}
		double bn = norm(vn);
		// True when bn is lost in rounding next to 1000*a, for instance with a = 1 and bn = 1e-14.
		// q then lay almost wholly in the old basis and vn is mostly rounding error, so it is
		// orthogonalised once more.
		if (std::fabs((1000*a + bn) - 1000*a) < 1e-23) {
			double s = 0;
			for (unsigned int j = 0; j <= i; ++j) {
				const double * vj = m_krylovBasis[j].data();
				const double d = dot(vn, vj);
				if (std::fabs((1000*H(j, i) + d) - 1000*H(j, i)) < 1e-23)
					continue;
				H(j, i) += d;
				for (unsigned int k = 0; k < n; ++k)
					vn[k] -= d*vj[k];
				s += d*d;
			}
			if (s > 1e-23)
				bn = (bn*bn - s > 0) ? ZEK::f_sqrt(bn*bn - s) : 0.0;
		}
		H(i+1, i) = bn;
		// A zero norm means that the Krylov space is exhausted. The sine and rho then become 0,
		// which ends the loop as converged.
		if (bn != 0)
			for (unsigned int k = 0; k < n; ++k)
				vn[k] /= bn;
		// Givens rotations of column i
		for (unsigned int k = 0; k < i; ++k) {
			const double c = m_givens[2*k], s = m_givens[2*k+1];
			const double h1 = H(k, i), h2 = H(k+1, i);
			H(k, i) = c*h1 - s*h2;
			H(k+1, i) = s*h1 + c*h2;
		}
		// c and s are chosen so that s*h1 + c*h2 = 0, dividing by the larger entry to keep t
		// within [-1, 1]. h1 = 3 and h2 = 4 give t = 0.75, s = -0.8, c = 0.6 and the diagonal 5.
		const double h1 = H(i, i), h2 = H(i+1, i);
		double c, s;
		if (h2 == 0) {
			c = 1;
			s = 0;
		}
		else if (std::fabs(h2) >= std::fabs(h1)) {
			const double t = h1/h2;
			s = -1/ZEK::f_sqrt(1 + t*t);
			c = -s*t;
		}
		else {
			const double t = h2/h1;
			c = 1/ZEK::f_sqrt(1 + t*t);
			s = -c*t;
		}
		H(i, i) = c*h1 - s*h2;
		m_givens[2*i] = c;
		m_givens[2*i+1] = s;
		rho *= s;
		++m_statNumLinIters;
		l = i + 1;
		if (m_delta >= std::fabs(rho)*beta) {
			converged = true;
			break;
		}
		// n orthonormal vectors span the whole space, so a further step has no new direction to
		// add.
		if (i + 1 == n)
			break;
	}
	// least squares problem
	std::fill(m_g.begin(), m_g.end(), 0.0);
	m_g[0] = beta;
	for (unsigned int k = 0; k < l; ++k) {
		const double c = m_givens[2*k], s = m_givens[2*k+1];
		const double g1 = m_g[k], g2 = m_g[k+1];
		m_g[k] = c*g1 - s*g2;
		m_g[k+1] = s*g1 + c*g2;
	}
	for (unsigned int jj = l; jj-- > 0; ) {
		if (H(jj, jj) == 0)
			break;
		m_g[jj] /= H(jj, jj);
		for (unsigned int k = 0; k < jj; ++k)
			m_g[k] -= H(k, jj)*m_g[jj];
	}
	// correction u = sum g_j v_j, scaled back and right-preconditioned
	std::fill(m_u.begin(), m_u.end(), 0.0);
	for (unsigned int j = 0; j < l; ++j) {
		const double * vj = m_krylovBasis[j].data();
		for (unsigned int k = 0; k < n; ++k)
			m_u[k] += m_g[j]*vj[k];
	}
	for (unsigned int k = 0; k < n; ++k)
		m_u[k] /= m_weights[k];
	if (right)
		precondSolve(m_u.data(), 2);
	for (unsigned int k = 0; k < n; ++k) {
		m_x[k] += m_u[k];
		b[k] = m_x[k];
	}
	// An unconverged solve still hands out its last iterate and returns 0; this counter is what
	// records it.
	if (!converged)
		++m_statNumLinConvFails;
	return 0;
}


std::size_t LESGMRES::serializationSize() const {
	if (dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator) == nullptr)
		throw ZEK::Exception("Currently, when generating FMUs with rollback capabilities, LESGMRES linear equation "
							 "system solver can only be used together with CVODE.", "[LESGMRES::serializationSize]");
	return IterativeSolverSetup::SERIALIZATION_SIZE;
}


void LESGMRES::serialize(void *& dataPtr) const {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr)
		return;
	const_cast<LESGMRES*>(this)->updateCounters();
	// The order must match the C_ indices, by which deserialize picks the values.
	const int counters[NUM_C] = { m_statNumLinIters, m_statNumLinConvFails, m_statNumPrecondSetups,
								  m_statNumPrecondSolves, m_statNumJacTimesVecEvals, m_statNumRHSEvals };
	IterativeSolverSetup::serialize(*cvode, m_linIterConvCoeff, counters, dataPtr);
}


void LESGMRES::deserialize(void *& dataPtr) {
	IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr)
		return;
	int counters[NUM_C];
	IterativeSolverSetup::deserialize(*cvode, counters, dataPtr);
	// The restored counts become offsets, to which updateCounters adds what CVODE counts.
	setCounterOffsets(counters[C_LinIters], counters[C_LinConvFails], counters[C_PrecondSetups],
					  counters[C_PrecondSolves], counters[C_JacTimesVecEvals], counters[C_RHSEvals]);
}

} // namespace ODEKIT
