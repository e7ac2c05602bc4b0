#include "ODEKIT/CVodeMemorySerialization.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <cvode/cvode.h>
#include <cvode/cvode_ls.h>
#include <nvector/nvector_serial.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "ODEKIT/NumberText.h"

#include "ODEKIT/CVDlsMemorySerialization.h"
#include "ODEKIT/CVodeDataBlock.h"
#include "ODEKIT/CVodeSerializationHooks.h"
#include "ODEKIT/IntegratorSundialsCVODE.h"
#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

namespace {

const std::int32_t MAGIC = 0x464D4932;	// "2IMF"
const std::int32_t VERSION = 1;
const int LMM_BDF = 2;
const int ITER_NEWTON = 2;
const int Q_MAX = 5;					// BDF

/*! All fields of the block. */
struct MemoryImage {
	std::int32_t magic = MAGIC;
	std::int32_t version = VERSION;
	double uround = DBL_EPSILON;
	std::int32_t lmm = LMM_BDF;
	std::int32_t iter = ITER_NEWTON;
	std::int32_t itol = 1;
	double reltol = 0;
	double Sabstol = 0;
	std::vector<double> Vabstol;
	std::vector<double> zn[Q_MAX + 1];
	std::vector<double> ewt, acor, tempv, ftemp;
	std::int32_t tstopset = 0;
	double tstop = 0;
	std::int32_t q = 0, qprime = 0, next_q = 0, qwait = 0, L = 0;
	double hin = 0, h = 0, hprime = 0, next_h = 0, eta = 0, hscale = 0, tn = 0, tretlast = 0;
	double tau[Q_MAX + 2] = {};
	double tq[6] = {};
	double l[Q_MAX + 1] = {};
	double rl1 = 0, gamma = 0, gammap = 0, gamrat = 0, crate = 0, acnrm = 0, nlscoef = 0;
	std::int32_t mnewt = 0, qmax = 0, mxstep = 0, maxcor = 0, mxhnil = 0, maxnef = 0, maxncf = 0;
	double hmin = 0, hmax_inv = 0, etamax = 0;
	std::int32_t nst = 0, nfe = 0, ncfn = 0, netf = 0, nni = 0, nsetups = 0, nhnil = 0;
	double etaqm1 = 0, etaq = 0, etaqp1 = 0;
	std::int32_t lrw1 = 0, liw1 = 0, lrw = 0, liw = 0;
	std::int32_t qu = 0, nstlp = 0;
	double h0u = 0, hu = 0, saved_tq5 = 0;
	std::int32_t jcur = 0;
	double tolsf = 0;
	std::int32_t qmax_alloc = 0, indx_acor = 0, setupNonNull = 0, sldeton = 0;
	double ssdat[6][4] = {};
	std::int32_t nscon = 0, nor = 0, nrtfn = 0;
	double tlo = 0, thi = 0, trout = 0;
	double toutc = 0, ttol = 0;
	std::int32_t taskc = 0, irfnd = 0, nge = 0;
	std::int32_t mxgnull = 1;
};

/*! Walks over the fields: writes them (Write), reads them (Read, checking every count against
	the expected dimension n) or counts their bytes (Size). */
class Walker {
public:
	enum Mode { Write, Read, Size };
	Walker(Mode mode, char * p, std::size_t n) : m_mode(mode), m_p(p), m_n(n) {}

	void i32(std::int32_t & v) { raw(&v, 4); }
	void f64(double & v) { raw(&v, 8); }
	void f64(double * v, int count) { for (int i = 0; i < count; ++i) f64(v[i]); }
	void vec(std::vector<double> & v) {
		std::int64_t len = static_cast<std::int64_t>(v.size());
		raw(&len, 8);
		if (m_mode == Read) {
			if (m_failed || len != static_cast<std::int64_t>(m_n)) {
				m_failed = true;
				return;
			}
			v.resize(m_n);
		}
		for (double & d : v)
			f64(d);
	}
	/*! Stops reading (a field does not fit the live object). */
	void fail() { m_failed = true; }

