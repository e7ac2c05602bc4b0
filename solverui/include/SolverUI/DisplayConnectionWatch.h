#ifndef SolverUI_DisplayConnectionWatchH
#define SolverUI_DisplayConnectionWatchH

#include <atomic>
#include <memory>

/*! Tells, from any thread and at once, whether the X display connection the program's windows are
	on has broken (its X server ended with the desktop or remote session, or the window's client was
	killed on the server). Qt ends the process only once its GUI thread next processes events; the
	solver thread asks this watch instead, before its start row and after every step, so that a lost
	display stops the run there.

	The watch looks at the application's own connection (whatever display it was opened on), never
	at one of its own: it neither sends nor reads anything on it. The connection is lost once xcb has
	marked it broken (Qt's event reader notices the hang-up at once) or its socket reports the hang-up.
	A watch of no connection (another window system) never reports a loss.
*/
class DisplayConnectionWatch {
public:
	/*! Watches nothing. */
	DisplayConnectionWatch() = default;
	/*! Watches that xcb connection (an xcb_connection_t, not taken over: it must outlive the watch);
		null: nothing. */
	explicit DisplayConnectionWatch(void * xcbConnection);
	DisplayConnectionWatch(const DisplayConnectionWatch &) = delete;
	DisplayConnectionWatch & operator=(const DisplayConnectionWatch &) = delete;

	/*! The watch of the connection the running QGuiApplication shows its windows on (GUI thread):
		one of nothing unless that application uses the X11 platform. */
	static std::unique_ptr<DisplayConnectionWatch> ofApplication();

	/*! True when a connection is watched. */
	bool watching() const { return m_connection != nullptr; }
	/*! True once the watched connection has broken (and from then on); false while it stands and
		when nothing is watched. Thread-safe, costs at most one system call without waiting. */
	bool lost() const;

private:
	/*! The watched connection (an xcb_connection_t), or null. */
	void *						m_connection = nullptr;
	/*! The socket of that connection, or -1. */
	int							m_fd = -1;
	/*! Set once the loss was seen. */
	mutable std::atomic<bool>	m_lost{false};
};

#endif // SolverUI_DisplayConnectionWatchH
