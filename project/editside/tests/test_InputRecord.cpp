// The record of what a run was computed from: the same for a project written again unchanged,
// naming the section that changed and the referenced file whose content changed.
#include <gtest/gtest.h>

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
