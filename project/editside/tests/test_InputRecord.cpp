// The record of what a run was computed from: the same for a project written again unchanged,
// naming the section that changed and the referenced file whose content changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <KORVINA/InputRecord.h>
#include <KORVINA/Project.h>

#include <KorvinaTest/ScratchDir.h>

namespace {

/*! A project with a climate condition reading a file of the scratch directory. */
KORVINA::Project projectWithClimateFile(const std::string & climateFile) {
	KORVINA::Project p;
	p.m_init.m_interval.setStartAndDuration(0, 2, ZEK::Unit("a"));
	KORVINA::ClimateCond c;
	c.m_name = "Outdoor";
	c.m_type = KORVINA::ClimateCond::CT_Temperature;
	c.m_kind = KORVINA::ClimateCond::CK_TabulatedData;
	c.m_filename = ZEK::Path(climateFile);
	p.m_conditions.m_climateConditions.push_back(c);
	return p;
}

} // namespace


TEST(InputRecord, comparesSectionsAndReferencedFiles) {
	KorvinaTest::ScratchDir dir;
	const std::string climate = dir.write("outdoor.ccd", "TEMPERATURE C\n0 0:00 10\n");
	const KORVINA::Project project = projectWithClimateFile(climate);
	const ZEK::Path projectDir(dir.path("."));
	const KORVINA::InputRecord record = KORVINA::InputRecord::of(project, projectDir);
	ASSERT_EQ(record.m_files.size(), 1u);
	EXPECT_FALSE(record.m_files[0].m_hash.empty());

	// written and read back: nothing differs, nothing changed
	const ZEK::Path file(dir.path("var/inputs.txt"));
	dir.write("var/.keep", "");
	record.write(file);
	KORVINA::InputRecord read;
	ASSERT_TRUE(read.read(file));
	EXPECT_TRUE(read.differingSections(KORVINA::InputRecord::of(project, projectDir)).empty());
	EXPECT_TRUE(read.changedFiles().empty());

	// the interval changed: only the section that holds it differs
	KORVINA::Project later = project;
	later.m_init.m_interval.setStartAndDuration(182, 2, ZEK::Unit("a"));
	EXPECT_EQ(read.differingSections(KORVINA::InputRecord::of(later, projectDir)), std::vector<std::string>{ "Init" });

	// the climate file rewritten with other values: named by its path
	dir.write("outdoor.ccd", "TEMPERATURE C\n0 0:00 30\n");
	EXPECT_EQ(read.changedFiles(), std::vector<std::string>{ record.m_files[0].m_path });

	// no record, or something else in its place
	EXPECT_FALSE(KORVINA::InputRecord().read(ZEK::Path(dir.path("var/none.txt"))));
	EXPECT_FALSE(KORVINA::InputRecord().read(ZEK::Path(climate)));
}


/*! A database directory counts by the files in it; the files the project refers to now are
	compared by path and content; a continued run may change the end of the run only. */
