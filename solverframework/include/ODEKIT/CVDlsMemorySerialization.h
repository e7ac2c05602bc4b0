#ifndef ODEKIT_CVDlsMemorySerializationH
#define ODEKIT_CVDlsMemorySerializationH

#include <cstddef>

namespace ODEKIT {

/*! The memory block of CVODE's dense or band direct linear solver in FMU states.

	Byte layout (little-endian, no gaps): i32 n; band only: i32 ml, mu, stored upper bandwidth;
	i32 difference-quotient flag (1); the Newton matrix and the saved Jacobian, each as i64 count
	followed by the matrix data (dense n*n, band n*(smu+ml+1) values by columns); n i32 pivots;
	i32 steps at the last Jacobian evaluation, Jacobian evaluations, right-hand side evaluations
	for difference quotients, last flag.
	Size: (8 dense, 20 band) + 2*(8 + 8*ldata) + 4*n + 16 bytes.

	Before the first factorisation after CVODE's (re-)initialisation the Newton matrix is stored
	as the unit matrix and the pivots as 0, 1, ..., n-1. CVODE keeps the saved Jacobian to itself: it is written as zeros and not restored (after the
	warm restart of a restored integrator CVODE evaluates a new Jacobian anyway). Reading checks
	every dimension, count, pivot and counter against the live solver before anything is changed and
	carries the two counters over as the solver's offsets.
*/

/*! Size of the block; 0 when no dense or band solver is attached. */
std::size_t CVDlsSerializationSize(void * cvodeMem);
/*! Writes the block and advances dataPtr. */
void CVDlsSerialize(void * cvodeMem, void *& dataPtr);
/*! Reads the block and advances dataPtr; 0 success, -3 a dimension, count or pivot that does
	not fit the live solver, -4 no dense or band solver attached (nothing read then). */
int CVDlsDeserialize(void * cvodeMem, void *& dataPtr);

} // namespace ODEKIT

#endif // ODEKIT_CVDlsMemorySerializationH
