/*
 * Integrates the ODE system of a model object with the BDF method of SUNDIALS CVODE. init() builds
 * a data block with the context, vectors, solver memory and pointers to the model, linear solver,
 * preconditioner and Jacobian; the same block is the user data through which the C callbacks reach
 * these objects and turn exceptions into return codes. step() advances one internal step and
 * caches time, step size and counters in the block, from which output, statistics and
 * serialization read. Since init() replaces the block, counter offsets, an open statistics stream
 * and pointers obtained earlier have to be set up again after it.
 */
#include "ODEKIT/IntegratorSundialsCVODE.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>

#include <cvode/cvode.h>
#include <cvode/cvode_ls.h>
#include <nvector/nvector_serial.h>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageIndentor.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>
#include <ZEK/Time.h>

#include "ODEKIT/CVodeDataBlock.h"
#include "ODEKIT/NumberText.h"
#include "ODEKIT/CVodeSerializationHooks.h"
#include "ODEKIT/JacobianInterface.h"
#include "ODEKIT/LESInterface.h"
#include "ODEKIT/LESInterfaceIterative.h"
#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/PrecondInterface.h"
#include "ODEKIT/StatisticsFileNames.h"
#include "ODEKIT/StatisticsFormat.h"
#include "ODEKIT/TimedLinearSolver.h"
#include "ODEKIT/SerialVectorOps.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

namespace {

// Callbacks get back the pointer that init() passed to CVodeSetUserData(), so the cast holds only
// as long as exactly this type is registered there.
CVodeDataBlock * block(void * userData) {
	return static_cast<CVodeDataBlock *>(userData);
}

/*! A counter of CVODE since the last initialisation plus the total from before it; saturates
	instead of overflowing. */
int counterTotal(long int count, int offset) {
	// The sum is widened first because long int can be as narrow as int, and adding would then
	// overflow before the comparison. A count of 2147483000 with an offset of 1000 gives
	// 2147484000 and is returned as 2147483647.
	const long long total = static_cast<long long>(count) + offset;
	return total > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(total);
}

/*! Posts the warning about a recoverable model error. */
void warnRecoverable(const char * functionName, double t) {
	// This is only a warning because CVODE normally answers a recoverable right-hand side error by
	// retrying with a smaller step.
	ZEK::postFormattedMessage(ZEK::MessageFormatter("%1 function (in physical model) returned with "
													"'recoverable error' at time t=%2")
							  .arg(functionName).arg(t),
							  ZEK::MessageType::Warning, "[IntegratorSundialsCVODE_f]", 2);
}

} // namespace


// ---- Callbacks registered with CVODE; they never throw ----

/*! Right-hand side f(t, y): setTime, setY and ydot of the model, stopping at the first failure. */
int IntegratorSundialsCVODE_f(realtype t, N_Vector y, N_Vector ydot, void * userData) {
	// The model keeps time and state between calls, so both must be set before ydot() evaluates
	// the derivatives. The variable name follows the last call made: if setY() returns 1, ydot()
	// is skipped and the warning names "setY()".
	CVodeDataBlock * data = block(userData);
	// The guard lives until the function returns, so the slot covers setTime() and setY() as well
	// as ydot().
	TimingGuard rhsTime(TS_RHSEvals);
	try {
		int res = data->m_model->setTime(t);
		const char * name = "setTime()";
		if (res == 0) {
			res = data->m_model->setY(N_VGetArrayPointer(y));
			name = "setY()";
		}
		if (res == 0) {
			res = data->m_model->ydot(N_VGetArrayPointer(ydot));
			name = "ydot()";
		}
		if (res == 0)
			return 0;
		// Only the value 1 counts as recoverable. Any other non-zero result, for example 2, is
		// turned into -1, which CVODE takes as unrecoverable and ends the step with.
		if (res == 1) {
			warnRecoverable(name, t);
			return 1;
		}
		return -1;
	}
	catch (ZEK::Exception & ex) {
		// The exception must end here, since CVODE's C code cannot pass it on. The fall-through to
		// -1 reports it as an unrecoverable failure.
		ex.writeMessageStack();
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[IntegratorSundialsCVODE_f]", -1);
	}
	return -1;
}


/*! Error and warning handler. */
void CVErrHandlerFn_f(int errorCode, const char * module, const char * function, char * msg, void * /*userData*/) {
	// CVODE passes negative codes for errors and a positive one for warnings; a code of zero posts
	// nothing.
	if (errorCode < 0) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Error in CVODE Integrator module '%1', function '%2':\n%3")
								  .arg(module).arg(function).arg(msg),
								  ZEK::MessageType::Error, "[CVErrHandlerFn_f]", -1);
	}
	else if (errorCode > 0) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("CVODE Integrator module '%1', function '%2': %3\n")
								  .arg(module).arg(function).arg(msg),
								  ZEK::MessageType::Warning, "[CVErrHandlerFn_f]", -1);
	}
}


