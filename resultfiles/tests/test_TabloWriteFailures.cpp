#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <TABLO/Tablo.h>

#include <KorvinaTest/WriteFailures.h>

#include "TabloTestSupport.h"

using TABLO::Tablo;
using namespace tablotest;

namespace {

/*! A result file of three values per row with a header and two rows written. */
void startFile(Tablo & t, const std::string & base, bool binary) {
	setupHeader(t, base, binary, { 1, 2, 3 }, 17);
	t.writeHeader();
	for (double time : { 0.0, 3600.0 }) {
		const double row[] = { 20.125, 19.0933, 18.5 };
		t.appendData(time, row);
	}
}

std::uintmax_t sizeOf(const Tablo & t) {
	return std::filesystem::file_size(t.m_filename.str());
}

} // namespace


/*! A full disk that takes only part of a row: the write fails with the file named, and the file
	ends with its last whole row, so that it reads back and a continued run appends to it. The
	room left is a few bytes, half a row and all but one byte of a row. */
TEST(TabloWriteFailures, RowCutByAFullDiskIsRemoved) {
	for (bool binary : { true, false })
		for (int room : { 3, 15, 31 }) {
			SCOPED_TRACE(std::string(binary ? "binary" : "text") + ", room for " + std::to_string(room) + " bytes");
			ScratchDir dir;
			Tablo t;
			startFile(t, dir.path("temp"), binary);
			const std::string before = readFile(t.m_filename.str());
			{
				KorvinaTest::FullDisk disk(sizeOf(t) + static_cast<rlim_t>(room));
				const double row[] = { 21.5, 19.0933, 18.25 };
				expectThrowWith([&] { t.appendData(7200, row); }, "Error writing file '" + t.m_filename.str() + "'");
			}
			EXPECT_EQ(readFile(t.m_filename.str()), before);

			Tablo r;
			ASSERT_NO_THROW(r.read(t.m_filename));
			EXPECT_EQ(r.m_timePoints, (std::vector<double>{ 0, 3600 }));

			Tablo cont;
			cont.m_timeUnit = "h";
			ASSERT_NO_THROW(cont.reopenForWriting(t.m_filename));
			const double row[] = { 21.5, 19.0933, 18.25 };
			ASSERT_NO_THROW(cont.appendData(7200, row));
		}
}


/*! Rows rewritten (a continued run cutting rows after its restart time) on a full disk: the old
	file stays as it was and no temporary file is left. */
TEST(TabloWriteFailures, RewriteOnAFullDiskKeepsTheOldFile) {
	for (bool binary : { true, false }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		ScratchDir dir;
		std::string fname;
		{
			Tablo t;
			startFile(t, dir.path("temp"), binary);
			fname = t.m_filename.str();
		}
		const std::string before = readFile(fname);
		Tablo t;
		t.read(fname);
		ASSERT_TRUE(t.truncateData(3000));
		{
			KorvinaTest::FullDisk disk(before.size() / 2);
			expectThrowWith([&] { t.write(); }, "Error writing file '" + fname + "'");
		}
		EXPECT_EQ(readFile(fname), before);
		std::size_t entries = 0;
		for (const auto & e : std::filesystem::directory_iterator(dir.path("")))
			entries += e.is_regular_file() ? 1 : 0;
		EXPECT_EQ(entries, 1u) << "no temporary file left";
	}
}


/*! A fresh run writing its header over an old complete file on a full disk: the write fails with
	the file and the reason named, and the old file stays whole, never emptied or cut (also when
	a backup shares it through a hard link), with no temporary file left. */
TEST(TabloWriteFailures, HeaderOnAFullDiskKeepsTheOldFile) {
	for (bool binary : { true, false })
		for (bool backup : { false, true }) {
			SCOPED_TRACE(std::string(binary ? "binary" : "text") + (backup ? ", with a backup" : ""));
			ScratchDir dir;
			std::string fname;
			{
				Tablo t;
				startFile(t, dir.path("temp"), binary);
				fname = t.m_filename.str();
			}
			if (backup)
				std::filesystem::create_hard_link(fname, dir.path("backup"));
			const std::string before = readFile(fname);
			Tablo t;
			{
				KorvinaTest::FullDisk disk(20);
				try {
					startFile(t, dir.path("temp"), binary);
					ADD_FAILURE() << "no exception";
				}
				catch (ZEK::Exception & ex) {
					EXPECT_TRUE(stackContains(ex, "'" + fname + "'")) << stackText(ex);
					EXPECT_TRUE(stackContains(ex, "File too large")) << stackText(ex);
				}
			}
			EXPECT_EQ(readFile(fname), before);
			std::size_t entries = 0;
			for (const auto & e : std::filesystem::directory_iterator(dir.path("")))
				entries += e.is_regular_file() ? 1 : 0;
			EXPECT_EQ(entries, backup ? 2u : 1u) << "no temporary file left";
		}
}


/*! Rows written aside with their header (a writer putting several files in place at once): the
	earlier file stays as it was until the commit, which brings the header with every row, and the
	rows after it follow in place. A row that cannot be written aside (a full disk) fails naming
	the file, and leaves the earlier file as it was with no temporary file beside it. */
TEST(TabloWriteFailures, RowsWrittenAsideLeaveTheEarlierFileUntilTheirCommit) {
	namespace fs = std::filesystem;
	const double row[] = { 21.5, 19.0933, 18.25 };
	for (bool binary : { true, false })
		for (bool diskFull : { false, true }) {
			SCOPED_TRACE(std::string(binary ? "binary" : "text") + (diskFull ? ", disk full" : ""));
			ScratchDir dir;
			std::string fname;
			{
				Tablo earlier;
				startFile(earlier, dir.path("temp"), binary);
				fname = earlier.m_filename.str();
			}
			const std::string before = readFile(fname);
			Tablo t;
			setupHeader(t, dir.path("temp"), binary, { 1, 2, 3 }, 17);
			t.writeHeaderAside(true);
			EXPECT_TRUE(t.headerAside());
			if (diskFull) {
				{
					KorvinaTest::FullDisk disk(1);
					expectThrowWith([&] { t.appendData(0, row); }, "Error writing file '" + fname + "'");
				}
				EXPECT_FALSE(t.headerAside());
				EXPECT_EQ(readFile(fname), before);
				std::vector<std::string> names;
				for (const auto & entry : fs::directory_iterator(dir.str()))
					names.push_back(entry.path().filename().string());
				EXPECT_EQ(names, std::vector<std::string>{ fs::path(fname).filename().string() });
				continue;
			}
			t.appendData(0, row);
			t.appendData(3600, row);
			EXPECT_EQ(readFile(fname), before);
			t.commitHeader();
			EXPECT_FALSE(t.headerAside());
			t.appendData(7200, row);
			Tablo r;
			ASSERT_NO_THROW(r.read(ZEK::Path(fname)));
			EXPECT_EQ(r.m_timePoints, (std::vector<double>{ 0, 3600, 7200 }));
			EXPECT_EQ(r.m_geoFileHash, 17u);
		}
}
