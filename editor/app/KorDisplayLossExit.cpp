#include "KorDisplayLossExit.h"

#include "KorDisplayLossCrashGuard.h"

#include <cstdio>
#include <cstdlib>

#include <QString>

namespace {

QtMessageHandler previousHandler = nullptr;
/*! The message written when the display is lost. */
std::string message;

} // namespace


KorDisplayLossExit::KorDisplayLossExit(const std::string & program, const std::string & display) {
	message = lossMessage(program, display);
	previousHandler = qInstallMessageHandler(&KorDisplayLossExit::handle);
}


KorDisplayLossExit::~KorDisplayLossExit() {
	qInstallMessageHandler(previousHandler);
	previousHandler = nullptr;
}


std::string KorDisplayLossExit::lossMessage(const std::string & program, const std::string & display) {
	// (the crash guard of the display's and GL's libraries writes the same message)
	return KorDisplayLossCrashGuard::lossMessage(program, display);
}


bool KorDisplayLossExit::saysConnectionBroke(QtMsgType type, const QString & text) {
	// the X11 platform's event loop ("... (error 1). Did the X11 server die?") and its Xlib I/O
	// error handler ("...: I/O error (code 1)") say it so, and end the process right after
	return type == QtWarningMsg && text.startsWith("The X11 connection broke");
}


void KorDisplayLossExit::handle(QtMsgType type, const QMessageLogContext & context, const QString & text) {
	if (saysConnectionBroke(type, text)) {
		std::fprintf(stderr, "%s\n", message.c_str());
		std::fflush(nullptr);
		std::_Exit(1);
	}
	if (previousHandler != nullptr)
		previousHandler(type, context, text);
	else
		std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}