/*! Preconditioner setup of the iterative solvers: Jacobian and preconditioner setup. */
int CVSpilsPrecSetupFn_f(realtype t, N_Vector y, N_Vector fy, booleantype jok, booleantype * jcurPtr,
						 realtype gamma, void * userData)
{
	CVodeDataBlock * data = block(userData);
	try {
		int res = 0;
		bool jacobianUpdated = false;
		// A true jok means that Jacobian data saved from an earlier call may be reused with the
		// new gamma, so the costly assembly is skipped. With jok false the data has to be
		// evaluated again for the current t and y.
		if (data->m_jacobian != nullptr && !jok) {
			TimingGuard jacTime(TS_JacobianAssembly);
			res = data->m_jacobian->setup(t, N_VGetArrayPointer(y), N_VGetArrayPointer(fy), gamma);
			jacobianUpdated = true;
		}
		if (data->m_precond != nullptr) {
			TimingGuard precTime(TS_PrecondSetup);
			bool jcur = false;
			res = data->m_precond->setupODE(t, N_VGetArrayPointer(y), N_VGetArrayPointer(fy), jok != 0, jcur, gamma);
			// CVODE wants to know whether Jacobian data is fresh, whichever of the two objects
			// renewed it, so the flag of the assembly above must not be lost when the
			// preconditioner reports false.
			jacobianUpdated = jacobianUpdated || jcur;
		}
		*jcurPtr = jacobianUpdated ? SUNTRUE : SUNFALSE;
		return res;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[CVSpilsPrecSetupFn_f]", -1);
	}
	return -1;
}


/*! Preconditioner solve; without preconditioner z = r. */
int CVSpilsPrecSolveFn_f(realtype t, N_Vector y, N_Vector fy, N_Vector r, N_Vector z, realtype gamma,
						 realtype delta, int lr, void * userData)
{
	CVodeDataBlock * data = block(userData);
	try {
		if (data->m_precond != nullptr)
			return data->m_precond->solveODE(t, N_VGetArrayPointer(y), N_VGetArrayPointer(fy),
											 N_VGetArrayPointer(r), N_VGetArrayPointer(z), gamma, delta, lr);
		// This case arises when init() registered the callbacks for a Jacobian alone. Copying r to
		// z acts as the identity, so the iterative solver runs as if unpreconditioned.
		N_VScale(1.0, r, z);
		return 0;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[CVSpilsPrecSolveFn_f]", -1);
	}
	return -1;
}


/*! Jacobian times vector with the model's Jacobian. */
int CVSpilsJacTimesVecFn_f(N_Vector v, N_Vector Jv, realtype /*t*/, N_Vector /*y*/, N_Vector /*fy*/,
						   void * userData, N_Vector /*tmp*/)
{
	CVodeDataBlock * data = block(userData);
	try {
		// No null check is needed because init() registers this callback only together with a
		// Jacobian. The product receives neither t nor y and so depends on what the last setup()
		// call in CVSpilsPrecSetupFn_f left in the Jacobian object.
		return data->m_jacobian->jacTimesVec(N_VGetArrayPointer(v), N_VGetArrayPointer(Jv));
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[CVSpilsJacTimesVecFn_f]", -1);
	}
	return -1;
}


/*! Error weights from the model. */
int CVEwtFn_f(N_Vector y, N_Vector ewt, void * userData) {
	CVodeDataBlock * data = block(userData);
	try {
		// CVODE multiplies error components by these weights, so a larger weight means a stricter
		// tolerance for that component.
		data->m_model->calculateErrorWeights(N_VGetArrayPointer(y), N_VGetArrayPointer(ewt));
		return 0;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[CVEwtFn_f]", -1);
	}
	return -1;
}


// ---- IntegratorSundialsCVODE ----

IntegratorSundialsCVODE::IntegratorSundialsCVODE() :
	m_minStep(0),
	m_maxStep(3600),
	m_maxOrder(5),
	m_maxNumSteps(100000000),
	m_maxNonLinIters(0),
	m_nonlinConvCoef(0),
	m_stabLimDet(false),
	m_silent(false)
{
}


// Destroying the block needs the complete type CVodeDataBlock, which is included in this file.
IntegratorSundialsCVODE::~IntegratorSundialsCVODE() = default;


