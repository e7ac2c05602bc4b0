#ifndef SolverUI_DisplayConnectionWatchH
#define SolverUI_DisplayConnectionWatchH

#include <atomic>
#include <memory>
#include <string>

/*! Tells, from any thread and at once, whether the X display of the program has gone (its X server
	ended with the desktop or remote session). Qt learns of a broken display connection only when its
	GUI thread next processes events, and then ends the process; the solver thread asks this watch
	instead, before its start row and after every step, so that a display that has gone stops the run
	there.

	The watch holds a connection of its own to the display, on which nothing is sent or read: its
	socket reports the hang-up as soon as the server has closed it. A watch that could not connect
	(no X display, another window system) watches nothing and never reports a loss.
*/
class DisplayConnectionWatch {
public:
	/*! Watches nothing. */
	DisplayConnectionWatch() = default;
	/*! Watches the X display of that name (empty: the one DISPLAY names). */
	explicit DisplayConnectionWatch(const std::string & displayName);
	~DisplayConnectionWatch();
	DisplayConnectionWatch(const DisplayConnectionWatch &) = delete;
	DisplayConnectionWatch & operator=(const DisplayConnectionWatch &) = delete;

	/*! The watch of the display the running QGuiApplication shows its windows on (GUI thread): one of
		nothing unless that application uses the X11 platform. */
	static std::unique_ptr<DisplayConnectionWatch> ofApplication();

	/*! True when a display is watched. */
	bool watching() const { return m_fd >= 0; }
	/*! True once the watched display has gone (and from then on); false while it is there and when
		nothing is watched. Thread-safe, costs one system call without waiting. */
	bool lost() const;

private:
	/*! The connection of the watch (an xcb_connection_t), or null. */
	void *						m_connection = nullptr;
	/*! The socket of that connection, or -1. */
	int							m_fd = -1;
	/*! Set once the loss was seen. */
	mutable std::atomic<bool>	m_lost{false};
};

#endif // SolverUI_DisplayConnectionWatchH
