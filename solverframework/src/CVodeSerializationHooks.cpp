/*
 * Keeps two separate sets of serialization functions, one for integrator memory and one for direct
 * solver memory; each setter stores a copy, and the matching getter returns a reference to it.
 */
#include "ODEKIT/CVodeSerializationHooks.h"

namespace ODEKIT {

namespace {

CVodeBlockSerialization g_integratorMemory;
CVodeBlockSerialization g_directSolverMemory;

} // namespace

void setCVodeMemorySerialization(const CVodeBlockSerialization & functions) {
	g_integratorMemory = functions;
}

const CVodeBlockSerialization & cvodeMemorySerialization() {
	return g_integratorMemory;
}

void setCVDlsMemorySerialization(const CVodeBlockSerialization & functions) {
	g_directSolverMemory = functions;
}

const CVodeBlockSerialization & cvDlsMemorySerialization() {
	return g_directSolverMemory;
}

} // namespace ODEKIT