	Mode		m_mode;
	char *		m_p;
	std::size_t	m_n;
	std::size_t	m_bytes = 0;
	bool		m_failed = false;

private:
	void raw(void * v, std::size_t size) {
		if (m_failed)
			return;
		if (m_mode == Write)
			std::memcpy(m_p + m_bytes, v, size);
		else if (m_mode == Read)
			std::memcpy(v, m_p + m_bytes, size);
		m_bytes += size;
	}
};

/*! The field walk shared by the three modes. In Read mode it stops at the first field that
	does not fit the live integrator (kind of method, tolerance kind, vector length, roots). */
void walk(Walker & w, MemoryImage & m, int liveItol) {
	w.i32(m.magic);
	w.i32(m.version);
	if (w.m_mode == Walker::Read && (m.magic != MAGIC || m.version != VERSION))
		return;
	w.f64(m.uround);
	w.i32(m.lmm);
	if (w.m_mode == Walker::Read && m.lmm != LMM_BDF)
		w.fail();
	w.i32(m.iter);
	w.i32(m.itol);
	if (w.m_mode == Walker::Read && m.itol != liveItol)
		w.fail();
	w.f64(m.reltol);
	if (m.itol == 1)
		w.f64(m.Sabstol);
	else if (m.itol == 2)
		w.vec(m.Vabstol);
	for (std::vector<double> & z : m.zn)
		w.vec(z);
	w.vec(m.ewt);
	w.vec(m.acor);
	w.vec(m.tempv);
	w.vec(m.ftemp);
	w.i32(m.tstopset);
	w.f64(m.tstop);
	for (std::int32_t * v : {&m.q, &m.qprime, &m.next_q, &m.qwait, &m.L})
		w.i32(*v);
	for (double * v : {&m.hin, &m.h, &m.hprime, &m.next_h, &m.eta, &m.hscale, &m.tn, &m.tretlast})
		w.f64(*v);
	w.f64(m.tau, Q_MAX + 2);
	w.f64(m.tq, 6);
	w.f64(m.l, Q_MAX + 1);
	for (double * v : {&m.rl1, &m.gamma, &m.gammap, &m.gamrat, &m.crate, &m.acnrm, &m.nlscoef})
		w.f64(*v);
	for (std::int32_t * v : {&m.mnewt, &m.qmax, &m.mxstep, &m.maxcor, &m.mxhnil, &m.maxnef, &m.maxncf})
		w.i32(*v);
	for (double * v : {&m.hmin, &m.hmax_inv, &m.etamax})
		w.f64(*v);
	for (std::int32_t * v : {&m.nst, &m.nfe, &m.ncfn, &m.netf, &m.nni, &m.nsetups, &m.nhnil})
		w.i32(*v);
	for (double * v : {&m.etaqm1, &m.etaq, &m.etaqp1})
		w.f64(*v);
	for (std::int32_t * v : {&m.lrw1, &m.liw1, &m.lrw, &m.liw, &m.qu, &m.nstlp})
		w.i32(*v);
	for (double * v : {&m.h0u, &m.hu, &m.saved_tq5})
		w.f64(*v);
	w.i32(m.jcur);
	w.f64(m.tolsf);
	for (std::int32_t * v : {&m.qmax_alloc, &m.indx_acor, &m.setupNonNull, &m.sldeton})
		w.i32(*v);
	w.f64(&m.ssdat[0][0], 24);
	for (std::int32_t * v : {&m.nscon, &m.nor, &m.nrtfn})
		w.i32(*v);
	// the integrator uses no root functions: root arrays are empty
	if (w.m_mode == Walker::Read && m.nrtfn != 0)
		w.fail();
	for (double * v : {&m.tlo, &m.thi, &m.trout, &m.toutc, &m.ttol})
		w.f64(*v);
	for (std::int32_t * v : {&m.taskc, &m.irfnd, &m.nge, &m.mxgnull})
		w.i32(*v);
}

/*! The integrator's data block of a CVODE memory, or null. */
CVodeDataBlock * dataBlockOf(void * cvodeMem) {
	if (cvodeMem == nullptr)
		return nullptr;
	void * userData = nullptr;
	if (CVodeGetUserData(cvodeMem, &userData) != CV_SUCCESS || userData == nullptr)
		return nullptr;
	CVodeDataBlock * d = static_cast<CVodeDataBlock *>(userData);
	if (d->m_integrator == nullptr || d->m_cvodeMem != cvodeMem)
		return nullptr;
	return d;
}

/*! Tolerance kind of the live integrator: 1 scalar, 2 vector, 3 weight function. */
int toleranceKind(const CVodeDataBlock & d) {
	if (d.m_model != nullptr && d.m_model->hasErrorWeightsFunction())
		return 3;
	return d.m_integrator->m_absTolVec.empty() ? 1 : 2;
}

std::vector<double> values(N_Vector v) {
	const double * p = N_VGetArrayPointer(v);
	return std::vector<double>(p, p + N_VGetLength(v));
}

/*! Fills the image from CVODE's query functions and the integrator's settings. */
void capture(const CVodeDataBlock & d, MemoryImage & m) {
	void * mem = d.m_cvodeMem;
	const IntegratorSundialsCVODE & integ = *d.m_integrator;
	const std::size_t n = d.m_n;
	m.itol = toleranceKind(d);
	m.reltol = integ.m_relTol;
	m.Sabstol = integ.m_absTol;
	if (m.itol == 2)
		m.Vabstol.assign(integ.m_absTolVec.begin(), integ.m_absTolVec.begin() + n);

	int qu = 0, qcur = 0;
	double hu = 0, hcur = 0, tn = 0, hin = 0, gamma = 0, tolsf = 0;
	long int stepsSinceInit = 0;
	CVodeGetNumSteps(mem, &stepsSinceInit);
	CVodeGetCurrentTime(mem, &tn);
	if (stepsSinceInit > 0) {
		CVodeGetLastOrder(mem, &qu);
		CVodeGetCurrentOrder(mem, &qcur);
		CVodeGetLastStep(mem, &hu);
		CVodeGetCurrentStep(mem, &hcur);
		CVodeGetActualInitStep(mem, &hin);
		CVodeGetCurrentGamma(mem, &gamma);
		CVodeGetTolScaleFactor(mem, &tolsf);
	}
	else {
		// before the first step (after init() or a restore) CVODE's history is empty: its
		// interpolation divides by a step size of 0 and its weights are not computed yet; the
		// state is the integrator's own start, the next step the one CVODE will start with
		qcur = 1;
		hcur = d.m_initStep;
		if (integ.m_maxStep > 0 && hcur > integ.m_maxStep)
			hcur = integ.m_maxStep;
		if (hcur > 0 && hcur < integ.m_minStep)
			hcur = integ.m_minStep;
	}

	// Nordsieck columns z_j = h^j/j! * y^(j)(tn), from the interpolating polynomial
	N_Vector work = N_VClone(d.m_y);
	double scale = 1;
	for (int j = 0; j <= Q_MAX; ++j) {
		if (j > 0)
			scale *= hu/j;
		if (stepsSinceInit == 0 && j == 0) {
			m.zn[0] = values(d.m_y);
		}
		else if (j <= qu && CVodeGetDky(mem, tn, j, work) == CV_SUCCESS) {
			m.zn[j] = values(work);
			for (double & v : m.zn[j])
				v *= scale;
		}
		else {
			m.zn[j].assign(n, 0.0);
		}
	}
	if (stepsSinceInit > 0 && CVodeGetErrWeights(mem, work) == CV_SUCCESS)
		m.ewt = values(work);
	else
		m.ewt.assign(n, 0.0);
	if (stepsSinceInit > 0 && CVodeGetEstLocalErrors(mem, work) == CV_SUCCESS)
		m.acor = values(work);
	else
		m.acor.assign(n, 0.0);
	N_VDestroy(work);
	m.tempv.assign(n, 0.0);
	m.ftemp.assign(n, 0.0);

	m.tstopset = integ.m_stopTime != 0 ? 1 : 0;
	m.tstop = integ.m_stopTime;
	m.q = stepsSinceInit > 0 ? qu : qcur;
	m.qprime = m.next_q = qcur;
	m.L = m.q + 1;
	m.hin = hin;
	m.h = m.hscale = hu;
	m.hprime = m.next_h = hcur;
	m.eta = (hu != 0) ? hcur/hu : 1;
	m.tn = tn;
	m.tretlast = d.m_t;
	m.tau[0] = hu;
	m.gamma = gamma;
	m.nlscoef = integ.m_nonlinConvCoef != 0 ? integ.m_nonlinConvCoef : 0.1;
	m.qmax = m.qmax_alloc = m.indx_acor = integ.m_maxOrder;
	m.mxstep = integ.m_maxNumSteps;
	m.maxcor = integ.m_maxNonLinIters != 0 ? integ.m_maxNonLinIters : 3;
	m.mxhnil = 10;
	m.maxnef = 7;
	m.maxncf = 10;
	m.hmin = integ.m_minStep;
	m.hmax_inv = integ.m_maxStep > 0 ? 1/integ.m_maxStep : 0;
	m.etamax = 10;
	// counters as totals over re-initialisations
	m.nst = integ.statisticsValue(IntegratorSundialsCVODE::SK_Steps);
	m.nfe = integ.statisticsValue(IntegratorSundialsCVODE::SK_RHSEvals);
	m.ncfn = integ.statisticsValue(IntegratorSundialsCVODE::SK_ConvFails);
	m.netf = integ.statisticsValue(IntegratorSundialsCVODE::SK_ErrTestFails);
	m.nni = integ.statisticsValue(IntegratorSundialsCVODE::SK_NIters);
	m.nsetups = integ.statisticsValue(IntegratorSundialsCVODE::SK_LinSetups);
	long int lrw = 0, liw = 0, nor = 0;
	CVodeGetWorkSpace(mem, &lrw, &liw);
	CVodeGetNumStabLimOrderReds(mem, &nor);
	m.lrw1 = static_cast<std::int32_t>(n);
	m.liw1 = 1;
	m.lrw = static_cast<std::int32_t>(lrw);
	m.liw = static_cast<std::int32_t>(liw);
	m.qu = qu;
	m.h0u = hin;
	m.hu = hu;
	m.tolsf = tolsf;
	m.setupNonNull = 1;
	m.sldeton = integ.m_stabLimDet ? 1 : 0;
	m.nor = static_cast<std::int32_t>(nor);
	m.toutc = (d.m_model != nullptr) ? d.m_model->tEnd() : 0;
	m.taskc = 2;	// one step
}

bool finiteAndNotNegative(double v) {
	return std::isfinite(v) && v >= 0;
}

/*! Throws when a stored value would let the live integrator continue from an absurd state:
	time and state not finite, a next step size that is not finite, not positive (0, CVODE's own
	estimate, only before the first step), outside the integrator's limits or too small to change
	the time, a last step size beyond the maximum step, an order outside 1 to the integrator's
	maximum order, invalid tolerances or negative counters. */
void checkValues(const MemoryImage & m, const CVodeDataBlock & d) {
	const char * const FUNC_ID = "[CVodeDeserialize]";
	const IntegratorSundialsCVODE & integ = *d.m_integrator;
	if (!std::isfinite(m.tn))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid time %1 in stored integrator state.")
							 .arg(exactNumberText(m.tn)), FUNC_ID);
	for (double v : m.zn[0]) {
		if (!std::isfinite(v))
			throw ZEK::Exception("Invalid (not finite) solution values in stored integrator state.", FUNC_ID);
	}
	const bool started = m.qu > 0;
	bool stepValid = std::isfinite(m.next_h) && (m.next_h > 0 || (m.next_h == 0 && !started));
	// CVODE scales a step to its limits itself; the limits hold up to rounding
	if (integ.m_maxStep > 0 && m.next_h > integ.m_maxStep*(1 + 1e-12))
		stepValid = false;
	if (m.next_h > 0 && m.next_h < integ.m_minStep*(1 - 1e-12))
		stepValid = false;
	// a step that does not change the time would be repeated without end
	if (m.next_h > 0 && m.tn + m.next_h == m.tn)
		stepValid = false;
	if (!stepValid)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid step size %1 in stored integrator state.")
							 .arg(exactNumberText(m.next_h)), FUNC_ID);
	// the last step taken kept to the maximum step as well
	if (!finiteAndNotNegative(m.hu) || (integ.m_maxStep > 0 && m.hu > integ.m_maxStep*(1 + 1e-12)))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid step size %1 in stored integrator state.")
							 .arg(exactNumberText(m.hu)), FUNC_ID);
	// the order of the last step is 0 before the first step
	const bool lastOrderValid = m.qu >= 0 && m.qu <= integ.m_maxOrder;
	if (!lastOrderValid || m.next_q < 1 || m.next_q > integ.m_maxOrder)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid method order %1 in stored integrator state, "
												   "expected 1 to %2.").arg(lastOrderValid ? m.next_q : m.qu)
							 .arg(integ.m_maxOrder), FUNC_ID);
	if (m.qmax < 1 || m.qmax > integ.m_maxOrder)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid maximum method order %1 in stored integrator state, "
												   "expected 1 to %2.").arg(m.qmax).arg(integ.m_maxOrder), FUNC_ID);
	bool tolerancesValid = finiteAndNotNegative(m.reltol) && (m.itol != 1 || finiteAndNotNegative(m.Sabstol));
	for (double v : m.Vabstol)
		tolerancesValid = tolerancesValid && finiteAndNotNegative(v);
	if (!tolerancesValid)
		throw ZEK::Exception("Invalid tolerances in stored integrator state.", FUNC_ID);
	for (std::int32_t counter : {m.nst, m.nfe, m.ncfn, m.netf, m.nni, m.nsetups}) {
		if (counter < 0)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid step counter %1 in stored integrator state.")
								 .arg(counter), FUNC_ID);
	}
}

