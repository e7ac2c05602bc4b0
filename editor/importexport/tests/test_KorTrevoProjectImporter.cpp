/*
 * Tests the importer that turns TREVO project files into a wizard seed, from format detection to
 * the mapping of materials. The fixture fills a material database and a user database; each test
 * then writes or picks a project file, hands it to importProject() and compares the return value,
 * the seed, the message list and the error text. Reading comes before mapping: a file that breaks
 * a reading rule yields just the opening message, while an unmappable material fails later with a
 * mapper error as the last message. Messages are cleared between imports wherever a whole list is
 * compared. The expected texts are literal, so a reworded message in the importer needs the same
 * change here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <QFile>

#include "EditorTestPaths.h"
#include "ImportTestEncodings.h"
#include "KorTrevoProjectImporter_v2_3_2_4.h"
#include "KorWizardSeed.h"
#include "detectImportFormat.h"
#include "test_KorImportMaterialDatabase.h"

namespace {

// Compared word for word with what supportMessage() returns for a TrevoProject of version 2.0.
const QString SUPPORT_TREVO_2 = "This Korvina build supports TREVO program versions 2.3 to 2.4. The readable project "
	"schema currently accepted is 'TrevoProject' version '2.0'. TREVO project files do not expose the program "
	"version directly, so support is validated via the file schema.";

/*! A TREVO 2 project around the content of its InputData element. */
std::string trevo(const std::string & inputData) {
	// The content is inserted without escaping, so it has to be well-formed XML unless the
	// malformed input is the point of the case. The frame itself is accepted, which leaves the
	// inserted part as the only cause of a refusal.
	return "<?xml version='1.0'?>\n<TrevoProject version='2.0'><InputData>" + inputData + "</InputData></TrevoProject>\n";
}

class KorTrevoImportTest : public KorImportMaterialDatabaseTest {
protected:
	// The base class sets up first, then the material files are added. They have to exist before
	// the first importProject() call of a test, because the importer keeps the result of its first
	// scan.
	void SetUp() override {
		KorImportMaterialDatabaseTest::SetUp();
		material("db/plaster/Lime_plaster_12.m6", "Lime plaster K");
		// Ends in 12 like the plaster in db, so a lookup of id 12 meets two candidates and gives
		// the "Multiple Korvina materials" warning; the one from db is expected to win.
		material("userdb/Plaster_12.m6", "User plaster");
		// Id 20 exists in the user database alone, so it maps without a warning. Tests that need a
		// harmless layer use this id.
		material("userdb/Solid_brick_20.m6", "Solid brick");
	}
	// GoogleTest builds a new fixture object for each test, so the importer starts without scanned
	// materials there, but keeps them across several imports within one test.
	KorTrevoProjectImporter_v2_3_2_4	m_importer;
	KorWizardSeed						m_seed;
};

} // namespace


