#include "KorUndoCommandBase.h"

#include <ZEK/Exception.h>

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
	KorProjectHandler::instance()->setModified(modificationType, data);
}
