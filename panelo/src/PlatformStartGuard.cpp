#include "Panelo/PlatformStartGuard.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QString>

#include "Panelo/AuthorizationFileLook.h"
#include "Panelo/PipedAuthorization.h"
#include "Panelo/DisplayWatchdog.h"
#include "Panelo/WaylandDisplayAnswer.h"
#include "Panelo/XDisplayAnswer.h"
#include "Panelo/XDisplayName.h"

namespace {

QtMessageHandler previousHandler = nullptr;
/*! What Qt has said while the application object is made (its threads may say it too). */
std::vector<std::string> qtTexts;
std::mutex qtTextsMutex;
/*! The platform Qt starts (and the list it tries) and the display it connects to, as the arguments
	and the environment name them. */
bool platformIsX11 = true;
std::string platformNames;
Panelo::XDisplayName displayName;
/*! The display answered the guard before Qt connected to it. */
bool displayAnswered = false;
/*! Its server refused the guard or has not the screen named. */
Panelo::PlatformStartGuard::DisplayState displayRefusal = Panelo::PlatformStartGuard::NotReached;
/*! The server's words when it refused the guard for another reason than the authorization. */
std::string displayRefusalReason;
/*! The file of no name the cookies of a pipe XAUTHORITY named are kept in (empty: none). */
std::string keptCookies;
/*! True while a guard guards the making of the application object (its handler is called on Qt's
	threads too). */
std::atomic<bool> guarding{ false };
/*! The program's name, as its first argument gives it. */
std::string programName;

/*! The argument without the second dash of "--name". */
const char * optionName(const char * arg) {
	return std::strncmp(arg, "--", 2) == 0 ? arg + 1 : arg;
}

/*! True for one of the options whose value the application object takes from the arguments before
	the platform sees them (the value is no option of its own then). */
bool isApplicationOptionWithValue(const char * name) {
	for (const char * option : { "-platformpluginpath", "-platform", "-platformtheme", "-qwindowgeometry",
			"-qwindowtitle", "-qwindowicon", "-geometry", "-title", "-icon" })
		if (std::strcmp(name, option) == 0)
			return true;
	return false;
}

/*! What the application object leaves of the arguments for the platform (the program's name
	first), the value of the last "-platform" (null: none) and of the last "-platformpluginpath"
	(null: none). */
std::vector<const char *> platformArguments(int argc, char * argv[], const char *& platform, const char *& pluginPath) {
	std::vector<const char *> rest;
	platform = nullptr;
	pluginPath = nullptr;
	for (int i = 1; i < argc; ++i) {
		const char * arg = argv[i];
		if (arg == nullptr)
			continue;
		const char * name = optionName(arg);
		if (name[0] == '-' && isApplicationOptionWithValue(name)) {
			if (++i < argc && std::strcmp(name, "-platform") == 0)
				platform = argv[i];
			else if (i < argc && std::strcmp(name, "-platformpluginpath") == 0)
				pluginPath = argv[i];
			continue;
		}
		rest.push_back(arg);
	}
	return rest;
}

/*! The platforms "-platform" (the last; an empty one names one platform, of no name) or else
	QT_QPA_PLATFORM (an empty one names none) name for Qt to try (null: none named). */
const char * namedPlatforms(int argc, char * argv[]) {
	const char * platform = nullptr;
	const char * pluginPath = nullptr;
	platformArguments(argc, argv, platform, pluginPath);
	if (platform == nullptr) {
		platform = std::getenv("QT_QPA_PLATFORM");
		if (platform != nullptr && *platform == '\0')
			platform = nullptr;
	}
	return platform;
}

/*! The names of the platforms (a list of names separated by ';', each perhaps with ":arguments"),
	in the order Qt tries them, in its small letters. */
std::vector<std::string> platformList(const std::string & names) {
	std::vector<std::string> list;
	std::size_t begin = 0;
	while (begin <= names.size()) {
		std::size_t end = names.find(';', begin);
		if (end == std::string::npos)
			end = names.size();
		const std::string name = names.substr(begin, std::min(names.find(':', begin), end) - begin);
		list.push_back(QString::fromStdString(name).toLower().toStdString());
		begin = end + 1;
	}
	return list;
}

/*! True when the platform names name X11, in any case. */
bool namesX11(const char * platform) {
	const std::vector<std::string> list = platformList(platform);
	return std::find(list.begin(), list.end(), "xcb") != list.end();
}

/*! True when the platform names name one that connects to the X display, in any case. */
bool namesXDisplayUser(const char * platform) {
	for (const std::string & name : platformList(platform))
		if (name == "xcb" || name == "eglfs" || name == "minimalegl")
			return true;
	return false;
}

/*! The folder Qt looks for platforms in first (PlatformStartGuard::qtPlatformPluginFolder(); empty: none). */
QString pluginFolder;

/*! True when the plugin of the platform (its name in small letters) is where Qt looks for platforms:
	in pluginFolder, then in Qt's library paths. */
bool platformPluginFound(const std::string & name) {
	if (name.empty())
		return false;
	// (the Wayland platform of no more name is the plugin "wayland-generic")
	const QString file = "libq" + QString::fromStdString(name == "wayland" ? "wayland-generic" : name) + ".so";
	QStringList folders;
	if (!pluginFolder.isEmpty())
		folders << pluginFolder;
	for (const QString & path : QCoreApplication::libraryPaths())
		folders << path + "/platforms";
	for (const QString & folder : folders)
		if (QFileInfo(QDir(folder).filePath(file)).isFile())
			return true;
	return false;
}

/*! The platform Qt starts first for the platforms named (null: the default, in a session where
	that is Wayland's when waylandSession), with its arguments ("vnc:port=5901"): the first platform
	of the list whose plugin is there (empty: none, or the default X11 one); where xFails (no X
	display to reach), Qt goes on past its X11 platform to the next. */
std::string firstFoundPlatform(const char * platforms, bool waylandSession, bool xFails = false) {
	const QStringList named = platforms != nullptr ? QString::fromLocal8Bit(platforms).split(';')
		: waylandSession ? QStringList{ "wayland" } : QStringList{};
	for (const QString & platform : named) {
		const std::string name = platform.section(':', 0, 0).toLower().toStdString();
		if (!(xFails && name == "xcb") && platformPluginFound(name))
			return platform.toStdString();
	}
	return std::string();
}


/*! The Wayland platform Qt starts first (as firstFoundPlatform(), without its arguments, in small
	letters), when it is a Wayland one (empty: none). */
std::string firstWaylandPlatform(const char * platforms, bool waylandSession, bool xFails = false) {
	const std::string name = QString::fromStdString(firstFoundPlatform(platforms, waylandSession, xFails)).section(':', 0, 0).toLower().toStdString();
	return name.compare(0, 7, "wayland") == 0 ? name : std::string();
}


/*! The port the VNC platform of these arguments ("vnc:size=800x600:port=5901") serves on: the last
	"port=" as the 16-bit number it is taken as, Qt's 5900 when none is named. */
int vncPort(const QString & platform) {
	int port = 5900;
	for (const QString & argument : platform.split(':').mid(1))
		if (argument.startsWith("port="))
			port = static_cast<quint16>(argument.mid(5).toInt());
	return port;
}


/*! Why the VNC platform's server cannot take the TCP port on this machine (its errno: in use, a
	port the user may not take), 0 where it can: taken as that server takes it, on every address,
	and given back at once. */
int tcpPortRefusal(int port) {
	int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
	const int yes = 1;
	const int no = 0;
	int result = -1;
	if (fd >= 0) {
		sockaddr_in6 address{};
		address.sin6_family = AF_INET6;
		address.sin6_addr = in6addr_any;
		address.sin6_port = htons(static_cast<std::uint16_t>(port));
		::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof(no));
		::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
		result = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
	}
	else if ((fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) >= 0) {
		// (a machine without IPv6)
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_ANY);
		address.sin_port = htons(static_cast<std::uint16_t>(port));
		::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
		result = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
	}
	const int refusal = fd < 0 ? 0 : result != 0 ? errno : 0;
	if (fd >= 0)
		::close(fd);
	return refusal;
}