TEST_F(KorTrevoImportTest, OnlyTheTwoSchemasAreSupported) {
	struct Case { const char * root; const char * attributes; bool supported; };
	const Case cases[] = {
		{ "TrevoProject", "version='2.0'", true },
		{ "SepionProject", "version='1.0'", true },
		// the raw text decides
		{ "TrevoProject", "version='2.00'", false },
		{ "TrevoProject", "version='1.0'", false },
		{ "SepionProject", "version='2.0'", false },
		{ "TrevoProject", "", false },
		{ "SepionProject", "", false },
		// found by the detection's fallback
		{ "TrevoProject", "Version='2.0'", true },
	};
	for (const Case & c : cases) {
		KorImportFormatInfo info;
		// Detection has to succeed for the unsupported rows too; it is supports() that tells them
		// apart. The first row writes <TrevoProject version='2.0'/>, and an empty attribute text
		// leaves just the bare root element.
		ASSERT_TRUE(detectImportFormat(write("a.tvp", std::string("<") + c.root + " " + c.attributes + "/>"), info,
			m_error));
		EXPECT_EQ(m_importer.supports(info), c.supported) << c.root << " " << c.attributes;
	}
	KorImportFormatInfo info;
	// Filled by hand, without a file. Changing the kind from 1 to 2 while root and version stay
	// the same shows that supports() also looks at the kind.
	info.m_kind = 1;
	info.m_rootElement = "TrevoProject";
	info.m_version = "2.0";
	EXPECT_EQ(m_importer.supportMessage(info), SUPPORT_TREVO_2);
	info.m_kind = 2;
	EXPECT_FALSE(m_importer.supports(info));
	EXPECT_EQ(m_importer.supportMessage(info), QString("File is not recognized as a TREVO project."));
	EXPECT_EQ(m_importer.description(), QString("TREVO importer (program range 2.3-2.4, schema 2.0)"));

	// the reader itself reads the lower-case attribute only
	const QString capital = write("capital.tvp", "<TrevoProject Version='2.0'><InputData/></TrevoProject>");
	// The same spelling passes supports() in the table above, so a positive answer from detection
	// does not guarantee that the import succeeds.
	EXPECT_FALSE(m_importer.importProject(capital, m_seed, m_messages, m_error));
	EXPECT_EQ(m_error, QString("File '%1' is not a supported TREVO 2 project file.").arg(capital));
}


