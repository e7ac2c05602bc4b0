/*
 * Checks how Calidor project files are turned into a KorCalidorProject, from the version range and
 * the choice of language to unreadable numbers and text encodings. Several tests write a small XML
 * text into a scratch folder, read it back and compare project, messages and error text; others
 * start from the stored house.rmxml. A file that is refused gives false and an error text, while a
 * flaw in a single number leaves a message and a default value. The last test reads one text as
 * UTF-8 and uses that result as the reference for the other encodings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <QFile>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "ImportTestEncodings.h"
#include "KorCalidorProject.h"
#include "KorCalidorProjectReader_v3_4_3_5.h"
#include "detectImportFormat.h"

namespace {

QString q(const std::string & s) { return QString::fromStdString(s); }

// Drops the kind of each message, so a test that cares about it has to look at m_kind itself.
QStringList texts(const QVector<KorImportMessage> & messages) {
	QStringList list;
	for (const KorImportMessage & m : messages)
		list << m.m_text;
	return list;
}

} // namespace


TEST(KorCalidorProjectReader, VersionsThreeFourToThreeFiveAreSupported) {
	KorvinaTest::ScratchDir dir;
	KorCalidorProjectReader_v3_4_3_5 reader;
	struct Case { const char * attributes; const char * version; bool supported; };
	// In the fourth case the empty 'version' attribute gives way to 'Version' with a capital
	// letter. In the last one there is no version, which is unsupported and quoted as an empty
	// text.
	const Case cases[] = {
		{ "version='3.4'", "3.4", true },
		{ "version='3.4.2'", "3.4.2", true },
		{ "version='3.5'", "3.5", true },
		{ "version='' Version='3.5.0'", "3.5.0", true },
		{ "version='3.3.9'", "3.3.9", false },
		{ "version='3.5.1'", "3.5.1", false },
		{ "version='3.6'", "3.6", false },
		{ "", "", false },
	};
	for (const Case & c : cases) {
		KorImportFormatInfo info;
		QString error;
		// The file is named r.xml and still detected, as the root element decides and not the
		// extension.
		ASSERT_TRUE(detectImportFormat(q(dir.write("r.xml", std::string("<RoomModelProject ") + c.attributes + "/>")),
			info, error));
		EXPECT_EQ(reader.supports(info), c.supported) << c.attributes;
		// The text is compared for supported versions too; it does not depend on the outcome of
		// supports().
		EXPECT_EQ(reader.supportMessage(info), QString("This Korvina build supports Calidor project versions 3.4 to "
			"3.5. Detected project version is '%1'.").arg(c.version));
	}
	// Version 3.5 would be accepted for a Calidor project, whose kind is 2, so the refusal can
	// only come from the kind.
	KorImportFormatInfo trevo;
	trevo.m_kind = 1;
	trevo.m_parsedVersion = KorImportVersion::fromString("3.5");
	EXPECT_FALSE(reader.supports(trevo));
	EXPECT_EQ(reader.supportMessage(trevo), QString("File is not recognized as a Calidor project."));
}


// The table shows the rule: parts are separated by '|' and each is split at its first ':', so
// 'de:a:b' gives 'a:b'. An English part wins wherever it stands, in any case and with blanks
// around it, even when its text is empty. Without one the first part that has text is taken, so
// 'de:|fr:Brique' gives 'Brique'. If no part has text, as in 'de:|fr:', the whole input comes
// back.
TEST(KorCalidorProjectReader, MultiLanguageTextsPreferEnglish) {
	struct Case { const char * text; const char * result; };
	const Case cases[] = {
		{ "de:Ziegel|en:Brick", "Brick" },
		{ "de:Ziegel|fr:Brique", "Ziegel" },
		{ "de:|fr:Brique", "Brique" },
		{ " EN : Brick |de:Ziegel", "Brick" },
		{ "en:|de:Ziegel", "" },
		{ "  Brick  ", "Brick" },
		{ "Plain|en:Brick", "Brick" },
		{ "Plain|fr:Brique", "Plain" },
		{ "de:a:b", "a:b" },
		{ "||", "||" },
		{ "de:|fr:", "de:|fr:" },
		{ "", "" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(KorCalidorProjectReader_v3_4_3_5::languageText(c.text), QString(c.result)) << "'" << c.text << "'";
}


TEST(KorCalidorProjectReader, RoomsConstructionTypesAndMaterialsAreCollected) {
	KorCalidorProjectReader_v3_4_3_5 reader;
	KorCalidorProject project;
	// Reading has to replace what the project held before; the description is compared with the
	// file's text below.
	project.m_description = "stale";
	QVector<KorImportMessage> messages;
	QString error;
	ASSERT_TRUE(reader.readProject(KORVINA_EDITOR_TEST_DATA_DIR "/imp/house.rmxml", project, messages, error))
		<< error.toStdString();
	// The order of messages is part of the check: the summary comes before the complaint about a
	// number. Messages count room constructions from 1, so number 3 is index 2 below.
	EXPECT_EQ(texts(messages), QStringList({ "Using Calidor reader v3.4-3.5.",
		"Read Calidor project 'house.rmxml' with 6 room constructions, 5 construction types and 4 materials.",
		"The element <orientation> of room construction 3 'none' is no number, the default 0 is used." }));
	// the last room's texts replace those before
	EXPECT_EQ(project.m_projectName, QString("House B"));
	EXPECT_EQ(project.m_description, QString("Two rooms"));

	ASSERT_EQ(project.m_roomConstructions.size(), 6u);
	const KorCalidorRoomConstruction & wall = project.m_roomConstructions[0];
	EXPECT_EQ(wall.m_constructionId, 1u);
	EXPECT_EQ(wall.m_windowId, 3u);
	// The usage numbers correspond to the texts in the selection dialog: 0 is 'Outside', 1
	// 'Inside' and 2 'Fixed temperature'.
	EXPECT_EQ(wall.m_usage, 0);
	EXPECT_EQ(wall.m_orientation, 180);
	EXPECT_EQ(wall.m_inclination, 90);
	EXPECT_EQ(wall.m_AW, 10.5);
	EXPECT_EQ(wall.m_AF, 2.25);
	const KorCalidorRoomConstruction & floor = project.m_roomConstructions[1];
	EXPECT_EQ(floor.m_usage, 1);
	EXPECT_EQ(floor.m_inclination, 0);
	// Window id 0 stands for no window, which the selection dialog shows as 'no'.
	EXPECT_EQ(floor.m_windowId, 0u);
	EXPECT_EQ(floor.m_AF, 0);	// only direct children count
	// missing children keep their defaults, and so do texts that are no numbers (named above)
	const KorCalidorRoomConstruction & fixed = project.m_roomConstructions[2];
	EXPECT_EQ(fixed.m_usage, 2);
	EXPECT_EQ(fixed.m_orientation, 0);
	EXPECT_EQ(fixed.m_inclination, 90);
	// the usage's text is matched with its case
	EXPECT_EQ(project.m_roomConstructions[3].m_usage, 0);
	// A negative angle is kept as read and not turned into one between 0 and 360.
	EXPECT_EQ(project.m_roomConstructions[5].m_inclination, -30);

	// The materials are looked up by their id and not by position: only four are held, yet 12 and
	// 20 are found.
	ASSERT_EQ(project.m_materials.size(), 4u);
	const KorCalidorMaterial & plaster = project.m_materials.at(12);
	EXPECT_EQ(plaster.m_id, 12u);
	EXPECT_EQ(plaster.m_name, QString("Lime plaster"));
	EXPECT_EQ(plaster.m_producer, QString("Werk"));
	EXPECT_EQ(plaster.m_productID, QString("KP 1"));
	EXPECT_EQ(plaster.m_lambda, 0.7);
	EXPECT_EQ(plaster.m_rho, 1600);
	EXPECT_EQ(plaster.m_mu, 12);
	EXPECT_EQ(plaster.m_w80, 25);
	EXPECT_EQ(plaster.m_wsat, 280);
	EXPECT_EQ(project.m_materials.at(20).m_name, QString("Ziegel"));
	EXPECT_EQ(project.m_materials.at(20).m_w80, 0);
	EXPECT_EQ(project.m_materials.at(20).m_wsat, 0);
	// the later material of an id wins
	EXPECT_EQ(project.m_materials.at(7).m_name, QString("Mousse"));
	EXPECT_EQ(project.m_materials.at(7).m_w80, 0.12);

	ASSERT_EQ(project.m_constructionTypes.size(), 5u);
	const KorCalidorConstructionType & outer = project.m_constructionTypes.at(1);
	EXPECT_EQ(outer.m_name, QString("Outer wall"));
	// Thicknesses and material ids run in parallel, one entry for each layer from first to last:
	// 0.015 m of material 12, 0.24 m of material 20, 0.01 m of material 12.
	EXPECT_EQ(outer.m_layerThicknesses, std::vector<double>({ 0.015, 0.24, 0.01 }));
	EXPECT_EQ(outer.m_layerMaterialIds, std::vector<unsigned int>({ 12, 20, 12 }));
	// a layer without thickness has thickness 0
	EXPECT_EQ(project.m_constructionTypes.at(2).m_layerThicknesses, std::vector<double>({ 0 }));
	// The reader keeps a construction type without layers; refusing it is left to the creation of
	// the wizard seed.
	EXPECT_TRUE(project.m_constructionTypes.at(3).m_layerThicknesses.empty());
}


// In each case of the table reading must fail with an exact error text, after no more than the
// reader's opening message. Growing entities and a missing file follow separately.
TEST(KorCalidorProjectReader, FilesWithoutRoomConstructionsOrBrokenXmlAreRefused) {
	KorvinaTest::ScratchDir dir;
	// Holds a material and a construction type with a layer, so the first case lacks nothing but a
	// room construction.
	const std::string database = "<EmbeddedDataBase><Materials><Material id='1' name='a'/></Materials>"
		"<ConstructionTypes><ConstructionType id='1'><Layers><Layer materialId='1' d='0.1'/></Layers>"
		"</ConstructionType></ConstructionTypes></EmbeddedDataBase>";
	struct Case { std::string content; QString error; };
	// The loop writes each case to this path. It is needed before the table because the error for
	// a wrong root element quotes it.
	const QString wrongRoot = q(dir.path("bad.xml"));
	// The second case does have a room construction, but below <Other> instead of <Room>, where it
	// must not be found. The last case is complete up to the closing root tag and fails only on
	// the element after it, so the reader has to go on to the end of the document before it
	// reports success.
	const Case cases[] = {
		{ "<RoomModelProject version='3.5'><Room/>" + database + "</RoomModelProject>",
			"Calidor project does not contain any room constructions." },
		{ "<RoomModelProject version='3.5'><Other><Geometry><Constructions><RoomConstruction/></Constructions>"
			"</Geometry></Other></RoomModelProject>", "Calidor project does not contain any room constructions." },
		{ "<TrevoProject version='2.0'/>", QString("File '%1' is not a supported Calidor project file.").arg(wrongRoot) },
		{ "<RoomModelProject version='3.5'><Room><Geometry></Room></RoomModelProject>",
			"Opening and ending tag mismatch." },
		{ "<RoomModelProject version='3.5'><EmbeddedDataBase><Materials></EmbeddedDataBase></RoomModelProject>",
			"Opening and ending tag mismatch." },
		{ "<RoomModelProject version='3.5'><Room><Geometry><Constructions><RoomConstruction/></Constructions>"
			"</Geometry></Room></RoomModelProject><x/>", "Extra content at end of document." },
	};
	KorCalidorProjectReader_v3_4_3_5 reader;
	for (const Case & c : cases) {
		KorCalidorProject project;
		QVector<KorImportMessage> messages;
		QString error;
		EXPECT_FALSE(reader.readProject(q(dir.write("bad.xml", c.content)), project, messages, error)) << c.content;
		EXPECT_EQ(error, c.error) << c.content;
		EXPECT_EQ(texts(messages), QStringList({ "Using Calidor reader v3.4-3.5." }));
	}
	KorCalidorProject project;
	QVector<KorImportMessage> messages;
	QString error;
	// entities that grow without bound stop at the reader's limit
	std::string laughs = "<?xml version='1.0'?>\n<!DOCTYPE RoomModelProject [\n<!ENTITY l0 'lol'>\n";
	// Each entity holds the one before it ten times: l1 expands to 10 times 'lol', l2 to 100 times
	// and l9 to a thousand million times, about 3 GB of text from a short file.
	for (int i = 1; i < 10; ++i) {
		laughs += "<!ENTITY l" + std::to_string(i) + " '";
		for (int k = 0; k < 10; ++k)
			laughs += "&l" + std::to_string(i - 1) + ";";
		laughs += "'>\n";
	}
	laughs += "]>\n<RoomModelProject version='3.5'><Room><ProjectInformation><ProjectName>&l9;</ProjectName>"
		"</ProjectInformation></Room></RoomModelProject>\n";
	EXPECT_FALSE(reader.readProject(q(dir.write("laughs.rmxml", laughs)), project, messages, error));
	// Only a part of the text is compared, since the wording is that of Qt's XML reader.
	EXPECT_TRUE(error.contains("entity expansion limit")) << error.toStdString();

	const QString missing = q(dir.path("missing.xml"));
	// The error text still holds the entity failure at this point, so the call has to replace it
	// and not add to it.
	EXPECT_FALSE(reader.readProject(missing, project, messages, error));
	EXPECT_EQ(error, QString("Cannot open source file '%1' for reading.").arg(missing));
}


/*! The numbers of a room construction and of a material are read by the rule of the layer
	thicknesses (a decimal comma too); a text that is no number, or lies outside the angles and
	areas a construction has, keeps the default and is named in the messages: an unreadable
	inclination leaves the wall a wall. */