/*! The message of the program whose VNC platform cannot take its port. */
std::string vncPortInUseMessage(const std::string & program, int port) {
	return program + " cannot be started: the platform 'vnc' cannot be started (its port " + std::to_string(port) + " is in use).";
}


/*! The message of the program whose VNC platform cannot take its port for the reason given. */
std::string vncPortRefusedMessage(const std::string & program, int port, const std::string & reason) {
	return program + " cannot be started: the platform 'vnc' cannot be started (its port " + std::to_string(port)
		+ " cannot be taken: " + reason + ").";
}


/*! The message of the program whose VNC platform cannot take its port (errno refusal; empty: it can). */
std::string vncPortMessage(const std::string & program, int port) {
	const int refusal = port != 0 ? tcpPortRefusal(port) : 0;
	if (refusal == 0)
		return std::string();
	return refusal == EADDRINUSE ? vncPortInUseMessage(program, port) : vncPortRefusedMessage(program, port, std::strerror(refusal));
}


/*! The port the VNC platform started for the platforms named serves on: the first "vnc" of the
	list (its plugin is the one of every "vnc"), Qt's 5900 else. */
int startedVncPort(const std::string & platformNames) {
	const QStringList platforms = QString::fromStdString(platformNames).split(';');
	const auto vnc = std::find_if(platforms.begin(), platforms.end(), [](const QString & platform) {
		return platform.section(':', 0, 0).compare("vnc", Qt::CaseInsensitive) == 0;
	});
	return vnc != platforms.end() ? vncPort(*vnc) : 5900;
}


