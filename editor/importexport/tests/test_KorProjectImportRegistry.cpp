/*
 * Checks how a project file's format is told from its root element and version, and how the
 * registry turns that into messages and a choice of importer. Each test writes small texts into
 * its own scratch directory and hands the path to detectImportFormat or to the registry's
 * analyseImportFile. Both return whether detection succeeded and fill objects the caller owns, so
 * tests that reuse such objects reset them between calls where an old value could hide a failure.
 * The registry is one shared instance, reached through instance().
 */
#include <gtest/gtest.h>

#include <vector>

#include <KorvinaTest/ScratchDir.h>

#include "KorImportFormatInfo.h"
#include "KorProjectImportRegistry.h"
#include "detectImportFormat.h"

namespace {

QString q(const std::string & s) { return QString::fromStdString(s); }

} // namespace


TEST(KorImportFormat, RootElementAndVersionDecideTheFormat) {
	KorvinaTest::ScratchDir dir;
	struct Case { const char * content; int kind; const char * root; const char * version;
		std::vector<quint32> parsed; };
	const Case cases[] = {
		{ "<?xml version='1.0'?>\n<TrevoProject version='2.0'><x/></TrevoProject>", 1, "TrevoProject", "2.0", { 2, 0 } },
		{ "<SepionProject version='1.0'/>", 1, "SepionProject", "1.0", { 1, 0 } },
		// the capitalised attribute stands in for a missing or empty one
		{ "<RoomModelProject Version='3.5'/>", 2, "RoomModelProject", "3.5", { 3, 5 } },
		{ "<RoomModelProject version='' Version='3.4'/>", 2, "RoomModelProject", "3.4", { 3, 4 } },
		{ "<RoomModelProject version=' v3.4.2' Version='9'/>", 2, "RoomModelProject", " v3.4.2", { 3, 4, 2 } },
		{ "<!-- comment --><RoomModelProject/>", 2, "RoomModelProject", "", {} },
		// only the first element counts, broken content after it does not
		{ "<TrevoProject version='2.0'><a></b>", 1, "TrevoProject", "2.0", { 2, 0 } },
	};
	for (const Case & c : cases) {
		KorImportFormatInfo info;
		// Text left from an earlier use of the object must be gone after a successful detection,
		// as the check for an empty message below demands.
		info.m_message = "stale";
		QString error;
		ASSERT_TRUE(detectImportFormat(q(dir.write("a.xml", c.content)), info, error)) << c.content;
		EXPECT_EQ(info.m_kind, c.kind) << c.content;
		EXPECT_EQ(info.m_rootElement, QString(c.root)) << c.content;
		EXPECT_EQ(info.m_version, QString(c.version)) << c.content;
		// The version is kept as written while its parsed form drops blanks and the prefix: "
		// v3.4.2" stays as it is and gives 3, 4, 2. Without any version the list of components is
		// empty.
		EXPECT_EQ(info.m_parsedVersion.m_components, c.parsed) << c.content;
		// TrevoProject and SepionProject are both kind 1 and share one format name, so the
		// expected name follows from the kind alone.
		EXPECT_EQ(info.m_formatName, QString(c.kind == 1 ? "TREVO" : "Calidor")) << c.content;
		EXPECT_TRUE(info.m_message.isEmpty()) << c.content;
		EXPECT_TRUE(error.isEmpty()) << c.content;
	}
}


TEST(KorImportFormat, UnknownOrUnreadableFilesAreRefusedWithTheirReason) {
	KorvinaTest::ScratchDir dir;
	struct Case { const char * content; const char * error; };
	const Case cases[] = {
		{ "<KorvinaProject version='6.1'/>", "Unsupported project root element 'KorvinaProject'." },
		{ "<trevoProject version='2.0'/>", "Unsupported project root element 'trevoProject'." },
		// without any element the reader reports the early end
		{ "", "Premature end of document." },
		{ "<?xml version='1.0'?>\n", "Premature end of document." },
		{ "no xml at all", "Start tag expected." },
	};
	for (const Case & c : cases) {
		KorImportFormatInfo info;
		QString error;
		// Root names are compared with their case, which is why "trevoProject" is refused although
		// "TrevoProject" is known.
		EXPECT_FALSE(detectImportFormat(q(dir.write("e.xml", c.content)), info, error)) << c.content;
		EXPECT_EQ(error, QString(c.error)) << c.content;
	}

	KorImportFormatInfo info;
	QString error;
	// path() only forms the name and nothing is written there, so opening fails before any XML is
	// read.
	const QString missing = q(dir.path("missing.tvp"));
	EXPECT_FALSE(detectImportFormat(missing, info, error));
	EXPECT_EQ(error, QString("Cannot open source file '%1' for reading.").arg(missing));
}