TEST(KorCalidorProjectReader, NumbersThatCannotBeReadKeepTheDefaultAndAreNamed) {
	KorvinaTest::ScratchDir dir;
	struct Case {
		const char *	element;
		const char *	text;
		double			inclination;
		double			orientation;
		double			aw;
		const char *	message;	// nothing: no message
	};
	// Each case gives the values expected for all three numbers, so a flaw in one must not disturb
	// the others. '180,5' read as 180.5 shows the comma taken as a decimal point. '1e300' is a
	// valid number and is refused for its range alone, while an empty element has a wording of its
	// own.
	const Case cases[] = {
		{ "inclination", "90,0", 90, 0, 0, nullptr },
		{ "inclination", "12.5", 12.5, 0, 0, nullptr },
		{ "inclination", "nan", 90, 0, 0, "The element <inclination> of room construction 1 'nan' is no number, the default 90 is used." },
		{ "inclination", "", 90, 0, 0, "The element <inclination> of room construction 1 is empty, the default 90 is used." },
		{ "inclination", "1e300", 90, 0, 0, "The element <inclination> of room construction 1 '1e300' lies outside -360 to 360, "
			"the default 90 is used." },
		{ "orientation", "180,5", 90, 180.5, 0, nullptr },
		{ "orientation", "north", 90, 0, 0, "The element <orientation> of room construction 1 'north' is no number" },
		{ "AW", "12,25", 90, 0, 12.25, nullptr },
		{ "AW", "-3", 90, 0, 0, "The element <AW> of room construction 1 '-3' lies outside 0 to 1e+06" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.element) + " " + c.text);
		// Only the element under test is written, so the other numbers are missing and must come
		// out as their defaults: inclination 90, orientation 0 and area 0.
		const std::string file = dir.write("c.rmxml", std::string("<RoomModelProject version=\"3.5\"><Room><Geometry><Constructions>"
			"<RoomConstruction><constructionId>1</constructionId><") + c.element + ">" + c.text + "</" + c.element
			+ "></RoomConstruction></Constructions></Geometry></Room>"
			"<EmbeddedDataBase><Materials><Material id=\"1\" name=\"en:Brick\" lambda=\"0,6\" rho=\"x\"/></Materials>"
			"</EmbeddedDataBase></RoomModelProject>");
		KorCalidorProject project;
		QVector<KorImportMessage> messages;
		QString error;
		ASSERT_TRUE(KorCalidorProjectReader_v3_4_3_5().readProject(q(file), project, messages, error)) << error.toStdString();
		ASSERT_EQ(project.m_roomConstructions.size(), 1u);
		const KorCalidorRoomConstruction & rc = project.m_roomConstructions[0];
		EXPECT_DOUBLE_EQ(rc.m_inclination, c.inclination);
		EXPECT_DOUBLE_EQ(rc.m_orientation, c.orientation);
		EXPECT_DOUBLE_EQ(rc.m_AW, c.aw);
		const QStringList all = texts(messages);
		if (c.message != nullptr) {
			// filter() keeps the texts that contain the given part, so the table may name just the
			// beginning of a message. The size 1 also excludes the same complaint appearing twice.
			EXPECT_EQ(all.filter(c.message).size(), 1) << all.join("\n").toStdString();
		}
		// the material's numbers: a decimal comma read, a word named
		EXPECT_DOUBLE_EQ(project.m_materials[1].m_lambda, 0.6);
		EXPECT_EQ(all.filter("The attribute 'rho' of material 1 'x' is no number, the default 0 is used.").size(), 1)
			<< all.join("\n").toStdString();
		// Complaints about numbers start with 'The ', unlike the opening message and the summary,
		// which start with 'Using' and 'Read'. They have to be of kind 1, a warning, because the
		// project is still read.
		for (const KorImportMessage & m : messages)
			if (m.m_text.startsWith("The ")) {
				EXPECT_EQ(m.m_kind, 1) << m.m_text.toStdString();
			}
	}
}


