/*
 * Appends a message of kind 0, 1 or 2 to the end of the caller's list; earlier entries and their
 * order stay as they are.
 */
#include "KorImportMessage.h"

void KorImportMessage::addInfo(QVector<KorImportMessage> & messages, const QString & text) {
	messages.append(KorImportMessage{ 0, text });
}


void KorImportMessage::addWarning(QVector<KorImportMessage> & messages, const QString & text) {
	messages.append(KorImportMessage{ 1, text });
}


void KorImportMessage::addError(QVector<KorImportMessage> & messages, const QString & text) {
	messages.append(KorImportMessage{ 2, text });
}

