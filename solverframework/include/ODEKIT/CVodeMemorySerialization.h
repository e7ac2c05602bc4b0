#ifndef ODEKIT_CVodeMemorySerializationH
#define ODEKIT_CVodeMemorySerializationH

#include <cstddef>

#include <sundials/sundials_nvector.h>

namespace ODEKIT {

/*! The CVODE integrator memory block "2IMF" (version 1) of the integrator state in FMU states.

	Byte layout (little-endian, no gaps; i32, f64, vectors as i64 length + f64 values):
	magic 0x464D4932, version 1, unit roundoff, method (2 BDF; q_max 5), iteration kind (2 Newton)
	and tolerance kind (1 scalar, 2 vector, 3 weight function), relative tolerance, the absolute
	tolerance (f64 for kind 1, vector for kind 2), the q_max+1 Nordsieck columns, error weights,
	local error estimate and two work vectors, stop time flag and value, order data, step data,
	method coefficients, counters, work space sizes and the root-finding part (no roots):
	700 + A + (q_max+5)*(8+8n) + 16*q_max bytes, A = 8 (scalar), 8+8n (vector) or 0.

	CVODE's own memory is not public: the block is filled from CVODE's query functions and the
	integrator's settings (fields without a public source are written as 0). Before the first
	step after an initialisation or restore, the state is the integrator's own y, the order 1 and
	the next step the one CVODE starts with. Reading checks magic (-1), version (-2) and every
	stored kind, count and dimension against the live integrator (-3), then the values (time and
	state finite, next step size finite, positive, within the integrator's limits and large enough
	to advance the time, last step size within the maximum step, order from 1 to the integrator's
	maximum, tolerances and counters not negative; a ZEK::Exception names the first bad one), all
	before anything is changed; then it re-initialises CVODE at the stored
	time with the stored state and next step size (a warm restart) and restores the integrator's
	counters as offsets. The memory must belong to an IntegratorSundialsCVODE.
*/

/*! Mode 0 writes the block at dataPtr, mode 1 reads it, mode 2 returns its size (dataPtr not
	used). Result: bytes written, read or counted; -1 wrong magic, -2 wrong version, -3 a stored
	kind, count or dimension that does not fit the live integrator, -4 no integrator memory.
	Mode 1 throws ZEK::Exception for stored values the integrator cannot continue from. */
long cvSerializeMem(int mode, void * cvodeMem, void *& dataPtr);

/*! Size of the block (mode 2). */
std::size_t CVodeSerializationSize(void * cvodeMem);
/*! Writes the block and advances dataPtr (mode 0). */
void CVodeSerialize(void * cvodeMem, void *& dataPtr);
/*! Reads the block and advances dataPtr (mode 1); negative results as cvSerializeMem. */
int CVodeDeserialize(void * cvodeMem, void *& dataPtr);

/*! Checks the block at dataPtr as mode 1 reads it, and that its time is the integrator time t
	stored beside it (up to CVODE's rounding at a stop time); throws ZEK::Exception naming the
	first bad value, "Invalid CVODE memory block." for a block of another layout. Changes
	nothing. */
void CVodeCheckStored(void * cvodeMem, const void * dataPtr, double t);

/*! Writes one vector: i64 length, then the values; advances dataPtr. */
void serializeNVector(void *& dataPtr, N_Vector v);
/*! Reads one vector written by serializeNVector into v; the stored length must equal v's
	(else false, nothing read). Advances dataPtr. */
bool deserializeNVector(void *& dataPtr, N_Vector v);

/*! Registers the three functions as the CVODE integrator's memory block functions, and those of
	CVDlsMemorySerialization.h for the dense and band linear solvers' block. */
void registerCVodeMemorySerialization();

} // namespace ODEKIT

#endif // ODEKIT_CVodeMemorySerializationH