TEST_F(KorTrevoImportTest, LayersAndMaterialsFillTheSeed) {
	// Written before the first import, since only that one scans the folders. The project does not
	// use id 5, so the file costs a warning and not the import.
	m_dir.write("db/Broken_5.m6", "not a material\n");
	const QString file = KORVINA_EDITOR_TEST_DATA_DIR "/imp/wall.tvp";
	// A leftover value that the import has to clear, as a seed may be reused.
	m_seed.m_climateLocation = "stale";
	ASSERT_TRUE(m_importer.importProject(file, m_seed, m_messages, m_error)) << m_error.toStdString();

	// Two spaces remain between the words: the project text is "Old <b>brick</b> wall", and the
	// nested element is dropped with its content while the space on either side of it stays.
	EXPECT_EQ(m_seed.m_description, QString("Imported from TREVO project 'wall.tvp'.\n\nOld  wall"));
	EXPECT_TRUE(m_seed.m_hygrothermal);
	EXPECT_TRUE(m_seed.m_noClimateLocation);
	EXPECT_TRUE(m_seed.m_climateLocation.isEmpty());
	EXPECT_EQ(m_seed.m_geometryType, 0u);
	EXPECT_TRUE(m_seed.m_leftIsOutside);

	// both constructions, in order; elements elsewhere are skipped with their content
	ASSERT_EQ(m_seed.m_layers.size(), 3u);
	const double thickness[] = { 0.015, 0.24, 0.015 };
	const char * names[] = { "Lime plaster K", "Solid brick", "Lime plaster K" };
	for (int i = 0; i < 3; ++i) {
		// The comparison is exact, so any rounding or unit conversion on the way from the file to
		// the seed would show up.
		EXPECT_EQ(m_seed.m_layers[i].m_thickness, thickness[i]) << i;
		EXPECT_EQ(m_seed.m_layers[i].m_materialName, names[i]) << i;
	}

	// one material per id, with the values of its first layer
	ASSERT_EQ(m_seed.m_materials.size(), 2u);
	const KorWizardSeedMaterial & plaster = m_seed.m_materials[0];
	// Three layers give two materials because the first and third share id 12. The third is called
	// "Lime plaster (inside)" in the file, yet the entry keeps the name of the first.
	EXPECT_EQ(plaster.m_sourceId, 12u);
	EXPECT_EQ(plaster.m_name, QString("Lime plaster"));
	EXPECT_EQ(plaster.m_productName, QString("LP 1"));
	EXPECT_EQ(plaster.m_producer, QString("Kalkwerk"));
	EXPECT_EQ(plaster.m_rho, 1600);
	EXPECT_EQ(plaster.m_lambda, 0.7);
	EXPECT_EQ(plaster.m_mu, 12);
	EXPECT_EQ(plaster.m_w_80, 25);
	EXPECT_EQ(plaster.m_w_sat, 280);
	EXPECT_EQ(plaster.m_m_Aw, 0.1);
	EXPECT_EQ(plaster.m_reference.m_displayName, "Lime plaster K");
	// The reference holds a placeholder for the database folder and not the absolute path of the
	// test directory.
	EXPECT_EQ(plaster.m_reference.m_filename.str(), "${Material Database}/plaster/Lime_plaster_12.m6");
	// the last material of a layer counts; missing and broken values are 0 (a broken one named), missing texts empty
	const KorWizardSeedMaterial & brick = m_seed.m_materials[1];
	EXPECT_EQ(brick.m_sourceId, 20u);
	EXPECT_EQ(brick.m_name, QString("Brick"));
	EXPECT_TRUE(brick.m_productName.isEmpty());
	EXPECT_TRUE(brick.m_producer.isEmpty());
	EXPECT_EQ(brick.m_rho, 1900);
	// The file says "oops" here, which becomes 0 with a warning. The absent values below become 0
	// silently, and the valid density beside them is kept.
	EXPECT_EQ(brick.m_lambda, 0);
	EXPECT_EQ(brick.m_mu, 0);
	EXPECT_EQ(brick.m_m_Aw, 0);
	EXPECT_EQ(brick.m_reference.m_filename.str(), "${User Material Database}/Solid_brick_20.m6");

	// The placeholder takes the layer's own material name, so the two warnings for id 12 differ in
	// their text.
	const QString multiple = "W Multiple Korvina materials with id 12 were found for '%1'. Using 'Lime plaster K'.";
	// Compares the complete list, so order and number count as well. The unreadable file is
	// reported after the "Read" line, which shows that the databases are scanned only once the
	// project has been read.
	EXPECT_EQ(texts(m_messages), QStringList({
		"I Using TREVO importer (program range 2.3-2.4, schema 2.0).",
		"I Read TREVO project 'wall.tvp' with 3 layers.",
		// a broken value is named
		"W The attribute 'lambda' of material 20 'oops' is no number, the default 0 is used.",
		"W Skipping unreadable material file '" + path("db/Broken_5.m6") + "'.",
		multiple.arg("Lime plaster"),
		"I Mapped TREVO material 'Lime plaster' (id 12) to Korvina material 'Lime plaster K' from material database.",
		"I Mapped TREVO material 'Brick' (id 20) to Korvina material 'Solid brick' from user material database.",
		// the warning comes for every layer of the id, the mapping line only once
		multiple.arg("Lime plaster (inside)"),
		"I Prepared wizard seed for 3 imported construction layers." }));

	// the same importer does not scan again
	m_messages.clear();
	const QString sepion = write("s.tvp", "<SepionProject version='1.0'><InputData><Construction>"
		"<Layer d='0.1'><Material materialId='20' name='B'/></Layer></Construction></InputData></SepionProject>");
	ASSERT_TRUE(m_importer.importProject(sepion, m_seed, m_messages, m_error));
	// The warning about Broken_5.m6 is absent although the file is still there, because the
	// materials of the first scan are reused.
	EXPECT_EQ(texts(m_messages), QStringList({
		"I Using TREVO importer (program range 2.3-2.4, schema 2.0).",
		"I Read TREVO project 's.tvp' with 1 layers.",
		"I Mapped TREVO material 'B' (id 20) to Korvina material 'Solid brick' from user material database.",
		"I Prepared wizard seed for 1 imported construction layers." }));
	// Without a description in the project the text ends after the first sentence, with no blank
	// lines, and nothing of the previous import is left.
	EXPECT_EQ(m_seed.m_description, QString("Imported from TREVO project 's.tvp'."));
	// The seed held two materials before; the list is replaced, not extended.
	EXPECT_EQ(m_seed.m_materials.size(), 1u);
}


