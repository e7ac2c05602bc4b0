#include "KorDisplayLossCrashGuard.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>


#include <Panelo/Directories.h>

#ifdef KORVINA_HAVE_XLIB
#include <QX11Info>

#include <X11/Xlib.h>
#include <xcb/xcb.h>
#endif

namespace {

// Everything the fault handler reads is set up before it is installed: it allocates nothing and
// calls only async-signal-safe functions.

/*! Guards alive (the outermost installs and restores the handlers). */
int depth = 0;
/*! The message and its length. */
char message[512];
std::size_t messageLength = 0;
/*! The X server's socket path of the guarded display (empty: none known). */
char socketPath[sizeof(sockaddr_un::sun_path)];
std::size_t socketPathLength = 0;
/*! The application's own connection to the display (-1: none yet). */
int applicationFd = -1;
/*! File descriptors below it are looked at for connections to the server. */
int descriptorLimit = 1024;

struct sigaction previousSegv;
struct sigaction previousBus;
struct sigaction previousPipe;
bool handlersInstalled = false;

/*! An alternate stack of the guard's own, when the thread has none: a fault of a stack overflow
	could not run the handler on the stack that overflowed. */
alignas(16) char alternateStack[64 * 1024];
stack_t previousStack;
bool ownStackInstalled = false;

#ifdef KORVINA_HAVE_XLIB
XIOErrorHandler previousIoErrorHandler = nullptr;
#endif

void writeMessageAndExit() {
	std::size_t written = 0;
	while (written < messageLength) {
		const ssize_t n = ::write(STDERR_FILENO, message + written, messageLength - written);
		if (n <= 0 && errno != EINTR)
			break;
		if (n > 0)
			written += std::size_t(n);
	}
	::_exit(1);
}


void restoreHandlers() {
	if (!handlersInstalled)
		return;
	::sigaction(SIGSEGV, &previousSegv, nullptr);
	::sigaction(SIGBUS, &previousBus, nullptr);
	::sigaction(SIGPIPE, &previousPipe, nullptr);
	handlersInstalled = false;
}


void onFault(int signal, siginfo_t * info, void *) {
	if (KorDisplayLossCrashGuard::displayLost())
		writeMessageAndExit();
	// a fault of its own: the handler before gets it when the instruction faults again (a signal
	// sent or a write to a closed pipe once this handler returns)
	restoreHandlers();
	if (signal == SIGPIPE || info == nullptr || info->si_code <= 0)
		::raise(signal);
}


bool hungUp(int fd) {
	pollfd p = {};
	p.fd = fd;
	p.events = POLLRDHUP;
	return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
}


/*! True when the socket is connected to the server's socket (named by path or in the abstract
	namespace, as xcb tries first). */
bool connectedToServer(int fd) {
	struct stat st;
	if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
		return false;
	sockaddr_un address;
	socklen_t length = sizeof(address);
	std::memset(&address, 0, sizeof(address));
	if (::getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0 || address.sun_family != AF_UNIX)
		return false;
	const char * path = address.sun_path;
	std::size_t pathLength = length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
	if (pathLength > 0 && path[0] == '\0') {
		++path;
		--pathLength;
	}
	while (pathLength > 0 && path[pathLength - 1] == '\0')
		--pathLength;
	return pathLength == socketPathLength && std::memcmp(path, socketPath, pathLength) == 0;
}


/*! True when the server takes no connection: neither its abstract socket nor its socket file. */
bool serverGone() {
	bool gone = true;
	for (int abstract = 1; abstract >= 0 && gone; --abstract) {
		const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		if (fd < 0)
			return false;
		sockaddr_un address;
		std::memset(&address, 0, sizeof(address));
		address.sun_family = AF_UNIX;
		std::memcpy(address.sun_path + abstract, socketPath, socketPathLength);
		const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + abstract + socketPathLength);
		if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0)
			gone = false;
		else if (errno != ECONNREFUSED && errno != ENOENT)
			gone = false;	// not known to be gone (e.g. a full backlog)
		::close(fd);
	}
	return gone;
}


