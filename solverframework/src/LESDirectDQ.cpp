/*
 * Provides what the direct solvers share: work vectors for the implicit Euler path and saving of
 * CVODE's linear solver memory. The three serialization methods test the same conditions, so a
 * reported size of 0 goes with nothing being written or read.
 */
#include "ODEKIT/LESDirectDQ.h"

#include <ZEK/Exception.h>

#include "ODEKIT/CVodeSerializationHooks.h"
#include "ODEKIT/IntegratorSundialsCVODE.h"

namespace ODEKIT {

// Setting the flag is what makes setup and solve of the derived solvers do their work.
void LESDirectDQ::initOwnPath(unsigned int n) {
	m_ownPath = true;
	m_yMod.assign(n, 0);
	m_ydotMod.assign(n, 0);
	m_dy.assign(n, 0);
}


// Throws without CVODE. Returns 0 while CVODE has no memory or the serialization hooks are
// incomplete.
std::size_t LESDirectDQ::serializationSize() const {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr)
		throw ZEK::Exception("Currently, when generating FMUs with rollback capabilities, " + m_solverName +
							 " linear equation system solver can only be used together with CVODE.",
							 "[" + m_solverName + "::serializationSize]");
	if (cvode->cvodeMem() == nullptr || !cvDlsMemorySerialization().complete())
		return 0;
	return cvDlsMemorySerialization().size(cvode->cvodeMem());
}


void LESDirectDQ::serialize(void *& dataPtr) const {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr || cvode->cvodeMem() == nullptr || !cvDlsMemorySerialization().complete())
		return;
	cvDlsMemorySerialization().write(cvode->cvodeMem(), dataPtr);
}


void LESDirectDQ::deserialize(void *& dataPtr) {
	const IntegratorSundialsCVODE * cvode = dynamic_cast<const IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr || cvode->cvodeMem() == nullptr || !cvDlsMemorySerialization().complete())
		return;
	// A negative result means the block was not accepted.
	if (cvDlsMemorySerialization().read(cvode->cvodeMem(), dataPtr) < 0)
		throw ZEK::Exception("Invalid linear solver memory block.", "[" + m_solverName + "::deserialize]");
}

} // namespace ODEKIT
