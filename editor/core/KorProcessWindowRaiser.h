#ifndef KorProcessWindowRaiserH
#define KorProcessWindowRaiserH

#include <QtGlobal>

/*! Brings the main window of another program's process to the front. */
class KorProcessWindowRaiser {
public:
	/*! Asks the window manager to activate the first visible top-level window without owner that
		the process shows (its "_NET_WM_PID"). Works on X11 only (EWMH "_NET_ACTIVE_WINDOW"
		request); elsewhere, and when the process shows no such window, nothing happens.
		True when a request was sent.
	*/
	static bool raise(qint64 processId);
};

#endif // KorProcessWindowRaiserH
