// KorvinaSolverUI: runs one simulation of a project behind a progress window.

#include <clocale>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QLocale>

#include <tinyxml.h>

#include <Panelo/PlatformStartGuard.h>
#include <Panelo/ScreenFit.h>
#include <Panelo/XDisplayAnswer.h>

#include "SolverUI/SolverUIProgram.h"

namespace {

QtMessageHandler earlierHandler = nullptr;
/*! The line said when the X display goes once the window is up. */
std::string displayLostLine;

/*! Says the X display lost in the program's words where Qt's X11 platform says its connection broke;
	Qt ends the program right after, as before (the run stopped with its files). Every other message
	is the earlier handler's. */
void sayDisplayLost(QtMsgType type, const QMessageLogContext & context, const QString & text) {
	if (type == QtWarningMsg && text.startsWith("The X11 connection broke")) {
		std::fprintf(stderr, "%s\n", displayLostLine.c_str());
		std::fflush(stderr);
		return;
	}
	if (earlierHandler != nullptr)
		earlierHandler(type, context, text);
	else
		std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char * argv[]) {
	TiXmlBase::SetCondenseWhiteSpace(false);
	// the window draws nothing with OpenGL: without the X server's GL integration, a display lost
	// while the window is made for it ends the program as Qt ends it on a lost display (the run
	// stopped with its files), instead of a crash inside the GL library
	if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
		qputenv("QT_XCB_GL_INTEGRATION", "none");
	// no display to show the window on ends the program with a message that names it
	Panelo::PlatformStartGuard startGuard(argc, argv);
	QApplication app(argc, argv);
	startGuard.release();
	// (the names in it are the user's, and may hold line breaks and a terminal's escapes)
	displayLostLine = Panelo::XDisplayAnswer::oneLineText("KorvinaSolverUI ended: the display '"
		+ Panelo::PlatformStartGuard::qtDisplayName(argc, argv).name() + "' was lost.");
	earlierHandler = qInstallMessageHandler(&sayDisplayLost);
	// every window and message box within the screen it is shown on, its buttons in view
	Panelo::installScreenFit(&app);
	// the application object takes the C library's locale from the desktop: project files are read
	// and numbers written with a decimal point whatever the language
	std::setlocale(LC_NUMERIC, "C");
	// the window's numbers (chart axes, statistics) follow the same convention as the editor: a
	// decimal point and no group separators in every language
	QLocale numbers = QLocale::c();
	numbers.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
	QLocale::setDefault(numbers);
	Q_INIT_RESOURCE(SolverUI);
	SolverUIProgram program;
	return program.run(argc, argv);
}