/*! Restores CVODE from a checked image: warm restart at the stored time and state with the
	stored next step, tolerances and counters. */
int restore(CVodeDataBlock & d, MemoryImage & m) {
	void * mem = d.m_cvodeMem;
	N_Vector y0 = N_VMake_Serial(static_cast<sunindextype>(d.m_n), m.zn[0].data(), d.m_context);
	if (y0 == nullptr)
		return -4;
	int res = CVodeReInit(mem, m.tn, y0);
	N_VDestroy(y0);
	if (res != CV_SUCCESS)
		return -4;
	if (m.itol == 1) {
		CVodeSStolerances(mem, m.reltol, m.Sabstol);
	}
	else if (m.itol == 2 && d.m_absTol != nullptr) {
		std::copy(m.Vabstol.begin(), m.Vabstol.end(), N_VGetArrayPointer(d.m_absTol));
		CVodeSVtolerances(mem, m.reltol, d.m_absTol);
	}
	// CVODE's history cannot be set: the warm restart goes on with what can, the size of the last
	// step as the first one (the next step planned before the first step: 0 lets CVODE estimate it,
	// as in the stored run) and the stored order limit
	const double h0 = m.qu > 0 && m.hu > 0 ? m.hu : m.next_h;
	CVodeSetInitStep(mem, h0);
	d.m_initStep = h0;
	CVodeSetMaxOrd(mem, m.qmax);
	std::copy(m.zn[0].begin(), m.zn[0].end(), N_VGetArrayPointer(d.m_y));
	d.m_integrator->setCounterOffsets(m.nst, m.nfe, m.nsetups, m.nni, m.ncfn, m.netf);
	d.m_lastOrder = m.qu;
	d.m_lastStep = m.hu;
	return 0;
}

} // namespace


