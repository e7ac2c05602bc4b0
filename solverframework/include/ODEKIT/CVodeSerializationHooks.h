#ifndef ODEKIT_CVodeSerializationHooksH
#define ODEKIT_CVodeSerializationHooksH

#include <cstddef>

namespace ODEKIT {

/*! Functions that store one memory block of CVODE (its integrator memory, or the memory of an
	attached direct linear solver) in a byte block and restore it.

	The module that knows the blocks' layout registers them at start-up; while a block has no
	functions registered, the objects that store it report serialisation as not supported
	(the CVODE integrator's serializationSize() is 0, and so on).
*/
struct CVodeBlockSerialization {
	/*! Size of the block in bytes for the given CVODE memory. */
	std::size_t (*size)(void * cvodeMem) = nullptr;
	/*! Writes the block at dataPtr and advances it. */
	void (*write)(void * cvodeMem, void *& dataPtr) = nullptr;
	/*! Reads the block from dataPtr and advances it; a negative result refuses the block. */
	int (*read)(void * cvodeMem, void *& dataPtr) = nullptr;
	/*! Optional: throws ZEK::Exception when the block at dataPtr would be refused or does not
		belong to the integrator time t stored beside it; changes nothing. */
	void (*check)(void * cvodeMem, const void * dataPtr, double t) = nullptr;

	/*! True when all three functions are set. */
	bool complete() const { return size != nullptr && write != nullptr && read != nullptr; }
};

/*! Registers the functions of CVODE's integrator memory block (process-wide). */
void setCVodeMemorySerialization(const CVodeBlockSerialization & functions);
/*! The registered functions of the integrator memory block. */
const CVodeBlockSerialization & cvodeMemorySerialization();

/*! Registers the functions of the direct (dense, band) linear solver memory block. */
void setCVDlsMemorySerialization(const CVodeBlockSerialization & functions);
/*! The registered functions of the direct linear solver memory block. */
const CVodeBlockSerialization & cvDlsMemorySerialization();

} // namespace ODEKIT

#endif // ODEKIT_CVodeSerializationHooksH