#ifdef KORVINA_HAVE_XLIB
/*! Xlib's default ends the program with a message that names no program. */
int onIoError(Display *) {
	writeMessageAndExit();
	return 0;
}
#endif

} // namespace


KorDisplayLossCrashGuard::KorDisplayLossCrashGuard() {
	std::string display;
#ifdef KORVINA_HAVE_XLIB
	if (QX11Info::isPlatformX11() && QX11Info::display() != nullptr)
		display = DisplayString(QX11Info::display());
#endif
	if (display.empty()) {
		const char * name = std::getenv("DISPLAY");
		display = name != nullptr ? name : "";
	}
	install(lossMessage(Panelo::Directories::appname.toStdString(), display), Panelo::XDisplayName(display));
}


KorDisplayLossCrashGuard::KorDisplayLossCrashGuard(const std::string & message, const Panelo::XDisplayName & display) {
	install(message, display);
}


KorDisplayLossCrashGuard::~KorDisplayLossCrashGuard() {
	release();
}


void KorDisplayLossCrashGuard::install(const std::string & text, const Panelo::XDisplayName & display) {
	m_guarding = true;
	if (depth++ > 0)
		return;

	const std::string line = text + "\n";
	messageLength = std::min(line.size(), sizeof(message));
	std::memcpy(message, line.data(), messageLength);
	const std::string path = display.serverSocketPath();
	socketPathLength = std::min(path.size(), sizeof(socketPath) - 1);
	std::memcpy(socketPath, path.data(), socketPathLength);
	socketPath[socketPathLength] = '\0';
	rlimit limit;
	descriptorLimit = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
		? int(std::min<rlim_t>(limit.rlim_cur, 65536)) : 1024;
	applicationFd = -1;
#ifdef KORVINA_HAVE_XLIB
	if (QX11Info::isPlatformX11() && QX11Info::connection() != nullptr)
		applicationFd = xcb_get_file_descriptor(QX11Info::connection());
	previousIoErrorHandler = XSetIOErrorHandler(&onIoError);
#endif

	stack_t current;
	if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
		stack_t own = {};
		own.ss_sp = alternateStack;
		own.ss_size = sizeof(alternateStack);
		ownStackInstalled = ::sigaltstack(&own, &previousStack) == 0;
	}
	struct sigaction action;
	std::memset(&action, 0, sizeof(action));
	action.sa_sigaction = &onFault;
	action.sa_flags = SA_SIGINFO | SA_ONSTACK;
	sigemptyset(&action.sa_mask);
	::sigaction(SIGSEGV, &action, &previousSegv);
	::sigaction(SIGBUS, &action, &previousBus);
	// a write on the connection the server closed (the client killed on it) would end the program
	// without a word
	::sigaction(SIGPIPE, &action, &previousPipe);
	handlersInstalled = true;
}


void KorDisplayLossCrashGuard::release() {
	if (!m_guarding)
		return;
	m_guarding = false;
	if (--depth > 0)
		return;
	restoreHandlers();
	if (ownStackInstalled) {
		::sigaltstack(&previousStack, nullptr);
		ownStackInstalled = false;
	}
#ifdef KORVINA_HAVE_XLIB
	// Qt puts its own in place once it has opened the display: that one stays
	const XIOErrorHandler current = XSetIOErrorHandler(previousIoErrorHandler);
	if (current != &onIoError)
		XSetIOErrorHandler(current);
	previousIoErrorHandler = nullptr;
#endif
	applicationFd = -1;
}


std::string KorDisplayLossCrashGuard::lossMessage(const std::string & program, const std::string & display) {
	return program + " ended: the display '" + display + "' was lost.";
}


bool KorDisplayLossCrashGuard::displayLost() {
#ifdef KORVINA_HAVE_XLIB
	if (applicationFd >= 0 && hungUp(applicationFd))
		return true;
#endif
	if (socketPathLength == 0)
		return false;
	// while the application object connects, its connection is only known by its peer
	for (int fd = 0; fd < descriptorLimit; ++fd)
		if (fd != applicationFd && connectedToServer(fd) && hungUp(fd))
			return true;
	return serverGone();
}