void CVodeCheckStored(void * cvodeMem, const void * dataPtr, double t) {
	const char * const FUNC_ID = "[CVodeDeserialize]";
	CVodeDataBlock * d = dataBlockOf(cvodeMem);
	if (d == nullptr)
		throw ZEK::Exception("Invalid CVODE memory block.", FUNC_ID);
	MemoryImage m;
	// read mode only copies out of the block
	Walker w(Walker::Read, static_cast<char*>(const_cast<void*>(dataPtr)), d->m_n);
	walk(w, m, toleranceKind(*d));
	if (m.magic != MAGIC || m.version != VERSION || w.m_failed)
		throw ZEK::Exception("Invalid CVODE memory block.", FUNC_ID);
	// CVODE continues from its own time: when that is not the integrator's, the next steps run
	// from there towards the integrator's time, from -1e12 s practically for ever; at a stop
	// time the two differ by CVODE's rounding only. Checked first: an absurd time also makes
	// every step size look invalid
	const double hu = finiteAndNotNegative(m.hu) ? m.hu : 0.0;
	if (!(std::fabs(m.tn - t) <= 1e-12*(std::fabs(t) + hu) + 1e-12))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid time %1 in stored integrator state: the integrator's "
												   "stored time is %2.").arg(exactNumberText(m.tn))
							 .arg(exactNumberText(t)), FUNC_ID);
	checkValues(m, *d);
}


