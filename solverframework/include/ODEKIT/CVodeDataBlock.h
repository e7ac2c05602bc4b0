#ifndef ODEKIT_CVodeDataBlockH
#define ODEKIT_CVodeDataBlockH

#include <cstddef>
#include <fstream>
#include <limits>
#include <memory>

#include <sundials/sundials_context.h>
#include <sundials/sundials_linearsolver.h>
#include <sundials/sundials_matrix.h>
#include <sundials/sundials_nonlinearsolver.h>
#include <sundials/sundials_nvector.h>

namespace ODEKIT {

class ModelInterface;
class LESInterface;
class PrecondInterface;
class JacobianInterface;
class IntegratorSundialsCVODE;

/*! Everything one initialisation of the CVODE integrator creates: the SUNDIALS context, CVODE
	memory, vectors, the attached matrix and linear solver, statistics stream and counters.

	The block is the user-data pointer that CVODE passes to every callback (right-hand side,
	Jacobian, preconditioner); callbacks of linear solver modules reach the model and the
	numerics through it. It owns all SUNDIALS objects and frees them in its destructor, in the
	order CVODE needs (CVODE memory first, then linear solver, matrix, vectors, context).
*/
struct CVodeDataBlock {
	CVodeDataBlock() = default;
	~CVodeDataBlock();
	CVodeDataBlock(const CVodeDataBlock &) = delete;
	CVodeDataBlock & operator=(const CVodeDataBlock &) = delete;

	/*! The integrator that created the block. */
	IntegratorSundialsCVODE *	m_integrator = nullptr;
	/*! Borrowed numerics given to init(); precond and jacobian may be null. */
	ModelInterface *			m_model = nullptr;
	LESInterface *				m_les = nullptr;
	PrecondInterface *			m_precond = nullptr;
	JacobianInterface *			m_jacobian = nullptr;
	/*! Number of unknowns. */
	unsigned int				m_n = 0;

	/*! Owned SUNDIALS objects. */
	SUNContext					m_context = nullptr;
	void *						m_cvodeMem = nullptr;
	N_Vector					m_y = nullptr;
	N_Vector					m_yInterp = nullptr;
	N_Vector					m_absTol = nullptr;
	SUNMatrix					m_matrix = nullptr;
	SUNLinearSolver				m_linearSolver = nullptr;

	/*! Integrator time and step size. */
	double						m_t = 0;
	double						m_dt = 0;
	/*! The step size CVODE starts with after the last initialisation or restore (0: CVODE's
		own estimate). */
	double						m_initStep = 0;

	/*! Statistics file integrator_cvode_stats.tsv. */
	std::unique_ptr<std::ofstream>	m_statsStream;

	/*! Totals: CVODE's counts since init() plus the offsets. */
	int		m_steps = 0;
	int		m_rhsEvals = 0;
	int		m_linSetups = 0;
	int		m_nIters = 0;
	int		m_convFails = 0;
	int		m_errTestFails = 0;
	/*! The same six counters from before a re-initialisation. */
	int		m_stepsOffset = 0;
	int		m_rhsEvalsOffset = 0;
	int		m_linSetupsOffset = 0;
	int		m_nItersOffset = 0;
	int		m_convFailsOffset = 0;
	int		m_errTestFailsOffset = 0;
	/*! Order and size of the last successful step. */
	int		m_lastOrder = 0;
	double	m_lastStep = 0;

	/*! Values of the automatic re-initialisation heuristic for the next statistics row. */
	int		m_reinitCount = 0;
	bool	m_reinitDisabled = false;
	double	m_medianDtGood = std::numeric_limits<double>::quiet_NaN();
	double	m_nItersRatio = std::numeric_limits<double>::quiet_NaN();
};

} // namespace ODEKIT

#endif // ODEKIT_CVodeDataBlockH
