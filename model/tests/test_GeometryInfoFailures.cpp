// The grid report file that cannot be opened or written: the run stops with a message that says
// which of the two failed.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;

namespace {

/*! A model of one material "M" on a grid of two columns, its results going to the folder. */
void setUpModel(ModelImpl & model, const std::string & resultsDir) {
	model.m_project.m_disc.XSteps.m_data = { 0.1, 0.2 };
	model.m_project.m_disc.YSteps.m_data = { 1 };
	model.m_project.m_disc.ZSteps.m_data = { 1 };
	KORVINA::MaterialReference ref;
	ref.m_displayName = "M";
	model.m_project.m_materials.m_materials = { ref };
	model.m_materials.resize(1);
	KORVINA::Assignment a;
	a.m_type = KORVINA::Assignment::AT_Material;
	a.m_reference = "M";
	a.m_range.m_left = a.m_range.m_bottom = a.m_range.m_back = a.m_range.m_front = a.m_range.m_top = 0;
	a.m_range.m_right = 1;
	model.m_project.m_assignments.m_assignments = { a };
	model.m_nBalanceEquations = 2;
	model.m_dirs.resultsDir = resultsDir;
}

/*! Puts the report the set-up wrote aside in its place, as the run's first row does. */
void putReportInPlace(ModelImpl & model) {
	ASSERT_NE(model.m_pendingGeometryInfo, nullptr);
	model.m_pendingGeometryInfo->commit("[test]");
	model.m_pendingGeometryInfo.reset();
}

} // namespace


TEST(GeometryInfoFailures, OpenAndWriteFailuresSayWhichFailed) {
	KorvinaTest::ScratchDir scratch;
	KorvinaTest::MessageRecorder rec;
	const std::string file = scratch.path("results/GeometryInfo.txt");
	std::filesystem::create_directories(scratch.path("results"));

	{
		ModelImpl model;
		setUpModel(model, scratch.path("results"));
		// the header and the rule of the table alone are longer than the disk holds
		KorvinaTest::FullDisk disk(64);
		EXPECT_EQ(KorvinaModelTest::thrownText([&] { model.setupDiscretization(); }),
				  "Couldn't write file '" + file + "': File too large.");
		EXPECT_FALSE(std::filesystem::exists(file)) << "no cut file is left";
	}
	{
		ModelImpl model;
		setUpModel(model, scratch.path("results"));
		// no file to open in a folder where none can be made
		std::filesystem::remove(file);
		KorvinaTest::ReadOnlyFolder folder(scratch.path("results"));
		if (folder.holds()) {
			EXPECT_EQ(KorvinaModelTest::thrownText([&] { model.setupDiscretization(); }),
					  "Couldn't open file '" + file + "' for writing.");
		}
	}
	// where nothing stands in the way, the report is written
	ModelImpl model;
	setUpModel(model, scratch.path("results"));
	EXPECT_NO_THROW(model.setupDiscretization());
	putReportInPlace(model);
	EXPECT_TRUE(std::filesystem::file_size(file) > 64u);
}


/*! A re-run on a full disk keeps the report of the earlier run whole (also when a backup shares
	it through a hard link), never an emptied or cut one. */
TEST(GeometryInfoFailures, FullDiskKeepsTheEarlierReport) {
	for (bool backup : { false, true }) {
		SCOPED_TRACE(backup ? "with a backup" : "plain");
		KorvinaTest::ScratchDir scratch;
		KorvinaTest::MessageRecorder rec;
		const std::string file = scratch.path("results/GeometryInfo.txt");
		std::filesystem::create_directories(scratch.path("results"));
		{
			ModelImpl model;
			setUpModel(model, scratch.path("results"));
			ASSERT_NO_THROW(model.setupDiscretization());
			putReportInPlace(model);
		}
		if (backup)
			std::filesystem::create_hard_link(file, scratch.path("backup.txt"));
		std::ifstream in(file, std::ios::binary);
		const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		in.close();
		ModelImpl model;
		setUpModel(model, scratch.path("results"));
		{
			KorvinaTest::FullDisk disk(64);
			EXPECT_EQ(KorvinaModelTest::thrownText([&] { model.setupDiscretization(); }),
					  "Couldn't write file '" + file + "': File too large.");
		}
		std::ifstream after(file, std::ios::binary);
		EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before);
		std::size_t entries = 0;
		for (const auto & e : std::filesystem::directory_iterator(scratch.path("results")))
			entries += e.is_regular_file() ? 1 : 0;
		EXPECT_EQ(entries, 1u) << "no temporary file left";
	}
}