// Can be called again at any time and then starts from a new block. The model, linear solver,
// preconditioner and Jacobian are kept as plain pointers and used by later steps, so they must
// stay alive as long as the integrator works with them. y0 must hold model->n() values.
void IntegratorSundialsCVODE::init(ModelInterface * model, double t0, const double * y0,
								   LESInterface * les, PrecondInterface * precond, JacobianInterface * jacobian)
{
	const char * const FUNC_ID = "[IntegratorSundialsCVODE::init]";
	// the previous block (with all SUNDIALS objects) goes first
	m_cvodeData.reset();
	if (model == nullptr)
		throw ZEK::Exception("Missing model.", FUNC_ID);
	if (les == nullptr)
		throw ZEK::Exception("Expected valid pointer to LES-solver object.", FUNC_ID);

	m_cvodeData.reset(new CVodeDataBlock);
	CVodeDataBlock & d = *m_cvodeData;
	d.m_integrator = this;
	d.m_model = model;
	d.m_les = les;
	d.m_precond = precond;
	d.m_jacobian = jacobian;
	d.m_n = model->n();

	if (!m_silent)
		ZEK::postMessage("Initializing CVODE integrator\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::MessageIndentor indent;

	// Vectors and solver memory are created within this context, so it has to exist before them.
	// The null argument stands for a run without an MPI communicator.
	if (SUNContext_Create(nullptr, &d.m_context) != 0)
		throw ZEK::Exception("Cannot create SUNDIALS context.", FUNC_ID);
	// CVODE writes the solution of each step to m_y, while m_yInterp takes interpolated values, so
	// that asking for output at an earlier time does not overwrite the current solution.
	d.m_y = N_VNew_Serial(static_cast<sunindextype>(d.m_n), d.m_context);
	d.m_yInterp = N_VNew_Serial(static_cast<sunindextype>(d.m_n), d.m_context);
	if (d.m_y == nullptr || d.m_yInterp == nullptr)
		throw ZEK::Exception("Cannot create CVODE vectors.", FUNC_ID);
	// CVODE's work vectors are clones of d.m_y and take its operations along
	useOptimizedSerialOps(d.m_y);
	useOptimizedSerialOps(d.m_yInterp);

	d.m_cvodeMem = CVodeCreate(CV_BDF, d.m_context);
	if (d.m_cvodeMem == nullptr)
		throw ZEK::Exception("CVodeInit init error.", FUNC_ID);
	d.m_t = t0;
	d.m_dt = model->dt0();
	// 0 lets CVODE estimate the first step; a negative or non-finite one ends in "h = inf"
	if (d.m_dt != 0)
		d.m_dt = checkedInitialStep(d.m_dt, 0, m_maxStep, FUNC_ID);
	d.m_initStep = d.m_dt;
	// CVodeInit() copies its start values from m_y, so the vector must be filled before that call.
	// Copying by sizeof(double) requires a SUNDIALS build whose realtype is double, here and in
	// the serialization.
	std::memcpy(N_VGetArrayPointer(d.m_y), y0, d.m_n*sizeof(double));

	// errors of the calls below go through the error handler as well
	CVodeSetErrHandlerFn(d.m_cvodeMem, CVErrHandlerFn_f, m_cvodeData.get());
	if (CVodeInit(d.m_cvodeMem, IntegratorSundialsCVODE_f, t0, d.m_y) != CV_SUCCESS)
		throw ZEK::Exception("CVodeInit init error.", FUNC_ID);

	void * mem = d.m_cvodeMem;
	CVodeSetUserData(mem, m_cvodeData.get());
	// The BDF method allows orders up to 5, which is also the default set in the constructor.
	CVodeSetMaxOrd(mem, m_maxOrder);
	// CVODE applies this limit to the internal steps within one CVode() call, and step() asks for
	// a single step per call.
	CVodeSetMaxNumSteps(mem, m_maxNumSteps);
	CVodeSetInitStep(mem, d.m_dt);
	// CVODE takes a maximum step of 0 as no limit; checkStoredState() follows the same convention.
	CVodeSetMaxStep(mem, m_maxStep);
	CVodeSetMinStep(mem, m_minStep);

	// One of three sources defines the error weights. A weights function of the model replaces
	// both tolerances; otherwise the relative tolerance is combined with either one absolute
	// tolerance or one per component. With a relative tolerance of 1e-5, an absolute one of 1e-10
	// and a component of 100, the weight is 1/(1e-3 + 1e-10), about 1000.
	if (model->hasErrorWeightsFunction()) {
		CVodeWFtolerances(mem, CVEwtFn_f);
	}
	else if (m_absTolVec.empty()) {
		CVodeSStolerances(mem, m_relTol, m_absTol);
	}
	else {
		// A longer vector is accepted and only its first n entries are used; a shorter one would
		// be read past its end by the copy below.
		if (m_absTolVec.size() < d.m_n)
			throw ZEK::Exception("Invalid size of absTolVec.", FUNC_ID);
		d.m_absTol = N_VNew_Serial(static_cast<sunindextype>(d.m_n), d.m_context);
		if (d.m_absTol == nullptr)
			throw ZEK::Exception("Cannot create CVODE vectors.", FUNC_ID);
		std::memcpy(N_VGetArrayPointer(d.m_absTol), m_absTolVec.data(), d.m_n*sizeof(double));
		CVodeSVtolerances(mem, m_relTol, d.m_absTol);
	}

	CVodeSetErrHandlerFn(mem, CVErrHandlerFn_f, m_cvodeData.get());

	// For this coefficient and the iteration limit below, 0 means that CVODE keeps its own
	// default.
	if (m_nonlinConvCoef != 0) {
		if (!m_silent)
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Setting NonlinConvCoef to %1.\n").arg(m_nonlinConvCoef),
									  ZEK::MessageType::Progress, FUNC_ID, 1);
		CVodeSetNonlinConvCoef(mem, m_nonlinConvCoef);
	}
	if (m_maxNonLinIters != 0) {
		if (!m_silent)
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Setting MaxNonLinIters (maxcor) to %1.\n").arg(m_maxNonLinIters),
									  ZEK::MessageType::Progress, FUNC_ID, 1);
		CVodeSetMaxNonlinIters(mem, m_maxNonLinIters);
	}
	// The stability limit detection concerns BDF orders 3 and higher, which are not fully stable
	// for weakly damped oscillating modes; it may lower the order there.
	if (m_stabLimDet)
		CVodeSetStabLimDet(mem, 1);

	// The Jacobian has to be initialised before the linear solver, which receives it as an
	// argument and may rely on it.
	if (jacobian != nullptr) {
		if (!m_silent)
			ZEK::postMessage("Initializing Jacobian implementation\n", ZEK::MessageType::Progress, FUNC_ID, 1);
		jacobian->init(model);
	}

	if (!m_silent)
		ZEK::postMessage("Initializing LES solver implementation\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	// The linear solver gets this integrator so that it can reach attachLinearSolver(). This must
	// come before the preconditioner registration below, because CVODE refuses
	// CVodeSetPreconditioner() while no linear solver is attached. The preconditioner passed here
	// has not been initialised yet.
	les->init(model, this, precond, jacobian);

	// Only iterative solvers use these callbacks, and either object is enough to register both.
	// With a Jacobian alone, the setup callback assembles it and the solve callback copies; with a
	// preconditioner alone, CVODE approximates J*v by difference quotients.
	if (dynamic_cast<LESInterfaceIterative *>(les) != nullptr && (precond != nullptr || jacobian != nullptr)) {
		if (CVodeSetPreconditioner(mem, CVSpilsPrecSetupFn_f, CVSpilsPrecSolveFn_f) != CVLS_SUCCESS)
			throw ZEK::Exception("Error registering CVSpilsPrecSetupFn_f and/or CVSpilsPrecSolveFn_f.", FUNC_ID);
		if (jacobian != nullptr) {
			if (!m_silent)
				ZEK::postMessage("Registering own Jacobian implementation with J*v function.\n",
								 ZEK::MessageType::Progress, FUNC_ID, 1);
			// No setup function is given for the product because the Jacobian is already assembled
			// in CVSpilsPrecSetupFn_f.
			CVodeSetJacTimes(mem, nullptr, CVSpilsJacTimesVecFn_f);
		}
		else if (!m_silent) {
			ZEK::postMessage("Using DQ-Approximation for J*v function.\n", ZEK::MessageType::Progress, FUNC_ID, 1);
		}
		if (precond != nullptr) {
			if (!m_silent)
				ZEK::postMessage("Initializing Preconditioner implementation\n", ZEK::MessageType::Progress, FUNC_ID, 1);
			precond->init(model, this, jacobian);
		}
	}

	// every (re-)initialisation restarts the time totals of the final statistics
	timingResetAll();
}


