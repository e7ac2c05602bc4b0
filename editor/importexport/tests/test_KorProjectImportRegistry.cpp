#include <gtest/gtest.h>

#include <KorvinaTest/ScratchDir.h>

#include "KorImportFormatInfo.h"
#include "KorProjectImportRegistry.h"

namespace {

QString q(const std::string & s) { return QString::fromStdString(s); }

} // namespace


TEST(KorImportFormat, RootElementAndVersionDecideTheFormat) {
	KorvinaTest::ScratchDir dir;
	struct Case { const char * content; int kind; const char * root; const char * version; };
	const Case cases[] = {
		{ "<?xml version='1.0'?>\n<TrevoProject version='2.0'><x/></TrevoProject>", 1, "TrevoProject", "2.0" },
		{ "<SepionProject version='1.0'/>", 1, "SepionProject", "1.0" },
		{ "<RoomModelProject Version='3.5'/>", 2, "RoomModelProject", "3.5" },
		{ "<RoomModelProject version='' Version='3.4'/>", 2, "RoomModelProject", "3.4" },
		{ "<!-- comment --><RoomModelProject/>", 2, "RoomModelProject", "" },
	};
	for (const Case & c : cases) {
		KorImportFormatInfo info;
		QString error;
		ASSERT_TRUE(detectImportFormat(q(dir.write("a.xml", c.content)), info, error)) << c.content;
		EXPECT_EQ(info.m_kind, c.kind) << c.content;
		EXPECT_EQ(info.m_rootElement, QString(c.root));
		EXPECT_EQ(info.m_version, QString(c.version));
		EXPECT_TRUE(error.isEmpty());
	}
}


TEST(KorImportFormat, UnknownOrUnreadableFilesAreRefusedWithTheirReason) {
	KorvinaTest::ScratchDir dir;
	KorImportFormatInfo info;
	QString error;
	const QString other = q(dir.write("k.xml", "<KorvinaProject version='6.1'/>"));
	EXPECT_FALSE(detectImportFormat(other, info, error));
	EXPECT_EQ(error, QString("Unsupported project root element 'KorvinaProject'."));

	const QString missing = q(dir.path("missing.tvp"));
	EXPECT_FALSE(detectImportFormat(missing, info, error));
	EXPECT_EQ(error, QString("Cannot open source file '%1' for reading.").arg(missing));

	// without any element: the reader's own error, or the missing root
	for (const char * content : { "", "<?xml version='1.0'?>\n", "no xml at all" }) {
		error.clear();
		EXPECT_FALSE(detectImportFormat(q(dir.write("e.xml", content)), info, error)) << content;
		EXPECT_FALSE(error.isEmpty()) << content;
	}
}


TEST(KorProjectImportRegistry, AnalysisReportsTheFormatAndTheMatchingImporter) {
	KorvinaTest::ScratchDir dir;
	KorProjectImportRegistry & registry = KorProjectImportRegistry::instance();

	KorImportFormatInfo info;
	QVector<KorImportMessage> messages;
	QString error;
	ASSERT_TRUE(registry.analyseImportFile(q(dir.write("room.rmxml", "<RoomModelProject version='3.5'/>")),
		info, messages, error));
	ASSERT_EQ(messages.size(), 2);
	EXPECT_EQ(messages[0].m_text, QString("Detected import format 'Calidor', root 'RoomModelProject', version '3.5'."));
	EXPECT_EQ(messages[1].m_text,
		QString("This Korvina build supports Calidor project versions 3.4 to 3.5. Detected project version is '3.5'."));
	EXPECT_EQ(info.m_message, messages[1].m_text);
	EXPECT_NE(registry.calidorReaderFor(info), nullptr);
	EXPECT_EQ(registry.trevoImporterFor(info), nullptr);

	// a schema the TREVO importer does not read is detected, but no importer takes it
	info = KorImportFormatInfo();
	messages.clear();
	ASSERT_TRUE(registry.analyseImportFile(q(dir.write("old.tvp", "<TrevoProject version='2.00'/>")),
		info, messages, error));
	EXPECT_EQ(registry.trevoImporterFor(info), nullptr);
	EXPECT_TRUE(info.m_message.startsWith("This Korvina build supports TREVO program versions 2.3 to 2.4."));

	// a failed detection leaves the messages alone
	messages.clear();
	EXPECT_FALSE(registry.analyseImportFile(q(dir.write("k.xml", "<KorvinaProject/>")), info, messages, error));
	EXPECT_TRUE(messages.isEmpty());
}