// The file's bytes reach the XML reader as stored: UTF-16 with any line end is read, and a name
// whose code units hold the byte 0x0D (U+010D, U+0D0A) keeps every character.
TEST(KorCalidorProjectReader, EveryEncodingAndLineEndReadsTheSameProject) {
	KorvinaTest::ScratchDir dir;
	// Binary mode keeps the stored bytes, so the line feeds that encoded() exchanges later are
	// those of the file.
	std::ifstream in(KORVINA_EDITOR_TEST_DATA_DIR "/imp/house.rmxml", std::ios::binary);
	std::stringstream buffer;
	buffer << in.rdbuf();
	std::string text = buffer.str();
	const std::string plain = "House B";
	// Without this check a missing name would give npos, and replace() would throw instead of
	// failing with a clear place.
	ASSERT_NE(std::string::npos, text.find(plain));
	// In big endian UTF-16 the two characters are the bytes 01 0D and 0D 0A, which a conversion of
	// line ends byte by byte would damage. The blank before the last B also ends the escape \x8A,
	// as a B right after it would be read as another hex digit.
	text.replace(text.find(plain), plain.size(), "Cihla \xC4\x8D \xE0\xB4\x8A B");
	KorCalidorProject expected;
	QVector<KorImportMessage> expectedMessages;
	QString error;
	ASSERT_TRUE(KorCalidorProjectReader_v3_4_3_5().readProject(q(dir.write("reference.rmxml", text)), expected,
		expectedMessages, error)) << error.toStdString();
	// Compared with a literal, because a reference that was itself garbled could agree with
	// equally garbled results in the loop.
	ASSERT_EQ(QString::fromUtf8("Cihla \xC4\x8D \xE0\xB4\x8A B"), expected.m_projectName);
	for (const ImportTest::Encoding & e : ImportTest::encodings()) {
		SCOPED_TRACE(ImportTest::lineEndLabel(e));
		// Uses the reference's file name again because the summary message quotes it and the
		// messages are compared below. The reference has been read by now, so its file can be
		// overwritten.
		const QString file = q(dir.path("reference.rmxml"));
		QFile out(file);
		ASSERT_TRUE(out.open(QIODevice::WriteOnly));
		out.write(ImportTest::encoded(text, e));
		// Closing writes out what QFile still buffers; the detection and the reader open the file
		// anew.
		out.close();
		KorImportFormatInfo info;
		// Detection opens the file on its own, so it has to cope with each encoding separately
		// from the project reader.
		ASSERT_TRUE(detectImportFormat(file, info, error)) << error.toStdString();
		EXPECT_EQ(2, info.m_kind);
		KorCalidorProject project;
		QVector<KorImportMessage> messages;
		error.clear();
		ASSERT_TRUE(KorCalidorProjectReader_v3_4_3_5().readProject(file, project, messages, error)) << error.toStdString();
		EXPECT_EQ(expected.m_projectName, project.m_projectName);
		EXPECT_EQ(expected.m_description, project.m_description);
		EXPECT_EQ(texts(expectedMessages), texts(messages));
		ASSERT_EQ(expected.m_roomConstructions.size(), project.m_roomConstructions.size());
		for (std::size_t i = 0; i < project.m_roomConstructions.size(); ++i) {
			EXPECT_EQ(expected.m_roomConstructions[i].m_inclination, project.m_roomConstructions[i].m_inclination) << i;
			EXPECT_EQ(expected.m_roomConstructions[i].m_AW, project.m_roomConstructions[i].m_AW) << i;
		}
	}
}