/*! The name of the platform Qt says it could not start in the text (false: no such text), and
	whether its plugin was found. */
bool platformNotStarted(const std::string & text, std::string & name, bool & found) {
	static const std::string notFound = "Could not find the Qt platform plugin \"";
	static const std::string notLoaded = "Could not load the Qt platform plugin \"";
	found = text.compare(0, notLoaded.size(), notLoaded) == 0;
	if (!found && text.compare(0, notFound.size(), notFound) != 0)
		return false;
	const std::size_t begin = found ? notLoaded.size() : notFound.size();
	const std::size_t end = text.find('"', begin);
	if (end == std::string::npos)
		return false;
	name = text.substr(begin, end - begin);
	return true;
}

/*! The platform's name as the user gave it among the platforms named (the bytes of -platform or
	QT_QPA_PLATFORM), for the name in Qt's text, which read those bytes as Latin-1 or in the local
	encoding (a byte that is no UTF-8 would be shown as another letter); Qt's where none is it. */
std::string userPlatformName(const std::string & qtName, const std::string & platformNames) {
	const QString said = QString::fromStdString(qtName);
	for (std::size_t begin = 0; begin <= platformNames.size();) {
		std::size_t end = platformNames.find(';', begin);
		if (end == std::string::npos)
			end = platformNames.size();
		const QByteArray name = QByteArray::fromStdString(platformNames.substr(begin, std::min(platformNames.find(':', begin), end) - begin));
		if (QString::fromLatin1(name) == said || QString::fromLocal8Bit(name) == said)
			return name.toStdString();
		begin = end + 1;
	}
	return qtName;
}

/*! Says the line on the standard error and ends the process with 1 at once. Only the program's
	own output is flushed first: a thread left blocked in a read (the X library's, in an
	authorization file that does not answer) holds the lock of its stream, and a flush of every
	stream would wait for it without end. */
[[noreturn]] void sayAndEnd(const std::string & message) {
	// (the names in it are the user's, and may hold line breaks and a terminal's escapes)
	const std::string line = Panelo::XDisplayAnswer::oneLineText(message) + "\n";
	Panelo::PipedAuthorization::forget();
	std::fflush(stdout);
	std::fflush(stderr);
	for (std::size_t written = 0; written < line.size();) {
		const ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			break;
		written += static_cast<std::size_t>(n);
	}
	std::_Exit(1);
}

/*! The X library ends the process with exit() when the connection Qt is setting up breaks (the
	server ended meanwhile), before Qt's own handler is there: the program says it lost the display
	and ends without the static objects, which the half-made platform still uses. */
void endOfProcessWhileGuarding() {
	if (!guarding || !platformIsX11 || !displayAnswered)
		return;
	const std::string message = Panelo::PlatformStartGuard::failureMessage(programName, {}, "", true, displayName.name(),
																				   Panelo::PlatformStartGuard::Lost);
	sayAndEnd(message);
}

} // namespace

