#include "Panelo/PlatformStartGuard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <QGuiApplication>
#include <QString>

#include "Panelo/XDisplayAnswer.h"

namespace {

QtMessageHandler previousHandler = nullptr;
/*! What Qt has said while the application object is made (its threads may say it too). */
std::vector<std::string> qtTexts;
std::mutex qtTextsMutex;
/*! The platform Qt starts and the display it connects to, as the arguments and the environment name them. */
bool platformIsX11 = true;
std::string displayName;
/*! The display answered the guard before Qt connected to it. */
bool displayAnswered = false;
/*! True while a guard guards the making of the application object. */
bool guarding = false;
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
	first), and the value of the last "-platform" (null: none). */
std::vector<const char *> platformArguments(int argc, char * argv[], const char *& platform) {
	std::vector<const char *> rest;
	platform = nullptr;
	for (int i = 1; i < argc; ++i) {
		const char * arg = argv[i];
		if (arg == nullptr)
			continue;
		const char * name = optionName(arg);
		if (name[0] == '-' && isApplicationOptionWithValue(name)) {
			if (++i < argc && std::strcmp(name, "-platform") == 0)
				platform = argv[i];
			continue;
		}
		rest.push_back(arg);
	}
	return rest;
}

/*! True when the platform name (a list of names separated by ';', each perhaps with ":arguments",
	tried in turn) names X11, in any case. */
bool namesX11(const char * platform) {
	const std::string names(platform);
	std::size_t begin = 0;
	while (begin <= names.size()) {
		std::size_t end = names.find(';', begin);
		if (end == std::string::npos)
			end = names.size();
		const std::string name = names.substr(begin, std::min(names.find(':', begin), end) - begin);
		if (QString::fromStdString(name).compare("xcb", Qt::CaseInsensitive) == 0)
			return true;
		begin = end + 1;
	}
	return false;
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

/*! The X library ends the process with exit() when the connection Qt is setting up breaks (the
	server ended meanwhile), before Qt's own handler is there: the program says it lost the display
	and ends without the static objects, which the half-made platform still uses. */
void endOfProcessWhileGuarding() {
	if (!guarding || !platformIsX11 || !displayAnswered)
		return;
	const std::string message = Panelo::PlatformStartGuard::failureMessage(programName, {}, "", true, displayName, true);
	std::fprintf(stderr, "%s\n", message.c_str());
	std::fflush(nullptr);
	std::_Exit(1);
}

} // namespace

namespace Panelo {

PlatformStartGuard::PlatformStartGuard(int argc, char * argv[]) {
	const char * program = argc > 0 && argv[0] != nullptr ? std::strrchr(argv[0], '/') : nullptr;
	programName = program != nullptr ? program + 1 : (argc > 0 && argv[0] != nullptr ? argv[0] : "The program");
	platformIsX11 = qtPlatformIsX11(argc, argv);
	displayName = qtDisplayName(argc, argv);
	{
		std::lock_guard<std::mutex> lock(qtTextsMutex);
		qtTexts.clear();
	}
	previousHandler = qInstallMessageHandler(&PlatformStartGuard::handle);
	m_guarding = true;
	guarding = true;
	static const bool endRegistered = std::atexit(&endOfProcessWhileGuarding) == 0;
	(void)endRegistered;
	// Qt waits for ever on a server that takes the connection and then says nothing (stopped, hung)
	displayAnswered = false;
	if (platformIsX11 && !displayName.empty()) {
		const XDisplayAnswer::Result answer = XDisplayAnswer::ask(displayName, ANSWER_TIMEOUT_MS);
		if (answer == XDisplayAnswer::Silent)
			fail(silentDisplayMessage(programName, displayName));
		displayAnswered = answer == XDisplayAnswer::Answers;
	}
}


bool PlatformStartGuard::qtPlatformIsX11(int argc, char * argv[]) {
	const char * platform = nullptr;
	platformArguments(argc, argv, platform);
	// (an empty "-platform" is a name too, of no platform; an empty QT_QPA_PLATFORM is none)
	if (platform == nullptr) {
		platform = std::getenv("QT_QPA_PLATFORM");
		if (platform != nullptr && *platform == '\0')
			platform = nullptr;
	}
	if (platform != nullptr)
		return namesX11(platform);
	// Qt's default platform here is X11, and Wayland in a Wayland session other than GNOME's
	const QString session = QString::fromLocal8Bit(qgetenv("XDG_SESSION_TYPE")).toLower();
	if (session != "wayland")
		return true;
	const QString desktops = QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP") + qgetenv("XDG_SESSION_DESKTOP")).toLower();
	return desktops.contains("gnome");
}


std::string PlatformStartGuard::qtDisplayName(int argc, char * argv[]) {
	const char * platform = nullptr;
	const std::vector<const char *> rest = platformArguments(argc, argv, platform);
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
	return display != nullptr ? display : "";
}


void PlatformStartGuard::release() {
	if (!m_guarding)
		return;
	// Qt would abort at the first window
	if (qGuiApp != nullptr && QGuiApplication::screens().isEmpty())
		fail(noScreenMessage(programName, QGuiApplication::platformName().toStdString()));
	restoreHandler();
}


void PlatformStartGuard::restoreHandler() {
	if (!m_guarding)
		return;
	m_guarding = false;
	guarding = false;
	qInstallMessageHandler(previousHandler);
	previousHandler = nullptr;
	std::lock_guard<std::mutex> lock(qtTextsMutex);
	qtTexts.clear();
}


std::string PlatformStartGuard::failureMessage(const std::string & program, const std::vector<std::string> & texts,
											   const std::string & fatalText, bool x11, const std::string & display,
											   bool displayLost) {
	// the platforms Qt tried in turn and could not start
	std::string platforms;
	bool x11Failed = false;
	for (const std::string & text : texts) {
		std::string name;
		bool found = false;
		if (!platformNotStarted(text, name, found))
			continue;
		if (QString::fromStdString(name).compare("xcb", Qt::CaseInsensitive) == 0)
			x11Failed = true;
		platforms += (platforms.empty() ? "" : "; ") + std::string("the platform '") + name
			+ (found ? "' cannot be started" : "' cannot be found");
	}
	if (x11Failed || (platforms.empty() && x11)) {
		if (display.empty())
			return program + " cannot be started: no display is named (DISPLAY is not set).";
		if (displayLost)
			return program + " cannot be started: the display '" + display + "' was lost.";
		return program + " cannot be started: the display '" + display + "' cannot be reached.";
	}
	if (!platforms.empty())
		return program + " cannot be started: " + platforms + ".";
	return program + " cannot be started: " + fatalText.substr(0, fatalText.find('\n'));
}


std::string PlatformStartGuard::silentDisplayMessage(const std::string & program, const std::string & display) {
	return program + " cannot be started: the display '" + display + "' does not answer.";
}


std::string PlatformStartGuard::noScreenMessage(const std::string & program, const std::string & platform) {
	return program + " cannot be started: the platform '" + platform + "' has no screen.";
}


void PlatformStartGuard::fail(const std::string & message) {
	std::fprintf(stderr, "%s\n", message.c_str());
	std::fflush(nullptr);
	std::_Exit(1);
}


void PlatformStartGuard::handle(QtMsgType type, const QMessageLogContext & context, const QString & text) {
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
	const bool lost = displayAnswered && XDisplayAnswer::ask(displayName, LOST_TIMEOUT_MS) != XDisplayAnswer::Answers;
	fail(failureMessage(programName, said, text.toStdString(), platformIsX11, displayName, lost));
}

} // namespace Panelo
