// The record of what a run was computed from: the same for a project written again unchanged,
// naming the section that changed and the referenced file whose content changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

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
