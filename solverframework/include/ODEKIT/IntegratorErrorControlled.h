#ifndef ODEKIT_IntegratorErrorControlledH
#define ODEKIT_IntegratorErrorControlledH

#include <vector>

#include <ODEKIT/IntegratorInterface.h>

namespace ODEKIT {

/*! Base of the integrators with error control; holds their tolerances.
	The members are set by the model after construction and before init().
*/
class IntegratorErrorControlled : public IntegratorInterface {
public:
	IntegratorErrorControlled();

	/*! Relative tolerance. */
	double				m_relTol;
	/*! Absolute tolerance, used when m_absTolVec is empty. */
	double				m_absTol;
	/*! Absolute tolerance per unknown; when not empty it holds at least n values. */
	std::vector<double>	m_absTolVec;
	/*! 0 = no stop time; otherwise no step may end beyond this time. */
	double				m_stopTime;
};

} // namespace ODEKIT

#endif // ODEKIT_IntegratorErrorControlledH