// Takes one internal step and returns 1 on success or -1 on failure. The cached time, step size
// and counters change only on success, so after a failure they still describe the last good step.
int IntegratorSundialsCVODE::step() {
	const char * const FUNC_ID = "[IntegratorSundialsCVODE::step]";
	if (m_cvodeData == nullptr)
		throw ZEK::Exception("Integrator is not initialized.", FUNC_ID);
	CVodeDataBlock & d = *m_cvodeData;
	// A stop time of 0 means none. CVODE drops a stop time once it has been reached, so it is
	// passed again before each step.
	if (m_stopTime != 0)
		CVodeSetStopTime(d.m_cvodeMem, m_stopTime);

	realtype t = d.m_t;
	// In one-step mode the end time only helps CVODE choose direction and size of the very first
	// step; it does not limit later ones. From t=3590 a step of 60 ends at 3650 even if tEnd() is
	// 3600, unless a stop time is set. Output at 3600 then comes from interpolation in y_out().
	int res = CVode(d.m_cvodeMem, d.m_model->tEnd(), d.m_y, &t, CV_ONE_STEP);
	if (res == CV_SUCCESS || res == CV_TSTOP_RETURN) {
		d.m_t = t;
		long int value = 0;
		CVodeGetNumSteps(d.m_cvodeMem, &value);
		// CVODE counts from zero after each init(), so the offset adds what earlier runs had
		// reached: 40 steps with an offset of 1200 are stored as 1240.
		d.m_steps = counterTotal(value, d.m_stepsOffset);
		CVodeGetNumRhsEvals(d.m_cvodeMem, &value);
		d.m_rhsEvals = counterTotal(value, d.m_rhsEvalsOffset);
		CVodeGetNumLinSolvSetups(d.m_cvodeMem, &value);
		d.m_linSetups = counterTotal(value, d.m_linSetupsOffset);
		long int nIters = 0, convFails = 0;
		CVodeGetNonlinSolvStats(d.m_cvodeMem, &nIters, &convFails);
		d.m_nIters = counterTotal(nIters, d.m_nItersOffset);
		d.m_convFails = counterTotal(convFails, d.m_convFailsOffset);
		CVodeGetNumErrTestFails(d.m_cvodeMem, &value);
		d.m_errTestFails = counterTotal(value, d.m_errTestFailsOffset);
		int order = 0;
		CVodeGetLastOrder(d.m_cvodeMem, &order);
		d.m_lastOrder = order;
		realtype h = 0;
		CVodeGetLastStep(d.m_cvodeMem, &h);
		d.m_lastStep = h;
		// After a step, dt() therefore reports the step just completed, not the size CVODE
		// proposes for the next one.
		d.m_dt = h;
		return 1;
	}

	// The cached values belong to the last good step, so the state of the failed attempt is asked
	// from CVODE. The start values keep the message defined should a query fail.
	int order = 0;
	realtype h = 0;
	realtype tCur = d.m_t;
	CVodeGetCurrentOrder(d.m_cvodeMem, &order);
	CVodeGetCurrentStep(d.m_cvodeMem, &h);
	CVodeGetCurrentTime(d.m_cvodeMem, &tCur);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("CVODE step failed at t=%1 with current step size h=%2 "
													"and method order q=%3.").arg(tCur).arg(h).arg(order),
							  ZEK::MessageType::Warning, FUNC_ID, 1);
	// The model and the linear solver may each add their own explanation; empty texts are not
	// posted.
	std::stringstream diagnostics;
	d.m_model->writeStateDiagnostics(diagnostics);
	if (!diagnostics.str().empty())
		ZEK::postMessage(diagnostics.str(), ZEK::MessageType::Warning, FUNC_ID, 1);
	std::string lesDiagnostics = d.m_les->failureDiagnostics();
	if (!lesDiagnostics.empty())
		ZEK::postMessage(lesDiagnostics, ZEK::MessageType::Warning, FUNC_ID, 1);
	return -1;
}