TEST_F(KorTrevoImportTest, BrokenContentIsRefusedWithItsReason) {
	// Maps to a known material, so a case built with it can fail only for its other content.
	const std::string brick = "<Material materialId='20' name='Brick'/>";
	// the refusal of a layer's thickness names the construction (by name, else number) and the layer
	auto thickness = [](const char * construction, int layer, const char * d) {
		// The value is quoted as it stands in the file, so 1e300 is expected back as "1e300" and
		// not as a formatted number. A null pointer stands for a missing attribute.
		const QString text = QString("Invalid or missing layer thickness in TREVO project. Layer %1 of construction "
			"'%2' ").arg(layer).arg(construction);
		if (d == nullptr)
			return text + "has no thickness.";
		return text + QString("has the thickness '%1' m; a layer must be thicker than 0 m and not thicker than 10 m.")
			.arg(d);
	};
	struct Case { std::string content; QString error; };
	// A thickness d is accepted when 0 < d <= 10. Constructions and layers count from 1, and the
	// layer number restarts in each construction: the bad layer of "inner" is its layer 2, though
	// it is the third in the file. The id 4294967296 is 2^32, one more than an unsigned 32-bit
	// number can hold. Id 0 is not listed, as it passes the reader and fails in the mapping.
	const Case cases[] = {
		{ trevo("<Construction><Layer d='0'>" + brick + "</Layer></Construction>"), thickness("1", 1, "0") },
		{ trevo("<Construction><Layer d='-0.1'>" + brick + "</Layer></Construction>"), thickness("1", 1, "-0.1") },
		{ trevo("<Construction><Layer>" + brick + "</Layer></Construction>"), thickness("1", 1, nullptr) },
		{ trevo("<Construction><Layer d='thick'>" + brick + "</Layer></Construction>"), thickness("1", 1, "thick") },
		// not finite, or far too thick for a construction layer
		{ trevo("<Construction><Layer d='1e6'>" + brick + "</Layer></Construction>"), thickness("1", 1, "1e6") },
		{ trevo("<Construction><Layer d='1e300'>" + brick + "</Layer></Construction>"), thickness("1", 1, "1e300") },
		{ trevo("<Construction><Layer d='10.001'>" + brick + "</Layer></Construction>"), thickness("1", 1, "10.001") },
		{ trevo("<Construction><Layer d='inf'>" + brick + "</Layer></Construction>"), thickness("1", 1, "inf") },
		{ trevo("<Construction><Layer d='nan'>" + brick + "</Layer></Construction>"), thickness("1", 1, "nan") },
		{ trevo("<Construction name='outer'><Layer d='0.1'>" + brick + "</Layer></Construction>"
			"<Construction name='inner'><Layer d='0.1'>" + brick + "</Layer><Layer d='1e300'/></Construction>"),
			thickness("inner", 2, "1e300") },
		{ trevo("<Construction><Layer d='0.1'>" + brick + "</Layer></Construction><Construction><Layer d='20'/>"
			"</Construction>"), thickness("2", 1, "20") },
		{ trevo("<Construction><Layer d='0.1'><Material name='Brick'/></Layer></Construction>"),
			"Invalid or missing material id in TREVO project." },
		{ trevo("<Construction><Layer d='0.1'><Material materialId='-20'/></Layer></Construction>"),
			"Invalid or missing material id in TREVO project." },
		{ trevo("<Construction><Layer d='0.1'><Material materialId='x'/></Layer></Construction>"),
			"Invalid or missing material id in TREVO project." },
		{ trevo("<Construction><Layer d='0.1'><Material materialId='4294967296'/></Layer></Construction>"),
			"Invalid or missing material id in TREVO project." },
		// a good layer before a broken one does not help
		{ trevo("<Construction><Layer d='0.1'>" + brick + "</Layer><Layer d='0'/></Construction>"),
			thickness("1", 2, "0") },
		{ trevo("<Construction/><Other><Layer d='0.1'>" + brick + "</Layer></Other>"),
			"TREVO project does not contain any construction layers." },
		{ "<TrevoProject version='2.0'><ProjectInformation/></TrevoProject>",
			"TREVO project does not contain any construction layers." },
		{ "<TrevoProject version='2.0'><InputData><Construction></InputData></TrevoProject>",
			"Opening and ending tag mismatch." },
		{ trevo("<Construction><Layer d='0.1'>" + brick + "</Layer></Construction>") + "<Second/>",
			"Extra content at end of document." },
	};
	for (const Case & c : cases) {
		m_messages.clear();
		m_error.clear();
		EXPECT_FALSE(m_importer.importProject(write("bad.tvp", c.content), m_seed, m_messages, m_error)) << c.content;
		EXPECT_EQ(m_error, c.error) << c.content;
		// Exactly the opening message: neither the "Read" line nor a mapper message may appear, so
		// the refusal happens before any material is looked up.
		EXPECT_EQ(texts(m_messages), QStringList({ "I Using TREVO importer (program range 2.3-2.4, schema 2.0)." }))
			<< c.content;
	}
	// 10 m is still a layer
	EXPECT_TRUE(m_importer.importProject(write("ten.tvp", trevo("<Construction><Layer d='10'>" + brick
		+ "</Layer></Construction>")), m_seed, m_messages, m_error)) << m_error.toStdString();
	const QString missing = path("missing.tvp");
	EXPECT_FALSE(m_importer.importProject(missing, m_seed, m_messages, m_error));
	EXPECT_EQ(m_error, QString("Cannot open source file '%1' for reading.").arg(missing));
}


