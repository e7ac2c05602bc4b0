/*
 * Scopes a check point time to an object's lifetime on its thread; nested objects put the
 * enclosing time back when they end.
 */
#include "ODEKIT/StatisticsContinuation.h"

#include <limits>

namespace ODEKIT {

namespace {

double & currentCheckPointTime() {
	// NaN while no object is alive: openStatisticsFile() then continues without cutting rows.
	thread_local double t = std::numeric_limits<double>::quiet_NaN();
	return t;
}

} // namespace


StatisticsContinuation::StatisticsContinuation(double t) :
	m_enclosing(currentCheckPointTime())
{
	currentCheckPointTime() = t;
}


StatisticsContinuation::~StatisticsContinuation() {
	currentCheckPointTime() = m_enclosing;
}


double StatisticsContinuation::checkPointTime() {
	return currentCheckPointTime();
}

} // namespace ODEKIT