double IntegratorSundialsCVODE::t() const {
	return m_cvodeData != nullptr ? m_cvodeData->m_t : 0;
}


// Between init() and the first step this is the initial step, where 0 means that CVODE will
// estimate it. Without a block it is 0 too.
double IntegratorSundialsCVODE::dt() const {
	return m_cvodeData != nullptr ? m_cvodeData->m_dt : 0;
}


// The returned pointer refers to a vector inside the block and is not owned by the caller. Its
// values may change with the next step() or y_out() call, and init() makes it invalid.
const double * IntegratorSundialsCVODE::y_out(double t) {
	const char * const FUNC_ID = "[IntegratorSundialsCVODE::y_out]";
	if (m_cvodeData == nullptr)
		throw ZEK::Exception("Integrator is not initialized.", FUNC_ID);
	CVodeDataBlock & d = *m_cvodeData;
	if (t == d.m_t)
		return N_VGetArrayPointer(d.m_y);
	// output times up to 1e-8 s after the integrator time belong to this step (the framework
	// writes them now); CVODE's interpolation refuses them, the solution at its time is used
	if (t > d.m_t && t <= d.m_t + 1e-8) {
		N_VScale(1.0, d.m_y, d.m_yInterp);
		return N_VGetArrayPointer(d.m_yInterp);
	}
	// Order 0 asks for the solution itself rather than a derivative. CVODE can interpolate only
	// within the last step: after a step of 60 ending at 3650, t=3600 works while t=3500 throws.
	if (CVodeGetDky(d.m_cvodeMem, t, 0, d.m_yInterp) != CV_SUCCESS)
		throw ZEK::Exception("Cannot interpolate values.", FUNC_ID);
	return N_VGetArrayPointer(d.m_yInterp);
}


void IntegratorSundialsCVODE::writeStatisticsHeader(const ZEK::Path & logDir, bool restart) {
	if (m_cvodeData == nullptr)
		return;
	std::unique_ptr<std::ofstream> & out = m_cvodeData->m_statsStream;
	// The stream is opened on a restart too, but without a second header. A null stream is
	// tolerated and simply keeps writeStatistics() from writing rows. The column widths below must
	// match those used there.
	out = openStatisticsFile(logDir, StatisticsFileNames::CVODE, restart);
	if (restart || out == nullptr)
		return;
	*out << std::right
		 << std::setw(25) << "Time [s]" << '\t'
		 << std::setw(10) << "Steps" << '\t'
		 << std::setw(10) << "RhsEvals" << '\t'
		 << std::setw(10) << "LinSetups" << '\t'
		 << std::setw(8) << "NIters" << '\t'
		 << std::setw(11) << "NConvFails" << '\t'
		 << std::setw(11) << "NErrFails" << '\t'
		 << std::setw(6) << "Order" << '\t'
		 << std::setw(14) << "StepSize [s]" << '\t'
		 << std::setw(16) << "AutoReinitCount" << '\t'
		 << std::setw(18) << "AutoReinitDisabled" << '\t'
		 << std::setw(18) << "MedianDtGood [s]" << '\t'
		 << std::setw(18) << "MedianNItersRatio" << '\n';
	out->flush();
}


