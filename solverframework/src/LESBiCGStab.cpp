/*
 * Connects the BiCGStab method to CVODE; all setup of the solver itself is delegated to the shared
 * Krylov code. No other integrator is accepted, and state serialization is refused.
 */
#include "ODEKIT/LESBiCGStab.h"

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/IterativeSolverSetup.h"

namespace ODEKIT {

void LESBiCGStab::init(ModelInterface * model, IntegratorInterface * integrator,
					   PrecondInterface * precond, JacobianInterface * jacobian)
{
	const char * const FUNC_ID = "[LESBiCGStab::init]";
	m_model = model;
	m_integrator = integrator;
	m_precond = precond;
	m_jacobian = jacobian;
	IntegratorSundialsCVODE * cvode = dynamic_cast<IntegratorSundialsCVODE *>(integrator);
	if (cvode == nullptr)
		throw ZEK::Exception("Error initializing LESBiCGStab linear solver: Only 'IntegratorSundialsCVODE' is "
							 "currently supported.", FUNC_ID);
	// A missing preconditioner is allowed and only reported, because the method can run without
	// one.
	if (precond == nullptr)
		ZEK::postMessage("No Preconditioner is set for LESBiCGStab linear equation solver.",
						 ZEK::MessageType::Warning, FUNC_ID, -1);
	IterativeSolverSetup::attach(*cvode, IterativeSolverSetup::BiCGStab, precond, jacobian,
								 m_maxKrylovDim, m_linIterConvCoeff, FUNC_ID);
}


// Throwing from the size query stops a caller that asks for the size before it allocates a buffer
// or writes any state.
std::size_t LESBiCGStab::serializationSize() const {
	throw ZEK::Exception("Currently, when generating FMUs with rollback capabilities, LESBiCGStab linear equation "
						 "system solver cannot be used.", "[LESBiCGStab::serializationSize]");
}

} // namespace ODEKIT
