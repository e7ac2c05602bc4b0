#ifndef ODEKIT_OutputSchedulerH
#define ODEKIT_OutputSchedulerH

namespace ODEKIT {

/*! Tells when the next output is due. The default schedules hourly outputs. */
class OutputScheduler {
public:
	virtual ~OutputScheduler();

	/*! The next output time after t; callers require a result strictly greater than t.
		Default: the next full hour after t (for t >= 0). */
	virtual double nextOutputTime(double t);

	/*! True when the output time tOut is due at time t: t has reached it or lies within the
		tolerance below it (1e-12 relative and absolute). Whoever writes outputs asks this, so that
		the test for a due time and the write agree; a due time is written at tOut itself (at the
		end time when it lies after the end). */
	virtual bool outputDue(double tOut, double t) const;

	/*! True when the outputs written at time t (the start of a fresh run) hold rows: t is an output
		time. Default: true, every output written is one. */
	virtual bool writesRowsAt(double t) const;

	/*! The time a due output time tOut is written at: tEnd when tOut lies within the tolerance of
		the end time tEnd on either side (the final state), else tOut. */
	double outputWriteTime(double tOut, double tEnd) const {
		return outputDue(tOut, tEnd) && outputDue(tEnd, tOut) ? tEnd : tOut;
	}

	/*! The tolerance rule of outputDue() for times counted from the same origin. */
	static bool withinOutputTolerance(double tOut, double t) { return tOut <= (1 + 1e-12) * t + 1e-12; }
};

} // namespace ODEKIT

#endif // ODEKIT_OutputSchedulerH