long cvSerializeMem(int mode, void * cvodeMem, void *& dataPtr) {
	CVodeDataBlock * d = dataBlockOf(cvodeMem);
	if (d == nullptr)
		return -4;
	const int liveItol = toleranceKind(*d);
	MemoryImage m;
	if (mode == 0) {
		capture(*d, m);
		Walker w(Walker::Write, static_cast<char*>(dataPtr), d->m_n);
		walk(w, m, liveItol);
		dataPtr = static_cast<char*>(dataPtr) + w.m_bytes;
		return static_cast<long>(w.m_bytes);
	}
	if (mode == 2) {
		// sizes only depend on the tolerance kind and n
		m.itol = liveItol;
		m.Vabstol.assign(liveItol == 2 ? d->m_n : 0, 0.0);
		for (std::vector<double> & z : m.zn)
			z.assign(d->m_n, 0.0);
		m.ewt.assign(d->m_n, 0.0);
		m.acor = m.tempv = m.ftemp = m.ewt;
		Walker w(Walker::Size, nullptr, d->m_n);
		walk(w, m, liveItol);
		return static_cast<long>(w.m_bytes);
	}
	if (mode != 1)
		return -3;
	// read everything into the image first; the memory is changed only when all fits
	Walker w(Walker::Read, static_cast<char*>(dataPtr), d->m_n);
	walk(w, m, liveItol);
	if (m.magic != MAGIC)
		return -1;
	if (m.version != VERSION)
		return -2;
	if (w.m_failed)
		return -3;
	checkValues(m, *d);
	const int res = restore(*d, m);
	if (res != 0)
		return res;
	dataPtr = static_cast<char*>(dataPtr) + w.m_bytes;
	return static_cast<long>(w.m_bytes);
}


