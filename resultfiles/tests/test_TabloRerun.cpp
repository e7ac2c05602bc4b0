#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <TABLO/Tablo.h>

#include "TabloTestSupport.h"

using TABLO::Tablo;
using namespace tablotest;

namespace {

/*! Writes a header and three rows as a run does, returns the file name. */
std::string runOnce(const std::string & base, bool binary) {
	Tablo t;
	setupHeader(t, base, binary);
	t.writeHeader();
	for (double time : { 0.0, 3600.0, 7200.0 }) {
		const double row[] = { 20 + time / 3600, 0.5 };
		t.appendData(time, row);
	}
	return t.m_filename.str();
}

/*! The file's bytes without the creation time (the only part two runs may differ in). */
std::string withoutCreationTime(std::string bytes, bool binary) {
	if (binary) {
		// magic, version, data offset, value count, type, project file, geometry file, hash
		const std::size_t pos = 28 + 4 + std::strlen("/home/user/wall.k6p") + 4 + std::strlen("wall.g6b") + 4;
		return bytes.erase(pos, 8);
	}
	const std::size_t pos = bytes.find("CREATED");
	return bytes.erase(pos, bytes.find('\n', pos) - pos);
}

} // namespace


/*! Running an unchanged project again writes over the old result files: the new files are the
	same as those of the first run and read back, and a continued run can append to them. */
TEST(TabloRerun, SecondRunWritesTheSameFile) {
	for (bool binary : { true, false }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		ScratchDir dir;
		const std::string fname = runOnce(dir.path("temp"), binary);
		const std::string first = readFile(fname);
		ASSERT_EQ(runOnce(dir.path("temp"), binary), fname);
		const std::string second = readFile(fname);
		EXPECT_EQ(second.size(), first.size());
		EXPECT_EQ(withoutCreationTime(second, binary), withoutCreationTime(first, binary));

		Tablo r;
		ASSERT_NO_THROW(r.read(fname));
		EXPECT_EQ(r.m_timePoints, (std::vector<double>{ 0, 3600, 7200 }));

		{
			Tablo cont;
			setupHeader(cont, fname, binary);
			ASSERT_NO_THROW(cont.reopenForWriting(fname));
			const double row[] = { 23, 0.5 };
			ASSERT_NO_THROW(cont.appendData(10800, row));
		}
		Tablo again;
		ASSERT_NO_THROW(again.read(fname));
		EXPECT_EQ(again.m_timePoints, (std::vector<double>{ 0, 3600, 7200, 10800 }));
	}
}


/*! A header written over a longer old file (a run with more rows before) leaves nothing of it. */
TEST(TabloRerun, HeaderOverALongerFileStartsItAnew) {
	for (bool binary : { true, false }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		ScratchDir dir;
		const std::string fname = runOnce(dir.path("temp"), binary);
		Tablo t;
		setupHeader(t, dir.path("temp"), binary);
		t.writeHeader();
		const std::string bytes = readFile(fname);
		if (binary) {
			std::uint32_t offset = 0;
			std::memcpy(&offset, bytes.data() + 16, 4);
			EXPECT_EQ(offset, bytes.size());
			EXPECT_EQ(t.m_dataOffset, bytes.size());
		}
		Tablo r;
		ASSERT_NO_THROW(r.read(fname));
		EXPECT_TRUE(r.m_timePoints.empty());
	}
}
