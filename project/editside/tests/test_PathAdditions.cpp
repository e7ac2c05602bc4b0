/*
 * Pins down how paths are related, split, sliced, joined, copied and removed, and which messages
 * go with each refusal. Text-only behaviour runs through tables of input and expected string,
 * while anything touching the disk works inside a ScratchDir. A MessageRecorder stands next to
 * many calls, so both the return value and the posted message, or its absence, are checked. The
 * working directory and HOME belong to the whole process, so tests changing them hold a
 * WorkingDirGuard or put the old value back themselves.
 */
#include <ZEK/Path.h>
#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EditSideTestSupport.h"

namespace fs = std::filesystem;

using ZEK::Path;


// The shared leading elements are dropped, then one ".." is written for each element left in the
// directory. From "C:/proj/p1" to "C:/data/climate/x.c6b" only "C:" is shared, so "proj" and "p1"
// give "../.." and "data/climate/x.c6b" follows.
TEST(PathAdditions, RelativePath) {
	struct Case { const char * path; const char * dir; const char * expected; };
	const Case cases[] = {
		{ "C:/proj/materials/brick.m6", "C:/proj", "materials/brick.m6" },
		{ "C:/data/climate/x.c6b", "C:/proj/p1", "../../data/climate/x.c6b" },
		{ "C:/a", "C:/a/b/c", "../.." },
		{ "/home/u/p/f.txt", "/home/u", "p/f.txt" },
		{ "/home/u/f.txt", "/home/x/y", "../../u/f.txt" },
		{ "/a/b", "/c", "../a/b" },
		{ "C:/a/b", "C:/a/b", "C:/a/b" },	// to itself: unchanged, not "."
		{ "${Project Directory}/materials/b.m6", "${Project Directory}", "materials/b.m6" },
	};
	KorvinaTest::MessageRecorder messages;
	for (const Case & c : cases)
		EXPECT_EQ(Path(c.path).relativePath(Path(c.dir)).str(), c.expected) << c.path << " to " << c.dir;
	// One recorder spans all cases, so even the path to itself, which comes back unchanged just
	// like a refused one, must post nothing.
	EXPECT_TRUE(messages.m_entries.empty());
}


// Refusal shows up in two ways: canCreateRelativePath returns false and fills in the reason, while
// relativePath hands back its own path unchanged and posts that reason as a debug message. A
// caller looking only at the returned path cannot tell that it was refused.
TEST(PathAdditions, RelativePathRefusedKeepsPathAndPostsDebugMessage) {
	struct Case { const char * path; const char * dir; const char * reason; };
	const Case cases[] = {
		{ "C:/x", "D:/y", "Different drives." },
		{ "${Material Database}/b.m6", "C:/proj", "Different drives." },
		// a placeholder is a root of its own, also against rooted paths
		{ "${X}/a", "/home/u", "Different drives." },
		{ "/home/u/a", "${X}/b", "Different drives." },
		{ "${X}/a", "${Y}/b", "Different drives." },
		{ "", "/home/u", "Empty/invalid path." },
		{ "/home/u", "", "Other path argument is an empty/invalid path." },
	};
	for (const Case & c : cases) {
		// A new recorder per case keeps the count below at one.
		KorvinaTest::MessageRecorder messages;
		std::string errmsg;
		EXPECT_FALSE(Path(c.path).canCreateRelativePath(Path(c.dir), errmsg)) << c.path;
		EXPECT_EQ(errmsg, c.reason) << c.path;
		EXPECT_EQ(Path(c.path).relativePath(Path(c.dir)).str(), Path(c.path).str());
		// Both calls above ran under this recorder, so the query has to stay silent and
		// relativePath has to post exactly once. The assertion also guards the access to entry 0.
		ASSERT_EQ(messages.m_entries.size(), 1u) << c.path;
		EXPECT_EQ(messages.m_entries[0].msg, std::string("Cannot create relative paths: ") + c.reason);
		EXPECT_EQ(messages.m_entries[0].type, ZEK::MessageType::Debug);
		EXPECT_EQ(messages.m_entries[0].fid, "[Path::relativePath]");
		EXPECT_EQ(messages.m_entries[0].verbose, 1);
	}
}