std::size_t CVodeSerializationSize(void * cvodeMem) {
	void * unused = nullptr;
	const long size = cvSerializeMem(2, cvodeMem, unused);
	return size > 0 ? static_cast<std::size_t>(size) : 0;
}


void CVodeSerialize(void * cvodeMem, void *& dataPtr) {
	cvSerializeMem(0, cvodeMem, dataPtr);
}


int CVodeDeserialize(void * cvodeMem, void *& dataPtr) {
	const long res = cvSerializeMem(1, cvodeMem, dataPtr);
	return res < 0 ? static_cast<int>(res) : 0;
}


void serializeNVector(void *& dataPtr, N_Vector v) {
	const std::int64_t len = N_VGetLength(v);
	char * p = static_cast<char*>(dataPtr);
	std::memcpy(p, &len, 8);
	std::memcpy(p + 8, N_VGetArrayPointer(v), static_cast<std::size_t>(len)*8);
	dataPtr = p + 8 + len*8;
}


bool deserializeNVector(void *& dataPtr, N_Vector v) {
	std::int64_t len = 0;
	char * p = static_cast<char*>(dataPtr);
	std::memcpy(&len, p, 8);
	if (len != N_VGetLength(v))
		return false;
	std::memcpy(N_VGetArrayPointer(v), p + 8, static_cast<std::size_t>(len)*8);
	dataPtr = p + 8 + len*8;
	return true;
}


void registerCVodeMemorySerialization() {
	CVodeBlockSerialization functions;
	functions.size = &CVodeSerializationSize;
	functions.write = &CVodeSerialize;
	functions.read = &CVodeDeserialize;
	functions.check = &CVodeCheckStored;
	setCVodeMemorySerialization(functions);
	CVodeBlockSerialization direct;
	direct.size = &CVDlsSerializationSize;
	direct.write = &CVDlsSerialize;
	direct.read = &CVDlsDeserialize;
	setCVDlsMemorySerialization(direct);
}

} // namespace ODEKIT