TEST_F(KorTrevoImportTest, MaterialsThatCannotBeMappedFailTheImport) {
	struct Case { std::string layers; const char * mapperError; const char * error; };
	// These projects pass the reader and fail in the mapping. A layer with no Material element
	// belongs here, whereas a Material element without an id is already refused while reading.
	const Case cases[] = {
		{ "<Layer d='0.1'><Material materialId='0' name='Mortar'/></Layer>",
			"E Material 'Mortar' has no valid database id. Automatic mapping is not possible.",
			"Material mapping failed for source material 'Mortar'." },
		{ "<Layer d='0.1'><Material materialId='77' name='Foam'/></Layer>",
			"E No Korvina material with id 77 was found for source material 'Foam'.",
			"Material mapping failed for source material 'Foam'." },
		// a layer without material has neither id nor name
		{ "<Layer d='0.1'/>",
			"E Material '' has no valid database id. Automatic mapping is not possible.",
			"Material mapping failed for source material ''." },
	};
	for (const Case & c : cases) {
		m_messages.clear();
		// The first layer maps without trouble, so the failure comes from the second one and shows
		// that a single unmapped layer fails the whole import.
		const std::string content = trevo("<Construction><Layer d='0.2'><Material materialId='20' name='Brick'/></Layer>"
			+ c.layers + "</Construction>");
		EXPECT_FALSE(m_importer.importProject(write("m.tvp", content), m_seed, m_messages, m_error)) << c.layers;
		// The error is not cleared between rounds; the expected text differs in each row, so one
		// left over from the previous round would not match.
		EXPECT_EQ(m_error, QString(c.error));
		// Calling back() on an empty list is undefined, hence the hard stop here.
		ASSERT_FALSE(m_messages.isEmpty());
		// The mapper error comes last, so no "Prepared wizard seed" line follows a failed mapping.
		EXPECT_EQ(texts(m_messages).back(), QString(c.mapperError));
	}
}


TEST_F(KorTrevoImportTest, ExternalEntitiesAreNotRead) {
	// The entity points to a file that really exists, so a reader that resolved it would have text
	// to put into the description.
	const std::string secret = m_dir.write("secret.txt", "SECRET");
	const QString file = write("ext.tvp", "<?xml version='1.0'?>\n"
		"<!DOCTYPE TrevoProject [ <!ENTITY xxe SYSTEM 'file://" + secret + "'> ]>\n"
		"<TrevoProject version='2.0'><ProjectInformation><Description>&xxe;</Description></ProjectInformation>"
		"<InputData><Construction><Layer d='0.1'><Material materialId='20'/></Layer></Construction></InputData>"
		"</TrevoProject>\n");
	// The whole import is refused, although the layer and its id 20 would be fine; the entity is
	// not merely left out.
	EXPECT_FALSE(m_importer.importProject(file, m_seed, m_messages, m_error));
	EXPECT_EQ(m_error, QString("External entity 'xxe' is not supported in imported project files."));
	EXPECT_FALSE(m_seed.m_description.contains("SECRET"));
}


