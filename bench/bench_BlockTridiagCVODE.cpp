// CVODE on a 1D grid with two coupled unknowns per element (nonlinear diffusion of both plus an
// exchange between them), integrated over one hour with the block-tridiagonal linear solver
// (Jacobian by three groups of blocks: 6 evaluations) and with the band solver (CVODE's own
// band difference quotients, half bandwidth 3 in element-wise numbering: 7 evaluations).
// Counters: steps, right-hand side evaluations in all (integrator plus Jacobians), evaluations
// per Jacobian and the wall time per step in microseconds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/LESBand.h>
#include <ODEKIT/LESBTridiag.h>
#include <ODEKIT/ModelInterface.h>

#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>

namespace {

/*! Keeps the integrators' progress messages off the benchmark output. */
class SilentHandler : public ZEK::MessageHandler {
public:
	SilentHandler() : m_previous(ZEK::MessageRouter::instance().active()) {
		ZEK::MessageRouter::instance().setActive(this);
	}
	~SilentHandler() override { ZEK::MessageRouter::instance().setActive(m_previous); }
	void writeMessage(const std::string &, ZEK::MessageType, const std::string &, int) override {}
private:
	ZEK::MessageHandler * m_previous;
};

/*! Two quantities diffusing along a line, driven from the left end, exchanging in every element. */
class CoupledLineModel : public ODEKIT::ModelInterface {
public:
	explicit CoupledLineModel(unsigned int elements) : m_ne(elements), m_y0(2*elements), m_y(2*elements) {
		for (unsigned int e = 0; e < elements; ++e) {
			m_y0[2*e] = 1.0;
			m_y0[2*e + 1] = 1.1;
		}
	}
	unsigned int n() const override { return 2*m_ne; }
	const double * y0() const override { return m_y0.data(); }
	double t0() const override { return 0; }
	double dt0() const override { return 1; }
	double tEnd() const override { return 3600; }
	int setTime(double t) override { m_t = t; return 0; }
	double t() const override { return m_t; }
	int setY(const double * y) override { m_y.assign(y, y + n()); return 0; }
	int ydot(double * ydot) override {
		if (ydot == nullptr)
			return 0;
		const double * y = m_y.data();
		for (unsigned int e = 0; e < m_ne; ++e)
			for (unsigned int c = 0; c < 2; ++c) {
				const unsigned int i = 2*e + c;
				double f = 0;
				if (e > 0)
					f += flux(y[i], y[i-2], c);
				else
					f += 2*m_k[c]*(m_boundary[c] - y[i]);
				if (e + 1 < m_ne)
					f += flux(y[i], y[i+2], c);
				f += (c == 0 ? -1.0 : 1.0)*0.005*(y[2*e] - y[2*e + 1]);
				ydot[i] = f;
			}
		return 0;
	}
private:
	double flux(double ya, double yb, unsigned int c) const { return m_k[c]*(1 + 0.2*(ya + yb))*(yb - ya); }
	unsigned int		m_ne;
	std::vector<double>	m_y0;
	std::vector<double>	m_y;
	double				m_t = 0;
	double				m_k[2] = {0.02, 0.01};
	double				m_boundary[2] = {2.0, 1.5};
};

template <typename LES>
void integrate(benchmark::State & state, LES & les, CoupledLineModel & model) {
	double seconds = 0;
	int steps = 0, rhsEvals = 0, jacEvals = 0;
	for (auto _ : state) {
		ODEKIT::IntegratorSundialsCVODE cvode;
		const auto start = std::chrono::steady_clock::now();
		cvode.init(&model, 0, model.y0(), &les, nullptr, nullptr);
		while (cvode.t() < model.tEnd())
			if (cvode.step() != 1)
				state.SkipWithError("integrator step failed");
		seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		les.updateCounters();
		steps = cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_Steps);
		rhsEvals = cvode.statisticsValue(ODEKIT::IntegratorSundialsCVODE::SK_RHSEvals) + les.numRHSEvals();
		jacEvals = les.numJacEvals();
	}
	state.counters["steps"] = steps;
	state.counters["rhs_evals"] = rhsEvals;
	state.counters["rhs_per_jacobian"] = jacEvals > 0 ? static_cast<double>(les.numRHSEvals())/jacEvals : 0;
	state.counters["us_per_step"] = 1e6*seconds/(static_cast<double>(state.iterations())*steps);
}

void BM_CVODE_BlockTridiag(benchmark::State & state) {
	SilentHandler silent;
	const unsigned int elements = static_cast<unsigned int>(state.range(0));
	CoupledLineModel model(elements);
	ODEKIT::LESBTridiag les(static_cast<int>(elements), 2);
	integrate(state, les, model);
}

void BM_CVODE_Band(benchmark::State & state) {
	SilentHandler silent;
	const unsigned int elements = static_cast<unsigned int>(state.range(0));
	CoupledLineModel model(elements);
	ODEKIT::LESBand les(3, 3);
	integrate(state, les, model);
}

} // namespace

BENCHMARK(BM_CVODE_BlockTridiag)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CVODE_Band)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