namespace Panelo {

void PlatformStartGuard::holdClosedStandardStreams() {
	for (int fd = 0; fd <= 2; ++fd) {
		if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
			continue;
		// the lowest free number: this one, as the ones below it are open
		const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
		if (opened >= 0 && opened != fd) {
			::dup2(opened, fd);
			::close(opened);
		}
	}
}


PlatformStartGuard::PlatformStartGuard(int argc, char * argv[]) {
	holdClosedStandardStreams();
	const char * program = argc > 0 && argv[0] != nullptr ? std::strrchr(argv[0], '/') : nullptr;
	programName = program != nullptr ? program + 1 : (argc > 0 && argv[0] != nullptr ? argv[0] : "The program");
	platformIsX11 = qtPlatformIsX11(argc, argv);
	const char * platforms = namedPlatforms(argc, argv);
	platformNames = platforms != nullptr ? platforms : "";
	displayName = qtDisplayName(argc, argv);
	pluginFolder = QString::fromLocal8Bit(qtPlatformPluginFolder(argc, argv).c_str());
	{
		std::lock_guard<std::mutex> lock(qtTextsMutex);
		qtTexts.clear();
	}
	previousHandler = qInstallMessageHandler(&PlatformStartGuard::handle);
	m_handling = true;
	m_guarding = true;
	guarding = true;
	static const bool endRegistered = std::atexit(&endOfProcessWhileGuarding) == 0;
	(void)endRegistered;
	// Qt waits for ever on a server that takes the connection and then says nothing (stopped, hung)
	displayAnswered = false;
	displayRefusal = NotReached;
	displayRefusalReason.clear();
	// the VNC platform merely warns when it cannot take its port, a warning the logging rules may
	// turn off: the port is tried first
	// (and tried again once Qt has started it, where it falls back to it)
	const bool waylandSession = platforms == nullptr && !platformIsX11;
	const QString first = QString::fromStdString(firstFoundPlatform(platforms, waylandSession));
	if (first.section(':', 0, 0).compare("vnc", Qt::CaseInsensitive) == 0) {
		const std::string message = vncPortMessage(programName, vncPort(first));
		if (!message.empty())
			fail(message);
	}
	const std::string wayland = firstWaylandPlatform(platforms, waylandSession);
	guardWayland(wayland);
	bool xFails = true;
	if (qtMayConnectToXDisplay(argc, argv) && !displayName.empty()) {
		// a pipe of cookies can be read once: read by the guard's question, it would leave Qt's
		// connection without them. It is read now, within the bound, and kept for every reader.
		// (one bound for both: the question gets what the reading left of it)
		const auto reading = std::chrono::steady_clock::now();
		const char * cookies = std::getenv("XAUTHORITY");
		if (cookies != nullptr && *cookies != '\0') {
			const std::string piped = cookies;
			std::string kept;
			const PipedAuthorization::Result keeping = PipedAuthorization::keep(piped, ANSWER_TIMEOUT_MS, kept);
			if (keeping == PipedAuthorization::Unreadable)
				fail(unreadableAuthorizationMessage(programName, piped, true));
			if (keeping == PipedAuthorization::TooLarge)
				fail(programName + " cannot be started: the authorization file '" + piped + "' (XAUTHORITY) holds more than "
					 + std::to_string(PipedAuthorization::MAX_BYTES >> 20) + " MiB.");
			if (keeping == PipedAuthorization::Unkept)
				fail(programName + " cannot be started: the cookies of the authorization file '" + piped
					 + "' (XAUTHORITY) cannot be kept for the connection to the display (no place to keep them in).");
			if (keeping == PipedAuthorization::Kept) {
				::setenv("XAUTHORITY", kept.c_str(), 1);
				keptCookies = kept;
			}
		}
		const long long read = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - reading).count();
		const int left = static_cast<int>(std::max<long long>(ANSWER_TIMEOUT_MS - read, LOST_TIMEOUT_MS));
		// (a server whose set-up succeeded lives: a reply it holds, by another client's grab, is waited for up to the bound)
		const XDisplayAnswer::Result answer = XDisplayAnswer::ask(displayName.name(), left, displayRefusalReason, STALLED_TIMEOUT_MS);
		if (answer == XDisplayAnswer::Silent)
			fail(silentQuestionMessage(programName, displayName.name()));
		if (answer == XDisplayAnswer::NotXServer)
			fail(programName + " cannot be started: the display '" + displayName.name()
				 + "' is no X server (what answers there does not speak the X protocol).");
		displayAnswered = answer == XDisplayAnswer::Answers;
		xFails = !displayAnswered;
		displayRefusal = answer == XDisplayAnswer::Refused ? Refused : answer == XDisplayAnswer::NoSuchScreen ? NoSuchScreen
			: answer == XDisplayAnswer::RefusedOther ? RefusedFor : NotReached;
		// Qt's own connection waits without a limit on a display that stops answering now
		const std::string silentMessage = silentDisplayMessage(programName, displayName.name());
		m_watchdog.reset(new DisplayWatchdog(DisplayWatchdog::xDisplay(displayName.name(), ANSWER_TIMEOUT_MS), QUESTION_PERIOD_MS,
											 STALLED_TIMEOUT_MS, [silentMessage]() { fail(silentMessage); }));
	}
	// Qt goes on past its X11 platform where it cannot reach the X display: to the Wayland platform
	// after it, which waits as the first one would
	if (wayland.empty() && xFails)
		guardWayland(firstWaylandPlatform(platforms, waylandSession, true));
}


