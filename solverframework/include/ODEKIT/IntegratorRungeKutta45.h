#ifndef ODEKIT_IntegratorRungeKutta45H
#define ODEKIT_IntegratorRungeKutta45H

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include <ODEKIT/IntegratorErrorControlled.h>

namespace ODEKIT {

/*! Explicit embedded Runge-Kutta integrator (Dormand-Prince 5(4), first same as last) with a
	proportional-integral step-size rule. Advances with the fifth-order solution.

	A rejected attempt is repeated with a smaller step: an error norm above 1 or not a number,
	and a recoverable model error (result 1, the step is halved). A model abort (result 2) and a
	step that can no longer be made smaller end the integration with an exception.
*/
class IntegratorRungeKutta45 : public IntegratorErrorControlled {
public:
	/*! dt: size of the first step; 0 = the model's dt0(). */
	explicit IntegratorRungeKutta45(double dt = 0);
	~IntegratorRungeKutta45() override;

	IntegratorRungeKutta45(const IntegratorRungeKutta45 &) = delete;
	IntegratorRungeKutta45 & operator=(const IntegratorRungeKutta45 &) = delete;

	const char * identifier() const override { return "Runge-Kutta (RK45)"; }
	/*! les, precond and jacobian are ignored. */
	void init(ModelInterface * model, double t0, const double * y0,
			  LESInterface * les, PrecondInterface * precond, JacobianInterface * jacobian) override;
	/*! One accepted step; 1, or -2 / -1 when restoring the model state failed. */
	int step() override;
	double t() const override { return m_t; }
	/*! Size of the last accepted step. */
	double dt() const override { return m_dt; }
	const double * y_out(double t) override;
	void writeStatisticsHeader(const ZEK::Path & logDir, bool restart) override;
	void writeStatistics() override;
	void flushStatistics() override;
	void writeMetrics(double totalSeconds, std::ostream * summary) override;

	/*! Proposed size of the next attempt. */
	double dtNext() const { return m_dtNext; }
	std::uint32_t numSteps() const { return m_statSteps; }
	std::uint32_t numRHSEvals() const { return m_statRHSEvals; }
	std::uint32_t numRejected() const { return m_statRejected; }

	/*! Largest step size in seconds. */
	double	m_dtMax = 3600;

private:
	/*! Evaluates f(t, y) into k; result of the first failing model call, else 0. */
	int evaluate(double t, const double * y, double * k);
	/*! Step-size rule; true when the attempt must be repeated. */
	bool adjustStepSize(double err);

	ModelInterface *		m_model = nullptr;
	std::uint32_t			m_n = 0;
	double					m_t = 0;
	double					m_dt = 0;
	double					m_dtNext = 0;
	std::vector<double>		m_y;
	std::vector<double>		m_yn;
	std::vector<double>		m_yNew;
	std::vector<double>		m_yOut;
	std::vector<double>		m_k1;
	std::vector<double>		m_k7;
	std::vector<double>		m_k2;
	std::vector<double>		m_k3;
	std::vector<double>		m_k4;
	std::vector<double>		m_k5;
	std::vector<double>		m_k6;
	std::vector<double>		m_e;
	std::unique_ptr<std::ofstream>	m_statsStream;
	std::uint32_t			m_statSteps = 0;
	std::uint32_t			m_statRHSEvals = 0;
	std::uint32_t			m_statRejected = 0;
	double					m_errPrev = 1e-20;
};

} // namespace ODEKIT

#endif // ODEKIT_IntegratorRungeKutta45H
