#ifndef ODEKIT_TestModelsH
#define ODEKIT_TestModelsH

#include <cmath>
#include <functional>
#include <vector>

#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/LESInterface.h>
#include <ODEKIT/ModelInterface.h>
#include <ODEKIT/OutputScheduler.h>

namespace ODEKIT_Test {

/*! A linear ODE system y' = A*y (+ nothing) with an exact solution supplied by subclasses.
	Counts the calls and can fail on demand: the evaluation with number m_failAtEval (counted
	from 1 over all ydot calls) returns m_failCode.
*/
class LinearTestModel : public ODEKIT::ModelInterface {
public:
	explicit LinearTestModel(unsigned int n) : m_y0(n, 1.0), m_y(n, 0.0) {}

	unsigned int n() const override { return static_cast<unsigned int>(m_y0.size()); }
	const double * y0() const override { return m_y0.data(); }
	double t0() const override { return m_t0; }
	double dt0() const override { return m_dt0; }
	double tEnd() const override { return m_tEnd; }
	int setTime(double t) override { m_t = t; return 0; }
	double t() const override { return m_t; }
	int setY(const double * y) override {
		++m_setYCalls;
		m_y.assign(y, y + n());
		return 0;
	}
	int ydot(double * ydot) override {
		++m_ydotCalls;
		if (m_failAtEval != 0 && m_ydotCalls == m_failAtEval)
			return m_failCode;
		if (m_failAfterTime > 0 && m_t > m_failAfterTime)
			return m_failCode;
		if (ydot != nullptr)
			rhs(m_t, m_y.data(), ydot);
		return 0;
	}

	/*! f(t, y). */
	virtual void rhs(double t, const double * y, double * ydot) const = 0;
	/*! Exact solution of component i at time t. */
	virtual double exact(unsigned int i, double t) const = 0;

	void writeOutputs(double t, const double * y) override {
		m_outputTimes.push_back(t);
		m_outputValues.push_back(std::vector<double>(y, y + n()));
	}
	void finalizeOutputs() override { ++m_finalizeCalls; }
	void stepCompleted(double t, const double * y) override {
		m_stepTimes.push_back(t);
		m_maxStepError = std::max(m_maxStepError, maxRelError(t, y));
	}

	ODEKIT::IntegratorInterface * integratorInterface() override { return m_integrator; }
	ODEKIT::LESInterface * lesInterface() override { return m_les; }
	ODEKIT::OutputScheduler * outputScheduler() override { return m_scheduler; }

	/*! Largest absolute deviation from the exact solution over all components at time t. */
	double maxAbsError(double t, const double * y) const {
		double err = 0;
		for (unsigned int i = 0; i < n(); ++i)
			err = std::max(err, std::fabs(y[i] - exact(i, t)));
		return err;
	}

	/*! Largest relative deviation from the exact solution over all components at time t. */
	double maxRelError(double t, const double * y) const {
		double err = 0;
		for (unsigned int i = 0; i < n(); ++i) {
			double ex = exact(i, t);
			err = std::max(err, std::fabs(y[i] - ex)/std::max(std::fabs(ex), 1e-12));
		}
		return err;
	}

