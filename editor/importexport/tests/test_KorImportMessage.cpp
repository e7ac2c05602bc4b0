#include <gtest/gtest.h>

#include "KorImportMessage.h"

TEST(KorImportMessage, MessagesAreLabelledByKindAndTrimmed) {
	QVector<KorImportMessage> messages;
	for (int kind : { 0, 1, 2, 7 })
		messages.append(KorImportMessage{ kind, QString("m%1").arg(kind) });
	EXPECT_EQ(formatImportMessages(messages), QString("Info: m0\nWarning: m1\nError: m2\n: m7"));
	EXPECT_EQ(formatImportMessages({}), QString());

	QVector<KorImportMessage> two;
	KorImportMessage::addInfo(two, "a");
	KorImportMessage::addWarning(two, "b \n");
	EXPECT_EQ(formatImportMessages(two), QString("Info: a\nWarning: b"));
	KorImportMessage::addError(two, "c");
	EXPECT_EQ(two.back().m_kind, 2);
}
