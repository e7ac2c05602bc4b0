// Project file frame: document, placeholder section and saving.

#include <KORVINA/ProjectFileWriter.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <tinyxml.h>

#include <ZEK/Exception.h>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/Init.h>
#include <KORVINA/Materials.h>

#include "EditSideTestSupport.h"
#include "WriterTestSupport.h"

using namespace KORVINA;

namespace {

// The display name simply repeats the file, as placeholder collection depends on the file name
// alone.
MaterialReference materialRef(const std::string & file) {
	MaterialReference m;
	m.m_displayName = file;
	m.m_filename = ZEK::Path(file);
	return m;
}

} // namespace

// Compares the complete text, which fixes the declaration, the namespace, the file version, the
// self-closing root and the final line break all at once.
TEST(ProjectFileWriter, EmptyDocumentText) {
	KorvinaTest::ScratchDir dir;
	TiXmlDocument doc;
	ProjectFileWriter::createDocument(doc);
	const std::string file = dir.path("empty.k6p");
	ProjectFileWriter::saveDocument(doc, file);
	EXPECT_EQ(edittest::readFile(file),
		std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KorvinaProject xmlns=\"") +
		ProjectFileWriter::NAMESPACE_URI + "\" fileVersion=\"6.1\" />\n");
}

// Names come from the material files, the climate condition files, the climate data path and the
// salt and VOC databases. The "$(...)" form and a plain path contribute nothing.
TEST(ProjectFileWriter, CollectsFirstBracedPlaceholderOfEveryReferencedFile) {
	Materials mats;
	mats.m_materials.push_back(materialRef("${Material Database}/a.m6"));
	mats.m_materials.push_back(materialRef("${User Material Database}/b.m6"));
	mats.m_materials.push_back(materialRef("$(Old Style)/c.m6"));
	mats.m_materials.push_back(materialRef("plain/d.m6"));
	std::vector<ClimateCond> ccs(1);
	ccs[0].m_filename = ZEK::Path("${Project Directory}/climate/T.ccd");
	Init init;
	init.m_climateDataFilePath = ZEK::Path("${Climate}/x.c6b");
	init.m_modelSettingsSalt.m_saltDatabase = ZEK::Path("${Salt}/db");
	init.m_modelSettingsVOC.m_vocDatabase = ZEK::Path("${VOC}/db");
	std::set<std::string> used;
	ProjectFileWriter::collectUsedPlaceholders(mats, ccs, init, used);
	EXPECT_EQ(used, (std::set<std::string>{ "Climate", "Material Database", "Project Directory", "Salt",
		"User Material Database", "VOC" }));
}

// The section is the overlap of used and defined names. Of the four used names, one is defined and
// gets written, one is undefined and causes the warning, and the two supplied by the program are
// passed over. "Unused" is defined but not referenced, so it is left out.
TEST(ProjectFileWriter, PlaceholderSectionWarnsAboutUndefinedNames) {
	KorvinaTest::MessageRecorder messages;
	writertest::Root root;
	const std::map<std::string, ZEK::Path> defined = {
		{ "Material Database", ZEK::Path("/opt/db/materials") },
		{ "Unused", ZEK::Path("/somewhere") },
	};
	ProjectFileWriter::writeDirectoryPlaceholdersXML(root(),
		{ "Material Database", "User Material Database", "Project Directory", "Install Directory" }, defined);
	// The expected order is a comment, the section, then another comment.
	const TiXmlNode * n = root()->FirstChild();
	ASSERT_NE(n, nullptr);
	EXPECT_EQ(std::string(n->Value()), "DirectoryPlaceholders section defines strings to be substituted with directories");
	EXPECT_EQ(writertest::compact(n->NextSibling()),
		"<DirectoryPlaceholders><Placeholder name=\"Material Database\">/opt/db/materials</Placeholder></DirectoryPlaceholders>");
	EXPECT_EQ(n->NextSibling()->NextSibling()->Type(), TiXmlNode::TINYXML_COMMENT);
	// "Project Directory" and "Install Directory" are missing from the defined names too, yet must
	// not add warnings.
	ASSERT_EQ(messages.m_entries.size(), 1u);
	EXPECT_EQ(messages.m_entries[0].msg, "Placeholder 'User Material Database' is being used in one or more "
		"referenced files, but not defined within the placeholder section");
	EXPECT_EQ(messages.m_entries[0].type, ZEK::MessageType::Warning);
	// The location names Project, although the method called belongs to ProjectFileWriter.
	EXPECT_EQ(messages.m_entries[0].fid, "[Project::writeDirectoryPlaceholdersXML]");

	// only the program-defined names: nothing at all
	writertest::Root none;
	ProjectFileWriter::writeDirectoryPlaceholdersXML(none(), { "Project Directory", "Install Directory" }, defined);
	// Not even the introducing comment may be written when there is no section for it to
	// introduce.
	EXPECT_EQ(none()->FirstChild(), nullptr);
}

TEST(ProjectFileWriter, FailedSaveThrowsAndKeepsOldFile) {
	KorvinaTest::ScratchDir dir;
	TiXmlDocument doc;
	ProjectFileWriter::createDocument(doc);
	// a directory that does not exist
	const std::string missing = dir.path("no/such/dir/p.k6p");
	try {
		ProjectFileWriter::saveDocument(doc, missing);
		ADD_FAILURE() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Error writing project file '" + missing + "'");
		EXPECT_EQ(ex.messageStack().back().m_location, "[Project::writeXML]");
	}
	// a directory without write permission: the old file stays as it was
	if (::geteuid() != 0) {
		// Left out for root, who may write whatever the mode bits say, so the save would not fail.
		const std::string old = dir.write("ro/p.k6p", "old content");
		::chmod(dir.path("ro").c_str(), 0500);
		// Mode 0500 is set on the directory and not on p.k6p, so it blocks new entries but not
		// writing to the file. The expected exception therefore requires the save to create a new
		// file next to the old one instead of overwriting it in place.
		EXPECT_THROW(ProjectFileWriter::saveDocument(doc, old), ZEK::Exception);
		::chmod(dir.path("ro").c_str(), 0700);
		EXPECT_EQ(edittest::readFile(old), "old content");
		// A single entry means that the failed save left no temporary file behind.
		EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("ro")),
			std::filesystem::directory_iterator()), 1);
	}
	// replacing an existing file works
	const std::string existing = dir.write("p.k6p", "old content");
	ProjectFileWriter::saveDocument(doc, existing);
	EXPECT_NE(edittest::readFile(existing).find("KorvinaProject"), std::string::npos);
}