	std::vector<double>					m_y0;
	std::vector<double>					m_y;
	double								m_t0 = 0;
	double								m_dt0 = 1;
	double								m_tEnd = 36000;
	double								m_t = 0;
	unsigned int						m_failAtEval = 0;
	double								m_failAfterTime = 0;
	int									m_failCode = 1;
	unsigned int						m_ydotCalls = 0;
	unsigned int						m_setYCalls = 0;
	unsigned int						m_finalizeCalls = 0;
	std::vector<double>					m_outputTimes;
	std::vector<std::vector<double>>	m_outputValues;
	std::vector<double>					m_stepTimes;
	/*! Largest relative error at the ends of the steps. */
	double								m_maxStepError = 0;
	ODEKIT::IntegratorInterface *		m_integrator = nullptr;
	ODEKIT::LESInterface *				m_les = nullptr;
	ODEKIT::OutputScheduler *			m_scheduler = nullptr;
};


/*! y_i' = -k_i*y_i with rates k_i = k, 2k, 3k, ... */
class DecayModel : public LinearTestModel {
public:
	DecayModel(unsigned int n, double k) : LinearTestModel(n), m_k(k) {}
	double rate(unsigned int i) const { return m_k*(i + 1); }
	void rhs(double /*t*/, const double * y, double * ydot) const override {
		for (unsigned int i = 0; i < n(); ++i)
			ydot[i] = -rate(i)*y[i];
	}
	double exact(unsigned int i, double t) const override {
		return m_y0[i]*std::exp(-rate(i)*(t - m_t0));
	}
	double m_k;
};


/*! 1D diffusion on n cells between two boundaries held at 0; the start profile is the slowest
	eigenmode of the discrete operator, so the exact solution is that profile times exp(lambda*t). */
class DiffusionModel : public LinearTestModel {
public:
	DiffusionModel(unsigned int n, double D, double length) :
		LinearTestModel(n), m_D(D), m_dx(length/n)
	{
		const double pi = std::acos(-1.0);
		// cell centres x_i = (i + 0.5)*dx with ghost cells -y_0 and -y_{n-1} at the walls is an
		// odd extension: eigenvector sin(pi*x/L) with eigenvalue -4D/dx^2 sin^2(pi*dx/(2L))
		for (unsigned int i = 0; i < n; ++i)
			m_y0[i] = std::sin(pi*(i + 0.5)*m_dx/length);
		double s = std::sin(pi*m_dx/(2*length));
		m_lambda = -4*D/(m_dx*m_dx)*s*s;
	}
	void rhs(double /*t*/, const double * y, double * ydot) const override {
		const unsigned int N = n();
		const double c = m_D/(m_dx*m_dx);
		for (unsigned int i = 0; i < N; ++i) {
			double left = i > 0 ? y[i - 1] : -y[0];
			double right = i + 1 < N ? y[i + 1] : -y[N - 1];
			ydot[i] = c*(left - 2*y[i] + right);
		}
	}
	double exact(unsigned int i, double t) const override {
		return m_y0[i]*std::exp(m_lambda*(t - m_t0));
	}
	double m_D;
	double m_dx;
	double m_lambda;
};

/*! y_i' = -k_i*(y_i - F(t)) with a forcing F that is 0 until m_switchTime and then a square wave
	of period m_period between -1 and 1. The jumps of the forcing keep CVODE in a phase of small,
	low-order steps after a smooth phase of long steps. The exact solution is marched piecewise. */
class SquareWaveModel : public LinearTestModel {
public:
	SquareWaveModel(unsigned int n, double k, double switchTime, double period) :
		LinearTestModel(n), m_k(k), m_switchTime(switchTime), m_period(period)
	{
	}
	double rate(unsigned int i) const { return m_k*(i + 1); }
	double forcing(double t) const {
		if (t < m_switchTime)
			return 0;
		double phase = std::fmod(t - m_switchTime, m_period);
		return phase < 0.5*m_period ? 1 : -1;
	}
	void rhs(double t, const double * y, double * ydot) const override {
		double F = forcing(t);
		for (unsigned int i = 0; i < n(); ++i)
			ydot[i] = -rate(i)*(y[i] - F);
	}
	double exact(unsigned int i, double t) const override {
		// piecewise constant forcing: relax towards F on every interval
		double y = m_y0[i];
		double a = m_t0;
		double k = rate(i);
		while (a < t) {
			double b;
			if (a < m_switchTime)
				b = std::min(t, m_switchTime);
			else
				b = std::min(t, m_switchTime + (std::floor((a - m_switchTime)/(0.5*m_period) + 1e-12) + 1)*0.5*m_period);
			double F = forcing(0.5*(a + b));
			y = F + (y - F)*std::exp(-k*(b - a));
			a = b;
		}
		return y;
	}
	double m_k;
	double m_switchTime;
	double m_period;
};

} // namespace ODEKIT_Test

#endif // ODEKIT_TestModelsH