void PlatformStartGuard::guardWayland(const std::string & wayland) {
	// Qt's Wayland platforms wait for ever on a compositor that takes the connection and says nothing
	// (hung) or on one that answers in another protocol, fault where it offers no compositor, and the
	// XComposite ones fault where they find no compositor
	const char * handedOver = std::getenv("WAYLAND_SOCKET");
	if (!wayland.empty() && handedOver != nullptr && *handedOver != '\0') {
		// the Wayland library takes a connection handed over (its descriptor) before any display
		// named: it cannot be asked on a connection of the guard's own, and only its start is bounded.
		// A descriptor of a file or a pipe fails at Qt's first message, in the system's words.
		char * end = nullptr;
		errno = 0;
		const long descriptor = std::strtol(handedOver, &end, 10);
		struct stat status{};
		if (errno == 0 && end != nullptr && *end == '\0' && descriptor >= 0 && descriptor <= INT_MAX
			&& ::fstat(static_cast<int>(descriptor), &status) == 0 && !S_ISSOCK(status.st_mode))
			fail(programName + " cannot be started: the Wayland connection WAYLAND_SOCKET hands over (" + std::to_string(descriptor)
				 + ") is no socket.");
		const std::string silentMessage = programName + " cannot be started: the Wayland connection WAYLAND_SOCKET hands over does not answer.";
		m_waylandWatchdog.reset(new DisplayWatchdog(DisplayWatchdog::none(), QUESTION_PERIOD_MS, STALLED_TIMEOUT_MS,
													[silentMessage]() { fail(silentMessage); }));
	}
	else if (!wayland.empty()) {
		const std::string name = WaylandDisplayAnswer::displayName();
		const std::string socket = WaylandDisplayAnswer::socketPath(name);
		// (a compositor whose events keep coming is waited for up to the bound of the start)
		std::string error;
		const WaylandDisplayAnswer::Result answer = WaylandDisplayAnswer::ask(socket, ANSWER_TIMEOUT_MS, STALLED_TIMEOUT_MS, error);
		const std::string display = programName + " cannot be started: the Wayland display '" + name + "' ";
		if (answer == WaylandDisplayAnswer::Silent)
			fail(display + "does not answer.");
		if (answer == WaylandDisplayAnswer::Refused)
			fail(display + "refuses the connection" + (error.empty() ? std::string(".") : ": " + error + "."));
		if (answer == WaylandDisplayAnswer::NotWayland)
			fail(display + "is no Wayland compositor (what answers there does not speak the Wayland protocol).");
		if (answer == WaylandDisplayAnswer::NoCompositor)
			fail(display + "offers no compositor.");
		if (answer == WaylandDisplayAnswer::NoSharedMemory)
			fail(display + "offers no shared memory.");
		// (Qt's connection is closed alike, and Qt says so only while the guard still listens)
		if (answer == WaylandDisplayAnswer::Closed)
			fail(display + "was lost.");
		if (answer == WaylandDisplayAnswer::Unreachable && wayland.compare(0, 19, "wayland-xcomposite-") == 0)
			fail(programName + " cannot be started: the platform '" + wayland + "' cannot be started (the Wayland display '"
				 + name + "' cannot be reached).");
		// Qt's own connection waits without a limit on a compositor that stops answering now, or that
		// answers the guard and leaves Qt's connection unserved
		if (answer == WaylandDisplayAnswer::Answers) {
			const std::string silentMessage = display + "does not answer.";
			m_waylandWatchdog.reset(new DisplayWatchdog(DisplayWatchdog::waylandDisplay(socket, ANSWER_TIMEOUT_MS), QUESTION_PERIOD_MS,
														STALLED_TIMEOUT_MS, [silentMessage]() { fail(silentMessage); }));
		}
	}
}


