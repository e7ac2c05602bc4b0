#ifndef formatImportMessagesH
#define formatImportMessagesH

#include <QString>
#include <QVector>

#include "KorImportMessage.h"

/*! The messages as one text for a message box: lines "Info: ...", "Warning: ...", "Error: ...",
	the whole text trimmed; empty for no messages. */
QString formatImportMessages(const QVector<KorImportMessage> & messages);

#endif // formatImportMessagesH