void IntegratorSundialsCVODE::writeStatistics() {
	// m_steps includes the offset, so before any step there is no row in a fresh run, but there
	// can be one after setCounterOffsets() has carried over earlier steps.
	if (m_cvodeData == nullptr || m_cvodeData->m_steps == 0 || m_cvodeData->m_statsStream == nullptr)
		return;
	const CVodeDataBlock & d = *m_cvodeData;
	std::ostream & out = *d.m_statsStream;
	writeStatisticsValue(out, d.m_t, 25, false, 10);
	out << '\t' << std::right
		<< std::setw(10) << d.m_steps << '\t'
		<< std::setw(10) << d.m_rhsEvals << '\t'
		<< std::setw(10) << d.m_linSetups << '\t'
		<< std::setw(8) << d.m_nIters << '\t'
		<< std::setw(11) << d.m_convFails << '\t'
		<< std::setw(11) << d.m_errTestFails << '\t'
		<< std::setw(6) << d.m_lastOrder << '\t';
	writeStatisticsStepSize(out, d.m_lastStep, 14, 8, 6);
	out << '\t' << std::setw(16) << d.m_reinitCount << '\t'
		<< std::setw(18) << (d.m_reinitDisabled ? 1 : 0) << '\t';
	// Small medians get another number format with more digits: 2e-6 takes the first branch, while
	// 0.5 or an infinite value takes the second.
	if (std::isfinite(d.m_medianDtGood) && d.m_medianDtGood < 1e-5)
		writeStatisticsValue(out, d.m_medianDtGood, 18, true, 8);
	else
		writeStatisticsValue(out, d.m_medianDtGood, 18, false, 6);
	out << '\t';
	if (std::isfinite(d.m_nItersRatio))
		writeStatisticsValue(out, d.m_nItersRatio, 18, false, 6);
	else
		writeStatisticsValue(out, d.m_nItersRatio, 18, true, 6);
	out << '\n';
}


// Rows end with a plain newline and may stay in the buffer, so they are certain to reach the file
// only after this call or when the stream is closed.
void IntegratorSundialsCVODE::flushStatistics() {
	if (m_cvodeData != nullptr && m_cvodeData->m_statsStream != nullptr)
		m_cvodeData->m_statsStream->flush();
}


void IntegratorSundialsCVODE::writeMetrics(double totalSeconds, std::ostream * summary) {
	const char * const FUNC_ID = "[IntegratorSundialsCVODE::writeMetrics]";
	// The counts are zero without a block and include the offsets of earlier runs, whereas the
	// time slots read below are reset by init().
	int steps = statisticsValue(SK_Steps);
	int nIters = statisticsValue(SK_NIters);
	int convFails = statisticsValue(SK_ConvFails);
	int errTestFails = statisticsValue(SK_ErrTestFails);
	int rhsEvals = statisticsValue(SK_RHSEvals);
	int linSetups = statisticsValue(SK_LinSetups);
	std::string unit = ZEK::Time::bestTimeUnit(totalSeconds);
	double tRHS = timingTotal(TS_RHSEvals);
	double tSetup = timingTotal(TS_LESSetup);
	double tSolve = timingTotal(TS_LESSolve);

	postMetricsCountLine("Integrator: Steps                          =                          %1\n", steps, FUNC_ID);
	postMetricsCountLine("Integrator: Newton iterations              =                          %1\n", nIters, FUNC_ID);
	postMetricsCountLine("Integrator: Newton convergence failures    =                          %1\n", convFails, FUNC_ID);
	postMetricsCountLine("Integrator: Error test failures            =                          %1\n", errTestFails, FUNC_ID);
	postMetricsTimeLine("Integrator: Function evaluation (Newton)   = %1 (%2 %%)  %3\n",
						tRHS, totalSeconds, unit, rhsEvals, FUNC_ID);
	postMetricsTimeLine("Integrator: LES setup                      = %1 (%2 %%)  %3\n",
						tSetup, totalSeconds, unit, linSetups, FUNC_ID);
	// Newton makes one linear solve per iteration, so the iteration count also serves as the
	// number of solves, here and in the summary.
	postMetricsTimeLine("Integrator: LES solve                      = %1 (%2 %%)  %3\n",
						tSolve, totalSeconds, unit, nIters, FUNC_ID);
	if (summary != nullptr) {
		*summary << "IntegratorSteps=" << steps << '\n'
				 << "IntegratorErrorTestFails=" << errTestFails << '\n'
				 << "IntegratorNonLinearConvFails=" << convFails << '\n'
				 << "IntegratorFunctionEvals=" << rhsEvals << '\n'
				 << "IntegratorTimeFunctionEvals=" << tRHS << '\n'
				 << "IntegratorLESSetup=" << linSetups << '\n'
				 << "IntegratorTimeLESSetup=" << tSetup << '\n'
				 << "IntegratorLESSolve=" << nIters << '\n'
				 << "IntegratorTimeLESSolve=" << tSolve << '\n';
	}
}


// Beyond CVODE's own part, the state takes 8 bytes per solution component and 24 bytes for the
// component count, time and step size. For n=100 that is 824 bytes. A result of 0 means that
// nothing can be stored, either without a block or with incomplete hooks.
std::size_t IntegratorSundialsCVODE::serializationSize() const {
	if (m_cvodeData == nullptr || !cvodeMemorySerialization().complete())
		return 0;
	return cvodeMemorySerialization().size(m_cvodeData->m_cvodeMem) + 8*m_cvodeData->m_n + 24;
}


