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


QString formatImportMessages(const QVector<KorImportMessage> & messages) {
	QString text;
	for (const KorImportMessage & m : messages) {
		// the labels stay English in every language
		switch (m.m_kind) {
			case 0: text += "Info"; break;
			case 1: text += "Warning"; break;
			case 2: text += "Error"; break;
			default: break;
		}
		text += ": " + m.m_text + "\n";
	}
	return text.trimmed();
}
