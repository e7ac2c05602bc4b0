#ifndef ODEKIT_StatisticsContinuationH
#define ODEKIT_StatisticsContinuationH

namespace ODEKIT {

/*! While it lives, the statistics files this thread continues (openStatisticsFile() with restart)
	are a continuation from the check point at time t: of the earlier runs' rows they keep those up
	to t (by their first column, the time), the rows a run stopped after that check point wrote
	give way to the continuation's own. The earlier file stays aside while the file is written:
	a continuation that fails before its first output gives the file back as it was (see
	keepEarlierLogFiles()). A time that is not a number sets no check point (the files are
	continued after their last whole row). */
class StatisticsContinuation {
public:
	explicit StatisticsContinuation(double t);
	~StatisticsContinuation();

	StatisticsContinuation(const StatisticsContinuation &) = delete;
	StatisticsContinuation & operator=(const StatisticsContinuation &) = delete;

	/*! The check point time of the innermost continuation alive in this thread; not a number
		when there is none. */
	static double checkPointTime();

private:
	/*! The check point time of the continuation this one is nested in. */
	double	m_enclosing;
};

} // namespace ODEKIT

#endif // ODEKIT_StatisticsContinuationH
