#include "ODEKIT/CVodeDataBlock.h"

#include <cvode/cvode.h>

namespace ODEKIT {

CVodeDataBlock::~CVodeDataBlock() {
	// CVODE memory first: it refers to the linear solver, matrix and vectors
	if (m_cvodeMem != nullptr)
		CVodeFree(&m_cvodeMem);
	if (m_linearSolver != nullptr)
		SUNLinSolFree(m_linearSolver);
	if (m_matrix != nullptr)
		SUNMatDestroy(m_matrix);
	if (m_absTol != nullptr)
		N_VDestroy(m_absTol);
	if (m_yInterp != nullptr)
		N_VDestroy(m_yInterp);
	if (m_y != nullptr)
		N_VDestroy(m_y);
	if (m_context != nullptr)
		SUNContext_Free(&m_context);
}

} // namespace ODEKIT
