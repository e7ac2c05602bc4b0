/*
 * Checks how import messages become text, one labelled line each, and which kind each add function
 * stores.
 */
#include <gtest/gtest.h>

#include "KorImportMessage.h"
#include "formatImportMessages.h"

TEST(KorImportMessage, MessagesAreLabelledByKindAndTrimmed) {
	QVector<KorImportMessage> messages;
	// Kind 7 has no label, yet its colon and text stay.
	for (int kind : { 0, 1, 2, 7 })
		messages.append(KorImportMessage{ kind, QString("m%1").arg(kind) });
	EXPECT_EQ(formatImportMessages(messages), QString("Info: m0\nWarning: m1\nError: m2\n: m7"));
	EXPECT_EQ(formatImportMessages({}), QString());

	QVector<KorImportMessage> three;
	KorImportMessage::addInfo(three, "  a");
	KorImportMessage::addWarning(three, "b");
	KorImportMessage::addError(three, "c \n");
	// Blanks at the end go, those leading a message stay.
	EXPECT_EQ(formatImportMessages(three), QString("Info:   a\nWarning: b\nError: c"));
	ASSERT_EQ(three.size(), 3);
	EXPECT_EQ(three[0].m_kind, 0);
	EXPECT_EQ(three[1].m_kind, 1);
	EXPECT_EQ(three[2].m_kind, 2);
}