// Paths without a root are completed with the working directory before they are compared.
// "file.txt" and "other" then share all of it, which leaves one step up out of "other" and gives
// "../file.txt".
TEST(PathAdditions, RelativePathOfRelativePathsUsesWorkingDirectory) {
	const Path cwd = Path::current();
	ASSERT_TRUE(cwd.isValid());
	EXPECT_EQ(Path("sub/file.txt").relativePath(cwd).str(), "sub/file.txt");
	EXPECT_EQ(Path("file.txt").relativePath(Path("other")).str(), "../file.txt");
}


// Two lookups with different reach: splitAtPlaceholder takes only a leading "${...}" apart,
// whereas placeholderName also finds the "$(...)" form, even in the middle of a path.
TEST(PathAdditions, Placeholders) {
	std::string name;
	Path rest;
	EXPECT_TRUE(Path("${Project Directory}/materials/brick.m6").splitAtPlaceholder(name, rest));
	EXPECT_EQ(name, "Project Directory");
	EXPECT_EQ(rest.str(), "materials/brick.m6");

	EXPECT_TRUE(Path("${Project Directory}").splitAtPlaceholder(name, rest));
	EXPECT_EQ(name, "Project Directory");
	// rest still held "materials/brick.m6" from the call before, so a placeholder standing alone
	// must reset it to an invalid path.
	EXPECT_FALSE(rest.isValid());

	EXPECT_FALSE(Path("C:/data/a.txt").splitAtPlaceholder(name, rest));
	// Both outputs are written on failure too: the name is cleared and rest receives the whole
	// path, so nothing from an earlier call survives.
	EXPECT_TRUE(name.empty());
	EXPECT_EQ(rest.str(), "C:/data/a.txt");
	// only the brace form is split
	EXPECT_FALSE(Path("$(PROJECT_DIR)/a").splitAtPlaceholder(name, rest));
	EXPECT_EQ(rest.str(), "$(PROJECT_DIR)/a");

	EXPECT_EQ(Path("${Climate Database}/a/b.c6b").placeholderName(), "Climate Database");
	EXPECT_EQ(Path("$(PROJECT_DIR)/a").placeholderName(), "PROJECT_DIR");
	// "(1)" has no dollar sign in front and must not be mistaken for a placeholder.
	EXPECT_EQ(Path("C:/x (1)/$(CLIMATE_DIR)/a").placeholderName(), "CLIMATE_DIR");
	EXPECT_EQ(Path("C:/a/b").placeholderName(), "");

	struct Case { const char * path; bool changed; const char * expected; };
	// The directory matches by whole elements and something must remain behind it. "Climate2"
	// merely starts with the same letters, and the directory itself has no remainder, so both stay
	// as they are.
	const Case cases[] = {
		{ "C:/Data/Climate/a/b.c6b", true, "${Climate Database}/a/b.c6b" },
		{ "C:/Data/Climate2/b.c6b", false, "C:/Data/Climate2/b.c6b" },
		{ "C:/Data/Climate", false, "C:/Data/Climate" },
	};
	for (const Case & c : cases) {
		Path p(c.path);
		// The path is changed in place, and the result tells whether a replacement took place.
		EXPECT_EQ(p.insertPlaceholder("Climate Database", Path("C:/Data/Climate")), c.changed) << c.path;
		EXPECT_EQ(p.str(), c.expected);
	}
	// an empty directory matches nothing (it would otherwise replace the root of every rooted path)
	Path p("/home/u/a");
	EXPECT_FALSE(p.insertPlaceholder("X", Path()));
	EXPECT_EQ(p.str(), "/home/u/a");
}