TEST(InputRecord, comparesDirectoriesPresentReferencesAndContinuations) {
	KorvinaTest::ScratchDir dir;
	dir.write("climate/outdoor.ccd", "TEMPERATURE C\n0 0:00 10\n");
	dir.write("salts/NaCl.txt", "NaCl\n");
	dir.write("salts/more/Na2SO4.txt", "Na2SO4\n");
	KORVINA::Project project = projectWithClimateFile("${Climate}/outdoor.ccd");
	project.m_placeholders["Climate"] = ZEK::Path(dir.path("climate"));
	project.m_init.m_modelSettingsSalt.m_saltDatabase = ZEK::Path(dir.path("salts"));
	const ZEK::Path projectDir(dir.path("."));
	const KORVINA::InputRecord record = KORVINA::InputRecord::of(project, projectDir);
	ASSERT_EQ(record.m_files.size(), 3u);
	EXPECT_TRUE(record.differingFiles(KORVINA::InputRecord::of(project, projectDir)).empty());

	// a file of the database changed, one added
	dir.write("salts/more/Na2SO4.txt", "Na2SO4 changed\n");
	EXPECT_EQ(record.differingFiles(KORVINA::InputRecord::of(project, projectDir)),
			  std::vector<std::string>{ ZEK::Path(dir.path("salts/more/Na2SO4.txt")).absolutePath().str() });
	dir.write("salts/more/Na2SO4.txt", "Na2SO4\n");
	dir.write("salts/KCl.txt", "KCl\n");
	EXPECT_EQ(record.differingFiles(KORVINA::InputRecord::of(project, projectDir)).size(), 1u);
	std::remove(dir.path("salts/KCl.txt").c_str());

	// the placeholder names another folder with the same file: another path, also unsaved
	dir.write("elsewhere/outdoor.ccd", "TEMPERATURE C\n0 0:00 10\n");
	ZEK::Path::PlaceholderMap now = project.m_placeholders;
	now["Climate"] = ZEK::Path(dir.path("elsewhere"));
	EXPECT_EQ(record.differingFiles(KORVINA::InputRecord::of(project, projectDir, now)).size(), 2u);

	// continuing: another end of the run passes, anything else is named
	KORVINA::Project longer = project;
	longer.m_init.m_interval.setStartAndDuration(0, 3, ZEK::Unit("a"));
	EXPECT_TRUE(record.continuationMismatch(KORVINA::InputRecord::of(longer, projectDir)).empty());
	KORVINA::Project moved = project;
	moved.m_init.m_interval.setStartAndDuration(10, 2, ZEK::Unit("a"));
	EXPECT_EQ(record.continuationMismatch(KORVINA::InputRecord::of(moved, projectDir)), std::vector<std::string>{ "Init" });
	KORVINA::Project otherFile = project;
	otherFile.m_placeholders = now;
	EXPECT_EQ(record.continuationMismatch(KORVINA::InputRecord::of(otherFile, projectDir)).size(), 2u);

	// written and read back with the run's files and span; a record of an older version without the
	// settings' hash compares the whole settings
	KORVINA::InputRecord written = record;
	written.m_resultFiles = { { "Internal_MouldCheckRH.k6b", "binary" } };
	written.m_spanStart = 3600;
	written.m_spanEnd = 7200;
	dir.write("var/.keep", "");
	written.write(ZEK::Path(dir.path("var/inputs.txt")));
	KORVINA::InputRecord read;
	ASSERT_TRUE(read.read(ZEK::Path(dir.path("var/inputs.txt"))));
	EXPECT_TRUE(read.isResultFile("Internal_MouldCheckRH.k6b"));
	EXPECT_FALSE(read.isResultFile("Internal_MouldCheckRH.k6o"));
	EXPECT_EQ(read.m_spanStart, 3600);
	EXPECT_EQ(read.m_spanEnd, 7200);
	EXPECT_TRUE(read.continuationMismatch(KORVINA::InputRecord::of(longer, projectDir)).empty());
	read.m_settingsWithoutEndHash.clear();
	EXPECT_EQ(read.continuationMismatch(KORVINA::InputRecord::of(longer, projectDir)), std::vector<std::string>{ "Init" });
}


/*! A record file that is there but is none this version writes is not read, and says which line;
	only a missing file counts as results without a record. */
