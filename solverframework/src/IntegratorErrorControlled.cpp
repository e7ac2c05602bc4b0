/*
 * Starts error-controlled integrators with default tolerances and a stop time of zero.
 */
#include "ODEKIT/IntegratorErrorControlled.h"

namespace ODEKIT {

IntegratorErrorControlled::IntegratorErrorControlled() :
	m_relTol(1e-5),
	m_absTol(1e-6),
	m_stopTime(0)
{
}

} // namespace ODEKIT
