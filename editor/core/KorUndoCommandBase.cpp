#include "KorUndoCommandBase.h"

#include <exception>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include "KorAppInterface.h"
#include "KorProjectHandler.h"

void KorUndoCommandBase::push(QUndoCommand * command) {
	if (KorAppInterface::instance() == nullptr) {
		delete command;
		throw ZEK::Exception("No undo stack to push the command onto.", "[KorUndoCommandBase::push]");
	}
	KorAppInterface::instance()->addUndoCommand(command);
}


KORVINA::Project & KorUndoCommandBase::theProject() {
	return KorProjectHandler::instance()->project();
}


void KorUndoCommandBase::report(int modificationType, void * data) {
	// redo() and undo() must never throw: the undo stack would lose the step while the project
	// keeps the change. A view that cannot show the change says why in the log.
	try {
		KorProjectHandler::instance()->setModified(modificationType, data);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[KorUndoCommandBase::report]", -1);
	}
}
