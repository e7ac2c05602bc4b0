#include "Panelo/PlatformStartGuard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QString>

namespace {

QtMessageHandler previousHandler = nullptr;
/*! The platform Qt starts and the display it connects to, as the arguments and the environment name them. */
bool platformIsX11 = true;
std::string displayName;
/*! The program's name, as its first argument gives it. */
std::string programName;

/*! The value after the option ("-name" or "--name"), or null. */
const char * optionValue(int argc, char * argv[], const char * name) {
	for (int i = 1; i + 1 < argc; ++i) {
		const char * arg = argv[i];
		if (std::strncmp(arg, "--", 2) == 0)
			++arg;
		if (arg[0] == '-' && std::strcmp(arg + 1, name) == 0)
			return argv[i + 1];
	}
	return nullptr;
}

} // namespace

namespace Panelo {

PlatformStartGuard::PlatformStartGuard(int argc, char * argv[]) {
	const char * program = argc > 0 && argv[0] != nullptr ? std::strrchr(argv[0], '/') : nullptr;
	programName = program != nullptr ? program + 1 : (argc > 0 && argv[0] != nullptr ? argv[0] : "The program");
	const char * platform = optionValue(argc, argv, "platform");
	if (platform == nullptr)
		platform = std::getenv("QT_QPA_PLATFORM");
	// (Qt's default platform here is X11)
	platformIsX11 = platform == nullptr || *platform == '\0' || std::strncmp(platform, "xcb", 3) == 0;
	const char * display = optionValue(argc, argv, "display");
	if (display == nullptr)
		display = std::getenv("DISPLAY");
	displayName = display != nullptr ? display : "";
	previousHandler = qInstallMessageHandler(&PlatformStartGuard::handle);
	m_guarding = true;
}


void PlatformStartGuard::release() {
	if (!m_guarding)
		return;
	m_guarding = false;
	qInstallMessageHandler(previousHandler);
	previousHandler = nullptr;
}


std::string PlatformStartGuard::failureMessage(const std::string & program, const std::string & qtText, bool x11,
											   const std::string & display) {
	if (!x11)
		return program + " cannot be started: " + qtText;
	if (display.empty())
		return program + " cannot be started: no display is named (DISPLAY is not set).";
	return program + " cannot be started: the display '" + display + "' cannot be reached.";
}


void PlatformStartGuard::handle(QtMsgType type, const QMessageLogContext & context, const QString & text) {
	if (type != QtFatalMsg) {
		if (previousHandler != nullptr)
			previousHandler(type, context, text);
		else
			std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
		return;
	}
	// the only fatal message while the application object is made: no platform could be started
	const std::string message = failureMessage(programName, text.toStdString(), platformIsX11, displayName);
	std::fprintf(stderr, "%s\n", message.c_str());
	std::fflush(nullptr);
	std::_Exit(1);
}

} // namespace Panelo