// Writes CVODE's memory, the component count as a 64-bit integer, the solution, the time and the
// step size, in this order. The caller provides serializationSize() bytes; the pointer ends just
// behind the data, or stays put if that size is 0. checkStoredState() and deserialize() use the
// same offsets, so the layout must be changed in all of them.
void IntegratorSundialsCVODE::serialize(void *& dataPtr) const {
	if (serializationSize() == 0)
		return;
	const CVodeDataBlock & d = *m_cvodeData;
	cvodeMemorySerialization().write(d.m_cvodeMem, dataPtr);
	// The hook has to move dataPtr past its own part, since the remaining values are written from
	// there.
	char * p = static_cast<char *>(dataPtr);
	std::int64_t count = d.m_n;
	std::memcpy(p, &count, 8);
	p += 8;
	std::memcpy(p, N_VGetArrayPointer(d.m_y), d.m_n*sizeof(double));
	p += d.m_n*sizeof(double);
	std::memcpy(p, &d.m_t, 8);
	std::memcpy(p + 8, &d.m_dt, 8);
	dataPtr = p + 16;
}


void IntegratorSundialsCVODE::checkStoredState(const void * dataPtr) const {
	const char * const FUNC_ID = "[IntegratorSundialsCVODE::deserialize]";
	if (serializationSize() == 0)
		throw ZEK::Exception("Integrator does not support serialization.", FUNC_ID);
	const CVodeDataBlock & d = *m_cvodeData;
	// The position behind CVODE's part is computed from the size for the current memory, so the
	// integrator must already be initialised for a matching problem.
	const char * p = static_cast<const char *>(dataPtr) + cvodeMemorySerialization().size(d.m_cvodeMem);
	std::int64_t count = 0;
	std::memcpy(&count, p, 8);
	// a vector of another length would be read beyond the block or written beyond the vector
	if (count != static_cast<std::int64_t>(d.m_n))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid vector size %1, expected %2.")
							 .arg(std::to_string(count)).arg(d.m_n), FUNC_ID);
	const char * yStored = p + 8;
	double t = 0, dt = 0;
	std::memcpy(&t, yStored + d.m_n*sizeof(double), 8);
	std::memcpy(&dt, yStored + d.m_n*sizeof(double) + 8, 8);
	if (!std::isfinite(t))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid time %1 in stored integrator state.")
							 .arg(exactNumberText(t)), FUNC_ID);
	// the size of the last step, or the initial step before the first one
	double largest = m_maxStep > 0 ? m_maxStep : std::numeric_limits<double>::infinity();
	if (d.m_model != nullptr)
		largest = std::max(largest, d.m_model->dt0());
	// The small factor allows for rounding: with a maximum step of 3600 and a dt0() of 10 the
	// bound is 3600, with a dt0() of 7200 it rises to 7200. Zero is valid because an initial step
	// of 0 leaves the choice to CVODE.
	if (!std::isfinite(dt) || dt < 0 || dt > largest*(1 + 1e-12))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid step size %1 in stored integrator state.")
							 .arg(exactNumberText(dt)), FUNC_ID);
	// The check hook is optional; when present, it inspects CVODE's own part against the stored
	// time.
	if (cvodeMemorySerialization().check != nullptr)
		cvodeMemorySerialization().check(d.m_cvodeMem, dataPtr, t);
}


void IntegratorSundialsCVODE::deserialize(void *& dataPtr) {
	const char * const FUNC_ID = "[IntegratorSundialsCVODE::deserialize]";
	// the whole state is checked first, so that a refused state changes nothing
	checkStoredState(dataPtr);
	// The dereference relies on checkStoredState(), which throws when there is no block.
	CVodeDataBlock & d = *m_cvodeData;
	// This address is taken before read(), which gets dataPtr by reference and may move it. The
	// added 8 skips the component count.
	const char * yStored = static_cast<const char *>(dataPtr) + cvodeMemorySerialization().size(d.m_cvodeMem) + 8;
	double t = 0, dt = 0;
	std::memcpy(&t, yStored + d.m_n*sizeof(double), 8);
	std::memcpy(&dt, yStored + d.m_n*sizeof(double) + 8, 8);

	if (cvodeMemorySerialization().read(d.m_cvodeMem, dataPtr) < 0)
		throw ZEK::Exception("Invalid CVODE memory block.", FUNC_ID);
	// Solution, time and step size are taken over only after CVODE's part was read successfully.
	// The cached counters keep their values until the next successful step or setCounterOffsets().
	std::memcpy(N_VGetArrayPointer(d.m_y), yStored, d.m_n*sizeof(double));
	d.m_t = t;
	d.m_dt = dt;
	// Adding 16 skips the time and step size, so the caller can go on reading behind this
	// integrator's data.
	dataPtr = const_cast<char *>(yStored + d.m_n*sizeof(double) + 16);
}