bool PlatformStartGuard::qtPlatformIsX11(int argc, char * argv[]) {
	const char * platform = namedPlatforms(argc, argv);
	if (platform != nullptr)
		return namesX11(platform);
	// Qt's default platform here is X11, and Wayland in a Wayland session other than GNOME's
	const QString session = QString::fromLocal8Bit(qgetenv("XDG_SESSION_TYPE")).toLower();
	if (session != "wayland")
		return true;
	const QString desktops = QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP") + qgetenv("XDG_SESSION_DESKTOP")).toLower();
	return desktops.contains("gnome");
}


bool PlatformStartGuard::qtMayConnectToXDisplay(int argc, char * argv[]) {
	const char * platform = namedPlatforms(argc, argv);
	return platform == nullptr || namesXDisplayUser(platform);
}


std::string PlatformStartGuard::qtPlatformPluginFolder(int argc, char * argv[]) {
	const char * platform = nullptr;
	const char * pluginPath = nullptr;
	platformArguments(argc, argv, platform, pluginPath);
	// (the option takes the variable's place, also where it is empty)
	if (pluginPath == nullptr)
		pluginPath = std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH");
	return pluginPath != nullptr ? pluginPath : "";
}


XDisplayName PlatformStartGuard::qtDisplayName(int argc, char * argv[]) {
	const char * platform = nullptr;
	const char * pluginPath = nullptr;
	const std::vector<const char *> rest = platformArguments(argc, argv, platform, pluginPath);
	// the X11 platform takes the last "-display" that has a value, and the values of its other
	// options are none of its own
	const char * display = nullptr;
	for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
		const char * name = optionName(rest[i]);
		if (std::strcmp(name, "-display") == 0)
			display = rest[++i];
		else if (std::strcmp(name, "-name") == 0 || std::strcmp(name, "-visual") == 0)
			++i;
	}
	// an empty one is none: the display DISPLAY names
	if (display == nullptr || *display == '\0')
		display = std::getenv("DISPLAY");
	return XDisplayName(display != nullptr ? display : "");
}


void PlatformStartGuard::release() {
	if (!m_guarding)
		return;
	// Qt would abort at the first window
	if (qGuiApp != nullptr && QGuiApplication::screens().isEmpty())
		fail(noScreenMessage(programName, QGuiApplication::platformName().toStdString()));
	// the VNC platform takes its port only once the event loop runs, and merely warns when it cannot:
	// the program would go on with a screen nobody can reach. Its call is made now, under the guard.
	if (qGuiApp != nullptr && QGuiApplication::platformName().compare("vnc", Qt::CaseInsensitive) == 0) {
		// (its warning may be turned off by the logging rules: the port is tried before it is taken,
		// also where Qt came to VNC past the platforms before it in the list)
		const std::string refused = vncPortMessage(programName, startedVncPort(platformNames));
		if (!refused.empty())
			fail(refused);
		QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
		std::vector<std::string> said;
		{
			std::lock_guard<std::mutex> lock(qtTextsMutex);
			said = qtTexts;
		}
		const std::string message = notServingMessage(programName, said, platformNames);
		if (!message.empty())
			fail(message);
	}
	endGuarding();
}


