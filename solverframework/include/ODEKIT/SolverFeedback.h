#ifndef ODEKIT_SolverFeedbackH
#define ODEKIT_SolverFeedbackH

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include <ZEK/Chronometer.h>

namespace ODEKIT {

class ModelInterface;

/*! The progress report of a run: console lines with simulated time, calendar date, elapsed
	wall-clock time, mean and current speed and the estimated time to completion, and rows in
	progress.tsv.
*/
class SolverFeedback {
public:
	SolverFeedback() = default;

	/*! Stores the arguments, writes the header of the progress stream (when given) and starts
		the chronometer. The stream and the model are borrowed. */
	void setup(std::ostream * progressStream, double tStart, double tEnd, const std::string & headerText,
			   double realtimeOffset, double simtimeStart, ModelInterface * model);
	/*! Writes a progress line (at most two per second) and, unless timer-driven, a progress row. */
	void writeFeedback(double t, bool timerDriven);
	/*! Writes a timer-driven line when 15 s of wall-clock time have passed since the last one. */
	void writeFeedbackIfDue(double t);
	/*! Sets the simulation time the mean speed counts from and the real-time offset (the model
		calls it when its first time arrives, which differs from t0 on a continued run). */
	void resetReference(double simtimeStart, double realtimeOffset);

	/*! Estimated remaining wall-clock time in seconds; -1 = unknown. */
	double etc() const { return m_etc; }
	/*! Number of report calls so far. */
	std::size_t historySize() const { return m_history.size(); }

	std::string		m_headerText;
	double			m_tStart = 0;
	double			m_tEnd = 0;
	std::ostream *	m_progressStream = nullptr;

protected:
	/*! Seconds of the chronometer; tests replace the clock. */
	virtual double elapsedSeconds() const;

private:
	ZEK::Chronometer	m_clock;
	double				m_realtimeOffset = 0;
	double				m_simtimeStart = 0;
	double				m_nextDueReport = 15;
	double				m_lastRealtime = 0;
	double				m_lastLineRealtime = 0;
	double				m_lastSimtime = 0;
	double				m_etc = -1;
	int					m_linesUntilHeader = 41;
	/*! (realtime, simulation time) per report call. */
	std::vector<std::pair<double, double>>	m_history;
	ModelInterface *	m_model = nullptr;
};

} // namespace ODEKIT

#endif // ODEKIT_SolverFeedbackH