// The first group returns cached totals, which include the offsets and date from the last good
// step. The linear solver kinds are asked from CVODE directly, so they count only since the last
// init() and give 0 if the query fails, for example with no linear solver attached.
int IntegratorSundialsCVODE::statisticsValue(int kind) const {
	if (m_cvodeData == nullptr)
		return 0;
	const CVodeDataBlock & d = *m_cvodeData;
	long int value = 0;
	int res = 0;
	switch (kind) {
		case SK_Steps :			return d.m_steps;
		case SK_NIters :		return d.m_nIters;
		case SK_ConvFails :		return d.m_convFails;
		case SK_ErrTestFails :	return d.m_errTestFails;
		case SK_RHSEvals :		return d.m_rhsEvals;
		case SK_LinSetups :		return d.m_linSetups;
		case SK_LastOrder :		return d.m_lastOrder;
		case SK_LSJacEvals :	res = CVodeGetNumJacEvals(d.m_cvodeMem, &value); break;
		case SK_LSRHSEvals :	res = CVodeGetNumLinRhsEvals(d.m_cvodeMem, &value); break;
		case SK_LSLinIters :	res = CVodeGetNumLinIters(d.m_cvodeMem, &value); break;
		case SK_LSConvFails :	res = CVodeGetNumLinConvFails(d.m_cvodeMem, &value); break;
		case SK_LSPrecEvals :	res = CVodeGetNumPrecEvals(d.m_cvodeMem, &value); break;
		case SK_LSPrecSolves :	res = CVodeGetNumPrecSolves(d.m_cvodeMem, &value); break;
		// This kind gives the same number as SK_LSRHSEvals, since CVODE keeps one counter for
		// right-hand side calls made by its linear solver interface.
		case SK_LSIterRHSEvals :	res = CVodeGetNumLinRhsEvals(d.m_cvodeMem, &value); break;
		case SK_LSJtimesEvals :	res = CVodeGetNumJtimesEvals(d.m_cvodeMem, &value); break;
		default :				return 0;
	}
	return res == CVLS_SUCCESS ? static_cast<int>(value) : 0;
}


void IntegratorSundialsCVODE::setCounterOffsets(int steps, int rhsEvals, int linSetups, int nIters,
												int convFails, int errTestFails)
{
	if (m_cvodeData == nullptr)
		return;
	CVodeDataBlock & d = *m_cvodeData;
	// Setting the cached value as well lets statisticsValue() report the carried-over total before
	// the next step. Call this after init() and before stepping: if CVODE had already counted 40
	// steps, an offset of 1200 would give 1241 after the next one.
	d.m_stepsOffset = d.m_steps = steps;
	d.m_rhsEvalsOffset = d.m_rhsEvals = rhsEvals;
	d.m_linSetupsOffset = d.m_linSetups = linSetups;
	d.m_nItersOffset = d.m_nIters = nIters;
	d.m_convFailsOffset = d.m_convFails = convFails;
	d.m_errTestFailsOffset = d.m_errTestFails = errTestFails;
}


// Stores the values that writeStatistics() prints in its last four columns. They are lost with the
// block, so they must be set again after each init().
void IntegratorSundialsCVODE::setReinitStatistics(int count, bool disabled, double medianDtGood, double ratio) {
	if (m_cvodeData == nullptr)
		return;
	m_cvodeData->m_reinitCount = count;
	m_cvodeData->m_reinitDisabled = disabled;
	m_cvodeData->m_medianDtGood = medianDtGood;
	m_cvodeData->m_nItersRatio = ratio;
}


// The block keeps ownership, so the caller must not free this memory, nor use it after another
// init().
void * IntegratorSundialsCVODE::cvodeMem() const {
	return m_cvodeData != nullptr ? m_cvodeData->m_cvodeMem : nullptr;
}


// Objects created in this context must be released before the block goes, as the context does not
// outlive it.
SUNContext IntegratorSundialsCVODE::sunContext() const {
	return m_cvodeData != nullptr ? m_cvodeData->m_context : nullptr;
}


// Takes over the solver and the matrix, even without a block, where both are freed at once; the
// caller must not free them afterwards. The matrix may be null, as for matrix-free solvers. The
// result is a CVLS code.
int IntegratorSundialsCVODE::attachLinearSolver(SUNLinearSolver linearSolver, SUNMatrix matrix) {
	if (m_cvodeData == nullptr) {
		if (linearSolver != nullptr)
			SUNLinSolFree(linearSolver);
		if (matrix != nullptr)
			SUNMatDestroy(matrix);
		return CVLS_MEM_NULL;
	}
	CVodeDataBlock & d = *m_cvodeData;
	// a solver attached before is released after CVODE has let go of it
	SUNLinearSolver oldSolver = d.m_linearSolver;
	SUNMatrix oldMatrix = d.m_matrix;
	// CVODE is given the wrapper instead of the solver itself, so its calls pass through the
	// wrapper, and the block keeps the wrapper for later release.
	d.m_linearSolver = newTimedLinearSolver(linearSolver);
	d.m_matrix = matrix;
	int res = d.m_linearSolver != nullptr ? CVodeSetLinearSolver(d.m_cvodeMem, d.m_linearSolver, d.m_matrix)
										  : CVLS_MEM_FAIL;
	if (oldSolver != nullptr)
		SUNLinSolFree(oldSolver);
	if (oldMatrix != nullptr)
		SUNMatDestroy(oldMatrix);
	return res;
}

} // namespace ODEKIT
