#ifndef ODEKIT_SerialVectorOpsH
#define ODEKIT_SerialVectorOpsH

#include <sundials/sundials_nvector.h>

namespace ODEKIT {

/*! Replaces the element-wise operations and norms of a serial SUNDIALS vector by the ones of
	this library, compiled with the project's optimisation: the system's SUNDIALS library may be
	built without it, and then every weighted norm of CVODE spills its running sum to memory.
	The results are bit for bit those of the serial vector (same operations, same summation
	order). Vectors cloned from v (all of CVODE's work vectors when v is the initial state given
	to CVodeInit) take the operations along.
*/
void useOptimizedSerialOps(N_Vector v);

} // namespace ODEKIT

#endif // ODEKIT_SerialVectorOpsH
