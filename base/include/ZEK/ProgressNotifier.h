#ifndef ZEK_ProgressNotifierH
#define ZEK_ProgressNotifierH

namespace ZEK {

/*! Receives progress notifications of long-running readers.
	Both operations do nothing by default; receivers override what they need.
*/
class ProgressNotifier {
public:
	virtual ~ProgressNotifier() {}
	/*! Progress with the fraction (0..1) of the work done so far. */
	virtual void notify(double /*fraction*/) {}
	/*! Progress without a known fraction. */
	virtual void notify() {}
};

} // namespace ZEK

#endif // ZEK_ProgressNotifierH
