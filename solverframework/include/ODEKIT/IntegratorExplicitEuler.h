#ifndef ODEKIT_IntegratorExplicitEulerH
#define ODEKIT_IntegratorExplicitEulerH

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include <ODEKIT/IntegratorInterface.h>

namespace ODEKIT {

/*! Explicit Euler steps of one fixed step size, without error control.

	The step is the model's dt0() (or m_dt), kept within m_dtMin..m_dtMax. A recoverable model error (result 1) within a step repeats the step with half the step size
	(the fixed step size stays for the following steps); when the step can no longer be made
	smaller, step() returns -2. Any other model failure returns -1.
*/
class IntegratorExplicitEuler : public IntegratorInterface {
public:
	IntegratorExplicitEuler() = default;
	~IntegratorExplicitEuler() override;

	IntegratorExplicitEuler(const IntegratorExplicitEuler &) = delete;
	IntegratorExplicitEuler & operator=(const IntegratorExplicitEuler &) = delete;

	const char * identifier() const override { return "Explicit Euler"; }
	/*! les, precond and jacobian are ignored. */
	void init(ModelInterface * model, double t0, const double * y0,
			  LESInterface * les, PrecondInterface * precond, JacobianInterface * jacobian) override;
	/*! One step; 1 success, -2 recoverable model error that smaller steps did not cure, -1 failure. */
	int step() override;
	double t() const override { return m_t; }
	double dt() const override { return m_dt; }
	const double * y_out(double t) override;
	void writeStatisticsHeader(const ZEK::Path & logDir, bool restart) override;
	void writeStatistics() override;
	void flushStatistics() override;
	void writeMetrics(double totalSeconds, std::ostream * summary) override;

	std::uint32_t numSteps() const { return m_statSteps; }
	std::uint32_t numRHSEvals() const { return m_statRHSEvals; }

	/*! Fixed step size; 0 = the model's dt0(). init() keeps it within m_dtMin..m_dtMax and
		refuses a step that is not a finite number above 0. */
	double	m_dt = 0;
	/*! Smallest step size in s; 0 = no limit. */
	double	m_dtMin = 0;
	/*! Largest step size in s; 0 = no limit. */
	double	m_dtMax = 0;

private:
	ModelInterface *		m_model = nullptr;
	std::uint32_t			m_n = 0;
	double					m_t = 0;
	/*! Size of the last step (m_dt unless a recoverable model error made it smaller). */
	double					m_lastStep = 0;
	std::vector<double>		m_y;
	std::vector<double>		m_yPrev;
	std::vector<double>		m_ydot;
	std::vector<double>		m_yOut;
	std::vector<double>		m_work;
	std::unique_ptr<std::ofstream>	m_statsStream;
	std::uint32_t			m_statSteps = 0;
	std::uint32_t			m_statRHSEvals = 0;
};

} // namespace ODEKIT

#endif // ODEKIT_IntegratorExplicitEulerH