// Elements count from 0 and the root is element 0, so "C:/a/b/c" has four. A count of 0 means up
// to the end: start 2 gives "b/c", while start 1 with count 2 gives "a/b".
TEST(PathAdditions, SubBranch) {
	const Path p("C:/a/b/c");
	EXPECT_EQ(p.subBranch(1, 2).str(), "a/b");
	EXPECT_EQ(p.subBranch(2, 0).str(), "b/c");
	EXPECT_EQ(p.subBranch(0, 0).str(), "C:/a/b/c");
	EXPECT_EQ(p.subBranch(0, 2).str(), "C:/a");
	EXPECT_EQ(Path("/home/u/p").subBranch(0, 2).str(), "/home");
	// Leaving out element 0 drops the root, so the result is a relative path.
	EXPECT_EQ(Path("/home/u/p").subBranch(1, 0).str(), "home/u/p");

	struct Case { const char * path; unsigned int start, count; const char * message; };
	// With four elements, start 4 is one past the last, count 5 is more than there are, and start
	// 3 plus count 2 reaches 5. In "a//b" the double slash adds no element: there are two, so 1
	// plus 2 is too many.
	const Case errors[] = {
		{ "C:/a/b/c", 4, 0, "Illegal index for branch start." },
		{ "C:/a/b/c", 0, 5, "Insufficient branches for given count." },
		{ "C:/a/b/c", 3, 2, "Start index or count too large." },
		{ "", 1, 0, "Invalid path: ''" },
		{ "a//b", 1, 2, "Start index or count too large." },
	};
	for (const Case & c : errors) {
		try {
			Path(c.path).subBranch(c.start, c.count);
			// Reached only if subBranch returns normally; without it a missing exception would go
			// unnoticed.
			ADD_FAILURE() << "no exception for " << c.path << " " << c.start << " " << c.count;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(std::string(ex.what()), c.message);
			EXPECT_EQ(ex.messageStack().back().m_location, "[Path::subBranch]");
		}
	}
}


// Only an underscore with digits at the end of the name, just before the extension, is replaced;
// otherwise "_345" is inserted there. Underscores in directories or earlier in the name do not
// count, so "old_brick_7" becomes "old_brick_345". A path without an extension yields an empty
// path.
TEST(PathAdditions, WithTrailingNumber) {
	struct Case { const char * path; const char * expected; };
	const Case cases[] = {
		{ "C:/db/brick_12.m6", "C:/db/brick_345.m6" },
		{ "C:/db/brick.m6", "C:/db/brick_345.m6" },
		{ "C:/my_db/brick.m6", "C:/my_db/brick_345.m6" },
		{ "C:/my_db/old_brick_7.m6", "C:/my_db/old_brick_345.m6" },
		{ "C:/db/brick", "" },
		{ "", "" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(Path(c.path).withTrailingNumber(345).str(), c.expected) << c.path;
}


TEST(PathAdditions, JoiningAndTests) {
	Path p("C:/a");
	p /= std::string("./b");
	EXPECT_EQ(p.str(), "C:/a/b");
	p /= std::string(".");
	// A lone "/" adds nothing, and above all must not turn the path into the root.
	p /= std::string("/");
	p /= std::string("");
	EXPECT_EQ(p.str(), "C:/a/b");
	EXPECT_EQ((Path("C:/a") / Path("b/c.txt")).str(), "C:/a/b/c.txt");
	// Joining leaves ".." in place, since what lies above a placeholder is unknown until it is
	// replaced.
	EXPECT_EQ((Path("${Project Directory}") / Path("../x.c6b")).str(), "${Project Directory}/../x.c6b");
	EXPECT_EQ((Path("/a") / "b").str(), "/a/b");
	EXPECT_EQ((Path("/a") / std::string("b")).str(), "/a/b");

	EXPECT_TRUE(Path("/a").isAbsolute());
	EXPECT_TRUE(Path("c:/a").isAbsolute());
	EXPECT_FALSE(Path("a/b").isAbsolute());
	EXPECT_FALSE(Path().isAbsolute());
	// A placeholder counts as a root of its own for relativePath, yet does not make a path
	// absolute.
	EXPECT_FALSE(Path("${X}/a").isAbsolute());

	// True when one path is the leading part of the other, in either order, or when both are
	// equal. Whole elements are compared, so "bc" does not lie below "b".
	EXPECT_TRUE(Path("C:/a/b").onSameBranch(Path("C:/a")));
	EXPECT_TRUE(Path("C:/a").onSameBranch(Path("C:/a/b")));
	EXPECT_TRUE(Path("C:/a").onSameBranch(Path("C:/a")));
	EXPECT_FALSE(Path("C:/a").onSameBranch(Path("C:/x/y")));
	EXPECT_FALSE(Path("C:/a/bc").onSameBranch(Path("C:/a/b")));
	EXPECT_FALSE(Path("/a").onSameBranch(Path("a")));
}


// The kind of target decides the result: an existing file is overwritten, an existing directory
// receives the source under its own name, and any other target is taken as the new name.
TEST(PathAdditions, CopyFiles) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder messages;
	const Path src(dir.write("src/f.txt", "new"));
	const std::string existing = dir.write("dst/f.txt", "old");

	// onto an existing file: overwritten
	EXPECT_TRUE(src.copy(Path(existing)));
	EXPECT_EQ(edittest::readFile(existing), "new");
	// into an existing directory under its own name
	dir.write("into/keep.txt", "k");
	EXPECT_TRUE(src.copy(Path(dir.path("into"))));
	EXPECT_EQ(edittest::readFile(dir.path("into/f.txt")), "new");
	// to a new name
	EXPECT_TRUE(src.copy(Path(dir.path("into/g.txt"))));
	EXPECT_EQ(edittest::readFile(dir.path("into/g.txt")), "new");

	// refused without a message: missing source, source and target on one branch
	EXPECT_FALSE(Path(dir.path("missing.txt")).copy(Path(dir.path("x.txt"))));
	// The file already lies in this directory, so the copy would land on itself.
	EXPECT_FALSE(src.copy(Path(dir.path("src"))));
	// Copying a directory below itself would make the copy part of its own source. The target must
	// not even be created.
	EXPECT_FALSE(Path(dir.path("src")).copy(Path(dir.path("src/sub"))));
	EXPECT_FALSE(fs::exists(dir.path("src/sub")));
	EXPECT_TRUE(messages.m_entries.empty());
}


// The contents of the source go into the target, not the source directory itself: "src/a.txt"
// arrives as "dst/a.txt" and not as "dst/src/a.txt".
TEST(PathAdditions, CopyDirectoryContents) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder messages;
	dir.write("src/a.txt", "a");
	dir.write("src/sub/b.txt", "b");
	dir.write("dst/a.txt", "old");

	// into an existing directory, overwriting
	EXPECT_TRUE(Path(dir.path("src")).copy(Path(dir.path("dst"))));
	EXPECT_EQ(edittest::readFile(dir.path("dst/a.txt")), "a");
	EXPECT_EQ(edittest::readFile(dir.path("dst/sub/b.txt")), "b");
	// a missing target directory is created
	EXPECT_TRUE(Path(dir.path("src")).copy(Path(dir.path("new/deep"))));
	EXPECT_EQ(edittest::readFile(dir.path("new/deep/sub/b.txt")), "b");
	// a target that is a file is refused
	const std::string file = dir.write("file.txt", "f");
	EXPECT_FALSE(Path(dir.path("src")).copy(Path(file)));
	EXPECT_EQ(edittest::readFile(file), "f");
	EXPECT_TRUE(messages.m_entries.empty());
}


