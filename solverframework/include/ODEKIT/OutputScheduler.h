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
};

} // namespace ODEKIT

#endif // ODEKIT_OutputSchedulerH