TEST(KorImportFormat, HostileDocumentTypesFailWithTheReadersError) {
	KorvinaTest::ScratchDir dir;
	// an entity that would pull in another file
	const std::string secret = dir.write("secret.txt", "SECRET");
	// Root element and version are in order here, so the refusal comes from the external entity
	// alone, although it is used only below the root.
	const QString external = q(dir.write("ext.tvp", "<?xml version='1.0'?>\n"
		"<!DOCTYPE TrevoProject [ <!ENTITY xxe SYSTEM 'file://" + secret + "'> ]>\n"
		"<TrevoProject version='2.0'><ProjectInformation><Description>&xxe;</Description>"
		"</ProjectInformation></TrevoProject>\n"));
	KorImportFormatInfo info;
	QString error;
	EXPECT_FALSE(detectImportFormat(external, info, error));
	EXPECT_EQ(error, QString("External entity 'xxe' is not supported in imported project files."));

	// nested entities that grow without bound, used in the root's version attribute
	std::string laughs = "<?xml version='1.0'?>\n<!DOCTYPE RoomModelProject [\n<!ENTITY l0 'lol'>\n";
	// Each level refers ten times to the one before. With the 3 characters of l0, l9 would grow to
	// 3 * 10^9 characters from a file of a few hundred bytes, so the reader has to stop at a limit
	// instead of expanding it.
	for (int i = 1; i < 10; ++i) {
		laughs += "<!ENTITY l" + std::to_string(i) + " '";
		for (int k = 0; k < 10; ++k)
			laughs += "&l" + std::to_string(i - 1) + ";";
		laughs += "'>\n";
	}
	laughs += "]>\n<RoomModelProject version='&l9;'/>\n";
	// The same string served the call before; clearing it makes sure that the text checked next
	// comes from this call.
	error.clear();
	EXPECT_FALSE(detectImportFormat(q(dir.write("laughs.rmxml", laughs)), info, error));
	EXPECT_TRUE(error.contains("entity expansion limit")) << error.toStdString();

	// a plain document type with internal entities is read
	error.clear();
	// The version is given as "&v;" and must arrive as 3.5, which shows that a document type as
	// such is no reason for refusal.
	ASSERT_TRUE(detectImportFormat(q(dir.write("plain.rmxml", "<!DOCTYPE RoomModelProject [ <!ENTITY v '3.5'> ]>"
		"<RoomModelProject version='&v;'/>")), info, error)) << error.toStdString();
	EXPECT_EQ(info.m_version, QString("3.5"));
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
	// The line about the supported versions is also kept in the format info, even when the version
	// is supported. A filled m_message is therefore no sign of a problem.
	EXPECT_EQ(info.m_message, messages[1].m_text);
	EXPECT_NE(registry.calidorReaderFor(info), nullptr);
	EXPECT_EQ(registry.trevoImporterFor(info), nullptr);

	// a schema the TREVO importer does not read is detected, but no importer takes it
	info = KorImportFormatInfo();
	messages.clear();
	// The return value tells only that the format was detected. Whether the file can be imported
	// shows in the importer lookup, which gives null for 2.00 because it lies below 2.3.
	ASSERT_TRUE(registry.analyseImportFile(q(dir.write("old.tvp", "<TrevoProject version='2.00'/>")),
		info, messages, error));
	EXPECT_EQ(registry.trevoImporterFor(info), nullptr);
	EXPECT_TRUE(info.m_message.startsWith("This Korvina build supports TREVO program versions 2.3 to 2.4."));

	// a failed detection leaves the messages alone
	messages.clear();
	EXPECT_FALSE(registry.analyseImportFile(q(dir.write("k.xml", "<KorvinaProject/>")), info, messages, error));
	EXPECT_TRUE(messages.isEmpty());
}