TEST(PathAdditions, RemoveFilesAndTrees) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder messages;
	const std::string file = dir.write("f.txt", "x");
	dir.write("tree/a/b.txt", "b");

	EXPECT_TRUE(Path(file).remove(false));
	EXPECT_FALSE(fs::exists(file));
	// The same call takes a directory together with all it contains; no separate recursive flag is
	// needed.
	EXPECT_TRUE(Path(dir.path("tree")).remove(false));
	EXPECT_FALSE(fs::exists(dir.path("tree")));
	EXPECT_TRUE(messages.m_entries.empty());

	// missing: a message only without the quiet flag
	EXPECT_FALSE(Path(file).remove(true));
	EXPECT_TRUE(messages.m_entries.empty());
	EXPECT_FALSE(Path(file).remove(false));
	ASSERT_EQ(messages.m_entries.size(), 1u);
	EXPECT_EQ(messages.m_entries[0].msg, "Cannot remove '" + Path(file).str() + "'.\n'File doesn't exist' !");
	EXPECT_EQ(messages.m_entries[0].type, ZEK::MessageType::Error);
	EXPECT_EQ(messages.m_entries[0].fid, "[Path::remove]");
}


TEST(PathAdditions, RemoveMovesWorkingDirectoryOutOfTheTree) {
	KorvinaTest::ScratchDir dir;
	// Declared after dir and therefore destroyed before it.
	edittest::WorkingDirGuard guard;
	dir.write("out/results/r.txt", "r");
	fs::current_path(dir.path("out/results"));

	EXPECT_TRUE(Path(dir.path("out")).remove(false));
	EXPECT_FALSE(fs::exists(dir.path("out")));
	// The working directory goes to the parent of the removed path, not merely one level up from
	// "results". canonical is needed because the scratch path may contain symbolic links, which
	// current_path reports resolved.
	EXPECT_EQ(fs::current_path(), fs::canonical(dir.str()));

	// a working directory above the removed path stays where it is
	dir.write("other/x.txt", "x");
	fs::current_path(dir.str());
	EXPECT_TRUE(Path(dir.path("other/x.txt")).remove(false));
	EXPECT_EQ(fs::current_path(), fs::canonical(dir.str()));
}


