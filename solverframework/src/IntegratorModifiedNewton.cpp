/*
 * Prepares the parts shared by Newton-based integrators: it checks the tolerance vector, reports
 * the iteration settings and connects the solver components.
 */
#include "ODEKIT/IntegratorModifiedNewton.h"

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/JacobianInterface.h"
#include "ODEKIT/LESInterface.h"
#include "ODEKIT/PrecondInterface.h"

namespace ODEKIT {

void IntegratorModifiedNewton::initNewtonSolvers(ModelInterface * model, std::uint32_t n, LESInterface * les,
												 PrecondInterface * precond, JacobianInterface * jacobian,
												 const char * funcId)
{
	if (!m_absTolVec.empty() && m_absTolVec.size() != n)
		throw ZEK::Exception("Invalid size of absTolVec.", funcId);

	ZEK::postFormattedMessage(ZEK::MessageFormatter("Setting NonlinConvCoef to %1.\n").arg(m_nonLinConvCoeff),
							  ZEK::MessageType::Progress, funcId, 1);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Setting MaxNonLinIters to %1.\n").arg(m_maxNonLinIters),
							  ZEK::MessageType::Progress, funcId, 1);

	// The linear solver receives the other two components before they are initialized themselves.
	// The preconditioner comes last, after the Jacobian it is given. Both are optional.
	les->init(model, this, precond, jacobian);
	if (jacobian != nullptr)
		jacobian->init(model);
	if (precond != nullptr)
		precond->init(model, this, jacobian);
}

} // namespace ODEKIT