// The file's bytes reach the XML reader as stored: UTF-16 with any line end is read, and a name
// whose code units hold the byte 0x0D (U+010D, U+0D0A) keeps every character.
TEST_F(KorTrevoImportTest, EveryEncodingAndLineEndReadsTheSameProject) {
	// Binary mode keeps the line ends as stored, so that the encodings below start from the
	// unchanged bytes.
	std::ifstream in(KORVINA_EDITOR_TEST_DATA_DIR "/imp/wall.tvp", std::ios::binary);
	std::stringstream buffer;
	buffer << in.rdbuf();
	std::string text = buffer.str();
	const std::string plain = "Old <b>brick</b> wall";
	// Without this stop, replace() would get npos as its position and throw.
	ASSERT_NE(std::string::npos, text.find(plain));
	// The bytes C4 8D are U+010D and E0 B4 8A are U+0D0A, whose UTF-16 bytes look like a line end.
	// Both stand outside the nested element, as its content is dropped. Each escape is followed by
	// a space or another escape; a hex digit there would be taken into the escape.
	text.replace(text.find(plain), plain.size(), "Old \xC4\x8D <b>brick</b> \xE0\xB4\x8A wall");
	const QString reference = write("reference.tvp", text);
	KorWizardSeed expected;
	ASSERT_TRUE(m_importer.importProject(reference, expected, m_messages, m_error)) << m_error.toStdString();
	// Checks the reference itself, since two imports that lost the same characters would still
	// compare equal.
	ASSERT_TRUE(expected.m_description.contains(QString::fromUtf8("Old \xC4\x8D "))
		&& expected.m_description.contains(QString::fromUtf8(" \xE0\xB4\x8A wall")))
		<< expected.m_description.toStdString();
	for (const ImportTest::Encoding & e : ImportTest::encodings()) {
		SCOPED_TRACE(ImportTest::lineEndLabel(e));
		// The same name as the reference on purpose: the description contains the file name, so
		// another one would make the comparison below fail.
		const QString file = path("reference.tvp");
		QFile out(file);
		// Opening for writing alone empties the file, so no bytes of a longer encoding from the
		// previous round remain. Without the text flag Qt leaves the line ends alone.
		ASSERT_TRUE(out.open(QIODevice::WriteOnly));
		out.write(ImportTest::encoded(text, e));
		// Closed before the detection and the importer open the same path, so that buffered bytes
		// are on disk.
		out.close();
		KorImportFormatInfo info;
		QString detectError;
		ASSERT_TRUE(detectImportFormat(file, info, detectError)) << detectError.toStdString();
		EXPECT_EQ(1, info.m_kind);
		// A new seed in each round, so that a match cannot come from values of the round before.
		KorWizardSeed seed;
		m_messages.clear();
		m_error.clear();
		ASSERT_TRUE(m_importer.importProject(file, seed, m_messages, m_error)) << m_error.toStdString();
		EXPECT_EQ(expected.m_description, seed.m_description);
		// Has to stop on a difference, because the loop indexes both lists with the size of one.
		ASSERT_EQ(expected.m_layers.size(), seed.m_layers.size());
		for (std::size_t i = 0; i < seed.m_layers.size(); ++i) {
			EXPECT_EQ(expected.m_layers[i].m_thickness, seed.m_layers[i].m_thickness) << i;
			EXPECT_EQ(expected.m_layers[i].m_materialName, seed.m_layers[i].m_materialName) << i;
		}
	}
}
