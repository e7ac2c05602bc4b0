#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/Path.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <ODEKIT/StatisticsFormat.h>

using namespace ODEKIT;

namespace {

std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

bool named(const std::vector<std::string> & failed, const std::string & path) {
	return std::find(failed.begin(), failed.end(), path) != failed.end();
}

} // namespace


/*! A backup of the log folder taken with hard links while the run writes (progress.tsv, the
	statistics files) keeps its files as taken; the run's file at the name goes on with every line,
	and nothing is named as cut. */
TEST(LogFileNames, BackupTakenWithHardLinksKeepsItsLines) {
	KorvinaTest::ScratchDir dir;
	bool restart = false;
	std::unique_ptr<std::ofstream> out = openStatisticsFile(ZEK::Path(dir.str()), "backup_stats.tsv", restart);
	ASSERT_NE(out, nullptr);
	*out << "header\n" << "row 1\n" << std::flush;
	std::filesystem::create_hard_link(dir.path("backup_stats.tsv"), dir.path("backup.tsv"));
	*out << "row " << 2 << '\n';
	*out << "row 3\n" << std::flush;
	EXPECT_EQ(readFile(dir.path("backup.tsv")), "header\nrow 1\n");
	EXPECT_EQ(readFile(dir.path("backup_stats.tsv")), "header\nrow 1\nrow 2\nrow 3\n");
	EXPECT_EQ(std::filesystem::hard_link_count(dir.path("backup_stats.tsv")), 1u);
	EXPECT_FALSE(named(failedLogFiles(), dir.path("backup_stats.tsv")));
}


/*! A log file renamed away, removed or replaced by another file while the run writes: no more
	lines go to the renamed file or to whatever stands at the name now (closing the stream neither
	cuts nor removes that file), a warning names the file, and the file is named as not written
	completely. */
TEST(LogFileNames, FileRenamedRemovedOrReplacedGetsNoMoreLines) {
	namespace fs = std::filesystem;
	const char * const kinds[] = { "renamed", "removed", "replaced" };
	for (const std::string kind : kinds) {
		SCOPED_TRACE(kind);
		KorvinaTest::ScratchDir dir;
		const std::string name = kind + "_stats.tsv";
		const std::string path = dir.path(name);
		{
			KorvinaTest::MessageRecorder messages;
			bool restart = false;
			std::unique_ptr<std::ofstream> out = openStatisticsFile(ZEK::Path(dir.str()), name.c_str(), restart);
			ASSERT_NE(out, nullptr);
			*out << "header\n" << "row 1\n" << std::flush;
			if (kind == "renamed")
				fs::rename(path, dir.path("mine.tsv"));
			else if (kind == "removed")
				fs::remove(path);
			else {
				std::ofstream(dir.path("other.tsv")) << "the user's own\n";
				fs::rename(dir.path("other.tsv"), path);
			}
			*out << "row 2\n" << std::flush;
			*out << "row 3\n" << std::flush;
			EXPECT_TRUE(named(failedLogFiles(), path));
			EXPECT_NE(messages.find(ZEK::MessageType::Warning, "'" + path + "'"), nullptr);
		}
		if (kind == "renamed") {
			EXPECT_EQ(readFile(dir.path("mine.tsv")), "header\nrow 1\n");
			EXPECT_FALSE(fs::exists(path));
		}
		else if (kind == "removed")
			EXPECT_FALSE(fs::exists(path));
		else
			EXPECT_EQ(readFile(path), "the user's own\n");
	}
}