std::string PlatformStartGuard::notServingMessage(const std::string & program, const std::vector<std::string> & texts,
												  const std::string & platformNames) {
	static const std::string notListening = "QVncServer could not connect: ";
	const auto failed = std::find_if(texts.begin(), texts.end(), [](const std::string & text) {
		return text.compare(0, notListening.size(), notListening) == 0;
	});
	if (failed == texts.end())
		return std::string();
	// the port the first "vnc" of the list serves on ("vnc:size=800x600:port=5901"), Qt's 5900 else
	const int port = startedVncPort(platformNames);
	// Qt's reason in quotes after its words
	QString reason = QString::fromStdString(failed->substr(notListening.size())).trimmed();
	if (reason.size() >= 2 && reason.startsWith('"') && reason.endsWith('"'))
		reason = reason.mid(1, reason.size() - 2);
	if (reason == "The bound address is already in use")
		return vncPortInUseMessage(program, port);
	return vncPortRefusedMessage(program, port, reason.toStdString());
}


void PlatformStartGuard::endGuarding() {
	if (!m_guarding)
		return;
	m_guarding = false;
	m_watchdog.reset();
	m_waylandWatchdog.reset();
	guarding = false;
	std::lock_guard<std::mutex> lock(qtTextsMutex);
	qtTexts.clear();
}


void PlatformStartGuard::restoreHandler() {
	endGuarding();
	if (!m_handling)
		return;
	m_handling = false;
	qInstallMessageHandler(previousHandler);
	previousHandler = nullptr;
}


std::string PlatformStartGuard::failureMessage(const std::string & program, const std::vector<std::string> & texts,
											   const std::string & fatalText, bool x11, const std::string & display,
											   DisplayState displayState, const std::string & platformNames,
											   const std::string & refusalReason) {
	// the platforms Qt tried in turn and could not start, each named once; an empty name names none
	std::vector<std::string> named;
	std::string platforms;
	std::size_t tried = 0;
	bool x11Failed = false;
	bool emptyFailed = false;
	for (const std::string & text : texts) {
		std::string name;
		bool found = false;
		if (!platformNotStarted(text, name, found))
			continue;
		++tried;
		// (Qt says it could not find a plugin it loaded from the folder of -platformpluginpath, and
		// that then failed: its file is there)
		found = found || platformPluginFound(QString::fromStdString(name).toLower().toStdString());
		if (QString::fromStdString(name).compare("xcb", Qt::CaseInsensitive) == 0)
			x11Failed = true;
		if (QString::fromStdString(name).trimmed().isEmpty()) {
			emptyFailed = true;
			continue;
		}
		if (std::find(named.begin(), named.end(), name) != named.end())
			continue;
		named.push_back(name);
		platforms += (platforms.empty() ? "" : "; ") + std::string("the platform '") + userPlatformName(name, platformNames)
			+ (found ? "' cannot be started" : "' cannot be found");
	}
	// a platform that was found and ended the program while it started (its own fatal word, not
	// Qt's for none left to try) is the one after those Qt could not start; the X11 one is said
	// by its display
	const bool noneLeft = fatalText.find("no Qt platform plugin could be initialized") != std::string::npos;
	const std::vector<std::string> list = platformList(platformNames);
	if (!noneLeft && tried < list.size() && !QString::fromStdString(list[tried]).trimmed().isEmpty()) {
		if (list[tried] == "xcb")
			x11Failed = true;
		else if (std::find(named.begin(), named.end(), list[tried]) == named.end())
			platforms += (platforms.empty() ? "" : "; ") + std::string("the platform '") + list[tried] + "' cannot be started";
	}
	if (x11Failed || (platforms.empty() && x11)) {
		if (display.empty())
			return program + " cannot be started: no display is named (DISPLAY is not set).";
		if (displayState == Lost)
			return program + " cannot be started: the display '" + display + "' was lost.";
		if (displayState == Refused || (displayState == RefusedFor && refusalReason.empty()))
			return program + " cannot be started: the display '" + display + "' refuses the connection (not authorized).";
		if (displayState == RefusedFor)
			return program + " cannot be started: the display '" + display + "' refuses the connection: " + refusalReason + ".";
		if (displayState == NoSuchScreen)
			return program + " cannot be started: the display '" + display + "' has no screen "
				+ std::to_string(XDisplayName(display).screen()) + ".";
		return program + " cannot be started: the display '" + display + "' cannot be reached.";
	}
	if (!platforms.empty())
		return program + " cannot be started: " + platforms + ".";
	if (emptyFailed)
		return program + " cannot be started: no platform is named (the platform name is empty).";
	return program + " cannot be started: " + fatalText.substr(0, fatalText.find('\n'));
}


