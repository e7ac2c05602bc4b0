#include "SolverUI/MonitoringSolverFramework.h"

#include <algorithm>
#include <limits>

#include <cvode/cvode.h>

#include <ZEK/Exception.h>

#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/ModelInterface.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include "SolverUI/DisplayConnectionWatch.h"
#include "SolverUI/SolverThread.h"

MonitoringSolverFramework::MonitoringSolverFramework(SolverThread * owner) :
	ODEKIT::SolverControlFramework(nullptr),
	m_abortRequested(false),
	m_owner(owner)
{
	m_chronometer.start();
	// the abort ends the run as a stop request ends the console solver's: after the step it is in,
	// with its outputs, its check point and its own summary once it wrote a row of its own
	m_stopRequest = &m_abortRequested;
	if (m_owner != nullptr)
		m_monitorSource = [this] { return m_owner->monitorData(); };
}


double MonitoringSolverFramework::now() const {
	return m_clock ? m_clock() : m_chronometer.elapsed();
}


void MonitoringSolverFramework::setAbortRequested(bool abort) {
	QMutexLocker lock(&m_abortMutex);
	m_abortRequested.store(abort);
}


bool MonitoringSolverFramework::stopRequested() const {
	// (the window asks for the abort on a lost display only once Qt has seen it, after the start
	// row of a run that was about to write it)
	return m_abortRequested.load() || signalStopRequest().load() || displayLost();
}


bool MonitoringSolverFramework::displayLost() const {
	return m_displayWatch != nullptr && m_displayWatch->lost();
}


void MonitoringSolverFramework::writeMessage(const std::string & msg, ZEK::MessageType, const std::string &, int) {
	m_statisticsText += msg;
}


MonitorData MonitoringSolverFramework::modelMonitorData() const {
	return m_monitorSource ? m_monitorSource() : MonitorData();
}


void MonitoringSolverFramework::beforeStartRow() {
	// (nothing of the run's own is written yet: the earlier run's files and check point stay)
	if (stopRequested())
		throw ZEK::Exception("Simulation aborted on user request.", "[MonitoringSolverFramework::beforeStartRow]");
}


void MonitoringSolverFramework::writeProgress(double t, bool atOutputTime) {
	if (atOutputTime)
		return;
	if (m_lastRefresh + RefreshInterval > now())
		return;

	if (m_lastRefresh == ForceRefresh)
		m_cacheMutex.lock();
	else if (!m_cacheMutex.tryLock())
		return;	// a reader holds the cache; the next due step refreshes it
	try {
		refreshCache(t);
	}
	catch (...) {
		m_cacheMutex.unlock();
		throw;
	}
	m_cacheMutex.unlock();
	if (m_owner != nullptr)
		emit m_owner->cacheUpdated();
	m_lastRefresh = now();
}


void MonitoringSolverFramework::refreshCache(double t) {
	m_time = t;
	copyIntegratorStatistics();
	collectStatisticsText();
	copyProfiles(modelMonitorData());
	m_times.push_back(t);
}


void MonitoringSolverFramework::copyIntegratorStatistics() {
	const ODEKIT::IntegratorSundialsCVODE * cvode = dynamic_cast<const ODEKIT::IntegratorSundialsCVODE *>(m_integrator);
	if (cvode == nullptr)
		return;
	typedef ODEKIT::IntegratorSundialsCVODE CVODE;
	if (cvode->cvodeMem() != nullptr) {
		sunrealtype h = 0;
		if (CVodeGetLastStep(cvode->cvodeMem(), &h) == CV_SUCCESS)
			m_lastStepSize = h;
	}
	m_steps = static_cast<std::uint32_t>(cvode->statisticsValue(CVODE::SK_Steps));
	m_convergenceFailures = static_cast<std::uint32_t>(cvode->statisticsValue(CVODE::SK_ConvFails));
	m_errorTestFailures = static_cast<std::uint32_t>(cvode->statisticsValue(CVODE::SK_ErrTestFails));
}


void MonitoringSolverFramework::collectStatisticsText() {
	// Only the messages of this thread are collected; what other threads post meanwhile
	// still reaches the process-wide handler.
	ZEK::ScopedThreadMessageHandler collect(this);
	m_statisticsText.clear();
	// a cut log file named in the panel text only is still named in the run's closing lines
	const std::vector<std::string> namedCutLogs = m_cutLogFiles;
	// the summary file holds the statistics of the finished run only (the earlier run's until then)
	writeStatistics(false);
	m_cutLogFiles = namedCutLogs;
}


void MonitoringSolverFramework::copyProfiles(const MonitorData & data) {
	if (!data.hasProfile() || data.m_segments == nullptr)
		return;
	const std::vector<KORVINA_MODEL::ProfileLayer> & segments = *data.m_segments;
	if (m_profiles.empty()) {
		m_profiles.resize(segments.size());
		const double maxValue = std::numeric_limits<double>::max();
		const double lowestValue = std::numeric_limits<double>::lowest();
		for (std::size_t s = 0; s < segments.size(); ++s) {
			ProfileCache & p = m_profiles[s];
			const std::size_t n = segments[s].m_coordinates.size();
			p.m_coordinates = segments[s].m_coordinates;
			p.m_temperature.assign(n, 0);
			p.m_relativeHumidity.assign(n, 0);
			p.m_moistureContent.assign(n, 0);
			p.m_minTemperature.assign(n, maxValue);
			p.m_minRelativeHumidity.assign(n, maxValue);
			p.m_minMoistureContent.assign(n, maxValue);
			p.m_maxTemperature.assign(n, lowestValue);
			p.m_maxRelativeHumidity.assign(n, lowestValue);
			p.m_maxMoistureContent.assign(n, lowestValue);
		}
	}

	const std::size_t segmentCount = std::min(segments.size(), m_profiles.size());
	for (std::size_t s = 0; s < segmentCount; ++s) {
		const KORVINA_MODEL::ProfileLayer & segment = segments[s];
		ProfileCache & p = m_profiles[s];
		const std::size_t n = std::min(p.m_coordinates.size(), segment.m_elementNumbers.size());
		double integral = 0;
		for (std::size_t j = 0; j < n; ++j) {
			const unsigned int e = segment.m_elementNumbers[j];
			double value = 0;
			if (data.m_temperature != MonitorData::NoQuantity && data.state(e, data.m_temperature, value)) {
				value -= 273.15;
				p.m_temperature[j] = value;
				if (value < p.m_minTemperature[j]) p.m_minTemperature[j] = value;
				if (value > p.m_maxTemperature[j]) p.m_maxTemperature[j] = value;
			}
			if (data.m_relativeHumidity != MonitorData::NoQuantity && data.state(e, data.m_relativeHumidity, value)) {
				value *= 100;
				p.m_relativeHumidity[j] = value;
				if (value < p.m_minRelativeHumidity[j]) p.m_minRelativeHumidity[j] = value;
				if (value > p.m_maxRelativeHumidity[j]) p.m_maxRelativeHumidity[j] = value;
			}
			if (data.m_moistureMassDensity != MonitorData::NoQuantity && data.state(e, data.m_moistureMassDensity, value)) {
				p.m_moistureContent[j] = value;
				if (value < p.m_minMoistureContent[j]) p.m_minMoistureContent[j] = value;
				if (value > p.m_maxMoistureContent[j]) p.m_maxMoistureContent[j] = value;
				if (j < segment.m_volumes.size())
					integral += value*segment.m_volumes[j];
			}
		}
		if (data.m_moistureMassDensity != MonitorData::NoQuantity)
			p.m_moistureIntegral.push_back(integral);
	}
}