TEST(InputRecord, tellsWhyARecordIsNotRead) {
	KorvinaTest::ScratchDir dir;
	dir.write("outdoor.ccd", "TEMPERATURE C\n0 0:00 10\n");
	KORVINA::InputRecord record = KORVINA::InputRecord::of(projectWithClimateFile(dir.path("outdoor.ccd")),
														   ZEK::Path(dir.path(".")));
	record.m_spanStart = 0;
	record.m_spanEnd = 7200;
	record.m_resultFiles = { { "Internal_MouldCheckRH.k6o", "text" } };
	const ZEK::Path file(dir.path("var/inputs.txt"));
	dir.write("var/.keep", "");
	record.write(file);
	std::ifstream in(file.str());
	const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_NE(written.find("\nspan\t0\t7200\n"), std::string::npos) << written;
	const std::size_t lines = static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n'));

	using Fault = KORVINA::InputRecord::ReadFault;
	auto replaced = [&written](const std::string & what, const std::string & with) {
		std::string text = written;
		const std::size_t at = text.find(what);
		EXPECT_NE(at, std::string::npos) << what;
		return at == std::string::npos ? text : text.replace(at, what.size(), with);
	};
	auto lineOf = [&written](const std::string & what) {
		return static_cast<std::size_t>(std::count(written.begin(), written.begin() + written.find(what), '\n')) + 1;
	};
	struct Case { const char * name; std::string text; Fault::Kind kind; std::size_t line; std::string lineText; };
	const Case cases[] = {
		{ "a line of an unknown kind", written + "note\tedited by hand\n", Fault::UnknownLine, lines + 1, "note\tedited by hand" },
		{ "blanks instead of tabs", replaced("\nspan\t0\t7200\n", "\nspan 0 7200\n"), Fault::UnknownLine,
		  lineOf("\nspan\t") + 1, "span 0 7200" },
		{ "a span that is no number", replaced("\nspan\t0\t7200\n", "\nspan\t0\t7200 h\n"), Fault::UnknownLine,
		  lineOf("\nspan\t") + 1, "span\t0\t7200 h" },
		{ "a record of a newer version", replaced("KORVINA INPUT RECORD 1", "KORVINA INPUT RECORD 2"), Fault::UnknownLine,
		  1, "KORVINA INPUT RECORD 2" },
		{ "another folder line", replaced("\tProject Directory\t", "\tInstall Directory\t"), Fault::UnknownLine, 2,
		  "folder\tInstall Directory\t" + record.m_projectDirectory },
		{ "an empty line at the end", written + "\n", Fault::UnknownLine, lines + 1, "" },
		{ "emptied", "", Fault::NoSections, 0, "" },
		{ "the header only", "KORVINA INPUT RECORD 1\n", Fault::NoSections, 0, "" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		dir.write("var/inputs.txt", c.text);
		KORVINA::InputRecord read;
		Fault fault;
		EXPECT_FALSE(read.read(file, &fault));
		EXPECT_EQ(fault.m_kind, c.kind);
		EXPECT_EQ(fault.m_line, c.line);
		EXPECT_EQ(fault.m_text, c.lineText);
		// nothing of a refused record is taken
		EXPECT_TRUE(read.m_sections.empty() && read.m_files.empty() && !read.hasSpan() && !read.listsResultFiles());
	}
	// a byte-order mark an editor put before the header and the '\r' of Windows line ends are no part
	// of the lines: the record reads as written
	std::string windows;
	for (char ch : written)
		windows += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
	const std::pair<const char *, std::string> edited[] = {
		{ "a byte-order mark", "\xEF\xBB\xBF" + written },
		{ "Windows line ends", windows },
		{ "a byte-order mark and Windows line ends", "\xEF\xBB\xBF" + windows },
	};
	for (const auto & e : edited) {
		SCOPED_TRACE(e.first);
		dir.write("var/inputs.txt", e.second);
		KORVINA::InputRecord editedRecord;
		Fault editedFault;
		EXPECT_TRUE(editedRecord.read(file, &editedFault)) << editedFault.m_line << ": '" << editedFault.m_text << "'";
		EXPECT_EQ(editedRecord.m_sections.size(), record.m_sections.size());
		EXPECT_TRUE(editedRecord.differingSections(record).empty());
		EXPECT_TRUE(editedRecord.differingFiles(record).empty());
		EXPECT_EQ(editedRecord.m_projectDirectory, record.m_projectDirectory);
		EXPECT_EQ(editedRecord.m_resultFiles, record.m_resultFiles);
		EXPECT_TRUE(editedRecord.hasSpan());
		EXPECT_EQ(editedRecord.m_spanEnd, 7200);
	}
	std::remove(file.str().c_str());
	Fault fault;
	fault.m_kind = Fault::UnknownLine;
	EXPECT_FALSE(KORVINA::InputRecord().read(file, &fault));
	EXPECT_EQ(fault.m_kind, Fault::Missing);

	// something else than a file at the name is no missing record, and a pipe is not opened (nor hashed)
	const std::string gone = dir.path("var/gone");
	const std::string folder = dir.path("var/folder");
	std::filesystem::create_directory(folder);
	const std::vector<std::pair<const char *, std::function<void()> > > entries = {
		{ "a link to nothing", [&] { std::filesystem::create_symlink(gone, file.str()); } },
		{ "a directory", [&] { std::filesystem::create_directory(file.str()); } },
		{ "a link to a directory", [&] { std::filesystem::create_directory_symlink(folder, file.str()); } },
		{ "a pipe", [&] { ASSERT_EQ(::mkfifo(file.str().c_str(), 0600), 0); } },
	};
	for (const auto & e : entries) {
		SCOPED_TRACE(e.first);
		std::filesystem::remove(file.str());
		e.second();
		Fault entryFault;
		EXPECT_FALSE(KORVINA::InputRecord().read(file, &entryFault));
		EXPECT_EQ(entryFault.m_kind, Fault::NotOpened);
		EXPECT_EQ(KORVINA::InputRecord::fileHash(file), std::string());
	}
	std::filesystem::remove(file.str());
}


/*! Files inside the project folder are compared by their place in it, those outside by their path,
	both by content: a folder moved or copied with its results differs in nothing, a real change in
	a copy is the one file named (by its present path), and a continued run follows the same rule.
	A record without its project directory compares paths. */
TEST(InputRecord, comparesFilesByTheirPlaceInTheProjectFolder) {
	KorvinaTest::ScratchDir dir;
	dir.write("A/climate/outdoor.ccd", "TEMPERATURE C\n0 0:00 10\n");
	dir.write("A/climate/indoor.ccd", "TEMPERATURE C\n0 0:00 20\n");
	dir.write("A/quantities.txt", "Q\n");
	dir.write("shared/radiation.ccd", "RADIATION W/m2\n0 0:00 0\n");
	KORVINA::Project project = projectWithClimateFile("${Project Directory}/climate/outdoor.ccd");
	KORVINA::ClimateCond indoor = project.m_conditions.m_climateConditions.front();
	indoor.m_name = "Indoor";
	indoor.m_filename = ZEK::Path("${Project Directory}/climate/indoor.ccd");
	project.m_conditions.m_climateConditions.push_back(indoor);
	KORVINA::ClimateCond shared = indoor;
	shared.m_name = "Radiation";
	shared.m_filename = ZEK::Path(dir.path("shared/radiation.ccd"));
	project.m_conditions.m_climateConditions.push_back(shared);
	const KORVINA::InputRecord recorded = KORVINA::InputRecord::of(project, ZEK::Path(dir.path("A")));
	ASSERT_EQ(recorded.m_files.size(), 4u);
	EXPECT_EQ(recorded.m_projectDirectory, ZEK::Path(dir.path("A")).absolutePath().str());
	// written and read back, the folder with it
	dir.write("A/var/.keep", "");
	recorded.write(ZEK::Path(dir.path("A/var/inputs.txt")));
	KORVINA::InputRecord read;
	ASSERT_TRUE(read.read(ZEK::Path(dir.path("A/var/inputs.txt"))));
	EXPECT_EQ(read.m_projectDirectory, recorded.m_projectDirectory);

	// the folder copied elsewhere (the shared file stays where it is)
	dir.write("moved/B/climate/outdoor.ccd", "TEMPERATURE C\n0 0:00 10\n");
	dir.write("moved/B/climate/indoor.ccd", "TEMPERATURE C\n0 0:00 20\n");
	dir.write("moved/B/quantities.txt", "Q\n");
	const ZEK::Path copy(dir.path("moved/B"));
	const std::string copied = copy.absolutePath().str();
	auto presentOf = [&](const KORVINA::Project & p) { return KORVINA::InputRecord::of(p, copy); };
	EXPECT_TRUE(read.differingFiles(presentOf(project)).empty());
	EXPECT_TRUE(read.continuationMismatch(presentOf(project)).empty());

	// one real change among them: that one only, by its present path
	dir.write("moved/B/climate/indoor.ccd", "TEMPERATURE C\n0 0:00 25\n");
	EXPECT_EQ(read.differingFiles(presentOf(project)), std::vector<std::string>{ copied + "/climate/indoor.ccd" });
	EXPECT_EQ(read.continuationMismatch(presentOf(project)), std::vector<std::string>{ copied + "/climate/indoor.ccd" });
	dir.write("moved/B/climate/indoor.ccd", "TEMPERATURE C\n0 0:00 20\n");
	// the file outside changed: by its path
	dir.write("shared/radiation.ccd", "RADIATION W/m2\n0 0:00 100\n");
	EXPECT_EQ(read.differingFiles(presentOf(project)), std::vector<std::string>{ dir.path("shared/radiation.ccd") });
	dir.write("shared/radiation.ccd", "RADIATION W/m2\n0 0:00 0\n");
	// a file removed from the copy: named where it is missing
	std::remove(dir.path("moved/B/quantities.txt").c_str());
	EXPECT_EQ(read.differingFiles(presentOf(project)), std::vector<std::string>{ copied + "/quantities.txt" });
	dir.write("moved/B/quantities.txt", "Q\n");
	// the copy refers to the file of the old folder by its path: the file the run read, unless it changed
	KORVINA::Project pointsBack = project;
	pointsBack.m_conditions.m_climateConditions[1].m_filename = ZEK::Path(dir.path("A/climate/indoor.ccd"));
	EXPECT_TRUE(read.differingFiles(presentOf(pointsBack)).empty());
	dir.write("A/climate/indoor.ccd", "TEMPERATURE C\n0 0:00 25\n");
	EXPECT_EQ(read.differingFiles(presentOf(pointsBack)),
			  std::vector<std::string>{ ZEK::Path(dir.path("A/climate/indoor.ccd")).absolutePath().str() });
	dir.write("A/climate/indoor.ccd", "TEMPERATURE C\n0 0:00 20\n");
	// another file at the place of one the run read: named
	dir.write("moved/B/climate/other.ccd", "TEMPERATURE C\n0 0:00 20\n");
	KORVINA::Project renamed = project;
	renamed.m_conditions.m_climateConditions[1].m_filename = ZEK::Path("${Project Directory}/climate/other.ccd");
	EXPECT_EQ(read.differingFiles(presentOf(renamed)),
			  (std::vector<std::string>{ copied + "/climate/indoor.ccd", copied + "/climate/other.ccd" }));

	// a record of an older version, without its folder: the folder is the one its files lie in at
	// the places of the present ones, for the report and for a continued run alike
	KORVINA::InputRecord older = read;
	older.m_projectDirectory.clear();
	EXPECT_EQ(older.projectDirectoryFromFiles(presentOf(project)), recorded.m_projectDirectory);
	EXPECT_TRUE(older.differingFiles(presentOf(project)).empty());
	EXPECT_TRUE(older.continuationMismatch(presentOf(project)).empty());
	EXPECT_TRUE(older.differingFiles(KORVINA::InputRecord::of(project, ZEK::Path(dir.path("A")))).empty());
	dir.write("moved/B/climate/indoor.ccd", "TEMPERATURE C\n0 0:00 25\n");
	EXPECT_EQ(older.differingFiles(presentOf(project)), std::vector<std::string>{ copied + "/climate/indoor.ccd" });
	EXPECT_EQ(older.continuationMismatch(presentOf(project)), std::vector<std::string>{ copied + "/climate/indoor.ccd" });
	dir.write("moved/B/climate/indoor.ccd", "TEMPERATURE C\n0 0:00 20\n");
	// no file at a place of the present folder: paths count
	KORVINA::InputRecord outside = older;
	outside.m_files.erase(std::remove_if(outside.m_files.begin(), outside.m_files.end(),
		[&](const KORVINA::InputRecord::File & f) { return f.m_path.find("/A/") != std::string::npos; }), outside.m_files.end());
	EXPECT_EQ(outside.projectDirectoryFromFiles(presentOf(project)), std::string());
	EXPECT_EQ(outside.differingFiles(presentOf(project)).size(), 3u);
}
