/*
 * Joins import messages into one text, a labelled line for each; a kind outside 0 to 2 leaves its
 * line without a label.
 */
#include "formatImportMessages.h"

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
