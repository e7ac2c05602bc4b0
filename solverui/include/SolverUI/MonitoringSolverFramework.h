#ifndef SolverUI_MonitoringSolverFrameworkH
#define SolverUI_MonitoringSolverFrameworkH

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QMutex>

#include <ZEK/Chronometer.h>
#include <ZEK/MessageHandler.h>

#include <ODEKIT/SolverControlFramework.h>

#include "SolverUI/MonitorData.h"
#include "SolverUI/ProfileCache.h"

class DisplayConnectionWatch;
class SolverThread;

/*! The solver framework of the graphical solver: the user's abort request is its stop request
	(the run ends after the step it is in, see m_stopRequest), and its progress hook, at most every
	300 ms, copies the integrator statistics, the statistics
	report and the current profiles into a cache that the window reads.

	All cache members are written and read only while m_cacheMutex is held. The worker never waits
	for the mutex: a refresh that finds it taken is skipped. As a message handler it collects the
	statistics report while the hook makes it the worker thread's own handler.
*/
class MonitoringSolverFramework : public ODEKIT::SolverControlFramework, public ZEK::MessageHandler {
public:
	/*! Milliseconds on a monotonic clock. */
	typedef std::function<double()> Clock;

	/*! Interval between two cache refreshes in ms. */
	static constexpr double RefreshInterval = 300;
	/*! Value of m_lastRefresh that forces a refresh which waits for the cache mutex. */
	static constexpr double ForceRefresh = -10000;

	/*! The framework without model; the owner (may be null) gives the model's monitor data and
		announces refreshes. Starts the chronometer. */
	explicit MonitoringSolverFramework(SolverThread * owner);

	/*! Progress hook, at the end of a step: refreshes the cache when due. Does nothing at output
		times. */
	void writeProgress(double t, bool atOutputTime) override;
	/*! An abort or a stop signal asked for while the run was set up ends it before its start row. */
	void beforeStartRow() override;
	/*! The abort flag, a stop signal (see ODEKIT::SolverControlFramework::signalStopRequest()) or
		the loss of the window's display (see setDisplayWatch()): a signal and a lost display stop the
		run at once, also before the window has seen them. */
	bool stopRequested() const override;
	/*! Makes the loss of the display that watch watches a stop request (null: none; the watch
		outlives the runs of the framework). */
	void setDisplayWatch(const DisplayConnectionWatch * watch) { m_displayWatch = watch; }
	/*! True when the watched display has gone. */
	bool displayLost() const;

	/*! Sets the abort flag: the run ends after the step it is in (one set up ends before its start row). */
	void setAbortRequested(bool abort);
	/*! The abort flag. */
	bool abortRequested() const { return m_abortRequested.load(); }

	/*! Appends the text to the statistics text. */
	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID, int verbose) override;

	/*! The monitor data of the owner's model (or of the source set with setMonitorDataSource()). */
	MonitorData modelMonitorData() const;

	/*! Replaces where the monitor data come from (used where no model exists). */
	void setMonitorDataSource(std::function<MonitorData()> source) { m_monitorSource = std::move(source); }
	/*! Replaces the clock of the refresh interval (default: the chronometer started at construction). */
	void setClock(Clock clock) { m_clock = std::move(clock); }
	/*! The clock reading in ms. */
	double now() const;

	/*! Guards all cache members below. */
	QMutex						m_cacheMutex;
	/*! Simulation time of the last refresh (s). */
	double						m_time = 0;
	/*! Last internal step size of the integrator (s, CVODE only). */
	double						m_lastStepSize = 0;
	/*! Integrator counters (CVODE only). */
	std::uint32_t				m_steps = 0;
	std::uint32_t				m_convergenceFailures = 0;
	std::uint32_t				m_errorTestFailures = 0;
	/*! The statistics report of the last refresh (UTF-8). */
	std::string					m_statisticsText;
	/*! One record per segment of the monitor data; sized at the first refresh. */
	std::vector<ProfileCache>	m_profiles;
	/*! Simulation time of every refresh (s). */
	std::vector<double>			m_times;

	/*! Clock reading at the end of the last refresh (ms); ForceRefresh forces a waiting refresh. */
	double						m_lastRefresh = 0;

private:
	/*! Copies the statistics and profiles into the cache (cache mutex held). */
	void refreshCache(double t);
	/*! Copies the integrator counters when the integrator is the CVODE one. */
	void copyIntegratorStatistics();
	/*! Collects the statistics report into m_statisticsText. */
	void collectStatisticsText();
	/*! Updates the profiles from the monitor data. */
	void copyProfiles(const MonitorData & data);

	std::atomic<bool>				m_abortRequested;
	QMutex							m_abortMutex;
	SolverThread *					m_owner;
	const DisplayConnectionWatch *	m_displayWatch = nullptr;
	ZEK::Chronometer				m_chronometer;
	Clock							m_clock;
	std::function<MonitorData()>	m_monitorSource;
};

#endif // SolverUI_MonitoringSolverFrameworkH