std::string PlatformStartGuard::silentQuestionMessage(const std::string & program, const std::string & display) {
	// the X library reads the authorization file XAUTHORITY names (where it is not set, .Xauthority
	// in the home folder) before it connects: one whose reading never ends (a pipe nobody writes, an
	// endless device), or is still under way (a file of many gigabytes), keeps it waiting as a silent
	// server would, and so does one on a file system that does not answer (a stale network mount)
	const char * named = std::getenv("XAUTHORITY");
	const bool byVariable = named != nullptr && *named != '\0';
	const char * home = std::getenv("HOME");
	const std::string cookies = byVariable ? std::string(named)
		: home != nullptr && *home != '\0' ? std::string(home) + "/.Xauthority" : std::string();
	// (the file is looked at on a thread of its own, bounded: the look blocks there as the X library
	// does; cookies of a pipe kept in memory hold no one)
	if (!cookies.empty() && cookies != keptCookies && AuthorizationFileLook::isUnreadable(cookies, AUTHORIZATION_LOOK_TIMEOUT_MS))
		return unreadableAuthorizationMessage(program, cookies, byVariable);
	return silentDisplayMessage(program, display);
}


std::string PlatformStartGuard::unreadableAuthorizationMessage(const std::string & program, const std::string & path, bool byVariable) {
	return program + " cannot be started: the authorization file '" + path + (byVariable ? "' (XAUTHORITY)" : "'") + " cannot be read.";
}


std::string PlatformStartGuard::silentDisplayMessage(const std::string & program, const std::string & display) {
	return program + " cannot be started: the display '" + display + "' does not answer.";
}


std::string PlatformStartGuard::noScreenMessage(const std::string & program, const std::string & platform) {
	return program + " cannot be started: the platform '" + platform + "' has no screen.";
}


void PlatformStartGuard::fail(const std::string & message) {
	sayAndEnd(message);
}


void PlatformStartGuard::handle(QtMsgType type, const QMessageLogContext & context, const QString & text) {
	// Qt's Wayland platform ends the program itself when its compositor closes the connection, or
	// when the connection fails otherwise (a compositor that floods it, so that its requests cannot
	// go), at any moment: while the application object is made, and after it
	if (text == "The Wayland connection broke. Did the Wayland compositor die?"
		|| text.startsWith("The Wayland connection experienced a fatal error"))
		fail(programName + (guarding ? " cannot be started" : " ended") + ": the Wayland display '"
			 + WaylandDisplayAnswer::displayName() + "' was lost.");
	// (once the application object is made, every other message is the earlier handler's)
	if (!guarding) {
		if (previousHandler != nullptr)
			previousHandler(type, context, text);
		else
			std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
		return;
	}
	if (type != QtFatalMsg) {
		{
			std::lock_guard<std::mutex> lock(qtTextsMutex);
			qtTexts.push_back(text.toStdString());
		}
		if (previousHandler != nullptr)
			previousHandler(type, context, text);
		else
			std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
		return;
	}
	// the only fatal message while the application object is made: no platform could be started
	std::vector<std::string> said;
	{
		std::lock_guard<std::mutex> lock(qtTextsMutex);
		said = qtTexts;
	}
	// a display that answered before and no longer does went while Qt set up its platform on it
	const bool lost = displayAnswered && XDisplayAnswer::ask(displayName.name(), LOST_TIMEOUT_MS) != XDisplayAnswer::Answers;
	fail(failureMessage(programName, said, text.toStdString(), platformIsX11, displayName.name(), lost ? Lost : displayRefusal,
						platformNames, displayRefusalReason));
}

} // namespace Panelo
