#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/Exception.h>
#include <TABLO/Tablo.h>

#include "TabloTestSupport.h"

using TABLO::Tablo;
using namespace tablotest;

/*! The user renames the result file away, removes it or puts another file in its place (a new
	inode at the name) while the run writes it: the next row is refused with the file named, never
	appended where the name no longer leads (the renamed copy or an unlinked inode) as if all were
	well; the renamed file and the file put in the place stay as they are. In both forms, and for
	a header written aside and committed. */
TEST(TabloNameChanges, RowAfterTheNameChangedIsRefused) {
	namespace fs = std::filesystem;
	struct Case {
		const char *									m_name;
		std::function<void(const std::string &, const std::string &)>	m_change;
	};
	const std::vector<Case> cases = {
		{ "renamed away", [](const std::string & f, const std::string & other) { fs::rename(f, other); } },
		{ "removed", [](const std::string & f, const std::string &) { fs::remove(f); } },
		{ "replaced", [](const std::string & f, const std::string & other) {
			fs::copy_file(f, other);
			fs::rename(other, f);
		} },
	};
	for (bool binary : { true, false })
		for (bool aside : { false, true })
			for (const Case & c : cases) {
				SCOPED_TRACE(std::string(c.m_name) + (binary ? ", binary" : ", text") + (aside ? ", header aside" : ""));
				ScratchDir dir;
				Tablo t;
				setupHeader(t, dir.path("temp"), binary, { 1, 2 }, 17);
				if (aside)
					t.writeHeaderAside();
				else
					t.writeHeader();
				const double row[] = { 20.5, 19.25 };
				t.appendData(0, row);
				t.appendData(3600, row);
				const std::string fname = t.m_filename.str();
				const std::string other = dir.path("mine");
				c.m_change(fname, other);
				const std::string otherBefore = fs::exists(other) ? readFile(other) : std::string();
				const std::string atNameBefore = fs::exists(fname) ? readFile(fname) : std::string();
				try {
					t.appendData(7200, row);
					ADD_FAILURE() << "row written although the name no longer names the file";
				}
				catch (ZEK::Exception & ex) {
					EXPECT_TRUE(stackContains(ex, "'" + fname + "'")) << stackText(ex);
				}
				EXPECT_EQ(fs::exists(other) ? readFile(other) : std::string(), otherBefore);
				EXPECT_EQ(fs::exists(fname) ? readFile(fname) : std::string(), atNameBefore);
				// and the stream is gone: no later row reaches any file
				EXPECT_THROW(t.appendData(10800, row), ZEK::Exception);
				EXPECT_EQ(fs::exists(other) ? readFile(other) : std::string(), otherBefore);
			}
}


/*! A file continued by a later run (reopened) is watched the same way, and a backup taken with
	hard links in between still splits off with every row (no false refusal after the split). */
TEST(TabloNameChanges, ReopenedAndSplitFilesAreWatched) {
	namespace fs = std::filesystem;
	for (bool binary : { true, false }) {
		SCOPED_TRACE(binary ? "binary" : "text");
		ScratchDir dir;
		std::string fname;
		const double row[] = { 20.5, 19.25 };
		{
			Tablo t;
			setupHeader(t, dir.path("temp"), binary, { 1, 2 }, 17);
			t.writeHeader();
			t.appendData(0, row);
			fname = t.m_filename.str();
		}
		Tablo t;
		t.m_timeUnit = "h";
		t.reopenForWriting(fname);
		t.appendData(3600, row);
		fs::create_hard_link(fname, dir.path("backup"));
		const std::string backup = readFile(dir.path("backup"));
		ASSERT_NO_THROW(t.appendData(7200, row));
		ASSERT_NO_THROW(t.appendData(10800, row));
		EXPECT_EQ(readFile(dir.path("backup")), backup);
		fs::rename(fname, dir.path("mine"));
		EXPECT_THROW(t.appendData(14400, row), ZEK::Exception);
		Tablo r;
		r.read(ZEK::Path(dir.path("mine")));
		EXPECT_EQ(r.m_timePoints.size(), 4u);
	}
}
