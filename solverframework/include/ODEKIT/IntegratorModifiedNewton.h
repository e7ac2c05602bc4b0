#ifndef ODEKIT_IntegratorModifiedNewtonH
#define ODEKIT_IntegratorModifiedNewtonH

#include <cstdint>

#include <ODEKIT/IntegratorErrorControlled.h>

namespace ODEKIT {

/*! Base of the own error-controlled integrators that solve each step with a modified Newton
	iteration (implicit Euler, ADI); holds the iteration's settings.
*/
class IntegratorModifiedNewton : public IntegratorErrorControlled {
public:
	/*! Newton iterations allowed per step attempt. */
	std::uint32_t	m_maxNonLinIters;
	/*! Newton convergence coefficient. */
	double			m_nonLinConvCoeff = 0.1;
	/*! When the iteration matrix is set up anew: <= 0 only at the start of an attempt when
		needed, 2 also within the iteration while the residual is large, 3 at every iteration. */
	std::int32_t	m_jacobianUpdateMode = 0;
	/*! Largest step size in seconds. */
	double			m_dtMax = 3600;

protected:
	explicit IntegratorModifiedNewton(std::uint32_t maxNonLinIters) : m_maxNonLinIters(maxNonLinIters) {}

	/*! Last part of init(): checks the size of m_absTolVec against n, reports the Newton
		settings and initialises les, jacobian and precond (the last two may be null). */
	void initNewtonSolvers(ModelInterface * model, std::uint32_t n, LESInterface * les,
						   PrecondInterface * precond, JacobianInterface * jacobian, const char * funcId);
};

} // namespace ODEKIT

#endif // ODEKIT_IntegratorModifiedNewtonH
