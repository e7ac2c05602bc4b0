#include <ZEK/Path.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using ZEK::Path;
using KorvinaTest::thrownMessage;

namespace fs = std::filesystem;

namespace {

/*! A fresh temporary directory that is the base of all file system tests; removed afterwards.
	The working directory is restored as well, for tests that change it. */
class PathFileSystem : public ::testing::Test {
protected:
	void SetUp() override {
		m_savedCwd = fs::current_path();
		std::string pattern = (fs::temp_directory_path() / "korvina_path_XXXXXX").string();
		ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
		m_dir = fs::path(pattern);
	}
	void TearDown() override {
		fs::current_path(m_savedCwd);
		std::error_code ec;
		fs::remove_all(m_dir, ec);
	}

	std::string p(const std::string & rel) const { return (m_dir / rel).string(); }

	void writeFile(const std::string & rel, const std::string & content) const {
		fs::create_directories((m_dir / rel).parent_path());
		std::ofstream out(m_dir / rel, std::ios::binary);
		out << content;
	}

	std::string readFile(const std::string & rel) const {
		std::ifstream in(m_dir / rel, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	fs::path m_dir;
	fs::path m_savedCwd;
};

} // namespace


// --- normalisation -----------------------------------------------------------------------------

TEST(Path, NormalisesText) {
	struct Case { const char * input; const char * expected; };
	const Case cases[] = {
		{ "", "" },
		{ " c:\\Program Files\\App\\ ", "C:/Program Files/App" },
		{ "C:/", "C:" },
		{ "d:", "D:" },
		{ "  a/b \t", "a/b" },
		{ "./x", "x" },
		{ "./", "." },
		{ "/", "/" },
		{ "//server/share/x", "//server/share/x" },
		{ "\\\\server\\share", "//server/share" },
		// ".." of absolute paths is collapsed, never above the root
		{ "C:/a/b/../c", "C:/a/c" },
		{ "C:/a/b/../../c", "C:/c" },
		{ "/x/../y", "/y" },
		{ "/../x", "/x" },
		{ "C:/../x", "C:/x" },
		{ "C:/a/../..", "C:" }, // the root of the drive: "C:/" is stored as "C:" as well
		{ "/a/b/../..", "/" },
		{ "/a/./../b", "/b" },
		{ "C:\\a\\b\\..\\c", "C:/a/c" },
		// relative paths, paths ending in "/..", paths with placeholders stay
		{ "a/../b", "a/../b" },
		{ "../a", "../a" },
		{ "C:/a/..", "C:/a/.." },
		{ "${Project Directory}/../x", "${Project Directory}/../x" },
		// a leading "./" goes with the separators after it; the path stays relative
		{ ".//x", "x" },
		{ ".//../po", "../po" },
		{ "././s", "s" },
		{ "./ ab ", "ab" },
		{ "./.", "." },
		{ ".//", "." },
		{ "./C:/x", "./C:/x" }, // without "./" it would name a drive
		{ "./ /x", "./ /x" },
		// all trailing separators are dropped
		{ "a//", "a" },
		{ "a/ /", "a" },
		{ "//", "/" },
	};
	for (const Case & c : cases) {
		const Path path(c.input);
		EXPECT_EQ(path.str(), c.expected) << "input '" << c.input << "'";
		// normalising again changes nothing
		EXPECT_EQ(Path(path.str()).str(), path.str()) << "input '" << c.input << "'";
	}
}

TEST(Path, NormalisationIsIdempotentAndKeepsRelativePathsRelative) {
	// texts built from the pieces that interact in the rules
	const char * const pieces[] = { ".", "./", "/", "//", "..", "../", " ", "\\", "a", "C:", "x/" };
	const std::size_t n = sizeof(pieces)/sizeof(pieces[0]);
	auto isAbsolute = [](const std::string & t) { return !t.empty() && (t[0] == '/' || (t.size() > 1 && t[1] == ':')); };
	for (std::size_t i = 0; i < n; ++i)
		for (std::size_t j = 0; j < n; ++j)
			for (std::size_t k = 0; k < n; ++k) {
				const std::string text = std::string(pieces[i]) + pieces[j] + pieces[k];
				const Path once(text);
				EXPECT_EQ(Path(once.str()).str(), once.str()) << "input '" << text << "'";
				// a text that is relative once its blanks and backslashes are sorted out stays relative
				std::string plain = text;
				std::replace(plain.begin(), plain.end(), '\\', '/');
				plain.erase(0, plain.find_first_not_of(' '));
				if (!isAbsolute(plain)) {
					EXPECT_FALSE(isAbsolute(once.str())) << "input '" << text << "' gives '" << once.str() << "'";
				}
			}
	// long chains are taken in one pass, not one piece per round
	std::string dots, slashes = "a";
	for (int i = 0; i < 100000; ++i) {
		dots += i % 2 ? "./" : ".// ";
		slashes += "/ ";
	}
	EXPECT_EQ(Path(dots + "x").str(), "x");
	EXPECT_EQ(Path(slashes).str(), "a");
}

TEST(Path, AssignmentCopyAndComparison) {
	Path a;
	EXPECT_FALSE(a.isValid());
	a = "c:\\x\\";
	EXPECT_EQ(a.str(), "C:/x");
	a = std::string(" ./y ");
	EXPECT_TRUE(a == "y");
	EXPECT_TRUE(a != "./y");
	const Path b(a);
	EXPECT_EQ(a, b);
	a.clear();
	EXPECT_FALSE(a.isValid());
	EXPECT_NE(a, b);
	const char * none = nullptr;
	EXPECT_FALSE(Path(none).isValid());
	// the formatter writes the path text
	EXPECT_EQ(ZEK::MessageFormatter("File '%1'.").arg(Path("c:\\d\\f.txt")).str(), "File 'C:/d/f.txt'.");
}

TEST(Path, WideText) {
	const Path path("C:/dir/\xC3\xA4.txt"); // a-umlaut
	EXPECT_EQ(path.wstr(), std::wstring(L"C:/dir/\u00E4.txt"));
	EXPECT_EQ(path.nativeWstr(), std::wstring(L"C:\\dir\\\u00E4.txt"));
}

// --- name parts --------------------------------------------------------------------------------

TEST(Path, NameParts) {
	struct Case { const char * path; const char * filename; const char * extension; const char * withoutExt; };
	const Case cases[] = {
		{ "C:/dir/file.txt", "file.txt", "txt", "C:/dir/file" },
		{ "file", "file", "", "file" },
		{ "C:", "", "", "C:" },
		{ "/", "", "", "/" },
		{ ".", "", "", "." },
		{ "dir.old/file", "file", "", "dir.old/file" },
		{ "a/b.tar.gz", "b.tar.gz", "gz", "a/b.tar" },
		{ "ab", "ab", "", "ab" },
	};
	for (const Case & c : cases) {
		const Path path(c.path);
		EXPECT_EQ(path.filename().str(), c.filename) << c.path;
		EXPECT_EQ(path.extension(), c.extension) << c.path;
		EXPECT_EQ(path.withoutExtension().str(), c.withoutExt) << c.path;
	}
	EXPECT_EQ(Path("C:/dir/x.m6").drive(), "C:");
	EXPECT_EQ(Path("/dir/x.m6").drive(), "");
	EXPECT_EQ(Path("C:/db/brick_105.m6").trailingNumber(), 105);
	EXPECT_EQ(Path("C:/db/brick.m6").trailingNumber(), 0);
	EXPECT_EQ(Path("C:/my_db/brick.m6").trailingNumber(), 0);
	EXPECT_EQ(Path("brick_12abc.m6").trailingNumber(), 12);
}

TEST(Path, ParentPath) {
	EXPECT_EQ(Path("C:/dir").parentPath().str(), "C:");
	EXPECT_EQ(Path("C:/dir/sub/f.txt").parentPath().str(), "C:/dir/sub");
	EXPECT_EQ(Path("file").parentPath().str(), ".");
	EXPECT_EQ(Path("/x").parentPath().str(), "");
	EXPECT_EQ(thrownMessage([] { Path("C:").parentPath(); }), "No parent possible.|[Path::parentPath]");
	EXPECT_EQ(thrownMessage([] { Path().parentPath(); }), "Invalid path: ''|[Path::parentPath]");
	EXPECT_EQ(thrownMessage([] { Path().filename(); }), "Invalid path: ''|[Path::filename]");
}

TEST(Path, SplitIndexSuffix) {
	Path target;
	int index = -1;
	EXPECT_TRUE(Path("C:/c/data.tsv?2").splitIndexSuffix(target, index));
	EXPECT_EQ(target.str(), "C:/c/data.tsv");
	EXPECT_EQ(index, 2);

	for (const char * text : { "C:/c/data.tsv", "C:/c/data.tsv?x", "C:/c/data.tsv?" }) {
		index = -1;
		target = "other";
		EXPECT_FALSE(Path(text).splitIndexSuffix(target, index)) << text;
		EXPECT_EQ(target.str(), text);
		EXPECT_EQ(index, -1);
	}
}

// --- joining -----------------------------------------------------------------------------------

TEST(Path, Joining) {
	EXPECT_EQ((Path("a") / "b").str(), "a/b");
	EXPECT_EQ((Path() / "b").str(), "/b");
	EXPECT_EQ((Path("a") / "./b").str(), "a/b");
	EXPECT_EQ((Path("a") / "").str(), "a");
	EXPECT_EQ((Path("a") / ".").str(), "a");
	EXPECT_EQ((Path("a") / "/").str(), "a");
	EXPECT_EQ((Path("a") / "/b").str(), "a/b");
	EXPECT_EQ((Path("a") / "../b").str(), "a/../b"); // no further normalisation
	EXPECT_EQ((Path(".") / "b").str(), "b");
	// the root gets no second separator (that would make a network path)
	EXPECT_EQ((Path("/") / "x").str(), "/x");
	EXPECT_EQ((Path("/") / "/x").str(), "/x");

	Path p("C:/base");
	p /= Path("sub\\f.txt");
	EXPECT_EQ(p.str(), "C:/base/sub/f.txt");

	EXPECT_EQ((Path("a") + ".bak ").str(), "a.bak");
	EXPECT_EQ((Path("dir") + std::string("\\x")).str(), "dir/x");

	Path e("out");
	e.addExtension("txt");
	EXPECT_EQ(e.str(), "out.txt");
	e.addExtension(" .gz ");
	EXPECT_EQ(e.str(), "out.txt.gz");
	e.addExtension(".");
	e.addExtension("  ");
	EXPECT_EQ(e.str(), "out.txt.gz");
}

// --- placeholders ------------------------------------------------------------------------------

TEST(Path, PlaceholderDetection) {
	EXPECT_TRUE(Path("${A}/x").hasPlaceholder());
	EXPECT_TRUE(Path("$(A)/x").hasPlaceholder());
	EXPECT_TRUE(Path("}a{").hasPlaceholder()); // positions are not related
	EXPECT_FALSE(Path("a/(b)/c").hasPlaceholder());
	EXPECT_FALSE(Path("C:/a/b").hasPlaceholder());

	EXPECT_EQ(Path("$(A)/{x}").placeholderStyle(), std::make_pair('(', ')'));
	EXPECT_EQ(Path("${A}/x").placeholderStyle(), std::make_pair('{', '}'));
	EXPECT_EQ(Path("a/b").placeholderStyle(), std::make_pair('\0', '\0'));
}

TEST(Path, ReplacesPlaceholders) {
	const Path::PlaceholderMap table = {
		{ "Project Directory", Path("C:/Proj") },
		{ "Climate", Path("${Project Directory}/climate") },
		{ "Relative", Path("sub/dir") },
		{ "Network", Path("//server/share") },
	};
	struct Case { const char * input; const char * expected; };
	const Case cases[] = {
		{ "${Project Directory}/climate/x.c6b", "C:/Proj/climate/x.c6b" },
		{ "${Project Directory}", "C:/Proj" },
		{ "$(Project Directory)/x", "C:/Proj/x" },
		{ "${Climate}/outdoor.c6b", "C:/Proj/climate/outdoor.c6b" }, // value resolved in the next pass
		{ "${Network}/data/x.ccd", "/server/share/data/x.ccd" },
		{ "data/${Relative}/x", "data/sub/dir/x" },
		{ "/abs/${Relative}", "/abs/sub/dir" },
		{ "${Relative}", "sub/dir" },
		{ "${Project Directory}/./a//b/../c", "C:/Proj/a/b/../c" },
		{ "C:/no/placeholder", "C:/no/placeholder" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(Path(c.input).withReplacedPlaceholders(table).str(), c.expected) << c.input;
}

TEST(Path, PlaceholderErrors) {
	const Path::PlaceholderMap table = { { "Project Directory", Path("C:/Proj") } };
	EXPECT_EQ(thrownMessage([&] { Path("data/${Project Directory}").withReplacedPlaceholders(table); }),
		"Cannot add absolute path 'C:/Proj' (from replacing placeholder '${Project Directory}') to path part 'data'."
		"|[Path::withReplacedPlaceholders]");
	EXPECT_EQ(thrownMessage([&] { Path("${Other}/x").withReplacedPlaceholders(table); }),
		"Unknown or undefined path placeholder '${Other}'. Known placeholders are:\n"
		"${Project Directory} = C:/Proj|[Project::replacePlaceHolders]");
	// a placeholder must be a whole component
	EXPECT_EQ(thrownMessage([&] { Path("prefix${Project Directory}/x").withReplacedPlaceholders(table); }),
		"Unknown or undefined path placeholder '${Project Directory}'. Known placeholders are:\n"
		"${Project Directory} = C:/Proj|[Project::replacePlaceHolders]");
	// without a closing bracket the rest of the text is named; the list uses the path's bracket style
	const Path::PlaceholderMap two = { { "A", Path("C:/a") }, { "B", Path("/b") } };
	EXPECT_EQ(thrownMessage([&] { Path("$(A)/$(Undefined").withReplacedPlaceholders(two); }),
		"Unknown or undefined path placeholder '$(Undefined'. Known placeholders are:\n"
		"$(A) = C:/a\n$(B) = /b|[Project::replacePlaceHolders]");
	// an empty table lists nothing
	EXPECT_EQ(thrownMessage([&] { Path("${X}").withReplacedPlaceholders(Path::PlaceholderMap()); }),
		"Unknown or undefined path placeholder '${X}'. Known placeholders are:\n|[Project::replacePlaceHolders]");

	const Path::PlaceholderMap emptyValue = { { "Empty", Path() } };
	EXPECT_EQ(thrownMessage([&] { Path("${Empty}/x").withReplacedPlaceholders(emptyValue); }),
		"Path for placeholder 'Empty' is empty.|[Path::withReplacedPlaceholders]");
}

TEST(Path, CyclicPlaceholdersAreAnError) {
	const Path::PlaceholderMap self = { { "A", Path("${A}/x") } };
	EXPECT_EQ(thrownMessage([&] { Path("${A}/f").withReplacedPlaceholders(self); }),
		"Path placeholders refer to each other in a cycle and cannot be resolved: ${A} -> ${A}"
		"|[Path::withReplacedPlaceholders]");

	const Path::PlaceholderMap cycle = {
		{ "A", Path("${B}/${C}") }, { "B", Path("b/${A}") }, { "C", Path("c") }, { "D", Path("${D}") } };
	EXPECT_EQ(thrownMessage([&] { Path("$(A)").withReplacedPlaceholders(
			{ { "A", Path("$(B)") }, { "B", Path("$(A)") } }); }),
		"Path placeholders refer to each other in a cycle and cannot be resolved: $(A) -> $(B) -> $(A)"
		"|[Path::withReplacedPlaceholders]");
	EXPECT_EQ(thrownMessage([&] { Path("${A}").withReplacedPlaceholders(cycle); }),
		"Path placeholders refer to each other in a cycle and cannot be resolved: ${A} -> ${B} -> ${A}"
		"|[Path::withReplacedPlaceholders]");
	// an unused cycle in the table does no harm
	EXPECT_EQ(Path("${C}/f").withReplacedPlaceholders(cycle).str(), "c/f");

	// the cycle is found before anything is expanded: a value naming itself many times, among many
	// other entries, would otherwise double the text on every pass
	Path::PlaceholderMap many;
	for (int i = 0; i < 60; ++i)
		many["F" + std::to_string(i)] = Path("f" + std::to_string(i));
	many["A"] = Path("${A}/${A}/${A}/${A}");
	EXPECT_EQ(thrownMessage([&] { Path("${F1}/${A}/x").withReplacedPlaceholders(many); }),
		"Path placeholders refer to each other in a cycle and cannot be resolved: ${A} -> ${A}"
		"|[Path::withReplacedPlaceholders]");
	many["B"] = Path("${C}/${C}");
	many["C"] = Path("$(B)/${B}");
	EXPECT_EQ(thrownMessage([&] { Path("${B}").withReplacedPlaceholders(many); }),
		"Path placeholders refer to each other in a cycle and cannot be resolved: ${B} -> ${C} -> ${B}"
		"|[Path::withReplacedPlaceholders]");

	// without a cycle, values that name other placeholders twice still double the text at every
	// level: the resolved length is bounded
	Path::PlaceholderMap doubling;
	doubling["P0"] = Path("root");
	for (int i = 1; i < 40; ++i)
		doubling["P" + std::to_string(i)] = Path("${P" + std::to_string(i - 1) + "}/${P" + std::to_string(i - 1) + "}");
	EXPECT_EQ(thrownMessage([&] { Path("${P39}/f").withReplacedPlaceholders(doubling); }),
		"Path '${P39}/f' is longer than 32767 characters after replacing its placeholders."
		"|[Path::withReplacedPlaceholders]");
	// a few levels stay well within the bound
	EXPECT_EQ(Path("${P2}").withReplacedPlaceholders(doubling).str(), "root/root/root/root");

	// a deep chain without a cycle is resolved
	Path::PlaceholderMap chain;
	chain["P0"] = Path("/root");
	for (int i = 1; i < 10; ++i)
		chain["P" + std::to_string(i)] = Path("${P" + std::to_string(i - 1) + "}/d" + std::to_string(i));
	EXPECT_EQ(Path("${P9}/f").withReplacedPlaceholders(chain).str(), "/root/d1/d2/d3/d4/d5/d6/d7/d8/d9/f");
}

// --- file system -------------------------------------------------------------------------------

TEST_F(PathFileSystem, EntryKindsAndSizes) {
	writeFile("f.txt", "12345");
	fs::create_directory(m_dir / "d");

	const Path file(p("f.txt")), dir(p("d")), missing(p("missing"));
	EXPECT_EQ(file.entryType(), Path::ET_File);
	EXPECT_EQ(dir.entryType(), Path::ET_Directory);
	EXPECT_EQ(missing.entryType(), Path::ET_Missing);
	EXPECT_EQ(Path().entryType(), Path::ET_Missing);

	EXPECT_TRUE(file.exists() && file.isFile() && !file.isDirectory());
	EXPECT_TRUE(dir.exists() && dir.isDirectory() && !dir.isFile());
	EXPECT_FALSE(missing.exists() || missing.isFile() || missing.isDirectory());

	EXPECT_EQ(file.fileSize(), 5);
	EXPECT_EQ(dir.fileSize(), -1);
	EXPECT_EQ(missing.fileSize(), -1);

	// drive letters mean nothing here
	EXPECT_FALSE(Path("C:").isDrive());
	EXPECT_FALSE(Path("C:").exists());
	EXPECT_FALSE(Path("/").isDrive());
}

TEST_F(PathFileSystem, CurrentAndAbsolutePath) {
	fs::current_path(m_dir);
	const Path cwd = Path::current();
	EXPECT_EQ(cwd.str(), Path(fs::current_path().string()).str());
	EXPECT_EQ(Path("x/y").absolutePath().str(), cwd.str() + "/x/y");
	EXPECT_EQ(Path("./x/../y").absolutePath().str(), cwd.str() + "/y");
	EXPECT_EQ(Path(".").absolutePath().str(), cwd.str());
	EXPECT_EQ(Path("C:/a/../b").absolutePath().str(), "C:/b");
	EXPECT_EQ(Path("${A}/x").absolutePath().str(), "${A}/x");
	EXPECT_EQ(Path().absolutePath().str(), "");

	// relative placeholder values are listed with their absolute form
	EXPECT_EQ(thrownMessage([] { Path("${B}").withReplacedPlaceholders({ { "A", Path("rel") } }); }),
		"Unknown or undefined path placeholder '${B}'. Known placeholders are:\n${A} = " + cwd.str() + "/rel"
		"|[Project::replacePlaceHolders]");
}

TEST_F(PathFileSystem, MakePath) {
	fs::create_directory(m_dir / "a");
	KorvinaTest::MessageRecorder messages;
	EXPECT_TRUE(Path(p("a/b/c")).makePath());
	EXPECT_TRUE(fs::is_directory(m_dir / "a/b/c"));
	EXPECT_TRUE(Path(p("a/b/c")).makePath()); // exists already
	EXPECT_TRUE(Path(p("a\\b\\x")).makePath());
	EXPECT_TRUE(fs::is_directory(m_dir / "a/b/x"));

	writeFile("file", "x");
	EXPECT_FALSE(Path(p("file")).makePath());
	EXPECT_FALSE(Path(p("file/sub")).makePath()); // parent is a file
	EXPECT_FALSE(Path().makePath());
	EXPECT_TRUE(messages.m_entries.empty());

	// relative to the working directory
	fs::current_path(m_dir);
	EXPECT_TRUE(Path("r/s").makePath());
	EXPECT_TRUE(fs::is_directory(m_dir / "r/s"));

	// a NUL character would make the system calls address another entry
	const Path withNul(p(std::string("a/b/c\0/x", 9)));
	EXPECT_EQ(withNul.entryType(), Path::ET_Missing);
	EXPECT_FALSE(withNul.makePath());
	ASSERT_EQ(messages.m_entries.size(), 1u);
	EXPECT_EQ(messages.m_entries[0].msg, "Cannot convert directory '" + p("a/b/c") + "', from UTF8 to Unicode!");
	EXPECT_FALSE(fs::exists(m_dir / "a/b/c/x"));
	messages.m_entries.clear();

	// a failing system call is reported; directories created before stay
	const std::string longName(300, 'n');
	EXPECT_FALSE(Path(p("a/new/" + longName)).makePath());
	EXPECT_TRUE(fs::is_directory(m_dir / "a/new"));
	ASSERT_EQ(messages.m_entries.size(), 1u);
	EXPECT_EQ(messages.m_entries[0].type, ZEK::MessageType::Error);
	EXPECT_EQ(messages.m_entries[0].fid, "[ZEK_Path::makePath]");
	EXPECT_EQ(messages.m_entries[0].msg, "File name too long\nError in CreateDirectoryW().");
}

TEST_F(PathFileSystem, MoveFilesAndDirectories) {
	KorvinaTest::MessageRecorder messages;
	writeFile("f.txt", "one");
	// file to a new name
	EXPECT_TRUE(Path(p("f.txt")).move(Path(p("g.txt"))));
	EXPECT_FALSE(fs::exists(m_dir / "f.txt"));
	EXPECT_EQ(readFile("g.txt"), "one");

	// file over an existing file
	writeFile("h.txt", "old");
	EXPECT_TRUE(Path(p("g.txt")).move(Path(p("h.txt"))));
	EXPECT_EQ(readFile("h.txt"), "one");

	// file into an existing directory
	fs::create_directory(m_dir / "target");
	EXPECT_TRUE(Path(p("h.txt")).move(Path(p("target"))));
	EXPECT_EQ(readFile("target/h.txt"), "one");

	// directory to a new name: its contents end up in the new directory
	writeFile("src/a.txt", "a");
	writeFile("src/sub/b.txt", "b");
	EXPECT_TRUE(Path(p("src")).move(Path(p("renamed"))));
	EXPECT_FALSE(fs::exists(m_dir / "src"));
	EXPECT_EQ(readFile("renamed/a.txt"), "a");
	EXPECT_EQ(readFile("renamed/sub/b.txt"), "b");

	// directory into an existing directory
	EXPECT_TRUE(Path(p("renamed")).move(Path(p("target"))));
	EXPECT_EQ(readFile("target/renamed/sub/b.txt"), "b");

	// directory into an existing directory that already holds one of that name: merged
	writeFile("renamed/c.txt", "c");
	writeFile("renamed/sub/b.txt", "new b");
	EXPECT_TRUE(Path(p("renamed")).move(Path(p("target"))));
	EXPECT_FALSE(fs::exists(m_dir / "renamed"));
	EXPECT_EQ(readFile("target/renamed/a.txt"), "a");
	EXPECT_EQ(readFile("target/renamed/c.txt"), "c");
	EXPECT_EQ(readFile("target/renamed/sub/b.txt"), "new b");

	// missing parents of the target are created
	EXPECT_TRUE(Path(p("target/h.txt")).move(Path(p("new/parents/h2.txt"))));
	EXPECT_EQ(readFile("new/parents/h2.txt"), "one");
	EXPECT_TRUE(Path(p("new/parents/h2.txt")).move(Path(p("target/h.txt"))));

	// relative paths are taken against the working directory; a path inside it may move
	fs::current_path(m_dir);
	EXPECT_TRUE(Path("target/h.txt").move(Path("back.txt")));
	EXPECT_EQ(readFile("back.txt"), "one");
	EXPECT_TRUE(Path("target").move(Path("moved")));
	EXPECT_TRUE(fs::is_directory(m_dir / "moved/renamed"));
	EXPECT_TRUE(messages.m_entries.empty());
}

TEST_F(PathFileSystem, MoveRefusesWorkingDirectoryAndParents) {
	writeFile("work/inside/x.txt", "x");
	fs::current_path(m_dir / "work");
	KorvinaTest::MessageRecorder messages;

	for (const std::string & source : { p("work"), m_dir.string(), std::string("."), std::string(".."),
										std::string("/") })
	{
		messages.m_entries.clear();
		// a refusal is no error: false, and no message
		EXPECT_FALSE(Path(source).move(Path(p("elsewhere")))) << source;
		EXPECT_TRUE(messages.m_entries.empty()) << source;
	}
	EXPECT_TRUE(fs::exists(m_dir / "work/inside/x.txt"));
	EXPECT_FALSE(fs::exists(m_dir / "elsewhere"));

	// a symbolic link to a parent is not the parent itself
	fs::create_directory_symlink(m_dir, m_dir / "link");
	messages.m_entries.clear();
	EXPECT_TRUE(Path(p("link")).move(Path(p("link2"))));
	EXPECT_TRUE(fs::is_symlink(m_dir / "link2"));
	EXPECT_TRUE(messages.m_entries.empty());
}

TEST_F(PathFileSystem, MoveFailures) {
	KorvinaTest::MessageRecorder messages;
	EXPECT_FALSE(Path(p("missing")).move(Path(p("x"))));
	ASSERT_EQ(messages.m_entries.size(), 1u);
	EXPECT_EQ(messages.m_entries[0].fid, "[Path::move]");
	EXPECT_EQ(messages.m_entries[0].msg, "Error while moving directory 'No such file or directory'!");

	// a directory cannot replace a file; both stay as they were
	writeFile("dir/a.txt", "a");
	writeFile("file.txt", "f");
	messages.m_entries.clear();
	EXPECT_FALSE(Path(p("dir")).move(Path(p("file.txt"))));
	EXPECT_EQ(messages.m_entries.size(), 1u);
	EXPECT_EQ(readFile("dir/a.txt"), "a");
	EXPECT_EQ(readFile("file.txt"), "f");

	// a NUL character would make the system calls address another entry
	messages.m_entries.clear();
	EXPECT_FALSE(Path(p(std::string("file.txt\0.bak", 13))).move(Path(p("other"))));
	EXPECT_FALSE(Path(p("dir")).move(Path(p(std::string("x\0y", 3)))));
	EXPECT_EQ(messages.m_entries.size(), 2u);
	EXPECT_EQ(messages.m_entries[0].msg, "Error while moving directory 'Invalid argument'!");
	EXPECT_EQ(readFile("dir/a.txt"), "a");
	EXPECT_EQ(readFile("file.txt"), "f");

	// nor can a directory move into itself
	messages.m_entries.clear();
	EXPECT_FALSE(Path(p("dir")).move(Path(p("dir/inner"))));
	EXPECT_EQ(messages.m_entries.size(), 1u);
	EXPECT_EQ(readFile("dir/a.txt"), "a");
}

TEST_F(PathFileSystem, MoveAcrossFileSystems) {
	// needs a second file system; /dev/shm is one on most Linux systems
	struct stat tmpStat, shmStat;
	if (::stat(m_dir.c_str(), &tmpStat) != 0 || ::stat("/dev/shm", &shmStat) != 0 || tmpStat.st_dev == shmStat.st_dev
		|| ::access("/dev/shm", W_OK) != 0)
	{
		GTEST_SKIP() << "no second file system available";
	}
	std::string pattern = "/dev/shm/korvina_path_XXXXXX";
	ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
	const fs::path other(pattern);

	KorvinaTest::MessageRecorder messages;
	writeFile("tree/a.txt", "a");
	writeFile("tree/sub/b.txt", "b");
	writeFile("single.txt", "s");
	EXPECT_TRUE(Path(p("tree")).move(Path((other / "tree").string())));
	EXPECT_TRUE(Path(p("single.txt")).move(Path(other.string())));
	EXPECT_FALSE(fs::exists(m_dir / "tree"));
	EXPECT_FALSE(fs::exists(m_dir / "single.txt"));
	EXPECT_TRUE(fs::is_regular_file(other / "tree/a.txt"));
	EXPECT_TRUE(fs::is_regular_file(other / "tree/sub/b.txt"));
	EXPECT_TRUE(fs::is_regular_file(other / "single.txt"));
	EXPECT_TRUE(messages.m_entries.empty());
	std::error_code ec;
	fs::remove_all(other, ec);
}
