#ifndef ODEKIT_LESDirectDQH
#define ODEKIT_LESDirectDQH

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <ODEKIT/LESInterfaceDirect.h>
#include <ODEKIT/ModelInterface.h>
#include <ODEKIT/TimingSlots.h>

namespace ODEKIT {

/*! Base of the direct solvers that hand CVODE one of SUNDIALS' matrix-based solvers and, under
	the implicit Euler integrator, build their own Newton matrix M = I - gamma*J by difference
	quotients. On the CVODE path the rollback state is CVODE's direct linear solver memory block.
*/
class LESDirectDQ : public LESInterfaceDirect {
public:
	std::size_t serializationSize() const override;
	void serialize(void *& dataPtr) const override;
	void deserialize(void *& dataPtr) override;

protected:
	/*! solverName is the class name used in messages. */
	explicit LESDirectDQ(const char * solverName) : m_solverName(solverName) {}

	/*! Switches to the own path and sizes the work arrays for n unknowns. */
	void initOwnPath(unsigned int n);

	/*! Own path: fills M (n unknowns, upper bandwidth mu, lower bandwidth ml, both below n) by
		difference quotients, perturbing all columns that share no row at once
		(min(ml + mu + 1, n) model evaluations), turns it into I - gamma*J and factorises it.
		Returns 0 success, 1 singular matrix or recoverable model error, -1 model abort. */
	template <typename Matrix>
	int assembleAndFactorize(Matrix & M, unsigned int n, unsigned int mu, unsigned int ml,
							 const double * y, const double * ydot, double gamma);

	/*! True when the integrator is implicit Euler. */
	bool				m_ownPath = false;

private:
	/*! Class name used in messages. */
	std::string			m_solverName;
	/*! Perturbed state, right-hand side there and increments. */
	std::vector<double>	m_yMod;
	std::vector<double>	m_ydotMod;
	std::vector<double>	m_dy;
};


template <typename Matrix>
int LESDirectDQ::assembleAndFactorize(Matrix & M, unsigned int n, unsigned int mu, unsigned int ml,
									  const double * y, const double * ydot, double gamma)
{
	std::fill(M.m_data.begin(), M.m_data.end(), 0.0);
	for (unsigned int j = 0; j < n; ++j)
		m_yMod[j] = y[j];

	{
		TimingGuard jacTime(TS_JacobianRHSEvals);
		const unsigned int w = std::min(ml + mu + 1, n);
		for (unsigned int g = 0; g < w; ++g) {
			for (unsigned int j = g; j < n; j += w) {
				m_dy[j] = std::fabs(y[j])*m_relTol + m_absTol;
				m_yMod[j] = y[j] + m_dy[j];
			}
			int res = m_model->setY(m_yMod.data());
			if (res == 0)
				res = m_model->ydot(m_ydotMod.data());
			++m_statNumRHSEvals;
			for (unsigned int j = g; j < n; j += w)
				m_yMod[j] = y[j];
			if (res != 0)
				return res == 1 ? 1 : -1;
			for (unsigned int j = g; j < n; j += w) {
				unsigned int kFirst = j > mu ? j - mu : 0;
				unsigned int kLast = std::min(n - 1, j + ml);
				for (unsigned int k = kFirst; k <= kLast; ++k)
					M(k, j) = (m_ydotMod[k] - ydot[k])/m_dy[j];
			}
		}
	}

	// M = I - gamma*J
	for (double & v : M.m_data)
		v *= -gamma;
	for (unsigned int j = 0; j < n; ++j)
		M(j, j) += 1.0;

	int res;
	{
		TimingGuard factorTime(TS_Factorization);
		res = M.lu();
	}
	++m_statNumJacEvals;
	// a singular matrix is reported, the integrator retries with a smaller step
	return res == 0 ? 0 : 1;
}

} // namespace ODEKIT

#endif // ODEKIT_LESDirectDQH
