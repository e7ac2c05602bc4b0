/*
 * Routes Qt's event delivery through a try block that turns exceptions into log messages.
 */
#include "KorDebugApplication.h"

#include <exception>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

bool KorDebugApplication::notify(QObject * receiver, QEvent * event) {
	const char * const FUNC_ID = "[KorDebugApplication::notify]";
	try {
		return QApplication::notify(receiver, event);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		ZEK::postMessage("ZEK::Exception caught.", ZEK::MessageType::Error, FUNC_ID, -1);
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, -1);
	}
	// Reached only after a caught exception; false reports the event as not handled.
	return false;
}