// HOME points into the scratch directory meanwhile, so a failing check would cost only scratch
// files.
TEST(PathAdditions, RemoveRefusesHomeDirectoryAndItsParents) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder messages;
	dir.write("users/me/data.txt", "precious");
	const char * oldHome = std::getenv("HOME");
	// Copied because setenv may invalidate the pointer that getenv returned.
	const std::string savedHome = oldHome != nullptr ? oldHome : "";
	::setenv("HOME", dir.path("users/me").c_str(), 1);

	EXPECT_FALSE(Path(dir.path("users/me")).remove(true));
	EXPECT_FALSE(Path(dir.path("users")).remove(true));
	// Another spelling of the home directory, so the text of the path alone is not enough to
	// recognise it.
	EXPECT_FALSE(Path(dir.path("users/me/../me")).remove(true));
	// a file inside the home directory can be removed
	const std::string other = dir.write("users/me/tmp.txt", "t");
	EXPECT_TRUE(Path(other).remove(true));

	// Restored before the ASSERT below, which leaves the function on failure. A variable that was
	// not set before is unset again rather than left empty.
	if (oldHome != nullptr)
		::setenv("HOME", savedHome.c_str(), 1);
	else
		::unsetenv("HOME");

	EXPECT_EQ(edittest::readFile(dir.path("users/me/data.txt")), "precious");
	// All three refusals were called with the quiet flag and still posted: the flag silences a
	// missing path but not a protected one.
	ASSERT_EQ(messages.m_entries.size(), 3u);
	EXPECT_EQ(messages.m_entries[0].type, ZEK::MessageType::Error);
	EXPECT_EQ(messages.m_entries[0].fid, "[Path::remove]");
	// Searching backwards from position 0 can match only at the start, so this tests the prefix.
	EXPECT_EQ(messages.m_entries[0].msg.rfind("Cannot remove '", 0), 0u);
}


TEST(PathAdditions, SetCurrent) {
	KorvinaTest::ScratchDir dir;
	edittest::WorkingDirGuard guard;
	KorvinaTest::MessageRecorder messages;
	EXPECT_TRUE(Path::setCurrent(Path(dir.str())));
	EXPECT_EQ(fs::current_path(), fs::canonical(dir.str()));
	EXPECT_TRUE(messages.m_entries.empty());

	EXPECT_FALSE(Path::setCurrent(Path(dir.path("missing"))));
	// A failed change leaves the previous working directory in force.
	EXPECT_EQ(fs::current_path(), fs::canonical(dir.str()));
	ASSERT_EQ(messages.m_entries.size(), 1u);
	EXPECT_EQ(messages.m_entries[0].msg, "Path not found");
	EXPECT_EQ(messages.m_entries[0].fid, "[setCurrent()]");
	EXPECT_EQ(messages.m_entries[0].type, ZEK::MessageType::Error);

	const std::string file = dir.write("f.txt", "x");
	EXPECT_FALSE(Path::setCurrent(Path(file)));
	// The recorder still holds "Path not found" from the missing directory, hence the last entry.
	// The file does exist, so it gets a different text.
	EXPECT_EQ(messages.m_entries.back().msg, "Unknown error");
}


TEST(PathAdditions, RemoveRelativePathFromInside) {
	KorvinaTest::ScratchDir dir;
	edittest::WorkingDirGuard guard;
	dir.write("keep.txt", "k");
	dir.write("out/r.txt", "r");
	fs::current_path(dir.path("out"));

	// "." is the working directory: after moving to the parent it must still name "out"
	EXPECT_TRUE(Path(".").remove(false));
	EXPECT_FALSE(fs::exists(dir.path("out")));
	// keep.txt lies next to "out" and would be lost if "." were resolved only after the move to
	// the parent.
	EXPECT_EQ(edittest::readFile(dir.path("keep.txt")), "k");
	EXPECT_EQ(fs::current_path(), fs::canonical(dir.str()));
}
